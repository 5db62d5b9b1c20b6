/*
 * Carries a gang's goods between tiles by truck or car and keeps its ledger in line. Exports split
 * a tile's stock into loads, each tied to a free or newly built truck. Each step then either
 * drives the vehicle on or, once its first waypoint is a stop, unloads it; a refused load travels
 * back and is booked as pending. Stepping works on copies of the slot's deliveries and pending
 * counts, which must be written back afterwards, while stock and delivered totals change in the
 * world at once.
 */
#include "sim/economy/goods_delivery.hpp"

#include <algorithm>
#include <array>
#include <type_traits>
#include <variant>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "sim/core/rng.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/goods_ledger.hpp"
#include "sim/people/stubs.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/vehicles/vehicle_tick.hpp"
#include "sim/vehicles/car_riders/deliver_out.hpp"
#include "sim/vehicles/vehicle/flag_bytes.hpp"
#include "sim/vehicles/vehicle_run/drive.hpp"
#include "sim/vehicles/vehicle_route/dest.hpp"
#include "sim/vehicles/vehicle_route/park.hpp"
#include "sim/vehicles/vehicle_start.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::goods_delivery {

namespace {

namespace rec = formats::save::objects::vehicle;
namespace city = formats::save::city;
using world::World;
using world::object::Class;

// Lists that released vehicles join; add_loads takes trucks from the front of TRUCKS before it
// asks for new ones.
constexpr std::uint8_t TRUCKS = 13, CARS = 14;
constexpr std::uint8_t WAYPOINT_STOP = 3;
constexpr std::uint8_t GANG_KIND = 30;
constexpr std::array<std::uint16_t, 4> TRUCK_BASES = {8, 16, 17, 18};
// Working copies hold the object id plus one, which leaves 0 to mean that the load is finished.
// Check for 0 before calling this, as it would wrap round to the highest id.
ObjId object_of(std::uint32_t vehicle) { return vehicle - 1; }

// The road record of a truck or a car; none for other objects.
const rec::Vehicle* road(const World& w, ObjId id) {
  const auto& d = w.obj(id).data;
  if (const auto* t = d.get_if<rec::Truck>()) return &t->base;
  if (const auto* c = d.get_if<rec::Car>()) return &c->base;
  return nullptr;
}
// Once road has accepted the object, anything that is not a truck must be a car, so the last
// get_if cannot give null.
rec::Vehicle* road_mut(World& w, ObjId id) {
  if (!road(w, id)) return nullptr;
  auto& d = w.obj_mut(id).data;
  if (auto* t = d.get_if<rec::Truck>()) return &t->base;
  return &d.get_if<rec::Car>()->base;
}

// The stock word of goods kind k in the body; none where it keeps none.
template <class Body>
auto* stock_of(Body& body, std::uint8_t k) {
  using Word = std::conditional_t<std::is_const_v<Body>, const std::uint16_t, std::uint16_t>;
  // The constness of the body carries over to the returned word, so one helper serves both the
  // read in own_update_tile and the write in goods_update_world. For Kind2 and Kind4 it uses w_62
  // from word 3, while export_stock starts at word 1, so the two helpers are not interchangeable.
  return std::visit(
      [k](auto& b) -> Word* {
        using B = std::remove_cvref_t<decltype(b)>;
        if constexpr (std::is_same_v<B, city::body::Kind2> || std::is_same_v<B, city::body::Kind4>)
          return &b.k2.w_62[k + 3u];
        else if constexpr (std::is_same_v<B, city::body::Kind3> || std::is_same_v<B, city::body::Kind5> ||
                           std::is_same_v<B, city::body::Kind9>)
          return &b.k3.stocks[k];
        else if constexpr (std::is_same_v<B, city::body::Kind6>)
          return &b.stocks[k];
        else
          return nullptr;
      },
      body);
}

// A Kind6 body has stock words but gives false here, so a delivery raises its stock only when the
// tile kind in the view is STORE.
bool trades_in(const World& w, const city::TileBody& body, std::uint8_t k) {
  if (const auto* b = std::get_if<city::body::Kind2>(&body)) return goods_ledger::illegal_flag(w, b->k2.business, k);
  if (const auto* b = std::get_if<city::body::Kind4>(&body)) return goods_ledger::illegal_flag(w, b->k2.business, k);
  if (const auto* b = std::get_if<city::body::Kind3>(&body)) return goods_ledger::legal_flag(w, b->k3.business, k);
  if (const auto* b = std::get_if<city::body::Kind5>(&body)) return goods_ledger::legal_flag(w, b->k3.business, k);
  if (const auto* b = std::get_if<city::body::Kind9>(&body)) return goods_ledger::legal_flag(w, b->k3.business, k);
  return false;
}

// The map with the pending tile marks applied.
world::map::Map with_marks(const world::map::Map& map, const World& w) {
  world::map::Map m = map;
  for (const auto& mark : w.vehicle_places) vehicles::vehicle_route::write_flags2c(m, mark.x, mark.y, mark.clear, mark.set);
  return m;
}

}  // namespace

