#pragma once
// Keys of ./tolvane.toml read directly by the formats layer.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// A larger configuration is not ours and counts as unreadable.
inline constexpr std::size_t MAX_CONFIG = 1u << 20;

// The whole of ./tolvane.toml; nothing when it is missing, not a regular
// file (a folder, a pipe), unreadable, larger than MAX_CONFIG or not UTF-8.
std::optional<std::string> config_text();

// One line of the configuration that holds an '=': the key is the text
// before the first '=', trimmed; the value is everything after it, as
// written. Lines end at line feeds, one carriage return before a line feed
// is dropped. A '#' that begins a line, or follows a blank outside double
// quotes, starts a comment that runs to the line's end ("a#b" keeps its '#').
struct ConfigLine {
  std::string_view key;
  std::string_view value;
};
std::vector<ConfigLine> config_lines(std::string_view text);

// The value of the first line whose text before '=' (trimmed) is exactly
// `key`: the text after the first '=', trimmed, with double quotes at both
// ends removed. Nothing when the file is missing, unreadable or not UTF-8.
std::optional<std::string> config_file_value(std::string_view key);

// An environment variable, if set.
std::optional<std::string> env_value(const char* name);

}  // namespace formats
