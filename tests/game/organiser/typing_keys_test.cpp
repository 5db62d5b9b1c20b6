// Through the real program: once the clipboard's typed search holds the
// keyboard, a hot key sent with --keys is the search's, not the organiser's.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/save/write.hpp"
#include "support/exe_run.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

using TypingKeys = test_support::InstallSuite<struct TypingKeysTag>;

// Writes one generated city and a script into its own home; every after() call then starts the
// program afresh on that same save, so two results can differ only through the keys sent.
struct Player : test_support::NewUser {
  fs::path game;
  fs::path city = home / "street-40x32.sav";
  explicit Player(fs::path root) : game(std::move(root)) {
    const auto* m = synth::manifest_of("street-40x32.sav");
    EXPECT_TRUE(m);
    // An EXPECT records the failure but runs on, and a gtest ASSERT cannot be used in a
    // constructor, so these returns keep a null or failed result from being dereferenced.
    if (!m) return;
    auto made = synth::make_city(m->spec);
    EXPECT_TRUE(made);
    if (!made) return;
    auto bytes = formats::save::write::save_file(*made, synth::city_ext(m->spec));
    EXPECT_TRUE(bytes);
    if (bytes)
      std::ofstream(city, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    std::ofstream(home / "buttons.txt") << "print buttons\n";
  }
  std::vector<std::string> env() const {
    // The qualified call reaches the base's version; a plain env() here would call itself without
    // end.
    auto e = NewUser::env();
    e.push_back("TOLVANE_GAME_DIR=" + game.string());
    e.push_back(std::string("TOLVANE_XTX_KEY=") + std::string(synth::XTX_KEY_TEXT));
    e.push_back(std::string("TOLVANE_XTX_TAIL=") + std::string(synth::XTX_TAIL_TEXT));
    return e;
  }
  // The organiser's buttons after the keys, with the page it ends on.
  std::vector<std::string> after(const std::string& keys) const {
    std::vector<std::string> args = {"--save",     city.string(), "--png",   (home / "k.png").string(),
                                     "--mute",     "--no-video",  "--organiser", "lieutenants",
                                     "--script",   "buttons.txt"};
    // Empty keys leave the option out altogether, which gives the baseline run.
    if (!keys.empty()) args.insert(args.end(), {"--keys", keys});
    const Ran r = test_support::run_exe(args, env(), home.path());
    EXPECT_EQ(r.status, 0) << keys << ": " << r.err;
    std::vector<std::string> out;
    std::istringstream lines(r.out);
    // Other output is dropped so that it cannot make two runs look different.
    for (std::string l; std::getline(lines, l);)
      if (l.starts_with("button") || l.starts_with("organiser page ")) out.push_back(l);
    return out;
  }
};

TEST_F(TypingKeys, AHotKeyTypedIntoTheClipboardSearchLeavesThePage) {
  Player u(dir_->path());
  const std::vector<std::string> plain = u.after(""), vehicles = u.after("0x56"), clip = u.after("0x43"),
                                 typed = u.after("0x43,0x56");
  // Empty listings would all compare equal and end in the skip below instead of a failure.
  ASSERT_FALSE(plain.empty());
  // If either key alone changes nothing, the comparisons below would prove nothing.
  if (vehicles == plain || clip == plain)
    GTEST_SKIP() << "V or C does nothing on this city's lieutenants page";
  EXPECT_EQ(typed, clip);  // V went to the search
  // Catches the case where both keys lead to the same listing, which the equality alone would
  // accept.
  EXPECT_NE(typed, vehicles);
}

}  // namespace
