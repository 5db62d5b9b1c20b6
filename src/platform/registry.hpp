#pragma once
// Per-user key-value store in place of the system registry of the current
// user. Values live in one small file under $XDG_CONFIG_HOME/tolvane/
// (~/.config/tolvane/ by default), rewritten atomically on every write: when
// the file is a symbolic link its target is rewritten, the file's permission
// bits are kept (0600 for a new one), and a lock on "registry.lock" beside it
// serialises writers of all processes. A value whose stored data does not hold
// its declared size reads as absent.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::registry {

// Value types, with the codes the stored file uses.
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;
inline constexpr std::uint32_t REG_QWORD = 11;

// Present only for a 4-byte REG_DWORD value under an existing key.
std::optional<std::uint32_t> read_dword(std::string_view key, std::string_view name);

// A REG_SZ value that fits in max_units UTF-16 units (its NUL included);
// the text ends at the first NUL.
std::optional<std::string> read_string(std::string_view key, std::string_view name,
                                       std::size_t max_units);

// Creates the key (and its parents) and sets every pair; on failure, the
// file and the system's reason ("/home/u/.config/tolvane/registry:
// Permission denied").
std::expected<void, std::string> write_dwords(std::string_view key,
                                              const std::vector<std::pair<std::string, std::uint32_t>>& values);
std::expected<void, std::string> write_strings(std::string_view key,
                                               const std::vector<std::pair<std::string, std::string>>& values);

// The line of a failed write, naming the settings file by its path:
// "{who}: could not write " and the write's error when that starts with the
// file's path ("/home/u/.config/tolvane/registry: Permission denied"), else
// "{who}: could not write the settings file {path}: " and the error.
std::string write_failure(std::string_view who, std::string_view error);

// The file that holds the values, or empty when no folder can be found.
std::string store_path();

}  // namespace platform::registry
