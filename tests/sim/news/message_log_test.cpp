/*
 * Exercises the message logs kept per gang slot. add() sorts a message by kind into one of four
 * lists and may refuse it or merge it with an older entry; the writers, such as simple, seen and
 * fight, first consult the player's filters and take a serial from the world's logs. Tests of
 * add() mostly use a local MessageLogs, while writer tests read back from the world in Fx. The
 * last tests cover the filter byte and its saved records.
 */
#include "sim/news/message_log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/python.hpp"
#include "base/text.hpp"
#include "sim/world/world.hpp"

namespace {

namespace ml = sim::news::message_log;
namespace o = formats::save::objects;
namespace p = formats::save::objects::person;
using sim::world::Pos;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using sim::world::object::ObjId;

o::chunks::Str8 name(const std::string& s) { return o::chunks::Str8{std::vector<std::uint8_t>(s.begin(), s.end())}; }

// A world of `slots` gang slots with colours 0, 1, 2, ... (slot 1 colour 2
// swapped with slot 2), on a city of 3 by 2 ordinary blocks with named
// streets; a person of no gang and a gang member per given slot.
struct Fx {
  World w;
  ObjId civilian = 0;
  // Eight members are made even when the world has fewer gang slots, so tests can index slots 0 to
  // 7 at each size.
  std::vector<ObjId> members;  // by slot

  explicit Fx(std::size_t slots) {
    w.gang_slots.resize(slots);
    for (std::uint8_t s = 0; s < 8; ++s) w.gang_colours[s] = s;
    std::swap(w.gang_colours[1], w.gang_colours[2]);
    w.game.city.width = 3;
    w.game.city.height = 2;
    w.game.city.blocks = formats::save::city::Blocks(std::vector<formats::save::city::Block>(6));
    for (int i = 0; i < 4; ++i) w.game.street_names.x_names.push_back(name(base::cat("C", i)));
    for (int i = 0; i < 3; ++i) w.game.street_names.y_names.push_back(name(base::cat("R", i)));
    w.tables.exe_texts = formats::tables::exe::ExeTexts::defaults();
    p::Civilian c;
    c.base.base.base.pos = o::Pos{1, 1, 10, 20};
    civilian = w.add_object(Class::Civilian, ObjData(c));
    for (std::uint8_t s = 0; s < 8; ++s) members.push_back(member(s, 3, 3));
  }
  ObjId member(std::uint32_t gang_word, std::int16_t x, std::int16_t y) {
    p::Hood h;
    h.base.flags = gang_word;
    h.base.base.base.base.base.pos = o::Pos{x, y, 48, 48};
    return w.add_object(Class::Hood, ObjData(h));
  }
  const std::vector<ml::LogMessage>& list(std::uint8_t slot, std::size_t l) const { return w.logs.logs[slot].lists[l]; }
};

// Builds a message directly, without the filters and serial counter of the writers. Kinds 7 and 66
// also carry another person, for which the sender stands in.
ml::LogMessage msg(std::uint8_t kind, ObjId from, Pos at, std::uint32_t serial = 0) {
  ml::LogMessage m;
  m.kind = kind;
  m.from = from;
  m.pos = at;
  m.serial = serial;
  if (kind == 7 || kind == 66) m.other = from;
  return m;
}

// Kinds 12, 65 and 67 lie just outside the accepted ones. Fresh logs for each kind make changed
// and arrivals reflect this message alone, and a refused kind leaves all four lists untouched.
TEST(MessageLogs, KindsGoToTheirListsAndOthersAreRefused) {
  Fx fx(4);
  const std::pair<std::uint8_t, int> kinds[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1},
                                                {66, 1}, {8, 2}, {9, 3}, {10, 3}, {11, 3}, {12, -1}, {65, -1},
                                                {67, -1}, {255, -1}};
  for (const auto& [kind, list] : kinds) {
    ml::MessageLogs logs;
    const bool ok = ml::add(logs, fx.w, 0, msg(kind, 1, Pos::centre(1, 1)));
    // int() makes the kind print as a number, since a uint8_t is streamed as a character.
    EXPECT_EQ(ok, list >= 0) << int(kind);
    for (int l = 0; l < 4; ++l) {
      EXPECT_EQ(logs.logs[0].lists[l].size(), l == list ? 1u : 0u) << int(kind) << " list " << l;
      EXPECT_EQ(logs.logs[0].changed[l], l == list);
      EXPECT_EQ(logs.logs[0].arrivals[l], l == list ? 1u : 0u);
    }
  }
}

