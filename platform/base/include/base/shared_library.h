#pragma once

#include <dlfcn.h>

#include <memory>
#include <stdexcept>
#include <string>

// A library loaded at run time, for what only some runs need: what a run
// does not use, it does not pay to load.
namespace base {

struct LibraryCloser {
  void operator()(void* handle) const { ::dlclose(handle); }
};
using Library = std::unique_ptr<void, LibraryCloser>;

// Throws std::runtime_error in the loader's words, which name the library.
inline Library OpenLibrary(const std::string& soname) {
  Library library(::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!library) throw std::runtime_error(::dlerror());
  return library;
}

// `function` becomes the library's `name`; the pointer's type is the
// declaration's, so that no function lands in the wrong slot.
template <typename Function>
void FindSymbol(const Library& library, const std::string& soname, const char* name,
                Function& function) {
  void* symbol = ::dlsym(library.get(), name);
  if (symbol == nullptr) throw std::runtime_error(soname + " has no " + name);
  function = reinterpret_cast<Function>(symbol);
}

}  // namespace base
