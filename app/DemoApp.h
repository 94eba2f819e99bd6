/*
 * Declares the application object whose InitInstance override opens the main window.
 */
#pragma once

#include <framework.h>

class CDemoApp : public CWinApp {
 public:
  CDemoApp();
  ~CDemoApp() override;

  BOOL InitInstance() override;
};
