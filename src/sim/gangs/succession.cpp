/*
 * Ends the gang in one slot and passes what it held to as many as two new gangs founded from its
 * members. The gang is first weighed against the others; one that does not qualify, or finds too
 * few hoods or free blocks, just ends. Otherwise its tile lists are sorted nearest first, its
 * squads become hoods, and the hoods are split into two groups. The shares come out of the same
 * old tile lists, vehicles and money, first gang before second, so the second gets from what the
 * first left. The steps draw from the world's generator, so their order affects the result.
 */
#include "sim/gangs/succession.hpp"

#include <algorithm>
#include <bit>

#include "formats/save/city.hpp"
#include "formats/save/objects/gang.hpp"
#include "sim/ai/gang_ai_turn.hpp"
#include "sim/core/arith.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/books.hpp"
#include "sim/gangs/gang_end.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/life_state.hpp"

namespace sim::gangs::succession {

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;
using Tile = world::GangTiles::Tile;
using Lists = std::array<std::vector<Tile>*, 5>;

constexpr std::uint8_t FREE_ROW = 5;
constexpr std::uint32_t MAX_DRAW_STEPS = 10'000'000;
// Lists 1 to 5 in the order the shares take them.
constexpr std::array<std::size_t, 5> SHARE_ORDER = {0, 2, 1, 3, 4};

// The order fixes what an index means below: index 2 is tiles_21c, whose tiles the first gang gets
// as owned. The pointers reach into t, so t must outlive them.
Lists lists(world::GangTiles& t) { return {&t.tiles_1dc, &t.tiles_1fc, &t.tiles_21c, &t.tiles_23c, &t.tiles_25c}; }

// Null for an id past the object table as well as for another class, so one call is enough to test
// a slot's gang.
const rec::Gang* gang_rec(const world::World& w, ObjId id) {
  return id < w.objects.size() && w.obj(id).cls == Class::Gang ? w.obj(id).data.get<Class::Gang>() : nullptr;
}
rec::Gang* gang_rec(world::World& w, ObjId id) {
  return gang_rec(std::as_const(w), id) ? w.obj_mut(id).data.get<Class::Gang>() : nullptr;
}

bool gangster(Class c) {
  const auto v = static_cast<std::uint8_t>(c);
  return v >= 20 && v <= 25;
}

// The ids are copied out because the loops over them detach and convert members, which would
// change the list being walked.
std::vector<ObjId> copy(const world::World& w, ObjId holder, std::string_view list) {
  const auto ids = w.obj(holder).child_list(list);
  return {ids.begin(), ids.end()};
}

// The slots the pass scans.
std::uint32_t scan_count(std::size_t n) {
  // One slot gives 4, six give 6 and twelve give 8. The result can exceed the number of slots, so
  // a scanned index still has to be checked against that number.
  if (n == 2 || n == 3) return static_cast<std::uint32_t>(n);
  return static_cast<std::uint32_t>(std::max<std::size_t>(4, std::min<std::size_t>(n, 8)));
}

// The block and tile of a position on the city, signed 16-bit coordinates.
std::optional<std::pair<std::uint32_t, std::uint32_t>> place(const world::World& w, std::int16_t x, std::int16_t y) {
  if (x < 0 || y < 0 || !w.on_map(x, y)) return std::nullopt;
  const auto block = static_cast<std::uint32_t>(world::block_index(x, y, w.city_width()));
  const auto tile = static_cast<std::uint32_t>(world::tile_in_block(x, y));
  const auto* b = w.game.city.blocks.get(block);
  if (!b || tile >= b->tiles.size()) return std::nullopt;
  return std::pair{block, tile};
}

std::int32_t distance(Tile t, const formats::save::objects::Pos& ref) {
  // A tile is 96 units wide and measured from its centre, hence the 48. With t.x two more than
  // ref.x and ref.sx at 48, dx is 2 * 96 + 48 - 48 = 192.
  const double dx = (std::int32_t{t.x} - ref.x) * 96 + 48 - ref.sx;
  const double dy = (std::int32_t{t.y} - ref.y) * 96 + 48 - ref.sy;
  return core::arith::hypot_i32(dx, dy);
}

void release_all(world::World& w, ObjId g, const std::vector<ObjId>& ids) {
  for (const ObjId h : ids) gang_end::release_member(w, g, h);
}

std::uint32_t hoods_of(const world::World& w, ObjId g) {
  return static_cast<std::uint32_t>(w.obj(g).child_list(world::link_names::HOODS_A).size());
}

// Rounds down, so 5 of 7 hoods give 71. h0 must not be zero; the pass calls this only with 3 or
// more.
std::int32_t percent(std::uint32_t hoods, std::uint32_t h0) {
  return static_cast<std::int32_t>(std::uint64_t{hoods} * 100 / h0);
}

void end_without(world::World& w, ObjId g, std::uint32_t s, Ended& out) {
  const auto n = gang_end::gang_end(w, g, true, s);
  out.released = n.released;
  out.vehicles_retired = n.vehicles;
  out.detached = n.detached;
}

}  // namespace

