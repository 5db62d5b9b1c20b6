#pragma once
// What the processor running the program can do, asked once.

namespace base::cpu {

inline bool avx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool on = __builtin_cpu_supports("avx2");
  return on;
#else
  return false;
#endif
}

}  // namespace base::cpu
