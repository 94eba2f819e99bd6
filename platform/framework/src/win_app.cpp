/*
 * Registers the application object and pumps its messages, either blocking until the end or
 * draining only what waits.
 */
#include "framework/win_app.h"

#include "framework/wnd.h"

namespace {

CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp(const char*) {
  g_app = this;
}

CWinApp::~CWinApp() {
  // A later object may have taken the place; it is left alone.
  if (g_app == this) g_app = nullptr;
}

CWinApp* CurrentApp() {
  return g_app;
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::Run() {
  for (;;) {
    const BOOL got = ::GetMessage(&m_msgCur, {}, 0, 0);
    // 0 is the quit message and -1 a failure.
    if (got == 0 || got == -1) break;
    Handle();
  }
  return ExitInstance();
}

BOOL CWinApp::PumpWaitingMessages() {
  while (::PeekMessage(&m_msgCur, {}, 0, 0, PM_REMOVE)) {
    if (m_msgCur.message == WM_QUIT) return FALSE;
    Handle();
  }
  return TRUE;
}

void CWinApp::Handle() {
  ::TranslateMessage(&m_msgCur);
  ::DispatchMessage(&m_msgCur);
}

int CWinApp::ExitInstance() {
  // After WM_QUIT, this is the code given to PostQuitMessage.
  return static_cast<int>(m_msgCur.wParam);
}
