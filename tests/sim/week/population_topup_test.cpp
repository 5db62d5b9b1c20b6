// The weekly top-up on tiny hand-built cities: the pool of free hoods, the
// site scan with its moving out, reuse and creation, and the draws in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "sim/core/rng.hpp"
#include "sim/people/person/kit_world.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/kit_fx.hpp"
#include "sim/week/population_week.hpp"
#include "sim/world/world.hpp"
#include "support/python.hpp"

namespace {

namespace pw = sim::week::population_week;
namespace o = formats::save::objects;
namespace rec = formats::save::objects::person;
namespace city = formats::save::city;
using sim::core::rng::GameRng;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjId;

std::uint32_t advanced(std::uint32_t s, std::size_t n) {
  GameRng r{s};
  for (std::size_t i = 0; i < n; ++i) r.next();
  return r.state;
}

// Streets along the top row and the left column, one building of type 1
// with doors at (1, 1) (`door` false: a building without doors), on 2 x 2
// blocks.
std::shared_ptr<const sim::world::map::Map> site_map(bool door = true) {
  std::vector<std::string> rows(10, std::string("S.........") );
  rows[0] = "SSSSSSSSSS";
  rows[1][1] = door ? 'B' : '.';
  std::vector<std::string_view> views(rows.begin(), rows.end());
  return std::make_shared<const sim::world::map::Map>(street_fx::draw(views));
}

rec::Hood hood_record(std::uint32_t flags, o::Pos at = {-1, -1, 48, 48}) {
  rec::Hood h;
  auto& a = h.base.base.base.base;
  a.base.kind = pw::HOOD;
  a.base.pos = at;
  a.bits_24.v.assign(13, 9);
  a.game_id = 5000;
  h.base.flags = flags;
  h.base.routes.resize(2);
  h.skills.fill(200);
  h.weapon = 4;
  return h;
}

rec::Type1A accountant_record() {
  rec::Type1A t;
  auto& a = t.base.base.base.base;
  a.base.kind = pw::ACCOUNTANT;
  a.base.pos = {-1, -1, 48, 48};
  a.bits_24.v.assign(13, 9);
  t.base.flags = 2;
  t.tax_cut_history.fill(7);
  t.keeps_cut = 1;
  return t;
}

// A 2 x 2-block city with a site tile of `type` at (1, 1), the assets and
// tables the person draws need, and a hood and an accountant template in
// no list.
World site_city(std::uint8_t type) {
  World w = city_fx::city_of(2, 2);
  auto& t = city_fx::tile(w, 1, 1);
  t.kind = 3;
  t.a = -1;
  city::body::Kind3 body;
  body.k3.business = type;
  t.body = body;
  w.saved_layout = true;
  w.assets = kit_fx::assets(64);
  w.assets->nickname_count = 5;
  for (std::size_t i = 0; i < w.tables.constants.items.size(); ++i)
    w.tables.constants.items[i] = static_cast<std::int32_t>(1000 + i);
  w.tables.constants.items[43] = 64;
  w.tables.constants.items[42] = 96;
  w.tables.constants.items[17] = 24;
  w.tables.constants.items[16] = 48;
  w.tables.constants.items[69] = 40;
  w.tables.constants.items[67] = 30;
  formats::tables::hoods::HoodType ht;
  ht.weight = 1;
  ht.extra_base = 50;
  ht.extra_spread = 10;
  ht.base.fill(20);
  ht.spread.fill(5);
  w.tables.character_generation = {{ht}, 1};
  for (auto& pair : w.names_used.slots.v)
    for (auto& b : pair.v) b = formats::save::names_used::PairBitmap{4, 2, {0}};
  w.person_counter = 900;
  w.order_serial = 300;
  w.add_object(Class::Hood, hood_record(3));
  w.add_object(Class::Accountant, accountant_record());
  return w;
}

std::vector<std::string> labels(const std::vector<pw::TracePoint>& t) {
  std::vector<std::string> out;
  for (const auto& [label, state] : t) out.push_back(label);
  return out;
}

std::uint32_t state_at(const std::vector<pw::TracePoint>& t, std::size_t k) { return t.at(k).second; }

const std::vector<std::string> CREATE = {"create", "create", "hoodbase_init done", "init done", "attributes done"};

std::vector<std::string> repeat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

pw::Attributes actor_attributes(const World& w, ObjId id) {
  const auto* a = w.obj(id).data.actor();
  pw::Attributes out = 0;
  for (std::uint32_t k = 0; k < 4; ++k)
    out |= pw::Attributes{a->hostility[k]} << (8 * k) | pw::Attributes{a->fear[k]} << (32 + 8 * k);
  return out;
}

TEST(PopulationTopUp, WithoutAssetsOrUsableDataNothingIsDrawn) {
  struct Case {
    const char* name;
    void (*spoil)(World&);
  };
  const Case cases[] = {
      {"no assets", [](World& w) { w.assets.reset(); }},
      {"no nicknames", [](World& w) { w.assets->nickname_count = 0; }},
      {"no hood types", [](World& w) { w.tables.character_generation = {}; }},
      {"no animation lists", [](World& w) { w.assets->people_looks.clear(); }},
  };
  for (const Case& c : cases) {
    World w = site_city(57);
    c.spoil(w);
    w.rng.state = 4242;
    const auto r = pw::population_week_on(w, site_map(), false);
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error().debug(), "NoAssets") << c.name;
    EXPECT_EQ(w.rng.state, 4242u) << c.name;
    EXPECT_FALSE(pw::new_hood(w)) << c.name;
  }
}

