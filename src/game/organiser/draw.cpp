#include "game/organiser/draw.hpp"

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/organiser.hpp"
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
static_assert(std::size(KIND_NAMES) == static_cast<std::size_t>(Btn::Kind::BoxFrame) + 1);

constexpr std::string_view PG_NAMES[] = {
    "Section",  "Article", "GraphCat", "GraphBar", "GraphAll", "MapOverlay", "MapTool", "MapClick",
    "ClosePage", "OptPanel", "Slot",   "Accept",   "Reject",   "QuitGame",   "NewCity", "Restart",
    "Knob",     "Mute",    "TestSfx",  "CdMode",   "CdAmbient", "CdTrack",
};
constexpr std::string_view PANEL_NAMES[] = {"None", "Save", "Load", "Quit", "Volume", "Cd", "Info"};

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
      const auto v = static_cast<std::size_t>(p.value);
      return base::cat(name, "(", v < std::size(PANEL_NAMES) ? PANEL_NAMES[v] : "?", ")");
    }
    default:
      return base::cat(name, "(", p.value, ")");
  }
}

}  // namespace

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
  if (scaled) w = static_cast<std::int32_t>(static_cast<std::int64_t>(w) * 5 / 4);
  f.fill(x, y, w + 14, 18, lit ? FILL_LIT : FILL);
  f.rect(x, y, w + 14, 18, BORDER);
  f.text(art, x + 7, y + 3, text);
  buttons.push_back({x, y, w + 14, 18, b});
  return w + 14;
}

void Organiser::row(gfx::Frame& f, gfx::Art& art, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::string_view text, bool lit, const Btn& b) {
  if (lit) f.fill(x - 2, y - 1, width, 14, FILL_LIT);
  const std::optional<std::uint32_t> before = art.ink;
  if (const org_art::OrgArt* o = org_art::get()) art.ink = o->colours[ROW_INK];
  f.text(art, x, y, text);
  art.ink = before;
  buttons.push_back({x - 2, y - 1, width, 14, b});
}

void Organiser::draw_boxes(gfx::Frame& f, gfx::Art& art) {
  const ui::windrag::Borders fb = ui::windrag::Borders::of(art);
  box_frame = {fb.left, fb.right, fb.title, fb.bottom};
  frame_size = scaled ? std::pair<std::int32_t, std::int32_t>{640, 480}
                      : std::pair<std::int32_t, std::int32_t>{f.width, f.height};
  // A frame point in layout units.
  auto layout = [&](std::int32_t v) {
    return scaled ? static_cast<std::int32_t>((static_cast<std::int64_t>(v) * 5 + 3) / 4) : v;
  };
  auto push = [&](std::vector<Hit>& out, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Btn b) {
    const std::int32_t x0 = layout(x), y0 = layout(y);
    out.push_back({x0, y0, layout(x + w) - x0, layout(y + h) - y0, b});
  };
  std::vector<Hit> regs;
  for (confirm::OrgBox& b : boxes) {
    ui::msgbox::MsgBox m =
        ui::msgbox::MsgBox::make(art, 0, 0, scaled ? b.width640 : b.width800, BOX_FRAME_STYLE, b.text, b.style);
    const std::int32_t W = fb.left + m.w + fb.right, H = fb.title + m.h + fb.bottom;
    b.w = W;
    b.h = H;
    if (!b.placed) {
      if (b.placement.mode == 1) {
        b.x = scaled ? b.placement.x640 : b.placement.x800 + (b.placement.relative ? origin.first : 0);
        b.y = scaled ? b.placement.y640 : b.placement.y800 + (b.placement.relative ? origin.second : 0);
      } else {
        b.x = (frame_size.first - W) / 2;
        b.y = (frame_size.second - H) / 2;
      }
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
    push(regs, b.x + fb.left, b.y + fb.bottom, 25, fb.title - fb.bottom, Btn::box_close(b.id));
    for (std::size_t i = 0; i < m.buttons.size(); ++i) {
      const formats::spr::Sprite* s =
          m.buttons[i].sprite < art.buttons.size() ? &art.buttons[m.buttons[i].sprite] : nullptr;
      if (!s) continue;
      push(regs, m.x + 4 + m.buttons[i].x + s->x_offset, m.y + 21 + m.button_y + s->y_offset, s->width, s->height,
           Btn::box_btn(b.id, static_cast<std::uint8_t>(i)));
    }
  }
  buttons.insert(buttons.end(), regs.begin(), regs.end());
}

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

}  // namespace game::organiser
