// Prints the order code's arithmetic for the independent checks of
// tests/e2e/order_checks.py: "factors" gives the fixed-point attitude
// factors of every byte; "fight SEED ODDS" reads the attackers' firearms
// and the defenders' defence values (two lines) and fights them out round
// by round with the world's generator, printing the generator state before
// each draw, the draw and who won; "distance" reads pairs of fine offsets
// and prints their distance; "tail-distance" reads pairs of positions (tile
// x, y and the two offsets each) and prints the tail's distance;
// "assault-sort SEED" reads byte values and prints them sorted, then the
// generator's state and the number of draws; "watch-grid W H" reads tiles
// and prints the watch grid of a W x H-tile map with them marked, as hex.
// "price CONSTANTS FIFTHS" loads the constants
// file and gives the crime table one row per comma-separated fifth number
// ("-" for none); each input line "CLASS G HOSTILITY FEAR EVIDENCE TYPE
// ACCUSED" (CLASS actor, t11, t15, t16, t18, t19, t20, t21 or hood; ACCUSED
// the gang slot of the case's accused, or - for no case) prints the bribe
// price for gang slot G. "place SEED TRIES BX,BY TX,TY" draws a street
// place on a 4 x 3-block map whose only marked block is (BX, BY) and whose
// only street tile is (TX, TY) ("-" for none), printing "place X Y SX SY"
// or "none", then "rng STATE DRAWN". "kidnap-report" reads lines "KIDNAPPER
// VICTIM X Y SLOT PLAYER LINKED" (game ids, the kidnapper's tile, his gang
// slot, the local player's slot, 1 when he names his gang) and prints the
// report entries the kidnap appends as saved, "wide HEX narrow HEX", or
// "none".
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "formats/save/layout.hpp"
#include "formats/save/objects/person.hpp"
#include "formats/save/report.hpp"
#include "formats/tables/constants.hpp"
#include "sim/core/arith.hpp"
#include "sim/core/rng.hpp"
#include "formats/save/objects/field_types.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/fight/kidnap.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/orders/tail/tail_move.hpp"
#include "sim/orders/tail/watch_spot.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace {

std::deque<std::int32_t> read_line() {
  std::string line;
  std::getline(std::cin, line);
  std::istringstream in(line);
  std::deque<std::int32_t> out;
  for (std::int32_t v = 0; in >> v;) out.push_back(v);
  return out;
}

using namespace sim::world::object;
namespace rec = formats::save::objects::person;

template <Class C>
Object fresh() {
  ObjData d;
  d.variant().template emplace<static_cast<std::size_t>(C)>();
  return make(std::move(d));
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);) out.push_back(part);
  return out;
}

// One official (or a witness hood) and, with an accused, the case that
// names him in his role.
std::int32_t price_of(sim::world::World base, const std::string& cls, std::uint8_t g, std::uint8_t hostility,
                      std::uint8_t fear, std::uint32_t evidence, std::uint8_t type, const std::string& accused) {
  std::vector<Object> objs;
  objs.push_back(fresh<Class::Plain>());
  objs.push_back(fresh<Class::PoliceHead>());  // the police, holding the events
  objs[1].children.push_back(ChildList{"events", {}});
  Object o = cls == "actor" ? fresh<Class::Actor>()
             : cls == "t11" ? fresh<Class::Policeman>()
             : cls == "t15" ? fresh<Class::Judge>()
             : cls == "t16" ? fresh<Class::Attorney>()
             : cls == "t18" ? fresh<Class::CityPerson>()
             : cls == "t19" ? fresh<Class::DockPerson>()
             : cls == "t20" ? fresh<Class::Mayor>()
             : cls == "t21" ? fresh<Class::PoliceHead>()
                            : fresh<Class::Hood>();
  if (auto* a = o.data.actor()) {
    a->hostility[g % 8] = hostility;
    a->fear[g % 8] = fear;
    if (cls == "actor") {
      if (a->bits_24.v.size() < 8) a->bits_24.v.resize(8);
      a->bits_24.v[5] |= 1;  // a juror
    }
  }
  objs.push_back(std::move(o));
  const ObjId official = 2;
  if (accused != "-") {
    Object e = fresh<Class::CrimeEvent>();
    e.data.get<Class::CrimeEvent>()->evidence = evidence;
    e.data.get<Class::CrimeEvent>()->crime_type = type;
    // Link fields are static texts: the role is a literal.
    const std::string_view role = cls == "actor" ? "+0x3C" : cls == "t15" ? "+0x30" : cls == "t16" ? "+0x34" : "+0x1C";
    e.links.push_back(Link{role, {0, 0, 0}, To{official}});
    e.links.push_back(Link{"+0x10", {0, 0, 0}, To{4}});
    objs.push_back(std::move(e));
    objs[1].children[0].ids.push_back(3);
    Object p = fresh<Class::Hood>();
    p.data.part<rec::HoodBase>()->flags = static_cast<std::uint32_t>(std::stoul(accused));
    objs.push_back(std::move(p));
  }
  sim::world::World& w = base;
  w.objects = sim::world::object_store::ObjectStore(std::move(objs));
  w.lists.police = 1;
  w.reindex();
  return sim::orders::lawyer::bribe_price(w, official, g);
}

