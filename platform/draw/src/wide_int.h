#pragma once

// Wide enough for (logical - origin) x extent x 2 of any 32-bit inputs.
namespace draw {

__extension__ typedef __int128 Int128;

// floor(numerator / denominator + 1/2): halves go toward +infinity.
inline Int128 RoundedQuotient(Int128 numerator, Int128 denominator) {
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  const Int128 twice = 2 * numerator + denominator;
  const Int128 divisor = 2 * denominator;
  const Int128 quotient = twice / divisor;
  return (twice % divisor != 0 && twice < 0) ? quotient - 1 : quotient;
}

inline Int128 Magnitude(Int128 value) {
  return value < 0 ? -value : value;
}

}  // namespace draw
