/*
 * Exercises the readers and writers of object chunks against exact bytes, sizes and error texts.
 * Most tests fill a record in memory, turn it into bytes with to_bytes under a layout, and read
 * those bytes back through read_whole, chunks::whole or Objects::parse. The layout, which carries
 * the gang count and the save or scenario format, has to be the same in both directions, or later
 * fields shift. Some tests patch single bytes between the two steps to show what reading accepts
 * and what writing normalises. The last ones build a full set with every_kind and send it through
 * write_chunks::object_chunks and back.
 */
#include "formats/save/objects/object_chunks.hpp"

#include <gtest/gtest.h>

#include "formats/save/layout.hpp"

namespace {

using namespace formats::save::objects;
using namespace formats::save::objects::chunks;
using formats::Error;
using Bytes = std::vector<std::uint8_t>;
namespace write_chunks = formats::save::write_chunks;

using formats::save::Layout;

// STANDARD is the default layout and SCENARIO changes nothing but its format, so a size difference
// between the two comes from the format and not from the gang count.
const Layout STANDARD;
const Layout SCENARIO = Layout{}.with(Format::Scenario);

// Reads one T from the start of b and also fails when bytes remain, so a reader that stops early
// can't pass unnoticed. A read error is handed on unchanged, which lets tests check its text; the
// name given in what appears in that text.
template <class T>
formats::Result<T> read_whole(const Layout& l, const Bytes& b, std::string_view what = "save chunk 15") {
  formats::cur::Cur c(b, what, l);
  auto v = rd<T>(c);
  if (v && c.position() != b.size()) return formats::invalid("bytes left");
  return v;
}

// The first argument is a copy, so the caller's bytes stay as they were. The squad test needs
// this, because it uses leader again after joining it.
Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Police, SquadWithoutMembersOrVehicle) {
  person::Type12 squad;
  squad.base.weapon = 9;
  Bytes leader = to_bytes(squad.base, STANDARD);
  // The eight zero bytes after the leader are a four-byte member count and a four-byte vehicle
  // presence word.
  EXPECT_EQ(to_bytes(squad, STANDARD), cat(leader, Bytes(8, 0)));
  // A presence word of 2 reads a vehicle; written back it is 1.
  person::Type12 with_car;
  with_car.vehicle = vehicle::RoadVehicle(vehicle::Car{});
  Bytes b = to_bytes(with_car, STANDARD);
  // leader was written from a squad with weapon 9, but just its length matters here. The member
  // count adds the four bytes that stand before the presence word.
  std::size_t word = leader.size() + 4;
  ASSERT_EQ(b[word], 1);
  b[word] = 2;
  auto back = read_whole<person::Type12>(STANDARD, b);
  ASSERT_TRUE(back) << back.error().display();
  EXPECT_TRUE(back->vehicle);
  EXPECT_EQ(to_bytes(*back, STANDARD)[word], 1);
}

TEST(Police, AgentFlagsStandBeforeRoutes) {
  person::Type13 agent;
  agent.bits_90 = {1, 2, 3};
  Bytes b = to_bytes(agent, STANDARD);
  Bytes civ = to_bytes(agent.base, STANDARD);
  // The three flags start four bytes after the civilian part, so they end at civ.size() + 7.
  EXPECT_EQ(Bytes(b.begin() + civ.size() + 4, b.begin() + civ.size() + 7), (Bytes{1, 2, 3}));
  EXPECT_EQ(Bytes(b.end() - 4, b.end()), Bytes(4, 0));  // empty route list last
  // Cut inside the flags: fails before the route count.
  Bytes cut(b.begin(), b.begin() + civ.size() + 5);
  // One of the three flag bytes is left. need holds the offset at which the failing read would
  // have ended, not the number of bytes that are missing.
  auto r = read_whole<person::Type13>(STANDARD, cut);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().need, civ.size() + 7);
  person::Type11 cop;
  cop.bits_90 = 5;
  Bytes p = to_bytes(cop, STANDARD);
  EXPECT_EQ(p.back(), 5);
}

TEST(Heads, PoliceHeadCountsByLayout) {
  // A save stores five squads and a scenario four. The extra default squad costs four bytes, which
  // is the difference between 128 and 124.
  for (auto [f, squads, zeros] : {std::tuple{Format::Save, 5u, 128u}, std::tuple{Format::Scenario, 4u, 124u}}) {
    const Layout layout = Layout{}.with(f);
    person::Type21 head;
    head.type12.v.resize(squads);
    Bytes b = to_bytes(head, layout);
    // Only the length of prefix is used, so the 16 zero bytes stand for a size and say nothing
    // about the content at that place.
    Bytes prefix = cat(cat(to_bytes(head.garage, layout), to_bytes(head.base, layout)), cat(to_bytes(head.pos, layout), Bytes(16, 0)));
    ASSERT_EQ(b.size(), prefix.size() + zeros);
    auto back = read_whole<person::Type21>(layout, b);
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_EQ(back->type12.v.size(), squads);
    EXPECT_EQ(to_bytes(*back, layout), b);
  }
}

