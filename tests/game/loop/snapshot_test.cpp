// PNG snapshots of a frame: plain, and as a window of "--shown" size would
// show it, read back by independent decoders (pngcheck, Python's PIL).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "formats/game_dir.hpp"
#include "game/loop/headless.hpp"
#include "platform/display/layout.hpp"
#include "platform/png.hpp"
#include "platform/win32/display.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using game::loop::headless::ViewRect;

// A frame whose every pixel differs from its neighbours.
std::vector<std::uint32_t> test_frame(std::int32_t w, std::int32_t h) {
  std::vector<std::uint32_t> px(std::size_t(w) * std::size_t(h));
  // The factor is odd, so the low 24 bits repeat only after 2^24 pixels and each pixel of a
  // 640x480 frame has its own colour. A shifted row or swapped column therefore cannot go
  // unnoticed. The mask keeps the top byte zero.
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
  return px;
}

// Only the exit status counts; a zero means the command was found or ran through.
bool have(const char* command) { return std::system((std::string(command) + " >/dev/null 2>&1").c_str()) == 0; }

// pngcheck accepts the file and PIL decodes the pixels given (RGB, rows
// from the top).
void decodes_to(const fs::path& png, std::span<const std::uint32_t> px, std::int32_t w, std::int32_t h,
                const test_support::TempDir& dir) {
  // GTEST_SKIP returns from this helper alone. The calling test is marked as skipped but goes on
  // with its next line, so the checks after a call still run.
  if (!have("command -v pngcheck")) GTEST_SKIP() << "pngcheck is not installed";
  if (!have("/usr/bin/python3 -c 'import PIL.Image'")) GTEST_SKIP() << "python3 with PIL is not installed";
  std::vector<std::uint8_t> rgb;
  rgb.reserve(px.size() * 3);
  // Pixels are 0xRRGGBB, so the red byte is taken first to match the order of PIL's RGB bytes.
  for (std::uint32_t p : px) rgb.insert(rgb.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
  dir.write("want.rgb", rgb);
  // A failed assert ends Python with a non-zero status, which is all the caller looks at. The mode
  // check also turns down a picture with a palette or an alpha channel.
  const std::string check =
      "import sys\nfrom PIL import Image\n"
      "im = Image.open(sys.argv[1])\n"
      "assert im.size == (int(sys.argv[3]), int(sys.argv[4])) and im.mode == 'RGB', (im.size, im.mode)\n"
      "assert im.tobytes() == open(sys.argv[2], 'rb').read(), 'pixels differ'\n";
  dir.write("check.py", std::vector<std::uint8_t>(check.begin(), check.end()));
  EXPECT_EQ(std::system(("pngcheck -q '" + png.string() + "'").c_str()), 0);
  // The argument order must match the script: picture, expected bytes, width, height.
  EXPECT_EQ(std::system(("/usr/bin/python3 '" + (dir.path() / "check.py").string() + "' '" + png.string() + "' '" +
                         (dir.path() / "want.rgb").string() + "' " + std::to_string(w) + " " + std::to_string(h))
                            .c_str()),
            0);
}

// Display settings belong to the whole process, so they are saved before each test and put back by
// the destructor; otherwise a test that picks sharp scaling would change the ones after it.
struct Snapshot : ::testing::Test {
  test_support::TempDir dir;
  platform::display::Settings kept = platform::win32::display_settings();
  // Keeps a value from the developer's own environment from causing raw dumps during the tests.
  test_support::ScopedEnv dump{"QZ_DUMP_VIEW", std::nullopt};
  std::vector<std::string> lines;
  game::loop::headless::Print print = [this](std::string_view l) { lines.emplace_back(l); };
  ~Snapshot() override { platform::win32::set_display_settings(kept); }

  // Each call overwrites the same out.png but adds to "lines", so a test that counts lines over
  // several calls has to clear them itself.
  std::expected<void, std::string> snap(std::vector<std::string> extra, std::span<const std::uint32_t> px,
                                        std::int32_t w, std::int32_t h, std::optional<ViewRect> view = {}) {
    std::vector<std::string> args = {"tolvane"};
    args.insert(args.end(), extra.begin(), extra.end());
    return game::loop::headless::snapshot_png(dir.path() / "out.png", args, px, w, h, view, print);
  }
};

// Both sides must be above zero, and blanks, "+" and a capital "X" are accepted. The upper cases
// fit a limit on the area: 7680 * 4320 = 33177600 passes, while 7681x4320 and 33177601x1 are over
// it. 18446744073709551617 is 2^64 + 1, which would wrap to a harmless-looking 1 if overflow went
// unchecked.
TEST(ShownSize, WidthXHeight) {
  using P = std::optional<std::pair<std::int32_t, std::int32_t>>;
  struct Case {
    std::string_view text;
    P want;
  } cases[] = {
      {"1920x1080", P({1920, 1080})}, {"1920X1080", P({1920, 1080})}, {" 1920 x\t1080 ", P({1920, 1080})},
      {"+640x+480", P({640, 480})},   {"7680x4320", P({7680, 4320})}, {"1920", {}},
      {"0x1080", {}},                 {"1920x0", {}},                 {"x", {}},
      {"1920x1080x2", {}},            {"-1x5", {}},                   {"7681x4320", {}},
      {"33177601x1", {}},             {"18446744073709551617x1", {}}, {"+x5", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(game::loop::headless::shown_size(c.text), c.want) << c.text;
}

// Without a usable size the frame is written as it is: the view rectangle is not applied and no
// line is printed.
TEST_F(Snapshot, PlainFrameWithoutAUsableShownValue) {
  const auto px = test_frame(64, 48);
  for (const char* shown : {"", "1920", "0x0"}) {
    SCOPED_TRACE(shown);
    lines.clear();
    std::vector<std::string> extra;
    // The empty string stands for leaving the flag out, not for passing it with an empty value.
    if (*shown) extra = {"--shown", shown};
    ASSERT_TRUE(snap(extra, px, 64, 48, ViewRect{8, 8, 16, 16}));
    EXPECT_EQ(*formats::read_file(dir.path() / "out.png", formats::FileKind::picture), platform::png::encode(px, 64, 48));
    EXPECT_TRUE(lines.empty());
  }
  // One decoding is enough for the three rounds, as each file was just found equal to the same
  // encoded bytes.
  decodes_to(dir.path() / "out.png", px, 64, 48, dir);
  // The temporary file next to the target must be gone once the picture is written.
  EXPECT_FALSE(fs::exists(dir.path() / ".out.png.tolvane-part"));
}

TEST_F(Snapshot, ShownWindowSizes) {
  platform::display::Settings s;  // smooth, fitted
  // snap() takes no settings, so they reach the snapshot through the process-wide ones. The same
  // "s" is given to shown() below to work out the expected pixels.
  platform::win32::set_display_settings(s);
  const auto px = test_frame(640, 480);
  ASSERT_TRUE(snap({"--shown", "1920X1080"}, px, 640, 480));
  ASSERT_EQ(lines.size(), 1u);
  // A 4:3 frame fitted to a height of 1080 is 1080 * 4 / 3 = 1440 wide. The timings differ from
  // run to run, so only their form is matched.
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(shown 1920x1080 \(640x480 at 1440x1080, smooth\): )"
                                                    R"(\d+\.\d\d ms per new frame, \d+\.\d\d ms per unchanged frame)")))
      << lines[0];
  decodes_to(dir.path() / "out.png", platform::display::shown(px, 640, 480, 1920, 1080, s, false), 1920, 1080, dir);

  // A view rectangle that is the whole frame is no crop; one inside it is.
  lines.clear();
  s.smooth = false;
  platform::win32::set_display_settings(s);
  ASSERT_TRUE(snap({"--shown", "800x600"}, px, 640, 480, ViewRect{0, 0, 640, 480}));
  ASSERT_TRUE(snap({"--shown", "800x600"}, px, 640, 480, ViewRect{10, 20, 320, 240}));
  // 400 + 320 = 720 reaches past the frame's width of 640, so the rectangle is ignored as a whole
  // and not cut to fit.
  ASSERT_TRUE(snap({"--shown", "800x600"}, px, 640, 480, ViewRect{400, 20, 320, 240}));  // not inside: the frame
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].starts_with("shown 800x600 (640x480 at 800x600, sharp): ")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("shown 800x600 (320x240 view at 800x600, sharp): ")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("shown 800x600 (640x480 at 800x600, sharp): ")) << lines[2];
}

