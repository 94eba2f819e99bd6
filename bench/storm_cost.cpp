/*
 * Measures what 200 quick changes of window size cost a program: CPU time of the program and of
 * its display server, the pixel files it maps and its resident memory, plus the time to the last
 * damage on X11. StormCost reads the arguments and picks RunX11 or RunSway, which start child
 * processes in turn, round by round, and gather samples by figure name. X11Storm sends the sizes
 * in one burst and follows damage events, while SwayRun sends one command at a time through
 * SwayIpc. Both subtract /proc readings taken before and after, so the program must be alive until
 * the last reading. Print then reduces the samples and hands them to PrintRatios.
 */
#include "storm_cost.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "display/rect.h"
#include "pixel_memory.h"
#include "startup/child.h"
#include "startup/x11_watch.h"
#include "targets.h"

namespace bench {
namespace {

constexpr int kSizes = 200;
const display::Size kFirst{640, 480};

// The i-th size of the storm, the same in each run so that clients can be compared. Widths stay
// within 400 to 999 and heights within 300 to 699. As 37 and 600 share no factor, no width comes
// twice in 200 steps, so each step is a real change. Asked(1) is 437x353; Asked(200) is 600x500,
// since 7400 % 600 and 10600 % 400 are both 200.
display::Size Asked(int i) {
  return {400 + i * 37 % 600, 300 + i * 53 % 400};
}

std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Time on a CPU, every thread's, from the scheduler's own count.
double CpuMs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(tasks.c_str()), closedir);
  double ms = 0;
  if (!dir) return ms;
  while (const dirent* entry = readdir(dir.get())) {
    if (entry->d_name[0] == '.') continue;
    std::istringstream stat(Text(tasks + "/" + entry->d_name + "/schedstat"));
    // Stays 0 if the thread ended after readdir named it, because its schedstat then reads as
    // empty text. The first number in that file is the time spent running, in nanoseconds.
    double ns = 0;
    stat >> ns;
    ms += ns / 1e6;
  }
  return ms;
}

double CpuMs(const std::vector<pid_t>& pids) {
  double ms = 0;
  for (const pid_t pid : pids) ms += CpuMs(pid);
  return ms;
}

// The processes named `comm` whose command line or environment holds `mark`.
std::vector<pid_t> ProcessesOf(const std::set<std::string>& comms, const std::string& mark) {
  std::vector<pid_t> pids;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir("/proc"), closedir);
  while (const dirent* entry = dir ? readdir(dir.get()) : nullptr) {
    const std::string name = entry->d_name;
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string comm = Text("/proc/" + name + "/comm");
    // The kernel ends comm with a newline, which would keep it from equalling a name in the set.
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    if (comms.count(comm) == 0) continue;
    std::string said = Text("/proc/" + name + "/cmdline") + Text("/proc/" + name + "/environ");
    // Arguments and variables are separated by NUL. With newlines in their place and one at each
    // end, the mark matches a whole entry: "DISPLAY=:1" is found neither in "DISPLAY=:10" nor in
    // "WAYLAND_DISPLAY=:1".
    for (char& c : said) c = c == '\0' ? '\n' : c;
    if (("\n" + said + "\n").find("\n" + mark + "\n") != std::string::npos) {
      pids.push_back(std::stoi(name));
    }
  }
  return pids;
}

// The files a program holds its pixels in: System V segments on X11, memory
// files on Wayland, one inode each.
PixelMemory PixelFilesOf(pid_t pid) {
  PixelMemory memory = PixelMemoryOf(pid, "/SYSV");
  const PixelMemory files = PixelMemoryOf(pid, "/memfd:");
  memory.files.insert(files.files.begin(), files.files.end());
  memory.residentKiB += files.residentKiB;
  return memory;
}

