#pragma once
// The police force's size against its target, and the new policemen who
// make up the difference.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "formats/save/objects/police.hpp"
#include "sim/city_gen/new_city/steps.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::law::police_week {

// More policemen are never made in one week.
inline constexpr std::int32_t NEW_POLICEMEN_CAP = 4096;
inline constexpr std::string_view NOTE_CAPPED = "new policemen capped at 4096";

// The target force: `base` times blocks / 1280 on cities of 2560 blocks or
// more, saturating.
std::int32_t force_target(std::uint32_t width, std::uint32_t height, std::int32_t base);

// The chief, the free policemen, and each squad with its members.
std::int32_t force_size(const world::World& w);

// Makes the policemen the force lacks, at the station, in the free list;
// false (nothing changed) without a police object of class 21, a policeman
// to copy, the person kit or the game assets.
bool new_policemen(world::World& w);

// A new policeman's record: the template with the drawn values, at the
// station, with a fresh route taking one order serial. `shift` (0 or 1)
// moves the last two flag bytes one place on.
formats::save::objects::person::Type11 build_policeman(const formats::save::objects::person::Type11& templ,
                                                       const city_gen::new_city::steps::PolicemanInit& person,
                                                       const formats::save::objects::Pos& station,
                                                       std::uint8_t street_kind, std::int32_t attitude_base,
                                                       std::uint16_t& serial, std::uint8_t shift);

// A squad member or detective made a free policeman again: the record reset,
// the old object's links but target and case, the old object retired,
// the new one listed at its position (and set to `at` when a map is given).
world::object::ObjId policeman_from(world::World& w, world::object::ObjId police, world::object::ObjId old,
                                    formats::save::objects::person::Type11 record, const world::map::Map* map,
                                    const formats::save::objects::Pos& at);

// The index of the first 12-byte entry whose first byte is 0 and whose
// 32-bit value at byte 8 is `id`; -1 when none.
std::int64_t created_rank(std::span<const std::array<std::uint8_t, 12>> entries, std::uint32_t id);

}  // namespace sim::law::police_week
