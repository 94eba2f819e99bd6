/*
 * Fills the colormap of an 8-bit screen from a second client, then draws in a window colours that
 * the map lacks. The test works out the nearest colour of the map for each pixel drawn and
 * compares that with what the server shows. Standard error is captured before the display opens,
 * so that the one warning is caught whenever it is written.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe.h"
#include "support.h"

// A colour-mapped screen whose colormap another client has filled.
namespace x11test {
namespace {

// What the process writes on standard error while it lives.
class CapturedErrors {
 public:
  CapturedErrors() : file_(memfd_create("errors", MFD_CLOEXEC)), saved_(dup(STDERR_FILENO)) {
    if (file_ < 0 || saved_ < 0) throw std::runtime_error("cannot capture standard error");
    // Text still buffered belongs to the old standard error, so it is flushed before descriptor 2
    // changes.
    std::fflush(stderr);
    dup2(file_, STDERR_FILENO);
  }
  CapturedErrors(const CapturedErrors&) = delete;
  CapturedErrors& operator=(const CapturedErrors&) = delete;
  ~CapturedErrors() {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(file_);
  }

  std::string Text() const {
    std::fflush(stderr);
    std::string text(4096, '\0');
    // Descriptor 2 shares its file offset with file_; pread at 0 finds the text without moving it,
    // so later writes still append.
    const ssize_t got = pread(file_, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
  }

 private:
  int file_;
  int saved_;
};

// Colours no server has ready: none of them a colour cube's.
std::uint32_t Odd(int x, int y) {
  // Each square of ten pixels has one colour: (25, 13) gives 0x102030 + 2 * 0x010305 + 0x050301 =
  // 0x17293B.
  return static_cast<std::uint32_t>(0x102030 + (x / 10) * 0x010305 + (y / 10) * 0x050301);
}

void FillOdd(const display::Surface& surface, const display::Rect& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) surface.At(x, y) = Odd(x, y);
  }
}

TEST(X11ColourMapped, ShowsTheNearestColoursOfAFullColormapAndSaysSoOnce) {
  XServer server({.depth = 8, .composite = false});
  Probe greedy(server.Name());
  ASSERT_GT(greedy.FillColormap({0x800000, 0x000080, 0x808080, 0x00FF00, 0x204060}), 0);
  const CapturedErrors errors;
  auto screen = OpenDisplay(server);
  auto window = screen->CreateWindow({"Full", {120, 90}});
  RecordingSink sink;
  window->Show(display::ShowState::kNormal);
  ASSERT_TRUE(DispatchUntil(*screen, sink, [&] { return sink.Count(Reported::kExposed) > 0; }));
  const std::string id = WindowId(server, "Full");
  const std::vector<std::uint32_t> cells = ColormapColours(server, id);

  // Two presents give the warning two chances to appear; the exact comparison of the text below
  // fails if it comes twice.
  for (const display::Rect& area : {display::Rect{0, 0, 60, 90}, display::Rect{60, 0, 120, 90}}) {
    FillOdd(window->Pixels(), area);
    window->Present(area);
  }
  screen->Sync();
  const std::vector<std::uint32_t> ours = Pixels(window->Pixels());
  const std::vector<std::uint32_t> expected = Nearest(ours, cells);
  ASSERT_NE(expected, ours) << "the colours must be missing from the colormap";
  EXPECT_EQ(ScreenPixels(server, id), expected);
  EXPECT_EQ(errors.Text(), "varnholt-demo: display '" + server.Name() +
                               "' has no free colours; showing the nearest ones\n");
}

}  // namespace
}  // namespace x11test
