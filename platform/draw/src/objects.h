#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <variant>

#include "device_context.h"
#include "draw/types.h"
#include "drawing_objects.h"
#include "handles.h"

// A session's handle table: every pen, brush and context made and not yet
// deleted, within the object quota. Stock objects live outside it.
namespace draw {

class ObjectTable {
 public:
  explicit ObjectTable(std::size_t quota) : quota_(quota) {}

  // A null handle when the quota is full.
  HPEN Add(const Pen& pen);
  HBRUSH Add(const Brush& brush);
  HDC Add(const DeviceContext& dc);

  // Stock objects included; null for anything else.
  const Pen* FindPen(HGDIOBJ object) const;
  const Brush* FindBrush(HGDIOBJ object) const;
  DeviceContext* FindDc(HDC dc);

  // OBJ_PEN, OBJ_BRUSH, OBJ_DC, or 0.
  DWORD TypeOf(HGDIOBJ object) const;

  // Puts a pen or brush into `dc`, returning the one it replaces; null,
  // changing nothing, for anything else.
  HGDIOBJ Select(HDC dc, HGDIOBJ object);

  // Fails on an object a context holds, and on anything not a live pen or
  // brush; stock objects succeed and stay.
  bool Delete(HGDIOBJ object);
  bool DeleteDc(HDC dc);

  void SetQuota(std::size_t quota) { quota_ = quota; }
  std::size_t LiveCount() const { return live_.size(); }

 private:
  struct Entry {
    std::variant<Pen, Brush, DeviceContext> object;
    int holders = 0;  // contexts that have it selected
  };

  template <class Object>
  const Object* Find(HGDIOBJ object) const;
  std::optional<HandleValue> Insert(HandleKind kind, Entry entry);
  void AdjustHolders(HGDIOBJ object, int change);

  std::unordered_map<HandleValue, Entry> live_;
  std::array<HandleValue, 4> issued_{};  // serials handed out, by kind
  std::size_t quota_;
};

}  // namespace draw
