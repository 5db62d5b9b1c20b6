/*
 * Turns text tables into structs and packs a hall-of-fame entry into its fixed binary record. Each
 * parser pulls tokens from one xtx::TextReader in file order and stops at the first token that
 * fails. The menu and hall-of-fame lists pass a reader for a single entry to counted, while the
 * two report parsers loop themselves.
 */
#include "formats/tables/text.hpp"

#include "base/bytes.hpp"

#include "formats/tables/read.hpp"
#include "formats/xtx.hpp"

namespace formats::tables::text {

namespace {

// Up to 13 characters of a UTF-8 text as Latin-1 bytes; the rest stays zero.
void put_name(std::array<std::uint8_t, 104>& b, std::size_t o, const std::string& s) {
  // i counts bytes and n characters, so a two-byte letter takes one of the 13 places. The name
  // fields in record() start 14 bytes apart, which leaves a zero after a full name.
  std::size_t i = 0, n = 0;
  while (i < s.size() && n < 13) {
    auto c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = c;
    std::size_t len = 1;
    if (c >= 0xC0 && c < 0xE0 && i + 1 < s.size()) {
      // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, one Latin-1 byte.
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      len = 2;
    } else if (c >= 0xE0) {
      len = c >= 0xF0 ? 4 : 3;
      cp = '?';
    }
    b[o + n++] = static_cast<std::uint8_t>(cp);
    i += len;
  }
}

}  // namespace

// Fewer than COUNT strings fail the parse; whatever follows them is left unread.
Result<LastWeekReport> LastWeekReport::parse(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  LastWeekReport l;
  l.lines.reserve(COUNT);
  for (std::size_t i = 0; i < COUNT; ++i) {
    TRY(auto s, r.string());
    l.lines.push_back(std::move(s));
  }
  return l;
}

Result<ReportMessages> ReportMessages::parse(std::span<const std::uint8_t> bytes) {
  ReportMessages m;
  // string() fails when it finds no text, so an empty table has to return before the loop.
  if (bytes.empty()) return m;
  xtx::TextReader r(bytes);
  do {
    TRY(auto s, r.string());
    m.messages.push_back(std::move(s));
  } while (r.pos < bytes.size());
  return m;
}

namespace {

Result<MenuEntry> menu_entry(xtx::TextReader& r) {
  MenuEntry e;
  TRY(e.head, r.string());
  for (;;) {
    TRY(std::string line, r.string());
    bool last = line.find(']') != std::string::npos;
    std::string_view part = line;
    if (!part.empty() && part.front() == '[') {
      part.remove_prefix(1);
      // string() returns at least one character, so a lone '[' is what leaves part empty. It must
      // be handled before part.back(), which is undefined on an empty view.
      if (part.empty()) {
        e.text += ' ';
        if (last) break;
        continue;
      }
    }
    if (part.back() == ']') {
      part.remove_suffix(1);
      e.text += part;
    } else {
      // The space stands in for the line break: "[Take over" and "the city]" become "Take over the
      // city".
      e.text += part;
      e.text += ' ';
    }
    if (last) break;
  }
  // Runs after the joining, so a '~' at a line's end becomes a line feed followed by the joining
  // space.
  for (char& c : e.text)
    if (c == '~') c = '\n';
  TRY(e.tail, r.string());
  return e;
}

Result<HallOfFameEntry> hall_of_fame_entry(xtx::TextReader& r) {
  HallOfFameEntry e;
  TRY(e.first_name, r.string());
  TRY(e.last_name, r.string());
  TRY(e.nickname, r.string());
  for (std::int32_t* v : {&e.score, &e.blocks, &e.people, &e.worth, &e.value5, &e.value6, &e.value7, &e.face[0],
                          &e.face[1], &e.face[2], &e.face[3], &e.face[4]}) {
    TRY(*v, r.int_());
  }
  return e;
}

}  // namespace

Result<std::vector<MenuEntry>> MenuEntry::parse_all(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  return counted(r, menu_entry);
}

Result<std::vector<HallOfFameEntry>> HallOfFameEntry::parse_all(std::span<const std::uint8_t> bytes) {
  xtx::TextReader r(bytes);
  return counted(r, hall_of_fame_entry);
}

std::array<std::uint8_t, 104> HallOfFameEntry::record(std::int32_t position) const {
  std::array<std::uint8_t, 104> b{};
  base::store_u32(b, 0, static_cast<std::uint32_t>(score));
  base::store_u32(b, 4, static_cast<std::uint32_t>(blocks));
  base::store_u32(b, 8, static_cast<std::uint32_t>(people));
  base::store_u32(b, 12, static_cast<std::uint32_t>(worth));
  base::store_u32(b, 16, static_cast<std::uint32_t>(value5));
  put_name(b, 20, first_name);
  put_name(b, 34, last_name);
  put_name(b, 48, nickname);
  // Bit 7 is forced on: a value6 of 5 is stored as 0x85.
  b[64] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value6) | 0x80);
  b[65] = static_cast<std::uint8_t>(value7);
  base::store_u32(b, 72, 30);
  auto f = [&](int i) { return static_cast<std::uint32_t>(face[i]); };
  // Bits 0-5 hold face[0], 6-7 face[1], 8-10 face[2], 11 face[3] and 12-14 face[4]; bit 15 is set
  // regardless. Faces 5, 2, 3, 1, 4 give 5 + 128 + 768 + 2048 + 16384 + 32768 = 52101 (0xCB85).
  std::uint32_t code = (f(0) & 63) | ((f(1) << 6) & 255) | ((f(2) & 7) << 8) | ((f(3) & 1) << 11) |
                       ((f(4) << 12) & 65535) | 32768;
  base::store_u32(b, 76, code);
  base::store_u32(b, 80, static_cast<std::uint32_t>(position));
  base::store_u32(b, 100, 1);
  return b;
}

}  // namespace formats::tables::text
