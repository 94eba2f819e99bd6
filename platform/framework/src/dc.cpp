#include "afx/dc.h"

CDC::~CDC() {
  // The wrappers of replaced objects never owned them.
  m_replacedPen.Detach();
  m_replacedBrush.Detach();
  m_replacedObject.Detach();
}

CGdiObject* CDC::Replaced(HGDIOBJ previous, CGdiObject& slot) {
  slot.Detach();
  if (!previous) return nullptr;
  slot.Attach(previous);
  return &slot;
}

CPen* CDC::SelectObject(CPen* pPen) {
  const HGDIOBJ previous = ::SelectObject(m_hDC, pPen ? pPen->GetSafeHandle() : HGDIOBJ{});
  return Replaced(previous, m_replacedPen) ? &m_replacedPen : nullptr;
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
  const HGDIOBJ previous = ::SelectObject(m_hDC, pBrush ? pBrush->GetSafeHandle() : HGDIOBJ{});
  return Replaced(previous, m_replacedBrush) ? &m_replacedBrush : nullptr;
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
  return Replaced(::SelectObject(m_hDC, ::GetStockObject(nIndex)), m_replacedObject);
}

int CDC::SetMapMode(int nMapMode) {
  return ::SetMapMode(m_hDC, nMapMode);
}
int CDC::GetMapMode() const {
  return ::GetMapMode(m_hDC);
}

SIZE CDC::SetViewportExt(int cx, int cy) {
  SIZE previous;
  ::SetViewportExtEx(m_hDC, cx, cy, &previous);
  return previous;
}

SIZE CDC::SetWindowExt(int cx, int cy) {
  SIZE previous;
  ::SetWindowExtEx(m_hDC, cx, cy, &previous);
  return previous;
}

POINT CDC::SetViewportOrg(int x, int y) {
  POINT previous;
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return previous;
}

POINT CDC::SetWindowOrg(int x, int y) {
  POINT previous;
  ::SetWindowOrgEx(m_hDC, x, y, &previous);
  return previous;
}

void CDC::LPtoDP(POINT* lpPoints, int nCount) const {
  ::LPtoDP(m_hDC, lpPoints, nCount);
}
int CDC::SetBkMode(int nBkMode) {
  return ::SetBkMode(m_hDC, nBkMode);
}
COLORREF CDC::SetBkColor(COLORREF crColor) {
  return ::SetBkColor(m_hDC, crColor);
}
int CDC::GetDeviceCaps(int nIndex) const {
  return ::GetDeviceCaps(m_hDC, nIndex);
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
  return ::Rectangle(m_hDC, x1, y1, x2, y2);
}

BOOL CDC::Rectangle(const RECT* lpRect) {
  return lpRect ? Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : FALSE;
}
