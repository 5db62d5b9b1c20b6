/*
 * Checks the person popup's helpers against a small world built in memory: the status words, the
 * leader behind a person, the short names and titles, the control strip and the portrait. The
 * fixture gives each of its tests a new world and one gang; people are then added and their
 * orders, links and flags written straight into the objects the helpers read. Within a test the
 * state is carried from one check to the next, so moving a line usually changes what the later
 * checks see. The portrait tests do without the fixture: one works on plain numbers, the other
 * draws into a frame filled with a marker value.
 */
#include "game/windows/status.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/views/street/art_fx.hpp"
#include "game/views/street/street.hpp"
#include "game/org_art/exe.hpp"
#include "game/shell/names.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/news/ctx.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/person/place_map.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/person.hpp"

namespace {

namespace pp = game::windows::person_popup;
using formats::save::objects::person::HoodBase;
using formats::save::objects::person::Person;
using sim::law::patrol::officer::set_link;
using sim::world::object::Class;
using sim::world::object::ObjId;

// A sparse tile map: a tile inside 10 x 10 that no test has set is kind 0, while one outside has
// no kind at all, so callers meet both answers.
struct Map final : sim::people::person::PlaceMap {
  std::map<std::pair<std::int32_t, std::int32_t>, std::uint8_t> kinds;
  std::pair<std::uint32_t, std::uint32_t> size_in_blocks() const override { return {2, 2}; }
  std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) const override {
    if (x < 0 || y < 0 || x >= 10 || y >= 10) return std::nullopt;
    auto it = kinds.find({x, y});
    return it == kinds.end() ? std::uint8_t{0} : it->second;
  }
  std::optional<std::uint8_t> land_value(std::int32_t, std::int32_t) const override { return 0; }
  bool street_door(std::int32_t, std::int32_t, sim::core::rng::GameRng&) const override { return false; }
};

// Makes an owned string so the case tables can append a place or a noun with +. The expected word
// is looked up by address, not spelled out here.
std::string exe(std::uint32_t va) { return std::string(formats::tables::ui_text::exe(va)); }

struct Status : ::testing::Test {
  sim::world::World w = test_support::tile_world(2, 2);
  Map map;
  ObjId gang = 0;
  void SetUp() override { gang = plan_fx::add_gang(w, 0); }
  // Adds a person under the fixture's gang, so it needs SetUp to have run. The owner replaces the
  // whole flag word: 0 stands for the player's side, 1 for a rival, and marks such as 0x40 or 0x80
  // have to be added afterwards.
  ObjId man(Class c, std::uint32_t owner_gang = 0) {
    const ObjId id = plan_fx::member(w, c, gang, "t1c", 2, 3);
    if (auto* h = w.obj_mut(id).data.part<HoodBase>()) h->flags = owner_gang;
    return id;
  }
  // Starts a new route each time, so nothing from an earlier order leaks into the next case. The
  // returned reference points into that route and must not be used after another call for the same
  // person.
  formats::save::objects::person::RouteHead& order(ObjId id, std::uint8_t kind) {
    auto& r = w.obj_mut(id).data.part<Person>()->route;
    r.emplace();
    r->head.order_type = kind;
    return r->head;
  }
  // Only for someone who already has a route; there is no check for a missing one.
  std::uint8_t kind_of(ObjId id) { return w.obj(id).data.part<Person>()->route->head.order_type; }
};

