#pragma once
// An organiser over a small hand-made world whose pages run their real
// painters. No installation is in force unless `install`
// puts the synthetic one's records in force; `numbered` is an art whose
// every picture is a 2 by 2 square in the colour of its own number; `faces`
// puts a head set of one plain face in force (faces_fx).
#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "faces_fx.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/draw.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "inks_fx.hpp"
#include "support/org_exe.hpp"
#include "support/org_install.hpp"

namespace compose_fx {

using game::organiser::Btn;
using game::organiser::Organiser;
using sim::world::object::Class;
using sim::world::object::ObjId;

struct Fixture {
  game::session::Session s;
  Organiser o = Organiser::make();
  game::gfx::Frame f{800, 600};
  game::gfx::Art art;
  const game::org_art::OrgArt* org_art = nullptr;
  game::org_rec::Holders no_recs{[] { return game::org_art::ExeBytes{}; }};
  game::org_rec::Holders all_recs{[] {
    static const game::org_art::ExeBytes bytes = test_support::shared(test_support::org_exe());
    return bytes;
  }};
  bool use_recs = false;
  ObjId gang = 0;

  Fixture() {
    gang = plan_fx::add_gang(s.world, 0);
    o.installed.org_art = [this](const game::organiser::Organiser&) { return org_art; };
    o.installed.records = [this]() -> game::org_rec::Holders& { return use_recs ? all_recs : no_recs; };
  }

  // No installation in force, whatever a test before left; `install` puts
  // the synthetic one in force, `hole` cutting the executable's records at
  // that address.
  std::optional<test_support::OrgInstall> inst;
  std::optional<game::org_art::ScopedInstall> scope{std::in_place, std::nullopt};
  void install(std::optional<std::uint32_t> hole = std::nullopt) {
    scope.reset();
    inst.emplace();
    if (hole) {
      const synth::PeImage exe = test_support::with_hole(test_support::org_exe(), *hole);
      std::ofstream(*inst / "Game.EXE", std::ios::binary)
          .write(reinterpret_cast<const char*>(exe.bytes.data()), static_cast<std::streamsize>(exe.bytes.size()));
    }
    scope.emplace(inst->game);
  }
  static game::org_art::OrgArt numbered_art() {
    game::org_art::OrgArt a;
    a.colours = inks_fx::ramp();
    game::gfx::Sprites sheet;
    for (std::size_t i = 0; i < 256; ++i)
      sheet.push_back({std::vector<std::uint8_t>(4, static_cast<std::uint8_t>(i + 1)), 2, 2, 0, 0, 0, 0});
    a.sheets.assign(28, sheet);
    return a;
  }
  game::org_art::OrgArt numbered = numbered_art();
  // The colour a record's picture shows at its place: its number plus one.
  std::uint32_t pixel(std::int32_t x, std::int32_t y) const {
    return f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) + static_cast<std::size_t>(x)];
  }
  template <class Rec>
  bool shows(const Rec& r) const {
    return pixel(r.r800.x, r.r800.y) == numbered.colours[(r.r800.sprite + 1) & 0xFF];
  }

  bool pushed(const Btn& b) const {
    return std::ranges::find(o.buttons, b, &game::organiser::Hit::btn) != o.buttons.end();
  }
  // A job card open with its business panel, the installation in force.
  void open_biz_card() {
    install();
    o.orders.card_open = true;
    o.orders.ord.job_card.emplace().biz.emplace();
    o.buttons.clear();
  }

  ObjId add(Class c, ObjId owner, std::string_view list) { return plan_fx::member(s.world, c, owner, list, 1, 1); }
  // The registered buttons' debug forms.
  std::vector<std::string> buttons() const {
    std::vector<std::string> out;
    for (const auto& h : o.buttons) out.push_back(game::organiser::debug_form(h.btn));
    return out;
  }

  // ---- for tests that run the real painters ----
  // The painters whose first button the frame's buttons show, in the order
  // they registered it: "roof_page" (the rooftop's area), "acc_map" (the
  // accountant map's view), "clip_button" (the clipboard's open button),
  // "clip_draw" (the open clipboard's board).
  std::vector<std::string> painted() const {
    using game::organiser::clipboard::ClipBtn;
    const std::vector<std::pair<Btn, const char*>> marks = {
        {Btn::sub(Btn::Kind::LtMap, game::organiser::ltmap::MapBtn::Client), "roof_page"},
        {Btn::sub(Btn::Kind::Acc, game::organiser::accountant::AccBtn::MapClick), "acc_map"},
        {Btn::sub(Btn::Kind::Clip, ClipBtn::Open), "clip_button"},
        {Btn::sub(Btn::Kind::Clip, ClipBtn::Bg), "clip_draw"},
    };
    std::vector<std::string> out;
    for (const auto& h : o.buttons)
      for (const auto& [b, name] : marks)
        if (h.btn == b) out.push_back(name);
    return out;
  }

  // ---- For the tests that run the real painters ----
  // The one-face head set in force (`faces`), the world's people given the
  // face bits (`faced`); `face_at` tells whether a face of the art drawn
  // has its corner at layout point (x, y), `face_pixels` how many pixels
  // show one's colour; `drawn`, whose portraits were drawn.
  std::optional<faces_fx::Faces> face;
  void faces() { face.emplace(); }
  void faced() { faces_fx::Faces::give(s.world); }
  const game::gfx::Colours& colours() const { return org_art ? org_art->colours : numbered.colours; }
  bool face_at(std::int32_t x, std::int32_t y, bool small = false) const {
    return faces_fx::Faces::at(f, colours(), x, y, small);
  }
  std::size_t face_pixels(bool small = false) const { return faces_fx::Faces::pixels(f, colours(), small); }
  std::vector<ObjId> drawn(bool small = false) const { return faces_fx::Faces::drawn(o, small); }
};

}  // namespace compose_fx
