/*
 * Carries out command-line options on a running game, so that a run can be driven without live
 * input and its results printed. Small parsers turn option text into points, drags, key codes and
 * window specs, skipping what they can't read. The step functions then feed those into the same
 * click, release, drag and key functions the loop uses. All steps share one Run, which holds the
 * session, the UI state, the markers and the frame, so each step works on what the earlier ones
 * left. run_all fixes that order, and an error from the building or script step ends it early.
 */
#include "game/loop/scripted.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "base/debug_form.hpp"
#include "base/fatal.hpp"
#include "base/fixed.hpp"
#include "game/ui/cursor.hpp"
#include "game/ui/uiscale.hpp"
#include "game/gfx/frame.hpp"
#include "game/shell/options.hpp"
#include "game/shell/mods_glue.hpp"
#include "game/loop/main_loop.hpp"
#include "game/loop/org_result.hpp"
#include "game/loop/render.hpp"
#include "game/loop/routing.hpp"
#include "game/session/session.hpp"
#include "game/views/street/balloons.hpp"
#include "game/views/street/orders_column.hpp"
#include "game/loop/views.hpp"
#include "game/loop/wins/legend.hpp"
#include "game/loop/wins/popups.hpp"
#include "game/windows/status.hpp"
#include "game/organiser/base/organiser.hpp"
#include "sim/week/access.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/people/week_people.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"
#include "game/loop/view/plan.hpp"

namespace game::loop::scripted {

namespace {

// Strips every trailing '!', so "10,20!!" gives "10,20"; a '!' elsewhere stays and makes the pair
// unreadable.
std::string_view without_bangs(std::string_view s) {
  while (!s.empty() && s.back() == '!') s.remove_suffix(1);
  return s;
}

}  // namespace

// Reads items such as "10,20!>30,40": press at 10,20, release at 30,40. Without a '>' the press
// point is also the release point. An item with either half unreadable is dropped whole.
std::vector<Click> clicks(std::string_view list) {
  std::vector<Click> out;
  base::each_piece(list, ';', [&](std::string_view item) {
    const std::size_t gt = item.find('>');
    const std::string_view press = item.substr(0, gt);
    const std::string_view release = gt == std::string_view::npos ? item : item.substr(gt + 1);
    auto p = shell::pair(without_bangs(press));
    auto r = shell::pair(without_bangs(release));
    // The mark for a double click counts on the press half only: "10,20!>30,40" is double,
    // "10,20>30,40!" is single.
    if (p && r) out.push_back({*p, *r, press.ends_with('!')});
  });
  return out;
}

std::vector<Point> right_clicks(std::string_view list) {
  std::vector<Point> out;
  base::each_piece(list, ';', [&](std::string_view item) {
    if (auto p = shell::pair(item)) out.push_back(*p);
  });
  return out;
}

// Reads items such as "10,20:30,40", split at the first colon. An item without a colon or with an
// unreadable end is dropped.
std::vector<Drag> drags(std::string_view list) {
  std::vector<Drag> out;
  base::each_piece(list, ';', [&](std::string_view item) {
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) return;
    auto a = shell::pair(item.substr(0, colon));
    auto b = shell::pair(item.substr(colon + 1));
    if (a && b) out.push_back({*a, *b});
  });
  return out;
}

// Spreads the pointer's way evenly, both ends included. From 0,0 to 10,4 the step count is 10 / 4
// + 1 = 3, which gives 0,0 then 3,1 then 6,2 then 10,4.
std::vector<Point> drag_points(Point from, Point to) {
  // Taken in 64 bits, since the difference of two 32-bit coordinates may not fit in 32.
  const std::int64_t dx = std::int64_t(to.first) - from.first, dy = std::int64_t(to.second) - from.second;
  // The longer axis sets the count, so neighbouring points are at most 4 pixels apart until the
  // cap applies. The added 1 keeps the divisor above zero when both ends are the same; such a drag
  // yields its point twice.
  const std::int64_t m = std::min<std::int64_t>(std::max(std::llabs(dx), std::llabs(dy)) / 4 + 1, MAX_DRAG_STEPS);
  std::vector<Point> out;
  out.reserve(std::size_t(m) + 1);
  for (std::int64_t i = 0; i <= m; ++i)
    out.emplace_back(std::int32_t(from.first + i * dx / m), std::int32_t(from.second + i * dy / m));
  return out;
}

// Takes a decimal number, or hex after a lower-case "0x": "0x1B" and "0x+1B" both give 27. A bare
// "0x" gives none.
std::optional<std::uint32_t> key_code(std::string_view item) {
  if (!item.starts_with("0x")) return shell::number<std::uint32_t>(item);
  item.remove_prefix(2);
  if (item.starts_with('+')) item.remove_prefix(1);
  if (item.empty()) return std::nullopt;
  std::uint32_t v = 0;
  auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v, 16);
  // from_chars stops at the first character that is no hex digit and still reports success, so the
  // end must be checked too: "0x1G" is refused. A value beyond 32 bits fails through the error
  // code.
  if (ec != std::errc{} || end != item.data() + item.size()) return std::nullopt;
  return v;
}

