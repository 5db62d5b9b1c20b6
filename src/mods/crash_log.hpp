#pragma once
// The mod crash log: one line per mod switched off after a failure, in the
// user's local data folder (folder 0700, file 0600).
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace mods::crash_log {

// <local data>/tolvane/mods-crash.log
std::filesystem::path path();
// "MOD: DOING: MESSAGE" (line breaks in the message become blanks).
std::string line(std::string_view mod, std::string_view doing, std::string_view message);
// Appends the line, making the missing folders; never follows a link.
std::expected<void, std::string> append(const std::filesystem::path& file, std::string_view mod,
                                        std::string_view doing, std::string_view message);

}  // namespace mods::crash_log
