/*
 * Carries thrown and placed charges from creation to their effect. setup builds a State and spawn
 * turns it into a world object listed in row 7; from then on world_step loads each one, lets tick
 * change the copy and stores it back. The result of tick decides whether the object stays, or
 * burns or kills people, attacks a building or just vanishes, after which it is removed.
 * hits_buildings has no place in the record, so load and store keep it in the world's
 * projectile_marks under the object's id.
 */
#include "sim/combat/projectile.hpp"

#include <algorithm>
#include <cstdlib>

#include "sim/combat/building_attack/attacked_at.hpp"
#include "sim/combat/damage_looks.hpp"
#include "sim/core/rng.hpp"
#include "sim/gangs/remove_object.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/people_run.hpp"
#include "sim/vehicles/vehicle/sprite_frames.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/member_steps.hpp"

namespace sim::combat::projectile {

namespace {

using world::object::Class;
namespace rec = world::object::rec;

// Heights over a whole flight, read by arc_height. The 35 entries match its factor of 34, which
// maps the end of the flight to the last entry; the peak of 37 is at index 20.
constexpr std::array<std::uint8_t, 35> ARC{0,  4,  8,  12, 15, 18, 21, 23, 25, 27, 29, 31, 32, 33, 34, 35, 36, 36,
                                           36, 36, 37, 36, 36, 36, 36, 35, 34, 33, 32, 31, 29, 27, 25, 23, 21};
constexpr std::int32_t SPEED = 12;
constexpr std::int32_t PLACED_LENGTH = 166;
constexpr std::int32_t NUDGE = 10;
constexpr std::int32_t REACH = 39;

// With a count of 0, advance skips its modulus, and a flame in its last stage ends on the next
// tick.
struct NoFrames : vehicles::vehicle::SpriteFrames {
  std::uint8_t anim_frames(std::uint16_t, std::uint8_t, std::uint8_t) const override { return 0; }
  std::uint8_t part_frames(std::int16_t, std::uint8_t, std::uint8_t) const override { return 0; }
};

std::int32_t sign(std::int32_t v) { return (v > 0) - (v < 0); }

// An offset carried into its tile when, read unsigned, it is 96 or more.
void carry(std::int16_t& tile, std::int32_t offset, std::uint8_t& out) {
  std::int8_t o = 0;
  world::Pos::carry(tile, static_cast<std::int16_t>(offset), o);
  out = static_cast<std::uint8_t>(o);
}

// Distance in sub-tile units, 96 to a tile: from tile 2 offset 90 to tile 3 offset 6 is 96 + 6 -
// 90 = 12.
std::int32_t fine_dx(const Pos& from, const Pos& to) { return (to.x - from.x) * 96 + to.sx - from.sx; }
std::int32_t fine_dy(const Pos& from, const Pos& to) { return (to.y - from.y) * 96 + to.sy - from.sy; }

std::uint8_t frames_of(const vehicles::vehicle::SpriteFrames& frames, const State& s, std::uint8_t column) {
  return frames.anim_frames(s.row, column, s.dir);
}

// frame = (frame + add) mod the count, unchanged by the modulus when the
// count is 0.
void advance(State& s, std::uint8_t add, std::uint8_t count) {
  const auto f = static_cast<std::uint8_t>(s.frame + add);
  s.frame = count == 0 ? f : static_cast<std::uint8_t>(f % count);
}

void move(State& s, std::uint8_t step) {
  // Callers add step to elapsed first, so the last move is cut by the overshoot: with length 10,
  // elapsed 12 and step 4 only 2 steps are moved, and the flight covers exactly length steps.
  const std::int32_t v = s.elapsed < s.length ? step : step - (s.elapsed - s.length);
  carry(s.pos.x, static_cast<std::int16_t>(s.pos.sx + s.dx * v), s.pos.sx);
  carry(s.pos.y, static_cast<std::int16_t>(s.pos.sy + s.dy * v), s.pos.sy);
}

// A landing: off the map GONE; a building tile ATTACK when buildings are
// hit, else GONE; any other tile `open`.
std::uint8_t landing(const State& s, const HitWorld& hit_world, std::uint8_t open) {
  const auto kind = hit_world(s.pos);
  if (!kind) return GONE;
  // Tile kinds 1 to 11 count as buildings here.
  if (*kind >= 1 && *kind <= 11) return s.hits_buildings != 0 ? ATTACK : GONE;
  return open;
}

}  // namespace

std::uint8_t arc_height(std::int32_t elapsed, std::int32_t length) {
  if (length == 0) return 0;
  // Halfway through a flight of 10 steps, 5 * 34 / 10 = 17 reads height 36. Anything before the
  // start or beyond the end is 0.
  const std::int32_t i = elapsed * 34 / length;
  return i < 0 || i >= static_cast<std::int32_t>(ARC.size()) ? 0 : ARC[static_cast<std::size_t>(i)];
}

std::pair<std::uint8_t, std::uint8_t> dir_bytes(std::int32_t sx, std::int32_t sy) {
  // Indexed by the x sign, then the y sign, each plus 1. The second byte is the first turned by 4
  // of 8 directions: signs (1, -1) give {4, 0}. No offset at all gives {0, 4}.
  static constexpr std::uint8_t DIRS[3][3][2] = {
      {{2, 6}, {1, 5}, {0, 4}}, {{3, 7}, {0, 4}, {7, 3}}, {{4, 0}, {5, 1}, {6, 2}}};
  const auto& d = DIRS[sign(sx) + 1][sign(sy) + 1];
  return {d[0], d[1]};
}

const vehicles::vehicle::SpriteFrames& no_frames() {
  static const NoFrames none;
  return none;
}

// A thrown projectile uses sin but neither frames nor rng; a placed one does not read sin and
// keeps dx and dy at 0, by which tick tells the two apart.
State setup(std::uint8_t kind, const Pos& start, const std::optional<Pos>& target, bool has_thrower,
            std::uint32_t thrower, std::uint8_t hits_buildings, std::span<const std::int32_t> sin,
            const vehicles::vehicle::SpriteFrames& frames, core::rng::GameRng& rng) {
  State s;
  s.kind = kind;
  s.pos = start;
  s.has_thrower = has_thrower;
  s.thrower = thrower;
  s.hits_buildings = hits_buildings;
  if (target) {
    const Pos& t = *target;
    // The signs come from the start before the nudge, so dir and dir_b do not depend on it.
    const std::int32_t sx = sign(fine_dx(start, t)), sy = sign(fine_dy(start, t));
    // The projectile starts 10 units towards the target on one axis only: y when both share the
    // tile column, else x. The two carries that follow also bring the other axis into its tile.
    if (start.x == t.x)
      carry(s.pos.y, s.pos.sy + NUDGE * sy, s.pos.sy);
    else
      carry(s.pos.x, s.pos.sx + NUDGE * sx, s.pos.sx);
    carry(s.pos.x, s.pos.sx, s.pos.sx);
    carry(s.pos.y, s.pos.sy, s.pos.sy);
    static constexpr std::array<std::uint16_t, 4> ROWS{10, 11, 0, 11};
    s.row = kind < ROWS.size() ? ROWS[kind] : 0;
    const std::uint8_t a = people::goals::angle_to(sin, s.pos, t);
    // An index beyond the table reads as 0, so an empty table gives no movement and a length of 1.
    auto sine = [&](std::uint32_t i) { return i < sin.size() ? sin[i] : 0; };
    // Angles are 256ths of a turn and the table is 16.16 fixed point, so an entry of 65536 gives
    // 12 units a step. Angles above 128 read the first half negated: 192 uses entry 64 with a
    // minus sign. Only entries 0 to 128 are ever read, here and for dy.
    s.dx = static_cast<std::int16_t>(a <= 128 ? (sine(a) * SPEED) >> 16 : -((sine(a & 127u) * SPEED) >> 16));
    const auto c = static_cast<std::uint8_t>(a + 64);
    s.dy = static_cast<std::int16_t>(c <= 128 ? -((sine(c) * SPEED) >> 16)
                                               : (sine(static_cast<std::uint8_t>(a - 64)) * SPEED) >> 16);
    // The time is measured on the axis with the larger step, which keeps the divisor from being 0:
    // 240 units at 12 a step take 20 steps. If both steps are 0 the length is 1.
    if (std::abs(s.dy) < std::abs(s.dx))
      s.length = fine_dx(s.pos, t) / s.dx;
    else
      s.length = s.dy == 0 ? 1 : fine_dy(s.pos, t) / s.dy;
    const auto [d, db] = dir_bytes(sx, sy);
    s.dir = d;
    s.dir_b = db;
    return s;
  }
  s.length = PLACED_LENGTH;
  switch (kind) {
    case 0: s.row = 10; break;
    case 3: s.row = 11; break;
    case 2: {
      s.row = 12;
      // The draws are named one by one to fix their order; reordering them would change the
      // outcome for the same random sequence.
      const std::uint32_t a = rng.next(), b = rng.next(), c = rng.next(), d = rng.next();
      // One draw gives a size of 0 to 14, the low bit of the next its sign. A negative offset is
      // held as a wrapped byte: -5 is 251, and 10 + 251 wraps to 5.
      const auto ox = static_cast<std::uint8_t>((b & 1) ? -static_cast<std::int32_t>(a % 15) : a % 15);
      const auto oy = static_cast<std::uint8_t>((d & 1) ? -static_cast<std::int32_t>(c % 15) : c % 15);
      carry(s.pos.x, static_cast<std::uint8_t>(s.pos.sx + ox), s.pos.sx);
      carry(s.pos.y, static_cast<std::uint8_t>(s.pos.sy + oy), s.pos.sy);
      s.length = static_cast<std::int32_t>(rng.next() % 25 + 20);
      std::uint8_t n = frames.anim_frames(12, 0, 0);
      // Keeps the modulus below from dividing by 0. The draw is made even when only frame 0 is
      // possible, so the number of draws stays the same.
      if (n < 2) n = 1;
      s.frame = static_cast<std::uint8_t>(rng.next() % n);
      break;
    }
    default: s.row = 0; break;
  }
  return s;
}

std::optional<State> load(const world::World& w, ObjId id) {
  const auto* r = w.obj(id).data.get<Class::T7219>();
  if (!r) return std::nullopt;
  State s;
  const auto& o = w.obj(id);
  // A missing link and a null link both mean no thrower.
  if (auto link = o.link(THROWER))
    if (auto to = link->to()) {
      s.has_thrower = true;
      s.thrower = *to;
    }
  s.length = static_cast<std::int32_t>(r->length);
  s.elapsed = static_cast<std::int32_t>(r->elapsed);
  s.pos = r->base.pos;
  s.row = r->base.sprite;
  s.dx = static_cast<std::int16_t>(r->dx);
  s.dy = static_cast<std::int16_t>(r->dy);
  s.kind = r->kind;
  s.dir = r->base.heading;
  s.frame = r->base.frame;
  s.dir_b = r->base.back_heading;
  s.column = r->base.action;
  s.height = r->height;
  // No entry in the map means 0, the counterpart of store erasing the entry for 0.
  if (auto it = w.projectile_marks.find(id); it != w.projectile_marks.end()) s.hits_buildings = it->second;
  return s;
}

// Builds a whole new record, so a record field that State does not carry falls back to its default
// on every store.
void store(world::World& w, ObjId id, const State& s) {
  rec::Type7219 r;
  r.base.sprite = s.row;
  r.base.pos = s.pos;
  r.base.heading = s.dir;
  r.base.back_heading = s.dir_b;
  r.base.frame = s.frame;
  r.base.action = s.column;
  r.base.kind = RECORD_KIND;
  r.dx = static_cast<std::uint16_t>(s.dx);
  r.dy = static_cast<std::uint16_t>(s.dy);
  r.kind = s.kind;
  r.height = s.height;
  r.elapsed = static_cast<std::uint32_t>(s.elapsed);
  r.length = static_cast<std::uint32_t>(s.length);
  auto& o = w.obj_mut(id);
  o.data = world::object::ObjData(std::move(r));
  // The old link goes first, since store runs every tick and would otherwise add another each
  // time. One link is always written back, null without a thrower.
  std::erase_if(o.links, [](const world::object::Link& l) { return l.field == THROWER; });
  world::object::Link link{THROWER, {}, world::object::Ref(world::object::Null{})};
  if (s.has_thrower) link.target = world::object::Ref(world::object::To{s.thrower});
  o.links.push_back(link);
  if (s.hits_buildings != 0)
    w.projectile_marks[id] = s.hits_buildings;
  else
    w.projectile_marks.erase(id);
}

ObjId spawn(world::World& w, const State& s) {
  const ObjId id = w.add_object(Class::T7219, world::object::ObjData(rec::Type7219{}));
  // store needs the id, so the object is created with a blank record first; sync_tile gets only
  // the id, so the position has to be stored before it.
  store(w, id, s);
  w.lists.rows[7].push_back(id);
  w.sync_tile(id);
  return id;
}

// elapsed grows before move and arc_height, which both rely on the new value. The impact byte
// depends on the kind alone: 2, 3, 0 and 1 for kinds 0 to 3.
TickResult tick(State& s, std::uint8_t step, const vehicles::vehicle::SpriteFrames& frames, const HitWorld& hit_world) {
  switch (s.kind) {
    case 1: {
      s.elapsed += step;
      advance(s, step, frames_of(frames, s, s.column));
      s.height = arc_height(s.elapsed, s.length);
      move(s, step);
      // This kind still flies when elapsed equals length and lands on the first tick beyond it;
      // kinds 0 and 3 already end at equality.
      if (s.elapsed <= s.length) return {KEEP, 3};
      return {landing(s, hit_world, GONE), 3};
    }
    case 2: {
      // A flame loops column 0 until its time is up, then plays column 1 once and is gone. The
      // time is tested before step is added: with length 20 and step 1 the change comes on tick
      // 21.
      if (s.column != 0) {
        s.frame = static_cast<std::uint8_t>(s.frame + step);
        return {s.frame >= frames_of(frames, s, s.column) ? GONE : KEEP, 0};
      }
      advance(s, step, frames_of(frames, s, 0));
      if (s.elapsed >= s.length) {
        s.dir = s.frame = s.dir_b = 0;
        s.column = 1;
      }
      s.elapsed += step;
      return {KEEP, 0};
    }
    case 0:
    case 3: {
      s.elapsed += step;
      const bool moving = s.dx != 0 || s.dy != 0;
      // A thrown fire bomb stops moving once it has landed, although dx and dy keep their values;
      // a placed charge never moves.
      if (moving && (s.kind == 3 || s.column == 0)) {
        advance(s, step, frames_of(frames, s, s.column));
        s.height = arc_height(s.elapsed, s.length);
        move(s, step);
      }
      if (s.elapsed < s.length) {
        // Adding 0 only wraps the frame into the count, so a waiting placed fire bomb does not
        // animate.
        if (s.kind == 0) advance(s, 0, frames_of(frames, s, s.column));
        return {KEEP, s.kind == 3 ? std::uint8_t{1} : std::uint8_t{2}};
      }
      if (s.kind == 3) return {landing(s, hit_world, KILL), 1};
      // The first landing of a thrown fire bomb only switches to column 1. The burning frames then
      // play through, and the effect comes at their end; the column test makes this branch run
      // once. A placed fire bomb skips it and plays out column 0.
      if (moving && s.column == 0) {
        s.dir = s.frame = s.dir_b = 0;
        s.column = 1;
        s.height = 0;
        return {KEEP, 2};
      }
      s.frame = static_cast<std::uint8_t>(s.frame + step);
      const std::uint8_t n = frames_of(frames, s, s.column);
      if (s.frame < n) return {KEEP, 2};
      if (n != 0) s.frame = static_cast<std::uint8_t>(s.frame % n);
      return {landing(s, hit_world, BURN), 2};
    }
    default:
      return {GONE, 0};
  }
}

std::vector<ObjId> reached(const world::World& w, const Pos& pos, std::uint8_t reach) {
  std::vector<ObjId> hit;
  const std::int32_t r = reach;
  for (std::int32_t cx : {pos.x - r, std::int32_t{pos.x}, pos.x + r})
    for (std::int32_t cy : {pos.y - r, std::int32_t{pos.y}, pos.y + r})
      for (ObjId id : w.tile_people.at(static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy))) {
        const auto* e = w.obj(id).data.entity();
        // Entities of kind 15 or below are passed over.
        if (!e || e->kind <= 15) continue;
        const std::int32_t ex = (e->pos.x - pos.x) * 96 + e->pos.sx - pos.sx;
        const std::int32_t ey = (e->pos.y - pos.y) * 96 + e->pos.sy - pos.sy;
        // As 39 is less than a tile's 96 units, the neighbouring tiles are enough for a reach of
        // 1. From offset 90, a person one tile on at offset 20 is 96 + 20 - 90 = 26 away and
        // counts.
        if (ex >= -REACH && ex <= REACH && ey >= -REACH && ey <= REACH) hit.push_back(id);
      }
  return hit;
}

