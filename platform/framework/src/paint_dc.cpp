/*
 * Pairs BeginPaint with EndPaint; when the first fails, the constructor throws and EndPaint is
 * skipped.
 */
#include "framework/dc.h"
#include "framework/exception.h"
#include "framework/wnd.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : HWND{}) {
  m_hDC = ::BeginPaint(m_hWnd, &m_ps);
  if (!m_hDC) throw CResourceException();
}

CPaintDC::~CPaintDC() {
  ::EndPaint(m_hWnd, &m_ps);
}