std::uint32_t draw_count(std::uint32_t entry, std::uint32_t now) {
  std::uint32_t s = entry;
  for (std::uint32_t n = 0; n < MAX_DRAW_STEPS; ++n) {
    // Equal states give 0, since the test comes before the step.
    if (s == now) return n;
    s = s * core::rng::MUL + core::rng::ADD;
  }
  return MAX_DRAW_STEPS;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> tile_place(const world::World& w, Tile t) {
  return place(w, static_cast<std::int16_t>(t.x), static_cast<std::int16_t>(t.y));
}

books::Standing gang_standing(const world::World& w, ObjId g) {
  // Dereferenced without a test, so g must be a gang; the pass checks that before both of its
  // calls.
  const auto& r = *gang_rec(w, g);
  std::int32_t bits = 0;
  for (const std::uint8_t b : r.grid_b.data.bytes()) bits += std::popcount(b);
  return {static_cast<std::int32_t>(people::hoods::gang_size(w, g)), bits, static_cast<std::int32_t>(r.cash)};
}

Money money_of(const world::World& w, ObjId g) {
  Money m;
  if (const auto* r = gang_rec(w, g)) {
    // The order must match the pointer table in set_money, or a share would turn one stock into
    // another.
    m.v = {static_cast<std::int32_t>(r->stock_weapon10), static_cast<std::int32_t>(r->stock_weapon9),
           static_cast<std::int32_t>(r->stock_weapon2),  static_cast<std::int32_t>(r->stock_weapon1),
           static_cast<std::int32_t>(r->stock_weapon3),  static_cast<std::int32_t>(r->stock_explosives),
           static_cast<std::int32_t>(r->cash)};
  }
  return m;
}

void set_money(world::World& w, ObjId g, const Money& m) {
  auto* r = gang_rec(w, g);
  if (!r) return;
  std::uint32_t* f[] = {&r->stock_weapon10, &r->stock_weapon9, &r->stock_weapon2,    &r->stock_weapon1,
                        &r->stock_weapon3,  &r->stock_explosives, &r->cash};
  for (std::size_t i = 0; i < 7; ++i) *f[i] = static_cast<std::uint32_t>(m.v[i]);
}

std::uint32_t free_blocks(const formats::save::city::Blocks& blocks) {
  std::uint32_t n = 0;
  for (const auto& b : blocks) {
    const std::uint32_t k = b.block_type;
    const bool free_kind = (k >= 1 && k <= 5) || k == 7 || (k >= 9 && k <= 18) || k == 45 || k == 49 || k == 50 ||
                           (k >= 53 && k <= 55);
    if (free_kind && b.presence.as_u64() == 0) ++n;
  }
  return n;
}

void share_tiles(world::World& w, std::span<const std::pair<Tile, bool>> tiles, ObjId g) {
  const auto map = w.place_map_shared();
  for (const auto& [t, owned] : tiles) {
    const auto at = tile_place(w, t);
    if (!at) continue;
    if (owned)
      map::tile_controller::set_owner(w, at->first, at->second, true, g);
    else
      map::tile_controller::set_controller_on(w, map, at->first, at->second, true, g);
  }
}

Outcome world_succession_with_clock(world::World& w, std::uint32_t s, const Clock& clock) {
  const std::size_t n = w.gang_slots.size();
  if (s >= n || !gang_rec(w, w.gang_slots[s].gang)) return std::nullopt;
  const ObjId g = w.gang_slots[s].gang;
  // Kept so that draw_count can replay the generator at the end and tell how many draws the pass
  // took.
  const std::uint32_t entry = w.rng.state;
  Ended out;

  // Standing against the others.
  const std::uint32_t G = scan_count(n);
  std::array<bool, 8> dead{};
  std::vector<books::Standing> others;
  // A slot past the end of gang_slots can still be marked dead here but adds no standing. The gang
  // itself is left out, so it is not measured against itself.
  for (std::uint32_t t = 0; t < G && t < 8; ++t) {
    if (w.week_state.alive[t] == 0) dead[t] = true;
    if (t == s || t >= n) continue;
    if (gang_rec(w, w.gang_slots[t].gang)) others.push_back(gang_standing(w, w.gang_slots[t].gang));
  }
  const bool viable = books::qualifies(gang_standing(w, g), others).first;

  {
    auto& r = *gang_rec(w, g);
    // Cash is stored unsigned; the cast makes a debt show as negative. A debt and out_of_game both
    // set life state 2, but the debt is tested first and also makes a news entry.
    if (static_cast<std::int32_t>(r.cash) < 0) {
      gang_end::news_entry(w, gang_end::REPORT_BROKE, {false, g, 0});
      world::set_life_state(gang_rec(w, g)->base.base.base.base, 2);
    } else if (r.out_of_game != 0) {
      world::set_life_state(r.base.base.base.base, 2);
    }
  }
  if (!viable) {
    end_without(w, g, s, out);
    return out;
  }
  out.viable = true;
  // The gang's own slot counts as free, since the gang is leaving it. If slot 1 is ending and slot
  // 3 is the one dead slot, free_slots is 2, enough for a second gang.
  if (s < 8) dead[s] = true;
  const auto free_slots = static_cast<std::uint32_t>(std::ranges::count(dead, true));
  out.free_slots = free_slots;
  ai::gang_ai_turn::dissolve_lieutenants(w, g);

  for (const ObjId m : copy(w, g, world::link_names::ANY)) {
    // Looked up before the detach, so the answer does not depend on what that changes. A member
    // whose link has a target is only detached; the others also go on the free row.
    const auto l = world::person_links::gang_link(w.obj(m));
    const bool held = l && l->to();
    actions::detach(w, m);
    if (held) continue;
    // The low five flag bits become 15 and the rest stay. member_week reads these five bits as the
    // slot number.
    if (gangster(w.obj(m).cls))
      if (auto* h = w.obj_mut(m).data.part<rec::HoodBase>()) h->flags = (h->flags & ~31u) | 15u;
    w.list_add_unique(FREE_ROW, m);
    w.index.dirty = true;
  }
  gang_end::clear_tree(w, g);

  {
    const auto ref = gang_rec(w, g)->pos_2d0;
    // Nearest tiles come first. The first share is cut from the front of the lists, so it gets the
    // tiles closest to pos_2d0.
    const auto by_distance = [&](const Tile& x, const Tile& p) {
      const std::int32_t a = distance(x, ref), b = distance(p, ref);
      return a < b ? Rank::Before : a == b ? Rank::With : Rank::After;
    };
    for (auto* list : lists(w.gang_slots[s].tiles))
      if (list->size() >= 2) *list = list_sort(std::move(*list), by_distance, w.rng);
  }

  // Counted before the squads become hoods, and the base of both gangs' percentages. A new gang
  // that takes converted gangsters too can therefore pass 100.
  const std::uint32_t h0 = hoods_of(w, g);
  // Succession needs at least 3 hoods and 100 free blocks. This test also keeps a zero h0 away
  // from the division in percent.
  if (w.game.city.blocks.size() == 0 || h0 < 3 || free_blocks(w.game.city.blocks) < 100) {
    end_without(w, g, s, out);
    out.hoods = h0;
    out.ended_for_want = true;
    out.draws = draw_count(entry, w.rng.state);
    return out;
  }

  // Squads become hoods, holding their tiles for the gang.
  const std::uint32_t k = gang_rec(w, g)->gang_index & 3;
  for (const ObjId c : copy(w, g, world::link_names::GANGSTERS)) {
    if (gangster(w.obj(c).cls))
      if (const auto* a = w.obj(c).data.actor()) {
        // The spot is read before the conversion, while c is still the gangster. Only a tile with
        // an own_kind from 1 to 10 comes under the gang's control.
        const auto at = place(w, static_cast<std::int16_t>(a->spot_x.v), static_cast<std::int16_t>(a->spot_y.v));
        if (at) {
          const std::uint8_t own_kind = map::tile_controller::tile_at(w, at->first, at->second).base.own_kind;
          if (own_kind >= 1 && own_kind <= 10)
            map::tile_controller::set_controller_on(w, w.place_map_shared(), at->first, at->second, true, g);
        }
      }
    // The returned id is the one to attach. Once on HOODS_A he is in the copy made for the split;
    // a gangster who could not be converted is not added to it.
    if (const auto h = roster::convert_to_hood(w, c)) {
      actions::attach(w, *h, g, world::link_names::HOODS_A);
      world::person_links::set_gang(w, *h, g);
    }
  }

  // The two groups.
  std::vector<ObjId> ids[2];
  std::vector<SplitHood> groups[2];
  const auto members = copy(w, g, world::link_names::HOODS_A);
  out.hoods = static_cast<std::uint32_t>(members.size());
  for (const ObjId m : members) {
    const Class c = w.obj(m).cls;
    // Such members are counted in out.hoods but go to neither group.
    if (!gangster(c)) continue;
    SplitHood sh;
    if (const auto* hb = w.obj(m).data.part<rec::HoodBase>()) {
      sh.loyalty = hb->loyalty;
      sh.intelligence = hb->intelligence;
    }
    if (const auto* a = w.obj(m).data.actor()) {
      sh.hostility = a->hostility[k];
      sh.fear = a->fear[k];
    }
    if (const auto* hood = w.obj(m).data.part<rec::Hood>()) sh.leadership = hood->skills[9];
    actions::clear_links(w, m, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
    if (c == Class::Hood)
      if (auto* hb = w.obj_mut(m).data.part<rec::HoodBase>()) hb->routes.clear();
    // Routes are also kept as links by field name, so emptying the record alone would leave them
    // behind.
    std::erase_if(w.obj_mut(m).links, [](const auto& l) { return l.field.starts_with("routes"); });
    // At 193 or more he is released and joins no successor; at 192 he still goes to a group.
    if (sh.loyalty > 192) {
      gang_end::release_member(w, g, m);
      ++out.loyal_released;
      continue;
    }
    actions::detach(w, m);
    // Hostility must exceed fear by more than 64: 150 against 80 gives 70 and the second group,
    // 144 against 80 gives 64 and the first. With fewer than two free slots all go to the first.
    const bool second = free_slots >= 2 && std::int32_t{sh.hostility} - sh.fear > 64;
    // The two vectors run in parallel: entry i of groups describes the hood at entry i of ids, so
    // both must be pushed together.
    ids[second ? 1 : 0].push_back(m);
    groups[second ? 1 : 0].push_back(sh);
  }
  out.first_size = static_cast<std::uint32_t>(ids[0].size());
  out.second_size = static_cast<std::uint32_t>(ids[1].size());

  // Moving the lists out empties slot s before the first gang is founded there. old is then the
  // pool for both shares and is passed to gang_end_with, so it must live until that call.
  world::GangTiles old = std::exchange(w.gang_slots[s].tiles, {});
  const auto& ws = w.week_state;
  const auto first = breakaway::new_gang(w, g, ws.default_look, ws.new_gang_explosives, ids[0], groups[0], old,
                                                 s, breakaway::MODE_FIRST, 0, clock);
  // These hoods were detached above; with no gang founded they are released instead of being left
  // over.
  if (!first.created) release_all(w, g, ids[0]);

  std::optional<std::uint32_t> second_slot;
  for (std::uint32_t t = 0; t < G && t < 8; ++t)
    if (dead[t] && !(first.created && t == s)) {
      second_slot = t + (G == 4 && !w.faults.qz9 ? 1 : 0);
      break;
    }
  breakaway::Created second;
  if (second_slot)
    second = breakaway::new_gang(w, g, w.week_state.default_look, w.week_state.new_gang_explosives, ids[1],
                                         groups[1], old, *second_slot, first.created ? 1 : 0, first.id, clock);
  if (!second.created) release_all(w, g, ids[1]);

  std::vector<ObjId> vehicles = copy(w, g, world::link_names::VEHICLES);
  Money money = money_of(w, g);
  auto old_lists = lists(old);

  if (first.created) {
    const std::int32_t p = percent(hoods_of(w, first.id), h0);
    // A share under one percent rounds to 0 and passes on no tiles, vehicles or money.
    if (p != 0) {
      world::GangTiles scratch;
      auto& dest = second.created && second_slot == s ? scratch : w.gang_slots[s].tiles;
      auto dest_lists = lists(dest);
      std::vector<std::pair<Tile, bool>> pairs;
      std::vector<Tile> from_1;
      for (const std::size_t i : SHARE_ORDER) {
        auto& src = *old_lists[i];
        const auto len = static_cast<std::int64_t>(src.size());
        // With p at 40, a list of 7 gives 2 tiles. The clamp is needed because p can pass 100,
        // which would run off the end of the list.
        const auto m = static_cast<std::size_t>(std::clamp<std::int64_t>(std::int64_t{p} * len / 100, 0, len));
        const std::vector<Tile> taken(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(m));
        src.erase(src.begin(), src.begin() + static_cast<std::ptrdiff_t>(m));
        dest_lists[i]->insert(dest_lists[i]->end(), taken.begin(), taken.end());
        for (const Tile& t : taken) pairs.emplace_back(t, i == 2);
        // Positions taken from the first list leave the list at index 2 before that one is shared,
        // which SHARE_ORDER makes the next step. Otherwise one position could be taken twice.
        if (i == 0) {
          auto& l3 = *old_lists[2];
          std::erase_if(l3, [&](const Tile& t) {
            return std::ranges::any_of(taken, [&](const Tile& u) { return u.x == t.x && u.y == t.y; });
          });
        }
      }
      share_tiles(w, pairs, first.id);
      const std::int64_t count = static_cast<std::int64_t>(vehicles.size());
      const auto v = static_cast<std::uint32_t>(std::int64_t{p} * count / 100);
      out.first_vehicles = v;
      if (std::int64_t{p} * count >= 100)
        for (std::uint32_t i = 0; i < v && !vehicles.empty(); ++i) {
          // One draw per car, and the car leaves the vector, so none is picked twice. With p at 60
          // and 4 cars, v is 2; the other two remain for the second gang's pick.
          const std::uint32_t r = w.rng.next() % static_cast<std::uint32_t>(vehicles.size());
          const ObjId car = vehicles[r];
          vehicles.erase(vehicles.begin() + r);
          actions::attach(w, car, first.id, world::link_names::VEHICLES);
        }
      Money share, kept;
      for (std::size_t i = 0; i < 7; ++i) {
        // Multiplied in 64 bits and rounded toward zero; what is cut off stays with the old gang.
        // 1001 at 33 percent gives 330 and keeps 671.
        share.v[i] = static_cast<std::int32_t>(std::int64_t{money.v[i]} * p / 100);
        kept.v[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(money.v[i]) -
                                              static_cast<std::uint32_t>(share.v[i]));
      }
      set_money(w, first.id, share);
      set_money(w, g, kept);
    }
  }

  if (second.created) {
    // p2 decides only whether the second gang gets a share, not how much: above 0 it receives all
    // the tiles left and the amounts the old gang's record still shows.
    const std::int32_t p2 = percent(hoods_of(w, second.id), h0);
    if (p2 != 0) {
      std::vector<std::pair<Tile, bool>> pairs;
      for (const std::size_t i : SHARE_ORDER)
        for (const Tile& t : *old_lists[i]) pairs.emplace_back(t, false);
      // In a one-slot world the scan still covers four slots, so the number found can lie past
      // gang_slots.
      if (*second_slot < w.gang_slots.size()) {
        auto dest = lists(w.gang_slots[*second_slot].tiles);
        for (std::size_t i = 0; i < 5; ++i) dest[i]->insert(dest[i]->end(), old_lists[i]->begin(), old_lists[i]->end());
      }
      // The pairs and the new slot hold copies by now. Emptying the old lists keeps these tiles
      // out of gang_end_with.
      for (auto* l : old_lists) l->clear();
      share_tiles(w, pairs, second.id);
      for (const ObjId car : breakaway::breakaway_vehicles(vehicles, w.faults.qz1))
        actions::attach(w, car, second.id, world::link_names::VEHICLES);
      set_money(w, second.id, money_of(w, g));
    }
  }

  // This is the cash left after the first share. A debt comes before the success report, and with
  // neither there is no entry.
  if (static_cast<std::int32_t>(gang_rec(w, g)->cash) < 0)
    gang_end::news_entry(w, gang_end::REPORT_BROKE, {false, g, 0});
  else if (first.created)
    gang_end::news_entry(w, gang_end::REPORT_SUCCEEDED, {true, g, first.id});

  const auto n_end = gang_end::gang_end_with(w, g, !first.created, s, old);
  out.released = n_end.released;
  out.vehicles_retired = n_end.vehicles;
  out.detached = n_end.detached;
  if (first.created) {
    w.unlink_from_map(g);
    gang_end::retire_gang(w, g);
  }
  w.reindex();
  out.draws = draw_count(entry, w.rng.state);
  out.first_created = first.created;
  out.second_created = second.created;
  return out;
}

}  // namespace sim::gangs::succession
