#include "synth/save.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "formats/save/layout.hpp"
#include "formats/save/write.hpp"
#include "synth/field_gen.hpp"
#include "synth/save_links.hpp"
#include "sim/gangs/attitudes.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/world/world.hpp"

namespace synth {

namespace fs = formats::save;
namespace ob = formats::save::objects;
namespace ch = formats::save::objects::chunks;
namespace p = formats::save::objects::person;
namespace v = formats::save::objects::vehicle;

namespace {

using Gen = FieldGen;

ob::chunks::Str8 text(std::u32string_view t) { return ob::chunks::Str8::from_text(t); }

// The economy of the installation's table: 151 records in eight classes
// and a filler, sizes and land ranges that the lot rules choose among, and
// figures of a city's trade. A business takes in its district's income (100
// to 820 a week, district class by class) times its demand over the lots of
// it (4 to 8 lots' worth here, so a lone business takes four to eight times
// the income), less its district's running cost (40 to 260) and its wages
// (20 to 60); the land under a lot is worth 1,000 to 4,000 and a house or an
// empty lot a fifth more, which a set-up on it costs at least. A set-up
// takes 2 to 4 weeks of works on one lot, 4 on a shop row, 6 on eight lots
// and 8 on a whole block, its price paid week by week; premises of a type
// cost 1,500 to 3,000 on the poorest land, twice that on the richest, and an
// empty lot (record 150) 1,200. The illegal trades take their district's
// income times a market share that falls as more of them open, pay 30 to 60
// in wages and take 2 to 4 weeks to set up. The scenario layout keeps an
// empty percent table.
template <class B>
void named(B& b, std::u32string_view name) {
  b.name = text(name);
  fs::economy::Phrases ph;
  for (auto& x : ph.v) x = text(U"phrase");
  b.phrases = ph;
}

// The income, running cost and land value of district class r, column c.
constexpr std::int16_t income_value(std::size_t r, std::size_t c) {
  return static_cast<std::int16_t>(100 + 40 * r + 60 * c);
}
constexpr std::int16_t cost_value(std::size_t r, std::size_t c) { return static_cast<std::int16_t>(40 + 12 * r + 20 * c); }
constexpr std::int16_t land_value(std::size_t r, std::size_t c) {
  return static_cast<std::int16_t>(1000 + 200 * r + 300 * c);
}

constexpr std::size_t EMPTY_LOT = 150;
// The one business type that is a police station, and the policemen each
// of its buildings takes.
constexpr std::size_t POLICE_STATION = 64;
constexpr std::uint16_t STATION_QUOTA = 12;

void economy(fs::economy::Economy& e, bool save_layout) {
  constexpr std::size_t RECORDS = 152;
  const std::uint32_t counts[] = {70, 75, 1, 1, 1, 1, 1, 1};
  std::uint32_t first = 0;
  for (std::size_t c = 0; c < 8; ++c) {
    e.group_starts[c] = first;
    e.group_sizes[c] = counts[c];
    first += counts[c];
  }
  e.businesses.resize(RECORDS);
  e.business_types = RECORDS;
  for (std::size_t i = 0; i < RECORDS; ++i) {
    auto& b = e.businesses[i];
    if (save_layout) {
      std::u32string name = U"Synthetic business ";
      for (char ch : std::to_string(i)) name += static_cast<char32_t>(ch);
      named(b, name);
    }
    b.income_column = static_cast<std::uint8_t>(i % 3);
    b.min_land_value = static_cast<std::uint8_t>(16 * (i % 8));
    b.max_land_value = static_cast<std::uint8_t>(b.min_land_value + 127);
    // The three-tile shops are kinds with shop parts.
    std::uint8_t size = i == 4 || i == 5 || i == 15 || i == 19 || i == 26 || i == 48 ? 3 : 1;
    if (i == 31 || i == 67 || i == 68 || i == 124 || i == 139 || i == 142) size = 8;
    if (i >= 145 && i <= 150) size = (i == 148) ? 1 : 9;
    b.raw_07[4] = size;
    b.setup_weeks = static_cast<std::uint8_t>(size == 1 ? 2 + i % 3 : size == 3 ? 4 : size == 8 ? 6 : 8);
    b.v_2d = static_cast<std::uint32_t>(i == EMPTY_LOT ? 1200
                                        : size == 1   ? 1500 + 250 * (i % 7)
                                        : size == 3   ? 6000
                                                      : 2000 * size + 4000);
    b.raw_07[6] = static_cast<std::uint8_t>(20 + 10 * (i % 5));  // wages
    b.raw_07[8] = static_cast<std::uint8_t>(5 * (i % 7));        // income bonus
    b.raw_07[9] = static_cast<std::uint8_t>(i % 3);              // cost column
    b.held = static_cast<std::uint32_t>(64 * (1 + i % 3));
    // The demand, moved a hundredth a week within a quarter either way.
    b.capacity = static_cast<std::uint32_t>(64 * (4 + 2 * (i % 3)));
    b.capacity_a = b.capacity - b.capacity / 4;
    b.capacity_b = b.capacity + b.capacity / 4;
    b.v_29 = static_cast<std::uint32_t>(500 + i);
    // The weekly protection fee of a new business; its low byte is also the
    // station quota, so only the station's fee has one.
    b.w_46 = i == POLICE_STATION ? STATION_QUOTA : static_cast<std::uint16_t>(0x100 * (1 + i % 2));
    b.drift = static_cast<std::uint16_t>(0x3200 | (i % 16));
    b.gangs_31[2] = static_cast<std::uint8_t>(i % 4);
  }
  const std::pair<fs::economy::Table16*, std::int16_t (*)(std::size_t, std::size_t)> tables[] = {
      {&e.table_a, cost_value}, {&e.table_b, income_value}, {&e.table_c, land_value}};
  for (const auto& [t, value] : tables) {
    t->rows.assign(16, std::vector<std::int16_t>(3));
    for (std::size_t r = 0; r < 16; ++r)
      for (std::size_t c = 0; c < 3; ++c) t->rows[r][c] = value(r, c);
  }
  e.byte_a = 95;
  for (std::size_t k = 0; k < e.illegal.v.size(); ++k) {
    auto& raw = e.illegal.v[k].raw_00;
    raw[0] = static_cast<std::uint8_t>(k % 3);              // income column
    raw[1] = static_cast<std::uint8_t>(k % 3);              // market row
    raw[2] = static_cast<std::uint8_t>(2 + k % 3);          // weeks of set-up
    raw[3] = 0;                                             // any land
    raw[4] = 255;
    raw[8] = static_cast<std::uint8_t>(30 + 10 * (k % 4));  // wages
    raw[11] = static_cast<std::uint8_t>(10 * (k % 5));      // income bonus
    raw[12] = static_cast<std::uint8_t>((k + 1) % 3);       // cost column
  }
  // The market share of an illegal trade, in percent of its district's
  // income: one row per market row, one column per business of the trade
  // already open (the last for any more).
  e.profit_a = 4;
  e.profit_b = 3;
  e.profit = {150, 120, 90, 60, 200, 160, 120, 80, 250, 200, 150, 100};
  if (!save_layout) return;
  e.label.bytes = {40, 60, 80, 100, 120};
  for (auto& b : e.illegal.v) named(b, U"Still");
}

}  // namespace

ch::Objects make_objects(std::size_t gangs, bool save_layout) {
  ch::Objects o;
  o.chunk5.residents = {ch::Resident(p::Civilian{}), ch::Resident(p::Type18{})};
  o.chunk5.t24.resize(1);
  o.chunk5.junctions.resize(1);
  // Marker chains of two, none and one nodes.
  o.chunk5.junctions[0].a.v.resize(2);
  o.chunk5.junctions[0].c.v.resize(1);
  o.chunk5.t23.resize(1);
  o.chunk5.hoods.resize(1);
  o.chunk5.mixed_a = {ch::MixedHood{p::AnyHood(p::Type1A{})}, ch::MixedHood{p::AnyHood(p::Hood{})}};
  if (save_layout) o.chunk5.mixed_b = std::vector<ch::MixedHood>{ch::MixedHood{p::AnyHood(p::Type1B{})}};
  o.chunk5.t7219.resize(1);
  o.chunk5.actors.resize(1);
  o.chunk5.t20 = p::Type20{};
  auto& g0 = o.chunk6.gang.gang;
  g0.t1f_a.resize(1);
  g0.any.v = {p::AnyHood(p::Type1C{}), p::AnyHood(p::Type1F{})};
  g0.vehicles = {v::RoadVehicle(v::Truck{}), v::RoadVehicle(v::Car{})};
  g0.tree.root = p::TreeNode{};
  g0.tree.root->children.resize(2);
  g0.paths.resize(1);
  o.chunk6.gang.stats.deliveries.resize(1);
  o.gang7.gang.gang_index = 1;
  if (gangs > 2) {
    o.gang8.emplace();
    o.gang8->gang.gang_index = 2;
  }
  if (gangs >= 4) {
    o.chunk9.gang.emplace();
    o.chunk9.gang->gang.gang_index = 3;
  }
  if (save_layout) o.chunk9.tail = 0u;
  const std::size_t squads = save_layout ? 5 : 4;
  p::Type21 police;
  police.type12.v.resize(squads);
  police.type12.v[0].resize(1);
  police.type11.resize(1);
  police.events.resize(1);
  police.items[3].resize(1);
  o.chunk10.t21 = police;
  p::Type22 fbi;
  fbi.type14.resize(1);
  fbi.type13.resize(1);
  fbi.events.resize(1);
  o.chunk10.t22 = fbi;
  o.chunk14.trams.resize(1);
  o.chunk14.trucks.resize(1);
  o.chunk14.cars.resize(1);
  ob::Entity e;
  e.kind = 1;
  p::Type24 informer;
  if (save_layout) informer.f_9a = std::uint8_t{0};
  o.chunk15.objects = {ch::Object(e),          ch::Object(ch::Type07{}),   ch::Object(v::Tram{}),
                       ch::Object(v::Train{}), ch::Object(v::Vehicle0B{}), ch::Object(v::Truck{}),
                       ch::Object(v::Car{}),   ch::Object(p::Actor{}),     ch::Object(p::Civilian{}),
                       ch::Object(p::Type11{}), ch::Object(p::Type12{}),   ch::Object(p::Type13{}),
                       ch::Object(p::Type14{}), ch::Object(p::Type15{}),   ch::Object(p::Type16{}),
                       ch::Object(p::Type18{}), ch::Object(p::Type19{}),   ch::Object(p::Type1A{}),
                       ch::Object(p::Type1B{}), ch::Object(p::Type1C{}),   ch::Object(p::Hood{}),
                       ch::Object(p::Gang{}),   ch::Object(p::Type1F{}),   ch::Object(p::Type20{}),
                       ch::Object(police),      ch::Object(fbi),           ch::Object(p::Type23{}),
                       ch::Object(informer)};
  o.chunk15.texts.resize(1);
  o.chunk22.t15.resize(1);
  o.chunk22.t16.resize(1);
  for (std::size_t i = 4; i < gangs; ++i) {
    o.fan_gangs.emplace_back();
    o.fan_gangs.back().gang.gang_index = static_cast<std::uint8_t>(i);
  }
  return o;
}

void new_gang_tree(p::Gang& gang) {
  constexpr std::uint8_t ROOT = 49;
  p::TreeNode root;
  root.head.kind_word = ROOT;
  root.head.number = 1;
  gang.tree = {};
  gang.tree.root = std::move(root);
  gang.tree.next_number = 1;
  gang.tree.kind_flags[ROOT] = 1;
  gang.node_counts = {};
  gang.node_counts[4 * ROOT] = 1;
}

void gang_grids(p::Gang& gang, std::uint32_t w, std::uint32_t h) {
  const auto empty = [](std::uint32_t gw, std::uint32_t gh) {
    return ob::BitGrid{gw, gh, ob::GridBytes(std::vector<std::uint8_t>((std::size_t{gw} * gh + 7) / 8))};
  };
  gang.grid_a = empty(w, h);
  gang.grid_b = empty(w, h);
  gang.grid_c = empty(5 * w, 5 * h);
}

namespace {

// The save's gangs given their start cash and first views of each other, as
// a new game gives them; every slot a player's.
formats::Result<fs::Save> started(fs::Save s) {
  auto raw = s.raw;
  TRY(auto w, sim::lifecycle::from_save(std::move(s), {}));
  const std::array<bool, 8> computer{};
  sim::gangs::attitudes::init_attitudes(
      w, std::span<const bool>(computer.data(), std::min(w.gang_count(), computer.size())));
  // Each gang's headquarters stands on a building tile of kind 2 of its
  // own, open for business, as a started game has it: a gang without one
  // would be wound up at its first weekly update.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> hq_tiles;  // block, tile
  auto& blocks = w.game.city.blocks;
  for (std::uint32_t b = 0; b < blocks.size() && hq_tiles.size() < w.gang_slots.size(); ++b)
    for (std::uint32_t t = 0; t < blocks.get(b)->tiles.size() && hq_tiles.size() < w.gang_slots.size(); ++t)
      if (blocks.get(b)->tiles[t].kind == 2 && std::holds_alternative<fs::city::body::Kind2>(blocks.get(b)->tiles[t].body))
        hq_tiles.emplace_back(b, t);
  if (hq_tiles.size() < w.gang_slots.size()) return formats::invalid("synthetic save: fewer kind-2 tiles than gangs");
  const std::uint32_t width = std::max<std::uint32_t>(w.game.city.width, 1);
  for (std::size_t i = 0; i < w.gang_slots.size(); ++i) {
    auto* g = w.obj_mut(w.gang_slots[i].gang).data.get<sim::world::object::Class::Gang>();
    if (!g) return formats::invalid("synthetic save: a gang slot holds no gang");
    g->cash = START_CASH;
    g->allowance = START_CASH / 2;
    const auto [b, t] = hq_tiles[i];
    auto& tile = blocks.get_mut(b)->tiles[t];
    tile.base.own_kind = 2;
    auto& hq = std::get<fs::city::body::Kind2>(tile.body).building;
    hq.bits_38_a = static_cast<std::uint8_t>(hq.bits_38_a & ~7u);
    g->pos_2d0.x = static_cast<std::int16_t>(b % width * 5 + t % 5);
    g->pos_2d0.y = static_cast<std::int16_t>(b / width * 5 + t / 5);
    g->pos_2d0.sx = g->pos_2d0.sy = 48;
  }
  // The object list of a game in play holds bodies and retired vehicles,
  // no squad on a case: the weekly repair does not visit it, so a case
  // link there would outlive its crime event.
  using sim::world::object::Class;
  for (const auto id : w.lists.rows[11]) {
    const Class c = w.obj(id).cls;
    const std::string_view field = c == Class::PoliceSquad ? "+0xC0" : c == Class::FbiLeader ? "+0xBC" : "";
    if (!field.empty()) std::erase_if(w.obj_mut(id).links, [&](const auto& l) { return l.field == field; });
  }
  return sim::lifecycle::save_out::to_save(w, std::move(raw));
}

// The save of `spec`: with `blank`, its city and objects as `edit` leaves
// them; otherwise make_save's records, `edit` applied before they are
// given ids and links.
formats::Result<fs::Save> build_save(const SaveSpec& spec, const std::function<void(fs::Save&)>& edit, bool blank) {
  if (spec.gangs < 2 || spec.gangs > 8) return formats::invalid("synthetic save: 2 to 8 gangs");
  Gen gen{spec.seed};
  const bool fan = spec.width > fs::city::STANDARD_WIDTH || spec.height > fs::city::STANDARD_HEIGHT || spec.gangs != 4;
  fs::Save s;
  auto& g = s.game;
  g.save_layout = spec.save_layout;
  std::string version = spec.save_layout ? "V1.2 synthetic" : "V1.0b1 synthetic";
  g.version.text = version;
  g.version.raw.assign(version.begin(), version.end());
  g.version.raw.push_back(0);
  g.settings.objective = gen.next();
  g.chunk0.entries.resize(fan ? 3 : fs::misc::CHUNK0_NARROW_ENTRIES);
  for (auto& en : g.chunk0.entries) en.v_0 = static_cast<std::int32_t>(gen.next());
  g.chunk0.x = static_cast<std::uint16_t>(spec.width / 2);
  g.chunk11.raw[0] = gen.byte();
  economy(g.economy, spec.save_layout);
  (void)gen.next();  // a spare draw: the fields after it keep their values

  auto& c = g.city;
  c.width = spec.width;
  c.height = spec.height;
  // The stored random value whose next draw is itself: a load and a save
  // give it back unchanged.
  c.stored_random = 28910;
  // Gang slot i plays in colour slot i + 1 (the last in slot 0), so that a
  // reader that takes the slot number for the colour is caught.
  for (std::size_t i = 0; i < spec.gangs; ++i) c.gangs_22[i] = static_cast<std::uint8_t>((i + 1) % spec.gangs);
  const std::size_t blocks = static_cast<std::size_t>(spec.width) * spec.height;
  const std::size_t corners = static_cast<std::size_t>(spec.width + 1) * (spec.height + 1);
  c.slots.resize(fan ? corners : fs::city::NARROW_SLOTS);
  for (std::size_t i = 0; i < c.slots.size(); i += 3) {
    fs::city::Slot slot;
    slot.kind = gen.byte();
    slot.x = static_cast<std::uint16_t>(i % (spec.width + 1));
    c.slots[i] = slot;
  }
  if (fan) c.pairs.resize(2);
  c.cart_attacks.resize(1);
  c.cart_attacks[0].lists[1].push_back({1, 2, 3, 4});
  // Tiles of every kind the city stores, with both forms of kinds 0 and 9.
  static constexpr std::uint8_t kinds[] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 10, 12, 13};
  std::size_t k = 0;
  std::vector<fs::city::Block> list;
  list.reserve(blocks);
  for (std::size_t b = 0; b < blocks; ++b) {
    fs::city::Block block;
    block.land_value = gen.byte();
    for (std::size_t n = 0; n < block.tiles.size(); ++n) {
      auto& t = block.tiles[n];
      std::size_t i = k++ % std::size(kinds);
      t.kind = kinds[i];
      // Headers a city can hold: kind 0 keeps its flag in b, a building
      // tile of kind 3 names its anchor at (1, 2) and one of kind 9 at
      // (0, 0) of its block, whatever kind the anchor has (street tiles and
      // buildings of other kinds among them), the rest hold -1.
      t.a = (i == 4) ? 1 : (i == 11) ? 0 : (i == 10) ? 0xFFFF : -1;
      t.b = (i == 4) ? 2 : (i == 11) ? 0 : (i == 1) ? 1 : (i == 0) ? 0 : -1;
      t.body = *fs::city::body_for(t.kind, t.a, t.b);
      // Every other street tile of the one-flag body has flag bit 4 set,
      // which a save's header rule would read as the second flag.
      if (auto* street = std::get_if<fs::city::body::Kind0>(&t.body); street && k % 2 == 0)
        street->bits_2c[0] = 0x10;
      // Each tile's own position is its place on the map.
      t.base.own_x = static_cast<std::uint16_t>(5 * (b % spec.width) + n % 5);
      t.base.own_y = static_cast<std::uint16_t>(5 * (b / spec.width) + n / 5);
      // Every seventh tile carries street furniture: a centre-line entry and another.
      if (!blank && k % 7 == 0) {
        t.base.subs = {fs::city::TileSub{}, fs::city::TileSub{}};
        t.base.subs[0].sprite = 38;
        t.base.subs[1].sprite = 41;
        t.base.sub_count = 2;
      }
    }
    list.push_back(std::move(block));
  }
  c.blocks = fs::city::Blocks::from(std::move(list));
  for (std::size_t m = 0; m < fs::width_for_gangs(spec.gangs); ++m) g.block_maps.maps[m].assign(blocks, static_cast<std::uint8_t>(m));
  for (std::uint32_t x = 0; x <= spec.width; ++x) g.street_names.x_names.push_back(text(U"Avenue"));
  for (std::uint32_t y = 0; y <= spec.height; ++y) g.street_names.y_names.push_back(text(U"Street"));

