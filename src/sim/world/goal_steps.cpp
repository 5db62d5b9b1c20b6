/*
 * Turns a walking person's goals into the form an object stores and back: steps for the argument
 * bytes, route links for object references and kind 9's byte 14. Decoding applies the steps first
 * and the links after them; writing compares first and replaces only what differs. The canonical
 * functions give a goal the form such a round trip would leave, with quick paths for kinds stored
 * unpacked. Questions about a head goal use the cached live goals while their stamp is current,
 * otherwise the stored steps. With PERSON_VERIFY on, quick paths are checked against slower ones.
 */
#include "sim/world/goal_steps.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/objects/record.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::world {

namespace a = formats::save::objects::person::args;
using SavedPos = formats::save::objects::Pos;
using object::Link;
using object::Ref;
using object::To;

namespace {

using link_names::ROUTE_STEP;
using link_names::ROUTE_SUB;
using link_names::ROUTE_E;

// Kind 6's byte 24 as saved, and back.
std::uint8_t pack_18(std::uint8_t b) { return static_cast<std::uint8_t>((b & 0x3F) | (b & 0x40) << 1); }
// Bit 6 of the goal byte is stored as bit 7 and the low six bits keep their place: 0x59 is saved
// as 0x99 and comes back as 0x59. Bit 7 of the goal byte has no place in the saved one, so a goal
// byte of 0x99 would be saved as 0x19.
std::uint8_t unpack_18(std::uint8_t s) { return static_cast<std::uint8_t>((s & 0x3F) | ((s >> 1) & 0x40)); }

// Kind 13's combat word at 16 as saved, and back (bit 2 is not carried).
void pack_13(std::uint16_t v, a::M& m) {
  m.bits_a = static_cast<std::uint8_t>((v >> 10) & 0xF);
  m.bits_b = static_cast<std::uint8_t>((v >> 9) & 1);
  // Bit 1 is stored twice, as bits 1 and 2, in the place where the goal's own bit 2 would go. The
  // words 0x3C02 and 0x3C06 therefore pack alike, with bits_a 15 and bits_c 6.
  m.bits_c = static_cast<std::uint8_t>((v & 0xF8) | (v & 1) | ((v & 2) ? 6 : 0));
  // Bit 8 goes to bit 0, and bits 14 and 15 go to bits 1 and 2, so 0xC100 gives 7 here.
  m.bits_d = static_cast<std::uint8_t>(((v >> 8) & 1) | ((v >> 13) & 6));
}
std::uint16_t unpack_13(std::uint8_t bits_a, std::uint8_t bits_b, std::uint8_t bits_c, std::uint8_t bits_d) {
  // The mask 0xFB drops the second copy of bit 1 that pack_13 leaves in bit 2, so 0x3C06 returns
  // as 0x3C02. Canonical goals of this layout depend on that loss being the same each time.
  return static_cast<std::uint16_t>((bits_c & 0xFB) | (bits_d & 1) << 8 | (bits_b & 1) << 9 | (bits_a & 0xF) << 10 |
                                    ((bits_d >> 1) & 3) << 14);
}

SavedPos pos_at(const goals::Goal& g, std::size_t at) { return g.pos(at); }

void nested_into(std::span<const Step> steps, goals::GoalList& sub, void (*decode)(const Step&, goals::Goal&)) {
  // Makes the nested list as long as the steps, decoding into goals that are already there to
  // reuse them. The decoder passed in must overwrite the whole goal, because old contents are not
  // cleared here. Passing it as a pointer lets the quick and the reference decoder each recurse
  // into itself.
  if (sub.size() > steps.size()) sub.resize(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i < sub.size()) {
      decode(steps[i], sub[i]);
    } else {
      sub.emplace_back();
      decode(steps[i], sub.back());
    }
  }
}

// The goal offset of each stored argument byte, per argument layout in
// variant order; -1 marks a packed byte handled apart.
const std::array<std::vector<int>, 13> CARRY = {{
    {},                                        // None
    {8, 9, 10},                                // A
    {8, 9, 16, 17, 10, 11, 12, 13, 14, 15},    // B
    {12, 13, 14, 15, 16, 17, 18, 19},          // C
    {8, 9, 10},                                // D
    {12, 13, 14},                              // E
    {-1, 28, 16, 17, 18, 19, 20, 21},          // F (the nested count follows)
    {8, 9},                                    // G
    {8, 9, 10, 11, 12, 13, 14, 15, 16},        // H
    {12, 13},                                  // I
    {12, 13, 14, 22, 16, 17, 18, 19, 20, 21},  // J
    {12, 13, 14, 15},                          // K
    {12, 13, -1, 14, -1, -1, 15, -1},          // M
}};
// Variant indices of the two layouts with packed bytes, which are also the ones with -1 in CARRY.
// They must follow the order of the argument variant; the flat paths below leave these two layouts
// out.
constexpr std::size_t LAYOUT_F = 6, LAYOUT_M = 12;

// The argument layout of each kind, by its variant index.
const std::array<std::uint8_t, 256>& layouts() {
  // Finding a layout through args_for_kind means building an argument value, so the indices are
  // worked out once. As a static of the function the table is also ready for FLAT_CANONS, which
  // reads it at start-up.
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    for (std::size_t k = 0; k < t.size(); ++k)
      t[k] = static_cast<std::uint8_t>(formats::save::objects::person::args_for_kind(static_cast<std::uint8_t>(k)).index());
    return t;
  }();
  return table;
}

}  // namespace

// ---- steps to goals ---------------------------------------------------------

