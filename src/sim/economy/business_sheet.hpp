#pragma once
// The rows of a gang's business sheet, their order and status texts.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/save/city.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::economy::business_sheet {

struct Status {
  enum Tag : std::uint8_t {
    WorksStopped = 0,
    Building = 1,
    Trading = 2,
    Closed = 3,
    Empty = 4,
    Bankrupt = 5,
    SettingUp = 6,
    ForSale = 8,
    ShutDown = 9,
  };
  std::uint8_t tag = Trading;
  std::uint8_t count = 0;  // weeks, for building, bankrupt and setting up
  std::string text() const;
  bool operator==(const Status&) const = default;
};

struct Row {
  std::uint32_t manager = 0;  // 1: run by a squad of the gang
  world::object::ObjId controller = 0;
  std::int32_t income = 0;
  std::int32_t illegal = 0;
  std::int32_t protection = 0;
  std::int32_t protection_b = 0;
  std::int32_t wages = 0;
  std::int32_t costs = 0;
  std::int32_t manager_cost = 0;
  Status status;
  std::int16_t x = 0, y = 0;
  std::uint8_t owner_kind = 0;  // 0 the gang, 1 its manager, 2 protected
  std::uint8_t tile_kind = 0;
  std::uint8_t business = 0;
  std::int32_t profit() const;
  bool operator==(const Row&) const = default;
};

// The status a building shows.
Status status_of(const formats::save::city::Building& building);

// One row per property of the gang's slot, ordered by (x, y).
std::vector<Row> rows(const world::World& world, std::uint32_t slot);
// Sorts by the column (0 position, 1 income, 2 illegal income, 3 protection,
// 4 wages, 5 costs, 6 profit, 7 status); reversed turns the direction round.
void sort(std::vector<Row>& rows, std::uint8_t column, bool reversed);

}  // namespace sim::economy::business_sheet
