/*
 * Checks the record sets loaded from a synthetic executable image against the records its writer
 * put there. The addresses the sets read and the addresses written are first compared in both
 * directions, so neither side can hold one the other lacks. Loaded sets are then walked by Check,
 * which looks up the written record by address and compares the values. The tests after that
 * damage the image with holes, overlong labels, a bad pointer or a cut, and compare which sets
 * still load. Short tests of pips, stances and the recruit button layouts close the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/org_rec/holders.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/business_records.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/base/orders/clipboard_records.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "support/org_exe.hpp"

namespace game::org_rec {
namespace {

namespace so = synth::org_records;
using test_support::org_exe;
using test_support::with_hole;

// Indexes the writer's records by address, built once on first use. emplace keeps the first record
// if an address is listed twice.
const std::map<std::uint32_t, so::Rec>& written() {
  static const std::map<std::uint32_t, so::Rec> m = [] {
    std::map<std::uint32_t, so::Rec> out;
    for (const so::Rec& r : so::records()) out.emplace(r.va, r);
    return out;
  }();
  return m;
}

// The cast goes through int, so both enums must give the same kind the same number; reordering one
// of them breaks the comparisons below.
Kind kind_of(so::Kind k) { return static_cast<Kind>(static_cast<int>(k)); }

// Every address of every set as the program's tables give them.
std::vector<walk::Lister::Entry> all_addresses() {
  std::vector<walk::Lister::Entry> out;
  // Appends without removing duplicates, so an address that several sets read may appear more than
  // once.
  auto add = [&](const std::vector<walk::Lister::Entry>& v) { out.insert(out.end(), v.begin(), v.end()); };
  add(addresses<HoodListPage>());
  add(addresses<RecruitPage>());
  add(addresses<DiplomacyPage>());
  add(addresses<LtCard>());
  add(addresses<LtHoodCard>());
  add(addresses<LtPayEd>(pay_ed::LIEUTENANT));
  add(addresses<LtPayEd>(pay_ed::HOOD));
  add(addresses<LtTabs>());
  // One meter per lieutenant tab, eight of them.
  for (std::uint32_t i = 0; i < 8; ++i) out.push_back({TAB_METERS + TAB_METER_STRIDE * i, Kind::Spr});
  add(staff_addresses(ACC_SPEC));
  add(staff_addresses(LAW_SPEC));
  add(addresses<BldPayRecs>());
  add(addresses<ResLeft>());
  add(addresses<ResRight>());
  add(addresses<ResTop>());
  add(addresses<Common>());
  out.push_back({0x7AB000 + 0xEE, Kind::Btn});  // the resources drag's third zone column
  add(addresses<game::organiser::orders::Recs>());
  std::vector<walk::Lister::Entry> acc;
  // A load that fails adds no addresses here. Its records can then turn up in the test below as
  // written but not read.
  if (game::organiser::money::AccPage::load(org_exe().bytes, &acc)) add(acc);
  std::vector<walk::Lister::Entry> law;
  if (game::organiser::money::LawPage::load(org_exe().bytes, &law)) add(law);
  for (const bool second : {false, true}) {
    std::vector<walk::Lister::Entry> card;
    if (game::organiser::money::CardRecs::load(org_exe().bytes, second, &card)) add(card);
    std::vector<walk::Lister::Entry> job;
    if (game::organiser::orders::JobRecs::load(org_exe().bytes, second, &job)) add(job);
  }
  std::vector<walk::Lister::Entry> biz;
  if (game::organiser::money::BizRecs::load(org_exe().bytes, &biz)) add(biz);
  add(addresses<game::organiser::orders::AccRecs>());
  return out;
}

TEST(RecordTables, AgreeWithTheAddressesOfTheLayoutTables) {
  std::set<std::uint32_t> read;
  for (const auto& e : all_addresses()) {
    read.insert(e.va);
    auto it = written().find(e.va);
    // A fatal check, because the code after it dereferences the iterator.
    ASSERT_NE(it, written().end()) << std::hex << e.va;
    // ResRight's one-resolution price digits is the building window's record.
    // The job card's men digits are read as a picture and as a button.
    const bool digits = e.va == 0x7ACC48 + 96 || e.va == 0x7ACC48 + 260 + 96;
    // The first condition wins: 0x7A5A92 must be SprSingle whatever kind was written. At the two
    // digits addresses an entry read as Spr is accepted as it stands, while one read as another
    // kind must still match the written kind.
    const Kind want = e.va == 0x7A5A92 ? Kind::SprSingle : digits && e.kind == Kind::Spr ? Kind::Spr : kind_of(it->second.kind);
    EXPECT_EQ(e.kind, want) << std::hex << e.va;
  }
  // The reverse direction: a written record that no set reads is an error too.
  for (const auto& [va, r] : written()) EXPECT_TRUE(read.count(va)) << "written but not read: " << std::hex << va;
  // 84 + 11 + 110 + 21 make 226 addresses. The loading test counts 237 records for the same set,
  // because its second term is 22 instead of 11.
  EXPECT_EQ(addresses<HoodListPage>().size(), 4u * 21 + 11 + 110 + 21);
}

// With whole false only the position is compared, and file and sprite are left out.
void same(const SprRec& r, const so::Value& v, bool whole) {
  EXPECT_EQ(r.x, v.x);
  EXPECT_EQ(r.y, v.y);
  if (!whole) return;
  EXPECT_EQ(r.file, v.file);
  EXPECT_EQ(r.sprite, v.sprite);
}
// The unnamed flag keeps the signature equal to the sprite overload, so Check can call same()
// without knowing the record type. Buttons, texts and points are compared in full.
void same(const BtnRec& r, const so::Value& v, bool) {
  EXPECT_EQ(r, (BtnRec{v.x, v.y, v.file, v.sprites, v.w8, v.help, v.tip}));
}
void same(const TextRec& r, const so::Value& v, bool) {
  EXPECT_EQ(r, (TextRec{v.x, v.y, v.w, v.h, v.ink, v.b9, v.b12, v.b13, v.help, v.tip}));
}
void same(const Xy& r, const so::Value& v, bool) { EXPECT_EQ(r, (Xy{v.x, v.y})); }

// Checks every record of a loaded set against what the writer put there.
struct Check {
  std::size_t seen = 0;
  template <class R>
  void operator()(const R& rec, std::uint32_t va) {
    // Counted before the lookup, so a record at an unknown address still enters the total, and the
    // count and the values fail independently.
    ++seen;
    SCOPED_TRACE(testing::Message() << "at 0x" << std::hex << va);
    auto it = written().find(va);
    // A failed ASSERT returns from this one call only; the walk goes on with the next record.
    ASSERT_NE(it, written().end());
    const so::Rec& w = it->second;
    if constexpr (std::is_same_v<R, std::string>) {
      EXPECT_EQ(rec, so::label(va));
    } else if constexpr (std::is_same_v<R, Group>) {
      for (bool twin : {false, true}) {
        const so::Value v = so::value(w, twin);
        const GroupHead& h = twin ? rec.h640 : rec.h800;
        EXPECT_EQ(h, (GroupHead{v.x, v.y, v.list, v.file, v.bg, v.first1, v.first2, v.count, v.w10, v.help, v.tip}));
        const auto& l = twin ? rec.l640 : rec.l800;
        // The sizes must agree before the loop, which takes its bound from the loaded list.
        ASSERT_EQ(l.size(), v.count);
        for (std::size_t k = 0; k < l.size(); ++k) {
          auto c = so::coord(v.list, k, twin);
          EXPECT_EQ(l[k], (Xy{c[0], c[1]}));
        }
      }
    } else if constexpr (requires { rec.r640; }) {
      // A single record has no 640 twin. Then !single is false, so r640 is compared with the 800
      // values as well, and both halves must be equal.
      const bool single = w.kind == so::Kind::SprSingle;
      same(rec.r800, so::value(w, false), w.whole);
      same(rec.r640, so::value(w, !single), w.whole);
    } else {
      same(rec, so::value(w, false), w.whole);
    }
  }
};

// An empty optional ends this call before the set is dereferenced, and the caller goes on with its
// next set. The list must belong to the variant that was loaded, as it supplies the addresses.
template <class S, class List = decltype(Fields<S>::list)>
void check(const std::optional<S>& s, std::size_t records, const List& list = Fields<S>::list) {
  ASSERT_TRUE(s);
  Check c;
  each_record(*s, list, c);
  EXPECT_EQ(c.seen, records);
}

TEST(RecordSets, LoadWithTheValuesWritten) {
  const auto img = org_exe();
  const Bytes exe = img.bytes;
  check(HoodListPage::load(exe), 4 * 21 + 22 + 110 + 21);
  check(RecruitPage::load(exe), 4 * 9 + 22 + 110 + 12);
  check(DiplomacyPage::load(exe), 44 + 36);
  check(LtCard::load(exe), 23 + 22 + 110);
  check(LtHoodCard::load(exe), 16);
  check(LtPayEd::load(exe, false), 10);
  // The hood's variant needs its own list. The default one goes with the variant loaded by false.
  check(LtPayEd::load(exe, true), 10, pay_ed::HOOD);
  check(BldPayRecs::load(exe), 10);
  check(ResLeft::load(exe), 1 + 12 + 12 + 1 + 1 + 6 + 6);
  check(ResRight::load(exe), 59);
  check(ResTop::load(exe), 4);
  check(Common::load(exe), 5);
  check(game::organiser::orders::Recs::load(exe), 66);
  auto tabs = LtTabs::load(exe);
  check(tabs, 11);
  ASSERT_EQ(tabs->tab_meters.size(), 8u);
  Check meters;
  // The meters are checked with addresses computed here: meter 3, for example, lies at TAB_METERS
  // + 3 * TAB_METER_STRIDE.
  for (std::size_t i = 0; i < 8; ++i) meters(tabs->tab_meters[i], TAB_METERS + TAB_METER_STRIDE * static_cast<std::uint32_t>(i));
  for (const StaffSpec* spec : {&ACC_SPEC, &LAW_SPEC}) {
    auto card = StaffCard::load(exe, *spec);
    ASSERT_TRUE(card);
    Check c;
    each_record(*card, *spec, c);
    // 30 records for ACC_SPEC and 31 for LAW_SPEC.
    EXPECT_EQ(c.seen, 26u + (spec == &ACC_SPEC ? 4u : 5u));
  }
  EXPECT_EQ(StaffCard::load(exe, ACC_SPEC)->actions.size(), 4u);
  EXPECT_EQ(StaffCard::load(exe, LAW_SPEC)->extra.size(), 2u);
  auto right = ResRight::load(exe);
  // One record fills both resolutions of the price digits. The two lines after it check records
  // that two sets share.
  EXPECT_EQ(right->price_digits.r800, right->price_digits.r640);
  EXPECT_EQ(ResTop::load(exe)->head, Common::load(exe)->page_group_a);
  EXPECT_EQ(LtPayEd::load(exe, false)->pay_digits, LtPayEd::load(exe, true)->pay_digits);
  EXPECT_TRUE(DiplomacyPage::load(exe)->informer);
  EXPECT_TRUE(Common::load(exe)->card_group);
}

// Which sets load from an image.
struct Present {
  // The order of the flags matters: present() and the expected values fill them by position.
  bool hood, recruit, diplomacy, informer, lt, lt_hood, lt_ed, hood_ed, tabs, acc, law, bld, left, right, top, common,
      card_group;
  bool operator==(const Present&) const = default;
};
Present present(Bytes exe) {
  // informer and card_group are optional parts inside a set, so each is reported absent whenever
  // its set is.
  auto d = DiplomacyPage::load(exe);
  auto c = Common::load(exe);
  return {HoodListPage::load(exe).has_value(), RecruitPage::load(exe).has_value(), d.has_value(),
          d && d->informer.has_value(), LtCard::load(exe).has_value(), LtHoodCard::load(exe).has_value(),
          LtPayEd::load(exe, false).has_value(), LtPayEd::load(exe, true).has_value(), LtTabs::load(exe).has_value(),
          StaffCard::load(exe, ACC_SPEC).has_value(), StaffCard::load(exe, LAW_SPEC).has_value(),
          BldPayRecs::load(exe).has_value(), ResLeft::load(exe).has_value(), ResRight::load(exe).has_value(),
          ResTop::load(exe).has_value(), c.has_value(), c && c->card_group.has_value()};
}

TEST(RecordSets, AMissingTwinMakesExactlyItsSetAbsent) {
  const auto img = org_exe();
  const Present all{true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true};
  EXPECT_EQ(present(img.bytes), all);
  struct Case {
    std::uint32_t va;   // an 800 record whose twin goes
    bool Present::*gone;
  };
  for (Case c : {Case{0x7AB4D6, &Present::hood},  // a half pip of card 0
                 {0x7ABE12, &Present::recruit},
                 {0x7AEC2C, &Present::diplomacy},
                 {0x7AEF92, &Present::informer},
                 {0x7AA80C, &Present::lt},
                 {0x7AAD62, &Present::lt_hood},
                 {0x7AB024, &Present::lt_ed},
                 {0x7AB0BE, &Present::hood_ed},
                 {0x7AACB2, &Present::tabs},
                 {0x7AD7CE, &Present::acc},
                 {0x7ACF58, &Present::law},
                 {0x7AE6E6, &Present::left},
                 {0x7AE652, &Present::right},
                 {0x7AAF9A, &Present::top},
                 {0x7AB15E, &Present::common},
                 {0x7AB2BA, &Present::card_group}}) {
    Present want = all;
    // The case names its flag by pointer to member, so one loop serves all sets. The two lines
    // below clear the inner part that goes with its set.
    want.*c.gone = false;
    if (c.gone == &Present::diplomacy) want.informer = false;
    if (c.gone == &Present::common) want.card_group = false;
    // The hole lies 19696 bytes below the 800 record, where its 640 twin is: 0x7AB4D6 leads to
    // 0x7A67E6. It is made from the unchanged image in each round, so holes do not add up.
    EXPECT_EQ(present(with_hole(img, c.va - 19696).bytes), want) << std::hex << c.va;
  }
  // The building window's records have no twin: only their own addresses count.
  Present no_bld = all;
  no_bld.bld = no_bld.right = false;  // 0x7A5A92 is also the right half's price digits
  EXPECT_EQ(present(with_hole(img, 0x7A5A92 - 9).bytes), no_bld);  // a window of its own 6 bytes
  Present no_cash = all;
  no_cash.bld = false;
  EXPECT_EQ(present(with_hole(img, 0x7A5AAE - 6).bytes), no_cash);
}

TEST(RecordSets, InformerDigitsOutsideEverySectionLeaveDiplomacyPresent) {
  // The price digits lie in the lieutenant card block, apart from the rest.
  auto d = DiplomacyPage::load(with_hole(org_exe(), 0x7AAECA).bytes);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->informer);
}

TEST(RecordSets, LabelsNeedANulWithinFortyMappedBytes) {
  auto img = org_exe();
  // The lieutenant card's first caption as long as a label can be: 39
  // characters before its zero.
  const std::int64_t label = img.offset_of(0x7AF600, 40);
  // The offset must be positive before it is used to write into the bytes.
  ASSERT_GT(label, 0);
  const std::string longest(39, 'L');
  std::copy(longest.begin(), longest.end(), img.bytes.begin() + label);
  img.bytes[static_cast<std::size_t>(label) + 39] = 0;
  auto lt = LtCard::load(img.bytes);
  ASSERT_TRUE(lt);
  EXPECT_EQ(lt->captions[0].label, longest);
  // An unterminated label makes the whole set absent instead of being cut short, while the hood
  // list still loads.
  img.bytes[static_cast<std::size_t>(label) + 39] = 'Z';  // forty bytes without a zero
  EXPECT_FALSE(LtCard::load(img.bytes));
  EXPECT_TRUE(HoodListPage::load(img.bytes));

  auto out = org_exe();
  const std::uint32_t far = 0x7F000000;
  // The pointer in little-endian order: 0x7F000000 becomes 00 00 00 7F.
  std::vector<std::uint8_t> ptr = {static_cast<std::uint8_t>(far), static_cast<std::uint8_t>(far >> 8),
                                   static_cast<std::uint8_t>(far >> 16), static_cast<std::uint8_t>(far >> 24)};
  // A caption record takes 24 bytes and holds its label pointer at byte 20, so the pointer of
  // caption 5 is at 0x7AB9A0.
  ASSERT_TRUE(out.put(0x7AB914 + 24 * 5 + 20, ptr));  // caption 5 of the hood list points nowhere
  EXPECT_FALSE(HoodListPage::load(out.bytes));
  EXPECT_TRUE(RecruitPage::load(out.bytes));
}

TEST(RecordSets, ATruncatedFileMapsNothingPastItsEnd) {
  auto img = org_exe();
  // The offset is worked out while the image is still whole, then the file is cut there.
  img.bytes.resize(static_cast<std::size_t>(img.offset_of(0x7AE000, 1)));
  // The labels of the captions lie past the cut too.
  const Present cut{false, false, false, false, false, true, true, true, true, true, true, true, false, false, true,
                    true, true};
  EXPECT_EQ(present(img.bytes), cut);
  // One byte less than the 64-byte DOS header, so no set can load.
  img.bytes.resize(63);
  EXPECT_EQ(present(img.bytes), Present{});
}

TEST(SkillPips, HalfPipForOddLevels) {
  // The first number is level / 2 full pips. An odd level adds a half pip at the next index: 9
  // gives four full ones and a half at index 4.
  EXPECT_EQ(skill_pips(0), (Pips{0, std::nullopt}));
  EXPECT_EQ(skill_pips(1), (Pips{0, 0}));
  EXPECT_EQ(skill_pips(9), (Pips{4, 4}));
  EXPECT_EQ(skill_pips(10), (Pips{5, std::nullopt}));
  EXPECT_EQ(stance_icon(7), 4u);
  EXPECT_EQ(stance_icon(0), 0u);
  // Row 5 is shown as row 0 in other colours, while row 2 stands for itself.
  EXPECT_EQ(stance_row(5).row, 0u);
  EXPECT_TRUE(stance_row(5).recoloured);
  EXPECT_EQ(stance_row(2).row, 2u);
}

TEST(RecruitLayout, ShortAndLongLayouts) {
  auto r = RecruitPage::load(org_exe().bytes);
  ASSERT_TRUE(r);
  // The layout returns pointers into r, so this compares which buttons are used and in what order,
  // and r must outlive the lists.
  EXPECT_EQ(r->layout(1), (std::vector<const BtnPair*>{&r->pay_btn, &r->hire_d}));
  EXPECT_EQ(r->layout(2), (std::vector<const BtnPair*>{&r->hire_a, &r->pay_btn, &r->hire_b, &r->hire_c}));
}

}  // namespace
}  // namespace game::org_rec
