/*
 * Turns the command line into a StartView and keeps one copy of it for windows made later.
 * start_view reads the options, passing the --overlay list through overlay_set; store and stored
 * then exchange whole copies under one mutex, so a reader never sees half of an update.
 * demo_messages stands apart: it looks up a player's gang object in the world and logs two
 * messages for it.
 */
#include "game/shell/start_view.hpp"

#include <mutex>

#include "base/text.hpp"
#include "game/shell/options.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/world.hpp"
#include "sim/news/message_log.hpp"

namespace game::shell {

namespace {

struct OverlayName {
  std::string_view name;
  std::uint32_t bit;
  std::uint32_t clears;  // the overlays that cannot be shown with it
};

using namespace overlay;
// LAND, SECURITY, HOSTILITY and CRIME each clear the other three, and CONTROLLED and TYPES clear
// each other. Keep the pairs symmetric, or the last name given stops deciding.
constexpr OverlayName OVERLAYS[] = {
    {"lieutenant", LIEUTENANT, 0},
    {"land", LAND, CRIME | HOSTILITY | SECURITY},
    {"controlled", CONTROLLED, TYPES},
    {"events", EVENTS, 0},
    {"security", SECURITY, CRIME | HOSTILITY | LAND},
    {"types", TYPES, CONTROLLED},
    {"hostility", HOSTILITY, CRIME | SECURITY | LAND},
    {"crime", CRIME, HOSTILITY | SECURITY | LAND},
    {"territory", TERRITORY, 0},
};

template <class T>
std::optional<T> number_of(Args args, std::string_view option) {
  const auto v = arg(args, option);
  return v ? number<T>(*v) : std::nullopt;
}

struct Stored {
  std::mutex lock;
  StartView view;
};
Stored& held() {
  static Stored s;
  return s;
}

}  // namespace

std::uint32_t overlay_set(std::string_view list) {
  std::uint32_t set = 0, named = 0;
  base::each_piece(list, ',', [&](std::string_view item) {
    item = base::trim(item);
    for (const OverlayName& o : OVERLAYS)
      if (o.name == item) {
        // A name stays in named even after a later one cleared its bit: "land,crime,land" gives
        // CRIME alone, since the second land is skipped.
        if (named & o.bit) return;
        named |= o.bit;
        set = (set & ~o.clears) | o.bit;
        return;
      }
  });
  return set;
}

StartView start_view(Args args) {
  StartView v;
  v.building_buttons = present(args, "--building-buttons");
  v.popup_strip = !present(args, "--no-popup-strip");
  v.debug_info = present(args, "--debug-info");
  v.people = present(args, "--people");
  if (auto list = arg(args, "--overlay")) v.overlays = overlay_set(*list);
  v.biz_type = number_of<std::int32_t>(args, "--biz-type");
  v.biz_mode = number_of<std::uint8_t>(args, "--biz-mode");
  v.demo_msg = present(args, "--demo-msg");
  return v;
}

void store(const StartView& view) {
  Stored& s = held();
  std::lock_guard guard(s.lock);
  s.view = view;
}

StartView stored() {
  Stored& s = held();
  std::lock_guard guard(s.lock);
  return s.view;
}

void demo_messages(sim::world::World& w, std::uint32_t player) {
  using sim::world::object::Class;
  if (player >= w.gang_slots.size()) return;
  const sim::world::object::ObjId id = w.gang_slots[player].gang;
  const sim::world::object::Object* o = w.objects.get(id);
  if (!o || w.is_dead(id)) return;
  const auto* e = o->data.entity();
  if (!e || !w.on_map(e->pos.x, e->pos.y)) return;
  std::uint32_t gang = player;
  // The range test relies on the order of the enumerators; without a member part the player number
  // stays.
  if (o->cls >= Class::Accountant && o->cls <= Class::Lieutenant)
    if (const auto* member = o->data.part<formats::save::objects::person::HoodBase>()) gang = member->flags;
  const auto at = sim::world::Pos::from_saved(e->pos);
  sim::news::message_log::under_attack(w, id, gang, at);
  sim::news::message_log::fight(w, id, gang, at);
}

}  // namespace game::shell
