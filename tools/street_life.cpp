// Builds the new city of each seed as the command line does, plays its first
// street week and draws, every so many ticks, the street view of three
// places: the first avenue crossing, the city's centre and the player's
// headquarters. Counts the people and vehicles each view shows (that own a
// pixel of its picture) and whether one of them moved between two of its
// frames.
//
//   street_life INSTALL [--city-size WxH] [--gangs N] [--ticks N] [--every N] [--frames] SEED...
//       for each seed, a line "seed S kinds K" (the highest block kind of the
//       city), then one line per place: "seed S PLACE X,Y people P vehicles V
//       moved M" (P and V the most shown in one frame, M 1 when a shown
//       person or vehicle stood elsewhere in an earlier frame of the view,
//       else 0); the places are "crossing", "centre" and "headquarters".
//       The week is played up to the frame in which every view has drawn
//       people and vehicles and seen one move, at most its first N ticks
//       with --ticks (the whole week without), a frame every 200 ticks
//       unless --every says otherwise. --frames also prints every frame of
//       every view, "seed S PLACE tick T people P vehicles V", and plays
//       the ticks asked for.
//       (The tables' key as for the program: TOLVANE_XTX_KEY, TOLVANE_XTX_TAIL.)
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "formats/game_dir.hpp"
#include "game/gfx/art.hpp"
#include "game/session/session.hpp"
#include "game/views/street/street.hpp"
#include "sim/city_gen/new_city/plan/frame.hpp"
#include "kept_city.hpp"

