/*
 * Declares a frame window that handles painting through a message map.
 */
#pragma once

#include <framework.h>

class CMainWindow : public CFrameWnd {
 public:
  CMainWindow();
  ~CMainWindow() override;

 protected:
  void OnPaint();

  HAS_MESSAGE_MAP()
};
