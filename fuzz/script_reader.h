#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The bytes of a fuzz input read as call arguments. Every read is of whole
// values: once one runs out of bytes the reader stays exhausted, so a call
// never runs on half its arguments.
namespace fuzz {

// Which handle a call gets: `what` is one of the kinds below, `which` picks
// among them; `raw` is the value of a kRaw pick.
struct HandlePick {
  enum What : std::uint8_t {
    kLive,     // an object the script made and has not deleted
    kDeleted,  // one it has deleted
    kStock,    // GetStockObject(which), null for an unknown id
    kContext,  // the context itself, as an object
    kNull,
    kNearDc,    // the context's handle with bit `which` flipped
    kNearMade,  // the newest made object's handle with bit `which` flipped
    kRaw,       // four more bytes
  };
  What what = kNull;
  std::uint8_t which = 0;
  std::uint32_t raw = 0;
};

class ScriptReader {
 public:
  explicit ScriptReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Exhausted() const { return exhausted_; }

  std::optional<std::uint8_t> Byte();
  // One tag byte: below 0xC0 the small number tag - 0x60; 0xC0 to 0xDF an
  // edge value from a table (0, the extents, the clamping limits, the int32
  // extremes...); from 0xE0 on, the four bytes after it, little-endian.
  std::optional<std::int32_t> Int();
  // One byte, kind in the top three bits and `which` in the low five; a raw
  // pick takes four more.
  std::optional<HandlePick> Handle();

  template <std::size_t N>
  std::optional<std::array<std::int32_t, N>> Ints() {
    std::array<std::int32_t, N> values{};
    for (std::int32_t& value : values) {
      const auto next = Int();
      if (!next) return std::nullopt;
      value = *next;
    }
    return values;
  }

 private:
  std::optional<std::uint32_t> Word();

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool exhausted_ = false;
};

}  // namespace fuzz
