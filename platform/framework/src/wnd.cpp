/*
 * Ties window handles to their CWnd objects and routes messages to handlers. FrameworkWindowProc
 * finds the object by its handle, or takes the one that CreateEx left in the run's state, and
 * calls WindowProc through Guarded, which records the message and catches exceptions. WindowProc
 * searches the message maps and otherwise calls Default, which passes the recorded message to the
 * window system. WM_NCDESTROY breaks the tie.
 */
#include "framework/wnd.h"

#include <exception>
#include <utility>

#include "report.h"
#include "state.h"

namespace {

// Walks from the most derived map to its bases and returns the first match, so a derived entry
// hides a base one. A null pfn ends a map's entries.
const MessageMapEntry* FindEntry(const MessageMap* map, UINT message) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const MessageMapEntry* entry = map->lpEntries; entry->pfn; ++entry) {
      if (entry->nMessage == message) return entry;
    }
  }
  return nullptr;
}

// A handler that throws must not take the loop down; a failed paint must
// not come back at once.
LRESULT Guarded(framework::State& state, CWnd& wnd, HWND hWnd, UINT message, WPARAM wParam,
                LPARAM lParam) {
  // Handling can nest, as when a handler's call sends another message. The destructor puts the
  // outer message back on return or exception, so a later Default in the outer handler forwards
  // the right one.
  struct Current {
    framework::State& state;
    MSG outer = state.current;
    ~Current() { state.current = outer; }
  } current{state};
  state.current = MSG{hWnd, message, wParam, lParam};
  try {
    return wnd.WindowProc(message, wParam, lParam);
  } catch (const std::exception& e) {
    if (message == WM_PAINT) ValidateRect(hWnd, nullptr);
    framework::Report(e);
    return 0;
  }
}

}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // An object deleted while its window lives: the window outlives it.
  if (m_hWnd) Detach();
}

const MessageMap* CWnd::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {{WM_NCDESTROY,
                                             [](CWnd& wnd, WPARAM, LPARAM) -> LRESULT {
                                               // May delete the object through PostNcDestroy, so
                                               // `wnd` is not used afterwards.
                                               wnd.OnNcDestroy();
                                               return 0;
                                             }},
                                            {0, nullptr}};
  static const MessageMap map = {nullptr, &entries[0]};
  return &map;
}

const MessageMap* CWnd::GetMessageMap() const {
  return GetThisMessageMap();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  const framework::State* state = framework::CurrentState();
  if (!state) return nullptr;
  const auto it = state->permanent.find(hWnd.value);
  return it == state->permanent.end() ? nullptr : it->second;
}

void CWnd::Attach(HWND hWnd) {
  m_hWnd = hWnd;
  if (framework::State* state = framework::CurrentState()) state->permanent[hWnd.value] = this;
}

void CWnd::Detach() {
  // The handle is the key, so the entry is erased before the handle is cleared.
  if (framework::State* state = framework::CurrentState()) state->permanent.erase(m_hWnd.value);
  m_hWnd = HWND{};
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName,
                    DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                    HMENU nIDorHMenu, void* lpParam) {
  framework::State* state = framework::CurrentState();
  if (!state) return FALSE;
  state->creating = this;
  const HWND hWnd = ::CreateWindowEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y,
                                     nWidth, nHeight, hWndParent, nIDorHMenu, {}, lpParam);
  // Still set if creation failed before a message arrived; the next unknown window would then be
  // given this object.
  state->creating = nullptr;
  return hWnd ? TRUE : FALSE;
}

BOOL CWnd::ShowWindow(int nCmdShow) {
  return ::ShowWindow(m_hWnd, nCmdShow);
}
void CWnd::UpdateWindow() {
  ::UpdateWindow(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const MessageMapEntry* entry = FindEntry(GetMessageMap(), message);
  return entry ? entry->pfn(*this, wParam, lParam) : Default();
}

// Takes its arguments from the recorded message, so it makes sense only while one is being
// handled.
LRESULT CWnd::Default() {
  const framework::State* state = framework::CurrentState();
  if (!state) return 0;
  const MSG& msg = state->current;
  return ::DefWindowProc(m_hWnd, msg.message, msg.wParam, msg.lParam);
}

void CWnd::PostNcDestroy() {}

void CWnd::OnNcDestroy() {
  // Needs m_hWnd, so it comes before Detach. PostNcDestroy comes last because an override may
  // delete the object, as CFrameWnd's does.
  Default();
  Detach();
  PostNcDestroy();
}

LRESULT FrameworkWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  framework::State* state = framework::CurrentState();
  CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
  if (!wnd && state && state->creating) {
    // Emptied as it is taken, so a window that is made while this one handles its first messages
    // does not claim the same object.
    wnd = std::exchange(state->creating, nullptr);
    wnd->Attach(hWnd);
  }
  if (!wnd) return ::DefWindowProc(hWnd, message, wParam, lParam);
  // `state` is not null here: both ways of finding `wnd` need one.
  return Guarded(*state, *wnd, hWnd, message, wParam, lParam);
}