// A hood site with nobody there: ten pool draws (no predefined hoods), the
// eight base draws, the door draw, then two creations in the traced order;
// the states checked against python3's replay of the generator.
TEST(PopulationTopUp, HoodSiteCreationsDrawInOrder) {
  World w = site_city(57);
  w.rng.state = 20261228;
  pw::trace_start();
  pw::people_start();
  const auto r = pw::population_week_on(w, site_map(), false);
  const auto trace = pw::trace_take();
  const auto people = pw::people_take();
  ASSERT_TRUE(r) << r.error().debug();
  EXPECT_EQ(labels(trace), repeat({{"residents"}, CREATE, CREATE}));
  ASSERT_EQ(r->sites.size(), 1u);
  const auto& site = r->sites[0];
  EXPECT_EQ(std::tie(site.x, site.y, site.site_kind, site.building_type),
            std::make_tuple(std::int16_t{1}, std::int16_t{1}, std::uint8_t{3}, std::uint8_t{57}));
  EXPECT_EQ(r->sites_visited, 1u);
  EXPECT_EQ(r->created, (std::array<std::uint32_t, 3>{0, 0, 2}));
  EXPECT_EQ(r->pool_hoods, 0u);

  // Each creation: both "create" at one state, then the base values.
  for (std::size_t k : {1u, 6u}) EXPECT_EQ(state_at(trace, k), state_at(trace, k + 1));
  EXPECT_EQ(state_at(trace, 6), state_at(trace, 5));
  // The base values draw, and so do a hood's own values after them.
  for (std::size_t k : {3u, 4u, 8u, 9u}) EXPECT_NE(state_at(trace, k), state_at(trace, k - 1));

  GameRng bases_rng{site.state};
  const auto bases = pw::attribute_bases_with(bases_rng, std::nullopt, 64, 96, 24, 48, false);
  const auto& mixed = w.lists.rows[5];
  ASSERT_EQ(mixed.size(), 2u);
  ASSERT_EQ(people.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const ObjId id = mixed[i];
    GameRng roll{state_at(trace, 4 + 5 * i)};
    EXPECT_EQ(actor_attributes(w, id), pw::roll_attributes(roll, bases)) << i;
    EXPECT_EQ(roll.state, state_at(trace, 5 + 5 * i)) << i;
    const auto& h = *w.obj(id).data.get<Class::Hood>();
    const auto& a = h.base.base.base.base;
    EXPECT_EQ(a.base.pos, (o::Pos{1, 1, 48, 48}));
    EXPECT_EQ(std::make_pair(a.spot_x.v, a.spot_y.v), std::make_pair(std::uint16_t{1}, std::uint16_t{1}));
    EXPECT_EQ(h.base.flags, 15u);
    EXPECT_EQ(h.base.base.street_kind, 41);
    EXPECT_EQ(h.weapon, 0);
    EXPECT_TRUE(h.base.routes.empty());
    EXPECT_EQ(h.skills, people[i].skills);
    EXPECT_EQ(a.game_id, 900 + i);
    const auto& head = h.base.base.base.route->head;
    EXPECT_EQ(std::make_tuple(head.order_id, head.hire_kind, head.setup_kind, head.f_49),
              std::make_tuple(static_cast<std::int16_t>(300 + i), std::uint8_t{16}, std::uint8_t{13}, std::uint8_t{0}));
    // The hood's variant is 1 to 3, also the look value's low bits.
    EXPECT_GE(people[i].variant, 1);
    EXPECT_LE(people[i].variant, 3);
    EXPECT_EQ(a.base.sprite & 3, people[i].variant);
  }
  EXPECT_EQ(w.person_counter, 902u);
  EXPECT_EQ(w.order_serial, 302);

  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "needs python3";
  std::ostringstream script;
  script << "st = [" << 20261228u << "]\n"
         << "def nx():\n"
            "    st[0] = (st[0] * 214013 + 2531011) & 0xFFFFFFFF\n"
            "    return (st[0] >> 16) & 0x7FFF\n"
            "for _ in range(10): nx()\n"
            "entry = st[0]\n"
            "b = []\n"
            "for k in range(4):\n"
            "    b.append((64 + nx() % 96) & 255); b.append((24 + nx() % 48) & 255)\n"
            "nx()\n"
            "print(entry, st[0], ' '.join(str(v) for v in b))\n";
  const auto [rc, out] = test_support::run_output(py + " -c \"" + script.str() + "\"");
  ASSERT_EQ(rc, 0);
  std::ostringstream ours;
  ours << site.state << ' ' << state_at(trace, 0);
  for (std::uint32_t k = 0; k < 4; ++k)
    ours << ' ' << (bases >> (8 * k) & 255) << ' ' << (bases >> (32 + 8 * k) & 255);
  EXPECT_EQ(out, ours.str() + "\n");
}

