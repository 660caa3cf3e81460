// Feeds arbitrary bytes to the record reader: a record with arrays of every
// width, strings, and a list of nested records that hold lists themselves.
// Any input must give a clean success or failure.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "base/record.h"

namespace {

struct Leaf : cRecord {
  std::int16_t pair[2] = {};
  std::string text;
  void RegisterFields(std::uint32_t) override {
    ClearFieldTables();
    AddField2(pair, 2);
    AddStringField(&text);
  }
};

struct Branch : cRecord {
  std::int32_t id = 0;
  std::vector<Leaf> leaves;
  void RegisterFields(std::uint32_t) override {
    ClearFieldTables();
    AddField4(&id);
  }
  bool Load(cRecordFile& file) override {
    return cRecord::Load(file) && LoadRecordList(file, leaves);
  }
  bool Save(cRecordFile& file) override {
    cRecord::Save(file);
    return SaveRecordList(file, leaves);
  }
};

struct Root : cRecord {
  std::uint8_t flags[5] = {};
  std::int32_t values[3] = {};
  std::int64_t wide = 0;
  std::string name, note;
  std::list<Branch> branches;
  std::vector<std::uint8_t> raw;
  void RegisterFields(std::uint32_t version) override {
    ClearFieldTables();
    AddField1(flags, 5);
    AddField4(values, 3);
    if (version > 500) AddField8(&wide);
    AddStringField(&name);
    if (version >= 600) AddStringField(&note);
  }
  bool Load(cRecordFile& file) override {
    if (!cRecord::Load(file) || !LoadRecordList(file, branches)) return false;
    std::uint32_t size;
    if (!file.ReadCount(size, 1)) return false;
    raw.resize(size);
    return file.ReadBytes(raw.data(), size);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = cRecordFile::FromBytes(std::vector<std::uint8_t>(data, data + size));
  if (!file) return 0;
  Root root;
  root.Load(*file);
  return 0;
}
