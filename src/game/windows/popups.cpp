/*
 * Keeps and draws the small windows that each follow one person through the world, and answers the
 * mouse over them. The list runs back to front: drawing goes forwards and hit tests go backwards,
 * so the popup opened last wins where two overlap. Opening adds a popup or reuses the oldest one,
 * and may set a mark in the person's flags, which closing clears. A full draw first prunes the
 * list, moving each popup on to its person's live object, then draws each one and stores the strip
 * button states that later hit tests read.
 */
#include "game/windows/popups.hpp"

#include <algorithm>
#include <chrono>

#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/session/session.hpp"
#include "game/ui/winframe.hpp"
#include "game/views/plan/plan.hpp"
#include "game/views/rooftop/roof.hpp"
#include "game/views/street/draw.hpp"
#include "game/views/street/street.hpp"
#include "game/views/street/tile_index.hpp"
#include "sim/people/person/place_map.hpp"
#include "game/shell/edition.hpp"
#include "game/views/plan/coords.hpp"
#include "game/windows/status.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::windows::person_popup {

namespace {

using sim::world::object::Class;
using HoodBase = formats::save::objects::person::HoodBase;
namespace wd = ui::windrag;

std::uint8_t num(Class c) { return static_cast<std::uint8_t>(c); }

// A range test on the class numbers, so it relies on the order of the enum: a class inserted
// between Accountant and Lieutenant is taken in as well.
bool marked_class(Class c) { return num(c) >= num(Class::Accountant) && num(c) <= num(Class::Lieutenant); }

void clear_mark(sim::world::World& w, ObjId id) {
  // The popup's id may have gone stale since it was opened, so bounds, death and class are checked
  // again before the object is touched.
  if (id >= w.objects.size() || w.is_dead(id) || !marked_class(w.obj(id).cls)) return;
  auto* h = w.obj_mut(id).data.part<HoodBase>();
  if (h && (h->flags & POPUP_MARK)) h->flags &= ~POPUP_MARK;
}

// The game id identifies a person across object ids; nullopt means the object is out of range or
// has none.
std::optional<std::uint32_t> game_id_of(const sim::world::World& w, ObjId id) {
  if (id >= w.objects.size()) return std::nullopt;
  return w.obj(id).game_id;
}

// Beyond the screen by the window's size, less 32 when it is wider than
// the screen, at least 32.
std::int32_t overhang(std::int32_t size, std::int32_t screen) {
  // On a screen 800 wide, a popup 200 wide gives 200, one 900 wide gives 768 and one 10 wide gives
  // 32.
  if (size < 32) return 32;
  return size <= screen ? size : screen - 32;
}

// The picture area: place.w and place.h are the inner size, while place.x and place.y are the
// outer corner, so the 4 pixel left border and 21 pixel title are added here.
wd::Place inner(const PersonPopup& p) { return {p.place.x + 4, p.place.y + 21, p.place.w, p.place.h}; }

// Result 1 takes the click without moving the view; result 3 carries a fine position to centre on.
// The person's own fine point is preferred. Failing that, the followed tile is used at 96 fine
// units a tile, so tile 10 becomes 960, the tile's near edge.
Click follow_action(const sim::world::World& w, ObjId id) {
  const MapPoint f = followed(w, id);
  if (!f.present) return {1};
  if (const MapPoint own = map_point(w, id); own.present) return {3, own.fx, own.fy};
  return {3, f.x * 96, f.y * 96};
}

std::string exe(std::uint32_t va) { return std::string(formats::tables::ui_text::exe(va)); }

}  // namespace

std::pair<std::int32_t, std::int32_t> strip_size(const gfx::Art& art) {
  // Icon 3 is the strip's picture; with fewer than four icons loaded the strip is still given a
  // size, so hit tests keep working without the art.
  if (art.window_icons.size() < 4) return {128, 24};
  return {art.window_icons[3].width, art.window_icons[3].height};
}