// The owner's bytes stand for the bases (no draws): with G7 off its
// hostility twice, with it on its fear second. An accountant site wants one.
TEST(PopulationTopUp, AnOwnedAccountantSiteTakesTheOwnersBases) {
  for (bool fix : {false, true}) {
    World w = site_city(0);
    rec::Civilian owner;
    owner.base.base.hostility[0] = 100;
    owner.base.base.hostility[1] = 110;
    owner.base.base.fear[0] = 200;
    owner.base.base.fear[1] = 210;
    const ObjId oid = w.add_object(Class::Civilian, owner);
    w.tile_links = sim::world::TileLinks({{0, 6, sim::world::object::Null{}, sim::world::object::To{oid}}});
    w.rng.state = 99;
    pw::trace_start();
    const auto r = pw::population_week_on(w, site_map(), fix);
    const auto trace = pw::trace_take();
    ASSERT_TRUE(r) << r.error().debug();
    EXPECT_EQ(labels(trace), repeat({{"residents"}, CREATE}));
    // The door draw alone between the entry and the visit.
    EXPECT_EQ(state_at(trace, 0), advanced(r->sites.at(0).state, 1));
    EXPECT_EQ(r->created, (std::array<std::uint32_t, 3>{1, 0, 0}));
    const ObjId id = w.lists.rows[5].at(0);
    ASSERT_EQ(w.obj(id).cls, Class::Accountant);
    const pw::Attributes want_bases =
        fix ? (pw::Attributes{0xD2C8} << 32 | 0x6E64) : (pw::Attributes{0x6E64} << 32 | 0x6E64);
    // An accountant draws nothing past its base values.
    EXPECT_EQ(state_at(trace, 4), state_at(trace, 3));
    GameRng roll{state_at(trace, 4)};
    EXPECT_EQ(actor_attributes(w, id), pw::roll_attributes(roll, want_bases)) << fix;
    const auto& t = *w.obj(id).data.get<Class::Accountant>();
    EXPECT_EQ(t.tax_cut_history, (std::array<std::uint8_t, 64>{}));
    EXPECT_EQ(t.keeps_cut, 0);
    EXPECT_FALSE(t.base.base.base.route);
    // The extra looks byte in the last two entries of the 13-byte list.
    const auto& looks = t.base.base.base.base.bits_24.v;
    EXPECT_EQ(looks.size(), 13u);
    EXPECT_EQ(looks[5] + looks[6] + looks[7] + looks[8] + looks[9] + looks[10], 0);
    // Accountants and lawyers take a route number too.
    EXPECT_EQ(w.order_serial, 301);
  }
}

