/*
 * Adds up the resident memory of a process's marked mappings by walking its smaps text, where each
 * heading line governs the fields below it.
 */
#include "pixel_memory.h"

#include <unistd.h>

#include <sstream>

#include "read_file.h"

PixelMemory PixelMemoryOf(pid_t pid, const std::string& marker) {
  std::istringstream smaps(ReadFile("/proc/" + std::to_string(pid) + "/smaps"));
  PixelMemory memory;
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    // A heading starts with a range such as "7f00-7f10"; a field's first word ends in a colon.
    if (first.find('-') != std::string::npos && first.find(':') == std::string::npos) {
      // A mapping's heading: range, permissions, offset, device, inode, name.
      std::string perms, offset, device;
      unsigned long inode = 0;
      fields >> perms >> offset >> device >> inode;
      inside = line.find(marker) != std::string::npos;
      if (inside) memory.files.insert(inode);
    } else if (inside && first == "Rss:") {
      long kib = 0;
      fields >> kib;
      memory.residentKiB += kib;
    }
  }
  return memory;
}

long PagesKiB(long bytes) {
  const long page = sysconf(_SC_PAGESIZE);
  // Rounds up to whole pages: with pages of 4096, 5000 bytes take 2, so 8 KiB.
  return (bytes + page - 1) / page * page / 1024;
}