// ---- working copies ----

std::vector<DeliveryItem> world_items(const world::GangSlot& slot) {
  // Items keep the order of slot.deliveries, because store_back pairs the two lists by index.
  std::vector<DeliveryItem> out;
  out.reserve(slot.deliveries.size());
  for (const auto& d : slot.deliveries)
    out.push_back(DeliveryItem{d.vehicle + 1, d.flags, pack(d.coords[0], d.coords[1]), pack(d.coords[2], d.coords[3]),
                               d.amount});
  return out;
}

// store_back later writes these counts back as absolute values, so a change made directly to the
// same ledger entries in the meantime would be overwritten.
PendingGoods pending_of(const world::GangSlot& slot) {
  PendingGoods p;
  for (std::size_t k = 0; k < 3; ++k)
    p[k] = Pending{goods_ledger::get(slot, goods_ledger::PENDING + k), goods_ledger::get(slot, goods_ledger::EXPORT_PENDING + k)};
  return p;
}

void store_back(world::GangSlot& slot, const PendingGoods& pending, const std::vector<DeliveryItem>& items,
                std::vector<std::string>& notes) {
  // Counters that did not change are not put at all, so they cannot add notes.
  const auto write = [&](std::size_t i, std::uint32_t v) {
    if (goods_ledger::get(slot, i) != v) goods_ledger::put(slot, i, v, notes);
  };
  for (std::size_t k = 0; k < 3; ++k) {
    write(goods_ledger::PENDING + k, pending[k].normal);
    write(goods_ledger::EXPORT_PENDING + k, pending[k].exported);
  }
  // No delivery may be added to or removed from the slot between world_items and this point, or
  // items would be matched with the wrong entries.
  if (items.size() != slot.deliveries.size())
    base::fatal(base::cat("store_back: ", items.size(), " items for ", slot.deliveries.size(), " deliveries"));
  std::vector<world::Delivery> kept;
  kept.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DeliveryItem& it = items[i];
    // This is where finished loads leave the gang's list: delivery_step only sets their vehicle to
    // 0.
    if (it.vehicle == 0) continue;
    const world::Delivery& old = slot.deliveries[i];
    // A step can change only the end points and the flags of a load that goes on, so vehicle and
    // amount are taken from the old entry.
    kept.push_back(world::Delivery{old.vehicle, {column_of(it.from), row_of(it.from), column_of(it.to), row_of(it.to)},
                                   it.flags, old.amount});
  }
  slot.deliveries = std::move(kept);
}

// ---- the step of one load ----

void delivery_step(World& w, PendingGoods& pending, DeliveryItem& item, DeliveryVehicles& vehicles,
                   const Deliver& deliver) {
  // A vehicle without waypoints gives no kind at all, which also differs from WAYPOINT_STOP, so it
  // is driven rather than unloaded.
  if (vehicles.first_waypoint_kind(w, item.vehicle) != WAYPOINT_STOP) {
    vehicles.drive(w, item.vehicle);
    return;
  }
  vehicles.arrived(w, item.vehicle);
  const std::uint8_t k = item.flags & KIND_MASK;
  // A load without goods skips the unloading and goes straight to the release of its vehicle.
  if (k != NO_GOODS) {
    if (item.flags & RETURNING) {
      // Back at the start, the goods are booked as pending. These counts grow by the bare amount,
      // unlike the delivered and exported totals, which take 100 per crate.
      auto& p = pending[k];
      (item.flags & EXPORT ? p.exported : p.normal) += item.amount;
    } else if (!deliver(w, item)) {
      // A refused load keeps its vehicle and goes home. The swap must come before turn_back, which
      // is given the new destination, and the RETURNING flag makes the next arrival book the goods
      // as pending instead of offering them again.
      item.flags |= RETURNING;
      std::swap(item.from, item.to);
      vehicles.turn_back(w, item.vehicle, column_of(item.to), row_of(item.to));
      return;
    }
  }
  switch (vehicles.vtype(w, item.vehicle)) {
    case rec::RoadVehicle::CAR:
      vehicles.release(w, item.vehicle, false);
      item.vehicle = 0;
      break;
    case rec::RoadVehicle::TRUCK:
      vehicles.release(w, item.vehicle, true);
      item.vehicle = 0;
      break;
    default: break;
  }
}

