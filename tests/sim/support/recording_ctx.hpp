/*
 * Lets goal code run without a world: a test fills the public fields, passes the context in, then
 * compares the log and the generator with what it expects. Plain queries such as tile, on_network
 * and weapon_of answer from the fields without a log entry, while operations append one line each
 * in call order. Most operations change nothing else; the exceptions are plan_path, which edits
 * the goal list it is given, and with_other_head, which lets a callback edit a stored head goal.
 */
#pragma once
// A goal context over hand-set answers that logs every world operation,
// for the goal engine's tests. Draws come from its own generator.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "sim/people/goals/ctx.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/core/trig.hpp"

namespace tick_fx {

using sim::world::goals::Goal;
using sim::world::goals::GoalList;
using sim::people::goals::OtherView;
using sim::world::goals::Pos;

inline Pos pos(std::int16_t x, std::int16_t y, std::uint8_t fx = 48, std::uint8_t fy = 48) { return Pos{x, y, fx, fy}; }

inline const sim::core::trig::Tables& trig() {
  // Built on the first call and kept for the rest of the program, so the span that sin() returns
  // stays valid and all contexts share one table.
  static const sim::core::trig::Tables t = sim::core::trig::Tables::build();
  return t;
}

// Another person as the context shows it, with a head goal that
// with_other_head changes.
struct Other {
  OtherView view;
  // While this is empty, with_other_head only logs and never runs its callback, and other() passes
  // on whatever head the view itself holds.
  std::optional<Goal> head;
};

class RecordingCtx : public sim::people::goals::GoalCtx {
 public:
  // Code under test advances this generator through rng(). While it is unused, draws(1, n)
  // foretells its next n values.
  sim::core::rng::GameRng gen{1};
  std::uint8_t speed_ = 1;
  sim::core::Faults fault_flags;
  std::uint8_t order = 2;
  std::uint8_t dirs = 8;
  std::uint8_t frames = 8;
  std::map<std::uint32_t, Other> others;  // by reference
  // Packed tile words by (x, y); any other tile is a street tile.
  std::map<std::pair<std::int16_t, std::int16_t>, std::uint32_t> tiles;
  std::uint32_t street = sim::people::goals::tile_word::pack(0, 1, 1);
  std::function<bool(std::int16_t, std::int16_t)> network = [](std::int16_t, std::int16_t) { return false; };
  std::uint32_t hood_melee_word = sim::people::goals::NO_HOOD_MELEE;
  std::optional<std::uint8_t> law_weapon_byte;
  std::uint8_t weapon = 0;
  Pos street_pos = pos(7, 7);
  std::vector<std::string> log;

