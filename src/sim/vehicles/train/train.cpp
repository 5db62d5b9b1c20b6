/*
 * Steps a train along its column of the map. train_move sets the speed from the state, moves the
 * engine, places the carriages at fixed distances from it and calls train_reenter once the train
 * has left the map; train_tick adds the engine's spark. The order of the draws is fixed: carriages
 * by index, then a re-entry, then the engine, with the trace object set before each group.
 */
#include "sim/vehicles/train/train.hpp"

#include <algorithm>

#include "sim/world/pos.hpp"
#include "sim/vehicles/frames.hpp"
#include "sim/vehicles/vehicle_start.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::vehicles::train {

namespace {

constexpr std::int32_t BLOCK_FINE = 5 * world::FINE;  // a block row along the track
constexpr std::int32_t GAP = 132;                          // fine units between carriages

// Joins tile and offset into one number, so that stops and distances along the track can be
// compared directly.
std::int32_t track_pos(std::int16_t y, std::uint8_t sy) { return std::int32_t{y} * world::FINE + sy; }

// Carries a fine value (read as a signed byte) into its tile.
void carry(std::int16_t& tile, std::int32_t fine, std::uint8_t& offset) {
  // The sum must fit a signed byte: offset 94 plus speed 8 is 102, which does.
  std::int8_t o = 0;
  world::Pos::carry(tile, static_cast<std::int8_t>(fine), o);
  offset = static_cast<std::uint8_t>(o);
}

void spark(std::uint32_t& flags, std::uint32_t game_id, core::rng::GameRng& rng) {
  core::rng::draw_trace_set_object(game_id);
  flags = sim::vehicles::frames::spark_flicker(flags, rng);
}

}  // namespace

std::uint8_t train_move(Engine& e, std::array<Carriage, 4>& cars, const Context& ctx, core::rng::GameRng& rng) {
  const bool down = e.direction == 1;
  const std::int32_t p = track_pos(e.y, e.sy);
  // Speed control.
  switch (e.state) {
    case 2:
      // stopped_once keeps a train that has made its stop from braking again, though it is still
      // beyond stop_a.
      if (e.stopped_once == 0 && (down ? p > e.stop_a : p < e.stop_a)) {
        e.state = 3;
        e.brake_timer = 59;
      }
      break;
    case 1:
      if (e.accelerate_timer >= 2) {
        --e.accelerate_timer;
      } else {
        e.accelerate_timer = 60;
        // From speed 0 the raises give 2, 4, 6, 8 and then 10, which is cut to 8 and ends the
        // acceleration.
        e.speed = static_cast<std::int16_t>(e.speed + 2);
        if (e.speed >= 9) {
          e.speed = 8;
          e.state = 2;
        }
      }
      break;
    case 3:
      if (e.brake_timer >= 2) {
        --e.brake_timer;
      } else {
        e.brake_timer = 60;
        // Speed 8 falls to 6, 4, 2 and 0, the first cut 59 steps after braking began and the
        // others 60 steps apart.
        e.speed = static_cast<std::int16_t>(e.speed - 2);
        if (e.speed <= 0) {
          e.state = 0;
          e.stopped_once = 1;
          e.countdown = 100;
          e.speed = 0;
        }
      }
      break;
    default: break;
  }
  // Approach to the stop.
  const bool past = down ? p >= e.stop_b : p <= e.stop_b;
  // Brakes that end short of stop_b leave state 0, which turns into creeping at speed 2 in the
  // same step; reaching stop_b turns it back. The countdown does not run while creeping.
  if (e.state == 4 && past) {
    e.state = 0;
    e.speed = 0;
  } else if (e.state == 0 && !past) {
    e.state = 4;
    e.speed = 2;
  }
  // Move.
  const std::int16_t old_y = e.y;
  carry(e.y, std::int32_t{e.sy} + (down ? e.speed : -e.speed), e.sy);
  carry(e.x, e.sx, e.sx);
  // Carriages.
  const std::int32_t c = track_pos(e.y, e.sy);
  const bool moving = e.state != 0 && e.speed != 0;
  bool any_on_map = false;
  for (std::size_t k = 0; k < cars.size() && k < e.carriages; ++k) {
    Carriage& car = cars[k];
    const auto kk = static_cast<std::int32_t>(k);
    // The second carriage (k = 1) is at c - 264 going down and at c + 248 going up.
    const std::int32_t place = down ? c - GAP * (kk + 1) : c + 116 + GAP * kk;
    if (down ? place < 0 : place >= ctx.height * BLOCK_FINE) {
      // Row -1 stands for a place beyond the edge. It is set by hand because division rounds
      // towards zero and would put a place of -1 into tile 0.
      car.y = -1;
      car.sy = 48;
    } else {
      car.y = static_cast<std::int16_t>(place / world::FINE);
      car.sy = static_cast<std::uint8_t>(place % world::FINE);
    }
    car.x = e.x;
    car.sx = e.sx;
    if (ctx.on_map(car.x, car.y)) any_on_map = true;
    if (moving) {
      core::rng::draw_trace_set_object(car.game_id);
      sim::vehicles::frames::carriage_tick(car.frame, car.flags, ctx.carriage_frames(car.anim), rng);
    }
  }
  if (e.state == 0) {
    // A countdown of 100 set by the brakes is already 99 at the end of that step.
    e.countdown = static_cast<std::int16_t>(e.countdown - 1);
    if (e.countdown <= 0) e.state = 1;
  }
  // Re-entry once the whole train has left the map after its station stop.
  if (e.y != old_y && !ctx.on_map(e.x, e.y) && !any_on_map && e.stopped_once == 1) {
    core::rng::draw_trace_set_object(e.game_id);
    const std::uint32_t d = rng.next();
    train_reenter(e, cars, d % 2, ctx, rng);
  }
  const std::int32_t frames = std::max<std::int32_t>(ctx.engine_frames(e.anim), 1);
  // The frame follows the position, one for every 6 fine units, and runs backwards going up: with
  // 8 frames, position 100 gives 0 down and 7 up. At least one frame is assumed, to keep the
  // modulo valid.
  const std::int32_t q = (track_pos(e.y, e.sy) / 6) % frames;
  e.frame = static_cast<std::uint8_t>(down ? q : frames - 1 - q);
  return e.frame;
}