struct Resident {
  std::uint32_t flags;
  std::uint8_t life;
  bool mixed;
};

ObjId add_resident(World& w, const Resident& r, std::int16_t x, std::int16_t y) {
  auto h = hood_record(r.flags, {x, y, 48, 48});
  h.base.base.base.base.bits_24b = r.life;
  h.base.base.base.base.spot_x = static_cast<std::uint16_t>(x);
  h.base.base.base.base.spot_y = static_cast<std::uint16_t>(y);
  const ObjId id = w.add_object(Class::Hood, h);
  w.place_on_map(id);
  if (r.mixed) w.list_add_unique(5, id);
  return id;
}

// Moving out, retiring, counting and the fill over the residents there.
TEST(PopulationTopUp, ResidentsMoveOutAndTheSiteIsFilled) {
  struct Case {
    const char* name;
    std::vector<Resident> there;
    bool moves_out;  // the pass-1 draw is a multiple of 4
    std::vector<std::string> trace;
    std::uint32_t retired, created;
  };
  const std::vector<std::string> none;
  const Case cases[] = {
      {"full: two free residents", {{15, 0, false}, {15, 0, false}}, false, {"residents"}, 0, 0},
      {"an outsider who left earlier is retired without a draw", {{15, 1, false}, {15, 0, false}}, false,
       repeat({{"residents"}, CREATE}), 1, 1},
      {"a listed resident stays", {{15, 0, true}, {15, 0, false}}, false, {"residents"}, 0, 0},
      {"a listed resident moves out", {{15, 0, true}, {15, 0, false}}, true, repeat({{"residents"}, CREATE}), 1, 1},
      {"a gang member does not count", {{3, 0, false}, {15, 0, false}}, false, repeat({{"residents"}, CREATE}), 0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A seed whose first draw after the visit has the wanted remainder.
    std::uint32_t seed = 1;
    for (;; ++seed) {
      GameRng g{advanced(seed, 19)};
      if ((g.next() % 4 == 0) == c.moves_out) break;
    }
    World w = site_city(57);
    std::vector<ObjId> ids;
    for (const auto& r : c.there) ids.push_back(add_resident(w, r, 1, 1));
    w.rng.state = seed;
    pw::trace_start();
    const auto r = pw::population_week_on(w, site_map(), false);
    const auto trace = pw::trace_take();
    ASSERT_TRUE(r) << r.error().debug();
    EXPECT_EQ(labels(trace), c.trace);
    EXPECT_EQ(r->retired, c.retired);
    EXPECT_EQ(r->created[2], c.created);
    std::size_t listed = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const auto life = w.obj(ids[i]).data.life_state();
      if (c.there[i].mixed) listed += std::count(w.lists.rows[5].begin(), w.lists.rows[5].end(), ids[i]);
      if (c.retired && c.there[i].flags == 15 && (c.there[i].life == 1 || (c.moves_out && c.there[i].mixed)))
        EXPECT_EQ(life, 3) << i;  // retired
      else
        EXPECT_EQ(life, c.there[i].life) << i;
    }
    EXPECT_EQ(listed, c.moves_out ? 0u : static_cast<std::size_t>(c.there[0].mixed));
  }
}

