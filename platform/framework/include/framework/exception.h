#pragma once

#include <exception>

// The framework's exceptions, thrown by value.
class CException : public std::exception {
 public:
  const char* what() const noexcept override { return "framework error"; }
};

// A drawing or window resource could not be had.
class CResourceException : public CException {
 public:
  const char* what() const noexcept override {
    return "out of drawing resources: the paint context could not be made";
  }
};
