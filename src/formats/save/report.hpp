#pragma once
// Chunk 18: last week's report, and the six-byte record shared with the city chunk.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "formats/cur.hpp"
#include "formats/error.hpp"
#include "formats/save/names_used.hpp"
#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/text_record.hpp"

namespace formats::save::report {

struct Rec6 {
  std::uint16_t a = 0;
  std::uint16_t b = 0;
  std::uint8_t c = 0;
  std::uint8_t d = 0;
  static Result<Rec6> read(cur::Cur& cur);
  TVN_FIELDS(Rec6, a, b, c, d)
};

// A byte string: one length byte, then the bytes, kept raw.
using ByteString = objects::chunks::Str8;

using Item = std::array<std::uint8_t, 8>;

// One object described by an entry; `v_0c` is 2 bytes in the scenario layout.
struct ReportObject {
  std::uint8_t flags_lo = 0;  // the order head's flag word, low byte first
  std::uint8_t flags_hi = 0;
  std::uint16_t order_id = 0;
  std::uint16_t serial = 0;
  std::uint16_t w_06 = 0;
  std::uint16_t countdown = 0;
  std::uint8_t order_type = 0;
  std::uint8_t men = 0;
  objects::Wide value;
  std::uint8_t b_10 = 0;
  std::uint8_t b_11 = 0;
  std::uint8_t b_12 = 0;
  std::uint8_t b_13 = 0;
  names_used::Pair bitmaps;
  Rec6 rec_a;
  Rec6 rec_b;
  TVN_FIELDS(ReportObject, TVN_AS(b_00, flags_lo), TVN_AS(b_01, flags_hi), TVN_AS(w_02, order_id), TVN_AS(w_04, serial),
             w_06, TVN_AS(w_08, countdown),
             TVN_AS(b_0a, order_type), TVN_AS(b_0b, men), TVN_AS(v_0c, value), b_10, b_11, b_12, b_13, bitmaps, rec_a,
             rec_b)
};

using objects::Coord;

// Entry payloads, chosen by the entry's kind.
struct WithObject {  // kinds 0, 7
  ReportObject object;
  std::uint32_t value = 0;
  std::vector<Item> items;
  Coord pos_a, pos_b;
  TVN_FIELDS(WithObject, object, value, items, pos_a, pos_b)
};
struct Place {  // kinds 1, 14
  Coord pos_a, pos_b;
  TVN_FIELDS(Place, pos_a, pos_b)
};
struct MaybeObject {  // kind 2
  std::optional<ReportObject> object;
  std::uint32_t value = 0;
  Coord pos_a, pos_b;
  TVN_FIELDS(MaybeObject, object, value, pos_a, pos_b)
};
struct ValuePlace {  // kind 3
  std::uint32_t value = 0;
  Coord pos_a, pos_b;
  TVN_FIELDS(ValuePlace, value, pos_a, pos_b)
};
struct ObjectPlace {  // kind 4
  ReportObject object;
  Coord pos_a, pos_b;
  TVN_FIELDS(ObjectPlace, object, pos_a, pos_b)
};
struct Detail {  // kind 6
  std::uint8_t female = 0;  // bit 0: a woman
  std::uint8_t boss = 0;
  std::uint32_t v_0a = 0;
  std::uint8_t nickname = 0;
  std::uint32_t entity_kind = 0;
  std::uint32_t face_parts = 0;  // face-part bytes A to D
  std::uint16_t part_e_member = 0;  // face-part byte E; the high byte: a gang person
  Coord pos_a, pos_b;
  std::optional<objects::Fixed<ByteString, 3>> texts;
  TVN_FIELDS(Detail, TVN_AS(b_08, female), TVN_AS(b_09, boss), v_0a, TVN_AS(b_0e, nickname),
             TVN_AS(v_0f, entity_kind), TVN_AS(v_13, face_parts), TVN_AS(w_17, part_e_member), pos_a, pos_b, texts)
};
struct BytePlace {  // kind 8
  std::uint8_t byte = 0;
  Coord pos_a, pos_b;
  TVN_FIELDS(BytePlace, byte, pos_a, pos_b)
};
struct Value {  // kind 9
  std::uint32_t value = 0;
  TVN_FIELDS(Value, value)
};
struct Plain {  // kinds 10, 11, 19, 20, 21
  bool operator==(const Plain&) const = default;
};
struct ByteValue {  // kind 12
  std::uint8_t byte = 0;
  std::uint32_t value = 0;
  TVN_FIELDS(ByteValue, byte, value)
};
struct PlaceByte {  // kind 13
  Coord pos_a, pos_b;
  std::uint8_t byte = 0;
  TVN_FIELDS(PlaceByte, pos_a, pos_b, byte)
};
struct Byte {  // kinds 15 to 18
  std::uint8_t byte = 0;
  TVN_FIELDS(Byte, byte)
};

using EntryData = std::variant<WithObject, Place, MaybeObject, ValuePlace, ObjectPlace, Detail, BytePlace, Value,
                               Plain, ByteValue, PlaceByte, Byte>;

// The payload variant for a kind, or nothing for kind 5 and kinds above 21.
std::optional<EntryData> data_for_kind(std::uint32_t kind);

// The payload's field path, or "" when the variants differ.
std::optional<std::string> first_difference(const EntryData& a, const EntryData& b);

struct Entry {
  std::uint32_t kind = 0;
  std::uint32_t v_04 = 0;
  EntryData data;
  TVN_FIELDS(Entry, kind, v_04, data)
};

struct LastWeekReport {
  objects::SaveOnly<objects::Fixed<objects::Blob, 13>> texts;
  std::vector<Entry> entries;
  std::optional<std::uint32_t> cursor;
  std::optional<std::uint32_t> cursor_value;
  std::vector<Item> items;
  std::uint32_t tail_a = 0;
  std::uint32_t tail_b = 0;
  std::vector<std::uint8_t> gang_history;  // 8 planes of gang width x 24 bytes
  TVN_FIELDS(LastWeekReport, texts, entries, cursor, cursor_value, items, tail_a, tail_b, gang_history)
};

// The readers read in the cursor's layout.
Result<names_used::PairBitmap> bitmap(cur::Cur& c);
Result<ReportObject> object(cur::Cur& c);
Result<Entry> entry(cur::Cur& c);

// Reads the payload of chunk 18.
Result<LastWeekReport> parse(std::span<const std::uint8_t> chunk, const Layout& layout);

// Fits a per-gang history to n gang slots of 192 bytes (8 planes of 24 bytes each).
std::vector<std::uint8_t> block_20_for(std::vector<std::uint8_t> history, std::size_t n);

}  // namespace formats::save::report