TEST(Heads, FbiGangPartAndInformer) {
  // The gang part takes 15 bytes per gang slot: 4 * 15 = 60 and 8 * 15 = 120.
  for (auto [gangs, part] : {std::pair{4u, 60u}, std::pair{8u, 120u}}) {
    const Layout layout = Layout::of(gangs, false);
    person::Type22 fbi;
    fbi.gang_suspicion[0] = 7;
    Bytes b = to_bytes(fbi, layout);
    // Six bytes stand between the base and the gang part. The 4 + 16 bytes added in the size check
    // below don't depend on the gang count.
    std::size_t head = to_bytes(fbi.garage, layout).size() + to_bytes(fbi.base, layout).size() + 6;
    EXPECT_EQ(b.size(), head + part + 4 + 16);
    auto back = read_whole<person::Type22>(layout, b);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, fbi);
  }
  person::Type24 inf;
  inf.f_9a = std::uint8_t{3};
  Bytes save = to_bytes(inf, STANDARD);
  Bytes scen = to_bytes(inf, SCENARIO);
  Bytes civ_save = to_bytes(inf.base, STANDARD);
  Bytes civ_scen = to_bytes(inf.base, SCENARIO);
  // The civilian part differs in size between the formats by itself, so its own difference is
  // taken out. What remains is the single byte of f_9a, which the scenario layout doesn't store
  // and which therefore reads back as absent.
  EXPECT_EQ(save.size() - scen.size(), 1 + civ_save.size() - civ_scen.size());
  EXPECT_EQ(save.back(), 3);
  auto back = read_whole<person::Type24>(SCENARIO, scen);
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->f_9a.has_value());
  person::Type23 dock;
  dock.members.resize(2);
  Bytes dock_bytes = to_bytes(dock, STANDARD), dock_base = to_bytes(dock.base, STANDARD);
  // This compares just the front of the record: the base comes first, whatever the two members add
  // after it.
  EXPECT_EQ(Bytes(dock_bytes.begin(), dock_bytes.begin() + dock_base.size()), dock_base);
}

TEST(Gang, FixedHeadByLayout) {
  person::Gang g;
  g.t1a = person::Type1A{};
  struct Case {
    Format f;
    std::size_t gangs;
    std::size_t t1a_at;
  };
  // The offsets show what moves the t1a presence word: the scenario format stores five bytes less
  // before it (382 to 377), and four more gangs add 16 bytes, four for each (382 to 398).
  for (auto [f, gangs, at] : {Case{Format::Save, 4, 382}, Case{Format::Scenario, 4, 377}, Case{Format::Save, 8, 398}}) {
    const Layout layout = Layout::of(gangs, false, f);
    Bytes b = to_bytes(g, layout);
    ASSERT_GT(b.size(), at + 4);
    EXPECT_EQ(Bytes(b.begin() + at, b.begin() + at + 4), (Bytes{1, 0, 0, 0})) << "layout " << int(f);
    // A presence word of 7 reads as present and is written back as 1.
    b[at] = 7;
    auto back = read_whole<person::Gang>(layout, b, "save chunk 6");
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_TRUE(back->t1a);
    // With the presence word back at 1, the whole record can be compared, so a change anywhere
    // else would show as well.
    b[at] = 1;
    EXPECT_EQ(to_bytes(*back, layout), b);
  }
}

TEST(Gang, ScenarioLosesAndSaveGainsFormatFields) {
  person::Gang g;
  g.wage_mode = std::uint8_t{5};
  g.hidden_tax = 77u;
  Bytes save = to_bytes(g, STANDARD);
  Bytes scen = to_bytes(g, SCENARIO);
  auto from_scen = read_whole<person::Gang>(SCENARIO, scen);
  ASSERT_TRUE(from_scen);
  EXPECT_FALSE(from_scen->wage_mode.has_value());
  Bytes regained = to_bytes(*from_scen, STANDARD);
  ASSERT_EQ(regained.size(), save.size());
  // wage_mode stands after the six stocks; it is written as zero.
  std::size_t wage_at = 3 * 14 + 12 + 244 + 24;
  // Finding the 5 here proves that wage_at is right. Without it, the zero expected in regained
  // could match some unrelated zero byte.
  EXPECT_EQ(save[wage_at], 5);
  EXPECT_EQ(regained[wage_at], 0);
}

