/*
 * Runs the program with its screenshot aimed at different kinds of path and checks what becomes of
 * each. A table row prepares a scratch directory, names the path and states the exit code, the
 * error, the path's kind, mode and owner afterwards, and where the PNG must turn up; one
 * parameterised test carries all rows through the same steps. Two further tests cover a pipe with
 * no reader and a termination signal during the write. Preparation has to come before the run, and
 * a FIFO's reader is finished after it.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "figures.h"
#include "png_reader.h"
#include "read_file.h"
#include "run_program.h"
#include "scratch_dir.h"
#include "special_files.h"

namespace {

// The path, a closing quote, a colon and the reason follow.
constexpr const char* kShotError = "varnholt-demo: cannot write screenshot '";

// Another user's, where this process may give a file away.
uid_t OtherUser() {
  // Only root may give files away. Otherwise this is the process's own id, so the chown in File
  // changes nothing and the row can still run.
  return ::geteuid() == 0 ? 65534 : ::geteuid();
}

// What a path is, as lstat sees it.
enum class Is { kNothing, kFile, kLink, kFifo, kCharDevice, kDirectory, kSocket };

Is WhatIs(const std::string& path) {
  struct stat status {};
  // lstat does not follow links, so a link is reported as kLink whatever it leads to, even when it
  // dangles. Any failure counts as nothing there.
  if (::lstat(path.c_str(), &status) != 0) return Is::kNothing;
  if (S_ISREG(status.st_mode)) return Is::kFile;
  if (S_ISLNK(status.st_mode)) return Is::kLink;
  if (S_ISFIFO(status.st_mode)) return Is::kFifo;
  if (S_ISCHR(status.st_mode)) return Is::kCharDevice;
  if (S_ISDIR(status.st_mode)) return Is::kDirectory;
  if (S_ISSOCK(status.st_mode)) return Is::kSocket;
  return Is::kNothing;
}

// What a row makes before the run, and reads while it runs.
struct Scene {
  // Declared before the reader, so it is destroyed after it and the FIFO's directory outlasts the
  // reader.
  ScratchDir dir;
  std::unique_ptr<FifoReader> reader;
};

// Where a row's PNG is due.
constexpr const char* kNoPng = "";
// This and the next are markers for Target::png, compared by content, not names of files.
constexpr const char* kStandardOutput = "<standard output>";
constexpr const char* kFifoReader = "<the FIFO's reader>";

struct Target {
  std::string name;
  // Runs inside the test, not when the table is built.
  std::function<void(Scene&)> make;  // may skip the test where the machine forbids it
  std::string path;                  // in the scratch directory, or "-"
  int exitCode;
  std::string reason;          // the error line's, for exit 1
  Is after;                    // what `path` is after the run
  std::optional<mode_t> mode;  // and the permission bits it leads to
  std::optional<uid_t> owner;  // and their owner and group
  std::string png;             // a name in the scratch directory, or one of the above
};

// GoogleTest finds this by its name and shows the row's name in messages instead of the struct's
// bytes.
void PrintTo(const Target& target, std::ostream* out) {
  *out << target.name;
}

void Nothing(Scene&) {}

void File(Scene& scene, const std::string& name, mode_t mode, uid_t owner) {
  WriteBytes(scene.dir / name, "an older screenshot");
  // Set explicitly, so that the umask has no say in the mode the row expects to find again.
  EXPECT_EQ(::chmod((scene.dir / name).c_str(), mode), 0);
  EXPECT_EQ(::chown((scene.dir / name).c_str(), owner, owner), 0);
}

void Link(Scene& scene, const std::string& name, const std::string& to) {
  // `to` is stored as given, and a relative one is resolved from the link's own directory, not
  // from the scratch directory's top.
  std::filesystem::create_symlink(to, scene.dir / name);
}

void Fifo(Scene& scene, const std::string& name) {
  EXPECT_EQ(::mkfifo((scene.dir / name).c_str(), 0600), 0);
  // The reader has to be there before the run: opening a FIFO for writing normally blocks until
  // some process opens it for reading.
  scene.reader = std::make_unique<FifoReader>(scene.dir / name);
}

void CharDevice(Scene& scene, const std::string& name, unsigned major, unsigned minor) {
  // GTEST_SKIP returns from this function only, so the test body has to ask IsSkipped itself.
  if (!MakeCharDevice(scene.dir / name, major, minor)) GTEST_SKIP() << "mknod is not permitted";
}

std::vector<Target> Targets() {
  // Expected where the run creates the file itself: at a free path and at the end of a dangling
  // link.
  const mode_t created = NewFileMode();
  // The rows capture these ids by value because their functions run after Targets has returned.
  const uid_t other = OtherUser();
  const uid_t me = ::geteuid();
  return {
      {"Nothing", Nothing, "shot.png", 0, "", Is::kFile, created, std::nullopt, "shot.png"},
      {"AnotherUsersPrivateFile", [other](Scene& s) { File(s, "shot.png", 0600, other); },
       "shot.png", 0, "", Is::kFile, 0600, other, "shot.png"},
      {"LinkToAFile",
       [me](Scene& s) {
         File(s, "target.png", 0640, me);
         Link(s, "shot.png", "target.png");
       },
       "shot.png", 0, "", Is::kLink, 0640, me, "target.png"},
      {"ChainOfLinksThroughADirectory",
       [me](Scene& s) {
         std::filesystem::create_directory(s.dir / "sub");
         File(s, "target.png", 0600, me);
         // From inside sub, ../target.png is the file in the scratch directory, so shot.png leads
         // to sub/mid and on to target.png. The row expects the first link to stay a link and the
         // PNG to be in the last file.
         Link(s, "sub/mid", "../target.png");
         Link(s, "shot.png", "sub/mid");
       },
       "shot.png", 0, "", Is::kLink, 0600, me, "target.png"},
      {"DanglingLink", [](Scene& s) { Link(s, "shot.png", "made.png"); }, "shot.png", 0, "",
       Is::kLink, created, std::nullopt, "made.png"},
      {"Fifo", [](Scene& s) { Fifo(s, "shot.fifo"); }, "shot.fifo", 0, "", Is::kFifo, 0600,
       std::nullopt, kFifoReader},
      {"LinkToAFifo",
       [](Scene& s) {
         Fifo(s, "shot.fifo");
         Link(s, "shot.png", "shot.fifo");
       },
       "shot.png", 0, "", Is::kLink, 0600, std::nullopt, kFifoReader},
      {"NullDevice", [](Scene& s) { CharDevice(s, "null", 1, 3); }, "null", 0, "", Is::kCharDevice,
       0666, std::nullopt, kNoPng},
      {"FullDevice", [](Scene& s) { CharDevice(s, "full", 1, 7); }, "full", 1,
       std::strerror(ENOSPC), Is::kCharDevice, 0666, std::nullopt, kNoPng},
      {"StandardOutput", Nothing, "-", 0, "", Is::kNothing, std::nullopt, std::nullopt,
       kStandardOutput},
      {"Directory", [](Scene& s) { std::filesystem::create_directory(s.dir / "shot.png"); },
       "shot.png", 1, std::strerror(EISDIR), Is::kDirectory, std::nullopt, std::nullopt, kNoPng},
      {"Socket", [](Scene& s) { MakeSocket(s.dir / "shot.sock"); }, "shot.sock", 1,
       "a socket, not a regular file, a FIFO or a character device", Is::kSocket, std::nullopt,
       std::nullopt, kNoPng},
  };
}

class ScreenshotTarget : public testing::TestWithParam<Target> {};

TEST_P(ScreenshotTarget, IsWrittenOrRefusedAsItsKindAsks) {
  const Target& target = GetParam();
  Scene scene;
  target.make(scene);
  // Reached after a skip in make as well; without this the run would go ahead with no device in
  // place.
  if (IsSkipped()) return;
  // "-" is checked where the run would make a file of that name.
  const std::string path = target.path == "-" ? "-" : scene.dir / target.path;
  const Outcome run = RunProgram({"--offscreen", "--screenshot", path});
  // Collected after the run has ended, for rows that made a FIFO; it is decoded below as the PNG.
  const std::string fromFifo = scene.reader ? scene.reader->Finish() : "";

  EXPECT_EQ(run.exitCode, target.exitCode) << run.err;
  if (target.exitCode == 0) {
    EXPECT_EQ(run.err, "");
  } else {
    // The whole error output must be this one line, with the path as it was given on the command
    // line.
    EXPECT_EQ(Lines(run.err), std::vector<std::string>{kShotError + path + "': " + target.reason});
  }
  EXPECT_EQ(WhatIs(path), target.after);
  struct stat status {};
  // stat follows links, unlike WhatIs, so for a link the mode and owner checked are those of the
  // file it leads to. LinkToAFile, for one, expects kLink together with the target's 0640.
  if (target.mode || target.owner) {
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
  }
  if (target.mode) {
    EXPECT_EQ(status.st_mode & 07777, *target.mode);
  }
  if (target.owner) {
    EXPECT_EQ(status.st_uid, *target.owner);
    EXPECT_EQ(status.st_gid, *target.owner);
  }

  if (target.png != kNoPng) {
    // Taken from where the row says the PNG is due, which for a link is the target's name and not
    // the path given to the run.
    const std::string bytes = target.png == kStandardOutput ? run.out
                              : target.png == kFifoReader   ? fromFifo
                                                            : ReadFile(scene.dir / target.png);
    const PngImage image = DecodePng(bytes);
    EXPECT_EQ(image.width, 768);
    EXPECT_EQ(image.height, 576);
    EXPECT_EQ(image.pixels, expected::Render(768, 576, expected::Figures(96)));
  }
  if (target.png != kStandardOutput) {
    // A picture sent to a file, FIFO or device must not leak into standard output, and refused
    // runs must keep it empty too.
    EXPECT_EQ(run.out, "");
  }
  // Holds for refused targets as well as written ones.
  for (const std::string& entry : scene.dir.Entries()) {
    EXPECT_EQ(entry.find(".tmp"), std::string::npos) << entry << " was left";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScreenshotTarget, testing::ValuesIn(Targets()),
                         [](const testing::TestParamInfo<Target>& info) {
                           // These become part of the test names, so a row's name must be unique
                           // and made of letters, digits and underscores.
                           return info.param.name;
                         });

// A reader that has gone is a failed write, not a death by SIGPIPE.
TEST(ScreenshotTarget, StandardOutputIntoAClosedPipeIsExitOneWithOneLine) {
  // With the read end closed before the run starts, no reader is left and the program's write
  // fails with EPIPE.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const Outcome run = RunProgram({"--offscreen", "--screenshot", "-"}, {.out = ends[1]});
  ::close(ends[1]);
  // A death by SIGPIPE would show here as a signal, and as exit code 128 + 13 = 141 instead of 1.
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Lines(run.err),
            std::vector<std::string>{std::string(kShotError) + "-': " + std::strerror(EPIPE)});
}

// SIGTERM while a large screenshot is being written: the run ends by the
// signal, and neither the temporary file nor a screenshot is left.
TEST(ScreenshotTarget, ATerminationSignalRemovesTheTemporaryFile) {
  ScratchDir dir;
  // 16384 x 16384 is 268,435,456 pixels, enough to keep the write going while the loop below polls
  // for the temporary file.
  ProgramRun run({"--offscreen", "--size", "16384x16384", "--screenshot", dir / "shot.png"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool seen = false;
  bool done = false;  // the screenshot was in place before its temporary file was seen
  while (!seen && !done && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::error_code vanished;
    for (const auto& entry : std::filesystem::directory_iterator(dir / ".", vanished)) {
      const std::string name = entry.path().filename().string();
      // A prefix match, since more may follow .tmp in the name; the finished screenshot must match
      // exactly.
      seen = seen || name.starts_with("shot.png.tmp");
      done = done || name == "shot.png";
    }
  }
  // Also fails when the screenshot was finished first, as the signal would then come too late to
  // test anything.
  ASSERT_TRUE(seen) << "no temporary file appeared";
  ASSERT_EQ(::kill(run.Pid(), SIGTERM), 0);
  // Waits for the run to end, so the directory is listed only after the program has had its chance
  // to clean up.
  const Outcome outcome = run.Finish();
  EXPECT_EQ(outcome.signal, SIGTERM) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{});
}

}  // namespace
