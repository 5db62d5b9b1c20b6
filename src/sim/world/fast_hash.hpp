#pragma once
// The hasher of the world's integer-keyed maps, and the shared map of the
// tiles' two references that is built with it.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct TileLink;
}

namespace sim::world::fast_hash {

inline constexpr std::uint64_t K = 0x517CC1B727220A95ull;

struct FastHash {
  std::size_t operator()(std::uint32_t x) const { return static_cast<std::size_t>(std::uint64_t{x} * K); }
  std::size_t operator()(std::uint64_t x) const { return static_cast<std::size_t>(x * K); }
  std::size_t operator()(const std::pair<std::uint32_t, std::uint8_t>& k) const {
    return static_cast<std::size_t>((std::rotl(std::uint64_t{k.first} * K, 5) ^ k.second) * K);
  }
};

// (block, tile) -> (controller, owner); the later link of a key wins.
using LinkMap = std::unordered_map<std::pair<std::uint32_t, std::uint8_t>, std::pair<object::Ref, object::Ref>, FastHash>;

std::shared_ptr<const LinkMap> link_map(const std::vector<TileLink>& links);

}  // namespace sim::world::fast_hash
