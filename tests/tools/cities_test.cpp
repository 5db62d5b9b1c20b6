// The playable synthetic cities: what each holds after a load, the checks
// they pass, and the faults those checks find.
#include "synth/cities.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>

#include "formats/save/write.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "synth/city_check.hpp"
#include "synth/install.hpp"
#include "synth/street_city.hpp"
#include "sim/lifecycle/after_load.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/plans/checks.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/store.hpp"

namespace {

namespace fs = formats::save;
using sim::world::World;
using sim::world::object::Class;

std::vector<std::uint8_t> file_of(const fs::Save& s) {
  auto bytes = fs::write::save_file(s, std::nullopt);
  EXPECT_TRUE(bytes) << bytes.error().display();
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

World loaded(const std::vector<std::uint8_t>& file) {
  auto parsed = fs::parse_fan(file);
  EXPECT_TRUE(parsed) << parsed.error().display();
  if (!parsed) return World{};
  auto w = sim::lifecycle::from_save(std::move(parsed->first), {});
  EXPECT_TRUE(w) << w.error().display();
  return w ? std::move(*w) : World{};
}

std::size_t children(const World& w, Class cls, std::string_view list) {
  std::size_t n = 0;
  for (const auto& o : w.objects)
    if (o.cls == cls) n += o.child_list(list).size();
  return n;
}

class CityRow : public ::testing::TestWithParam<synth::CityManifest> {};

}  // namespace

namespace synth {
void PrintTo(const CityManifest& m, std::ostream* os) { *os << m.file; }
}  // namespace synth

namespace {

TEST_P(CityRow, LoadsWithItsManifestsCountsAndPassesTheChecks) {
  const synth::CityManifest& m = GetParam();
  auto city = synth::make_city(m.spec);
  ASSERT_TRUE(city) << city.error().display();
  const auto file = file_of(*city);
  auto checked = synth::check_city(file);
  ASSERT_TRUE(checked) << m.file << ": " << checked.error();

  const World w = loaded(file);
  ASSERT_EQ(w.gang_slots.size(), m.gang_slots);
  EXPECT_EQ(w.city_width(), m.width);
  EXPECT_EQ(w.city_height(), m.height);
  std::map<std::string, std::uint32_t> counts;
  for (std::size_t i = 0; i < w.objects.size(); ++i)
    if (!w.is_dead(static_cast<sim::world::object::ObjId>(i)))
      ++counts[std::string(sim::world::object::class_name(w.objects[i].cls))];
  for (const auto& [cls, n] : counts) EXPECT_EQ(n, m.count(cls)) << m.file << ": class " << cls;
  for (const auto& c : m.classes)
    if (c.n) { EXPECT_EQ(counts[std::string(c.cls)], c.n) << m.file << ": class " << c.cls; }

  // Gang slots in order, each with its boss, hoods and headquarters held.
  for (std::size_t slot = 0; slot < w.gang_slots.size(); ++slot) {
    const auto& gang = w.obj(w.gang_slots[slot].gang);
    const auto* g = gang.data.get<Class::Gang>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->gang_index, slot);
    const bool computer = m.spec.computer_gangs && slot >= m.human_gangs;
    EXPECT_EQ(gang.child_list("hoods_a").size(), computer ? 12u : 3u);
    // A computer gang's goal tree is rooted at the winning goal, as a new gang's is.
    EXPECT_EQ(g->tree.root.has_value(), computer);
    if (computer) {
      EXPECT_EQ(g->tree.root->head.kind_word, 49u);
      EXPECT_EQ(g->tree.root->head.number, 1u);
      EXPECT_EQ(g->tree.next_number, 1u);
      // Its accountant hired, its lawyer among the candidates.
      EXPECT_EQ(gang.child_list("t1a").size(), 1u);
      ASSERT_EQ(gang.child_list("any").size(), 1u);
      EXPECT_EQ(w.obj(gang.child_list("any").front()).cls, Class::Lawyer);
      // Its boss, posted at the business he runs: its controller, at home there.
      const auto bosses = gang.child_list("t1c");
      ASSERT_EQ(bosses.size(), 1u);
      const auto* boss = w.obj(bosses.front()).data.get<Class::Gangster>();
      ASSERT_TRUE(boss);
      EXPECT_EQ(boss->squad_flags & 1, 1);
      const auto* home = w.obj(bosses.front()).data.actor();
      const auto* run = w.tile_links.find(home->spot_y / 5 * w.city_width() + home->spot_x / 5,
                                          static_cast<std::uint32_t>(home->spot_y % 5 * 5 + home->spot_x % 5));
      ASSERT_TRUE(run);
      EXPECT_EQ(run->controller.to(), bosses.front());
      EXPECT_EQ(run->owner.to(), w.gang_slots[slot].gang);
    }
    EXPECT_EQ(gang.child_list("t1f_a").size(), slot < m.human_gangs && m.count("T1F") ? 2u : 0u);
    const auto hq = g->pos_2d0;
    const std::uint32_t block = static_cast<std::uint32_t>(hq.y / 5) * w.city_width() + hq.x / 5;
    const auto* link = w.tile_links.find(block, static_cast<std::uint32_t>(hq.y % 5 * 5 + hq.x % 5));
    ASSERT_TRUE(link) << "slot " << slot;
    EXPECT_EQ(link->controller.to(), w.gang_slots[slot].gang);
    EXPECT_EQ(link->owner.to(), w.gang_slots[slot].gang);
  }

