/*
 * Keeps the train in the train step's state while the city is generated and turns it into saved
 * records at the end. ctor draws the variants and runs one re-entry, reenter repeats that step,
 * and set_row places the stops from the direction and carriage offset the state then holds. The
 * sequence of draws is part of the result, as all of them share one generator.
 */
#include "sim/city_gen/new_city/train.hpp"

#include "sim/vehicles/vehicle_start.hpp"

namespace sim::city_gen::new_city::train {

namespace {

namespace vt = vehicles::train;

// Fine units of a block row.
constexpr std::int32_t ROW_FINE = 480;

// counter is a copy, so the ids taken here do not advance the caller's value; the caller has to
// move its own counter on.
void reenter_state(NewTrain& t, core::rng::GameRng& rng, std::uint32_t counter) {
  vt::Context ctx;
  ctx.next_game_id = &counter;
  vt::train_reenter(t.engine, t.carriages, 1, ctx, rng);
}

std::uint8_t table_byte(std::span<const std::uint8_t> table, std::size_t i) { return i < table.size() ? table[i] : 0; }

}  // namespace

// Drawn variants are multiples of 8 up to 120, so only bits 3 to 6 matter for them: 40 gives 5 <<
// 1 = 10.
std::uint8_t variant_byte(std::uint32_t v) {
  return static_cast<std::uint8_t>((v >> 7 & 1) | ((v >> 3 & 0xF) << 1) | (v >> 2 & 1) << 5 | (v >> 1 & 1) << 6 |
                                   (v & 1) << 7);
}

NewTrain ctor(core::rng::GameRng& rng, std::int32_t present, std::int32_t row, std::uint32_t counter) {
  NewTrain t;
  t.engine_variant = (rng.next() & 15) * 8;
  for (auto& v : t.carriage_variants) v = (rng.next() & 15) * 8;
  // The saved flag byte carries the variant; the train step reads it back
  // as its flags.
  t.engine.flags = vt::decode_spark(variant_byte(t.engine_variant));
  for (std::size_t k = 0; k < 4; ++k) t.carriages[k].flags = vt::decode_spark(variant_byte(t.carriage_variants[k]));
  t.engine.countdown = 100;
  t.engine.accelerate_timer = 0x3C;
  t.engine.brake_timer = 0x3C;
  reenter_state(t, rng, counter);
  (void)rng.next();
  // Set after the re-entry, so these values replace whatever it left in the fields.
  t.engine.stop_a = t.engine.stop_b = 0;
  t.engine.station_row = 0;
  t.engine.direction = 0;
  t.engine.speed = 0;
  t.engine.state = 0;
  t.engine.carriages = 0;
  if (present == 1) {
    // This draw happens only for a present train. Row 2 and a draw of 37 give stop_a = 960 + 1360
    // + 5 = 2325 and stop_b = 1704.
    const std::uint32_t d = rng.next();
    t.engine.stop_a = ROW_FINE * row + 1360 + static_cast<std::int32_t>(d & 31);
    t.engine.stop_b = ROW_FINE * row + 744;
    t.engine.station_row = row;
  }
  t.reentered = false;
  return t;
}

void reenter(NewTrain& t, core::rng::GameRng& rng, std::uint32_t counter) {
  reenter_state(t, rng, counter);
  t.reentered = true;
}

std::uint32_t set_row(NewTrain& t, core::rng::GameRng& rng, std::int32_t row) {
  auto& e = t.engine;
  e.station_row = row;
  const std::int32_t o = e.carriages;
  std::uint32_t d = 0;
  // Either direction leaves 616 + d between the stops, on opposite sides. For row 3, offset 2 and
  // d = 10, direction 0 gives 2052 and 2678, the other 1308 and 682 (stop_b, then stop_a).
  if (e.direction == 0) {
    e.stop_b = ROW_FINE * row - 66 * o + 744;
    d = rng.next() & 31;
    e.stop_a = ROW_FINE * row - 66 * o + 1360 + static_cast<std::int32_t>(d);
  } else {
    e.stop_b = ROW_FINE * row + 66 * o - 264;
    d = rng.next() & 31;
    e.stop_a = e.stop_b - static_cast<std::int32_t>(d) - 616;
  }
  return d;
}

TrainRecords records(const NewTrain& t, std::uint16_t column, std::span<const std::uint8_t> table) {
  TrainRecords out;
  const auto& e = t.engine;
  auto& r = out.engine;
  r.base = vehicles::vehicle_start::new_truck(0, 15);
  auto& v = r.base;
  v.base.kind = 9;
  v.base.pos = formats::save::objects::Pos{static_cast<std::int16_t>(5 * column + 2), e.y, e.sx, e.sy};
  v.base.heading = e.anim;
  v.base.frame = e.frame;
  v.base.back_heading = e.opposite;
  // The flags are rebuilt from the drawn variant, not taken from the engine's current flags.
  v.flags = variant_byte(t.engine_variant);
  v.motion[0] = table_byte(table, 59);
  v.course.v[7] = e.game_id;
  r.stop_a = static_cast<std::uint32_t>(e.stop_a);
  r.stop_b = static_cast<std::uint32_t>(e.stop_b);
  r.station_row = static_cast<std::uint32_t>(e.station_row);
  r.countdown = static_cast<std::uint16_t>(e.countdown);
  r.speed = static_cast<std::uint16_t>(e.speed);
  r.state = e.state;
  r.accelerate_timer = e.accelerate_timer;
  r.brake_timer = e.brake_timer;
  r.direction = e.direction;
  r.stopped_once = e.stopped_once;
  r.carriage_count = e.carriages;
  for (std::size_t k = 0; k < 4; ++k) {
    auto c = vt::carriage_record(t.carriages[k], table_byte(table, 70));
    c.base.flags = variant_byte(t.carriage_variants[k]);
    out.carriages[k] = c;
    r.carriages[k] = c;
  }
  return out;
}

}  // namespace sim::city_gen::new_city::train