namespace formats::save::objects {

template <>
struct Codec<report::Plain> {
  static Result<void> read(Cur&, report::Plain&) { return {}; }
  static void write(const report::Plain&, Out&) {}
  static void debug(const report::Plain&, std::string& out) { out += "Plain"; }
};

template <>
struct Codec<report::EntryData> {
  static void write(const report::EntryData& d, Out& out);
  static void debug(const report::EntryData& d, std::string& out);
};

template <>
struct Codec<report::Entry> {
  static Result<void> read(Cur& c, report::Entry& e);
  static void write(const report::Entry& e, Out& out);
  static void debug(const report::Entry& e, std::string& out);
};

template <>
struct Codec<report::LastWeekReport> {
  static Result<void> read(Cur& c, report::LastWeekReport& r);
  static void write(const report::LastWeekReport& r, Out& out);
  static void debug(const report::LastWeekReport& r, std::string& out);
};

}  // namespace formats::save::objects

namespace formats::save::write_chunks {

void rec6(objects::Out& out, const report::Rec6& r);
void report_object(objects::Out& out, const report::ReportObject& o);
void last_week_report(objects::Out& out, const report::LastWeekReport& r);
std::vector<std::uint8_t> last_week_report(const report::LastWeekReport& r, const Layout& layout);

}  // namespace formats::save::write_chunks
