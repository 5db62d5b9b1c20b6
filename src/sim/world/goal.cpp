/*
 * Supplies the default record of a goal kind, the place of its object reference and the reduced
 * copy that another person takes over. Goal::make copies from a table of 256 templates that is
 * built on first use and read-only afterwards. Reference access goes through ref_offset, so a kind
 * without a reference reads 0 and ignores writes. A field that would run past the 40 bytes ends in
 * past_end, which stops the program.
 */
#include "sim/world/goal.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"

namespace sim::world::goals {

namespace {

// Records start zeroed with the kind in byte 5, so a kind without a line of its own below still
// gets a default that carries its kind.
std::array<Raw, 256> build_templates() {
  std::array<Raw, 256> t{};
  for (std::size_t k = 0; k < t.size(); ++k) t[k][5] = static_cast<std::uint8_t>(k);
  auto u16 = [](Raw& r, std::size_t at, std::uint16_t v) {
    r[at] = static_cast<std::uint8_t>(v);
    r[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  // kind 2: target position (-1, -1, 48, 48) at 10
  u16(t[2], 10, 0xFFFF), u16(t[2], 12, 0xFFFF), t[2][14] = 0x30, t[2][15] = 0x30;
  // kind 3: position at 14
  t[3][14] = 0xFF, t[3][15] = 0xFF, u16(t[3], 16, 0xFFFF), t[3][18] = 0x30, t[3][19] = 0x30;
  // kind 6: position at 16, byte 24 = 25
  u16(t[6], 16, 0xFFFF), t[6][18] = 0xFF, t[6][19] = 0xFF, t[6][20] = 0x30, t[6][21] = 0x30, t[6][24] = 25;
  // kind 7: search argument 16
  t[7][8] = 16;
  // kind 8: target position at 8
  u16(t[8], 8, 0xFFFF), u16(t[8], 10, 0xFFFF), u16(t[8], 12, 0x3030);
  // kind 10: byte 12 = 1, position at 16
  t[10][12] = 1, u16(t[10], 16, 0xFFFF), t[10][18] = 0xFF, t[10][19] = 0xFF, t[10][20] = 0x30, t[10][21] = 0x30;
  // kind 13: state 6, combat word 0x3C00
  t[13][12] = 6, u16(t[13], 16, 0x3C00);
  return t;
}

}  // namespace

std::optional<std::size_t> ref_offset(std::uint8_t k) {
  switch (k) {
    case 3: case 5: case 6: case 10: case 11: case 13:
      return 8;
    case 12: case 15:
      return 12;
    default:
      return std::nullopt;
  }
}

const std::array<Raw, 256>& goal_template::T() {
  // Local to the function, so the first caller builds the table, even one that runs while
  // constants at file scope are still being set up.
  static const std::array<Raw, 256> table = build_templates();
  return table;
}

Goal Goal::make(std::uint8_t k) {
  Goal g;
  g.raw = goal_template::T()[k];
  return g;
}

void Goal::past_end(std::size_t at, std::size_t width) {
  base::fatal(base::cat("goal record: field at ", at, " of ", width, " bytes ends past byte ", GOAL_BYTES - 1));
}

std::uint32_t Goal::ref() const {
  auto at = ref_offset(kind());
  return at ? u32(*at) : 0;
}
void Goal::set_ref(std::uint32_t r) {
  if (auto at = ref_offset(kind())) set_u32(*at, r);
}

Goal Goal::order_copy() const {
  Goal g;
  g.raw[4] = raw[4];
  g.raw[5] = raw[5];
  // Bytes 10 to 15 start as the unset position (-1, -1, 48, 48) and the kind's copies then
  // overwrite part of it: kind 7 leaves it whole, kind 5 leaves just byte 15.
  std::fill(g.raw.begin() + 10, g.raw.begin() + 14, 0xFF);
  g.raw[14] = g.raw[15] = 0x30;
  auto copy = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i <= to; ++i) g.raw[i] = raw[i];
  };
  switch (kind()) {
    case 1: case 4: case 14: copy(8, 10); break;
    case 2: case 13: copy(8, 17); break;
    case 3: copy(8, 19); break;
    case 5: copy(8, 14); break;
    case 6:
      copy(8, 11);
      std::fill(g.raw.begin() + 12, g.raw.begin() + 16, 0);
      copy(16, 21);
      g.set_u32(24, u32(24) & 0x7F);
      copy(28, 28);
      for (const Goal& s : sub) g.sub.push_back(s.order_copy());
      break;
    case 7: copy(8, 9); break;
    case 8: copy(8, 16); break;
    case 9: copy(12, 13); break;
    case 10: copy(8, 14), copy(16, 22); break;
    case 11: copy(8, 15); break;
    case 12: case 15: copy(8, 10), copy(12, 15); break;
    default: break;
  }
  return g;
}

GoalList& drive_list(GoalList& list) {
  // Looks one level down and no further; a compound head with an empty nested list gives that
  // empty list.
  if (!list.empty() && list.front().kind() == goals::kind::COMPOUND) return list.front().sub;
  return list;
}
const GoalList& drive_list(const GoalList& list) {
  if (!list.empty() && list.front().kind() == goals::kind::COMPOUND) return list.front().sub;
  return list;
}

}  // namespace sim::world::goals
