#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Polls `done` (a tool's view of a server, say) until it holds or a few
// seconds have gone; whether it came to hold.
inline bool Eventually(const std::function<bool()>& done) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}
