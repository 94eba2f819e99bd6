#include <stdexcept>

#include "base/shared_library.h"

// A build that can load nothing (a page) fails each load as a missing
// library does, in one line.
namespace base {

void LibraryCloser::operator()(void*) const {}

Library OpenLibrary(const std::string& soname) {
  throw std::runtime_error(soname + ": this build loads no libraries");
}

void* FindAddress(const Library&, const std::string& soname, const char* name) {
  throw std::runtime_error(soname + " has no " + name);
}

}  // namespace base
