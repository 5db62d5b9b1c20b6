/*
 * Moves a vehicle along its waypoints, either straight to the front one or through a scripted
 * manoeuvre. script_start() loads the first step, drive_script() spends a distance over the steps
 * through script_step(), and advance() turns distance into x and y offsets using the axis state
 * set_axis() derives from dir. A change of dir therefore needs set_axis() before the next
 * advance(). Offsets run at 96 to a tile and may leave the tile until normalise().
 */
#include "sim/vehicles/vehicle_move/mover.hpp"

#include <cstdlib>

namespace sim::vehicles::vehicle_move {

namespace {

// Adds the amount when the sign is positive and subtracts it otherwise.
void move(std::int16_t& v, std::int32_t amount, std::int32_t sign) {
  const std::uint16_t a = static_cast<std::uint16_t>(amount);
  v = static_cast<std::int16_t>(sign > 0 ? static_cast<std::uint16_t>(v) + a : static_cast<std::uint16_t>(v) - a);
}

// Two thirds of speed + 1, rounded down: 21846 is 65536 / 3 rounded up, so speed 5 gives 12 / 3 =
// 4 and speed 4 gives 3.
std::uint8_t diag_speed(std::uint32_t speed) { return static_cast<std::uint8_t>(((2 * speed + 2) * 21846) >> 16); }

std::int32_t entry(StepTable t, std::uint32_t k) { return k < t.size() ? t[k] : 0; }

}  // namespace

void MovePos::normalise() {
  std::int8_t o = 0;
  world::Pos::carry(x, sx, o);
  sx = o;
  world::Pos::carry(y, sy, o);
  sy = o;
}

world::Pos MovePos::pos() const {
  return world::Pos{x, y, static_cast<std::int8_t>(sx), static_cast<std::int8_t>(sy)};
}

// The heading is put on a circle of 256 with 0 at -y, 64 at +x, 128 at +y and 192 at -x. The
// nearer axis gets the full step 65536, the other a table fraction by the angle off that axis: 40
// lies 24 short of 64, so step_x is 65536 and step_y is entry 24, with x growing and y falling.
void Mover::set_axis(StepTable table) {
  const std::uint32_t o = static_cast<std::uint8_t>(dir << dir_shift);
  const std::uint32_t u = o % 32;
  sign_x = (o == 0 || o == 128) ? 0 : o < 128 ? 1 : -1;
  sign_y = o < 64 ? -1 : o == 64 ? 0 : o < 192 ? 1 : o == 192 ? 0 : -1;
  if ((o >= 32 && o < 96) || (o >= 160 && o < 224)) {
    step_x = 65536;
    step_y = entry(table, (o < 64 || (o >= 160 && o < 192)) ? 32 - u : u);
  } else {
    step_y = 65536;
    step_x = entry(table, (o < 32 || (o >= 128 && o < 224)) ? u : 32 - u);
  }
  frac = 0;
  minor_sign = step_x < step_y ? sign_x : sign_y;
  eff_speed = diagonal() ? diag_speed(speed) : speed;
}

void Mover::advance(std::int32_t d, MovePos& p) {
  if (step_x == 65536) {
    move(p.sx, d, sign_x);
    if (step_y == 0) return;
    if (step_y == 65536) {
      move(p.sy, d, sign_y);
      return;
    }
    const std::int64_t m = std::int64_t{d} * step_y;
    move(p.sy, static_cast<std::int32_t>(m >> 16), sign_y);
    // The low 16 bits carry over between calls. With step_y 40000, moving 3 gives 120000, so 1
    // whole and 54464 kept; moving 1 more brings frac to 94464, which adds 1 and leaves 28928.
    frac += static_cast<std::int32_t>(m & 0xFFFF);
    if (frac > 65535) {
      p.sy = static_cast<std::int16_t>(p.sy + minor_sign);
      frac &= 0xFFFF;
    }
  } else if (step_x != 0) {
    const std::int64_t m = std::int64_t{d} * step_x;
    move(p.sx, static_cast<std::int32_t>(m >> 16), sign_x);
    frac += static_cast<std::int32_t>(m & 0xFFFF);
    while (step_y > 0 && frac >= step_y) {
      frac -= step_y;
      p.sx = static_cast<std::int16_t>(p.sx + minor_sign);
    }
    move(p.sy, d, sign_y);
  } else {
    move(p.sy, d, sign_y);
  }
}

void Mover::script_items(std::int32_t remaining, const world::Maneuvers& m, StepTable table) {
  const auto steps = m.steps(script);
  if (step >= steps.size()) return;
  const auto& acts = steps[step].actions;
  while (action < acts.size()) {
    const world::Action& a = acts[action];
    // An action's position is the distance left in the step, so one at 30 fires once 30 or less
    // remain. The first one still ahead stops the scan, and later actions wait behind it.
    if (std::int32_t{a.at} < remaining) break;
    ++action;
    switch (a.type) {
      case 0:
        speed = a.value;
        eff_speed = diagonal() ? diag_speed(speed) : speed;
        break;
      case 1: {
        std::uint8_t s = static_cast<std::uint8_t>(speed + a.value);
        if (s == 0) s = 1;
        if (s > 5) s = 5;
        speed = s;
        eff_speed = diagonal() ? static_cast<std::uint8_t>((((2u * speed + 2) % 256) * 86) >> 8) : speed;
        break;
      }
      case 2: aux = a.value; break;
      case 3: {
        const std::int32_t c = static_cast<std::int32_t>(count());
        // The remainder of a negative sum is negative, hence the correction: 0 and -1 with a count
        // of 8 give 7.
        std::int32_t v = (static_cast<std::int8_t>(aux) + static_cast<std::int8_t>(a.value)) % c;
        if (v < 0) v += c;
        aux = static_cast<std::uint8_t>(v);
        break;
      }
      case 5: wait = a.value; break;
      case 7:
        turn(a.value);
        set_axis(table);
        break;
      default: break;
    }
  }
}

void Mover::script_start(std::uint16_t number, const world::Maneuvers& m, StepTable table) {
  if ((flags2 & 4) && fast_limits[flags & 1] < speed) {
    if (number == 1) number = 7;
    else if (number == 0) number = 6;
  }
  script = number;
  step = 0;
  action = 0;
  flags |= 2;
  aux = 0;
  const auto steps = m.steps(script);
  if (!steps.empty()) {
    step_left = steps[0].dist;
    turn(steps[0].turn);
  } else {
    step_left = 0;
  }
  set_axis(table);
  script_items(step_left, m, table);
}

std::int32_t Mover::script_step(std::int32_t d, MovePos& p, const world::Maneuvers& m, StepTable table) {
  std::int32_t result;
  if (d < step_left) {
    step_left -= d;
    advance(d, p);
    result = 0;
  } else {
    advance(step_left, p);
    const std::int32_t old = step_left;
    step_left = 0;
    // 0 is kept for a step not yet finished, so an exact finish answers -1: with 4 left, a
    // distance of 4 gives -1 and 10 gives 6.
    result = d == old ? -1 : d - old;
  }
  script_items(step_left, m, table);
  p.normalise();
  return result;
}

// A result of 0 may mean waiting, mid-script or a finish with nothing left over; bit 1 of flags
// stays set while the script runs.
std::int32_t Mover::drive_script(std::int32_t d, MovePos& p, std::uint32_t ticks, const world::Maneuvers& m,
                                 StepTable table) {
  if (waypoints.empty()) {
    flags &= ~2u;
    return 0;
  }
  if (wait != 0) {
    if (wait > ticks) {
      wait = static_cast<std::uint8_t>(wait - ticks);
      return 0;
    }
    wait = 0;
  }
  const auto steps = m.steps(script);
  const std::size_t n = steps.size();
  while (d > 0 && step < n) {
    const std::int32_t r = script_step(d, p, m, table);
    if (r == 0) {
      if (step != n) return 0;
      d = 0;
      break;
    }
    aux = 0;
    ++step;
    d = r == -1 ? 0 : r;
    if (step < n) {
      action = 0;
      step_left = steps[step].dist;
      turn(steps[step].turn);
      set_axis(table);
      script_items(step_left, m, table);
    }
  }
  if (step != n) return d;
  eff_speed = speed;
  aux = 0;
  flags &= ~2u;
  waypoints.erase(waypoints.begin());
  const bool inner = (flags2 & 0x80) != 0;
  if (waypoints.empty()) {
    // Puts the vehicle on a lane across its direction of travel, in the half of the tile it is in:
    // 24 or 72, or 12 or 84 with bit 7 of flags2.
    std::int16_t& o = (dir == 0 || dir == count() / 2) ? p.sx : p.sy;
    o = o < 48 ? (inner ? 12 : 24) : (inner ? 84 : 72);
  } else if (waypoints[0].kind == 0) {
    const world::Waypoint& w = waypoints[0];
    std::int16_t& o = w.dx != 0 ? p.sy : p.sx;
    o = w.dx != 0 ? w.pos.sy : w.pos.sx;
    if (inner) o = static_cast<std::int16_t>(o < 48 ? o - 12 : o + 12);
  }
  return d;
}

std::int32_t Mover::drive_straight(std::int32_t d, MovePos& p, bool adjust, std::uint8_t lane) {
  if (waypoints.empty()) return 0;
  const world::Waypoint w = waypoints[0];
  const bool along_x = w.dx != 0;
  // Signed distance along the waypoint's axis: from tile 10 offset 84 to tile 11 offset 24 it is
  // 1080 - 1044 = 36.
  const std::int32_t r = along_x ? (w.pos.x * 96 + w.pos.sx) - (p.x * 96 + p.sx)
                                 : (w.pos.y * 96 + w.pos.sy) - (p.y * 96 + p.sy);
  const std::int32_t wd = along_x ? w.dx : w.dy;
  const std::int32_t rs = (r > 0) - (r < 0);
  const bool behind = rs != wd && !(r == 0);
  const std::uint32_t c = count();
  dir = static_cast<std::uint8_t>(w.dx > 0 ? c / 4 : w.dx < 0 ? 3 * c / 4 : w.dy > 0 ? c / 2 : 0);
  // A waypoint already passed is taken at no cost and the whole distance is handed on; an r of 0
  // does not count as passed.
  if (d >= std::abs(r) || behind) {
    p = MovePos{w.pos.x, w.pos.y, w.pos.sx, w.pos.sy};
    waypoints.erase(waypoints.begin());
    flags &= ~2u;
    if (!waypoints.empty() && adjust && waypoints[0].kind == 0 && (waypoints[0].b9 & 1)) {
      if ((lane & 143) == 128) waypoints[0].b9 &= ~2;
      else waypoints[0].b9 |= 2;
    }
    const std::int32_t left = behind ? d : d - std::abs(r);
    return left == 0 ? -1 : left;
  }
  if (along_x) p.sx = static_cast<std::int16_t>(p.sx + (w.dx > 0 ? d : -d));
  else p.sy = static_cast<std::int16_t>(p.sy + (w.dy > 0 ? d : -d));
  p.normalise();
  return 0;
}

}  // namespace sim::vehicles::vehicle_move
