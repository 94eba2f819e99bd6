#pragma once

#include "draw/types.h"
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
  // Handles every message waiting, without waiting for more: a run that
  // cannot wait (a page) calls it after each of its events, instead of Run.
  // FALSE once the quit message came.
  BOOL PumpWaitingMessages();

  CWnd* m_pMainWnd = nullptr;
  int m_nCmdShow = SW_SHOWDEFAULT;

 protected:
  MSG m_msgCur;

 private:
  void Handle();
};

CWinApp* CurrentApp();