// The width is not simply the gang count: one gang slot still accepts four, three accept three,
// and twelve stop at eight. Slots 8 and 9 are refused at each width.
TEST(MessageLogs, SlotsBeyondTheGangWidthAreRefused) {
  // gang slots, then the slots accepted
  const std::pair<std::size_t, std::uint8_t> widths[] = {{1, 4}, {3, 3}, {4, 4}, {5, 5}, {8, 8}, {12, 8}};
  for (const auto& [slots, accepted] : widths) {
    Fx fx(slots);
    for (std::uint8_t s = 0; s < 10; ++s) {
      ml::MessageLogs logs;
      EXPECT_EQ(ml::add(logs, fx.w, s, msg(1, 1, Pos::centre(1, 1))), s < accepted) << slots << " slots, slot " << int(s);
    }
  }
}

TEST(MessageLogs, AListKeepsItsTenNewestAndNeverMergesOtherKinds) {
  Fx fx(4);
  ml::MessageLogs logs;
  // Sender and place are the same twelve times, yet nothing merges; serials 0 and 1 fall off the
  // front, while arrivals still counts all twelve.
  for (std::uint32_t i = 0; i < 12; ++i) ASSERT_TRUE(ml::add(logs, fx.w, 0, msg(8, 1, Pos::centre(1, 1), i)));
  ASSERT_EQ(logs.logs[0].lists[2].size(), 10u);
  EXPECT_EQ(logs.logs[0].lists[2].front().serial, 2u);
  EXPECT_EQ(logs.logs[0].lists[2].back().serial, 11u);
  EXPECT_EQ(logs.logs[0].arrivals[2], 12u);
}

// A repeat of kinds 2 and 7 (any sender) and of kind 0 (same sender and
// place phrase) closer than 1000 fine units is dropped; one farther away
// replaces the older entry, keeping its serial, at the end of the list.
TEST(MessageLogs, RepeatsMergeByDistance) {
  struct Case {
    std::uint8_t kind;
    ObjId second_from;
    Pos second;
    bool stored;
    std::size_t entries;      // in the list afterwards
    std::uint32_t last_serial;  // of the newest entry
  };
  const Pos first = Pos::at(1, 1, 0, 0);  // "corner of C0 and R0"
  const Case cases[] = {
      {2, 2, first.moved(999, 0), false, 2, 1},
      {2, 2, first.moved(1000, 0), true, 2, 1},
      {2, 2, first.moved(600, 800), true, 2, 1},    // exactly 1000
      {2, 2, first.moved(599, 799), false, 2, 1},   // 998.8
      {7, 2, first.moved(0, 999), false, 2, 1},
      {7, 2, first.moved(0, 1000), true, 2, 1},
      {0, 1, first.moved(10, 0), false, 2, 1},
      {0, 2, first.moved(10, 0), true, 3, 9},       // another sender
      {0, 1, Pos::at(2, 2, 0, 0), true, 3, 9},      // the block's middle, close by
  };
  for (const Case& c : cases) {
    Fx fx(4);
    ml::MessageLogs logs;
    const std::size_t l = *ml::list_of(c.kind);
    const std::uint8_t other = c.kind == 7 ? 3 : 1;  // a non-merging kind of the same list
    // The entry under test gets serial 1 between two that cannot merge, 0 and 2. After a
    // replacement the last serial is 1 only if the entry moved to the end and kept its number.
    ASSERT_TRUE(ml::add(logs, fx.w, 0, msg(other, 5, first, 0)));
    ASSERT_TRUE(ml::add(logs, fx.w, 0, msg(c.kind, 1, first, 1)));
    ASSERT_TRUE(ml::add(logs, fx.w, 0, msg(other, 5, first, 2)));
    const std::uint32_t arrivals = logs.logs[0].arrivals[l];
    // Cleared after the setup, so that the flag reflects the second message alone.
    logs.logs[0].changed[l] = false;
    const bool stored = ml::add(logs, fx.w, 0, msg(c.kind, c.second_from, c.second, 9));
    const std::string what = base::cat("kind ", int(c.kind), " from ", c.second_from, " at ", c.second.debug());
    EXPECT_EQ(stored, c.stored) << what;
    const auto& list = logs.logs[0].lists[l];
    // Three entries are there before. A replacement removes one and appends one, 2 + 1 = 3; a new
    // entry makes 3 + 1 = 4; a dropped message leaves 3.
    EXPECT_EQ(list.size(), c.stored ? c.entries + 1 : 3u) << what;
    EXPECT_EQ(logs.logs[0].changed[l], c.stored) << what;
    EXPECT_EQ(logs.logs[0].arrivals[l], arrivals + (c.stored ? 1 : 0)) << what;
    if (c.stored) {
      EXPECT_EQ(list.back().serial, c.last_serial) << what;
    }
  }
}

