#include "afx/process.h"

#include <cstdio>
#include <exception>
#include <span>
#include <variant>

#include "afx/session.h"
#include "afx/win_app.h"
#include "command_line.h"
#include "report.h"

int AfxWinMain(int argc, char** argv) {
  const auto args = std::span<const char* const>(argv, static_cast<std::size_t>(argc)).subspan(1);
  const auto parsed = afx::ParseCommandLine(args);
  if (const auto* exit = std::get_if<afx::Exit>(&parsed)) {
    std::fputs(exit->out.c_str(), stdout);
    std::fputs(exit->err.c_str(), stderr);
    return exit->code;
  }
  const auto& config = std::get<afx::Config>(parsed);
  CWinApp* app = AfxGetApp();
  if (!app) {
    afx::Report("no application object");
    return 1;
  }
  try {
    afx::Session session(user::SessionOptions{.display = config.display,
                                              .objectQuota = config.gdiQuota,
                                              .trace = config.trace,
                                              .screenshot = config.screenshot});
    if (!afx::StartApplication(*app, config.show)) return app->ExitInstance();
    return app->Run();
  } catch (const std::exception& e) {
    afx::Report(e.what());
    return 1;
  }
}
