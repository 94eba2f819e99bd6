/*
 * Calls RunProcess inside the test's own process and checks its exit code and what it leaves on
 * standard error. RunEntry builds the arguments and captures the output; once the command line is
 * accepted, CTestApp::InitInstance either throws through g_initFails or makes a window object with
 * no window behind it. The counters and g_initFails outlast a test, so what one test leaves in
 * them is seen by the next.
 */
#include <gtest/gtest.h>

#include <framework.h>

#include <exception>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/process.h"

namespace {

int g_windowsAlive = 0;
int g_initCalls = 0;
std::function<void()> g_initFails;  // throws, when set

// A frame whose window cannot be made: its class was never registered.
class CUnmadeWindow : public CFrameWnd {
 public:
  // Create's result is dropped, so the object lives on without a window, and the count shows
  // whether it gets deleted.
  CUnmadeWindow() {
    ++g_windowsAlive;
    Create("NoSuchClass", "never shown");
  }
  ~CUnmadeWindow() override { --g_windowsAlive; }
};

class CTestApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    ++g_initCalls;
    if (g_initFails) g_initFails();
    m_pMainWnd = new CUnmadeWindow;
    return TRUE;
  }
};

CTestApp theTestApp;

int RunEntry(std::vector<std::string> args, std::string* err) {
  std::vector<char*> argv;
  // The pointers lead into args, which must stay unchanged until RunProcess returns.
  for (auto& arg : args) argv.push_back(arg.data());
  testing::internal::CaptureStderr();
  const int code = RunProcess(static_cast<int>(argv.size()), argv.data());
  *err = testing::internal::GetCapturedStderr();
  return code;
}

TEST(ProcessEntry, AMainWindowThatWasNotMadeEndsTheRunWithOneAndOneLine) {
  std::string err;
  EXPECT_EQ(RunEntry({"varnholt-demo", "--offscreen"}, &err), 1);
  EXPECT_EQ(err, "varnholt-demo: the main window could not be created\n");
  EXPECT_EQ(g_windowsAlive, 0) << "the platform deletes the main window object, made or not";
  EXPECT_EQ(CurrentApp()->m_pMainWnd, nullptr);
}

TEST(ProcessEntry, ABadCommandLineNeverReachesTheApplication) {
  std::string err;
  const int before = g_initCalls;
  EXPECT_EQ(RunEntry({"varnholt-demo", "--dpi", "7"}, &err), 2);
  EXPECT_EQ(g_initCalls, before);
  EXPECT_NE(err.find("Try 'varnholt-demo --help'."), std::string::npos);
}

// Whatever ends a run, and whoever wrote its words, the line is one
// printable line; running out of memory reads the same wherever it happens.
TEST(ProcessEntry, AFailureEndsTheRunWithOneAndOnePrintableLine) {
  // In the second case each byte outside printable ASCII comes out as four characters: 0x1b
  // becomes a backslash followed by x1b.
  struct Case {
    std::function<void()> fail;
    std::string line;
  } cases[] = {
      {[] { throw std::bad_alloc(); }, "out of memory"},
      {[] { throw std::runtime_error("cannot \x1b]0;x\x07 \xc2\x9b\xe2\x80\xa8\xff"); },
       "cannot \\x1b]0;x\\x07 \\xc2\\x9b\\xe2\\x80\\xa8\\xff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    g_initFails = c.fail;
    std::string err;
    EXPECT_EQ(RunEntry({"varnholt-demo", "--offscreen"}, &err), 1);
    // Cleared so that later runs get past InitInstance again.
    g_initFails = nullptr;
    EXPECT_EQ(err, "varnholt-demo: " + c.line + "\n");
  }
}

}  // namespace
