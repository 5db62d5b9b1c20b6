#include "sim/people/actor_message.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "sim/world/world_fx.hpp"
#include "base/text.hpp"
#include "sim/map/gang_bits/seen_tags.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/news/message_log.hpp"
#include "sim/world/world.hpp"

namespace {

namespace am = sim::people::actor_message;
using sim::world::World;
using namespace sim::world::object;

// The gangs' logs, by serial: a sighting as "log_seen FROM SLOT SEEN", any
// other message as "log SLOT kind K about FROM at X,Y".
std::vector<std::string> reports(const World& w) {
  std::vector<std::pair<std::uint32_t, std::string>> all;
  for (std::size_t slot = 0; slot < w.logs.logs.size(); ++slot)
    for (const auto& list : w.logs.logs[slot].lists)
      for (const auto& m : list)
        all.emplace_back(m.serial, m.kind == 7 ? base::cat("log_seen ", m.from, " ", slot, " ", m.other.value_or(0))
                                               : base::cat("log ", slot, " kind ", int{m.kind}, " about ", m.from,
                                                           " at ", m.pos.x, ",", m.pos.y));
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (auto& [serial, text] : all) out.push_back(std::move(text));
  return out;
}

// The first seed from `from` on whose two draws are r1 mod 256 above the
// threshold and r2 mod 7 zero (or not zero).
std::uint32_t seed_for(std::uint8_t threshold, bool known, std::uint32_t from = 1) {
  for (std::uint32_t s = from;; ++s) {
    sim::core::rng::GameRng r{s};
    if (r.next() % 256 <= threshold) continue;
    if ((r.next() % 7 == 0) == known) return s;
  }
}

// A 2 x 2-block city of six gang slots: the actor (0) of a business tile
// (kind 9) at tile (3, 3) owned by the gang in slot 5 (object 1), and gang
// people 2 to 5 of kind 29 standing by it.
struct Fx {
  World w;
  sim::people::PeopleRun run;

