#include "support/sample_here.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace qmtest {

bool WriteSampleGameHere(const char* makeSamplePath) {
  // The mark the sample writer leaves in the folders it writes.
  std::ofstream(".quillmoth-sample") << "scratch folder of a test\n";
  return std::system((std::string(makeSamplePath) + " . > /dev/null").c_str()) == 0;
}

}  // namespace qmtest