void goal_from_step_into(const Step& step, goals::Goal& g) {
  // The template replaces the whole record, so nothing of the goal that g held before survives in
  // its bytes. References are not part of the step: they stay as the template has them until
  // decode_goals applies the links.
  g.raw = goals::goal_template::T()[step.kind];
  g.raw[4] = step.sub_step;
  bool nested = false;
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, a::A>) {
          g.set_u16(8, v.f_08), g.set_u8(10, v.f_0a);
        } else if constexpr (std::is_same_v<V, a::B>) {
          g.set_u8(8, v.f_08), g.set_u8(9, v.f_09), g.set_pos(10, v.pos), g.set_u8(16, v.f_10), g.set_u8(17, v.f_11);
        } else if constexpr (std::is_same_v<V, a::C>) {
          g.set_u8(12, v.f_0c), g.set_u8(13, v.f_0d), g.set_pos(14, v.pos);
        } else if constexpr (std::is_same_v<V, a::D>) {
          g.set_u8(8, v.f_08), g.set_u8(9, v.f_09), g.set_u8(10, v.f_0a);
        } else if constexpr (std::is_same_v<V, a::E>) {
          g.set_u8(12, v.f_0c), g.set_u8(13, v.f_0d), g.set_u8(14, v.f_0e);
        } else if constexpr (std::is_same_v<V, a::F>) {
          g.set_pos(16, v.pos), g.set_u32(24, unpack_18(v.bits_18)), g.set_u8(28, v.f_1c);
          // Nested goals come through this same function, so they get their own templates and
          // their own check under PERSON_VERIFY.
          nested_into(v.steps, g.sub, &goal_from_step_into);
          nested = true;
        } else if constexpr (std::is_same_v<V, a::G>) {
          g.set_u8(8, v.f_08), g.set_u8(9, v.f_09);
        } else if constexpr (std::is_same_v<V, a::H>) {
          g.set_pos(8, v.pos), g.set_u8(14, v.f_0e), g.set_u8(15, v.f_0f), g.set_u8(16, v.f_10);
        } else if constexpr (std::is_same_v<V, a::I>) {
          g.set_u8(12, v.f_0c), g.set_u8(13, v.f_0d);
        } else if constexpr (std::is_same_v<V, a::J>) {
          g.set_u8(12, v.f_0c), g.set_u8(13, v.f_0d), g.set_u8(14, v.f_0e), g.set_pos(16, v.pos), g.set_u8(22, v.f_16);
        } else if constexpr (std::is_same_v<V, a::K>) {
          g.set_u8(12, v.f_0c), g.set_u8(13, v.f_0d), g.set_u8(14, v.f_0e), g.set_u8(15, v.f_0f);
        } else if constexpr (std::is_same_v<V, a::M>) {
          g.set_u8(12, v.f_0c), g.set_u8(13, v.f_0d), g.set_u8(14, v.f_0e), g.set_u8(15, v.f_0f);
          g.set_u16(16, unpack_13(v.bits_a, v.bits_b, v.bits_c, v.bits_d));
        }
      },
      step.args);
  // A reused goal may still hold the nested list of an earlier step, and only layout F rewrites
  // that list above.
  if (!nested) g.sub.clear();
  if (PERSON_VERIFY.on()) {
    // Starts from a fresh goal, so the comparison also shows bytes or nested goals left over from
    // the previous contents of g.
    goals::Goal ref;
    goal_from_step_ref_into(step, ref);
    if (ref.raw != g.raw || ref.sub != g.sub)
      base::fatal(base::cat("QZ_PERSON_VERIFY: goal_from_step_into differs from the reference decoder (",
                            formats::save::objects::debug(step), ")"));
  }
}

goals::Goal goal_from_step(const Step& step) {
  goals::Goal g;
  goal_from_step_into(step, g);
  return g;
}

void goal_from_step_ref_into(const Step& step, goals::Goal& g) {
  // Works from the serialized bytes and the CARRY table instead of the named fields, which makes
  // it an independent check of the quick decoder. The nested steps are taken out of the copy
  // because nested_into decodes them from the original step below.
  Step flat = step;
  if (auto* f = std::get_if<a::F>(&flat.args)) f->steps.clear();
  // The step's bytes in the standard layout (one-byte positions).
  const auto bytes = formats::save::objects::to_bytes(flat, formats::save::Layout{});
  g.raw = goals::goal_template::T()[step.kind];
  // The sub-step is the last byte of the serialized step, whatever the length of the arguments
  // before it.
  g.raw[4] = bytes.back();
  const auto& carry = CARRY[step.args.index()];
  // The arguments start at byte 1. For layout B the third entry of CARRY is 16, so bytes[3] lands
  // at offset 16 of the record, ahead of the position that goes to 10 to 15.
  for (std::size_t i = 0; i < carry.size(); ++i)
    if (carry[i] >= 0) g.raw[static_cast<std::size_t>(carry[i])] = bytes[1 + i];
  if (step.args.index() == 6) {
    g.raw[24] = unpack_18(bytes[1]);
    // Clears the rest of the 32-bit field, as the quick decoder does by writing the unpacked byte
    // with set_u32.
    g.raw[25] = g.raw[26] = g.raw[27] = 0;
    nested_into(std::get<a::F>(step.args).steps, g.sub, &goal_from_step_ref_into);
  } else {
    g.sub.clear();
  }
  if (step.args.index() == 12) {
    // The four indices are the -1 places of layout M in CARRY (2, 4, 5 and 7), moved up by one for
    // the byte in front of the arguments.
    std::uint16_t v = unpack_13(bytes[3], bytes[5], bytes[6], bytes[8]);
    g.raw[16] = static_cast<std::uint8_t>(v);
    g.raw[17] = static_cast<std::uint8_t>(v >> 8);
  }
}

// ---- goals to steps ------------------------------------------------------------