TEST_F(Status, WordsByOrderKindAndTarget) {
  // Kinds 3 and 11 lie on either side of the limit of 10, so the first tile lends its name to the
  // text and the second does not.
  map.kinds[{5, 6}] = 3;
  map.kinds[{7, 7}] = 11;
  const std::string place = sim::news::tile_name(w, 5, 6);
  const ObjId victim = man(Class::Gangster, 1);
  const std::string victim_name = pp::short_name(w, victim);
  // The tile matters only for some kinds: kind 0 with x = -1 is "Waiting" but with 5, 6 names the
  // place, while 4, 13, 32, 42 and 200 ignore the same tile. The hire field is read for kind 15,
  // where 16 adds no noun.
  struct Case {
    std::uint8_t kind;
    std::int16_t x, y;
    std::uint8_t hire;
    std::string want;
  } cases[] = {
      {0, -1, 0, 0, "Waiting"},
      {0, 5, 6, 0, "Go to " + place},
      {0, 7, 7, 0, "Go to"},  // a tile kind beyond 10 names no place
      {1, 5, 6, 0, "Guard " + place},
      {2, 0, 0, 0, "Run"},
      {6, 5, 6, 0, "Buying " + place},
      {7, 0, 0, 0, exe(0x7A3EA4)},
      {8, 5, 6, 0, exe(0x7BABEC) + " " + place},
      {15, 0, 0, 26, exe(0x7BAC18) + " an accountant"},
      {15, 0, 0, 27, exe(0x7BAC18) + " a lawyer"},
      {15, 0, 0, 29, exe(0x7BAC18) + " a hood"},
      {15, 0, 0, 16, exe(0x7BAC18)},
      {21, 5, 6, 0, "Raiding " + place},
      {25, 5, 6, 0, "Bombing " + place},
      {27, 5, 6, 0, exe(0x7BAC98) + " " + place},
      {40, 0, 0, 0, exe(0x7BAD0C)},
      {4, 5, 6, 0, "Waiting"},
      {13, 5, 6, 0, "Waiting"},
      {32, 5, 6, 0, "Waiting"},
      {42, 5, 6, 0, "Waiting"},
      {200, 5, 6, 0, "Waiting"},
  };
  const ObjId lt = man(Class::Gangster);
  for (const Case& c : cases) {
    auto& h = order(lt, c.kind);
    h.pos_14.x = c.x, h.pos_14.y = c.y, h.hire_kind = c.hire;
    // The kind is widened for the message, since a byte would print as a character.
    EXPECT_EQ(pp::status_text(w, map, lt), c.want) << int(c.kind);
  }
  // Targets: none, a live one, a dead one.
  for (std::uint8_t kind : {3, 26, 29}) {
    const std::string word = kind == 3 ? "Kill" : kind == 26 ? "Killing" : "Tailing";
    order(lt, kind);
    // Set after order(), which replaces the route and would drop the link with it.
    set_link(w, lt, "route.+0x1C", std::nullopt);
    EXPECT_EQ(pp::status_text(w, map, lt), word);
    set_link(w, lt, "route.+0x1C", victim);
    EXPECT_EQ(pp::status_text(w, map, lt), word + " " + victim_name);
  }
  // The loop ended on kind 29 with the victim linked, so this shows the name going away on death
  // although the link was not cleared here.
  w.dead.insert(victim);
  EXPECT_EQ(pp::status_text(w, map, lt), "Tailing");
  // A set-up of a kind that names nothing.
  order(lt, 9).setup_kind = 4;
  // The trailing blank stays, because the name after it is empty.
  EXPECT_EQ(pp::status_text(w, map, lt), "Set up ");
  // The flag word's top bit whatever the kind.
  auto& h = order(lt, 1);
  sim::orders::order_state::set_flags(h, 0x8000);
  EXPECT_EQ(pp::status_text(w, map, lt), exe(0x7BAB98));
}

