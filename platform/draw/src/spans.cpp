#include "spans.h"

#include <algorithm>
#include <cstddef>
#include <cwchar>

#include "base/address_sanitizer.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace draw {
namespace {

static_assert(sizeof(wchar_t) == sizeof(Pixel), "wmemset must store whole pixels");
constexpr std::ptrdiff_t kShortSpan = 16;
constexpr std::int64_t kAhead = 8;  // rows

// AddressSanitizer does not see a store made in assembly: it gets wmemset.
#if defined(__x86_64__) && !defined(VARNHOLT_ADDRESS_SANITIZER)
// With enhanced string stores (CPUID leaf 7, EBX bit 9) `rep stos` writes
// whole cache lines without reading them first. memset uses it for long
// blocks; wmemset does not, and reads every line it writes: half the speed
// on a 4K surface that does not fit in the cache.
bool FastStringStores() {
  static const bool fast = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & (1U << 9)) != 0;
  }();
  return fast;
}

// Where the C library's memset turns to the processor's string store.
constexpr std::ptrdiff_t kLongSpan = 512;

bool StoreString(Pixel* start, std::ptrdiff_t count, Pixel pixel) {
  if (count < kLongSpan || !FastStringStores()) return false;
  asm volatile("rep stosl" : "+D"(start), "+c"(count) : "a"(pixel) : "memory");
  return true;
}
#else
bool StoreString(Pixel*, std::ptrdiff_t, Pixel) {
  return false;
}
#endif

void FillSpan(Pixel* start, std::ptrdiff_t count, Pixel pixel) {
  // An outline's spans are a pixel or a few wide: stores beat a call.
  if (count < kShortSpan) {
    std::fill_n(start, count, pixel);
    return;
  }
  if (StoreString(start, count, pixel)) return;
  std::wmemset(reinterpret_cast<wchar_t*>(start), static_cast<wchar_t>(pixel),
               static_cast<std::size_t>(count));
}

// What follows an erase is mostly drawn from the top down: a block larger
// than a cache holds is stored a band at a time from its end, so that its
// top is what the cache still holds when the drawing comes.
constexpr std::ptrdiff_t kBand = 256 * 1024;  // pixels

void FillRun(Pixel* start, std::ptrdiff_t count, Pixel pixel) {
  std::ptrdiff_t end = count;
  while (end > kBand) {
    end -= kBand;
    FillSpan(start + end, kBand, pixel);
  }
  FillSpan(start, end, pixel);
}

}  // namespace

void FillBox(const Canvas& canvas, const DeviceBox& box, Pixel pixel) {
  const DeviceBox area = Intersect(box, canvas.clip);
  if (area.Empty()) return;
  const std::ptrdiff_t width = area.right - area.left;
  // Whole rows without a gap between them are one span, stored the way
  // memset stores a large block.
  if (width == canvas.surface.stride) {
    FillRun(canvas.surface.Row(static_cast<int>(area.top)), width * (area.bottom - area.top),
            pixel);
    return;
  }
  Pixel* row = canvas.surface.Row(static_cast<int>(area.top)) + area.left;
  const std::ptrdiff_t stride = canvas.surface.stride;
  // An outline's sides are a pixel or a few wide: down the column, a few
  // stores a row, with nothing to decide for each. Rows a stride apart are
  // further than the processor fetches ahead by itself, and a column of
  // a window the server has just read is seldom in the cache: each row is
  // asked for a few rows before it is stored.
  if (width < kShortSpan) {
    for (auto y = area.top; y < area.bottom; ++y, row += stride) {
      if (y + kAhead < area.bottom) __builtin_prefetch(row + kAhead * stride, 1);
      std::fill_n(row, width, pixel);
    }
    return;
  }
  for (auto y = area.top; y < area.bottom; ++y, row += stride) FillSpan(row, width, pixel);
}

}  // namespace draw
