#pragma once
// A person world over the world's person kit and the game assets: the look
// draws of the new-business rules, the body animation lists of the people
// sprite file, the kit's map, gang areas and counter.
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/people/person/init.hpp"
#include "sim/world/assets.hpp"

namespace sim::people::person {

// Counted when a face is asked of a group past the kit's face slots: no
// face (0, 0) and no draw.
inline constexpr const char* NO_FACE_NOTE = "person world: face group past the face slots; no face";

class KitPersons {
 public:
  // Body kind k takes its animation lists from look group k of the people
  // sprite file. Refuses, naming the value, what PersonWorld::make refuses
  // and a kit without a map.
  static std::expected<std::unique_ptr<KitPersons>, std::string> make(world::assets::KitWorld& kit,
                                                                      bool second_lists = false);

  const PersonWorld& world() const { return *world_; }

 private:
  explicit KitPersons(world::assets::KitWorld& kit);

  class Draws final : public LookDraws {
   public:
    explicit Draws(world::assets::KitWorld& kit) : kit_(kit) {}
    economy::new_business::ActorInit actor_init(const std::array<std::int32_t, 5>& settings, std::uint32_t head_flags,
                                                 std::uint32_t& counter, core::rng::GameRng& rng) override;
    std::uint32_t body_draw(std::uint8_t group, std::uint8_t sex, core::rng::GameRng& rng) override;
    std::pair<std::uint8_t, std::uint8_t> face_pick(std::uint8_t group, std::uint8_t sex,
                                                    core::rng::GameRng& rng) override;

   private:
    world::assets::KitWorld& kit_;
  };

  world::assets::KitWorld& kit_;
  Draws draws_;
  std::vector<std::uint16_t> index_;
  std::vector<AnimLists> lists_;
  std::optional<MapPlaces> places_;
  std::optional<PersonWorld> world_;
};

}  // namespace sim::people::person
