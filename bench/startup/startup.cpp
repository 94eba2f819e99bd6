/*
 * Times how long programs take from exec to their first frame on a given display, and how much
 * memory they reach. Run parses the command line and hands the Config to Time, which picks the
 * contestants and measures them in rotating order through one Watch shared by all the runs.
 * Measure starts a fresh Child for a run and returns a Sample. After the last round Time sums the
 * samples up by contestant, under keys that Print looks up again for its table.
 */
#include "startup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "results.h"
#include "sway_watch.h"
#include "targets.h"
#include "weston_watch.h"
#include "x11_watch.h"

namespace startup {
namespace {

// A program to time; the name picks it on the command line and ends its keys in the results.
struct Contestant {
  std::string name;
  std::vector<std::string> argv;
};

// The program at the size of the floors, held to the display it is run for:
// run from a Wayland session it would otherwise open its window there.
std::vector<Contestant> Contestants(const std::string& display) {
  // Ends with --backend, so that `with` has just the value to append.
  const std::vector<std::string> demo = {VARNHOLT_DEMO, "--size", "768x576",
                                         "--show",      "normal", "--backend"};
  auto with = [&](const char* backend) {
    std::vector<std::string> argv = demo;
    argv.emplace_back(backend);
    return argv;
  };
  if (display == "x11") {
    return {{"floor", {VARNHOLT_X11_FLOOR}},
            {"demo", with("x11")},
            {"xlogo", {"xlogo", "-geometry", "768x576"}}};
  }
  return {{"floor", {VARNHOLT_WAYLAND_FLOOR, "768x576"}}, {"demo", with("wayland")}};
}

struct Config {
  std::string display;
  // Empty stands for the whole list of contestants.
  std::vector<std::string> names;
  int rounds = 30;
  Milliseconds quiet{150};
  Milliseconds limit{5000};
  bool events = false;
};

constexpr const char* kUsage =
    "usage: varnholt-bench --startup x11|sway|weston [--rounds N] [--quiet MS] [--limit MS] "
    "[--events] [NAME...]\n";

// Gives nothing for an empty word, for trailing characters such as the x of 12x, or for a value
// outside 1 to `most`. On overflow strtol returns an extreme of long, which the range check turns
// down as well.
std::optional<long> Number(const char* text, long most) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > most) return std::nullopt;
  return value;
}

// The first plain word is the display and later ones are contestants' names, which are checked
// only in Time.
std::optional<Config> Parse(int argc, char** argv) {
  Config config;
  for (int i = 0; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--events") {
      config.events = true;
    } else if (word == "--rounds" || word == "--quiet" || word == "--limit") {
      // The increment takes the value along with its option; an option that comes last has no
      // value, and the parse fails.
      const auto value = i + 1 < argc ? Number(argv[++i], 600'000) : std::nullopt;
      if (!value) return std::nullopt;
      if (word == "--rounds") config.rounds = static_cast<int>(*value);
      if (word == "--quiet") config.quiet = Milliseconds(*value);
      if (word == "--limit") config.limit = Milliseconds(*value);
    } else if (word.starts_with("--")) {
      return std::nullopt;
    } else if (config.display.empty()) {
      config.display = word;
    } else {
      config.names.push_back(word);
    }
  }
  if (config.display != "x11" && config.display != "sway" && config.display != "weston") {
    return std::nullopt;
  }
  return config;
}

std::unique_ptr<Watch> WatchFor(const std::string& display) {
  if (display == "x11") return std::make_unique<X11Watch>();
  if (display == "sway") return std::make_unique<SwayWatch>();
  // Parse lets only three displays through, so what is left here is weston.
  return std::make_unique<WestonWatch>();
}

// One run's figures: microseconds from the exec, and KiB.
struct Sample {
  double firstUs = 0;
  double frameUs = 0;
  double peakKib = 0;
};