Step step_from_goal(const goals::Goal& g) {
  Step s;
  s.kind = g.kind();
  s.sub_step = g.sub_step();
  // Chooses the argument layout from the kind, so the visitor below meets the right alternative.
  // Record bytes outside that layout are dropped here, references among them; goal_links carries
  // those.
  s.args = formats::save::objects::person::args_for_kind(s.kind);
  std::visit(
      [&](auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, a::A>) {
          v.f_08 = g.u16(8), v.f_0a = g.u8(10);
        } else if constexpr (std::is_same_v<V, a::B>) {
          v.f_08 = g.u8(8), v.f_09 = g.u8(9), v.pos = pos_at(g, 10), v.f_10 = g.u8(16), v.f_11 = g.u8(17);
        } else if constexpr (std::is_same_v<V, a::C>) {
          v.f_0c = g.u8(12), v.f_0d = g.u8(13), v.pos = pos_at(g, 14);
        } else if constexpr (std::is_same_v<V, a::D>) {
          v.f_08 = g.u8(8), v.f_09 = g.u8(9), v.f_0a = g.u8(10);
        } else if constexpr (std::is_same_v<V, a::E>) {
          v.f_0c = g.u8(12), v.f_0d = g.u8(13), v.f_0e = g.u8(14);
        } else if constexpr (std::is_same_v<V, a::F>) {
          v.bits_18 = pack_18(g.u8(24)), v.f_1c = g.u8(28), v.pos = pos_at(g, 16);
          // Encodes the nested goals in list order, which has to stay as it is: a nested route
          // link names its goal by index.
          v.steps.reserve(g.sub.size());
          for (const goals::Goal& n : g.sub) v.steps.push_back(step_from_goal(n));
        } else if constexpr (std::is_same_v<V, a::G>) {
          v.f_08 = g.u8(8), v.f_09 = g.u8(9);
        } else if constexpr (std::is_same_v<V, a::H>) {
          v.pos = pos_at(g, 8), v.f_0e = g.u8(14), v.f_0f = g.u8(15), v.f_10 = g.u8(16);
        } else if constexpr (std::is_same_v<V, a::I>) {
          v.f_0c = g.u8(12), v.f_0d = g.u8(13);
        } else if constexpr (std::is_same_v<V, a::J>) {
          v.f_0c = g.u8(12), v.f_0d = g.u8(13), v.f_0e = g.u8(14), v.pos = pos_at(g, 16), v.f_16 = g.u8(22);
        } else if constexpr (std::is_same_v<V, a::K>) {
          v.f_0c = g.u8(12), v.f_0d = g.u8(13), v.f_0e = g.u8(14), v.f_0f = g.u8(15);
        } else if constexpr (std::is_same_v<V, a::M>) {
          v.f_0c = g.u8(12), v.f_0d = g.u8(13), v.f_0e = g.u8(14), v.f_0f = g.u8(15);
          pack_13(g.u16(16), v);
        }
      },
      s.args);
  return s;
}

bool step_eq_goal_fast(const Step& s, const goals::Goal& g) {
  // Gives the answer of comparing s with step_from_goal(g), but without building a step, which for
  // a nested list would mean allocating one.
  if (s.kind != g.kind() || s.sub_step != g.sub_step()) return false;
  // A step can hold arguments that do not belong to its kind. step_from_goal uses the kind's own
  // layout, so such a step equals no goal, and the comparisons below may rely on the layout.
  if (s.args.index() != formats::save::objects::person::args_for_kind(s.kind).index()) return false;
  return std::visit(
      [&](const auto& v) -> bool {
        using V = std::decay_t<decltype(v)>;
        auto b = [&](std::size_t at) { return g.u8(at); };
        if constexpr (std::is_same_v<V, a::None>) {
          return true;
        } else if constexpr (std::is_same_v<V, a::A>) {
          return v.f_08 == g.u16(8) && v.f_0a == b(10);
        } else if constexpr (std::is_same_v<V, a::B>) {
          return v.f_08 == b(8) && v.f_09 == b(9) && v.pos == pos_at(g, 10) && v.f_10 == b(16) && v.f_11 == b(17);
        } else if constexpr (std::is_same_v<V, a::C>) {
          return v.f_0c == b(12) && v.f_0d == b(13) && v.pos == pos_at(g, 14);
        } else if constexpr (std::is_same_v<V, a::D>) {
          return v.f_08 == b(8) && v.f_09 == b(9) && v.f_0a == b(10);
        } else if constexpr (std::is_same_v<V, a::E>) {
          return v.f_0c == b(12) && v.f_0d == b(13) && v.f_0e == b(14);
        } else if constexpr (std::is_same_v<V, a::F>) {
          // Compares in packed form, so a goal bit that saving drops does not count as a
          // difference: goal bytes 0x19 and 0x99 both match a stored 0x19.
          if (v.bits_18 != pack_18(b(24)) || v.f_1c != b(28) || !(v.pos == pos_at(g, 16))) return false;
          if (v.steps.size() != g.sub.size()) return false;
          for (std::size_t i = 0; i < v.steps.size(); ++i)
            if (!step_eq_goal_fast(v.steps[i], g.sub[i])) return false;
          return true;
        } else if constexpr (std::is_same_v<V, a::G>) {
          return v.f_08 == b(8) && v.f_09 == b(9);
        } else if constexpr (std::is_same_v<V, a::H>) {
          return v.pos == pos_at(g, 8) && v.f_0e == b(14) && v.f_0f == b(15) && v.f_10 == b(16);
        } else if constexpr (std::is_same_v<V, a::I>) {
          return v.f_0c == b(12) && v.f_0d == b(13);
        } else if constexpr (std::is_same_v<V, a::J>) {
          return v.f_0c == b(12) && v.f_0d == b(13) && v.f_0e == b(14) && v.pos == pos_at(g, 16) && v.f_16 == b(22);
        } else if constexpr (std::is_same_v<V, a::K>) {
          return v.f_0c == b(12) && v.f_0d == b(13) && v.f_0e == b(14) && v.f_0f == b(15);
        } else {
          a::M m;
          // Only layout M is left here. The goal's word is packed rather than the step's unpacked,
          // so that goals differing just in bit 2 match the same step.
          pack_13(g.u16(16), m);
          return v.f_0c == b(12) && v.f_0d == b(13) && v.f_0e == b(14) && v.f_0f == b(15) && v.bits_a == m.bits_a &&
                 v.bits_b == m.bits_b && v.bits_c == m.bits_c && v.bits_d == m.bits_d;
        }
      },
      s.args);
}

