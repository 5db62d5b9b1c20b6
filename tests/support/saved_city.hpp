#pragma once
// A synthetic city saved into a new user's home, for picture runs of the
// real program, and the organiser drawn in this process over the same
// installation and city, whose buttons give the points of click scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "formats/save/write.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/draw.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "game/ui/portrait.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/scoped.hpp"
#include "synth/cities.hpp"

namespace test_support {

// How a city is written: bare, or with the extension records synth_city
// writes beside it.
enum class CityExt : bool { None, Records };

// Writes the city of `spec` to `to`; a test failure when it cannot.
inline void write_city(const fs::path& to, const synth::CitySpec& spec, CityExt ext) {
  auto made = synth::make_city(spec);
  EXPECT_TRUE(made);
  if (!made) return;
  auto bytes = ext == CityExt::Records ? formats::save::write::save_file(*made, synth::city_ext(spec))
                                       : formats::save::write::save_file(*made, std::nullopt);
  EXPECT_TRUE(bytes);
  if (bytes)
    std::ofstream(to, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
}

// The manifest's city `name` written to `to`.
inline void write_city(const fs::path& to, const std::string& name, CityExt ext) {
  const auto* m = synth::manifest_of(name);
  EXPECT_TRUE(m) << name;
  if (m) write_city(to, m->spec, ext);
}

// A new user with a synthetic installation of his own and one of its cities.
struct SavedCity : WithGame {
  fs::path save;
  explicit SavedCity(const std::string& name = "full-40x32.sav", CityExt ext = CityExt::None) : save(home / name) {
    write_city(save, name, ext);
  }
  // One picture run: the organiser's page opened over the city at the
  // screen size ("800" or "640").
  Ran picture(const fs::path& png, const std::string& page, const char* res,
              const std::vector<std::string>& more = {}) const {
    std::vector<std::string> args = {"--save", save.string(), "--png", png.string(), "--mute",
                                     "--res",  res,           "--organiser", page};
    args.insert(args.end(), more.begin(), more.end());
    return run_exe(args, env(), home.path());
  }
  // A picture run of a play script over the city at the screen size.
  Ran scripted(const fs::path& png, const fs::path& script, const char* res) const {
    return run_exe({"--save", save.string(), "--png", png.string(), "--mute", "--res", res, "--script", script.string()},
                   env(), home.path());
  }
};

// The last frame of the play script `folder/NAME.txt` over the city at the
// screen size, against the committed `folder/NAME.png`.
inline void check_scripted(const SavedCity& c, const fs::path& folder, const std::string& name, const char* res) {
  SCOPED_TRACE(name);
  const fs::path png = c.home / (name + ".png");
  const Ran r = c.scripted(png, folder / (name + ".txt"), res);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
  ASSERT_TRUE(fs::exists(png)) << r.out;
  golden::check(png, folder, name, c.home.path());
}

// A new user beside an installation made elsewhere (a suite's shared one),
// with one of its cities in his home.
struct CityUser : NewUser {
  fs::path game;
  fs::path city;
  CityUser(fs::path root, const std::string& name, CityExt ext = CityExt::Records)
      : game(std::move(root)), city(home / name) {
    write_city(city, name, ext);
  }
  CityUser(fs::path root, const std::string& name, const synth::CitySpec& spec, CityExt ext = CityExt::Records)
      : game(std::move(root)), city(home / name) {
    write_city(city, spec, ext);
  }
  std::vector<std::string> env() const {
    auto e = NewUser::env();
    e.push_back("TOLVANE_GAME_DIR=" + game.string());
    e.push_back(std::string("TOLVANE_XTX_KEY=") + std::string(synth::XTX_KEY_TEXT));
    e.push_back(std::string("TOLVANE_XTX_TAIL=") + std::string(synth::XTX_TAIL_TEXT));
    return e;
  }
};

// The organiser over a city in this process, as start-up prepares it, on a
// frame of the screen size; in the folder `cwd` when given.
struct OrgHere {
  using Point = std::pair<std::int32_t, std::int32_t>;
  ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  std::optional<ScopedCwd> cwd;
  formats::GameDir dir;
  // The organiser's art and records are this installation's for the test.
  game::org_art::ScopedInstall org;
  std::expected<game::gfx::Art, std::string> art;
  std::expected<game::session::Session, std::string> s;
  game::organiser::Organiser o = game::organiser::Organiser::make();
  game::gfx::Frame f;

  OrgHere(const fs::path& game, const fs::path& save, std::int32_t w = 800, std::int32_t h = 600,
          const std::optional<fs::path>& in = std::nullopt)
      : cwd(in ? std::optional<ScopedCwd>(std::in_place, *in) : std::nullopt),
        dir(formats::GameDir::from_root(game)),
        org(dir),
        art(game::gfx::Art::load(dir)),
        s(game::session::Session::load(dir, save.string())),
        f(w, h) {
    game::shell::names::init(dir);
    game::ui::portrait::init(dir);
  }
  bool ready() const {
    EXPECT_TRUE(art) << art.error();
    EXPECT_TRUE(s) << s.error();
    EXPECT_TRUE(game::org_art::get(false)) << "the organiser's art did not load";
    return art && s && game::org_art::get(false);
  }
  void draw() {
    o.scaled = game::org_art::use_640(f.width, f.height);
    o.settle(*s);
    o.draw(f, *art, *s);
  }
  // A point of the button's rectangle in `button_list` that the hit test
  // gives to it, whatever was pushed over it.
  std::optional<Point> point_of(const game::organiser::Btn& want) const {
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
};

}  // namespace test_support
