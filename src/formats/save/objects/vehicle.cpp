/*
 * Reads and writes the vehicle records whose layout depends on their own bytes: a kind or flag
 * byte announces an optional part, one count serves two lists, and a tag picks truck or car.
 * Reading sets or clears each optional from the byte just read, while writing looks at the
 * optional itself, so the invariants on the types must hold before a write. A read that fails part
 * way can leave the record half filled.
 */
#include "formats/save/objects/vehicle.hpp"

namespace formats::save::objects {

using namespace vehicle;

Result<void> Codec<Waypoint>::read(Cur& c, Waypoint& w) {
  TRY_VOID(read_into(c, w.head));
  if (w.head.kind <= 2) {
    w.f_08.emplace();
    TRY_VOID(read_into(c, *w.f_08));
  } else {
    // A reused record must drop its old bytes here, or write would emit them after a kind that has
    // none.
    w.f_08.reset();
  }
  return {};
}

void Codec<Waypoint>::write(const Waypoint& w, Out& out) {
  write_to(w.head, out);
  if (w.f_08) write_to(*w.f_08, out);
}

void Codec<Waypoint>::debug(const Waypoint& w, std::string& out) { debug_fields(w, out); }

Result<void> Codec<DrivePlan>::read(Cur& c, DrivePlan& p) {
  TRY(p.kind, c.u8());
  if (p.kind == 2) {
    p.data.emplace();
    TRY_VOID(read_fields(c, p.data->first, p.data->second));
  } else {
    p.data.reset();
  }
  return {};
}

void Codec<DrivePlan>::write(const DrivePlan& p, Out& out) {
  write::put_u8(out, p.kind);
  if (p.data) write_fields(out, p.data->first, p.data->second);
}

void Codec<DrivePlan>::debug(const DrivePlan& p, std::string& out) {
  out += base::cat("DrivePlan { kind: ", static_cast<int>(p.kind), ", data: ");
  if (p.data) {
    out += "Some((";
    debug_to(p.data->first, out);
    out += ", ";
    debug_to(p.data->second, out);
    out += "))";
  } else {
    out += "None";
  }
  out += " }";
}

Result<void> Codec<Vehicle>::read(Cur& c, Vehicle& v) {
  TRY_VOID(read_fields(c, v.base, v.motion, v.flags, v.script, v.script_step, v.script_action, v.wait, v.state_bits, v.course, v.tiles, v.junction));
  TRY(auto n, c.u8());
  // The single count covers both lists: for n = 3, six bytes follow, three for list_a and then
  // three for list_b.
  TRY(auto a, c.take(n));
  v.list_a.assign(a.begin(), a.end());
  TRY(auto b, c.take(n));
  v.list_b.assign(b.begin(), b.end());
  TRY_VOID(read_fields(c, v.f_24, v.pos));
  TRY(auto flag, c.u8());
  if (flag != 0) {
    v.drive_plan.emplace();
    TRY_VOID(read_into(c, *v.drive_plan));
  } else {
    v.drive_plan.reset();
  }
  return read_fields(c, v.bits_140, v.depth, v.waypoints, v.bits_158);
}

void Codec<Vehicle>::write(const Vehicle& v, Out& out) {
  write_fields(out, v.base, v.motion, v.flags, v.script, v.script_step, v.script_action, v.wait, v.state_bits, v.course, v.tiles, v.junction);
  // Only the length of list_a is stored; a longer list_b would push its surplus bytes into f_24
  // when read back.
  write::put_u8(out, static_cast<std::uint8_t>(v.list_a.size()));
  write::put_bytes(out, v.list_a);
  write::put_bytes(out, v.list_b);
  write_fields(out, v.f_24, v.pos);
  write::put_u8(out, v.drive_plan ? 1 : 0);
  if (v.drive_plan) write_to(*v.drive_plan, out);
  write_fields(out, v.bits_140, v.depth, v.waypoints, v.bits_158);
}

void Codec<Vehicle>::debug(const Vehicle& v, std::string& out) { debug_fields(v, out); }

Result<void> Codec<RoadVehicle>::read(Cur& c, RoadVehicle& r) {
  TRY(auto tag, c.u8());
  if (tag == RoadVehicle::TRUCK) {
    TRY(auto t, rd<Truck>(c));
    // The variant is assigned only after the whole record has been read, so a failure leaves the
    // earlier value in place.
    r.v = Box<Truck>(std::move(t));
  } else if (tag == RoadVehicle::CAR) {
    TRY(auto k, rd<Car>(c));
    r.v = Box<Car>(std::move(k));
  } else {
    return std::unexpected(bad(c, "vehicle type", tag));
  }
  return {};
}

void Codec<RoadVehicle>::write(const RoadVehicle& r, Out& out) {
  write::put_u8(out, r.tag());
  std::visit([&](const auto& b) { write_to(b, out); }, r.v);
}

void Codec<RoadVehicle>::debug(const RoadVehicle& r, std::string& out) {
  out += r.v.index() == 0 ? "Truck(" : "Car(";
  std::visit([&](const auto& b) { debug_to(b, out); }, r.v);
  out += ')';
}

}  // namespace formats::save::objects
