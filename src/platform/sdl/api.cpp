#include "platform/sdl/api.hpp"

#include <dlfcn.h>

#include "base/fatal.hpp"

namespace platform::sdl::api {

namespace {

// The library's names: its versioned file, then the development link.
constexpr const char* LIBRARIES[] = {"libSDL2-2.0.so.0", "libSDL2.so"};

Calls* looked_up() {
  void* lib = nullptr;
  for (const char* name : LIBRARIES)
    if ((lib = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
  if (!lib) return nullptr;
  static Calls calls;
  bool all = true;
#define TVN_SDL_LOOKUP(name)                                                            \
  calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(lib, "SDL_" #name)); \
  all = all && calls.name != nullptr;
  TVN_SDL_CALLS(TVN_SDL_LOOKUP)
#undef TVN_SDL_LOOKUP
  // The library stays loaded: SDL keeps threads and handlers of its own.
  return all ? &calls : nullptr;
}

}  // namespace

const Calls* load() {
  static const Calls* const calls = looked_up();
  return calls;
}

const Calls& sdl() {
  const Calls* c = load();
  if (!c) base::fatal("SDL called before its library was loaded");
  return *c;
}

}  // namespace platform::sdl::api
