#include "sim/world/id_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using sim::world::object::ObjId;
namespace id_search = sim::world::id_search;

std::vector<ObjId> ids_of(std::size_t n) {
  std::vector<ObjId> ids(n);
  for (std::size_t i = 0; i < n; ++i) ids[i] = static_cast<ObjId>(100 + i);
  return ids;
}

// The searched id at every place of lists around the wide steps, and
// absent; the first of two copies is the one found.
TEST(IdSearch, FindsTheFirstCopyAtEveryPlace) {
  for (std::size_t n = 0; n <= 100; ++n) {
    EXPECT_EQ(id_search::find(ids_of(n), 7), n) << n;
    for (std::size_t at = 0; at < n; ++at) {
      auto ids = ids_of(n);
      ids[at] = 7;
      if (at + 17 < n) ids[at + 17] = 7;
      EXPECT_EQ(id_search::find(ids, 7), at) << n << " " << at;
      EXPECT_EQ(id_search::find(std::span<const ObjId>(ids).subspan(at + 1), 7), at + 17 < n ? 16 : n - at - 1);
    }
  }
  EXPECT_EQ(id_search::find(std::vector<ObjId>{0xFFFFFFFFu, 3}, 0xFFFFFFFFu), 0u);
}

// Erasing keeps the order of the rest as std::erase does, for none, one
// and several copies, near the ends and across the four-wide steps.
TEST(IdSearch, EraseRemovesEveryCopyInOrder) {
  const std::vector<std::vector<std::size_t>> copies = {{}, {0}, {15}, {16}, {39}, {3, 20}, {0, 1, 2}, {5, 21, 37}};
  for (const std::size_t n : {0u, 1u, 16u, 17u, 40u}) {
    for (const auto& places : copies) {
      auto ids = ids_of(n);
      for (const std::size_t p : places)
        if (p < n) ids[p] = 7;
      auto want = ids;
      std::erase(want, ObjId{7});
      id_search::erase(ids, 7);
      EXPECT_EQ(ids, want) << n << " " << places.size();
    }
  }
}

}  // namespace
