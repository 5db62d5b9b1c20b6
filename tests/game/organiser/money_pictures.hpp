#pragma once
// The money pages' picture runs: the staff city in a new user's home,
// click-script presses checked against the button list, and a script run
// whose png steps are compared with tests/data/organiser/money.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/saved_city.hpp"
#include "synth/cities.hpp"

namespace money_pictures {

namespace fs = std::filesystem;

// One synthetic city saved into a new user's home beside the installation.
struct City : test_support::SavedCity {
  explicit City(const std::string& name) : SavedCity(name) {}
  // A play script written into the home, for --script.
  std::string script(const std::string& name, const std::string& text) const {
    const fs::path p = home / name;
    std::ofstream(p) << text;
    return p.string();
  }
};

inline void expect_drawn(const test_support::Ran& r) {
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
}

// A press in a play script: the point, and the button list's line that
// must hold it just before (so that a moved button fails here, not in the
// picture).
struct Press {
  const char* point;
  const char* line;
};
inline std::string press(const Press& p) {
  return std::string("print buttons\nexpect button ") + p.point + " " + p.line + "\nclick " + p.point + "\n";
}

// Runs a script of the staff city at one size whose png steps write the
// named pictures, then checks each against tests/data/organiser/money;
// with `law_extras`, on the staff city with the lawyer page's extras.
inline void staff_script(const std::string& body, const char* res, const std::vector<std::string>& names,
                         bool law_extras = false) {
  City c("staff-40x32.sav");
  if (law_extras) {
    synth::CitySpec spec = synth::manifest_of("staff-40x32.sav")->spec;
    spec.law_extras = true;
    test_support::write_city(c.save, spec, test_support::CityExt::None);
  }
  const fs::path png = c.home / "last.png";
  const test_support::Ran r = c.picture(png, "lieutenants", res, {"--script", c.script("steps.txt", body)});
  expect_drawn(r);
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(fs::exists(c.home / (n + ".png"))) << r.out << r.err;
    test_support::golden::check(c.home / (n + ".png"), test_support::golden::area("organiser/money"), n,
                                c.home.path());
  }
}

}  // namespace money_pictures

#define NEED_PIL() \
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed"
