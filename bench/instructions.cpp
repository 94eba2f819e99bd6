#include "instructions.h"

#include <valgrind/callgrind.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "peer/figures.h"
#include "program_window.h"
#include "run_to_end.h"

extern char** environ;

namespace bench {
namespace {

enum class Kind { kFullPaint, kClippedPaint, kStartup };

struct Counted {
  const char* figure;
  Kind kind;
  display::Size size;
  std::uint64_t expected;
};

// A Release build by g++ 12, counted under valgrind 3.19 on x86-64 with
// AVX2: valgrind shows the program the same processor whatever the host,
// so the C library and the drawing layer choose the same stores. A paint is
// one repaint after one untimed, as a benchmark's iterations are; the
// start-up is `varnholt-demo --offscreen --size 768x576` from exec to exit,
// with LANG=C.UTF-8. A change that moves a count beyond the tolerance,
// either way, says so here.
constexpr double kTolerance = 0.01;
// What ctest takes for a skipped test.
constexpr int kSkipped = 77;
constexpr Counted kTable[] = {
    {"paint, full, 640x480", Kind::kFullPaint, {640, 480}, 358'192},
    {"paint, full, 1920x1080", Kind::kFullPaint, {1920, 1080}, 2'124'670},
    {"paint, full, 3840x2160", Kind::kFullPaint, {3840, 2160}, 8'345'782},
    {"paint, 64x64 clipped, 3840x2160", Kind::kClippedPaint, {3840, 2160}, 14'964},
    {"start-up to first frame, offscreen, 768x576", Kind::kStartup, {768, 576}, 1'692'821},
};

// A directory of our own under $TMPDIR, removed with what is in it.
class WorkDirectory {
 public:
  WorkDirectory() {
    std::string name = (std::filesystem::temp_directory_path() / "varnholt-bench-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::system_error(errno, std::generic_category());
    path_ = name;
  }
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;
  ~WorkDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// This environment without the locale and the displays, in the locale the
// table was counted in.
std::vector<std::string> CountingEnvironment() {
  std::vector<std::string> kept{"LANG=C.UTF-8"};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=") || entry.starts_with("LC_") ||
        entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=")) {
      continue;
    }
    kept.emplace_back(entry);
  }
  return kept;
}

// Each dump's trigger and total: "Client Request: NAME" for the paints,
// "Program termination" at the end of a run.
std::map<std::string, std::uint64_t> Totals(const std::filesystem::path& file) {
  std::map<std::string, std::uint64_t> totals;
  std::ifstream in(file);
  std::string trigger;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("desc: Trigger: ")) trigger = line.substr(15);
    if (line.starts_with("totals: "))
      totals[trigger] = std::strtoull(line.c_str() + 8, nullptr, 10);
  }
  return totals;
}

std::map<std::string, std::uint64_t> Count(const std::filesystem::path& work) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::vector<std::string> valgrind = {"valgrind", "--tool=callgrind"};
  auto run = [&](std::vector<std::string> argv, const char* log) {
    argv.insert(argv.begin(), valgrind.begin(), valgrind.end());
    const std::string why = RunToEnd(argv, CountingEnvironment(), work / log);
    if (!why.empty()) throw std::runtime_error(why);
  };
  run({"--collect-atstart=no", "--callgrind-out-file=" + (work / "paint.%p").string(), self,
       "--count"},
      "paint.log");
  run({"--callgrind-out-file=" + (work / "startup.out").string(), VARNHOLT_DEMO, "--offscreen",
       "--size", "768x576"},
      "startup.log");
  std::map<std::string, std::uint64_t> counts;
  for (const auto& entry : std::filesystem::directory_iterator(work)) {
    const std::string name = entry.path().filename().string();
    for (const auto& [trigger, total] : Totals(entry.path())) {
      if (trigger.starts_with("Client Request: ")) counts[trigger.substr(16)] = total;
      if (name == "startup.out" && trigger == "Program termination") counts["start-up"] = total;
    }
  }
  return counts;
}

std::string Grouped(std::uint64_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

}  // namespace

int CountPaints() {
  if (!RUNNING_ON_VALGRIND) {
    std::fputs("varnholt-bench: --count is run by --instructions, under callgrind\n", stderr);
    return 2;
  }
  const RECT square{kClipSquare.left, kClipSquare.top, kClipSquare.right, kClipSquare.bottom};
  for (const Counted& c : kTable) {
    if (c.kind == Kind::kStartup) continue;
    ProgramWindow program(Offscreen(c.size));
    const RECT* area = c.kind == Kind::kClippedPaint ? &square : nullptr;
    program.Repaint(area);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    program.Repaint(area);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(c.figure);
  }
  return 0;
}

int CountInstructions() {
  if (!__builtin_cpu_supports("avx2")) {
    std::puts("varnholt-bench: --instructions: the table is of a host with AVX2; skipped");
    return kSkipped;
  }
  std::map<std::string, std::uint64_t> counts;
  try {
    const WorkDirectory work;
    counts = Count(work.Path());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "varnholt-bench: --instructions: %s\n", e.what());
    return 1;
  }
  std::printf("instructions under callgrind, against the table (within %.1f %% either way)\n",
              kTolerance * 100);
  std::printf("  %-46s %14s %14s %9s\n", "figure", "counted", "table", "change");
  int moved = 0;
  for (const Counted& c : kTable) {
    const auto found = counts.find(c.kind == Kind::kStartup ? "start-up" : c.figure);
    if (found == counts.end()) {
      std::printf("  %-46s %14s %14s  NOT COUNTED\n", c.figure, "-", Grouped(c.expected).c_str());
      ++moved;
      continue;
    }
    const double change = static_cast<double>(found->second) / static_cast<double>(c.expected) - 1;
    const bool holds = change <= kTolerance && change >= -kTolerance;
    std::printf("  %-46s %14s %14s %+8.2f %%  %s\n", c.figure, Grouped(found->second).c_str(),
                Grouped(c.expected).c_str(), change * 100, holds ? "holds" : "MOVED");
    if (!holds) ++moved;
  }
  if (moved == 0) return 0;
  std::fflush(stdout);
  std::fprintf(stderr,
               "varnholt-bench: %d of the counts moved beyond %.1f %% of bench/instructions.cpp's "
               "table: find the cause, or put the new counts in the table if the change is meant\n",
               moved, kTolerance * 100);
  return 1;
}

}  // namespace bench
