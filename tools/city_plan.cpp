// Runs a new city's street plan against the recording lot layer.
//
//   city_plan SEED W H [--picture FILE]
//                                the four steps over the real lot layer (the
//                                lot-layer test bed's tables): the layout
//                                report's spec line, the block kinds and
//                                looks as text grids, the cells without a
//                                ground kind or building part, the owners,
//                                the tile map's junctions, the generator's
//                                state and draws; with --picture a PNG of
//                                the tile map, one pixel a tile
//   city_plan --layout SEED W H  the plan's creation and its first step
//                                only: spec, avenues, centre, state
//   city_plan --kinds            the kind rule over every (old, requested)
//                                pair of 0..255: "old requested applied kind"
//   city_plan --levels           one claim level per stdin line "look spread
//                                floor d2 r"
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/plan/growth.hpp"
#include "sim/city_gen/new_city/plan/layout.hpp"
#include "platform/png.hpp"
#include "sim/city_gen/new_city/world_map.hpp"
#include "synth/lot_bed.hpp"
#include "synth/plan_layer.hpp"

namespace {

namespace plan = sim::city_gen::new_city::plan;

int usage() {
  std::cerr << "usage: city_plan SEED W H [--picture FILE] | --layout SEED W H | --kinds | --levels\n";
  return 2;
}

template <class T>
bool number(std::string_view s, T& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && end == s.data() + s.size();
}

void list(const char* name, const std::vector<std::int32_t>& v) {
  std::cout << name;
  for (const auto x : v) std::cout << ' ' << x;
  std::cout << '\n';
}

int layout_only(std::uint32_t seed, std::int32_t w, std::int32_t h) {
  plan::GameRng rng{seed};
  auto p = plan::create_blocks(w, h, rng);
  if (!p) {
    std::cerr << "city_plan: " << p.error().debug() << '\n';
    return 1;
  }
  synth::plan_layer::RecordingLayer layer;
  if (auto r = plan::layout(*p, rng, layer); !r) {
    std::cerr << "city_plan: " << r.error().debug() << '\n';
    return 1;
  }
  std::cout << "spec " << p->layout_report.spec() << '\n';
  list("cols", p->avenue_cols);
  list("rows", p->avenue_rows);
  std::cout << "centre " << p->centre.x << ' ' << p->centre.y << '\n';
  std::cout << "landmarks";
  for (const auto& l : p->landmarks) std::cout << ' ' << l.x << ',' << l.y;
  std::cout << "\nsecondaries";
  for (const auto& g : p->secondaries)
    for (const auto& s : g) std::cout << ' ' << s.x << ',' << s.y;
  std::cout << "\nstate " << rng.state << " draws " << rng.drawn << '\n';
  return 0;
}

// A colour per tile: streets grey by pavement, open ground green, water
// blue, buildings by kind.
std::uint32_t colour(const sim::world::map::Tile& t) {
  if (t.kind == 0) {
    if (t.flags2c & 0x10) return 0xE0C040;
    if (t.street_kind == 41) return 0x40A040;
    if (t.street_kind >= 68 && t.street_kind <= 84) return 0x3060C0;
    const std::uint32_t v = 0x50 + 0x10 * (t.flags28 % 8);
    return v << 16 | v << 8 | v;
  }
  static constexpr std::uint32_t BUILDINGS[] = {0x000000, 0xC02020, 0x802080, 0xD08030, 0x606000, 0x306030,
                                                0x907050, 0xE06080, 0x4040E0, 0xA05020, 0xB0A070, 0, 0x80C080,
                                                0x204020};
  return t.kind < 14 ? BUILDINGS[t.kind] : 0xFFFFFF;
}

bool picture(const sim::world::map::Map& map, const std::string& path) {
  const auto w = static_cast<std::uint32_t>(map.width * 5), h = static_cast<std::uint32_t>(map.height * 5);
  std::vector<std::uint32_t> pixels;
  pixels.reserve(map.tiles.size());
  for (const auto& t : map.tiles) pixels.push_back(colour(t));
  const auto bytes = platform::png::encode(pixels, w, h);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int whole(std::uint32_t seed, std::int32_t w, std::int32_t h, const std::string& picture_path) {
  auto run = synth::lot_bed::run_lots(seed, w, h);
  if (!run) {
    std::cerr << "city_plan: " << run.error().debug() << '\n';
    return 1;
  }
  std::size_t empty = 0, bare = 0;
  for (const auto& b : run->plan.blocks) empty += b.kind == plan::kind::EMPTY;
  const auto& st = run->layer;
  for (std::size_t b = 0; b < st.block_count; ++b)
    for (std::size_t c = 0; c < sim::city_gen::new_city::lots::CELLS; ++c) bare += !st.kinds[b][c] && !st.buildings[b][c];
  const auto city = sim::city_gen::new_city::world_map::map_and_junctions(run->plan, st);
  std::size_t junctions = 0, marked = 0;
  for (const auto& j : city.junctions) junctions += j.set;
  for (const auto& t : city.map.tiles) marked += (t.flags2c & 0x10) != 0;
  std::cout << "spec " << run->plan.layout_report.spec() << '\n'
            << synth::plan_layer::grid_text(run->plan) << "seeds " << run->plan.seeds.size() << "\nunassigned "
            << empty << "\ncells without kind or part " << bare << "\nowners " << st.owner_lots.size()
            << "\nkind-7 buildings " << st.kind7_tiles.size() << "\nmap tiles " << city.map.tiles.size()
            << "\njunction tiles " << marked << "\njunctions " << junctions << " of " << city.junctions.size()
            << "\nstate " << run->rng.state << " draws " << run->rng.drawn << '\n';
  if (!picture_path.empty() && !picture(city.map, picture_path)) {
    std::cerr << "city_plan: cannot write " << picture_path << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view first = argc > 1 ? argv[1] : "";
  if (first == "--help") {
    usage();
    return 0;
  }
  if (first == "--kinds" && argc == 2) {
    std::string out;
    for (std::uint32_t old = 0; old < 256; ++old)
      for (std::uint32_t req = 0; req < 256; ++req) {
        const auto [applied, k] = plan::set_type_result(old, req);
        out += std::to_string(old) + ' ' + std::to_string(req) + ' ' + (applied ? '1' : '0') + ' ' +
               std::to_string(k) + '\n';
      }
    std::cout << out;
    return 0;
  }
  if (first == "--levels" && argc == 2) {
    std::int64_t look = 0, spread = 0, floor = 0, d2 = 0, r = 0;
    while (std::cin >> look >> spread >> floor >> d2 >> r) {
      if (look < 0 || look > 255 || spread < 0 || d2 < 0 || r < 0 || r > 0x7FFF) return usage();
      std::cout << plan::claim_level(static_cast<std::uint8_t>(look), static_cast<std::int32_t>(spread),
                                     static_cast<std::int32_t>(floor), d2, static_cast<std::uint32_t>(r))
                << '\n';
    }
    return 0;
  }
  const bool layout = first == "--layout";
  const int at = layout ? 2 : 1;
  std::string picture_path;
  if (!layout && argc == at + 5 && std::string_view(argv[at + 3]) == "--picture") picture_path = argv[at + 4];
  else if (argc != at + 3) return usage();
  std::uint32_t seed = 0;
  std::int32_t w = 0, h = 0;
  if (!number(argv[at], seed) || !number(argv[at + 1], w) || !number(argv[at + 2], h)) return usage();
  return layout ? layout_only(seed, w, h) : whole(seed, w, h, picture_path);
}
