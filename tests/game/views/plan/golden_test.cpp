// The city plan and the rooftop view of the synthetic cities against the
// committed pictures (tests/data/plan, tests/data/rooftop), pixel for pixel,
// through the program's picture mode: once per overlay, with the markers,
// the inspection panel and an area, on the eight-gang city too.
// TOLVANE_REMAKE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "formats/save/write.hpp"
#include "support/exe_run.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

bool have_pil() { return std::system("/usr/bin/python3 -c 'import PIL.Image' > /dev/null 2>&1") == 0; }
bool remaking() { return std::getenv("TOLVANE_REMAKE_GOLDEN") != nullptr; }
fs::path golden(const char* area) { return fs::path(TOLVANE_SOURCE_DIR) / "tests/data" / area; }

std::string compare(const fs::path& a, const fs::path& b, const fs::path& scratch) {
  const fs::path script = scratch / "compare.py";
  std::ofstream(script) << "import sys\nfrom PIL import Image\n"
                           "a, b = (Image.open(p).convert('RGB') for p in sys.argv[1:3])\n"
                           "if a.size != b.size: print('size', a.size, b.size); sys.exit(1)\n"
                           "pa, pb = a.load(), b.load()\n"
                           "bad = [(x, y) for y in range(a.size[1]) for x in range(a.size[0]) if pa[x, y] != pb[x, y]]\n"
                           "if bad: print(len(bad), 'pixels differ, first at', bad[0], pa[bad[0]], pb[bad[0]]); sys.exit(1)\n";
  const fs::path out = scratch / "compare.txt";
  const int rc = std::system(("/usr/bin/python3 '" + script.string() + "' '" + a.string() + "' '" + b.string() +
                              "' > '" + out.string() + "' 2>&1")
                                 .c_str());
  if (rc == 0) return {};
  std::ifstream f(out);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

bool remake(const fs::path& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2], optimize=True)\" '" +
      from.string() + "' '" + to.string() + "'";
  return std::system(cmd.c_str()) == 0;
}

void check(const fs::path& png, const char* area, const std::string& name, const fs::path& scratch) {
  const fs::path want = golden(area) / (name + ".png");
  if (remaking()) {
    EXPECT_TRUE(remake(png, want)) << name;
    return;
  }
  ASSERT_TRUE(fs::exists(want)) << want << " is missing; remake the pictures (see the README)";
  EXPECT_EQ(compare(png, want, scratch), "") << name;
}

struct Cities : test_support::WithGame {
  fs::path city(std::string_view file) const {
    const fs::path p = home / "cities" / std::string(file);
    if (fs::exists(p)) return p;
    const auto* m = synth::manifest_of(file);
    EXPECT_TRUE(m) << file;
    auto save = synth::make_city(m->spec);
    auto bytes = formats::save::write::save_file(*save, std::nullopt);
    EXPECT_TRUE(bytes);
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    return p;
  }
  Ran run(const std::vector<std::string>& args) const { return test_support::run_exe(args, env(), home.path()); }
};

TEST(PlanPictures, PictureModeOfTheSyntheticCities) {
  if (!have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Cities c;
  struct Case {
    const char* area;
    const char* name;
    const char* city;
    std::vector<std::string> args;
  };
  const std::vector<std::string> roof = {"--in-rooftop", "--roof-at", "60,50"};
  auto with = [](std::vector<std::string> a, std::initializer_list<std::string> b) {
    a.insert(a.end(), b);
    return a;
  };
  const Case cases[] = {
      {"plan", "plan_full_40x32", "full-40x32.sav", {"--at", "400,300"}},
      {"plan", "plan_land", "full-40x32.sav", {"--at", "400,300", "--overlay", "land"}},
      {"plan", "plan_territory", "full-40x32.sav", {"--at", "400,300", "--overlay", "territory"}},
      {"plan", "plan_security", "full-40x32.sav", {"--at", "400,300", "--overlay", "security"}},
      {"plan", "plan_hostility", "full-40x32.sav", {"--at", "400,300", "--overlay", "hostility"}},
      {"plan", "plan_crime", "full-40x32.sav", {"--at", "400,300", "--overlay", "crime"}},
      {"plan", "plan_lieutenant", "full-40x32.sav", {"--at", "400,300", "--overlay", "lieutenant", "--lieutenant", "1"}},
      {"plan", "plan_controlled", "full-40x32.sav", {"--at", "400,300", "--overlay", "controlled"}},
      {"plan", "plan_types", "full-40x32.sav", {"--at", "400,300", "--overlay", "types", "--biz-type", "1"}},
      {"plan", "plan_events", "full-40x32.sav", {"--at", "400,300", "--overlay", "events"}},
      {"plan", "plan_markers_info", "full-40x32.sav", {"--at", "400,300", "--people", "--debug-info", "--click", "500,400"}},
      {"plan", "plan_full_80x64", "full-80x64.sav", {"--at", "900,700", "--overlay", "territory", "--people"}},
      {"rooftop", "roof_full_40x32", "full-40x32.sav", roof},
      {"rooftop", "roof_lieutenant_area", "full-40x32.sav",
       with(roof, {"--overlay", "lieutenant", "--lieutenant", "1", "--drag", "300,300:500,420"})},
      {"rooftop", "roof_full_80x64", "full-80x64.sav", with(roof, {"--overlay", "territory"})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const fs::path png = c.home / (std::string(k.name) + ".png");
    std::vector<std::string> args = {"--save", c.city(k.city).string(), "--ticks", "600", "--png", png.string()};
    args.insert(args.end(), k.args.begin(), k.args.end());
    const Ran r = c.run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    check(png, k.area, k.name, c.home.path());
  }
}

}  // namespace
