#pragma once

#include "draw/draw.h"

// Owns one drawing object, if one was made, and releases it once.
class CDrawObject {
 public:
  CDrawObject() = default;
  CDrawObject(const CDrawObject&) = delete;
  CDrawObject& operator=(const CDrawObject&) = delete;
  virtual ~CDrawObject();

  HGDIOBJ m_hObject;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();
  BOOL DeleteObject();
};

class CPen : public CDrawObject {
 public:
  CPen() = default;
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
  operator HPEN() const { return HPEN(m_hObject); }
};
