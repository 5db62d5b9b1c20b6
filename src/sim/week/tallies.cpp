/*
 * Recomputes three weekly results from the world. The first is how many business tiles each gang
 * owns or controls. tally_items turns the city's tiles into a flat list of places and gang slots,
 * and business_tally drops places outside the records, has the list counted and writes the counts
 * back as packed bytes. The second empties the junction queues and unlinks the vehicles waiting in
 * them. The third turns a gang's illegal income into suspicion, kept both on the gang and in the
 * FBI's per-slot byte tables.
 */
#include "sim/week/tallies.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/arith.hpp"
#include "sim/law/police_week/rules.hpp"
#include "sim/map/map_size.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"
#include "sim/week/access.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/tile_summary.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::week {

using world::object::Class;
namespace rec = formats::save::objects::person;

namespace {

// Reads four bytes, lowest first, as a signed number, whatever the host's byte order or alignment:
// 2C 01 00 00 gives 300.
std::int32_t word(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                   std::uint32_t{p[3]} << 24);
}
// The inverse of word(); a negative number is stored as its two's complement bytes.
void put(std::uint8_t* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// A range test on the enum, so it relies on the staff classes standing together between Accountant
// and Lieutenant.
bool staff_class(Class c) {
  return c >= Class::Accountant && c <= Class::Lieutenant;
}

// The crime table's evidence of an extortion, the suspicion it stands for.
constexpr std::size_t EXTORT = 18;

}  // namespace

// The place counts through the legal records first and the illegal types after them. With 40 legal
// records, an illegal building numbered 3 gets place 43. A tile without links still yields an
// item, with both slots empty.
std::vector<city_week::TallyItem> tally_items(const world::World& w) {
  namespace city = formats::save::city;
  const auto& econ = w.game.economy;
  const auto first = [&](std::size_t c) { return static_cast<std::int32_t>(econ.group_starts[c]); };
  const auto legal = static_cast<std::int32_t>(econ.businesses.size());
  // An object that heads none of the first eight slots gives no slot, so its tile counts for no
  // gang.
  const auto slot_of = [&](world::ObjId gang) -> std::optional<std::uint8_t> {
    for (std::size_t s = 0; s < w.gang_slots.size() && s < 8; ++s)
      if (w.gang_slots[s].gang == gang) return static_cast<std::uint8_t>(s);
    return std::nullopt;
  };
  std::vector<city_week::TallyItem> items;
  const auto& blocks = w.game.city.blocks;
  const auto summary = world::tile_summary::of(blocks);
  for (std::size_t j = 0; j < blocks.size(); ++j) {
    const auto& tiles = blocks[j].tiles;
    // The summary is one flat array with a fixed stride per block, so block j starts at j *
    // TILES_PER_BLOCK.
    const auto* e = summary.data() + j * city::TILES_PER_BLOCK;
    for (std::size_t t = 0; t < tiles.size() && t < city::TILES_PER_BLOCK; ++t) {
      const std::uint8_t k = e[t].kind;
      if (k < 1 || k > 9 || e[t].part_tile()) continue;
      // The summary entry carries the number unless it is flagged as too wide; then the number is
      // read from the tile's own body.
      const auto number = [&]() -> std::int32_t {
        if (!(e[t].flags & world::tile_summary::Entry::WIDE_NUMBER)) return e[t].number;
        const auto& body = tiles[t].body;
        if (const auto* k3 = std::get_if<city::body::Kind3>(&body)) return k3->k3.business;
        if (const auto* k5 = std::get_if<city::body::Kind5>(&body)) return k5->k3.business;
        if (const auto* k2 = std::get_if<city::body::Kind2>(&body)) return k2->k2.business;
        if (const auto* k4 = std::get_if<city::body::Kind4>(&body)) return k4->k2.business;
        if (const auto* k7 = std::get_if<city::body::Kind7>(&body)) return static_cast<std::int32_t>(k7->v_44[0]);
        if (const auto* k8 = std::get_if<city::body::Kind8>(&body)) return k8->business;
        return 0;
      };
      // Lots, stores and houses take a fixed place: their records stay unread.
      const std::int32_t n = k == 1 || k == 6 || k == 9 ? 0 : number();
      city_week::TallyItem item;
      switch (k) {
        case 1: item.place = first(1); break;
        case 3: case 5: item.place = n + first(0); break;
        case 6: item.place = first(3); break;
        case 7: item.place = n + first(5); break;
        case 8: item.place = n + first(6); break;
        case 9: item.place = first(7); break;
        default: item.place = n + legal; break;  // 2 and 4: the illegal types
      }
      // The tile's last link counts; the links' index is read in block order.
      if (const world::TileLink* l = w.tile_links.find_last(j, t)) {
        if (const auto owner = l->owner.to()) item.first = slot_of(*owner);
        // The controller may be the gang itself or one of its gangsters; a gangster is followed
        // through his gang link to the slot.
        if (const auto ctrl = l->controller.to()) {
          const auto& o = w.obj(*ctrl);
          if (o.cls == Class::Gang) {
            item.second = slot_of(*ctrl);
          } else if (o.cls == Class::Gangster) {
            if (const auto l = world::person_links::gang_link(o))
              if (const auto g = l->to()) item.second = slot_of(*g);
          }
        }
      }
      items.push_back(item);
    }
  }
  return items;
}

