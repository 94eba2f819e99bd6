// The process entry of a page. Start-up runs in main, which then returns:
// a page cannot wait, so the run lives on and takes what each of the page's
// events brought, until the quit message or a failure ends it. Its exit
// status is then the root element's data-exit-status.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/line.h"
#include "command_line.h"
#include "display/web.h"
#include "framework/session.h"
#include "framework/win_app.h"
#include "query_arguments.h"
#include "report.h"

// clang-format off
EM_JS(int, varnholt_query_size, (), {
  return lengthBytesUTF8(location.search) + 1;
});

EM_JS(void, varnholt_query, (char* out, int size), {
  stringToUTF8(location.search, out, size);
});

EM_JS(void, varnholt_set_exit_status, (int status), {
  document.documentElement.setAttribute('data-exit-status', String(status));
});
// clang-format on

namespace {

struct PageRun {
  CWinApp& app;
  framework::Session session;
};

// The page's one run, while it lasts.
std::unique_ptr<PageRun>& TheRun() {
  static std::unique_ptr<PageRun> run;
  return run;
}

void End(int status) {
  TheRun().reset();
  std::fflush(stdout);
  std::fflush(stderr);
  varnholt_set_exit_status(status);
}

// After start-up and after each of the page's events.
void TakeWaiting() {
  CWinApp& app = TheRun()->app;
  int status = 1;
  try {
    if (app.PumpWaitingMessages()) return;
    status = app.ExitInstance();
  } catch (const std::exception& e) {
    framework::Report(e);
  }
  End(status);
}

std::string Query() {
  std::string query(static_cast<std::size_t>(varnholt_query_size()), '\0');
  varnholt_query(query.data(), static_cast<int>(query.size()));
  query.resize(query.find('\0'));
  return query;
}

// The exit status of a run that ended at once; none while it lives on.
std::optional<int> Start() {
  const std::vector<std::string> args = framework::QueryArguments(Query());
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const auto parsed = framework::ParseCommandLine(argv, framework::Host::kPage);
  if (const auto* exit = std::get_if<framework::Exit>(&parsed)) {
    std::fputs(exit->out.c_str(), stdout);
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
    // The trace is the console's log; standard error, the page's too, is
    // for what went wrong.
    TheRun().reset(
        new PageRun{*app, framework::Session(user::SessionOptions{.display = config.display,
                                                                  .objectQuota = config.objectQuota,
                                                                  .trace = config.trace,
                                                                  .traceTo = stdout})});
    display::OnPageEvent(TheRun()->session.Display(), TakeWaiting);
    if (!framework::StartApplication(*app, config.show)) {
      const int status = app->ExitInstance();
      TheRun().reset();
      return status;
    }
  } catch (const std::exception& e) {
    framework::Report(e);
    TheRun().reset();
    return 1;
  }
  TakeWaiting();
  return std::nullopt;
}

}  // namespace

int main() {
  const std::optional<int> status = Start();
  if (!status) return 0;
  End(*status);
  return *status;
}
