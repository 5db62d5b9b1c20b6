/*
 * Reads text tables, undoing the scrambling of ".xtx" files on the way. load_table picks the file,
 * read_table_file descrambles it when the extension asks for that, and a TextReader then takes
 * tokens from the plain bytes. Nothing checks the key against the data, so a wrong one shows only
 * when the text fails to parse; table_error adds that hint.
 */
#include "formats/xtx.hpp"

#include <charconv>

#include "base/text.hpp"
#include "formats/settings.hpp"

namespace formats::xtx {

namespace {

bool blank(std::uint8_t c) { return c == 9 || c == 10 || c == 13 || c == 32; }

std::unexpected<Error> number_error(std::size_t at) {
  return invalid(base::cat("text table: expected a number at byte ", at));
}
std::unexpected<Error> string_error(std::size_t at) {
  return invalid(base::cat("text table: expected a string at byte ", at));
}

constexpr std::string_view KEY_MISSING =
    "a scrambled (.xtx) table needs the descrambling key: set TOLVANE_XTX_KEY or xtx_key in tolvane.toml";

}  // namespace

// Steps over blanks and comments; false when the data ends.
bool TextReader::skip() {
  // A '#' opens a comment only where a token could begin; inside a string it is ordinary text.
  while (pos < bytes.size()) {
    std::uint8_t c = bytes[pos];
    if (blank(c)) {
      ++pos;
    } else if (c == '#') {
      while (pos < bytes.size() && bytes[pos] != '\r' && bytes[pos] != '\n') ++pos;
      // Takes CR, LF or the pair CR LF as one line end.
      if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
      if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    } else {
      return true;
    }
  }
  return false;
}

void TextReader::skip_blanks() {
  while (pos < bytes.size() && blank(bytes[pos])) ++pos;
}

Result<std::int32_t> TextReader::int_() {
  // Running out of data is reported at the end of the table, not where the search began.
  if (!skip()) return number_error(bytes.size());
  bool neg = false;
  if (bytes[pos] == '-') {
    neg = true;
    ++pos;
    if (pos >= bytes.size()) return number_error(bytes.size());
  }
  std::uint32_t v = 0;
  std::size_t start = pos;
  while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9') {
    // Unsigned arithmetic makes the wrapping well defined: 4294967295 comes out as -1.
    v = v * 10u + static_cast<std::uint32_t>(bytes[pos] - '0');
    ++pos;
  }
  // Catches a lone '-' as well as a token with no digits. Digits followed by other characters do
  // not fail: the rest stays for the next read.
  if (pos == start) return number_error(pos);
  if (neg) v = 0u - v;
  // Moves pos to the end after the last value, so a caller can compare it with the size to see
  // whether data is left.
  skip_blanks();
  return static_cast<std::int32_t>(v);
}

Result<std::string> TextReader::string() {
  if (!skip()) return string_error(bytes.size());
  std::string out;
  // Spaces belong to the string, even at its end, while a tab ends it, so one line can hold
  // several strings.
  while (pos < bytes.size() && bytes[pos] != 9 && bytes[pos] != 10 && bytes[pos] != 13) {
    std::uint8_t c = bytes[pos++];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // Two-byte UTF-8 form of a Latin-1 byte: E9 becomes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  skip_blanks();
  return out;
}

std::expected<Key, std::string> parse_key(std::string_view word, std::string_view tail) {
  Key k;
  std::string_view digits = word;
  int base = 10;
  // A bare "0x" is too short to count as a prefix; it is read as decimal and rejected at the 'x'.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
    base = 16;
  }
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), k.word, base);
  // from_chars stops quietly at the first character it cannot use, so the end pointer has to be
  // checked too. Values beyond 32 bits are caught through ec.
  if (digits.empty() || r.ec != std::errc{} || r.ptr != digits.data() + digits.size())
    return std::unexpected(base::cat("descrambling key \"", word, "\" is not a 32-bit number"));
  if (!tail.empty()) {
    if (tail.size() != 12)
      return std::unexpected(base::cat("descrambling tail \"", tail, "\" must be 12 hex digits"));
    for (std::size_t i = 0; i < 6; ++i) {
      auto t = std::from_chars(tail.data() + 2 * i, tail.data() + 2 * i + 2, k.tail[i], 16);
      // Without the pointer check a pair such as "1g" would pass as 1.
      if (t.ec != std::errc{} || t.ptr != tail.data() + 2 * i + 2)
        return std::unexpected(base::cat("descrambling tail \"", tail, "\" must be 12 hex digits"));
    }
  }
  return k;
}

