#pragma once
// Street names of a new city: the name pools of the installed game and the
// names drawn from them.
#include <cstddef>
#include <cstdint>
#include <span>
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

}  // namespace sim::city_gen::new_city::streets
