#include "display/msg_text.h"

#include <cstdint>
#include <cstdlib>

#include "base/checked_at.h"
#include "base/string_helpers.h"

namespace {

constexpr int kMaxVariable = 1000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Escape {
  int number = 0;
  bool common = false, stage = false;
  int width = -1;
  bool plus = false, zeros = false;
  size_t end = 0;  // one past the escape (a closing "." included)
};

// Reads the escape whose "#" is at `at`.
Escape ReadEscape(const std::string& s, size_t at) {
  Escape e;
  bool options = false;
  size_t j = at + 1;
  for (; j < s.size(); ++j) {
    const char c = s[j];
    if (!options) {
      if (IsDigit(c)) {
        // Past the last variable the number stops growing (it is out of
        // range already), so a long run of digits cannot overflow it.
        if (e.number <= kMaxVariable) e.number = e.number * 10 + (c - '0');
      } else if (c == 'C' || c == 'c') {
        e.common = true;
      } else if (c == 'S' || c == 's') {
        e.stage = true;
      } else if (c == '_') {
        options = true;
      } else {
        break;
      }
    } else if (IsDigit(c)) {
      e.width = c - '0';
    } else if (c == 'P' || c == 'p') {
      e.plus = true;
    } else if (c == 'Z' || c == 'z') {
      e.zeros = true;
    } else {
      break;
    }
  }
  e.end = j < s.size() && s[j] == '.' ? j + 1 : j;
  return e;
}

std::string Format(int value, const Escape& e) {
  const std::int64_t magnitude = std::llabs(static_cast<long long>(value));
  std::string digits = std::to_string(magnitude);
  if (e.width >= 0 && static_cast<size_t>(e.width) >= digits.size()) {
    digits.insert(0, static_cast<size_t>(e.width) - digits.size(), '0');
  }
  if (!e.zeros) {
    for (size_t i = 0; i + 1 < digits.size() && digits[i] == '0'; ++i) digits[i] = ' ';
  }
  if (value < 0) return "-" + digits;
  if (e.plus) return "+" + digits;
  return digits;
}

}  // namespace

void ExpandMsgText(std::string& s, std::vector<int>& common, std::vector<int>& stage) {
  size_t i = 0;
  while (i < s.size()) {
    if (IsDbcsPair(s.c_str() + i)) {
      i += 2;
      continue;
    }
    if (s[i] != '#') {
      ++i;
      continue;
    }
    const Escape e = ReadEscape(s, i);
    const bool inRange = e.number >= 1 && e.number <= kMaxVariable;
    int value;
    if (e.common && inRange) {
      value = CheckedAt(common, e.number);
    } else if (e.stage && inRange) {
      value = CheckedAt(stage, e.number);
    } else {
      ++i;  // left as it is
      continue;
    }
    const std::string shown = Format(value, e);
    s.replace(i, e.end - i, shown);
    i += shown.size();
  }
}

Font& MsgFont() { return FontTable[1]; }

namespace {

// A fixed pitch measures by characters and lines alone: the text measured
// last (a message shown on every frame, by every walker) is answered again
// without counting its characters.
struct FixedPitchMeasure {
  std::string text;
  int spacing = 0, lineHeight = 0;
  TEXTSIZE size{0, 0};
};

}  // namespace

TEXTSIZE MeasureMsgText(const std::string& text) {
  Font& font = MsgFont();
  TEXTSIZE size;
  if (font.m_nSpacing != 0) {
    thread_local FixedPitchMeasure last;
    if (last.spacing != font.m_nSpacing || last.lineHeight != font.m_nLineHeight || last.text != text) {
      last = {text, font.m_nSpacing, font.m_nLineHeight, font.GetTextSize(text.c_str())};
    }
    size = last.size;
  } else {
    size = font.GetTextExtent(text.c_str());
  }
  size.cx += 2;
  size.cy += 2;
  return size;
}
