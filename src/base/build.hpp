#pragma once
// What the build is made for, where that changes how threads and memory are
// spent.

namespace base {

// The fuzzing build (CMake option TOLVANE_FUZZ): work that is shared out over
// the worker pool or a thread of its own runs on the calling thread alone,
// no huge pages are asked for, and the saved-game reader keeps no buffers
// from one file to the next, so that each input costs only its own work and
// leaves nothing behind.
#if defined(TOLVANE_FUZZ_BUILD)
inline constexpr bool FUZZ_BUILD = true;
#else
inline constexpr bool FUZZ_BUILD = false;
#endif

}  // namespace base
