#pragma once
// The hall of fame: eleven 104-byte records of the best gang bosses, kept in
// the player's "Saved Games/Hall Of Fame.dat", the installed game's table as
// the starting one, and the recording at the end of every game week.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/game_dir.hpp"
#include "sim/week/game_end.hpp"
#include "sim/people/hoods.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/week/access.hpp"

namespace sim::world {
struct World;
}

namespace game::shell::mods_glue {
struct Glue;
}

namespace game::menu::hof {

inline constexpr std::size_t ENTRY_SIZE = 104;
inline constexpr std::size_t ENTRIES = 11;
inline constexpr std::size_t FILE_SIZE = ENTRY_SIZE * ENTRIES;  // 1144

// One record exactly as it lies in the file.
struct Entry {
  std::array<std::uint8_t, ENTRY_SIZE> bytes{};

  std::uint32_t u32_at(std::size_t o) const;
  void set_u32(std::size_t o, std::uint32_t v);

  std::uint32_t score() const { return u32_at(0); }
  std::uint32_t blocks() const { return u32_at(4); }
  std::uint32_t people() const { return u32_at(8); }
  std::uint32_t worth() const { return u32_at(12); }
  std::string first() const;
  std::string last() const;
  std::string nick() const;
  // The portrait: the face code (15 bits), the kind and the extra value.
  struct Face {
    std::uint32_t code = 0;
    std::uint32_t kind = 0;
    std::uint32_t extra = 0;
  };
  Face face() const;
  // "Huge", "60x48", or none for the standard city.
  std::optional<std::string> city_name() const;
  bool is_default() const { return bytes[100] != 0; }
  std::uint32_t key() const { return u32_at(96); }

  bool operator==(const Entry&) const = default;
};

struct Table {
  std::vector<Entry> entries;  // best first

  // The first eleven records of at least 1144 bytes.
  static std::optional<Table> parse(std::span<const std::uint8_t> bytes);
  // The player's table, else the installed game's, else the defaults.
  static Table load(const formats::GameDir& dir);
  // Eleven entries from "Data\DefaultHST.txt" (zero entries where it says
  // nothing).
  static Table defaults(const formats::GameDir& dir);
  // Writes the player's file (its folder made when missing), with the
  // backups the mods ask for through `mods` (none: no mod).
  std::expected<void, std::string> save(const shell::mods_glue::Glue* mods) const;
  std::vector<std::uint8_t> bytes() const;
  bool all_default() const;
};

// The player's file.
std::filesystem::path user_file();

// Copies `src` up to its first zero, at most the field's size, and ends it
// with a zero when shorter than the field; the rest of the field stays.
void put_name(std::span<std::uint8_t> field, std::span<const std::uint8_t> src);

// Puts the entry at the rank its score earns; the rank, or none when it
// did not enter (the table is unchanged then).
std::optional<std::size_t> insert(Table& table, const Entry& entry);

// The installed game's root, set once: recording is on when it is set.
void enable_recording(const formats::GameDir& dir);
std::optional<std::filesystem::path> recording();
// The recording's root for a scope (none: off), and the one before at its
// end. For tests.
class ScopedRecording {
 public:
  explicit ScopedRecording(std::optional<std::filesystem::path> root);
  ~ScopedRecording();
  ScopedRecording(const ScopedRecording&) = delete;
  ScopedRecording& operator=(const ScopedRecording&) = delete;

 private:
  std::optional<std::filesystem::path> before_;
};

// What the recording scores gang slot `slot` by this week: the blocks it
// holds, its size and net worth, each with the gang's recorded value, its
// income and the ending's bonus (the player's gang's alone); `blocks`,
// `people` and `worth` are this week's own. None for a slot without a gang.
struct Figures {
  sim::week::game_end::HofInputs in;
  std::uint32_t blocks = 0, people = 0, worth = 0;
};
std::optional<Figures> figures_of(sim::world::World& world, std::size_t slot, std::uint8_t ending);

// Records every human-led gang at the end of a game week (ending 0 while
// the game goes on); the player's new rank when it entered the table.
// `mods`: the run's mod glue, asked for backups when the table is written.
std::optional<std::size_t> week_end(sim::world::World& world, std::uint8_t ending, const shell::mods_glue::Glue* mods);
// The same on a given installation, whether recording is on or not.
std::optional<std::size_t> record_week(const formats::GameDir& dir, sim::world::World& world, std::uint8_t ending,
                                       const shell::mods_glue::Glue* mods);

// The bonus an ending brings the player's own gang.
std::int32_t ending_bonus(std::uint8_t ending);

}  // namespace game::menu::hof