// Two missing phrases count as the same place, so distance decides. Seen from 1,1 the tile 2,1 is
// nearer than 1000 and is dropped; 12,1 is farther and replaces the entry, which then has the new
// position under the old serial 4.
TEST(MessageLogs, KindZeroWithoutPhrasesMergesByDistance) {
  Fx fx(4);
  fx.w.game.street_names = {};  // no tile has a phrase
  ml::MessageLogs logs;
  ASSERT_TRUE(ml::add(logs, fx.w, 0, msg(0, 1, Pos::at(1, 1, 0, 0), 4)));
  EXPECT_FALSE(ml::add(logs, fx.w, 0, msg(0, 1, Pos::at(2, 1, 0, 0), 5)));
  EXPECT_TRUE(ml::add(logs, fx.w, 0, msg(0, 1, Pos::at(12, 1, 0, 0), 6)));
  ASSERT_EQ(logs.logs[0].lists[0].size(), 1u);
  EXPECT_EQ(logs.logs[0].lists[0][0].serial, 4u);
  EXPECT_EQ(logs.logs[0].lists[0][0].pos, Pos::at(12, 1, 0, 0));
}

TEST(MessageLogs, DistanceIsTruncatedLikePython) {
  const std::string py = test_support::python_with("math");
  if (py.empty()) GTEST_SKIP() << "no python3";
  // The second pair spans the full 16-bit tile range, so the squared differences need more than 32
  // bits; the third uses negative fine offsets, and the last must give 0.
  const std::pair<Pos, Pos> pairs[] = {{Pos::at(0, 0, 0, 0), Pos::at(10, 10, 40, 3)},
                                       {Pos::at(-32768, -32768, 0, 0), Pos::at(32767, 32767, 95, 95)},
                                       {Pos::at(3, 4, 95, -128), Pos::at(3, 4, -128, 127)},
                                       {Pos::at(7, 7, 1, 1), Pos::at(7, 7, 1, 1)}};
  std::string args, want;
  for (const auto& [a, b] : pairs) {
    const auto dx = std::int64_t{b.fine_x()} - a.fine_x(), dy = std::int64_t{b.fine_y()} - a.fine_y();
    args += base::cat(dx, " ", dy, " ");
    want += base::cat(ml::fine_distance(a, b), "\n");
  }
  // After -c Python leaves the remaining words in sys.argv, so negative differences are not taken
  // as options. The script reads them two at a time, and int() cuts the root towards zero.
  const auto [rc, out] = test_support::run_output(
      py + " -c 'import math,sys; v=list(map(int,sys.argv[1:])); [print(int(math.sqrt(v[i]*v[i]+v[i+1]*v[i+1]))) for i in range(0,len(v),2)]' " + args);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(out, want);
}

