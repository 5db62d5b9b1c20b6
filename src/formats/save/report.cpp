/*
 * Reads, writes and compares last week's report. An entry's kind word selects the payload type,
 * and the variant then routes reading, writing and printing to that type's codec. The report codec
 * handles the parts in a fixed order, with an optional cursor between the entry count and the
 * entries, and ends with a gang history sized by the layout. The free functions at the end are
 * thin entry points to these codecs.
 */
#include "formats/save/report.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "formats/save/objects/custom.hpp"

namespace formats::save::report {

Result<Rec6> Rec6::read(cur::Cur& cur) { return objects::rd<Rec6>(cur); }

// Returns a default-built payload whose variant alternative tells the entry reader what to parse.
std::optional<EntryData> data_for_kind(std::uint32_t kind) {
  switch (kind) {
    case 0:
    case 7:
      return WithObject{};
    case 1:
    case 14:
      return Place{};
    case 2:
      return MaybeObject{};
    case 3:
      return ValuePlace{};
    case 4:
      return ObjectPlace{};
    case 6:
      return Detail{};
    case 8:
      return BytePlace{};
    case 9:
      return Value{};
    case 10:
    case 11:
    case 19:
    case 20:
    case 21:
      return Plain{};
    case 12:
      return ByteValue{};
    case 13:
      return PlaceByte{};
    case 15:
    case 16:
    case 17:
    case 18:
      return Byte{};
    default:
      return std::nullopt;
  }
}

std::optional<std::string> first_difference(const EntryData& a, const EntryData& b) {
  // Must be tested first: std::get below throws when b holds another alternative.
  if (a.index() != b.index()) return std::string();
  return std::visit(
      [&](const auto& x) -> std::optional<std::string> {
        return objects::first_difference(x, std::get<std::decay_t<decltype(x)>>(b));
      },
      a);
}

Result<names_used::PairBitmap> bitmap(cur::Cur& c) { return objects::rd<names_used::PairBitmap>(c); }

Result<ReportObject> object(cur::Cur& c) { return objects::rd<ReportObject>(c); }

Result<Entry> entry(cur::Cur& c) { return objects::rd<Entry>(c); }

Result<LastWeekReport> parse(std::span<const std::uint8_t> chunk, const Layout& layout) {
  return objects::chunks::whole<LastWeekReport>(chunk, "save chunk 18", 18, layout);
}

// Resizes plane by plane, since a change of width moves the start of each later plane. Going from
// 2 gangs (384 bytes) to 3, p is 48 and plane is 72: plane 1 moves from offset 48 to 72, and the
// last 24 bytes of each plane stay zero. Shrinking drops the tail of each plane, and an empty
// history gives all zeros.
std::vector<std::uint8_t> block_20_for(std::vector<std::uint8_t> history, std::size_t n) {
  const std::size_t plane = n * 24;
  if (history.size() == n * 192) return history;
  std::vector<std::uint8_t> out(n * 192, 0);
  const std::size_t p = history.size() / 8;
  const std::size_t len = std::min(plane, p);
  for (std::size_t k = 0; k < 8; ++k)
    std::copy_n(history.begin() + static_cast<std::ptrdiff_t>(k * p), len,
                out.begin() + static_cast<std::ptrdiff_t>(k * plane));
  return out;
}

}  // namespace formats::save::report

