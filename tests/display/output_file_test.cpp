/*
 * Checks where an output path leads and how a file there is replaced. Found turns the result of
 * FindOutputTarget into a string, so that kinds, paths and errors fit in one table. The
 * replacement tests work on real files in a scratch directory; where the writer must give up root
 * or be killed by a signal, it runs in a forked child, and the parent judges it by its wait status
 * and by what is left in the directory. Cases that need root are passed over without it.
 */
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "display/display.h"
#include "display/png.h"
#include "display/surface.h"
#include "output_file.h"
#include "output_target.h"
#include "png_reader.h"
#include "read_file.h"
#include "scratch_dir.h"
#include "special_files.h"
#include "termination_signals.h"

namespace {

using display::FindOutputTarget;
using display::OutputFile;
using display::OutputTarget;

// Serves as both a user ID and a group ID.
constexpr uid_t kNobody = 65534;

// What FindOutputTarget makes of a path, in a word and a path or a reason.
std::string Found(const std::string& path) {
  // std::system_error is itself a std::runtime_error, so its handler has to come first, or errors
  // of the system would be reported as refusals.
  try {
    const OutputTarget target = FindOutputTarget(path);
    switch (target.kind) {
      case OutputTarget::Kind::kStandardOutput:
        return "standard output " + target.path;
      case OutputTarget::Kind::kStraight:
        return "straight " + target.path;
      case OutputTarget::Kind::kReplaced:
        return "replaced " + target.path;
    }
  } catch (const std::system_error& error) {
    return "error " + error.code().message();
  } catch (const std::runtime_error& error) {
    return std::string("refused ") + error.what();
  }
  // Reached only if kind holds none of the three values; no expected string equals it, so the case
  // fails.
  return "?";
}

TEST(FindOutputTargetTest, TellsEachKindAndFollowsLinksToTheLastName) {
  ScratchDir dir;
  WriteBytes(dir / "file", "a file");
  std::filesystem::create_directory(dir / "sub");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  MakeSocket(dir / "socket");
  for (const auto& [link, to] : std::initializer_list<std::pair<const char*, std::string>>{
           {"to-file", "file"},
           {"to-absolute", dir / "file"},
           {"sub/mid", "../file"},
           {"to-mid", "sub/mid"},
           {"dangling", "made.png"},
           {"dangling-in-sub", "sub/made.png"},
           {"to-fifo", "fifo"},
           {"to-sub", "sub"},
           {"loop-a", "loop-b"},
           {"loop-b", "loop-a"},
       }) {
    // A relative target is taken from the directory holding the link, so sub/mid with ../file
    // leads to the file beside sub. The targets need not exist, which lets the dangling and
    // looping links be made.
    std::filesystem::create_symlink(to, dir / link);
  }
  // A file with no name left to replace it under, reached through /proc.
  const int unlinked = ::open((dir / "gone").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(unlinked, 0);
  // The open descriptor keeps the file alive once its name is gone, so /proc/self/fd still leads
  // to it.
  ASSERT_EQ(::unlink((dir / "gone").c_str()), 0);

  const std::string refused = ", not a regular file, a FIFO or a character device";
  // For a file to be replaced the path is that of the last link's target, joined but not tidied:
  // to-mid gives sub/../file. A FIFO keeps the path as given, link and all. A missing directory is
  // no error at this stage.
  const struct {
    std::string path;
    std::string found;
  } cases[] = {
      {"-", "standard output -"},
      {dir / "new.png", "replaced " + dir / "new.png"},
      {dir / "file", "replaced " + dir / "file"},
      {dir / "to-file", "replaced " + dir / "file"},
      {dir / "to-absolute", "replaced " + dir / "file"},
      {dir / "to-mid", "replaced " + dir / "sub/../file"},
      {dir / "dangling", "replaced " + dir / "made.png"},
      {dir / "dangling-in-sub", "replaced " + dir / "sub/made.png"},
      {dir / "missing/shot.png", "replaced " + dir / "missing/shot.png"},
      {dir / "fifo", "straight " + dir / "fifo"},
      {dir / "to-fifo", "straight " + dir / "to-fifo"},
      {dir / "sub", "error " + std::string(std::strerror(EISDIR))},
      {dir / "sub/", "error " + std::string(std::strerror(EISDIR))},
      {dir / "to-sub", "error " + std::string(std::strerror(EISDIR))},
      {dir / "file/shot.png", "error " + std::string(std::strerror(ENOTDIR))},
      {dir / "loop-a", "error " + std::string(std::strerror(ELOOP))},
      {dir / "socket", "refused a socket" + refused},
      {"/proc/self/fd/" + std::to_string(unlinked),
       "refused the file it leads to has no name to be replaced under"},
  };
  for (const auto& c : cases) EXPECT_EQ(Found(c.path), c.found) << c.path;
  ::close(unlinked);
}

TEST(FindOutputTargetTest, WritesToACharacterDeviceAndRefusesABlockDevice) {
  ScratchDir dir;
  if (!MakeCharDevice(dir / "null", 1, 3)) GTEST_SKIP() << "mknod is not permitted";
  // Never opened: a node of its own for the first loop device.
  ASSERT_EQ(::mknod((dir / "block").c_str(), S_IFBLK | 0600, ::makedev(7, 0)), 0);
  EXPECT_EQ(Found(dir / "null"), "straight " + dir / "null");
  EXPECT_EQ(Found(dir / "block"),
            "refused a block device, not a regular file, a FIFO or a character device");
}

// A file replaced keeps what it had, as far as the process writing it may
// give it: its permission bits, owner and group; a set-ID bit whose ID
// could not be kept is dropped rather than handed to the writer.
TEST(AtomicReplacementTest, KeepsTheModeOwnerAndGroupItMay) {
  const bool root = ::geteuid() == 0;
  const uid_t me = ::geteuid();
  const gid_t myGroup = ::getegid();
  const struct {
    const char* name;
    bool needsRoot;
    mode_t mode;
    uid_t owner;
    gid_t group;
    bool asNobody;  // written by a process of uid and gid 65534, not root
    // Set-ID bits depend on the ID they would act for. Root's 06755 rewritten by nobody becomes
    // 0755, since the new file belongs to nobody. With 02664 the group can be kept, so the
    // set-group-ID bit stays although the owner changes.
    mode_t modeAfter;
    uid_t ownerAfter;
    gid_t groupAfter;
  } cases[] = {
      {"private", false, 0600, me, myGroup, false, 0600, me, myGroup},
      {"group-readable", false, 0640, me, myGroup, false, 0640, me, myGroup},
      {"another user's", true, 0600, kNobody, kNobody, false, 0600, kNobody, kNobody},
      {"set-ID, another user's", true, 06755, kNobody, kNobody, false, 06755, kNobody, kNobody},
      {"root's set-ID, by nobody", true, 06755, 0, 0, true, 0755, kNobody, kNobody},
      {"set-group-ID of nobody's group", true, 02664, 0, kNobody, true, 02664, kNobody, kNobody},
  };
  display::Bitmap pixels(2, 2, 0x00102030);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && !root) continue;
    ScratchDir dir;
    ASSERT_EQ(::chmod((dir / ".").c_str(), 0777), 0);  // nobody makes the temporary file here
    const std::string path = dir / "shot.png";
    WriteBytes(path, "an older screenshot");
    ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
    // The mode is set after the owner because chown may clear the set-ID bits.
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);