// Returns 0 when the point hits nothing. The result depends on `states`, which draw_one refreshes,
// so it reflects the strip as last drawn.
std::uint32_t PersonPopup::hit(const gfx::Art& art, std::int32_t px, std::int32_t py) const {
  const wd::Borders b = wd::Borders::of(art);
  std::uint32_t part = 0;
  if (STRIP_ON) {
    const auto [sw, sh] = strip_size(art);
    part = wd::hit_test_strip(place, b, wd::STYLE_ONE_BUTTON, sw, sh, px, py);
  } else {
    part = wd::hit_test(place, b, wd::STYLE_ONE_BUTTON, px, py);
  }
  // A button whose state is 2 is reported as plain strip. With states[1] at 2, for example, part
  // 103 comes back as STRIP_REST, and click sends no order for it.
  if (part >= 102 && part <= 104 && states[part - 102] == 2) return wd::STRIP_REST;
  return part;
}

bool PersonPopup::covers(const gfx::Art& art, std::int32_t px, std::int32_t py) const {
  const auto& s = art.sprites;
  // Without the frame sprites the borders are taken as 4 pixels left, right and below and 21
  // above, hence 8 and 25. The sums are 64-bit so that a large place cannot overflow them.
  std::int64_t w = std::int64_t{place.w} + 8, h = std::int64_t{place.h} + 25;
  if (s.size() >= 8) {
    w = std::int64_t{s[3].width} + place.w + s[4].width;
    h = std::int64_t{s[2].height} + place.h + s[7].height;
  }
  return px >= place.x && py >= place.y && px < place.x + w && py < place.y + h;
}

// Marks a person of another gang while a popup shows them; the player's own people are left alone.
// Only the five classes listed qualify, a narrower choice than the range clear_mark accepts.
void tag(sim::world::World& w, ObjId id, std::uint32_t player_gang) {
  if (id >= w.objects.size()) return;
  const Class c = w.obj(id).cls;
  if (c != Class::Lawyer && c != Class::Gangster && c != Class::Hood && c != Class::Gang && c != Class::Lieutenant) return;
  auto* h = w.obj_mut(id).data.part<HoodBase>();
  if (!h) return;
  const std::uint32_t owner = h->flags & 0x1F;
  const std::size_t n = w.gang_bytes();
  // The gang number in the low five flag bits must lie below this limit, which is never less than
  // 4: 3 gang bytes give 4, and 7 give 7.
  const std::size_t limit = n >= 5 ? n : 4;
  if (owner != player_gang && owner < limit) h->flags |= POPUP_MARK;
}

// Tells whether a popup can go on, and with which object. When the object is gone, the game id is
// used to find the person's live object; the popup ends if there is no id, no match, or the match
// is dead too.
std::pair<bool, ObjId> follow(const sim::world::World& w, ObjId id) {
  if (id >= w.objects.size()) return {false, id};
  const auto& o = w.obj(id);
  const auto n = num(o.cls);
  // The life state is read only for class numbers 11 to 30; other classes count as gone only
  // through is_dead.
  const bool gone = (n >= 11 && n <= 30 && o.data.life_state() == 3) || w.is_dead(id);
  if (!gone) return {true, id};
  if (o.game_id)
    if (auto live = w.lookup_live(*o.game_id); live && !w.is_dead(*live)) return {true, *live};
  return {false, id};
}

