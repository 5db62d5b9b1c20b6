// The lot layer as the street plan's TileLayer: each operation forwards to
// the lot layer's own operation.
#include <utility>

#include "sim/city_gen/new_city/lots/calls.hpp"
#include "sim/city_gen/new_city/lots/dispatch.hpp"
#include "sim/city_gen/new_city/lots/finishing.hpp"
#include "sim/city_gen/new_city/lots/frame.hpp"
#include "sim/city_gen/new_city/lots/owners.hpp"
#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

bool StreetTiles::set_type(GameRng& rng, std::int32_t x, std::int32_t y, std::uint32_t requested,
                           std::uint32_t old_kind, std::uint32_t, std::uint8_t look) {
  // The plan's new kind is left unnamed because apply does not receive it; the requested type is
  // passed on as a signed number.
  return apply(*this, rng, x, y, static_cast<std::int32_t>(requested), old_kind, look);
}

// The found flag travels as the number 1 or 0.
void StreetTiles::train(GameRng& rng, bool found, std::int32_t row) { make_train(*this, rng, found ? 1 : 0, row); }

bool StreetTiles::call(GameRng& rng, std::uint32_t routine, std::span<const std::int32_t> args, std::uint32_t count) {
  return builder(*this, rng, routine, args, count);
}

void StreetTiles::lot(GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t code, bool fenced) {
  // The signed code is converted to unsigned, so -1 would arrive as 4294967295.
  lot_tiles(*this, rng, x, y, static_cast<std::uint32_t>(code), fenced);
}

void StreetTiles::no_docks() { remove_docks(*this); }

void StreetTiles::decorate(GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t value, std::uint32_t kind) {
  decorate_lot(*this, rng, x, y, value, kind);
}

void StreetTiles::fences(GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  fence_lines(*this, rng, x, y, w, h);
}

// Reading empties the field: a second call gives nothing until another kind has been stored, so
// the plan must keep the value it gets.
std::optional<std::uint32_t> StreetTiles::drawn_type() { return std::exchange(drawn_kind, std::nullopt); }

// Takes person draws even when no owner settings are set, which keeps the random sequence in step,
// then appends the owner's spot and lot.
void StreetTiles::actor38(GameRng& rng, std::int32_t x, std::int32_t y) { add_actor38(*this, rng, x, y); }

void StreetTiles::close_lot_streets(std::int32_t x, std::int32_t y, bool horizontal) {
  close_streets(*this, x, y, horizontal);
}

std::vector<plan::FinishLook> StreetTiles::finish(GameRng& rng, const plan::CityPlan& plan) {
  // The generator continues from wherever the earlier operations left it, so the finishing depends
  // on their order.
  return finish_city(*this, rng, plan);
}

}  // namespace sim::city_gen::new_city::lots