TEST(MessageLogs, WeekClearEmptiesEveryListButKeepsSerialsAndArrivals) {
  Fx fx(8);
  fx.w.player_gang = 3;
  // Eight slots with two messages each use serials 0 to 15, so the first message after the
  // clearing must get 16.
  for (std::uint8_t s = 0; s < 8; ++s) {
    ml::simple(fx.w, 1, fx.members[s], s, Pos::centre(1, 1));
    ml::order_report(fx.w, 9, fx.members[s], s, Pos::centre(1, 1), 0);
  }
  const auto before = fx.w.logs;
  ml::week_clear(fx.w.logs, fx.w.player_gang);
  for (std::uint8_t s = 0; s < 8; ++s)
    for (int l = 0; l < 4; ++l) {
      EXPECT_TRUE(fx.w.logs.logs[s].lists[l].empty());
      EXPECT_FALSE(fx.w.logs.logs[s].changed[l]);
      EXPECT_EQ(fx.w.logs.logs[s].arrivals[l], before.logs[s].arrivals[l]);
    }
  EXPECT_EQ(fx.w.logs.next_serial, 16u);
  ml::fight(fx.w, fx.members[0], 0, Pos::centre(1, 1));
  EXPECT_EQ(fx.list(0, 0).back().serial, 16u);
}

// The player in slot 1 (colour 2) hides colour 2 with bit 3 of the word.
TEST(MessageWriters, FilterHidesThePlayersOwnColour) {
  Fx fx(4);
  fx.w.player_gang = 1;
  fx.w.msg_filter = 1u << 3;
  const Pos at = Pos::centre(1, 1);
  // Slot 1 is the player's, and its colour 2 is looked up at bit 2 + 1 = 3. From slot 0 the same
  // six calls are stored: under_attack, fight and kind 1 in list 0, kinds 3 and 6 in list 1, kind
  // 8 in list 2. A hidden message takes no serial.
  for (std::uint8_t slot : {1, 0}) {
    const bool shown = slot != 1;
    const std::uint32_t serial = fx.w.logs.next_serial;
    ml::order_report(fx.w, 8, fx.members[slot], slot, at, 3);
    ml::under_attack(fx.w, fx.members[slot], slot, at);
    ml::fight(fx.w, fx.members[slot], slot, at);
    for (std::uint8_t k : {1, 3, 6}) ml::simple(fx.w, k, fx.members[slot], slot, at);
    EXPECT_EQ(fx.w.logs.next_serial - serial, shown ? 6u : 0u) << int(slot);
    EXPECT_EQ(fx.list(slot, 0).size(), shown ? 3u : 0u);
    EXPECT_EQ(fx.list(slot, 1).size(), shown ? 2u : 0u);
    ASSERT_EQ(fx.list(slot, 2).size(), shown ? 1u : 0u);
    if (shown) {
      EXPECT_EQ(fx.list(slot, 2)[0].detail, 3);
    }
  }
}

// The sender is always the player's member in slot 0. In the word, bits 5 and 6 hide kinds 4 and
// 5, and bits 1 and 3 hide colours 0 and 2. Colours 5 and 6 are looked up in the byte instead, at
// colour minus 4, so 6 is bit 2. For a sighting the colour is that of the gang seen, not the
// sender's.
TEST(MessageWriters, FilterIndicesByKindColourAndSeenGang) {
  struct Case {
    std::size_t slots;
    std::uint32_t word;
    std::uint8_t fan;
    int writer;  // 0 simple kind 4, 1 simple kind 5, 2 seen a member of slot `seen`, 3 seen the civilian, 4 fight
    std::uint8_t seen;
    bool stored;
  };
  const Case cases[] = {
      {4, 1u << 5, 0, 0, 0, false}, {4, 1u << 6, 0, 0, 0, true}, {4, 1u << 6, 0, 1, 0, false},
      {4, 1u << 5, 0, 1, 0, true},  {4, 1u << 3, 0, 2, 1, false},  // slot 1 has colour 2
      {4, 1u << 3, 0, 2, 2, true},  {4, 0x7E, 0, 3, 0, true},      // no gang: never filtered
      {8, 0, 1u << 2, 2, 6, false},  // colour 6 by bit 2 of the byte
      {8, 0, 1u << 2, 2, 5, true},   {8, 1u << 1, 0, 4, 0, false},  // the player's own colour 0
      {8, 1u << 0, 0xFF, 0, 0, true},  // bit 0 of the word is never read; kinds do not look at the byte
      {8, 0, 1u << 1, 2, 5, false},    // colour 5 by bit 1
  };
  for (const Case& c : cases) {
    Fx fx(c.slots);
    fx.w.player_gang = 0;
    fx.w.msg_filter = c.word;
    fx.w.fan_filter = c.fan;
    const ObjId from = fx.members[0];
    switch (c.writer) {
      case 0: ml::simple(fx.w, 4, from, 0, Pos::centre(1, 1)); break;
      case 1: ml::simple(fx.w, 5, from, 0, Pos::centre(1, 1)); break;
      case 2: ml::seen(fx.w, from, 0, fx.members[c.seen]); break;
      case 3: ml::seen(fx.w, from, 0, fx.civilian); break;
      default: ml::fight(fx.w, from, 0, Pos::centre(1, 1)); break;
    }
    // A fight goes to list 0 and the other writers used here to list 1, so the sum covers both.
    const std::size_t stored = fx.list(0, 0).size() + fx.list(0, 1).size();
    EXPECT_EQ(stored, c.stored ? 1u : 0u) << "writer " << c.writer << " seen " << int(c.seen) << " word " << c.word;
    EXPECT_EQ(fx.w.logs.next_serial, c.stored ? 1u : 0u);
  }
}

