// The screenshot: which paint it is of, and a run that owes one.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "draw/draw.h"
#include "png_reader.h"
#include "scratch_dir.h"
#include "user/session.h"
#include "user/user.h"

namespace {

std::uint32_t g_paints = 0;

// Each paint leaves its number in the top-left pixel, so that a picture
// tells which paint it is of.
LRESULT Numbering(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT paint;
  BeginPaint(hwnd, &paint);
  user::DisplayWindow(hwnd)->Pixels().At(0, 0) = ++g_paints;
  EndPaint(hwnd, &paint);
  return 0;
}

user::SessionOptions ScreenshotTo(const std::string& path) {
  user::SessionOptions options;
  options.display.backend = display::Backend::kOffscreen;
  options.screenshot = path;
  return options;
}

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }

  // A session of its own for each case.
  void Fresh() {
    session_.reset();
    g_paints = 0;
    session_ = std::make_unique<user::Session>(ScreenshotTo(path_));
    RegisterNumbering();
  }

  static void RegisterNumbering() {
    WNDCLASS cls;
    cls.lpfnWndProc = &Numbering;
    cls.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = "Numbering";
    RegisterClass(&cls);
  }

  static HWND Make() {
    return CreateWindowEx(0, "Numbering", "shot", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                          4, 3, {}, {}, {}, nullptr);
  }

  // What the program does at its start, then the queue until it is empty.
  static void Start(HWND hwnd, int show) {
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    Drain();
  }

  static void Drain() {
    MSG msg;
    while (PeekMessage(&msg, {}, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }

  // Which paint the screenshot is of; 0: none was written. It is always
  // of the window's client size.
  std::uint32_t PaintTaken(HWND hwnd) const {
    if (!std::filesystem::exists(path_)) return 0;
    const auto picture = ReadPng(path_);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(picture.width, client.right);
    EXPECT_EQ(picture.height, client.bottom);
    return picture.pixels.at(0);
  }

  ScratchDir dir_;
  const std::string path_ = dir_ / "shot.png";
  std::unique_ptr<user::Session> session_;
};

// The paint in UpdateWindow comes before the display has shown the window,
// which may yet resize it: it is the one only if the window is shown at its
// size, else the paint after. A minimised window may never be shown: its
// first paint is the one. Offscreen, a maximised window grows to the screen.
TEST_F(Screenshots, AreOfTheFirstPaintOnceTheDisplayShowsTheWindow) {
  const struct {
    int show;
    std::uint32_t paint;
  } cases[] = {{SW_SHOWNORMAL, 1}, {SW_SHOWMAXIMIZED, 2}, {SW_SHOWMINIMIZED, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.show);
    Fresh();
    const HWND hwnd = Make();
    Start(hwnd, c.show);
    EXPECT_EQ(PaintTaken(hwnd), c.paint);
    std::filesystem::remove(path_);
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    EXPECT_EQ(PaintTaken(hwnd), 0u) << "once only";
  }
}

TEST_F(Screenshots, AreOfTheFirstWindowOnly) {
  const HWND first = Make();
  const HWND second = Make();
  Start(second, SW_SHOWNORMAL);
  EXPECT_EQ(PaintTaken(first), 0u);
  Start(first, SW_SHOWNORMAL);
  EXPECT_EQ(PaintTaken(first), 3u) << "the first window's paint, shown at its size";
}

// A run that ends without its screenshot must not look like one that wrote
// it: the next look at the queue fails, with one line.
TEST_F(Screenshots, OwedWhenTheWindowGoesFailTheRun) {
  const struct {
    const char* when;
    int show;  // SW_HIDE: never shown
  } cases[] = {{"never shown", SW_HIDE}, {"shown, not yet on the screen", SW_SHOWNORMAL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    Fresh();
    const HWND hwnd = Make();
    ShowWindow(hwnd, c.show);
    UpdateWindow(hwnd);
    DestroyWindow(hwnd);
    MSG msg;
    try {
      PeekMessage(&msg, {}, 0, 0, PM_REMOVE);
      ADD_FAILURE() << "no error";
    } catch (const display::Error& error) {
      EXPECT_EQ(error.what(), "no screenshot written to '" + path_ +
                                  "': the window was closed before the screen showed it painted");
    }
    EXPECT_FALSE(std::filesystem::exists(path_));
  }
}

// A paint ends inside the program's handler, which the failure must not
// unwind: it comes out of the queue instead.
TEST_F(Screenshots, ThatCannotBeWrittenFailTheNextLookAtTheQueue) {
  const user::SessionOptions options = ScreenshotTo(dir_ / "missing/shot.png");
  session_.reset();
  const user::Session session(options);
  RegisterNumbering();
  const HWND hwnd = Make();
  ShowWindow(hwnd, SW_SHOWMINIMIZED);
  UpdateWindow(hwnd);
  MSG msg;
  try {
    PeekMessage(&msg, {}, 0, 0, PM_REMOVE);
    ADD_FAILURE() << "no error";
  } catch (const display::Error& error) {
    EXPECT_EQ(error.what(),
              "cannot write screenshot '" + options.screenshot + "': No such file or directory");
  }
}

// On a display nobody else can change, a run with nothing left to do has its
// windows closed as a user would close them, once; waiting after that is an

}  // namespace
