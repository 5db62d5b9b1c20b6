#pragma once
// The saved-game list of the menu: one entry per save slot 1 to 12 from the
// player's "Saved Games" folder and the installed game's, the row texts and
// the description of a selected save.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game::menu {

struct SaveEntry {
  std::string stem;  // the file name without its last extension
  std::filesystem::path path;
  std::uint64_t time = 0;  // last write, seconds since 1970 (0 unknown or earlier)
  std::uint32_t slot = 0;  // 1 to 12
  bool operator==(const SaveEntry&) const = default;
};

struct Listed {
  std::string name;
  std::filesystem::path path;
  std::uint64_t time = 0;
};

// The regular files of each folder, sorted by lower-case name; a folder
// that is the same as an earlier one gives no listing.
std::vector<std::vector<Listed>> scan_saves_in(std::span<const std::filesystem::path> folders);
// The first file ending ".0" + n (any case), listings in order, for slots 1
// to 12.
std::vector<SaveEntry> pick_slots(const std::vector<std::vector<Listed>>& listings);
// "[05/03/2024] - Week 25".
std::string save_line(const SaveEntry& e);

// The settings lines and city size of a saved game, none when it holds no
// settings, or the reader's error when it cannot be read or unpacked.
std::expected<std::optional<std::string>, std::string> save_description(const std::filesystem::path& path);

}  // namespace game::menu
