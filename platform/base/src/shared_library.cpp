/*
 * Wraps the dl calls so that a failed load or lookup throws, and a Library closes its handle when
 * it goes.
 */
#include "base/shared_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace base {

void LibraryCloser::operator()(void* handle) const {
  ::dlclose(handle);
}

Library OpenLibrary(const std::string& soname) {
  Library library(::dlopen(soname.c_str(), RTLD_LAZY | RTLD_LOCAL));
  // Read at once, since a later dl call may replace the message.
  if (!library) throw std::runtime_error(::dlerror());
  return library;
}

void* FindAddress(const Library& library, const std::string& soname, const char* name) {
  void* symbol = ::dlsym(library.get(), name);
  if (symbol == nullptr) throw std::runtime_error(soname + " has no " + name);
  return symbol;
}

}  // namespace base
