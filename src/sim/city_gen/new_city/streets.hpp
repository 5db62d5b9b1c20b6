#pragma once
// Street names of a new city: the name pools of the installed game and the
// names drawn from them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "formats/save/misc.hpp"
#include "sim/core/rng.hpp"

namespace sim::city_gen::new_city::streets {

using Name = std::vector<std::uint8_t>;
using Pool = std::vector<Name>;

// The most bytes of a name: what the saved street names hold.
inline constexpr std::size_t MAX_NAME = 255;

// The lines of a street-name file, trimmed of spaces, tabs, line and form
// feeds and carriage returns; blank lines are dropped. A longer line keeps
// its first MAX_NAME bytes (trimmed again), so that the city's names save.
Pool parse_pool(std::span<const std::uint8_t> bytes);

// n names of distinct pool entries, one draw per slot and one more for every
// entry already taken; nothing is drawn from an empty pool. Once every
// entry is taken, further slots take their draw's entry as it comes.
std::vector<Name> pick(std::size_t n, const Pool& pool, core::rng::GameRng& rng);

// The vertical names (cols + 1), then the horizontal ones (rows + 1); an
// empty pool leaves its list as it was.
void assign(formats::save::misc::StreetNames& names, std::uint32_t cols, std::uint32_t rows, core::rng::GameRng& rng,
            const Pool& vertical, const Pool& horizontal);

// For each avenue (column, row): the street line after it takes the name
// of the line before it, on both axes, where both lines exist.
void copy_avenue_names(formats::save::misc::StreetNames& names,
                       std::span<const std::pair<std::uint32_t, std::uint32_t>> avenues);

// The name up to its first zero byte.
std::span<const std::uint8_t> bare(std::span<const std::uint8_t> name);

// ---- growing a city's lists: no draws of the game's generator ----

using Names = std::vector<formats::save::objects::chunks::Str8>;
using NameSet = std::unordered_set<std::string_view>;

// The bare form of every name in use.
NameSet used_names(const Names& list);
// The pool's names that are not in use, in pool order (views of the pool).
std::vector<std::span<const std::uint8_t>> candidates(const Pool& pool, const NameSet& used);
// Drops every candidate whose bytes came before, keeping the first of each.
void dedupe(std::vector<std::span<const std::uint8_t>>& names);

// Lengthens (or cuts) the list to n names: the unused pool names in an
// order shuffled from the seed, repeating; without any, the list's own
// names repeating, or empty names. New names end with a zero byte when
// the list's first name does (cut to MAX_NAME bytes with it).
void grow(Names& list, std::size_t n, const Pool& pool, std::uint32_t seed);
// Both lists to a city of cols by rows blocks: the vertical one from the
// seed, the horizontal one from the seed with its 16-bit halves swapped.
void extend(formats::save::misc::StreetNames& names, std::uint32_t cols, std::uint32_t rows, const Pool& vertical,
            const Pool& horizontal, std::uint32_t seed);

}  // namespace sim::city_gen::new_city::streets