double RssKib(pid_t pid) {
  std::istringstream status(Text("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    // Skips the six characters of "VmRSS:"; atof passes over the blanks and stops at the unit. A
    // process that is gone has no such line and gives 0.
    if (line.starts_with("VmRSS:")) return std::atof(line.c_str() + 6);
  }
  return 0;
}

using Clock = std::chrono::steady_clock;
using Figures = std::map<std::string, std::vector<double>>;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One storm's figures for one client.
struct Storm {
  // CPU times are differences in milliseconds, `painted` is in milliseconds too, and `rss` is in
  // KiB. `files` is a set, so a file seen in many samples counts once.
  double cpu = 0;
  double server = 0;
  double painted = 0;  // X11: the last damage, from the first resize
  std::set<unsigned long> files;
  double rss = 0;
};

class X11Storm {
 public:
  X11Storm() : display_(XOpenDisplay(nullptr), XCloseDisplay) {
    if (!display_) throw std::runtime_error("cannot open $DISPLAY");
    int error = 0;
    // Sets damageEvent_ to the extension's first event number, which the server assigns; Blow
    // needs it to recognise a damage event.
    if (!XDamageQueryExtension(display_.get(), &damageEvent_, &error)) {
      throw std::runtime_error("the X server has no DAMAGE");
    }
    const std::string name = std::getenv("DISPLAY");
    servers_ = ProcessesOf({"openbox"}, "DISPLAY=" + name);
    // The server is the process at the other end of the connection.
    ucred peer{};
    socklen_t length = sizeof peer;
    // Peer credentials name a process only over a local socket. Over TCP there is no usable pid,
    // and the server's CPU could not be read from /proc.
    if (getsockopt(ConnectionNumber(display_.get()), SOL_SOCKET, SO_PEERCRED, &peer, &length) !=
            0 ||
        peer.pid <= 0) {
      throw std::runtime_error("the X server's process is not known: no local connection");
    }
    servers_.push_back(peer.pid);
  }

  // Starts `argv`, storms its first window, and measures. `again`: the
  // storm measured is a second one, begun and measured before the first
  // one's pages are given back, so that it costs what the sizes cost
  // without the memory they reach for.
  Storm Run(const std::vector<std::string>& argv, bool again = false) {
    startup::X11Watch watch;
    const startup::Milliseconds quiet{150};
    const startup::Milliseconds limit{5000};
    watch.Settle(quiet, limit);
    startup::Child child(argv);
    watch.FirstFrame(child, quiet, limit);
    const ::Window window = watch.ShownWindow();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::Display* display = display_.get();
    // Raw rectangles report damage as it happens. The other levels gather a region and stay silent
    // about damage already inside it until it is subtracted, which would hide later paints.
    const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    // The round trip makes sure that the damage object exists and that events sent before the
    // reply have arrived; Drain then drops them, so start-up paints are not taken for the storm's.
    XSync(display, False);
    Drain();

    Storm storm;
    // Until a second without damage: the sizes settled, the buffers
    // trimmed; or, before they are, a tenth of one.
    const double settled = again ? 0.1 : 1.0;
    // Warms the program up: the time returned is dropped, and the files seen are cleared below.
    // The CPU readings start after it, so they leave this first storm out.
    if (again) Blow(window, child.Pid(), settled, storm);
    const double cpu = CpuMs(child.Pid());
    const double server = CpuMs(servers_);
    storm.files.clear();
    storm.painted = Blow(window, child.Pid(), settled, storm);
    storm.cpu = CpuMs(child.Pid()) - cpu;
    storm.server = CpuMs(servers_) - server;
    // Has to come before Terminate, as the process's /proc entry goes with it.
    storm.rss = RssKib(child.Pid());
    XDamageDestroy(display, damage);
    XSync(display, False);
    child.Terminate();
    return storm;
  }

 private:
  // The sizes, in one burst, and the window's damage watched until
  // `settled` seconds pass without any: the last damage, from the first
  // resize.
  double Blow(::Window window, pid_t pid, double settled, Storm& storm) {
    ::Display* display = display_.get();
    const auto start = Clock::now();
    for (int i = 1; i <= kSizes; ++i)
      XResizeWindow(display, window, Asked(i).width, Asked(i).height);
    // Xlib has so far mostly buffered the requests; the flush sends what is left without waiting
    // for an answer, which keeps the sizes a burst.
    XFlush(display);
    double last = 0;
    auto quietSince = Clock::now();
    // Each damage event restarts the quiet time, but the result is the moment of the last one.
    // With `settled` at 1.0 and the last damage at 420 ms, the loop ends near 1420 ms and returns
    // 420. Without any damage it returns 0.
    while (std::chrono::duration<double>(Clock::now() - quietSince).count() < settled) {
      // A sample shows just what is mapped at that moment, so one is taken on each pass to catch
      // buffers that the program soon replaces.
      const PixelMemory memory = PixelFilesOf(pid);
      storm.files.insert(memory.files.begin(), memory.files.end());
      pollfd watchFd{ConnectionNumber(display), POLLIN, 0};
      // Polls only when Xlib's own queue is empty, since events already read from the socket would
      // not wake poll. The 2 ms limit keeps the sampling going and lets the quiet time run out.
      if (XPending(display) == 0) poll(&watchFd, 1, 2);
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == damageEvent_ + XDamageNotify) {
          last = MsSince(start);
          quietSince = Clock::now();
        }
      }
    }
    return last;
  }

  void Drain() {
    while (XPending(display_.get()) > 0) {
      XEvent event;
      XNextEvent(display_.get(), &event);
    }
  }

  std::unique_ptr<::Display, int (*)(::Display*)> display_;
  int damageEvent_ = 0;
  std::vector<pid_t> servers_;
};

