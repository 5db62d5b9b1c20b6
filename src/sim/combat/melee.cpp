/*
 * Runs one exchange of blows between two fighters whose state lives in the melee goal at the front
 * of each one's list. An attack rolls for a hit, picks a blow and writes type, table entry,
 * countdown and flags into the attacker's goal; receiving turns the type and landed flag in the
 * receiver's goal into a result, an action and a new stance. Some results set STEP_BACK in the
 * opponent's word, which step_back consumes by queuing movement around the fight. Random draws
 * come from one generator, so their number and order shape later rolls.
 */
#include "sim/combat/melee.hpp"

#include <algorithm>
#include <array>
#include <tuple>

#include "sim/combat/rules.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/goals/ctx.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/goals/list.hpp"
#include "sim/people/hood_goals/shoot.hpp"
#include "sim/people/stubs.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::melee {

namespace {

using world::goals::Goal;
namespace kind = world::goals::kind;

// Byte offsets inside the goal. OPPONENT is a 32-bit object id plus one, with 0 for nobody, so it
// fills 0x08 to 0x0B right up to PHASE; WORD is 32 bits of packed facing, stance, strength and
// flags.
constexpr std::size_t OPPONENT = 0x08, PHASE = 0x0C, TYPE = 0x0D, COUNTDOWN = 0x0E, ENTRY = 0x0F, WORD = 0x10;

constexpr const char* NOTE_NO_HEAD = "Melee_attack: opponent without a head goal (the original reads through NULL)";
constexpr const char* NOTE_BEYOND_CART = "Melee_attack: attack type beyond CART (no tables)";
constexpr const char* NOTE_EMPTY_LIST = "Melee_attack: empty CART list (the original divides by zero)";
constexpr const char* NOTE_OFFICER_START = "melee: officer slot +0x80 inside the goal code (Person_start_goal used)";

// The eight facings as (x, y) steps.
constexpr std::array<std::array<std::int8_t, 2>, 8> COMPASS{{{-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}}};

bool hood_kind(std::uint8_t k) { return k == 0x1C || k == 0x1D || k == 0x1F; }

// Without a stub collector in the run the note is dropped silently.
void note(people::WorldCtx& ctx, const char* text) {
  if (ctx.run().stubs) ctx.run().stubs->hit(text);
}

// A position moved by sub-tile offsets, renormalised onto its tile.
world::goals::Pos moved(const world::goals::Pos& at, std::int8_t dx, std::int8_t dy) {
  world::goals::Pos r = at;
  std::int8_t ox = 0, oy = 0;
  // The sum is narrowed to a signed byte before normalising, so offset plus sub-tile position has
  // to stay within -128 to 127.
  people::goals::list::normalise(r.x, static_cast<std::int8_t>(at.sx + dx), ox);
  people::goals::list::normalise(r.y, static_cast<std::int8_t>(at.sy + dy), oy);
  r.sx = static_cast<std::uint8_t>(ox);
  r.sy = static_cast<std::uint8_t>(oy);
  return r;
}

// The directions of the person's current animation row.
std::uint8_t dirs(people::goals::GoalCtx& ctx, const world::Person& p) { return ctx.dir_count(p.anim); }

// Subtracts n at most once, so v must be below n and add no larger than n: 6 + 3 with n = 8 gives
// 1.
std::uint8_t wrap_add(std::uint8_t v, std::uint8_t add, std::uint8_t n) {
  const std::uint32_t s = std::uint32_t{v} + add;
  return static_cast<std::uint8_t>(s >= n ? s - n : s);
}

// The new animation row and countdown after the action changed.
void animate(people::goals::GoalCtx& ctx, world::Person& p, Goal& own) {
  // Actions above 50 use row 0. The countdown depends on the heading, so any turn has to be made
  // before this call.
  p.anim = p.action > 50 ? 0 : static_cast<std::uint8_t>(ctx.anim_index(p.look, p.action));
  own.set_u8(COUNTDOWN, ctx.frame_count(p.anim, p.heading));
}

}  // namespace

