/*
 * Writes the properties by which a window describes itself to the window manager, and asks for
 * changes of its maximised state. SetWindowProperties stores what does not depend on how the
 * window is shown; SetStartState then rewrites the hints and the state before a map. Once the
 * window is mapped, RequestMaximized sends a message instead of writing the property. Nothing here
 * flushes the connection, so that is left to the caller.
 */
#include "window_properties.h"

#include <unistd.h>

#include <vector>

#include "base/identity.h"
#include "xlib.h"

namespace display::x11 {
namespace {

void SetUtf8(const Connection& connection, ::Window window, Atom property,
             const std::string& text) {
  XChangeProperty(connection.Get(), window, property, connection.atoms().utf8String, 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

// Format-32 properties travel as longs, whatever their width.
void SetLongs(const Connection& connection, ::Window window, Atom property, Atom type,
              const std::vector<unsigned long>& values) {
  // The count is of longs, not bytes, and Xlib steps through the data by the size of a long. An
  // array of 32-bit integers passed here would be misread where a long has 64 bits.
  XChangeProperty(connection.Get(), window, property, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
}

// Each icon is its width, its height and then its pixels, with the next icon straight after: one
// of size 16 with 256 pixels takes 258 entries. Icons are square, so the size is written twice.
std::vector<unsigned long> IconProperty(const std::vector<Icon>& icons) {
  std::vector<unsigned long> property;
  for (const Icon& icon : icons) {
    property.push_back(static_cast<unsigned long>(icon.size));
    property.push_back(static_cast<unsigned long>(icon.size));
    for (std::uint32_t pixel : icon.pixels) property.push_back(pixel);
  }
  return property;
}

// The instance is the program's name, the class the same with a capital, as
// window managers and desktop entries match them.
std::string ClassOf(std::string name) {
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

XWMHints Hints(ShowState state) {
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = state == ShowState::kMinimized ? IconicState : NormalState;
  return hints;
}

}  // namespace

void SetWindowProperties(const Connection& connection, ::Window window, const WindowSpec& wanted) {
  const Atoms& atoms = connection.atoms();
  // Size only: the window manager chooses the position.
  XSizeHints size{};
  size.flags = PSize;
  size.width = wanted.client.width;
  size.height = wanted.client.height;
  XWMHints hints = Hints(ShowState::kNormal);
  std::string name(base::kProgramName);
  // XClassHint holds bare pointers into these two strings, so both must outlive the call that
  // sends them.
  std::string className = ClassOf(name);
  XClassHint classHint{name.data(), className.data()};
  // Also WM_CLIENT_MACHINE and WM_LOCALE_NAME; the names in the locale's
  // encoding.
  Xutf8SetWMProperties(connection.Get(), window, wanted.caption.c_str(), wanted.caption.c_str(),
                       nullptr, 0, &size, &hints, &classHint);
  SetUtf8(connection, window, atoms.netWmName, wanted.caption);
  SetUtf8(connection, window, atoms.netWmIconName, wanted.caption);
  SetLongs(connection, window, atoms.netWmPid, XA_CARDINAL, {static_cast<unsigned long>(getpid())});
  SetLongs(connection, window, atoms.netWmWindowType, XA_ATOM, {atoms.netWmWindowTypeNormal});
  // Listing the delete protocol makes a close arrive as a message the program can answer; without
  // it, a window manager may simply cut the client's connection.
  Atom protocols[] = {atoms.wmDeleteWindow, atoms.netWmPing};
  XSetWMProtocols(connection.Get(), window, protocols, 2);
  if (!wanted.icons.empty()) {
    SetLongs(connection, window, atoms.netWmIcon, XA_CARDINAL, IconProperty(wanted.icons));
  }
}

void SetStartState(const Connection& connection, ::Window window, ShowState state) {
  const Atoms& atoms = connection.atoms();
  XWMHints hints = Hints(state);
  XSetWMHints(connection.Get(), window, &hints);
  if (state == ShowState::kMaximized) {
    SetLongs(connection, window, atoms.netWmState, XA_ATOM,
             {atoms.netWmStateMaximizedVert, atoms.netWmStateMaximizedHorz});
  } else {
    // A state left from an earlier maximised showing would otherwise apply again at the next map.
    XDeleteProperty(connection.Get(), window, atoms.netWmState);
  }
}

void RequestMaximized(const Connection& connection, ::Window window, bool maximized) {
  const Atoms& atoms = connection.atoms();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atoms.netWmState;
  event.xclient.format = 32;
  event.xclient.data.l[0] = maximized ? 1 : 0;  // _NET_WM_STATE_ADD, _REMOVE
  // Both directions travel in one message, so the window manager can change them together rather
  // than in two steps.
  event.xclient.data.l[1] = static_cast<long>(atoms.netWmStateMaximizedVert);
  event.xclient.data.l[2] = static_cast<long>(atoms.netWmStateMaximizedHorz);
  event.xclient.data.l[3] = 1;  // from an application
  // The message goes to the root window with the substructure masks, because that is where a
  // window manager listens; the window it concerns is named inside the event.
  XSendEvent(connection.Get(), connection.Root(), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace display::x11
