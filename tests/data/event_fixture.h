// Shared pieces of the event record tests: a data context with a small
// database of known list sizes, and record images written and read at a
// given version.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/record_file.h"
#include "data/data_context.h"
#include "data/database/database.h"

namespace evtest {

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

template <class T>
std::vector<std::uint8_t> ImageAt(T& record, std::uint32_t version = kDataVersion) {
  auto file = cRecordFile::ForWriting(version);
  record.Save(*file);
  return file->Bytes();
}

template <class T>
bool LoadFrom(T& record, const std::vector<std::uint8_t>& bytes) {
  auto file = cRecordFile::FromBytes(bytes);
  return file && record.Load(*file) && !file->Failed();
}

// Written at `version`, read back into a fresh record.
template <class T>
T ThroughVersion(T record, std::uint32_t version) {
  std::vector<std::uint8_t> bytes = ImageAt(record, version);
  T loaded;
  EXPECT_TRUE(LoadFrom(loaded, bytes)) << "version " << version;
  return loaded;
}

inline std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

inline void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

}  // namespace evtest
