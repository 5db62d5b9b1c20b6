// Writes a synthetic game installation: synth_install <out-folder>.
// --xtx-key and --xtx-tail print the descrambling settings its tables need.
#include <cstdio>
#include <string>
#include <string_view>

#include "synth/cli.hpp"
#include "synth/install.hpp"

namespace {
constexpr std::string_view USAGE =
    "usage: synth_install FOLDER | --xtx-key | --xtx-tail\n"
    "Writes a synthetic game installation into FOLDER and prints the path of each file\n"
    "written; --xtx-key and --xtx-tail print the values of TOLVANE_XTX_KEY and\n"
    "TOLVANE_XTX_TAIL that its scrambled tables need.";

int print_line(std::string_view s) {
  // Returns 0 so that main can hand the result straight back as its exit status.
  std::printf("%.*s\n", static_cast<int>(s.size()), s.data());
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  // Only a lone option is matched; with further arguments the decision passes to folder_arg.
  if (argc == 2 && std::string_view(argv[1]) == "--xtx-key") return print_line(synth::XTX_KEY_TEXT);
  if (argc == 2 && std::string_view(argv[1]) == "--xtx-tail") return print_line(synth::XTX_TAIL_TEXT);
  auto arg = synth::cli::folder_arg(argc, argv, USAGE);
  // A set exit is the status to end with, so the folder is read only when it is empty.
  if (arg.exit) return *arg.exit;
  auto r = synth::build(std::string(arg.folder));
  if (!r) {
    std::fprintf(stderr, "synth_install: %s\n", r.error().c_str());
    return 1;
  }
  // Paths are printed after the whole build has succeeded, so a failed one lists none.
  for (const auto& p : *r) print_line(p.string());
  return 0;
}
