#pragma once
// Person names: the installed game's names table, held for the process,
// and the lookups that turn a person's indexes into texts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "formats/game_dir.hpp"
#include "formats/names.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace game::shell::names {

// Reads, unpacks and parses "Data/Names/Names.dat" of the folder; the table
// is absent when any step fails. Later calls with the same folder do
// nothing; another folder's table replaces it (tables once handed out stay
// valid for the run).
void init(const formats::GameDir& dir);
// The table, or nothing before init or when it could not be read.
const formats::names::Names* all();

// The table for a scope (none: no table, as before init), and the one held
// before at its end. For tests; no other thread may read the names meanwhile.
class ScopedTable {
 public:
  explicit ScopedTable(std::optional<formats::names::Names> table);
  ~ScopedTable();
  ScopedTable(const ScopedTable&) = delete;
  ScopedTable& operator=(const ScopedTable&) = delete;

 private:
  std::optional<formats::GameDir> dir_;
  const formats::names::Names* table_ = nullptr;
};

// kind 1: first name `index` of group `group` (list 1 when `second`),
// kind 2: its last name, kind 3: nickname `index`; nothing for other kinds
// or indexes out of range.
std::optional<std::string_view> get(std::uint8_t index, std::uint8_t group, std::uint8_t kind, bool second);

// A person's names come from its actor part: the looks bytes at the world's
// record shift + 10 (sex, bit 0 picks the first-name list) and + 11 (name
// group, low four bits) of its bits, its `face` and `face_part` bytes (the
// first- and last-name indexes) and, for gang people (classes T1A to T1F),
// the nickname index of its gang-member part. Nothing when the table is
// absent, the object has no actor part, its bits are too short or any index
// is out of range (no partial names). A gang's boss whose three indexes
// are 0 and whose gang record holds a first name (the names the player
// gave him) is named by the record's texts. An object past the world's
// table stops the program.
std::optional<std::pair<std::string_view, std::string_view>> first_last(const sim::world::World& world,
                                                                        sim::world::object::ObjId id);
// (first, nickname, last), only for gang people.
struct Parts {
  std::string_view first, nickname, last;
  bool operator==(const Parts&) const = default;
};
std::optional<Parts> parts(const sim::world::World& world, sim::world::object::ObjId id);
// "First Last".
std::optional<std::string> person(const sim::world::World& world, sim::world::object::ObjId id);

// The same lookups on a given table.
std::optional<std::pair<std::string_view, std::string_view>> first_last(const formats::names::Names& table,
                                                                        const sim::world::World& world,
                                                                        sim::world::object::ObjId id);
std::optional<Parts> parts(const formats::names::Names& table, const sim::world::World& world,
                           sim::world::object::ObjId id);

}  // namespace game::shell::names
