#pragma once
// Person names: the installed game's names table, held once per process,
// and the lookups that turn a person's indexes into texts.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "formats/game_dir.hpp"
#include "formats/names.hpp"

namespace game::names {

// Reads, unpacks and parses "Data/Names/Names.dat" the first time; the
// table stays absent for the run when any step fails. Later calls do
// nothing, whatever folder they are given.
void init(const formats::GameDir& dir);
// The table, or nothing before init or when it could not be read.
const formats::names::Names* all();

// kind 1: first name `index` of group `group` (list 1 when `second`),
// kind 2: its last name, kind 3: nickname `index`; nothing for other kinds
// or indexes out of range.
std::optional<std::string_view> get(std::uint8_t index, std::uint8_t group, std::uint8_t kind, bool second);

// What a person's names are looked up from: the actor's saved record bytes
// with the looks bytes at `shift` + 10 (sex, bit 0 picks the first-name
// list) and `shift` + 11 (ethnic group, low four bits), and the actor's
// name indexes; the nickname index only for gang people.
struct Looks {
  std::span<const std::uint8_t> record;
  std::uint8_t shift = 0;
  std::uint8_t first = 0;
  std::uint8_t last = 0;
  std::optional<std::uint8_t> nickname;
};

// Nothing when the table is absent, the record is too short or any index is
// out of range (no partial names).
std::optional<std::pair<std::string_view, std::string_view>> first_last(const Looks& looks);
// (first, nickname, last), only for a person with a nickname index.
struct Parts {
  std::string_view first, nickname, last;
};
std::optional<Parts> parts(const Looks& looks);
// "First Last".
std::optional<std::string> person(const Looks& looks);

// The same lookups on a given table.
std::optional<std::pair<std::string_view, std::string_view>> first_last(const formats::names::Names& table,
                                                                        const Looks& looks);
std::optional<Parts> parts(const formats::names::Names& table, const Looks& looks);

}  // namespace game::names