// The plain distance between the numbers, not the shorter way round the compass: 1 and 7 give 6, 0
// and 7 give 7. Callers therefore take 2 to 6 as facing each other, and 0, 1 and 7 as looking much
// the same way.
std::uint8_t facing_gap(std::uint8_t a, std::uint8_t b) {
  const auto d = static_cast<std::uint8_t>(a - b);
  return (d & 0x80) != 0 ? static_cast<std::uint8_t>(-d) : d;
}

// Maps the fighter's look and the guard to blow type, action and whether he turns. A guard other
// than 0, 1 or 2 is handled as 3. With set 4, guard 3 and a draw of 2 modulo 3, the answer is type
// 14, action 12, turning.
AttackChoice attack_choice(std::uint8_t set, std::uint8_t guard, bool special, core::rng::GameRng& rng) {
  const auto odd = [&rng] { return (rng.next() & 1) != 0; };
  const auto heavy = [&](std::uint8_t type) {
    // odd() stands first so that a number is drawn even when special is false; swapping the
    // operands would shift every later roll.
    return odd() && special ? AttackChoice{guard == 2 ? std::uint8_t{12} : std::uint8_t{15}, 14, false}
                            : AttackChoice{type, guard == 2 ? std::uint8_t{16} : std::uint8_t{12}, guard == 3};
  };
  if (set == 0 || set == 11) {
    if (guard == 0) {
      if (set == 11) return {4, 15, false};
      return odd() ? AttackChoice{2, 15, false} : AttackChoice{1, 11, false};
    }
    if (guard == 1) return set == 0 ? AttackChoice{5, 16, false} : AttackChoice{7, 16, false};
    if (guard == 2) return heavy(set == 0 ? 9 : 11);
    return heavy(14);
  }
  if (set == 4 || set == 5) {
    if (guard == 0) return odd() ? AttackChoice{3, 8, false} : AttackChoice{0, 7, false};
    if (guard == 1) return {6, 9, false};
    // One of three draws leads to the special blow; without special a second draw splits that
    // share between the two ordinary ones.
    const std::uint32_t r = rng.next() % 3;
    if (guard == 2) {
      if (r == 0) return {8, 7, false};
      if (r == 1) return {10, 9, false};
      if (special) return {12, 14, false};
      return odd() ? AttackChoice{8, 7, false} : AttackChoice{10, 9, false};
    }
    if (r == 0) return {13, 7, false};
    if (r == 2) return {14, 12, true};
    if (special) return {15, 14, false};
    return odd() ? AttackChoice{13, 7, false} : AttackChoice{14, 12, true};
  }
  return {0, 7, false};
}

// Packs three values into one word: weapon in bits 0 to 7, skills[1] from bit 8, skills[8] from
// bit 16. Weapon 9 with skills 40 and 25 gives 0x192809. An id out of range, another class or a
// missing record gives 0.
std::uint32_t fighter_of(const world::World& w, world::object::ObjId id) {
  if (id >= w.objects.size()) return 0;
  const auto& o = w.obj(id);
  using world::object::Class;
  if (o.cls == Class::Gangster || o.cls == Class::Hood || o.cls == Class::Lieutenant) {
    const auto* h = o.data.part<formats::save::objects::person::Hood>();
    return h ? std::uint32_t{h->skills[8]} << 16 | std::uint32_t{h->skills[1]} << 8 | h->weapon : 0;
  }
  if (o.cls == Class::Accountant) {
    const auto* a = o.data.part<formats::save::objects::person::Type1A>();
    return a ? std::uint32_t{a->tax_cut_history[4]} << 16 | a->tax_cut_history[20] : 0;
  }
  return 0;
}

void start_own(people::WorldCtx& ctx, world::goals::GoalList& goals, world::Person& p) {
  if (hood_kind(p.kind)) return people::goals::start_hood_goal(p, goals, ctx);
  if (p.kind >= 0x11 && p.kind <= 0x14) note(ctx, NOTE_OFFICER_START);
  people::goals::start_goal(p, goals, true, ctx);
}

