/*
 * Turns command-line text into clicks, drags, keys and window choices, and runs the steps that
 * open windows and print what came of it. The parsers drop list items they can't read instead of
 * failing. Each step takes its option from the Run, returns quietly when the option is absent,
 * acts on the shared ViewHost and reads the result back from it for the printed lines. Window
 * numbers run from the bottom up, so the steps find the topmost window at count - 1.
 */
#include "game/scripted.hpp"

#include <algorithm>
#include <cstdlib>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "base/debug_form.hpp"
#include "game/gfx/frame.hpp"
#include "game/main.hpp"
#include "game/session.hpp"
#include "sim/buildings.hpp"
#include "sim/tile_controller.hpp"
#include "sim/week_people.hpp"
#include "sim/world/world.hpp"

namespace game::scripted {

namespace {

// The pieces of `list` between the separators, empty ones included.
template <class F>
void each_item(std::string_view list, char sep, F&& f) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = list.find(sep, start);
    // An empty list still calls f once with an empty piece, so callers must cope with one; "a;;b"
    // gives "a", "" and "b".
    f(list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

std::string_view without_bangs(std::string_view s) {
  while (!s.empty() && s.back() == '!') s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<Click> clicks(std::string_view list) {
  std::vector<Click> out;
  each_item(list, ';', [&](std::string_view item) {
    // An item is "press>release", or one point serving as both. With no '>' gt is npos, so the
    // press half is the whole item.
    const std::size_t gt = item.find('>');
    const std::string_view press = item.substr(0, gt);
    const std::string_view release = gt == std::string_view::npos ? item : item.substr(gt + 1);
    auto p = pair(without_bangs(press));
    auto r = pair(without_bangs(release));
    // The flag comes from the press half alone: "A!>B" sets it and "A>B!" does not, though the
    // marks are stripped from both halves before parsing.
    if (p && r) out.push_back({*p, *r, press.ends_with('!')});
  });
  return out;
}

std::vector<Drag> drags(std::string_view list) {
  std::vector<Drag> out;
  each_item(list, ';', [&](std::string_view item) {
    const std::size_t colon = item.find(':');
    // Unlike a click, a drag needs both ends, so an item without a colon is dropped.
    if (colon == std::string_view::npos) return;
    auto a = pair(item.substr(0, colon));
    auto b = pair(item.substr(colon + 1));
    if (a && b) out.push_back({*a, *b});
  });
  return out;
}

std::vector<Point> drag_points(Point from, Point to) {
  // Widened to 64 bits first, since the difference of two 32-bit coordinates, and its product with
  // i below, can overflow 32 bits.
  const std::int64_t dx = std::int64_t(to.first) - from.first, dy = std::int64_t(to.second) - from.second;
  // About one step for every 4 units of the longer axis. The + 1 keeps m from being zero, which
  // the divisions below rely on. From (0,0) to (10,4), m is 10 / 4 + 1 = 3 and the points are
  // (0,0), (3,1), (6,2) and (10,4); the last one always lands exactly on the end.
  const std::int64_t m = std::min<std::int64_t>(std::max(std::llabs(dx), std::llabs(dy)) / 4 + 1, MAX_DRAG_STEPS);
  std::vector<Point> out;
  out.reserve(std::size_t(m) + 1);
  for (std::int64_t i = 0; i <= m; ++i)
    out.emplace_back(std::int32_t(from.first + i * dx / m), std::int32_t(from.second + i * dy / m));
  return out;
}

std::optional<std::uint32_t> key_code(std::string_view item) {
  if (!item.starts_with("0x")) return number<std::uint32_t>(item);
  item.remove_prefix(2);
  // from_chars takes no plus sign, so one is dropped here: "0x+1F" gives 31.
  if (item.starts_with('+')) item.remove_prefix(1);
  if (item.empty()) return std::nullopt;
  std::uint32_t v = 0;
  auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v, 16);
  // The whole item must be used up; trailing characters or a value past 32 bits make it no key at
  // all.
  if (ec != std::errc{} || end != item.data() + item.size()) return std::nullopt;
  return v;
}

std::vector<std::uint32_t> keys(std::string_view list) {
  std::vector<std::uint32_t> out;
  each_item(list, ',', [&](std::string_view item) {
    if (auto k = key_code(item)) out.push_back(*k);
  });
  return out;
}

std::vector<std::uint32_t> typed(std::string_view text) {
  std::vector<std::uint32_t> out;
  for (std::size_t at = 0; at < text.size();) {
    const base::utf8::Step s = base::utf8::next(text, at);
    // '<' stands for a backspace, code 8, so "ab<" gives 97, 98, 8 and a literal '<' can't be
    // typed.
    out.push_back(s.cp == '<' ? 8 : s.cp);
    at += s.len;
  }
  return out;
}

PopupSpec popup_fallback(std::string_view spec) {
  if (auto n = number<std::uint32_t>(spec)) return {PopupSpec::Kind::Object, *n};
  return {};
}

// A prefix counts only when a number follows it: "mw3" is entry 3 of the most wanted, while "mwx"
// drops through to popup_fallback, which knows plain object numbers and otherwise gives the
// default spec.
PopupSpec popup_spec(std::string_view spec) {
  if (spec.size() >= 2 && spec.starts_with("mw"))
    if (auto i = number<std::size_t>(spec.substr(2))) return {PopupSpec::Kind::MostWanted, *i};
  if (spec.size() >= 3 && spec.starts_with("civ"))
    if (auto i = number<std::size_t>(spec.substr(3))) return {PopupSpec::Kind::Civilian, *i};
  return popup_fallback(spec);
}

std::optional<BuildingSpec> building_spec(std::string_view spec) {
  if (spec == "auto-plain") return BuildingSpec{BuildingSpec::Kind::AutoPlain, {}};
  if (spec == "auto-controlled") return BuildingSpec{BuildingSpec::Kind::AutoControlled, {}};
  if (auto t = pair(spec)) return BuildingSpec{BuildingSpec::Kind::Tile, *t};
  return std::nullopt;
}

// Some pages answer to two names, and an unknown name gives 0, which organiser_step passes on as
// the page.
std::uint8_t page_from_name(std::string_view name) {
  static constexpr std::pair<std::string_view, std::uint8_t> PAGES[] = {
      {"recruit", 1}, {"accountant", 2}, {"gangs", 3},  {"diplomacy", 3}, {"lawyer", 4}, {"resources", 5},
      {"news", 6},    {"newspaper", 6},  {"graphs", 7}, {"maps", 8},      {"options", 9},
  };
  for (auto [n, page] : PAGES)
    if (n == name) return page;
  return 0;
}

// A missing option, an unreadable number and one not below size all give none, so a returned value
// can index a list of that size directly.
std::optional<std::size_t> index_in(Args args, std::string_view option, std::size_t size) {
  auto v = arg(args, option);
  if (!v) return std::nullopt;
  auto i = number<std::size_t>(*v);
  if (!i || *i >= size) return std::nullopt;
  return i;
}

std::optional<std::uint32_t> popup_object(const sim::world::World& w, std::string_view spec) {
  PopupSpec p = popup_spec(spec);
  if (p.kind == PopupSpec::Kind::MostWanted) {
    const std::vector<sim::world::object::ObjId> list = sim::week_people::most_wanted(w);
    if (p.index < list.size()) return list[p.index];
    // The list is shorter than the number asked for, so the text is read again without the prefix
    // rules and the checks below decide on the new kind.
    p = popup_fallback(spec);
  }
  if (p.kind == PopupSpec::Kind::Civilian) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < w.objects.size(); ++i)
      if (w.objects[i].cls == sim::world::object::Class::Civilian && seen++ == p.index) return std::uint32_t(i);
    p = popup_fallback(spec);
  }
  if (p.kind == PopupSpec::Kind::Object) {
    if (p.index < w.objects.size()) return std::uint32_t(p.index);
    return std::nullopt;
  }
  // What is left falls to the player's gang: the first entry of its "t1f_a" list. Each lookup can
  // come up empty, and then there is no popup.
  const std::size_t slot = w.player_gang;
  if (slot >= w.gang_slots.size()) return std::nullopt;
  const sim::world::object::Object* gang = w.objects.get(w.gang_slots[slot].gang);
  if (!gang) return std::nullopt;
  auto lts = gang->child_list("t1f_a");
  if (lts.empty()) return std::nullopt;
  return lts.front();
}

namespace {

// The rectangles of the open building windows, the topmost first; one not
// placed yet counts as placed at its first place.
constexpr popups::Place UNPLACED_BUILDING{4, 47, 224, 259};

std::vector<popups::Place> building_places(const ViewHost& v) {
  std::vector<popups::Place> out;
  for (std::int32_t i = v.count(Win::Building) - 1; i >= 0; --i)
    out.push_back(v.place(Win::Building, i).value_or(UNPLACED_BUILDING));
  return out;
}

std::string place_debug(const std::optional<popups::Place>& p) {
  return p ? base::cat("Some((", p->x, ", ", p->y, ", ", p->w, ", ", p->h, "))") : std::string("None");
}

}  // namespace

void popup_step(Run& r) {
  auto spec = arg(r.args, "--popup");
  if (!spec) return;
  ViewHost& v = *r.ui.views;
  // Refreshed even when no popup can open, because the street check below may end the step.
  r.ui.in_street = v.street_present();
  const std::optional<std::uint32_t> o = popup_object(r.s.world, *spec);
  if (!v.street_present()) return;
  if (!o) {
    // An object number past the object table names nobody: no popup opens.
    const PopupSpec p = popup_spec(*spec);
    if (p.kind == PopupSpec::Kind::Object) r.print(base::cat("popup for #", p.index, ": false, frame / client None"));
    return;
  }
  // open_popup gets the building windows' rectangles as they stand before the new popup exists.
  const std::vector<popups::Place> taken = building_places(v);
  const bool opened = v.open_popup(r.s, r.art, *o, taken, r.frame_w, r.frame_h);
  const std::int32_t n = v.count(Win::Popup);
  // Read after the attempt, so when nothing opened this is the topmost popup already there, or
  // None.
  const std::optional<popups::Place> top = n > 0 ? v.place(Win::Popup, n - 1) : std::nullopt;
  r.print(base::cat("popup for #", *o, ": ", opened, ", frame / client ", place_debug(top)));
}

// Only an automatic choice that finds no tile is an error. A missing or unreadable option does
// nothing, and a tile without a window prints a line and still succeeds.
std::expected<void, std::string> building_step(Run& r) {
  auto text = arg(r.args, "--building");
  if (!text) return {};
  auto spec = building_spec(*text);
  if (!spec) return {};
  const sim::world::World& w = r.s.world;
  Point tile = spec->tile;
  if (spec->kind != BuildingSpec::Kind::Tile) {
    const bool plain = spec->kind == BuildingSpec::Kind::AutoPlain;
    bool found = false;
    // City sizes count blocks of 5 by 5 tiles, so the scan covers five times each, row by row, and
    // both loops stop at the first match.
    const std::int32_t cw = w.city_width(), ch = w.city_height();
    for (std::int32_t y = 0; y < ch * 5 && !found; ++y)
      for (std::int32_t x = 0; x < cw * 5 && !found; ++x) {
        const bool built = sim::buildings::building_at(w, std::int16_t(x), std::int16_t(y)) != nullptr;
        // With a city 20 blocks wide, tile (7,11) lies in block 2 * 20 + 1 = 41 at place 1 * 5 + 2
        // = 7.
        const std::uint32_t block = std::uint32_t((y / 5) * cw + x / 5), place = std::uint32_t((y % 5) * 5 + x % 5);
        found = plain ? !built : built && sim::tile_controller::controller_of(w, block, place).has_value();
        if (found) tile = {x, y};
      }
    if (!found) return std::unexpected(base::cat("no matching building tile for --building ", *text));
  }
  const auto [x, y] = tile;
  const std::string head = base::cat("building for tile ", x, ",", y, ": ");
  // A tile off the map has no building; the plan press is left alone.
  if (!w.on_map(x, y)) {
    r.print(head + "no building window (empty tile?)");
    return {};
  }
  // Set before add_building, as a real press on the plan would leave it: block first, then tile,
  // so (7,11) is stored with block (1,2).
  r.ui.plan_press = PlanPress{0, x / 5, y / 5, x, y};
  ViewHost& v = *r.ui.views;
  if (!v.add_building(r.s, x, y)) {
    r.print(head + "no building window (empty tile?)");
    return {};
  }
  const std::int32_t k = std::max(r.k, 1);
  // The frame size is brought back to UI units, at least 1 each way, so a small frame or a large k
  // still gives a usable layer.
  gfx::Frame layer = gfx::Frame::ui(std::max(r.frame_w / k, 1), std::max(r.frame_h / k, 1));
  v.draw(Win::Building, layer, r.art, r.s);
  const std::int32_t top = v.count(Win::Building) - 1;
  const popups::Place c = v.place(Win::Building, top).value_or(UNPLACED_BUILDING);
  // Counts covered pixels in the window's rectangle grown by 8 across and 25 down, clipped to the
  // layer. The far edges are summed in 64 bits so they can't overflow. Without a coverage map the
  // count stays 0.
  std::uint64_t drawn = 0;
  if (layer.coverage)
    for (std::int32_t row = std::max(c.y, 0); row < std::min<std::int64_t>(layer.height, std::int64_t(c.y) + c.h + 25);
         ++row)
      for (std::int32_t col = std::max(c.x, 0); col < std::min<std::int64_t>(layer.width, std::int64_t(c.x) + c.w + 8);
           ++col)
        drawn += (*layer.coverage)[std::size_t(row) * std::size_t(layer.width) + std::size_t(col)] != 0;
  const ViewHost::BuildingText t = v.building_text(r.s, top);
  r.print(base::cat(head, "frame / client ", c.x, ", ", c.y, ", ", c.w, "x", c.h, ", title ", base::debug_str(t.title)));
  r.print(base::cat("  at 1x  ", c.x, ",", c.y, "  ", c.w, "x", c.h, "  drawn ", drawn, " px of the UI layer ",
                    layer.width, "x", layer.height));
  // For a place of 4, 47, 224, 259 at k = 2 this prints 8,94 464x568.
  r.print(base::cat("  drawn in the frame at ", k, "x: ", c.x * k, ",", c.y * k, " ", (c.w + 8) * k, "x",
                    (c.h + 25) * k));
  r.print(base::cat("  body ", base::debug_str(t.body)));
  r.print(base::cat("  header ", base::debug_str(t.header)));
  return {};
}

void organiser_step(Run& r) {
  auto name = arg(r.args, "--organiser");
  if (!name) return;
  ViewHost& v = *r.ui.views;
  // An organiser already open is closed first, so the page is set on a newly opened one.
  if (v.organiser_open()) v.close_organiser();
  v.open_organiser(r.s);
  v.org_set_page(page_from_name(*name));
}

void legend_type_step(Run& r) {
  auto text = arg(r.args, "--type");
  ViewHost& v = *r.ui.views;
  // The keys are meant for the legend, so nothing is typed while the organiser is open or no
  // legend window exists.
  if (!text || v.organiser_open() || v.count(Win::Legend) == 0) return;
  // All keys carry the same ui_ms, as if typed at one instant; the selection is read only after
  // the last.
  for (std::uint32_t c : typed(*text)) v.legend_key(r.s, c, r.ui.ui_ms);
  const std::int32_t type = v.legend_selected_type();
  const std::int32_t mode = v.legend_mode();
  r.print(base::cat("legend: typed ", base::debug_str(*text), ", selected type ", type, " (mode ", mode, ")"));
}

void legend_summary_step(Run& r) {
  ViewHost& v = *r.ui.views;
  if (v.count(Win::Legend) > 0) r.print(v.legend_summary(r.s));
}

}  // namespace game::scripted