    // A child does the writing, since a process that gives up root for good could not go on to the
    // next case.
    const pid_t child = ::fork();
    if (child == 0) {
      // The order matters: once the user ID is dropped, the process may no longer change its
      // groups. Status 2 means the IDs could not be dropped, 1 that the write failed.
      if (c.asNobody &&
          (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
           ::setresuid(kNobody, kNobody, kNobody) != 0)) {
        ::_exit(2);
      }
      try {
        display::WritePng(pixels.View(), path);
      } catch (const display::Error&) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // The mask 07777 takes in the set-ID bits as well as the permissions.
    EXPECT_EQ(after.st_mode & 07777, c.modeAfter);
    EXPECT_EQ(after.st_uid, c.ownerAfter);
    EXPECT_EQ(after.st_gid, c.groupAfter);
    EXPECT_EQ(ReadPng(path).pixels, std::vector<std::uint32_t>(4, 0x00102030));
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"shot.png"});
  }
}

// What a signal's action is: the default, ignored, or a handler.
sighandler_t ActionOf(int signal) {
  // With a null new action, sigaction only reads the current one.
  struct sigaction action {};
  ::sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

// How a child that opens `path` for a screenshot, writes part of it and
// gets `signal` ends; `before` runs in the child first.
int EndOfChildSignalled(const std::string& path, int signal, const std::function<void()>& before) {
  const pid_t child = ::fork();
  if (child == 0) {
    // The default action of some signals dumps core; a limit of 0 keeps that from happening.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(signal, SIG_DFL);  // whatever the test runner had
    // Runs after the reset to the default, so that it can override it, and before OutputFile is
    // made, which decides by the action it finds.
    before();
    OutputFile file(path);
    std::fputs("part of a screenshot", file.Stream());
    // Pushes the bytes out of the stdio buffer, so the file is partly written when the signal
    // comes.
    std::fflush(file.Stream());
    ::raise(signal);
    // Reached when raise returns, as it does for an ignored signal; the write then finishes as
    // usual.
    file.Commit();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The raw wait status, for the caller to take apart with WIFEXITED and WIFSIGNALED.
  return status;
}

TEST(AtomicReplacementTest, ATerminationSignalRemovesTheTemporaryFileAndEndsTheProcess) {
  for (const int signal : display::kTerminationSignals) {
    SCOPED_TRACE(strsignal(signal));
    ScratchDir dir;
    WriteBytes(dir / "shot.png", "an older screenshot");
    const int status = EndOfChildSignalled(dir / "shot.png", signal, [] {});
    // The child must die of the same signal, not merely exit, so that whoever waits for it sees
    // the true cause.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"shot.png"});
    EXPECT_EQ(ReadFile(dir / "shot.png"), "an older screenshot");
  }
}

TEST(AtomicReplacementTest, AnIgnoredSignalStaysIgnored) {
  ScratchDir dir;
  const int status =
      EndOfChildSignalled(dir / "shot.png", SIGHUP, [] { ::signal(SIGHUP, SIG_IGN); });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // No such file existed before, so its content shows that the child got past the signal and
  // committed.
  EXPECT_EQ(ReadFile(dir / "shot.png"), "part of a screenshot");
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"shot.png"});
}

