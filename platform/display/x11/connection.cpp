#include "connection.h"

#include <poll.h>
#include <sys/socket.h>

#include <bit>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <iterator>
#include <string>

#include "base/library_output.h"
#include "base/printable.h"
#include "connect_deadline.h"
#include "display/display.h"
#include "error_trap.h"
#include "no_display.h"
#include "set_up_io_handler.h"
#include "visual.h"
#include "xlib.h"

namespace display::x11 {
namespace {

std::string ChooseName(const std::string& name) {
  if (!name.empty()) return name;
  const char* env = std::getenv("DISPLAY");
  if (env == nullptr || *env == '\0') {
    throw Error("no display: $DISPLAY is not set" + std::string(kNoDisplayHint));
  }
  return env;
}

Atoms InternAtoms(::Display* display) {
  const char* names[] = {
      "WM_PROTOCOLS",
      "WM_DELETE_WINDOW",
      "_NET_WM_PING",
      "_NET_WM_NAME",
      "_NET_WM_ICON_NAME",
      "UTF8_STRING",
      "_NET_WM_PID",
      "_NET_WM_WINDOW_TYPE",
      "_NET_WM_WINDOW_TYPE_NORMAL",
      "_NET_WM_STATE",
      "_NET_WM_STATE_MAXIMIZED_VERT",
      "_NET_WM_STATE_MAXIMIZED_HORZ",
      "_NET_WM_ICON",
  };
  ::Atom atoms[std::size(names)] = {};
  // One round trip for all of them.
  XInternAtoms(display, const_cast<char**>(names), std::size(names), False, atoms);
  return Atoms{
      .wmProtocols = atoms[0],
      .wmDeleteWindow = atoms[1],
      .netWmPing = atoms[2],
      .netWmName = atoms[3],
      .netWmIconName = atoms[4],
      .utf8String = atoms[5],
      .netWmPid = atoms[6],
      .netWmWindowType = atoms[7],
      .netWmWindowTypeNormal = atoms[8],
      .netWmState = atoms[9],
      .netWmStateMaximizedVert = atoms[10],
      .netWmStateMaximizedHorz = atoms[11],
      .netWmIcon = atoms[12],
  };
}

// A server elsewhere cannot see our segments, whatever it says it supports.
bool IsLocal(::Display* display) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return false;
  return address.ss_family == AF_UNIX;
}

bool CanShareMemory(::Display* display) {
  const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return XShmQueryExtension(display) && IsLocal(display) && ImageByteOrder(display) == hostOrder;
}

void UseLocaleForText() {
  std::setlocale(LC_CTYPE, "");
  if (!XSupportsLocale()) std::setlocale(LC_CTYPE, "C");
}

}  // namespace

// The deadline covers the first round trips too, so that a server that
// answers the set-up and then falls silent cannot hold the run either.
Connection::Connection(const std::string& name) {
  const std::string target = ChooseName(name);
  name_ = base::Printable(target);
  UseLocaleForText();
  ErrorTrap::InstallHandlers();
  ConnectDeadline deadline(kSetUpDeadline);
  std::string said;
  try {
    base::LibraryOutput output;
    {
      const SetUpIoHandler ioHandler(output, deadline, name_);
      display_.reset(XOpenDisplay(target.c_str()));
    }
    said = output.Said();
    if (display_) SetUp();
  } catch (const Error&) {
    if (!deadline.Met()) throw TooLate();
    throw;
  }
  if (!deadline.Met()) throw TooLate();
  if (!display_) {
    const std::string refused = said.empty() ? "" : ": the server refused the connection: " + said;
    throw Error("cannot open display '" + name_ + "'" + refused + std::string(kNoDisplayHint));
  }
}

Error Connection::TooLate() const {
  return Error(DidNotAnswer(name_, kSetUpDeadline));
}

void Connection::SetUp() {
  XSetIOErrorExitHandler(Get(), &Connection::OnIoError, this);
  screen_ = DefaultScreen(Get());
  auto visual = FindVisual(Get(), screen_);
  if (!visual) {
    throw Error("display '" + name_ +
                "' has neither a TrueColor visual nor an 8-bit colour-mapped one");
  }
  visual_ = *visual;
  if (visual_.visual == DefaultVisual(Get(), screen_)) {
    colormap_ = DefaultColormap(Get(), screen_);
  } else {
    colormap_ = XCreateColormap(Get(), Root(), visual_.visual, AllocNone);
    ownsColormap_ = true;
  }
  atoms_ = InternAtoms(Get());
  sharesMemory_ = CanShareMemory(Get());
}

Connection::~Connection() {
  if (ownsColormap_ && !lost_) XFreeColormap(Get(), colormap_);
}

::Window Connection::Root() const {
  return RootWindow(Get(), screen_);
}

void Connection::ThrowIfLost() {
  if (lost_) ThrowLost();
}

void Connection::WaitForInput() {
  pollfd watch{ConnectionNumber(Get()), POLLIN, 0};
  while (poll(&watch, 1, -1) < 0) {
    if (errno != EINTR) ThrowLost();
  }
  // Readable may mean the end: Xlib would then call its exit handler.
  char byte = 0;
  ssize_t got = 0;
  do {
    got = recv(watch.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  } while (got < 0 && errno == EINTR);
  if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) ThrowLost();
}

void Connection::ThrowLost() {
  lost_ = true;
  throw Error("lost the connection to display '" + name_ + "'");
}

// Called by Xlib after a read or write failed. Returning, rather than
// exiting, leaves every later call a no-op, so the loss is reported by the
// next Dispatch and the run unwinds as usual.
void Connection::OnIoError(::Display*, void* self) {
  static_cast<Connection*>(self)->lost_ = true;
}

}  // namespace display::x11