  g.chunk19.map_markers.resize(1);
  g.chunk19.map_markers[0].tile_b.xy = std::pair<std::uint16_t, std::uint16_t>{3, 4};
  g.chunk19.effects.resize(1);
  g.chunk19.type07s.resize(1);
  g.chunk20.entries.resize(1);
  g.chunk21.resize(1);
  g.chunk21[0].items.resize(2);
  g.chunk16.cases.resize(1);
  if (spec.save_layout)
    for (std::uint32_t kind : {0u, 1u, 3u, 9u})
      g.report.entries.push_back(fs::report::Entry{kind, gen.next(), *fs::report::data_for_kind(kind)});

  s.objects = make_objects(spec.gangs, spec.save_layout);
  if (!blank) {
    // The police station where a scenario keeps it, and a first special
    // place elsewhere, which moves it after a load.
    if (auto& police = s.objects.chunk10.t21) police->pos = ob::Pos{96, 52, 0, 0};
    c.rec6s[0] = fs::report::Rec6{7, 9, 11, 13};
    shape_for_links(s.objects, spec);
  }
  if (edit) edit(s);
  TRY(s.refs, fs::refs::shaped_for(s.game, s.objects, fs::Layout::of(spec.gangs, false)));
  if (!blank) link_save(s, spec);
  for (std::uint8_t id = 0; id <= 25; ++id)
    if (id != 17) s.raw.push_back(formats::chunks::Chunk{id, 0x100u * id + 7, {}});
  return s;
}

}  // namespace

formats::Result<fs::Save> make_save(const SaveSpec& spec, const std::function<void(fs::Save&)>& edit) {
  TRY(auto s, build_save(spec, edit, false));
  if (!spec.started) return s;
  return started(std::move(s));
}

formats::Result<fs::Save> make_save_with(const SaveSpec& spec, const std::function<void(fs::Save&)>& edit) {
  return build_save(spec, edit, true);
}

formats::Result<std::vector<std::uint8_t>> save_bytes(const SaveSpec& spec) {
  TRY(auto s, make_save(spec));
  return fs::write::save_file(s, std::nullopt);
}

}  // namespace synth
