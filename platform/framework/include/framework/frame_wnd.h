#pragma once

#include "framework/wnd.h"

struct CCreateContext;

class CFrameWnd : public CWnd {
 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // (CW_USEDEFAULT, CW_USEDEFAULT, 0, 0): the system picks position and size.
  static const RECT rectDefault;

  BOOL Create(const char* lpszClassName, const char* lpszWindowName,
              DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
              CWnd* pParentWnd = nullptr, const char* lpszMenuName = nullptr, DWORD dwExStyle = 0,
              CCreateContext* pContext = nullptr);

 protected:
  static const MessageMap* GetThisMessageMap();
  const MessageMap* GetMessageMap() const override;

  // A frame deletes its own object once its window is gone.
  void PostNcDestroy() override;

  void OnDestroy();
};
