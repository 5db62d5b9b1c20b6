#pragma once
// Text tables of the installed game: the tokenizer, the descrambler of the
// ".xtx" twins and the loader of one table by name.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_buf.hpp"
#include "formats/error.hpp"
#include "formats/game_dir.hpp"

namespace formats::xtx {

// Reads numbers and one-line strings; bytes are Latin-1, strings come out as UTF-8.
struct TextReader {
  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;

  explicit TextReader(std::span<const std::uint8_t> b) : bytes(b) {}

  // Optional '-' and decimal digits, wrapping at 32 bits.
  Result<std::int32_t> int_();
  // The rest of the line, up to a tab, line feed or carriage return.
  Result<std::string> string();

 private:
  bool skip();
  void skip_blanks();
};

// The descrambling key of ".xtx" twins: a 32-bit word for every whole group
// of four bytes, and masks for the one to three bytes left over (one byte
// for one left over, then two for two, then three for three).
struct Key {
  std::uint32_t word = 0;
  std::array<std::uint8_t, 6> tail{};
};

// "0x..." or decimal for the word; twelve hex digits (or nothing) for the tail.
std::expected<Key, std::string> parse_key(std::string_view word, std::string_view tail);
// TOLVANE_XTX_KEY / TOLVANE_XTX_TAIL, else xtx_key / xtx_tail of tolvane.toml.
std::expected<Key, std::string> key_setting();

// Descrambles (and, being its own inverse, scrambles).
std::vector<std::uint8_t> decrypt(std::span<const std::uint8_t> bytes, const Key& key);
void decrypt_in_place(std::span<std::uint8_t> bytes, const Key& key);

// The named file as it is, descrambled with key_setting() when its name
// ends in ".xtx" (letter case aside).
Result<base::ByteBuf> read_table_file(const GameDir& dir, std::string_view name);

// A table's bytes and the name of the file they were read from.
struct Table {
  base::ByteBuf bytes;
  std::string file;
  // Read from a ".xtx" file, so descrambled with key_setting().
  bool descrambled() const;
};

// The named table, or its twin (".txt" <-> ".xtx") when it is missing;
// twins come back descrambled with key_setting().
Result<Table> load_table(const GameDir& dir, std::string_view name);
Result<base::ByteBuf> load(const GameDir& dir, std::string_view name);

// The error of a table whose text does not read: its file, the reader's
// error, and for a descrambled table that the descrambling key may be wrong
// (with the settings that give it).
Error table_error(const GameDir& dir, const Table& table, const Error& error);

}  // namespace formats::xtx
