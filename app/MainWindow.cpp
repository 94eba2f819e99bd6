#include "MainWindow.h"

CMainWindow::CMainWindow() {
  Create(nullptr, "Varnholt demo", WS_OVERLAPPEDWINDOW, rectDefault);
}

CMainWindow::~CMainWindow() = default;

// clang-format off
BEGIN_MESSAGE_MAP(CMainWindow, CFrameWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()
// clang-format on
