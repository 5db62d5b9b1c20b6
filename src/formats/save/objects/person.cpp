/*
 * Converts routes, steps, actor bits, lieutenants, tagged gang persons and goal trees between
 * stored bytes and records. A value read early decides what follows it: a step's kind picks its
 * argument type, a tag picks a person's type and a count sets the length of a list. Readers and
 * writers must therefore keep the same field order. Steps and tree nodes can hold others of their
 * own type, so their readers recurse through nested. An error returns at once and can leave the
 * target record partly filled.
 */
#include "formats/save/objects/person.hpp"

#include <algorithm>

namespace formats::save::objects {

using namespace person;

// ---- routes and steps -------------------------------------------------------

namespace person {

// Gives an empty argument record of the right type for a step kind, which the step reader then
// fills. Several kinds share a type: 1, 12 and 15 use A, 4 and 14 use D.
StepArgs args_for_kind(std::uint8_t kind) {
  switch (kind) {
    case 1:
    case 12:
    case 15:
      return args::A{};
    case 2:
      return args::B{};
    case 3:
      return args::C{};
    case 4:
    case 14:
      return args::D{};
    case 5:
      return args::E{};
    case 6:
      return args::F{};
    case 7:
      return args::G{};
    case 8:
      return args::H{};
    case 9:
      return args::I{};
    case 10:
      return args::J{};
    case 11:
      return args::K{};
    case 13:
      return args::M{};
    // An unlisted kind, such as 0 or 16, is not an error; the step simply gets None as its
    // arguments.
    default:
      return args::None{};
  }
}

Result<std::vector<Step>> steps(Cur& c) {
  // The count is signed, so zero or a negative value gives an empty list: bytes FF FF read as -1
  // and the loop never runs.
  TRY(auto n, c.i16());
  std::vector<Step> out;
  for (std::int16_t i = 0; i < n; ++i) {
    TRY(auto s, rd<Step>(c));
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace person

void write::steps(std::span<const Step> s, Out& out) {
  write::put_i16(out, static_cast<std::int16_t>(s.size()));
  for (const auto& x : s) write_to(x, out);
}

Result<void> Codec<Step>::read(Cur& c, Step& s) {
  TRY(s.kind, c.u8());
  // Must come before the visit, which reads into whichever alternative is held at that moment.
  s.args = args_for_kind(s.kind);
  TRY_VOID(std::visit([&](auto& a) { return read_into(c, a); }, s.args));
  TRY(s.sub_step, c.u8());
  return {};
}

// The kind byte and the arguments are written independently. Code that changes kind must also
// replace args, for instance through args_for_kind, or the step will be read back with the wrong
// argument type.
void Codec<Step>::write(const Step& s, Out& out) {
  write::put_u8(out, s.kind);
  std::visit([&](const auto& a) { write_to(a, out); }, s.args);
  write::put_u8(out, s.sub_step);
}

void Codec<Step>::debug(const Step& s, std::string& out) {
  out += base::cat("Step { kind: ", static_cast<int>(s.kind), ", args: ");
  std::visit([&](const auto& a) { debug_to(a, out); }, s.args);
  out += base::cat(", f_4: ", static_cast<int>(s.sub_step), " }");
}

Result<void> Codec<args::F>::read(Cur& c, args::F& f) {
  TRY_VOID(read_fields(c, f.bits_18, f.f_1c, f.pos));
  // A step of kind 6 carries a step list of its own, which may again contain kind 6, so this read
  // can recurse to a depth set by the data.
  TRY(f.steps, nested(c, [&] { return person::steps(c); }));
  return {};
}

void Codec<args::F>::write(const args::F& f, Out& out) {
  write_fields(out, f.bits_18, f.f_1c, f.pos);
  write::steps(f.steps, out);
}

void Codec<args::F>::debug(const args::F& f, std::string& out) { debug_fields(f, out); }

Result<void> Codec<Route>::read(Cur& c, Route& r) {
  TRY_VOID(read_into(c, r.head));
  TRY(r.steps, person::steps(c));
  return {};
}

void Codec<Route>::write(const Route& r, Out& out) {
  write_to(r.head, out);
  write::steps(r.steps, out);
}

void Codec<Route>::debug(const Route& r, std::string& out) { debug_fields(r, out); }

// ---- actor bits ---------------------------------------------------------------

Result<void> Codec<ActorBits>::read(Cur& c, ActorBits& b) {
  // No length is stored; the layout alone fixes how many bytes are taken.
  TRY(auto bytes, c.take(c.layout().scenario() ? ActorBits::SCENARIO_LEN : ActorBits::SAVE_LEN));
  b.v.assign(bytes.begin(), bytes.end());
  return {};
}

void Codec<ActorBits>::write(const ActorBits& b, Out& out) {
  std::span<const std::uint8_t> v = b.v;
  // The number of bytes held shows which layout they came from, so a record read from a save can
  // be written as a scenario and the other way round.
  if (out.layout.scenario() && v.size() == ActorBits::SAVE_LEN) {
    // Byte 10 has no place in the scenario layout.
    write::put_bytes(out, v.first(10));
    write::put_bytes(out, v.subspan(11));
  } else if (!out.layout.scenario() && v.size() == ActorBits::SCENARIO_LEN) {
    // Bytes 0 to 9 stay in place, a zero fills the gap at 10, and the former byte 10 moves to 11.
    write::put_bytes(out, v.first(10));
    write::put_u8(out, 0);
    write::put_bytes(out, v.subspan(10));
  } else {
    // The held length already fits the target layout, or is neither of the two known lengths; the
    // bytes go out as they are.
    write::put_bytes(out, v);
  }
}

void Codec<ActorBits>::debug(const ActorBits& b, std::string& out) {
  out += "ActorBits(";
  debug_to(b.v, out);
  out += ')';
}

// ---- lieutenant ---------------------------------------------------------------

Result<void> Codec<Type1F>::read(Cur& c, Type1F& l) {
  // The slot count is stored ahead of week_hour and the slots behind it, so the count is kept in n
  // until the loop.
  TRY_VOID(read_into(c, l.base));
  TRY(auto count, c.u32());
  auto n = static_cast<std::int32_t>(count);
  TRY_VOID(read_into(c, l.week_hour));
  // The count only bounds the loop: slots are at least 107 bytes, so a
  // corrupt count fails at the first slot that runs past the end.
  l.slots.clear();
  for (std::int32_t i = 0; i < n; ++i) {
    TRY(auto s, rd<Type1FSlot>(c));
    l.slots.push_back(std::move(s));
  }
  // Zero and negative counts both leave slots empty; this flag keeps them apart so that a stored
  // -1 is written as -1 again and not as 0.
  l.slots_none = n < 0;
  // This list must match the one in write, entry by entry. Many neighbours share a type, so a swap
  // on one side would go unnoticed and mix up their values.
  return read_fields(c, l.rescheduled, l.reschedule_asked, l.load, l.stock_weapon10, l.stock_weapon9, l.stock_weapon2, l.stock_weapon1, l.stock_weapon3, l.stock_explosives, l.bombs_counted,
                        l.money_own, l.grid, l.blob, l.plans_a, l.plans_b, l.hoods_a, l.hoods_b, l.type1c, l.vehicles,
                        l.legal_takings, l.illegal_takings, l.g_79be28);
}

void Codec<Type1F>::write(const Type1F& l, Out& out) {
  write_to(l.base, out);
  // The flag counts only while slots is empty: once three slots are added, 3 is written even if
  // slots_none is still set.
  write::put_i32(out, l.slots.empty() && l.slots_none ? -1 : static_cast<std::int32_t>(l.slots.size()));
  write_to(l.week_hour, out);
  for (const auto& s : l.slots) write_to(s, out);
  write_fields(out, l.rescheduled, l.reschedule_asked, l.load, l.stock_weapon10, l.stock_weapon9, l.stock_weapon2, l.stock_weapon1, l.stock_weapon3, l.stock_explosives, l.bombs_counted,
                  l.money_own, l.grid, l.blob, l.plans_a, l.plans_b, l.hoods_a, l.hoods_b, l.type1c, l.vehicles, l.legal_takings,
                  l.illegal_takings, l.g_79be28);
}

void Codec<Type1F>::debug(const Type1F& l, std::string& out) { debug_fields(l, out); }

// ---- tagged gang persons --------------------------------------------------------

namespace {
template <class T>
Result<AnyHood> boxed(Cur& c) {
  TRY(auto r, rd<T>(c));
  return AnyHood(std::move(r));
}
}  // namespace

// Reads a tag byte and then the person it names. Callers pass the tags allowed at their place, and
// any other tag fails before its record is touched.
Result<AnyHood> AnyHood::rd_of(Cur& c, std::span<const std::uint8_t> accepted) {
  TRY(auto kind, c.u8());
  if (std::find(accepted.begin(), accepted.end(), kind) == accepted.end())
    return std::unexpected(bad(c, "hood type", kind));
  switch (kind) {
    case T1A:
      return boxed<Type1A>(c);
    case T1B:
      return boxed<Type1B>(c);
    case T1C:
      return boxed<Type1C>(c);
    case T1D:
      return boxed<Hood>(c);
    // Reached for the Type1F tag, as the check above has turned away what is not accepted. An
    // accepted list must hold no tag beyond the five kinds, or it would be read as a Type1F here.
    default:
      return boxed<Type1F>(c);
  }
}

Result<void> Codec<AnyHood>::read(Cur& c, AnyHood& h) {
  TRY(h, AnyHood::rd_of(c, AnyHood::ALL));
  return {};
}

void Codec<AnyHood>::write(const AnyHood& h, Out& out) {
  write::put_u8(out, h.kind());
  std::visit([&](const auto& b) { write_to(b, out); }, h.v);
}

void Codec<AnyHood>::debug(const AnyHood& h, std::string& out) {
  // Indexed by the variant's index, so the names must keep the order of its alternatives.
  static constexpr const char* names[] = {"T1A(", "T1B(", "T1C(", "T1D(", "T1F("};
  out += names[h.v.index()];
  std::visit([&](const auto& b) { debug_to(b, out); }, h.v);
  out += ')';
}

// ---- goal tree ------------------------------------------------------------------

Result<void> Codec<TreeNode>::read(Cur& c, TreeNode& n) {
  // Nodes are stored parent first: head, child count, then each child with its whole subtree. A
  // root with children a and b, where a has a child x, is stored as root 2, a 1, x 0, b 0.
  TRY_VOID(read_into(c, n.head));
  TRY(auto count, c.u8());
  n.children.clear();
  return nested(c, [&]() -> Result<void> {
    // The count is one byte, so a node has at most 255 children; a count of 0 marks a leaf and
    // ends the recursion.
    for (unsigned i = 0; i < count; ++i) {
      TRY(auto child, rd<TreeNode>(c));
      n.children.push_back(std::move(child));
    }
    return {};
  });
}

void Codec<TreeNode>::write(const TreeNode& n, Out& out) {
  write_to(n.head, out);
  write::put_u8(out, static_cast<std::uint8_t>(n.children.size()));
  for (const auto& child : n.children) write_to(child, out);
}

void Codec<TreeNode>::debug(const TreeNode& n, std::string& out) { debug_fields(n, out); }

}  // namespace formats::save::objects
