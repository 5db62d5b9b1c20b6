/*
 * Accepts exactly one argument as the folder, or prints the usage and hands back an exit status.
 */
#include "synth/cli.hpp"

#include <cstdio>

namespace synth::cli {

FolderArg folder_arg(int argc, char** argv, std::string_view usage) {
  auto print = [&](std::FILE* to, int status) {
    // The explicit length is needed because a string_view need not end in a zero.
    std::fprintf(to, "%.*s\n", static_cast<int>(usage.size()), usage.data());
    return FolderArg{{}, status};
  };
  if (argc != 2) return print(stderr, 2);
  std::string_view a = argv[1];
  if (a == "--help" || a == "-h") return print(stdout, 0);
  // The empty test comes first, as front() needs at least one character.
  if (a.empty() || a.front() == '-') return print(stderr, 2);
  return {a, std::nullopt};
}

}  // namespace synth::cli
