#pragma once

#include <string>
#include <vector>

// What the dynamic loader says it did, with LD_DEBUG=libs and
// LD_DEBUG_OUTPUT=PATH: it writes PATH.PID.

// The file names of the objects it initialised, linked or loaded at run
// time alike.
std::vector<std::string> InitialisedObjects(const std::string& report);

// Whether one of `names` starts with `start` ("libX11." for any version).
bool AnyStartsWith(const std::vector<std::string>& names, const std::string& start);
