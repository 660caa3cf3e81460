// A parameter descriptor of the project's vocabulary: the label the editor
// shows and the range and default of the value.
#pragma once

#include <cstdint>

struct cParamInfo {
  const char* label;  // source text (UTF-8); Sjis() gives the stored form
  std::int16_t minimum;
  std::int16_t maximum;
  std::int16_t defaultValue;
};
