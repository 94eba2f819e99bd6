#pragma once

#include <gtest/gtest.h>

#include <framework.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "draw/session.h"
#include "framework/session.h"
#include "user/session.h"

// The program's own application object and main window, on an offscreen
// display, started the way the process entry starts them, in a run of the
// test's own.
class ProgramTest : public ::testing::Test {
 protected:
  void Start(int dpi, std::size_t quota = draw::kDefaultObjectQuota, int show = SW_SHOWNORMAL) {
    display::Options options;
    options.backend = display::Backend::kOffscreen;
    options.dpi = dpi;
    session_ = std::make_unique<framework::Session>(
        user::SessionOptions{.display = options, .objectQuota = quota});
    CWinApp* app = CurrentApp();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(framework::StartApplication(*app, show));
    hwnd_ = app->m_pMainWnd->GetSafeHwnd();
  }

  void TearDown() override { session_.reset(); }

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

  std::unique_ptr<framework::Session> session_;
  HWND hwnd_;
};
