#pragma once
// A computer gang's wages, its weekly business run and the people it may
// bribe.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "sim/ai/routines.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai::assets {

using world::World;
using world::object::ObjId;

// What the wages read of a person; zero for an object that is no gang person.
struct WageSnapshot {
  std::uint32_t flags = 0;
  std::int16_t suspicion = 0;
  std::int16_t wage_paid = 0;
  std::int16_t wage_demanded = 0;
  std::uint8_t squad_flags = 0;  // squads only
  std::int32_t takings_total = 0;
  std::int32_t skimmed = 0;
  std::uint16_t home_x = 0, home_y = 0;
  bool squad = false;
  bool operator==(const WageSnapshot&) const = default;
};

inline constexpr std::uint32_t HELD = 0x80;
inline constexpr std::uint32_t SUSPECT = 0x40000;

// The gang's lists: 0 "hoods_a", 1 "t1c", 2 "t1f_a", 3 "t1f_b", 4 "hoods_b".
// A person's lists: 0 "type1c", 1 "hoods", 2 "hoods_a".
class WagesWorld {
 public:
  virtual ~WagesWorld() = default;
  virtual std::optional<ObjId> accountant() = 0;
  virtual std::optional<ObjId> lawyer() = 0;
  virtual std::int32_t allowance() = 0;
  virtual void set_allowance(std::int32_t value) = 0;
  virtual std::uint8_t temper() = 0;
  virtual std::vector<ObjId> list(std::uint8_t k) = 0;
  virtual std::vector<ObjId> sub(ObjId holder, std::uint8_t k) = 0;
  virtual WageSnapshot person(ObjId id) = 0;
  // The tile's own_kind and 1 when its controller is this live object, 0 when
  // not, 2 off the city.
  virtual std::pair<std::uint8_t, std::uint8_t> tile(std::uint16_t x, std::uint16_t y, ObjId id) = 0;
  virtual void tile_to_gang(std::uint16_t x, std::uint16_t y) = 0;
  virtual void kill(ObjId id) = 0;
  virtual void remove(ObjId id) = 0;
  virtual void or_flags(ObjId id, std::uint32_t bits) = 0;
  virtual void set_paid(ObjId id, std::int16_t paid) = 0;
  virtual void clear_150_bit0(ObjId id) = 0;
  // None for an object that is no gang person.
  virtual std::optional<std::uint32_t> skill_average(ObjId id) = 0;
};

// The wages world of a gang slot; stops when the slot holds no gang.
class WagesOnWorld final : public WagesWorld {
 public:
  WagesOnWorld(World& world, std::uint32_t slot);
  std::optional<ObjId> accountant() override;
  std::optional<ObjId> lawyer() override;
  std::int32_t allowance() override;
  void set_allowance(std::int32_t value) override;
  std::uint8_t temper() override;
  std::vector<ObjId> list(std::uint8_t k) override;
  std::vector<ObjId> sub(ObjId holder, std::uint8_t k) override;
  WageSnapshot person(ObjId id) override;
  std::pair<std::uint8_t, std::uint8_t> tile(std::uint16_t x, std::uint16_t y, ObjId id) override;
  void tile_to_gang(std::uint16_t x, std::uint16_t y) override;
  void kill(ObjId id) override;
  void remove(ObjId id) override;
  void or_flags(ObjId id, std::uint32_t bits) override;
  void set_paid(ObjId id, std::int16_t paid) override;
  void clear_150_bit0(ObjId id) override;
  std::optional<std::uint32_t> skill_average(ObjId id) override;

 private:
  World& w_;
  ObjId gang_;
};

// Pays the person the difference of demand and pay when it is below the
// allowance; a demand below the pay gives the difference back.
void pay(WagesWorld& world, ObjId person);
// The skimming quotient kept x 100 / takings in wrapping 32-bit arithmetic
// (takings not 0).
std::int32_t skim_percent(std::int32_t kept, std::int32_t takings);
enum class SkimAct : std::uint8_t { NONE, LET_OFF, SACK, KILL };
// What a squad's skimming percentage earns it under the gang's temper.
SkimAct skim_act(std::uint8_t temper, std::int32_t percent);
// The wages step on the trait: staff, the lists, the squads' skimming
// check, the lieutenants' crews, the culling of "hoods_b".
void wages(WagesWorld& world);
void wages_world(World& world, std::uint32_t slot);

// ---- the business run ----

struct Estimate {
  std::int32_t value = 0;
  bool found = false;
  ObjId controller = 0;  // meaningful when found
  bool operator==(const Estimate&) const = default;
};
// A squad's share of the business's income x market product: the product
// times its skills 3 and 9, wrapping in 32 bits, over 6300.
std::int32_t squad_estimate(std::int32_t product, std::uint8_t skill_3, std::uint8_t skill_9);
// The weekly profit that the squad running the illegal business at the
// block's cell is expected to make.
Estimate illegal_profit_estimate(const World& world, std::size_t block, std::size_t cell);
// Estimates the gang's illegal businesses into their squads' takings,
// closes and opens businesses; the positions to visit (x | y << 16).
std::vector<std::uint32_t> run_businesses_world(World& world, std::uint32_t slot);

// ---- bribes ----

// The price of a bribe: base + attitude x scale / 255, the attitude
// 128 + floor((hostility - fear) / 2) for slots 0 to 7 and 128 above.
std::int32_t bribe_price(std::uint32_t slot, std::uint8_t hostility, std::uint8_t fear, std::int32_t base,
                         std::int32_t scale);
// The groups of id list 3 and the class-18 people of id list 0, with the
// price of a bribe for the slot.
std::vector<routines::AssetsPerson> assets_people(const World& world, std::uint32_t slot);

}  // namespace sim::ai::assets
