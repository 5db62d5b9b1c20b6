#include "game/organiser/draw.hpp"

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/organiser.hpp"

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
