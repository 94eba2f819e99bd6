#include "MainWindow.h"

// One set of numbers under five mapping modes. Every paint context starts in
// MM_TEXT with the default pen, which figure 1 relies on.
void CMainWindow::OnPaint() {
  CPaintDC dc(this);

  dc.Rectangle(100, 100, 300, 300);

  CPen penA;
  penA.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  dc.SelectObject(&penA);
  dc.SetMapMode(MM_HIMETRIC);
  dc.Rectangle(100, -100, 300, -300);

  CPen penB;
  penB.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  dc.SelectObject(&penB);
  dc.SetMapMode(MM_LOMETRIC);
  dc.Rectangle(100, -100, 300, -300);

  dc.SetMapMode(MM_LOENGLISH);
  CPen penC;
  penC.CreatePen(PS_SOLID, 1, RGB(255, 0, 255));
  dc.SelectObject(&penC);
  dc.Rectangle(100, -100, 300, -300);

  dc.SetMapMode(MM_ANISOTROPIC);
  dc.SetViewportExt(1, 1);
  dc.SetWindowExt(1, 10);
  CPen penD;
  penD.CreatePen(PS_DASH, 1, RGB(0, 0, 255));
  dc.SelectObject(&penD);
  dc.Rectangle(100, 300, 300, 500);

  // The pens go before the context; none may still be in it.
  dc.SelectStockObject(BLACK_PEN);
}