// Expects the attacker's melee goal at the front of the list. It may end without a blow, either by
// queuing a side step or by returning early when the opponent or the tables don't allow one.
void attack(people::WorldCtx& ctx, world::goals::GoalList& goals, world::Person& p) {
  if (goals.empty()) return;
  goals.front().set_u32(WORD, word::with_facing(goals.front().u32(WORD), p.heading));
  const std::uint32_t opponent = goals.front().u32(OPPONENT);
  auto& w = ctx.world();
  if (opponent == 0 || opponent - 1 >= w.objects.size()) return;
  // A working copy: changes to the opponent reach the world only through ctx.store.
  auto o = ctx.load(opponent - 1);
  if (!o) return;
  if (o->goals.empty() || !o->head) return note(ctx, NOTE_NO_HEAD);
  auto& rng = ctx.rng();
  Goal& og = o->goals.front();
  const std::uint32_t w0 = og.u32(WORD);
  const bool pushed = og.kind() == kind::MELEE && word::stance(w0) == 2;
  const std::uint8_t n = dirs(ctx, p);

  // Even headings are the diagonals of COMPASS. From one of these he moves aside instead of
  // striking, unless the opponent is in stance 2, and returns before any hit roll.
  if (!pushed && (p.heading & 1) == 0) {
    const std::uint8_t step = (rng.next() & 1) != 0 ? 1 : 0xFF;
    std::tie(p.heading, p.back_heading) = people::goals::face_dirs(n, p.pos, o->pos);
    auto s = static_cast<std::uint8_t>(p.heading + step);
    if (s >= 8) s = static_cast<std::uint8_t>(s - 8);
    static constexpr std::array<std::array<std::int8_t, 2>, 4> SIDE{{{-5, 0}, {0, -5}, {5, 0}, {0, 5}}};
    const auto d = s < 8 ? SIDE[s / 2] : std::array<std::int8_t, 2>{0, 0};
    const world::goals::Pos to = moved(p.pos, d[0], d[1]);
    const std::size_t before = goals.size();
    ctx.plan_path(goals, p.pos, to, 1, 0);
    // The path goals went in ahead of the melee goal, which now sits at the number of goals added:
    // 3 before and 5 after puts it at index 2.
    goals[goals.size() - before].set_u8(PHASE, 0);
    return start_own(ctx, goals, p);
  }

  Goal& g = goals.front();
  const std::uint32_t fv = fighter_of(w, p.self_ref != 0 ? p.id : o->id);
  const auto weapon = static_cast<std::uint8_t>(fv), fists = static_cast<std::uint8_t>(fv >> 8),
             knives = static_cast<std::uint8_t>(fv >> 16);
  const auto defence = people::hood_goals::defence_of(w, o->id, o->kind);
  const std::int32_t tiles = rules::range_tiles(world::Pos::from_saved(p.pos), world::Pos::from_saved(o->pos));
  // The distance is clamped first because the hit roll takes it as a byte.
  const bool landed = rules::melee_hit(w.tables.hit_table, p.look, fists, knives, defence,
                                       static_cast<std::uint8_t>(std::clamp(tiles, 0, 255)), rng);
  g.set_u32(WORD, (g.u32(WORD) & ~word::LANDED) | (landed ? word::LANDED : 0));
  // In stance 0 the opponent's stored facing is refreshed from his heading, so the word is read
  // again below for the gap.
  if (word::stance(w0) == 0) {
    og.set_u32(WORD, word::with_stance(word::with_facing(w0, o->heading), 0));
    ctx.store(*o);
  }
  const std::uint32_t w1 = og.u32(WORD);
  const std::uint8_t facing_n = word::facing(w1);
  const std::uint8_t gap = facing_gap(facing_n, p.heading);
  // Headings 1 and 5 differ by 4, so the fighters face each other and he keeps his heading.
  // Otherwise he turns toward the opponent and the flag is worked out again.
  if (gap >= 2 && gap <= 6) {
    g.set_u32(WORD, g.u32(WORD) | word::FRONT);
  } else {
    world::goals::Pos at = o->pos;
    // A pushed opponent in these actions is aimed at beside his own position, shifted along his
    // facing: facing 5 with action 22 moves the aim point 27 sub-tile units in x.
    if (pushed && facing_n < 8 && (o->action == 22 || o->action == 23 || o->action == 28)) {
      const std::int8_t q = o->action == 23 ? 19 : 27;
      at = moved(at, static_cast<std::int8_t>(COMPASS[facing_n][0] * q), static_cast<std::int8_t>(COMPASS[facing_n][1] * q));
    }
    std::tie(p.heading, p.back_heading) = people::goals::face_dirs(n, p.pos, at);
    const std::uint8_t e = facing_gap(facing_n, p.heading);
    g.set_u32(WORD, (word::with_facing(g.u32(WORD), p.heading) & ~word::FRONT) | (e >= 2 && e <= 6 ? word::FRONT : 0));
  }
  const std::uint8_t st = word::stance(w1);
  // Stance 0 gives guard 0 or 1, stance 1 gives 1 or 2, stance 2 gives 3. A random number is drawn
  // for the first two alone.
  const std::uint8_t guard = st == 0   ? static_cast<std::uint8_t>(rng.next() & 1)
                             : st == 1 ? static_cast<std::uint8_t>((rng.next() & 1) + 1)
                             : st == 2 ? 3
                                       : 0;
  const bool special = (weapon == 9 || weapon == 10) && landed && word::strength(w1) == 1;
  const AttackChoice choice = attack_choice(p.look, guard, special, rng);
  p.action = choice.action;
  // Makes an even heading odd by going one down, with 0 becoming 7.
  if (choice.turn && (p.heading & 1) == 0) p.heading = p.heading == 0 ? 7 : static_cast<std::uint8_t>(p.heading - 1);
  if (choice.type >= w.tables.cart.types.size()) return note(ctx, NOTE_BEYOND_CART);
  g.set_u8(TYPE, choice.type);
  const std::uint32_t gw = g.u32(WORD);
  // A landed blow uses the front list whatever the flag says. The flag is dropped further down,
  // after this choice has used it.
  const auto& list = w.tables.cart.types[choice.type].lists[rules::cart_list(landed, landed || (gw & word::FRONT) != 0)];
  // Must come before the remainder below, which would otherwise divide by zero. The action is
  // already changed by then.
  if (list.empty()) return note(ctx, NOTE_EMPTY_LIST);
  const auto i = static_cast<std::uint8_t>(rng.next() % list.size());
  g.set_u8(ENTRY, i);
  g.set_u8(COUNTDOWN, list[i].r2);
  std::uint32_t nw = (gw & ~word::ENTRY_FLAG) | ((list[i].r4 & 1) != 0 ? word::ENTRY_FLAG : 0);
  if (landed) nw &= ~word::FRONT;
  g.set_u32(WORD, nw);
  p.anim = static_cast<std::uint8_t>(ctx.anim_index(p.look, p.action));
}