namespace {

namespace nb = sim::city_gen::new_city::build;
namespace street = game::views::street;

using tools::kept_city::number;

struct Place {
  std::string name;
  std::int32_t x = 0, y = 0;  // tile
  std::optional<street::Street> view;
  std::size_t people = 0, vehicles = 0;
  bool moved = false;
  std::map<std::uint32_t, std::tuple<std::int16_t, std::int16_t, std::int8_t, std::int8_t>> seen;
};

// What one frame of a place's view shows: the people and vehicles that own
// a pixel of the picture (the view's pick ids); the frame's counts.
std::pair<std::size_t, std::size_t> look(Place& p, const game::gfx::Art& art, const sim::world::World& w,
                                         game::gfx::Frame& f) {
  p.view->render(f, art, w);
  const auto& items = p.view->last.items;
  const auto& objects = p.view->last.objects;
  std::vector<bool> shown(items.size() + 1, false);
  for (std::uint32_t id : p.view->canvas.pick_ids)
    if (id > 0 && id <= items.size()) shown[id] = true;
  std::size_t people = 0, vehicles = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const street::Item& item = items[i];
    if (!shown[i + 1] || item.kind == 4 || item.thing.tag != street::Thing::Tag::Obj ||
        item.drawable >= objects.items.size())
      continue;  // not shown, a shadow, or not an object
    const street::Drawable& d = objects.items[item.drawable];
    const bool person = d.kind >= 15, vehicle = d.kind >= 8 && d.kind <= 14;
    if (!person && !vehicle) continue;
    (person ? people : vehicles) += 1;
    const auto at = std::tuple{d.x, d.y, d.sub_x, d.sub_y};
    const auto [it, fresh] = p.seen.emplace(item.thing.id, at);
    if (!fresh && it->second != at) p.moved = true;
    it->second = at;
  }
  p.people = std::max(p.people, people);
  p.vehicles = std::max(p.vehicles, vehicles);
  return {people, vehicles};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: street_life INSTALL [--city-size WxH] [--gangs N] [--ticks N] [--every N] SEED...\n", stderr);
    return 2;
  }
  const auto dir = formats::GameDir::from_root(argv[1]);
  std::uint32_t width = 40, height = 32, gangs = 4, every = 200;
  std::optional<std::uint32_t> ticks;
  bool frames = false;
  std::vector<std::uint32_t> seeds;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--frames") {
      frames = true;
      continue;
    }
    const bool valued = a == "--city-size" || a == "--gangs" || a == "--ticks" || a == "--every";
    if (valued && i + 1 >= argc) {
      std::fprintf(stderr, "street_life: %s needs a value\n", argv[i]);
      return 2;
    }
    if (a == "--city-size") {
      const std::string_view v = argv[++i];
      const auto x = v.find('x');
      const auto w = x == std::string_view::npos ? std::nullopt : number(v.substr(0, x));
      const auto h = x == std::string_view::npos ? std::nullopt : number(v.substr(x + 1));
      if (!w || !h) {
        std::fprintf(stderr, "street_life: %s: not WxH\n", argv[i]);
        return 2;
      }
      width = *w, height = *h;
      continue;
    }
    if (valued) {
      const auto n = number(argv[++i]);
      if (!n || *n == 0) {
        std::fprintf(stderr, "street_life: %s %s: not a positive number\n", argv[i - 1], argv[i]);
        return 2;
      }
      (a == "--gangs" ? gangs : a == "--every" ? every : ticks.emplace()) = *n;
      continue;
    }
    const auto seed = number(a);
    if (!seed) {
      std::fprintf(stderr, "street_life: %s: not a seed\n", argv[i]);
      return 2;
    }
    seeds.push_back(*seed);
  }
  auto art = game::gfx::Art::load(dir);
  if (!art) {
    std::fprintf(stderr, "street_life: %s\n", art.error().c_str());
    return 1;
  }
  for (const std::uint32_t seed : seeds) {
    std::optional<nb::NewCity> last;
    auto s = game::session::Session::new_city_with_clock(dir, {}, {}, seed, {}, width, height, gangs, std::nullopt,
                                                         &last.emplace());
    if (!s) {
      std::fprintf(stderr, "seed %u: %s\n", seed, s ? "no city" : s.error().c_str());
      return 1;
    }
    const auto& plan = last->plan;
    std::uint32_t kinds = 0;
    for (const auto& b : s->world.game.city.blocks) kinds = std::max(kinds, b.block_type);
    std::printf("seed %u kinds %u\n", seed, kinds);
    std::vector<Place> places;
    for (std::size_t b = 0; b < plan.blocks.size(); ++b)
      if (plan.blocks[b].kind == sim::city_gen::new_city::plan::kind::CROSSING) {
        const auto bx = static_cast<std::int32_t>(b % static_cast<std::size_t>(plan.width));
        const auto by = static_cast<std::int32_t>(b / static_cast<std::size_t>(plan.width));
        places.push_back({"crossing", 5 * bx + 2, 5 * by + 2, {}, 0, 0, false, {}});
        break;
      }
    places.push_back({"centre", 5 * plan.centre.x + 2, 5 * plan.centre.y + 2, {}, 0, 0, false, {}});
    places.push_back({"headquarters", 0, 0, {}, 0, 0, false, {}});
    game::gfx::Frame f(800, 600);
    for (Place& p : places) {
      auto made = street::Street::make(dir, s->world, 800, 600);
      if (!made) {
        std::fprintf(stderr, "seed %u: %s\n", seed, made.error().c_str());
        return 1;
      }
      p.view = std::move(*made);
      if (p.name == "headquarters") {
        // Centred as the game's own view is; the tile is the gang's start's.
        p.view->centre_on_hq(s->world);
        const std::size_t player = s->world.player_gang;
        if (player < last->gang_starts.size()) p.x = last->gang_starts[player].hq.x, p.y = last->gang_starts[player].hq.y;
      } else {
        p.view->centre_on_tile(s->world, p.x, p.y);
      }
    }
    s->close_week_box();
    auto lively = [](const Place& p) { return p.people > 0 && p.vehicles > 0 && p.moved; };
    for (std::uint32_t t = 0; !ticks || t < *ticks; ++t) {
      if (t % every == 0) {
        for (Place& p : places) {
          const auto [people, vehicles] = look(p, *art, s->world, f);
          if (frames) std::printf("seed %u %s tick %u people %zu vehicles %zu\n", seed, p.name.c_str(), t, people, vehicles);
        }
        if (!frames && std::all_of(places.begin(), places.end(), lively)) break;
      }
      if (s->tick_once()) break;
    }
    for (const Place& p : places)
      std::printf("seed %u %s %d,%d people %zu vehicles %zu moved %d\n", seed, p.name.c_str(), p.x, p.y, p.people,
                  p.vehicles, p.moved ? 1 : 0);
  }
  return 0;
}
