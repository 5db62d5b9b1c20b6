#pragma once
// Keys of ./tolvane.toml read directly by the formats layer.
#include <optional>
#include <string>
#include <string_view>

namespace formats {

// The value of the first line whose text before '=' (trimmed) is exactly
// `key`: the text after the first '=', trimmed, with double quotes at both
// ends removed. Nothing when the file is missing, unreadable or not UTF-8.
std::optional<std::string> config_file_value(std::string_view key);

// An environment variable, if set.
std::optional<std::string> env_value(const char* name);

}  // namespace formats