bool step_eq_goal(const Step& s, const goals::Goal& g) {
  bool fast = step_eq_goal_fast(s, g);
  if (PERSON_VERIFY.on() && fast != (s == step_from_goal(g)))
    base::fatal("QZ_PERSON_VERIFY: step_eq_goal differs from step_from_goal ==");
  return fast;
}

// ---- goal links ---------------------------------------------------------------------

namespace {

// is_route_link, inlined into the scans of every store: a name of none of
// the three lengths is passed over on its length alone.
static_assert(sizeof(ROUTE_E) != sizeof(ROUTE_STEP) && sizeof(ROUTE_E) != sizeof(ROUTE_SUB) &&
              sizeof(ROUTE_STEP) != sizeof(ROUTE_SUB));
// The lengths serve as case labels, hence the assertion that they differ. ROUTE_STEP and ROUTE_SUB
// count as route links only with 0 in their first index, whereas ROUTE_E keeps the goal's index
// there and takes any value.
[[gnu::always_inline]] inline bool route_link(const Link& l) {
  switch (l.field.size()) {
    case sizeof(ROUTE_E) - 1:
      return l.field == ROUTE_E;
    case sizeof(ROUTE_STEP) - 1:
      return l.at[0] == 0 && l.field == ROUTE_STEP;
    case sizeof(ROUTE_SUB) - 1:
      return l.at[0] == 0 && l.field == ROUTE_SUB;
    default:
      return false;
  }
}

}  // namespace

bool is_route_link(const Link& l) { return route_link(l); }

// The other links keep their order, so write_goals can append the wanted route links behind them.
void remove_route_links(std::vector<Link>& links) { std::erase_if(links, [](const Link& l) { return route_link(l); }); }

namespace {

// Calls f for each route link the goals call for, in order. The lists are
// walked by iterator (a deque's size and index cost more), and only when
// not empty (an empty list's iterators are a call's).
template <class F>
void each_goal_link(object::ObjId self, const goals::GoalList& goals, F&& f) {
  if (goals.empty()) return;
  // Position in the outer list, counted for goals without a link too, since decode_goals uses it
  // as an index.
  std::uint32_t jj = 0;
  for (const goals::Goal& g : goals) {
    // Byte 14 of a kind 9 goal travels as a link from the person to itself, with the goal's index
    // first and the byte second. A value of 0 makes no link and is what decoding leaves when there
    // is none.
    if (g.kind() == 9 && g.u8(14) != 0) {
      f(ROUTE_E, std::array<std::uint32_t, 3>{jj, g.u8(14), 0}, self);
    } else if (std::uint32_t w = g.ref(); w != 0) {
      // A record holds the object id plus one so that 0 can mean no reference; the link takes the
      // bare id. A reference word of 8 in the second goal becomes a link at {0, 1, 0} to object 7.
      f(ROUTE_STEP, std::array<std::uint32_t, 3>{0, jj, 0}, w - 1);
    }
    // Links of nested goals follow their parent's link and come before those of the next goal.
    // Only one level of nesting is visited, and i also counts nested goals without a reference.
    if (!g.sub.empty()) {
      std::uint32_t i = 0;
      for (const goals::Goal& n : g.sub) {
        if (std::uint32_t w = n.ref(); w != 0) f(ROUTE_SUB, std::array<std::uint32_t, 3>{0, jj, i}, w - 1);
        ++i;
      }
    }
    ++jj;
  }
}

}  // namespace

std::vector<Link> goal_links(object::ObjId self, const goals::GoalList& goals) {
  // The order of the result is part of the stored form, as links_in_line compares link by link in
  // this same order.
  std::vector<Link> out;
  each_goal_link(self, goals, [&](std::string_view field, std::array<std::uint32_t, 3> at, object::ObjId target) {
    out.push_back(Link{field, at, Ref(To{target})});
  });
  return out;
}

namespace {

// Whether the route links stand, in order, at the end of the link list
// exactly as the goals call for them.
bool links_in_line(const std::vector<Link>& links, object::ObjId self, const goals::GoalList& goals) {
  // Skips the other links in front. From the first route link on, the list must match the wanted
  // links one for one.
  std::size_t k = 0;
  while (k < links.size() && !route_link(links[k])) ++k;
  bool ok = true;
  each_goal_link(self, goals, [&](std::string_view field, std::array<std::uint32_t, 3> at, object::ObjId target) {
    // The walk cannot be broken off from inside the callback, so after a mismatch the remaining
    // calls do nothing.
    if (!ok) return;
    if (k >= links.size() || links[k].field != field || links[k].at != at || links[k].target.to() != target) {
      ok = false;
      return;
    }
    ++k;
  });
  // Reaching the end rules out surplus route links and any other link standing behind them. With
  // no goals, the answer is true exactly when the list has no route link.
  return ok && k == links.size();
}

}  // namespace