bool Popups::open(const gfx::Art& art, sim::world::World& w, ObjId id, std::span<const wd::Place> others,
                  std::int32_t screen_w, std::int32_t screen_h) {
  const auto gid = game_id_of(w, id);
  for (const PersonPopup& p : list) {
    // Refuses a second popup for the same person, whether by object id or by game id, since one
    // person can turn up under a new object. Two objects without a game id are not treated as
    // equal.
    if (p.object == id) return false;
    if (const auto other = game_id_of(w, p.object); gid && other && *gid == *other) return false;
  }
  if (id >= w.objects.size() || !sim::world::object::is_actor(w.obj(id).cls) || w.is_dead(id)) return false;
  std::optional<wd::Place> at;
  if (list.size() < MAX_POPUPS) {
    std::vector<std::optional<wd::Place>> taken;
    for (const PersonPopup& p : list) taken.emplace_back(p.place);
    // The other windows' places count as taken too, so a new popup is laid out around them as well
    // as around its fellows.
    for (const wd::Place& p : others) taken.emplace_back(p);
    at = wd::place(false, taken, screen_w, screen_h, wd::PlaceMeasures::of(art));
  }
  if (at) {
    PersonPopup p;
    p.object = id;
    p.place = *at;
    p.canvas = views::street::Canvas::new_picture(at->w, at->h, false);
    const std::int32_t ow = overhang(at->w, screen_w), oh = overhang(at->h, screen_h);
    // The limits let a popup go past the screen by its own size: one 200 wide on a screen 800 wide
    // gets -200 and 1000. The top limit is 0, so it has no such margin above.
    p.top = 0, p.bottom = screen_h + oh, p.left = -ow, p.right = screen_w + ow;
    list.push_back(std::move(p));
  } else {
    // Reached when the list is full or no place was found. The front popup, the oldest, is given
    // to the new person and moves to the back, which puts it on top. It keeps its place, canvas
    // and roof view, while flip and stats start afresh.
    if (list.empty()) return false;
    PersonPopup p = std::move(list.front());
    list.erase(list.begin());
    p.object = id;
    p.flip = p.stats = false;
    list.push_back(std::move(p));
  }
  tag(w, id, views::plan::player_gang_number(w));
  return true;
}

Click Popups::click(const gfx::Art& art, sim::world::World& w, sim::people::PeopleRun& run, std::int32_t px,
                    std::int32_t py) {
  // Searches from the back so that the topmost popup under the point gets the click. The default
  // Click is returned when none covers it.
  auto it = std::find_if(list.rbegin(), list.rend(), [&](const PersonPopup& p) { return p.covers(art, px, py); });
  if (it == list.rend()) return {};
  PersonPopup& p = *it;
  const std::int32_t x = p.place.x, y = p.place.y;
  // The close button, tested before the strip and the picture. It is 25 pixels wide and ends where
  // the inner area begins, at y + 21.
  if (px >= x + 4 && px < x + 29 && py >= y + wd::Borders::of(art).bottom && py < y + 21) {
    // Turns the reverse iterator into a forward index: base() points one past the element, so the
    // iterator is advanced first. `p` and `it` must not be used after this call, as the element is
    // erased.
    close_at(w, std::size_t(std::distance(list.begin(), std::next(it).base())));
    return {2};
  }
  if (STRIP_ON) {
    const std::uint32_t part = p.hit(art, px, py);
    if (part >= 102 && part <= 104) {
      // Parts 102, 103 and 104 become order codes 14, 15 and 16. The order goes to the leader
      // found for the shown person; without one the click is still taken and nothing is sent.
      if (const auto lt = leader(w, p.object)) order_message(w, run, *lt, part - 102 + 14);
      return {1};
    }
    if (part == 100) return follow_action(w, p.object);
    if (part == 101) {
      p.roof = !p.roof;
      return {1};
    }
  }
  if (inner(p).contains(px, py)) return follow_action(w, p.object);
  return {1};
}

bool Popups::right_click(const gfx::Art& art, const sim::world::World& w, std::int32_t px, std::int32_t py) {
  auto it = std::find_if(list.rbegin(), list.rend(), [&](const PersonPopup& p) { return p.covers(art, px, py); });
  if (it == list.rend()) return false;
  // A click on the frame is taken but changes nothing; only the inner area toggles the stats box.
  if (!inner(*it).contains(px, py)) return true;
  if (it->stats)
    it->stats = false;
  else if (!stats_rows(w, it->object).empty())
    it->stats = true;
  return true;
}

std::optional<Tip> Popups::tooltip(const gfx::Art& art, std::int32_t px, std::int32_t py) const {
  auto it = std::find_if(list.rbegin(), list.rend(), [&](const PersonPopup& p) { return p.hit(art, px, py) != 0; });
  if (it == list.rend() || !STRIP_ON) return std::nullopt;
  const auto [sw, sh] = strip_size(art);
  const wd::Borders b = wd::Borders::of(art);
  // The strip is tested directly here and not through `hit`, so that a button in state 2 still
  // gives its tip.
  const std::uint32_t a = wd::hit_test_strip(it->place, b, wd::STYLE_ONE_BUTTON, sw, sh, px, py);
  if (a < 100 || a > 104) return std::nullopt;
  // Tips 63 to 67 belong to buttons 100 to 104. Each button is 24 pixels wide, so button 102 gives
  // tip 65, set 48 pixels right of the left border.
  return Tip{a - 37, it->place.x + b.left + 24 * std::int32_t(a - 100), it->place.y + b.title + sh + 15};
}