std::vector<std::uint32_t> keys(std::string_view list) {
  std::vector<std::uint32_t> out;
  base::each_piece(list, ',', [&](std::string_view item) {
    if (auto k = key_code(item)) out.push_back(*k);
  });
  return out;
}

// Gives one code for each UTF-8 character, with '<' standing for Backspace (8): "ab<c" becomes 97,
// 98, 8, 99. A literal '<' therefore can't be typed.
std::vector<std::uint32_t> typed(std::string_view text) {
  std::vector<std::uint32_t> out;
  for (std::size_t at = 0; at < text.size();) {
    const base::utf8::Step s = base::utf8::next(text, at);
    out.push_back(s.cp == '<' ? 8 : s.cp);
    // The position moves by the bytes the character took, not by one, so a multi-byte character is
    // not read again from its middle.
    at += s.len;
  }
  return out;
}

// A plain number names an object by its index; other text gives a default PopupSpec.
PopupSpec popup_fallback(std::string_view spec) {
  if (auto n = shell::number<std::uint32_t>(spec)) return {PopupSpec::Kind::Object, *n};
  return {};
}

// "mw2" is the most wanted person at index 2 and "civ0" the first civilian, both counted from
// zero. A prefix without a readable number after it goes to the fallback.
PopupSpec popup_spec(std::string_view spec) {
  if (spec.size() >= 2 && spec.starts_with("mw"))
    if (auto i = shell::number<std::size_t>(spec.substr(2))) return {PopupSpec::Kind::MostWanted, *i};
  if (spec.size() >= 3 && spec.starts_with("civ"))
    if (auto i = shell::number<std::size_t>(spec.substr(3))) return {PopupSpec::Kind::Civilian, *i};
  return popup_fallback(spec);
}

// The two words must match exactly; otherwise the text must be a tile pair. None makes
// building_step do nothing, without an error.
std::optional<BuildingSpec> building_spec(std::string_view spec) {
  if (spec == "auto-plain") return BuildingSpec{BuildingSpec::Kind::AutoPlain, {}};
  if (spec == "auto-controlled") return BuildingSpec{BuildingSpec::Kind::AutoControlled, {}};
  if (auto t = shell::pair(spec)) return BuildingSpec{BuildingSpec::Kind::Tile, *t};
  return std::nullopt;
}

// Gives none alike for an absent option, an unreadable number and an index at or past size, so
// callers can index without a further check. With a size of 0 every index is refused.
std::optional<std::size_t> index_in(shell::Args args, std::string_view option, std::size_t size) {
  auto v = shell::arg(args, option);
  if (!v) return std::nullopt;
  auto i = shell::number<std::size_t>(*v);
  if (!i || *i >= size) return std::nullopt;
  return i;
}

// Resolves a spec to an object index. A most wanted or civilian index past its list doesn't fail
// at once: the spec is read again through popup_fallback and goes on to the cases below.
std::optional<std::uint32_t> popup_object(const sim::world::World& w, std::string_view spec) {
  PopupSpec p = popup_spec(spec);
  if (p.kind == PopupSpec::Kind::MostWanted) {
    const std::vector<sim::world::object::ObjId> list = sim::people::week_people::most_wanted(w);
    if (p.index < list.size()) return list[p.index];
    p = popup_fallback(spec);
  }
  if (p.kind == PopupSpec::Kind::Civilian) {
    // Counts civilians only, because the class test comes first and guards the increment. With the
    // classes hood, civilian, civilian, "civ1" passes index 1 while seen is 0 and returns index 2
    // when seen is 1.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < w.objects.size(); ++i)
      if (w.objects[i].cls == sim::world::object::Class::Civilian && seen++ == p.index) return std::uint32_t(i);
    p = popup_fallback(spec);
  }
  if (p.kind == PopupSpec::Kind::Object) {
    if (p.index < w.objects.size()) return std::uint32_t(p.index);
    return std::nullopt;
  }
  // A spec of none of the three kinds above takes the player's first lieutenant, or none when the
  // player has no lieutenants.
  const std::vector<sim::world::object::ObjId> lts = player_lieutenants(w);
  if (lts.empty()) return std::nullopt;
  return lts.front();
}

// Gives an empty list when the player's slot lies outside the table or its gang object is missing,
// so callers need only test for empty. The ids are copied out of the gang's own list.
std::vector<sim::world::object::ObjId> player_lieutenants(const sim::world::World& w) {
  const std::size_t slot = w.player_gang;
  if (slot >= w.gang_slots.size()) return {};
  const sim::world::object::Object* gang = w.objects.get(w.gang_slots[slot].gang);
  if (!gang) return {};
  auto lts = gang->child_list(sim::world::link_names::LIEUTENANTS_A);
  return {lts.begin(), lts.end()};
}

