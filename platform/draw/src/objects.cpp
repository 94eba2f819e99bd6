/*
 * Keeps the live pens, brushes and contexts of a session, keyed by handle, and counts how many
 * contexts hold each pen or brush. Adding a context, selecting into it and deleting it keep those
 * counts in step, and deletion relies on them to refuse an object still in use. Stock objects are
 * resolved from their handle's serial without entering the table, so they have no count.
 */
#include "objects.h"

#include <utility>

#include "stock.h"

namespace draw {

HPEN ObjectTable::Add(const Pen& pen) {
  return HPEN{HGDIOBJ{Insert(HandleKind::kPen, {pen}).value_or(0)}};
}

HBRUSH ObjectTable::Add(const Brush& brush) {
  return HBRUSH{HGDIOBJ{Insert(HandleKind::kBrush, {brush}).value_or(0)}};
}

HDC ObjectTable::Add(const DeviceContext& dc) {
  const auto handle = Insert(HandleKind::kDc, {dc});
  if (!handle) return HDC{};
  // Counted once the insertion has succeeded; a refused context must not leave its pen and brush
  // held. For stock objects this does nothing.
  AdjustHolders(dc.state.pen, +1);
  AdjustHolders(dc.state.brush, +1);
  return HDC{*handle};
}

std::optional<HandleValue> ObjectTable::Insert(HandleKind kind, Entry entry) {
  HandleValue& issued = issued_[static_cast<std::size_t>(kind)];
  // The comparison is >= because a lowered quota can lie below the live count. Stopping at the
  // last serial keeps the number from wrapping and repeating a handle.
  if (live_.size() >= quota_ || issued == kLastSerial) return std::nullopt;
  const HandleValue handle = MakeHandle(kind, ++issued);
  live_.emplace(handle, std::move(entry));
  return handle;
}

template <class Object>
const Object* ObjectTable::Find(HGDIOBJ object) const {
  if (KindOf(object.value) == HandleKind::kStock) {
    const StockObject* stock = StockOfSerial(SerialOf(object.value));
    return stock ? std::get_if<Object>(&stock->object) : nullptr;
  }
  const auto it = live_.find(object.value);
  // get_if gives null when the entry holds another type, so a brush handle passed to FindPen finds
  // nothing.
  return it == live_.end() ? nullptr : std::get_if<Object>(&it->second.object);
}

const Pen* ObjectTable::FindPen(HGDIOBJ object) const {
  return Find<Pen>(object);
}

const Brush* ObjectTable::FindBrush(HGDIOBJ object) const {
  return Find<Brush>(object);
}

DeviceContext* ObjectTable::FindDc(HDC dc) {
  const auto it = live_.find(dc.value);
  return it == live_.end() ? nullptr : std::get_if<DeviceContext>(&it->second.object);
}

DWORD ObjectTable::TypeOf(HGDIOBJ object) const {
  if (FindPen(object)) return OBJ_PEN;
  if (FindBrush(object)) return OBJ_BRUSH;
  const auto it = live_.find(object.value);
  if (it != live_.end() && std::holds_alternative<DeviceContext>(it->second.object)) return OBJ_DC;
  return 0;
}

void ObjectTable::AdjustHolders(HGDIOBJ object, int change) {
  const auto it = live_.find(object.value);
  // Stock handles are not in the table, so selecting or replacing them is silently uncounted.
  if (it != live_.end()) it->second.holders += change;
}

HGDIOBJ ObjectTable::Select(HDC dc, HGDIOBJ object) {
  DeviceContext* context = FindDc(dc);
  if (!context) return HGDIOBJ{};
  HGDIOBJ replaced;
  if (FindPen(object)) {
    replaced = std::exchange(context->state.pen, HPEN{object});
  } else if (FindBrush(object)) {
    replaced = std::exchange(context->state.brush, HBRUSH{object});
  } else {
    return HGDIOBJ{};
  }
  // Reselecting the current object adds one and takes one away, leaving its count unchanged.
  AdjustHolders(object, +1);
  AdjustHolders(replaced, -1);
  return replaced;
}

bool ObjectTable::Delete(HGDIOBJ object) {
  if (KindOf(object.value) == HandleKind::kStock) {
    // A known stock object reports success without being removed.
    return StockOfSerial(SerialOf(object.value)) != nullptr;
  }
  const auto it = live_.find(object.value);
  // Contexts are refused here because DeleteDc must first release what they hold.
  if (it == live_.end() || it->second.holders > 0 ||
      std::holds_alternative<DeviceContext>(it->second.object)) {
    return false;
  }
  live_.erase(it);
  return true;
}

bool ObjectTable::DeleteDc(HDC dc) {
  const DeviceContext* context = FindDc(dc);
  if (!context) return false;
  // Both releases must precede the erase, which destroys the entry `context` points into.
  AdjustHolders(context->state.pen, -1);
  AdjustHolders(context->state.brush, -1);
  live_.erase(dc.value);
  return true;
}

}  // namespace draw
