#pragma once
// The command line of the developer tools that write into one folder.
#include <optional>
#include <string_view>

namespace synth::cli {

// The folder argument, or the exit status when the tool should stop here:
// 0 after printing the usage for --help or -h, 2 after printing it to
// standard error for a missing, empty or unknown argument.
struct FolderArg {
  std::string_view folder;
  std::optional<int> exit;
};
FolderArg folder_arg(int argc, char** argv, std::string_view usage);

}  // namespace synth::cli