// The handlers stand only while a file is being written, and only in place
// of the default action: a signal ignored is left so.
TEST(AtomicReplacementTest, HandlesSignalsOnlyWhileItWrites) {
  ScratchDir dir;
  std::vector<sighandler_t> before;
  // Read rather than assumed to be the default, since a test runner may start the process with
  // some signals ignored.
  for (const int signal : display::kTerminationSignals) before.push_back(ActionOf(signal));
  const sighandler_t pipeBefore = ActionOf(SIGPIPE);
  {
    OutputFile file(dir / "shot.png");
    for (std::size_t i = 0; i < before.size(); ++i) {
      const sighandler_t during = ActionOf(display::kTerminationSignals[i]);
      if (before[i] == SIG_DFL) {
        EXPECT_NE(during, SIG_DFL) << i;
      } else {
        EXPECT_EQ(during, before[i]) << i;
      }
    }
    // With SIGPIPE ignored, writing to a pipe that has no reader fails with EPIPE instead of
    // ending the process.
    EXPECT_EQ(ActionOf(SIGPIPE), SIG_IGN);
    file.Commit();
  }
  // Looked at after both Commit and the destructor, so either of them may put the actions back.
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(ActionOf(display::kTerminationSignals[i]), before[i]) << i;
  }
  EXPECT_EQ(ActionOf(SIGPIPE), pipeBefore);
}

}  // namespace
