#pragma once
// The organiser over the full synthetic city in this process, driven button
// by button, keeping the window points of its presses so that the real
// program can be given the same clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <expected>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/loop/scripted.hpp"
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
#include "synth/cities.hpp"

namespace test_support::org_people {

namespace fs = std::filesystem;
using game::organiser::Btn;
using game::organiser::Organiser;
using game::organiser::Page;
using Point = std::pair<std::int32_t, std::int32_t>;

// A new user with the installation and the full city written into his home;
// with `extras` the city's gang 0 has a stock car and candidates too.
inline synth::CitySpec full_city(bool extras) {
  synth::CitySpec spec = synth::manifest_of("full-40x32.sav")->spec;
  spec.people_extras = extras;
  return spec;
}

struct Player : CityUser {
  explicit Player(fs::path root, bool extras = false)
      : CityUser(std::move(root), "full-40x32.sav", full_city(extras)) {}
  // A picture run at the screen size ("800" or "640") on the page.
  Ran run(const fs::path& png, const std::string& page, const char* res, const std::vector<std::string>& more) const {
    std::vector<std::string> args = {"--save", city.string(), "--png", png.string(), "--mute", "--res", res,
                                     "--organiser", page};
    args.insert(args.end(), more.begin(), more.end());
    return run_exe(args, env(), home.path());
  }
};

// The organiser as start-up prepares it, on a frame of the screen size.
struct Driver : OrgHere {
  // The presses so far, as "--click" takes them, and every press and drag
  // as play script steps.
  std::vector<Point> clicks;
  std::vector<std::string> steps;

  Driver(const Player& p, std::int32_t w, std::int32_t h) : OrgHere(p.game, p.city, w, h) {}
  // One frame as the loop makes it: the update, then the drawing.
  void draw() {
    o.scaled = game::org_art::use_640(f.width, f.height);
    o.update(*s);
    o.draw(f, *art, *s);
  }
  void on(Page p) {
    o.page = p;
    draw();
  }
  // The n-th registered button that `want` takes.
  std::optional<Btn> nth(const std::function<bool(const Btn&)>& want, std::size_t n = 0) const {
    for (const auto& h : o.buttons)
      if (want(h.btn) && n-- == 0) return h.btn;
    return std::nullopt;
  }
  // Presses and releases the button where it is drawn, then draws again;
  // false when it is not on the frame.
  bool press(const Btn& b) {
    draw();
    const std::optional<Point> p = point_of(b);
    if (!p) return false;
    o.click(*s, p->first, p->second);
    o.release(*s, p->first, p->second);
    draw();
    clicks.push_back(*p);
    steps.push_back(base::cat("click ", p->first, ",", p->second));
    return true;
  }
  // The first button of the kind, pressed.
  bool press_kind(Btn::Kind k, std::size_t n = 0) {
    draw();
    const auto b = nth([k](const Btn& x) { return x.kind == k; }, n);
    return b && press(*b);
  }
  // Drags from a frame point to another with the button held through the
  // program's drag points.
  bool drag_at(Point a, Point b) {
    draw();
    o.click(*s, a.first, a.second);
    for (const Point& q : game::loop::scripted::drag_points(a, b)) o.hold(*s, q.first, q.second);
    o.release(*s, b.first, b.second);
    draw();
    steps.push_back(base::cat("drag ", a.first, ",", a.second, ":", b.first, ",", b.second));
    return true;
  }
  std::string click_list() const {
    std::string t;
    for (const Point& p : clicks) t += (t.empty() ? "" : ";") + base::cat(p.first, ",", p.second);
    return t;
  }
  // The button lines as the play script's "print buttons" writes them.
  std::vector<std::string> buttons() const {
    std::vector<std::string> out;
    for (const std::string& l : o.button_list()) out.push_back("button " + l);
    return out;
  }
};

// The "button ..." lines of a run's standard output.
inline std::vector<std::string> printed_buttons(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind("button ", 0) == 0) lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

}  // namespace test_support::org_people
