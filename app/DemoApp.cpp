/*
 * Starts the program: one global application object makes and shows the main window.
 */
#include "DemoApp.h"

#include "MainWindow.h"

CDemoApp theApp;

CDemoApp::CDemoApp() : CWinApp(nullptr) {}

CDemoApp::~CDemoApp() = default;

BOOL CDemoApp::InitInstance() {
  m_pMainWnd = new CMainWindow;
  m_pMainWnd->ShowWindow(m_nCmdShow);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}