void step_back(people::WorldCtx& ctx, world::goals::GoalList& goals, world::Person& p) {
  if (goals.empty()) return;
  // Cleared before the checks, so the request is used up even if no step follows.
  goals.front().set_u32(WORD, goals.front().u32(WORD) & ~word::STEP_BACK);
  const std::uint32_t opponent = goals.front().u32(OPPONENT);
  auto& w = ctx.world();
  if (opponent == 0 || opponent - 1 >= w.objects.size()) return;
  const auto o = ctx.load(opponent - 1);
  if (!o || !o->head || o->goals.empty() || o->goals.front().kind() != kind::MELEE) return;
  const std::uint32_t t = o->goals.front().u32(WORD);
  const std::uint8_t stance = word::stance(t);
  if (stance == 3) return;
  auto& rng = ctx.rng();
  if (stance < 2) {
    const std::uint8_t step = (rng.next() & 1) != 0 ? 1 : 0xFF;
    auto s = static_cast<std::uint8_t>(word::facing(goals.front().u32(WORD)) + step);
    if (s >= 8) s = static_cast<std::uint8_t>(s - 8);
    std::int8_t dx = 0, dy = 0;
    switch (s / 2) {
      case 0: dx = -1; break;
      case 1: dy = -1; break;
      case 2: dx = 1; break;
      case 3: dy = 1; break;
      default: break;
    }
    const world::goals::Pos to = moved(p.pos, static_cast<std::int8_t>(dx * 10), static_cast<std::int8_t>(dy * 10));
    Goal move = Goal::make(kind::WALK);
    move.set_u8(0x08, static_cast<std::uint8_t>(dx));
    move.set_u8(0x09, static_cast<std::uint8_t>(dy));
    move.set_i16(0x0A, to.x);
    move.set_i16(0x0C, to.y);
    move.set_u8(0x0E, to.sx);
    move.set_u8(0x0F, to.sy);
    move.set_u8(0x10, 0);
    Goal watch = Goal::make(kind::WATCH);
    watch.set_u16(0x08, 1);
    watch.set_u8(0x0A, 0);
    watch.set_u32(0x0C, opponent);
    // Has to precede the pushes, after which front() is no longer the melee goal. The watch goal
    // goes in last and so comes first, then the walk, then the fight.
    goals.front().set_u8(PHASE, 0);
    goals.push_front(std::move(move));
    goals.push_front(std::move(watch));
  } else {
    const std::uint8_t n = word::facing(t);
    // The value is unused, but the draw advances the generator; removing it would change the rolls
    // that follow.
    if (n > 7 || (n & 1) != 0) rng.next();
    // Indexed by the opponent's facing, in the order of COMPASS. 19 on both axes is about as long
    // as 27 on one.
    static constexpr std::array<std::array<std::int8_t, 2>, 8> BACK{
        {{-19, 19}, {-27, 0}, {-19, -19}, {0, -27}, {19, -19}, {27, 0}, {19, 19}, {0, 27}}};
    const auto d = n < 8 ? BACK[n] : std::array<std::int8_t, 2>{0, 0};
    const world::goals::Pos here = p.pos, to = moved(p.pos, d[0], d[1]);
    // The list is built back to front: the return path, then the fight, then the path out. He thus
    // moves to the new spot, fights there and afterwards comes back.
    Goal fight = std::move(goals.front());
    goals.pop_front();
    fight.set_u8(PHASE, 0);
    ctx.plan_path(goals, to, here, 1, 0);
    goals.push_front(std::move(fight));
    ctx.plan_path(goals, here, to, 1, 0);
  }
  start_own(ctx, goals, p);
}

