/*
 * Estimates the bytes a definition holds in memory by summing its object size, its field tables,
 * its heap text, its flat lists and, recursively, each nested record. A command counts its flows
 * and each flow counts its commands, so every level of nesting is included.
 */
#include "data/defs/held_bytes.h"

#include <string>
#include <vector>

#include "data/defs/chara.h"
#include "data/defs/item.h"
#include "data/event/command.h"
#include "data/event/flow.h"

namespace {

// A shared sub-record's count block beside the record.
constexpr std::size_t kSharedBlockBytes = 16;

std::size_t TableBytes(const cRecord& record) {
  return record.Fields().size() * sizeof(FIELD) + record.StringFields().size() * sizeof(STRFIELD);
}

// Bytes past the string object itself (none while it fits inside it).
std::size_t TextBytes(const std::string& text) {
  // Text shorter than the string object counts as held in place. Text of 40 characters that is not
  // shorter than the object counts as 41 bytes, with the terminator.
  return text.size() < sizeof(std::string) ? 0 : text.size() + 1;
}

template <class T>
std::size_t PlainListBytes(const std::vector<T>& list) {
  return list.size() * sizeof(T);
}

std::size_t HeldBytes(const cEdCond& cond) { return sizeof(cond) + TableBytes(cond); }

std::size_t HeldBytes(const cEdKeyCond& key) { return sizeof(key) + TableBytes(key) + PlainListBytes(key.keys); }

template <class T>
std::size_t RecordListBytes(const std::vector<T>& list) {
  std::size_t bytes = 0;
  for (const T& element : list) bytes += HeldBytes(element);
  return bytes;
}

template <class T>
std::size_t SubRecordBytes(const boost::shared_ptr<T>& ref) {
  // A present sub-record adds its object size, its field tables and the 16-byte count block; an
  // absent one adds nothing.
  return ref ? sizeof(T) + kSharedBlockBytes + TableBytes(*ref) : 0;
}

}  // namespace

std::size_t HeldBytes(const cEdCmd& cmd) {
  std::size_t bytes = sizeof(cmd) + TableBytes(cmd) + PlainListBytes(cmd.params) + TextBytes(cmd.text);
  bytes += SubRecordBytes(cmd.move) + SubRecordBytes(cmd.shot) + SubRecordBytes(cmd.condList);
  // The condition list's own conditions are counted apart from its object and tables.
  if (cmd.condList) bytes += RecordListBytes(cmd.condList->conds);
  return bytes + RecordListBytes(cmd.flows);
}

std::size_t HeldBytes(const cEdFlow& flow) {
  return sizeof(flow) + TableBytes(flow) + TextBytes(flow.memo) + RecordListBytes(flow.conds) +
         RecordListBytes(flow.keyConds) + RecordListBytes(flow.cmds);
}

std::size_t HeldBytes(const cEdChara& chara) {
  return sizeof(chara) + TableBytes(chara) + TextBytes(chara.name) + PlainListBytes(chara.switches) +
         RecordListBytes(chara.conds) + RecordListBytes(chara.flows);
}

std::size_t HeldBytes(const cEdItem& item) {
  return sizeof(item) + TableBytes(item) + TextBytes(item.name) + PlainListBytes(item.switches) +
         RecordListBytes(item.conds) + RecordListBytes(item.cmds);
}
