#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "base/address_sanitizer.h"
#include "display/offscreen.h"
#include "program_fixture.h"
#include "read_file.h"

namespace {

#if defined(VARNHOLT_ADDRESS_SANITIZER)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// The sanitizers make every paint many times slower.
constexpr int kPaints = kAddressSanitizer ? 10'000 : 100'000;
constexpr int kWarmUp = 5'000;
constexpr long kGrowthLimitKiB = 256;

long ResidentKiB() {
  std::istringstream statm(ReadFile("/proc/self/statm"));
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class SoakTest : public ProgramTest {};

// Paint after paint, as a window that is covered and uncovered all day: the
// program's pens and contexts all go again, and memory stays level once the
// allocator has warmed up.
TEST_F(SoakTest, PaintAfterPaintLeavesNothingBehind) {
  Start(96);
  ASSERT_EQ(Client(), (RECT{0, 0, 768, 576}));
  const auto first = Picture();
  const display::Window& window = *user::DisplayWindow(hwnd_);
  const int presents = display::PresentCount(window);
  const std::size_t live = draw::LiveObjectCount();
  long warm = 0;
  for (int paint = 1; paint <= kPaints; ++paint) {
    Repaint();
    if (draw::LiveObjectCount() != live) {
      FAIL() << "paint " << paint << " left " << draw::LiveObjectCount() << " live objects, not "
             << live;
    }
    if (paint == kWarmUp) warm = ResidentKiB();
  }
  const long end = ResidentKiB();
  EXPECT_EQ(display::PresentCount(window), presents + kPaints) << "every paint reached the screen";
  EXPECT_EQ(Picture(), first);

  std::printf("soak: %d paints; resident %ld KiB after %d, %ld KiB at the end\n", kPaints, warm,
              kWarmUp, end);
  RecordProperty("resident_kib_after_warm_up", static_cast<int>(warm));
  RecordProperty("resident_kib_at_end", static_cast<int>(end));
  // AddressSanitizer holds freed blocks back in its quarantine, so resident
  // memory climbs for a long while without any leak: its own leak check at
  // exit stands in for this one there.
  if (!kAddressSanitizer) {
    EXPECT_LT(end - warm, kGrowthLimitKiB)
        << "resident memory grew from " << warm << " KiB to " << end << " KiB";
  }
}

}  // namespace
