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
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/draw.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/shell/crt.hpp"
#include "game/shell/names.hpp"
#include "game/ui/portrait.hpp"
#include "support/exe_run.hpp"
#include "support/saved_city.hpp"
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
struct User : test_support::CityUser {
  User(fs::path root, const std::string& name) : CityUser(std::move(root), name) {}
  Ran run(const std::vector<std::string>& args) const { return test_support::run_exe(args, env(), home.path()); }
  // A picture run of `save` (the city unless given) at the screen size.
  // `fast`: a run whose only work is a save, on the optimised program where there is one.
  Ran picture(const std::string& png, const char* res, const std::vector<std::string>& more,
              const std::optional<fs::path>& save = std::nullopt, bool fast = false) const {
    std::vector<std::string> args = {"--save", (save ? *save : city).string(), "--png", (home / png).string(),
                                     "--mute", "--res", res};
    args.insert(args.end(), more.begin(), more.end());
    if (fast) return test_support::run_program(test_support::fast_program(), args, env(), home.path());
    return run(args);
  }
  std::string script(const std::string& name, const std::string& text) const {
    std::ofstream(home / name) << text;
    return name;
  }
};

// The organiser over the user's city (or another save) in this process, as start-up prepares
// it (the week's newspaper built), in the user's folder (whose "Saved Games" the slot list reads).
struct InProcess : test_support::OrgHere {
  InProcess(const User& u, std::int32_t w = 800, std::int32_t h = 600, const std::optional<fs::path>& save = {})
      : OrgHere(u.game, save ? *save : u.city, w, h, u.home.path()) {
    if (s) s->open_organiser();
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
