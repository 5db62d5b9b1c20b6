#pragma once
// Storage whose value is built at constant initialisation and never
// destroyed, so threads still running at the process's end may use it.

namespace base {

template <class T>
union Kept {
  T value;
  constexpr Kept() : value() {}
  ~Kept() {}
};

}  // namespace base