// Sway's IPC: one command at a time, each answered before the next.
class SwayIpc {
 public:
  SwayIpc() {
    const char* path = std::getenv("SWAYSOCK");
    if (path == nullptr) throw std::runtime_error("no $SWAYSOCK");
    sway_ = ProcessesOf({"sway"}, std::string("SWAYSOCK=") + path);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (fd_ < 0 || connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error(std::string("cannot reach sway at ") + path);
    }
  }
  // The object owns the socket; a copy would close the same descriptor a second time.
  SwayIpc(const SwayIpc&) = delete;
  SwayIpc& operator=(const SwayIpc&) = delete;
  ~SwayIpc() { close(fd_); }

  const std::vector<pid_t>& Pids() const { return sway_; }

  // Sends the six bytes "i3-ipc", the payload's length and the message type 0 (run a command),
  // both as 32-bit numbers in native byte order, then the command. A command of 20 bytes makes a
  // message of 34.
  void Command(const std::string& command) {
    std::string message = "i3-ipc";
    const std::uint32_t header[2] = {static_cast<std::uint32_t>(command.size()), 0};
    message.append(reinterpret_cast<const char*>(header), sizeof header);
    message += command;
    if (write(fd_, message.data(), message.size()) != static_cast<ssize_t>(message.size())) {
      throw std::runtime_error("sway's IPC took no command");
    }
    // The reply's header has the same layout, 6 + 4 + 4 bytes, with its length at offset 6. The
    // body is read to its end so that the next reply starts at a header.
    char head[14];
    Read(head, sizeof head);
    std::uint32_t length = 0;
    std::memcpy(&length, head + 6, sizeof length);
    std::string reply(length, '\0');
    Read(reply.data(), length);
  }

 private:
  // A stream socket may hand over less than was asked for, so this reads on until the count is
  // full. An end of stream or an error throws.
  void Read(char* to, std::size_t bytes) {
    while (bytes > 0) {
      const ssize_t got = read(fd_, to, bytes);
      if (got <= 0) throw std::runtime_error("sway's IPC ended");
      to += got;
      bytes -= static_cast<std::size_t>(got);
    }
  }

