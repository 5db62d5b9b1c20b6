#pragma once
// Chunk 1: the legal business types, the illegal businesses and the profit table.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/cur.hpp"
#include "formats/error.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/report.hpp"

namespace formats::save::economy {

using report::ByteString;
using Phrases = objects::Fixed<ByteString, 5>;

// One u8 column count C, then 16 rows of C signed 16-bit values.
struct Table16 {
  std::vector<std::vector<std::int16_t>> rows;
  bool operator==(const Table16&) const = default;
};

// One legal business type; names and phrases exist only in the saved-game layout.
struct Business {
  objects::SaveOnly<ByteString> name;
  std::uint8_t income_column = 0;   // the income table's column
  std::uint8_t setup_weeks = 0;     // weeks a new one takes to set up
  std::uint8_t min_land_value = 0;  // the block land values it may open in
  std::uint8_t max_land_value = 0;
  std::uint8_t b_04 = 0;
  std::uint16_t w_05 = 0;
  std::array<std::uint8_t, 18> raw_07{};
  std::uint32_t capacity = 0;  // moved by the weekly drift; the earning value's income base
  std::uint32_t capacity_a = 0;
  std::uint32_t capacity_b = 0;
  std::uint32_t held = 0;  // 64 per lot of it in the city; the income divisor
  std::uint32_t v_29 = 0;
  std::uint32_t v_2d = 0;
  objects::GangTable<16> gangs_31;
  objects::GangTable<16> gangs_39;
  std::array<std::uint8_t, 5> raw_41{};
  std::uint16_t w_46 = 0;
  std::uint16_t drift = 0;  // the trend in the low byte, the last roll in the high one
  objects::SaveOnly<Phrases> phrases;
  TVN_FIELDS(Business, name, TVN_AS(b_00, income_column), TVN_AS(b_01, setup_weeks), TVN_AS(b_02, min_land_value),
             TVN_AS(b_03, max_land_value), b_04, w_05, raw_07, TVN_AS(v_19, capacity), TVN_AS(v_1d, capacity_a),
             TVN_AS(v_21, capacity_b), TVN_AS(v_25, held), v_29, v_2d,
             gangs_31, gangs_39, raw_41, w_46, TVN_AS(w_48, drift), phrases)
};

struct IllegalBusiness {
  objects::SaveOnly<ByteString> name;
  std::array<std::uint8_t, 15> raw_00{};
  objects::GangTable<16> gangs_0f;
  objects::GangTable<16> gangs_17;
  std::uint16_t w_1f = 0;
  std::uint16_t market_position = 0;  // every business of the kind built adds 64
  std::array<std::uint8_t, 5> raw_23{};
  objects::SaveOnly<Phrases> phrases;
  TVN_FIELDS(IllegalBusiness, name, raw_00, gangs_0f, gangs_17, w_1f, TVN_AS(w_21, market_position), raw_23,
             phrases)
};

inline constexpr std::size_t ILLEGAL_BUSINESSES = 15;

struct Economy {
  std::uint32_t business_types = 0;  // as stored; the writer does not recount
  objects::Fixed<std::uint32_t, 8> group_sizes;
  objects::Fixed<std::uint32_t, 8> group_starts;
  objects::GangTable<32> gangs_44;
  objects::GangTable<32> gangs_54;
  std::vector<Business> businesses;
  std::uint32_t word_a = 0;
  std::uint8_t byte_a = 0;
  Table16 table_a;
  Table16 table_b;
  Table16 table_c;
  ByteString label;
  std::array<std::uint8_t, 5> raw_5{};
  objects::Fixed<IllegalBusiness, ILLEGAL_BUSINESSES> illegal;
  std::uint32_t profit_a = 0;
  std::uint32_t profit_b = 0;
  std::vector<std::uint32_t> profit;  // profit_a x profit_b values in file order
  TVN_FIELDS(Economy, business_types, group_sizes, group_starts, gangs_44, gangs_54, businesses, word_a, byte_a,
             table_a, table_b, table_c, label, raw_5, illegal, profit_a, profit_b, profit)
};

// Each in the cursor's layout; the phrases are absent in the scenario layout.
Result<Business> business(cur::Cur& c);
Result<IllegalBusiness> illegal(cur::Cur& c);
Result<std::optional<Phrases>> phrases(cur::Cur& c);
Result<Table16> table16(cur::Cur& c);
template <std::size_t N>
Result<objects::GangTable<N>> table(cur::Cur& c) {
  return objects::rd<objects::GangTable<N>>(c);
}
Result<ByteString> str8(cur::Cur& c);

// Reads the payload of chunk 1.
Result<Economy> parse(std::span<const std::uint8_t> chunk, const Layout& layout);

}  // namespace formats::save::economy

namespace formats::save::objects {

template <>
struct Codec<economy::Table16> {
  static Result<void> read(Cur& c, economy::Table16& t);
  static void write(const economy::Table16& t, Out& out);
  static void debug(const economy::Table16& t, std::string& out);
};

template <>
struct Codec<economy::Economy> {
  static Result<void> read(Cur& c, economy::Economy& e);
  static void write(const economy::Economy& e, Out& out);
  static void debug(const economy::Economy& e, std::string& out);
};

}  // namespace formats::save::objects

namespace formats::save::write_chunks {

// Names and phrases are written when present; the layout follows from them.
void economy(objects::Out& out, const economy::Economy& e);
std::vector<std::uint8_t> economy(const economy::Economy& e, const Layout& layout);

}  // namespace formats::save::write_chunks
