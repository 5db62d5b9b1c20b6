/*
 * Runs one tick of a person's head goal for several goal kinds: walking to an object, watching,
 * acting, throwing, searching, close combat and fleeing. Each kind keeps its progress in the bytes
 * of the head goal itself, while p.frame and p.action carry the animation between ticks. When a
 * goal is done or cannot go on, it is popped and the next one started, mostly through pop_next.
 * Callers must pass a list that is not empty, since the head is read without a check, and a
 * reference to the head must not be used after the pop.
 */
#include "sim/people/goals/steps.hpp"

#include <algorithm>
#include <cstdlib>

#include "sim/people/people_run.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/person.hpp"

namespace sim::people::goals {

namespace {

std::int32_t sign(std::int32_t v) { return (v > 0) - (v < 0); }

std::uint8_t frames(const Person& p, GoalCtx& ctx) { return ctx.frame_count(p.anim, p.heading); }

// Adds the speed to the frame; true when the animation has ended.
bool advance(Person& p, GoalCtx& ctx) {
  // The frame is left past the end when the result is true, so the caller has to hold, wrap or
  // clear it, or switch the action.
  p.frame = static_cast<std::uint8_t>(p.frame + ctx.speed());
  return p.frame >= frames(p, ctx);
}

void hold(Person& p, GoalCtx& ctx) {
  std::uint8_t n = frames(p, ctx);
  // From the last frame the next advance passes the end again at any speed of at least 1, so a
  // held action keeps getting true each tick.
  if (p.frame >= n) p.frame = static_cast<std::uint8_t>(n - 1);
}

void pop_next(Person& p, world::goals::GoalList& goals, GoalCtx& ctx) {
  if (!goals.empty()) goals.pop_front();
  start_goal_for_order(p, goals, ctx);
}

bool same_cell(const world::goals::Pos& a, const world::goals::Pos& b) { return a.x == b.x && a.y == b.y; }

void face_toward(Person& p, const world::goals::Pos& to, GoalCtx& ctx) {
  auto [f, r] = face_dirs(ctx.dir_count(p.anim), p.pos, to);
  p.heading = f;
  p.back_heading = r;
}

// After entering another cell: the street kind of the new cell (41 on a
// building).
void enter_cell(Person& p, const world::goals::Pos& old, GoalCtx& ctx) {
  ctx.change_tile(p.self_ref, old.x, old.y, p.pos.x, p.pos.y);
  std::uint32_t w = ctx.tile(p.pos.x, p.pos.y);
  if (w & tile_word::EXISTS) p.street_kind = tile_word::kind(w) != 0 ? 41 : tile_word::street_kind(w);
}

// The action of a watching person by one draw.
void watch_action(Person& p, GoalCtx& ctx) {
  std::uint32_t r = ctx.rng().next() % 100;
  // Of the 100 values, 90 give action 2 and 9 give action 5; the value 0 gives 5 as well, or 4
  // when game_id is a multiple of 4.
  std::uint8_t action = r == 0 ? ((p.game_id & 3) != 0 ? 5 : 4) : r <= 9 ? 5 : 2;
  set_action(p, action, ctx);
}

}  // namespace

// ---- walking to an object (11) -------------------------------------------

void move_to_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx) {
  // Walks in legs: one tick aims and stores a step vector in bytes 12 and 13 and a count in byte
  // 15, and the following ticks only move until the count runs out.
  world::goals::Goal& g = goals.front();
  const std::int32_t s = ctx.speed();
  const std::int8_t left = g.i8(15);
  if (left > 0) {
    // The count may pass zero: 1 left at speed 2 is stored as 255 and read back as -1, which
    // starts a new aim.
    g.set_u8(15, static_cast<std::uint8_t>(left - s));
    world::goals::Pos old = p.pos;
    p.pos = pos_add(p.pos, std::int32_t{g.i8(12)} * s, std::int32_t{g.i8(13)} * s);
    if (!same_cell(old, p.pos)) enter_cell(p, old, ctx);
    if (advance(p, ctx)) wrap_frame(p, ctx);
    return;
  }
  auto target = ctx.other(g.u32(8));
  if (!target) return pop_next(p, goals, ctx);
  const std::int32_t dx = std::abs(fine_x(target->pos) - fine_x(p.pos));
  const std::int32_t dy = std::abs(fine_y(target->pos) - fine_y(p.pos));
  const bool longer = g.u8(14) != 0;
  const std::int32_t near = longer ? 4 : 2;
  if (dx < near && dy < near) {
    world::goals::Pos old = p.pos;
    if (!same_cell(old, target->pos)) {
      p.pos.x = target->pos.x;
      p.pos.y = target->pos.y;
      enter_cell(p, old, ctx);
    }
    p.pos = target->pos;
    return pop_next(p, goals, ctx);
  }
  if (!line_of_sight(ctx, p.pos, target->pos, false)) return pop_next(p, goals, ctx);
  auto sin = ctx.sin();
  const std::uint8_t a = angle_to(sin, p.pos, target->pos);
  const int shift = longer ? 2 : 1;
  const std::int32_t xs = (sin_of(sin, a) * (1 << shift)) >> 16;
  const std::int32_t ys = (neg_cos_of(sin, a) * (1 << shift)) >> 16;
  g.set_u8(12, static_cast<std::uint8_t>(xs));
  g.set_u8(13, static_cast<std::uint8_t>(ys));
  const std::int32_t mx = std::abs(xs), my = std::abs(ys);
  std::int32_t steps;
  // If both steps are 0 this test holds, so the divisions below never meet a zero. With dx 20, dy
  // 0 and a step of (2, 0) the leg gets 10 steps; the cap of 15 makes a moving target be aimed at
  // again.
  if (dx >= 15 * mx && dy >= 15 * my) {
    steps = 15;
  } else if (mx > my) {
    steps = dx / mx;
  } else {
    steps = dy / my;
  }
  g.set_u8(15, static_cast<std::uint8_t>(steps));
  face_toward(p, target->pos, ctx);
}

