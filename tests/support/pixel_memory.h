#pragma once

#include <sys/types.h>

#include <set>
#include <string>

// The memory a process holds pixels in, as its /proc/PID/smaps tells: the
// mappings whose name holds `marker` ("/SYSV" for System V segments,
// "/memfd:varnholt-buffer" for the Wayland back end's files).
struct PixelMemory {
  std::set<unsigned long> files;  // each mapping's inode: one a segment or file
  long residentKiB = 0;
};
PixelMemory PixelMemoryOf(pid_t pid, const std::string& marker);

// The KiB of whole pages that `bytes` take.
long PagesKiB(long bytes);