// The away-from-site search reuses a listed hood homed off the hood sites;
// once homed at the site it is not found again, and the next one is made.
TEST(PopulationTopUp, AListedHoodIsReusedOnceAndStaysListedOnce) {
  World w = site_city(57);
  const ObjId hood = add_resident(w, {3, 0, true}, 4, 0);
  w.rng.state = 7;
  pw::trace_start();
  const auto r = pw::population_week_on(w, site_map(), false);
  const auto trace = pw::trace_take();
  ASSERT_TRUE(r) << r.error().debug();
  EXPECT_EQ(labels(trace), repeat({{"residents", "reuse"}, CREATE}));
  EXPECT_EQ(state_at(trace, 0), state_at(trace, 1));  // reuse draws nothing
  EXPECT_EQ(r->reused, 1u);
  EXPECT_EQ(r->created[2], 1u);
  const auto& a = *w.obj(hood).data.get<Class::Hood>();
  EXPECT_EQ(a.base.flags & 31, 15u);
  EXPECT_EQ(a.base.base.base.base.base.pos, (o::Pos{1, 1, 48, 48}));
  EXPECT_EQ(a.base.base.base.base.spot_x.v, 1);
  EXPECT_EQ(std::count(w.lists.rows[5].begin(), w.lists.rows[5].end(), hood), 1);
  EXPECT_EQ(w.lists.rows[5].size(), 2u);
  const auto at = w.tile_people.at(1, 1);
  EXPECT_NE(std::find(at.begin(), at.end(), hood), at.end());
}

// Sites that end early: an unknown type still draws its bases; a building
// without a door gets no visit.
TEST(PopulationTopUp, SitesThatEndEarly) {
  struct Case {
    const char* name;
    std::uint8_t type;
    bool door;
    std::size_t draws_after_entry;  // up to the end of the scan
  };
  for (const Case& c : {Case{"unknown type", 5, true, 8}, Case{"no door", 57, false, 9}}) {
    World w = site_city(c.type);
    w.rng.state = 31;
    pw::trace_start();
    const auto r = pw::population_week_on(w, site_map(c.door), false);
    const auto trace = pw::trace_take();
    ASSERT_TRUE(r) << c.name;
    EXPECT_TRUE(trace.empty()) << c.name;
    ASSERT_EQ(r->sites.size(), 1u) << c.name;
    EXPECT_EQ(w.rng.state, advanced(r->sites[0].state, c.draws_after_entry)) << c.name;
    EXPECT_EQ(r->sites_visited, 0u) << c.name;
    EXPECT_TRUE(w.lists.rows[5].empty()) << c.name;
  }
}

