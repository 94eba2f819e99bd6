#pragma once

namespace base {

// Makes `object` the current T for as long as the scope lives; then the one
// that was current before is again. Runs nest, so scopes end in the reverse
// order of their making.
template <class T>
class CurrentScope {
 public:
  explicit CurrentScope(T& object) : outer_(current_) { current_ = &object; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;
  ~CurrentScope() { current_ = outer_; }

  // Null outside every scope.
  static T* Get() { return current_; }

 private:
  static inline T* current_ = nullptr;
  T* outer_;
};

}  // namespace base
