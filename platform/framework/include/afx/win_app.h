#pragma once

#include "gdi/types.h"
#include "user/user.h"

class CWnd;

class CWinApp {
 public:
  // The one application object. The name is the program's own whatever is
  // passed: nothing here shows an application name.
  explicit CWinApp(const char* lpszAppName = nullptr);
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  virtual ~CWinApp();

  virtual BOOL InitInstance();
  virtual int Run();
  virtual int ExitInstance();

  CWnd* m_pMainWnd = nullptr;
  int m_nCmdShow = SW_SHOWDEFAULT;

 protected:
  MSG m_msgCur;
};

CWinApp* AfxGetApp();
