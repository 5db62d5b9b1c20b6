/*
 * Checks that a police chief or FBI head is replaced by a new one who takes over the old one's
 * lists, officers and links. Random draws are the main yardstick: a test copies the world before
 * the replacement, runs the template alone on a kit made from that copy, and expects the generator
 * to end in the same state. Parameters are read from the world's constants, so they must be set
 * before the copy is made. A refused replacement must leave the objects, the generator and the
 * listed chief alone.
 */
#include "sim/law/chief_die.hpp"

#include <gtest/gtest.h>

#include "sim/law/chief_die_steps.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/people/spawn.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/kit_fx.hpp"
#include "sim/support/rules_fx.hpp"

namespace {

using namespace fix_fx;
namespace cd = sim::law::chief_die;
namespace pp = sim::people::person;
using sim::core::rng::GameRng;

// The first two pairs are spread and base: hostility builds on 100 plus a roll below 20, fear on
// 50 plus a roll below 10. The 7 is the starting value of the balance.
const cd::KindParams POLICE_PARAMS{20, 100, 10, 50, 7};

// The chief's template replayed on a twin of the kit: the civilian start,
// the face and body of its look group (sex 0), then eleven draws.
struct Replay {
  cd::ChiefStart s;
  std::array<std::uint32_t, 11> d{};
};
// The steps must keep this order, since they take their values from one generator and a swap would
// shift what follows. Of the eleven draws, 0 gives the last field, 1 and 2 the base rolls, and the
// rest a hostility and a fear for each of four slots: 3 + 2 * 4 = 11.
Replay replay(sim::world::assets::KitWorld& kw, std::uint8_t kind, GameRng& r) {
  auto persons = pp::KitPersons::make(kw);
  EXPECT_TRUE(persons);
  const auto& pw = (*persons)->world();
  Replay out;
  auto& s = out.s.start;
  s.civilian = pp::civilian_init(pw, kind, r);
  // Bits 1 to 4 of the flags, as the shift binds tighter than the mask: flags of 13 give group 6.
  const auto group = static_cast<std::uint8_t>(s.civilian.actor.flags >> 1 & 15);
  std::tie(s.face, s.face_part) = pw.draws().face_pick(group, 0, r);
  std::tie(s.body, s.body_second) = pp::body_reroll(pw, group, 0, kind, r);
  // Bit 0 is dropped to match the sex 0 passed to the face and body picks, whatever the civilian
  // start had there.
  s.look = static_cast<std::uint8_t>(s.civilian.actor.flags & 0xFE);
  for (auto& d : out.d) d = r.next();
  return out;
}

TEST(ChiefDie, TemplatesDrawInOrder) {
  const auto assets = kit_fx::assets(64);
  const auto views = assets.views();
  struct Case {
    cd::KindParams p;
    bool fbi;
  };
  for (const Case& c : {Case{POLICE_PARAMS, false}, Case{{1, 100, 0, 50, 7}, false}, Case{{0, 0, 0, 0, 9}, true}}) {
    // The template and the replay get separate kits and equal seeds, so neither run can affect the
    // other.
    auto k = kit_fx::kit(), twin = kit_fx::kit();
    sim::world::assets::KitWorld kw{k, views}, tw{twin, views};
    GameRng g{99}, r{99};
    const auto got = c.fbi ? cd::fbi_head_init(kw, c.p, g) : cd::police_chief_init(kw, c.p, g);
    const Replay want = replay(tw, c.fbi ? 34 : 33, r);
    EXPECT_EQ(g, r);
    EXPECT_EQ(got.start.civilian, want.s.start.civilian);
    EXPECT_EQ(got.start.body, want.s.start.body);
    EXPECT_EQ(got.start.look, want.s.start.look);
    const auto& d = want.d;
    // A spread of 0 or 1 becomes 1, so the remainder is never taken by zero and the roll adds
    // nothing to the base.
    const auto spread = [](std::int32_t s) { return s < 2 ? 1 : s; };
    // For the police chief, spread 20, base 100 and a draw of 45 give 100 + 45 % 20 = 105. The FBI
    // head ignores both parameters and gets 0 to 127.
    const auto roll = [&](std::size_t i, std::int32_t base, std::int32_t s) {
      return c.fbi ? static_cast<std::int32_t>(d[i] & 127) : base + static_cast<std::int32_t>(d[i] % static_cast<std::uint32_t>(spread(s)));
    };
    const std::int32_t first = roll(1, c.p[1], c.p[0]);
    const std::int32_t second = roll(2, c.p[3], c.p[2]);
    if (!c.fbi && c.p[0] < 2) { EXPECT_EQ(first, c.p[1]); }  // the spread's draw is still taken
    // Setting bit 7 keeps the value at 128 or more: up to 255 for the police chief, up to 79 + 128
    // = 207 for the FBI head.
    EXPECT_EQ(got.last, c.fbi ? ((d[0] % 80) | 128) : ((d[0] & 255) | 128));
    // The limits follow the ranges. The FBI head's hostility can reach 127 + 63 + 96 = 286 and
    // needs a ceiling but no floor. His fear can fall to -32 but reaches at most 127 + 63 - 32 =
    // 158, so it needs a floor alone.
    for (std::size_t i = 0; i < 4; ++i) {
      const std::int32_t h = c.fbi ? std::min<std::int32_t>(first + static_cast<std::int32_t>(d[3 + 2 * i] & 63) + 96, 255)
                                   : std::clamp<std::int32_t>(first + static_cast<std::int32_t>(d[3 + 2 * i] & 63) - 32, 0, 255);
      const std::int32_t f = c.fbi ? std::max<std::int32_t>(second + static_cast<std::int32_t>(d[4 + 2 * i] & 63) - 32, 0)
                                   : std::clamp<std::int32_t>(second + static_cast<std::int32_t>(d[4 + 2 * i] & 63) - 32, 0, 255);
      EXPECT_EQ(got.start.hostility[i], h) << i;
      EXPECT_EQ(got.start.fear[i], f) << i;
      // The sum wraps to a byte: 7 + 80 - 90 = -3 is stored as 253.
      EXPECT_EQ(got.start.balance[i], static_cast<std::uint8_t>(c.p[4] + h - f)) << i;
    }
  }
}

// The kind's parameters in the constants' runs the replacement reads.
void set_kind_params(World& w, std::uint8_t kind, const cd::KindParams& p) {
  // The step picks the kind's entries, two apart per step. The police use 36 + 2 * 5 = 46 and 47,
  // then 20 and 21, then 73; the FBI head uses 50, 51, 24, 25 and 77.
  const std::size_t step = kind == cd::POLICE_KIND ? 5 : 7;
  auto& c = w.tables.constants.items;
  c[36 + 2 * step] = p[0], c[37 + 2 * step] = p[1];
  c[10 + 2 * step] = p[2], c[11 + 2 * step] = p[3];
  c[63 + 2 * step] = p[4];
}
const cd::KindParams FBI_PARAMS{3, 40, 5, 60, 2};

// A 4 x 3 city with assets, a police chief and an FBI head with their
// lists, officers and links, and a gang in slot 0.
struct Services {
  Builder b;
  ObjId police = b.add(Class::PoliceHead, 1);
  ObjId fbi = b.add(Class::FbiHead, 2);
  ObjId event = b.add(Class::CrimeEvent, 3);
  ObjId squad = b.add(Class::PoliceSquad, 4);
  ObjId relinked = b.add(Class::Policeman, 5);  // a member with his chief link at (0, 0, 0)
  ObjId second = b.add(Class::Policeman, 6);    // one whose link stands elsewhere
  ObjId cop = b.add(Class::Policeman, 7);
  ObjId leader = b.add(Class::FbiLeader, 8);
  ObjId agent = b.add(Class::FbiAgent, 9);
  ObjId gang = b.add(Class::Gang, 10);
  ObjId a = b.add(Class::Civilian, 11);
  ObjId z = b.add(Class::Civilian, 12);