  int fd_ = -1;
  std::vector<pid_t> sway_;
};

// Waits until `pid` has used no CPU for a second, sampling its pixel
// memory meanwhile.
void SettleSampling(pid_t pid, Storm& storm) {
  double before = CpuMs(pid);
  auto still = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - still).count() < 1.0) {
    const PixelMemory memory = PixelFilesOf(pid);
    storm.files.insert(memory.files.begin(), memory.files.end());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double now = CpuMs(pid);
    // An exact comparison works here: if no thread has run, the same counters add up to the same
    // sum.
    if (now != before) {
      before = now;
      still = Clock::now();
    }
  }
}

// Its first buffer mapped, or, for a floor that keeps no mapping, half a
// second gone.
void Shown(pid_t pid, bool maps) {
  const auto start = Clock::now();
  // With `maps` the wait ends at the first pixel file, or throws after 5 s. Without it the files
  // are not looked at, and the 500 ms test is the way out.
  while (!maps || PixelFilesOf(pid).files.empty()) {
    if (!maps && MsSince(start) > 500) return;
    if (MsSince(start) > 5000) throw std::runtime_error("the program showed no buffer");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// With `storm` false this is a plain start that settles and is read, which RunSway uses for the
// memory of a fresh start.
Storm SwayRun(SwayIpc& sway, const std::vector<std::string>& argv, bool storm, bool maps = true) {
  startup::Child child(argv);
  Shown(child.Pid(), maps);
  const std::string window = "[pid=" + std::to_string(child.Pid()) + "] ";
  // A tiled window takes its size from the layout; a floating one can be given the width and
  // height asked for.
  sway.Command(window + "floating enable");
  Storm result;
  SettleSampling(child.Pid(), result);
  // Drops the buffers of the start and of the change to floating, so that the count covers the
  // storm alone.
  result.files.clear();
  const double cpu = CpuMs(child.Pid());
  const double server = CpuMs(sway.Pids());
  if (storm) {
    for (int i = 1; i <= kSizes; ++i) {
      sway.Command(window + "resize set width " + std::to_string(Asked(i).width) + " px height " +
                   std::to_string(Asked(i).height) + " px");
      const PixelMemory memory = PixelFilesOf(child.Pid());
      result.files.insert(memory.files.begin(), memory.files.end());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Waits for the work the last sizes left behind, which the CPU readings below should include.
    SettleSampling(child.Pid(), result);
  }
  result.cpu = CpuMs(child.Pid()) - cpu;
  result.server = CpuMs(sway.Pids()) - server;
  result.rss = RssKib(child.Pid());
  child.Terminate();
  return result;
}

std::vector<std::string> Demo(const char* backend, display::Size size) {
  return {VARNHOLT_DEMO,
          "--backend",
          backend,
          "--size",
          std::to_string(size.width) + "x" + std::to_string(size.height),
          "--show",
          "normal"};
}

// A fresh start at `size`: its resident memory once its first frames are
// done.
double FreshX11(display::Size size) {
  startup::X11Watch watch;
  watch.Settle(startup::Milliseconds{150}, startup::Milliseconds{5000});
  startup::Child child(Demo("x11", size));
  watch.FirstFrame(child, startup::Milliseconds{150}, startup::Milliseconds{5000});
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const double rss = RssKib(child.Pid());
  child.Terminate();
  return rss;
}

// The names built here must match those in the table in targets.cpp, such as
// "stormcost/x11/demo/cpu"; PrintRatios leaves out a row whose figure it can't find. `painted` is
// false for sway, where nothing sets that time.
void Note(Figures& figures, const std::string& prefix, const Storm& storm, bool painted) {
  figures[prefix + "/cpu"].push_back(storm.cpu);
  figures[prefix + "/server"].push_back(storm.server);
  figures[prefix + "/allocations"].push_back(static_cast<double>(storm.files.size()));
  if (painted) figures[prefix + "/painted"].push_back(storm.painted);
}

void Print(const Figures& figures) {
  Results results;
  for (const auto& [name, samples] : figures) {
    const Result r = Summarise(samples);
    results[name] = r;
    std::printf("  %-36s median %9.1f  (min %.1f, max %.1f, n %zu)\n", name.c_str(), r.median,
                r.min, r.max, samples.size());
  }
  PrintRatios(results, stdout);
}

void RunX11(int rounds) {
  X11Storm storm;
  Figures figures;
  const display::Size last = Asked(kSizes);
  for (int round = 0; round < rounds; ++round) {
    // The clients take turns within a round, so a slow drift in the machine's speed falls on all
    // of them rather than on one.
    const Storm demo = storm.Run(Demo("x11", kFirst));
    Note(figures, "stormcost/x11/demo", demo, true);
    figures["stormcost/x11/demo/rss_after"].push_back(demo.rss);
    Note(figures, "stormcost/x11/demo_again", storm.Run(Demo("x11", kFirst), true), true);
    Note(figures, "stormcost/x11/floor", storm.Run({VARNHOLT_X11_FLOOR}), true);
    Note(figures, "stormcost/x11/xlogo",
         storm.Run({"xlogo", "-geometry",
                    std::to_string(kFirst.width) + "x" + std::to_string(kFirst.height)}),
         true);
    // Starts at 600x500, where the storm ends, so that rss_after and rss_fresh compare memory for
    // the same window size.
    figures["stormcost/x11/demo/rss_fresh"].push_back(FreshX11(last));
  }
  std::printf("x11 storm cost: %d sizes in a burst of XResizeWindow, %d rounds (ms, KiB)\n", kSizes,
              rounds);
  Print(figures);
}

void RunSway(int rounds) {
  SwayIpc sway;
  Figures figures;
  for (int round = 0; round < rounds; ++round) {
    const Storm demo = SwayRun(sway, Demo("wayland", kFirst), true);
    Note(figures, "stormcost/sway/demo", demo, false);
    figures["stormcost/sway/demo/rss_after"].push_back(demo.rss);
    // The floor keeps no buffer mapped, so `maps` is false and Shown waits a fixed time instead.
    Note(figures, "stormcost/sway/floor",
         SwayRun(sway, {VARNHOLT_WAYLAND_FLOOR, "640x480"}, true, false), false);
    // Where the storm left it: floating at the last size asked.
    const Storm fresh = SwayRun(sway, Demo("wayland", Asked(kSizes)), false);
    figures["stormcost/sway/demo/rss_fresh"].push_back(fresh.rss);
  }
  std::printf("sway storm cost: %d `resize set` commands 5 ms apart, %d rounds (ms, KiB)\n", kSizes,
              rounds);
  Print(figures);
}

}  // namespace

int StormCost(int argc, char** argv) {
  // argv[0] is the kind of storm here, not the program's name.
  const std::string kind = argc >= 1 ? argv[0] : "";
  int rounds = 10;
  if (argc == 3 && std::string(argv[1]) == "--rounds") {
    char* end = nullptr;
    const long n = std::strtol(argv[2], &end, 10);
    // 0 marks a bad count and leads to the usage text. "10x" stops at the x, an empty argument
    // gives 0, and a number too large for long is clamped by strtol and so exceeds 1000.
    rounds = *end == '\0' && n >= 1 && n <= 1000 ? static_cast<int>(n) : 0;
  } else if (argc != 1) {
    rounds = 0;
  }
  if ((kind != "x11" && kind != "sway") || rounds == 0) {
    std::fputs("usage: varnholt-bench --storm-cost x11|sway [--rounds N]\n", stderr);
    return 2;
  }
  try {
    if (kind == "x11") {
      RunX11(rounds);
    } else {
      RunSway(rounds);
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "varnholt-bench: --storm-cost: %s\n", e.what());
    return 1;
  }
}

}  // namespace bench