int prices(const std::string& constants_file, const std::string& fifths) {
  std::ifstream in(constants_file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto k = formats::tables::constants::Constants::parse(bytes);
  if (!k) {
    std::cout << "error " << k.error().display() << '\n';
    return 0;
  }
  sim::world::World w;
  w.tables.constants = *k;
  if (fifths != "-")
    for (const auto& f : split(fifths, ',')) {
      w.tables.crime_types.emplace_back();
      w.tables.crime_types.back().bribe_factor = static_cast<std::uint8_t>(std::stoul(f));
    }
  w.gang_slots.resize(4);
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream row(line);
    std::string cls, accused;
    unsigned g = 0, h = 0, f = 0, type = 0;
    std::uint32_t evidence = 0;
    if (!(row >> cls >> g >> h >> f >> evidence >> type >> accused)) continue;
    std::cout << price_of(w, cls, static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(h),
                          static_cast<std::uint8_t>(f), evidence, static_cast<std::uint8_t>(type), accused)
              << '\n';
  }
  return 0;
}

int place(std::uint32_t seed, std::int32_t tries, const std::string& block, const std::string& street) {
  sim::world::map::Map m;
  m.width = 4;
  m.height = 3;
  m.tiles.resize(20 * 15);
  for (auto& t : m.tiles) t.kind = 1;
  if (street != "-") {
    const auto xy = split(street, ',');
    auto& t = m.tiles.at(std::stoul(xy.at(0)) + 20 * std::stoul(xy.at(1)));
    t.kind = 0;
    t.flags28 = 1;
  }
  const auto b = split(block, ',');
  formats::save::objects::BitGrid grid{4, 3, formats::save::objects::GridBytes(std::vector<std::uint8_t>(2, 0))};
  const auto bit = std::stoul(b.at(0)) + 4 * std::stoul(b.at(1));
  grid.data.make_mut()[bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
  sim::core::rng::GameRng rng{seed};
  const auto at = sim::orders::lawyer::pick_place(m, rng, grid, tries);
  if (at)
    std::cout << "place " << at->x << ' ' << at->y << ' ' << int(at->sx) << ' ' << int(at->sy) << '\n';
  else
    std::cout << "none\n";
  std::cout << "rng " << rng.state << ' ' << rng.drawn << '\n';
  return 0;
}

std::string hex_of(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (const std::uint8_t b : bytes) out += {digits[b >> 4], digits[b & 15]};
  return out;
}

// A gang (0), the kidnapper (1, a squad leader) and his victim (2, a hood).
int kidnap_reports() {
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream row(line);
    std::uint32_t kidnapper = 0, victim = 0, slot = 0, player = 0, linked = 0;
    std::int32_t x = 0, y = 0;
    if (!(row >> kidnapper >> victim >> x >> y >> slot >> player >> linked)) continue;
    std::vector<Object> objs;
    objs.push_back(fresh<Class::Gang>());
    Object k = fresh<Class::Gangster>();
    k.data.actor()->game_id = kidnapper;
    k.data.actor()->base.pos.x = static_cast<std::int16_t>(x);
    k.data.actor()->base.pos.y = static_cast<std::int16_t>(y);
    k.data.part<rec::HoodBase>()->flags = slot;
    if (linked) k.links.push_back(Link{"+0x74", {0, 0, 0}, To{0}});
    objs.push_back(std::move(k));
    Object v = fresh<Class::Hood>();
    v.data.actor()->game_id = victim;
    objs.push_back(std::move(v));
    sim::world::World w;
    w.objects = sim::world::object_store::ObjectStore(std::move(objs));
    w.gang_slots.resize(4);
    w.player_gang = static_cast<std::uint8_t>(player);
    w.reindex();
    sim::orders::fight::add_kidnap_report(w, 1, 2);
    if (w.game.report.entries.empty()) std::cout << "none";
    for (const auto& e : w.game.report.entries)
      for (const bool wide : {true, false}) {
        formats::save::Layout layout;
        layout.wide = wide;
        std::cout << (wide ? "wide " : " narrow ") << hex_of(formats::save::objects::to_bytes(e, layout));
      }
    std::cout << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  namespace arith = sim::core::arith;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "factors") {
    for (std::uint32_t v = 0; v < 256; ++v)
      std::cout << v << ' ' << arith::scale_q19(v, 419440) << ' '
                << int(arith::scale_q19_sat(static_cast<std::uint8_t>(v), 576730)) << ' '
                << arith::scale_q19(v, 498085) << ' ' << arith::scale_q19(v, 471870) << '\n';
    return 0;
  }
  if (mode == "fight" && argc == 4) {
    sim::core::rng::GameRng rng{static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10))};
    const auto odds = static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 10));
    auto atk = read_line();
    auto def = read_line();
    while (!atk.empty() && !def.empty()) {
      const std::uint32_t before = rng.state;
      const auto r = static_cast<std::int32_t>(rng.next());
      const bool won = sim::orders::squad::attacker_wins(def.front(), static_cast<std::uint8_t>(atk.front()), odds, r);
      std::cout << before << ' ' << r << ' ' << (won ? 'A' : 'D') << '\n';
      if (won) def.pop_front();
      else atk.pop_front();
    }
    return 0;
  }
  if (mode == "distance") {
    std::int64_t dx = 0, dy = 0;
    while (std::cin >> dx >> dy)
      std::cout << arith::hypot_i32(static_cast<double>(dx), static_cast<double>(dy)) << '\n';
    return 0;
  }
  if (mode == "tail-distance") {
    std::int32_t v[8];
    while (std::cin >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> v[6] >> v[7]) {
      auto pos = [&](int i) {
        return formats::save::objects::Pos{static_cast<std::int16_t>(v[i]), static_cast<std::int16_t>(v[i + 1]),
                                           static_cast<std::uint8_t>(v[i + 2]), static_cast<std::uint8_t>(v[i + 3])};
      };
      std::cout << sim::orders::tail::distance(pos(0), pos(4)) << '\n';
    }
    return 0;
  }
  if (mode == "assault-sort" && argc == 3) {
    sim::core::rng::GameRng rng{static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10))};
    std::vector<std::uint8_t> values;
    for (const auto v : read_line()) values.push_back(static_cast<std::uint8_t>(v));
    std::uint32_t draws = 0;
    const auto start = rng.state;
    sim::orders::business::assault_sort(values, rng);
    for (sim::core::rng::GameRng replay{start}; replay.state != rng.state; replay.next()) ++draws;
    for (const auto v : values) std::cout << int(v) << ' ';
    std::cout << '\n' << rng.state << ' ' << draws << '\n';
    return 0;
  }
  if (mode == "watch-grid" && argc == 4) {
    const auto w = static_cast<std::int32_t>(std::strtol(argv[2], nullptr, 10));
    const auto h = static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 10));
    formats::save::objects::BitGrid grid;
    sim::orders::tail::watch_spot::ensure(grid, w, h);
    for (std::int32_t x = 0, y = 0; std::cin >> x >> y;) sim::orders::tail::watch_spot::set(grid, x, y);
    std::cout << grid.w << ' ' << grid.h << '\n';
    std::cout << hex_of(grid.data.bytes()) << '\n';
    return 0;
  }
  if (mode == "kidnap-report") return kidnap_reports();
  if (mode == "price" && argc == 4) return prices(argv[2], argv[3]);
  if (mode == "place" && argc == 6)
    return place(static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10)),
                 static_cast<std::int32_t>(std::strtol(argv[3], nullptr, 10)), argv[4], argv[5]);
  std::cerr << "usage: order_check factors | fight SEED ODDS < LISTS | distance < PAIRS | tail-distance < POSITIONS"
               " | assault-sort SEED < VALUES | watch-grid W H < TILES | price CONSTANTS FIFTHS < ROWS"
               " | place SEED TRIES BX,BY TX,TY | kidnap-report < ROWS\n";
  return 2;
}
