// The organiser's diplomacy box, drawn in this process over the full city
// through the calls the host makes when a week's box closes, against the
// committed picture (tests/data/organiser). TOLVANE_REMAKE_GOLDEN=1 writes
// it anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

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
#include "platform/png.hpp"
#include "support/golden.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"
#include "synth/install.hpp"

namespace {

namespace fs = std::filesystem;
using game::organiser::Btn;
using game::organiser::Organiser;
using game::organiser::Page;

using OrganiserBoxPicture = test_support::InstallSuite<struct OrganiserBoxPictureTag>;

// The organiser over the full city in this process, as start-up prepares it.
struct InProcess {
  test_support::TempDir home;
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  game::shell::crt::StateGuard crt;
  formats::GameDir dir;
  std::optional<game::gfx::Art> art;
  std::optional<game::session::Session> s;
  game::gfx::Frame f{800, 600};

  explicit InProcess(const fs::path& root, const std::string& name) : dir(formats::GameDir::from_root(root)) {
    const fs::path city = home / name;
    const auto* m = synth::manifest_of(name);
    EXPECT_TRUE(m);
    if (!m) return;
    auto made = synth::make_city(m->spec);
    EXPECT_TRUE(made);
    if (!made) return;
    auto bytes = formats::save::write::save_file(*made, synth::city_ext(m->spec));
    EXPECT_TRUE(bytes);
    if (!bytes) return;
    std::ofstream(city, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    auto a = game::gfx::Art::load(dir);
    auto l = game::session::Session::load(dir, city.string());
    EXPECT_TRUE(a) << (a ? "" : a.error());
    EXPECT_TRUE(l) << (l ? "" : l.error());
    if (!a || !l) return;
    art.emplace(std::move(*a));
    s.emplace(std::move(*l));
    game::org_art::init(dir);
    game::shell::names::init(dir);
    game::ui::portrait::init(dir);
  }
  // The process-wide art and records are filled once: an earlier test of
  // this process may have filled them from another installation.
  bool shared_holders() const {
    std::error_code ec;
    const auto held = game::org_art::game_dir();
    return held && !fs::equivalent(held->root, dir.root, ec);
  }
  void draw(Organiser& o) {
    game::org_art::select(f.width, f.height);
    o.draw(f, *art, *s);
  }
  void check(const std::string& name) const {
    const fs::path png = home / (name + ".png");
    const auto bytes = platform::png::encode(f.pixels, static_cast<std::uint32_t>(f.width),
                                             static_cast<std::uint32_t>(f.height));
    std::ofstream(png, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    test_support::golden::check(png, test_support::golden::area("organiser"), name, home.path());
  }
};

// The week's diplomacy report opens the organiser as the end of a week does
// once its box is closed: on its first page with the report's box.
TEST_F(OrganiserBoxPicture, DiplomacyReport) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  InProcess in(dir_->path(), "full-40x32.sav");
  ASSERT_TRUE(in.s && in.art);
  if (in.shared_holders()) GTEST_SKIP() << "the organiser's holders were filled by an earlier test";
  ASSERT_TRUE(game::org_art::get()) << "the organiser's art did not load";
  Organiser o = Organiser::open();
  o.diplomacy_box(*in.s);
  ASSERT_EQ(o.boxes.size(), 1u);
  in.draw(o);
  in.draw(o);
  in.check("diplomacy_box");
}

}  // namespace