// ---- unloading ----

TileGoods own_update_tile(const World& w, std::size_t block, std::size_t cell, std::uint8_t goods) {
  // Defaults stand for whatever the tile lacks: a missing block or cell returns them untouched,
  // and a body without a stock word leaves stock and trades unset.
  TileGoods g;
  const city::Block* b = w.game.city.blocks.get(block);
  if (!b || cell >= city::TILES_PER_BLOCK) return g;
  const city::Tile& t = b->tiles[cell];
  g.kind = t.kind;
  if (goods < 3)
    if (const std::uint16_t* s = stock_of(t.body, goods)) {
      g.stock = *s;
      g.trades = trades_in(w, t.body, goods);
    }
  if (const city::Building* bld = buildings::building_of(t.body)) {
    g.status = bld->bits_38_b;
    g.status_byte = bld->bits_38_a;
  }
  if (const auto kind = goods_ledger::controller_kind(w, block, cell)) {
    g.linked = true;
    g.linked_kind = *kind;
  }
  return g;
}

// True ends the load and frees its vehicle; false makes delivery_step send it back. Destinations
// that do not exist answer true, so such a load ends instead of travelling home.
bool goods_update_world(World& w, std::size_t slot, const DeliveryItem& item, std::vector<std::string>& notes) {
  const std::uint8_t k = item.flags & KIND_MASK;
  if (k == NO_GOODS) return true;
  const std::int64_t width = w.game.city.width, height = w.game.city.height;
  const std::uint16_t x = column_of(item.to), y = row_of(item.to);
  // Tile coordinates must fit a signed 16-bit value, and a block is five tiles wide and high, so a
  // city 10 blocks wide accepts columns 0 to 49.
  if (x > 0x7FFF || y > 0x7FFF || x >= 5 * width || y >= 5 * height) return true;
  const auto block = static_cast<std::size_t>(world::block_index(x, y, width));
  const std::size_t cell = world::tile_in_block(x, y);
  if (!w.game.city.blocks.get(block)) return true;  // a city short of its blocks
  TileGoods view = own_update_tile(w, block, cell, k);

  const city::Tile& dest = w.game.city.blocks[block].tiles[cell];
  // On these tiles, a and b give the place within the block of the tile that speaks for the whole
  // building. With the block's corner at column 10 and a = 3, column 13 is consulted. Its kind,
  // status and link replace those of the destination, while stock and trades stay those of the
  // destination tile, where the goods are put down.
  if ((dest.kind == city::tile_kind::LEGAL || dest.kind == city::tile_kind::HOUSES) && dest.a <= 4 && dest.b <= 4) {
    const std::int64_t ax = world::block_corner(x) + std::int64_t{dest.a}, ay = world::block_corner(y) + std::int64_t{dest.b};
    if ((ax != x || ay != y) && w.on_map(ax, ay)) {
      const TileGoods anchor = own_update_tile(w, static_cast<std::size_t>(world::block_index(ax, ay, width)),
                                               static_cast<std::size_t>(world::tile_in_block(ax, ay)), k);
      view.status = anchor.status;
      view.kind = anchor.kind;
      view.status_byte = anchor.status_byte;
      view.linked = anchor.linked;
      view.linked_kind = anchor.linked_kind;
    }
  }

  world::GangSlot& gs = w.gang_slots.at(slot);
  const std::uint32_t old_delivered = goods_ledger::get(gs, goods_ledger::DELIVERED + k);
  const std::uint32_t old_exported = goods_ledger::get(gs, goods_ledger::EXPORTED + k);
  std::uint32_t delivered = old_delivered, exported = old_exported;
  // Amounts count crates and the ledger counts hundredths, so a load of 32 crates is 3200 units.
  const std::uint32_t units = 100u * item.amount;
  const bool is_export = item.flags & EXPORT;
  bool taken = true;
  switch (view.kind) {
    case 1: taken = false; break;
    case 2:
    case 3:
    case 6:
      // These kinds accept goods only with status bit 0x100 set, a zero status byte and a
      // controller whose kind is not GANG_KIND. Otherwise the load is refused and nothing is
      // booked.
      taken = (view.status & 0x100) && view.status_byte == 0 && view.linked && view.linked_kind != GANG_KIND;
      if (!taken) break;
      if (is_export) {
        exported += units;
      } else {
        delivered += units;
        // The delivered total grows for every accepted normal load, but the stock only in a store
        // or a business that trades in this kind: stock 250 and 3 crates give 550. Exports leave
        // the stock alone.
        if (view.kind == city::tile_kind::STORE || view.trades) view.stock = static_cast<std::uint16_t>(view.stock + units);
      }
      break;
    // Both sorts of load are accepted here, but only an export is counted.
    case 8:
      if (is_export) exported += units;
      break;
    default: break;
  }
  if (delivered != old_delivered) goods_ledger::put(gs, goods_ledger::DELIVERED + k, delivered, notes);
  if (exported != old_exported) goods_ledger::put(gs, goods_ledger::EXPORTED + k, exported, notes);
  city::Block* b = w.game.city.blocks.get_mut(block);
  // The view's stock was read from this same tile and never from the anchor, so writing it back
  // changes nothing unless goods were added.
  if (std::uint16_t* s = stock_of(b->tiles[cell].body, k)) *s = view.stock;
  return taken;
}

