/*
 * Builds the readable text of a stored log message. The body is chosen by message kind in text(),
 * while place() turns the position into a name, held back where the player's gang does not know
 * the building. The name helpers rework nickname marks and add ink tags for gang people. The world
 * is only read here, through Ctx, so the same message can read differently once the gang has
 * learned more.
 */
#include "sim/news/message_text.hpp"

#include <algorithm>
#include <vector>

#include "base/text.hpp"
#include "sim/news/ctx.hpp"
#include "sim/news/location.hpp"
#include "sim/news/text_records.hpp"
#include "sim/world/world.hpp"

namespace sim::news::message_log {

using world::object::Class;
namespace city = formats::save::city;

namespace {

constexpr std::uint8_t FIXED_INKS[] = {188, 8, 227, 209};

// A number past the end of the table gives the static empty string, which is what lets a reference
// be returned in both cases.
const std::string& report_message(const world::World& w, std::size_t n) {
  static const std::string EMPTY;
  const auto& m = w.tables.report_messages.messages;
  return n < m.size() ? m[n] : EMPTY;
}

bool gang_person(Class c) {
  const auto n = static_cast<std::uint8_t>(c);
  return n >= 20 && n <= 25;
}

// The visitor compiles for every body type; a body without a building member yields 0, so no gang
// counts as knowing it.
std::uint8_t building_bits(const city::TileBody& body) {
  return std::visit(
      [](const auto& b) -> std::uint8_t {
        if constexpr (requires { b.building; }) return b.building.bits_28;
        else return 0;
      },
      body);
}

}  // namespace

// Colours 4 to 7 each take one byte of the stored ink word: colour 6 shifts it right by 16. The
// result is 0 for a higher colour, for a world with fewer than five gang bytes, or before the inks
// are set.
std::uint8_t gang_ink(const world::World& w, std::uint8_t colour) {
  if (colour < 4) return FIXED_INKS[colour];
  if (colour > 7 || w.gang_bytes() < 5) return 0;
  const auto inks = fan_inks();
  return inks ? static_cast<std::uint8_t>(*inks >> (8 * (colour - 4))) : 0;
}

// The block types are changed in a copy, so the caller's input stays as it was.
std::optional<std::string> log_location(const LocInput& in, std::int64_t x, std::int64_t y) {
  std::vector<std::uint32_t> types(in.block_types.begin(), in.block_types.end());
  for (auto& t : types)
    if (t >= 62 && t <= 67) t = 0;
  LocInput copy = in;
  copy.block_types = types;
  return location(copy, x, y);
}

std::string place(const Ctx& ctx, std::int16_t x, std::int16_t y) {
  const auto& w = ctx.world;
  const auto at = tile_at(w, x, y, false);
  if (!at) return {};
  const auto& t = *at->tile;
  const std::size_t block = at->block, cell = at->cell;
  // Slots 0 to 3 test a bit of the tile's building, slots 4 to 7 a side map keyed by block * 32 +
  // cell: block 3, cell 7 is key 103, and slot 6 tests bit 2 there. A missing entry or a slot of 8
  // or more means unknown.
  const auto known = [&] {
    const std::uint8_t s = ctx.player_slot;
    bool k = false;
    if (s < 4) {
      k = building_bits(t.body) >> s & 1;
    } else if (s < 8) {
      const auto it = w.wide_bits.tile_known_bits.find(static_cast<std::uint32_t>(block * 32 + cell));
      k = it != w.wide_bits.tile_known_bits.end() && (it->second >> (s - 4) & 1);
    }
    return k ? tile_name(w, x, y) : std::string(UNKNOWN);
  };
  switch (t.kind) {
    case 0: {
      const auto phrase = log_location(LocInput::of(w, ctx.block_types), x, y);
      return phrase ? latin1(*phrase) : std::string();
    }
    case 1:
      // Only a tile whose own coordinates both leave 2 when divided by 5 can be unknown here; the
      // other tiles of this kind are named outright.
      if (t.base.own_x % 5 == 2 && t.base.own_y % 5 == 2) return known();
      return tile_name(w, x, y);
    case 2: return known();
    case 3: case 6: case 7: case 8: case 9: case 10: return tile_name(w, x, y);
    case 12: return "Alley";
    default: return std::string(UNKNOWN);
  }
}

std::string quoted_name(const Ctx& ctx, world::object::ObjId person) {
  std::string name = ctx.person_name(person);
  if (!gang_person(ctx.world.obj(person).cls)) {
    std::erase(name, '`');
    std::erase(name, '\'');
    return name;
  }
  // Joe `Bo' Hill becomes Joe "Bo" Hill. With a mark missing, or the last apostrophe before the
  // back-quote, the name is returned unchanged.
  const auto open = name.find('`'), close = name.rfind('\'');
  if (open == std::string::npos || close == std::string::npos || open > close) return name;
  return name.substr(0, open) + "\"" + name.substr(open + 1, close - open - 1) + "\"" + name.substr(close + 1);
}

std::string seen_name(const Ctx& ctx, world::object::ObjId person) {
  const std::string q = quoted_name(ctx, person);
  const auto& w = ctx.world;
  if (!gang_person(w.obj(person).cls)) return q;
  const std::uint8_t slot = person_slot(w, person);
  if (slot == 15) return q;
  // The slot is masked to the width in use: with four gangs or fewer slot 5 reads entry 1, with
  // five or more it reads entry 5.
  const std::uint8_t colour = w.gang_colours[w.gang_count() < 5 ? slot & 3 : slot & 7];
  const std::uint8_t ink = gang_ink(w, colour);
  // The ink's palette index as the character of that code, in UTF-8.
  std::string tag = latin1(std::string(1, static_cast<char>(ink)));
  // The byte after the 0x02 mark is the ink. The closing mark with code 1 stands on a new line, so
  // the text that follows does not share the name's line.
  return "\n\x02" + tag + q + "\n\x02\x01";
}

// A crime type outside the table gives an empty name, and the sentence built around it is still
// written.
std::string order_name(const Ctx& ctx, std::uint8_t crime_type) {
  const auto& t = ctx.world.tables.crime_types;
  return crime_type < t.size() ? t[crime_type].name : std::string();
}

std::string text(const LogMessage& m, const Ctx& ctx) {
  const auto& w = ctx.world;
  const std::string where = place(ctx, m.pos.x, m.pos.y);
  std::string msg, tail;
  switch (m.kind) {
    case 0: msg = report_message(w, 35); break;
    case 1: msg = "DEAD!"; break;
    case 2: msg = report_message(w, 64); break;
    case 3: msg = report_message(w, 55); break;
    case 4: msg = report_message(w, 6); break;
    case 5: msg = report_message(w, 8); break;
    case 6: msg = report_message(w, 10); break;
    case 7:
      msg = base::cat("I've just seen ", m.other ? seen_name(ctx, *m.other) : std::string(), " moving round here!");
      tail = "\n";
      break;
    case 8: msg = order_name(ctx, m.detail) + " order failed."; break;
    case 9: msg = base::cat("I'm waiting to do the ", order_name(ctx, m.detail), " order."); break;
    case 10: msg = base::cat("I'm about to start the ", order_name(ctx, m.detail), " order."); break;
    case 11: msg = base::cat("I've completed the ", order_name(ctx, m.detail), " order."); break;
    case KIND_MERGER:
      msg = base::cat("The bankrupt gang of ", m.other ? quoted_name(ctx, *m.other) : std::string(),
                      " has joined forces with mine!");
      break;
    // A kind without a case leaves the message empty; the sender and location lines are still
    // written.
    default: break;
  }
  return base::cat("From: ", quoted_name(ctx, m.from), "\nLocation: ", where, "\nMessage: ", msg, tail);
}

}  // namespace sim::news::message_log
