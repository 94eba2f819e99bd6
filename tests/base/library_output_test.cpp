// What a library writes to fd 2 is caught, never shown; what the program
// writes between two catches still reaches the real fd 2.
#include "base/library_output.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

std::size_t OpenDescriptors() {
  std::size_t open = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++open;
  }
  return open;
}

void Say(const std::string& text) {
  ASSERT_EQ(write(STDERR_FILENO, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

// The test's own fd 2 is a file of its own, to read what got through.
class LibraryOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    real_ = memfd_create("library-output-test", MFD_CLOEXEC);
    saved_ = dup(STDERR_FILENO);
    ASSERT_GE(dup2(real_, STDERR_FILENO), 0);
  }
  void TearDown() override {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(real_);
  }
  std::string Shown() const {
    char text[256] = {};
    const ssize_t got = pread(real_, text, sizeof text - 1, 0);
    return got > 0 ? std::string(text, static_cast<std::size_t>(got)) : std::string();
  }

  int real_ = -1;
  int saved_ = -1;
};

TEST_F(LibraryOutputTest, CatchesEachTimeAfreshAndGivesFd2Back) {
  base::LibraryOutput output;
  Say("first words\n");
  output.Restore();
  Say("ours\n");
  EXPECT_EQ(output.Said(), "first words");

  const std::size_t open = OpenDescriptors();
  for (int turn = 0; turn < 100; ++turn) {
    const base::CaughtOutput caught(output);
    if (turn == 57) Say("turn 57 went wrong\n");
  }
  EXPECT_EQ(output.Said(), "") << "what was said is gone at the next catch";
  EXPECT_EQ(OpenDescriptors(), open) << "a catch makes no file of its own";

  output.Catch();
  Say("last words");
  output.Restore();
  EXPECT_EQ(output.Said(), "last words");
  EXPECT_EQ(Shown(), "ours\n");
}

TEST_F(LibraryOutputTest, AnExceptionGivesFd2Back) {
  base::LibraryOutput output;
  output.Restore();
  try {
    const base::CaughtOutput caught(output);
    Say("caught\n");
    throw std::runtime_error("gone");
  } catch (const std::runtime_error&) {
    Say("our line\n");
  }
  EXPECT_EQ(Shown(), "our line\n");
  EXPECT_EQ(output.Said(), "caught");
}

bool Asked(std::string_view line) {
  return line.starts_with("[asked] ");
}

// A person's debugging log goes on to the real fd 2 as the library wrote
// it, in order, when fd 2 is given back; the rest stays the program's.
TEST_F(LibraryOutputTest, GivesBackTheLinesAskedForAsWritten) {
  base::LibraryOutput output(&Asked);
  output.Restore();
  {
    const base::CaughtOutput caught(output);
    Say("[asked] one\n");
    Say("the library's own\n");
    Say("[asked] two \x1b[1m\n");
    Say("[asked] ");  // a line may come in pieces
    Say("three\n");
  }
  EXPECT_EQ(Shown(), "[asked] one\n[asked] two \x1b[1m\n[asked] three\n");
  EXPECT_EQ(output.Said(), "the library's own");
}

}  // namespace
