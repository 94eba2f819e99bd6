#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>
#include <vector>

#include "afx/process.h"

namespace {

int g_windowsAlive = 0;
int g_initCalls = 0;

// A frame whose window cannot be made: its class was never registered.
class CUnmadeWindow : public CFrameWnd {
 public:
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
    m_pMainWnd = new CUnmadeWindow;
    return TRUE;
  }
};

CTestApp theTestApp;

int RunEntry(std::vector<std::string> args, std::string* err) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  testing::internal::CaptureStderr();
  const int code = AfxWinMain(static_cast<int>(argv.size()), argv.data());
  *err = testing::internal::GetCapturedStderr();
  return code;
}

TEST(ProcessEntry, AMainWindowThatWasNotMadeEndsTheRunWithOneAndOneLine) {
  std::string err;
  EXPECT_EQ(RunEntry({"varnholt-demo", "--offscreen"}, &err), 1);
  EXPECT_EQ(err, "varnholt-demo: the main window could not be created\n");
  EXPECT_EQ(g_windowsAlive, 0) << "the platform deletes the main window object, made or not";
  EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);
}

TEST(ProcessEntry, ABadCommandLineNeverReachesTheApplication) {
  std::string err;
  const int before = g_initCalls;
  EXPECT_EQ(RunEntry({"varnholt-demo", "--dpi", "7"}, &err), 2);
  EXPECT_EQ(g_initCalls, before);
  EXPECT_NE(err.find("Try 'varnholt-demo --help'."), std::string::npos);
}

}  // namespace
