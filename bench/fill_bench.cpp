// Filling a whole surface through the drawing layer alone, without the
// window system around it: how much of a paint is the rasteriser's.
#include <cstdint>

#include "benchmarks.h"
#include "display/surface.h"
#include "gdi/gdi.h"
#include "gdi/session.h"
#include "gdi/surface_dc.h"

namespace bench {
namespace {

void BM_FillSurface(benchmark::State& state) {
  const gdi::Session session;
  const display::Size size = SizeOf(state);
  display::Bitmap bitmap(size.width, size.height, 0);
  const RECT all{0, 0, size.width, size.height};
  const HDC dc = gdi::CreateSurfaceDC(bitmap.View(), all, 96);
  if (!dc) state.SkipWithError("no context");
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