// ---- decoding and writing -------------------------------------------------------------

void decode_goals(std::span<const Link> links, std::span<const Step> steps, goals::GoalList& goals) {
  // A poisoned route is known by the kind of its first step, so testing that one is enough to stop
  // before anything is decoded.
  if (!steps.empty() && steps.front().kind == POISON_KIND) poisoned("Person::load");
  // Goals already in the list are decoded over rather than made anew, which keeps their storage in
  // use.
  if (goals.size() > steps.size()) goals.resize(steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i < goals.size()) {
      goal_from_step_into(steps[i], goals[i]);
    } else {
      goals.push_back(goal_from_step(steps[i]));
    }
  }
  // Must come after all steps are decoded: goal_from_step_into resets the whole record and would
  // wipe a reference set earlier. Links that do not fit the goals are passed over without a
  // message.
  for (const Link& l : links) {
    if (l.field == ROUTE_E) {
      // The first index names the goal and the second is the value for byte 14, the reverse of
      // what each_goal_link writes out. The kind test keeps a stale link from changing a byte of
      // another kind of goal.
      if (l.at[0] < goals.size() && goals[l.at[0]].kind() == 9) goals[l.at[0]].set_u8(14, static_cast<std::uint8_t>(l.at[1]));
      continue;
    }
    const bool step = l.field == ROUTE_STEP, sub = l.field == ROUTE_SUB;
    if ((!step && !sub) || l.at[0] != 0) continue;
    auto target = l.target.to();
    // A link without a target, or one that names a goal beyond the list, leaves the reference at
    // its decoded value.
    if (!target || l.at[1] >= goals.size()) continue;
    goals::Goal* g = &goals[l.at[1]];
    if (sub) {
      if (l.at[2] >= g->sub.size()) continue;
      g = &g->sub[l.at[2]];
    }
    // Back to the id plus one form; set_ref ignores the call when the goal's kind holds no
    // reference.
    g->set_ref(*target + 1);
  }
}

bool write_goals(object::Object& obj, object::ObjId id, const goals::GoalList& goals) {
  // Returns whether the object was touched. Steps and links are judged separately, so a change of
  // reference alone rewrites the links and leaves the steps as they are.
  bool changed = false;
  if (is_person_class(obj.cls)) {
    if (auto* civ = obj.data.civilian(); civ && civ->base.route) {
      auto& steps = civ->base.route->steps;
      // Compares before writing, walking both lists together. The lengths are settled first, which
      // is why advancing the step along with the goal cannot run past its end.
      bool same = steps.size() == goals.size();
      if (same && !goals.empty()) {
        auto step = steps.begin();
        for (auto g = goals.begin(), end = goals.end(); same && g != end; ++g, ++step) same = step_eq_goal(*step, *g);
      }
      if (!same) {
        steps.clear();
        steps.reserve(goals.size());
        for (const goals::Goal& g : goals) steps.push_back(step_from_goal(g));
        changed = true;
      }
    }
  }
  // Applies even when the object has no route to hold steps. When the links are out of line they
  // are removed as a group and appended again in order, while the other links stay in front.
  if (!links_in_line(obj.links, id, goals)) {
    remove_route_links(obj.links);
    auto want = goal_links(id, goals);
    obj.links.insert(obj.links.end(), want.begin(), want.end());
    changed = true;
  }
  return changed;
}

void goals_assign(goals::GoalList& dst, const goals::GoalList& src) {
  // An empty list's iterators are a call's: most nested lists are empty.
  if (src.empty()) return dst.clear();
  // Cuts surplus goals first, so the walk over dst below cannot run out of source goals.
  if (dst.size() > src.size()) dst.resize(src.size());
  auto s = src.begin();
  const auto src_end = src.end();
  if (!dst.empty())
    for (auto d = dst.begin(), dst_end = dst.end(); d != dst_end; ++d, ++s) {
      d->raw = s->raw;
      // Recurses when either side has nested goals: an empty source list must still clear what the
      // target held.
      if (!d->sub.empty() || !s->sub.empty()) goals_assign(d->sub, s->sub);
    }
  for (; s != src_end; ++s) dst.push_back(*s);
}

