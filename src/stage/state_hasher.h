// FNV-1a over the values that decide a stage's course, fed in a fixed order.
// Integers are fed as 64-bit little-endian words and doubles by their bit
// pattern, so two runs agree exactly or not at all.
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
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= p[i];
      hash_ *= kPrime;
    }
  }
  void Word(std::uint64_t v) {
    unsigned char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
    Bytes(b, sizeof b);
  }
  template <class T>
  void Add(T v) {
    if constexpr (std::is_floating_point_v<T>) {
      Word(std::bit_cast<std::uint64_t>(static_cast<double>(v)));
    } else if constexpr (std::is_enum_v<T>) {
      Word(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    } else if constexpr (std::is_signed_v<T>) {
      Word(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    } else {
      Word(static_cast<std::uint64_t>(v));
    }
  }
  template <class T>
  void Add(const std::vector<T>& values) {
    Add(values.size());
    for (const T& v : values) Add(v);
  }
  void Add(const std::string& text) {
    Add(text.size());
    Bytes(text.data(), text.size());
  }

  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = kOffset;
};
