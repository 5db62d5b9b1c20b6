#pragma once
// Values of the saved game state, and of the data tables, that the
// simulation reads by meaning where the stored records carry only their
// stored names. This is the only code that names the stored field of each,
// so a corrected reading changes one line.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "formats/save/game.hpp"
#include "formats/tables/economics.hpp"

namespace sim::world::game_fields {

namespace fs = formats::save;

// The city's loose 32-bit value, kept by the tile map so that maps of
// different game states compare unequal. Our reading: the chunk's one
// loose value beside the river bands.
inline std::int32_t city_value(const fs::game::GameState& g) { return static_cast<std::int32_t>(g.chunk0.value); }

// A river band entry: its word, and its offset as the low byte of the second word.
inline std::uint32_t band_bits(const fs::misc::HistoryEntry& e) { return static_cast<std::uint32_t>(e.v_0); }
inline std::int8_t band_offset(const fs::misc::HistoryEntry& e) { return static_cast<std::int8_t>(e.v_4 & 0xFF); }

// The economy's business records: their first four 32-bit values are the
// capacity (moved by the weekly drift), the two further capacity values,
// and the lots held (64 per lot of the business in the city).
inline std::uint32_t& business_capacity(fs::economy::Business& b) { return b.capacity; }
inline std::uint32_t& business_capacity_a(fs::economy::Business& b) { return b.capacity_a; }
inline std::uint32_t& business_capacity_b(fs::economy::Business& b) { return b.capacity_b; }
inline std::uint32_t business_held(const fs::economy::Business& b) { return b.held; }
inline std::uint32_t business_capacity(const fs::economy::Business& b) { return b.capacity; }
inline std::uint32_t business_capacity_a(const fs::economy::Business& b) { return b.capacity_a; }
inline std::uint32_t business_capacity_b(const fs::economy::Business& b) { return b.capacity_b; }
// The fifth 32-bit value, handed to a new business's set-up.
inline std::uint32_t business_value_5(const fs::economy::Business& b) { return b.v_29; }
inline std::uint32_t& business_held_mut(fs::economy::Business& b) { return b.held; }
// The drift state: the trend in the low byte, the last roll in the high one.
inline std::uint16_t& business_drift_word(fs::economy::Business& b) { return b.drift; }
inline std::uint16_t business_drift_word(const fs::economy::Business& b) { return b.drift; }
// The 16-bit value a new one-tile business takes as its fee.
inline std::uint16_t business_word(const fs::economy::Business& b) { return b.w_46; }
// Tiles the business covers (1, 3, 8 or 9); also the land multiplier of
// its earning value.
inline std::uint8_t business_size(const fs::economy::Business& b) { return b.raw_07[4]; }
// The range of block land values in which it may open; their mean picks
// the row of the cost and income tables.
inline std::uint8_t business_min_value(const fs::economy::Business& b) { return b.min_land_value; }
inline std::uint8_t business_max_value(const fs::economy::Business& b) { return b.max_land_value; }
inline std::uint8_t business_income_column(const fs::economy::Business& b) { return b.income_column; }
// The weeks a new business of the type takes to set up, which construction
// copies into the new building's works counter. Our reading: the byte just
// before the record's land value range (the legal record's min_land_value,
// max_land_value, bytes 3 and 4 of an illegal one), which no other rule reads.
inline std::uint8_t business_setup_weeks(const fs::economy::Business& b) { return b.setup_weeks; }
inline std::uint8_t illegal_setup_weeks(const fs::economy::IllegalBusiness& b) { return b.raw_00[2]; }
// The market fields of an illegal business record: the market position
// (the level word after the two tallies and a word; every business of the
// kind built adds 64), the market step (byte 1: the market table's row)
// and the income column (byte 0: the income table's column).
inline std::uint16_t illegal_market_position(const fs::economy::IllegalBusiness& b) { return b.market_position; }
inline std::uint16_t& illegal_market_position_mut(fs::economy::IllegalBusiness& b) { return b.market_position; }
inline std::uint8_t illegal_market_step(const fs::economy::IllegalBusiness& b) { return b.raw_00[1]; }
inline std::uint8_t illegal_income_column(const fs::economy::IllegalBusiness& b) { return b.raw_00[0]; }
inline std::uint8_t business_extra_cost(const fs::economy::Business& b) { return b.raw_07[6]; }
inline std::uint8_t business_income_bonus(const fs::economy::Business& b) { return b.raw_07[8]; }
inline std::uint8_t business_cost_column(const fs::economy::Business& b) { return b.raw_07[9]; }
inline std::int32_t business_income_base(const fs::economy::Business& b) {
  return static_cast<std::int32_t>(b.capacity);
}
inline std::int32_t business_income_divisor(const fs::economy::Business& b) {
  return static_cast<std::int32_t>(b.held);
}
// The protection level at place p (0 to 15): places 0 to 7 in the first
// per-gang table, 8 to 15 in the second, one 16-bit value each.
inline std::uint16_t business_protection(const fs::economy::Business& b, std::size_t p) {
  const auto& t = p < 8 ? b.gangs_31 : b.gangs_39;
  const std::size_t at = (p % 8) * 2;
  return static_cast<std::uint16_t>(t[at] | t[at + 1] << 8);
}

// The economy's record classes: first record and record count of each of
// the eight.
inline std::int32_t class_first(const fs::economy::Economy& e, std::size_t c) {
  return static_cast<std::int32_t>(e.group_starts[c]);
}
inline std::int32_t class_count(const fs::economy::Economy& e, std::size_t c) {
  return static_cast<std::int32_t>(e.group_sizes[c]);
}
// The tables of an earning value: cost, income and land rows, the percent
// bytes and the multiplier.
inline const fs::economy::Table16& cost_table(const fs::economy::Economy& e) { return e.table_a; }
inline const fs::economy::Table16& income_table(const fs::economy::Economy& e) { return e.table_b; }
inline const fs::economy::Table16& land_table(const fs::economy::Economy& e) { return e.table_c; }
inline const std::vector<std::uint8_t>& percent_table(const fs::economy::Economy& e) { return e.label.bytes; }
inline std::uint8_t multiplier(const fs::economy::Economy& e) { return e.byte_a; }
// The market table of the illegal kinds: market_count entries a row (the
// economy's profit table and its row length), one row per market step.
inline std::span<const std::uint32_t> market_table(const fs::economy::Economy& e) { return e.profit; }
inline std::int32_t market_count(const fs::economy::Economy& e) { return static_cast<std::int32_t>(e.profit_a); }

// Our reading: the 32-bit value after the business records, the store
// (house) business type whose legal-business record sizes every store.
inline std::uint32_t house_business(const fs::economy::Economy& e) { return e.word_a; }

// The saved city's list of special places: six-byte positions, the tile x
// and y as signed 16-bit values, then the two sub-tile offsets.
using Location = fs::report::Rec6;
inline std::span<const Location> locations(const fs::game::GameState& g) { return g.city.rec6s.v; }
inline std::span<Location> locations(fs::game::GameState& g) { return g.city.rec6s.v; }
inline std::int16_t location_x(const Location& l) { return static_cast<std::int16_t>(l.a); }
inline std::int16_t location_y(const Location& l) { return static_cast<std::int16_t>(l.b); }

// The stored random value: the generator's state after a load, the value
// of its next draw when saved. Provisional reading: the city head's first word.
inline std::uint32_t stored_random(const fs::game::GameState& g) { return g.city.stored_random; }
inline void set_stored_random(fs::game::GameState& g, std::uint32_t v) { g.city.stored_random = v; }

// The colour slot of the gang in each gang slot, before masking. Our
// reading: the city head's per-gang byte row, as wide as the layout's gang
// columns (the bytes beyond them are 0).
inline std::array<std::uint8_t, 8> gang_colours(const fs::game::GameState& g) { return g.city.gangs_22.v; }

// The saved game's per-gang setting byte of gang slot g: byte 8 + (g & 3)
// of the settings, the bytes of v_08 (non-zero: no weapons test in the plan
// check).
inline std::uint8_t gang_setting(const fs::game::GameState& g, std::uint8_t slot) {
  return static_cast<std::uint8_t>(g.settings.v_08 >> (8 * (slot & 3u)));
}

// The set-up kept in the settings: the opponents choice (the second byte of
// the economy and opponents word) and the start cash.
inline std::uint8_t opponents_choice(const fs::game::GameState& g) {
  return static_cast<std::uint8_t>(g.settings.economy_opponents >> 8);
}
inline std::int32_t start_cash(const fs::game::GameState& g) {
  return static_cast<std::int32_t>(g.settings.start_cash);
}

// A business tile's business type (its index in the economy's business
// list) and the protection it pays. Our reading: the business part's first
// byte and its 16-bit fee.
inline std::uint8_t tile_business(const fs::city::Kind3& k) { return k.business; }
inline std::uint16_t& tile_protection(fs::city::Kind3& k) { return k.protection_fee; }
inline std::uint16_t tile_protection(const fs::city::Kind3& k) { return k.protection_fee; }
// The base protection value of a business type of the data tables. Our
// reading: the type's one 16-bit number.
inline std::int16_t base_protection(const formats::tables::economics::Business& b) { return b.t12; }

// The player entries of chunk 12 beyond its four fixed ones.
inline std::size_t extra_players(const fs::game::GameState& g) { return g.city.pairs.size(); }

// The first economics record of record class k (0 to 7).
inline std::uint32_t record_class_first(const fs::economy::Economy& e, std::size_t k) { return e.group_starts[k]; }

// A tile sub-entry's position: the tile's own x and y.
inline void set_sub_tile(fs::city::TileSub& s, std::uint16_t x, std::uint16_t y) {
  s.pos.a = x;
  s.pos.b = y;
}
inline std::pair<std::uint16_t, std::uint16_t> sub_tile(const fs::city::TileSub& s) { return {s.pos.a, s.pos.b}; }

}  // namespace sim::world::game_fields

