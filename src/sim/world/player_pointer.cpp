/*
 * Maps byte offsets in a flat player record onto the separate fields of a Gang, so that code
 * holding raw addresses can read and write them. The word functions go byte by byte through the
 * single-byte ones, which look the offset up in one range table that also says whether the field
 * may be written. Offsets with no field behind them read as zero through the address-based
 * functions and swallow writes. The last two functions work on the world instead and tell whose
 * gang the player pointer stands for.
 */
#include "sim/world/player_pointer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <type_traits>

#include "formats/save/objects/gang.hpp"
#include "sim/world/world.hpp"

namespace sim::world::player_pointer {

namespace rec = formats::save::objects::person;

namespace {

enum Access : std::uint8_t { NONE = 0, READ = 1, WRITE = 2, BOTH = READ | WRITE };

// The byte of the field that holds player-record offset `offset`, with how
// it may be reached; null when none holds it.
template <class G, class B = std::conditional_t<std::is_const_v<G>, const std::uint8_t, std::uint8_t>>
std::pair<B*, Access> place(G& g, std::uint32_t offset) {
  // Both ends are inclusive, so a four-byte field at 0x514 ends at 0x517.
  struct Range {
    std::uint32_t first, last;
    B* bytes;
    Access access;
  };
  // B is const when G is, so a read through a const gang cannot yield a writable pointer.
  auto bytes = [](auto& field) { return reinterpret_cast<B*>(&field); };
  const std::array<Range, 27> ranges = {{
      {0x490, 0x493, g.f_490.v.data(), BOTH},
      {0x4B4, 0x4BA, g.personality.data(), BOTH},
      {0x4BB, 0x4BE, g.stance.v.data(), BOTH},
      {0x4BF, 0x4C2, g.diplomacy_offer.v.data(), BOTH},
      {0x4C3, 0x4C6, g.last_stance.v.data(), BOTH},
      {0x4C7, 0x4CA, g.stance_weight.v.data(), BOTH},
      {0x4CB, 0x4CB, &g.running_for_mayor, BOTH},
      {0x4CC, 0x4CC, &g.won_election, BOTH},
      {0x4CD, 0x4CD, &g.out_of_game, BOTH},
      {0x4D0, 0x4D3, bytes(g.f_4d0), BOTH},
      {0x4D4, 0x4D7, bytes(g.record_blocks), BOTH},
      {0x4D8, 0x4DB, bytes(g.record_size), BOTH},
      {0x4DC, 0x4DF, bytes(g.record_net_worth), BOTH},
      {0x4E0, 0x4E3, bytes(g.record_income), BOTH},
      {0x4E8, 0x4EB, bytes(g.lawyer_weeks), BOTH},
      {0x4EC, 0x4EF, bytes(g.milestones), BOTH},
      {0x4F0, 0x4F3, bytes(g.legal_income), READ},
      {0x4F4, 0x4F7, bytes(g.illegal_income), READ},
      {0x4F8, 0x4FB, bytes(g.other_income), READ},
      {0x4FC, 0x4FF, bytes(g.wages), READ},
      {0x500, 0x503, bytes(g.f_500), READ},
      {0x504, 0x507, bytes(g.f_504), READ},
      {0x508, 0x50B, bytes(g.f_508), READ},
      {0x50C, 0x50F, bytes(g.tax), READ},
      {0x510, 0x513, bytes(g.tax_paid), READ},
      {0x514, 0x517, bytes(g.cash), BOTH},
      {0x518, 0x51B, bytes(g.allowance), READ},
  }};
  for (const auto& r : ranges)
    if (offset >= r.first && offset <= r.last) return {r.bytes + (offset - r.first), r.access};
  return {nullptr, NONE};
}

// Multi-byte fields are exposed in memory order while the word functions put the lowest byte
// first; another byte order would reverse every number.
static_assert(std::endian::native == std::endian::little, "the player record's words are little-endian");

}  // namespace

std::optional<std::uint8_t> read_byte(const rec::Gang& g, std::uint32_t offset) {
  // The pairs have no byte form here: an empty list reads as zeros, a filled one as unreadable.
  if (offset >= 0x494 && offset <= 0x4A3) return g.pairs.empty() ? std::optional<std::uint8_t>(0) : std::nullopt;
  if (offset >= 0x4E4 && offset <= 0x4E7) return 0;
  const auto [b, access] = place(g, offset);
  if (!b || !(access & READ)) return std::nullopt;
  return *b;
}

void write_byte(rec::Gang& g, std::uint32_t offset, std::uint8_t value) {
  const auto [b, access] = place(g, offset);
  // A write to a read-only field or a gap is dropped without a signal to the caller.
  if (b && (access & WRITE)) *b = value;
}

std::uint8_t read_u8(const rec::Gang& g, std::uint32_t base, std::uint32_t address) {
  // An address below the base wraps to a huge offset, which matches no range and gives 0.
  return read_byte(g, address - base).value_or(0);
}

std::uint32_t read_u32(const rec::Gang& g, std::uint32_t base, std::uint32_t address) {
  std::uint32_t v = 0;
  for (std::uint32_t k = 0; k < 4; ++k) v |= std::uint32_t{read_u8(g, base, address + k)} << (8 * k);
  return v;
}

void write_u32(rec::Gang& g, std::uint32_t base, std::uint32_t address, std::uint32_t value) {
  // Each byte is placed on its own, so a word may span fields: at offset 0x4CB it sets the three
  // one-byte flags and loses its top byte at 0x4CE.
  for (std::uint32_t k = 0; k < 4; ++k) write_byte(g, address + k - base, static_cast<std::uint8_t>(value >> (8 * k)));
}

bool displaced(const world::World& w) { return w.player_pointer.mode == 1 && w.player_pointer.offset != SOUND_OFFSET; }

std::optional<world::object::ObjId> local_gang(const world::World& w) {
  if (displaced(w) || w.gang_slots.empty()) return std::nullopt;
  // A player number past the end falls back to the last gang: 9 with four gangs gives slot 3.
  const std::size_t slot = std::min<std::size_t>(w.player_gang, w.gang_count() - 1);
  return w.gang_slots[slot].gang;
}

}  // namespace sim::world::player_pointer