// Set-up names by kind: illegal records for 2, business records for 3 and,
// after the classes' first records 3 to 6, for 6, 10, 7 and 8; the saved
// name (Latin-1) before the installed row; empty past the records.
TEST_F(Status, SetUpNamesByKind) {
  auto& e = w.game.economy;
  const auto stored = [](std::string_view t) {
    return formats::save::objects::chunks::Str8{std::vector<std::uint8_t>(t.begin(), t.end())};
  };
  e.businesses.resize(8);
  w.tables.economics.businesses.resize(8);
  // R marks a saved name and T a table row, so each expected text tells which source was used.
  for (std::size_t i = 0; i < 8; ++i) {
    e.businesses[i].name = stored("R" + std::to_string(i));
    w.tables.economics.businesses[i].name = "T" + std::to_string(i);
  }
  e.businesses[1].name = {};                    // no saved name: the row's
  e.businesses[5].name = stored("Caf\xe9");     // Latin-1
  e.businesses[7].name = stored(std::string_view("\0x", 2));  // empty before its NUL: the row's
  // Fifteen rows make index 15 the first one past the end.
  w.tables.illegal_businesses.resize(15);
  e.illegal[3].name = stored("Still");
  w.tables.illegal_businesses[4].name = "Numbers";
  // A class's index is added to its first record: kind 6 starts at 1, 10 at 2, 7 at 3 and 8 at 4.
  // So kind 10 with index 1 reads record 3, "R3", and kind 8 with index 4 reads record 8, past the
  // eight there are.
  e.group_starts[3] = 1, e.group_starts[4] = 2, e.group_starts[5] = 3, e.group_starts[6] = 4;
  struct Case {
    std::uint8_t kind, index;
    std::string want;
  };
  // Index 255 of kind 8 guards the width of the sum: 4 + 255 is 259, which cut to a byte would be
  // 3 and wrongly give "R3". The Latin-1 byte of record 5 comes back as two bytes of UTF-8.
  const std::vector<Case> cases{
      {2, 3, "Still"}, {2, 4, "Numbers"}, {2, 15, ""}, {3, 0, "R0"}, {3, 1, "T1"},    {3, 8, ""},
      {6, 0, "T1"},    {10, 1, "R3"},     {7, 2, "Caf\xc3\xa9"}, {8, 3, "T7"}, {8, 4, ""}, {8, 255, ""},
      {1, 0, ""},      {4, 0, ""},        {9, 0, ""},     {11, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(pp::setup_name(w, c.kind, c.index), c.want) << int(c.kind) << " " << int(c.index);
  // Through the status word of a set-up order.
  const ObjId lt = man(Class::Gangster);
  auto& h = order(lt, 9);
  // Kind 10 starts at record 2, and index 2 leads to record 4.
  h.setup_kind = 10, h.f_49 = 2;
  EXPECT_EQ(pp::status_text(w, map, lt), "Set up R4");
}

TEST_F(Status, DeadHeldAndFollowingHoods) {
  const ObjId lt = man(Class::Gangster);
  order(lt, 1);
  const ObjId hood = man(Class::Hood);
  EXPECT_EQ(pp::status_text(w, map, hood), exe(0x7BAAD4)) << "no order of his own";
  set_link(w, hood, "+0xBC", lt);
  EXPECT_EQ(pp::status_text(w, map, hood), "Guard") << "the lieutenant's word";
  // The link to the lieutenant is still in place, so death has to be tested before the leader's
  // word is taken.
  w.obj_mut(hood).data.actor()->bits_24b = 2;
  EXPECT_EQ(pp::status_text(w, map, hood), "Dead");
  // Added to the word, not assigned, to keep the gang in it. The Guard order is still there, and
  // the held text wins over it.
  w.obj_mut(lt).data.part<HoodBase>()->flags |= 0x80;
  EXPECT_EQ(pp::status_text(w, map, lt), std::string(game::org_art::exe_text_at(0x79B914, 64).value_or("")));
  EXPECT_EQ(pp::leader(w, hood), lt);
  EXPECT_EQ(pp::leader(w, lt), lt);
  const ObjId boss = man(Class::Lieutenant);
  set_link(w, boss, "+0xC0", boss);
  EXPECT_EQ(pp::leader(w, boss), boss);
  set_link(w, boss, "+0xC0", lt);
  set_link(w, boss, "+0xBC", hood);
  // The +0xBC link wins over +0xC0, and only one step is taken: the hood's own +0xBC leads on to
  // the lieutenant, yet the answer is the hood.
  EXPECT_EQ(pp::leader(w, boss), hood);
  EXPECT_EQ(pp::leader(w, gang), std::nullopt);
}

TEST(StatusNames, InitialsAndTitleBlanks) {
  EXPECT_EQ(pp::initials("John Smith", "."), "J.Smith");
  EXPECT_EQ(pp::initials("John Smith", ". "), "J. Smith");
  // The split is at the first space, so the rest of the surname stays whole.
  EXPECT_EQ(pp::initials("Al Van Dyke", "."), "A.Van Dyke");
  // With no first name to shorten, a blank takes the initial's place and the whole name follows. A
  // space at the very start counts as no first name either, and is kept.
  EXPECT_EQ(pp::initials("Solo", "."), " .Solo");
  EXPECT_EQ(pp::initials(" Lead", "."), " . Lead");
  // Blank, separator and empty name would end in a blank; the result drops it.
  EXPECT_EQ(pp::initials("", ". "), " .");
}

TEST_F(Status, TitleMarksThePlayersPromotedMen) {
  const ObjId own = man(Class::Hood);
  w.obj_mut(own).data.part<HoodBase>()->flags |= 0x40;
  // The cast matters where char is signed: a plain 0x8D is 141 and would never equal the negative
  // character.
  EXPECT_EQ(pp::title(w, own)[0], char(0x8D));
  // Both 0x40 and 0x80 are now set, and 0x80 takes the mark away.
  w.obj_mut(own).data.part<HoodBase>()->flags |= 0x80;
  EXPECT_EQ(pp::title(w, own)[0], ' ');
  const ObjId rival = man(Class::Hood, 1);
  w.obj_mut(rival).data.part<HoodBase>()->flags |= 0x40;
  EXPECT_EQ(pp::title(w, rival)[0], ' ');
  EXPECT_EQ(pp::title(w, rival).substr(1), pp::initials(game::shell::names::person(w, rival).value_or(""), ". "));
}

TEST_F(Status, ControlStatesAndPresses) {
  const ObjId lt = man(Class::Gangster);
  auto tick = sim::people::TickState::make(w);
  auto run = sim::people::people_run(tick);
  const ObjId hood = man(Class::Hood);
  set_link(w, hood, "+0xBC", lt);
  EXPECT_EQ(pp::strip_states(w, hood), pp::ALL_OFF) << "no order";
  // 0x20000 is the third control closed. Kind 16 adds 2 in the lowest byte and kind 4 adds 1 in
  // the second.
  struct Case {
    std::uint8_t kind;
    std::uint32_t want;
  } cases[] = {{1, 0x20000}, {16, 0x20002}, {4, 0x20100}};
  for (const Case& c : cases) {
    // The order goes to the lieutenant while the strip is asked for the hood, so the answer must
    // come through the leader.
    order(lt, c.kind);
    EXPECT_EQ(pp::strip_states(w, hood), c.want) << int(c.kind);
  }
  // Riding in a car: the third control is open.
  auto& route = w.obj_mut(lt).data.part<Person>()->route;
  route->head.order_type = 1;
  // This one step is the only change from the kind 1 case above, and turns 0x20000 into 0.
  route->steps.push_back({10, {}, 2});
  EXPECT_EQ(pp::strip_states(w, hood), 0u);
  // Closes the third control again, which the next press relies on.
  route->steps.clear();
  // Pressing: the closed third control gives nothing, the second makes him wait.
  EXPECT_FALSE(pp::press_hud_control(w, run, hood, 2));
  EXPECT_EQ(kind_of(lt), 1);
  // Controls count from 0, so 3 is past the last one and is refused.
  EXPECT_FALSE(pp::press_hud_control(w, run, hood, 3));
  EXPECT_TRUE(pp::press_hud_control(w, run, hood, 1));
  // The hood was pressed, but it is his lieutenant's order that changes.
  EXPECT_EQ(kind_of(lt), sim::orders::order_state::type::WAIT);
  // Another gang's lieutenant, or one of ours who is held: everything off.
  w.obj_mut(lt).data.part<HoodBase>()->flags = 1;
  EXPECT_EQ(pp::strip_states(w, hood), pp::ALL_OFF);
  EXPECT_FALSE(pp::press_hud_control(w, run, hood, 0));
  w.obj_mut(lt).data.part<HoodBase>()->flags = 0x80;
  EXPECT_EQ(pp::strip_states(w, hood), pp::ALL_OFF);
  // Back to a free man of the player's, so that only his death can turn the strip off.
  w.obj_mut(lt).data.part<HoodBase>()->flags = 0;
  w.dead.insert(lt);
  EXPECT_EQ(pp::strip_states(w, hood), pp::ALL_OFF);
  EXPECT_EQ(pp::strip_states(w, gang), pp::ALL_OFF) << "no leader";
}

TEST_F(Status, PointsAndTheViewingSide) {
  const ObjId lt = man(Class::Gangster);
  w.obj_mut(lt).data.entity()->pos = {4, 5, 10, 200};  // sub-tile bytes are signed
  // Tiles are 96 units wide. x is 4 * 96 + 10 = 394; the y byte 200 reads as -56, giving 5 * 96 -
  // 56 = 424.
  EXPECT_EQ(pp::map_point(w, lt), (pp::MapPoint{true, 4 * 96 + 10, 4, 5, 5 * 96 - 56}));
  w.obj_mut(lt).data.entity()->pos.x = -1;
  EXPECT_FALSE(pp::map_point(w, lt).present);
  EXPECT_FALSE(pp::followed(w, lt).present);
  // Nothing solid within two tiles keeps the side.
  EXPECT_TRUE(pp::flip_for(map, 5, 5, true));
  EXPECT_FALSE(pp::flip_for(map, 5, 5, false));
  // A solid tile at lower x or higher y gives true, one at higher x or lower y false, at one tile
  // and at two. The previous side is the opposite of the wanted one, so merely keeping it would
  // fail.
  struct Case {
    std::int32_t dx, dy;
    bool previous, want;
  } cases[] = {{-1, 0, false, true}, {1, 0, true, false}, {0, 1, false, true}, {0, -1, true, false},
               {-2, 0, false, true}, {2, 0, true, false}, {0, 2, false, true}, {0, -2, true, false}};
  for (const Case& c : cases) {
    Map m;
    m.kinds[{5 + c.dx, 5 + c.dy}] = 1;
    EXPECT_EQ(pp::flip_for(m, 5, 5, c.previous), c.want) << c.dx << "," << c.dy;
  }
  // One solid neighbour decides without looking further.
  Map m;
  m.kinds[{4, 5}] = 1;
  // Alone, this tile two steps towards lower y would give false; the nearer one at x = 4 has to
  // win.
  m.kinds[{5, 3}] = 1;
  EXPECT_TRUE(pp::flip_for(m, 5, 5, false));
}

}  // namespace

namespace {

using game::windows::person_popup::HudPortrait;

TEST(HudPicture, TheViewOfAPoint) {
  const pp::MapPoint at{true, 300, 3, 2, 200};
  const auto plain = pp::picture_view(at, 72, 76, false);
  // Half the width and height are taken off: (500 - 36) is 464, already even, and y is -50 - 38 -
  // 96 = -184.
  EXPECT_EQ(plain.x, (300 + 200 - 36) & ~1);
  EXPECT_EQ(plain.y, (200 - 300) / 2 - 38 - 96);
  EXPECT_FALSE(plain.mirrored);
  const auto flipped = pp::picture_view(at, 73, 77, true);
  // Mirrored, the halves are added instead. The odd sizes 73 and 77 halve to 36 and 38, giving 536
  // and 180.
  EXPECT_EQ(flipped.x, 300 + 200 + 36);
  EXPECT_EQ(flipped.y, -50 + 38 + 192);
  EXPECT_EQ(flipped.w, 73);
  EXPECT_TRUE(flipped.mirrored);
}

TEST(HudPicture, EveryPixelOfTheCanvasInsideTheFrame) {
  auto w = test_support::tile_world(2, 2);
  const ObjId a = test_support::put(w, Class::Hood, 29, 4, 4);
  const ObjId b = test_support::put(w, Class::Hood, 29, 5, 5);
  const auto street = game::views::street::Street::with_art(street_fx::art(), w, 64, 64);
  game::gfx::Art art;
  // Colours start at 0x10000, so a drawn pixel can't be mistaken for the background value 7, even
  // for colour index 0.
  for (std::size_t i = 0; i < art.colours.size(); ++i) art.colours[i] = 0x10000u + std::uint32_t(i);
  HudPortrait p = HudPortrait::make(a);
  game::gfx::Frame f(120, 120);
  f.pixels.assign(f.pixels.size(), 7);
  // Placed to be cut by two edges: ten rows fall above the frame, leaving 66, and the right edge
  // leaves 60 columns.
  p.draw(f, art, w, street, a, 60, -10);
  std::size_t written = 0;
  for (std::int32_t y = 0; y < 120; ++y)
    for (std::int32_t x = 0; x < 120; ++x) {
      const bool inside = x >= 60 && y < 66;
      const std::uint32_t v = f.pixels[std::size_t(y) * 120 + std::size_t(x)];
      if (inside) written += v >= 0x10000u;
      else EXPECT_EQ(v, 7u) << x << "," << y;
    }
  EXPECT_EQ(written, 60u * 66u) << "index 0 is drawn too";
  // Nothing solid around: the side stays, and a new person starts unflipped.
  p.flip = true;
  p.draw(f, art, w, street, a, 0, 0);
  EXPECT_TRUE(p.flip);
  // Another person than the last one drawn, which resets the side that the draw before had kept.
  p.draw(f, art, w, street, b, 0, 0);
  EXPECT_FALSE(p.flip);
  EXPECT_EQ(p.shown, b);
  // Without a point nothing is drawn.
  w.obj_mut(b).data.entity()->pos.x = -1;
  game::gfx::Frame g(80, 80);
  g.pixels.assign(g.pixels.size(), 7);
  p.draw(g, art, w, street, b, 0, 0);
  EXPECT_EQ(std::count(g.pixels.begin(), g.pixels.end(), 7u), 80 * 80);
}

}  // namespace