// Both options are indexes from zero, the lieutenant's into the player's own list and the log's
// below 4. An index out of range leaves things as they are.
void start_options(shell::Args args, session::Session& s, const gfx::Art& art, Ui& ui, std::int32_t frame_w,
                   std::int32_t frame_h) {
  if (auto n = index_in(args, "--lieutenant", player_lieutenants(s.world).size()))
    view::overlays_set_lieutenant(s, std::uint32_t(*n));
  if (auto n = index_in(args, "--log", 4)) {
    wins::open_log(ui.windows, ui.log, s, art, std::int32_t(*n), frame_w, frame_h);
    wins::update_log(ui.windows, *ui.log, s, art);
  }
}

namespace {

// The rectangles of the open building windows, the topmost first; one not
// placed yet counts as placed at its first place.
constexpr popups::Place UNPLACED_BUILDING{4, 47, 224, 259};

// Counts down because the last index is the topmost building window.
std::vector<popups::Place> building_places(const WindowStack& st) {
  std::vector<popups::Place> out;
  for (std::int32_t i = st.count(Win::Building) - 1; i >= 0; --i)
    out.push_back(st.place(Win::Building, i).value_or(UNPLACED_BUILDING));
  return out;
}

std::string place_debug(const std::optional<popups::Place>& p) {
  return p ? base::cat("Some((", p->x, ", ", p->y, ", ", p->w, ", ", p->h, "))") : std::string("None");
}

}  // namespace

// Opens a popup on the street only: without a street nothing opens or prints. The places of open
// buildings and mod boxes go to open_popup as taken.
void popup_step(Run& r) {
  auto spec = shell::arg(r.args, "--popup");
  if (!spec) return;
  // Makes the street the current view when there is one, and clears the flag when there is none.
  r.ui.in_street = r.ui.view.street.present();
  const std::optional<std::uint32_t> o = popup_object(r.s.world, *spec);
  if (!r.ui.view.street.present()) return;
  if (!o) {
    // An object number past the object table names nobody: no popup opens.
    const PopupSpec p = popup_spec(*spec);
    // Other kinds end silently, as when the player has no lieutenants.
    if (p.kind == PopupSpec::Kind::Object) r.print(base::cat("popup for #", p.index, ": false, frame / client None"));
    return;
  }
  std::vector<popups::Place> taken = building_places(r.ui.windows);
  add_mod_boxes(taken, r.ui);
  const bool opened = wins::open_popup(r.ui.windows, r.ui.view.street, r.s, r.art, *o, taken, r.frame_w, r.frame_h);
  const std::optional<popups::Place> top = r.ui.windows.place(Win::Popup, 0);
  r.print(base::cat("popup for #", *o, ": ", opened, ", frame / client ", place_debug(top)));
}

