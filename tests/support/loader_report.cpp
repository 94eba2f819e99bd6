/*
 * Picks the names of initialised objects out of a dynamic loader's debug report, line by line, and
 * searches such names by prefix.
 */
#include "loader_report.h"

#include <sstream>

std::vector<std::string> InitialisedObjects(const std::string& report) {
  std::istringstream lines(report);
  std::vector<std::string> names;
  const std::string mark = "calling init: ";
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find(mark);
    if (at == std::string::npos) continue;
    const std::string path = line.substr(at + mark.size());
    // Without a slash rfind gives npos, and npos + 1 is 0: the whole name stays.
    names.push_back(path.substr(path.rfind('/') + 1));
  }
  return names;
}

bool AnyStartsWith(const std::vector<std::string>& names, const std::string& start) {
  for (const std::string& name : names) {
    if (name.starts_with(start)) return true;
  }
  return false;
}