namespace sim::world::table_fields {

// The capacity triple of a business of the data tables, the counterparts
// of the economy record's three capacity values.
inline std::int32_t& capacity(formats::tables::economics::Business& b) { return b.t3; }
inline std::int32_t& capacity_a(formats::tables::economics::Business& b) { return b.t4; }
inline std::int32_t& capacity_b(formats::tables::economics::Business& b) { return b.t5; }
inline std::int32_t capacity(const formats::tables::economics::Business& b) { return b.t3; }
inline std::int32_t capacity_a(const formats::tables::economics::Business& b) { return b.t4; }
inline std::int32_t capacity_b(const formats::tables::economics::Business& b) { return b.t5; }

}  // namespace sim::world::table_fields

namespace sim::world::game_fields {

// The city's tram avenues and river rows, as the route search reads them.
// Our reading: the header's eight avenue words are the four base avenues
// as (block column, block row) pairs; the wide layout's pair list holds the
// avenues added for a large city; the river word holds the first tile row
// of the river in its low half and the last in its high half.
inline std::array<std::pair<std::uint32_t, std::uint32_t>, 4> avenue_pairs(const fs::game::GameState& g) {
  const auto& c = g.city;
  return {{{c.avenue0_column, c.avenue0_row},
           {c.avenue1_column, c.avenue1_row},
           {c.avenue2_column, c.avenue2_row},
           {c.avenue3_column, c.avenue3_row}}};
}
inline const std::vector<fs::city::Pair>& extra_avenues(const fs::game::GameState& g) { return g.city.pairs; }
inline std::uint32_t river_word(const fs::game::GameState& g) { return g.city.river_word; }
inline std::uint32_t& river_word(fs::game::GameState& g) { return g.city.river_word; }

// A junction slot: its kind byte and its four lane masks, each stored with
// its high byte first. Our reading: the kind is the slot's first byte.
inline std::uint8_t junction_kind(const fs::city::Slot& s) { return s.kind; }
inline std::uint16_t junction_mask(const fs::city::Slot& s, std::size_t side) {
  const std::uint16_t w = s.words[side];
  return static_cast<std::uint16_t>((w >> 8) | (w << 8));
}
inline void set_junction_mask(fs::city::Slot& s, std::size_t side, std::uint16_t mask) {
  s.words[side] = static_cast<std::uint16_t>((mask >> 8) | (mask << 8));
}

}  // namespace sim::world::game_fields