TEST(Gang, PairsCountLargerThanTheChunk) {
  person::Gang g;
  Bytes b = to_bytes(g, STANDARD);
  // pairs count follows the three grids; find it by writing a marker pair.
  person::Gang marked;
  marked.pairs.push_back({9, 9, 9, 9, 9, 9, 9, 9});
  Bytes m = to_bytes(marked, STANDARD);
  // Both records are equal up to the pairs count, which is 0 in b and 1 in m. The first byte that
  // differs is thus the low byte of that count, and setting it to 0xFF gives 255.
  std::size_t at = 0;
  while (at < b.size() && b[at] == m[at]) ++at;
  ASSERT_LT(at, b.size());
  b[at] = 0xFF;
  // The count is held against the bytes left before the pairs are read, so the error names the
  // count and its own offset instead of reporting a short read.
  auto r = read_whole<person::Gang>(STANDARD, b, "save chunk 7");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(),
            base::cat("invalid data: save chunk 7: count 255 at byte ", at, " is larger than the file"));
}

TEST(Chunk15, TagsAndEntityNormalisation) {
  EXPECT_EQ(to_bytes(Chunk15{}, STANDARD), Bytes(8, 0));
  // Every tag: known tags read their kind, every other tag fails with its text.
  Bytes known_tags(Object::TAGS.begin(), Object::TAGS.end());
  // Tags 2 and 3 are added by hand. They also read as a plain entity, as the entity bytes with tag
  // 2 further down show.
  known_tags.push_back(2);
  known_tags.push_back(3);
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would never
  // end.
  for (int tag = 0; tag < 256; ++tag) {
    bool known = std::find(known_tags.begin(), known_tags.end(), tag) != known_tags.end();
    auto index = Object::index_of(static_cast<std::uint8_t>(tag));
    EXPECT_EQ(index.has_value(), known) << tag;
    if (!known) {
      // Forty filler bytes put the tag at offset 40. The error must name the offset of the tag
      // itself, not the one after it.
      Bytes b(40, 0);
      b.push_back(static_cast<std::uint8_t>(tag));
      formats::cur::Cur c(b, "save chunk 15", STANDARD);
      c.set_position(40);
      EXPECT_EQ(rd<Object>(c).error().display(),
                base::cat("invalid data: save chunk 15: unknown object type 0x", base::hex(tag), " at byte 40"));
    }
  }
  // The first byte is the tag, and the 13-byte entity follows it. Its kind byte is at index 7, and
  // here it disagrees with the tag: 3 against 2.
  Bytes entity{2, 1, 2, 3, 4, 5, 6, 3, 0, 0, 0, 0, 0, 0};
  auto ent = read_whole<Object>(STANDARD, entity);
  ASSERT_TRUE(ent);
  EXPECT_EQ(to_bytes(*ent, STANDARD)[0], 3);  // written under its kind byte
  entity[7] = 2;
  EXPECT_EQ(to_bytes(*read_whole<Object>(STANDARD, entity), STANDARD), entity);
  // A kind that is no plain-entity tag (none, or another record's) is
  // written under tag 1, so that the written chunk reads back the same.
  for (std::uint8_t kind : {0x00, 0x07, 0x1E, 0xFF}) {
    entity[7] = kind;
    auto odd = read_whole<Object>(STANDARD, entity);
    ASSERT_TRUE(odd);
    Bytes written = to_bytes(*odd, STANDARD);
    EXPECT_EQ(written[0], 1) << int(kind);
    // Only the tag is replaced; the odd kind byte stays in the record. Had 0x07 been written as
    // the tag, the next read would take the bytes for a different record type.
    EXPECT_EQ(Bytes(written.begin() + 1, written.end()), Bytes(entity.begin() + 1, entity.end()));
    auto again = read_whole<Object>(STANDARD, written);
    ASSERT_TRUE(again) << int(kind);
    EXPECT_EQ(*again, *odd);
  }
  Object truck(vehicle::Truck{}), v0b(vehicle::Vehicle0B{});
  Bytes tb = to_bytes(truck, STANDARD), vb = to_bytes(v0b, STANDARD);
  EXPECT_EQ(tb[0], 0x0C);
  EXPECT_EQ(vb[0], 0x0B);
  // Apart from the tag, both vehicles have the same bytes, so nothing but the tag can tell them
  // apart when reading.
  EXPECT_EQ(Bytes(tb.begin() + 1, tb.end()), Bytes(vb.begin() + 1, vb.end()));
  auto back = read_whole<Object>(STANDARD, to_bytes(v0b, STANDARD));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->get<vehicle::Vehicle0B>());
}

