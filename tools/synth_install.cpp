// Writes a synthetic game installation: synth_install <out-folder>.
// --xtx-key and --xtx-tail print the descrambling settings its tables need.
#include <cstdio>
#include <string>
#include <string_view>

#include "synth/install.hpp"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--xtx-key") {
    std::printf("%.*s\n", static_cast<int>(synth::XTX_KEY_TEXT.size()), synth::XTX_KEY_TEXT.data());
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--xtx-tail") {
    std::printf("%.*s\n", static_cast<int>(synth::XTX_TAIL_TEXT.size()), synth::XTX_TAIL_TEXT.data());
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: synth_install <out-folder> | --xtx-key | --xtx-tail\n");
    return 2;
  }
  auto r = synth::build(argv[1]);
  if (!r) {
    std::fprintf(stderr, "synth_install: %s\n", r.error().c_str());
    return 1;
  }
  std::printf("%s\n", argv[1]);
  return 0;
}