void world_step(world::World& w, people::PeopleRun& run, const vehicles::vehicle::SpriteFrames& frames, bool fix_gc1) {
  // Speed 0 still moves projectiles by one step.
  const auto step = static_cast<std::uint8_t>(w.speed == 0 ? 1 : w.speed);
  const std::uint8_t reach = fix_gc1 ? 1 : 0;
  const auto& city = w.game.city;
  const HitWorld hit_world = [&w](const Pos& p) -> std::optional<std::uint8_t> {
    const auto& c = w.game.city;
    // The negative test must come before the casts, which would turn -1 into a huge tile number.
    if (p.x < 0 || p.y < 0 || static_cast<std::uint32_t>(p.x) >= world::tiles_across(c.width) ||
        static_cast<std::uint32_t>(p.y) >= world::tiles_across(c.height))
      return std::nullopt;
    const auto* b = c.blocks.get(static_cast<std::uint32_t>(world::block_of(p.y)) * c.width + static_cast<std::uint32_t>(world::block_of(p.x)));
    if (!b) return std::nullopt;
    return b->tiles[static_cast<std::size_t>(world::tile_in_block(p.x, p.y))].kind;
  };
  // A copy, so that the list may change while effects run and projectiles are removed; the is_dead
  // test then skips those that died in the meantime.
  const std::vector<ObjId> all = w.lists.rows[7];
  for (ObjId id : all) {
    if (w.is_dead(id)) continue;
    auto s = load(w, id);
    if (!s) continue;
    const TickResult r = tick(*s, step, frames, hit_world);
    // Stored before the result is acted on, so the object already holds its landing position when
    // the effects run.
    store(w, id, *s);
    if (r.result == KEEP) {
      w.sync_tile(id);
      continue;
    }
    if (r.result == BURN || r.result == KILL) {
      for (ObjId p : reached(w, s->pos, reach)) {
        if (r.result == BURN)
          people::hood_goals::set_on_fire(w, run, p);
        else
          people::hood_goals::die(w, run, p);
      }
    } else if (r.result == ATTACK && s->pos.x >= 0 && s->pos.y >= 0) {
      const auto x = static_cast<std::uint32_t>(s->pos.x), y = static_cast<std::uint32_t>(s->pos.y);
      if (x < world::tiles_across(city.width) && y < world::tiles_across(city.height)) {
        const std::uint32_t block = world::block_index(x, y, city.width);
        if (city.blocks.get(block))
          building_attack::attacked_at(w, run, block, world::tile_in_block(x, y), r.impact, s->has_thrower,
                                       s->thrower);
      }
      // Impact 3 comes only from kind 1; its block is redrawn after the attack, even if no attack
      // was made.
      if (r.impact == 3) damage_looks::refresh_block(w, world::block_of(s->pos.x), world::block_of(s->pos.y));
    }
    // The tile entry and the mark are both keyed by the id and would outlive the object if they
    // were not dropped here.
    w.tile_people.leave(id);
    w.projectile_marks.erase(id);
    sim::gangs::remove_object(w, id);
  }
}

}  // namespace sim::combat::projectile
