#pragma once
// The real program over a synthetic city and an organiser drawn in this
// process over the same installation, whose buttons give the points of the
// program's click scripts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "formats/save/write.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/draw.hpp"
#include "game/organiser/organiser.hpp"
#include "game/session/session.hpp"
#include "game/shell/crt.hpp"
#include "game/shell/names.hpp"
#include "game/ui/portrait.hpp"
#include "support/exe_run.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"

namespace pages_run {

namespace fs = std::filesystem;
using game::organiser::Btn;
using test_support::Ran;
using Point = std::pair<std::int32_t, std::int32_t>;

inline std::vector<std::uint8_t> bytes_of(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

inline std::string at(Point p) { return base::cat(p.first, ",", p.second); }

inline std::string clicks(const std::vector<Point>& points) {
  std::string out;
  for (const Point& p : points) out += (out.empty() ? "" : ";") + at(p);
  return out;
}

// A new user with the installation and one of its synthetic cities.
struct User : test_support::NewUser {
  fs::path game;
  fs::path city;
  User(fs::path root, const std::string& name) : game(std::move(root)), city(home / name) {
    const auto* m = synth::manifest_of(name);
    EXPECT_TRUE(m) << name;
    if (!m) return;
    auto made = synth::make_city(m->spec);
    EXPECT_TRUE(made);
    if (!made) return;
    auto bytes = formats::save::write::save_file(*made, synth::city_ext(m->spec));
    EXPECT_TRUE(bytes);
    if (bytes)
      std::ofstream(city, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  }
  std::vector<std::string> env() const {
    auto e = NewUser::env();
    e.push_back("TOLVANE_GAME_DIR=" + game.string());
    e.push_back(std::string("TOLVANE_XTX_KEY=") + std::string(synth::XTX_KEY_TEXT));
    e.push_back(std::string("TOLVANE_XTX_TAIL=") + std::string(synth::XTX_TAIL_TEXT));
    return e;
  }
  Ran run(const std::vector<std::string>& args) const { return test_support::run_exe(args, env(), home.path()); }
  // A picture run of `save` (the city unless given) at the screen size.
  Ran picture(const std::string& png, const char* res, const std::vector<std::string>& more,
              const std::optional<fs::path>& save = std::nullopt) const {
    std::vector<std::string> args = {"--save", (save ? *save : city).string(), "--png", (home / png).string(),
                                     "--mute", "--res", res};
    args.insert(args.end(), more.begin(), more.end());
    return run(args);
  }
  std::string script(const std::string& name, const std::string& text) const {
    std::ofstream(home / name) << text;
    return name;
  }
};

// The organiser over the user's city (or another save) in this process, as start-up prepares
// it (the week's newspaper built), in the user's folder (whose "Saved Games" the slot list reads).
struct InProcess {
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  test_support::ScopedCwd cwd;
  game::shell::crt::StateGuard crt;
  formats::GameDir dir;
  std::expected<game::gfx::Art, std::string> art;
  std::expected<game::session::Session, std::string> s;
  game::organiser::Organiser o = game::organiser::Organiser::make();
  game::gfx::Frame f;

  InProcess(const User& u, std::int32_t w = 800, std::int32_t h = 600, const std::optional<fs::path>& save = {})
      : cwd(u.home.path()),
        dir(formats::GameDir::from_root(u.game)),
        art(game::gfx::Art::load(dir)),
        s(game::session::Session::load(dir, (save ? *save : u.city).string())),
        f(w, h) {
    game::org_art::init(dir);
    game::shell::names::init(dir);
    game::ui::portrait::init(dir);
    if (s) s->open_organiser();
  }
  bool ready() const {
    EXPECT_TRUE(art) << art.error();
    EXPECT_TRUE(s) << s.error();
    EXPECT_TRUE(game::org_art::get()) << "the organiser's art did not load";
    return art && s && game::org_art::get();
  }
  // The process-wide art and records are filled once: an earlier test of
  // this process may have filled them from another installation.
  bool shared_holders() const {
    const std::optional<formats::GameDir> held = game::org_art::game_dir();
    std::error_code ec;
    if (held && !fs::equivalent(held->root, dir.root, ec)) return true;
    return !game::org_rec::common();
  }
  void draw() {
    game::org_art::select(f.width, f.height);
    o.draw(f, *art, *s);
  }
  // A point that the hit test gives to the button, whatever lies over it.
  std::optional<Point> point_of(const Btn& want) const {
    const std::string form = game::organiser::debug_form(want);
    for (const std::string& line : o.button_list()) {
      std::int32_t cx = 0, cy = 0, w = 0, h = 0;
      char name[128] = {};
      if (std::sscanf(line.c_str(), "%d,%d %dx%d %127[^\n]", &cx, &cy, &w, &h, name) != 5 || form != name) continue;
      for (std::int32_t y = cy - h / 2; y < cy - h / 2 + std::max(h, 1); ++y)
        for (std::int32_t x = cx - w / 2; x < cx - w / 2 + std::max(w, 1); ++x)
          if (auto b = o.hit(x, y); b && game::organiser::debug_form(*b) == form) return Point{x, y};
    }
    return std::nullopt;
  }
  // The button's point, clicked here as the program clicks it, the frame
  // updated and drawn again.
  std::optional<Point> press(const Btn& b) {
    const auto p = point_of(b);
    if (!p) return p;
    o.click(*s, p->first, p->second);
    o.release(*s, p->first, p->second);
    o.update(*s);
    draw();
    return p;
  }
  // The answer button of the first open box.
  std::optional<Point> box_answer(std::uint8_t index) const {
    for (const game::organiser::confirm::OrgBox& b : o.boxes)
      if (auto p = point_of(Btn::box_btn(b.id, index))) return p;
    return std::nullopt;
  }
};

}  // namespace pages_run
