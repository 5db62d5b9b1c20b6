// A world from a parsed saved game: the objects in build order, the world's
// own links and the tile links, the assembly, the identifier index, the
// resolution of every saved reference and the tile people lists.
#include "sim/lifecycle/load.hpp"

#include <algorithm>
#include <unordered_map>

#include "base/text.hpp"
#include "formats/save/save.hpp"
#include "sim/law/election_week.hpp"
#include "sim/lifecycle/last_order_id.hpp"
#include "sim/lifecycle/build/builder.hpp"
#include "sim/world/game_fields.hpp"
#include "sim/world/resolve.hpp"
#include "sim/world/world.hpp"

namespace sim::lifecycle {

using namespace world;

namespace fs = formats::save;
namespace refs = formats::save::refs;
using base::cat;
using lifecycle::build::Builder;
using lifecycle::build::Links;
using lifecycle::build::push;
using lifecycle::build::target;
using object::Class;
using object::Lookup;
using object::ObjData;
using object::Ref;

namespace {

// 6553 blocks make 32765 tiles across; one block more would make 32770, past the largest signed
// 16-bit value, 32767.
constexpr std::uint32_t MAX_SIDE = 6553;  // 5 x 6553 tiles fit a signed 16-bit coordinate
// A block is 5 by 5 tiles. The table of tile links in `check` is indexed as block * TILES + tile.
constexpr std::size_t TILES = 25;

// The save's gangs in build order: chunks 6, 7, 8 and 9, then the extension's.
std::vector<fs::objects::chunks::ChunkGang*> gangs_of(fs::objects::chunks::Objects& o) {
  // The pointers reach into `o`, so its chunks must stay where they are while the list is in use.
  // A gang's position here is the number that pairs it with its entry in `refs.gangs` and with its
  // place in `gang_slots`, so a change of order would give gangs each other's references.
  std::vector<fs::objects::chunks::ChunkGang*> out{&o.chunk6.gang, &o.gang7};
  if (o.gang8) out.push_back(&*o.gang8);
  if (o.chunk9.gang) out.push_back(&*o.chunk9.gang);
  for (auto& g : o.fan_gangs) out.push_back(&g);
  return out;
}

// What the world's rules rely on and the saved records do not guarantee
// when a save is built in code.
formats::Result<void> check(fs::Save& s) {
  const auto& city = s.game.city;
  // A side of 0 passes. The block count must then be 0 as well, and no tile link can be in range.
  for (auto [name, side] : {std::pair{"width", city.width}, std::pair{"height", city.height}})
    if (side > MAX_SIDE)
      return formats::invalid(cat("world: city ", name, " ", side, " blocks is outside 0 to ", MAX_SIDE));
  // The sides are already bounded, so the product is at most 6553 x 6553 = 42941809; widening
  // before the multiplication keeps it out of 32-bit arithmetic.
  const std::size_t blocks = std::size_t{city.width} * city.height;
  if (city.blocks.size() != blocks)
    return formats::invalid(cat("world: city of ", city.width, " x ", city.height, " blocks holds ",
                                city.blocks.size(), " blocks"));
  for (std::size_t b = 0; b < blocks; ++b)
    if (city.blocks[b].tiles.size() != TILES)
      return formats::invalid(cat("world: block ", b, " holds ", city.blocks[b].tiles.size(), " tiles, not 25"));

  auto gangs = gangs_of(s.objects);
  // The gangs of chunks 6 and 7 are in the list whatever the save holds, so the lower bound of 2
  // needs no test.
  if (gangs.size() > 8) return formats::invalid(cat("world: ", gangs.size(), " gangs (2 to 8)"));
  for (std::size_t g = 0; g < gangs.size(); ++g) {
    const auto index = gangs[g]->gang.gang_index;
    // The index is held against the number of gangs present, not against 8: with three gangs, 0 to
    // 2 pass and 3 is refused.
    if (index >= gangs.size())
      return formats::invalid(
          cat("world: gang ", g, " field gang_index is ", static_cast<int>(index), ", not below the gang count ",
              gangs.size()));
  }

  // The first tile link on each tile; no more than the city's tiles, which
  // the save already holds.
  constexpr std::uint32_t NONE = 0xFFFFFFFF;
  std::vector<std::uint32_t> first(blocks * TILES, NONE);
  const auto& tiles = s.refs.tiles;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const auto& t = tiles[i];
    if (t.block >= blocks)
      return formats::invalid(
          cat("world: tile link ", i, " field block is ", t.block, ", outside the city's ", blocks, " blocks"));
    if (t.tile >= TILES)
      return formats::invalid(cat("world: tile link ", i, " field tile is ", static_cast<int>(t.tile),
                                  ", not below 25"));
    // Both range checks must come before this line, as they keep the index inside the table: block
    // 3, tile 7 lands at 3 * 25 + 7 = 82.
    auto& seen = first[std::size_t{t.block} * TILES + t.tile];
    if (seen != NONE)
      return formats::invalid(cat("world: tile link ", i, " repeats block ", t.block, " tile ",
                                  static_cast<int>(t.tile), " of tile link ", seen));
    // The link's number is stored rather than a flag, so that the error for a repeat can name the
    // earlier link too.
    seen = static_cast<std::uint32_t>(i);
  }
  return {};
}

// The pointer to element `i`, or null past the end. Records and their references are paired by
// position, and a reference list shorter than its record list gives the remaining records null
// instead of a read out of bounds. The pointer holds while the vector is left unchanged.
template <class T>
const T* at(const std::vector<T>& v, std::size_t i) {
  return i < v.size() ? &v[i] : nullptr;
}

// The world's own links, in the order of the saved lists.
std::vector<object::Link> game_links_of(const refs::Refs& r) {
  Links out;
  // The entry's own index is the link's first place. An entry with no reference adds no link but
  // still uses up its number: if entry 0 has none and entry 1 names an object, the one link made
  // carries 1.
  for (std::size_t i = 0; i < r.report.size(); ++i) {
    const auto n = static_cast<std::uint32_t>(i);
    std::visit(
        [&](const auto& e) {
          using E = std::remove_cvref_t<decltype(e)>;
          if constexpr (std::is_same_v<E, refs::report_refs::Object>) {
            push(out, world::link_names::REPORT_OBJECT, target(e.id), n);
          } else if constexpr (std::is_same_v<E, refs::report_refs::Id>) {
            push(out, world::link_names::REPORT_AT_8, target(e.id), n);
          } else if constexpr (std::is_same_v<E, refs::report_refs::Kind9>) {
            // This target carries the lookup `AnyEvent`, which `resolve_all` later passes to
            // `World::find` along with the identifier.
            push(out, world::link_names::REPORT_KIND9, target(e.id, Lookup::AnyEvent), n);
          } else if constexpr (std::is_same_v<E, refs::report_refs::Pair>) {
            // The second place, 0 or 1, tells the two halves of the pair apart; the code that
            // writes references back asks for each half by that number.
            push(out, world::link_names::REPORT_PAIR, target(e.first), n, 0);
            push(out, world::link_names::REPORT_PAIR, target(e.second), n, 1);
          }
        },
        r.report[i]);
  }
  for (std::size_t j = 0; j < r.g_1e4.size(); ++j) push(out, world::link_names::MOST_WANTED, target(r.g_1e4[j]), static_cast<std::uint32_t>(j));
  for (std::size_t k = 0; k < r.g_2554.size(); ++k) push(out, world::link_names::RACES, target(r.g_2554[k]), static_cast<std::uint32_t>(k));
  // These links are numbered by the slot the record names, not by the record's position in the
  // list, because a save may list just some of the slots.
  for (const auto& s : r.slots) {
    push(out, world::link_names::SLOTS_AT_18, target(s.first), s.slot);
    push(out, world::link_names::SLOTS_AT_1C, target(s.second), s.slot);
  }
  // Three places are needed here: player, list and position in the list. The first id of list 1 of
  // player 2 gets 2, 1, 0, and saving collects a list again by its first two places.
  for (std::size_t p = 0; p < r.players.size(); ++p)
    for (std::size_t l = 0; l < r.players[p].lists.size(); ++l) {
      const auto& ids = r.players[p].lists[l];
      for (std::size_t j = 0; j < ids.size(); ++j)
        push(out, world::link_names::PLAYERS, target(ids[j]), static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(l),
             static_cast<std::uint32_t>(j));
    }
  return out;
}

// The saved order is kept, so "tile link i" in the errors of `from_save` means the same link as in
// those of `check`.
std::vector<TileLink> tile_links_of(const refs::Refs& r) {
  std::vector<TileLink> out;
  out.reserve(r.tiles.size());
  for (const auto& t : r.tiles) out.push_back(TileLink{t.block, t.tile, target(t.controller), target(t.owner)});
  return out;
}

// The objects of a save in build order, with the world lists and gang slots.
struct Built {
  // The ids in `lists` and `gang_slots` number the objects held by `builder`, so all three have to
  // end up in the same world.
  Builder builder;
  GameLists lists;
  std::vector<GangSlot> gang_slots;
};

// Moves the records out of `o` and hands each to the builder with the references at the same
// position in `r`. The sequence of builder calls is the build order, so moving one group before
// another changes which ids the objects get. `r` is only read, and `from_save` takes the world
// links from it afterwards.
void build_objects(fs::objects::chunks::Objects& o, const refs::Refs& r, Built& out) {
  auto& b = out.builder;
  auto& rows = out.lists.rows;
  auto& c5 = o.chunk5;
  const std::nullopt_t none = std::nullopt;

  for (std::size_t i = 0; i < c5.residents.size(); ++i)
    rows[0].push_back(std::visit([&](auto& box) { return b.civ(ObjData(std::move(box)), at(r.residents, i), none); },
                                 c5.residents[i].v));
  for (std::size_t i = 0; i < c5.t24.size(); ++i)
    rows[1].push_back(b.civ(ObjData(std::move(c5.t24[i])), at(r.t24, i), none));
  for (auto& j : c5.junctions) rows[2].push_back(b.junction(std::move(j)));
  for (std::size_t i = 0; i < c5.t23.size(); ++i) rows[3].push_back(b.t23(std::move(c5.t23[i]), at(r.t23, i), none));
  for (std::size_t i = 0; i < c5.hoods.size(); ++i)
    rows[4].push_back(b.hood(std::move(c5.hoods[i]), at(r.hoods, i), none));
  for (std::size_t i = 0; i < c5.mixed_a.size(); ++i)
    rows[5].push_back(b.any_hood(std::move(c5.mixed_a[i].v), at(r.mixed_a, i), none));
  // Row 6 stays empty when the save has no second mixed list.
  if (c5.mixed_b.has_value())
    for (std::size_t i = 0; i < c5.mixed_b->size(); ++i)
      rows[6].push_back(b.any_hood(std::move((*c5.mixed_b)[i].v), at(r.mixed_b, i), none));
  // The two layers of optional differ in meaning: the outer one is empty when the references have
  // no entry for this record, the inner one when there is an entry but it names no object.
  for (std::size_t i = 0; i < c5.t7219.size(); ++i) {
    std::optional<refs::OptId> entry;
    if (i < r.t7219.size()) entry = r.t7219[i];
    rows[7].push_back(b.t7219(std::move(c5.t7219[i]), entry));
  }
  for (std::size_t i = 0; i < c5.actors.size(); ++i)
    rows[8].push_back(b.actor(std::move(c5.actors[i]), at(r.actors, i), none));
  if (c5.t20) out.lists.mayor = b.t20(std::move(*c5.t20), r.t20 ? &*r.t20 : nullptr, none);
  for (std::size_t i = 0; i < o.chunk22.t15.size(); ++i)
    rows[9].push_back(b.civ(ObjData(std::move(o.chunk22.t15[i])), at(r.t15, i), none));
  for (std::size_t i = 0; i < o.chunk22.t16.size(); ++i)
    rows[10].push_back(b.civ(ObjData(std::move(o.chunk22.t16[i])), at(r.t16, i), none));

  // References of chunk 15 objects carry their own position, since many objects there have none.
  // They are looked up by that number, and if two entries give the same position the later one
  // wins.
  std::unordered_map<std::uint32_t, const refs::ObjectRefs*> by_position;
  for (const auto& e : r.objects) by_position[e.index] = &e.refs;
  auto& objects = o.chunk15.objects;
  for (std::size_t p = 0; p < objects.size(); ++p) {
    auto it = by_position.find(static_cast<std::uint32_t>(p));
    rows[11].push_back(b.object(std::move(objects[p]), it == by_position.end() ? nullptr : it->second));
  }

  auto gangs = gangs_of(o);
  // A gang's delivery vehicles are built straight after it, so the build order runs gang 0, its
  // deliveries, gang 1, its deliveries and so on.
  for (std::size_t g = 0; g < gangs.size(); ++g) {
    auto& chunk = *gangs[g];
    const refs::GangEntry* entry = at(r.gangs, g);
    auto [id, tiles] = b.gang(std::move(chunk.gang), entry ? &entry->gang : nullptr, none);
    GangSlot slot;
    slot.tiles = std::move(tiles);
    slot.stats = chunk.stats.figures.v;
    auto& deliveries = chunk.stats.deliveries;
    for (std::size_t k = 0; k < deliveries.size(); ++k) {
      auto& d = deliveries[k];
      // The vehicle's references sit in the statistics part of the gang's entry, at the delivery's
      // own position; a missing entry or a short list gives null.
      const refs::VehicleRefs* vr = entry ? at(entry->stats.deliveries, k) : nullptr;
      ObjId vehicle = b.road_vehicle(std::move(d.vehicle), vr, none);
      slot.deliveries.push_back(Delivery{vehicle, {d.coord_0, d.coord_1, d.coord_2, d.coord_3}, d.flags, d.amount});
    }
    // The target is left as a bare identifier here, because objects still to be built could bear
    // it. `resolve_all` settles it once the index exists.
    slot.stats_target = entry && entry->stats.f_88 ? Ref(object::Unresolved{*entry->stats.f_88, Lookup::ById})
                                                   : Ref(object::Null{});
    slot.gang = id;
    out.gang_slots.push_back(std::move(slot));
  }

  if (o.chunk10.t22) out.lists.fbi = b.t22(std::move(*o.chunk10.t22), r.t22 ? &*r.t22 : nullptr, none);
  if (o.chunk10.t21) out.lists.police = b.t21(std::move(*o.chunk10.t21), r.t21 ? &*r.t21 : nullptr, none);
  auto& c14 = o.chunk14;
  out.lists.train = b.train(std::move(c14.train), &r.train, none);
  // Builds one list of vehicles into its row. A vehicle without a reference record is still built,
  // with no links.
  auto vehicles = [&](auto& list, const std::vector<refs::VehicleRefs>& vr, std::vector<ObjId>& row) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      Links links;
      if (const auto* v = at(vr, i)) lifecycle::build::L::vehicle(links, *v);
      row.push_back(b.leaf(none, ObjData(std::move(list[i])), std::move(links)));
    }
  };
  vehicles(c14.trams, r.trams, rows[12]);
  vehicles(c14.trucks, r.trucks, rows[13]);
  vehicles(c14.cars, r.cars, rows[14]);
}

}  // namespace

