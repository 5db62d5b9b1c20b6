/*
 * Builds the starting people of each gang: boss, lieutenant, the lieutenant's first hood, then the
 * further hoods. All of them come from member_hood, which writes a drawn record over the one hood
 * prototype; bosses and lieutenants are then wrapped by gangster. An object must be added before
 * it can be linked or own another, so the lieutenant comes before his first hood. Route serials
 * run through a local counter that goes back to the world after the last gang, followed by one
 * reindex.
 */
#include <algorithm>

#include "sim/city_gen/new_city/people.hpp"
#include "sim/city_gen/new_city/populate.hpp"
#include "sim/city_gen/new_city/start.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/people/hoods.hpp"
#include "sim/people/person/body_bits.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person_links.hpp"

namespace sim::city_gen::new_city::populate {

namespace o = formats::save::objects;
using world::object::Class;

// Hostility and fear are read at g mod 4, so gang 5 uses column 1. The demand is then narrowed to
// 16 bits.
std::uint16_t member_wage(const hq::HoodInit& init, std::uint8_t category, std::size_t g) {
  ::sim::people::hoods::WageInputs in;
  in.abilities.tag = 1;
  in.abilities.skills = init.skills;
  in.abilities.intelligence = init.intelligence;
  in.kind = category;
  in.hostility = init.hostility[g % 4];
  in.fear = init.fear[g % 4];
  return static_cast<std::uint16_t>(::sim::people::hoods::wage_demand(in));
}

rec::Hood member_hood(const rec::Hood& proto, const hq::HoodInit& s, std::uint8_t kind, std::int32_t x,
                      std::int32_t y, std::size_t g, std::uint64_t values, std::uint16_t wage, std::uint8_t own,
                      std::uint8_t other, std::uint8_t off, std::uint16_t& serial) {
  rec::Hood h = proto;
  auto& hb = h.base;
  auto& c = hb.base;
  auto& a = c.base.base;
  auto& e = a.base;
  hb.routes.clear();
  h.skills = s.skills;
  h.weapon = 0;
  h.bits_b8 = 0;
  h.f_c6 = 0;
  h.f_c8 = 0;
  // Unpacks what member_values packed: the low 32 bits are the flags, followed by one byte each.
  hb.flags = static_cast<std::uint32_t>(values);
  hb.bits_a0 = static_cast<std::uint8_t>(values >> 32);
  hb.time_served = static_cast<std::uint8_t>(values >> 40);
  // Base and bonus are added in 64 bits and capped at 255, so a high sum cannot wrap round to a
  // low loyalty: 4 + 10 gives 14, 250 + 10 gives 255.
  hb.loyalty = static_cast<std::uint8_t>(std::min<std::uint64_t>(0xFF, (values >> 48 & 0xFF) + s.loyalty_bonus));
  hb.nickname = s.nickname;
  hb.intelligence = s.intelligence;
  hb.suspicion = 0;
  // Paid and demanded wage start out equal.
  hb.wage_paid = wage;
  hb.wage_demanded = wage;
  c.seen_by_gang = o::GangBytes{};
  c.variant = s.variant;
  c.street_kind = 41;
  // Kind 0x1C, the boss, gets animation 0 and action 0; the other kinds get 15 and 2.
  c.base.anim = kind == 0x1C ? 0 : 15;
  c.base.route = fresh_route(serial);
  e.kind = kind;
  e.sprite = s.sprite;
  e.frame = 0;
  e.action = kind == 0x1C ? 0 : 2;
  e.pos = centre(x, y);
  a.spot_x = coord(x);
  a.spot_y = coord(y);
  a.tick_counter = s.tick_counter;
  // The whole rows are cleared because the loop fills four columns and the prototype's further
  // ones must not remain.
  a.hostility = o::GangBytes{};
  a.fear = o::GangBytes{};
  a.attitude = o::GangBytes{};
  for (std::size_t k = 0; k < 4; ++k) {
    a.hostility[k] = s.hostility[k];
    a.fear[k] = s.fear[k];
    // With hostility 20, fear 5, own 10 and other 30, the own gang's column becomes 25 and
    // another's 45. A gang index above 3 matches no column, so all four then take `other`.
    a.attitude[k] = static_cast<std::uint8_t>(s.hostility[k] + (k == g ? own : other) - s.fear[k]);
  }
  a.face = s.face;
  a.face_part = s.face_part;
  a.game_id = s.game_id;
  world::set_life_state(a, 0);
  auto& bits = a.bits_24.v;
  // Clearing depends on the length here, unlike in court_person: a row too short for the two body
  // entries keeps the prototype's bits.
  if (bits.size() > static_cast<std::size_t>(off) + 11) {
    std::fill(bits.begin(), bits.end(), 0);
    sim::people::person::body_bits::set_body_flags(a, static_cast<std::uint8_t>(off + 10),
                                                   static_cast<std::uint8_t>(off + 11), s.body, s.body_flag);
  }
  return h;
}

namespace {

// A boss's or lieutenant's gangster part around the hood.
rec::Type1C gangster(rec::Hood hood, std::uint8_t squad_flags) {
  rec::Type1C t;
  hood.base.base.base.route.reset();
  t.base = std::move(hood);
  t.squad_flags = squad_flags;
  return t;
}

void link(world::World& w, ObjId id, std::string_view field, ObjId target) {
  ::sim::law::patrol::officer::set_link(w, id, field, target);
}

}  // namespace

std::vector<ObjId> place_gang_members(world::World& w, const Protos& protos,
                                      std::span<const start::GangStart> starts,
                                      std::span<const people::GangMembers> members,
                                      std::span<const std::uint16_t> serials) {
  std::vector<ObjId> made;
  if (!protos.hood) return made;
  const auto& proto = *protos.hood;
  const std::uint8_t off = w.record_shift;
  std::uint16_t S = w.order_serial;
  // The smallest count rules, so the indexing of slots, starts and members below stays in range.
  const std::size_t n = std::min({members.size(), starts.size(), w.gang_count()});
  for (std::size_t i = 0; i < n; ++i) {
    const ObjId g = w.gang_slots[i].gang;
    const auto& st = starts[i];
    const auto& m = members[i];
    const auto [x, y, cx, cy] = st.hq;

    // Boss.
    std::uint16_t R = i < serials.size() ? serials[i] : S++;
    // Gang index, a bit for the first four gangs, and a fixed bit: gang 2 gives 0x20402, gang 5
    // gives 0x20005.
    const std::uint32_t boss_flags = static_cast<std::uint32_t>(i) | (i < 4 ? 0x100u << i : 0u) | 0x20000u;
    rec::Hood boss_hood = member_hood(proto, st.boss, 0x1C, x, y, i, member_values(boss_flags, 0, 100, 0),
                                      member_wage(st.boss, 2, i), 70, 70, off, R);
    const ObjId boss =
        w.add_object(Class::Gangster, gangster(std::move(boss_hood), 1), world::object::Owner{g, world::link_names::GANGSTERS});
    made.push_back(boss);
    // Gangs past the fourth have no bit in the flags above, so they are marked through the
    // gang_bits call, which needs the boss's id.
    if (i > 3) ::sim::map::gang_bits::hood_mark(w, boss, static_cast<std::uint32_t>(i));
    link(w, boss, world::person_links::GANG, g);
    // The boss takes the tile of his headquarters if it has a link without a controller; one
    // already set is kept.
    if (w.on_map(x, y)) {
      const auto b = static_cast<std::size_t>(world::block_of(y)) * w.game.city.width + static_cast<std::size_t>(world::block_of(x));
      const auto t = static_cast<std::size_t>(world::tile_in_block(x, y));
      if (b < w.game.city.blocks.size() && t < w.game.city.blocks[b].tiles.size())
        if (auto* tl = w.tile_links.find_mut(b, t); tl && tl->controller.is_null()) tl->controller = world::object::To{boss};
    }

    // Lieutenant.
    const std::uint64_t lt_values = member_values(0x220F00u | static_cast<std::uint32_t>(i), 32, 101, 4);
    rec::Type1F lt;
    lt.base = gangster(member_hood(proto, m.lieutenant, 0x1F, cx, cy, i, lt_values, member_wage(m.lieutenant, 5, i),
                                   10, 30, off, S),
                       0);
    if (protos.lt_grid) lt.grid = *protos.lt_grid;
    const ObjId lid = w.add_object(Class::Lieutenant, std::move(lt), world::object::Owner{g, world::link_names::LIEUTENANTS_A});
    made.push_back(lid);
    link(w, lid, world::person_links::GANG, g);
    // The lieutenant is linked to himself as lieutenant, the same link his first hood gets below.
    link(w, lid, world::person_links::LIEUTENANT, lid);
    // Looked up by id, so he must already be in the world; if no name comes back, the blob stays
    // as it was.
    if (auto name = ::sim::gangs::roster::team_name_from_assets(w, lid)) {
      if (auto* r = w.obj_mut(lid).data.get_if<rec::Type1F>()) r->blob.v = std::move(*name);
    }

    // The lieutenant's first hood, then the gang's further hoods.
    const auto hood = [&](const hq::HoodInit& init) {
      // S is captured by reference, so each hood moves the gang's counter on, even though his
      // route is dropped on the next line.
      rec::Hood h = member_hood(proto, init, 0x1D, cx, cy, i, lt_values, member_wage(init, 3, i), 100, 120, off, S);
      h.base.base.base.route.reset();
      return h;
    };
    // The first hood belongs to the lieutenant and is linked to both him and the gang. The further
    // hoods belong to the gang itself and get no lieutenant link.
    const ObjId first = w.add_object(Class::Hood, hood(m.first_hood), world::object::Owner{lid, world::link_names::HOODS_A});
    made.push_back(first);
    link(w, first, world::person_links::GANG, g);
    link(w, first, world::person_links::LIEUTENANT, lid);
    for (const auto& init : m.hoods) {
      const ObjId id = w.add_object(Class::Hood, hood(init), world::object::Owner{g, world::link_names::HOODS_A});
      made.push_back(id);
      link(w, id, world::person_links::GANG, g);
    }
  }
  w.order_serial = S;
  w.reindex();
  return made;
}

}  // namespace sim::city_gen::new_city::populate
