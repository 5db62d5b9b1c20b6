#pragma once
// The week of a city block: lot countdowns, lots rebuilt by the lot
// builder, the business week of each business tile, legal businesses in
// debt cleared from their tiles, and the district byte rescaled by the
// change in the block's number of businesses.
#include <cstdint>
#include <memory>

#include "sim/core/env_switch.hpp"
#include "sim/week/report.hpp"

namespace sim::world {
struct World;
}

namespace sim::week {

// The blocks' lot choices of one pass share one copy of the economy's
// lot-choice records, made again only after a lot is cleared or built (what
// a record holds changes only then).
class KeptPlotRecords {
 public:
  KeptPlotRecords();
  ~KeptPlotRecords();
  KeptPlotRecords(const KeptPlotRecords&) = delete;
  KeptPlotRecords& operator=(const KeptPlotRecords&) = delete;
  struct State;
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

// One block's week (a block out of range stops the program): the block's
// business count, or the rescaled district value when it was rescaled. The
// lot choices read `records`' copy, or without one each makes its own.
std::uint16_t block_week_one(world::World& w, std::uint32_t block, Figures& figures,
                             KeptPlotRecords* records = nullptr);
// QZ_PLOT_RECORDS_VERIFY: the kept records are checked against the economy
// at every lot choice.
inline constinit core::EnvCell PLOT_RECORDS_VERIFY{"QZ_PLOT_RECORDS_VERIFY", core::EnvRule::ExactlyOne};

// QZ_BLOCK_WEEK_VERIFY: each tile's controller and owner, read from the live
// link list, are checked against the link map `links` holds, and the kept
// kinds and business count against the tiles.
inline constinit core::EnvCell BLOCK_WEEK_VERIFY{"QZ_BLOCK_WEEK_VERIFY", core::EnvRule::ExactlyOne};

// One block on its own, with fresh figures.
Figures block_week_single(world::World& w, std::uint32_t block);

}  // namespace sim::week