formats::Result<World> from_save(fs::Save save, formats::tables::Tables tables) {
  return from_save(std::move(save), std::move(tables), core::Faults{});
}

formats::Result<World> from_save(fs::Save save, formats::tables::Tables tables, const core::Faults& faults) {
  // The checks come first because the code below indexes and numbers by what they establish, and
  // `build_objects` empties the records as it goes.
  TRY_VOID(check(save));

  Built built;
  build_objects(save.objects, save.refs, built);
  auto links = game_links_of(save.refs);
  auto tile_links = tile_links_of(save.refs);
  auto& o = save.objects;
  // These parts share chunks with records that `build_objects` has already moved out; it leaves
  // the members taken here alone.
  ObjectChunkValues values{std::move(o.chunk15.texts), std::move(o.chunk9.tail), std::move(o.chunk6.gang_row_a),
                           std::move(o.chunk6.gang_row_b), o.chunk6.head_byte, o.chunk14.head};
  // The markers are read from `save.game`, so this has to come before the game state is moved into
  // the world.
  auto markers = map_markers::Markers::from_saved(save.game.chunk19.map_markers, save.game.chunk19.effects);

  World w(object_store::ObjectStore(std::move(built.builder).into_objects()));
  w.faults = faults;
  w.lists = std::move(built.lists);
  w.gang_slots = std::move(built.gang_slots);
  w.game = std::move(save.game);
  w.names_used = std::move(save.names_used);
  w.chunk_values = std::move(values);
  w.game_links = GameLinks(std::move(links));
  w.tile_links = TileLinks(std::move(tile_links));
  w.tables = std::move(tables);
  w.markers = std::move(markers);
  // The generator's state comes out of `w.game`, which must therefore be in place already; the
  // second state starts as a copy of the first.
  w.rng.state = game_fields::stored_random(w.game);
  w.rng_b = w.rng.state;
  w.crt_word = 1;
  w.gang_pair_values = World::filled_pairs(56);
  w.saved_layout = w.game.save_layout;
  w.record_shift = w.saved_layout ? 1 : 0;
  w.gang_colours = game_fields::gang_colours(w.game);

  // The index in the search order, first object winning each identifier.
  resolve::first_by_id(w.objects.all(), w.id_search_order_with(std::nullopt), w.index.by_id);
  // Both parts of the index have to be filled before `resolve_all`, which finds its targets
  // through it. It is then marked as up to date by hand.
  w.index_events();
  w.index.dirty = false;

  sim::lifecycle::resolve_all(w);
  // This can be checked only after resolution, when an owner has become an object with a class. An
  // owner that is null or still unresolved passes.
  for (std::size_t i = 0; i < w.tile_links.size(); ++i) {
    const auto& t = w.tile_links.links()[i];
    auto owner = t.owner.to();
    if (owner && w.objects[*owner].cls != Class::Gang)
      return formats::invalid(cat("world: tile link ", i, " (block ", t.block, ", tile ", static_cast<int>(t.tile),
                                  ") owner names object ", *owner, " of class ",
                                  object::class_name(w.objects[*owner].cls), ", not a gang"));
  }

  w.build_tile_people();
  w.order_serial = lifecycle::last_order_id(w);
  w.crime_event_count = static_cast<std::uint32_t>(
      std::count_if(w.objects.begin(), w.objects.end(), [](const auto& x) { return x.cls == Class::CrimeEvent; }));
  // The flag is not saved: a race runs while its week byte is non-zero.
  w.week_state.election_running = law::election_week::load(w).week != 0;
  // Needs `w.game` in place, since the look and the start cash are read from it.
  new_gang_values(w);
  return w;
}

