#pragma once

#include <afxwin.h>

class CDemoApp : public CWinApp {
 public:
  CDemoApp();
  ~CDemoApp() override;

  BOOL InitInstance() override;
};
