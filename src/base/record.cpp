/*
 * Implements loading, saving, clearing and copying for the versioned record by walking two
 * descriptor tables that a derived class's RegisterFields fills for a given version: raw arrays
 * (address, element count, width) and string members. Load and Save first register the layout of
 * the file's version. When that differs from CurrentVersion they register CurrentVersion again, so
 * between calls the tables describe the live layout. File access goes through cRecordFile, whose
 * reads fail rather than overrun. Copies re-base each descriptor onto the new object by its offset
 * from the old owner.
 */
#include "base/record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Moves a pointer that lies inside `from` to the same offset inside `to`.
template <class T>
T* Rebase(T* address, const cRecord* from, const cRecord* to) {
  // This is the pointer's byte offset from the source record's start, so a field at from+24 lands
  // at to+24. That holds only while both records are the same derived class with the same layout.
  auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(from);
  return reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(to) + offset);
}

void RemoveCarriageReturns(std::string& s) { std::erase(s, '\r'); }

}  // namespace

cRecord::cRecord(const cRecord& other) { RebaseFrom(other); }

cRecord& cRecord::operator=(const cRecord& other) {
  if (this == &other) return *this;
  RegisterFields(CurrentVersion);
  const_cast<cRecord&>(other).Hook(CurrentVersion);
  RebaseFrom(other);
  return *this;
}

void cRecord::RebaseFrom(const cRecord& other) {
  // The tables take the source's sizes. Each entry keeps its count and width but gets this record
  // as its owner and an address at the same offset inside it.
  fields_.resize(other.fields_.size());
  strFields_.resize(other.strFields_.size());
  for (size_t i = 0; i < fields_.size(); ++i) {
    const FIELD& src = other.fields_[i];
    fields_[i] = FIELD{this, Rebase(src.address, src.owner, this), src.count, src.width};
  }
  for (size_t i = 0; i < strFields_.size(); ++i) {
    const STRFIELD& src = other.strFields_[i];
    strFields_[i] = STRFIELD{this, Rebase(src.str, src.owner, this)};
  }
}

void cRecord::ClearFieldTables() {
  fields_.clear();
  strFields_.clear();
}

void cRecord::AddField(void* address, int count, int width) {
  fields_.push_back(FIELD{this, address, count, static_cast<std::int8_t>(width)});
}

void cRecord::AddStringField(std::string* str, int /*count*/) {
  strFields_.push_back(STRFIELD{this, str});
}

bool cRecord::Load(cRecordFile& file) {
  RegisterFields(file.Version());
  bool ok = true;
  std::uint32_t n;
  // A count above the registered table is a layout this class does not know, so it fails. A
  // smaller count is accepted and leaves the later arrays as they were.
  if (!file.ReadU32(n) || n > fields_.size()) {
    file.Fail();
    ok = false;
  }
  for (std::uint32_t i = 0; ok && i < n; ++i) {
    const FIELD& f = fields_[i];
    // Each array is read as count × width raw bytes in file order, so 3 elements of width 4 take
    // 12 bytes. The first short read ends the loop.
    ok = file.ReadBytes(f.address, static_cast<size_t>(f.count) * static_cast<size_t>(f.width));
  }
  ok = ok && LoadStrings(file);
  // Puts the tables back on the live layout so that later Clear, CopyFrom or Save calls address
  // the current members.
  if (file.Version() != CurrentVersion) RegisterFields(CurrentVersion);
  return ok;
}

bool cRecord::LoadStrings(cRecordFile& file) {
  std::uint32_t m;
  // Same rule as for the arrays: more stored strings than registered fails, and fewer leaves the
  // rest untouched.
  if (!file.ReadU32(m) || m > strFields_.size()) {
    file.Fail();
    return false;
  }
  for (std::uint32_t j = 0; j < m; ++j) {
    if (!file.ReadString(*strFields_[j].str)) return false;
  }
  // ::StripCR is the process-wide flag from record_file.h, not the member function of the same
  // name.
  if (::StripCR) StripCR();
  return true;
}

bool cRecord::Save(cRecordFile& file) {
  RegisterFields(file.Version());
  // The count written is always the table size for the file's version, so a Load of that version
  // accepts it.
  file.WriteU32(static_cast<std::uint32_t>(fields_.size()));
  for (const FIELD& f : fields_)
    file.WriteBytes(f.address, static_cast<size_t>(f.count) * static_cast<size_t>(f.width));
  SaveStrings(file);
  if (file.Version() != CurrentVersion) RegisterFields(CurrentVersion);
  return true;
}

void cRecord::SaveStrings(cRecordFile& file) {
  file.WriteU32(static_cast<std::uint32_t>(strFields_.size()));
  for (const STRFIELD& s : strFields_) {
    // The stored text ends at its first zero byte, and so does the record's.
    size_t zero = s.str->find('\0');
    if (zero != std::string::npos) s.str->resize(zero);
    file.WriteString(*s.str);
  }
}

bool cRecord::LoadFile(const char* path) {
  RecordFilePtr file = OpenRecordFile(path);
  if (!file) return false;
  // Closing a file opened for reading writes nothing, so the result is Load's alone.
  bool ok = Load(*file);
  CloseRecordFile(std::move(file));
  return ok;
}

bool cRecord::SaveFile(const char* path) { return SaveFileAtVersion(path, CurrentVersion); }

bool cRecord::SaveFileAtVersion(const char* path, std::uint32_t version) {
  RecordFilePtr file = CreateRecordFileAtVersion(path, version);
  if (!file) return false;
  bool ok = Save(*file);
  // Save returns true, so the atomic write at close decides the outcome. The file is closed in
  // either case.
  return CloseRecordFile(std::move(file)) && ok;
}

void cRecord::Clear() {
  RegisterFields(CurrentVersion);
  for (const FIELD& f : fields_)
    std::memset(f.address, 0, static_cast<size_t>(f.count) * static_cast<size_t>(f.width));
  for (const STRFIELD& s : strFields_) s.str->clear();
}

void cRecord::CopyFrom(const cRecord& other) {
  if (this == &other) return;
  cRecord& source = const_cast<cRecord&>(other);
  RegisterFields(CurrentVersion);
  source.RegisterFields(CurrentVersion);
  // Copies pairwise up to the shorter table, each array limited to the smaller byte size: 4
  // elements of width 4 against 3 of width 4 copy 12 bytes.
  size_t arrays = std::min(fields_.size(), source.fields_.size());
  for (size_t i = 0; i < arrays; ++i) {
    const FIELD& f = fields_[i];
    const FIELD& g = source.fields_[i];
    size_t bytes = std::min(static_cast<size_t>(f.count) * static_cast<size_t>(f.width),
                            static_cast<size_t>(g.count) * static_cast<size_t>(g.width));
    std::memmove(f.address, g.address, bytes);
  }
  size_t strings = std::min(strFields_.size(), source.strFields_.size());
  for (size_t i = 0; i < strings; ++i) *strFields_[i].str = *source.strFields_[i].str;
}

void cRecord::StripCR() {
  for (const STRFIELD& s : strFields_) RemoveCarriageReturns(*s.str);
}
