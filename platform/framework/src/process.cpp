#include "framework/process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <span>
#include <string>
#include <variant>

#include "base/line.h"
#include "command_line.h"
#include "framework/session.h"
#include "framework/win_app.h"
#include "report.h"

namespace {

// Standard output may be a full disk or a pipe nobody reads.
bool Print(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return true;
  const int error = errno != 0 ? errno : EIO;
  base::WriteLine(std::string("cannot write to standard output: ") + std::strerror(error));
  return false;
}

}  // namespace

int RunProcess(int argc, char** argv) {
  // A closed pipe, a lost server or a file grown past its size limit is a
  // failure to report (EPIPE, EFBIG), not a signal to die of without a word.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  const auto args = std::span<const char* const>(argv, static_cast<std::size_t>(argc)).subspan(1);
  const auto parsed = framework::ParseCommandLine(args);
  if (const auto* exit = std::get_if<framework::Exit>(&parsed)) {
    if (!exit->out.empty() && !Print(exit->out)) return 1;
    std::fputs(exit->err.c_str(), stderr);
    return exit->code;
  }
  const auto& config = std::get<framework::Config>(parsed);
  CWinApp* app = CurrentApp();
  if (!app) {
    base::WriteLine("no application object");
    return 1;
  }
  try {
    framework::Session session(user::SessionOptions{.display = config.display,
                                                    .objectQuota = config.objectQuota,
                                                    .trace = config.trace,
                                                    .screenshot = config.screenshot});
    if (!framework::StartApplication(*app, config.show)) return app->ExitInstance();
    return app->Run();
  } catch (const std::exception& e) {
    framework::Report(e);
    return 1;
  }
}