// ---- the world's vehicles ----

std::optional<std::uint8_t> WorldVehicles::first_waypoint_kind(World& w, std::uint32_t vehicle) {
  const rec::Vehicle* v = road(w, object_of(vehicle));
  if (!v || v->waypoints.empty()) return std::nullopt;
  return v->waypoints.front().head.kind;
}

// ---- the people tick's map ----

world::map::Map& PeopleDrive::build(const world::map::Map& base, const World& w) {
  // Built on the first drive and then shared, so later vehicles of the run see the tile flags left
  // by earlier ones; base is ignored after that. The snapshot is taken after the pending marks are
  // applied, so that they count as the starting state and not as changes of this run.
  if (!driven_) {
    driven_ = with_marks(base, w);
    baseline_ = vehicles::vehicle_week::snapshot(*driven_);
  }
  return *driven_;
}

// Does nothing if no vehicle was driven. Dropping the map afterwards makes the next build start
// afresh from the world's marks.
void PeopleDrive::finish(World& w) {
  if (!driven_) return;
  vehicles::vehicle_week::record_marks(w, *driven_, baseline_);
  driven_.reset();
  baseline_.clear();
}

WorldVehicles::WorldVehicles(const world::map::Map* base, const DriveData* data,
                             std::function<void(World&, ObjId)> release)
    : base_map(base), drive_data(data && data->frames ? data : nullptr), on_release(std::move(release)) {
  // Driving without a TickState needs both a map and frames; if either is missing, drive only
  // leaves a note.
  if (base_map && drive_data) people_drive.emplace();
}

std::uint32_t WorldVehicles::drive(World& w, std::uint32_t vehicle) {
  if (tick_) {
    sim::vehicles::vehicle_tick::vehicle_tick(w, *tick_, object_of(vehicle));
    return 0;
  }
  if (!people_drive) {
    notes.emplace_back("delivery vehicle vt +0x38 (drive tick; no TickState in the people tick)");
    return 0;
  }
  // The kit is taken out of the world for the length of the drive and ctx points into this local
  // copy. It goes back at the end, so a return added in between must restore it too, or later
  // vehicles would find none.
  std::optional<world::DriveKit> kit = std::exchange(w.drive_kit, std::nullopt);
  if (!kit) {
    notes.emplace_back("delivery vehicle vt +0x38 from the people tick without the World's drive kit");
    return 0;
  }
  world::map::Map& map = people_drive->build(*base_map, w);
  const ObjId id = object_of(vehicle);
  if (!w.is_dead(id)) {
    const Class c = w.obj(id).cls;
    if (c == Class::Truck || c == Class::Car) {
      people::Stubs counted;
      vehicles::vehicle_run::DriveCtx ctx;
      ctx.scripts = kit->scripts.get();
      ctx.tangents = kit->tangents;
      ctx.map = &map;
      ctx.notes = &counted;
      ctx.leaves = &kit->leaves;
      ctx.frames = drive_data->frames;
      // A world at speed 0 still drives as if at speed 1.
      ctx.speed = std::max<std::uint8_t>(w.speed, 1);
      vehicles::vehicle_run::drive_with(w, ctx, id);
      sim::vehicles::vehicle_tick::road_vehicle_facing(w, id);
      w.sync_tile(id);
      // Counts are unrolled into single notes: a text counted three times is added three times.
      for (const auto& [text, n] : counted.counts) notes.insert(notes.end(), n, text);
    } else {
      notes.emplace_back("delivery vehicle vt +0x38 from the people tick: not a truck / car (tram tick needs the TickState)");
    }
  }
  w.drive_kit = std::move(kit);
  return 0;
}

