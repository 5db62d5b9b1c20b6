#include "formats/tables/exe.hpp"

#include <gtest/gtest.h>

#include "formats/tables/exe_news.hpp"
#include "support/synth_install.hpp"
#include "synth/game_texts.hpp"
#include "synth/pe.hpp"

namespace {

namespace exe = formats::tables::exe;
using exe::ExeTexts;
using formats::tables::exe_news::format_with;

// Two sections: 0x401000.. (raw 0x100 bytes at 0x400) and 0x402000.. (raw 0x100 at 0x600).
synth::PeImage small() {
  return synth::PeImage::make(0x800, {{"a", 0x1000, 0x100, 0x400}, {"b", 0x2000, 0x100, 0x600}});
}

TEST(ExeTextAt, AcceptanceRules) {
  auto img = small();
  auto at = [&](std::string_view bytes, std::size_t limit = 96) {
    auto copy = img;
    std::vector<std::uint8_t> b(bytes.begin(), bytes.end());
    EXPECT_TRUE(copy.put(0x402000, b));
    return exe::text_at(copy.bytes, 0x402000, limit);
  };
  using namespace std::string_literals;
  EXPECT_EQ(at("Hello\0"s), "Hello");
  EXPECT_EQ(at("two\nlines \x01 mark\0"s), "two\nlines \x01 mark");
  EXPECT_EQ(at(std::string(95, 'x') + '\0'), std::string(95, 'x'));
  EXPECT_EQ(at(std::string(96, 'x') + '\0'), std::nullopt);
  EXPECT_EQ(at("\0"s), std::nullopt);
  EXPECT_EQ(at("a\tb\0"s), std::nullopt);
  EXPECT_EQ(at("a\x7F\0"s), std::nullopt);
  EXPECT_EQ(at("a\xE9\0"s), std::nullopt);
  EXPECT_EQ(at("ok\0"s, 0), std::nullopt);
  EXPECT_EQ(at("ok\0"s, 3), "ok");
  EXPECT_EQ(at("ok\0"s, 2), std::nullopt);
  // Running into the end of the image without a zero byte.
  auto end = img;
  std::fill(end.bytes.begin() + 0x600, end.bytes.end(), 'z');
  EXPECT_EQ(exe::text_at(end.bytes, 0x402000, 1000), std::nullopt);
}

TEST(ExeTextAt, AddressMapping) {
  auto img = small();
  img.put_text(0x4010FE, "A");
  img.put_text(0x4020F0, "B");
  EXPECT_EQ(exe::text_at(img.bytes, 0x4010FE, 96), "A");
  EXPECT_EQ(exe::text_at(img.bytes, 0x401100, 96), std::nullopt);  // past the raw size
  EXPECT_EQ(exe::text_at(img.bytes, 0x400FFF, 96), std::nullopt);
  EXPECT_EQ(exe::text_at(img.bytes, 0x4020F0, 96), "B");

  // bytes_at needs the whole run inside one section; a run crossing the end
  // of the first section's raw data goes on to the next section.
  auto over = synth::PeImage::make(0x800, {{"a", 0x1000, 0x100, 0x400}, {"b", 0x1000, 0x200, 0x600}});
  over.bytes[0x400 + 0xF0] = 1;
  over.bytes[0x600 + 0xF0] = 2;
  auto b = exe::bytes_at(over.bytes, 0x4010F0, 64);
  ASSERT_TRUE(b);
  EXPECT_EQ((*b)[0], 2);
  EXPECT_EQ(exe::bytes_at(over.bytes, 0x4010F0, 16).value()[0], 1);
  EXPECT_EQ(exe::bytes_at(img.bytes, 0x4020F0, 64), std::nullopt);

  // A section whose raw data lies past the end of the file.
  auto cut = synth::PeImage::make(0x300, {{"a", 0x1000, 0x100, 0x400}});
  EXPECT_EQ(exe::bytes_at(cut.bytes, 0x401000, 4), std::nullopt);
  EXPECT_EQ(exe::text_at(cut.bytes, 0x401000, 4), std::nullopt);

  // Damaged headers: no sections, header table past the end, short image.
  auto none = synth::PeImage::make(0x800, {});
  EXPECT_EQ(exe::text_at(none.bytes, 0x401000, 96), std::nullopt);
  auto far = small();
  far.bytes[0x80 + 20] = 0xFF;
  far.bytes[0x80 + 21] = 0xFF;
  EXPECT_EQ(exe::text_at(far.bytes, 0x402000, 96), std::nullopt);
  std::vector<std::uint8_t> tiny(63, 0);
  EXPECT_EQ(exe::text_at(tiny, 0, 96), std::nullopt);
}

TEST(ExeTexts, DefaultsShape) {
  auto d = ExeTexts::defaults();
  EXPECT_EQ(d.nobody_running, "Nobody is running this place yet.");
  EXPECT_EQ(d.leader_nickname, "Boss");
  EXPECT_EQ(d.business_bankrupt, d.special_bankrupt);
  ASSERT_EQ(d.goal_names.size(), 57u);
  EXPECT_EQ(d.goal_names[56], "Goal 56");
  ASSERT_EQ(d.templates.size(), 216u);
  EXPECT_EQ(d.templates[36], "Federal agents shut an illegal business  %s. Someone was taken in");
  EXPECT_EQ(d.templates[171], "Gain:\x01\x01\x01\x01\x01%s\n");
  EXPECT_EQ(d.templates[56], "CITY HALL PLEDGES TO CLEAR OUT \"UNWANTED ELEMENTS\"");
  EXPECT_EQ(d.order_fight, (std::array<std::uint8_t, 64>{}));
}

TEST(ExeTexts, ReadsEveryTextOrItsDefault) {
  test_support::SynthInstall s;
  auto t = ExeTexts::read(s.game);
  auto named = synth::exe_named_cases();
  for (std::size_t i = 0; i < named.size(); ++i) EXPECT_EQ(t.named(i), named[i].expected) << "named " << i;
  auto goals = synth::exe_goal_cases();
  for (std::size_t i = 0; i < goals.size(); ++i) EXPECT_EQ(t.goal_names[i], goals[i].expected) << "goal " << i;
  auto tmpl = synth::exe_template_cases();
  for (std::size_t i = 0; i < tmpl.size(); ++i) EXPECT_EQ(t.templates[i], tmpl[i].expected) << "template " << i;
  EXPECT_EQ(t.order_fight, synth::exe_order_fight());
  EXPECT_NE(t, ExeTexts::defaults());

  // No executable: the defaults.
  EXPECT_EQ(ExeTexts::read(formats::GameDir{s.dir.path(), std::nullopt}), ExeTexts::defaults());
}

// The running game's texts each read back whole: none runs into the next
// one or lies outside the executable's sections.
TEST(ExeTexts, GameTextsReadBackWhole) {
  test_support::SynthInstall s;
  const auto image = s.game.read_executable();
  ASSERT_TRUE(image);
  for (const auto& [va, text] : synth::game_texts::texts())
    EXPECT_EQ(exe::text_at(*image, va, 200), text) << std::hex << va;
}

TEST(ExeTexts, TemplatesNeedTheSameDirectives) {
  test_support::TempDir t;
  auto img = synth::PeImage::standard();
  const auto& rows = exe::template_table();
  img.put_text(rows[58].va, "%s leads %s by %i");        // s, s, i: refused
  img.put_text(rows[57].va, "%s ties %s");               // s, s: taken
  img.put_text(rows[105].va, "CITY %s %i%%");            // s, i, %: taken
  img.put_text(exe::goal_vas()[3], "Raid | ");
  img.put_text(exe::goal_vas()[4], "Raid |");
  t.write("game.exe", img.bytes);
  auto texts = ExeTexts::read(formats::GameDir{t.path(), t / "game.exe"});
  EXPECT_EQ(texts.templates[58], ExeTexts::defaults().templates[58]);
  EXPECT_EQ(texts.templates[57], "%s ties %s");
  EXPECT_EQ(texts.templates[105], "CITY %s %i%%");
  EXPECT_EQ(texts.goal_names[3], "Raid");
  EXPECT_EQ(texts.goal_names[4], "Goal 4");
  EXPECT_EQ(texts.fmt(57, std::vector<std::string>{"Ann", "Bo"}), "Ann ties Bo");
}

TEST(ExeNews, DirectivesAndFormatting) {
  using formats::tables::exe_news::directives;
  EXPECT_EQ(directives("%s is %i points up on %s in a poll"), (std::vector<char>{'s', 'i', 's'}));
  EXPECT_EQ(directives("100%% sure %"), (std::vector<char>{'%'}));
  EXPECT_EQ(directives("%%s"), (std::vector<char>{'%'}));

  std::vector<std::string> one = {"ONE"};
  EXPECT_EQ(format_with("%s and %s", one), "ONE and ");
  EXPECT_EQ(format_with("%i%% of %d", std::vector<std::string>{"5", "x"}), "5% of x");
  EXPECT_EQ(format_with("%x %5d %s %", one), "%x %5d ONE %");
  EXPECT_EQ(format_with("no args %s%s", {}), "no args ");
  // An argument holding directives is copied, never expanded.
  EXPECT_EQ(format_with("%s!", std::vector<std::string>{"%s%n"}), "%s%n!");
}

TEST(ExeTexts, ProcessWideHolderKeepsTheFirstFill) {
  // With the installation given only on the command line, install() runs
  // before the loader: it takes what the registered installation (none),
  // the environment and the configuration give, and keeps it.
  test_support::SynthInstall s;
  test_support::NoSources none;
  const ExeTexts& first = ExeTexts::install();
  EXPECT_EQ(first, ExeTexts::defaults());
  auto loaded = ExeTexts::load(s.game);
  EXPECT_NE(loaded, ExeTexts::defaults());
  EXPECT_EQ(&ExeTexts::install(), &first);
  EXPECT_EQ(ExeTexts::install(), ExeTexts::defaults());
}

}  // namespace