// These are the words that stand at the end of the brackets in the "shown" line.
TEST_F(Snapshot, ModeNames) {
  using platform::display::Sampling;
  EXPECT_EQ(game::loop::headless::sampling_name(Sampling::PixelArt), "pixel-art");
  EXPECT_EQ(game::loop::headless::sampling_name(Sampling::Linear), "linear");
  EXPECT_EQ(game::loop::headless::sampling_name(Sampling::Smooth), "smooth");
  EXPECT_EQ(game::loop::headless::sampling_name(Sampling::Sharp), "sharp");
}

TEST_F(Snapshot, RawViewDump) {
  const auto px = test_frame(640, 480);
  // Overrides the fixture's guard for the rest of this test.
  test_support::ScopedEnv to{"QZ_DUMP_VIEW", (dir.path() / "view.raw").string()};
  ASSERT_TRUE(snap({"--shown", "640x480"}, px, 640, 480));
  auto raw = formats::read_file(dir.path() / "view.raw", formats::FileKind::picture);
  ASSERT_TRUE(raw);
  // The dump is two little-endian 32-bit numbers, width and height, followed by four bytes a pixel
  // with no padding between rows.
  ASSERT_EQ(raw->size(), 8u + 640u * 480u * 4u);
  EXPECT_EQ(base::le32(*raw, 0), 640u);
  EXPECT_EQ(base::le32(*raw, 4), 480u);
  // Pixel 641 is row 1, column 1 of a frame 640 wide, so a wrong row length would be caught here.
  EXPECT_EQ(base::le32(*raw, 8 + 4 * 641), px[641]);

  ASSERT_TRUE(snap({"--shown", "640x480"}, px, 640, 480, ViewRect{1, 2, 3, 4}));  // the view alone
  raw = formats::read_file(dir.path() / "view.raw", formats::FileKind::picture);
  ASSERT_EQ(raw->size(), 8u + 3u * 4u * 4u);
  // Index 4 in a view 3 wide is row 1, column 1. The view starts at column 1, row 2 of the frame,
  // which makes it frame row 3, column 2.
  EXPECT_EQ(base::le32(*raw, 8 + 4 * 4), px[3 * 640 + 2]);  // row 1, column 1 of the view

  // The directory "no" does not exist, so the dump cannot be opened.
  test_support::ScopedEnv nowhere{"QZ_DUMP_VIEW", (dir.path() / "no" / "view.raw").string()};
  EXPECT_TRUE(snap({"--shown", "64x48"}, px, 640, 480));  // a dump that cannot be written is left out
}

// Calls snapshot_png directly because snap() always writes to a directory that exists. The error
// is the full path followed by the system's message, and the missing directory is not created on
// the way.
TEST_F(Snapshot, AFailedWriteNamesThePath) {
  const auto px = test_frame(4, 4);
  const fs::path target = dir.path() / "missing" / "out.png";
  auto r = game::loop::headless::snapshot_png(target, std::vector<std::string>{"tolvane"}, px, 4, 4, {}, print);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), target.string() + ": No such file or directory");
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

}  // namespace
