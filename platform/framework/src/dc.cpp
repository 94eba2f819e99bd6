/*
 * Forwards drawing calls to the context in m_hDC and wraps the object that a selection replaced.
 */
#include "framework/dc.h"

CDC::~CDC() {
  // The wrappers of replaced objects never owned them.
  m_replacedPen.Detach();
  m_replacedObject.Detach();
}

// Empties the slot first, since Attach refuses a full one. The wrapper returned is the slot
// itself, so it holds only until the next selection through the same slot.
CDrawObject* CDC::Replaced(HGDIOBJ previous, CDrawObject& slot) {
  slot.Detach();
  if (!previous) return nullptr;
  slot.Attach(previous);
  return &slot;
}

CPen* CDC::SelectObject(CPen* pPen) {
  const HGDIOBJ previous = ::SelectObject(m_hDC, pPen ? pPen->GetSafeHandle() : HGDIOBJ{});
  return Replaced(previous, m_replacedPen) ? &m_replacedPen : nullptr;
}

CDrawObject* CDC::SelectStockObject(int nIndex) {
  return Replaced(::SelectObject(m_hDC, ::GetStockObject(nIndex)), m_replacedObject);
}

int CDC::SetMapMode(int nMapMode) {
  return ::SetMapMode(m_hDC, nMapMode);
}

SIZE CDC::SetViewportExt(int cx, int cy) {
  // Filled in by the call below.
  SIZE previous;
  ::SetViewportExtEx(m_hDC, cx, cy, &previous);
  return previous;
}

SIZE CDC::SetWindowExt(int cx, int cy) {
  SIZE previous;
  ::SetWindowExtEx(m_hDC, cx, cy, &previous);
  return previous;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
  return ::Rectangle(m_hDC, x1, y1, x2, y2);
}
