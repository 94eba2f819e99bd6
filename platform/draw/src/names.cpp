/*
 * Builds the text the trace prints for handles, pen styles, mapping modes and colors. Handles are
 * split into kind and serial, with stock objects looked up by serial; identifiers index a table of
 * names. Whatever has no name falls back to its number, so odd arguments still show up.
 */
#include "names.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "handles.h"
#include "stock.h"

namespace draw {
namespace {

std::string Concat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view part : parts) out += part;
  return out;
}

// `first` is the identifier value that belongs to names[0].
template <std::size_t N>
std::string NameOrNumber(const std::array<const char*, N>& names, int first, int value) {
  // Widened first, because subtracting 1 from the smallest int would overflow.
  const long long index = static_cast<long long>(value) - first;
  if (index < 0 || index >= static_cast<long long>(N)) return std::to_string(value);
  return names[static_cast<std::size_t>(index)];
}

std::string HandleName(HandleValue handle) {
  // Tested ahead of the kind, or a null handle would print as "0".
  if (handle == 0) return "NULL";
  const std::string serial = std::to_string(SerialOf(handle));
  switch (KindOf(handle)) {
    case HandleKind::kPen:
      return Concat({"hpen ", serial});
    case HandleKind::kBrush:
      return Concat({"hbrush ", serial});
    case HandleKind::kDc:
      return Concat({"hdc ", serial});
    case HandleKind::kStock:
      if (const StockObject* stock = StockOfSerial(SerialOf(handle))) {
        return stock->name;
      }
      // An unknown stock serial ends up as the full handle number, kind bits included, rather than
      // the serial.
      break;
    case HandleKind::kNone:
      break;
  }
  return std::to_string(handle);
}

}  // namespace

std::string ObjectName(HGDIOBJ object) {
  return HandleName(object.value);
}

std::string DcName(HDC dc) {
  return HandleName(dc.value);
}

std::string PenStyleName(int style) {
  static constexpr std::array<const char*, 6> kNames = {"PS_SOLID",   "PS_DASH",       "PS_DOT",
                                                        "PS_DASHDOT", "PS_DASHDOTDOT", "PS_NULL"};
  return NameOrNumber(kNames, 0, style);
}

std::string MapModeName(int mode) {
  static constexpr std::array<const char*, 8> kNames = {
      "MM_TEXT",      "MM_LOMETRIC", "MM_HIMETRIC",  "MM_LOENGLISH",
      "MM_HIENGLISH", "MM_TWIPS",    "MM_ISOTROPIC", "MM_ANISOTROPIC"};
  // Modes count from 1, so mode 1 takes the first name and mode 0 prints as "0".
  return NameOrNumber(kNames, 1, mode);
}

std::string ColorText(COLORREF color) {
  // The top byte of the color is not shown.
  return Concat({"RGB(", std::to_string(GetRValue(color)), ", ", std::to_string(GetGValue(color)),
                 ", ", std::to_string(GetBValue(color)), ")"});
}

}  // namespace draw
