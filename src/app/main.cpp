#ifdef TOLVANE_HAVE_SDL
#include "platform/sdl/system.hpp"
#endif
#include "game/shell/main.hpp"

int main(int argc, char** argv) {
#ifdef TOLVANE_HAVE_SDL
  platform::sdl::install();
#endif
  return game::shell::main(argc, argv);
}
