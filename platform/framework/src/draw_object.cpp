/*
 * Owns a drawing object's handle, which is deleted with the wrapper unless Detach gave it up
 * first.
 */
#include "framework/draw_object.h"

CDrawObject::~CDrawObject() {
  DeleteObject();
}

BOOL CDrawObject::Attach(HGDIOBJ hObject) {
  if (m_hObject || !hObject) return FALSE;
  m_hObject = hObject;
  return TRUE;
}

HGDIOBJ CDrawObject::Detach() {
  const HGDIOBJ hObject = m_hObject;
  m_hObject = HGDIOBJ{};
  return hObject;
}

BOOL CDrawObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detach clears the member first, so a second call finds nothing to delete.
  return ::DeleteObject(Detach());
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
  return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}