  Services() {
    b.own(police, "events", event);
    b.own(police, "type12.0", squad);
    b.own(police, "type12.1", b.add(Class::PoliceSquad, 13));
    // Added by hand because it has no member to own. An empty list must be carried over by name
    // too.
    b[police].children.push_back({"type12.2", {}});
    b.own(police, "type11", cop);
    b.own(squad, "members", relinked);
    b.own(squad, "members", second);
    b.link(relinked, "+0x8C", To{police});
    b.link(second, "+0x8C", To{police}, {1, 0, 0});
    b.link(police, "+0x70", To{a}, {3, 0, 0});
    b.link(police, "+0x70", To{z}, {3, 1, 0});
    // The same person stands twice under one name at different indices, so the transfer has a
    // duplicate to drop.
    b.link(police, "grid", To{a}, {2, 0, 0});
    b.link(police, "grid", To{a}, {2, 1, 0});
    b.own(fbi, "type14", leader);
    b.own(fbi, "type13", agent);
    b.own(leader, "members", b.add(Class::FbiAgent, 14));
    b.link(fbi, "+0xB0", To{a});
    auto* g = b[gang].data.get<Class::Gang>();
    // A nonzero start tells the two replacements apart: the police chief's leaves it at 180, the
    // FBI head's sets it to 0.
    g->base.suspicion = 180;
  }
  World world() {
    World w = b.world();
    w.game.city = city_fx::city_of(4, 3).game.city;
    w.assets = kit_fx::assets(64);
    // Gives the constant at index i the value 1000 + i, so a read from a wrong index shows: 1046
    // stands for entry 46.
    rules_fx::number_constants(w);
    for (auto& pair : w.names_used.slots.v) {
      pair[0] = kit_fx::face_slot().used[0];
      pair[1] = kit_fx::face_slot().used[1];
    }
    w.gang_slots.resize(1);
    w.gang_slots[0].gang = gang;
    w.lists.police = police;
    w.lists.fbi = fbi;
    // Blocks are five tiles on a side and the city is four blocks wide, so x 7 and y 8 fall in
    // block 1 * 4 + 1 = 5, at cell 3 * 5 + 2 = 17.
    w.game.city.rec6s.v[0] = {7, 8, 1, 2};   // block 5, cell 17
    // The city is 4 * 5 = 20 tiles wide, so x 30 has no tile to link.
    w.game.city.rec6s.v[1] = {30, 8, 0, 0};  // off the map
    w.game.city.blocks.get_mut(5)->tiles[17].kind = 8;
    w.order_serial = 40;
    w.rng.state = 555;
    return w;
  }
};

TEST(ChiefDie, PoliceChiefReplacedWithListsLinksAndHeadquarters) {
  Services s;
  World w = s.world();
  set_kind_params(w, cd::POLICE_KIND, POLICE_PARAMS);
  set_kind_params(w, cd::FBI_KIND, FBI_PARAMS);
  // Taken after the parameters are set and before the replacement, so the template can be replayed
  // from the same starting state.
  World before = w;
  const auto e = cd::replace_police_chief(w, s.police);
  ASSERT_TRUE(e);
  EXPECT_EQ(w.lists.police, *e);
  EXPECT_EQ(w.obj(*e).cls, Class::PoliceHead);

  // The draws and serial of the template and the person, with the police
  // kind's parameters.
  auto kit = *sim::people::spawn::person_kit(before);
  const auto views = before.assets->views();
  sim::world::assets::KitWorld kw{kit, views};
  GameRng r = before.rng;
  cd::police_chief_init(kw, POLICE_PARAMS, r);
  // Holds only if the replacement draws nothing beyond what the template draws.
  EXPECT_EQ(w.rng, r);
  EXPECT_EQ(w.order_serial, 41);
  EXPECT_EQ(w.person_counter, kit.next_id);
  const auto& rec = *w.obj(*e).data.get<Class::PoliceHead>();
  EXPECT_EQ(rec.base.base.base.base.kind, 33);
  EXPECT_EQ(rec.base.base.base.base.pos, (formats::save::objects::Pos{7, 8, 1, 2}));
  EXPECT_EQ(rec.base.street_kind, 41);
  EXPECT_TRUE(rec.garage.f_4 & 0x80);
  EXPECT_EQ(rec.items.size(), 24u);

  // Lists: the same names in the old order, the ids moved with their owners.
  std::vector<std::string_view> names;
  for (const auto& l : w.obj(*e).children) names.push_back(l.field);
  EXPECT_EQ(names, (std::vector<std::string_view>{"events", "type12.0", "type12.1", "type12.2", "type11"}));
  EXPECT_EQ(w.obj(*e).child_list("type12.0").size(), 1u);
  // Ownership moves and is not shared: the old chief's list is emptied, and the squad's owner
  // field names the new chief.
  EXPECT_TRUE(w.obj(s.police).child_list("type12.0").empty());
  EXPECT_EQ(w.obj(s.squad).owner, (Owner{*e, "type12.0"}));
  EXPECT_EQ(w.obj(s.event).owner, (Owner{*e, "events"}));

  // Chief links: set at (0, 0, 0) or added beside one elsewhere.
  for (const ObjId id : {s.squad, s.relinked, s.cop})
    EXPECT_EQ(named(w, id, "+0x8C"), (std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>>{{{0, 0, 0}, To{*e}}}))
        << id;
  // The link at (1, 0, 0) still names the old chief, as just the one at (0, 0, 0) is looked for
  // and replaced.
  EXPECT_EQ(named(w, s.second, "+0x8C"), (std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>>{
                                             {{1, 0, 0}, To{s.police}}, {{0, 0, 0}, To{*e}}}));

  // "+0x70" moves renumbered; "grid" stays on the old chief and arrives once.
  EXPECT_EQ(named(w, *e, "+0x70"), (std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>>{
                                       {{3, 0, 0}, To{s.a}}, {{3, 1, 0}, To{s.z}}}));
  EXPECT_EQ(named(w, *e, "grid"), (std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>>{{{2, 0, 0}, To{s.a}}}));
  EXPECT_EQ(named(w, s.police, "grid").size(), 2u);
  EXPECT_TRUE(named(w, s.police, "+0x70").empty());

  const auto* hq = w.tile_links.find(5, 17);
  ASSERT_NE(hq, nullptr);
  EXPECT_EQ(hq->controller, Ref{To{*e}});
  ASSERT_EQ(w.game.report.entries.size(), before.game.report.entries.size() + 1);
  EXPECT_EQ(w.game.report.entries.back().kind, 10u);
  EXPECT_NE(w.obj(s.police).data.life_state(), std::optional<std::uint8_t>{0});
  EXPECT_EQ(w.obj(s.gang).data.get<Class::Gang>()->base.suspicion, 180);
}

// A headquarters position off the map does not stop the replacement. The tile links stay as they
// were, while the lists, links, report entry and suspicion are still dealt with.
TEST(ChiefDie, FbiHeadOffTheMapStillReplacedAndSuspicionCleared) {
  Services s;
  World w = s.world();
  set_kind_params(w, cd::POLICE_KIND, POLICE_PARAMS);
  set_kind_params(w, cd::FBI_KIND, FBI_PARAMS);
  const World before = w;
  const auto links = w.tile_links;
  const auto e = cd::replace_fbi_head(w, s.fbi);
  ASSERT_TRUE(e);
  // The head's draws are made with the FBI kind's parameters.
  {
    auto kit = *sim::people::spawn::person_kit(before);
    const auto views = before.assets->views();
    sim::world::assets::KitWorld kw{kit, views};
    GameRng r = before.rng;
    (void)cd::fbi_head_init(kw, FBI_PARAMS, r);
    EXPECT_EQ(w.rng, r);
  }
  EXPECT_EQ(w.lists.fbi, *e);
  EXPECT_EQ(w.tile_links, links);
  const auto& rec = *w.obj(*e).data.get<Class::FbiHead>();
  EXPECT_EQ(rec.base.street_kind, 54);
  EXPECT_EQ(rec.base.base.base.base.kind, 34);
  // This agent belongs to the leader and not to the FBI head directly, so he gets his new chief
  // link only if the update goes one level down.
  const ObjId member = w.obj(s.leader).child_list("members")[0];
  for (const ObjId id : {s.leader, member, s.agent})
    EXPECT_EQ(named(w, id, "+0x8C"), (std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>>{{{0, 0, 0}, To{*e}}}))
        << id;
  EXPECT_EQ(named(w, *e, "+0xB0").size(), 1u);
  EXPECT_EQ(w.obj(s.gang).data.get<Class::Gang>()->base.suspicion, 0);
  EXPECT_EQ(w.game.report.entries.back().kind, 11u);
}

// The standard parameters come from the constants' per-kind runs, and the
// standard replacement draws with them.
TEST(ChiefDie, StandardKindParametersFromTheConstants) {
  Services s;
  World w = s.world();
  EXPECT_EQ(cd::person_kind_params(w, 33), (cd::KindParams{1046, 1047, 1020, 1021, 1073}));
  EXPECT_EQ(cd::person_kind_params(w, 34), (cd::KindParams{1050, 1051, 1024, 1025, 1077}));

  // These are the entries read for kind 33: 46 and 47 for hostility, 20 and 21 for fear, 73 for
  // balance. They must agree with the {9, 60, 1, 30, 5} given to the replay.
  w.tables.constants.items[46] = 9, w.tables.constants.items[47] = 60;
  w.tables.constants.items[20] = 1, w.tables.constants.items[21] = 30, w.tables.constants.items[73] = 5;
  World before = w;
  cd::police_chief_die(w, s.police);
  // The changed list entry is the sign of success here, and the checks below need it to hold the
  // new chief.
  ASSERT_NE(w.lists.police, s.police);
  auto kit = *sim::people::spawn::person_kit(before);
  const auto views = before.assets->views();
  sim::world::assets::KitWorld kw{kit, views};
  GameRng r = before.rng;
  const auto want = cd::police_chief_init(kw, {9, 60, 1, 30, 5}, r);
  EXPECT_EQ(w.rng, r);
  const auto& rec = *w.obj(*w.lists.police).data.get<Class::PoliceHead>();
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(rec.base.base.base.hostility[i], want.start.hostility[i]) << i;
    EXPECT_EQ(rec.base.base.base.fear[i], want.start.fear[i]) << i;
  }
}

TEST(ChiefDie, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    bool fbi_as_police;
    std::uint8_t state;
    bool assets;
  };
  // Each row breaks one condition and keeps the others: an FBI head handed to the police function,
  // a chief in state 2, or a world without assets.
  for (const Case& c : {Case{"another kind", true, 0, true}, Case{"already dead", false, 2, true},
                        Case{"no assets", false, 0, false}}) {
    Services s;
    World w = s.world();
    w.obj_mut(s.police).data.actor()->bits_24b = c.state;
    if (!c.assets) w.assets.reset();
    const auto objects = w.objects.size();
    const auto rng = w.rng;
    EXPECT_EQ(cd::replace_police_chief(w, c.fbi_as_police ? s.fbi : s.police), std::nullopt) << c.what;
    // Comparing the object count and the generator catches a refusal that comes only after a new
    // person has been started.
    EXPECT_EQ(w.objects.size(), objects) << c.what;
    EXPECT_EQ(w.rng, rng) << c.what;
    EXPECT_EQ(w.lists.police, s.police) << c.what;
  }
}

}  // namespace
