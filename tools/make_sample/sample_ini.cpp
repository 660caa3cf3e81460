// The sample game's System.ini: a window, the drawing mode chosen, the frame
// rate shown (a start is visibly alive before there is a title), and the
// closing "Exit" line that ends the file.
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

bool WriteIni(SampleGame&) {
  return WriteGameFile("System.ini", std::vector<std::uint8_t>(kSystemIni, kSystemIni + sizeof(kSystemIni) - 1));
}

bool CheckIni(SampleGame&) {
  std::vector<std::uint8_t> bytes;
  if (!platform::ReadWholeFile("System.ini", bytes)) return false;
  const std::string text(bytes.begin(), bytes.end());
  return text.size() >= 6 && text.compare(text.size() - 6, 6, "Exit\r\n") == 0;
}

const SamplePartRegistrar registrar({70, "System.ini", WriteIni, CheckIni});

}  // namespace