// Marks are cleared before the list is emptied, because the list is what tells which people were
// marked.
void Popups::close_all(sim::world::World& w) {
  for (const PersonPopup& p : list) clear_mark(w, p.object);
  list.clear();
}

void Popups::close_at(sim::world::World& w, std::size_t i) {
  if (i >= list.size()) return;
  clear_mark(w, list[i].object);
  list.erase(list.begin() + std::ptrdiff_t(i));
}

std::optional<std::pair<std::size_t, std::uint32_t>> Popups::zone(const gfx::Art& art, std::int32_t px,
                                                                  std::int32_t py) const {
  // The decrement sits in the test so that the unsigned index stops at 0 and an empty list never
  // enters the loop.
  for (std::size_t i = list.size(); i-- > 0;)
    if (const std::uint32_t part = list[i].hit(art, px, py)) return std::pair{i, part};
  return std::nullopt;
}

bool Popups::covers(const gfx::Art& art, std::int32_t px, std::int32_t py) const {
  return std::any_of(list.begin(), list.end(), [&](const PersonPopup& p) { return p.covers(art, px, py); });
}

// Must run before drawing. A person who has become another object keeps the popup under the new
// id; a person with no live object loses it.
void Popups::prune(const sim::world::World& w) {
  std::erase_if(list, [&](PersonPopup& p) {
    const auto [keep, id] = follow(w, p.object);
    p.object = id;
    return !keep;
  });
}