  sim::core::rng::GameRng& rng() override { return gen; }
  std::uint8_t speed() const override { return speed_; }
  const sim::core::Faults& faults() const override { return fault_flags; }
  std::span<const std::int32_t> sin() const override { return trig().sine_256(); }
  std::uint8_t dir_count(std::uint8_t) const override { return dirs; }
  std::uint8_t frame_count(std::uint8_t, std::uint8_t) const override { return frames; }
  // The animation of an action is the action plus 100 times the look.
  std::uint16_t anim_index(std::uint8_t look, std::uint8_t action) const override {
    // Look 2 with action 7 gives 207. Actions must stay below 100 for the numbers to be distinct,
    // as look 1 with action 107 gives 207 too.
    return static_cast<std::uint16_t>(action + 100 * look);
  }
  std::optional<OtherView> other(std::uint32_t ref) override {
    auto it = others.find(ref);
    // Reference 0 means nobody, even if an entry was added under it.
    if (ref == 0 || it == others.end()) return std::nullopt;
    // The caller gets a copy, and its head is built from the stored goal on each call. A change
    // made through with_other_head therefore shows only in views fetched afterwards.
    OtherView v = it->second.view;
    if (it->second.head)
      v.head = sim::world::goals::HeadGoal{it->second.head->ref(), it->second.head->kind(), it->second.head->u32(16)};
    return v;
  }
  // The reference is ignored here, as it is in law_weapon, weapon_of and shoot_body_of, so one set
  // value answers for every person.
  std::uint32_t hood_melee(std::uint32_t) override { return hood_melee_word; }
  std::optional<std::uint8_t> law_weapon(std::uint32_t) override { return law_weapon_byte; }
  void with_other_head(std::uint32_t ref, std::uint32_t arg, sim::people::goals::HeadFn fn) override {
    // Logged before the lookup, so the attempt shows even when the person is unknown or has no
    // head goal.
    log.push_back(base::cat("with_other_head ", ref, " ", arg));
    if (auto it = others.find(ref); it != others.end() && it->second.head) fn(arg, *it->second.head);
  }
  void other_face(std::uint32_t ref, const Pos& t) override {
    log.push_back(base::cat("other_face ", ref, " ", t.x, ",", t.y));
  }
  void other_start_goal(std::uint32_t ref) override { log.push_back(base::cat("other_start_goal ", ref)); }
  void message(std::uint32_t r, std::uint32_t s, std::uint32_t code) override {
    log.push_back(base::cat("message ", r, " ", s, " ", code));
  }
  void call(std::uint32_t ref, std::uint32_t slot, std::uint32_t value) override {
    log.push_back(base::cat("call ", ref, " ", base::hex(slot), " ", value));
  }
  std::uint32_t tile(std::int16_t x, std::int16_t y) override {
    auto it = tiles.find({x, y});
    return it == tiles.end() ? street : it->second;
  }
  bool change_tile(std::uint32_t ref, std::int16_t ox, std::int16_t oy, std::int16_t nx, std::int16_t ny) override {
    log.push_back(base::cat("change_tile ", ref, " ", ox, ",", oy, " ", nx, ",", ny));
    // Reports success but leaves the tiles map alone, so tile() gives the same words after a move
    // as before it.
    return true;
  }
  bool on_network(std::int16_t x, std::int16_t y) override { return network(x, y); }
  // The position is logged as it came in and left unmoved, so the caller goes on with its own
  // coordinates.
  void spiral_to_street(Pos& p) override { log.push_back(base::cat("spiral ", p.x, ",", p.y, " ", p.sx, ",", p.sy)); }
  Pos random_street_pos() override {
    log.push_back("random_street_pos");
    return street_pos;
  }
  bool plan_path(GoalList& goals, const Pos& from, const Pos& to, std::uint8_t a, std::uint8_t b) override {
    log.push_back(base::cat("plan_path ", from.x, ",", from.y, " ", to.x, ",", to.y, " ", a, " ", b));
    // One goal stands in for the whole route, whatever the two end points are. It goes to the
    // front, so the goal that was first becomes the second.
    goals.push_front(Goal::make(2));
    return true;
  }
  void melee_attack() override { log.push_back("melee_attack"); }
  void melee_attack_list(GoalList&, sim::world::Person&) override { log.push_back("melee_attack_list"); }
  void melee_message(std::uint32_t r, std::uint32_t s, std::uint32_t code, Goal&) override {
    log.push_back(base::cat("melee_message ", r, " ", s, " ", code));
  }
  void release_held(std::uint32_t ref) override { log.push_back(base::cat("release_held ", ref)); }
  void step_back(GoalList&, sim::world::Person&) override { log.push_back("step_back"); }
  std::uint8_t own_order() const override { return order; }
  std::span<const sim::world::TileMark> tile_marks() const override { return {}; }
  std::uint8_t weapon_of(std::uint32_t) override { return weapon; }
  std::uint8_t shoot_body_of(std::uint32_t) override { return 0; }

  // Adds another person at a position.
  Other& add(std::uint32_t ref, const Pos& at, std::uint8_t kind = 16) {
    // Adding the same reference again reuses its entry and keeps any head goal set earlier. The
    // returned reference stays valid as more people are added, because map entries do not move.
    Other& o = others[ref];
    o.view.pos = at;
    o.view.kind = kind;
    o.view.has_route = true;
    return o;
  }
};

// The draws a fresh generator of that seed makes first.
inline std::vector<std::uint32_t> draws(std::uint32_t seed, std::size_t n) {
  // A generator of its own, so foretelling values does not advance the one in a context.
  sim::core::rng::GameRng g{seed};
  std::vector<std::uint32_t> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(g.next());
  return v;
}

// A person at a position, with reference 1.
inline sim::world::Person person_at(const Pos& at, std::uint8_t kind = 16) {
  sim::world::Person p;
  p.id = 0;
  // Give other people in the same test references from 2 up: 0 reads as nobody and 1 is this
  // person.
  p.self_ref = 1;
  p.pos = at;
  p.kind = kind;
  return p;
}

}  // namespace tick_fx
