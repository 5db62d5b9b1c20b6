#pragma once
// The per-gang message logs: the reports gang people send their boss, the
// message filter of the player's gang and its extension record.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/world/message_logs.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}

namespace sim::news::message_log {

using world::message_log::Log;
using world::message_log::LogMessage;
using world::message_log::MessageLogs;

inline constexpr std::size_t LIST_CAP = 10;
inline constexpr std::int64_t NEAR = 1000;  // fine units: closer repeats are dropped
inline constexpr std::uint8_t KIND_MERGER = 66;
inline constexpr std::uint8_t FAN_TAG = 0x23;  // "#"

// The list a message kind goes to, or none for a kind outside the table.
std::optional<std::size_t> list_of(std::uint8_t kind);
// sqrt(dx * dx + dy * dy) of two positions in fine units, truncated.
std::int64_t fine_distance(const world::Pos& a, const world::Pos& b);

// Stores one message in the log of `slot`: merges a repeat of kinds 0, 2
// and 7 that lies 1000 fine units or more away (the new message takes the
// old serial), drops one closer, keeps ten entries a list. False when
// refused: a kind outside the table, a slot of 8 or more or at or above the
// gang width, a near repeat.
bool add(MessageLogs& logs, const world::World& w, std::uint8_t slot, LogMessage m);
// Empties every list and clears the flags; serials and arrivals run on.
// The slot handed over by the weekly turn does not matter.
void week_clear(MessageLogs& logs, std::uint8_t slot = 0);

// ---- writers on the logs: true when stored ----
bool order_report(MessageLogs& logs, const world::World& w, std::uint8_t slot, std::uint8_t kind,
                  world::object::ObjId from, const world::Pos& pos, std::uint8_t crime_type);
bool under_attack(MessageLogs& logs, const world::World& w, std::uint8_t slot, world::object::ObjId from,
                  const world::Pos& pos);
bool fight(MessageLogs& logs, const world::World& w, std::uint8_t slot, world::object::ObjId from,
           const world::Pos& pos);
bool seen(MessageLogs& logs, const world::World& w, std::uint8_t slot, world::object::ObjId from,
          world::object::ObjId other, const world::Pos& pos);
bool simple(MessageLogs& logs, const world::World& w, std::uint8_t slot, std::uint8_t kind,
            world::object::ObjId from, const world::Pos& pos);
// Never filtered.
bool merger(MessageLogs& logs, const world::World& w, std::uint8_t slot, world::object::ObjId from,
            world::object::ObjId other, const world::Pos& pos);

// ---- writers on the world: the slot is the low five bits of `gang_word` ----
void order_report(world::World& w, std::uint8_t kind, world::object::ObjId from, std::uint32_t gang_word,
                  const world::Pos& pos, std::uint8_t crime_type);
void fight(world::World& w, world::object::ObjId person, std::uint32_t gang_word, const world::Pos& pos);
// The position is the seen person's; nothing when it has none.
void seen(world::World& w, world::object::ObjId person, std::uint32_t gang_word, world::object::ObjId seen);
void simple(world::World& w, std::uint8_t kind, world::object::ObjId person, std::uint32_t gang_word,
            const world::Pos& pos);
void under_attack(world::World& w, world::object::ObjId person, std::uint32_t gang_word, const world::Pos& pos);
// Nothing for slot 15 (no gang), else a kind-1 message.
void dead(world::World& w, world::object::ObjId person, std::uint32_t gang_word, const world::Pos& pos);
// The object's position from its entity head, or none.
std::optional<world::Pos> pos_of(const world::World& w, world::object::ObjId id);

// ---- the filter ----
// The colour byte of a gang slot.
std::uint8_t slot_colour(const world::World& w, std::uint8_t slot);
// A person's gang slot: the low five bits of a gang person's gang field, 15
// for anyone else.
std::uint8_t person_slot(const world::World& w, world::object::ObjId id);
// Filter index 0 to 9 of a gang colour, or none.
std::optional<std::uint8_t> colour_index(const world::World& w, std::uint8_t colour);
bool hidden(const world::World& w, std::optional<std::uint8_t> index);
// The extension filter bit of colours 4 to 7; false for others.
bool fan_filter(const world::World& w, std::uint8_t colour);
void set_fan_filter(world::World& w, std::uint8_t colour, bool on);
// The "#" record of the extension filter byte, or none when the byte is 0.
std::optional<std::vector<std::uint8_t>> fan_records(const world::World& w);
// Takes the extension filter byte from the last "#" record of the block.
void load_fan_records(world::World& w, std::span<const std::uint8_t> records);

// The palette indices of the inks of gang colour slots 4 to 7, slot 4 in the
// lowest byte. Stored once for the process: the first call wins.
void set_fan_inks(std::uint32_t inks);
// What the first set_fan_inks stored, or none before it.
std::optional<std::uint32_t> fan_inks();

}  // namespace sim::news::message_log
