#pragma once

#include <gtest/gtest.h>

#include <afxwin.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "gdi/surface_dc.h"
#include "user/session.h"

// The program's own application object and main window, on an offscreen
// display, driven the way the platform drives them.
class ProgramTest : public ::testing::Test {
 protected:
  void Start(int dpi, std::size_t quota = gdi::kDefaultObjectQuota, int show = SW_SHOWNORMAL) {
    gdi::SetObjectQuota(quota);
    display::Options options;
    options.offscreen = true;
    options.dpi = dpi;
    session_ = std::make_unique<user::Session>(user::SessionOptions{options});
    CWinApp* app = AfxGetApp();
    ASSERT_NE(app, nullptr);
    app->m_nCmdShow = show;
    ASSERT_TRUE(app->InitInstance());
    ASSERT_NE(app->m_pMainWnd, nullptr);
    hwnd_ = app->m_pMainWnd->GetSafeHwnd();
  }

  void TearDown() override {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    session_.reset();
    gdi::SetObjectQuota(gdi::kDefaultObjectQuota);
  }

  void Repaint() {
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
  }

  // The client area as it is now, row by row.
  std::vector<std::uint32_t> Picture() const {
    const display::Surface s = user::DisplayWindow(hwnd_)->Pixels();
    std::vector<std::uint32_t> picture;
    for (int y = 0; y < s.height; ++y) picture.insert(picture.end(), s.Row(y), s.Row(y) + s.width);
    return picture;
  }

  RECT Client() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r;
  }

  std::unique_ptr<user::Session> session_;
  HWND hwnd_;
};