// ---- watching (12) ---------------------------------------------------------

void watch_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx) {
  world::goals::Goal& g = goals.front();
  const std::int16_t left = g.i16(8);
  if (left <= 0) {
    goals.pop_front();
    p.frame = 0;
    ctx.release_held(p.self_ref);
    start_goal_for_order(p, goals, ctx);
    return;
  }
  // A new facing and action are chosen only when the frame is exactly 0. With 8 frames at speed 3
  // the frames run 0, 3, 6, then 9 wraps to 1, and that round keeps its action.
  if (p.frame == 0) {
    if (auto o = ctx.other(g.u32(12))) face_toward(p, o->pos, ctx);
    watch_action(p, ctx);
  }
  if (advance(p, ctx)) wrap_frame(p, ctx);
  g.set_i16(8, static_cast<std::int16_t>(left - ctx.speed()));
}

// Returns 1 with nothing changed when byte 10 is 0, 2 when the goal was popped because byte 8 is
// 1, and 0 while the watch goes on. Byte 8 is only read here, not counted down.
int hood_watch_rest(Person& p, world::goals::GoalList& goals, GoalCtx& ctx) {
  world::goals::Goal& g = goals.front();
  if (g.u8(10) == 0) return 1;
  for (auto& b : p.seen_by_gang) b = b > 0 ? static_cast<std::uint8_t>(b - 1) : 0;
  if (g.u8(8) == 1) {
    pop_next(p, goals, ctx);
    return 2;
  }
  if (p.frame == 0) {
    if (auto o = ctx.other(g.u32(12))) face_toward(p, o->pos, ctx);
    watch_action(p, ctx);
  }
  if (advance(p, ctx)) wrap_frame(p, ctx);
  return 0;
}

// ---- acting (14) -----------------------------------------------------------

