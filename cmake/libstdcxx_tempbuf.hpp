// Included first in every file a clang build compiles: libstdc++ before 13
// calls std::get_temporary_buffer, which it marks deprecated itself, from
// std::stable_sort and std::stable_partition, and clang reports that inside
// the library's header. The warning is off for that header alone.
#pragma once
#if defined(__clang__) && __has_include(<bits/stl_tempbuf.h>)
#include <version>
#if defined(_GLIBCXX_RELEASE) && _GLIBCXX_RELEASE < 13
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"
#include <bits/stl_tempbuf.h>
#pragma clang diagnostic pop
#endif
#endif
