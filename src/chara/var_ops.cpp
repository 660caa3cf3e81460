/*
 * Carries out comparisons and assignment operators at 8-, 16- and 32-bit widths. Operands are
 * widened to int64, computed exactly, then cut back to the stored width by WrapTo. ApplyOp clamps
 * to low..high on the wide result before the final cut. PercentOf rounds half away from zero and
 * serves both the percent operator and the percentage comparisons.
 */
#include "chara/var_ops.h"

#include <cmath>
#include <limits>

namespace {

bool Compare(std::int64_t left, std::int64_t right, int op) {
  switch (op) {
    case 0: return left == right;
    case 1: return left != right;
    case 2: return left >= right;
    case 3: return left <= right;
    case 4: return left > right;
    case 5: return left < right;
    // The absolute value of left is used, so -6 counts as divisible by 3. Example: left -7, right
    // 3 gives 7 % 3 = 1, so operator 6 is false and operator 7 is true.
    case 6: return right == 0 || (left < 0 ? -left : left) % right == 0;
    case 7: return right != 0 && (left < 0 ? -left : left) % right != 0;
    default: return false;
  }
}

std::int32_t RoundHalfAway(double p) {
  // Example: 2.5 gives 3, -2.5 gives -3, 2.49 gives 2.
  return static_cast<std::int32_t>(p >= 0 ? std::trunc(p + 0.5) : std::trunc(p - 0.5));
}

template <class T>
T WrapTo(std::int64_t v) {
  using U = std::make_unsigned_t<T>;
  // Converting through unsigned gives a defined modulo cut. Example: 200 as int8 becomes -56.
  return static_cast<T>(static_cast<U>(static_cast<std::uint64_t>(v)));
}

template <class T>
void ApplyOp(T& target, T value, int op, std::int32_t low, std::int32_t high) {
  const std::int64_t t = target;
  const std::int64_t r = value;
  std::int64_t result = t;
  switch (op) {
    case 0: result = r; break;
    // Example: int8 100 + 100 wraps to -56 before the clamp.
    case 1: result = WrapTo<T>(t + r); break;
    case 2: result = WrapTo<T>(t - r); break;
    case 3: {
      const T product = WrapTo<T>(t * r);
      const bool sameSign = (t >= 0) == (r >= 0);
      // A product whose sign disagrees with its operands' signs is taken as overflow. Example:
      // int8 20 × 10 = 200 wraps to -56 with the same signs, so the result becomes high.
      if (sameSign && product < 0) {
        result = high;
      } else if (!sameSign && product > 0) {
        result = low;
      } else {
        result = product;
      }
      break;
    }
    case 4:
      // Only the int32 form can reach INT32_MIN / -1. For int8, -128 / -1 = 128 wraps back to
      // -128.
      if (r != 0) result = WrapTo<T>(t == std::numeric_limits<std::int32_t>::min() && r == -1
                                         ? std::numeric_limits<std::int32_t>::max()
                                         : t / r);
      break;
    case 5:
      if (r != 0) result = (r == -1) ? 0 : t % r;
      break;
    // The percent is computed in 32 bits, then cut to T.
    case 6: result = WrapTo<T>(PercentOf(static_cast<std::int32_t>(t), static_cast<std::int32_t>(r))); break;
    default: break;
  }
  // The clamp runs on the 64-bit value; bounds outside T's range are cut along with it at the
  // store.
  if (result < low) result = low;
  if (result > high) result = high;
  target = WrapTo<T>(result);
}

}  // namespace

bool CompareValues(std::int32_t left, std::int32_t right, int op) { return Compare(left, right, op); }
bool CompareShorts(std::int16_t left, std::int16_t right, int op) { return Compare(left, right, op); }
bool CompareBytes(std::int8_t left, std::int8_t right, int op) { return Compare(left, right, op); }

bool ComparePercentInt(std::int32_t left, std::int32_t maximum, std::int32_t percent, int op) {
  std::int32_t right = PercentOf(maximum, percent);
  // Example: maximum 150 and percent 50 give 75 to compare against.
  return CompareValues(left, ClampInt(right, 0, 999999), op);
}

bool ComparePercentShort(std::int16_t left, std::int16_t maximum, std::int16_t percent, int op) {
  std::int32_t right = PercentOfShort(maximum, percent);
  return CompareValues(left, ClampInt(right, 0, 999999), op);
}

std::int32_t PercentOf(std::int32_t a, std::int32_t b) {
  // The product is formed in 64 bits and cut to 32 before scaling by 0.01.
  return RoundHalfAway(static_cast<double>(Wrap32(std::int64_t{a} * b)) * 0.01);
}
std::int32_t PercentOfShort(std::int16_t a, std::int16_t b) { return PercentOf(a, b); }
std::int32_t PercentOfByte(std::int8_t a, std::int8_t b) { return PercentOf(a, b); }

void ApplyVarOp(std::int32_t& target, std::int32_t value, int op, std::int32_t low, std::int32_t high) {
  ApplyOp(target, value, op, low, high);
}
void ApplyVarOpShort(std::int16_t& target, std::int16_t value, int op, std::int32_t low, std::int32_t high) {
  ApplyOp(target, value, op, low, high);
}
void ApplyVarOpByte(std::int8_t& target, std::int8_t value, int op, std::int32_t low, std::int32_t high) {
  ApplyOp(target, value, op, low, high);
}

// Clamps in place and returns the new value.
std::int32_t ClampInt(std::int32_t& value, std::int32_t low, std::int32_t high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

// The comparison is done in 32 bits so that bounds beyond the int8 range still apply, then the
// result is cut back.
std::int8_t ClampByte(std::int8_t& value, std::int32_t low, std::int32_t high) {
  std::int32_t v = value;
  if (v < low) v = low;
  if (v > high) v = high;
  value = static_cast<std::int8_t>(v);
  return value;
}