world::goals::Pos act_look_spot(const Person& p, bool flag, GoalCtx& ctx) {
  // The flag looks out of the block, its absence into it: at cell (4, 0) of a block the spot is (x
  // + 1, y - 1) with the flag and (x - 1, y + 1) without.
  const std::int16_t h = flag ? 1 : -1;
  world::goals::Pos s = p.pos;
  const std::int32_t cx = world::in_block(p.pos.x), cy = world::in_block(p.pos.y);
  auto edge_y = [&] {
    if (cy == 4) s.y = static_cast<std::int16_t>(s.y + h);
    else if (cy == 0) s.y = static_cast<std::int16_t>(s.y - h);
  };
  if (cx == 4) {
    s.x = static_cast<std::int16_t>(s.x + h);
    edge_y();
  } else if (cx == 0) {
    s.x = static_cast<std::int16_t>(s.x - h);
    edge_y();
  } else if (cy == 0) {
    s.y = static_cast<std::int16_t>(s.y - h);
  } else if (cy == 4) {
    s.y = static_cast<std::int16_t>(s.y + h);
  } else {
    // Away from the edges each axis moves one cell on half the draws, so the spot can be the
    // person's own cell. An axis that moves takes a second draw, two to four in all.
    if (ctx.rng().next() & 1) s.x = static_cast<std::int16_t>(s.x + static_cast<std::int32_t>(ctx.rng().next() & 2) - 1);
    if (ctx.rng().next() & 1) s.y = static_cast<std::int16_t>(s.y + static_cast<std::int32_t>(ctx.rng().next() & 2) - 1);
  }
  return s;
}

// Plays the act as a chain of actions: byte 8 selects the chain, p.action is the place in it, byte
// 9 is the time left in a waiting action and byte 10 the repeats left. In modes 0, 1, 2 and 4 an
// action not named there is the closing one, and its end finishes the goal.
void act_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx) {
  world::goals::Goal& g = goals.front();
  const std::uint8_t m = g.u8(8);
  const std::uint8_t s = ctx.speed();
  const std::uint8_t action = p.action;
  auto finish = [&] {
    p.frame = 0;
    pop_next(p, goals, ctx);
    p.flags64 |= 0x80;
  };
  // Counts byte 9 down; false while it has not run out (the tick ends).
  auto count_down = [&] {
    // 5 left at speed 2 goes 3, 1, then 0 and true. The strict test keeps the byte from wrapping,
    // and once it is 0 each further call is true.
    if (g.u8(9) > s) {
      g.set_u8(9, static_cast<std::uint8_t>(g.u8(9) - s));
      return false;
    }
    g.set_u8(9, 0);
    return true;
  };
  auto next_to = [&](std::uint8_t a) {
    set_action(p, a, ctx);
    p.frame = 0;
  };
  auto repeat_16 = [&] {
    // Callers test byte 10 for 0 first, or it would wrap to 255. The new wait is 16 to 31.
    g.set_u8(10, static_cast<std::uint8_t>(g.u8(10) - 1));
    g.set_u8(9, static_cast<std::uint8_t>((ctx.rng().next() & 15) | 16));
  };
  // 39 or 40 by a draw; false when the draw keeps the action.
  auto gesture = [&] {
    std::uint32_t q = ctx.rng().next() % 3;
    if (q == 0) return false;
    next_to(q == 1 ? 39 : 40);
    return true;
  };
  auto turn_to_spot = [&](bool flag) {
    world::goals::Pos spot = act_look_spot(p, flag, ctx);
    face_toward(p, spot, ctx);
  };
  switch (m) {
    case 0:
    case 1:
      if (action == (m == 0 ? 28 : 17)) {
        if (advance(p, ctx)) {
          hold(p, ctx);
          if (count_down()) next_to(m == 0 ? 19 : 20);
        }
      } else if (advance(p, ctx)) {
        finish();
      }
      return;
    case 2:
      if (action == 33) {
        if (advance(p, ctx)) next_to(34);
      } else if (action == 34) {
        if (count_down()) next_to(35);
      } else if (advance(p, ctx)) {
        finish();
      }
      return;
    case 3:
      if (action == 2) {
        turn_to_spot(true);
        // The look is set before next_to because set_action picks the animation for it; for the
        // same reason the look is put back below before the next goal starts.
        p.look = 8;
        next_to(6);
      } else if (action == 6) {
        if (advance(p, ctx)) next_to(7);
      } else if (action == 7) {
        if (!advance(p, ctx)) return;
        // The count drops once per finished round of the animation, not once per tick.
        if (!count_down()) return wrap_frame(p, ctx);
        next_to(10);
        wrap_frame(p, ctx);
      } else if (advance(p, ctx)) {
        if (g.u8(10) == 0) {
          goals.pop_front();
          p.look = (p.flags64 >> 18 & 1) ? 7 : 0;
          start_goal_for_order(p, goals, ctx);
          p.flags64 |= 0x80;
        } else {
          g.set_u8(10, static_cast<std::uint8_t>(g.u8(10) - 1));
          g.set_u8(9, static_cast<std::uint8_t>((ctx.rng().next() & 7) | 8));
          next_to(6);
        }
      }
      return;
    case 4:
      if (action == 36) {
        if (advance(p, ctx)) next_to(37);
      } else if (action == 37) {
        if (!advance(p, ctx)) return;
        wrap_frame(p, ctx);
        if (count_down()) next_to(38);
      } else if (advance(p, ctx)) {
        finish();
      }
      return;
    case 5:
      if (action == 5 && advance(p, ctx)) {
        wrap_frame(p, ctx);
        if (count_down()) finish();
      }
      return;
    case 6:
      if (action != 4 || !count_down()) return;
      if (advance(p, ctx)) {
        p.frame = 0;
        if (g.u8(10) == 0) return finish();
        repeat_16();
      }
      return;
    case 7:
      switch (action) {
        case 2:
          if (!advance(p, ctx)) return;
          hold(p, ctx);
          if (!count_down()) return;
          if (g.u8(10) == 0) {
            p.frame = 0;
            return finish();
          }
          repeat_16();
          // When the draw keeps action 2, it stays on its last frame for the new wait. Otherwise
          // 39 leads to 43 and 41, and 40 to 44 and 42, before the repeats are tested again.
          gesture();
          return;
        case 5:
          turn_to_spot(false);
          next_to(2);
          return;
        case 39:
        case 40:
          if (advance(p, ctx)) next_to(action == 39 ? 43 : 44);
          return;
        case 41:
        case 42:
          if (!advance(p, ctx)) return;
          if (g.u8(10) == 0) return finish();
          repeat_16();
          if (!gesture()) wrap_frame(p, ctx);
          return;
        case 43:
        case 44:
          if (!advance(p, ctx)) return;
          hold(p, ctx);
          if (count_down()) next_to(action == 43 ? 41 : 42);
          return;
        default:
          return;
      }
    default:
      return;
  }
}

