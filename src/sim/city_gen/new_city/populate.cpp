/*
 * Takes sample records from a scenario world and uses them to fill a new city with civilians and
 * groups. Protos::from_scenario gathers the samples; place_civilians and place_groups copy parts
 * of them, overwrite the personal fields from generated records and add the objects to the world.
 * The small helpers for positions, coordinates and routes keep these records in one form. Both
 * placing functions work on a local copy of the world's order serial and write it back before they
 * reindex.
 */
#include "sim/city_gen/new_city/populate.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/person/body_bits.hpp"
#include "sim/people/person/init.hpp"
#include "sim/people/regroup.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/group_links.hpp"
#include "sim/world/world.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/life_state.hpp"

namespace sim::city_gen::new_city::populate {

namespace o = formats::save::objects;
namespace p = formats::save::objects::person;
using world::object::Class;

// ---- prototypes ----

namespace {

// A list that names an id outside the store stops the run, since reading on would go beyond the
// array.
const world::object::Object& listed(const world::World& w, ObjId id) {
  if (id >= w.objects.size()) base::fatal(base::cat("new city prototypes: list id ", id, " beyond the store"));
  return w.objects[id];
}

// The first object of the class in list row `row`.
const world::object::Object* first_in_row(const world::World& w, std::size_t row, Class cls) {
  // A row can hold several classes, so objects of other classes are skipped.
  for (const ObjId id : w.lists.rows[row]) {
    const auto& obj = listed(w, id);
    if (obj.cls == cls) return &obj;
  }
  return nullptr;
}

// Store order decides, so this gives the object of the class with the lowest index. The pointer is
// good only while the store is unchanged.
const world::object::Object* first_in_store(const world::World& w, Class cls) {
  for (std::size_t i = 0; i < w.objects.size(); ++i)
    if (w.objects[i].cls == cls) return &w.objects[i];
  return nullptr;
}

// Returns a copy, empty for a null object or one whose record is of another type, so callers can
// pass a failed search straight in.
template <class T>
std::optional<T> record_of(const world::object::Object* obj) {
  if (!obj) return std::nullopt;
  if (const T* r = obj->data.get_if<T>()) return *r;
  return std::nullopt;
}

// Takes the civilian part of a record, where record_of would need the exact type; place_groups
// puts such a part inside a larger member record.
std::optional<rec::Civilian> civilian_of(const world::object::Object* obj) {
  if (!obj) return std::nullopt;
  if (const rec::Civilian* c = obj->data.civilian()) return *c;
  return std::nullopt;
}

}  // namespace

// Each sample is optional and stays empty when the scenario has none, so users must test before
// they read one. Nothing in the scenario is changed.
Protos Protos::from_scenario(const world::World& w) {
  Protos out;
  out.civilian = record_of<rec::Civilian>(first_in_row(w, 0, Class::Civilian));
  out.junction = record_of<rec::Junction>(first_in_row(w, 2, Class::Junction));
  // The marker comes from the first entry of b, or of c when b is empty; with both empty there is
  // none.
  if (out.junction) {
    if (!out.junction->b.empty())
      out.marker = out.junction->b.v.front();
    else if (!out.junction->c.empty())
      out.marker = out.junction->c.v.front();
  }
  out.tram = record_of<rec::Tram>(first_in_row(w, 12, Class::Tram));
  out.group = record_of<rec::Type23>(first_in_row(w, 3, Class::DockGroup));
  out.member = civilian_of(first_in_store(w, Class::DockPerson));
  out.judge = civilian_of(first_in_row(w, 9, Class::Judge));
  out.attorney = civilian_of(first_in_row(w, 10, Class::Attorney));
  out.person18 = record_of<rec::Type18>(first_in_store(w, Class::CityPerson));
  if (w.lists.mayor) {
    const auto& obj = listed(w, *w.lists.mayor);
    if (obj.cls == Class::Mayor) out.mayor = record_of<rec::Type20>(&obj);
  }
  // first_in_store would not do here, because a hood counts only when its record's kind is 0x1D;
  // others are passed over until one matches.
  for (std::size_t i = 0; i < w.objects.size(); ++i) {
    const auto& obj = w.objects[i];
    if (obj.cls != Class::Hood) continue;
    const auto* h = obj.data.get_if<rec::Hood>();
    if (h && h->base.base.base.base.base.kind == 0x1D) {
      out.hood = *h;
      break;
    }
  }
  const auto* lt_obj = first_in_store(w, Class::Lieutenant);
  if (const auto* lt = lt_obj ? lt_obj->data.get_if<rec::Type1F>() : nullptr) {
    const auto& g = lt->grid;
    // Only the grid's dimensions and byte count are kept. The contents are zeroed, so the
    // scenario's own marks do not reach the new city.
    o::BitGrid zero;
    zero.w = g.w;
    zero.h = g.h;
    zero.data = o::GridBytes(std::vector<std::uint8_t>(g.data.size(), 0));
    out.lt_grid = std::move(zero);
  }
  if (w.lists.fbi) {
    const auto& obj = listed(w, *w.lists.fbi);
    if (const auto* f = obj.cls == Class::FbiHead ? obj.data.get_if<rec::Type22>() : nullptr) {
      std::vector<std::string_view> names;
      // The list names are kept in order beside the record, as they belong to the object and not
      // to its data.
      for (const auto& c : obj.children) names.push_back(c.field);
      out.fbi.emplace(*f, std::move(names));
    }
  }
  out.agent = record_of<rec::Type13>(first_in_store(w, Class::FbiAgent));
  return out;
}

// ---- conventions ----

o::Pos centre(std::int32_t x, std::int32_t y) {
  // The coordinates are narrowed to 16 bits, and both remaining parts are 0x30 whatever the tile.
  return o::Pos{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0x30, 0x30};
}

// A negative value keeps only its low byte, so -1 becomes 255, while 300 stays 300.
std::uint16_t coord(std::int32_t v) {
  return v < 0 ? static_cast<std::uint16_t>(v & 0xFF) : static_cast<std::uint16_t>(v);
}

// Takes one number from the caller's serial and moves it on by one. With serial 7, order_id and
// serial are 7, while g_79d59c and the counter become 8; after 65535 the counter returns to 0. The
// caller must keep the counter, or the next route would get the same number.
p::Route fresh_route(std::uint16_t& serial) {
  const std::uint16_t n = serial;
  p::Route r;
  auto& h = r.head;
  h.grid_28 = o::BitGrid{};
  h.grid_38 = o::BitGrid{};
  h.value = 0u;
  h.bits_0c = {0, 0};
  h.order_id = static_cast<std::int16_t>(n);
  h.serial = static_cast<std::int16_t>(n);
  h.g_79d59c = static_cast<std::int16_t>(static_cast<std::uint16_t>(n + 1));
  h.countdown = 0;
  // Column and row -1 mark no place on the map, as for a civilian without work.
  world::destination(h) = o::Pos{-1, -1, 0x30, 0x30};
  h.pos_4a = o::Pos{-1, -1, 0x30, 0x30};
  h.order_type = h.men = 0;
  h.hire_kind = 16;
  h.f_49 = 0;
  h.setup_kind = 13;
  h.f_12 = 0;
  serial = static_cast<std::uint16_t>(n + 1);
  return r;
}

// Does nothing when the position is off the map, the block or tile is out of range, or the tile
// has no entry in tile_links.
void control_tile(world::World& w, std::int32_t x, std::int32_t y, ObjId person) {
  if (!w.on_map(x, y)) return;
  // Blocks are numbered row by row: in a city 40 blocks wide, tile (12, 7) lies in block column 2
  // and row 1, which is block 42.
  const auto b = static_cast<std::size_t>(world::block_of(y)) * w.game.city.width + static_cast<std::size_t>(world::block_of(x));
  const auto t = static_cast<std::size_t>(world::tile_in_block(x, y));
  if (b >= w.game.city.blocks.size() || t >= w.game.city.blocks[b].tiles.size()) return;
  if (!w.tile_links.find(b, t)) return;
  ::sim::map::tile_controller::set_controller_on(w, nullptr, b, t, true, person);
}

// ---- civilians ----

namespace {

// Clears the row before copying, so nothing beyond the four values survives from the sample.
void four(o::GangBytes& row, const std::array<std::uint8_t, 4>& v) {
  row = o::GangBytes{};
  std::copy(v.begin(), v.end(), row.v.begin());
}

}  // namespace

// Returns the new ids in the order of the records. Without a civilian sample it returns an empty
// list and uses up no serial.
std::vector<ObjId> place_civilians(world::World& w, const Protos& protos,
                                   std::span<const ::sim::people::person::CivilianInit> records) {
  std::vector<ObjId> made;
  if (!protos.civilian) return made;
  const std::uint8_t off = w.record_shift;
  std::uint16_t serial = w.order_serial;
  for (const auto& r : records) {
    // Starts from a new record and takes only the base and bits_64 from the sample, so other
    // fields of the sample stay behind.
    rec::Civilian c;
    c.base = protos.civilian->base;
    c.bits_64 = protos.civilian->bits_64;
    auto& a = c.base.base;
    auto& e = a.base;
    e.kind = 16;
    e.sprite = r.anim;
    e.heading = 0;
    e.frame = 0;
    // A civilian without work stands at (-1, -1); the same test further down gives street_kind 54
    // in place of 41.
    e.pos = r.work ? centre(r.work->first, r.work->second) : o::Pos{-1, -1, 0x30, 0x30};
    a.tick_counter = r.actor.tick_counter;
    a.face = r.actor.face;
    a.face_part = r.actor.face_part;
    a.game_id = r.actor.game_id;
    four(a.hostility, r.hostility4);
    four(a.fear, r.fear4);
    four(a.attitude, r.attitude4);
    // A missing home is passed as -1, which coord turns into 255.
    a.spot_x = coord(r.home ? r.home->first : -1);
    a.spot_y = coord(r.home ? r.home->second : -1);
    c.seen_by_gang = o::GangBytes{};
    c.variant = r.variant;
    c.street_kind = r.work ? 41 : 54;
    c.base.route = fresh_route(serial);
    sim::people::person::body_bits::set_body_flags(a, static_cast<std::uint8_t>(off + 10),
                                                   static_cast<std::uint8_t>(off + 11), r.body, r.actor.flags);
    made.push_back(w.add_object(Class::Civilian, std::move(c)));
  }
  w.order_serial = serial;
  auto& row = w.lists.rows[0];
  // The new civilians go in front of the first CityPerson of the row, keeping their own order, or
  // at the end if it has none. An id beyond the store is passed over here and does not stop the
  // run.
  const auto at = std::find_if(row.begin(), row.end(),
                               [&](ObjId id) { return id < w.objects.size() && w.objects[id].cls == Class::CityPerson; });
  row.insert(at, made.begin(), made.end());
  // Has to follow the insertion, so that the index is built from the finished row.
  w.reindex();
  return made;
}

// ---- groups ----

namespace {

// The quarter of the city that group g keeps, one bit per block.
o::BitGrid quarter_grid(std::int32_t W, std::int32_t H, std::size_t g) {
  // Quarter 0 is north-west, 1 north-east, 2 south-east and 3 south-west, the same turn as the
  // outer crossings of the plan.
  o::BitGrid grid;
  grid.w = static_cast<std::uint32_t>(W);
  grid.h = static_cast<std::uint32_t>(H);
  // One bit per block, rounded down to whole bytes: 40 by 32 blocks take 160 bytes.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(W) * static_cast<std::size_t>(H) / 8, 0);
  const std::int32_t x0 = (g == 1 || g == 2) ? W / 2 : 0;
  const std::int32_t y0 = (g == 2 || g == 3) ? H / 2 : 0;
  // Halves are rounded down, so with an odd width or height the last column or row belongs to no
  // quarter.
  for (std::int32_t y = y0; y < y0 + H / 2; ++y)
    for (std::int32_t x = x0; x < x0 + W / 2; ++x) {
      const auto k = static_cast<std::size_t>(x + y * W);
      // The highest bit of a byte is its first block: with W = 40, block (3, 1) is number 43, so
      // byte 5 gets 0x10. The size test matters when W * H is not a multiple of 8, as the last few
      // blocks then have no byte.
      if (k / 8 < bytes.size()) bytes[k / 8] |= static_cast<std::uint8_t>(0x80 >> (k % 8));
    }
  grid.data = o::GridBytes(std::move(bytes));
  return grid;
}

// Tries nine tiles column by column, leaving out offset 0, and takes the first of kind 3 without
// an anchor. An empty result means the block offers no place.
std::optional<std::pair<std::int32_t, std::int32_t>> group_tile(const world::map::Map& map, std::int32_t bx,
                                                               std::int32_t by) {
  for (std::int32_t dx = 1; dx <= 3; ++dx)
    for (std::int32_t dy = 1; dy <= 3; ++dy) {
      const std::int32_t x = world::block_start(bx) + dx, y = world::block_start(by) + dy;
      const auto* t = map.tile(x, y);
      if (t && t->kind == 3 && !t->anchor) return std::pair{x, y};
    }
  return std::nullopt;
}

// The person fields a group or member takes from its record.
void group_person(p::Person& person, const ::sim::people::regroup::Person19Init& r, std::uint8_t kind, std::int32_t x,
                  std::int32_t y, std::uint8_t off, std::uint16_t& serial) {
  // Only the fields set here change; heading, frame and life state keep what the caller copied in.
  // One serial is used per person.
  auto& a = person.base;
  auto& e = a.base;
  e.sprite = r.anim;
  a.tick_counter = r.civilian.actor.tick_counter;
  four(a.hostility, r.hostility4);
  four(a.fear, r.fear4);
  four(a.attitude, r.attitude4);
  a.face = r.face;
  a.face_part = r.face_part;
  a.game_id = r.civilian.actor.game_id;
  person.look = r.sprite_set;
  e.kind = kind;
  e.pos = centre(x, y);
  a.spot_x = coord(x);
  a.spot_y = coord(y);
  sim::people::person::body_bits::set_body_flags(a, static_cast<std::uint8_t>(off + 10),
                                                 static_cast<std::uint8_t>(off + 11), r.body, r.look);
  person.route = fresh_route(serial);
}

}  // namespace

// Records come in runs of nine, the group's own first and then its eight members. Both samples are
// required; without either nothing is added.
std::vector<ObjId> place_groups(world::World& w, const Protos& protos,
                                std::span<const std::pair<std::int32_t, std::int32_t>> blocks,
                                std::span<const ::sim::people::regroup::Person19Init> records) {
  std::vector<ObjId> made;
  if (!protos.group || !protos.member) return made;
  const auto map = w.place_map_shared();
  const std::int32_t W = w.city_width(), H = w.city_height();
  const std::uint8_t off = w.record_shift;
  std::uint16_t serial = w.order_serial;
  // An incomplete run is ignored, so 20 records make two groups. There are at most four, one for
  // each quarter, and no more than there are blocks.
  for (std::size_t g = 0; g < records.size() / 9 && g < 4 && g < blocks.size(); ++g) {
    const auto tile = group_tile(*map, blocks[g].first, blocks[g].second);
    // A block without a suitable tile loses its group, along with its nine records and its
    // quarter; the next group still uses its own run.
    if (!tile) continue;
    const auto [x, y] = *tile;
    const auto& head = records[9 * g];
    // Copies chosen parts of the sample one by one, so its member list and grid are not carried
    // over.
    rec::Type23 group;
    group.base.base.base = protos.group->base.base.base;
    group.base.base.seen_by_gang = protos.group->base.base.seen_by_gang;
    group.base.base.bits_64 = protos.group->base.base.bits_64;
    group.base.base.street_kind = protos.group->base.base.street_kind;
    group.base.base.variant = protos.group->base.base.variant;
    group.members.clear();
    group.grid = quarter_grid(W, H, g);
    group.f_d2 = 0;
    group.pos = centre(x, y);
    group_person(group.base.base.base, head, 35, x, y, off, serial);
    group.base.base.seen_by_gang = o::GangBytes{};
    group.base.base.variant = head.civilian.variant;
    // The group is added before its members, because they need its id both as owner and as link
    // target.
    const ObjId gid = w.add_object(Class::DockGroup, std::move(group));
    w.lists.rows[3].push_back(gid);
    made.push_back(gid);
    for (std::size_t m = 1; m <= 8; ++m) {
      const auto& r = records[9 * g + m];
      rec::Type19 member;
      member.base = *protos.member;
      auto& c = member.base;
      auto& a = c.base.base;
      group_person(c.base, r, 25, x, y, off, serial);
      a.base.heading = 0;
      a.base.frame = 0;
      world::set_life_state(a, 0);
      c.seen_by_gang = o::GangBytes{};
      c.variant = r.civilian.variant;
      const ObjId mid = w.add_object(Class::DockPerson, std::move(member), world::object::Owner{gid, world::link_names::MEMBERS});
      auto& obj = w.obj_mut(mid);
      // Ownership leads from group to member, and this link lets a member find its group.
      obj.links.push_back(world::object::Link{world::group_links::GROUP, {0, 0, 0}, world::object::To{gid}});
      // Only members are put on the map here; the group object is entered in list row 3 instead.
      w.place_on_map(mid);
    }
  }
  // Written back even when no group found a tile, in which case the value is unchanged.
  w.order_serial = serial;
  if (!made.empty()) w.reindex();
  return made;
}

}  // namespace sim::city_gen::new_city::populate
