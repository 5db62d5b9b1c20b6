#pragma once
// A hand-made gang for the people pages: a boss's gang with lieutenants in
// "t1f_a" (a ninth in "t1f_b"), squads and a pool, on the frame's recording
// painters, with the synthetic organiser art and records when asked.
#include <optional>
#include <string>
#include <vector>

#include "../compose_fx.hpp"
#include "formats/save/objects/person_people.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "formats/spr.hpp"
#include "game/org_art/org_art.hpp"
#include "sim/people/hoods.hpp"
#include "support/org_install.hpp"

namespace people_fx {

using compose_fx::Class;
using compose_fx::ObjId;

// The 800 art of one synthetic installation, read once.
inline const game::org_art::OrgArt& art800() {
  static const game::org_art::OrgArt a = [] {
    test_support::OrgInstall inst;
    return *game::org_art::OrgArt::load(inst.game, false);
  }();
  return a;
}

struct Gang : compose_fx::Fixture {
  std::vector<ObjId> lts;

  // `n` lieutenants: the first eight in "t1f_a", the rest in "t1f_b".
  explicit Gang(std::size_t n = 3) {
    for (std::size_t i = 0; i < n; ++i) lts.push_back(add(Class::Lieutenant, gang, i < 8 ? "t1f_a" : "t1f_b"));
  }
  // The synthetic art and records in force.
  void with_art() {
    org_art = &art800();
    use_recs = true;
  }
  // A font whose every glyph is 4 by 6 pixels of ink 3.
  void with_font() {
    formats::spr::Sprite glyph;
    glyph.width = 4;
    glyph.height = 6;
    glyph.pixels.assign(24, 3);
    art.text_font.assign(256, glyph);
  }
  formats::save::objects::person::Type1F& lt_rec(ObjId lt) { return *s.world.obj_mut(lt).data.get<Class::Lieutenant>(); }
  void wage(ObjId p, std::int16_t paid, std::int16_t demanded) {
    auto& b = *s.world.obj_mut(p).data.part<formats::save::objects::person::HoodBase>();
    b.wage_paid = static_cast<std::uint16_t>(paid);
    b.wage_demanded = static_cast<std::uint16_t>(demanded);
  }
  void remove(ObjId p) { s.world.dead.insert(p); }
};

}  // namespace people_fx
