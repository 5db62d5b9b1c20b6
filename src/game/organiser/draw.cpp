/*
 * Draws the organiser and, in the same pass, records what the mouse can reach: each drawing method
 * appends its hit rectangles to buttons and its tooltip zones to the frame's tips. Hits are kept
 * in layout units, which are 5/4 of a frame pixel when scaled is set and equal to it otherwise.
 * Order matters, because lookups walk the buttons and tooltip zones backwards, so whatever is
 * drawn later wins. draw prepares the order and graph state first, then draws the pages, the
 * floating windows and lastly the boxes. org_tooltip reads the tips that the latest draw left in
 * money.tips.
 */
#include "game/organiser/base/draw.hpp"

#include <algorithm>
#include <utility>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/by_place.hpp"
#include "game/org_rec/holders.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/compositor.hpp"
#include "game/organiser/base/orders/card_state.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/orders/viewed.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/graphs.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "sim/world/world.hpp"
#include "game/ui/msgbox.hpp"
#include "game/ui/windrag.hpp"
#include "game/ui/winframe.hpp"

namespace game::organiser {

namespace {

constexpr std::string_view KIND_NAMES[] = {
    "Page",      "HitStreets",   "Help",         "Person",     "Group",      "Skills",      "SkillsMode",
    "Scroll",    "Act",          "Offer",        "Nav",        "Holder",     "Market",      "Res",
    "CancelBribe", "Pg",         "Ord",          "Rep",        "Clip",       "Biz",         "Acc",
    "Law",       "LtMap",        "TeamLt",       "Swap",       "SwapTo",     "MoveHood",    "RecCat",
    "RecScroll", "GangTab",      "GangsMap",     "GangSkill",  "GangScroll", "Informer",    "Tick",
    "SnitchAccept", "SnitchReject", "PayEdit",   "PayStep",    "RecPay",     "Mode",        "PromoteHood",
    "Send",      "LtDemote",     "LtPay",        "LtTabEmpty", "HoodPay",    "BoxBtn",      "BoxClose",
    "BoxFrame",
};
// Ties the table's length to the last enumerator, which keeps the unchecked index in debug_form in
// range. It catches a missing or extra name but not two swapped ones, so a new kind needs its name
// at the matching position.
static_assert(std::size(KIND_NAMES) == static_cast<std::size_t>(Btn::Kind::BoxFrame) + 1);

// Has no length check like the one above, so pg_form tests the index and falls back to "?".
constexpr std::string_view PG_NAMES[] = {
    "Section",  "Article", "GraphCat", "GraphBar", "GraphAll", "MapOverlay", "MapTool", "MapClick",
    "ClosePage", "OptPanel", "Slot",   "Accept",   "Reject",   "QuitGame",   "NewCity", "Restart",
    "Knob",     "Mute",    "TestSfx",  "CdMode",   "CdAmbient", "CdTrack",
};
constexpr std::string_view PANEL_NAMES[] = {"None", "Save", "Load", "Quit", "Volume", "Cd", "Info"};

// Gives the inner text of a page button: the bare name where the value says nothing, true or false
// for graph switches, a panel's name for OptPanel, and the number for the rest.
std::string pg_form(const pages::PgBtn& p) {
  using K = pages::PgBtn::Kind;
  const auto i = static_cast<std::size_t>(p.kind);
  const std::string_view name = i < std::size(PG_NAMES) ? PG_NAMES[i] : "?";
  switch (p.kind) {
    case K::MapClick:
    case K::ClosePage:
    case K::Accept:
    case K::Reject:
    case K::QuitGame:
    case K::NewCity:
    case K::Restart:
    case K::TestSfx:
      return std::string(name);
    case K::GraphBar:
    case K::GraphAll:
      return base::cat(name, "(", p.value != 0 ? "true" : "false", ")");
    case K::OptPanel: {
      // A negative value becomes a huge index here and so prints "?", while 1 prints
      // "OptPanel(Save)".
      const auto v = static_cast<std::size_t>(p.value);
      return base::cat(name, "(", v < std::size(PANEL_NAMES) ? PANEL_NAMES[v] : "?", ")");
    }
    default:
      return base::cat(name, "(", p.value, ")");
  }
}

}  // namespace

// Takes the lowest reach of the glyphs, offset included, so a glyph 9 high at offset 2 counts as
// 11. The result is at least 1, or 12 when there is no font.
std::int32_t font_height(const gfx::Art& art) {
  const gfx::Font font = art.current_font();
  if (font.empty()) return 12;
  std::int32_t h = 1;
  for (const formats::spr::Sprite& g : font) h = std::max<std::int32_t>(h, g.y_offset + g.height);
  return h;
}

// Spells a button as its kind plus the fields that tell it apart from others of that kind.
// button_list puts this text in its lines, so changing a form changes that output.
std::string debug_form(const Btn& b) {
  using K = Btn::Kind;
  const std::string_view name = KIND_NAMES[static_cast<std::size_t>(b.kind)];
  switch (b.kind) {
    case K::HitStreets:
    case K::Help:
    case K::SkillsMode:
    case K::GangsMap:
    case K::Swap:
    case K::SnitchAccept:
    case K::SnitchReject:
    case K::PayEdit:
    case K::RecPay:
    case K::PromoteHood:
    case K::LtDemote:
    case K::LtPay:
    case K::HoodPay:
      return std::string(name);
    case K::Page:
      return base::cat(name, "(", Page(static_cast<Page::Value>(b.a)).name(), ")");
    case K::Person:
    case K::Holder:
    case K::TeamLt:
    case K::SwapTo:
    case K::MoveHood:
    case K::Send:
      return base::cat(name, "(ObjId(", b.a, "))");
    case K::Skills:
    case K::Market:
      return base::cat(name, "(", b.a != 0 ? "true" : "false", ")");
    case K::Pg:
      return base::cat(name, "(", pg_form(b.page_btn()), ")");
    case K::Offer:
    case K::BoxBtn:
      return base::cat(name, "(", b.a, ", ", b.b, ")");
    case K::Group:
    case K::Act:
    case K::Res:
    case K::Ord:
    case K::Rep:
    case K::Clip:
    case K::Biz:
    case K::Acc:
    case K::Law:
    case K::LtMap:
      // The sub-types' names come with their pages: the variant and value.
      return base::cat(name, "(", b.a, ", ", b.b, ")");
    default:
      return base::cat(name, "(", b.a, ")");
  }
}

std::int32_t Organiser::button(gfx::Frame& f, const gfx::Art& art, std::int32_t x, std::int32_t y,
                               std::string_view text, bool lit, const Btn& b) {
  std::int32_t w = gfx::Frame::text_width(art, text);
  // The text is measured in frame pixels but the button is laid out in layout units. A text 40
  // wide becomes 50 when scaled, which makes the button 64 wide with its 7 of padding on each
  // side.
  if (scaled) w = static_cast<std::int32_t>(static_cast<std::int64_t>(w) * 5 / 4);
  f.fill(x, y, w + 14, 18, lit ? FILL_LIT : FILL);
  f.rect(x, y, w + 14, 18, BORDER);
  f.text(art, x + 7, y + 3, text);
  buttons.push_back({x, y, w + 14, 18, b});
  return w + 14;
}

// Draws one list line and registers it as a hit. The caller's width is used as it stands, so the
// whole line answers the mouse however short the text is.
void Organiser::row(gfx::Frame& f, gfx::Art& art, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::string_view text, bool lit, const Btn& b) {
  if (lit) f.fill(x - 2, y - 1, width, 14, FILL_LIT);
  // The ink is lent for this one text only. The saved value may be empty, and putting it back
  // restores that state as well.
  const std::optional<std::uint32_t> before = art.ink;
  if (const org_art::OrgArt* o = org_art::get(scaled)) art.ink = o->colours[ROW_INK];
  f.text(art, x, y, text);
  art.ink = before;
  buttons.push_back({x - 2, y - 1, width, 14, b});
}

// Draws the boxes in frame pixels while collecting their hits in layout units. Each box pushes its
// frame first, then the close area, then its buttons, so a backwards search finds the small parts
// before the frame that encloses them.
void Organiser::draw_boxes(gfx::Frame& f, gfx::Art& art) {
  const ui::windrag::Borders fb = ui::windrag::Borders::of(art);
  box_frame = {fb.left, fb.right, fb.title, fb.bottom};
  frame_size = scaled ? std::pair<std::int32_t, std::int32_t>{640, 480}
                      : std::pair<std::int32_t, std::int32_t>{f.width, f.height};
  // A frame point in layout units.
  auto layout = [&](std::int32_t v) {
    // Rounds up to the next whole unit: 8 gives 10, and 10 gives 13 rather than 12.5.
    return scaled ? static_cast<std::int32_t>((static_cast<std::int64_t>(v) * 5 + 3) / 4) : v;
  };
  auto push = [&](std::vector<Hit>& out, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Btn b) {
    // Both edges are converted and then subtracted, so rectangles that touch in the frame still
    // touch in layout units. For x 1 and width 2 the edges become 2 and 4, a width of 2, whereas
    // converting the width alone would give 3.
    const std::int32_t x0 = layout(x), y0 = layout(y);
    out.push_back({x0, y0, layout(x + w) - x0, layout(y + h) - y0, b});
  };
  std::vector<Hit> regs;
  for (confirm::OrgBox& b : boxes) {
    // The message box is rebuilt from the stored text and style on every draw. What has to last
    // between draws, such as position and armed button, lives in the OrgBox.
    ui::msgbox::MsgBox m =
        ui::msgbox::MsgBox::make(art, 0, 0, scaled ? b.width640 : b.width800, BOX_FRAME_STYLE, b.text, b.style);
    // The outer size has to be known before placement, because centring uses it and click later
    // subtracts the borders from it again.
    const std::int32_t W = fb.left + m.w + fb.right, H = fb.title + m.h + fb.bottom;
    b.w = W;
    b.h = H;
    // Position is worked out only on the first draw. Later draws keep b.x and b.y, so a box that
    // has been moved stays where it was put.
    if (!b.placed) {
      if (b.placement.mode == 1) {
        // The origin is added only in the unscaled layout, and only for a relative placement; the
        // 640 coordinates are used as they are.
        b.x = scaled ? b.placement.x640 : b.placement.x800 + (b.placement.relative ? origin.first : 0);
        b.y = scaled ? b.placement.y640 : b.placement.y800 + (b.placement.relative ? origin.second : 0);
      } else {
        // A box 300 wide in a 640 frame lands at x 170.
        b.x = (frame_size.first - W) / 2;
        b.y = (frame_size.second - H) / 2;
      }
      // A box larger than the frame would centre at a negative position, so its top left corner is
      // held at zero to keep the title in view.
      b.x = std::max(b.x, 0);
      b.y = std::max(b.y, 0);
      b.placed = true;
    }
    m.x = b.x;
    m.y = b.y;
    if (b.armed == confirm::OrgBox::Armed::Button) m.pressed = b.armed_index;
    b.button_codes.clear();
    for (const ui::msgbox::Button& k : m.buttons) b.button_codes.push_back(static_cast<std::size_t>(k.sprite));
    m.draw(f, art);
    if (b.title) ui::winframe::draw_title(f, art, m.x, m.y, m.w, BOX_FRAME_STYLE, *b.title, ui::msgbox::TEXT_INK, 0);
    push(regs, b.x, b.y, W, H, Btn::box_frame(b.id));
    // The close area is 25 wide, starts just inside the left border and fills the title strip
    // below a margin as thick as the bottom border.
    push(regs, b.x + fb.left, b.y + fb.bottom, 25, fb.title - fb.bottom, Btn::box_close(b.id));
    for (std::size_t i = 0; i < m.buttons.size(); ++i) {
      const formats::spr::Sprite* s =
          m.buttons[i].sprite < art.buttons.size() ? &art.buttons[m.buttons[i].sprite] : nullptr;
      // A button with no sprite gets no hit. The others keep their index i, so the index stored in
      // the hit still matches the position in button_codes.
      if (!s) continue;
      push(regs, m.x + 4 + m.buttons[i].x + s->x_offset, m.y + 21 + m.button_y + s->y_offset, s->width, s->height,
           Btn::box_btn(b.id, static_cast<std::uint8_t>(i)));
    }
  }
  // Appending after everything else puts the boxes above all page and window buttons for a
  // backwards search.
  buttons.insert(buttons.end(), regs.begin(), regs.end());
}

// Lists the hits in drawing order, one line each. The centre is turned back into frame pixels, so
// it can be fed to click as a mouse position, while the size stays in layout units. Scaled, a hit
// at x 100 with width 50 has its centre at 125 and is listed at 100.
std::vector<std::string> Organiser::button_list() const {
  std::vector<std::string> out;
  for (const Hit& h : buttons) {
    std::int32_t cx = h.x + h.w / 2, cy = h.y + h.h / 2;
    if (scaled) {
      cx = static_cast<std::int32_t>(static_cast<std::int64_t>(cx) * 4 / 5);
      cy = static_cast<std::int32_t>(static_cast<std::int64_t>(cy) * 4 / 5);
    }
    out.push_back(base::cat(cx, ",", cy, " ", h.w, "x", h.h, " ", debug_form(h.btn)));
  }
  return out;
}

std::optional<std::pair<std::int32_t, std::int32_t>> Organiser::placement() const {
  if (scaled) return std::nullopt;
  return origin;
}

}  // namespace game::organiser

