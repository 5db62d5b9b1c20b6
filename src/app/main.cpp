/*
 * Installs the SDL platform, if built in, before app::main runs.
 */
#ifdef TOLVANE_HAVE_SDL
#include "platform/sdl/system.hpp"
#endif
#include "app/start_up.hpp"

int main(int argc, char** argv) {
#ifdef TOLVANE_HAVE_SDL
  platform::sdl::install();
#endif
  return app::main(argc, argv);
}
