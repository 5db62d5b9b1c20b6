#pragma once
// The computer gangs' view of the city's economy for one gang: the legal
// and illegal business types as their property goals rank them.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/core/rng.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::econ {

// One legal business type.
struct LegalRecord {
  std::int32_t price = 0;
  std::int32_t num = 0;
  std::int32_t den = 0;
  std::uint8_t front = 0;  // 1: the type can take a set-up
  std::uint8_t rank = 0;
  bool marked = false;     // the gang's pair of its per-gang table is set
  bool operator==(const LegalRecord&) const = default;
};

// One illegal business type.
struct IllegalEntry {
  std::uint32_t value = 0;
  std::uint8_t rank = 0;
  bool marked = false;
  bool operator==(const IllegalEntry&) const = default;
};

using SuitRow = std::array<std::uint8_t, 15>;

struct Econ {
  std::vector<LegalRecord> legal;
  std::vector<SuitRow> suit_rows;  // per legal type: which illegal types it can host
  std::array<IllegalEntry, 10> illegal{};
  std::int32_t base = 0;
  std::uint8_t adjust = 0;

  // Whether legal type r can host illegal type t (column t mod 15); 0 when
  // r has no row.
  std::uint8_t suit(std::uint32_t r, std::uint32_t t) const;
  // The rank less the adjustment of a marked type; 0 for a type without a
  // record.
  std::int32_t adjusted_rank(std::uint32_t type) const;
};

// The economy as the gang in the slot sees it (its per-gang flags those of
// slot 3 at most); stops for a slot without a gang.
Econ econ_of(const world::World& world, std::uint32_t slot);

// The order of legal types for the set-up sort: 1 puts `type` before the
// pivot, -1 after it. Type 139 first; then a num / den ratio of at least 1
// (compared exactly: 0 / 0 counts as at least 1, x / 0 as above 1 for
// x > 0); then types that host some illegal business; then the higher
// adjusted rank, ties going before the pivot.
std::int32_t legal_type_cmp(const Econ& econ, std::uint32_t pivot, std::uint32_t type);

// Byte 8 of illegal business record e; past the records, the byte that the
// played game reads there from the data behind them (0 where that data is
// missing).
std::uint8_t illegal_b49(const world::World& world, std::uint32_t e);

// The legal type to set up for illegal type t on land L within the budget:
// the hosting types sorted by legal_type_cmp, the first affordable one,
// else the last; 150 when no type hosts t.
std::uint8_t set_up_type(const Econ& econ, std::uint32_t t, std::int32_t land, std::int32_t budget,
                         core::rng::GameRng& rng);

// The price of the building on tile (x, y); valuing a legal business
// rewrites its trend word, as the net worth does.
std::int32_t tile_value(world::World& world, std::int32_t x, std::int32_t y);

// The price of setting up a business of the kind (2 illegal, 3 legal, 6, 7,
// 9) and subtype on tile (x, y); none for another kind.
std::optional<std::int32_t> setup_price(world::World& world, std::int32_t x, std::int32_t y, std::uint8_t kind,
                                        std::uint8_t subtype);

// A graded place of the property goals: grade 0 (unusable) to 4, its spot
// and the centre of its block.
struct GradedPlace {
  std::uint8_t grade = 0;
  std::int16_t x = 0, y = 0;
  std::int16_t centre_x = 0, centre_y = 0;
};

struct PlacePrice {
  std::int32_t price = -1;  // -1: no price
  std::uint8_t status = 0;  // 0 priced, 1 the conversion of the gang's own business, 2 not priced
  std::int32_t extra = 0;
  std::int16_t x = 0, y = 0;     // the order's target
  std::uint8_t order_type = 0;   // 6 buy premises, 9 set up a business
  std::uint8_t setup_kind = 0;   // 0, 2 or 3
  std::uint8_t business = 0;
  bool convert = false;
  bool operator==(const PlacePrice&) const = default;
};

// What the goal pays for the place in the pass for illegal type t within
// the budget; a set-up (grade 3) draws its legal type from the world's
// generator. With no hosting legal type the extra is 0. Premises to buy
// that the buyer's gang or a gang of slots 0 to 3 holds are not priced
// (status 2).
PlacePrice price_place(world::World& world, const Econ& econ, const GradedPlace& place, std::uint32_t pass,
                       std::uint8_t t, std::int32_t budget, std::uint32_t buyer);

}  // namespace sim::ai::econ
