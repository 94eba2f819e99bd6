#include "afx/process.h"

#include <cstdio>
#include <exception>
#include <span>
#include <variant>

#include "afx/win_app.h"
#include "afx/wnd.h"
#include "command_line.h"
#include "gdi/surface_dc.h"
#include "trace/trace.h"
#include "user/session.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "varnholt-demo: %s\n", what);
}

// The run proper, within an open session.
int RunApplication(CWinApp& app) {
  if (!app.InitInstance()) return app.ExitInstance();
  if (!app.m_pMainWnd || !::IsWindow(app.m_pMainWnd->GetSafeHwnd())) {
    // The platform owns the main window object, made or not.
    delete app.m_pMainWnd;
    app.m_pMainWnd = nullptr;
    Fail("the main window could not be created");
    return 1;
  }
  return app.Run();
}

}  // namespace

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
    Fail("no application object");
    return 1;
  }
  trace::Enable(config.trace);
  gdi::SetObjectQuota(config.gdiQuota);
  app->m_nCmdShow = config.show;
  try {
    user::Session session(user::SessionOptions{config.display});
    return RunApplication(*app);
  } catch (const std::exception& e) {
    Fail(e.what());
    return 1;
  }
}
