// What a library writes to fd 2 is caught, never shown; what the program
// writes between two catches still reaches the real fd 2.
#include "base/library_output.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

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

}  // namespace
