// The sample game's System.ini: a window, the drawing mode chosen, the frame
// rate shown (a start is visibly alive before there is a title), and the
// closing "Exit" line that ends the file. The settings are the player's: a
// System.ini already in the folder (a window mode or colour depth the user
// chose) is kept when the sample is written again.
#include <cstdio>
#include <string>

#include "make_sample/media_writers.h"
#include "make_sample/sample.h"
#include "platform/os/files.h"

namespace {

const char kSystemIni[] =
    "Direct3D=1\r\n"
    "WindowMode=1\r\n"
    "Bpp=0\r\n"
    "VSync=2\r\n"
    "ShowFps=1\r\n"
    "FreeStage=\r\n"
    "English=0\r\n"
    "Exit\r\n";

bool keptUserIni = false;

bool WriteIni(SampleGame&) {
  keptUserIni = platform::FileExists("System.ini");
  if (keptUserIni) {
    std::printf("make_sample: kept the System.ini already there\n");
    return true;
  }
  return WriteGameFile("System.ini", std::vector<std::uint8_t>(kSystemIni, kSystemIni + sizeof(kSystemIni) - 1));
}

bool CheckIni(SampleGame&) {
  if (keptUserIni) return true;
  std::vector<std::uint8_t> bytes;
  if (!platform::ReadWholeFile("System.ini", bytes)) return false;
  const std::string text(bytes.begin(), bytes.end());
  return text.size() >= 6 && text.compare(text.size() - 6, 6, "Exit\r\n") == 0;
}

const SamplePartRegistrar registrar({70, "System.ini", WriteIni, CheckIni});

}  // namespace
