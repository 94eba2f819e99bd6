#include "framework/frame_wnd.h"

#include "draw/draw.h"
#include "framework/win_app.h"

namespace {

constexpr const char* kFrameClass = "VarnholtFrame";

// The default frame-window class, registered once in each run: the stock
// white brush, so that nothing but the program's own objects counts against
// the quota, the arrow, the application icon, and a full redraw on
// every resize.
const char* FrameClass() {
  WNDCLASS frame;
  if (::GetClassInfo({}, kFrameClass, &frame)) return kFrameClass;
  frame.style = CS_HREDRAW | CS_VREDRAW;
  frame.lpfnWndProc = &FrameworkWindowProc;
  frame.hIcon = ::LoadIcon({}, IDI_APPLICATION);
  frame.hCursor = ::LoadCursor({}, IDC_ARROW);
  frame.hbrBackground = HBRUSH(::GetStockObject(WHITE_BRUSH));
  frame.lpszClassName = kFrameClass;
  return ::RegisterClass(&frame) != 0 ? kFrameClass : nullptr;
}

}  // namespace

const RECT CFrameWnd::rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

const MessageMap* CFrameWnd::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {{WM_DESTROY,
                                             [](CWnd& wnd, WPARAM, LPARAM) -> LRESULT {
                                               static_cast<CFrameWnd&>(wnd).OnDestroy();
                                               return 0;
                                             }},
                                            {0, nullptr}};
  static const MessageMap map = {&CWnd::GetThisMessageMap, &entries[0]};
  return &map;
}

const MessageMap* CFrameWnd::GetMessageMap() const {
  return GetThisMessageMap();
}

BOOL CFrameWnd::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle,
                       const RECT& rect, CWnd* pParentWnd, const char* /*lpszMenuName*/,
                       DWORD dwExStyle, CCreateContext* /*pContext*/) {
  const char* className = lpszClassName ? lpszClassName : FrameClass();
  // A default left means a default size: never subtract from CW_USEDEFAULT.
  const bool byDefault = rect.left == CW_USEDEFAULT;
  const int width = byDefault ? CW_USEDEFAULT : rect.right - rect.left;
  const int height = byDefault ? CW_USEDEFAULT : rect.bottom - rect.top;
  const HWND parent = pParentWnd ? pParentWnd->GetSafeHwnd() : HWND{};
  return CreateEx(dwExStyle, className, lpszWindowName, dwStyle, rect.left, rect.top, width, height,
                  parent, {});
}

void CFrameWnd::OnDestroy() {
  Default();
  CWinApp* app = CurrentApp();
  if (app && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
}

void CFrameWnd::PostNcDestroy() {
  delete this;
}