// ---- the gesture wait (15) ---------------------------------------------------

int hood_kind15_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx) {
  world::goals::Goal& g = goals.front();
  // The value is the phase: 0 plays the animation once, 1 to 32 holds its last frame, above 32
  // plays action 10 and then pops. At speed 4 the hold goes 1, 5 and so on to 33, which is 8
  // ticks. A negative value does nothing.
  const std::int16_t n = g.i16(8);
  if (n == 0) {
    if (advance(p, ctx)) {
      g.set_i16(8, 1);
      p.frame = static_cast<std::uint8_t>(frames(p, ctx) - 1);
    }
    return 0;
  }
  if (n > 32) {
    if (!advance(p, ctx)) return 0;
    p.frame = 0;
    pop_next(p, goals, ctx);
    return 2;
  }
  if (n > 0) {
    const std::int32_t now = n + ctx.speed();
    g.set_i16(8, static_cast<std::int16_t>(now));
    if (now > 32) {
      p.frame = 0;
      set_action(p, 10, ctx);
    }
  }
  return 0;
}

// ---- throwing (8) -------------------------------------------------------------

int throw_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx, const Spawner& spawn) {
  world::goals::Goal& g = goals.front();
  p.frame = static_cast<std::uint8_t>(p.frame + ctx.speed());
  // Byte 14 latches the release so that it happens once. From frame 0 at speed 3 the frames run 3,
  // 6, 9 and it falls on 9; until then the early return also keeps the goal from ending.
  if (g.u8(14) == 0) {
    if (p.frame < 8) return 0;
    g.set_u8(14, 1);
    ++p.throws;
    const world::goals::Pos to = g.pos(8);
    if (std::abs(fine_x(to) - fine_x(p.pos)) > 30 || std::abs(fine_y(to) - fine_y(p.pos)) > 30)
      spawn(g.u8(15), p.pos, to, g.u8(16));
  }
  const std::uint8_t n = frames(p, ctx);
  if (p.frame < n) return 0;
  p.frame = static_cast<std::uint8_t>(n - 1);
  pop_next(p, goals, ctx);
  return 2;
}

