#include <cstdio>
#include <cstring>

#ifdef TOLVANE_HAVE_SDL
#include "platform/sdl/system.hpp"
#endif

int main(int argc, char** argv) {
#ifdef TOLVANE_HAVE_SDL
  platform::sdl::install();
#endif
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("tolvane 0.1.0\n");
      return 0;
    }
  }
  std::fprintf(stderr, "tolvane: the game is not playable yet; try --version\n");
  return 1;
}