namespace formats::save::objects {

// Writes the payload without any tag of its own; a reader recovers the type from the entry's kind,
// so kind and data must be changed together.
void Codec<report::EntryData>::write(const report::EntryData& d, Out& out) {
  std::visit([&](const auto& x) { write_to(x, out); }, d);
}

void Codec<report::EntryData>::debug(const report::EntryData& d, std::string& out) {
  std::visit([&](const auto& x) { debug_to(x, out); }, d);
}

Result<void> Codec<report::Entry>::read(Cur& c, report::Entry& e) {
  TRY(e.kind, c.u32());
  TRY(e.v_04, c.u32());
  auto data = report::data_for_kind(e.kind);
  if (!data) return invalid(base::cat(c.what(), ": report entry kind ", e.kind));
  // Fixes the variant alternative before reading, because the visit below parses into whatever
  // type is already held.
  e.data = std::move(*data);
  return std::visit([&](auto& x) { return read_into(c, x); }, e.data);
}

void Codec<report::Entry>::write(const report::Entry& e, Out& out) {
  write::put_u32(out, e.kind);
  write::put_u32(out, e.v_04);
  write_to(e.data, out);
}

void Codec<report::Entry>::debug(const report::Entry& e, std::string& out) { debug_fields(e, out); }

Result<void> Codec<report::LastWeekReport>::read(Cur& c, report::LastWeekReport& r) {
  const bool save_layout = !c.layout().scenario();
  TRY_VOID(read_into(c, r.texts));
  TRY(auto n, c.count32());
  // Clears values left from an earlier use of r, as the branches below may set neither.
  r.cursor.reset();
  r.cursor_value.reset();
  if (n != 0) {
    TRY(auto cursor, c.u32());
    r.cursor = cursor;
    // Decides whether a value word follows. With n = 5, a cursor of 7 has none in the save layout
    // but has one in the scenario layout. The save test is signed, so 0xFFFFFFFF counts as -1 and
    // a value follows.
    const bool more = save_layout ? static_cast<std::int32_t>(cursor) < static_cast<std::int32_t>(n) : cursor != n;
    if (more) {
      TRY(auto value, c.u32());
      r.cursor_value = value;
    }
  }
  // The count was read before the cursor words, so it is passed in here rather than read again.
  TRY_VOID(read_elements(c, n, r.entries));
  TRY_VOID(read_into(c, r.items));
  TRY(r.tail_a, c.u32());
  TRY(r.tail_b, c.u32());
  // 192 bytes per gang slot, 8 planes of 24, so the length depends on the layout and is not
  // stored.
  TRY(auto history, c.take(c.layout().gang_width * 192));
  r.gang_history.assign(history.begin(), history.end());
  return {};
}

void Codec<report::LastWeekReport>::write(const report::LastWeekReport& r, Out& out) {
  write_to(r.texts, out);
  const auto n = static_cast<std::uint32_t>(r.entries.size());
  write::put_u32(out, n);
  if (n != 0) {
    if (r.cursor && r.cursor_value && static_cast<std::int32_t>(*r.cursor) < static_cast<std::int32_t>(n)) {
      write::put_u32(out, *r.cursor);
      write::put_u32(out, *r.cursor_value);
    } else {
      // Writing n itself as the cursor means no value follows: both tests in the reader, n < n and
      // n != n, are false.
      write::put_u32(out, n);
    }
  }
  for (const auto& e : r.entries) write_to(e, out);
  write_to(r.items, out);
  write::put_u32(out, r.tail_a);
  write::put_u32(out, r.tail_b);
  const std::size_t width = out.layout.gang_width;
  // The history may come from a layout with another gang width, so it is refitted to the length
  // that a reader of the output layout will take.
  if (r.gang_history.size() == width * 192) {
    write::put_bytes(out, r.gang_history);
  } else {
    write::put_bytes(out, report::block_20_for(r.gang_history, width));
  }
}

void Codec<report::LastWeekReport>::debug(const report::LastWeekReport& r, std::string& out) {
  debug_fields(r, out);
}

}  // namespace formats::save::objects

namespace formats::save::write_chunks {

void rec6(objects::Out& out, const report::Rec6& r) { objects::wr(r, out); }

void report_object(objects::Out& out, const report::ReportObject& o) { objects::wr(o, out); }

void last_week_report(objects::Out& out, const report::LastWeekReport& r) { objects::wr(r, out); }

std::vector<std::uint8_t> last_week_report(const report::LastWeekReport& r, const Layout& layout) {
  return objects::to_bytes(r, layout);
}

}  // namespace formats::save::write_chunks