namespace {

// The canonical form of a goal whose layout carries its bytes unpacked:
// the kind's template with the carried bytes, byte 4 and the reference.
void canon_flat(goals::Goal& g, const goals::Raw& keep) {
  const std::uint8_t k = g.kind();
  // The reference and byte 14 are read before the merge, because the merge puts template bytes
  // wherever the mask does not keep the goal's own.
  const std::uint32_t word = g.ref();
  const std::uint8_t b14 = g.u8(14);
  const goals::Raw& t = goals::goal_template::T()[k];
  static_assert(sizeof(goals::Raw) % 8 == 0);
  for (std::size_t i = 0; i < sizeof(goals::Raw); i += 8) {
    std::uint64_t tw = 0, kw = 0, gw = 0;
    std::memcpy(&tw, t.data() + i, 8);
    std::memcpy(&kw, keep.data() + i, 8);
    std::memcpy(&gw, g.raw.data() + i, 8);
    // Takes each byte from the goal where the mask is 0xFF and from the template elsewhere. As
    // masks cover whole bytes, the result does not depend on the machine's byte order.
    gw = (tw & ~kw) | (gw & kw);
    std::memcpy(g.raw.data() + i, &gw, 8);
  }
  // Flat layouts store no nested steps, so a round trip would lose the list as well.
  g.sub.clear();
  if (word != 0) g.set_ref(word);
  if (k == 9 && b14 != 0) g.set_u8(14, b14);
}

// Per layout, 0xFF on each byte a flat layout keeps from the goal: byte 4
// and the carried bytes.
const std::array<goals::Raw, 13>& keep_masks() {
  static const std::array<goals::Raw, 13> masks = [] {
    std::array<goals::Raw, 13> m{};
    for (std::size_t l = 0; l < m.size(); ++l) {
      // The packed layouts keep an all-zero mask and take the way through steps instead. This also
      // keeps the -1 entries of CARRY out of the index below.
      if (l == LAYOUT_F || l == LAYOUT_M) continue;
      m[l][4] = 0xFF;
      for (const int at : CARRY[l]) m[l][static_cast<std::size_t>(at)] = 0xFF;
    }
    return m;
  }();
  return masks;
}

// What canon_flat needs of a kind, looked up once: a flat kind (whose
// template carries the kind in byte 5) has its template, its layout's keep
// mask and where it keeps its reference (-1 for none).
struct FlatCanon {
  goals::Raw tmpl{};
  goals::Raw keep{};
  // Fits a signed byte because ref_offset gives 8 or 12.
  std::int8_t ref_at = -1;
  // False by default, which makes an entry not yet filled, or one of a packed kind, lead to the
  // general path.
  bool flat = false;
};

// Made once at start-up, read by every store without a guard. Before
// that it reads as no kind flat, which takes the general path.
const std::array<FlatCanon, 256> FLAT_CANONS = [] {
  // Reads CARRY through keep_masks, so CARRY has to stay defined earlier in this file: objects at
  // file scope are set up in the order of their definitions.
  std::array<FlatCanon, 256> t{};
  for (std::size_t k = 0; k < t.size(); ++k) {
    const std::size_t layout = layouts()[k];
    const goals::Raw& tmpl = goals::goal_template::T()[k];
    if (layout == LAYOUT_F || layout == LAYOUT_M || tmpl[5] != k) continue;
    t[k].tmpl = tmpl;
    t[k].keep = keep_masks()[layout];
    const auto at = goals::ref_offset(static_cast<std::uint8_t>(k));
    t[k].ref_at = at ? static_cast<std::int8_t>(*at) : std::int8_t{-1};
    t[k].flat = true;
  }
  return t;
}();

// Whether the records are equal outside the bytes `keep` marks (0xFF),
// compared a word at a time.
[[gnu::always_inline]] inline bool raw_eq_outside(const goals::Raw& a, const goals::Raw& b, const goals::Raw& keep) {
  static_assert(sizeof(goals::Raw) % 8 == 0);
  std::uint64_t diff = 0;
  for (std::size_t i = 0; i < sizeof(goals::Raw); i += 8) {
    std::uint64_t kw = 0, x = 0, y = 0;
    std::memcpy(&kw, keep.data() + i, 8);
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    // Differences are gathered over the five words without an early exit; a byte under the mask
    // cannot contribute.
    diff |= (x ^ y) & ~kw;
  }
  return diff == 0;
}

// With no byte kept, the masked comparison becomes one of the whole record.
constexpr goals::Raw NO_BYTES_KEPT{};

bool raw_eq(const goals::Raw& a, const goals::Raw& b) { return raw_eq_outside(a, b, NO_BYTES_KEPT); }

// canon_flat of `s` written into `d` in one pass; true when `s` was in that
// form already.
bool canon_flat_into(goals::Goal& d, const goals::Goal& s, const FlatCanon& c) {
  // Writes d before reading the reference and byte 14 from s, so the two must be different goals.
  for (std::size_t i = 0; i < sizeof(goals::Raw); i += 8) {
    std::uint64_t tw = 0, kw = 0, sw = 0;
    std::memcpy(&tw, c.tmpl.data() + i, 8);
    std::memcpy(&kw, c.keep.data() + i, 8);
    std::memcpy(&sw, s.raw.data() + i, 8);
    const std::uint64_t cw = (tw & ~kw) | (sw & kw);
    std::memcpy(d.raw.data() + i, &cw, 8);
  }
  if (c.ref_at >= 0) {
    const auto at = static_cast<std::size_t>(c.ref_at);
    std::uint32_t word = 0;
    std::memcpy(&word, s.raw.data() + at, 4);
    if (word != 0) std::memcpy(d.raw.data() + at, &word, 4);
  }
  if (s.raw[5] == 9 && s.raw[14] != 0) d.raw[14] = s.raw[14];
  if (!d.sub.empty()) d.sub.clear();
  // Compares records only. The callers come here with an empty nested list in s, so equal records
  // mean that s was canonical.
  return raw_eq(d.raw, s.raw);
}

}  // namespace

void canon_goal(goals::Goal& g) {
  const std::uint8_t k = g.kind();
  const std::size_t layout = layouts()[k];
  if (layout != LAYOUT_F && layout != LAYOUT_M) {
    // Flat kinds merge with the template directly. Under verification the same goal is also sent
    // through a real step and back, and both results must agree.
    if (!PERSON_VERIFY.on()) return canon_flat(g, keep_masks()[layout]);
    goals::Goal slow = g;
    canon_goal_steps(slow);
    canon_flat(g, keep_masks()[layout]);
    if (!(slow == g)) base::fatal(base::cat("QZ_PERSON_VERIFY: the flat canonical goal of kind ", k, " differs"));
    return;
  }
  // Packed bytes and nested lists are easiest to settle by the round trip itself: a layout M word
  // of 0x3C06 comes out as 0x3C02.
  canon_goal_steps(g);
}

