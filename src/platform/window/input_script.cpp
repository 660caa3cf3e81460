/*
 * Reads a text script of frame-numbered key sets and replays it as keyboard input. Parse turns
 * each line into a Step of virtual-key codes, using VirtualKeyFromName for each key word, and
 * keeps the steps in frame order. KeysAt then finds the set in force at a given frame.
 * ApplyScriptedInput loads the script once from the environment, hands the held set to the
 * keyboard state on every frame, and posts key messages only for keys whose state changed since
 * its previous call.
 */
#include "platform/window/input_script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/window/keyboard.h"
#include "platform/os/messages.h"
#include "platform/window/virtual_keys.h"

namespace platform {

namespace {

// ASCII only: bytes outside a..z are kept as they are, so key names match without regard to case.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

int VirtualKeyFromName(std::string_view rawName) {
  std::string name = Upper(rawName);
  // A lone letter or digit is its own code: "z" becomes 'Z' and "7" becomes '7'. "F" alone also
  // takes this path and is the letter F.
  if (name.size() == 1) {
    char c = name[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  // Only "F" followed by digits from 1 to 24 is a function key: "f12" gives VK_F1 + 11. "F0",
  // "F25" and "F1X" fall through to the table and end as 0.
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 24) {
      return VK_F1 + n - 1;
    }
  }
  static const struct {
    const char* name;
    int vk;
  } kNames[] = {
      {"LEFT", VK_LEFT},       {"RIGHT", VK_RIGHT},     {"UP", VK_UP},
      {"DOWN", VK_DOWN},       {"ESCAPE", VK_ESCAPE},   {"ESC", VK_ESCAPE},
      {"RETURN", VK_RETURN},   {"ENTER", VK_RETURN},    {"SPACE", VK_SPACE},
      {"TAB", VK_TAB},         {"BACKSPACE", VK_BACK},  {"BACK", VK_BACK},
      {"SHIFT", VK_SHIFT},     {"CTRL", VK_CONTROL},    {"CONTROL", VK_CONTROL},
      {"ALT", VK_MENU},        {"LSHIFT", VK_LSHIFT},   {"RSHIFT", VK_RSHIFT},
      {"LCTRL", VK_LCONTROL},  {"RCTRL", VK_RCONTROL},  {"INSERT", VK_INSERT},
      {"DELETE", VK_DELETE},   {"HOME", VK_HOME},       {"END", VK_END},
      {"PAGEUP", VK_PRIOR},    {"PAGEDOWN", VK_NEXT},   {"PAUSE", VK_PAUSE},
  };
  for (const auto& entry : kNames) {
    if (name == entry.name) return entry.vk;
  }
  return 0;
}

bool InputScript::Parse(std::string_view text, std::string& error) {
  m_Steps.clear();
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    std::istringstream words(line);
    std::string first;
    // A line with no words, or whose first word begins with '#', is skipped but still counted, so
    // the line numbers in error messages match the file.
    if (!(words >> first) || first[0] == '#') continue;
    Step step{};
    // The frame is parsed as an unsigned 32-bit number, so a sign, a fraction or a value above
    // that range fails the check below.
    auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), step.frame);
    if (ec != std::errc() || end != first.data() + first.size()) {
      error = "line " + std::to_string(lineNumber) + ": bad frame number \"" + first + "\"";
      return false;
    }
    std::string key;
    // A line with a frame and no keys is kept with an empty set, so from that frame on no scripted
    // key is held.
    while (words >> key) {
      int vk = VirtualKeyFromName(key);
      if (vk == 0) {
        error = "line " + std::to_string(lineNumber) + ": unknown key \"" + key + "\"";
        return false;
      }
      step.keys.push_back(vk);
    }
    m_Steps.push_back(std::move(step));
  }
  // The sort is stable, so two lines with the same frame keep their file order and KeysAt takes
  // the later one.
  std::stable_sort(m_Steps.begin(), m_Steps.end(),
                   [](const Step& a, const Step& b) { return a.frame < b.frame; });
  return true;
}

// Example: steps 10 {LEFT} and 20 {} give nothing at frame 5, LEFT at frames 10 through 19, and
// nothing from frame 20 on.
const std::vector<int>& InputScript::KeysAt(std::uint32_t frame) const {
  static const std::vector<int> none;
  const std::vector<int>* keys = &none;
  for (const Step& step : m_Steps) {
    if (step.frame > frame) break;
    keys = &step.keys;
  }
  return *keys;
}

void ApplyScriptedInput(std::uint32_t frame, HWND keyTarget) {
  static std::once_flag loaded;
  static InputScript script;
  static bool active = false;
  // Runs once per process even when the file is missing or bad. In that case the message is
  // printed once and scripted input stays off for good.
  std::call_once(loaded, [] {
    const char* path = std::getenv("QUILLMOTH_INPUT");
    if (!path || !*path) return;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "QUILLMOTH_INPUT: cannot open %s\n", path);
      return;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    if (!script.Parse(text.str(), error)) {
      std::fprintf(stderr, "QUILLMOTH_INPUT: %s: %s\n", path, error.c_str());
      return;
    }
    active = true;
  });
  if (!active) return;

  // Only the thread that runs frames calls this, so the previous set is its own.
  static bool previous[256] = {};
  bool held[256] = {};
  // Each call rebuilds the full set from the script, so any key not named at this frame is
  // released.
  for (int vk : script.KeysAt(frame)) held[vk] = true;
  SetScriptedKeys(held);
  for (int vk = 0; vk < 256; ++vk) {
    // Only changes post messages: a key held across many frames sends one WM_KEYDOWN and later one
    // WM_KEYUP. previous is updated even when there is no target.
    if (held[vk] == previous[vk]) continue;
    if (keyTarget) PostMessageA(keyTarget, held[vk] ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk), 0);
    previous[vk] = held[vk];
  }
}

}  // namespace platform