TEST(Chunk9, GangBySlotsAndTailByFormat) {
  Chunk9 c;
  c.tail = 0x01020304u;
  {
    // With three gangs the chunk has no gang part. The save format then leaves the four-byte tail,
    // low byte first, and the scenario format drops even a tail that is set, which leaves an empty
    // chunk.
    const Layout three = Layout::of(3, false);
    EXPECT_EQ(to_bytes(c, three), (Bytes{4, 3, 2, 1}));
    EXPECT_TRUE(to_bytes(c, three.with(Format::Scenario)).empty());
    auto r = chunks::whole<Chunk9>(Bytes{4, 3, 2, 1}, "save chunk 9", 9, three);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->gang);
  }
  {
    const Layout four = Layout::of(4, false);
    c.gang.emplace();
    Bytes b = to_bytes(c, four);
    auto r = chunks::whole<Chunk9>(b, "save chunk 9", 9, four);
    ASSERT_TRUE(r) << r.error().display();
    EXPECT_TRUE(r->gang);
    EXPECT_EQ(to_bytes(*r, four), b);
  }
}

TEST(Chunk5, ScenarioHasNoSecondMixedList) {
  Chunk5 c;
  c.t7219.resize(1);
  Bytes save = to_bytes(c, STANDARD);
  Bytes scen = to_bytes(c, SCENARIO);
  // mixed_b was never set, yet the save layout still writes a four-byte zero count for it. The
  // scenario layout has no such count, and reading leaves the list absent, which is not the same
  // as empty.
  EXPECT_EQ(save.size(), scen.size() + 4);
  auto back = chunks::whole<Chunk5>(scen, "save chunk 5", 5, SCENARIO);
  ASSERT_TRUE(back) << back.error().display();
  EXPECT_EQ(back->t7219.size(), 1u);
  EXPECT_FALSE(back->mixed_b.has_value());
}

// A synthetic set of object chunks holding at least one record of every kind.
Objects every_kind(std::size_t gangs) {
  Objects o;
  o.chunk5.residents = {Resident(person::Civilian{}), Resident(person::Type18{})};
  o.chunk5.t24.resize(1);
  o.chunk5.junctions.resize(1);
  o.chunk5.t23.resize(1);
  o.chunk5.hoods.resize(1);
  o.chunk5.mixed_a = {MixedHood{person::AnyHood(person::Type1A{})}, MixedHood{person::AnyHood(person::Hood{})}};
  o.chunk5.mixed_b = std::vector<MixedHood>{MixedHood{person::AnyHood(person::Type1B{})}};
  o.chunk5.t7219.resize(1);
  o.chunk5.actors.resize(1);
  o.chunk5.t20 = person::Type20{};
  o.chunk6.gang.gang.t1f_a.resize(1);
  o.chunk6.gang.gang.any.v = {person::AnyHood(person::Type1C{}), person::AnyHood(person::Type1F{})};
  o.chunk6.gang.gang.vehicles = {vehicle::RoadVehicle(vehicle::Truck{})};
  o.chunk6.gang.stats.deliveries.resize(1);
  o.gang7.gang.gang_index = 1;
  // The optional parts must match the layout used for writing: gang8 exists from three gangs on,
  // the gang in chunk 9 from four, and fan_gangs holds those above four. Eight gangs therefore
  // give four fan gangs.
  if (gangs > 2) o.gang8.emplace();
  if (gangs >= 4) o.chunk9.gang.emplace();
  o.chunk9.tail = 0u;
  o.chunk10.t21 = person::Type21{};
  o.chunk10.t22 = person::Type22{};
  o.chunk10.t22->type14.resize(1);
  o.chunk14.trams.resize(1);
  o.chunk14.trucks.resize(1);
  o.chunk14.cars.resize(1);
  Entity e;
  e.kind = 1;
  // The order matters: RoundTripEveryKind takes the Type21 record by its index, 24. A record
  // inserted before it shifts that index.
  o.chunk15.objects = {Object(e),
                       Object(Type07{}),
                       Object(vehicle::Tram{}),
                       Object(vehicle::Train{}),
                       Object(vehicle::Vehicle0B{}),
                       Object(vehicle::Truck{}),
                       Object(vehicle::Car{}),
                       Object(person::Actor{}),
                       Object(person::Civilian{}),
                       Object(person::Type11{}),
                       Object(person::Type12{}),
                       Object(person::Type13{}),
                       Object(person::Type14{}),
                       Object(person::Type15{}),
                       Object(person::Type16{}),
                       Object(person::Type18{}),
                       Object(person::Type19{}),
                       Object(person::Type1A{}),
                       Object(person::Type1B{}),
                       Object(person::Type1C{}),
                       Object(person::Hood{}),
                       Object(person::Gang{}),
                       Object(person::Type1F{}),
                       Object(person::Type20{}),
                       Object(person::Type21{}),
                       Object(person::Type22{}),
                       Object(person::Type23{}),
                       Object(person::Type24{})};
  o.chunk15.texts.resize(1);
  o.chunk22.t15.resize(1);
  o.chunk22.t16.resize(1);
  for (std::size_t i = 4; i < gangs; ++i) o.fan_gangs.emplace_back();
  return o;
}

