#pragma once

#include "user/user.h"

class CWnd;

// Marks a message handler in a class declaration.
#define afx_msg

// A class's message map: a static table of typed entries, chained to the
// base class's map. Each entry's thunk knows its class, so no member
// pointer is ever cast to a common type.
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  LRESULT (*pfn)(CWnd& wnd, WPARAM wParam, LPARAM lParam);
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// clang-format off
#define DECLARE_MESSAGE_MAP()                            \
 protected:                                              \
  static const AFX_MSGMAP* GetThisMessageMap();          \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                           \
      {0, nullptr}};                                                                \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,         \
                                          &entries[0]};                             \
    return &messageMap;                                                             \
  }

// Handler forms, one macro a message: a thunk that knows its class.
#define AFX_MSG_ENTRY(message, handler)                                             \
  {message, [](CWnd& wnd, WPARAM, LPARAM) -> LRESULT {                              \
     static_cast<ThisClass&>(wnd).handler();                                        \
     return 0;                                                                      \
   }},

#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, OnPaint)
// clang-format on