namespace game::organiser {

namespace {

// The lieutenant tabs' first tooltip number in the layout in force.
std::optional<std::uint16_t> tab_tip_base(bool small) {
  const org_rec::LtTabs* t = org_rec::lt_tabs();
  if (!t) return std::nullopt;
  return small ? t->tab_group.h640.tip : t->tab_group.h800.tip;
}

}  // namespace

// Brings the people pages' state into line with the open card, then runs the shared tail in every
// case. An open card locks the pool. Once it is closed, the lock holds until one of the player
// gang's two hood lists has an entry, and without a gang slot it is not released here.
void Organiser::settle(session::Session& s) {
  const sim::world::World& w = s.world;
  const std::optional<std::uint32_t> slot = player_gang_slot(w);
  if (page == Page::Lieutenants || page == Page::Recruit) {
    bool& lock = people.pool_locked;
    if (reports.ui.card_open()) {
      lock = true;
      // The exchange switches the pool off and reports whether it was on, so tail_pending is
      // raised only by a real change and not on every call with the card open.
      if (page == Page::Lieutenants && std::exchange(people.pool, false)) tail_pending = true;
    } else if (lock && slot) {
      const sim::world::object::Object& g = w.obj(w.gang_slots[*slot].gang);
      if (!g.child_list(sim::world::link_names::HOODS_A).empty() || !g.child_list(sim::world::link_names::HOODS_B).empty()) lock = false;
    }
  }
  orders::lt_pages_tail(*this, s);
}

// Draws one whole frame. The art's ink and font choice are set for the pages and cleared again
// before the windows and boxes, which therefore do not inherit them.
void Organiser::draw(gfx::Frame& f, gfx::Art& art, session::Session& s) {
  sim::world::World& w = s.world;
  const std::optional<std::uint32_t> slot = player_gang_slot(w);
  (void)orders::targets_for(orders, s);
  orders.clip.visit_start(s, faults.gu25);
  const orders::CardMarks marks = orders::card_marks(orders);
  // Marks overwrite the remembered row and memo only when they are present, so the last known ones
  // survive a draw without them.
  if (marks.case_row) case_row = *marks.case_row;
  if (marks.memo) card_memo = *marks.memo;
  pages::graph_for(pages, s);

  art.use_font800 = f.width != 640;
  if (const org_art::OrgArt* o = org_art::for_frame(f)) art.ink = o->colours[21];
  gfx::TipAreas areas;
  {
    // The collector is bound to this block: pages add their tooltip areas to areas while it
    // exists, and it has ended before areas is moved from below.
    const org_rec::TipsOn on(f, areas);
    draw_pages(f, art, s);
  }

  FrameTips tips{std::move(areas.areas), std::move(areas.texts), {}};
  if (slot) {
    const sim::world::object::Object& g = w.obj(w.gang_slots[*slot].gang);
    // The order, list A and then list B, is the numbering that org_tooltip relies on when it turns
    // a tab's tip number into an index. Eight texts at most are kept, matching its range of base
    // to base + 7.
    for (const char* list : {sim::world::link_names::LIEUTENANTS_A, sim::world::link_names::LIEUTENANTS_B})
      for (const sim::world::ObjId id : g.child_list(list))
        if (tips.tab_texts.size() < 8) tips.tab_texts.push_back(people::tab_text(s.world, id));
  }
  money.tips = std::move(tips);

  art.ink.reset();
  art.use_font800 = false;
  {
    // Floating windows and boxes draw in frame pixels.
    gfx::Scaled640 flat(f, false);
    wins_draw(f, art, s);
  }
  draw_boxes(f, art);
}

// Draws a keyed sprite button at the organiser's origin and uses the rectangle it really covered
// for both tooltip and hit. In state 2 the button is still drawn and keeps its tooltip, but adds
// no hit.
void Organiser::rec_btn(gfx::Frame& f, const org_art::OrgArt& art, std::uint8_t sheet,
                        std::array<std::uint16_t, 3> sprites, std::uint16_t key, std::int32_t x, std::int32_t y,
                        std::uint8_t state, std::optional<pages::PgBtn> b) {
  const std::uint16_t index = sprites[state < 2 ? state : 2];
  const auto [ox, oy] = origin;
  const gfx::Rect r = art.draw_keyed(f, sheet, index, key, gfx::wrap32(std::int64_t{ox} + x),
                                     gfx::wrap32(std::int64_t{oy} + y), art.colours);
  // The record lookup takes an 8-bit key. Without this test key 256 would wrap to 0 and could pick
  // up another button's tooltip.
  if (key <= 255)
    if (const auto rec = org_rec::btn_at(sheet, static_cast<std::uint8_t>(key), x, y))
      org_rec::tip_btn(f, *rec, r, ox, oy);
  if (b && state != 2) buttons.push_back({r.x, r.y, r.w, r.h, Btn::pg(*b)});
}

// Pushes one tooltip for each rectangle of a group, with an anchor worked out from the group's
// head, its first sprite's size and the item's own offset.
void Organiser::tip_group(const gfx::Frame& f, std::int32_t ox, std::int32_t oy, std::uint8_t layout,
                          const org_rec::Group& g, std::uint16_t first, std::span<const gfx::Rect> rects,
                          std::size_t count) {
  const bool small = (layout & 1) != 0;
  const org_rec::GroupHead& h = small ? g.h640 : g.h800;
  const std::vector<org_rec::Xy>& items = small ? g.l640 : g.l800;
  // Only the larger layout is shifted by the origin. The sums are 64-bit and are wrapped to 32
  // bits when pushed.
  const std::int64_t a = small ? std::int64_t{h.x} : std::int64_t{ox} + h.x;
  const std::int64_t b = small ? std::int64_t{h.y} : std::int64_t{oy} + h.y;
  // The size stays zero when the art or the sprite cannot be found, and the anchors then simply
  // sit closer to the head.
  std::int64_t sw = 0, sh = 0;
  if (const org_art::OrgArt* art = org_art::get(small))
    if (const formats::spr::Sprite* sp = art->find(h.file, h.first1)) sw = sp->width, sh = sp->height;
  const std::size_t n = std::min({std::size_t{h.count}, count, rects.size()});
  for (std::size_t i = 0; i < n; ++i) {
    const org_rec::Xy at = i < items.size() ? items[i] : org_rec::Xy{};
    std::int64_t ax = a, ay = b;
    // The list kind decides which side of the head the anchor goes to. With a at 100 and a sprite
    // 40 wide, kind 0 anchors at x 150, kind 5 at 55 and kind 6 at 45.
    switch (h.list) {
      case 0:
      case 10: ax = a + sw + 10, ay = b + sh / 2 + at.y; break;
      case 3:
      case 9: ax = a + sw + 5 + at.x, ay = b + at.y; break;
      case 4: ax = a + at.x, ay = b + sh + 5; break;
      case 5: ax = a - 45, ay = b + at.y; break;
      case 1:
      case 2:
      case 6:
      case 7:
      case 8: ax = a - 55, ay = b + at.y; break;
      default: break;
    }
    const auto k = static_cast<std::uint16_t>(i);
    const gfx::Rect& r = rects[i];
    // Tip numbers run on from first in step with the rectangles. Help numbers do the same, except
    // that a group with help 0 passes 0 for each item.
    org_rec::tip_push(f, {r.x, r.y, r.w, r.h, gfx::wrap32(ax), gfx::wrap32(ay),
                          static_cast<std::uint16_t>(first + k),
                          h.help ? static_cast<std::uint16_t>(h.help + k) : std::uint16_t{0}});
  }
}

std::optional<OrgTip> Organiser::org_tooltip(std::int32_t x, std::int32_t y) const {
  const auto [px, py] = scale_point(x, y);
  // The page family is asked first, so its own tooltip hides any zone recorded while drawing.
  if (std::optional<OrgTip> own = family(page).tooltip(*this, page, px, py)) return own;
  const FrameTips& t = money.tips;
  for (auto it = t.zones.rbegin(); it != t.zones.rend(); ++it) {
    const org_rec::RecTip& z = *it;
    if (px < z.x || py < z.y || px - z.x >= z.w || py - z.y >= z.h) continue;
    // A zone with number 0 ends the search, which lets it mask the zones beneath it.
    if (z.tip == 0) return std::nullopt;
    OrgTip out{std::nullopt, z.tip, z.anchor_x, z.anchor_y};
    const std::optional<std::uint16_t> base = tab_tip_base(scaled);
    // With a base of 200, tip 203 reads the fourth tab text. If there is no such text the number
    // is still returned, with text left empty.
    if (base && z.tip >= *base && z.tip <= *base + 7) {
      if (const std::size_t i = z.tip - *base; i < t.tab_texts.size()) out.text = t.tab_texts[i];
    } else if (z.tip >= 0xF000) {
      if (const std::size_t i = z.tip - 0xF000u; i < t.texts.size()) out.text = t.texts[i];
    }
    return out;
  }
  return std::nullopt;
}

std::vector<TipZone> Organiser::tip_zones() const {
  std::vector<TipZone> out;
  for (const org_rec::RecTip& z : money.tips.zones) out.push_back({z.x, z.y, z.w, z.h, z.tip});
  return out;
}

}  // namespace game::organiser
