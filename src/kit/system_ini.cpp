/*
 * Reads System.ini as key=value entries into SYSTEMINI. ReadKey takes a key up to '=' or the end
 * of a line, and ReadValue takes the value up to a blank. The key's position in the system data's
 * table picks the field through NumberField. Position 8, FreeStage, is copied as text, and the
 * others are parsed as numbers. SetSystemIniDefaults fills the same fields from the table's
 * numbers.
 */
#include "kit/system_ini.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/string_helpers.h"
#include "platform/os/files.h"

SYSTEMINI SystemIni{};

namespace {

// At most 10000 entries are read; anything after them is ignored.
constexpr int kMaxEntries = 10000;
constexpr size_t kMaxTextLength = 2047;

// Position 8 (FreeStage) has no number field and yields null, as does any position past 9.
int* NumberField(SYSTEMINI& ini, int position) {
  switch (position) {
    case 0: return &ini.Direct3D;
    case 1: return &ini.WindowMode;
    case 2: return &ini.Bpp;
    case 3: return &ini.VSync;
    case 4: return &ini.D3D_FontCache;
    case 5: return &ini.DD_FontCache;
    case 6: return &ini.DD_VideoStretch;
    case 7: return &ini.ShowFps;
    case 9: return &ini.English;
    default: return nullptr;
  }
}

int ToInt(const std::string& text) { return SaturatingAtoi(text.c_str()); }

void AddChar(std::string& text, int c) {
  // Characters past 2047 are dropped, so an overlong key or value is cut short rather than
  // growing.
  if (text.size() < kMaxTextLength) text.push_back(static_cast<char>(c));
}

enum class KeyEnd { Value, NoValue, Exit, EndTrue, EndFalse };

KeyEnd ReadKey(FILE* f, std::string& key) {
  key.clear();
  for (;;) {
    int c = std::fgetc(f);
    if (c == EOF) return KeyEnd::EndFalse;
    if (c == '\0') return KeyEnd::EndTrue;
    if (c == '=') return KeyEnd::Value;
    // A line without '=' is skipped, except a line whose key is Exit, which stops the reading.
    if (c == '\n') return key == "Exit" ? KeyEnd::Exit : KeyEnd::NoValue;
    // Blanks and carriage returns are dropped from keys, so a CRLF line or spaces before '=' still
    // match.
    if (c == '\r' || c == ' ' || c == '\t') continue;
    AddChar(key, c);
  }
}

// False when the file ends inside the value. A path may hold '/' (POSIX
// paths do): there only a blank or the line's end ends the value.
bool ReadValue(FILE* f, std::string& value, bool slashEnds) {
  value.clear();
  for (;;) {
    int c = std::fgetc(f);
    if (c == EOF) return false;
    if (c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' ' || (c == '/' && slashEnds)) return true;
    AddChar(value, c);
  }
}

}  // namespace

void SetSystemIniDefaults(SYSTEMINI& ini, const std::vector<cIniKey>& keys) {
  for (int position = 0; position < 8; ++position) {
    *NumberField(ini, position) =
        position < static_cast<int>(keys.size()) ? keys[static_cast<size_t>(position)].number : 0;
  }
  ini.FreeStage[0] = '\0';
  if (keys.size() > kIniKeyFreeStage) {
    const std::string& text = keys[kIniKeyFreeStage].text;
    if (!text.empty() && text.size() < sizeof ini.FreeStage) {
      std::memcpy(ini.FreeStage, text.c_str(), text.size() + 1);
    }
  }
  ini.English = 0;
}

bool ReadSystemIni(const char* path, SYSTEMINI& ini, const std::vector<cIniKey>& keys) {
  FILE* f = platform::OpenFile(path, "rb");
  if (!f) return false;
  bool result = true;
  std::string key;
  std::string value;
  for (int entry = 0; entry < kMaxEntries; ++entry) {
    KeyEnd end = ReadKey(f, key);
    if (end == KeyEnd::EndFalse) {
      result = false;
      break;
    }
    if (end == KeyEnd::EndTrue || end == KeyEnd::Exit) break;
    if (end == KeyEnd::NoValue) continue;
    const bool isPath = keys.size() > kIniKeyFreeStage && keys[kIniKeyFreeStage].key == key;
    if (!ReadValue(f, value, !isPath)) {
      result = false;
      break;
    }
    for (size_t position = 0; position < keys.size(); ++position) {
      if (keys[position].key != key) continue;
      if (position == kIniKeyFreeStage) {
        // A FreeStage value shorter than 2 characters, or too long for the buffer, leaves the
        // previous path in place.
        if (value.size() >= 2 && value.size() < sizeof ini.FreeStage) {
          std::memcpy(ini.FreeStage, value.c_str(), value.size() + 1);
        }
      } else if (int* field = NumberField(ini, static_cast<int>(position))) {
        *field = ToInt(value);
      }
      break;
    }
  }
  std::fclose(f);
  return result;
}
