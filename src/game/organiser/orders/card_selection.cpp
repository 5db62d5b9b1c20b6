#include "game/organiser/orders/card_selection.hpp"

#include "base/fatal.hpp"

namespace game::organiser::orders {

void CardSel::set_person_with_quote(session::Session&, bool, std::uint32_t, bool, std::int32_t) {
  base::not_built("game::organiser::cardsel::CardSel::set_person_with_quote");
}

void CardSel::changed_with_quote(session::Session&, bool, std::int32_t) {
  base::not_built("game::organiser::cardsel::CardSel::changed_with_quote");
}

bool CardSel::set_recruit(const sim::world::World&, const TargetLists&, std::uint8_t) {
  base::not_built("game::organiser::cardsel::CardSel::set_recruit");
}

void CardSel::building(const sim::world::World&, std::int32_t, std::int32_t, bool) {
  base::not_built("game::organiser::cardsel::CardSel::building");
}

std::optional<CardSel> CardSel::open(const sim::world::World&, const TargetLists&, std::uint8_t, bool, std::uint32_t,
                                     const std::optional<sim::orders::order_issue::PlanLine>&) {
  base::not_built("game::organiser::cardsel::CardSel::open");
}

void CardSel::exclude_taken(const sim::world::World&, const std::vector<Xy>&) {
  base::not_built("game::organiser::cardsel::CardSel::exclude_taken");
}

std::vector<Xy> collect_taken_blocks(const sim::world::World&, std::uint32_t, bool, std::uint32_t) {
  base::not_built("game::organiser::cardsel::collect_taken_blocks");
}

}  // namespace game::organiser::orders