// Finds the tile, opens its building window, draws that window once on a layer of its own and
// prints where it lies. The only error is an automatic search that finds no tile; an unreadable
// spec, a tile off the map or an empty tile all count as success.
std::expected<void, std::string> building_step(Run& r) {
  auto text = shell::arg(r.args, "--building");
  if (!text) return {};
  auto spec = building_spec(*text);
  if (!spec) return {};
  const sim::world::World& w = r.s.world;
  Point tile = spec->tile;
  if (spec->kind != BuildingSpec::Kind::Tile) {
    const bool plain = spec->kind == BuildingSpec::Kind::AutoPlain;
    bool found = false;
    const std::int32_t cw = w.city_width(), ch = w.city_height();
    // The city size is in blocks of 5 by 5 tiles, so the scan covers every tile row by row. Both
    // loops test found, which keeps the first match from being overwritten by a later one.
    for (std::int32_t y = 0; y < ch * 5 && !found; ++y)
      for (std::int32_t x = 0; x < cw * 5 && !found; ++x) {
        const bool built = sim::economy::buildings::building_at(w, std::int16_t(x), std::int16_t(y)) != nullptr;
        const std::uint32_t block = std::uint32_t(sim::world::block_index(x, y, cw)), place = std::uint32_t(sim::world::tile_in_block(x, y));
        // A plain search wants a tile without a building. A controlled search needs both a
        // building and a controller, and asks for the controller only once a building is there.
        found = plain ? !built : built && sim::map::tile_controller::controller_of(w, block, place).has_value();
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
  // Recorded before the window is tried, so an empty tile on the map still leaves its press
  // behind.
  r.ui.plan_press = PlanPress{0, sim::world::block_of(x), sim::world::block_of(y), x, y};
  // Placed clear of the open windows, as a click on the tile places it.
  std::vector<popups::Place> taken;
  WindowStack& st = r.ui.windows;
  // A building window without a place yet still reserves its first place, while a popup without
  // one is left out.
  for (std::int32_t i = 0; i < st.count(Win::Building); ++i)
    taken.push_back(st.place(Win::Building, i).value_or(UNPLACED_BUILDING));
  if (const wins::PopupsWindow* pw = wins::popups_window(st))
    for (std::int32_t i = 0; i < pw->count(); ++i)
      if (auto p = pw->place(i)) taken.push_back(*p);
  add_mod_boxes(taken, r.ui);
  if (!wins::open_building(st, r.ui.building_screen, r.s, x, y, taken, std::nullopt, r.ui.small_portraits)) {
    r.print(head + "no building window (empty tile?)");
    return {};
  }
  // The layer is in UI units: a 1280 by 960 frame at scale 2 gives 640 by 480. Both the scale and
  // the size are held at 1 or more, so a tiny frame or a zero scale can't divide by zero or give
  // an empty layer.
  const std::int32_t k = std::max(r.k, 1);
  gfx::Frame layer = gfx::Frame::ui(std::max(r.frame_w / k, 1), std::max(r.frame_h / k, 1));
  // open_building has just succeeded, so there is at least one building window and the new one is
  // last.
  wins::BuildingWindow& b = *wins::building(st, st.count(Win::Building) - 1);
  b.draw(layer, r.art, r.s);
  const popups::Place c = b.place().value_or(UNPLACED_BUILDING);
  // Counts covered pixels over the client area plus 8 columns and 25 rows, clipped to the layer. A
  // place of 4, 47, 224, 259 covers columns 4 to 235 and rows 47 to 330. The far edges are summed
  // in 64 bits so a large place can't overflow. Without a coverage map the count stays 0.
  std::uint64_t drawn = 0;
  if (layer.coverage)
    for (std::int32_t row = std::max(c.y, 0); row < std::min<std::int64_t>(layer.height, std::int64_t(c.y) + c.h + 25);
         ++row)
      for (std::int32_t col = std::max(c.x, 0); col < std::min<std::int64_t>(layer.width, std::int64_t(c.x) + c.w + 8);
           ++col)
        drawn += (*layer.coverage)[std::size_t(row) * std::size_t(layer.width) + std::size_t(col)] != 0;
  r.print(base::cat(head, "frame / client ", c.x, ", ", c.y, ", ", c.w, "x", c.h, ", title ", base::debug_str(b.win().title)));
  r.print(base::cat("  at 1x  ", c.x, ",", c.y, "  ", c.w, "x", c.h, "  drawn ", drawn, " px of the UI layer ",
                    layer.width, "x", layer.height));
  // Back in frame pixels, outer size included: at scale 2 a place of 4, 47, 224, 259 prints as
  // 8,94 464x568.
  r.print(base::cat("  drawn in the frame at ", k, "x: ", c.x * k, ",", c.y * k, " ", (c.w + 8) * k, "x",
                    (c.h + 25) * k));
  r.print(base::cat("  body ", base::debug_str(b.win().body_text(r.s.world))));
  r.print(base::cat("  header ", base::debug_str(b.win().header_text(r.s.world))));
  return {};
}

// An organiser that is already open is closed first, so the page is set on a newly opened one.
void organiser_step(Run& r) {
  auto name = shell::arg(r.args, "--organiser");
  if (!name) return;
  if (r.ui.organiser->is_open()) r.ui.organiser->close();
  r.ui.organiser->open(r.s, r.ui.small_portraits);
  r.ui.organiser->set_page(organiser::Page::from_name(*name).value);
}

// Shares its option with organiser_type_step: while the organiser is open the text is not the
// legend's.
void legend_type_step(Run& r) {
  auto text = shell::arg(r.args, "--type");
  wins::LegendWin* legend = wins::legend(r.ui.windows);
  if (!text || r.ui.organiser->is_open() || !legend) return;
  for (std::uint32_t c : typed(*text)) legend->type(r.s, c, r.ui.ui_ms);
  const std::int32_t type = legend->selected_type();
  const std::int32_t mode = legend->mode();
  r.print(base::cat("legend: typed ", base::debug_str(*text), ", selected type ", type, " (mode ", mode, ")"));
}

// Needs no option, only an open legend. It runs after the frame step and so reports the state the
// final frame left.
void legend_summary_step(Run& r) {
  if (const wins::LegendWin* legend = wins::legend(r.ui.windows)) r.print(legend->summary(r.s));
}

namespace {

// A tile's middle in street units.
constexpr std::int32_t tile_middle(std::int32_t t) { return t * 96 + 48; }

std::string pair_debug(std::int32_t a, std::int32_t b) { return base::cat("(", a, ", ", b, ")"); }

// Popups and building windows carry their index. The switch has no default, so a compiler can warn
// when a new target is not handled.
std::string target_debug(loop::Target t, std::int32_t index) {
  using loop::Target;
  switch (t) {
    case Target::Help: return "Help";
    case Target::WeekBox: return "WeekBox";
    case Target::Popup: return base::cat("Popup(", index, ")");
    case Target::Building: return base::cat("Building(", index, ")");
    case Target::Tagged: return "Tagged";
    case Target::Quit: return "Quit";
    case Target::Log: return "Log";
    case Target::Legend: return "Legend";
    case Target::LtList: return "LtList";
  }
  return "?";
}

// Bounds the wait after a click, so an organiser that stays busy or a week that runs on can't hang
// the script.
constexpr std::int32_t MAX_SETTLE_FRAMES = 32;
// Bounds a street glide in the same way.
constexpr std::int32_t MAX_GLIDE_STEPS = 10000;

}  // namespace

namespace {
// Must come before any use of r.frame, which may be null when the caller runs steps that need no
// picture.
void compose_check(const Run& r) {
  if (!r.frame) base::fatal("a scripted run composes a frame it was not given");
}
}  // namespace

void compose(Run& r) {
  compose_check(r);
  // A scripted frame runs no update: the organiser's pages record their
  // state here, outside drawing, as the update does.
  if (r.ui.organiser->is_open()) r.ui.organiser->settle(r.s);
  // render gets the same marker list that the click and drag steps hand to click.
  render(*r.frame, r.art, r.s, r.ui, r.markers);
}

// The cursor option wins over the hover one. An unreadable cursor pair gives none; the hover pair
// is not tried in its place.
std::optional<Point> pointer(shell::Args args) {
  if (auto c = shell::arg(args, "--cursor")) return shell::pair(*c);
  if (auto h = shell::arg(args, "--hover")) return shell::pair(*h);
  return std::nullopt;
}

void rooftop_step(Run& r) {
  if (!shell::present(r.args, "--in-rooftop")) return;
  const sim::world::World& w = r.s.world;
  // The later choices override this one: first the player's gang position when its x is not
  // negative, then a readable tile from the command line. A tile becomes its middle, so tile 3 is
  // 3 * 96 + 48 = 336.
  Point at{9600, 7680};
  if (w.gang_count() > 0) {
    const auto& g = sim::week::gang_data(w, r.s.player());
    if (g.pos_2d0.x >= 0) at = {tile_middle(g.pos_2d0.x), tile_middle(g.pos_2d0.y)};
  }
  if (auto v = shell::arg(r.args, "--roof-at"))
    if (auto t = shell::pair(*v)) at = {tile_middle(t->first), tile_middle(t->second)};
  open_rooftop(r.s, r.ui, r.art, at.first, at.second, 3);
}

// Selecting a lieutenant implies being on the street, so either option switches to it. The flag is
// copied from the street's presence and is never set without one.
void street_step(Run& r) {
  if (shell::present(r.args, "--in-street") || shell::arg(r.args, "--select-lieutenant"))
    r.ui.in_street = r.ui.view.street.present();
  if (!r.ui.view.street.present()) return;
  if (auto at = shell::arg(r.args, "--street-at"))
    if (auto t = shell::pair(*at)) r.ui.view.street.centre_on(r.s, tile_middle(t->first), tile_middle(t->second));
}

void lieutenant_step(Run& r) {
  auto text = shell::arg(r.args, "--select-lieutenant");
  if (!text) return;
  auto n = shell::number<std::size_t>(*text);
  if (!n) return;
  compose_check(r);
  // Lieutenants are numbered 1 to 8; a larger number names none.
  const std::int32_t which = *n <= 8 ? std::int32_t(*n) : 0;
  const std::optional<StreetPick> got = select_lieutenant(*r.frame, r.s, r.ui, r.art, r.markers, which);
  if (!got) {
    r.print(base::cat("lieutenant ", *n, ": no own hood to select"));
    return;
  }
  // The street is tested again after the selection, before its picks and order column are read. A
  // selected column of -1 means the order column is closed.
  const std::size_t picked = r.ui.view.street.present() ? r.ui.view.street.picked().size() : 0;
  const bool open = r.ui.view.street.present() && r.ui.view.street.info().column_selected != -1;
  r.print(base::cat("lieutenant ", *n, ": hood #", got->object, " clicked at ", got->x, ",", got->y, "; selected ",
                    picked, ", order column ", open ? "open" : "closed"));
}

// Runs after lieutenant_step, so the target is chosen with the hoods that step selected.
void target_step(Run& r) {
  auto text = shell::arg(r.args, "--target-hood");
  if (!text) return;
  compose_check(r);
  const std::optional<StreetPick> got = target_hood(*r.frame, r.s, r.ui, r.art, r.markers, *text);
  if (!got) {
    r.print(base::cat("target hood ", *text, ": none on the street"));
    return;
  }
  const sim::world::World& w = r.s.world;
  const std::string title = windows::person_popup::title(r.s.world, got->object);
  // The gang is the low five bits of the field: a value of 0x23 prints as gang 3.
  r.print(base::cat("target hood #", got->object, " \"", base::trim(title), "\" (class 0x",
                    base::hex(views::street::kind(w, got->object)), ", gang ", views::street::f84(w, got->object) & 0x1F,
                    ") at ", got->x, ",", got->y));
}

// A double click presses and releases at the press point first. The second press then goes to the
// release point, so "10,20!>30,40" ends as a drag from the second press.
void press(session::Session& s, Ui& ui, const gfx::Art& art, std::span<const plan::Marker> markers, const Click& c) {
  const auto [x, y] = c.press;
  if (c.twice) {
    click(s, ui, art, markers, x, y);
    release(s, ui, art, x, y);
  }
  click(s, ui, art, markers, x, y);
  release(s, ui, art, c.release.first, c.release.second);
}

void click_step(Run& r) {
  auto list = shell::arg(r.args, "--click");
  if (!list) return;
  for (const Click& c : clicks(*list)) {
    compose(r);
    press(r.s, r.ui, r.art, r.markers, c);
    // Lets the organiser or a running week finish before the next click, which would otherwise
    // reach a screen still in motion.
    for (std::int32_t i = 0; i < MAX_SETTLE_FRAMES && ((r.ui.organiser->is_open() && r.ui.organiser->busy()) || r.ui.week_run); ++i)
      org_frame(r.s, r.ui);
    wins::update_log(r.ui.windows, *r.ui.log, r.s, r.art);
    // Runs the glide to its end at once. The work is done by glide_step in the loop's condition,
    // which stops on true, hence the empty body.
    if (r.ui.view.street.present() && r.ui.view.street.info().gliding)
      for (std::int32_t i = 0; i < MAX_GLIDE_STEPS && !r.ui.view.street.glide_step(); ++i) {
      }
  }
}

// An open organiser gets the press and keeps it from the popups even when it doesn't use it.
// Popups are asked only off the plan view. The points are frame pixels, so they are converted to
// UI units first.
void right_click_step(Run& r) {
  auto list = shell::arg(r.args, "--right-click");
  if (!list) return;
  for (const Point& p : right_clicks(*list)) {
    compose(r);
    const auto [u, w] = ui::uiscale::to_logical(p.first, p.second);
    const char* taken = "nothing";
    if (r.ui.organiser->is_open()) {
      if (r.ui.organiser->right_press(u, w)) taken = "the organiser";
    } else if (current_view(r.ui) != ViewKind::plan && wins::right_click_popups(r.ui.windows, r.s, u, w)) {
      taken = "a popup";
    }
    r.print(base::cat("right click ", p.first, ",", p.second, ": ", taken));
  }
}

// Presses at the start, walks the points with the button held, composes once while still held,
// then releases and prints the window's final geometry.
void drag_step(Run& r) {
  auto list = shell::arg(r.args, "--drag");
  if (!list) return;
  for (const Drag& d : drags(*list)) {
    compose(r);
    const std::string title = r.ui.title_text;
    r.ui.mouse_down = true;
    click(r.s, r.ui, r.art, r.markers, d.from.first, d.from.second);
    // Sums how far win_drag_step has moved the pointer. If a point sent as 100,50 comes back as
    // 98,50, the offset is -2 and a next point of 104,50 is sent as 102,50. The release takes the
    // same offset.
    std::int32_t cx = 0, cy = 0;
    for (const Point& p : drag_points(d.from, d.to)) {
      const std::int32_t px = p.first + cx, py = p.second + cy;
      // The organiser's own drags follow the held pointer, as in the loop.
      if (r.ui.organiser->is_open()) r.ui.organiser->held(r.s, px, py);
      if (auto q = win_drag_step(r.s, r.ui, r.art, px, py, true)) {
        cx += q->x - px;
        cy += q->y - py;
      }
    }
    compose(r);
    // Copied before the release, so the report doesn't depend on what the release leaves in the
    // drag state.
    const std::optional<loop::Target> target = r.ui.drag.target;
    const std::int32_t index = r.ui.drag.index;
    r.ui.mouse_down = false;
    const std::int32_t rx = d.to.first + cx, ry = d.to.second + cy;
    release(r.s, r.ui, r.art, rx, ry);
    const std::string head = base::cat("drag ", d.from.first, ",", d.from.second, " -> ", rx, ",", ry, ": ");
    std::optional<WinGeom> g;
    if (target) g = win_geom(r.s, r.ui, r.art, *target, index);
    // Without a dragged window, a title text that differs from the one saved before the press is
    // printed as the result.
    if (g)
      r.print(base::cat(head, target_debug(*target, index), " frame at ", g->rect.x, ",", g->rect.y, " client ",
                        g->rect.w, "x", g->rect.h));
    else if (r.ui.title_text != title)
      r.print(head + r.ui.title_text);  // a painted lieutenant's area
    else
      r.print(head + "no window drag");
  }
}

// Offers each key in a fixed order: sub-window editor, text field or hot key, help, boxes, map
// panel, then the pages. view_keys_step reads the same list and does nothing while the organiser
// is open.
void organiser_keys_step(Run& r) {
  auto list = shell::arg(r.args, "--keys");
  if (!list) return;
  for (std::uint32_t code : keys(*list)) {
    compose(r);
    // Checked for each key, since an earlier one may have closed the organiser; the rest of the
    // list is then passed over.
    if (!r.ui.organiser->is_open()) continue;
    // The low 16 bits are the key; the control flag is read from the full code.
    const std::uint32_t k = code & 0xFFFF;
    // An editor that takes every key gets its edit keys, and Enter and
    // Backspace as the characters the system gives for them; Escape is the
    // loop's.
    if (r.ui.organiser->sub_open()) {
      if (k == 0x1B) esc(r.s, r.ui);
      else if (auto c = main_loop::edit_code(k)) r.ui.organiser->key(r.s, OrgWindow::KeyTo::wins, *c);
      else if (k == 0x0D || k == 0x08) r.ui.organiser->key(r.s, OrgWindow::KeyTo::wins, k);
      continue;
    }
    // The loop's way: a text field's keys, else a hot key.
    if (organiser_key(r.s, r.ui, k, (code & KEY_CONTROL) != 0, false, false)) continue;
    // organiser_key may close the organiser even when it reports the key as unused.
    if (!r.ui.organiser->is_open()) continue;
    if (code == 0xBF) {
      r.ui.help_mode = true;
      continue;
    }
    // Enter and Escape answer the organiser's boxes, as the loop's keys do.
    if (code == 0x0D) {
      enter_key(r.s, r.ui);
      continue;
    }
    if (code == 0x1B) {
      esc(r.s, r.ui);
      continue;
    }
    // Space flips a page's map panel, as the loop's key does.
    if ((code & 0xFFFF) == 0x20 && !r.ui.organiser->edit_focus() && !r.ui.organiser->sub_open()) {
      r.ui.organiser->space();
      continue;
    }
    // Both receivers get the key, whereas typed characters reach the second only when the first
    // refuses them.
    r.ui.organiser->key(r.s, OrgWindow::KeyTo::biz, code);
    r.ui.organiser->key(r.s, OrgWindow::KeyTo::clip, code);
  }
}

void organiser_type_step(Run& r) {
  auto text = shell::arg(r.args, "--type");
  if (!text || !r.ui.organiser->is_open()) return;
  // The sub-window is tested for each character, because a character can open or close it.
  for (std::uint32_t c : typed(*text)) {
    if (r.ui.organiser->sub_open()) r.ui.organiser->key(r.s, OrgWindow::KeyTo::wins, c);
    else if (!r.ui.organiser->key_char(r.s, OrgWindow::KeyTo::biz, c)) r.ui.organiser->key_char(r.s, OrgWindow::KeyTo::clip, c);
  }
}

// The tips are loaded only when the game folder is known. The frame is composed first, so the tip
// is sought over the screen the earlier steps left.
void hover_step(Run& r) {
  auto text = shell::arg(r.args, "--hover");
  if (!text) return;
  auto at = shell::pair(*text);
  if (!at) return;
  if (r.dir) r.ui.tips.load(*r.dir);
  compose(r);
  const auto [x, y] = *at;
  tips_at(r.s, r.ui, r.art, r.frame->width, x, y, 1);
  tips_at(r.s, r.ui, r.art, r.frame->width, x, y, 1100);
  const std::optional<std::string> shown = r.ui.tips.shown();
  r.print(base::cat("tooltip at ", x, ",", y, ": ",
                    shown ? base::cat("Some(", base::debug_str(*shown), ")") : std::string("None")));
}

// The player is a callback held in the Run. Its error goes back to run_all, which then skips the
// remaining steps, the final frame included.
std::expected<void, std::string> script_step(Run& r) {
  auto path = shell::arg(r.args, "--script");
  if (!path) return {};
  if (!r.frame || !r.dir) base::fatal("a play script needs the run's frame and game folder");
  return r.play_script(*r.dir, r.art, r.s, r.ui, *r.frame, r.markers, std::filesystem::path(*path));
}

// Needs no option. The clock is synced with the session first, so the printed mark takes in speed
// changes made by earlier steps.
void clock_step(Run& r) {
  if (!r.ui.clock) return;
  clock::SessionGame game(r.s);
  r.ui.clock->sync(game);
  r.print(base::cat("clock speed index ", r.ui.clock->mark(), " at ", r.ui.clock->x(), ",", r.ui.clock->y(),
                    ", title \"", r.ui.title_text, "\""));
}

// Acts only with the organiser closed. No frame is composed between these keys.
void view_keys_step(Run& r) {
  auto list = shell::arg(r.args, "--keys");
  if (!list || r.ui.organiser->is_open()) return;
  for (std::uint32_t code : keys(*list)) {
    if (code == 0xBF) {
      r.ui.help_mode = true;
      continue;
    }
    // An open rooftop gets the key first; only a key it doesn't use goes on to the switch.
    if (r.ui.view.roof.state() && rooftop_key(r.s, r.ui, code)) continue;
    // Worked out anew for each key, since the previous one may have changed the view.
    const bool street = current_view(r.ui) == ViewKind::street;
    switch (code) {
      case 0x21:
        if (!street) r.ui.view_pick = street_pick(r.ui.plan_view);
        break;
      case 0x24:
        // From the street the rooftop opens directly; elsewhere a pick starts, whose rectangle
        // pointer_step then moves and reports.
        if (street) open_rooftop_from_street(r.s, r.ui, r.art);
        else r.ui.view_pick = rooftop_pick(r.ui.plan_view);
        break;
      case 0x2D:
        switch_view(r.s, r.ui);
        break;
      // The speed keys: a step faster or slower, or back to speed 1.
      case 0x6B: case 0xBB: case 0xBE: case 0xDD:
      case 0x6D: case 0xBD: case 0xBC: case 0xDB:
      case 0x08:
        if (r.ui.clock) {
          clock::SessionGame game(r.s);
          // The reset sets the session's speed itself before telling the clock. The other codes
          // move one step: the first group of four up, the second down.
          if (code == 0x08) {
            r.s.set_speed(1);
            r.ui.clock->normal(game);
          } else {
            r.ui.clock->step(game, code == 0x6B || code == 0xBB || code == 0xBE || code == 0xDD ? 1 : -1);
          }
        }
        break;
      default:
        break;
    }
  }
}

// Must follow view_keys_step, which can start the pick. The rectangle's position is printed only
// while the pointer gives it a valid place; otherwise it reads None.
void pointer_step(Run& r) {
  const std::optional<Point> p = pointer(r.args);
  if (!p) return;
  pick_hover(r.s, r.ui, r.art, p->first, p->second);
  if (const std::optional<ViewPick>& pick = r.ui.view_pick)
    r.print(base::cat("plan pick (", pick->rooftop ? "rooftop" : "street", "): size ", pair_debug(pick->w, pick->h),
                      ", rectangle at ", pick->hover ? base::cat("Some(", pair_debug(pick->x, pick->y), ")") : "None"));
  if (const RoofState* roof = r.ui.view.roof.state(); roof && roof->hover)
    r.print(base::cat("rooftop pick (street): size Some(", pair_debug(roof->frame_w, roof->frame_h),
                      "), rectangle at ",
                      roof->hover->on ? base::cat("Some(", pair_debug(roof->hover->x, roof->hover->y), ")") : "None"));
}

// Draws the frame in every run that gets this far, so a frame is required even with no options.
// Without a pointer, 0,0 is used.
void frame_step(Run& r) {
  compose_check(r);
  const Point p = pointer(r.args).value_or(Point{0, 0});
  mod_keys(r.args, *r.frame, r.markers, r.s, r.ui, r.art, r.frame->width, r.frame->height, p.first, p.second);
  wins::update_log(r.ui.windows, *r.ui.log, r.s, r.art);
  // Started after the mod keys and the log update, so the figure covers composing and mod drawing
  // only.
  const auto start = std::chrono::steady_clock::now();
  compose(r);
  // Drawn after compose, so that mod content lies over the game's picture.
  shell::mods_glue::draw(r.ui.mods, *r.frame, r.art, r.s, r.ui, p.first, p.second);
  if (shell::present(r.args, "--bench-frames")) {
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    r.print(base::cat("bench first frame: draw ", base::fixed(ms, 2), " ms"));
  }
}

// Comes after the last compose, which would otherwise paint over the pointer. Unlike frame_step it
// returns quietly when there is no frame.
void cursor_step(Run& r) {
  const std::optional<Point> p = pointer(r.args);
  if (!p || !r.frame) return;
  const std::int32_t c = cursor_at(r.s, r.ui, r.art, r.frame->width, r.frame->height, p->first, p->second);
  r.print(base::cat("cursor ", c, " at ", p->first, ",", p->second));
  ui::cursor::draw(*r.frame, r.art, c, p->first, p->second);
}

// The order matters: views are set up before windows, windows before clicks and keys, and the
// final frame comes after all of these. A failed building or script step returns at once, so no
// final frame is drawn.
std::expected<void, std::string> run_all(Run& r) {
  rooftop_step(r);
  street_step(r);
  lieutenant_step(r);
  target_step(r);
  popup_step(r);
  if (auto b = building_step(r); !b) return b;
  organiser_step(r);
  click_step(r);
  right_click_step(r);
  drag_step(r);
  organiser_keys_step(r);
  organiser_type_step(r);
  legend_type_step(r);
  hover_step(r);
  if (auto sc = script_step(r); !sc) return sc;
  clock_step(r);
  view_keys_step(r);
  pointer_step(r);
  frame_step(r);
  legend_summary_step(r);
  cursor_step(r);
  return {};
}

}  // namespace game::loop::scripted

namespace game::loop {

// The frame and the markers are accepted but not used; the frame size and the pointer are passed
// on with each key's requests.
void mod_keys(shell::Args args, gfx::Frame&, std::span<const plan::Marker>, session::Session& s, Ui& ui,
              const gfx::Art& art, std::int32_t frame_w, std::int32_t frame_h, std::int32_t x, std::int32_t y) {
  auto list = shell::arg(args, "--mod-keys");
  if (!list) return;
  // Each key's requests are carried out before the next key.
  for (std::uint32_t code : scripted::keys(*list)) {
    // The one-element span points at the loop's own copy of the code, which lives for this pass
    // only.
    shell::mods_glue::mod_keys(ui.mods, std::span<const std::uint32_t>(&code, 1));
    shell::dispatch_mod_requests(ui.mods, s, ui, art, frame_w, frame_h, x, y);
  }
}

}  // namespace game::loop
