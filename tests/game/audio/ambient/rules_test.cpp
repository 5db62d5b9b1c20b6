/*
 * Checks the rules that choose a sound for one part of an object. A test puts an object into a
 * small world, passes a record to object_rule through eval and looks at the sample and flags left
 * in it. No sound device takes part: the test sets or clears PLAYING itself to act out that a
 * sound started or ended, then evaluates again. What has to last between calls lies in the Rec, in
 * the Scan's shot counts and in the world's random stream.
 */
#include "game/audio/ambient/rules.hpp"

#include <gtest/gtest.h>

#include "game/audio/ambient/fixture.hpp"
#include "game/shell/crt.hpp"
#include "sim/vehicles/car_riders.hpp"

namespace {

using namespace game::audio::ambient;
using namespace ambient_fx;
using sim::world::object::Class;

struct Rules : ::testing::Test {
  sim::world::World w = world();
  std::vector<formats::sound::Sample> b = bank();
  // Kept across the eval calls of a test, since shots counts the shots already sounded for each
  // object.
  Scan s;
  // One evaluation of an object's part at the centre of the heard area.
  void eval(ObjId id, Rec& r, std::uint8_t part = 0) { object_rule(w, ObjectKey{part, id}, r, s, b, ear_at(8)); }
};

TEST_F(Rules, ShotsSoundOneAfterAnother) {
  const ObjId p = person(w, 8, 8, 29, 7, 1);  // a gangster firing weapon 1
  for (int i = 0; i < 3; ++i) w.count_shot(p);
  Rec r;
  eval(p, r);
  EXPECT_EQ(r.sample, 62u);
  EXPECT_EQ(r.flags, CANDIDATE);
  EXPECT_EQ(s.shots[p], 1);
  r.flags = PLAYING;  // while it plays the other shots wait
  eval(p, r);
  EXPECT_EQ(s.shots[p], 1);
  r.flags = 0;  // ended
  eval(p, r);
  eval(p, r);
  EXPECT_EQ(s.shots[p], 3);
  // All three counted shots have sounded, so there is nothing left to start.
  eval(p, r);
  EXPECT_EQ(s.shots[p], 3);
}

TEST_F(Rules, EchoFollowsTheShot) {
  const ObjId p = person(w, 8, 8, 30, 8, 3);
  w.count_shot(p);
  Rec r;
  eval(p, r);
  const std::uint32_t drawn = w.crt_streams->main;
  // The stream starts at 1, so repeating the draw on a copy predicts the choice: 42 for an odd
  // value, 60 for an even one. Equal states show that the rule drew exactly once.
  std::uint32_t st = 1;
  const std::uint64_t first = game::shell::crt::draw(st) & 1 ? 42 : 60;
  EXPECT_EQ(st, drawn);
  EXPECT_EQ(r.sample, first);
  EXPECT_TRUE(r.flags & SHOT_TAIL);
  // The person does something else: the echo.
  w.obj_mut(p).data.entity()->action = 0;
  r.flags = (r.flags & ~CANDIDATE) | PLAYING;
  eval(p, r);
  // The echo belongs to the shot that was drawn: 43 after 42, 61 after 60. PLAYING is cleared, so
  // the record is a candidate again with its new sample.
  EXPECT_EQ(r.sample, first == 42 ? 43u : 61u);
  EXPECT_FALSE(r.flags & SHOT_TAIL);
  EXPECT_FALSE(r.flags & PLAYING);
  EXPECT_TRUE(r.flags & CANDIDATE);
}

TEST_F(Rules, TalkOncePerRecord) {
  const ObjId p = person(w, 8, 8, 20, 0, 0, 1, 2);
  Rec r;
  eval(p, r);
  std::uint32_t st = 1;
  EXPECT_EQ(r.sample, 51 + game::shell::crt::draw(st) % 5);
  EXPECT_TRUE(r.flags & LATCH);
  // Neither playing nor a candidate, but still latched: as long as LATCH is set no new sample is
  // drawn.
  r.flags = LATCH;
  eval(p, r);
  EXPECT_EQ(w.crt_streams->main, st);  // no second draw
  w.obj_mut(p).data.actor()->bits_24.v[10] = 1;  // her voice bit
  // A fresh record has no LATCH, so a sample is drawn now, from 57 and 58 instead of 51 to 55.
  Rec her;
  eval(p, her);
  EXPECT_GE(her.sample, 57u);
  EXPECT_LE(her.sample, 58u);
  EXPECT_EQ(person_look(w, p), (Look{1, 20, 1, 2, 0, 0, 0}));
}

TEST_F(Rules, ObjectParts) {
  rec::Car car = vehicle_at<rec::Car>(8, 8, 1);
  rec::Truck truck = vehicle_at<rec::Truck>(8, 8, 1);
  rec::Tram tram = vehicle_at<rec::Tram>(8, 8, 1);
  rec::Tram far = vehicle_at<rec::Tram>(8, 8, 1);
  // The class alone does not decide: with kind 3 in place of 8 this tram has no sounding part.
  far.base.base.kind = 3;
  const auto make = [&](auto v) { return w.objects.push(sim::world::object::make(sim::world::object::ObjData(v))); };
  EXPECT_EQ(parts_on(w.obj(make(car))), 3u);
  EXPECT_EQ(parts_on(w.obj(make(truck))), 1u);
  EXPECT_EQ(parts_on(w.obj(make(tram))), 2u);
  EXPECT_EQ(parts_on(w.obj(make(far))), 0u);
  EXPECT_EQ(parts_on(w.obj(person(w, 1, 1, 16))), 1u);
  EXPECT_EQ(parts_on(w.obj(person(w, 1, 1, 35))), 0u);
}

TEST_F(Rules, Vehicles) {
  auto push = [&](auto v) { return w.objects.push(sim::world::object::make(sim::world::object::ObjData(v))); };
  {
    Rec r;
    // With engine value 0 a sound in progress is cut: its flags go and its priority becomes
    // SILENT.
    r.flags = PLAYING;
    eval(push(vehicle_at<rec::Truck>(8, 8, 0)), r);
    EXPECT_EQ(r.priority, SILENT);
    EXPECT_EQ(r.flags, 0);
    Rec moving;
    eval(push(vehicle_at<rec::Truck>(8, 8, 2)), moving);
    EXPECT_EQ(moving.sample, 3u);
  }
  {
    rec::Train t = vehicle_at<rec::Train>(8, 8, 1);
    t.state = 0;
    Rec r;
    r.flags = PLAYING | LOOPING;
    const ObjId id = push(t);
    eval(id, r);
    EXPECT_EQ(r.flags, 0);
    w.obj_mut(id).data.get<Class::Train>()->state = 5;
    // In state 5 part 0 leaves sample 99 and priority 3 as they are, while part 1 takes sample 16.
    Rec kept;
    kept.sample = 99;
    kept.priority = 3;
    eval(id, kept);
    EXPECT_EQ(kept, (Rec{99, 0, 0, 0, 0, 3, 0, 0}));
    eval(id, kept, 1);
    EXPECT_EQ(kept.sample, 16u);
  }
  {
    rec::Car car = vehicle_at<rec::Car>(8, 8, 1);
    car.kind = 2;
    const ObjId id = push(car);
    const ObjId cop = w.objects.push(sim::world::object::make(sim::world::object::ObjData(rec::Type13{})));
    auto& route = w.obj_mut(cop).data.part<rec::o::person::Person>()->route;
    route.emplace();
    // The passenger's order type decides part 1 of this car: 3 gives sample 69, 2 leaves the
    // sample alone. route refers to the passenger's own record, so the change further down reaches
    // the next evaluation.
    route->head.order_type = 3;
    sim::vehicles::car_riders::add_passenger(w, id, cop);
    Rec r;
    eval(id, r, 1);
    EXPECT_EQ(r.sample, 69u);
    route->head.order_type = 2;
    Rec none;
    none.sample = 5;
    eval(id, none, 1);
    EXPECT_EQ(none.sample, 5u);
    EXPECT_EQ(none.flags, 0);
    // Engine off: part 1 unchanged, part 0 cut.
    w.obj_mut(id).data.vehicle()->motion[7] = 0;
    Rec off;
    off.flags = PLAYING;
    eval(id, off, 1);
    EXPECT_EQ(off.flags, PLAYING);
    eval(id, off, 0);
    EXPECT_EQ(off.flags, 0);
  }
  {
    rec::Car horn = vehicle_at<rec::Car>(8, 8, 1);
    horn.base.script = 9;
    horn.base.flags = 0x40;
    horn.base.script_step = 2;
    const ObjId id = push(horn);
    Rec r;
    r.flags = PLAYING;
    eval(id, r, 0);
    EXPECT_EQ(r.sample, 14u);
    EXPECT_EQ(r.flags, CANDIDATE | LATCH);
    // LATCH records that sample 14 has been chosen: nothing changes while it plays, and once it
    // has ended the part goes on to sample 2 without the latch.
    r.flags = PLAYING | LATCH;
    eval(id, r, 0);
    EXPECT_EQ(r.flags, PLAYING | LATCH);
    r.flags = LATCH;
    eval(id, r, 0);
    EXPECT_EQ(r.sample, 2u);
    EXPECT_EQ(r.flags, CANDIDATE);
  }
}

TEST_F(Rules, PeriodAndRadius) {
  b[22] = sample({.radius = 50, .full_radius = 10, .period = 4});
  Context c{b, 8, 8 * 96 + 48, 8 * 96 + 48, ear_at(8)};
  EXPECT_TRUE(candidate(22, c));
  // The period of 4 turns down 9, which it does not divide. rnd then goes back to 0, so that the
  // next refusal comes from the distance alone.
  c.rnd = 9;
  EXPECT_FALSE(candidate(22, c));
  c.rnd = 0;
  c.x += 100;
  c.y += 100;
  EXPECT_FALSE(candidate(22, c));
  // The bank holds samples 0 to 72, so 73 is one past its end, and apply leaves a silent record
  // for it.
  EXPECT_FALSE(candidate(73, c));
  Rec r;
  apply(r, 73, c);
  EXPECT_EQ(r.priority, SILENT);
}

}  // namespace