void WorldVehicles::arrived(World& w, std::uint32_t vehicle) {
  if (rec::Vehicle* v = road_mut(w, object_of(vehicle))) v->motion[7] = 0;
}

void WorldVehicles::turn_back(World& w, std::uint32_t vehicle, std::uint16_t x, std::uint16_t y) {
  const ObjId id = object_of(vehicle);
  if (!road(w, id)) return;
  const std::uint8_t dirs =
      vehicles::vehicle_week::kind_entry(w, w.obj(id).data).value_or(vehicles::vehicle_week::KindEntry{}).dirs;
  // The stop search should see the same tile flags as the driving. The shared map of this run
  // comes first, then the tick's or the base map, copied with the pending marks applied if there
  // are some.
  const world::map::Map* map = people_drive ? people_drive->driven() : nullptr;
  std::optional<world::map::Map> marked;
  if (!map) {
    map = tick_ ? &tick_->map : base_map;
    if (map && !w.vehicle_places.empty()) map = &marked.emplace(with_marks(*map, w));
  }
  rec::Vehicle& v = *road_mut(w, id);
  // The old route goes even when no map is at hand. With the stop still in front, the next step
  // would take the vehicle as arrived again.
  v.waypoints.clear();
  if (!map) {
    notes.emplace_back("delivery turned back: Vehicle_find_stop 0x6161E0 without a map");
    return;
  }
  const world::Pos at = world::Pos::from_saved(v.base.pos);
  namespace fb = vehicles::vehicle::flag_bytes;
  const vehicles::vehicle_route::StopVehicle sv{at, v.motion[2], dirs, map->tile(at.x, at.y),
                                                fb::widen(v.bits_158, fb::B158)};
  std::vector<world::Waypoint> route;
  const auto stop = vehicles::vehicle_route::find_stop(*map, w.rng, route, sv, world::Pos::centre(x, y), true);
  // Only the stop's position is kept, and the route list is dropped. It goes into pos, while
  // base.pos, where the vehicle stands now, stays as it is; without a stop, pos is left alone too.
  if (stop.found) road_mut(w, id)->pos = stop.pos.to_saved();
}

std::uint8_t WorldVehicles::vtype(World& w, std::uint32_t vehicle) {
  const auto& d = w.obj(object_of(vehicle)).data;
  if (d.get_if<rec::Truck>()) return rec::RoadVehicle::TRUCK;
  if (d.get_if<rec::Car>()) return rec::RoadVehicle::CAR;
  return 0;
}

void WorldVehicles::release(World& w, std::uint32_t vehicle, bool truck) {
  const ObjId id = object_of(vehicle);
  if (rec::Vehicle* v = road_mut(w, id)) {
    if (v->drive_plan) v->drive_plan->kind = 0;
    v->waypoints.clear();
  }
  if (tick_) {
    // The id has to be queued before deliver_out is called. Outside a tick there is no TickState
    // to pass, so the vehicle is reported through released and the callback instead.
    w.rider_words.push_back(id);
    vehicles::car_riders::deliver_out(w, *tick_);
  } else {
    released.push_back(id);
    if (on_release) on_release(w, id);
  }
  // Being on the TRUCKS list is what lets add_loads hand this truck to a new load.
  w.list_add_unique(truck ? TRUCKS : CARS, id);
}

std::uint32_t WorldVehicles::game_id(World& w, std::uint32_t vehicle) {
  const rec::Vehicle* v = road(w, object_of(vehicle));
  // Objects that are not road vehicles, or whose course is too short, give 0 and so compare as
  // equal to one another in export_unload_with.
  return v && v->course.size() > 7 ? v->course[7] : 0;
}

// With a stop removed from the front, delivery_step drives the vehicle on instead of unloading it.
void pop_waypoint(World& w, ObjId id) {
  if (id >= w.objects.size()) return;
  if (rec::Vehicle* v = road_mut(w, id); v && !v->waypoints.empty()) v->waypoints.erase(v->waypoints.begin());
}

// ---- the per-tick run ----

