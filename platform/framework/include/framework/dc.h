#pragma once

#include "draw/draw.h"
#include "framework/draw_object.h"
#include "user/user.h"

class CWnd;

class CDC {
 public:
  CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC();

  HDC m_hDC;

  // Returns the object replaced, as a wrapper this context keeps until the
  // next selection; null when nothing was selected.
  CPen* SelectObject(CPen* pPen);
  CDrawObject* SelectStockObject(int nIndex);

  int SetMapMode(int nMapMode);
  SIZE SetViewportExt(int cx, int cy);
  SIZE SetWindowExt(int cx, int cy);

  BOOL Rectangle(int x1, int y1, int x2, int y2);

 private:
  CDrawObject* Replaced(HGDIOBJ previous, CDrawObject& slot);

  CPen m_replacedPen;
  CDrawObject m_replacedObject;
};

// The context of one paint cycle: begins it when made, ends it when
// destroyed. Throws CResourceException when the cycle cannot begin.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};
