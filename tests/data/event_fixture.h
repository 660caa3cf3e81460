// Shared pieces of the event record tests: a data context with a small
// database of known list sizes, and record images written and read at a
// given version.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/record.h"
#include "base/record_file.h"
#include "data/data_context.h"
#include "data/database/database.h"
#include "support/record_bytes.h"

namespace evtest {

// Sets the bytes of every registered array field of the record to values of
// their own (1, 2, 3 ...), so that a member left out of a copy shows.
inline void FillRegisteredFields(cRecord& record) {
  record.RegisterFields(CurrentVersion);
  unsigned char next = 1;
  for (const FIELD& f : record.Fields())
    for (std::size_t i = 0; i < static_cast<std::size_t>(f.count) * static_cast<std::size_t>(f.width); ++i)
      static_cast<unsigned char*>(f.address)[i] = next++;
}

// Counts of the database lists the validation tests lean on.
constexpr std::size_t kAnimeSets = 3, kAnimes = 4, kBmpCharaExc = 5, kEffects = 12, kCharaEffects = 6,
                      kScrEffects = 7, kPictures = 8, kSounds = 9, kBgms = 10, kSwordTypes = 3;

struct EventContext {
  cDatabase database;
  DataContext context;
  EventContext() {
    database.animeSets.resize(kAnimeSets);
    database.animes.resize(kAnimes);
    database.bmpCharaExc.resize(kBmpCharaExc);
    database.effects.resize(kEffects);
    database.charaEffects.resize(kCharaEffects);
    database.scrEffects.resize(kScrEffects);
    database.pictures.resize(kPictures);
    database.sounds.resize(kSounds);
    database.bgms.resize(kBgms);
    database.swordTypes.resize(kSwordTypes);
    context.database = &database;
  }
};

// A test whose records see EventContext's database.
struct EventTest : ::testing::Test {
  EventContext data;
  DataContextScope scope{data.context};
};

// The saved image at a version (the current one unless given).
inline std::vector<std::uint8_t> ImageAt(cRecord& record, std::uint32_t version = kDataVersion) {
  return qmtest::ImageOf(record, version);
}

using qmtest::LoadImage;

// Written at `version`, read back into a fresh record.
template <class T>
T ThroughVersion(T record, std::uint32_t version) {
  std::vector<std::uint8_t> bytes = ImageAt(record, version);
  T loaded;
  EXPECT_TRUE(LoadImage(loaded, bytes)) << "version " << version;
  return loaded;
}

inline std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

inline void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

}  // namespace evtest
