/*
 * Writes mod profiles and a city save below the test's home folder, then starts the program with
 * environment variables that point at them. A test calls profile first, and city if it needs a
 * save, then run with the same profile name; run gets its variables from env. The files on disk
 * are the state these const methods share.
 */
#pragma once
// The real program on the synthetic installation with a mods folder and
// profiles made by the test.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "formats/save/write.hpp"
#include "support/exe_run.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"
#include "synth/install.hpp"

namespace test_support {

namespace fs = std::filesystem;

// profile writes a line for each id here and looks no further, so an id in `on` that is absent
// from this list is dropped without notice.
inline const std::vector<std::string> ALL = {"bottomhud", "streetzoom", "savebackup", "minimap",
                                      "unitinfo",  "economy",    "eventlog"};

// The run's synthetic installation, a synthetic city and a mods folder.
struct Modded : test_support::NewUser {
  test_support::SuiteInstall game;
  // The expectations do not stop the test, so after a failure the returned path may name no file.
  fs::path city(std::string_view file = "street-40x32.sav") const {
    const fs::path p = home / "cities" / std::string(file);
    // The city is built once per home folder; later calls reuse the file, with any changes made to
    // it since.
    if (fs::exists(p)) return p;
    const auto* m = synth::manifest_of(file);
    EXPECT_TRUE(m) << file;
    if (!m) return p;
    auto save = synth::make_city(m->spec);
    EXPECT_TRUE(save);
    if (!save) return p;
    auto bytes = formats::save::write::save_file(*save, std::nullopt);
    EXPECT_TRUE(bytes);
    fs::create_directories(p.parent_path());
    if (bytes)
      std::ofstream(p, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    return p;
  }
  fs::path mods() const { return home / "mods"; }
  // A profile with these mods on and every other off, and extra lines.
  void profile(const std::string& name, const std::vector<std::string>& on, const std::string& more = {}) const {
    fs::create_directories(mods());
    // Opening truncates, so a second call with the same name replaces the profile.
    std::ofstream f(mods() / (name + ".profile"));
    for (const std::string& id : ALL)
      f << id << " = " << (std::find(on.begin(), on.end(), id) != on.end() ? "on" : "off") << "\n";
    // Written as given after the on/off lines; the caller supplies its line ends.
    f << more;
  }
  std::string profile_text(const std::string& name) const {
    // A file that can't be opened reads as an empty string.
    std::ifstream f(mods() / (name + ".profile"));
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::vector<std::string> env(const std::string& profile) const {
    // Qualified because this env hides the base's; an unqualified call without arguments would not
    // compile.
    auto e = NewUser::env();
    e.push_back("TOL_VANE_MODS_DIR=" + mods().string());
    // The bare name, without the extension that profile adds to the file.
    e.push_back("TOL_VANE_MODS_PROFILE=" + profile);
    e.push_back("TOLVANE_GAME_DIR=" + game.path().string());
    e.push_back(std::string("TOLVANE_XTX_KEY=") + std::string(synth::XTX_KEY_TEXT));
    e.push_back(std::string("TOLVANE_XTX_TAIL=") + std::string(synth::XTX_TAIL_TEXT));
    return e;
  }
  Ran run(const std::string& profile, const std::vector<std::string>& args) const {
    return test_support::run_exe(args, env(profile), home.path());
  }
};

}  // namespace test_support