namespace {

// Whether `s` is canonical because `d`, a canonical goal of the same flat
// kind, differs from it only in bytes the form keeps. Outside those bytes
// `d` holds the template, or the reference word or kind 9's byte 14 where
// they are not zero; so does `s` then, and its form is itself.
bool kept_bytes_differ_only(const goals::Goal& d, const goals::Goal& s, const FlatCanon& c) {
  // Rests on d being canonical already, and does not look at the nested list of s, which the
  // caller has to have found empty.
  return d.raw[5] == s.raw[5] && d.sub.empty() && raw_eq_outside(d.raw, s.raw, c.keep);
}

[[gnu::noinline, gnu::cold]] void verify_canonical(const goals::Goal& s) {
  goals::Goal slow = s;
  canon_goal(slow);
  if (!(slow == s)) base::fatal(base::cat("QZ_PERSON_VERIFY: a goal of kind ", s.kind(), " is not canonical"));
}

// canon_goal_into where kept_bytes_differ_only proves `s` canonical
// against `d`: `d` takes the record. False, `d` untouched, otherwise.
[[gnu::always_inline]] inline bool canon_kept_into(goals::Goal& d, const goals::Goal& s) {
  // Declines packed kinds and goals with nested lists. An accepted goal costs a record copy and no
  // merge.
  const FlatCanon& c = FLAT_CANONS[s.kind()];
  if (!c.flat || !s.sub.empty() || !kept_bytes_differ_only(d, s, c)) return false;
  if (PERSON_VERIFY.on()) verify_canonical(s);
  d.raw = s.raw;
  return true;
}

}  // namespace

namespace {

// canon_goal_into for one pair of the list walk, `d` canonical. Equal
// records and a flat goal changed only in the bytes its form keeps are
// told apart in one pass over the words.
[[gnu::always_inline]] inline bool canon_pair_into(goals::Goal& d, const goals::Goal& s) {
  if (d.sub.empty() && s.sub.empty()) {
    // For a packed kind this entry has an empty mask and flat unset, so it can still pass by the
    // equality test below but not by the one for kept bytes.
    const FlatCanon& c = FLAT_CANONS[s.raw[5]];
    std::uint64_t diff = 0, outside = 0;
    for (std::size_t i = 0; i < sizeof(goals::Raw); i += 8) {
      std::uint64_t kw = 0, x = 0, y = 0;
      std::memcpy(&kw, c.keep.data() + i, 8);
      std::memcpy(&x, d.raw.data() + i, 8);
      std::memcpy(&y, s.raw.data() + i, 8);
      diff |= x ^ y;
      outside |= (x ^ y) & ~kw;
    }
    // As d is canonical, an equal s is canonical too, whatever its kind, and there is nothing to
    // write.
    if (diff == 0) return true;
    if (c.flat && outside == 0 && d.raw[5] == s.raw[5]) {
      if (PERSON_VERIFY.on()) verify_canonical(s);
      std::memcpy(d.raw.data(), s.raw.data(), sizeof(goals::Raw));
      return true;
    }
  } else if (raw_eq(d.raw, s.raw) && d.sub == s.sub) {
    return true;
  }
  return canon_goal_into(d, s);
}

}  // namespace

namespace {

// Equal records and no nested lists: a pair canon_pair_into leaves as it is.
[[gnu::always_inline]] inline bool flat_same(const goals::Goal& a, const goals::Goal& b) {
  std::uint64_t diff = 0;
  for (std::size_t i = 0; i < sizeof(goals::Raw); i += 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, a.raw.data() + i, 8);
    std::memcpy(&y, b.raw.data() + i, 8);
    diff |= x ^ y;
  }
  return diff == 0 && a.sub.empty() && b.sub.empty();
}

// canon_list_into's walk: both lists walked together. Most goals of a
// stored list are unchanged: they are passed over by the cheaper compare.
[[gnu::noinline]] bool canon_walk_into(goals::GoalList& dst, const goals::GoalList& src) {
  bool same = true;
  auto d = dst.begin();
  auto s = src.begin();
  const auto dst_end = dst.end();
  const auto src_end = src.end();
  // The call stands to the left of && so that it runs even after same has turned false; the other
  // way round, later goals would keep their old contents.
  for (; d != dst_end && s != src_end; ++d, ++s)
    if (!flat_same(*d, *s)) same = canon_pair_into(*d, *s) && same;
  // Surplus goals of dst are dropped without changing the result, which speaks of src alone.
  if (d != dst_end) {
    dst.erase(d, dst_end);
  } else {
    for (; s != src_end; ++s) {
      // The new goal is all zero, which is also the template of kind 0. It therefore meets the
      // demand that the target be canonical, and a source of another kind fails the kind test.
      dst.emplace_back();
      same = canon_goal_into(dst.back(), *s) && same;
    }
  }
  return same;
}

}  // namespace

bool canon_list_into(goals::GoalList& dst, const goals::GoalList& src) {
  // The result tells whether src was canonical as it stood. Goals already in dst must be
  // canonical, as an earlier call leaves them, because the shortcuts judge src by comparison with
  // them.
  if (src.empty()) {
    dst.clear();
    return true;
  }
  // One goal each, the most common lists, without the walk's iterators.
  if (!dst.empty() && &dst.front() == &dst.back() && &src.front() == &src.back())
    return canon_pair_into(dst.front(), src.front());
  return canon_walk_into(dst, src);
}

bool canon_goal_into(goals::Goal& d, const goals::Goal& s) {
  // Valid only for a canonical d; otherwise leftovers in d that match s would pass as the proper
  // form.
  if (canon_kept_into(d, s)) return true;
  const FlatCanon& c = FLAT_CANONS[s.kind()];
  if (!c.flat || !s.sub.empty()) {
    // The general path copies s, canonicalizes the copy in place and compares, so s stays
    // unchanged and the answer still describes it.
    d.raw = s.raw;
    if (!d.sub.empty() || !s.sub.empty()) goals_assign(d.sub, s.sub);
    canon_goal(d);
    return d == s;
  }
  if (!PERSON_VERIFY.on()) return canon_flat_into(d, s, c);
  goals::Goal slow = s;
  canon_goal(slow);
  const bool same = canon_flat_into(d, s, c);
  // Checks the answer as well as the record, since a wrong true would let a caller take s for
  // canonical.
  if (same != (slow == s) || !(d == slow))
    base::fatal(base::cat("QZ_PERSON_VERIFY: the one-pass canonical goal of kind ", s.kind(), " differs"));
  return same;
}

