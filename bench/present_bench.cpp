// Showing a fully painted frame of the program's real window on the X
// server named by $DISPLAY.
#include <chrono>
#include <cstdint>
#include <exception>
#include <string>

#include "benchmarks.h"
#include "program_window.h"

namespace bench {
namespace {

std::string Text(display::Size size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace

// The server copies only what is on its screen, so a window larger than the
// screen would make presenting look cheaper than it is. A window manager's
// frame can push the window off the screen too: run this without one.
void BM_Present(benchmark::State& state) {
  const display::Size size = SizeOf(state);
  display::Options options;
  options.backend = display::Backend::kX11;
  options.size = size;
  try {
    ProgramWindow program(options);
    const display::Size screen = program.ScreenSize();
    if (screen.width < size.width || screen.height < size.height) {
      state.SkipWithError(("the screen, " + Text(screen) + ", is smaller than the window").c_str());
      return;
    }
    // Until the server has mapped the window, a present draws nothing.
    if (!program.AwaitPaint(std::chrono::seconds(2))) {
      state.SkipWithError("the window was not exposed within 2 s");
      return;
    }
    display::Window& window = program.Screen();
    const display::Rect all{0, 0, size.width, size.height};
    for (auto _ : state) window.Present(all);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(BytesOf(size)));
}

}  // namespace bench
