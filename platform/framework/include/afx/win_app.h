#pragma once

#include "gdi/types.h"
#include "user/user.h"

class CWnd;

class CWinApp {
 public:
  // The one application object; a null name means the program's own name.
  explicit CWinApp(const char* lpszAppName = nullptr);
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;
  virtual ~CWinApp();

  virtual BOOL InitInstance();
  virtual int Run();
  virtual int ExitInstance();

  const char* m_pszAppName;
  CWnd* m_pMainWnd = nullptr;
  int m_nCmdShow = SW_SHOWDEFAULT;

 protected:
  MSG m_msgCur;
};

CWinApp* AfxGetApp();