// ---- searching (7) --------------------------------------------------------------

bool scan_rest(Person& p, world::goals::GoalList& goals, GoalCtx& ctx, bool wrap, bool fast, const Search& search) {
  const std::uint32_t s = ctx.speed();
  // The step is made for speeds up to 32; a larger saved speed makes the
  // search run every time rather than divide by zero.
  const std::uint32_t k = std::max<std::uint32_t>(1, 32 / std::max<std::uint32_t>(s, 1));
  const std::uint32_t t = p.tick_counter;
  // At speed 4, k is 8, so the fast search runs on every eighth counter value; the slow one runs
  // only at counter 0, and only if k divides 16.
  const bool runs = fast ? (t + 16) % k == 0 : t == 0 && 16 % k == 0;
  bool found = false;
  if (runs) {
    const world::goals::Goal& g = goals.front();
    auto r = search(ctx, g.u8(8), g.u8(9));
    if (r && *r > 15) {
      pop_next(p, goals, ctx);
      found = true;
    }
  }
  // advance stands first so that the frame moves even when wrap is set; after a find it already
  // moves the next goal's animation.
  if (advance(p, ctx) || wrap) wrap_frame(p, ctx);
  return found;
}

// ---- close combat (13) --------------------------------------------------------------

namespace {

constexpr std::uint32_t ENGAGED = 0x3C00;

void set_state(std::uint32_t state, world::goals::Goal& head) { head.set_u8(12, static_cast<std::uint8_t>(state)); }
void set_facing_bits(std::uint32_t facing, world::goals::Goal& head) {
  head.set_u32(16, (head.u32(16) & ~0xF8u) | (facing & 31) << 3);
}

void end_fight(Person& p, world::goals::GoalList& goals, std::uint32_t w, GoalCtx& ctx) {
  // Bits 14 and 15 of the fight word go to bits 20 and 21 of flags64: 0x8000 sets bit 21 and
  // clears bit 20. The word comes by value, since the pop removes the goal it was read from.
  p.flags64 = (p.flags64 & ~(3u << 20)) | ((w >> 14) & 3) << 20;
  pop_next(p, goals, ctx);
}

}  // namespace

