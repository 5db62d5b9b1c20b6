#pragma once
// Looks of new buildings and the drawn values of new business owners.
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "sim/economy/new_business/actor_init.hpp"
#include "sim/world/face_slot.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/assets.hpp"

namespace sim::economy::new_business {

// A drawn look: its sprite words with their draw steps, its number and two
// colour values.
struct Look {
  std::vector<std::uint16_t> words;
  std::vector<std::uint8_t> steps;
  std::uint16_t number = 0;
  std::uint16_t colour_1 = 0;
  std::uint16_t colour_2 = 0;
  bool operator==(const Look&) const = default;
};

// Hostility base and range, fear base and range, attitude base.
using OwnerSettings = std::array<std::int32_t, 5>;

// A business placed on a lot: its owner, when one was wanted, and its values.
struct BusinessSetup {
  bool owner = false;
  ActorInit actor;
  std::int32_t price = 0;
  std::uint8_t share = 0;   // 10 to 90
  std::uint8_t second = 0;  // 80 to 120
  bool operator==(const BusinessSetup&) const = default;
};

// A colour value drawn from entries 1 onwards of a colour list; 0 for a
// list without them.
std::uint16_t colour(std::span<const std::uint16_t> list, std::uint32_t draw);

// Fills `out` for the look class at the offset; false when there is no such
// look. Mode 2 draws the mode first.
bool look_generate(const world::assets::AssetViews& views, Look& out, std::uint32_t look_class,
                   std::int32_t kind_offset, std::uint32_t middle, std::uint8_t mode, core::rng::GameRng& rng);

// Draws an owner person; takes its game id from `counter`, which rises.
void actor_init(ActorInit& out, const OwnerSettings& settings, std::span<world::FaceSlot> faces,
                const world::assets::AssetViews& body_tables, std::uint32_t head_flags, std::uint32_t& counter,
                core::rng::GameRng& rng);

// A free face of the group for the sex, marked taken: (column, row).
std::pair<std::uint8_t, std::uint8_t> face_pick(world::FaceSlot& group, std::uint8_t sex, core::rng::GameRng& rng);

// A body code for the face group and sex.
std::uint32_t body_draw(const world::assets::AssetViews& body_tables, std::uint8_t group, std::uint8_t sex,
                        core::rng::GameRng& rng);

// The face group of a draw.
inline constexpr std::array<std::uint8_t, 29> FACE_GROUPS = {0, 0, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 2,
                                                             2, 2, 7, 7, 6, 6, 5, 5, 4, 4, 4, 3, 3, 1};

// The look of class 3 and, unless `without_owner`, an owner for a business
// of `price_base`; the kit's faces and counter are used.
void business_setup(BusinessSetup& out, std::int32_t kind, std::uint32_t middle, std::uint8_t mode,
                    bool without_owner, std::int32_t price_base, const world::assets::AssetViews& views,
                    std::uint32_t head_flags, Look& look, world::assets::PersonKit& kit, core::rng::GameRng& rng);

}  // namespace sim::economy::new_business
