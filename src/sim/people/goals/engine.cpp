/*
 * Turns the goal at the head of a person's list into a pose, and holds the direction, angle and
 * sight arithmetic that goes with it. start_goal_for_order chooses by order number between
 * start_hood_goal and start_goal, and both paths lead to start_kind, which sets action, animation,
 * frame and heading. The world is reached through GoalCtx, random numbers included, so adding,
 * dropping or moving a draw changes the results that follow. Distances are counted in offsets, 96
 * to a cell on each axis.
 */
#include "sim/people/goals/engine.hpp"

#include <cstdlib>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"

namespace sim::people::goals {

namespace {

std::int32_t sign(std::int32_t v) { return (v > 0) - (v < 0); }

// Stops the program on an index past the table instead of reading beyond it. neg_cos_of asks for
// entries up to 319, so a table of a single turn is too short.
std::int32_t entry(std::span<const std::int32_t> sin, std::size_t i) {
  if (i >= sin.size()) base::fatal(base::cat("goal engine: sine entry ", i, " past the table (", sin.size(), ")"));
  return sin[i];
}

// A direction byte of a saved walk is -1, 0 or +1; only its sign counts,
// so a damaged byte cannot reach past the facing table.
std::int32_t dir_index(std::int8_t x, std::int8_t y) { return 3 * sign(x) + sign(y); }

// i runs from -4 to 4 and picks the heading from the table's first nine entries and its reverse
// from the next nine. A step of x = 1, y = -1 gives i = 2, so entries 6 and 15.
void face_8(Person& p, std::int32_t i) {
  p.heading = FACING[static_cast<std::size_t>(i + 4)];
  p.back_heading = FACING[static_cast<std::size_t>(i + 13)];
}

void face_toward(Person& p, const world::goals::Pos& to, GoalCtx& ctx) {
  auto [f, r] = face_dirs(ctx.dir_count(p.anim), p.pos, to);
  p.heading = f;
  p.back_heading = r;
}

bool hood_kind(std::uint8_t k) { return k == 28 || k == 29 || k == 31; }
bool law_kind(std::uint8_t k) { return k >= 17 && k <= 20; }

// One axis of pos_add.
std::pair<std::int16_t, std::uint8_t> carry(std::int16_t cell, std::uint8_t off, std::int32_t d) {
  std::int32_t o = std::int32_t{off} + d;
  if (o >= 0 && o <= 95) return {cell, static_cast<std::uint8_t>(o)};
  // Adding 19200, which is 200 cells, keeps the sum positive so that division rounds down for
  // small negative cells too. Cell 5, offset 90, plus 10 gives 19780, so cell 6, offset 4; cell 0,
  // offset 2, minus 5 gives 19197, so cell -1, offset 93.
  std::int32_t v = std::int32_t{cell} * 96 + o + 19200;
  return {static_cast<std::int16_t>(v / 96 - 200), static_cast<std::uint8_t>(v % 96)};
}

// One axis of jitter: the delta replaces the offset.
std::pair<std::int16_t, std::uint8_t> replace(std::int16_t cell, std::int32_t d) {
  if (d >= 0 && d <= 95) return {cell, static_cast<std::uint8_t>(d)};
  // The old offset plays no part: cell 5 with d = -10 gives 19670, so cell 4, offset 86.
  std::int32_t v = std::int32_t{cell} * 96 + d + 19200;
  return {static_cast<std::int16_t>(v / 96 - 200), static_cast<std::uint8_t>(v % 96)};
}

// A cell of the sight line: a street tile (kind 0 or read as negative);
// strict: also walkable with a street kind of at most 54.
bool sight_passes(GoalCtx& ctx, std::int32_t x, std::int32_t y, bool strict) {
  std::uint32_t w = ctx.tile(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  if ((w & tile_word::EXISTS) == 0) return false;
  if (static_cast<std::int8_t>(tile_word::kind(w)) > 0) return false;
  if (strict && ((w >> 24 & 1) == 0 || tile_word::street_kind(w) > 54)) return false;
  return true;
}

}  // namespace

// The steps go round the compass in order, so neighbours in the list are an eighth of a turn apart
// and opposite steps are four entries apart.
const std::array<std::pair<std::int8_t, std::int8_t>, 8>& walk_dirs::D() {
  static const std::array<std::pair<std::int8_t, std::int8_t>, 8> d = {
      {{-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}}};
  return d;
}

std::pair<std::uint8_t, std::uint8_t> face_dirs(std::uint8_t count, const world::goals::Pos& a, const world::goals::Pos& b) {
  std::int32_t dx = fine_x(b) - fine_x(a);
  std::int32_t dy = fine_y(b) - fine_y(a);
  std::int32_t ax = std::abs(dx), ay = std::abs(dy);
  if (count == 8) {
    // An axis shorter than half the other is ignored. With dx = 10 and dy = 30, 10 is below 15 and
    // the facing is purely vertical; with dy = 20, 10 is not below 10 and it stays diagonal.
    if (ax < ay / 2) dx = 0, ax = 0;
    std::int32_t i = 3 * sign(dx);
    if (!(ay < ax / 2)) i += sign(dy);
    return {FACING[static_cast<std::size_t>(i + 4)], FACING[static_cast<std::size_t>(i + 13)]};
  }
  std::int32_t l = sign(dx);
  std::int32_t m;
  if (ax >= ay) {
    if (dy == 0) {
      m = 8 * l;
    } else {
      std::int32_t q = ax / 4;
      // Sixteen directions are told apart by quarters of the longer axis. With dx = 100 and dy =
      // 30, q is 25 and 30 lies between q and 2q, so m = 4 + 2 = 6.
      m = 4 * l + (ay >= 3 * q ? 0 : ay >= 2 * q ? l : ay < q ? 3 * l : 2 * l);
    }
  } else if (dx == 0) {
    m = 0;
  } else {
    std::int32_t q = ay / 4;
    m = ax < q ? l : ax < 2 * q ? 2 * l : ax < 3 * q ? 3 * l : 4 * l;
  }
  // m lies between -8 and 8, and reaches either end only when dy is 0. Entries 33 to 49 therefore
  // serve dy >= 0 and 18 to 32 serve dy < 0, without overlap.
  std::uint8_t f = dy >= 0 ? FACING[static_cast<std::size_t>(33 + (m + 8))] : FACING[static_cast<std::size_t>(33 - (m + 8))];
  return {f, static_cast<std::uint8_t>((f & 15) ^ 8)};
}

// Turns by at most one direction a call and returns true only if the person already faced the
// target on entry; the call that completes the turn still returns false.
bool turn_step(Person& p, std::uint8_t count, const world::goals::Pos& target) {
  std::uint8_t want = face_dirs(count, p.pos, target).first;
  if (p.heading == want) return true;
  std::int32_t d = std::int32_t{p.heading} - want;
  const bool eight = count == 8;
  const std::int32_t up = eight ? 4 : 8, down = eight ? -5 : -9, n = eight ? 8 : 16;
  // Takes the shorter way round. From heading 7 to 1 of eight, d = 6 is above 4, so the step is +1
  // and wraps to 0. An exact half turn steps down when d is positive and up when it is negative.
  std::int32_t step = (d > 0 ? d > up : d > down) ? 1 : -1;
  std::int32_t f = ((std::int32_t{p.heading} + step) % n + n) % n;
  p.heading = static_cast<std::uint8_t>(f);
  p.back_heading = static_cast<std::uint8_t>(f ^ (eight ? 4 : 8));
  return false;
}

// Angles count 256 to a turn, with 0 toward smaller y and 64 toward larger x. Two equal points
// give 0.
std::uint8_t angle_to(std::span<const std::int32_t> sin, const world::goals::Pos& a, const world::goals::Pos& b) {
  std::int32_t dx = fine_x(b) - fine_x(a);
  std::int32_t dy = fine_y(b) - fine_y(a);
  if (dx == 0) return dy > 0 ? 128 : 0;
  if (dy == 0) return dx > 0 ? 64 : 192;
  std::int64_t h = std::abs(dx), g = std::abs(dy);
  if (h == g) return dx > 0 ? (dy < 0 ? 32 : 96) : (dy > 0 ? 160 : 224);
  std::int32_t k = h < g ? 16 : 48;
  // Halving search for the angle k from the y axis where h times cosine equals g times sine. For
  // dx = 10, dy = -20, k goes 16, 24, 20, 18 and ends at 19, which is also the result in that
  // quadrant.
  for (std::int32_t step : {8, 4, 2, 1}) {
    std::int64_t P = h * entry(sin, static_cast<std::size_t>(64 - k));
    std::int64_t Q = g * entry(sin, static_cast<std::size_t>(k));
    if (P < Q) {
      k -= step;
    } else if (P == Q) {
      break;
    } else {
      k += step;
    }
  }
  std::int32_t r = dx > 0 ? (dy < 0 ? k : 128 - k) : (dy < 0 ? 256 - k : k + 128);
  return static_cast<std::uint8_t>(r);
}

std::int32_t sin_of(std::span<const std::int32_t> sin, std::uint8_t a) {
  return a > 128 ? -entry(sin, a & 127u) : entry(sin, a);
}

std::int32_t neg_cos_of(std::span<const std::int32_t> sin, std::uint8_t a) {
  // Angles from 192 up read entries 256 to 319, so the table must run a quarter turn past a full
  // one.
  return a >= 65 && a <= 191 ? entry(sin, a - 64u) : -entry(sin, a + 64u);
}

// Scales the sine to the range -4 to 4. The shift rounds down, so the two sides are not mirror
// images: angle 32 gives 2 and angle 160 gives -3.
std::int32_t vec_x(std::span<const std::int32_t> sin, std::uint8_t a) { return sin_of(sin, a) >> 14; }
std::int32_t vec_y(std::span<const std::int32_t> sin, std::uint8_t a) { return neg_cos_of(sin, a) >> 14; }

world::goals::Pos pos_add(const world::goals::Pos& p, std::int32_t dx, std::int32_t dy) {
  world::goals::Pos r = p;
  std::tie(r.x, r.sx) = carry(p.x, p.sx, dx);
  std::tie(r.y, r.sy) = carry(p.y, p.sy, dy);
  return r;
}

void jitter(world::goals::Pos& p, std::int32_t radius, GoalCtx& ctx) {
  auto a = static_cast<std::uint8_t>(ctx.rng().next() & 0xFF);
  auto sin = ctx.sin();
  auto dx = static_cast<std::int32_t>((std::int64_t{radius} * sin_of(sin, a) * 96) >> 16);
  auto dy = static_cast<std::int32_t>((std::int64_t{radius} * neg_cos_of(sin, a) * 96) >> 16);
  // The displacement counts from the cell's edge, not from the old offset. Radius 2 at angle 64
  // gives dx = 192, which is exactly two cells on with offset 0.
  std::tie(p.x, p.sx) = replace(p.x, dx);
  std::tie(p.y, p.sy) = replace(p.y, dy);
  ctx.spiral_to_street(p);
}

bool line_of_sight(GoalCtx& ctx, const world::goals::Pos& a, const world::goals::Pos& b, bool strict) {
  // Two points in one cell see each other without any tile being looked up.
  if (a.x == b.x && a.y == b.y) return true;
  // Eighths of a cell; the played game read the target's y offset from its
  // x offset.
  std::int32_t x0 = std::int32_t{a.x} * 8 + a.sx / 12, y0 = std::int32_t{a.y} * 8 + a.sy / 12;
  std::int32_t x1 = std::int32_t{b.x} * 8 + b.sx / 12;
  std::int32_t y1 = std::int32_t{b.y} * 8 + (ctx.faults().gm3 ? b.sy : b.sx) / 12;
  // Ordering the ends by y means the walk below only ever steps y upward; x can still go either
  // way through sx.
  if (y1 < y0) std::swap(x0, x1), std::swap(y0, y1);
  const std::int32_t cx = x0 / 8, cy = y0 / 8;
  if (!sight_passes(ctx, cx, cy, strict)) return false;
  const std::int32_t ex = std::abs(x1 - x0), ey = y1 - y0, sx = x1 >= x0 ? 1 : -1;
  std::int32_t x = x0, y = y0;
  // Several eighth-steps fall in the same cell, and the starting cell has already passed, so it is
  // not looked up again.
  auto test = [&] { return (x / 8 == cx && y / 8 == cy) || sight_passes(ctx, x / 8, y / 8, strict); };
  if (ey >= ex) {
    // Integer line stepping: the longer axis moves every time, and err decides when the shorter
    // one moves too. The other branch does the same with the axes exchanged.
    std::int32_t err = 2 * ex - ey;
    for (std::int32_t i = 0; i < ey; ++i) {
      ++y;
      if (err >= 0) {
        x += sx;
        err += 2 * (ex - ey);
      } else {
        err += 2 * ex;
      }
      if (!test()) return false;
    }
  } else {
    std::int32_t err = 2 * ey - ex;
    for (std::int32_t i = 0; i < ex; ++i) {
      x += sx;
      if (err >= 0) {
        ++y;
        err += 2 * (ey - ex);
      } else {
        err += 2 * ey;
      }
      if (!test()) return false;
    }
  }
  return true;
}

// The animation is looked up from the current look, so a caller that changes p.look has to do it
// first.
void set_action(Person& p, std::uint8_t action, GoalCtx& ctx) {
  p.action = action;
  p.anim = static_cast<std::uint8_t>(ctx.anim_index(p.look, action));
}

// The heading must already fit the animation's direction count, since the frame count is asked for
// that very direction.
void wrap_frame(Person& p, GoalCtx& ctx) {
  std::uint8_t n = ctx.frame_count(p.anim, p.heading);
  if (p.frame >= n) p.frame = static_cast<std::uint8_t>(p.frame % n);
}

void frame_wrap_mod_exact(Person& p, GoalCtx& ctx) {
  p.frame = static_cast<std::uint8_t>(p.frame % ctx.frame_count(p.anim, p.heading));
}

void face_goal(Person& p, const world::goals::Goal& g, GoalCtx& ctx) {
  auto other_facing = [&](std::uint32_t ref) {
    if (auto o = ctx.other(ref)) face_toward(p, o->pos, ctx);
  };
  switch (g.kind()) {
    case kind::WALK:
      face_8(p, dir_index(g.i8(8), g.i8(9)));
      return;
    case 4:
      if (g.u8(8) != 0 || g.u8(9) != 0) {
        face_8(p, dir_index(g.i8(8), g.i8(9)));
        return;
      }
      break;
    case kind::FLEE: {
      std::pair<std::uint8_t, std::uint8_t> fr{p.heading, p.back_heading};
      // Without a person to flee from, the current heading is what gets turned round below.
      if (auto o = ctx.other(g.u32(8))) fr = face_dirs(ctx.dir_count(p.anim), p.pos, o->pos);
      p.heading = static_cast<std::uint8_t>((fr.first & 7) ^ 4);
      p.back_heading = static_cast<std::uint8_t>((fr.second & 7) ^ 4);
      return;
    }
    case kind::THROW:
      face_toward(p, g.pos(8), ctx);
      return;
    case 9:
      face_8(p, dir_index(g.i8(12), g.i8(13)));
      return;
    case kind::WATCH:
      other_facing(g.u32(12));
      return;
    case kind::MELEE:
      other_facing(g.u32(8));
      return;
    default:
      break;
  }
  // Reached only by goals that gave no facing of their own; the cases above return before it.
  if (p.heading >= 8 || p.back_heading >= 8) {
    p.heading = static_cast<std::uint8_t>(p.heading / 4);
    p.back_heading = static_cast<std::uint8_t>(p.back_heading / 4);
  }
}

namespace {

void start_kind(Person& p, world::goals::Goal& g, GoalCtx& ctx) {
  switch (g.kind()) {
    case world::goals::kind::STAND:
    case kind::WATCH:
      set_action(p, 2, ctx);
      face_goal(p, g, ctx);
      wrap_frame(p, ctx);
      break;
    case kind::WALK:
      if (p.street_kind == 37 || p.street_kind == 38 || p.street_kind == 54) {
        // Street kinds 37, 38 and 54 force walk action 1, and flag 2 remembers that it was forced.
        // A walk that already had action 1 does not set the flag, so it is not put back to 0 on
        // leaving such a street.
        if (g.u8(16) != 1) {
          g.set_u8(16, 1);
          p.flags64 |= 2;
        }
      } else if (p.flags64 & 2) {
        g.set_u8(16, 0);
        p.flags64 &= ~2u;
      }
      if ((p.flags64 & 1) == 0) {
        set_action(p, g.u8(16), ctx);
        face_goal(p, g, ctx);
      }
      // Brings a sixteen-way heading down to eight: 12 becomes 6, and its reverse 6 ^ 4 = 2. This
      // has to precede wrap_frame, which reads the heading.
      if (p.heading >= ctx.dir_count(p.anim)) {
        p.heading = static_cast<std::uint8_t>(p.heading / 2);
        p.back_heading = static_cast<std::uint8_t>((p.heading & 7) ^ 4);
      }
      wrap_frame(p, ctx);
      break;
    case 3: {
      static constexpr std::uint8_t ACTION[] = {1, 6, 7, 7, 16, 10};
      std::uint8_t sel = g.u8(12);
      set_action(p, sel < 6 ? ACTION[sel] : 0, ctx);
      p.frame = 0;
      // Just one step of turning, unlike the other cases, which face their target at once.
      if (auto o = ctx.other(g.u32(8))) turn_step(p, ctx.dir_count(p.anim), o->pos);
      break;
    }
    case 4: {
      static constexpr std::uint8_t ACTION[] = {23, 24, 25, 26, 28, 29, 30, 31};
      if (p.look == 12) {
        set_action(p, 23, ctx);
      } else {
        // Look 12 skips this draw, so it also leaves the generator where it was.
        set_action(p, ACTION[ctx.rng().next() & 7], ctx);
      }
      p.frame = 0;
      face_goal(p, g, ctx);
      break;
    }
    case kind::FLEE:
      set_action(p, 3, ctx);
      face_goal(p, g, ctx);
      wrap_frame(p, ctx);
      break;
    case kind::COMPOUND:
      // A compound goal takes its pose from a leading nested walk; with anything else in front the
      // person keeps the present pose.
      if (!g.sub.empty() && g.sub.front().kind() == kind::WALK) {
        set_action(p, g.sub.front().u8(16), ctx);
        face_goal(p, g.sub.front(), ctx);
        wrap_frame(p, ctx);
      }
      break;
    case kind::SEARCH:
      set_action(p, 2, ctx);
      p.frame = 0;
      face_goal(p, g, ctx);
      break;
    case kind::THROW:
      set_action(p, 11, ctx);
      face_goal(p, g, ctx);
      p.frame = 0;
      break;
    case 9:
      p.look = 12;
      set_action(p, 1, ctx);
      face_goal(p, g, ctx);
      wrap_frame(p, ctx);
      break;
    case kind::MOVE_TO:
      set_action(p, g.u8(14), ctx);
      if (auto o = ctx.other(g.u32(8))) face_toward(p, o->pos, ctx);
      wrap_frame(p, ctx);
      break;
    case kind::MELEE:
      p.frame = 0;
      if (g.u8(12) != 7) {
        set_action(p, 2, ctx);
        face_goal(p, g, ctx);
      } else if (g.u32(8) == 0) {
        set_action(p, 2, ctx);
      } else {
        std::uint8_t look = p.look;
        if (law_kind(p.kind)) {
          if (auto w = ctx.law_weapon(p.self_ref)) look = *w;
        } else {
          look = (p.flags64 >> 18 & 1) ? 7 : 0;
          if (hood_kind(p.kind)) {
            std::uint32_t w = ctx.hood_melee(p.self_ref);
            // A clear low bit selects look 11. If the 0x100 bit is clear too and the top byte is
            // below the one under it, as with 40 against 60, a draw picks look 5 or 4. Other cases
            // draw nothing.
            if (w != NO_HOOD_MELEE && (w & 1) == 0) {
              look = 11;
              if ((w & 0x100) == 0 && (w >> 24) < (w >> 16 & 0xFF))
                look = static_cast<std::uint8_t>((ctx.rng().next() & 1) ^ 5);
            }
          }
        }
        p.look = look;
        set_action(p, 1, ctx);
        face_goal(p, g, ctx);
      }
      break;
    case kind::ACT: {
      p.frame = 0;
      p.flags64 |= 0x80;
      const std::uint8_t m = g.u8(8);
      if (m > 7) break;
      std::uint32_t r1 = ctx.rng().next();
      // Byte 9 comes from the low bits of r1 with a fixed high bit: r1 = 45 gives 13 with mask 7
      // and high 8, and 29 with mask 15 and high 16. r1 is drawn before any r2, and that order
      // must stay.
      auto b9 = [&](std::uint32_t mask, std::uint32_t high) { g.set_u8(9, static_cast<std::uint8_t>((r1 & mask) | high)); };
      auto r2 = [&] { return ctx.rng().next(); };
      switch (m) {
        case 0: set_action(p, 28, ctx), b9(7, 8), g.set_u8(10, 0); break;
        case 1: set_action(p, 17, ctx), b9(7, 8), g.set_u8(10, 0); break;
        case 2: set_action(p, 33, ctx), b9(15, 16), g.set_u8(10, 0); break;
        case 3:
          p.look = 8;
          set_action(p, 2, ctx), b9(7, 8), g.set_u8(10, static_cast<std::uint8_t>((r2() & 3) | 8));
          break;
        case 4: set_action(p, 36, ctx), b9(15, 16), g.set_u8(10, 0); break;
        case 5: set_action(p, 5, ctx), b9(7, 8), g.set_u8(10, static_cast<std::uint8_t>((r2() & 3) | 4)); break;
        case 6: set_action(p, 4, ctx), b9(15, 16), g.set_u8(10, static_cast<std::uint8_t>((r2() & 7) + 4)); break;
        case 7:
          set_action(p, 2, ctx), b9(15, 16), g.set_u8(10, static_cast<std::uint8_t>((r2() & 7) + 4));
          // Set directly, not through set_action, so the animation stays the one looked up for
          // action 2.
          p.action = 5;
          break;
      }
      break;
    }
    case kind::GESTURE:
      set_action(p, 6, ctx);
      p.frame = 0;
      if (auto o = ctx.other(g.u32(12))) face_toward(p, o->pos, ctx);
      break;
    default:
      p.frame = 0;
      set_action(p, 2, ctx);
      break;
  }
}

}  // namespace

void start_goal(Person& p, world::goals::GoalList& goals, bool has_route, GoalCtx& ctx) {
  if (has_route) {
    // The draw happens even when the list is empty, and one result in eight clears the flag that
    // an ACT goal sets. It must stay ahead of the draws in start_kind.
    if ((ctx.rng().next() & 7) == 0) p.flags64 &= ~0x80u;
    if (!goals.empty()) start_kind(p, goals.front(), ctx);
  }
  const std::uint8_t n = ctx.dir_count(p.anim);
  // Runs without a route as well, because wrap_frame needs a heading within the current
  // animation's directions.
  if (p.heading >= n) {
    p.heading = static_cast<std::uint8_t>(p.heading / 2);
    p.back_heading = static_cast<std::uint8_t>((p.heading & 7) ^ 4);
  }
  if (p.back_heading >= n) {
    p.back_heading = static_cast<std::uint8_t>(p.back_heading / 2);
    p.heading = static_cast<std::uint8_t>((p.back_heading & 7) ^ 4);
  }
  wrap_frame(p, ctx);
}

void start_hood_goal(Person& p, world::goals::GoalList& goals, GoalCtx& ctx) {
  std::uint8_t w = ctx.weapon_of(p.self_ref);
  if (goals.empty()) return;
  // Only weapons 1, 2, 3, 9 and 10 may keep a kind 3 goal at the head. One goal at most is
  // dropped, and if that empties the list the pose is left alone.
  if (goals.front().kind() == 3 && w != 1 && w != 2 && w != 3 && w != 9 && w != 10) {
    goals.pop_front();
    if (goals.empty()) return;
  }
  // A look equal to the weapon number goes back to 7 or 0, by flag bit 18, once the head goal is
  // no longer kind 3.
  if (goals.front().kind() != 3 && w == p.look) p.look = (p.flags64 >> 18 & 1) ? 7 : 0;
  start_goal(p, goals, true, ctx);
}

void start_goal_for_order(Person& p, world::goals::GoalList& goals, GoalCtx& ctx) {
  const std::uint8_t o = ctx.own_order();
  if (o == 2) return start_goal(p, goals, true, ctx);
  if (o == 1 && hood_kind(p.kind)) return start_hood_goal(p, goals, ctx);
  if (o == 1 && law_kind(p.kind) && !goals.empty()) {
    // The look has to be in place before start_goal, which derives the animation from it.
    if (goals.front().kind() == 3) p.look = ctx.shoot_body_of(p.self_ref);
    return start_goal(p, goals, true, ctx);
  }
  // Order 0 passes false, so there is no draw and no new pose, only the fitting of headings and
  // frame.
  start_goal(p, goals, o != 0, ctx);
}

}  // namespace sim::people::goals