  // The law's objects, the court's cases, the lieutenants' plans and the businesses.
  EXPECT_EQ(children(w, Class::PoliceHead, "events"), m.police_events);
  EXPECT_EQ(children(w, Class::FbiHead, "events"), m.fbi_events);
  EXPECT_EQ(w.game.chunk16.cases.size(), m.court_cases);
  std::uint32_t plans = 0, ids_ok = 0;
  for (const auto& o : w.objects)
    if (const auto* lt = o.data.get<Class::Lieutenant>()) {
      plans += static_cast<std::uint32_t>(lt->plans_a.size());
      // Every lieutenant holds the plan-id counter (the staff city's plans are
      // given through the plan store, which counts on).
      ids_ok += m.spec.staff_jobs || lt->g_79be28 == m.plans;
    }
  EXPECT_EQ(plans, m.plans);
  EXPECT_EQ(ids_ok, m.count("T1F"));
  std::uint32_t legal = 0, illegal = 0;
  for (const auto& b : w.game.city.blocks)
    for (const auto& t : b.tiles) {
      legal += (t.kind == 3 || t.kind == 9) && t.a == -1;
      if (const auto* k2 = std::get_if<fs::city::body::Kind2>(&t.body)) illegal += k2->k2.business < 15;
      EXPECT_EQ(t.base.own_kind, t.kind);
    }
  EXPECT_EQ(legal, m.legal_businesses);
  EXPECT_EQ(illegal, m.illegal_businesses);
}

INSTANTIATE_TEST_SUITE_P(Manifest, CityRow, ::testing::ValuesIn(synth::city_manifest()),
                         [](const auto& info) {
                           std::string n(info.param.file.substr(0, info.param.file.size() - 4));
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

TEST(CityManifest, NamesEveryCityOnceWithItsLevelAndSize) {
  std::map<std::string_view, int> seen;
  for (const auto& m : synth::city_manifest()) {
    ++seen[m.file];
    if (m.spec.ai_switch || m.spec.buy_orders || m.spec.rivals_meet || m.spec.police_patrol ||
        m.spec.violent_orders || m.spec.staff_jobs || m.spec.computer_gangs || m.spec.street_orders ||
        m.spec.merger_offer)
      continue;
    EXPECT_EQ(m.file, std::string(synth::level_name(m.spec.level)) + "-" + std::string(synth::size_name(m.spec.size)) + ".sav");
  }
  EXPECT_EQ(seen.size(), 16u);
  ASSERT_TRUE(synth::manifest_of("orders-40x32.sav"));
  EXPECT_TRUE(synth::manifest_of("orders-40x32.sav")->spec.street_orders);
  EXPECT_TRUE(synth::manifest_of("orders-40x32.sav")->spec.violent_orders);
  for (const char* file : {"ai-40x32.sav", "ai-80x64.sav"}) {
    ASSERT_TRUE(synth::manifest_of(file));
    EXPECT_TRUE(synth::manifest_of(file)->spec.computer_gangs);
    EXPECT_EQ(synth::manifest_of(file)->spec.level, synth::CityLevel::Full);
  }
  // The files' computer flags: the slots past the two human gangs of the
  // computer cities, none elsewhere.
  EXPECT_EQ(synth::computer_flags(synth::manifest_of("ai-80x64.sav")->spec),
            (std::vector<std::uint8_t>{0, 0, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(synth::computer_flags(synth::manifest_of("ai-on-40x32.sav")->spec), (std::vector<std::uint8_t>{0, 0, 1, 1}));
  EXPECT_EQ(synth::computer_flags(synth::manifest_of("full-40x32.sav")->spec), (std::vector<std::uint8_t>{0, 0, 0, 0}));
  ASSERT_TRUE(synth::manifest_of("ai-on-40x32.sav"));
  EXPECT_TRUE(synth::manifest_of("ai-on-40x32.sav")->spec.ai_switch);
  EXPECT_FALSE(synth::manifest_of("bare-40x32.sav")->spec.ai_switch);
  ASSERT_TRUE(synth::manifest_of("buy-40x32.sav"));
  EXPECT_TRUE(synth::manifest_of("buy-40x32.sav")->spec.buy_orders);
  EXPECT_EQ(synth::manifest_of("buy-40x32.sav")->spec.level, synth::CityLevel::Street);
  ASSERT_TRUE(synth::manifest_of("rivals-40x32.sav"));
  EXPECT_TRUE(synth::manifest_of("rivals-40x32.sav")->spec.rivals_meet);
  ASSERT_TRUE(synth::manifest_of("patrol-40x32.sav"));
  EXPECT_TRUE(synth::manifest_of("patrol-40x32.sav")->spec.police_patrol);
  EXPECT_EQ(synth::manifest_of("patrol-40x32.sav")->spec.level, synth::CityLevel::Full);
  EXPECT_EQ(synth::manifest_of("nothing.sav"), nullptr);
  // The court is as large as the installation's court constants ask.
  for (const char* f : {"full-40x32.sav", "full-80x64.sav"}) {
    EXPECT_EQ(synth::manifest_of(f)->count("T15"), static_cast<std::uint32_t>(synth::constant_value(1))) << f;
    EXPECT_EQ(synth::manifest_of(f)->count("T16"), static_cast<std::uint32_t>(synth::constant_value(2))) << f;
  }
  EXPECT_EQ(synth::level_named("full"), synth::CityLevel::Full);
  EXPECT_EQ(synth::level_named("Full"), std::nullopt);
  EXPECT_EQ(synth::size_named("80x64"), synth::CitySize::S80x64);
  EXPECT_EQ(synth::size_named("80x65"), std::nullopt);
  const std::string text = synth::manifest_text();
  EXPECT_NE(text.find("full-80x64.sav gang_slots 8\n"), std::string::npos);
  EXPECT_NE(text.find("full-40x32.sav class T21 1\n"), std::string::npos);
}

// The merger city's file carries the offer the question box shows; no
// other city holds one.
TEST(CityManifest, MergerCityHoldsItsPendingOffer) {
  for (const auto& m : synth::city_manifest()) {
    World w;
    const auto ext = synth::city_ext(m.spec);
    ASSERT_TRUE(sim::gangs::gang_merger::load_fan_records(w, ext)) << m.file;
    EXPECT_EQ(w.week_state.merger_on, m.spec.merger_offer) << m.file;
    if (!m.spec.merger_offer) {
      EXPECT_FALSE(w.week_state.pending_offer) << m.file;
      continue;
    }
    EXPECT_EQ(m.file, "merger-40x32.sav");
    EXPECT_EQ(w.week_state.pending_offer, (sim::world::MergerOffer{3, 0, 20000}));
    EXPECT_EQ(synth::computer_flags(m.spec), (std::vector<std::uint8_t>{0, 0, 1, 1}));
  }
}

// The meeting squads: gang 1's second squad stands on the row of gang 0's,
// within sight, both show the other's colour and the gangs are at war.
TEST(CityManifest, RivalsMeetInSight) {
  auto city = synth::make_city(synth::manifest_of("rivals-40x32.sav")->spec);
  ASSERT_TRUE(city) << city.error().display();
  auto& o = city->objects;
  const formats::save::objects::chunks::ChunkGang* gangs[2] = {&o.chunk6.gang, &o.gang7};
  const auto& a = gangs[0]->gang.t1f_a.at(1).type1c.at(0);
  const auto& b = gangs[1]->gang.t1f_a.at(1).type1c.at(0);
  const auto& pa = a.base.base.base.base.base.base.pos;
  const auto& pb = b.base.base.base.base.base.base.pos;
  EXPECT_EQ(pa.y, pb.y);
  EXPECT_LE(std::abs(pa.x - pb.x), 9);
  // The men show the other gang's colour; a leader shows none (with colours
  // and no street marker he would drop his orders).
  EXPECT_EQ(a.base.base.flags & 0xFFFFFF80u, 0u);
  EXPECT_EQ(b.base.base.flags & 0xFFFFFF80u, 0u);
  for (const auto& h : a.hoods) EXPECT_NE(h.base.flags & (1u << 9), 0u);
  for (const auto& h : b.hoods) EXPECT_NE(h.base.flags & (1u << 8), 0u);
  // Everyone of both stands guard: a guard order with one stand step, and a
  // counter that starts odd so that his looks come round. Gang 1's leader
  // has no order: he stays in his place, in the line of fire of gang 0's
  // men, where a guard route would walk him out of their range.
  EXPECT_FALSE(b.base.base.base.base.route);
  EXPECT_EQ(b.base.base.base.base.base.tick_counter % 2, 1);
  for (const auto* squad : {&a, &b}) {
    std::vector<const formats::save::objects::person::Person*> men;
    if (squad == &a) men.push_back(&squad->base.base.base.base);
    for (const auto& h : squad->hoods) men.push_back(&h.base.base.base);
    for (const auto* m : men) {
      ASSERT_TRUE(m->route);
      EXPECT_EQ(m->route->head.order_type, 4);
      ASSERT_EQ(m->route->steps.size(), 1u);
      EXPECT_EQ(m->route->steps[0].kind, 1);
      EXPECT_EQ(m->base.tick_counter % 2, 1);
    }
  }
  EXPECT_EQ(gangs[0]->gang.stance[1], 4);
  EXPECT_EQ(gangs[1]->gang.stance[0], 4);
  // All of them carry weapon 2, whose hit-table row hits at short range;
  // the leaders too, as a kill order needs a firearm.
  for (const auto* squad : {&a, &b}) {
    EXPECT_EQ(squad->base.weapon, 2);
    for (const auto& h : squad->hoods) EXPECT_EQ(h.weapon, 2);
  }
  // Every squad is formed as the roster forms one: its leader leads it
  // (saved flag byte 10) and each man names him ("+0xBC").
  for (std::size_t g = 0; g < 2; ++g)
    for (std::size_t l = 0; l < 2; ++l) {
      const auto& squad = gangs[g]->gang.t1f_a.at(l).type1c.at(0);
      const auto& refs = city->refs.gangs.at(g).gang.t1f_a.at(l).type1c.at(0);
      EXPECT_EQ(squad.base.base.base.bits_64[10], 1) << g << " " << l;
      ASSERT_EQ(refs.hoods.size(), squad.hoods.size());
      for (const auto& h : refs.hoods) EXPECT_EQ(h.f_bc, squad.base.base.base.base.base.game_id) << g << " " << l;
    }
  // The street city keeps its squads at home, and as they were.
  auto street = synth::make_city(synth::manifest_of("street-40x32.sav")->spec);
  ASSERT_TRUE(street);
  const auto& kept = street->objects.gang7.gang.t1f_a.at(1).type1c.at(0);
  EXPECT_EQ(kept.base.weapon, 0);
  EXPECT_EQ(kept.base.base.base.bits_64[10], 0);
  EXPECT_FALSE(street->refs.gangs.at(1).gang.t1f_a.at(1).type1c.at(0).hoods.at(0).f_bc);
  const auto& home = street->objects.gang7.gang.t1f_a.at(1).type1c.at(0).base.base.base.base.base.base.pos;
  EXPECT_GT(std::abs(home.x - pa.x) + std::abs(home.y - pa.y), 9);
}

// The violent city's squads hold their queues as the week start leaves them:
// planned orders with the card's priority, the person orders linked to a
// person of the other gang, the building orders at a business, and the
// return to base last. The full city's squads hold none.
TEST(CityManifest, ViolentSquadsHoldTheirQueuedOrders) {
  auto city = synth::make_city(synth::manifest_of("violent-40x32.sav")->spec);
  ASSERT_TRUE(city) << city.error().display();
  const World w = loaded(file_of(*city));
  std::map<std::vector<std::uint8_t>, int> queues;
  for (sim::world::object::ObjId id = 0; id < w.objects.size(); ++id) {
    const auto& o = w.obj(id);
    if (o.cls != Class::Gangster) continue;
    const auto* hb = o.data.part<formats::save::objects::person::HoodBase>();
    ASSERT_TRUE(hb);
    std::vector<std::uint8_t> types;
    for (std::size_t k = 0; k < hb->routes.size(); ++k) {
      const auto& h = hb->routes[k].head;
      types.push_back(h.order_type);
      if (k + 1 == hb->routes.size()) break;
      const auto f = sim::world::order_flags::get(h);
      EXPECT_NE(f & sim::world::order_flags::PLANNED, 0) << int{h.order_type};
      EXPECT_NE(f & sim::world::order_flags::PRIORITY, 0) << int{h.order_type};
      const bool person = h.order_type == 20 || h.order_type == 24 || h.order_type == 26 || h.order_type == 29;
      std::optional<sim::world::object::ObjId> target;
      for (const auto& l : o.links)
        if (l.field == "routes_88.+0x1C" && l.at[0] == k) target = l.target.to();
      EXPECT_EQ(target.has_value(), person) << int{h.order_type};
      if (target) {
        const auto* v = w.obj(*target).data.part<formats::save::objects::person::HoodBase>();
        ASSERT_TRUE(v) << int{h.order_type};
        // Someone of the other human gang, never of a computer gang.
        EXPECT_EQ(v->flags & 0x1F, 1 - (hb->flags & 0x1F)) << int{h.order_type};
      } else {
        EXPECT_GE(h.pos_14.x, 0) << int{h.order_type};
      }
    }
    types.insert(types.begin(), static_cast<std::uint8_t>(hb->flags & 0x1F));
    ++queues[types];
  }
  // Per gang slot: the kidnap of gang 1's lieutenant beside gang 0's home
  // comes first for gang 0's second squad; gang 1's tries to buy the
  // business gang 0 holds there before its assault.
  const std::map<std::vector<std::uint8_t>, int> want = {
      {{0, 25, 27, 28, 16}, 1}, {{0, 20, 29, 16}, 1}, {{1, 21, 1, 16}, 1}, {{1, 6, 24, 26, 16}, 1}};
  EXPECT_EQ(queues, want);
  // The lieutenants lead themselves and walk the street: a kidnapped one
  // follows his kidnappers home.
  std::size_t lieutenants = 0;
  for (sim::world::object::ObjId id = 0; id < w.objects.size(); ++id) {
    if (w.obj(id).cls != Class::Lieutenant) continue;
    ++lieutenants;
    const auto l = w.obj(id).link("+0xC0");
    EXPECT_TRUE(l && l->to() == id) << id;
  }
  EXPECT_EQ(lieutenants, 4u);
  auto full = synth::make_city(synth::manifest_of("full-40x32.sav")->spec);
  ASSERT_TRUE(full);
  for (const auto& lt : full->objects.chunk6.gang.gang.t1f_a)
    for (const auto& squad : lt.type1c) EXPECT_TRUE(squad.base.base.routes.empty());
}

// The staff city's lawyers start their week with the police job current and
// the bribe job queued first, each with its share of its crime row's time (rows 38
// and 41: 580 and 610, two shared jobs), so that the police job's limit of
// 580 counts down; the going-straight and office jobs carry no time. The
// bribe job's judge is met where an official can be: on a building tile.
TEST(CityManifest, StaffLawyersTakeTheirShareOfTheWeek) {
  auto city = synth::make_city(synth::manifest_of("staff-40x32.sav")->spec);
  ASSERT_TRUE(city) << city.error().display();
  const World w = loaded(file_of(*city));
  namespace rec = formats::save::objects::person;
  std::vector<std::vector<std::pair<int, int>>> lawyers;  // (type, countdown): current, then queued
  for (const auto& o : w.objects) {
    if (o.cls != Class::Lawyer || !o.link("+0x74") || !o.link("+0x74")->to()) continue;
    const auto* p = o.data.part<rec::Person>();
    std::vector<std::pair<int, int>> jobs;
    if (p && p->route) jobs.emplace_back(p->route->head.order_type, p->route->head.countdown);
    for (const auto& r : o.data.part<rec::HoodBase>()->routes) jobs.emplace_back(r.head.order_type, r.head.countdown);
    lawyers.push_back(jobs);
    // The bribe job's official is a judge at home on a building tile.
    const auto& queue = o.data.part<rec::HoodBase>()->routes;
    const auto bribe = std::find_if(queue.begin(), queue.end(), [](const auto& r) { return r.head.order_type == 41; });
    std::optional<sim::world::object::ObjId> judge;
    for (const auto& l : o.links)
      if (l.field == "routes_88.+0x1C" && l.at[0] == static_cast<std::uint32_t>(bribe - queue.begin())) judge = l.target.to();
    ASSERT_TRUE(judge);
    EXPECT_EQ(w.obj(*judge).cls, Class::Judge);
    const auto* a = w.obj(*judge).data.actor();
    ASSERT_TRUE(a);
    const auto* block = w.game.city.blocks.get(std::size_t{a->spot_y / 5u} * w.city_width() + a->spot_x / 5u);
    ASSERT_TRUE(block);
    const auto kind = block->tiles[a->spot_y % 5u * 5 + a->spot_x % 5u].kind;
    EXPECT_TRUE(kind >= 1 && kind <= 10) << int{kind};
  }
  const std::vector<std::vector<std::pair<int, int>>> want = {
      {{38, 290}, {41, 305}, {42, 0}, {43, 0}},
      {{38, 290}, {41, 305}, {39, 0}, {40, 0}},
  };
  EXPECT_EQ(lawyers, want);
}

// The patrol city's police squads hold a queued area patrol and their
// bosses carry the flag that steps the squad after them; the full city's
// squads have neither, so ticks alone leave them standing.
TEST(CityManifest, PatrolSquadsStartWithAPatrolTheirMembersFollow) {
  for (const bool patrol : {true, false}) {
    auto city = synth::make_city(synth::manifest_of(patrol ? "patrol-40x32.sav" : "full-40x32.sav")->spec);
    ASSERT_TRUE(city) << city.error().display();
    World w = loaded(file_of(*city));
    ASSERT_TRUE(w.lists.police);
    const auto bosses = w.obj(*w.lists.police).child_list("type12.1");
    ASSERT_EQ(bosses.size(), 2u);
    for (const auto boss : bosses) {
      const auto* d = w.obj(boss).data.get<Class::PoliceSquad>();
      ASSERT_TRUE(d);
      const auto p = sim::world::Person::load(w, boss);
      ASSERT_TRUE(p);
      EXPECT_EQ((p->flags64 & sim::law::patrol::squad::SQUAD_STEPS) != 0, patrol);
      EXPECT_EQ(sim::law::patrol::squad::members(w, boss).size(), 2u);
      ASSERT_EQ(d->base.routes.size(), patrol ? 1u : 0u);
      if (!patrol) continue;
      EXPECT_EQ(d->base.routes[0].head.order_type, 14);
      const auto& bits = d->base.routes[0].head.grid_28.data;
      EXPECT_TRUE(std::any_of(bits.begin(), bits.end(), [](std::uint8_t b) { return b != 0; }));
    }
  }
}

// The checks name what breaks: a cut file, a reference to nobody, a dead
// mayor still in office, and a written file that differs.
class CityCheckFaults : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto city = synth::make_city({synth::CityLevel::Full, synth::CitySize::S40x32, false, 1});
    ASSERT_TRUE(city) << city.error().display();
    full_ = new fs::Save(std::move(*city));
  }
  static void TearDownTestSuite() {
    delete full_;
    full_ = nullptr;
  }
  static std::string failure(const fs::Save& s) {
    auto r = synth::check_city(file_of(s));
    return r ? std::string("ok") : r.error();
  }
  static inline fs::Save* full_ = nullptr;
};

TEST_F(CityCheckFaults, ACutFileFailsToLoad) {
  auto file = file_of(*full_);
  file.resize(file.size() / 2);
  auto r = synth::check_city(file);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().rfind("load: ", 0), 0u) << r.error();
}

TEST_F(CityCheckFaults, AReferenceToNobodyIsNamed) {
  fs::Save s = *full_;
  s.refs.gangs[1].gang.hoods_a[2].base.gang = 0x7FFF0001u;
  EXPECT_EQ(failure(s).rfind("references: Hood object ", 0), 0u) << failure(s);
}

// A report entry's plain id is 0 for no object (the save writes 0 for an
// object it does not write); any other id must name one.
TEST_F(CityCheckFaults, AReportIdOfZeroNamesNoObjectAndPasses) {
  namespace rep = formats::save::report;
  namespace rr = formats::save::refs::report_refs;
  fs::Save s = *full_;
  ASSERT_EQ(s.game.report.entries.size(), s.refs.report.size());
  s.game.report.entries.push_back({1, 13, rep::Place{4, 5}});
  s.refs.report.push_back(rr::Id{0});
  s.game.report.entries.push_back({19, 0, rep::Plain{}});
  s.refs.report.push_back(rr::Pair{0, 0});
  EXPECT_EQ(failure(s), "ok");
  std::get<rr::Id>(s.refs.report[s.refs.report.size() - 2]).id = 0x7FFF0001u;
  EXPECT_EQ(failure(s).rfind("references: world link report.+8: id ", 0), 0u) << failure(s);
}

TEST(CityCheck, OrderSerialsOfGoalNodesAreNoObjects) {
  synth::CitySpec spec{synth::CityLevel::Full, synth::CitySize::S40x32, false, 1};
  spec.computer_gangs = true;
  auto city = synth::make_city(spec);
  ASSERT_TRUE(city) << city.error().display();
  auto& tree = city->refs.gangs[2].gang.tree;
  ASSERT_TRUE(tree.root);
  tree.root->ids_20 = {0x7FFF0001u, 0x7FFF0002u};
  auto r = synth::check_city(file_of(*city));
  EXPECT_TRUE(r) << r.error();
  tree.root->f_10 = 0x7FFF0001u;
  r = synth::check_city(file_of(*city));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().rfind("references: Gang object ", 0), 0u) << r.error();
}

TEST_F(CityCheckFaults, ADeadMayorIsRepaired) {
  fs::Save s = *full_;
  s.objects.chunk5.t20->base.base.base.bits_24b = 1;  // dead
  EXPECT_EQ(failure(s).rfind("repair: run 1 repairs ", 0), 0u) << failure(s);
}

TEST(CityChunks, OnlyTheSaveOutsNormalisationsPass) {
  using formats::chunks::Chunk;
  const std::vector<Chunk> a = {{2, 7, {1, 2, 3}}, {6, 9, {4, 5}}, {10, 1, {6}}, {12, 0, {7, 8}}};
  auto b = a;
  for (auto& c : b) c.word = 0;
  b[0].bytes = {3, 2, 1};  // the city keeps its length
  b[2].bytes = {9};        // so does the police
  EXPECT_TRUE(synth::chunk_differences(a, b, false).empty());
  b[1].bytes = {4, 5, 6};  // a widened gang
  EXPECT_EQ(synth::chunk_differences(a, b, false), std::vector<std::string>{"chunk 6: 2 bytes -> 3"});
  EXPECT_TRUE(synth::chunk_differences(a, b, true).empty());
  b[3].bytes = {8, 7};
  EXPECT_EQ(synth::chunk_differences(a, b, true), std::vector<std::string>{"chunk 12: 2 bytes -> 2, changed"});
  b[3] = a[3];
  b[0].bytes = {1};
  EXPECT_EQ(synth::chunk_differences(a, b, true), std::vector<std::string>{"chunk 2: 3 bytes -> 1"});
  b.pop_back();
  EXPECT_EQ(synth::chunk_differences(a, b, true), std::vector<std::string>{"4 chunks -> 3"});
}

// The plan checks of every lieutenant of the street city: the results,
// start spots, serial deltas, draws and plans are the same in two runs
// over copies of the loaded world.
TEST(StreetCity, LieutenantPlanChecksRepeat) {
  auto city = synth::make_city({synth::CityLevel::Street, synth::CitySize::S40x32, false, 1});
  ASSERT_TRUE(city) << city.error().display();
  const World w = sim::lifecycle::after_game_load(loaded(file_of(*city)));
  struct Run {
    std::int32_t code;
    sim::world::Pos spot;
    std::uint16_t serial_delta;
    std::uint32_t rng_after;
    std::vector<formats::save::objects::person::Plan> plans;
    bool operator==(const Run&) const = default;
  };
  auto check_all = [](World copy) {
    std::vector<Run> out;
    std::uint16_t serial = copy.order_serial;
    for (const auto& slot : std::vector<sim::world::GangSlot>(copy.gang_slots)) {
      const auto& lts = copy.obj(slot.gang).child_list("t1f_a");
      for (auto lt : std::vector<sim::world::object::ObjId>(lts.begin(), lts.end())) {
        const std::uint16_t before = serial;
        const auto c = sim::plans::checks::run_check(copy, slot.gang, lt, serial);
        out.push_back(Run{sim::plans::check_code(c.result), c.spot, static_cast<std::uint16_t>(serial - before),
                          copy.rng.state, sim::plans::store::t1f(copy, lt).plans_a});
      }
    }
    return out;
  };
  const auto first = check_all(w);
  ASSERT_FALSE(first.empty());
  for (const Run& r : first) EXPECT_GE(r.code, 0);  // the checks take every lieutenant's plans
  EXPECT_EQ(first, check_all(w));
}

// The street city's civilians stand at the tiles and offsets the generator's
// draws give in the order the saved cities were made with (an offset's y
// before its x), whichever compiler builds the tool.
TEST(StreetCity, CivilianOffsetsFollowTheDrawOrder) {
  synth::StreetSpec spec;
  spec.population = {.civilians = 4, .train = false};
  auto save = synth::make_street_save(spec);
  ASSERT_TRUE(save) << save.error().display();
  std::vector<std::array<int, 4>> spots;
  for (const auto& r : save->objects.chunk5.residents)
    if (const auto* c = std::get_if<fs::objects::Box<fs::objects::person::Civilian>>(&r.v)) {
      const auto& p = (**c).base.base.base.pos;
      spots.push_back({p.x, p.y, p.sx, p.sy});
    }
  EXPECT_EQ(spots, (std::vector<std::array<int, 4>>{{132, 149, 81, 35}, {8, 159, 12, 25}, {126, 159, 15, 37}, {171, 69, 82, 36}}));
}

}  // namespace
