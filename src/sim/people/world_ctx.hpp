/*
 * Answers the questions of the goal code about the world: goals call through the GoalCtx
 * interface, and the replies come from the world, from the tables of one PeopleRun and from two
 * bytes kept here. Random draws and stores act on the world itself, while the speed and the own
 * order belong to the context and can be set without touching the world. World and run are held by
 * reference, so both must outlive the context.
 */
#pragma once
// The goal context of the people of the street, over the world.
#include <cstdint>
#include <optional>
#include <span>

#include "sim/people/goals/ctx.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::people {

class WorldCtx final : public goals::GoalCtx {
 public:
  // `own_order` is the order byte the creator chooses (2 for people).
  WorldCtx(world::World& world, const PeopleRun& run, std::uint8_t own_order)
      : world_(world), run_(run), speed_(world.speed == 0 ? 1 : world.speed), own_order_(own_order) {}

  world::World& world() { return world_; }
  const PeopleRun& run() const { return run_; }
  void set_own_order(std::uint8_t o) { own_order_ = o; }
  // Zero becomes 1 here as in the constructor, so speed() never returns 0. The value is a copy: a
  // later change of world.speed shows only after this call or in a new context.
  void set_speed(std::uint8_t s) { speed_ = s == 0 ? 1 : s; }

  // The context loads and stores other people with their transient bits.
  std::optional<world::Person> load(ObjId id) const { return run_.load(world_, id); }
  // Const because it changes the world behind the reference and no member of the context. load
  // returns the person by value, so a caller that edits it hands it back here.
  void store(world::Person& p) const { run_.store(world_, p); }

  // The world's own generator, not a copy: a draw made by a goal moves the stream for whoever
  // draws from the world next.
  core::rng::GameRng& rng() override { return world_.rng; }
  std::uint8_t speed() const override { return speed_; }
  const core::Faults& faults() const override;
  std::span<const std::int32_t> sin() const override { return run_.tables.sin; }
  // Without animation tables the answer is 8 directions, and frame_count below gives 1, so neither
  // fallback is 0.
  std::uint8_t dir_count(std::uint8_t anim) const override { return run_.tables.anims ? run_.tables.anims->dirs(anim) : 8; }
  std::uint8_t frame_count(std::uint8_t anim, std::uint8_t dir) const override {
    return run_.tables.anims ? run_.tables.anims->frames(anim, dir) : 1;
  }
  std::uint16_t anim_index(std::uint8_t look, std::uint8_t action) const override;
  std::optional<goals::OtherView> other(std::uint32_t ref) override;
  std::uint32_t hood_melee(std::uint32_t ref) override;
  std::optional<std::uint8_t> law_weapon(std::uint32_t ref) override;
  void with_other_head(std::uint32_t ref, std::uint32_t arg, goals::HeadFn fn) override;
  void other_face(std::uint32_t ref, const world::goals::Pos& target) override;
  void other_start_goal(std::uint32_t ref) override;
  void message(std::uint32_t receiver, std::uint32_t sender, std::uint32_t code) override;
  void call(std::uint32_t ref, std::uint32_t slot, std::uint32_t value) override;
  std::uint32_t tile(std::int16_t x, std::int16_t y) override;
  bool change_tile(std::uint32_t ref, std::int16_t old_x, std::int16_t old_y, std::int16_t new_x,
                   std::int16_t new_y) override;
  bool on_network(std::int16_t x, std::int16_t y) override;
  void spiral_to_street(world::goals::Pos& pos) override;
  world::goals::Pos random_street_pos() override;
  bool plan_path(world::goals::GoalList& goals, const world::goals::Pos& from, const world::goals::Pos& to, std::uint8_t a,
                 std::uint8_t b) override;
  void melee_attack() override;
  void melee_attack_list(world::goals::GoalList& goals, world::Person& person) override;
  void melee_message(std::uint32_t receiver, std::uint32_t sender, std::uint32_t code, world::goals::Goal& extra) override;
  void release_held(std::uint32_t ref) override;
  void step_back(world::goals::GoalList& goals, world::Person& person) override;
  std::uint8_t own_order() const override { return own_order_; }
  std::span<const world::TileMark> tile_marks() const override;
  std::uint8_t weapon_of(std::uint32_t ref) override;
  std::uint8_t shoot_body_of(std::uint32_t ref) override;

 private:
  world::World& world_;
  const PeopleRun& run_;
  std::uint8_t speed_;
  std::uint8_t own_order_;
};

// Stands after the class because returning a WorldCtx by value needs the complete type. The result
// refers back to this PeopleRun.
inline WorldCtx PeopleRun::ctx(world::World& world) const { return WorldCtx(world, *this, 2); }

// The search of the people's search goals: it never finds anything.
std::optional<std::uint32_t> scan_search(goals::GoalCtx& ctx, std::uint8_t a, std::uint8_t b);

}  // namespace sim::people