// Byte 12 is the state: 7 closes in, 0 starts a round, 1 and 2 time it, and 3 and 6 wait. The
// opponent is checked ahead of the state, so even a waiting person drops the goal when the
// opponent is gone or in life states 1 to 3.
void melee_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx) {
  ++p.tick_counter;
  const std::uint8_t s = ctx.speed();
  const std::uint32_t c = goals.front().u32(8);
  if (c != 0) {
    auto o = ctx.other(c);
    if (!o || (o->life_state >= 1 && o->life_state <= 3)) return pop_next(p, goals, ctx);
    const bool engaged = o->has_route && o->head && o->head->kind == kind::MELEE && o->head->ref == p.self_ref;
    if (!engaged) {
      goals.front().set_u32(8, 0);
      goals.front().set_u8(12, 7);
      return;
    }
  } else {
    goals.front().set_u8(12, 7);
  }
  world::goals::Goal& g = goals.front();
  switch (g.u8(12)) {
    case 0:
      g.set_u8(12, 1);
      ctx.melee_attack_list(goals, p);
      // melee_attack_list is given the list to change, so the head is read afresh instead of
      // through g.
      if (!goals.empty() && goals.front().kind() == kind::MELEE) ctx.melee_message(c, p.self_ref, 13, goals.front());
      p.frame = 0;
      return;
    case 1:
      if (g.u8(14) > s) {
        g.set_u8(14, static_cast<std::uint8_t>(g.u8(14) - s));
        if (advance(p, ctx)) hold(p, ctx);
        return;
      }
      g.set_u8(14, 0);
      g.set_u8(12, 2);
      ctx.melee_message(c, p.self_ref, 17, g);
      [[fallthrough]];
    case 2: {
      if (!advance(p, ctx)) {
        g.set_u8(14, static_cast<std::uint8_t>(g.u8(14) > s ? g.u8(14) - s : 0));
        return;
      }
      hold(p, ctx);
      if (g.u8(14) > s) {
        g.set_u8(14, static_cast<std::uint8_t>(g.u8(14) - s));
        return;
      }
      const std::uint32_t w = g.u32(16);
      if (w & 0x100) {
        if (w & ENGAGED) {
          g.set_u8(12, 0);
          if (w & 2) ctx.step_back(goals, p);
        } else {
          ctx.message(c, p.self_ref, 19);
          ctx.call(c, 0xB8, 0);
          end_fight(p, goals, w, ctx);
        }
        return;
      }
      std::optional<OtherView> o = c != 0 ? ctx.other(c) : std::nullopt;
      if (c == 0 || !o || (o->kind != 15 && o->kind != 16)) {
        g.set_u8(12, 3);
        ctx.message(c, p.self_ref, 18);
        p.frame = 0;
      } else if (w & 0x200) {
        g.set_u8(12, 0);
        if (w & 2) ctx.step_back(goals, p);
      } else {
        ctx.message(c, p.self_ref, 19);
        ctx.call(c, 0xF8, p.self_ref);
        end_fight(p, goals, w, ctx);
      }
      return;
    }
    case 4: {
      if (!advance(p, ctx)) return;
      g.set_u8(12, 5);
      std::uint32_t w = g.u32(16);
      const std::uint32_t blow = (w >> 14) & 3;
      if (blow <= 1) {
        g.set_u32(16, (w & ~0xF8u) | std::uint32_t{p.heading & 31u} << 3);
        p.action = blow == 0 ? 2 : 45;
      }
      // anim is set before the frame, because the frame count is looked up by anim and heading.
      p.anim = static_cast<std::uint8_t>(ctx.anim_index(p.look, p.action));
      p.frame = static_cast<std::uint8_t>(frames(p, ctx) - 1);
      return;
    }
    case 5: {
      const std::uint32_t w = g.u32(16);
      if ((w & ENGAGED) == 0) {
        ctx.message(c, p.self_ref, 19);
        end_fight(p, goals, w, ctx);
      }
      return;
    }
    case 7: {
      const bool ended = advance(p, ctx);
      auto o = ctx.other(g.u32(8));
      if (!o) {
        if (ended) hold(p, ctx);
        if (p.kind == 16) {
          pop_next(p, goals, ctx);
          ctx.call(p.self_ref, 0xB8, 0);
        }
        return;
      }
      if (ended) wrap_frame(p, ctx);
      const std::int32_t dx = std::abs(fine_x(o->pos) - fine_x(p.pos));
      const std::int32_t dy = std::abs(fine_y(o->pos) - fine_y(p.pos));
      if (dx <= 10 && dy <= 10) {
        const std::uint32_t opp = g.u32(8);
        // The two sides get opposite roles, so one starts in state 0 while the other waits in 6. A
        // person of kind 16 is the one who waits here, and the opponent starts.
        g.set_u8(12, p.kind == 16 ? 6 : 0);
        face_toward(p, o->pos, ctx);
        start_goal_for_order(p, goals, ctx);
        if (o->head && o->head->kind == kind::MELEE) {
          ctx.with_other_head(opp, p.kind == 16 ? 0 : 6, &set_state);
          ctx.other_face(opp, p.pos);
          ctx.other_start_goal(opp);
          // The heading sent is the one face_toward has just set, so this has to come after it;
          // heading 6 becomes 0x30 in the opponent's word.
          ctx.with_other_head(opp, p.heading & 31u, &set_facing_bits);
          if (!goals.empty()) goals.front().set_u32(16, goals.front().u32(16) | ENGAGED);
          p.frame = 0;
        } else {
          pop_next(p, goals, ctx);
        }
        return;
      }
      auto sin = ctx.sin();
      const std::uint8_t a = angle_to(sin, p.pos, o->pos);
      const std::int32_t vx = vec_x(sin, a), vy = vec_y(sin, a);
      std::int32_t mx = vx, my = vy;
      if (dx < vx || dy < vy) {
        mx = vx > 0 ? dx - 10 : 10 - dx;
        my = vy > 0 ? dy - 10 : 10 - dy;
      }
      world::goals::Pos old = p.pos;
      world::goals::Pos now = pos_add(p.pos, mx, my);
      if (!same_cell(old, now)) ctx.change_tile(p.self_ref, old.x, old.y, now.x, now.y);
      p.pos = now;
      return;
    }
    case 8:
      p.frame = 0;
      g.set_u8(12, 1);
      return;
    default:  // 3 and 6 wait
      return;
  }
}

