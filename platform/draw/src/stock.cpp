#include "stock.h"

#include <array>

#include "draw/draw.h"

namespace draw {
namespace {

// Indexed by id, WHITE_BRUSH (0) to NULL_PEN (8). Stock pens have width 0, so
// they stay one pixel wide under every transform.
const std::array<StockObject, 9> kStock = {{
    {"WHITE_BRUSH", Brush{RGB(255, 255, 255)}},
    {"LTGRAY_BRUSH", Brush{RGB(192, 192, 192)}},
    {"GRAY_BRUSH", Brush{RGB(128, 128, 128)}},
    {"DKGRAY_BRUSH", Brush{RGB(64, 64, 64)}},
    {"BLACK_BRUSH", Brush{RGB(0, 0, 0)}},
    {"NULL_BRUSH", Brush{}},
    {"WHITE_PEN", Pen{PS_SOLID, 0, RGB(255, 255, 255)}},
    {"BLACK_PEN", Pen{PS_SOLID, 0, RGB(0, 0, 0)}},
    {"NULL_PEN", Pen{PS_NULL, 0, RGB(0, 0, 0)}},
}};

}  // namespace

const StockObject* FindStock(int id) {
  return id < 0 ? nullptr : StockOfSerial(static_cast<HandleValue>(id));
}

const StockObject* StockOfSerial(HandleValue serial) {
  if (serial >= kStock.size()) return nullptr;
  return &kStock[static_cast<std::size_t>(serial)];
}

}  // namespace draw
