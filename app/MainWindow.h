#pragma once

#include <afxwin.h>

class CMainWindow : public CFrameWnd {
 public:
  CMainWindow();
  ~CMainWindow() override;

 protected:
  afx_msg void OnPaint();

  DECLARE_MESSAGE_MAP()
};
