// Writing every pixel of a surface once: three ways the memory system
// offers, the limits a full paint is held to, and a fill through the
// drawing layer alone, without the window system around it.
#include <cstdint>
#include <cstring>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "benchmarks.h"
#include "display/surface.h"
#include "draw/draw.h"
#include "draw/session.h"
#include "draw/surface_dc.h"

namespace bench {
namespace {

void BM_Memset(benchmark::State& state) {
  const display::Size size = SizeOf(state);
  display::Bitmap bitmap(size.width, size.height, 0);
  void* pixels = bitmap.View().pixels;
  benchmark::DoNotOptimize(pixels);
  for (auto _ : state) {
    std::memset(pixels, 0xFF, BytesOf(size));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf(size)));
}
BENCHMARK(BM_Memset)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Apply(Spread);

// A fill a row at a time, as a box narrower than the surface is stored.
void BM_RowFill(benchmark::State& state) {
  const display::Size size = SizeOf(state);
  display::Bitmap bitmap(size.width, size.height, 0);
  const display::Surface surface = bitmap.View();
  static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
  for (auto _ : state) {
    for (int y = 0; y < size.height; ++y) {
      std::wmemset(reinterpret_cast<wchar_t*>(surface.Row(y)), static_cast<wchar_t>(0xFFFFFFFF),
                   static_cast<std::size_t>(size.width));
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf(size)));
}
BENCHMARK(BM_RowFill)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Apply(Spread);

#if defined(__SSE2__)
// Stores that bypass the caches: no line is read before it is written, and
// none of the surface is left in the cache for whatever comes next.
void BM_StreamFill(benchmark::State& state) {
  const display::Size size = SizeOf(state);
  display::Bitmap bitmap(size.width, size.height, 0);
  std::uint32_t* pixels = bitmap.View().pixels;
  const std::size_t count = BytesOf(size) / 4;
  for (auto _ : state) {
    std::size_t i = 0;
    for (; i < count && reinterpret_cast<std::uintptr_t>(pixels + i) % 16 != 0; ++i) {
      pixels[i] = 0xFFFFFFFF;
    }
    const __m128i white = _mm_set1_epi32(-1);
    for (; i + 4 <= count; i += 4) {
      _mm_stream_si128(reinterpret_cast<__m128i*>(pixels + i), white);
    }
    for (; i < count; ++i) pixels[i] = 0xFFFFFFFF;
    _mm_sfence();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf(size)));
}
BENCHMARK(BM_StreamFill)->Args({640, 480})->Args({1920, 1080})->Args({3840, 2160})->Apply(Spread);
#endif

void BM_FillSurface(benchmark::State& state) {
  const draw::Session session;
  const display::Size size = SizeOf(state);
  display::Bitmap bitmap(size.width, size.height, 0);
  const RECT all{0, 0, size.width, size.height};
  const HDC dc = draw::CreateSurfaceDC(bitmap.View(), all, 96);
  if (!dc) {
    state.SkipWithError("no context");
    return;
  }
  // Two colours in turn: a context skips a fill that repeats what it stored.
  const HBRUSH brushes[] = {HBRUSH{GetStockObject(WHITE_BRUSH)},
                            HBRUSH{GetStockObject(BLACK_BRUSH)}};
  int turn = 0;
  for (auto _ : state) {
    FillRect(dc, &all, brushes[turn ^= 1]);
    benchmark::ClobberMemory();
  }
  DeleteDC(dc);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf(size)));
}
BENCHMARK(BM_FillSurface)->Args({1920, 1080})->Args({3840, 2160})->Apply(Spread);

}  // namespace
}  // namespace bench
