/*
 * Checks the organiser record's basics: finding a page by name, the values a new record starts
 * with, and how a gang slot leads to a gang id and an ink. The gang tests share a small world
 * builder that needs no map.
 */
#include "game/organiser/base/organiser.hpp"

#include <gtest/gtest.h>

#include "game/org_art/org_art.hpp"
#include "game/session/session.hpp"
#include "game/gfx/gang_colour.hpp"
#include "sim/world/world.hpp"

namespace game::organiser {
namespace {

// The match is case-sensitive, so "Options" falls back to Lieutenants just as an empty name does.
// Gangs and News each answer to two names.
TEST(OrganiserPage, FromNameIsExact) {
  struct Case {
    std::string_view name;
    Page::Value page;
  } cases[] = {{"recruit", Page::Recruit},     {"accountant", Page::Accountant}, {"gangs", Page::Gangs},
               {"diplomacy", Page::Gangs},     {"lawyer", Page::Lawyer},         {"resources", Page::Resources},
               {"news", Page::News},           {"newspaper", Page::News},        {"graphs", Page::Graphs},
               {"maps", Page::Maps},           {"options", Page::Options},       {"Options", Page::Lieutenants},
               {"", Page::Lieutenants},        {"lieutenants", Page::Lieutenants}};
  for (const Case& c : cases) EXPECT_EQ(Page::from_name(c.name).value, c.page) << c.name;
  EXPECT_EQ(Page(Page::Graphs).name(), "Graphs");
}

TEST(OrganiserRecord, MakeAndOpen) {
  const Organiser o = Organiser::make();
  EXPECT_EQ(o.page, Page::Lieutenants);
  // The two ways to create a record differ in their first page: open() starts on the news, make()
  // on the lieutenants.
  EXPECT_EQ(Organiser::open().page, Page::News);
  EXPECT_EQ(o.end_turn, 0);
  EXPECT_EQ(o.case_row, 2u);
  EXPECT_EQ(o.box_drag.mode, 255);
  EXPECT_EQ(o.asked_act.kind, -1);
  EXPECT_EQ(o.frame_size, (std::pair<std::int32_t, std::int32_t>{800, 600}));
  EXPECT_EQ(o.pages.graph_state.size(), 281u);
  EXPECT_EQ(o.page_box, (std::array<std::int32_t, 6>{16, 44, 200, 440, 560, 780}));
}

sim::world::World gangs(std::size_t n) {
  sim::world::World w;
  w.gang_slots.resize(n);
  // Ids start at 100 so that a gang id cannot be mistaken for its slot index.
  for (std::size_t i = 0; i < n; ++i) w.gang_slots[i].gang = static_cast<sim::world::ObjId>(100 + i);
  return w;
}

TEST(OrganiserRecord, PlayerGangClampsToTheLastSlot) {
  session::Session s;
  s.world = gangs(4);
  s.world.player_gang = 2;
  EXPECT_EQ(player_gang(s), 102u);
  // Slot 9 is past the four gangs, so the last slot, 3, answers with 103.
  s.world.player_gang = 9;
  EXPECT_EQ(player_gang(s), 103u);
}

// The slot picks a colour and the colour picks the ink: slot 1 has colour 1 and gives 8, and slot
// 0 of the larger world has colour 3 and gives 209.
TEST(OrganiserRecord, GangInks) {
  sim::world::World w = gangs(4);
  w.gang_colours = {0, 1, 2, 5, 0, 0, 0, 0};
  EXPECT_EQ(gang_ink_index(w, 0, false), 188);
  EXPECT_EQ(gang_ink_index(w, 1, false), 8);
  EXPECT_EQ(gang_ink_index(w, 2, false), 227);
  EXPECT_EQ(gang_ink_index(w, 3, false), 0);  // colour 5 in a world of four columns
  sim::world::World eight = gangs(8);
  eight.gang_colours = {3, 0, 0, 0, 0, 6, 0, 0};
  EXPECT_EQ(gang_ink_index(eight, 0, false), 209);
  // Colour 6 comes from the organiser's art, once an earlier test has loaded it.
  const org_art::OrgArt* art = org_art::get(false);
  // The expected ink follows whether the art is loaded, so the test holds in any test order;
  // without art it is 0.
  EXPECT_EQ(gang_ink_index(eight, 5, false),
            art ? gfx::gang_colour::ink_index(art->colours, gfx::gang_colour::BASE_INKS, 6).value_or(0) : 0);
}

}  // namespace
}  // namespace game::organiser
