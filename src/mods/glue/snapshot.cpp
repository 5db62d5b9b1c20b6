/*
 * Copies what mods may see of a running game into one Snapshot value, reading the session and the
 * interface without changing them. The view is settled first, because the zoom, the list of drawn
 * things and the building under the pointer are filled only for the street view. The focused
 * person and the newest log lines follow. Whatever does not apply keeps the Snapshot's default.
 */
#include "mods/glue/snapshot.hpp"

#include <algorithm>
#include <array>

#include "base/text.hpp"
#include "game/loop/main_loop.hpp"
#include "game/loop/routing.hpp"
#include "game/organiser/compositor.hpp"
#include "game/session/session.hpp"
#include "game/views/street/gather.hpp"
#include "game/views/street/items.hpp"
#include "game/windows/status.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/people/person/place_map.hpp"
#include "sim/world/gang_slot_of.hpp"
#include "sim/world/world.hpp"

namespace mods::glue {

using namespace game::shell::mods_glue;
namespace loop = game::loop;
namespace organiser = game::organiser;
namespace session = game::session;
namespace views = game::views;
namespace windows = game::windows;

namespace {

namespace pp = windows::person_popup;
using sim::world::object::ObjId;

// The newest lines of the player's log kept in a snapshot.
constexpr std::size_t LOG_LINES = 8;
// The index is the control number a ControlPress carries, and also the byte read from
// strip_states, so the order must not change.
constexpr const char* CONTROL_NAMES[3] = {"Cancel", "Wait", "Leave car"};

// Finds the person the interface is centred on, if the street is present. A plan press of kind 1
// names the id itself; kind 2 takes the first of the picked people.
std::optional<ObjId> focused(const session::Session& s, const loop::Ui& ui) {
  std::optional<ObjId> who;
  if (ui.view.street.present()) {
    if (ui.plan_press.kind == 1) who = static_cast<ObjId>(ui.plan_press.a);
    else if (ui.plan_press.kind == 2) {
      const std::vector<std::uint32_t> picked = ui.view.street.picked();
      if (!picked.empty()) who = picked.front();
    }
  }
  // The id may outlive its object or belong to another class, so it is looked up again and only
  // classes 10 to 30 pass.
  const auto* o = who ? s.world.objects.get(*who) : nullptr;
  const auto c = o ? static_cast<std::uint8_t>(o->cls) : 0;
  if (!o || c < 10 || c > 30) return std::nullopt;
  return who;
}

Person person(const sim::world::World& w, ObjId id) {
  Person p;
  p.id = id;
  p.name = pp::short_name(w, id);
  // Without a place map the status text is left at its default.
  if (const auto map = w.place_map_shared()) p.status = pp::status_text(w, sim::people::person::MapPlaces(*map), id);
  if (const pp::MapPoint at = pp::map_point(w, id); at.present) p.x = at.x, p.y = at.y;
  const std::uint32_t states = pp::strip_states(w, id);
  for (std::uint32_t i = 0; i < 3; ++i) {
    // Each control has one byte, lowest first; 2 clears the first flag and 1 sets the second. For
    // 0x000201, Cancel gets true and true, Wait false and false, Leave car true and false.
    const std::uint32_t b = (states >> (8 * i)) & 0xFF;
    p.controls.push_back(Control{CONTROL_NAMES[i], b != 2, b == 1});
  }
  return p;
}

}  // namespace

Snapshot snapshot(const session::Session& s, const loop::Ui& ui, std::int32_t, std::int32_t) {
  const sim::world::World& w = s.world;
  Snapshot out;
  out.map_w = w.city_width();
  out.map_h = w.city_height();
  // A block a gang holds, in that gang's colour (the minimap's red, green,
  // blue, gold, then purple and cyan); no one's, 0.
  static constexpr std::array<std::uint8_t, 8> PANEL_COLOUR = {2, 3, 1, 4, 5, 5, 6, 6};
  // Capped at eight gangs, which bounds the index into presence and gang_colours below.
  const std::size_t gangs = std::min<std::size_t>(w.gang_count(), 8);
  out.blocks.reserve(w.game.city.blocks.size());
  for (const auto& b : w.game.city.blocks) {
    std::uint8_t shown = 0;
    // The first gang with presence 2 decides and ends the loop. That works because PANEL_COLOUR
    // holds no 0, the value for an unheld block; the mask keeps the colour index within the table.
    for (std::size_t g = 0; g < gangs && shown == 0; ++g)
      if (b.presence[g] == 2) shown = PANEL_COLOUR[w.gang_colours[g] & 7];
    out.blocks.push_back(shown);
  }
  out.week = static_cast<std::int32_t>(s.week) + 1;  // as the organiser and the title name it
  out.weapons = static_cast<std::int32_t>(w.tables.hit_table.rows.size());
  if (const auto slot = organiser::player_gang_slot(w)) {
    out.gang = static_cast<std::int32_t>(*slot);
    out.cash = sim::gangs::gang_merger::cash(w, *slot);
  }
  // An open organiser wins over the street behind it. The street's rectangle is still filled in
  // below, but the zoom stays 0 and no things are listed.
  if (ui.organiser->is_open()) out.view = View::organiser;
  else if (ui.view.street.present()) {
    switch (loop::current_view(ui)) {
      case loop::ViewKind::street: out.view = View::street; break;
      case loop::ViewKind::plan: out.view = View::plan; break;
      case loop::ViewKind::rooftop: out.view = View::rooftop; break;
    }
  }
  if (ui.view.street.present()) {
    const loop::StreetInfo st = ui.view.street.info();
    out.zoom = out.view == View::street ? st.zoom : 0;
    // The shift divides by 32 and the additions widen the area: a 640 by 480 size asks for 27 by
    // 20.
    const views::street::TileRect r = views::street::collect_rect(
        st.origin_x, st.origin_y - 1, (st.size_w >> 5) + 7, (st.size_h >> 5) + 5, st.mirrored);
    const std::int32_t tw = out.map_w * 5, th = out.map_h * 5;
    // The limits are map tiles, five to a block. The inner max keeps each upper limit from falling
    // below 0 on an empty map, which clamp would not allow, and the far corner is held at or past
    // the near one.
    const std::int32_t x0 = std::clamp(r.x0, 0, std::max(tw - 1, 0)), y0 = std::clamp(r.y0, 0, std::max(th - 1, 0));
    const std::int32_t x1 = std::clamp(r.x1, x0, std::max(tw - 1, 0)), y1 = std::clamp(r.y1, y0, std::max(th - 1, 0));
    // Both corners are inclusive, hence the 1: x from -3 to 30 is cut to 0 to 30 and gives a width
    // of 31.
    out.rect = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    if (out.view == View::street) {
      const views::street::Objects objs = views::street::objects_in_rect(w, tw, th, x0, y0, x1, y1);
      for (const auto& [tile, list] : objs.by_tile)
        for (std::uint32_t i : list) {
          const views::street::Drawable& d = objs.items[i];
          Drawable o;
          // Only things tagged Obj have an object id; the others get 0, which also skips the gang
          // lookup.
          o.id = d.thing.tag == views::street::Thing::Tag::Obj ? d.thing.id : 0;
          o.kind = static_cast<std::uint8_t>(d.thing.tag);
          o.x = tile.x, o.y = tile.y;
          if (o.id)
            if (const auto g = sim::gangs::actions::gang_of(w, o.id))
              if (const auto slot = sim::world::gang_slot_of(w, *g)) o.gang = static_cast<std::int32_t>(*slot);
          out.drawables.push_back(o);
        }
      // Tiles in reading order, so that a snapshot does not depend on hashing.
      std::sort(out.drawables.begin(), out.drawables.end(), [](const Drawable& a, const Drawable& b) {
        // Id and kind break ties between things on the same tile.
        return std::tie(a.y, a.x, a.id, a.kind) < std::tie(b.y, b.x, b.id, b.kind);
      });
    }
  }
  // The building is given only when no person is focused, the street is shown and no plan press is
  // held.
  if (const auto who = focused(s, ui)) out.focus = person(w, *who);
  else if (out.view == View::street && ui.plan_press.kind == 0) out.building = ui.hud_building;
  // The newest lines of the player's log, over its four lists.
  if (w.player_gang < w.logs.logs.size()) {
    // Pointers avoid copying every message to sort them; they stay valid because the world is not
    // changed here.
    std::vector<const sim::world::message_log::LogMessage*> all;
    for (const auto& list : w.logs.logs[w.player_gang].lists)
      for (const auto& m : list) all.push_back(&m);
    // A higher serial is newer, so this merges the lists into one order with the newest first.
    std::sort(all.begin(), all.end(), [](const auto* a, const auto* b) { return a->serial > b->serial; });
    for (std::size_t i = 0; i < std::min(all.size(), LOG_LINES); ++i) {
      const auto& m = *all[i];
      LogLine l;
      l.text = base::cat(pp::short_name(w, m.from), ": report ", m.kind);
      // A negative coordinate means the message has no place, and the line is left without one.
      if (m.pos.x >= 0 && m.pos.y >= 0) l.place = std::pair<std::int32_t, std::int32_t>{m.pos.x, m.pos.y};
      out.log.push_back(std::move(l));
    }
  }
  return out;
}

}  // namespace mods::glue
