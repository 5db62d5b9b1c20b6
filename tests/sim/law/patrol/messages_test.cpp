#include "sim/law/patrol/messages.hpp"

#include <gtest/gtest.h>

#include "sim/law/patrol/officer/deliver.hpp"
#include "sim/people/stubs.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::world::World;
namespace officer = sim::law::patrol::officer;
using officer::Message;
using world_fx::link;
using world_fx::obj;

// A detective (0), policemen 1 and 2, and a plain object (3).
World world() { return world_fx::world_of({obj(Class::PoliceSquad), obj(Class::Policeman), obj(Class::Policeman), obj(Class::Plain)}); }

TEST(OfficerMessages, QueueIsReadNewestFirst) {
  World w = world();
  officer::queue_message(w, 0, 1, 7);
  officer::queue_message(w, 0, 2, 3);
  officer::queue_message(w, 0, 0, 1);  // to oneself
  w.obj_mut(1).data.actor()->bits_24b = 2;
  officer::queue_message(w, 1, 2, 4);  // a person whose state byte is set
  officer::queue_message(w, 3, 2, 4);  // no person: queued
  EXPECT_EQ(officer::pop_message(w, 0), (Message{2, 3}));
  EXPECT_EQ(officer::pop_message(w, 0), (Message{1, 7}));
  EXPECT_EQ(officer::pop_message(w, 0), std::nullopt);
  EXPECT_EQ(officer::pop_message(w, 1), std::nullopt);
  EXPECT_EQ(officer::pop_message(w, 3), (Message{2, 4}));
  // Numbers continue past the largest one left; equal numbers: the later link.
  w.obj_mut(0).links = {link("patrol.msgq", To{1}, {5, 1, 0}), link("patrol.msgq", To{2}, {5, 2, 0})};
  officer::queue_message(w, 0, 3, 9);
  EXPECT_EQ(w.obj(0).links.back().at, (std::array<std::uint32_t, 3>{6, 9, 0}));
  EXPECT_EQ(officer::pop_message(w, 0), (Message{3, 9}));
  EXPECT_EQ(officer::pop_message(w, 0), (Message{2, 2}));
  // A link naming no object is dropped and gives nothing; the rest waits.
  w.obj_mut(0).links.push_back(link("patrol.msgq", Ref{}, {8, 1, 0}));
  EXPECT_EQ(officer::pop_message(w, 0), std::nullopt);
  EXPECT_EQ(officer::pop_message(w, 0), (Message{1, 1}));
}

TEST(OfficerMessages, QueueIsCappedDroppingTheOldest) {
  World w = world();
  sim::people::Stubs notes;
  for (std::size_t k = 0; k < officer::QUEUE_CAP + 2; ++k) officer::queue_message(w, 0, 1 + k % 2, 5, &notes);
  EXPECT_EQ(w.obj(0).links.size(), officer::QUEUE_CAP);
  EXPECT_EQ(notes.count(officer::NOTE_QUEUE_CAPPED), 2u);
  EXPECT_EQ(w.obj(0).links.front().at[0], 2u);
}

TEST(OfficerMessages, PendingSlotAndDelivery) {
  World w = world();
  w.obj_mut(1).links.push_back(link("+0x48", To{2}));
  w.obj_mut(1).data.actor()->message_kind = 4;
  EXPECT_EQ(officer::pending(w, 1), (Message{2, 4}));
  w.dead.insert(2);
  EXPECT_EQ(officer::pending(w, 1), std::nullopt);
  EXPECT_EQ(officer::pending(w, 0), std::nullopt);

  // Nothing for an officer whose state byte is set, nor for an empty queue.
  auto t = sim::people::TickState::make(w);
  auto run = sim::people::people_run(t);
  officer::queue_message(w, 0, 1, 7);
  auto boss = *sim::world::Person::load(w, 0);
  boss.bits_24b = 1;
  std::uint8_t scratch = 0;
  officer::deliver(boss, w, run, scratch, 0);
  EXPECT_EQ(w.obj(0).links.size(), 1u);
  auto other = *sim::world::Person::load(w, 2);
  officer::deliver(other, w, run, scratch, 0);
}

}  // namespace
