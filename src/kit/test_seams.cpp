/*
 * Checks the QUILLMOTH_ environment variables that a test run sets. FindMalformedTestSeam tests
 * each set variable against its form in a fixed order and returns a refusal line for the first one
 * that fails. FrameLimitOfRun and BroadPhaseSeam then read the same variables for their values. An
 * empty value counts as unset throughout.
 */
#include "kit/test_seams.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

namespace {

const char* Value(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable is treated like an unset one, so "X=" passes every check.
  return value && *value ? value : nullptr;
}

// A whole decimal number from 1 to 2^32 - 1, nothing else.
bool ParseFrameNumber(std::string_view text, std::uint32_t& out) {
  // More than 10 digits cannot fit 32 bits. The 64-bit accumulator holds 10 digits without
  // overflow, and the range test then refuses 4294967296.
  if (text.empty() || text.size() > 10) return false;
  std::uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (n == 0 || n > 0xFFFFFFFFu) return false;
  out = static_cast<std::uint32_t>(n);
  return true;
}

bool IsFrameList(std::string_view text) {
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::uint32_t ignored;
    // Each comma-separated piece must be a frame number: "1,60,300" passes, while "1,,3" or a
    // leading or trailing comma gives an empty piece and fails.
    if (!ParseFrameNumber(text.substr(start, comma == std::string_view::npos ? comma : comma - start), ignored))
      return false;
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

bool IsOneOf(const char* value, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed) {
    if (std::strcmp(value, a) == 0) return true;
  }
  return false;
}

// Readable means the file opens for reading at the time of the check; it is not kept open.
bool Readable(const char* path) { return std::ifstream(path).good(); }

std::string Refusal(const char* name, const char* value, const char* wanted) {
  return std::string(name) + "=" + value + ": " + wanted;
}

}  // namespace

std::string FindMalformedTestSeam() {
  std::uint32_t frames;
  if (const char* v = Value("QUILLMOTH_FRAMES"); v && !ParseFrameNumber(v, frames))
    return Refusal("QUILLMOTH_FRAMES", v, "not a frame count (a whole number from 1)");
  if (const char* v = Value("QUILLMOTH_DUMP_FRAMES"); v && !IsFrameList(v))
    return Refusal("QUILLMOTH_DUMP_FRAMES", v, "not a list of frame numbers (like 1,60,300)");
  if (const char* v = Value("QUILLMOTH_CLOCK"); v && !IsOneOf(v, {"virtual", "real"}))
    return Refusal("QUILLMOTH_CLOCK", v, "neither virtual nor real");
  if (const char* v = Value("QUILLMOTH_PRESENT_WAIT"); v && !IsOneOf(v, {"0", "1"}))
    return Refusal("QUILLMOTH_PRESENT_WAIT", v, "neither 0 nor 1");
  if (const char* v = Value("QUILLMOTH_BROAD_PHASE"); v && !IsOneOf(v, {"plain", "grid"}))
    return Refusal("QUILLMOTH_BROAD_PHASE", v, "neither plain nor grid");
  for (const char* name : {"QUILLMOTH_INPUT", "QUILLMOTH_ANSWERS"}) {
    if (const char* v = Value(name); v && !Readable(v)) return Refusal(name, v, "the file cannot be read");
  }
  return std::string();
}

std::uint32_t FrameLimitOfRun() {
  std::uint32_t frames = 0;
  const char* v = Value("QUILLMOTH_FRAMES");
  // A malformed value also yields 0, the same as an unset one.
  return v && ParseFrameNumber(v, frames) ? frames : 0;
}

BroadPhaseOfRun BroadPhaseSeam() {
  const char* v = Value("QUILLMOTH_BROAD_PHASE");
  if (v && std::strcmp(v, "plain") == 0) return BroadPhaseOfRun::kPlain;
  if (v && std::strcmp(v, "grid") == 0) return BroadPhaseOfRun::kGrid;
  return BroadPhaseOfRun::kAutomatic;
}
