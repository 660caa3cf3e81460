// Feeds arbitrary bytes to every file the player reads at start-up, as it
// reads them: the first byte picks the file, the rest is its content, read
// by name from a game folder of its own.
//   0-9  the ten database files (AnimeSet.dat ... Bgm.dat, in their order),
//        then the tables prepared from the database
//   10   System.dat, then a System.ini read with the keys it holds
//   11   WorldMap.dat          12  CommonPalette.cplt4    13  System.ini
//   14   Boot.dat             15  Window.dat            16  Option.dat
//   17   KeyConfig.dat, then input polled through it with every key held
//   18   a translucency table, then the 8-bit translucent copy and tint
//        through it
// The files not fuzzed are the defaults. Any input must give a clean
// success or failure.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/boot_data.h"
#include "kit/input.h"
#include "kit/key_config.h"
#include "kit/system_ini.h"
#include "app/window_data.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "data/palette/palette.h"
#include "data/system/system_data.h"
#include "data/tables/path_table.h"
#include "data/worldmap/world_map.h"
#include "records/option_data.h"
#include "media/gfx/colour_effects.h"
#include "media/gfx/fx/fx_colour.h"
#include "platform/os/files.h"
#include "platform/window/keyboard.h"
#include "loader_target.h"

namespace {

constexpr int kDatabaseFiles = 10;
constexpr int kFormatCount = 19;
constexpr const char* kBlendTablePath = "bmp\\hbt\\hbt00.dat";
constexpr const char* kSampleIni =
    "Direct3D=0\nWindowMode=1\nBpp=32\nVSync=0\nShowFps=2\nFreeStage=data\\stg4\\a.stg4\nEnglish=1\nExit\n";

const char* FormatPath(int format) {
  if (format < kDatabaseFiles) return PathTable[kPathAnimeSet + 2 * format];
  switch (format) {
    case 10: return PathTable[kPathSystem];
    case 11: return PathTable[kPathWorldMap];
    case 12: return PathTable[kPathCommonPalette];
    case 13: return "System.ini";
    case 14: return PathTable[kPathBoot];
    case 15: return kWindowDataPath;
    case 16: return PathTable[kPathOption];
    case 17: return PathTable[kPathKeyConfig];
    default: return kBlendTablePath;
  }
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The game folder: the default database, a System.ini; what a format's
// input replaced is put back after it, so every input meets the same folder.
struct GameFolder {
  fuzz::ScratchFolder scratch;
  std::vector<std::uint8_t> baseline[kFormatCount];
  bool hasBaseline[kFormatCount] = {};

  GameFolder() {
    fuzz::StartGameData();
    fuzz::InFolder in(scratch.Path());
    for (const char* folder : {"data", "data\\database", "user_data", "bmp", "bmp\\hbt"})
      platform::MakeDirectory(folder);
    cDatabase defaults;
    defaults.SaveFiles(DataFolder::kData);
    for (int format = 0; format < kDatabaseFiles; ++format)
      hasBaseline[format] = platform::ReadWholeFile(FormatPath(format), baseline[format]);
    baseline[13] = Bytes(kSampleIni);
    hasBaseline[13] = true;
    fuzz::WriteFile(platform::ToHostPath(FormatPath(13)), baseline[13]);
  }

  void Restore(int format) const {
    const std::string host = platform::ToHostPath(FormatPath(format));
    if (hasBaseline[format]) {
      fuzz::WriteFile(host, baseline[format]);
    } else {
      std::remove(host.c_str());
    }
  }
};

void ReadDatabase() {
  cDatabase database;
  PreparedTables tables;
  DataContext context = GameDataContext();
  context.database = &database;
  context.prepared = &tables;
  DataContextScope scope(context);
  if (database.Load()) PrepareDatabaseTables(database, tables);
}

// A record file read whole, as start-up reads it.
template <class Record>
void ReadRecordFile(int format) {
  Record record;
  cRecord::LoadFileWhole(record, FormatPath(format));
}

void ReadSystemData() {
  cSystemData system;
  if (!cRecord::LoadFileWhole(system, FormatPath(10))) return;
  SYSTEMINI ini{};
  SetSystemIniDefaults(ini, system.m_vecIniKey);
  ReadSystemIni("System.ini", ini, system.m_vecIniKey);
}

void ReadSystemIniFile() {
  SYSTEMINI ini{};
  SetSystemIniDefaults(ini, SystemData.m_vecIniKey);
  if (!ReadSystemIni("System.ini", ini, SystemData.m_vecIniKey)) SetSystemIniDefaults(ini, SystemData.m_vecIniKey);
}

void ReadKeyConfigAndPoll() {
  KEYCONFIG config;
  DefaultKeyConfig(config);
  if (!ReadKeyConfig(FormatPath(17), config)) return;
  KeyConfig = config;
  bool held[256];
  for (bool& key : held) key = true;
  platform::SetScriptedKeys(held);
  cInput input;
  input.PollConfigured(1, 60);
  for (bool& key : held) key = false;
  platform::SetScriptedKeys(held);
  DefaultKeyConfig(KeyConfig);
}

void ReadBlendTableAndDraw() {
  static BYTE table[65536];
  if (!DDLoadBlendTable(table, kBlendTablePath)) return;
  // Pictures of indices taken from the table itself.
  constexpr int kSide = 32;
  std::uint8_t source[kSide * kSide], target[kSide * kSide];
  for (int i = 0; i < kSide * kSide; ++i) {
    source[i] = table[i];
    target[i] = table[65535 - i];
  }
  const fx::PixelView src{source, kSide, kSide, kSide, 8};
  const fx::PixelView dst{target, kSide, kSide, kSide, 8};
  fx::PixelRules rules;
  rules.mode = fx::Personality::kDirectDraw8;
  fx::TransHalf(dst, 0, 0, kSide, kSide, src, 0, 0, true, rules, table);
  fx::TintColour colour;
  colour.number = table[12345];
  fx::Tint(dst, 0, 0, kSide, kSide, src, 0, 0, false, rules, table, colour, 1 + table[0] % 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static GameFolder folder;
  if (size < 1) return 0;
  const int format = data[0] % kFormatCount;
  fuzz::InFolder in(folder.scratch.Path());
  if (!fuzz::WriteFile(platform::ToHostPath(FormatPath(format)), data + 1, size - 1)) return 0;
  switch (format) {
    case 10: ReadSystemData(); break;
    case 11: ReadRecordFile<cWorldMapData>(format); break;
    case 12: ReadRecordFile<cEdPalette>(format); break;
    case 13: ReadSystemIniFile(); break;
    case 14: ReadRecordFile<cBootData>(format); break;
    case 15: ReadRecordFile<cWindowData>(format); break;
    case 16: LoadOptionFile(); break;
    case 17: ReadKeyConfigAndPoll(); break;
    case 18: ReadBlendTableAndDraw(); break;
    default: ReadDatabase(); break;
  }
  folder.Restore(format);
  return 0;
}
