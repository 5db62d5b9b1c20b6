#pragma once
// Safe writing of the player's files: the bytes go to a part file beside
// the target, which is moved over the target once complete.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

namespace game::save_out {

// Writes "." + name + ".tolvane-part" (created fresh, not following a link),
// flushes it, renames it over the target and flushes the folder. The old
// file stays whole on every failure, and no part file is left behind.
std::expected<void, std::string> write_atomic(const std::filesystem::path& target,
                                              std::span<const std::uint8_t> bytes);

}  // namespace game::save_out
