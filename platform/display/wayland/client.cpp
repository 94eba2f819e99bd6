#include "client.h"

#include <string>

#include "base/line.h"

namespace display::wayland {
namespace {

std::unique_ptr<Libdecor> FramesFor(Connection& connection) {
  if (connection.DecorationManager() != nullptr) return nullptr;
  std::string whyNot;
  std::unique_ptr<Libdecor> libdecor = Libdecor::Load(connection, whyNot);
  if (!libdecor) {
    base::WriteLine("Wayland display '" + connection.Name() + "' draws no window frames and " +
                    whyNot + ": the window has none");
  }
  return libdecor;
}

}  // namespace

Client::Client(const Options& options)
    : sizeAsked(options.size.width > 0 && options.size.height > 0),
      scale120(connection.outputs().LargestScale() * 120),
      libdecor(FramesFor(connection)) {}

void DispatchPending(Client& client) {
  if (client.libdecor) {
    client.libdecor->DispatchPending(client.connection);
  } else {
    client.connection.DispatchPending();
  }
}

}  // namespace display::wayland
