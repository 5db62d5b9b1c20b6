/*
 * Checks how the accountant page's records are read from an executable image, how staff values are
 * derived from a world, and what the page's windows draw from both. The loading tests read one
 * shared image, or that image with a single hole, and expect a complete table or none. The world
 * tests set flags, links and tax history and check the values computed from them. The window tests
 * load the table, draw into an 800 x 600 frame, then compare pixels with the colours the records
 * prescribe and check which buttons the drawing added.
 */
#include "game/organiser/money/accountant_records.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/bytes.hpp"
#include "base/text.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "game/gfx/art.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/inks_fx.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/week/access.hpp"
#include "game/views/plan/plan_fx.hpp"
#include "game/organiser/face_fx.hpp"
#include "game/organiser/money/staff_fx.hpp"
#include "support/org_exe.hpp"

namespace game::organiser::money {
namespace {

namespace so = synth::org_records;
namespace person = formats::save::objects::person;
using plan_fx::Class;
using plan_fx::ObjId;

// Built on the first call and shared by the tests as const; a test that needs a damaged image
// takes the separate one that with_hole returns.
const synth::PeImage& image() {
  static const synth::PeImage img = test_support::org_exe();
  return img;
}

TEST(AccPage, LoadsTheWrittenRecords) {
  std::vector<org_rec::walk::Lister::Entry> seen;
  const auto p = AccPage::load(image().bytes, &seen);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->buttons.size(), 7u);
  ASSERT_EQ(p->tax_rows.size(), 8u);
  ASSERT_EQ(p->fin_labels.size(), 19u);
  ASSERT_EQ(p->fin_values.size(), 17u);
  ASSERT_EQ(p->audit_captions.size(), 3u);
  // The tooltip number of a page button is its record's word at +12.
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(p->buttons[i].tip, p->buttons[i].btn.r800.tip) << i;
  EXPECT_EQ(p->buttons[6].btn.r800.x, so::value({0x7AAFCA, so::Kind::Btn, true}, false).x);
  EXPECT_EQ(p->tax_heading.caption, so::label(ACC_A + 680));
  // Tax labels lie 24 bytes apart, so row 7 is at 0x7ADA40 + 168 = 0x7ADAE8.
  EXPECT_EQ(p->tax_rows[7].label.caption, so::label(0x7ADA40 + 24 * 7));
  EXPECT_EQ(p->fin_labels[0].caption, so::label(ACC_B + 292));
  EXPECT_EQ(p->fin_labels[18].caption, so::label(ACC_B + 688));
  EXPECT_EQ(p->fin_values[16].r800.x, so::value({ACC_B + 668, so::Kind::Text, true}, false).x);
  const auto rect = [](std::array<std::int16_t, 4> r) { return std::array<std::int32_t, 4>{r[0], r[1], r[2], r[3]}; };
  EXPECT_EQ(p->map800, rect(so::ACC_MAP_800_RECT));
  EXPECT_EQ(p->map640, rect(so::ACC_MAP_640_RECT));
  EXPECT_EQ(p->map_tools.l800.size(), 3u);
  EXPECT_EQ(p->map_overlays.l800.size(), 10u);
  // Map tools' and overlays' numbers are the groups' own words; the expand
  // button's its record's.
  EXPECT_EQ(p->tips[2], p->map_tools.h800.tip);
  EXPECT_EQ(p->tips[3], p->map_overlays.h800.tip);
  EXPECT_EQ(p->tips[4], p->map_expand.r800.tip);
  EXPECT_EQ(p->tips[5], p->fin_close.r800.tip);
  // The sum is 110. A record added to or removed from the page changes it, and the missing-record
  // test below takes its addresses from the same list.
  EXPECT_EQ(seen.size(), 7u + 16 + 1 + 1 + 2 + 1 + 1 + 3 + 4 + 3 + 4 + 2 + 3 + 4 + 1 + 8 + 19 + 17 + 3 + 10);
}

TEST(AccPage, AnyMissingRecordMakesTheTableAbsent) {
  std::vector<org_rec::walk::Lister::Entry> seen;
  ASSERT_TRUE(AccPage::load(image().bytes, &seen));
  std::vector<std::uint32_t> holes;
  for (const auto& e : seen) holes.push_back(e.va);
  // The walk lists one record of each pair. The other lies 19696 bytes lower and has to be present
  // too, so it gets a hole of its own.
  for (const auto& e : seen) holes.push_back(e.va - 19696);  // the twins
  // The map rectangles, the tooltip words and a caption's text.
  for (std::uint32_t va : {0x7AC7F0u - 5, 0x7A7B00u - 5, 0x7AD944u - 9, 0x7AE0B0u - 9}) holes.push_back(va);
  // Each pass starts again from the whole image, so exactly one hole is responsible for the failed
  // load; the trace prints its address in hex.
  for (std::uint32_t va : holes) {
    SCOPED_TRACE(testing::Message() << std::hex << va);
    EXPECT_FALSE(AccPage::load(test_support::with_hole(image(), va).bytes));
  }
}

// An image with one labelled record at 0x7AA000 whose pointer names `at`,
// holding `text`; its section ends at 0x7AB000.
synth::PeImage captioned(std::uint32_t at, const std::vector<std::uint8_t>& text) {
  // With the usual image base of 0x400000, the section offset 0x3AA000 gives the address 0x7AA000.
  synth::PeImage img = synth::PeImage::make(0x4000, {{".rdata", 0x3AA000, 0x1000, 0x1000}});
  std::vector<std::uint8_t> ptr(4);
  base::store_u32(ptr, 0, at);
  EXPECT_TRUE(img.put(0x7AA000 + 20, ptr));
  // Without text nothing is stored, which lets a caller name an address outside the section, where
  // put would have nowhere to write.
  if (!text.empty()) {
    EXPECT_TRUE(img.put(at, text));
  }
  return img;
}

// The forty bytes include the terminator: 39 characters and a NUL pass, 40 characters without one
// give no label. A section that ends sooner is no obstacle as long as the NUL comes before its
// end, as with ABC at 0x7AAFFC.
TEST(AccPageLabel, ReadsUpToTheNulWithinFortyBytesAndTheSection) {
  std::vector<std::uint8_t> t39(39, 'x');
  t39.push_back(0);
  EXPECT_EQ(label(captioned(0x7AA100, t39).bytes, 0x7AA000), std::string(39, 'x'));
  const std::vector<std::uint8_t> t40(40, 'y');
  EXPECT_FALSE(label(captioned(0x7AA100, t40).bytes, 0x7AA000));
  // A short caption in the section's last bytes.
  EXPECT_EQ(label(captioned(0x7AAFFC, {'A', 'B', 'C', 0}).bytes, 0x7AA000), "ABC");
  // Invalid bytes become the replacement character.
  EXPECT_EQ(label(captioned(0x7AA100, {'A', 0xFF, 0}).bytes, 0x7AA000), "A\xEF\xBF\xBD");
  // A pointer outside every section, or no record at all.
  EXPECT_FALSE(label(captioned(0x7AA100, {0}).bytes, 0x7AB000 - 22));
  // Here the pointer itself can be read, but the address it holds is in no section.
  EXPECT_FALSE(label(captioned(0x7C0000, {}).bytes, 0x7AA000));
  // Only one byte of the section is left at 0x7AAFFF, so a two-byte read gives nothing; the next
  // check fixes the low byte first.
  EXPECT_FALSE(u16_at(captioned(0x7AA100, {}).bytes, 0x7AAFFF));
  EXPECT_EQ(u16_at(captioned(0x7AA100, {0x34, 0x12}).bytes, 0x7AA100), 0x1234);
}

TEST(AccHelpers, RankOfTime) {
  // The cases fit 64t / 60000 held between 1 and 12, with 0 only for time 0. For example 64 *
  // 11250 = 720000 gives 12, while 64 * 11249 = 719936 still gives 11.
  const std::vector<std::pair<std::int32_t, std::uint8_t>> cases = {
      {0, 0}, {1, 1}, {11249, 11}, {11250, 12}, {12000, 12}, {100000, 12}, {5000, 5},
      // 64t wraps to 0, and to a large product for negative times.
      {67108864, 1}, {-1, 12}};
  for (auto [t, want] : cases) EXPECT_EQ(rank_of_time(t), want) << t;
}

struct AccWorld : ::testing::Test, staff_fx::World {};

TEST_F(AccWorld, AccountantIsTheFirstOfTheList) {
  EXPECT_FALSE(accountant(w));
  const ObjId a = add(Class::Accountant, "t1a");
  add(Class::Accountant, "t1a");
  EXPECT_EQ(accountant(w), a);
}

TEST_F(AccWorld, HeldStaffByEitherBit) {
  const ObjId a = add(Class::Accountant, "t1a");
  const ObjId lt = add(Class::Lieutenant, "t1f_a");
  EXPECT_FALSE(acc_out(w, a));
  hood(a).flags = 0x80;
  hood(lt).flags = 0x80000;
  EXPECT_TRUE(acc_out(w, a));
  EXPECT_TRUE(acc_out(w, lt));
  // 0x7FF7F sets bits 0 to 18 except bit 7, so neither 0x80 nor 0x80000 is present and the other
  // bits must not count as held.
  hood(a).flags = 0x7FF7F;
  EXPECT_FALSE(acc_out(w, a));
  // Other kinds are never held; an id past the store neither.
  const ObjId civ = add(Class::Civilian, "any");
  EXPECT_FALSE(acc_out(w, civ));
  EXPECT_FALSE(acc_out(w, 9999));
}

// The flag, not the id, tells whether there is a target: a dead one keeps its id with the flag
// false, while a missing or unresolved link gives id 0.
TEST_F(AccWorld, AuditTargetLiveUnlessItsSlotIsDead) {
  const ObjId a = add(Class::Accountant, "t1a");
  const ObjId t = add(Class::Gangster, "t1c");
  EXPECT_EQ(audit_target(w, a), (AuditTarget{false, 0}));
  w.obj_mut(a).links.push_back({"+0xF4", {}, sim::world::object::To{t}});
  EXPECT_EQ(audit_target(w, a), (AuditTarget{true, t}));
  w.dead.insert(t);
  EXPECT_EQ(audit_target(w, a), (AuditTarget{false, t}));
  w.obj_mut(a).links.back().target = sim::world::object::Unresolved{77};
  EXPECT_EQ(audit_target(w, a), (AuditTarget{false, 0}));
}

TEST_F(AccWorld, TaxWeeksNewestFirstFromTheRing) {
  const ObjId a = add(Class::Accountant, "t1a");
  auto& rec = *w.obj_mut(a).data.part<person::Type1A>();
  // Slot i holds 100 + i, so each expected figure names the slot it was read from.
  for (std::uint32_t i = 0; i < 16; ++i) base::store_u32(rec.tax_cut_history, 4 * i, 100 + i);
  rec.tax_cut_index = 0;
  EXPECT_EQ(tax_weeks(w, a), (std::array<std::int32_t, 8>{100, 115, 114, 113, 112, 111, 110, 109}));
  rec.tax_cut_index = 3;
  const auto three = tax_weeks(w, a);
  EXPECT_EQ(three, (std::array<std::int32_t, 8>{103, 102, 101, 100, 115, 114, 113, 112}));
  // 0x13 is 19, past the 16 slots; it has to wrap to slot 3 and give the same weeks as before.
  rec.tax_cut_index = 0x13;
  EXPECT_EQ(tax_weeks(w, a), three);
  // A lawyer has no tax history, so the result is eight zeros.
  EXPECT_EQ(tax_weeks(w, add(Class::Lawyer, "t1b")), (std::array<std::int32_t, 8>{}));
}

TEST(AccText, InkOfTheRowAndThe640TwinsPlace) {
  gfx::Art art;
  art.text_font.assign(128, formats::spr::Sprite{});
  art.text_font['a'] = {std::vector<std::uint8_t>(4, 1), 2, 2, 0, 0, 0, 0};
  // A value set beforehand shows that text puts the caller's ink back after using the row's own.
  art.ink = 0x123456;
  gfx::Colours colours{};
  for (std::uint32_t i = 0; i < 256; ++i) colours[i] = 0x010101u * i;
  TextPair rec;
  rec.r800 = {100, 50, 40, 10, 7, {8, 9, 10}, 0, 0, 0, 0};
  rec.r640 = {80, 40, 32, 8, 17, {18, 19, 20}, 0, 0, 0, 0};
  EXPECT_EQ(row_colour(rec.r800, 0), 7);
  EXPECT_EQ(row_colour(rec.r800, 1), 8);
  EXPECT_EQ(row_colour(rec.r800, 2), 9);
  EXPECT_EQ(row_colour(rec.r800, 9), 9);
  auto lit = [](const gfx::Frame& f) {
    std::vector<std::pair<std::int32_t, std::int32_t>> at;
    // Rows are scanned from the top, so the first entry is the topmost lit pixel, and the leftmost
    // in its row.
    for (std::int32_t y = 0; y < f.height; ++y)
      for (std::int32_t x = 0; x < f.width; ++x)
        if (f.pixels[static_cast<std::size_t>(y * f.width + x)] != 0) at.emplace_back(x, y);
    return at;
  };
  gfx::Frame f(800, 600);
  text(f, art, colours, rec, 2, 5, 6, "a");
  EXPECT_EQ(art.ink, 0x123456u);
  ASSERT_FALSE(lit(f).empty());
  // The record's place plus the offsets: 100 + 5 and 50 + 6. Row 2 uses ink 9, which the grey ramp
  // turns into 0x090909.
  EXPECT_EQ(lit(f).front(), (std::pair{105, 56}));
  EXPECT_EQ(f.pixels[56 * 800 + 105], 0x090909u);
  // 640 mode: the offsets are ignored.
  gfx::Frame a(800, 600), b(800, 600);
  a.scaled640 = b.scaled640 = true;
  text(a, art, colours, rec, 0, 0, 0, "a");
  text(b, art, colours, rec, 0, 300, 200, "a");
  EXPECT_EQ(lit(a), lit(b));
  // Two blank frames would also be equal, so something must have been drawn.
  ASSERT_FALSE(lit(a).empty());
}

// Every glyph a 2 x 2 block.
gfx::Art block_font() {
  gfx::Art art;
  inks_fx::block_font(art);
  return art;
}
org_art::OrgArt grey_art() {
  org_art::OrgArt a;
  a.colours = inks_fx::ramp();
  return a;
}

struct AccWindows : AccWorld {
  session::Session s;
  Organiser o = Organiser::make();
  gfx::Frame f{800, 600};
  gfx::Art art = block_font();
  org_art::OrgArt oa = grey_art();
  AccPage p = *AccPage::load(image().bytes);

