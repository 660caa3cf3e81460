// The state hash's function: values fed in a fixed order become 64-bit
// words (an integer or an enum zero-extended from its own width, a bool 0
// or 1, a double its bit pattern, a count the 64-bit size; the bytes of an
// integer array or a text packed eight to a word, little-endian, the last
// word padded with zeros; a fixed run of 32-bit values two to a word). The words are hashed with FNV-1a taken a word at
// a time (h = (h ^ word) * 1099511628211, from 14695981039346656037) in four
// lanes, word i going to lane i % 4, and the four lane values and the word
// count are folded the same way into the result. Every step is a bijection
// of the state, so a change of any single value always changes the hash;
// the lanes let the multiplications run side by side, and words are folded
// in as they come, four at a time, so that a large state is never held
// and read back. Nothing depends on
// the host's padding or pointer values. (The state hash feeds its large
// arrays, the map cells, switches and variables, as their size and their
// own digest by this same function: see state_hash.cpp.)
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

class cStateHasher {
 public:
  static constexpr std::uint64_t kOffset = 14695981039346656037ull;
  static constexpr std::uint64_t kPrime = 1099511628211ull;

  cStateHasher() = default;
  cStateHasher(const cStateHasher&) = delete;
  cStateHasher& operator=(const cStateHasher&) = delete;

  // Starts over.
  void Reset() {
    for (std::uint64_t& l : lane_) l = kOffset;
    count_ = 0;
  }

  [[gnu::always_inline]] void Word(std::uint64_t v) {
    pending_[count_ & 3] = v;
    if ((++count_ & 3) == 0) {
      for (int k = 0; k < 4; ++k) lane_[k] = (lane_[k] ^ pending_[k]) * kPrime;
    }
  }  // Words in order, as Word takes them one by one, with the lanes held in
  // registers over whole groups of four: for records that give many words.
  void Words(const std::uint64_t* w, std::size_t n) {
    for (; n > 0 && (count_ & 3) != 0; --n) Word(*w++);
    std::uint64_t l0 = lane_[0], l1 = lane_[1], l2 = lane_[2], l3 = lane_[3];
    const std::size_t groups = n / 4;
    for (std::size_t g = 0; g < groups; ++g, w += 4) {
      l0 = (l0 ^ w[0]) * kPrime;
      l1 = (l1 ^ w[1]) * kPrime;
      l2 = (l2 ^ w[2]) * kPrime;
      l3 = (l3 ^ w[3]) * kPrime;
    }
    lane_[0] = l0;
    lane_[1] = l1;
    lane_[2] = l2;
    lane_[3] = l3;
    count_ += groups * 4;
    for (n -= groups * 4; n > 0; --n) Word(*w++);
  }
  // Two 32-bit values as Ints packs them into one word.
  static constexpr std::uint64_t IntPair(std::int32_t low, std::int32_t high) {
    return static_cast<std::uint32_t>(low) | std::uint64_t{static_cast<std::uint32_t>(high)} << 32;
  }
  static std::uint64_t DoubleWord(double v) { return std::bit_cast<std::uint64_t>(v); }
  void Count(std::size_t n) { Word(static_cast<std::uint64_t>(n)); }
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size >= 8) {
      Word(LittleEndian(p, 8));
      p += 8;
      size -= 8;
    }
    if (size > 0) Word(LittleEndian(p, size));
  }

  template <class T>
  void Add(T v) {
    if constexpr (std::is_same_v<T, bool>) {
      Word(v ? 1 : 0);
    } else if constexpr (std::is_floating_point_v<T>) {
      Word(DoubleWord(static_cast<double>(v)));
    } else if constexpr (std::is_class_v<T> && std::is_convertible_v<T, double>) {
      Word(DoubleWord(static_cast<double>(v)));  // a box edge: the double it holds
    } else if constexpr (std::is_enum_v<T>) {
      Add(static_cast<std::underlying_type_t<T>>(v));
    } else {
      static_assert(std::is_integral_v<T>, "hash values, never pointers");
      Word(static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(v)));
    }
  }
  template <class T>
  void Add(const std::vector<T>& values) {
    Count(values.size());
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
      AddPacked(values.data(), values.size());
    } else {
      for (const T& v : values) Add(v);
    }
  }
  // A fixed run of 32-bit values, two to a word (the first in the low half).
  [[gnu::always_inline]] void Ints(std::initializer_list<std::int32_t> values) { Ints(values.begin(), values.size()); }
  [[gnu::always_inline]] void Ints(const std::int32_t* p, std::size_t n) {
    for (; n >= 2; n -= 2, p += 2) Word(IntPair(p[0], p[1]));
    if (n == 1) Word(static_cast<std::uint32_t>(p[0]));
  }
  template <class T, std::size_t N>
  void Add(const T (&values)[N]) {
    for (const T& v : values) Add(v);
  }
  void Add(const std::string& text) {
    Count(text.size());
    Bytes(text.data(), text.size());
  }

  std::uint64_t Value() const {
    std::uint64_t lane[4] = {lane_[0], lane_[1], lane_[2], lane_[3]};
    const std::size_t n = count_;
    for (std::size_t i = 0; i < (n & 3); ++i) lane[i] = (lane[i] ^ pending_[i]) * kPrime;
    std::uint64_t h = kOffset;
    for (std::uint64_t l : lane) h = (h ^ l) * kPrime;
    return (h ^ static_cast<std::uint64_t>(n)) * kPrime;
  }

 private:
  static std::uint64_t LittleEndian(const unsigned char* p, std::size_t n) {
    std::uint64_t v = 0;
    if (n == 8 && std::endian::native == std::endian::little) {
      std::memcpy(&v, p, 8);
      return v;
    }
    for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
  }
  // Integers of an array, each at its own width least significant byte
  // first, packed eight bytes a word.
  template <class T>
  void AddPacked(const T* values, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
      Bytes(values, count * sizeof(T));
    } else {
      std::uint64_t word = 0;
      int filled = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const auto u = static_cast<std::make_unsigned_t<T>>(values[i]);
        for (std::size_t k = 0; k < sizeof(T); ++k) {
          word |= static_cast<std::uint64_t>(static_cast<unsigned char>(u >> (8 * k))) << (8 * filled);
          if (++filled == 8) {
            Word(word);
            word = 0;
            filled = 0;
          }
        }
      }
      if (filled > 0) Word(word);
    }
  }

  std::uint64_t lane_[4] = {kOffset, kOffset, kOffset, kOffset};
  std::uint64_t pending_[4] = {};  // the words of a group of four not yet folded in
  std::size_t count_ = 0;
};