TEST(MessageWriters, SeenStoresTheSeenPersonAndItsPosition) {
  Fx fx(4);
  // 0x20 still lands in slot 0, so that bit is not part of the slot number. The position stored is
  // the civilian's, not the sender's 3,3.
  ml::seen(fx.w, fx.members[0], 0x20, fx.civilian);
  ASSERT_EQ(fx.list(0, 1).size(), 1u);
  const auto& m = fx.list(0, 1)[0];
  EXPECT_EQ(m.kind, 7);
  EXPECT_EQ(m.other, fx.civilian);
  EXPECT_EQ(m.from, fx.members[0]);
  EXPECT_EQ(m.pos, Pos::at(1, 1, 10, 20));
  // A person without a position is never reported.
  const ObjId nowhere = fx.w.add_object(Class::CrimeEvent, ObjData(p::CrimeEvent{}));
  EXPECT_FALSE(ml::pos_of(fx.w, nowhere));
  ml::seen(fx.w, fx.members[0], 0, nowhere);
  EXPECT_EQ(fx.w.logs.next_serial, 1u);
}

TEST(MessageWriters, DeadAndMerger) {
  Fx fx(4);
  fx.w.player_gang = 0;
  fx.w.msg_filter = 0x7E;  // everything the word can hide
  // 0x2F stores nothing and takes no serial, whereas 0x21 reaches slot 1. That message passes the
  // filter word because slot 1 is not the player's.
  ml::dead(fx.w, fx.members[1], 0x2F, Pos::centre(1, 1));
  EXPECT_EQ(fx.w.logs.next_serial, 0u);
  ml::dead(fx.w, fx.members[1], 0x21, Pos::centre(1, 1));
  ASSERT_EQ(fx.list(1, 0).size(), 1u);
  EXPECT_EQ(fx.list(1, 0)[0].kind, 1);
  // The merger is not filtered; a slot out of range still takes a serial.
  EXPECT_TRUE(ml::merger(fx.w.logs, fx.w, 0, fx.members[0], fx.members[1], Pos::centre(2, 2)));
  // The death took serial 0, the merger 1 and this refused one 2, so the counter stands at 3.
  EXPECT_FALSE(ml::merger(fx.w.logs, fx.w, 9, fx.members[0], fx.members[1], Pos::centre(2, 2)));
  EXPECT_EQ(fx.w.logs.next_serial, 3u);
  ASSERT_EQ(fx.list(0, 1).size(), 1u);
  EXPECT_EQ(fx.list(0, 1)[0].other, fx.members[1]);
  EXPECT_EQ(fx.list(0, 1)[0].serial, 1u);
  // A refused near repeat still uses its serial.
  ml::fight(fx.w, fx.members[2], 2, Pos::centre(1, 1));
  // Same place, distance 0, so add() drops it; the two fights took serials 3 and 4.
  ml::fight(fx.w, fx.members[2], 2, Pos::centre(1, 1));
  EXPECT_EQ(fx.w.logs.next_serial, 5u);
  EXPECT_EQ(fx.list(2, 0).size(), 1u);
}