// Reads blow type and landed flag from the receiver's own goal, so both must be there beforehand.
// Changes go to the passed references; storing them is up to the caller.
void receive(const Cart& cart, people::goals::GoalCtx& ctx, world::Person& p, Goal& own, Goal* other) {
  if (p.action == 23) own.set_u8(ENTRY, 0);
  if (other == nullptr || other->kind() != kind::MELEE) return;
  const std::uint32_t c = other->u32(WORD) & ~word::STEP_BACK;
  other->set_u32(WORD, c);
  std::uint32_t f = own.u32(WORD);
  const std::uint8_t e = facing_gap(word::facing(c), word::facing(f));
  const bool front = e >= 2 && e <= 6;
  f = (f & ~word::FRONT) | (front ? word::FRONT : 0);
  own.set_u32(WORD, f);
  const std::uint8_t type = own.u8(TYPE);
  // This and the empty-list test guard the table lookup; the cleared STEP_BACK and the new FRONT
  // flag are already written when they return.
  if (type >= cart.types.size()) return;
  const bool landed = (f & word::LANDED) != 0;
  if (cart.types[type].lists[rules::cart_list(landed, front)].empty()) return;
  const rules::BlowResult r = rules::melee_result(cart, type, landed, front, word::strength(f), ctx.rng());
  own.set_u8(ENTRY, r.index);
  const auto m = static_cast<std::uint8_t>(r.value & 0xFF);
  // TYPE changes meaning here, from the blow's type to the result code that the switch below acts
  // on.
  own.set_u8(TYPE, m);
  std::uint32_t o = landed ? word::with_strength(f, r.strength) : f;

  const std::uint8_t old_action = p.action;
  const auto mark_other = [&](bool when) {
    if (when) other->set_u32(WORD, other->u32(WORD) | word::STEP_BACK);
  };
  // The fighter turns toward a blow from the side.
  const auto turned = [&] {
    if (e < 3 || e > 5) return;
    // The gap decides the turn: 3 turns by 3, 4 by 2 and 5 by 1. Heading 6 with gap 4 and eight
    // directions becomes 0. The facing in the word turns along with both headings.
    const auto t = static_cast<std::uint8_t>(6 - e);
    const std::uint8_t n = dirs(ctx, p);
    p.heading = wrap_add(p.heading, t, n);
    p.back_heading = wrap_add(p.back_heading, t, n);
    o = word::with_facing(o, wrap_add(word::facing(o), t, n));
  };
  // The fighter's facings swap back out of a fall.
  const auto swapped = [&] {
    if (old_action != 23) return;
    const std::uint8_t old_facing = p.heading, old_b = p.back_heading;
    p.heading = old_b;
    p.back_heading = old_facing & 31;
    o = word::with_facing(o, old_b);
  };
  // Fixed before the switch changes the stance. Results 4, 5, 6 and 9 ask the opponent to step
  // back when stance 2 is newly entered, 11 and 12 when it is being left.
  const bool not_pushed = word::stance(o) != 2;
  switch (m) {
    case 0: p.action = 2, o = word::with_stance(o, 0); break;
    case 1: p.action = (f & 8) != 0 ? 32 : 27, o = word::with_stance(o, 0); break;
    case 2: p.action = 33, o = word::with_stance(o, 1); break;
    case 3: turned(), p.action = 17, o = word::with_stance(o, 1); break;
    case 4: mark_other(not_pushed), turned(), p.action = 28, o = word::with_stance(o, 2); break;
    case 5:
      mark_other(not_pushed), p.action = 23;
      // Puts the opposite heading, rounded down to even, into bits 3 to 7: heading 3 gives 24,
      // masked to 16, flipped to 48, which is facing 6.
      o = word::with_stance((o & ~0xF8u) | (((std::uint32_t{p.heading} * 8) & 0x30) ^ 0x20), 2);
      break;
    case 6:
      // Already in action 23, he keeps his action, frame and countdown; just the word is saved.
      if (old_action == 23) {
        own.set_u32(WORD, o);
        return;
      }
      mark_other(not_pushed), p.action = 22, o = word::with_stance(o, 2);
      break;
    case 8: p.action = 21, o = word::with_stance(o, 1); break;
    case 9: mark_other(not_pushed), p.action = 18, o = word::with_stance(o, 2); break;
    case 10: p.action = 20, o = word::with_stance(o, 0); break;
    case 11: mark_other(!not_pushed), swapped(), p.action = 48, o = word::with_stance(o, 1); break;
    case 12: mark_other(!not_pushed), swapped(), p.action = 19, o = word::with_stance(o, 0); break;
    default: break;
  }
  own.set_u32(WORD, o);
  animate(ctx, p, own);
  // Result 7 has no case, so action and frame carry on, though animate has reloaded the countdown.
  if (m != 7) p.frame = 0;
}

