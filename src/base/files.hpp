#pragma once
// Reading a small file of the user's and finding the file a path leads to,
// shared by every layer that reads or replaces the user's files.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <string>

namespace base {

// The whole of a regular file of at most `max` bytes, or why not: missing,
// not a regular file (a folder, a device, a pipe: never waited on), too
// large, or unreadable. The reason is a short text without the path.
std::expected<std::string, std::string> read_regular(const std::filesystem::path& p, std::size_t max);

// The file a path leads to: the path itself, or the last target of the
// symbolic links it names (relative targets from the link's folder), which
// need not exist; a loop or a link that cannot be read gives the reason.
std::expected<std::filesystem::path, std::string> link_target(const std::filesystem::path& p);

}  // namespace base
