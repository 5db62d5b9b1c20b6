#pragma once
// The world services of the goal engine. The engine reaches the world only
// through this interface; people and law officers each have their own
// implementation, and the engine's draws are the same through both.
//
// Other objects are named in the goal form: ObjId + 1, 0 naming nothing.
#include <cstdint>
#include <optional>
#include <span>

#include "sim/world/tile_mark.hpp"
#include "sim/core/faults.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/goal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct Person;
}

namespace sim::people {
}

namespace sim::people::goals {

// The kinds of the model's goals, as the engine names them.
namespace kind = world::goals::kind;

// Another object as the engine sees it, unchanged by looking.
struct OtherView {
  std::optional<world::goals::HeadGoal> head;
  world::goals::Pos pos;
  std::uint8_t kind = 0;     // the entity kind (the person type)
  std::uint8_t life_state = 0;
  std::uint8_t heading = 0;
  bool has_route = false;
  bool operator==(const OtherView&) const = default;
};

// The packed tile word of `GoalCtx::tile`.
namespace tile_word {
inline constexpr std::uint32_t EXISTS = 1;
inline std::uint8_t kind(std::uint32_t w) { return static_cast<std::uint8_t>(w >> 8); }
inline std::uint8_t street_kind(std::uint32_t w) { return static_cast<std::uint8_t>(w >> 16); }
inline std::uint8_t flags28(std::uint32_t w) { return static_cast<std::uint8_t>(w >> 24); }
inline std::uint32_t pack(std::uint8_t kind, std::uint8_t street_kind, std::uint8_t flags28) {
  return EXISTS | std::uint32_t{kind} << 8 | std::uint32_t{street_kind} << 16 | std::uint32_t{flags28} << 24;
}
}  // namespace tile_word

// The value `hood_melee` gives for anybody who is no gang member.
inline constexpr std::uint32_t NO_HOOD_MELEE = 2;

// Applied to another person's head goal with the caller's argument.
using HeadFn = void (*)(std::uint32_t arg, world::goals::Goal& head);

class GoalCtx {
 public:
  virtual ~GoalCtx() = default;

  virtual core::rng::GameRng& rng() = 0;
  // 1 or more.
  virtual std::uint8_t speed() const = 0;
  // The corrections of the played game's faults that the goal engine applies.
  virtual const core::Faults& faults() const = 0;
  // Entry k: the sine of k/256 turn times 65536, rounded.
  virtual std::span<const std::int32_t> sin() const = 0;
  // Never 0.
  virtual std::uint8_t dir_count(std::uint8_t anim) const = 0;
  virtual std::uint8_t frame_count(std::uint8_t anim, std::uint8_t dir) const = 0;
  virtual std::uint16_t anim_index(std::uint8_t look, std::uint8_t action) const = 0;
  virtual std::optional<OtherView> other(std::uint32_t ref) = 0;
  // Bit 0 `b_2` bit 0, bit 8 the voice bit, bits 16-23 skill 1, bits 24-31
  // skill 8; NO_HOOD_MELEE for anybody else.
  virtual std::uint32_t hood_melee(std::uint32_t ref) = 0;
  virtual std::optional<std::uint8_t> law_weapon(std::uint32_t ref) = 0;
  virtual void with_other_head(std::uint32_t ref, std::uint32_t arg, HeadFn fn) = 0;
  virtual void other_face(std::uint32_t ref, const world::goals::Pos& target) = 0;
  virtual void other_start_goal(std::uint32_t ref) = 0;
  virtual void message(std::uint32_t receiver, std::uint32_t sender, std::uint32_t code) = 0;
  // A call of the played game through a person's method table; only the
  // slot (modulo 65536) is used.
  virtual void call(std::uint32_t ref, std::uint32_t slot, std::uint32_t value) = 0;
  // tile_word, or 0 off the map.
  virtual std::uint32_t tile(std::int16_t x, std::int16_t y) = 0;
  virtual bool change_tile(std::uint32_t ref, std::int16_t old_x, std::int16_t old_y, std::int16_t new_x,
                           std::int16_t new_y) = 0;
  virtual bool on_network(std::int16_t x, std::int16_t y) = 0;
  virtual void spiral_to_street(world::goals::Pos& pos) = 0;
  virtual world::goals::Pos random_street_pos() = 0;
  virtual bool plan_path(world::goals::GoalList& goals, const world::goals::Pos& from, const world::goals::Pos& to, std::uint8_t a, std::uint8_t b) = 0;
  virtual void melee_attack() = 0;
  virtual void melee_attack_list(world::goals::GoalList& goals, world::Person& person) = 0;
  virtual void melee_message(std::uint32_t receiver, std::uint32_t sender, std::uint32_t code, world::goals::Goal& extra) = 0;
  virtual void release_held(std::uint32_t ref) = 0;
  virtual void step_back(world::goals::GoalList& goals, world::Person& person) = 0;
  virtual std::uint8_t own_order() const = 0;
  virtual std::span<const world::TileMark> tile_marks() const = 0;
  virtual std::uint8_t weapon_of(std::uint32_t ref) = 0;
  virtual std::uint8_t shoot_body_of(std::uint32_t ref) = 0;
};

}  // namespace sim::people::goals
