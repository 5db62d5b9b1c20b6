#pragma once
// Loading one data table by name, a run of records, and the narrowing reads
// of table fields.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/xtx.hpp"

namespace formats::tables {

// formats::xtx::load_table, then the name or its ".xtx" twin, whichever
// exists (letter case aside). When neither exists, the error names both.
Result<xtx::Table> load_table(const GameDir& dir, std::string_view name);
// Its bytes.
Result<base::ByteBuf> load(const GameDir& dir, std::string_view name);

// `count` records of T, one after another from the start of the table.
template <class T>
Result<std::vector<T>> records(std::span<const std::uint8_t> bytes, std::size_t count) {
  xtx::TextReader r(bytes);
  std::vector<T> out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    TRY(auto v, T::parse(r));
    out.push_back(std::move(v));
  }
  return out;
}

// A number n, then n items, each read by `one(r)`: none when n is 0 or
// less. Nothing is reserved from n.
template <class F>
auto counted(xtx::TextReader& r, F one)
    -> Result<std::vector<typename std::invoke_result_t<F&, xtx::TextReader&>::value_type>> {
  TRY(std::int32_t n, r.int_());
  std::vector<typename std::invoke_result_t<F&, xtx::TextReader&>::value_type> out;
  for (std::int32_t i = 0; i < n; ++i) {
    TRY(auto v, one(r));
    out.push_back(std::move(v));
  }
  return out;
}

// The next number's low 8 bits / low 16 bits, with no range test.
Result<std::uint8_t> u8_(xtx::TextReader& r);
Result<std::int16_t> i16_(xtx::TextReader& r);

}  // namespace formats::tables
