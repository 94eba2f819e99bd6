#include "afx/dc.h"
#include "afx/exception.h"
#include "afx/wnd.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : HWND{}) {
  m_hDC = ::BeginPaint(m_hWnd, &m_ps);
  if (!m_hDC) throw CResourceException();
}

CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
}