std::uint8_t train_tick(Engine& e, std::array<Carriage, 4>& cars, const Context& ctx, core::rng::GameRng& rng) {
  const std::uint8_t frame = train_move(e, cars, ctx, rng);
  // After a re-entry in this step the spark is already traced under the new game id.
  if (e.state != 0 && e.speed != 0) spark(e.flags, e.game_id, rng);
  return frame;
}

void train_reenter(Engine& e, std::array<Carriage, 4>& cars, std::uint32_t down, const Context& ctx,
                   core::rng::GameRng& rng) {
  e.state = 2;
  e.speed = 8;
  e.game_id = (*ctx.next_game_id)++;
  core::rng::draw_trace_set_object(e.game_id);
  // Pass 0 or 1: this function takes any nonzero value as down, but train_move tests for exactly
  // 1.
  e.direction = down;
  e.accelerate_timer = 60;
  e.brake_timer = 60;
  e.frame = 0;
  e.stopped_once = 0;
  e.carriages = static_cast<std::uint8_t>(rng.next() % 3 + 2);
  e.f48 = ctx.engine_f48;
  for (std::uint32_t k = 0; k < cars.size(); ++k) {
    // Ids are used up for all four carriages, however many run: from 100 the engine gets 100, the
    // carriages 101 to 104, and 105 is next. Carriage positions are left to the next train_move.
    cars[k].game_id = *ctx.next_game_id + k;
    cars[k].anim = 0;
    cars[k].frame = 0;
    cars[k].f48 = ctx.carriage_f48;
  }
  *ctx.next_game_id += 4;
  // With 3 carriages the length is 198, so stop_b is station - 66 going down and station + 546
  // going up. Either way stop_a lies 616 to 647 units ahead of it on the train's path.
  const std::int32_t station = e.station_row * BLOCK_FINE, length = std::int32_t{e.carriages} * 66;
  e.x = static_cast<std::int16_t>(ctx.column * 5 + 2);
  e.sx = 48;
  if (down) {
    e.anim = 0;
    e.opposite = 5;
    e.y = 0;
    e.sy = 0;
    e.stop_b = station + length - 264;
    e.stop_a = e.stop_b - static_cast<std::int32_t>(rng.next() % 32) - 616;
  } else {
    e.anim = 5;
    e.opposite = 0;
    e.y = static_cast<std::int16_t>(world::tiles_across(ctx.height) - 1);
    e.sy = 94;
    e.stop_b = station - length + 744;
    e.stop_a = station - length + static_cast<std::int32_t>(rng.next() % 32) + 1360;
  }
}

formats::save::objects::vehicle::TrainCarriage carriage_record(const Carriage& c, std::uint8_t f48) {
  formats::save::objects::vehicle::TrainCarriage r;
  r.base = vehicles::vehicle_start::new_truck(0, 6);
  r.base.base.kind = 10;
  r.base.base.heading = c.anim;
  r.base.base.frame = c.frame;
  r.base.base.back_heading = 0;
  // Flags 0x80 are stored as 0x01, and decode_spark turns them back. The carriage's position is
  // not copied into the record.
  r.base.flags = encode_spark(c.flags);
  r.base.motion[0] = f48;
  r.base.course.v[7] = c.game_id;
  return r;
}

}  // namespace sim::vehicles::train
