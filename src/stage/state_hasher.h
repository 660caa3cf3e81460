// FNV-1a (64-bit) over the values that decide a stage's course, fed in a
// fixed order. Each integer is fed as its own width in little-endian byte
// order, a bool as one byte, a double by its 64-bit pattern, a size or a
// count as 8 bytes; so two runs agree exactly or not at all, and the bytes
// do not depend on the host's padding or pointer values.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class cStateHasher {
 public:
  static constexpr std::uint64_t kOffset = 14695981039346656037ull;
  static constexpr std::uint64_t kPrime = 1099511628211ull;

  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = hash_;
    for (std::size_t i = 0; i < size; ++i) {
      h ^= p[i];
      h *= kPrime;
    }
    hash_ = h;
  }
  // The low `width` bytes of v, least significant first.
  void Word(std::uint64_t v, int width = 8) {
    std::uint64_t h = hash_;
    for (int i = 0; i < width; ++i) {
      h ^= static_cast<unsigned char>(v >> (8 * i));
      h *= kPrime;
    }
    hash_ = h;
  }
  template <class T>
  void Add(T v) {
    if constexpr (std::is_same_v<T, bool>) {
      Word(v ? 1 : 0, 1);
    } else if constexpr (std::is_floating_point_v<T>) {
      Word(std::bit_cast<std::uint64_t>(static_cast<double>(v)));
    } else if constexpr (std::is_enum_v<T>) {
      Add(static_cast<std::underlying_type_t<T>>(v));
    } else {
      static_assert(std::is_integral_v<T>, "hash values, never pointers");
      Word(static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(v)), static_cast<int>(sizeof(T)));
    }
  }
  template <class T>
  void Add(const std::vector<T>& values) {
    Count(values.size());
    for (const T& v : values) Add(v);
  }
  void Add(const std::string& text) {
    Count(text.size());
    Bytes(text.data(), text.size());
  }
  template <class T, std::size_t N>
  void Add(const T (&values)[N]) {
    for (const T& v : values) Add(v);
  }
  void Count(std::size_t n) { Word(static_cast<std::uint64_t>(n)); }

  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = kOffset;
};
