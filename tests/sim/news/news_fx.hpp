#pragma once
// A small city for the newspaper's tests: 8 by 4 ordinary blocks with named
// streets, economics rows and one gang per slot.
#include <string>
#include <vector>

#include "base/text.hpp"
#include "formats/names.hpp"
#include "formats/tables/exe.hpp"
#include "formats/tables/exe_guard.hpp"
#include "sim/news/inputs.hpp"
#include "sim/world/world.hpp"

namespace news_fx {

namespace news = sim::news;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;
namespace rp = formats::save::report;
namespace city = formats::save::city;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;

inline o::chunks::Str8 str8(std::string_view s) { return o::chunks::Str8{std::vector<std::uint8_t>(s.begin(), s.end())}; }

inline p::Name14 name14(std::string_view s) {
  p::Name14 n{};
  std::copy(s.begin(), s.end(), n.begin());
  return n;
}

inline formats::names::Names name_table() {
  formats::names::Names n;
  formats::names::NameGroup g;
  g.first_names.first = {"Al", "Bugs"};
  g.first_names.second = {"Ma"};
  g.last_names = {"Capone", "Moran"};
  n.groups.push_back(g);
  n.nicknames = {"Scarface", "Lucky"};
  return n;
}

// The standard texts of the paper in place of the process-wide ones while
// alive, whatever installation the process registered before.
struct StandardTexts : formats::tables::exe::InstallTextsGuard {
  StandardTexts() : InstallTextsGuard(formats::tables::exe::ExeTexts::defaults()) {}
};

// A city of 8 by 4 ordinary blocks with named streets, economics rows for
// the legal and illegal kinds, and one gang per slot.
struct Fx {
  StandardTexts texts;
  World w;
  std::vector<ObjId> gangs;

  explicit Fx(std::size_t slots = 2) {
    w.game.city.width = 8;
    w.game.city.height = 4;
    w.game.city.blocks = city::Blocks(std::vector<city::Block>(32));
    for (int i = 0; i < 9; ++i) w.game.street_names.x_names.push_back(str8(base::cat("C", i)));
    for (int i = 0; i < 5; ++i) w.game.street_names.y_names.push_back(str8(base::cat("R", i, " street")));
    w.tables.exe_texts = formats::tables::exe::ExeTexts::defaults();
    for (int i = 0; i < 4; ++i) {
      formats::tables::economics::Business b;
      b.name = base::cat("Legal", i);
      b.text1 = base::cat("L", i, "a");
      b.text2 = base::cat("L", i, "b");
      b.text3 = base::cat("L", i, "c");
      b.text4 = base::cat("L", i, "d");
      b.text5 = base::cat("L", i, "e");
      w.tables.economics.businesses.push_back(b);
    }
    formats::tables::economics::IllegalBusiness ib;
    ib.name = "Speakeasy";
    ib.text1 = "the speakeasy";
    w.tables.illegal_businesses.push_back(ib);
    for (std::size_t s = 0; s < slots; ++s) {
      p::Gang g;
      g.first_name = name14(base::cat("First", s));
      g.nick_name = name14(base::cat("Nick", s));
      g.second_name = name14(base::cat("Last", s));
      gangs.push_back(w.add_object(Class::Gang, ObjData(g)));
      w.gang_slots.emplace_back().gang = gangs.back();
    }
  }
  city::Tile& tile(std::int32_t x, std::int32_t y) {
    auto* b = w.game.city.blocks.get_mut(static_cast<std::size_t>(8 * (y / 5) + x / 5));
    return b->tiles[static_cast<std::size_t>(x % 5 + 5 * (y % 5))];
  }
  void block_type(std::size_t block, std::uint32_t t) { w.game.city.blocks.get_mut(block)->block_type = t; }
  void control(std::int32_t x, std::int32_t y, ObjId gang) {
    sim::world::TileLink l;
    l.block = static_cast<std::uint32_t>(8 * (y / 5) + x / 5);
    l.tile = static_cast<std::uint8_t>(x % 5 + 5 * (y % 5));
    l.controller = sim::world::object::To{gang};
    w.tile_links.push_link(l);
  }
  void report(std::uint32_t kind, rp::EntryData data, std::uint32_t key = 0) {
    w.game.report.entries.push_back(rp::Entry{kind, key, std::move(data)});
  }
};

// A death notice: Bugs <Lucky> Moran from the table, Al <Scarface> Capone
// stored for a boss.
inline rp::Detail notice(bool boss, bool member, std::uint8_t cause, std::uint16_t x, std::uint16_t y) {
  rp::Detail d;
  d.female = 0;
  d.boss = boss;
  d.v_0a = 0u | 1u << 8 | 1u << 16 | std::uint32_t{cause} << 24;  // group 0, Bugs Moran
  d.nickname = 1;                                                      // Lucky
  d.face_parts = 0x04030241;
  d.part_e_member = static_cast<std::uint16_t>(0x0F | (member ? 0x100 : 0));
  d.pos_a = x;
  d.pos_b = y;
  if (boss) {
    o::Fixed<rp::ByteString, 3> t;
    t[0] = str8(std::string("Al\0x", 4));
    t[1] = str8("Scarface");
    t[2] = str8("Capone");
    d.texts = t;
  }
  return d;
}

namespace ew = sim::law::election_week;
namespace cw = sim::law::court_week;

// Word `word` of slot `slot` in history row `row` (4 slots a row) of the
// world's stored gang history.
inline void history_word(World& w, std::size_t row, std::size_t slot, std::size_t word, std::uint32_t v) {
  auto& h = w.game.report.gang_history;
  const std::size_t at = (row * 4 + slot) * 24 + word * 4;
  if (h.size() < at + 4) h.resize((row + 1) * 4 * 24);
  for (int k = 0; k < 4; ++k) h[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}
// The history's rows filled and its total.
inline void history_rows(World& w, std::uint32_t count, std::uint32_t total = 0) {
  w.game.report.tail_a = count;
  w.game.report.tail_b = total;
}

}  // namespace news_fx
