// The versioned record: base of every stored record. A record describes its
// stored members in two tables (arrays of fixed-width elements, strings),
// filled by RegisterFields for a given file version in file order; load,
// save, clear and copy all work through those tables.
//
// Body layout: u32 N, N raw arrays; u32 M, M strings (u32 length with the
// terminating zero, then the bytes); then the class's own data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/record_file.h"

struct FIELD {
  class cRecord* owner;
  void* address;
  std::int32_t count;
  std::int8_t width;
};

struct STRFIELD {
  class cRecord* owner;
  std::string* str;
};

class cRecord {
 public:
  cRecord() = default;
  // Copies keep the descriptors' offsets from the owner but point into the
  // new record.
  cRecord(const cRecord& other);
  // Re-registers, hooks the source, and re-bases the source's descriptors
  // onto this record. Copies no data: derived classes copy their members.
  cRecord& operator=(const cRecord& other);
  virtual ~cRecord() = default;

  virtual void Hook(std::uint32_t /*version*/) {}
  virtual void RegisterFields(std::uint32_t /*version*/) {}

  // Reads the base part (registered for file.Version()); derived classes
  // read their own data after it. False when the file is damaged: a count
  // above the registered one, or bytes missing anywhere.
  virtual bool Load(cRecordFile& file);
  // Writes the base part registered for file.Version() (CurrentVersion for
  // every file the program saves), then derived classes their own data.
  virtual bool Save(cRecordFile& file);

  bool LoadStrings(cRecordFile& file);
  void SaveStrings(cRecordFile& file);

  // By Windows-style path. LoadFile fails for a missing, too new or damaged
  // file; SaveFile writes through the atomic writer and fails when it does.
  bool LoadFile(const char* path);
  bool SaveFile(const char* path);
  // LoadFile into a copy, taken only when the whole file loaded: a file
  // damaged part way leaves the record as it was, not half old, half new.
  template <class Record>
  static bool LoadFileWhole(Record& record, const char* path) {
    auto scratch = std::make_unique<Record>(record);
    if (!scratch->LoadFile(path)) return false;
    record = *scratch;
    return true;
  }
  // Writes the layout of an older version (tests and tools only).
  bool SaveFileAtVersion(const char* path, std::uint32_t version);

  // Zero-fills every array field and empties every string field.
  void Clear();
  // Copies every registered member of another record of the same class.
  void CopyFrom(const cRecord& other);
  // Removes every carriage return from every string field.
  void StripCR();

  const std::vector<FIELD>& Fields() const { return fields_; }
  const std::vector<STRFIELD>& StringFields() const { return strFields_; }

 protected:
  void ClearFieldTables();
  void AddField1(void* address, int count = 1) { AddField(address, count, 1); }
  void AddField2(void* address, int count = 1) { AddField(address, count, 2); }
  void AddField4(void* address, int count = 1) { AddField(address, count, 4); }
  void AddField8(void* address, int count = 1) { AddField(address, count, 8); }
  void AddStringField(std::string* str, int count = 1);

  // Reads a list of nested records (u32 count, then each body) into a
  // container of default-built elements; the count is checked against the
  // bytes left before anything is allocated.
  template <class Container>
  static bool LoadRecordList(cRecordFile& file, Container& list) {
    std::uint32_t count;
    if (!file.ReadCount(count, kMinRecordBodySize)) return false;
    list.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      list.emplace_back();
      if (!list.back().Load(file)) return false;
    }
    return true;
  }
  template <class Container>
  static bool SaveRecordList(cRecordFile& file, Container& list) {
    file.WriteU32(static_cast<std::uint32_t>(list.size()));
    for (auto& element : list) element.Save(file);
    return true;
  }

 public:
  // The smallest body a record can have: the two counts.
  static constexpr std::size_t kMinRecordBodySize = 8;

 private:
  void AddField(void* address, int count, int width);
  void RebaseFrom(const cRecord& other);

  std::vector<FIELD> fields_;
  std::vector<STRFIELD> strFields_;
};
