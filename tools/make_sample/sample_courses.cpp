// The sample game's challenge courses: course 1 in two parts (c01-1 and
// c01-2, followed through the stage chain) and course 2 in one, made from
// the sample stages.
#include <cstdint>
#include <vector>

#include "make_sample/media_writers.h"
#include "make_sample/sample.h"
#include "platform/os/files.h"

namespace {

struct CourseFile {
  const char* from;
  const char* to;
};
const CourseFile kCourses[] = {
    {"default\\stg4\\field.stg4_000", "default\\stg4\\c01-1.stg4_000"},
    {"default\\stg4\\tower.stg4_000", "default\\stg4\\c01-2.stg4_000"},
    {"default\\stg4\\forest.stg4_000", "default\\stg4\\c02-1.stg4_000"},
};

bool WriteCourses(SampleGame&) {
  for (const CourseFile& c : kCourses) {
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadWholeFile(c.from, bytes) || !WriteGameFile(c.to, bytes)) return false;
  }
  return true;
}

bool CheckCourses(SampleGame&) {
  for (const CourseFile& c : kCourses)
    if (!platform::FileExists(c.to)) return false;
  return true;
}

const SamplePartRegistrar registrar({45, "challenge courses", WriteCourses, CheckCourses});

}  // namespace
