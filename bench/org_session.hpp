#pragma once
// The organiser over a synthetic city of a fresh synthetic installation, as
// start-up prepares it: the art, the organiser's art and records, the names
// and the faces loaded from the installation, the city loaded as a save.
// A step that fails stops the benchmark program with its message.
#include <cstdio>
#include <cstdlib>
#include <expected>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "formats/game_dir.hpp"
#include "formats/save/write.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "game/ui/portrait.hpp"
#include "support/scoped.hpp"
#include "synth/cities.hpp"
#include "synth/install.hpp"

namespace bench {

[[noreturn]] inline void stop(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// The city's save file written into `folder`; its path.
inline std::filesystem::path write_city(const std::filesystem::path& folder, std::string_view file) {
  const auto* m = synth::manifest_of(file);
  if (!m) stop(std::string("no synthetic city ") + std::string(file));
  auto city = synth::make_city(m->spec);
  if (!city) stop(city.error().display());
  auto bytes = formats::save::write::save_file(*city, synth::city_ext(m->spec));
  if (!bytes) stop(std::string(file) + ": the save does not write");
  const std::filesystem::path path = folder / file;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
  return path;
}

struct OrgSession {
  test_support::TempDir home;
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  formats::GameDir dir;
  std::filesystem::path city;
  std::optional<game::gfx::Art> art;
  std::optional<game::session::Session> s;
  game::organiser::Organiser o = game::organiser::Organiser::make();
  game::gfx::Frame f{800, 600};

  explicit OrgSession(std::string_view file = "full-40x32.sav") {
    if (auto made = synth::build(home.path() / "game"); !made) stop(made.error());
    dir = formats::GameDir::from_root(home.path() / "game");
    city = write_city(home.path(), file);
    auto a = game::gfx::Art::load(dir);
    if (!a) stop(a.error());
    art = std::move(*a);
    auto loaded = game::session::Session::load(dir, city.string());
    if (!loaded) stop(loaded.error());
    s = std::move(*loaded);
    game::org_art::init(dir);
    game::shell::names::init(dir);
    game::ui::portrait::init(dir);
    if (!game::org_art::get(false)) stop("the organiser's art did not load");
  }
  // The whole organiser frame, as the loop draws it.
  void draw() {
    o.scaled = game::org_art::use_640(f.width, f.height);
    o.settle(*s);
    o.draw(f, *art, *s);
  }
};

}  // namespace bench
