/*
 * Checks how the police force is counted, how large it should be and how the shortfall is hired.
 * Force sets up a force of known size, and world() adds the city, the equipment, the base target
 * and fixed counters. The hiring test copies the world before the call, replays the draws from
 * that copy and compares the hired records with them. The other tests cover refused or needless
 * hiring, the record builder by itself and the search for a free entry.
 */
#include "sim/law/police_week/force.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "sim/city_gen/new_city/steps.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/lifecycle/fix_refs_fx.hpp"
#include "sim/people/spawn.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/gangs/objects_week.hpp"

namespace {

using namespace fix_fx;
namespace pw = sim::law::police_week;
namespace steps = sim::city_gen::new_city::steps;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;
using sim::core::rng::GameRng;

// A chief at the station, a free policeman (the template), a guard squad of
// two and a detective: a force of 6.
struct Force {
  Builder b;
  ObjId police = b.add(Class::PoliceHead, 1);
  ObjId cop = b.add(Class::Policeman, 2);
  ObjId squad = b.add(Class::PoliceSquad, 3);
  ObjId m1 = b.add(Class::Policeman, 4);
  ObjId m2 = b.add(Class::Policeman, 5);
  ObjId detective = b.add(Class::PoliceSquad, 6);
  o::Pos station{7, 8, 48, 48};

