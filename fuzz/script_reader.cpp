#include "script_reader.h"

#include <array>
#include <limits>

namespace fuzz {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kLimit = 1 << 30;  // where the transform clamps

// Where arithmetic on coordinates, extents and widths turns: the mode
// extents, the surface's size, squares that pass 2^31, the clamping limits,
// the int32 extremes, the first values past each identifier's range.
constexpr std::array<std::int32_t, 32> kEdges = {
    0,       1,          -1,          2,        3,        5,          6,          8,
    9,       48,         64,          96,       100,      254,        1000,       1440,
    2540,    46341,      -46341,      65536,    -65536,   0x00FFFFFF, 0x01000000, kLimit,
    -kLimit, kLimit + 1, -kLimit - 1, kMax - 1, kMin + 1, kMax,       kMin,       7,
};

}  // namespace

std::optional<std::uint8_t> ScriptReader::Byte() {
  if (exhausted_ || at_ >= bytes_.size()) {
    exhausted_ = true;
    return std::nullopt;
  }
  return bytes_[at_++];
}

std::optional<std::uint32_t> ScriptReader::Word() {
  std::uint32_t word = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const auto byte = Byte();
    if (!byte) return std::nullopt;
    word |= std::uint32_t{*byte} << shift;
  }
  return word;
}

std::optional<std::int32_t> ScriptReader::Int() {
  const auto tag = Byte();
  if (!tag) return std::nullopt;
  if (*tag < 0xC0) return *tag - 0x60;
  if (*tag < 0xE0) return kEdges[*tag - 0xC0u];
  const auto word = Word();
  if (!word) return std::nullopt;
  return static_cast<std::int32_t>(*word);
}

std::optional<HandlePick> ScriptReader::Handle() {
  const auto byte = Byte();
  if (!byte) return std::nullopt;
  HandlePick pick{static_cast<HandlePick::What>(*byte >> 5),
                  static_cast<std::uint8_t>(*byte & 0x1F)};
  if (pick.what == HandlePick::kRaw) {
    const auto word = Word();
    if (!word) return std::nullopt;
    pick.raw = *word;
  }
  return pick;
}

}  // namespace fuzz