namespace {

// Two bytes per gang, low byte first: a count of 300 is stored as 2C 01.
void put_counts(formats::save::objects::GangTable<16>& t, const city_week::Counts& c) {
  for (std::size_t g = 0; g < c.size(); ++g) {
    t[2 * g] = static_cast<std::uint8_t>(c[g]);
    t[2 * g + 1] = static_cast<std::uint8_t>(c[g] >> 8);
  }
}

void put_totals(formats::save::objects::GangTable<32>& t, const std::array<std::int32_t, 8>& totals) {
  for (std::size_t g = 0; g < totals.size(); ++g) put(&t[4 * g], totals[g]);
}

}  // namespace

Outcome business_tally(world::World& w) {
  auto items = tally_items(w);
  auto& econ = w.game.economy;
  const std::size_t legal = econ.businesses.size();
  // An illegal building of type 15 (or beyond) holds no business to count.
  std::erase_if(items, [&](const city_week::TallyItem& i) {
    // The surviving places index the tally's rows, so this has to run before the count.
    return i.place < 0 || static_cast<std::size_t>(i.place) >= legal + city_week::EXTRA_PLACES;
  });
  const city_week::Tally t = city_week::tally(legal, w.gang_bytes(), std::move(items));
  for (std::size_t i = 0; i < legal; ++i) {
    put_counts(econ.businesses[i].gangs_31, t.second_rows[i]);
    put_counts(econ.businesses[i].gangs_39, t.first_rows[i]);
  }
  for (std::size_t i = 0; i < econ.illegal.size() && i < city_week::EXTRA_PLACES; ++i) {
    put_counts(econ.illegal[i].gangs_0f, t.second_rows[legal + i]);
    put_counts(econ.illegal[i].gangs_17, t.first_rows[legal + i]);
  }
  put_totals(econ.gangs_44, t.second_totals);
  put_totals(econ.gangs_54, t.first_totals);
  return {};
}

std::uint32_t junctions_clear_week(world::World& w) {
  std::uint32_t seen = 0;
  const auto slots = static_cast<std::uint32_t>(w.game.city.slots.size());
  for (std::uint32_t i = 0; i < slots; ++i) {
    // A slot that loads no junction adds nothing to the count, but its two links below are still
    // cleared.
    if (const auto j = vehicles::vehicle_slots_run::load_junction(w.game, w.game_links, w.objects, i)) {
      seen += static_cast<std::uint32_t>(j->queue.size());
      for (const world::ObjId id : j->queue) {
        if (id >= w.objects.size()) base::fatal(base::cat("object ", id, " out of range (", w.objects.size(), ")"));
        auto& o = w.obj_mut(id);
        for (const std::string_view name : {world::link_names::QUEUE_NEXT, world::link_names::QUEUE_PREV}) {
          // The link entry stays in the object's list and just its target becomes null; entries
          // with other indices are left alone.
          const auto l = std::ranges::find_if(o.links, [&](const world::object::Link& k) {
            return k.field == name && k.at == std::array<std::uint32_t, 3>{0, 0, 0};
          });
          if (l != o.links.end()) l->target = world::object::Ref(world::object::Null{});
        }
        if (o.cls == Class::Tram || o.cls == Class::Truck || o.cls == Class::Car)
          if (auto* v = o.data.vehicle()) v->bits_140 = static_cast<std::uint8_t>(v->bits_140 & ~2u);
      }
    }
    // Clearing comes last because load_junction reads the same links to find the queue.
    w.game_links.junction_set(0, i, std::nullopt);
    w.game_links.junction_set(1, i, std::nullopt);
  }
  return seen;
}

