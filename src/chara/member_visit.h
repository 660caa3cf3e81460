// Member lists written once. A stage object class names each of its own
// members once, as pointers to members, in two static functions:
//   VisitLinks(v)  the pointers to other objects (copied as they are,
//                  hashed by the linked object's id),
//   VisitState(v)  everything else, in the order the state hash takes it.
// A visitor is called as v(member) for one member and v.Ints(members...)
// for a run of 32-bit values the hash packs two to a word (an int array
// gives each element, a link the linked object's id). The copy, the state
// hash and the layout test all walk these lists, so a member missing from
// them shows in the test.
// Three marks say where a member is left out, each for its reason:
//   NotCopied{&C::m}  hashed, but a copy keeps its own value,
//   NotHashed{&C::m}  copied, but it only draws, points at the device or
//                     stays as it was set up,
//   NeitherCopiedNorHashed{&C::m}  bookkeeping of this object alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>

template <class P>
struct NotCopied {
  P member;
};
template <class P>
struct NotHashed {
  P member;
};
template <class P>
struct NeitherCopiedNorHashed {
  P member;
};
template <class P>
NotCopied(P) -> NotCopied<P>;
template <class P>
NotHashed(P) -> NotHashed<P>;
template <class P>
NeitherCopiedNorHashed(P) -> NeitherCopiedNorHashed<P>;

namespace member_visit {

template <class P>
constexpr P Pointer(P p) { return p; }
template <class P>
constexpr P Pointer(NotCopied<P> m) { return m.member; }
template <class P>
constexpr P Pointer(NotHashed<P> m) { return m.member; }
template <class P>
constexpr P Pointer(NeitherCopiedNorHashed<P> m) { return m.member; }

template <class M>
inline constexpr bool kCopied = true;
template <class P>
inline constexpr bool kCopied<NotCopied<P>> = false;
template <class P>
inline constexpr bool kCopied<NeitherCopiedNorHashed<P>> = false;
template <class M>
inline constexpr bool kHashed = true;
template <class P>
inline constexpr bool kHashed<NotHashed<P>> = false;
template <class P>
inline constexpr bool kHashed<NeitherCopiedNorHashed<P>> = false;

// Copies the members a class lists from `from` into `to`.
template <class T>
class Copier {
 public:
  Copier(T& to, const T& from) : to_(to), from_(from) {}
  template <class M>
  void operator()(M m) {
    if constexpr (kCopied<M>) {
      auto& to = to_.*Pointer(m);
      const auto& from = from_.*Pointer(m);
      if constexpr (std::is_array_v<std::remove_reference_t<decltype(to)>>)
        std::copy(std::begin(from), std::end(from), std::begin(to));
      else
        to = from;
    }
  }
  template <class... M>
  void Ints(M... m) {
    ((*this)(m), ...);
  }

 private:
  T& to_;
  const T& from_;
};

}  // namespace member_visit

// Copies every member T lists itself, links and state (not its bases').
template <class T>
void CopyOwnMembers(T& to, const T& from) {
  member_visit::Copier<T> copier(to, from);
  T::VisitLinks(copier);
  T::VisitState(copier);
}

// The assignment of a class derived from the character: the character's
// part, then T's own members when `other` is a T too.
template <class T, class Base>
void AssignDerived(T& self, const Base& other) {
  if (&other == &self) return;
  self.Base::AssignAll(other);
  if (const auto* o = dynamic_cast<const T*>(&other)) CopyOwnMembers(self, *o);
}