// Colour 6 sets bit 6 - 4 = 2, value 0x04. Colours 3 and 8 lie outside 4 to 7 and change nothing,
// and asking for colour 2 gives false.
TEST(MessageFilter, FanBitsOfColoursFourToSeven) {
  Fx fx(8);
  ml::set_fan_filter(fx.w, 6, true);
  ml::set_fan_filter(fx.w, 3, true);
  ml::set_fan_filter(fx.w, 8, true);
  EXPECT_EQ(fx.w.fan_filter, 0x04);
  EXPECT_TRUE(ml::fan_filter(fx.w, 6));
  EXPECT_FALSE(ml::fan_filter(fx.w, 5));
  EXPECT_FALSE(ml::fan_filter(fx.w, 2));
  ml::set_fan_filter(fx.w, 6, false);
  EXPECT_EQ(fx.w.fan_filter, 0);
}

TEST(MessageFilter, FanRecordsRoundTrip) {
  Fx fx(8);
  EXPECT_FALSE(ml::fan_records(fx.w));
  fx.w.fan_filter = 0x05;
  // Tag 0x23, then the length 1 as four little-endian bytes, then the filter byte. While the
  // filter is 0 no record is made.
  const std::vector<std::uint8_t> want{0x23, 0x01, 0x00, 0x00, 0x00, 0x05};
  EXPECT_EQ(ml::fan_records(fx.w), want);
  Fx back(8);
  ml::load_fan_records(back.w, want);
  EXPECT_EQ(back.w.fan_filter, 0x05);
}

// Record lists made with Python's struct module, read back.
TEST(MessageFilter, LoadFanRecordsOfHandMadeLists) {
  const std::string py = test_support::python_with("struct");
  if (py.empty()) GTEST_SKIP() << "no python3";
  struct Case {
    const char* expr;  // a Python bytes expression
    std::uint8_t want;
  };
  // Each list is loaded over a filter of 0x09, a value no record carries, so 0x09 afterwards means
  // that nothing was applied. The high four bits are dropped: 0xF7 becomes 0x07. A record with
  // another tag is skipped by its length, and a length past the end stops the reading but keeps
  // what was applied before.
  const Case cases[] = {
      {"struct.pack('<BIB', 0x23, 1, 5)", 0x05},
      {"struct.pack('<BIB', 0x23, 1, 0xF7)", 0x07},
      {"struct.pack('<BI', 0x23, 0) + struct.pack('<BI', 0x20, 0)", 0x09},  // zero length: unchanged
      {"struct.pack('<BIB', 0x23, 1, 2) + struct.pack('<BIB', 0x23, 1, 3)", 0x03},  // the last one counts
      {"struct.pack('<BIBB', 0x21, 2, 1, 1) + struct.pack('<BIB', 0x23, 1, 6)", 0x06},
      {"struct.pack('<BIB', 0x23, 1, 2) + struct.pack('<BI', 0x23, 9) + b'\\x04'", 0x02},  // truncated
      {"struct.pack('<BI', 0x23, 0xFFFFFFFF) + b'\\x04'", 0x09},  // runs past the end
      {"struct.pack('<BIB', 0x23, 1, 2) + b'\\x23\\x01\\x00\\x00'", 0x02},  // fewer than 5 bytes follow
      {"b'\\x23\\x01\\x00\\x00'", 0x09},  // 4 bytes: nothing read
      {"b''", 0x09},
  };
  for (const Case& c : cases) {
    const auto [rc, out] =
        test_support::run_output(py + " -c \"import struct; print((" + c.expr + ").hex())\"");
    ASSERT_EQ(rc, 0) << c.expr;
    std::vector<std::uint8_t> bytes;
    // Two digits make a byte, up to the newline; an empty list prints just the newline and gives
    // no bytes.
    for (std::size_t i = 0; i + 1 < out.size() && out[i] != '\n'; i += 2)
      bytes.push_back(static_cast<std::uint8_t>(std::stoi(out.substr(i, 2), nullptr, 16)));
    Fx fx(8);
    fx.w.fan_filter = 0x09;
    ml::load_fan_records(fx.w, bytes);
    EXPECT_EQ(fx.w.fan_filter, c.want) << c.expr;
  }
}

}  // namespace