Sample Measure(Watch& watch, const Config& config, const Contestant& who) {
  // Settles before the start, so that what the run before left behind is not taken for this
  // program's doing.
  watch.Settle(config.quiet, config.limit);
  Child child(who.argv);
  try {
    const Shown shown = watch.FirstFrame(child, config.quiet, config.limit);
    // Read while the child lives, as the kernel drops the figure when it exits; Terminate must
    // come after.
    const long peak = child.PeakRssKib();
    if (peak < 0) throw std::runtime_error("it ended before its memory was read");
    child.Terminate();
    // Nanoseconds to microseconds: 12,500,000 becomes 12,500, which Print shows as 12.50 ms.
    return {static_cast<double>(shown.first - child.ExecTime()) / 1000,
            static_cast<double>(shown.last - child.ExecTime()) / 1000, static_cast<double>(peak)};
  } catch (const std::exception& e) {
    // Ended first, so that Said returns all it wrote.
    child.Terminate();
    std::string said = child.Said();
    while (!said.empty() && said.back() == '\n') said.pop_back();
    throw std::runtime_error(who.name + ": " + e.what() +
                             (said.empty() ? "" : "; it said:\n" + said));
  }
}

void Print(const Config& config, const std::vector<Contestant>& who, const bench::Results& r) {
  const bool x11 = config.display == "x11";
  std::printf("%s, 768x576, %d rounds, median (min - max)\n", config.display.c_str(),
              config.rounds);
  std::printf("  %-8s %-26s %-26s %s\n", "program",
              x11 ? "exec to last pixel (ms)" : "exec to buffer taken (ms)",
              x11 ? "exec to first pixel (ms)" : "", "peak memory, VmHWM (MiB)");
  // A scale of 1000 takes microseconds to milliseconds, and one of 1024 takes KiB to MiB.
  auto cell = [](const bench::Result& f, double scale) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f (%.2f - %.2f)", f.median / scale, f.min / scale,
                  f.max / scale);
    return std::string(text);
  };
  for (const Contestant& c : who) {
    // The full keys have the form startup/x11/demo; `at` throws if Time has not filled one in.
    const std::string key = "/" + config.display + "/" + c.name;
    std::printf("  %-8s %-26s %-26s %s\n", c.name.c_str(),
                cell(r.at("startup" + key), 1000).c_str(),
                x11 ? cell(r.at("first" + key), 1000).c_str() : "",
                cell(r.at("memory" + key), 1024).c_str());
  }
}

int Time(const Config& config) {
  std::vector<Contestant> who = Contestants(config.display);
  if (!config.names.empty()) {
    std::erase_if(who, [&](const Contestant& c) {
      return std::find(config.names.begin(), config.names.end(), c.name) == config.names.end();
    });
    // The sizes differ if a name is unknown or given twice: "floor floor" keeps one contestant for
    // two names.
    if (who.size() != config.names.size()) {
      std::fprintf(stderr, "varnholt-bench: --startup %s runs only %s\n", config.display.c_str(),
                   config.display == "x11" ? "floor, demo and xlogo" : "floor and demo");
      return 2;
    }
  }
  const auto watch = WatchFor(config.display);
  if (config.events) watch->LogTo(stderr);
  // A first round to fill the page cache, not counted; then each round
  // starts with another program, so that none always follows the same one.
  for (const Contestant& c : who) Measure(*watch, config, c);
  std::map<std::string, std::vector<Sample>> samples;
  for (int round = 0; round < config.rounds; ++round) {
    for (std::size_t k = 0; k < who.size(); ++k) {
      // With three contestants the rounds run 0 1 2, then 1 2 0, then 2 0 1.
      const Contestant& c = who[(static_cast<std::size_t>(round) + k) % who.size()];
      samples[c.name].push_back(Measure(*watch, config, c));
    }
  }
  bench::Results results;
  for (const auto& [name, runs] : samples) {
    const std::string key = "/" + config.display + "/" + name;
    std::vector<double> first, frame, peak;
    for (const Sample& s : runs) {
      first.push_back(s.firstUs);
      frame.push_back(s.frameUs);
      peak.push_back(s.peakKib);
    }
    results["first" + key] = bench::Summarise(first);
    results["startup" + key] = bench::Summarise(frame);
    results["memory" + key] = bench::Summarise(peak);
  }
  Print(config, who, results);
  bench::PrintRatios(results, stdout);
  return 0;
}

}  // namespace

// Returns 0 on success, 1 when a run threw, and 2 for a command line that cannot be used, which
// includes names that Time does not find.
int Run(int argc, char** argv) {
  const auto config = Parse(argc, argv);
  if (!config) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    return Time(*config);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "varnholt-bench: --startup %s: %s\n", config->display.c_str(), e.what());
    return 1;
  }
}

}  // namespace startup