// Turns the writer's pairs of id and bytes into the chunk list that Objects::parse takes, in the
// same order.
std::vector<formats::chunks::Chunk> as_chunks(const write_chunks::ChunkBytes& list) {
  std::vector<formats::chunks::Chunk> out;
  for (const auto& [id, bytes] : list) out.push_back(formats::chunks::Chunk{id, 0, bytes});
  return out;
}

TEST(Objects, RoundTripEveryKind) {
  for (std::size_t gangs : {2u, 4u, 8u}) {
    for (bool save_layout : {true, false}) {
      {
        const Layout layout = Layout::of(gangs, false, formats::save::format_for(save_layout));
        Objects o = every_kind(gangs);
        // The scenario layout holds four squads per Type21, so both such records in the set, the
        // one in chunk 10 and object 24, are cut to four before writing.
        if (!save_layout)
          for (auto* h : {&*o.chunk10.t21, o.chunk15.objects[24].get<person::Type21>()}) h->type12.v.resize(4);
        auto written = write_chunks::object_chunks(o, layout);
        // Eight chunks are written in each case, chunk 9 among them even without its gang. Two
        // gangs give 8, four give 9 with gang8, and eight give 8 + 1 + 4 = 13.
        EXPECT_EQ(written.size(), 8u + (gangs > 2) + o.fan_gangs.size());
        auto first = Objects::parse(as_chunks(written), layout);
        ASSERT_TRUE(first) << first.error().display();
        // Reading normalises (absent save-only values, presence words); after
        // that a write and a read change nothing.
        auto again = write_chunks::object_chunks(*first, layout);
        EXPECT_EQ(again, written);
        auto second = Objects::parse(as_chunks(again), layout);
        ASSERT_TRUE(second);
        // second is compared with first and not with o, because o may hold values that this layout
        // doesn't store.
        auto diff = first_difference(*second, *first);
        EXPECT_FALSE(diff) << "gangs " << gangs << " layout " << save_layout << ": " << diff.value_or("");
        ASSERT_EQ(first->chunk15.objects.size(), o.chunk15.objects.size());
        for (std::size_t i = 0; i < o.chunk15.objects.size(); ++i)
          EXPECT_EQ(first->chunk15.objects[i].v.index(), o.chunk15.objects[i].v.index());
        EXPECT_EQ(first->gang8.has_value(), gangs > 2);
        EXPECT_EQ(first->chunk9.gang.has_value(), gangs >= 4);
        EXPECT_EQ(first->fan_gangs.size(), o.fan_gangs.size());
      }
    }
  }
}

TEST(Objects, MissingChunksAndFanGaps) {
  const Layout two = Layout::of(2, false), eight = Layout::of(8, false);
  auto chunks = as_chunks(write_chunks::object_chunks(every_kind(2), two));
  EXPECT_TRUE(Objects::parse(chunks, two));
  // The chunks were written for two gangs, so they lack chunk 8, which a layout with three gangs
  // requires.
  EXPECT_EQ(Objects::parse(chunks, Layout::of(3, false)).error().display(), "invalid data: save: chunk 8 missing");
  auto fan_chunks = as_chunks(write_chunks::object_chunks(every_kind(8), eight));
  std::erase_if(fan_chunks, [](const auto& c) { return c.id == 0x41; });
  auto r = Objects::parse(fan_chunks, eight);
  ASSERT_TRUE(r) << r.error().display();
  // Reading fan gangs stops at the first missing id without an error. One of the four remains, and
  // the chunks after the gap are ignored.
  EXPECT_EQ(r->fan_gangs.size(), 1u);
  // A chunk cut short fails under the scenario layout too.
  auto bad = chunks;
  for (auto& c : bad)
    if (c.id == 10) c.bytes.resize(c.bytes.size() / 2);
  EXPECT_FALSE(Objects::parse(bad, two.with(Format::Scenario)));
}

}  // namespace
