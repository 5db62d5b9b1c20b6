#pragma once
// The installed game's folder and executable, and its files by relative name.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_buf.hpp"
#include "formats/error.hpp"

namespace formats {

struct GameDir {
  std::filesystem::path root;
  std::optional<std::filesystem::path> exe;

  // Command line ("--game-exe", "--game-dir"), then TOLVANE_GAME_EXE,
  // TOLVANE_GAME_DIR, then game_exe / game_dir of ./tolvane.toml.
  static Result<GameDir> locate(std::span<const std::string> args);
  static Result<GameDir> from_executable(const std::filesystem::path& p);
  static GameDir from_root(const std::filesystem::path& r);

  // Splits at '/' and '\\' and joins the components to root. A component whose exact
  // name is missing is matched ignoring ASCII letter case, folders too.
  std::filesystem::path path(std::string_view rel) const;
  Result<base::ByteBuf> read(std::string_view rel) const;
  bool exists(std::string_view rel) const;

  // For names taken from data files: `name` must be one plain file-name
  // component, and the resolved file must stay under root.
  Result<std::filesystem::path> data_name_path(std::string_view folder, std::string_view name) const;

  Result<base::ByteBuf> read_executable() const;
  bool has_executable() const;

  bool operator==(const GameDir&) const = default;
};

// The one executable in `folder` that passes is_game_executable; none or
// several give nothing.
std::optional<std::filesystem::path> find_game_executable(const std::filesystem::path& folder);
// 1,000,000 to 16,000,000 bytes, MZ/PE headers of a 32-bit Intel image.
bool is_game_executable(const std::filesystem::path& p);
// The first entry of `dir` (empty: the working folder) whose name equals
// `name` ignoring ASCII letter case, joined to `dir`.
std::optional<std::filesystem::path> find_ignoring_case(const std::filesystem::path& dir, std::string_view name);
// True when `name` is a single file-name component: not empty, not "." or
// "..", no separator, drive prefix or NUL.
bool is_plain_file_name(std::string_view name);

std::string_view missing_game_exe_message();

// From the environment only (tests that need an installation).
std::optional<GameDir> test_game_dir();
bool test_install_present();

// Reads a whole file; the error names the path. A file that ends before the
// size it had when it was opened (it shrank while read) is an error.
Result<base::ByteBuf> read_file(const std::filesystem::path& p);
// The rest of an open file, up to `limit` bytes, that had `size` bytes when
// it was opened (0: not known); ending before min(size, limit) is an error.
// Errors name `name`.
Result<base::ByteBuf> read_open(std::FILE* f, std::uint64_t size, std::size_t limit,
                                const std::filesystem::path& name);

}  // namespace formats
