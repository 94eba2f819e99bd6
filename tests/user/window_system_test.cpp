/*
 * Drives the window system through its Win32-style calls on an offscreen display, and checks
 * message order, painting, handles and how a session ends. Classes and windows belong to an open
 * session, so the fixture opens one, registers the class, shows a window and empties the queue
 * before a test begins. The window procedure notes what it receives in globals that outlive a
 * session. The test of successive sessions does without the fixture, since it also looks at the
 * time when none is open.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "draw/session.h"
#include "draw/surface_dc.h"
#include "user/session.h"
#include "user/user.h"

namespace {

// What the test window procedure saw, in order.
std::vector<UINT> g_seen;
int g_paints = 0;

// BeginPaint and EndPaint are what validate the window. Without them WM_PAINT would come out of
// the queue again and again, and Drain would not end.
LRESULT Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_seen.push_back(message);
  if (message == WM_PAINT) {
    ++g_paints;
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

user::SessionOptions Offscreen() {
  user::SessionOptions options;
  options.display.backend = display::Backend::kOffscreen;
  return options;
}

void RegisterRecorder() {
  WNDCLASS cls;
  cls.lpfnWndProc = &Recorder;
  cls.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
  cls.lpszClassName = "Recorder";
  RegisterClass(&cls);
}

HWND MakeRecorder(int width = 200, int height = 100) {
  return CreateWindowEx(0, "Recorder", "test", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                        width, height, {}, {}, {}, nullptr);
}

class WindowSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = std::make_unique<user::Session>(Offscreen());
    RegisterRecorder();
    hwnd_ = MakeRecorder();
    ASSERT_TRUE(hwnd_);
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    // Gets the messages of showing the window, first paint included, out of the way, so that
    // clearing the record next leaves a test only what it causes itself.
    Drain();
    g_seen.clear();
    g_paints = 0;
  }

  void TearDown() override { session_.reset(); }

  // Dispatches everything the queue holds now, paints included.
  static void Drain() {
    MSG msg;
    while (PeekMessage(&msg, {}, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }

  std::unique_ptr<user::Session> session_;
  HWND hwnd_;
};

TEST_F(WindowSystem, ManyInvalidationsMakeOnePaintAfterEverythingElse) {
  const RECT a{0, 0, 10, 10}, b{50, 50, 60, 60};
  InvalidateRect(hwnd_, &a, TRUE);
  PostMessage(hwnd_, WM_USER, 0, 0);
  InvalidateRect(hwnd_, &b, TRUE);
  PostMessage(hwnd_, WM_USER + 1, 0, 0);
  Drain();
  EXPECT_EQ(g_paints, 1);
  // At least three, not exactly: BeginPaint may send more, such as WM_ERASEBKGND, from within the
  // paint, and those land after WM_PAINT.
  ASSERT_GE(g_seen.size(), 3u);
  EXPECT_EQ(g_seen[0], WM_USER);
  EXPECT_EQ(g_seen[1], WM_USER + 1);
  EXPECT_EQ(g_seen[2], WM_PAINT);
  RECT left{};
  EXPECT_FALSE(GetUpdateRect(hwnd_, &left, FALSE)) << "the paint validated the region";
}

TEST_F(WindowSystem, BeginPaintErasesClipsToTheRegionAndEmptiesIt) {
  // Filled with a colour that neither the white background nor a black outline would leave, so
  // that untouched pixels can be told.
  const display::Surface pixels = user::DisplayWindow(hwnd_)->Pixels();
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) pixels.At(x, y) = 0x123456;
  }
  // Right and bottom are exclusive: (29, 39) is the last pixel inside, (30, 39) the first past the
  // right edge.
  const RECT area{10, 20, 30, 40};
  InvalidateRect(hwnd_, &area, TRUE);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(hwnd_, &paint);
  ASSERT_TRUE(dc);
  EXPECT_EQ(paint.rcPaint, area);
  EXPECT_FALSE(paint.fErase) << "the class background erased it";
  Rectangle(dc, 0, 0, 200, 100);  // clipped to the region
  EXPECT_TRUE(EndPaint(hwnd_, &paint));
  EXPECT_EQ(pixels.At(10, 20), 0xFFFFFFu);
  EXPECT_EQ(pixels.At(29, 39), 0xFFFFFFu);
  EXPECT_EQ(pixels.At(9, 20), 0x123456u);
  EXPECT_EQ(pixels.At(30, 39), 0x123456u);
  EXPECT_EQ(pixels.At(0, 0), 0x123456u) << "the outline's corner lies outside the clip";
  RECT left{};
  EXPECT_FALSE(GetUpdateRect(hwnd_, &left, FALSE));
  EXPECT_EQ(draw::LiveObjectCount(), 0u) << "EndPaint released the context";
}

TEST_F(WindowSystem, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
  UpdateWindow(hwnd_);
  EXPECT_EQ(g_paints, 0);
  InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateWindow(hwnd_);
  EXPECT_EQ(g_paints, 1);
}

TEST_F(WindowSystem, ClosingSendsCloseThenDestroyThenNcDestroy) {
  // Recorder passes WM_CLOSE on to DefWindowProc, which destroys the window; the other two
  // messages come from that, inside the same dispatch.
  PostMessage(hwnd_, WM_CLOSE, 0, 0);
  Drain();
  EXPECT_EQ(g_seen, (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(hwnd_));
  EXPECT_FALSE(PostMessage(hwnd_, WM_USER, 0, 0)) << "a dead handle takes no messages";
}

TEST_F(WindowSystem, HandlesAreNeverHandedOutTwice) {
  // Destroyed first, so that its number would be free if handles were reused.
  DestroyWindow(hwnd_);
  const HWND next = CreateWindowEx(0, "Recorder", "again", 0, 0, 0, 10, 10, {}, {}, {}, nullptr);
  EXPECT_TRUE(next);
  EXPECT_NE(next, hwnd_);
  EXPECT_FALSE(IsWindow(hwnd_));
  DestroyWindow(next);
}

TEST_F(WindowSystem, QuitEndsGetMessageWithItsCodeAfterPostedMessages) {
  PostMessage(hwnd_, WM_USER, 0, 0);
  PostQuitMessage(7);
  MSG msg;
  EXPECT_TRUE(GetMessage(&msg, {}, 0, 0));
  EXPECT_EQ(msg.message, WM_USER);
  EXPECT_FALSE(GetMessage(&msg, {}, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(WindowSystem, DefaultSizeIsThreeQuartersOfTheScreen) {
  const HWND other =
      CreateWindowEx(0, "Recorder", "default", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, {}, {}, {}, nullptr);
  RECT client{};
  GetClientRect(other, &client);
  // That is 768 by 576: the default size is the client area's, with nothing taken off for a frame.
  EXPECT_EQ(client, (RECT{0, 0, 1024 * 3 / 4, 768 * 3 / 4}));
  DestroyWindow(other);
}

// Each run starts from nothing: the first window, context and pen of every
// session are number 1, no class is registered, the quota is the default.
TEST(Sessions, EachStartsItsHandlesAndTablesAfresh) {
  std::vector<HWND> windows;
  std::vector<HPEN> pens;
  for (int run = 0; run < 2; ++run) {
    const user::Session session(Offscreen());
    EXPECT_FALSE(CreateWindowEx(0, "Recorder", "x", 0, 0, 0, 10, 10, {}, {}, {}, nullptr))
        << "the class of the run before is gone";
    RegisterRecorder();
    windows.push_back(MakeRecorder());
    pens.push_back(CreatePen(PS_SOLID, 1, 0));
    // The pen counts, the window does not. The pen is not deleted here, so equal handles below
    // show that the table itself began anew.
    EXPECT_EQ(draw::LiveObjectCount(), 1u);
  }
  EXPECT_EQ(windows[0], windows[1]);
  EXPECT_EQ(pens[0], pens[1]);
  EXPECT_FALSE(IsWindow(windows[1])) << "outside every session there is no window";
  EXPECT_FALSE(CreatePen(PS_SOLID, 1, 0)) << "nor room for an object";
}

// error, never a hang.
TEST_F(WindowSystem, NothingLeftToDoClosesTheWindowsOnceThenFails) {
  // The queue is empty here, so WM_CLOSE comes from the wait itself, not from a post. Dispatching
  // it destroys the window; the second wait then has nothing to close and throws.
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, {}, 0, 0));
  EXPECT_EQ(msg.message, WM_CLOSE);
  EXPECT_EQ(msg.hwnd, hwnd_);
  DispatchMessage(&msg);
  EXPECT_FALSE(IsWindow(hwnd_));
  try {
    GetMessage(&msg, {}, 0, 0);
    ADD_FAILURE() << "the wait returned";
  } catch (const display::Error& error) {
    EXPECT_STREQ(error.what(), "nothing left to wait for: the display reports nothing more");
  }
}

}  // namespace