namespace {

// One gang slot's loads in their working copies while they are stepped.
class SlotRun {
 public:
  // Expected order: construct, step the chosen items, then finish once. Until finish, the slot's
  // deliveries and pending counts are still the old ones.
  SlotRun(World& w, std::size_t slot, const char* who) : w_(w), slot_(slot) {
    if (slot >= w.gang_slots.size()) base::fatal(base::cat(who, ": gang slot ", slot, " of ", w.gang_slots.size()));
    items = world_items(w.gang_slots[slot]);
    pending_ = pending_of(w.gang_slots[slot]);
  }
  void step(std::size_t i, DeliveryVehicles& vehicles) { delivery_step(w_, pending_, items[i], vehicles, deliver_); }
  // Writes the loads back; the vehicles' notes, then the ledger's.
  std::vector<std::string> finish(WorldVehicles& vehicles) {
    // Writing back comes before the notes are joined, because it can add ledger notes of its own.
    store_back(w_.gang_slots[slot_], pending_, items, ledger_notes_);
    std::vector<std::string> out = std::move(vehicles.notes);
    out.insert(out.end(), ledger_notes_.begin(), ledger_notes_.end());
    return out;
  }

  std::vector<DeliveryItem> items;

 private:
  World& w_;
  std::size_t slot_;
  PendingGoods pending_;
  std::vector<std::string> ledger_notes_;
  // The callback holds this object's address, so a SlotRun must stay where it was built: a copy
  // would still deliver through the first one.
  const Deliver deliver_ = [this](World& world, const DeliveryItem& item) {
    return goods_update_world(world, slot_, item, ledger_notes_);
  };
};

}  // namespace

std::vector<std::string> tick_deliveries(World& w, people::TickState& tick, std::size_t slot) {
  SlotRun run(w, slot, "tick_deliveries");
  if (run.items.empty()) return {};
  // Which loads run is settled before the first one moves. Loads with a dead vehicle are not
  // stepped but stay in the list, as their vehicle number is not 0.
  std::vector<bool> skip(run.items.size());
  for (std::size_t i = 0; i < run.items.size(); ++i)
    skip[i] = run.items[i].vehicle == 0 || w.is_dead(object_of(run.items[i].vehicle));
  WorldVehicles vehicles(&tick);
  for (std::size_t i = 0; i < run.items.size(); ++i)
    if (!skip[i]) run.step(i, vehicles);
  return run.finish(vehicles);
}

// ---- loads and trucks ----

TruckDraws truck_ctor_draws(core::rng::GameRng& rng) {
  // Takes two draws, kind first and then base, and both must happen in this order to keep the
  // random sequence. A second draw of 6 gives index 2, base 17.
  const std::uint32_t kind = rng.next() & ~0xF0u;
  return TruckDraws{kind, TRUCK_BASES[rng.next() & 3]};
}

std::vector<std::uint8_t> export_loads(std::int32_t amount) {
  std::vector<std::uint8_t> out;
  if (amount < 1) return out;
  // Uses as few loads as possible with at most 32 crates each, and sizes that differ by one at
  // most: 70 crates need 3 loads, so 70 / 3 = 23 with 1 left over gives 24, 23, 23.
  const std::int32_t n = amount / 32 + (amount % 32 != 0);
  for (std::int32_t i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(amount / n + (i < amount % n)));
  return out;
}

void add_loads(NewLoads& loads, core::rng::GameRng& rng, std::uint32_t from, std::uint32_t to, std::uint8_t goods,
               const std::vector<std::uint8_t>& sizes, bool exported) {
  World& w = *loads.world;
  auto& deliveries = w.gang_slots.at(loads.slot).deliveries;
  auto& free_trucks = w.lists.rows[TRUCKS];
  for (const std::uint8_t size : sizes) {
    ObjId vehicle = NO_TRUCK;
    // A reused truck costs no draw and a new one costs two, so the random sequence depends on how
    // many trucks are free.
    if (!free_trucks.empty()) {
      vehicle = free_trucks.front();
      free_trucks.erase(free_trucks.begin());
    } else {
      const TruckDraws d = truck_ctor_draws(rng);
      // The request records the index that the delivery pushed below will get, so it must be made
      // before the push. Until finish_new_trucks runs, that delivery carries NO_TRUCK.
      loads.requests.push_back(
          TruckRequest{static_cast<std::uint32_t>(deliveries.size()), static_cast<std::uint8_t>(d.kind & 15), d.base});
    }
    deliveries.push_back(world::Delivery{vehicle,
                                         {column_of(from), row_of(from), column_of(to), row_of(to)},
                                         static_cast<std::uint8_t>((goods & KIND_MASK) | (exported ? EXPORT : 0)),
                                         size});
  }
}

void add_deliveries(NewLoads& loads, core::rng::GameRng& rng, std::uint32_t from, std::uint32_t to,
                    std::uint8_t goods, std::int32_t amount, bool exported) {
  add_loads(loads, rng, from, to, goods, export_loads(amount), exported);
}

