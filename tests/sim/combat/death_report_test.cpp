/*
 * Checks what a death leaves in the game report: a place entry from report_dead_obj and a detailed
 * notice from report_kind6. Both tests start from two_dead, a gangster and a gang boss, and read
 * the entries back from w.game.report, whose data has to be opened as the type that matches the
 * entry's kind.
 */
#include "sim/combat/death_report.hpp"

#include <gtest/gtest.h>

#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::combat::death_report;
using sim::world::object::Class;
namespace report = formats::save::report;

sim::world::World two_dead() {
  // 0 a gangster at (300, -3) with nickname 9; 1 a gang boss (class 24,
  // record kind 0x1E) named "Al", "", "Capo".
  auto gangster = world_fx::obj(Class::Gangster, 77);
  gangster.data.entity()->kind = 0x1C;
  gangster.data.actor()->base.pos = {300, -3, 48, 48};
  gangster.data.actor()->face = 4;
  gangster.data.actor()->bits_24.v = {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 1, 0x3A};
  gangster.data.part<formats::save::objects::person::HoodBase>()->nickname = 9;
  auto boss = world_fx::obj(Class::Gang, 78);
  boss.data.entity()->kind = 0x1E;
  auto* g = boss.data.get<Class::Gang>();
  g->first_name = {'A', 'l'};
  g->second_name = {'C', 'a', 'p', 'o'};
  auto w = world_fx::world_of({gangster, boss});
  w.saved_layout = true;
  return w;
}

TEST(DeathReport, PositionEntriesByCitySizeAndGang) {
  struct Case {
    std::uint32_t width, gang_word;
    bool filed;
    std::uint16_t x;
  };
  // At width 40 a coordinate is cut to one byte, so 300 becomes 44 and -3 becomes 0xFD; at 41 it
  // keeps 16 bits, 300 and 0xFFFD. Gang word 0x2F files neither entry nor link.
  for (const Case& c : {Case{40, 3, true, 300 & 0xFF}, Case{41, 3, true, 300}, Case{41, 0x2F, false, 0}}) {
    auto w = two_dead();
    w.game.city.width = c.width;
    w.game.city.height = 32;
    report_dead_obj(w, 0, c.gang_word);
    ASSERT_EQ(w.game.report.entries.size(), c.filed ? 1u : 0u) << c.width;
    EXPECT_EQ(w.game_links.links().size(), c.filed ? 1u : 0u);
    if (!c.filed) continue;
    const auto& e = w.game.report.entries[0];
    EXPECT_EQ(e.kind, 1u);
    EXPECT_EQ(e.v_04, 77u);
    EXPECT_EQ(std::get<report::Place>(e.data).pos_a.v, c.x);
    EXPECT_EQ(std::get<report::Place>(e.data).pos_b.v, c.width > 40 ? 0xFFFD : 0xFD);
  }
}

TEST(DeathReport, OneDeathNoticeAPerson) {
  auto w = two_dead();
  report_kind6(w, 0, 2);
  // A second notice for the same person is dropped, so the first cause, 2, stays.
  report_kind6(w, 0, 5);
  report_kind6(w, 1, 2);
  ASSERT_EQ(w.game.report.entries.size(), 2u);
  const auto& d = std::get<report::Detail>(w.game.report.entries[0].data);
  EXPECT_EQ(w.game.report.entries[0].kind, 6u);
  EXPECT_EQ(d.female, 1);                         // bits byte 11: a woman
  // 0x3A & 0xF is 0x0A, so the whole word is 0x0200040A.
  EXPECT_EQ(d.v_0a, 0x0Au | 4u << 8 | 2u << 24);  // nibble of byte 12, face, cause
  EXPECT_EQ(d.nickname, 9);
  EXPECT_EQ(d.entity_kind, 0x1Cu);
  // Bytes 0 to 3 of the bits, with the first one lowest.
  EXPECT_EQ(d.face_parts, 0x04030201u);
  EXPECT_EQ(d.part_e_member, 0x105);  // bits byte 4, a gang person
  EXPECT_EQ(d.pos_b.v, 0xFD);
  EXPECT_FALSE(d.texts);
  const auto& b = std::get<report::Detail>(w.game.report.entries[1].data);
  EXPECT_EQ(b.boss, 1);
  ASSERT_TRUE(b.texts);
  EXPECT_EQ((*b.texts)[0].bytes, (std::vector<std::uint8_t>{'A', 'l', 0}));
  // An empty name is still stored, as its closing zero alone.
  EXPECT_EQ((*b.texts)[1].bytes, (std::vector<std::uint8_t>{0}));
  EXPECT_EQ((*b.texts)[2].bytes, (std::vector<std::uint8_t>{'C', 'a', 'p', 'o', 0}));
}

}  // namespace