// ---- fleeing (5) ---------------------------------------------------------------------

world::goals::Pos flee_destination(const world::goals::Pos& p, std::int32_t sx, std::int32_t sy, GoalCtx& ctx) {
  // Takes the first of eleven rows or columns that has a network cell, and in it the cell farthest
  // out, so the result need not be the farthest of all. From (100, 50) with sx -1 the first cell
  // tried is (70, 45). sy counts only when sx is 0, and two zeros search toward increasing y.
  std::optional<world::goals::Pos> found;
  auto cell = [](std::int32_t x, std::int32_t y) {
    return world::goals::Pos{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 48, 48};
  };
  if (sx != 0) {
    for (std::int32_t y = p.y - 5; y <= p.y + 5 && !found; ++y)
      for (std::int32_t k = 30; k >= 1; --k)
        if (ctx.on_network(static_cast<std::int16_t>(p.x + sx * k), static_cast<std::int16_t>(y))) {
          found = cell(p.x + sx * k, y);
          break;
        }
  } else {
    const std::int32_t t = sy != 0 ? sy : 1;
    for (std::int32_t x = p.x - 5; x <= p.x + 5 && !found; ++x)
      for (std::int32_t k = 30; k >= 1; --k)
        if (ctx.on_network(static_cast<std::int16_t>(x), static_cast<std::int16_t>(p.y + t * k))) {
          found = cell(x, p.y + t * k);
          break;
        }
  }
  if (!found) return ctx.random_street_pos();
  jitter(*found, 7, ctx);
  return *found;
}

void flee_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx) {
  if (advance(p, ctx)) p.frame = 0;
  p.flags64 |= 1u << 17;
  world::goals::Goal& g = goals.front();
  if (g.u8(14) == 0) {
    p.flags64 &= ~(1u << 17);
    return pop_next(p, goals, ctx);
  }
  const std::uint32_t from = g.u32(8);
  auto o = ctx.other(from);
  // 960 units are 10 cells; beyond that on either axis the flight is over.
  if (!o || std::abs(fine_x(o->pos) - fine_x(p.pos)) > 960 || std::abs(fine_y(o->pos) - fine_y(p.pos)) > 960)
    return pop_next(p, goals, ctx);
  auto sin = ctx.sin();
  // Measured from the other one to this person, so the step leads away.
  const std::uint8_t a = angle_to(sin, o->pos, p.pos);
  const std::int32_t vx = vec_x(sin, a), vy = vec_y(sin, a);
  face_goal(p, g, ctx);
  const world::goals::Pos old = p.pos;
  const world::goals::Pos now = pos_add(p.pos, vx, vy);
  if (same_cell(old, now)) {
    p.pos = now;
    return;
  }
  std::uint32_t w = ctx.tile(now.x, now.y);
  if ((w & tile_word::EXISTS) && tile_word::kind(w) == 0 && tile_word::street_kind(w) < 55) {
    ctx.change_tile(p.self_ref, old.x, old.y, now.x, now.y);
    p.pos = now;
    return;
  }
  const std::int32_t sx = sign(fine_x(p.pos) - fine_x(o->pos));
  const std::int32_t sy = sign(fine_y(p.pos) - fine_y(o->pos));
  const world::goals::Pos dest = flee_destination(p.pos, sx, sy, ctx);
  ctx.plan_path(goals, p.pos, dest, 1, 0);
  start_goal_for_order(p, goals, ctx);
  // plan_path and start_goal_for_order may have changed the list, so the flee goal is looked up
  // again by kind and reference. Byte 14 at 0 makes it pop when it is next ticked, instead of
  // fleeing a second time.
  for (world::goals::Goal& x : goals)
    if (x.kind() == kind::FLEE && x.u32(8) == from) {
      x.set_u8(14, 0);
      break;
    }
}

}  // namespace sim::people::goals
