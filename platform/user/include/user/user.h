/*
 * Declares the window system's handles, messages, styles, structures and calls under their
 * published names and values. A program registers a WNDCLASS with its window procedure, creates
 * windows of that class by name, and then receives messages through that procedure. Painting runs
 * from BeginPaint to EndPaint, with one PAINTSTRUCT carrying the context and the painted box
 * between them.
 */
#pragma once

#include <cstdint>

#include "draw/types.h"

// The window system's published calls and identifiers.

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = std::uint16_t;

// Tag only makes each handle a distinct type, so an HMENU cannot be passed as an HWND. The value 0
// is the null handle, and the explicit bool conversion keeps handles out of arithmetic.
template <class Tag>
struct UserHandle {
  std::uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(UserHandle, UserHandle) = default;
};

using HWND = UserHandle<struct WindowTag>;
using HMENU = UserHandle<struct MenuTag>;
using HINSTANCE = UserHandle<struct InstanceTag>;
using HCURSOR = UserHandle<struct CursorTag>;
using HICON = UserHandle<struct IconTag>;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SIZE = 0x0005;
// UpdateWindow sends this directly, bypassing the queue, and only to a visible window whose update
// box is not empty.
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
// BeginPaint sends this with the context's value in wParam. A nonzero answer means the background
// was erased, so fErase becomes FALSE.
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_NCCREATE = 0x0081;
// Follows WM_DESTROY, and the window's record goes only after it.
inline constexpr UINT WM_NCDESTROY = 0x0082;
// Numbers from here up to 0x7FFF are for a window class's private messages.
inline constexpr UINT WM_USER = 0x0400;

// Window styles.
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
// Covers two bits, so test it with (style & WS_CAPTION) == WS_CAPTION; a plain nonzero test also
// matches just one of them.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
// Adds up to 0x00CF0000; WS_OVERLAPPED is zero and contributes no bit, so it cannot be tested for.
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Class styles.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;

// The smallest int, -2147483648, which no sensible position or size would use.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// WM_SIZE kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;

// PeekMessage.
inline constexpr UINT PM_REMOVE = 0x0001;

// Cursors and icons, by number as the published identifiers are.
inline constexpr int IDC_ARROW = 32512;
// Shares its number with IDC_ARROW; the call it is passed to, LoadIcon or LoadCursor, tells them
// apart.
inline constexpr int IDI_APPLICATION = 32512;

// RegisterClass needs lpfnWndProc and lpszClassName, and keeps from the rest only the background
// brush and the icon.
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszClassName = nullptr;
};

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HWND hwndParent;
  DWORD style = 0;
  DWORD dwExStyle = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

struct MSG {
  HWND hwnd;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct PAINTSTRUCT {
  HDC hdc;
  // TRUE tells the program that the background still has to be erased.
  BOOL fErase = FALSE;
  // The update box cut to the client area; EndPaint presents exactly this box, so leave it
  // unchanged in between.
  RECT rcPaint;
};

ATOM RegisterClass(const WNDCLASS* wndClass);
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wndClass);
HCURSOR LoadCursor(HINSTANCE instance, int cursor);
HICON LoadIcon(HINSTANCE instance, int icon);

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL UpdateWindow(HWND hwnd);
// A null hwnd invalidates every window, a null rect the whole client area. The erase request
// accumulates: a later call with FALSE does not withdraw it.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// The erase argument has no effect; a null rect just asks whether anything is invalid.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
BOOL GetClientRect(HWND hwnd, RECT* rect);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DispatchMessage(const MSG* msg);
BOOL TranslateMessage(const MSG* msg);
void PostQuitMessage(int exitCode);

// Returns the null handle when there is no such window, no paint structure or no context. EndPaint
// then returns FALSE, as it needs a context in paint->hdc.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