  Force() {
    b.own(police, "type11", cop);
    b.own(police, "type12.0", squad);
    b.own(squad, "members", m1);
    b.own(squad, "members", m2);
    b.own(police, "type12.2", detective);
    // Marks on the template: a hired policeman must show the drawn grade and no routes, not these
    // values.
    b[cop].data.get<Class::Policeman>()->grade = 99;
    b[cop].data.get<Class::Policeman>()->routes.resize(2);
  }
  World world(std::int32_t target) {
    // Written here and not in the constructor, because a test may change station after
    // construction.
    if (auto* chief = b[police].data.get<Class::PoliceHead>()) chief->pos = station;
    World w = b.world();
    const World city = city_fx::city_of(4, 3);
    w.game.city = city.game.city;
    police_fx::equip(w);
    w.tables.constants.items[8] = target;
    w.lists.police = police;
    w.order_serial = 40;
    w.rng.state = 777;
    return w;
  }
};

TEST(ForceSize, ChiefFreePolicemenAndSquadsWithMembers) {
  Force f;
  // One chief, one free policeman, a squad with two members and a detective: 1 + 1 + 3 + 1 = 6. A
  // squad counts as a person itself.
  EXPECT_EQ(pw::force_size(f.world(0)), 6);
  World none = f.world(0);
  none.lists.police.reset();
  EXPECT_EQ(pw::force_size(none), 0);
  Builder bare;
  const ObjId chief = bare.add(Class::PoliceHead, 1);
  World alone = bare.world();
  alone.lists.police = chief;
  EXPECT_EQ(pw::force_size(alone), 1);
}

TEST(ForceTarget, ScaledFrom2560Blocks) {
  struct Case {
    std::uint32_t w, h;
    std::int32_t base, target;
  };
  // Below 2560 blocks the base stands (50 x 50 = 2500 gives 30); 3000 blocks give twice the base,
  // and 5120, two full steps, four times. The last case must stop at the largest int32 instead of
  // overflowing.
  for (const Case c : {Case{40, 32, 30, 30}, Case{50, 50, 30, 30}, Case{50, 60, 30, 60}, Case{80, 64, 30, 120},
                       Case{40000, 40000, 1 << 20, std::numeric_limits<std::int32_t>::max()}})
    EXPECT_EQ(pw::force_target(c.w, c.h, c.base), c.target) << c.w << "x" << c.h;
}

TEST(NewPolicemen, TheShortfallJoinsTheFreeListAtTheStation) {
  struct Case {
    o::Pos station;
    std::uint16_t f_3e, f_3f;
  };
  // The spot fields keep only a byte of each coordinate: -3 becomes 256 - 3 = 253, while pos still
  // holds -3.
  for (const Case c : {Case{{7, 8, 48, 48}, 7, 8}, Case{{-3, 9, 48, 48}, 253, 9}}) {
    Force f;
    f.station = c.station;
    World w = f.world(8);
    const World before = w;
    ASSERT_TRUE(pw::new_policemen(w));

    // Two policemen, drawn one after the other over the kit.
    auto kit = *sim::people::spawn::person_kit(before);
    const auto views = before.assets->views();
    // The draws advance kit.next_id, which is compared with the world's person counter below, so
    // kit must stay the same object throughout.
    sim::world::assets::KitWorld kw{kit, views};
    auto persons = *sim::people::person::KitPersons::make(kw, true);
    GameRng r = before.rng;
    std::vector<steps::PolicemanInit> drawn;
    for (int k = 0; k < 2; ++k)
      drawn.push_back(steps::policeman_init_full(persons->world(), before.tables.constants, 0x10, before.level, r));
    EXPECT_EQ(w.rng, r);
    EXPECT_EQ(w.person_counter, kit.next_id);

    const auto pool = w.obj(f.police).child_list("type11");
    ASSERT_EQ(pool.size(), 3u);
    const p::Type11 model = *before.obj(f.cop).data.get<Class::Policeman>();
    const std::uint8_t street = sim::gangs::objects_week::street_kind(before.place_map(), c.station.x, c.station.y);
    // Passed to build_policeman in each round and raised there: 40 for the first, 41 for the
    // second, 42 at the end.
    std::uint16_t serial = before.order_serial;
    EXPECT_EQ(pool[0], f.cop);
    for (std::size_t k = 0; k < 2; ++k) {
      const ObjId id = pool[k + 1];
      const auto& rec = *w.obj(id).data.get<Class::Policeman>();
      const auto& a = rec.base.base.base;
      EXPECT_EQ(rec.grade, drawn[k].stats.grade);
      EXPECT_EQ(rec.weapon, drawn[k].stats.weapon);
      EXPECT_EQ(rec.base.base.look, drawn[k].stats.weapon);
      EXPECT_TRUE(rec.routes.empty());
      ASSERT_TRUE(rec.base.base.route);
      EXPECT_EQ(rec.base.base.route->head.order_id, 40 + static_cast<std::int16_t>(k));  // consecutive serials
      EXPECT_EQ(rec.base.base.route->head.setup_kind, 13);
      EXPECT_EQ(a.base.kind, 17);
      EXPECT_EQ(a.base.pos, c.station);
      EXPECT_EQ(a.base.sprite, drawn[k].body2);
      EXPECT_EQ(a.spot_x.v, c.f_3e);
      EXPECT_EQ(a.spot_y.v, c.f_3f);
      EXPECT_EQ(rec.base.street_kind, sim::gangs::objects_week::street_kind(before.place_map(), c.station.x, c.station.y));
      EXPECT_EQ(a.game_id, drawn[k].civilian.actor.game_id);
      EXPECT_EQ(a.hostility[0], drawn[k].civilian.hostility4[0]);
      // The cast keeps the low byte: with hostility equal to fear, 1071 becomes 1071 - 1024 = 47.
      EXPECT_EQ(a.attitude[1], static_cast<std::uint8_t>(1071 + a.hostility[1] - a.fear[1]));
      EXPECT_EQ(a.hostility[5], 0);
      EXPECT_EQ(named(w, id, "+0x8C"),
                (std::vector<std::pair<std::array<std::uint32_t, 3>, Ref>>{{{0, 0, 0}, To{f.police}}}));
      EXPECT_EQ(w.obj(id).owner, (Owner{f.police, "type11"}));
      // Comparing the whole record covers the fields not checked one by one above. The rounds must
      // run in hiring order, or the serials would differ.
      EXPECT_EQ(pw::build_policeman(model, drawn[k], c.station, street, before.tables.constants[pw::ATTITUDE_CONSTANT],
                                    serial, before.record_shift),
                rec);
    }
    EXPECT_EQ(w.order_serial, 42);
    EXPECT_EQ(serial, 42);
  }
}

TEST(NewPolicemen, MissingInputsChangeNothing) {
  struct Case {
    const char* what;
    std::int32_t target;
    bool result;
  };
  // Having nothing to hire counts as success, also when the force is over target, and nobody is
  // dismissed. Target 50 is far above the force, so false comes from the missing input.
  for (const Case c : {Case{"force at target", 6, true}, Case{"force over target", 2, true},
                       Case{"no police object", 50, false}, Case{"no assets", 50, false},
                       Case{"no policeman to copy", 50, false}, Case{"chief of another class", 50, false}}) {
    Force f;
    const std::string_view what = c.what;
    // The squad members are replaced too, so that no Policeman remains to copy. This must come
    // before f.world(), which builds from the Builder.
    if (what == "no policeman to copy")
      for (const ObjId id : {f.cop, f.m1, f.m2}) f.b[id] = person(Class::FbiAgent, 9);
    if (what == "chief of another class") f.b[f.police] = person(Class::FbiHead, 1);
    World w = f.world(c.target);
    if (what == "no police object") w.lists.police.reset();
    if (what == "no assets") w.assets.reset();
    const World before = w;
    EXPECT_EQ(pw::new_policemen(w), c.result) << what;
    EXPECT_EQ(w.objects.size(), before.objects.size()) << what;
    EXPECT_EQ(w.rng, before.rng) << what;
    EXPECT_EQ(w.order_serial, before.order_serial) << what;
    EXPECT_TRUE(std::ranges::equal(w.obj(f.police).child_list("type11"), before.obj(f.police).child_list("type11")))
        << what;
  }
}

TEST(BuildPoliceman, FlagBytesFollowTheShift) {
  steps::PolicemanInit person;
  person.body = 0b101'1'011'10'110101;  // 53, 2, 3, 1, 5
  person.civilian.actor.flags = 0x1B;   // look group 13
  person.civilian.hostility4 = {250, 0, 0, 0};
  person.civilian.fear4 = {10, 0, 0, 0};
  struct Case {
    std::size_t len;
    std::uint8_t shift;
    std::vector<std::uint8_t> bits;
  };
  // The shift moves the 13 from index 11 to 12. With 12 bytes there is no index 12, and then even
  // the first five bytes stay zero.
  for (const Case& c : {Case{13, 0, {53, 2, 3, 1, 5, 0, 0, 0, 0, 0, 0, 13, 0}},
                        Case{13, 1, {53, 2, 3, 1, 5, 0, 0, 0, 0, 0, 0, 0, 13}},
                        Case{12, 1, std::vector<std::uint8_t>(12, 0)}}) {
    p::Type11 templ;
    templ.base.base.base.bits_24.v.assign(c.len, 0xEE);
    templ.routes.resize(3);
    templ.bits_90 = 0xFF;
    std::uint16_t serial = 0xFFFF;
    const p::Type11 r = pw::build_policeman(templ, person, {1, 2, 3, 4}, 41, 20, serial, c.shift);
    EXPECT_EQ(r.base.base.base.bits_24.v, c.bits) << c.len << " " << int{c.shift};
    EXPECT_EQ(serial, 0);  // the serial wraps
    EXPECT_EQ(r.base.base.route->head.g_79d59c, 0);
    // 20 + 250 - 10 = 260, which wraps to 4 in a byte.
    EXPECT_EQ(r.base.base.base.attitude[0], static_cast<std::uint8_t>(20 + 250 - 10));
    EXPECT_EQ(r.bits_90, 0);
    EXPECT_EQ(r.base.bits_64, (std::array<std::uint8_t, 12>{0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
  }
}

TEST(CreatedRank, FirstFreeEntryOfTheId) {
  std::vector<std::array<std::uint8_t, 12>> e(3);
  // Byte 8 holds the id and byte 0 marks an entry as taken: entry 0 is taken, entries 1 and 2 are
  // free, and the lower index wins. An id without a free entry gives -1.
  e[0] = {1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0};
  e[1] = {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0};
  e[2] = {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0};
  EXPECT_EQ(pw::created_rank(e, 5), 1);
  EXPECT_EQ(pw::created_rank(e, 6), -1);
}

}  // namespace
