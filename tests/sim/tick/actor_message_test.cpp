/*
 * Checks how an actor's list of sighted gang people is pruned by am::drop_dead_links_world. The
 * fixture builds a small world by hand and swaps the unseen_by_gang call for a recorder, so the
 * test can compare both the stored state and the calls made.
 */
#include "sim/tick/actor_message.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../world/world_fx.hpp"
#include "base/text.hpp"
#include "sim/gang_bits/seen_tags.hpp"
#include "sim/patrol/officer/seen.hpp"
#include "sim/tick/people/person.hpp"
#include "sim/world/calls.hpp"
#include "sim/world/world.hpp"

namespace {

namespace am = sim::tick::actor_message;
using sim::world::CallSwap;
using sim::world::Calls;
using sim::world::World;
using namespace sim::world::object;

// The swapped-in call is a plain function and can't capture the fixture, so its log sits at
// namespace scope; Fx clears it to keep one test's calls out of the next.
thread_local std::vector<std::string> seen;

void unseen_by(World&, ObjId p, std::uint8_t g) { seen.push_back(base::cat("unseen_by ", p, " ", int(g))); }

// A 2 x 2-block city of six gang slots: the actor (0) of a business tile
// (kind 9) at tile (3, 3) owned by the gang in slot 5 (object 1), and gang
// people 2 to 5 of kind 29 standing by it.
struct Fx {
  World w;
  sim::tick::people::PeopleRun run;
  CallSwap<decltype(Calls::unseen_by_gang)> d{&Calls::unseen_by_gang, &unseen_by};

  Fx() {
    std::vector<Object> objects;
    Object actor = world_fx::obj(Class::Actor);
    actor.data.actor()->f_3e = 3;
    actor.data.actor()->f_3f = 3;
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
    seen.clear();
  }
};

TEST(ActorSightings, DropsThoseWhoLeft) {
  Fx f;
  sim::patrol::officer::set_seen(f.w, 0, std::vector<ObjId>{2, 3, 4});
  am::set_tag(f.w, 0, 0b100100);  // codes 0, 1, 2
  sim::gang_bits::set_seen_tags_hi(f.w, 0, 0b001);
  // Tile (9, 9) is still on the 10 x 10-tile map but away from the actor, so person 2 is dropped;
  // person 3 has not moved and stays listed although his bits_24b is 1.
  f.w.obj_mut(2).data.entity()->pos = {9, 9, 48, 48};
  f.w.obj_mut(3).data.actor()->bits_24b = 1;
  am::drop_dead_links_world(f.w, 0);
  const auto m = sim::patrol::officer::seen(f.w, 0);
  EXPECT_EQ(std::vector<ObjId>(m.list().begin(), m.list().end()), (std::vector<ObjId>{3, 4}));
  // Codes take two bits each, the first person lowest: 10 01 00 for people 4, 3 and 2. With person
  // 2 gone the others move down one place, giving 10 01, and his high bit goes with him.
  EXPECT_EQ(am::tag(f.w, 0), 0b1001);
  EXPECT_EQ(sim::gang_bits::seen_tags_hi(f.w, 0), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"unseen_by 2 4"}));
}

}  // namespace
