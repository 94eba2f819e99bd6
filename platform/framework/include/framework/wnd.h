/*
 * Declares the base of window objects: a handle, virtual hooks for messages, and the message map
 * that derived classes chain to.
 */
#pragma once

#include "draw/types.h"
#include "framework/msgmap.h"
#include "user/user.h"

class CWnd {
 public:
  CWnd();
  // A copy would be a second object holding the same handle.
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;
  virtual ~CWnd();

  HWND m_hWnd;

  HWND GetSafeHwnd() const { return m_hWnd; }

  BOOL CreateEx(DWORD dwExStyle, const char* lpszClassName, const char* lpszWindowName,
                DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                HMENU nIDorHMenu, void* lpParam = nullptr);
  BOOL ShowWindow(int nCmdShow);
  void UpdateWindow();

  // The object attached to a window made through the framework, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);

  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Virtual, so that a call through CWnd gives the map of the object's own class.
  virtual const MessageMap* GetMessageMap() const;

 protected:
  // Static, so that a derived class's map can store its address as the link to its base.
  static const MessageMap* GetThisMessageMap();

  LRESULT Default();
  virtual void PostNcDestroy();

  void OnNcDestroy();

 private:
  friend LRESULT FrameworkWindowProc(HWND, UINT, WPARAM, LPARAM);
  void Attach(HWND hWnd);
  void Detach();
};

// The window procedure of every window the framework makes.
LRESULT FrameworkWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