std::int32_t fbi_figure(const rec::Type22& f, std::uint32_t slot) { return word(&f.gang_suspicion.v[(slot % 8) * 4]); }

// Slot 2 has bytes 16 to 23: the kind is byte 16 and the value starts at byte 20.
FbiEntry fbi_entry(const rec::Type22& f, std::uint32_t slot) {
  const std::uint8_t* p = &f.gang_evidence.v[(slot % 8) * 8];
  return {p[0], word(p + 4)};
}

Outcome fbi_suspicion_week(world::World& w, std::uint32_t slot, world::object::ObjId fbi) {
  const auto& g = gang_data(w, slot);
  if (world::life_state(g) != 0) return {PhaseStatus::Skipped, {}};
  const world::ObjId gang = w.gang_slots[slot].gang;

  // Stays empty when the list has no first member of a staff class, which the increase below is
  // told apart from an intelligence of 0.
  std::optional<std::int32_t> a;
  if (const auto kids = w.obj(gang).child_list(world::link_names::ACCOUNTANT); !kids.empty()) {
    const auto& acc = w.obj(kids.front());
    if (staff_class(acc.cls))
      if (const auto* h = acc.data.part<rec::HoodBase>()) a = h->intelligence;
  }
  // The slot's own difficulty byte replaces the world's level when it is below 4.
  std::uint8_t k = w.level;
  if (slot < w.difficulty_bytes.size() && w.difficulty_bytes[slot] < 4) k = w.difficulty_bytes[slot];

  // Without a valid FBI record the gang's suspicion still rises; just the FBI's side goes
  // unwritten.
  const bool has_fbi = fbi < w.objects.size() && w.obj(fbi).cls == Class::FbiHead;
  const auto set_figure = [&](std::int32_t v) {
    if (has_fbi) put(&w.obj_mut(fbi).data.get<Class::FbiHead>()->gang_suspicion.v[(slot % 8) * 4], v);
  };
  std::int32_t income = static_cast<std::int32_t>(g.illegal_income);
  // Income is stored unsigned, so a loss shows up as a negative number here. It zeroes the week's
  // figure and leaves the gang's suspicion as it was.
  if (income < 0) {
    set_figure(0);
    return {};
  }
  const auto legal = static_cast<std::int32_t>(g.legal_income);
  // With the area rule on, a large city counts three fifths of the income: 1000 becomes 600.
  const std::int64_t W = w.city_width(), H = w.city_height();
  if ((W >= 41 || H >= 33) && W * H >= 2560 && map::map_size::fan_rule_fbi_area())
    income = core::arith::wrap_mul(income, 3) / 5;

  const std::int32_t v = law::police_week::fbi_suspicion_increase(
      legal, income, k, a.has_value(), static_cast<std::uint8_t>(a.value_or(0)), w.computer_gangs[slot % 8] != 0);

  auto& gm = gang_data_mut(w, slot);
  const std::int32_t raised = static_cast<std::int16_t>(gm.base.suspicion) + v;
  // Capped at 255: 240 raised by 30 is stored as 255, while the FBI's figure below still records
  // the full 30.
  gm.base.suspicion = static_cast<std::uint16_t>(raised < 256 ? raised : 255);
  const std::int32_t suspicion = static_cast<std::int16_t>(gm.base.suspicion);

  const auto& crimes = w.tables.crime_types;
  const std::int32_t evidence = EXTORT < crimes.size() ? crimes[EXTORT].suspicion : 0;
  if (has_fbi) {
    auto& f = *w.obj_mut(fbi).data.get<Class::FbiHead>();
    // Evidence is replaced just when the new value is higher, so a stronger entry survives.
    if (suspicion > 200 && fbi_entry(f, slot).value < evidence) {
      std::uint8_t* p = &f.gang_evidence.v[(slot % 8) * 8];
      p[0] = EXTORT;
      put(p + 4, evidence);
    }
    set_figure(v);
  }
  return {};
}

}  // namespace sim::week
