/*
 * Sets up a run's state and starts the application in it.
 */
#include "framework/session.h"

#include <stdexcept>

#include "framework/win_app.h"
#include "framework/wnd.h"
#include "state.h"

namespace framework {

Session::Session(const user::SessionOptions& options)
    : state_(std::make_unique<State>()), current_(*state_), user_(options) {}

Session::~Session() = default;

State* CurrentState() {
  return base::CurrentScope<State>::Get();
}

bool StartApplication(CWinApp& app, int nCmdShow) {
  // Set before InitInstance, which may want it for showing the window.
  app.m_nCmdShow = nCmdShow;
  // False is a quiet refusal for the caller to handle; success without a living main window throws
  // instead.
  if (!app.InitInstance()) return false;
  if (!app.m_pMainWnd || !::IsWindow(app.m_pMainWnd->GetSafeHwnd())) {
    // The platform owns the main window object, made or not.
    delete app.m_pMainWnd;
    app.m_pMainWnd = nullptr;
    throw std::runtime_error("the main window could not be created");
  }
  return true;
}

}  // namespace framework