// sender is an id plus one, like OPPONENT. The receiver's countdown is copied back to the sender's
// goal at the end, so both run for the same time; a receiver without goals gives 0.
void receive_in_ctx(people::WorldCtx& ctx, world::Person& p, std::uint32_t sender, Goal& sender_head) {
  if (p.goals.empty()) {
    sender_head.set_u8(COUNTDOWN, 0);
    return;
  }
  Goal& own = p.goals.front();
  const Cart& cart = ctx.world().tables.cart;
  const std::uint32_t opponent = own.u32(OPPONENT);
  std::optional<world::Person> other;
  // The sender is not loaded here because sender_head is already his live goal; a second copy
  // would miss the changes made to it.
  if (opponent != 0 && opponent != sender && opponent - 1 < ctx.world().objects.size()) other = ctx.load(opponent - 1);
  if (sender != 0 && sender == opponent) {
    receive(cart, ctx, p, own, &sender_head);
  } else if (other) {
    Goal* og = other->head && !other->goals.empty() ? &other->goals.front() : nullptr;
    receive(cart, ctx, p, own, og);
    // Saves the flags that receive changed in the opponent's word; p itself is left for the caller
    // to store.
    ctx.store(*other);
  } else if (p.action == 23) {
    own.set_u8(ENTRY, 0);
  }
  sender_head.set_u8(COUNTDOWN, own.u8(COUNTDOWN));
}

}  // namespace sim::combat::melee