  AccWindows() {
    // Different x and y offsets make a swapped or forgotten origin show up in the pixel checks.
    o.origin = {10, 20};
    // The windows read the world through the session, so tests change s.world from here on, not w.
    s.world = w;
  }
  // One pixel is enough to tell a text's ink because the block font fills the top left corner of
  // each glyph. The row length is fixed at 800, so this suits only the fixture's own frame.
  std::uint32_t at(std::int32_t x, std::int32_t y) const { return f.pixels[static_cast<std::size_t>(y * 800 + x)]; }
  // The ink of a text drawn at the record's place plus the origin.
  std::uint32_t ink_at(const TextPair& t) const { return at(t.r800.x + 10, t.r800.y + 20); }
  std::uint32_t row_ink(const TextPair& t, std::uint8_t row) const { return oa.colours[row_colour(t.r800, row)]; }
};

TEST_F(AccWindows, TaxWindowShowsTheWeeksAndTheHiddenTaxWithItsCloseButton) {
  // The field is unsigned, so a negative amount is stored as its wrapped bit pattern.
  sim::week::gang_data_mut(s.world, 0).hidden_tax = static_cast<std::uint32_t>(-5);
  tax_window(o, f, art, oa, p, s);
  ASSERT_EQ(o.buttons.size(), 1u);
  EXPECT_EQ(o.buttons[0].btn, Btn::sub(Btn::Kind::Acc, accountant::AccBtn::CloseTab));
  EXPECT_EQ(ink_at(p.tax_rows[0].figure), row_ink(p.tax_rows[0].figure, 0));
  EXPECT_EQ(ink_at(p.tax_rows[7].label.text), row_ink(p.tax_rows[7].label.text, 0));
  EXPECT_EQ(ink_at(p.tax_heading.text), row_ink(p.tax_heading.text, 0));
  EXPECT_EQ(ink_at(p.tax_total_box), row_ink(p.tax_total_box, 0));
  EXPECT_FALSE(art.ink);
}

TEST_F(AccWindows, PayEditorTakesPanelClicksAndSteps) {
  pay_editor(o, f, oa, p, s);
  ASSERT_EQ(o.buttons.size(), 3u);
  EXPECT_EQ(o.buttons[0].btn, Btn::of(Btn::Kind::PayStep, 0));
  EXPECT_EQ(o.buttons[1].btn, Btn::of(Btn::Kind::PayStep, 1));
  EXPECT_EQ(o.buttons[2].btn, Btn::of(Btn::Kind::PayStep, -1));
  // Drawing appends to the button list, so it is emptied to show that the blank card adds none.
  o.buttons.clear();
  blank_card(o, f, oa, p);
  EXPECT_TRUE(o.buttons.empty());
}

TEST_F(AccWindows, AuditWindowOnlyOverALiveTarget) {
  // The target's face, in a colour of its own, in the organiser art's colours.
  constexpr std::uint8_t FACE = 201;
  // The portrait takes its colours through this hook, so it must be installed before a window with
  // a target is drawn.
  o.installed.org_art = [this](const Organiser&) { return &oa; };
  const ObjId a = plan_fx::member(s.world, Class::Accountant, gang, "t1a", 1, 1);
  // The accountant has no audit link yet, so no face may even be requested.
  audit_window(o, f, art, oa, p, s);
  EXPECT_TRUE(o.portraits.faces.empty());
  const ObjId t = plan_fx::member(s.world, Class::Gangster, gang, "t1c", 7, 9);
  face_fx::plant(o, t, FACE);
  auto& rec = *s.world.obj_mut(t).data.part<person::Type1C>();
  rec.takings_total = 500;
  rec.skimmed = 200;
  s.world.obj_mut(t).data.part<person::HoodBase>()->wage_paid = 30;
  s.world.obj_mut(a).links.push_back({"+0xF4", {}, sim::world::object::To{t}});
  // Hostile to the player's gang (slot 0): more hostility than fear by over 64.
  person::Actor& act = *s.world.obj_mut(t).data.part<person::Actor>();
  // 100 - 35 = 65, just over the limit of 64, which moves the wage text to row 2 while the other
  // texts stay in row 0.
  act.hostility[0] = 100;
  act.fear[0] = 35;
  audit_window(o, f, art, oa, p, s);
  EXPECT_TRUE(face_fx::at(f, oa.colours, p.audit_portrait.r800.x + 10, p.audit_portrait.r800.y + 20, FACE));
  EXPECT_EQ(face_fx::count(f, oa.colours, FACE), 4u);
  // The building line names the building at the target's tile.
  const std::string building = building_name(s.world, 7, 9);
  EXPECT_FALSE(building.empty());
  EXPECT_EQ(ink_at(p.audit_texts[2]), row_ink(p.audit_texts[2], 0));
  gfx::Frame alone(800, 600);
  // The same line drawn alone on an empty frame is the reference: equal pixels over its area mean
  // the window wrote this building's name and nothing else there.
  text(alone, art, oa.colours, p.audit_texts[2], 0, 10, 20, building);
  const org_rec::TextRec& line = p.audit_texts[2].r800;
  std::size_t differ = 0;
  // A record may give a width or height below 2, so at least one glyph block is compared.
  for (std::int32_t y = line.y + 20; y < line.y + 20 + std::max(line.h, 2); ++y)
    for (std::int32_t x = line.x + 10; x < line.x + 10 + std::max(line.w, 2); ++x)
      differ += at(x, y) != alone.pixels[static_cast<std::size_t>(y * 800 + x)];
  EXPECT_EQ(differ, 0u);
  EXPECT_EQ(ink_at(p.audit_money[1]), row_ink(p.audit_money[1], 0));
  EXPECT_EQ(ink_at(p.audit_texts[3]), row_ink(p.audit_texts[3], 2));  // the wage in the hostile row
  EXPECT_TRUE(o.buttons.empty());
  // A removed target shows nothing.
  f.pixels.assign(f.pixels.size(), 0);
  // The link stays and only the target is marked dead. The frame was blanked first, as the face
  // from the earlier draw would otherwise still be counted.
  s.world.dead.insert(t);
  audit_window(o, f, art, oa, p, s);
  EXPECT_EQ(face_fx::count(f, oa.colours, FACE), 0u);
}

}  // namespace
}  // namespace game::organiser::money
