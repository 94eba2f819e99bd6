#pragma once

#include <cstdint>
#include <variant>

#include "drawing_objects.h"

// The stock objects: always there, owned by nobody.
namespace draw {

struct StockObject {
  const char* name;
  std::variant<Pen, Brush> object;
};

// Null when `id` names no stock object.
const StockObject* FindStock(int id);
// The same for a handle's serial, which is wider than an id.
const StockObject* StockOfSerial(HandleValue serial);

}  // namespace draw
