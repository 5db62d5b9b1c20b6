// The street-name pools of new cities ("Data/Street.ver", "Data/Street.hor").
// Byte 0 picks the city (bits 0 and 1: its size; the rest seeds the draws);
// then a u16 length and the vertical pool's file, and the horizontal pool's
// file. Every pool name is a non-empty trimmed piece of its file; the names
// drawn come from the pools, fill the city's street lines, and survive the
// saved form of the street names.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "formats/save/misc.hpp"
#include "sim/city_gen/new_city/streets.hpp"
#include "support.hpp"

namespace st = sim::city_gen::new_city::streets;

namespace {

bool blank(std::uint8_t b) { return b == ' ' || b == '\t' || b == '\n' || b == '\f' || b == '\r'; }

void check_pool(const st::Pool& pool, fuzz::Span file) {
  for (const st::Name& n : pool) {
    fuzz::check(!n.empty() && !blank(n.front()) && !blank(n.back()));
    fuzz::check(std::search(file.begin(), file.end(), n.begin(), n.end()) != file.end());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  const std::uint8_t city = in.u8();
  const fuzz::Span ver = in.take(in.u16()), hor = in.rest();
  const st::Pool vertical = st::parse_pool(ver), horizontal = st::parse_pool(hor);
  check_pool(vertical, ver);
  check_pool(horizontal, hor);

  constexpr std::pair<std::uint32_t, std::uint32_t> sizes[] = {{40, 32}, {8, 6}, {1, 1}, {39, 31}};
  const auto [cols, rows] = sizes[city & 3];
  formats::save::misc::StreetNames names;
  names.x_names.resize(cols + 1);
  names.y_names.resize(rows + 1);
  sim::core::rng::GameRng rng{fuzz::hash(fuzz::Span(data, size)) ^ city};
  st::assign(names, cols, rows, rng, vertical, horizontal);
  for (const auto& [list, pool] : {std::pair{&names.x_names, &vertical}, std::pair{&names.y_names, &horizontal}}) {
    fuzz::check(list->size() == (list == &names.x_names ? cols : rows) + 1u);
    if (!pool->empty())
      for (const auto& n : *list) fuzz::check(std::find(pool->begin(), pool->end(), n.bytes) != pool->end());
  }
  const std::pair<std::uint32_t, std::uint32_t> avenues[] = {{0, 0}, {cols / 2, rows / 2}, {cols, rows}, {cols + 5, 0}};
  st::copy_avenue_names(names, avenues);

  const auto saved = formats::save::write_chunks::street_names(names);
  auto back = formats::save::misc::parse_street_names(saved, cols, rows);
  fuzz::check(back && *back == names);
  return 0;
}
