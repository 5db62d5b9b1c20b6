#pragma once
// The installed game's folder and executable, and its files by relative name.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/byte_buf.hpp"
#include "formats/error.hpp"

namespace formats {

// What a file from outside the program holds, for the most bytes read of it.
enum class FileKind : std::uint8_t {
  save,        // a packed saved game: the unpacked bound and room for its code tree
  executable,  // the played game's executable: 16,000,000 bytes
  table,       // text tables, help, tooltips, names, the log texts, vehicle scripts: 16 MiB
  picture,     // palettes, bitmaps, tiles, sprite sheets and the sprite and map files: 128 MiB
  sound,       // the sound bank, samples and music: 128 MiB
  video,       // 256 MiB
  settings,    // the user's own text files (tolvane.toml, mod profiles, play scripts): 1 MiB
};
std::size_t max_size(FileKind kind);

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
  Result<base::ByteBuf> read(std::string_view rel, FileKind kind) const;
  // read_optional of that file.
  std::optional<base::ByteBuf> read_optional(std::string_view rel, FileKind kind, bool warn = true) const;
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

// Reads a whole regular file of at most max_size(kind) bytes (base::read_regular_bytes):
// the error names the path and what is wrong: missing, a folder, pipe, device
// or socket (never waited on), larger than its kind may be (refused before
// it is read, or once it goes on past that), unreadable, or changed while read.
Result<base::ByteBuf> read_file(const std::filesystem::path& p, FileKind kind);

// A file the game can do without: none when it is missing; one that is there
// but cannot be read is named once by warn_left_out and gives none too.
// `warn` false: not named here, for a file that a game refuses to start
// without, whose refusal names it.
std::optional<base::ByteBuf> read_optional(const std::filesystem::path& p, FileKind kind, bool warn = true);

// "warning: PATH: WHY (left out)" on standard error, once a path: a file the
// game does without because it is damaged.
void warn_left_out(const std::filesystem::path& p, std::string_view why);

// An optional file of the installation parsed: its record, or none when it is
// missing, unreadable or damaged (the last two named once by warn_left_out,
// unless `warn` is false).
template <class Parse>
auto parse_optional(const GameDir& dir, std::string_view rel, FileKind kind, Parse parse, bool warn = true)
    -> std::optional<typename decltype(parse(std::span<const std::uint8_t>{}))::value_type> {
  auto bytes = dir.read_optional(rel, kind, warn);
  if (!bytes) return std::nullopt;
  auto parsed = parse(std::span<const std::uint8_t>(*bytes));
  if (!parsed) {
    if (warn) warn_left_out(dir.path(rel), parsed.error().display());
    return std::nullopt;
  }
  return std::move(*parsed);
}

}  // namespace formats
