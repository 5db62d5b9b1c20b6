#pragma once
// A test bed for the new city's lot layer: look tables with variant items
// for every look class the lot builders ask for, an economics table shaped
// like the played game's (business range 0..111 with its three-cell,
// eight-cell and landmark rows, industry 112..150, the class-6, small-lot,
// shop, municipal and house rows after them), owner settings and faces;
// and the four plan steps run against the real lot layer.
#include <cstdint>
#include <expected>
#include <memory>
#include <vector>

#include "formats/tables/economics.hpp"
#include "sim/city_gen/new_city/build.hpp"
#include "sim/city_gen/new_city/lots/street_tiles.hpp"
#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/face_slot.hpp"

namespace synth::lot_bed {

namespace lots = sim::city_gen::new_city::lots;
namespace plan = sim::city_gen::new_city::plan;

sim::world::assets::GameAssets assets();
formats::tables::economics::Economics economics();
lots::OwnerInitArgs owner_args();
std::vector<sim::world::FaceSlot> faces();

// The bed's look tables and their views, kept in one place the lot layer
// can point into.
struct Bed {
  sim::world::assets::GameAssets assets;
  sim::world::assets::AssetViews views;
  Bed();
  Bed(const Bed&) = delete;
  Bed& operator=(const Bed&) = delete;
};

// A lot layer of the plan's size with the bed's economics and owners.
lots::StreetTiles tiles(const Bed& bed, std::int32_t width, std::int32_t height);

struct LotRun {
  std::unique_ptr<Bed> bed;
  plan::CityPlan plan;
  plan::GameRng rng;
  lots::StreetTiles layer;
};
// The plan of the seed and size taken through the four steps over the real
// lot layer.
std::expected<LotRun, sim::city_gen::new_city::build::BuildError> run_lots(std::uint32_t seed, std::int32_t width,
                                                                             std::int32_t height);

}  // namespace synth::lot_bed
