#include "afx/wnd.h"

#include <cstdio>
#include <exception>
#include <unordered_map>

#include "afx/exception.h"

namespace {

// The handle-to-object map of windows made through the framework.
std::unordered_map<std::uint32_t, CWnd*>& PermanentMap() {
  static std::unordered_map<std::uint32_t, CWnd*> map;
  return map;
}

// The object whose window is being made: it is attached when its window's
// first message arrives, before CreateWindowEx returns.
CWnd* g_creating = nullptr;

// The message being handled, for Default. Kept here, not in the object,
// since a handler may delete its own object.
MSG g_current;

const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
      if (entry->nMessage == message) return entry;
    }
  }
  return nullptr;
}

// A handler that throws must not take the loop down; a failed paint must
// not come back at once.
LRESULT Guarded(CWnd& wnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  struct Current {
    MSG outer = g_current;
    ~Current() { g_current = outer; }
  } current;
  g_current = MSG{hWnd, message, wParam, lParam};
  try {
    return wnd.WindowProc(message, wParam, lParam);
  } catch (const std::exception& e) {
    if (message == WM_PAINT) ValidateRect(hWnd, nullptr);
    std::fprintf(stderr, "varnholt-demo: %s\n", e.what());
    return 0;
  }
}

}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // An object deleted while its window lives: the window outlives it.
  if (m_hWnd) Detach();
}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{WM_NCDESTROY,
                                              [](CWnd& wnd, WPARAM, LPARAM) -> LRESULT {
                                                wnd.OnNcDestroy();
                                                return 0;
                                              }},
                                             {0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
  return GetThisMessageMap();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  const auto it = PermanentMap().find(hWnd.value);
  return it == PermanentMap().end() ? nullptr : it->second;
}

void CWnd::Attach(HWND hWnd) {
  m_hWnd = hWnd;
  PermanentMap()[hWnd.value] = this;
}

void CWnd::Detach() {
  PermanentMap().erase(m_hWnd.value);
  m_hWnd = HWND{};
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName,
                    DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                    HMENU nIDorHMenu, void* lpParam) {
  g_creating = this;
  const HWND hWnd = ::CreateWindowEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y,
                                     nWidth, nHeight, hWndParent, nIDorHMenu, {}, lpParam);
  g_creating = nullptr;
  return hWnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
  return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}
BOOL CWnd::ShowWindow(int nCmdShow) {
  return ::ShowWindow(m_hWnd, nCmdShow);
}
void CWnd::UpdateWindow() {
  ::UpdateWindow(m_hWnd);
}
void CWnd::Invalidate(BOOL bErase) {
  ::InvalidateRect(m_hWnd, nullptr, bErase);
}
void CWnd::GetClientRect(RECT* lpRect) const {
  ::GetClientRect(m_hWnd, lpRect);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const AFX_MSGMAP_ENTRY* entry = FindEntry(GetMessageMap(), message);
  return entry ? entry->pfn(*this, wParam, lParam) : Default();
}

LRESULT CWnd::Default() {
  return ::DefWindowProc(m_hWnd, g_current.message, g_current.wParam, g_current.lParam);
}

void CWnd::PostNcDestroy() {}

void CWnd::OnNcDestroy() {
  Default();
  Detach();
  PostNcDestroy();
}

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
  if (!wnd && g_creating) {
    wnd = g_creating;
    g_creating = nullptr;
    wnd->Attach(hWnd);
  }
  if (!wnd) return ::DefWindowProc(hWnd, message, wParam, lParam);
  return Guarded(*wnd, hWnd, message, wParam, lParam);
}
