#pragma once

#include "user/user.h"

class CWnd;

// A class's message map: a static table of typed entries, chained to the
// base class's map. Each entry's thunk knows its class, so no member
// pointer is ever cast to a common type.
struct MessageMapEntry {
  UINT nMessage;
  LRESULT (*pfn)(CWnd& wnd, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
  const MessageMap* (*pfnGetBaseMap)();
  const MessageMapEntry* lpEntries;
};

// clang-format off
// In a class's declaration: it has a message map of its own.
#define HAS_MESSAGE_MAP()                                                           \
 protected:                                                                         \
  static const MessageMap* GetThisMessageMap();                                     \
  const MessageMap* GetMessageMap() const override;

// The map's definition: MESSAGE_MAP(theClass, baseClass), its entries, and
// MESSAGE_MAP_END().
#define MESSAGE_MAP(theClass, baseClass)                                            \
  const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const MessageMap* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const MessageMapEntry entries[] = {

#define MESSAGE_MAP_END()                                                           \
      {0, nullptr}};                                                                \
    static const MessageMap messageMap = {&TheBaseClass::GetThisMessageMap,         \
                                          &entries[0]};                             \
    return &messageMap;                                                             \
  }

// An entry: `message` handled by the member `handler`, which takes no
// arguments and gives no result, through a thunk that knows its class.
#define MESSAGE_HANDLER(message, handler)                                           \
  {message, [](CWnd& wnd, WPARAM, LPARAM) -> LRESULT {                              \
     static_cast<ThisClass&>(wnd).handler();                                        \
     return 0;                                                                      \
   }},
// clang-format on
