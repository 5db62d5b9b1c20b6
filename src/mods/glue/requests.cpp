/*
 * Turns the requests queued by mods into changes of the session and the interface. carry_out tells
 * the layer the street zoom, takes the queue and visits each request with Carry, whose overloads
 * check their input before they act. The Outcome decides what the mod hears: not done is a
 * refusal, done with text is an answer, and done without text is silent.
 */
#include "mods/glue/requests.hpp"

#include <algorithm>

#include "game/gfx/frame.hpp"
#include "game/loop/main_loop.hpp"
#include "game/organiser/compositor.hpp"
#include "game/session/session.hpp"
#include "game/shell/edition.hpp"
#include "game/shell/mods_glue/glue.hpp"
#include "game/windows/status.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/tick/run/run_tick.hpp"
#include "sim/world/gang_slot_of.hpp"
#include "sim/world/world.hpp"

namespace mods::glue {

using namespace game::shell::mods_glue;
namespace edition = game::shell::edition;
namespace gfx = game::gfx;
namespace loop = game::loop;
namespace organiser = game::organiser;
namespace session = game::session;
namespace windows = game::windows;

namespace {

using sim::world::object::ObjId;

// How long a mod's popup text stays up, in UI milliseconds.
constexpr std::uint64_t POPUP_MS = 3000;
// Counted in bytes, as size() gives them.
constexpr std::size_t POPUP_MAX = 200;

// A live person (object class 10 to 30) of the player's gang.
bool player_person(const sim::world::World& w, std::uint32_t id) {
  const auto* o = w.objects.get(id);
  const auto c = o ? static_cast<std::uint8_t>(o->cls) : 0;
  if (!o || c < 10 || c > 30) return false;
  // Either lookup may come back empty. Both slots must be present before they are compared, or two
  // missing ones would count as equal.
  const auto g = sim::gangs::actions::gang_of(w, id);
  const auto slot = g ? sim::world::gang_slot_of(w, *g) : std::nullopt;
  const auto player = organiser::player_gang_slot(w);
  return slot && player && *slot == *player;
}

// The city size is in blocks of 5 by 5 tiles: a width of 20 allows x from 0 to 99.
bool on_map(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  return x >= 0 && y >= 0 && x < std::int64_t{w.city_width()} * 5 && y < std::int64_t{w.city_height()} * 5;
}

// Holds references only and is built anew for each request; fw and fh are the frame's size.
struct Carry {
  session::Session& s;
  loop::Ui& ui;
  const gfx::Art& art;
  std::int32_t fw, fh;

  // Backup requests made during the before-save event go straight to the caller of before_save, so
  // one that arrives here was asked at another time.
  Outcome operator()(const BackupRequest&) const { return {false, "a backup is asked only before a save"}; }
  Outcome operator()(const CentreView& c) const {
    if (!on_map(s.world, c.x, c.y)) return {false, "the point is off the map"};
    if (!ui.view.street.present()) return {false, "there is no street view"};
    // A tile is 96 units wide and 48 leads to its middle: tile 3 gives 336. The bounds check comes
    // first and keeps the product small for any real city.
    ui.view.street.centre_on(s, c.x * 96 + 48, c.y * 96 + 48);
    return {true, {}};
  }
  Outcome operator()(const StreetZoom& z) const {
    if (z.zoom < 1 || z.zoom > 12) return {false, "the zoom is outside 1 to 12"};
    if (!ui.view.street.present()) return {false, "there is no street view"};
    ui.view.street.zoom_at(art, z.zoom, fw, fh, z.ax, z.ay, s);
    return {true, {}};
  }
  Outcome operator()(const FocusPerson& f) const {
    if (!player_person(s.world, f.id)) return {false, "the object is no person of the player's gang"};
    // Kind 1 with the id in the first value is what the snapshot reads back as the focused person.
    ui.plan_press = loop::PlanPress{1, static_cast<std::int32_t>(f.id), 0, 0, 0};
    return {true, {}};
  }
  Outcome operator()(const ControlPress& c) const {
    if (!player_person(s.world, c.id)) return {false, "the object is no person of the player's gang"};
    if (c.control < 0 || c.control > 2) return {false, "there is no such control"};
    auto run = sim::people::people_run(s.tick);
    const bool given =
        windows::person_popup::press_hud_control(s.world, run, c.id, static_cast<std::uint32_t>(c.control));
    // Both cases count as done, because a refusal would switch the mod off; the text tells the mod
    // which one it was.
    return {true, given ? "Order given." : "Nothing to do."};
  }
  Outcome operator()(const ColumnPress& c) const {
    if (c.button < 413 || c.button > 418) return {false, "there is no such column button"};
    if (!ui.view.street.present()) return {false, "there is no street view"};
    ui.view.street.press_column(c.button);
    // Without a description the text is empty, and the mod gets no answer.
    return {true, ui.view.street.column_describe().value_or("")};
  }
  Outcome operator()(const Popup& p) const {
    if (p.text.empty() || p.text.size() > POPUP_MAX) return {false, "the popup text is empty or too long"};
    if (p.x < 0 || p.y < 0 || p.x >= fw || p.y >= fh) return {false, "the popup is off the frame"};
    const std::int32_t w = gfx::Frame::text_width(art, p.text) + 6;
    // The label carries its end time, not its length: asked at 12000 it ends at 15000.
    ui.plan_label = loop::PlanLabel{p.text, ui.ui_ms + POPUP_MS, p.x, p.y, w, 16};
    return {true, {}};
  }
};

}  // namespace

void carry_out(Layer& layer, session::Session& session, loop::Ui& ui, const gfx::Art& art, std::int32_t frame_w,
               std::int32_t frame_h, std::int32_t, std::int32_t) {
  // Reported before the queue is taken, so what a mod asks on hearing of a new zoom is carried out
  // in this same call.
  const std::uint32_t zoom = edition::street_zoom_now();
  layer.street_zoom(static_cast<std::int32_t>(zoom), edition::street_zoom_name(zoom));
  // The list is moved out of the layer first. An answer may lead a mod to ask for more; that goes
  // into the layer's fresh queue and waits for the next call, so this loop cannot feed itself.
  for (const Asked& a : layer.take_requests()) {
    const Outcome o = std::visit(Carry{session, ui, art, frame_w, frame_h}, a.request);
    if (!o.done) layer.refused(a, o.why);
    else if (!o.why.empty()) layer.answer(a, o.why);
  }
}

}  // namespace mods::glue
