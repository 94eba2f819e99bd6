// The trace of the layer's published calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "draw/draw.h"
#include "draw/surface_dc.h"
#include "test_surface.h"
#include "trace/trace.h"

namespace {

// What the calls made while it lives write to the trace.
class CapturedTrace {
 public:
  // The stream must exist before the log that is handed it, so file_ is declared ahead of log_.
  CapturedTrace() : file_(open_memstream(&text_, &size_)), log_(true, file_) {}
  CapturedTrace(const CapturedTrace&) = delete;
  CapturedTrace& operator=(const CapturedTrace&) = delete;
  ~CapturedTrace() {
    // The stream may still write to or move its buffer until it is closed, so the buffer is freed
    // after that.
    std::fclose(file_);
    std::free(text_);
  }

  std::string Text() {
    // open_memstream brings text_ and size_ up to date on a flush or a close, so without this they
    // could be stale.
    std::fflush(file_);
    return {text_, size_};
  }

 private:
  char* text_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
  trace::Log log_;
};

// The context made and deleted at once uses up hdc 1, so the surface's is hdc 2, while the first
// brush and the first pen are both numbered 1. Objects made before the trace starts are counted
// too.
TEST(Trace, ShowsFailuresAndNumbersEachKindApart) {
  DeleteDC(draw::CreateSurfaceDC(display::Surface{}, RECT{}, 96));
  draw_test::TestSurface surface(4, 4);
  const HDC dc = surface.dc();
  const HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));  // untraced
  CapturedTrace trace;
  CreatePen(7, 1, RGB(1, 2, 3));
  const HPEN pen = CreatePen(PS_NULL, -2, RGB(0, 0, 0));
  SelectObject(dc, brush);
  SelectObject(dc, HGDIOBJ{});
  SelectObject(HDC{}, GetStockObject(WHITE_PEN));
  SetMapMode(dc, 0);
  SetViewportExtEx(dc, 0, 5, nullptr);
  Rectangle(HDC{}, 0, 0, 1, 1);
  // Deleting a stock object reports success, the brush is refused while the context still has it
  // selected, and the second delete of the same pen fails.
  DeleteObject(GetStockObject(BLACK_PEN));
  DeleteObject(brush);
  DeleteObject(pen);
  DeleteObject(pen);
  EXPECT_EQ(trace.Text(),
            "CreatePen(7, 1, RGB(1, 2, 3)) -> NULL\n"
            "CreatePen(PS_NULL, -2, RGB(0, 0, 0)) -> hpen 1\n"
            "SelectObject(hdc 2, hbrush 1) -> WHITE_BRUSH\n"
            "SelectObject(hdc 2, NULL) -> NULL\n"
            "SelectObject(NULL, WHITE_PEN) -> NULL\n"
            "SetMapMode(hdc 2, 0) -> 0\n"
            "SetViewportExtEx(hdc 2, 0, 5) -> 0\n"
            "Rectangle(NULL, 0, 0, 1, 1) -> 0\n"
            "DeleteObject(BLACK_PEN) -> 1\n"
            "DeleteObject(hbrush 1) -> 0\n"
            "DeleteObject(hpen 1) -> 1\n"
            "DeleteObject(hpen 1) -> 0\n");
  EXPECT_EQ(draw::TraceName(dc) + " " + draw::TraceName(HDC{}), "hdc 2 NULL");
}

// Logical y is negative here because the metric modes count upwards, so the device box comes out
// with positive y.
TEST(Trace, ShowsTheModeAndDeviceBoxOfARectangle) {
  draw_test::TestSurface surface(320, 320, 96);
  const HDC dc = surface.dc();
  CapturedTrace trace;
  SetMapMode(dc, MM_LOMETRIC);
  Rectangle(dc, 100, -100, 300, -300);
  // 100 x 96 / 254 = 37.8 and 300 x 96 / 254 = 113.4, to the nearest pixel.
  EXPECT_EQ(trace.Text(),
            "SetMapMode(hdc 1, MM_LOMETRIC) -> MM_TEXT\n"
            "Rectangle(hdc 1, 100, -100, 300, -300) -> 1 MM_LOMETRIC device (38, 38)-(113, 113)\n");
}

TEST(Trace, IsSilentWhenOff) {
  draw_test::TestSurface surface(4, 4);
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* file = open_memstream(&text, &size);
  {
    // The block ends the log before the stream it was given is closed.
    const trace::Log off(false, file);
    Rectangle(surface.dc(), 0, 0, 2, 2);
    DeleteObject(CreatePen(PS_SOLID, 1, 0));
  }
  std::fclose(file);
  // The close has set the size by now, so zero means that not one byte was written.
  EXPECT_EQ(size, 0u);
  std::free(text);
}

}  // namespace