std::expected<Key, std::string> key_setting() {
  auto word = env_value("TOLVANE_XTX_KEY");
  if (!word) word = config_file_value("xtx_key");
  if (!word) return std::unexpected(std::string(KEY_MISSING));
  // Looked up independently of the word, so one may come from the environment and the other from
  // the file. A missing tail is no error here.
  auto tail = env_value("TOLVANE_XTX_TAIL");
  if (!tail) tail = config_file_value("xtx_tail");
  return parse_key(*word, tail.value_or(""));
}

void decrypt_in_place(std::span<std::uint8_t> b, const Key& key) {
  std::size_t words = b.size() / 4;
  for (std::size_t i = 0; i < words; ++i) {
    // The lowest byte of the word masks the first byte of each group: 0x11223344 applies 44, 33,
    // 22, 11.
    for (int k = 0; k < 4; ++k) b[4 * i + k] ^= static_cast<std::uint8_t>(key.word >> (8 * k));
  }
  std::size_t left = b.size() % 4;
  // Masks for 1, 2 and 3 left-over bytes start at 0, 1 and 3.
  static constexpr std::size_t first[4] = {0, 0, 1, 3};
  // With 10 bytes, two groups leave 2 over, which use tail[1] and tail[2]; with 7 bytes, the 3
  // left over use tail[3] to tail[5].
  for (std::size_t i = 0; i < left; ++i) b[4 * words + i] ^= key.tail[first[left] + i];
}

std::vector<std::uint8_t> decrypt(std::span<const std::uint8_t> bytes, const Key& key) {
  std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
  decrypt_in_place(out, key);
  return out;
}

Result<base::ByteBuf> read_table_file(const GameDir& dir, std::string_view name) {
  TRY(auto bytes, dir.read(name, FileKind::table));
  // Returns before the key is looked up, so plain tables load without any key being set.
  if (!base::ends_ignoring_case(name, ".xtx")) return bytes;
  auto key = key_setting();
  if (!key) return std::unexpected(Error::io(base::cat(dir.path(name).string(), ": ", key.error())));
  decrypt_in_place(bytes, *key);
  return bytes;
}

bool Table::descrambled() const { return base::ends_ignoring_case(file, ".xtx"); }

Result<Table> load_table(const GameDir& dir, std::string_view name) {
  std::string n(name);
  if (!dir.exists(n)) {
    // A twin needs at least one character before its four-character extension; this also keeps the
    // subtraction below from wrapping.
    if (n.size() < 5) return std::unexpected(Error::io(base::cat(n, ": not found")));
    // The twin is not tested for existence; if it is missing too, the read below fails under the
    // twin's name.
    n = n.substr(0, n.size() - 4) + (base::ends_ignoring_case(n, ".txt") ? ".xtx" : ".txt");
  }
  TRY(auto bytes, read_table_file(dir, n));
  // Keeps the name actually read, which may be the twin's, because descrambled() and table_error
  // go by it.
  return Table{std::move(bytes), std::move(n)};
}

// Drops the file name, so a caller that wants table_error for parse failures needs load_table
// instead.
Result<base::ByteBuf> load(const GameDir& dir, std::string_view name) {
  TRY(Table t, load_table(dir, name));
  return std::move(t.bytes);
}

Error table_error(const GameDir& dir, const Table& table, const Error& error) {
  // An Invalid error contributes its bare text and other kinds their display() form; the result is
  // Invalid in both cases.
  std::string text = base::cat(dir.path(table.file).string(), ": ",
                               error.kind == Error::Kind::Invalid ? error.text : error.display());
  if (table.descrambled())
    text += "; the table was descrambled, so the descrambling key may be wrong (TOLVANE_XTX_KEY or xtx_key in "
            "tolvane.toml, with TOLVANE_XTX_TAIL or xtx_tail)";
  return Error::invalid(std::move(text));
}

}  // namespace formats::xtx