void canon_goal_steps(goals::Goal& g) {
  const std::uint8_t k = g.kind();
  const std::uint32_t word = g.ref();
  const std::uint8_t b14 = g.u8(14);
  // The references of the nested goals are noted first, because steps do not carry them and the
  // round trip below rebuilds the list.
  std::vector<std::uint32_t> nested;
  nested.reserve(g.sub.size());
  for (const goals::Goal& n : g.sub) nested.push_back(n.ref());
  // The step is complete before decoding starts, so g can be both source and target.
  goal_from_step_into(step_from_goal(g), g);
  if (word != 0) g.set_ref(word);
  if (k == 9 && b14 != 0) g.set_u8(14, b14);
  // The second bound matters for a kind without nested steps, whose list is gone after the round
  // trip. References are restored one level down, as deep as each_goal_link makes links.
  for (std::size_t i = 0; i < nested.size() && i < g.sub.size(); ++i)
    if (nested[i] != 0) g.sub[i].set_ref(nested[i]);
}

// ---- head questions -------------------------------------------------------------

namespace {

// Where to read a person's head goal: live when it is set, otherwise steps. The pointers are
// borrowed from the world and hold only as long as the object and the cache stay unchanged.
struct HeadSource {
  const goals::GoalList* live = nullptr;  // the valid live entry
  const std::vector<Step>* steps = nullptr;
  const object::Object* obj = nullptr;
};

std::optional<HeadSource> head_source(const world::World& w, object::ObjId id) {
  const auto& o = w.obj(id);
  // Gives nothing both for an object that is no person and for a person without a route;
  // head_kinds tests the class itself to tell them apart.
  if (!is_person_class(o.cls)) return std::nullopt;
  const auto* civ = person_part(o.data);
  if (!civ || !civ->base.route) return std::nullopt;
  HeadSource s;
  s.obj = &o;
  const auto& cache = w.objects.goal_cache();
  if (id < cache.slots.size()) {
    const auto& slot = cache.slots[id];
    // A cached list counts only while its stamp equals the object's current one; a stamp of 0
    // marks a slot without a valid entry. Ids beyond the cache fall back to the stored steps.
    if (slot.stamp != 0 && slot.stamp == w.objects.stamp(id)) s.live = &slot.goals;
  }
  s.steps = &civ->base.route->steps;
  return s;
}

}  // namespace

std::uint32_t head_kinds(const world::World& w, object::ObjId id) {
  // Result: the head's kind in the low byte, 0x100 when it has nested goals, with the first one's
  // kind from bit 16, and 0x200 alone for a person without goals. A kind 6 head whose first nested
  // goal is of kind 2 gives 0x20106. An object that is no person gives 0.
  if (!is_person_class(w.obj(id).cls)) return 0;
  auto src = head_source(w, id);
  if (!src) return 0x200;
  if (src->live) {
    if (src->live->empty()) return 0x200;
    const goals::Goal& h = src->live->front();
    std::uint32_t r = h.kind();
    if (!h.sub.empty()) r |= 0x100u | std::uint32_t{h.sub.front().kind()} << 16;
    return r;
  }
  if (src->steps->empty()) return 0x200;
  const Step& h = src->steps->front();
  // Tested only once the live entry has been ruled out, as the stored steps of a live person may
  // be poisoned.
  if (h.kind == POISON_KIND) poisoned("head_kinds");
  std::uint32_t r = h.kind;
  if (const auto* f = std::get_if<a::F>(&h.args); f && !f->steps.empty())
    r |= 0x100u | std::uint32_t{f->steps.front().kind} << 16;
  return r;
}

std::optional<goals::HeadGoal> head_goal(const world::World& w, object::ObjId id) {
  auto src = head_source(w, id);
  if (!src) return std::nullopt;
  // The kinds with their reference at offset 8. Kinds 12 and 15 keep theirs at 12 and are reported
  // with reference 0.
  auto by_kind = [](std::uint8_t k) { return k == 3 || k == 5 || k == 6 || k == 10 || k == 11 || k == 13; };
  if (src->live) {
    if (src->live->empty()) return std::nullopt;
    const goals::Goal& h = src->live->front();
    return goals::HeadGoal{by_kind(h.kind()) ? h.u32(8) : 0, h.kind(), h.u32(16)};
  }
  if (src->steps->empty()) return std::nullopt;
  const Step& s = src->steps->front();
  if (s.kind == POISON_KIND) poisoned("head_goal");
  // Decoding the step gives the kind and the word at 16, but the reference has to be looked up
  // among the links.
  goals::Goal h = goal_from_step(s);
  std::uint32_t ref = 0;
  if (by_kind(h.kind()))
    for (const Link& l : src->obj->links)
      if (l.field == ROUTE_STEP && l.at == std::array<std::uint32_t, 3>{0, 0, 0}) {
        if (auto t = l.target.to()) ref = *t + 1;
        break;
      }
  return goals::HeadGoal{ref, h.kind(), h.u32(16)};
}

void poisoned(std::string_view reader) {
  // Stops the program; callers count on that and have no path for going on with poisoned steps.
  base::fatal(base::cat("QZ_LIVE_POISON: ", reader,
                        " read the poisoned route steps of a live person (take the live entry or flush)"));
}

}  // namespace sim::world