std::optional<ExportPoint> export_destination(ExportPoint target, std::optional<ExportPoint> first,
                                              std::optional<ExportPoint> second, core::rng::GameRng& rng) {
  if (!first) return second;
  if (!second) return first;
  auto dist = [&](const ExportPoint& p) {
    const std::int64_t dx = std::int64_t{p.x} - target.x, dy = std::int64_t{p.y} - target.y;
    return dx * dx + dy * dy;
  };
  const std::int64_t d1 = dist(*first);
  std::int64_t d2 = dist(*second);
  // Only a tie costs a draw. An odd one makes the second point farther and picks the first; an
  // even one leaves them equal and picks the second. From (10, 10), the points (13, 14) and (5,
  // 10) both lie at squared distance 25.
  if (d1 == d2) d2 = d1 + (rng.next() & 1);
  return d1 < d2 ? first : second;
}

namespace {

// The stock word of goods kind k that an export takes from; none for a
// body without stock.
std::uint16_t* export_stock(city::Tile& t, std::uint8_t k) {
  return std::visit(
      [&](auto& body) -> std::uint16_t* {
        using B = std::decay_t<decltype(body)>;
        if constexpr (std::is_same_v<B, city::body::Kind2> || std::is_same_v<B, city::body::Kind4>)
          return &body.k2.w_62[k + 1];
        else if constexpr (std::is_same_v<B, city::body::Kind3> || std::is_same_v<B, city::body::Kind5> ||
                           std::is_same_v<B, city::body::Kind9>)
          return &body.k3.stocks[k];
        else if constexpr (std::is_same_v<B, city::body::Kind6>)
          return &body.stocks[k];
        else
          return nullptr;
      },
      t.body);
}

std::optional<ExportPoint> export_point(const World& w, std::size_t i) {
  const auto places = world::game_fields::locations(w.game);
  if (i >= places.size()) return std::nullopt;
  return ExportPoint{world::game_fields::location_x(places[i]), world::game_fields::location_y(places[i])};
}

}  // namespace

void export_good_on(NewLoads& loads, core::rng::GameRng& rng, std::int32_t column, std::int32_t row, std::uint8_t kind,
                    std::vector<std::string>& notes) {
  World& w = *loads.world;
  if (kind > 2 || !w.on_map(column, row)) return;
  const std::optional<ExportPoint> first = export_point(w, 35), second = export_point(w, 36);
  // Blocks are numbered row by row, and so are the 25 tiles within each. Column 12, row 7 is block
  // width + 2 and cell 2 + 5 * 2 = 12.
  const std::size_t block = static_cast<std::size_t>(w.city_width()) * static_cast<std::size_t>(row / 5) +
                            static_cast<std::size_t>(column / 5);
  const std::size_t cell = static_cast<std::size_t>(column % 5 + 5 * (row % 5));
  if (!w.game.city.blocks.get(block)) return;  // a city short of its blocks
  std::uint16_t* stock = export_stock(w.game.city.blocks.get_mut(block)->tiles[cell], kind);
  std::int32_t crates = 0;
  // Only whole crates leave: a stock of 250 sends 2 and keeps 50.
  if (stock)
    crates = *stock / 100;
  else
    notes.emplace_back("export delivery: plan tile kind without a goods stock at +0x64");
  // Chosen even when there are no crates to send, since a tie takes a draw; returning earlier
  // would shift the random sequence.
  const auto to = export_destination(ExportPoint{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)},
                                     first, second, rng);
  stock = export_stock(w.game.city.blocks.get_mut(block)->tiles[cell], kind);
  if (stock) *stock = static_cast<std::uint16_t>(*stock - 100 * crates);
  if (crates == 0) return;
  if (!to || !w.on_map(to->x, to->y)) {
    notes.emplace_back("export delivery: destination off the map (original reads NULL)");
    return;
  }
  add_loads(loads, rng, pack(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)),
            pack(static_cast<std::uint32_t>(to->x), static_cast<std::uint32_t>(to->y)), kind, export_loads(crates), true);
}

void set_flag_54(World& w, ObjId id, std::uint8_t set, std::uint8_t clear) {
  if (id >= w.objects.size() || !road(w, id)) return;
  namespace fb = vehicles::vehicle::flag_bytes;
  auto& d = w.obj_mut(id).data;
  rec::Vehicle& v = d.get_if<rec::Truck>() ? d.get_if<rec::Truck>()->base : d.get_if<rec::Car>()->base;
  // Clearing comes first, so a bit given in both set and clear ends up set.
  const std::uint32_t word = (fb::widen(v.flags, fb::B0) & ~std::uint32_t{clear}) | set;
  v.flags = fb::narrow(word, fb::B0);
}

