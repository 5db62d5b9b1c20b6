/*
 * Closes all popups and takes the popup mark off the people they showed.
 */
#include "game/ui/person_popup.hpp"

#include "sim/world/world.hpp"

namespace game::ui::person_popup {

namespace {

using sim::world::object::Class;

bool marked_class(Class c) {
  const auto n = static_cast<std::uint8_t>(c);
  return n >= static_cast<std::uint8_t>(Class::T1A) && n <= static_cast<std::uint8_t>(Class::T1F);
}

using HoodBase = formats::save::objects::person::HoodBase;

void clear_mark(sim::world::World& w, sim::world::ObjId id) {
  // The bounds test must come first, as the later tests look the id up.
  if (id >= w.objects.size() || w.is_dead(id) || !marked_class(w.obj(id).cls)) return;
  const auto* h = w.obj(id).data.part<HoodBase>();
  if (!h || !(h->flags & POPUP_MARK)) return;
  // Reached only when the mark is set, so other people are not opened for writing.
  w.obj_mut(id).data.part<HoodBase>()->flags &= ~POPUP_MARK;
}

}  // namespace

void Popups::close_all(sim::world::World& w) {
  for (const PersonPopup& p : list) clear_mark(w, p.object);
  list.clear();
}

}  // namespace game::ui::person_popup
