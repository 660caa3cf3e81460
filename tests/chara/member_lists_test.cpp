// The member lists the copy and the state hash walk: every member of a
// stage object class must be in them, so a member added to the class and not
// to its list fails here rather than going missing from copies and hashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "chara/chara.h"
#include "chara/cpu_chara.h"
#include "chara/hero.h"
#include "chara/item.h"
#include "chara/member_visit.h"
#include "chara/shot.h"
#include "chara/stage_obj.h"

namespace {

struct ByteRange {
  std::size_t offset = 0, size = 0, align = 1;
};

template <class T>
class RangeRecorder {
 public:
  explicit RangeRecorder(const T& object) : object_(object) {}
  template <class M>
  void operator()(M m) {
    const auto& member = object_.*member_visit::Pointer(m);
    ranges.push_back({static_cast<std::size_t>(reinterpret_cast<const char*>(&member) -
                                               reinterpret_cast<const char*>(&object_)),
                      sizeof(member), alignof(std::remove_cvref_t<decltype(member)>)});
  }
  template <class... M>
  void Ints(M... m) {
    ((*this)(m), ...);
  }
  std::vector<ByteRange> ranges;

 private:
  const T& object_;
};

// Where T's own members may start: the end of its base's data, which may
// lie inside the base's tail padding.
template <class Base>
std::size_t BaseDataEnd() {
  struct Probe : Base {
    char tail = 0;
  };
  Probe probe;
  return static_cast<std::size_t>(&probe.tail - reinterpret_cast<const char*>(static_cast<Base*>(&probe)));
}

// A root class's members start after its vtable pointer alone.
struct VtableOnly {
  virtual ~VtableOnly() = default;
};

// T built over bytes of `fill`: a constructor leaves padding as it was.
template <class T>
std::vector<unsigned char> BytesBuiltOver(unsigned char fill) {
  alignas(T) unsigned char storage[sizeof(T)];
  std::memset(storage, fill, sizeof(T));
  T* object = new (storage) T;
  std::vector<unsigned char> bytes(storage, storage + sizeof(T));
  object->~T();
  return bytes;
}

// The faults of T's lists, one line each; empty when every member of T
// beyond its base is listed once. Two checks: between listed members there
// is no more room than alignment needs, and no byte the constructor writes
// (a member with an initialiser sitting in a padding hole) is unlisted.
template <class T, class Base>
std::string ListFaults() {
  std::ostringstream faults;
  T object;
  RangeRecorder<T> recorder(object);
  T::VisitLinks(recorder);
  T::VisitState(recorder);
  std::vector<ByteRange> ranges = recorder.ranges;
  std::sort(ranges.begin(), ranges.end(), [](const ByteRange& a, const ByteRange& b) { return a.offset < b.offset; });

  const std::size_t start = BaseDataEnd<Base>();
  std::size_t cursor = start;
  for (const ByteRange& r : ranges) {
    if (r.offset < cursor)
      faults << "member at " << r.offset << " overlaps the one before (listed twice?)\n";
    else if (r.offset - cursor >= r.align)
      faults << "unlisted bytes " << cursor << ".." << r.offset << "\n";
    cursor = std::max(cursor, r.offset + r.size);
  }
  if (sizeof(T) - cursor >= alignof(T)) faults << "unlisted bytes " << cursor << ".." << sizeof(T) << " at the end\n";

  const std::vector<unsigned char> zeros = BytesBuiltOver<T>(0x00);
  const std::vector<unsigned char> ones = BytesBuiltOver<T>(0xff);
  auto unlistedSetByte = [&](std::size_t i) {
    if (zeros[i] != ones[i]) return false;  // padding: the constructor left it
    return std::none_of(ranges.begin(), ranges.end(),
                        [&](const ByteRange& r) { return i >= r.offset && i < r.offset + r.size; });
  };
  for (std::size_t i = start; i < sizeof(T); ++i) {
    if (!unlistedSetByte(i)) continue;
    std::size_t end = i + 1;
    while (end < sizeof(T) && unlistedSetByte(end)) ++end;
    faults << "bytes " << i << ".." << end << " are set by the constructor but in no listed member\n";
    i = end;
  }
  return faults.str();
}

TEST(MemberListsTest, EveryMemberOfEachStageObjectClassIsListed) {
  struct Case {
    const char* what;
    std::function<std::string()> faults;
  };
  const Case cases[] = {
      {"cStageObj", ListFaults<cStageObj, VtableOnly>},
      {"cChara", ListFaults<cChara, cStageObj>},
      {"cHero", ListFaults<cHero, cChara>},
      {"cCpuChara", ListFaults<cCpuChara, cChara>},
      {"cShot", ListFaults<cShot, cStageObj>},
      {"cItem", ListFaults<cItem, cStageObj>},
  };
  for (const Case& c : cases) EXPECT_EQ(c.faults(), "") << c.what;
}

}  // namespace