// The pool of free hoods: made up to 10 from the unused predefined entries.
TEST(PopulationTopUp, ThePoolIsToppedUpFromUnusedEntries) {
  formats::tables::hoods::Hood entry;
  entry.t1 = 1;
  entry.t2 = 77;
  entry.t3 = 1;
  entry.t12 = 10;
  entry.t13 = 5;
  entry.t14 = 3;
  entry.t15 = 4;
  entry.t16 = 2;
  entry.t17 = 63;
  entry.t21 = 7;
  struct Case {
    const char* name;
    std::size_t held, entries;
    std::vector<std::size_t> used;
    std::size_t draws;
    std::uint32_t made;
  };
  const Case cases[] = {
      {"ten held", 10, 3, {}, 0, 0},
      {"no entries", 7, 0, {}, 3, 0},
      {"all used", 8, 2, {0, 1}, 2, 0},
      {"one left", 9, 3, {0, 2}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w = site_city(5);
    city_fx::tile(w, 1, 1).body = city::body::Kind0{};  // no sites
    for (std::size_t i = 0; i < c.held; ++i) w.lists.rows[4].push_back(0);
    w.tables.hoods.assign(c.entries, entry);
    for (std::size_t u : c.used) w.names_used.tail[u] = 1;
    w.rng.state = 55;
    const auto drawn = w.rng.drawn;
    const auto r = pw::population_week_on(w, site_map(), false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->pool_hoods, c.made);
    if (!c.made) {
      EXPECT_EQ(w.rng.drawn - drawn, c.draws);
      continue;
    }
    EXPECT_EQ(w.names_used.tail[1], 1);
    const ObjId id = w.lists.rows[4].back();
    const auto& h = *w.obj(id).data.get<Class::Hood>();
    const auto& a = h.base.base.base.base;
    EXPECT_EQ(h.base.flags, 15u | 1u << 22);
    EXPECT_EQ(h.base.loyalty, 128);
    EXPECT_EQ(h.base.intelligence, 77);
    EXPECT_EQ(h.base.nickname, 2);
    EXPECT_EQ(h.skills, (std::array<std::uint8_t, 10>{1, 0, 0, 0, 0, 0, 0, 0, 0, 10}));
    EXPECT_EQ(std::make_pair(a.face, a.face_part), std::make_pair(std::uint8_t{3}, std::uint8_t{4}));
    EXPECT_EQ(a.hostility[0], 128);
    EXPECT_EQ(a.fear[3], 128);
    // Looks 63 in bits 0-5 and 7 in bits 12-14; the extra byte's bit 0 and 5 in bits 1-4.
    EXPECT_EQ(a.bits_24.v[0], 63);
    EXPECT_EQ(a.bits_24.v[4], 7);
    EXPECT_EQ(a.bits_24.v[11], 1);
    EXPECT_EQ(a.bits_24.v[12], 5);
  }
}

TEST(PopulationTopUp, AMissingTemplateStopsAndKeepsWhatWasDone) {
  struct Case {
    const char* name;
    std::uint8_t type;
    std::size_t entries;
    std::uint8_t kind;
  };
  for (const Case& c : {Case{"pool", 5, 1, 29}, Case{"lawyer site", 70, 0, 27}}) {
    World w = site_city(c.type);
    if (c.kind == pw::HOOD) w.obj_mut(0).data.actor()->base.kind = 0;
    formats::tables::hoods::Hood entry;
    w.tables.hoods.assign(c.entries, entry);
    w.rng.state = 3;
    const auto r = pw::population_week_on(w, site_map(), false);
    ASSERT_FALSE(r) << c.name;
    EXPECT_EQ(r.error().debug(), base::cat("NoTemplate(", int{c.kind}, ")")) << c.name;
    EXPECT_NE(w.rng.state, 3u) << c.name;  // the draws made stay made
  }
  World w = site_city(5);
  w.obj_mut(0).data.actor()->base.kind = 28;  // a gangster's kind, not a hood's
  const auto made = pw::new_hood(w);
  ASSERT_FALSE(made);
  EXPECT_EQ(made.error().debug(), "NoTemplate(29)");
}

TEST(PopulationTopUp, NewHoodIsFreeAndInNoList) {
  World w = site_city(5);
  const auto before = w.objects.size();
  const auto id = pw::new_hood(w);
  ASSERT_TRUE(id) << id.error().debug();
  EXPECT_EQ(*id, before);
  EXPECT_EQ(w.obj(*id).cls, Class::Hood);
  EXPECT_EQ(pw::type_of(w, *id), pw::HOOD);
  EXPECT_EQ(pw::state_of(w, *id), 15u);
  for (const auto& row : w.lists.rows) EXPECT_EQ(std::count(row.begin(), row.end(), *id), 0);
  EXPECT_EQ(w.person_counter, 901u);
  EXPECT_EQ(w.order_serial, 301);
  // A record that is not of the kind's class is a caller's error.
  pw::NewHood accountant;
  accountant.kind = pw::ACCOUNTANT;
  EXPECT_DEATH(pw::store(w, Class::Hood, hood_record(15), accountant), "hood class 23 for kind 26");
}


// A hood's eight attribute draws are made with a range of 0, which gives
// the bases.
TEST(PopulationTopUp, HoodInitWithARangeOfZeroKeepsItsDraws) {
  const auto assets = kit_fx::assets(64);
  const auto views = assets.views();
  formats::tables::hoods::HoodType ht;
  ht.weight = 1;
  ht.extra_spread = 1;
  ht.spread.fill(1);
  const formats::tables::hoods::CharacterGeneration types{{ht}, 1};
  const pw::KitValues values{{10, 20, 5, 30, 50, 10}, 5};
  std::uint64_t drawn[2] = {};
  for (int zero = 0; zero < 2; ++zero) {
    auto k = kit_fx::kit();
    sim::world::assets::KitWorld kw{k, views};
    auto persons = sim::people::person::KitPersons::make(kw);
    ASSERT_TRUE(persons);
    const pw::HoodConstants c{64, zero ? 0 : 96, 24, zero ? 0 : 48, 40, 30};
    GameRng g{5};
    pw::NewHood h;
    pw::hood_init(h, (*persons)->world(), types, c, values, pw::HOOD, g);
    drawn[zero] = g.drawn;
    if (zero) {
      EXPECT_EQ(h.hostility, (std::array<std::uint8_t, 4>{64, 64, 64, 64}));
      EXPECT_EQ(h.fear, (std::array<std::uint8_t, 4>{24, 24, 24, 24}));
    }
  }
  EXPECT_EQ(drawn[0], drawn[1]);
}


// A kind-8 hood site is its building's anchor tile: the other tile of the
// building gets no entry; the plain search reuses a listed gang hood.
TEST(PopulationTopUp, AKind8SiteIsItsAnchorTile) {
  World w = site_city(57);
  auto m = street_fx::draw({"SSSSSSSSSS", "SB.......", "S........", "S........", "S........"});
  for (std::int32_t x : {1, 3}) {
    auto& t = city_fx::tile(w, static_cast<std::uint32_t>(x), 1);
    t.kind = 8;
    t.body = city::body::Kind8{{}, 2};
    m.tile_mut(x, 1).tile->kind = 8;
    m.tile_mut(x, 1).tile->sub44 = 2;
  }
  m.index_kinds();
  const ObjId hood = add_resident(w, {3, 0, true}, 4, 0);
  w.rng.state = 11;
  pw::trace_start();
  const auto r = pw::population_week_on(w, std::make_shared<const sim::world::map::Map>(std::move(m)), false);
  const auto trace = pw::trace_take();
  ASSERT_TRUE(r) << r.error().debug();
  ASSERT_EQ(r->sites.size(), 1u);
  EXPECT_EQ(std::tie(r->sites[0].x, r->sites[0].y, r->sites[0].site_kind),
            std::make_tuple(std::int16_t{1}, std::int16_t{1}, std::uint8_t{8}));
  EXPECT_EQ(r->reused, 1u);
  EXPECT_EQ(r->created[2], 4u);
  EXPECT_EQ(labels(trace), repeat({{"residents", "reuse"}, CREATE, CREATE, CREATE, CREATE}));
  EXPECT_EQ(w.obj(hood).data.actor()->base.pos, (o::Pos{1, 1, 48, 48}));
}


// The scan runs x outer, y inner over the whole map; each tile of an
// unknown type makes its eight base draws after its entry.
TEST(PopulationTopUp, TheScanVisitsColumnsThenRows) {
  World w = site_city(5);
  for (auto [x, y] : {std::pair{6u, 1u}, std::pair{1u, 6u}}) {
    auto& t = city_fx::tile(w, x, y);
    t.kind = 3;
    t.a = -1;
    t.body = city_fx::tile(w, 1, 1).body;
  }
  w.rng.state = 8;
  const auto r = pw::population_week_on(w, site_map(), false);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->sites.size(), 3u);
  const std::pair<std::int16_t, std::int16_t> order[] = {{1, 1}, {1, 6}, {6, 1}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::pair(r->sites[i].x, r->sites[i].y), order[i]) << i;
    const std::uint32_t after = i + 1 < 3 ? r->sites[i + 1].state : w.rng.state;
    EXPECT_EQ(after, advanced(r->sites[i].state, 8)) << i;
  }
  EXPECT_EQ(r->sites[0].state, advanced(8, 10));  // after the pool's ten draws
}

}  // namespace
