/*
 * Creates a titled overlapped frame window and routes WM_PAINT to its OnPaint.
 */
#include "MainWindow.h"

CMainWindow::CMainWindow() {
  Create(nullptr, "Varnholt demo", WS_OVERLAPPEDWINDOW, rectDefault);
}

CMainWindow::~CMainWindow() = default;

// clang-format off
MESSAGE_MAP(CMainWindow, CFrameWnd)
  MESSAGE_HANDLER(WM_PAINT, OnPaint)
MESSAGE_MAP_END()
// clang-format on
