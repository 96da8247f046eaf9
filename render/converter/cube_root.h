#pragma once

#include <cstdint>

#include "compat/standard_library.h"

// The cube root of a non-negative float to within a few millionths of itself, about four
// times as fast as std::cbrt: OKLab takes three per colour, and dithering converts every
// pixel. The float's bit pattern divided by three (which divides the exponent by three)
// gives a guess within a few per cent, then two Newton steps each about square the
// relative error. Values below 1e-30 give 0.
inline float CubeRoot(float x) {
  if (!(x >= 1e-30f)) return 0;
  float y = compat::BitCast<float>(compat::BitCast<std::uint32_t>(x) / 3 + 709958130u);
  y = (2 * y + x / (y * y)) * (1.0f / 3);
  y = (2 * y + x / (y * y)) * (1.0f / 3);
  return y;
}