std::uint64_t now_ms() {
  using Clock = std::chrono::steady_clock;
  // Set on the first call, so times count from about 0 there. The steady clock never runs
  // backwards, which keeps blinking even when the system time is changed.
  static const Clock::time_point t0 = Clock::now();
  return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

std::span<const formats::spr::Sprite> popup_font(const gfx::Art& art) {
  if (!art.tooltip_font.empty()) return art.tooltip_font;
  return art.text_font;
}

std::int32_t line_height(std::span<const formats::spr::Sprite> font) {
  if (font.empty()) return 12;
  std::int32_t h = 1;
  // The offset counts because a glyph may sit low in its line: height 9 with offset 3 needs 12
  // rows. An empty font also gives 12.
  for (const auto& g : font) h = std::max(h, std::int32_t{g.height} + g.y_offset);
  return h;
}

namespace {

// The caller must have checked that `id` is in range. Ownership is the gang number in the low five
// flag bits.
bool owned_member(const sim::world::World& w, ObjId id) {
  const Class c = w.obj(id).cls;
  if (num(c) < num(Class::Lawyer) || num(c) > num(Class::Lieutenant)) return false;
  const auto* h = w.obj(id).data.part<HoodBase>();
  return h && (h->flags & 0x1F) == views::plan::player_gang_number(w);
}

void square(gfx::Frame& f, std::int32_t x, std::int32_t y, std::int32_t side, std::uint32_t colour) {
  f.fill(x, y, side, 1, colour);
  f.fill(x, y + side - 1, side, 1, colour);
  f.fill(x, y, 1, side, colour);
  f.fill(x + side - 1, y, 1, side, colour);
}

void draw_roof(PersonPopup& p, gfx::Frame& f, const gfx::Art& art, const session::Session& s, const MapPoint& at,
               std::int32_t lh, std::uint64_t now) {
  const auto& w = s.world;
  const std::int32_t x = p.place.x, y = p.place.y, pw = p.place.w, ph = p.place.h;
  auto roof = views::rooftop::Roof::make(x + 4, y + 21 + lh, pw, ph, std::int32_t(w.city_width()),
                                         std::int32_t(w.city_height()));
  // Roof pixels from a tile and a fine position: 20 pixels a tile, 5 fine units a pixel. Tile 3
  // with fine 340 gives 60 + 52 / 5 = 70. Dividing 340 by 5 outright would give 68, as 96 fine
  // units are not quite 20 pixels, and the gap would grow across the map.
  const auto origin = [](std::int32_t tile, std::int32_t fine) { return tile * 20 + (fine - tile * 96) / 5; };
  // Half the picture size is taken off so that the followed point lands in the middle.
  roof.origin_x = origin(at.x, at.fx) - pw / 2;
  roof.origin_y = origin(at.y, at.fy) - ph / 2;
  views::rooftop::draw_layers(roof, f, art, s, 0, views::plan::Layers{}, now);
  const MapPoint own = map_point(w, p.object);
  if (!own.present) return;
  const std::int32_t mx = x + 4 - roof.origin_x + origin(own.x, own.fx);
  const std::int32_t my = y + 21 + lh - roof.origin_y + origin(own.y, own.fy);
  const gfx::Clip kept = f.clip;
  f.set_clip(x + 4, y + 21 + lh, x + 4 + pw, y + 21 + lh + ph);
  // The marker changes colour every 400 ms. The two nested squares below make one outline two
  // pixels thick around the person's own position.
  const std::uint32_t colour = art.colours[(now / 400) % 2 == 0 ? 177 : 182];
  square(f, mx - 4, my - 4, 8, colour);
  square(f, mx - 3, my - 3, 6, colour);
  f.clip = kept;
}

void draw_street(PersonPopup& p, gfx::Frame& f, const gfx::Art& art, const sim::world::World& w,
                 const views::street::Street& street, const MapPoint& at, std::int32_t lh) {
  const std::int32_t x = p.place.x, y = p.place.y, pw = p.place.w, ph = p.place.h;
  // The last flip is passed back in, so the choice can depend on how the popup was already drawn;
  // it must be settled before the view and its options are built.
  p.flip = flip_for(sim::people::person::MapPlaces(street.map), at.x, at.y, p.flip);
  if (p.canvas.width != pw || p.canvas.height != ph) p.canvas = views::street::Canvas::new_picture(pw, ph, false);
  const auto view = picture_view(at, pw, ph, p.flip);
  const auto opts = street.opts_for(w, view, false);
  (void)views::street::draw(views::street::DrawInputs{p.canvas, street.art, w, street.map, street.index, view, opts});
  const auto palette = views::street::street_palette(art.colours, opts.eight_present);
  // The picture is handed over only when the canvas holds at least pw x ph pixels; negative sizes
  // count as 0.
  if (p.canvas.pixels.size() >= std::size_t(std::max(pw, 0)) * std::size_t(std::max(ph, 0)))
    f.picture(palette.get(), p.canvas.pixels, pw, ph, x + 4, y + 21 + lh);
  if (p.flip && art.window_icons.size() >= 80) {
    const auto& icon = art.window_icons[79];
    f.sprite(art.colours, icon, x + 4 + pw - icon.width - 10, y + lh + 26);
  }
}

void draw_strip(const PersonPopup& p, gfx::Frame& f, const gfx::Art& art) {
  const auto& icons = art.window_icons;
  if (!STRIP_ON || icons.size() < 4) return;
  const std::int32_t x = p.place.x, y = p.place.y;
  const gfx::Clip kept = f.clip;
  // Cuts the strip at the popup's right inner edge, since its tiles can reach beyond it. In
  // scaled640 mode the edge is scaled down first, to match the units of the clip. The clamp below
  // lets the clip shrink but never widen.
  const std::int64_t right = f.scaled640 ? gfx::scale_down(x + 4 + p.place.w) : x + 4 + p.place.w;
  f.clip.x1 = std::int32_t(std::clamp<std::int64_t>(right, f.clip.x0, f.clip.x1));
  f.sprite(art.colours, icons[3], x + 4, y + 21);
  if (icons.size() >= 9)
    for (std::int32_t i = icons[3].width / 32; i < (p.place.w + 31) / 32; ++i)
      f.sprite(art.colours, icons[8], x + 4 + 32 * i, y + 21);
  std::vector<std::uint32_t> codes;
  if (!p.roof) codes.push_back(101);
  if (p.states[0] == 2) codes.push_back(107);
  if (p.states[1] == 1) codes.push_back(103);
  if (p.states[1] == 2) codes.push_back(108);
  if (p.states[2] == 2) codes.push_back(109);
  for (std::uint32_t code : codes) {
    // Maps a code to its icon and its 24 pixel slot. Code 103 gives icon 33 in slot 3, while 108,
    // the same button in state 2, gives icon 36 in slot 3 again. Icons that are not loaded are
    // skipped.
    const std::uint32_t icon = code <= 104 ? code - 70 : code - 72;
    const std::int32_t slot = std::int32_t(code <= 104 ? code - 100 : code - 105);
    if (icon < icons.size()) f.sprite(art.colours, icons[icon], x + 4 + 24 * slot, y + 21);
  }
  f.clip = kept;
}

void draw_stats(const PersonPopup& p, gfx::Frame& f, const gfx::Art& art, const sim::world::World& w,
                std::int32_t lh) {
  if (!p.stats) return;
  const auto rows = stats_rows(w, p.object);
  if (rows.empty()) return;
  const auto font = popup_font(art);
  const std::int32_t g = line_height(font), n = std::int32_t(rows.size());
  std::int32_t lw = 0;
  for (const auto& r : rows) lw = std::max(lw, gfx::Frame::ctext_width(font, r.first));
  const std::int32_t sp = gfx::Frame::ctext_width(font, " ");
  // Ratings reach at most five of these glyphs, so the second column is reserved at that width
  // whatever the rows hold.
  const std::int32_t vw = gfx::Frame::ctext_width(font, std::string(5, static_cast<char>(0x8E)));
  const std::int32_t x = p.place.x, y = p.place.y;
  f.fill(x + 6, y + 23 + lh, lw + sp + vw + 6, g * n + 6, art.colours[168]);
  // Laid 2 pixels inside the first fill on every side, which leaves that fill showing as the box's
  // border.
  f.fill(x + 8, y + 25 + lh, lw + sp + vw + 2, g * n + 2, art.colours[3]);
  for (std::int32_t k = 0; k < n; ++k) {
    const auto& r = rows[std::size_t(k)];
    f.ctext(font, art.colours[0], x + 9, y + lh + 26 + k * g, r.first);
    f.ctext(font, art.colours[0], x + lw + sp + 9, y + lh + 26 + k * g, r.second);
  }
}

}  // namespace

// Draws back to front within one popup: frame, title, status line, picture, strip, then the stats
// box over the picture.
void Popups::draw_one(std::size_t i, gfx::Frame& f, const gfx::Art& art, const session::Session& s,
                      const views::street::Street& street, std::uint64_t now) {
  if (i >= list.size()) return;
  PersonPopup& p = list[i];
  const auto& w = s.world;
  // One byte per button, for parts 102 to 104 from the lowest byte up. Stored before draw_strip,
  // which reads them, as `hit` does later.
  const std::uint32_t st = strip_states(w, p.object);
  p.states = {std::uint8_t(st), std::uint8_t(st >> 8), std::uint8_t(st >> 16)};
  const std::int32_t x = p.place.x, y = p.place.y, pw = p.place.w, ph = p.place.h;
  f.fill(x + 4, y + 21, pw, ph, 0);
  if (art.sprites.size() >= 19) ui::winframe::draw(f, art.colours, art.sprites, x, y, pw, ph, 2);
  ui::winframe::draw_title(f, art, x, y, pw, 2, title(w, p.object), 255, 0);
  f.set_clip(x + 4, y + 21, x + 4 + pw, y + 21 + ph);
  // Stays 0 unless the person is the player's own; otherwise it is the status line's height, and
  // the picture and stats box move down by it.
  std::int32_t lh = 0;
  if (p.object < w.objects.size() && owned_member(w, p.object)) {
    const auto font = popup_font(art);
    lh = line_height(font);
    f.fill(x + 4, y + 21, pw, lh, art.colours[251]);
    const std::string text = status_text(w, sim::people::person::MapPlaces(street.map), p.object);
    const std::int32_t tw = gfx::Frame::ctext_width(font, text);
    // Centred when it fits: 120 wide in 200 starts 40 pixels in. A text as wide as the popup or
    // wider starts at the left edge, so its beginning stays readable.
    f.ctext(font, art.colours[136], tw >= pw ? x + 4 : x + 4 + (pw - tw) / 2, y + 21, text);
  }
  if (const MapPoint at = followed(w, p.object); at.present) {
    if (p.roof)
      draw_roof(p, f, art, s, at, lh, now);
    else
      draw_street(p, f, art, w, street, at, lh);
  }
  f.clip = {0, 0, f.width, f.height};
  draw_strip(p, f, art);
  f.set_clip(x + 4, y + 21, x + 4 + pw, y + 21 + ph);
  draw_stats(p, f, art, w, lh);
  f.clip = {0, 0, f.width, f.height};
}

void Popups::draw(gfx::Frame& f, const gfx::Art& art, const session::Session& s, const views::street::Street& street,
                  std::uint64_t now) {
  prune(s.world);
  for (std::size_t i = 0; i < list.size(); ++i) draw_one(i, f, art, s, street, now);
}

std::string stars(std::uint32_t index) {
  static constexpr std::uint8_t T[16] = {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 8, 8, 8, 9, 10, 10};
  // The table counts in halves: each 0x8E stands for two and a final 0x8D for an odd one. Index 3
  // gives 3, so one of each; index 6 gives 4, so two 0x8E. Indexes above 15 are read as 15.
  const std::uint8_t a = T[std::min<std::uint32_t>(index, 15)];
  std::string out(a / 2, static_cast<char>(0x8E));
  if (a & 1) out.push_back(static_cast<char>(0x8D));
  return out;
}

// Gives label and value pairs, or nothing unless the person belongs to the player's gang and has
// abilities to show. An empty result also keeps right_click from opening the box.
std::vector<std::pair<std::string, std::string>> stats_rows(const sim::world::World& w, ObjId id) {
  std::vector<std::pair<std::string, std::string>> rows;
  if (id >= w.objects.size() || !marked_class(w.obj(id).cls)) return rows;
  const auto* h = w.obj(id).data.part<HoodBase>();
  if (!h || (h->flags & 0x1F) != views::plan::player_gang_number(w)) return rows;
  const auto a = sim::people::hoods::abilities(w, id);
  if (!a) return rows;
  // Divided by 16 to fit the sixteen steps of `stars`; the skills below are divided by 4. An
  // intelligence of 100 gives index 6, a skill of 30 gives index 7.
  rows.emplace_back(exe(formats::exe_addr::OVERALL), stars(a->abilities.intelligence / 16u));
  if (a->abilities.tag) {
    struct Row {
      std::uint32_t va;
      const char* label;
      std::size_t skill;
    };
    // In display order, with `skill` as the index into the skills array. A row has either an
    // address to look its label up by or a literal label, and the literal wins.
    static constexpr Row ROWS[10] = {{formats::exe_addr::PISTOLS, nullptr, 9}, {formats::exe_addr::RIFLES, nullptr, 3}, {formats::exe_addr::MACHINE_GUNS, nullptr, 7},
                                     {0, "Fists", 1},        {0, "Knives", 8},        {0, "Arson", 0},
                                     {formats::exe_addr::BOMBS, nullptr, 5}, {formats::exe_addr::INTIMIDATION, nullptr, 6},  {0, "Driving", 2},
                                     {0, "Stealth", 4}};
    for (const Row& r : ROWS)
      rows.emplace_back(r.label ? std::string(r.label) : exe(r.va), stars(a->abilities.skills[r.skill] / 4u));
  }
  if (shell::edition::RUNNING_FAN.load())
    if (const auto wage = sim::people::hoods::wage_state(w, id))
      rows.emplace_back("Wage", "$" + std::to_string(wage->wage_paid));
  return rows;
}

}  // namespace game::windows::person_popup
