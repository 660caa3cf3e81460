// Conditions and key conditions: the tests that guard flows, commands and
// definitions, and the steps of a flow's key-input sequence.
#pragma once

#include <cstdint>
#include <vector>

#include "base/record.h"

// One condition. Kinds: 1 common, 2 stage, 3 character variable, 4 status,
// 5 second status, 6 character state, 7 distance; 0 the empty kind.
class cEdCond : public cRecord {
 public:
  cEdCond() { Clear(); }
  void RegisterFields(std::uint32_t version) override;
  // Base part, then the upgrades of older files.
  bool Load(cRecordFile& file) override;

  std::int8_t kind = 0;
  std::int32_t value = 0;        // comparison value; distance in half-blocks
  std::int32_t randomLow = 0;    // status, random value source
  std::int32_t randomHigh = 0;
  std::int8_t subject = 0;       // 0 self, 1..4 target slots, 5 the system
  std::int8_t item = 0;          // status index, property, or state
  std::int8_t compared = 0;      // status: 0 a status, 1 a variable; distance: display
  std::int8_t varScope = 0;
  std::int16_t varIndex = 0;
  std::int8_t valueSource = 0;   // 0 constant, 1 random, 2 a status, 3 a variable
  std::int8_t sourceSubject = 0;
  std::int8_t sourceStatus = 0;
  std::int8_t sourceVarScope = 0;
  std::int16_t sourceVarIndex = 0;  // distance: dots added
  std::int8_t op = 0;            // comparison operator; state: the sense
  std::int8_t percent = 0;
  std::int8_t shape = 0;         // distance: the area's shape

 private:
  // Files before the full layout store two 16-bit values in place of
  // orders 3 to 6; they are read and thrown away.
  std::int16_t discarded_[2] = {};
};

// One step of a key-input sequence: per key 0 not tested, 1 pressed,
// 2 released; entries 0..9 directions, 10..18 buttons.
class cEdKeyCond : public cRecord {
 public:
  static constexpr int kKeys = 19;

  cEdKeyCond() { Clear(); }
  void RegisterFields(std::uint32_t version) override;
  // cRecord::Clear, then exactly 19 untested keys.
  void Clear();
  // A stored count of key states other than 19 stays as read.
  bool Load(cRecordFile& file) override;
  bool Save(cRecordFile& file) override;

  std::vector<std::uint8_t> keys;
  std::uint8_t relative = 0;
  std::int16_t minFrames = 0;
  std::int16_t maxFrames = 0;
  std::uint8_t anyTime = 0;
  std::uint8_t rule = 0;  // 0 every key, 1 at least one, 2 exactly one
};

// List readers and writers: u32 count, then each body. The list becomes
// exactly that many default elements before they load.
bool LoadCondList(std::vector<cEdCond>& list, cRecordFile& file);
bool LoadKeyCondList(std::vector<cEdKeyCond>& list, cRecordFile& file);
void SaveCondList(std::vector<cEdCond>& list, cRecordFile& file);
void SaveKeyCondList(std::vector<cEdKeyCond>& list, cRecordFile& file);
