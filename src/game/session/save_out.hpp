#pragma once
// Safe writing of the player's files: the bytes go to a part file beside
// the target, the file about to be replaced is copied into its backup
// generations, and only then is the part file moved over the target.
#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/save/save.hpp"
#include "game/shell/mods_glue.hpp"

namespace game::session {
struct Session;
}

namespace game::session::save_out {

// The file operations of a save. Each returns 0 or the errno of its failure.
struct Fs {
  virtual ~Fs() = default;
  // Removes a stale file, then creates `p` fresh (not following a link,
  // mode 0644), writes every byte and flushes it.
  virtual int write_fresh(const std::filesystem::path& p, std::span<const std::uint8_t> bytes) = 0;
  // The same with the bytes of the file `from`.
  virtual int copy_fresh(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Gives `to` the permission bits of the file `from`; nothing (and 0) when
  // `from` does not exist.
  virtual int keep_mode(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual int remove(const std::filesystem::path& p) = 0;
  virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual int sync_folder(const std::filesystem::path& folder) = 0;
  virtual bool exists(const std::filesystem::path& p) = 0;
  virtual bool is_regular(const std::filesystem::path& p) = 0;
  virtual std::optional<std::filesystem::path> canonical(const std::filesystem::path& p) = 0;
  // Removes what killed saves left in `folder` (remove_leftovers).
  virtual void remove_leftovers(const std::filesystem::path& folder);
};

// The system's own file operations.
Fs& posix();

// Where a generation count of a backup request is checked.
inline constexpr std::int32_t MAX_GENERATIONS = 10;

// The names of the files beside a save.
inline constexpr std::string_view PART_PREFIX = ".", PART_SUFFIX = ".tolvane-part";
std::string part_name(const std::string& file);
std::string generation_name(const std::string& file, std::int32_t k);
std::string temporary_name(std::int32_t generations);

// Removes the part files and temporary backup copies of saves that no longer
// run from `folder`: a part file that no process holds (a save holds its part
// file locked from its creation until it is renamed or removed), a copy named
// with the id of a process that is gone. Links, folders and what a live
// process holds stay; failures are ignored.
void remove_leftovers(const std::filesystem::path& folder);

// The largest generation count the requests ask for; none without a backup
// request.
std::optional<std::int32_t> generations(std::span<const shell::mods_glue::Request> requests);

// The longest file name the file systems here take, and the longest save
// name whose part file and backup generations still fit in it.
inline constexpr std::size_t MAX_FILE_NAME = 255;
inline constexpr std::size_t MAX_SAVE_NAME = MAX_FILE_NAME - PART_PREFIX.size() - PART_SUFFIX.size();

// Makes the requested backup generations of the file at `path` (the
// newest is ".bak1"). A missing file, a file inside the installed game's
// folder (`game_root`) or a file that is not regular gets none.
std::expected<void, std::string> backup_existing(const std::filesystem::path& path,
                                                 std::span<const shell::mods_glue::Request> requests,
                                                 const std::optional<std::filesystem::path>& game_root, Fs& fs);
// The installed game's folder the short forms below keep out of backups;
// start-up sets it, the first value stays, and none is set before.
void set_installed_root(const std::filesystem::path& root);
std::optional<std::filesystem::path> installed_root();
// The same with the backups the mods ask for through `mods` (none: no mod)
// and the installed game's folder.
std::expected<void, std::string> backup_existing(const std::filesystem::path& path, const shell::mods_glue::Glue* mods);

// Removes the folder's leftovers, writes "." + name + ".tolvane-part"
// (created fresh, not following a link), flushes it, gives it the permission
// bits of the file it replaces, makes the backups, renames it over the
// target and flushes the folder. A target that is a symbolic link is saved
// through: the file the link leads to is the one replaced (its part file
// beside it), and the link stays. A target that is there and is not a regular
// file (a folder, a pipe, a device; through its links too) is refused before
// anything is written. The old file stays whole on every failure, and no
// part file is left behind.
std::expected<void, std::string> write_atomic(const std::filesystem::path& target,
                                              std::span<const std::uint8_t> bytes,
                                              std::span<const shell::mods_glue::Request> requests,
                                              const std::optional<std::filesystem::path>& game_root, Fs& fs);
std::expected<void, std::string> write_atomic(const std::filesystem::path& target,
                                              std::span<const std::uint8_t> bytes, const shell::mods_glue::Glue* mods);

// The session as a saved game: its world written back in the chunk order it
// was loaded in, with the additions' records; "write: " and the writer's
// text on failure.
std::expected<std::vector<std::uint8_t>, std::string> file_bytes(session::Session& s);
// file_bytes before packing: the chunk container with its extension block.
std::expected<std::vector<std::uint8_t>, std::string> file_container(session::Session& s);
// file_bytes written safely to `target`.
std::expected<void, std::string> write(session::Session& s, const std::filesystem::path& target);

// Extension records: a tag, a u32 payload length, the payload.
inline constexpr std::uint8_t TAG_DIFFICULTY = 0x20;
inline constexpr std::uint8_t TAG_GANG_BITS = 0x21;
inline constexpr std::uint8_t TAG_HOLD_CITY = 0x22;
inline constexpr std::uint8_t TAG_MESSAGE_LOG = 0x23;
inline constexpr std::uint8_t TAG_MERGER = 0x24;
inline constexpr std::uint8_t TAG_COMPUTER = 0x25;
inline constexpr std::uint8_t TAG_GAME = 0x26;

// The shortest payload a reader of the tag takes.
std::size_t min_payload(std::uint8_t tag);
// The payload of the last record of `tag` long enough for its reader. The
// walk stops at a record that runs past the end or fewer than 5 bytes.
std::optional<std::span<const std::uint8_t>> find_record(std::span<const std::uint8_t> ext, std::uint8_t tag);
std::vector<std::uint8_t> record(std::uint8_t tag, std::span<const std::uint8_t> payload);

// The records of the game's additions, kept from the saved game as they
// were and written back in their producers' order: difficulty, wide-gang
// tables, hold the city, message-log filter, gang merger, computer flags,
// the game record.
struct PassThrough {
  std::array<std::optional<std::vector<std::uint8_t>>, 7> payloads;  // tags 0x20 to 0x26

  static PassThrough read(const formats::save::ExtPayload& ext);
  // The records one after the other; none when there is none.
  formats::save::ExtPayload bytes() const;
  bool operator==(const PassThrough&) const = default;
};

}  // namespace game::session::save_out
