/*
 * Builds a blank truck record, and turns a record into a vehicle standing on the street. new_truck
 * leaves the vehicle at tile -1, -1; place_new_base then overwrites position, flags, course and
 * facing from the start data, the model row and the map. The map is only read, so placing a
 * vehicle here marks no tile.
 */
#include "sim/vehicles/vehicle_start.hpp"

#include <algorithm>
#include <array>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/trig.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"

namespace sim::vehicles::vehicle_start {

namespace {

// bits_158 seed by street kind 0 to 11.
constexpr std::array<std::uint8_t, 12> STREET_BITS = {32, 96, 24, 8, 0, 0, 0, 0, 32, 96, 24, 8};

}  // namespace

formats::save::objects::vehicle::Vehicle new_truck(std::uint8_t kind, std::uint16_t base) {
  formats::save::objects::vehicle::Vehicle v;
  const formats::save::objects::Pos off_map{-1, -1, 48, 48};
  v.junction = 0xFFFFFFFF;
  v.base.sprite = base;
  v.base.pos = off_map;
  v.base.kind = formats::save::objects::vehicle::RoadVehicle::TRUCK;
  v.pos = off_map;
  v.flags = static_cast<std::uint8_t>((kind & 15) * 2);
  v.depth = 12;
  return v;
}

void place_new_base(formats::save::objects::vehicle::Vehicle& v, const world::map::Map& map,
                    const core::trig::Tables& tables, std::span<const std::uint8_t> spec, const VehicleStart& start,
                    std::uint32_t number, std::size_t doors) {
  // Bytes 0, 4 and 7 of the row are read below, so a shorter row stops the program here.
  if (spec.size() < 8) base::fatal(base::cat("vehicle model row of ", spec.size(), " bytes"));
  const std::int32_t x = start.x, y = start.y;
  const std::uint8_t h = start.heading;
  const world::map::Tile* t = map.tile(x, y);
  const std::uint8_t s = t ? t->street_kind : 0;
  // A missing tile counts as street kind 0, and a kind past the table gives 0. Kind 1 gives 96,
  // which ends as (96 >> 4) & 6 = 6 in bits_158; kind 2 gives 24, whose bits 3 and 4 pass
  // unchanged.
  const std::uint8_t e = s < STREET_BITS.size() ? STREET_BITS[s] : 0;

  v.motion[0] = spec[4];
  v.motion[2] = h;
  v.course[7] = number;
  const formats::save::objects::Pos at{start.x, start.y, start.sx, start.sy};
  v.base.pos = at;
  v.pos = at;
  v.list_a.assign(doors, 0xFF);
  v.list_b.assign(doors, 0);
  v.f_24 = 0;
  v.motion[1] = 4;
  v.motion[8] = 4;
  v.drive_plan = formats::save::objects::vehicle::DrivePlan{};
  v.bits_140 = 0;
  v.depth = 12;
  v.junction = 0xFFFFFFFF;
  v.bits_158 = static_cast<std::uint8_t>(((e >> 4) & 6) | (e & 0x18));

  bool block_flag = false;
  if (x >= 0 && y >= 0 && world::block_of(x) < map.width && world::block_of(y) < map.height) {
    const std::size_t b = static_cast<std::size_t>(world::block_of(y)) * static_cast<std::size_t>(map.width) + static_cast<std::size_t>(world::block_of(x));
    if (b < map.blocks.size()) {
      const std::uint32_t k = map.blocks[b].block_type;
      block_flag = k >= 34 && k <= 37;
    }
  }
  v.flags = static_cast<std::uint8_t>((block_flag ? 0x80 : 0) | ((start.nibble & 0xF) << 1));
  v.state_bits = start.state_bits;

  // The motion words of the heading.
  const std::uint32_t w = static_cast<std::uint32_t>(h) << (spec[7] & 31);
  // w is the heading on a circle of 256: heading 5 with shift 4 gives 80. Then a and b are both 1
  // and c is 16, so d is 0x10000 and en is tan[16].
  const std::int32_t a = (w > 64 && w < 192) ? 1 : (w == 64 || w == 192) ? 0 : -1;
  const std::int32_t b = (w > 0 && w < 128) ? 1 : (w == 0 || w == 128) ? 0 : -1;
  const std::uint32_t c = w & 31;
  const auto& tan = tables.tangents;
  std::int32_t d = 0, en = 0;
  if (w >= 32 && w <= 95) {
    d = 0x10000;
    en = w < 64 ? tan[32 - c] : tan[c];
  } else if (w < 160 || w > 223) {
    en = 0x10000;
    d = (w < 32 || (w >= 128 && w < 224)) ? tan[c] : tan[32 - c];
  } else {
    d = 0x10000;
    en = w < 192 ? tan[32 - c] : tan[c];
  }
  // Seven words fill course[0] to course[6], which leaves the vehicle number in course[7] alone.
  const std::array<std::int32_t, 7> words = {d, en, b, a, 0, d < en ? b : a, 0};
  for (std::size_t i = 0; i < words.size(); ++i) v.course[i] = static_cast<std::uint32_t>(words[i]);

  // At least 1, so the modulo cannot divide by zero. With spec[0] = 16 and heading 5 the pair is 5
  // and 13.
  const std::uint8_t m = std::max<std::uint8_t>(spec[0], 1);
  v.base.heading = static_cast<std::uint8_t>(h % m);
  v.base.back_heading = static_cast<std::uint8_t>((spec[0] / 2 + h % m) % m);
  v.base.frame = 0;
  if (start.truck != 0) {
    v.motion[1] = 3;
    v.motion[8] = 3;
  }
}

}  // namespace sim::vehicles::vehicle_start
