// The sub-records of the system data: status-bar items, ranking rules and
// System.ini keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/record.h"

class cStatusItem : public cRecord {
 public:
  cStatusItem();
  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override;

  std::int32_t shown = 0;
  std::int32_t icon = 0;
  std::int32_t width = 0;      // characters of 16 pixels
  std::int32_t number = 0;     // HP and SP: the value is also drawn as a number
  std::int32_t threshold = 0;  // warning threshold of the HP and SP gauges
  std::int32_t percent = 0;    // the threshold is a percentage of the maximum
  std::string label;
};

// Ranking kinds: 0 score, 1 remaining time, 2 clear time, 3 remaining HP,
// 4 remaining SP.
class cRankingRule : public cRecord {
 public:
  cRankingRule();
  void RegisterFields(std::uint32_t version) override;
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;

  std::int32_t on = 0;
  std::vector<std::uint8_t> kinds;
};

class cIniKey : public cRecord {
 public:
  cIniKey();
  cIniKey(const char* keyName, std::int32_t numberDefault);
  void RegisterFields(std::uint32_t version) override;

  std::int32_t kind = 0;  // 0 a number, 1 a text
  std::string key;
  std::int32_t number = 0;
  std::string text;
};