std::vector<ObjId> finish_new_trucks(NewLoads& loads, World& w, std::uint32_t slot) {
  std::vector<ObjId> out;
  // Trucks are added in the order they were requested, which fixes the order of their objects in
  // the world.
  for (const TruckRequest& r : loads.requests) {
    rec::Truck truck{vehicles::vehicle_start::new_truck(r.kind, r.base)};
    const ObjId id = w.add_object(Class::Truck, world::object::ObjData(std::move(truck)));
    auto& deliveries = w.gang_slots.at(slot).deliveries;
    // Only a delivery still waiting with NO_TRUCK receives the new truck, so an entry that already
    // has a vehicle keeps it.
    if (r.entry < deliveries.size() && deliveries[r.entry].vehicle == NO_TRUCK) deliveries[r.entry].vehicle = id;
    out.push_back(id);
  }
  // Emptied so that a second call does not build the same trucks again.
  loads.requests.clear();
  return out;
}

// ---- exports ----

void export_plan(NewLoads& loads, core::rng::GameRng& rng, std::int32_t column, std::int32_t row,
                 std::vector<std::string>& notes) {
  if (!loads.world->on_map(column, row)) return;
  for (std::uint8_t k = 0; k < 3; ++k) export_good_on(loads, rng, column, row, k, notes);
}

void export_good(World& w, std::uint32_t slot, std::int32_t column, std::int32_t row, std::uint8_t kind,
                 std::vector<std::string>& notes) {
  NewLoads loads{&w, slot, {}};
  export_good_on(loads, w.rng, column, row, kind, notes);
  finish_new_trucks(loads, w, slot);
}

std::vector<std::string> export_deliveries(World& w, std::uint32_t slot, std::int32_t column, std::int32_t row) {
  NewLoads loads{&w, slot, {}};
  std::vector<std::string> notes;
  export_plan(loads, w.rng, column, row, notes);
  // Must follow the plan while the delivery indexes in the requests still hold; it replaces each
  // NO_TRUCK with a real truck.
  finish_new_trucks(loads, w, slot);
  return notes;
}

std::optional<TakenVehicle> export_take_vehicle(World& w, std::size_t slot, std::uint32_t from) {
  if (slot >= w.gang_slots.size())
    base::fatal(base::cat("export_take_vehicle: gang slot ", slot, " of ", w.gang_slots.size()));
  std::optional<TakenVehicle> taken;
  for (const DeliveryItem& item : world_items(w.gang_slots[slot])) {
    if (item.from != from || item.vehicle == 0) continue;
    // The first load from this tile supplies the vehicle and its destination. Every further load
    // from there loses its first waypoint instead. The deliveries themselves are only read.
    if (!taken)
      taken = TakenVehicle{object_of(item.vehicle), item.to};
    else
      pop_waypoint(w, object_of(item.vehicle));
  }
  return taken;
}

Unloaded export_unload_with(World& w, std::size_t slot, ObjId vehicle, const world::map::Map* base_map,
                            const DriveData* drive_data, std::function<void(World&, ObjId)> on_release) {
  SlotRun run(w, slot, "export_unload_with");
  WorldVehicles vehicles(base_map, drive_data, std::move(on_release));
  // Steps only the loads of this vehicle; the other items pass through to the write-back
  // unchanged.
  for (std::size_t i = 0; i < run.items.size(); ++i)
    if (run.items[i].vehicle == vehicle + 1) run.step(i, vehicles);
  Unloaded out;
  const std::uint32_t id = vehicles.game_id(w, vehicle + 1);
  // Looks for the first load still open whose vehicle has the same game id, and tells whether it
  // belongs to another vehicle. Loads finished by the step above have vehicle 0 and are passed
  // over.
  for (const DeliveryItem& item : run.items) {
    if (item.vehicle == 0 || vehicles.game_id(w, item.vehicle) != id) continue;
    out.other_first = item.vehicle != vehicle + 1;
    break;
  }
  // Tile flags changed by driving on the private map reach the world only through this call.
  if (vehicles.people_drive) vehicles.people_drive->finish(w);
  out.released = vehicles.released;
  out.notes = run.finish(vehicles);
  return out;
}

Unloaded export_unload(World& w, std::size_t slot, ObjId vehicle, const world::map::Map* base_map,
                       const DriveData* drive_data) {
  // The callback does nothing, so the caller has to deal with the freed vehicles through the
  // released list in the result.
  return export_unload_with(w, slot, vehicle, base_map, drive_data, [](World&, ObjId) {});
}

}  // namespace sim::economy::goods_delivery