  Fx() {
    std::vector<Object> objects;
    Object actor = world_fx::obj(Class::Actor);
    actor.data.actor()->spot_x = 3;
    actor.data.actor()->spot_y = 3;
    actor.data.entity()->pos = {3, 3, 48, 48};
    objects.push_back(actor);
    Object gang = world_fx::obj(Class::Gang);
    gang.data.get<Class::Gang>()->gang_index = 5;
    objects.push_back(gang);
    for (int i = 0; i < 4; ++i) {
      Object h = world_fx::obj(Class::Hood);
      h.data.entity()->kind = 29;
      h.data.entity()->pos = {4, 3, 48, 48};
      objects.push_back(h);
    }
    w = world_fx::world_of(std::move(objects));
    w.game.city.width = 2;
    w.game.city.height = 2;
    w.game.city.blocks = formats::save::city::Blocks::from(std::vector<formats::save::city::Block>(4));
    w.game.city.blocks.get_mut(0)->tiles[3 * 5 + 3].kind = 9;
    w.game.city.blocks.get_mut(0)->tiles[3 * 5 + 3].a = 3;
    w.game.city.blocks.get_mut(0)->tiles[3 * 5 + 3].b = 3;
    w.tile_links.push_link({0, 3 * 5 + 3, {}, To{1}});
    w.gang_slots.resize(6);
    w.gang_slots[5].gang = 1;
  }
  void notice(ObjId p, std::uint8_t skill) {
    w.obj_mut(p).data.part<formats::save::objects::person::Hood>()->skills[4] = skill;
  }
  void owner_slot(std::uint8_t slot) {
    w.obj_mut(1).data.get<Class::Gang>()->gang_index = slot;
    w.gang_slots[slot].gang = 1;
  }
  // The gang's count of the gang people it sees.
  std::uint32_t sightings() const { return w.obj(1).data.get<Class::Gang>()->sightings; }
  std::vector<ObjId> memory() const {
    const auto m = sim::law::patrol::officer::seen(w, 0);
    return {m.list().begin(), m.list().end()};
  }
};

TEST(ActorSightings, AboutItselfNothing) {
  Fx f;
  const auto rng = f.w.rng;
  am::on_message_world(f.w, f.run, 0, 0, 9);
  EXPECT_EQ(f.w.rng.state, rng.state);
  EXPECT_TRUE(reports(f.w).empty());
}

// Notice 255 is never beaten, but the roll is made.
TEST(ActorSightings, HighNoticeIsNeverReported) {
  Fx f;
  f.notice(2, 255);
  auto rng = f.w.rng;
  rng.next();
  am::on_message_world(f.w, f.run, 0, 2, 9);
  EXPECT_EQ(f.w.rng.state, rng.state);
  EXPECT_TRUE(reports(f.w).empty());
  EXPECT_EQ(am::tag(f.w, 0), 0);
  EXPECT_TRUE(f.memory().empty());
}

// Owner slot 5 of six: place 1 gets code 1 and its high bit; the second
// roll decides the known bit (wide bits for slots 4 and up, the hood-base
// flags below 4).
TEST(ActorSightings, RememberedAndReported) {
  for (const std::uint8_t slot : {5, 1})
    for (const bool known : {false, true}) {
      Fx f;
      f.owner_slot(slot);
      f.w.rng.state = seed_for(0, known);
      sim::law::patrol::officer::set_seen(f.w, 0, std::vector<ObjId>{3});
      am::on_message_world(f.w, f.run, 0, 2, 9);
      const auto draws = sim::core::rng::GameRng{seed_for(0, known)};
      auto after = draws;
      after.next();
      after.next();
      EXPECT_EQ(f.w.rng.state, after.state);
      EXPECT_EQ(f.memory(), (std::vector<ObjId>{3, 2}));
      EXPECT_EQ(am::tag(f.w, 0), (slot % 4) << 2);
      EXPECT_EQ(sim::map::gang_bits::seen_tags_hi(f.w, 0), slot >= 4 ? 1 << 1 : 0);
      EXPECT_EQ(reports(f.w), (std::vector<std::string>{base::cat("log_seen 0 ", int(slot), " 2")}));
      EXPECT_EQ(f.sightings(), 1u);
      const auto* hb = f.w.obj(2).data.part<formats::save::objects::person::HoodBase>();
      const auto wide = f.w.wide_bits.person_known_bits.find(2);
      if (slot >= 4) {
        EXPECT_EQ(wide != f.w.wide_bits.person_known_bits.end() ? wide->second : 0, known ? 1 << (slot - 4) : 0);
        EXPECT_EQ(hb->flags, 0u);
      } else {
        EXPECT_EQ(hb->flags, known ? 1u << (8 + slot) : 0u);
        EXPECT_TRUE(wide == f.w.wide_bits.person_known_bits.end());
      }
      // Seen again: only the roll.
      f.w.logs = {};
      am::on_message_world(f.w, f.run, 0, 2, 9);
      EXPECT_TRUE(reports(f.w).empty());
    }
}

// Standing on the actor's spot adds a sighting before the rest; a member of
// the owning gang is never reported; an unarmed kind is not rolled for.
TEST(ActorSightings, OnTheSpotOwnGangAndUnarmed) {
  {
    Fx f;
    f.w.rng.state = seed_for(0, false);
    f.w.obj_mut(2).data.entity()->pos = {3, 3, 10, 90};
    am::on_message_world(f.w, f.run, 0, 2, 9);
    // Two sightings at one place: the log keeps the first, the repeat lies too near.
    EXPECT_EQ(reports(f.w), (std::vector<std::string>{"log_seen 0 5 2"}));
    EXPECT_EQ(f.sightings(), 1u);
  }
  {
    Fx f;
    f.w.obj_mut(2).links.push_back({"+0x74", {0, 0, 0}, To{1}});
    const auto before = f.w.rng.state;
    am::on_message_world(f.w, f.run, 0, 2, 9);
    EXPECT_NE(f.w.rng.state, before);
    EXPECT_TRUE(reports(f.w).empty());
    EXPECT_TRUE(f.memory().empty());
    EXPECT_EQ(f.sightings(), 0u);
  }
  {
    Fx f;
    f.w.obj_mut(2).data.entity()->kind = 30;
    const auto before = f.w.rng.state;
    am::on_message_world(f.w, f.run, 0, 2, 9);
    EXPECT_EQ(f.w.rng.state, before);
    EXPECT_TRUE(reports(f.w).empty());
  }
}

// A full memory: with GB2 nothing happens at all; without it the fourth
// sighting is reported and the memory wraps to empty.
TEST(ActorSightings, FullMemory) {
  for (const bool gb2 : {true, false}) {
    Fx f;
    f.run.options[static_cast<std::size_t>(sim::people::Opt::GB2)] = gb2 ? 1 : 0;
    f.w.rng.state = seed_for(0, false);
    sim::law::patrol::officer::set_seen(f.w, 0, std::vector<ObjId>{3, 4, 5});
    const auto before = f.w.rng.state;
    am::on_message_world(f.w, f.run, 0, 2, 9);
    if (gb2) {
      EXPECT_EQ(f.w.rng.state, before);
      EXPECT_TRUE(reports(f.w).empty());
      EXPECT_EQ(f.memory(), (std::vector<ObjId>{3, 4, 5}));
    } else {
      EXPECT_EQ(reports(f.w), (std::vector<std::string>{"log_seen 0 5 2"}));
      EXPECT_EQ(f.sightings(), 1u);
      EXPECT_TRUE(f.memory().empty());
      EXPECT_EQ(am::tag(f.w, 0), 1 << 6);
      EXPECT_EQ(sim::map::gang_bits::seen_tags_hi(f.w, 0), 1 << 3);
    }
  }
}

// The police at a gang-owned business give a message of kind 4, anyone
// else kind 5; no draw. Off a business tile nothing is written.
TEST(ActorSightings, PoliceAtABusiness) {
  Fx f;
  f.w.obj_mut(3).data.entity()->kind = 18;
  const auto before = f.w.rng.state;
  am::on_message_world(f.w, f.run, 0, 3, 22);
  am::on_message_world(f.w, f.run, 0, 2, 22);
  EXPECT_EQ(f.w.rng.state, before);
  EXPECT_EQ(reports(f.w), (std::vector<std::string>{"log 5 kind 4 about 0 at 3,3", "log 5 kind 5 about 0 at 3,3"}));
  f.w.logs = {};
  f.w.game.city.blocks.get_mut(0)->tiles[3 * 5 + 3].kind = 2;
  am::on_message_world(f.w, f.run, 0, 3, 22);
  EXPECT_TRUE(reports(f.w).empty());
}

TEST(ActorSightings, DropsThoseWhoLeft) {
  Fx f;
  f.w.gang_slots[4].gang = 1;  // slot 4's gang counts the actor's sightings of code 2
  f.w.obj_mut(1).data.get<Class::Gang>()->sightings = 3;
  sim::law::patrol::officer::set_seen(f.w, 0, std::vector<ObjId>{2, 3, 4});
  am::set_tag(f.w, 0, 0b100100);  // codes 0, 1, 2
  sim::map::gang_bits::set_seen_tags_hi(f.w, 0, 0b001);
  f.w.obj_mut(2).data.entity()->pos = {9, 9, 48, 48};
  f.w.obj_mut(3).data.actor()->bits_24b = 1;
  am::drop_dead_links_world(f.w, 0);
  const auto m = sim::law::patrol::officer::seen(f.w, 0);
  EXPECT_EQ(std::vector<ObjId>(m.list().begin(), m.list().end()), (std::vector<ObjId>{3, 4}));
  EXPECT_EQ(am::tag(f.w, 0), 0b1001);
  EXPECT_EQ(sim::map::gang_bits::seen_tags_hi(f.w, 0), 0);
  EXPECT_EQ(f.sightings(), 2u);  // only 2 left
}

}  // namespace