void new_gang_values(World& w) {
  auto& ws = w.week_state;
  ws.default_look = world::game_fields::opponents_choice(w.game);
  // With three difficulty bytes, slots 0 to 2 take them and the slots after that get 0xFF.
  for (std::size_t i = 0; i < ws.slot_looks.size(); ++i)
    ws.slot_looks[i] = i < w.difficulty_bytes.size() ? w.difficulty_bytes[i] : 0xFF;
  ws.new_gang_cash = world::game_fields::start_cash(w.game);
  ws.new_gang_explosives = 0;
}

void resolve_all(World& w) {
  // Only an unresolved target is touched. If the lookup finds nothing it stays unresolved with its
  // identifier, so `all_refs` still shows it and `saved_id` can decide whether to write it back.
  auto resolve = [&](Ref& r) {
    const auto* u = r.unresolved();
    if (!u) return;
    if (auto id = w.find(u->id, u->lookup)) r = Ref(object::To{*id});
  };
  // The store leaves the world for the pass; every object counts as touched.
  auto taken = std::exchange(w.objects, object_store::ObjectStore());
  // During this loop `w.objects` is an empty store, so `World::find` has to answer from the index;
  // code reading objects through `w` here would see none.
  for (auto& obj : taken.all_mut())
    for (auto& l : obj.links) resolve(l.target);
  // The store must be back before the lawyers are examined, as that step reads the classes of the
  // objects the links name.
  w.objects = std::move(taken);
  for (auto& l : w.game_links.links_mut()) resolve(l.target);
  for (auto& t : w.tile_links.links_mut()) {
    resolve(t.controller);
    resolve(t.owner);
  }
  for (auto& s : w.gang_slots) resolve(s.stats_target);

  // A lawyer keeps only the "+0xAC" links that name a person, renumbered.
  for (std::size_t i = 0; i < w.objects.size(); ++i) {
    if (w.objects[i].cls != Class::Lawyer) continue;
    // Links of other fields always pass. An "+0xAC" link passes when it is resolved to an object
    // of an actor class, so one that is null or still unresolved is dropped.
    auto good = [&](const object::Link& l) {
      if (l.field != world::link_names::AT_AC) return true;
      auto to = l.target.to();
      return to && *to < w.objects.size() && object::is_actor(w.objects[*to].cls);
    };
    const auto& links = w.objects[i].links;
    // A lawyer with nothing to drop is left without write access and without renumbering.
    if (std::all_of(links.begin(), links.end(), good)) continue;
    auto& mut = w.objects.at_mut(i).links;
    std::erase_if(mut, [&](const object::Link& l) { return !good(l); });
    // The second place is the link's position in the list. If the middle one of 0, 1, 2 is
    // dropped, the others become 0 and 1, in the order they are stored.
    std::uint32_t n = 0;
    for (auto& l : mut)
      if (l.field == world::link_names::AT_AC) l.at[1] = n++;
  }
}

// Returns copies in a fixed order: objects, world links, tile links with controller before owner,
// then gang slots. Null and unresolved targets are included.
std::vector<Ref> all_refs(const World& w) {
  std::vector<Ref> out;
  for (const auto& obj : w.objects)
    for (const auto& l : obj.links) out.push_back(l.target);
  for (const auto& l : w.game_links) out.push_back(l.target);
  for (const auto& t : w.tile_links) {
    out.push_back(t.controller);
    out.push_back(t.owner);
  }
  for (const auto& s : w.gang_slots) out.push_back(s.stats_target);
  return out;
}

World with_assets(World w, assets::GameAssets a) {
  w.assets = std::move(a);
  return w;
}

}  // namespace sim::lifecycle
