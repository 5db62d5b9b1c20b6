/*
 * Builds a person world over an asset kit and answers its look draws with the new-business rules
 * on the kit's views and face slots. The factory fills the animation lists and the place map
 * first, then hands pointers to them and to the kit's own data to PersonWorld. The kit must
 * therefore outlive the result.
 */
#include "sim/people/person/kit_world.hpp"

#include "sim/core/divergence.hpp"
#include "sim/economy/new_business/looks.hpp"

namespace sim::people::person {

namespace nb = economy::new_business;

economy::new_business::ActorInit KitPersons::Draws::actor_init(const std::array<std::int32_t, 5>& settings,
                                                               std::uint32_t head_flags, std::uint32_t& counter,
                                                               core::rng::GameRng& rng) {
  nb::ActorInit a;
  nb::actor_init(a, settings, kit_.kit.face_slots, kit_.views, head_flags, counter, rng);
  return a;
}

std::uint32_t KitPersons::Draws::body_draw(std::uint8_t group, std::uint8_t sex, core::rng::GameRng& rng) {
  return nb::body_draw(kit_.views, group, sex, rng);
}

std::pair<std::uint8_t, std::uint8_t> KitPersons::Draws::face_pick(std::uint8_t group, std::uint8_t sex,
                                                                   core::rng::GameRng& rng) {
  auto& faces = kit_.kit.face_slots;
  // A group without face slots is noted and gets face 0, part 0, with no draw taken from the
  // generator.
  if (group >= faces.size()) {
    core::divergence::hit(NO_FACE_NOTE);
    return {0, 0};
  }
  return nb::face_pick(faces[group], sex, rng);
}

KitPersons::KitPersons(world::assets::KitWorld& kit) : kit_(kit), draws_(kit) {}

std::expected<std::unique_ptr<KitPersons>, std::string> KitPersons::make(world::assets::KitWorld& kit,
                                                                         bool second_lists) {
  if (!kit.kit.map) return std::unexpected("person world: the person kit has no map");
  // Held on the heap so that the pointers into its own members stay good when the owner is moved.
  std::unique_ptr<KitPersons> p(new KitPersons(kit));
  for (const auto& [a, b] : kit.views.people_looks) {
    // The first 64 looks index themselves; with fewer, PersonWorld::make refuses the first kind
    // left out.
    if (p->index_.size() < 64) p->index_.push_back(static_cast<std::uint16_t>(p->lists_.size()));
    p->lists_.push_back({a, b});
  }
  p->places_.emplace(*kit.kit.map);
  PersonWorld::Parts parts;
  parts.draws = &p->draws_;
  // These are views of the two vectors, so both must be complete by now.
  parts.anims = {p->index_, p->lists_};
  parts.places = &*p->places_;
  parts.territory = &kit.kit.gang_grids;
  parts.counter = &kit.kit.next_id;
  const auto& d = kit.kit.consts_d;
  parts.actor = {d[0], d[1], d[2], d[3], kit.kit.const_e};
  parts.rolls = kit.kit.consts_a;
  auto made = PersonWorld::make(parts, second_lists);
  if (!made) return std::unexpected(made.error());
  p->world_.emplace(*made);
  return p;
}

}  // namespace sim::people::person
