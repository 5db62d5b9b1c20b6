/*
 * Builds the table through which the goal-kind dispatch reaches its decision routines, one
 * callable a slot. Where a routine already has the slot's signature its address goes in directly;
 * elsewhere a small lambda sits between, dropping arguments the routine does not take or reshaping
 * what it returns. The lambdas capture nothing, so the table holds no state, and whatever a
 * routine changes it reaches through the world, tree, node or handlers passed at the call. A
 * caller can take this table and replace single slots, since it comes back by value.
 */
#include "sim/ai/routines.hpp"

#include "base/fatal.hpp"
#include "sim/ai/assets.hpp"
#include "sim/ai/assets_goal.hpp"
#include "sim/ai/attacks.hpp"
#include "sim/ai/bribes.hpp"
#include "sim/ai/courts.hpp"
#include "sim/ai/donate.hpp"
#include "sim/ai/elections.hpp"
#include "sim/ai/extort.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/info.hpp"
#include "sim/ai/lawyer_upkeep.hpp"
#include "sim/ai/move_hq.hpp"
#include "sim/ai/officials.hpp"
#include "sim/ai/patrol.hpp"
#include "sim/ai/property.hpp"
#include "sim/ai/protection.hpp"
#include "sim/ai/racket.hpp"
#include "sim/ai/recruit.hpp"
#include "sim/ai/rob.hpp"
#include "sim/ai/staff_hire.hpp"
#include "sim/ai/stop_winner.hpp"
#include "sim/law/vote_filter.hpp"

namespace sim::ai::routines {

// The table starts value-initialised and is filled slot by slot, so a slot added to Routines
// without a line here stays at its initial value. The order of the assignments does not matter.
Routines Routines::standard() {
  Routines r{};
  r.attack_enemy_input = &courts::attack_enemy_input;
  // Slots of this shape receive both the world handlers and the general Handlers interface; the
  // routine behind this one works through the latter, so the first goes unnamed and unused.
  r.attack_enemy = [](GoalTree& tree, GoalNode& node, const AttackInput& in, WorldHandlers&, Handlers& h) {
    return courts::attack_enemy(tree, node, in, h);
  };
  r.court_cases = &courts::court_cases_world;
  r.police_chief = [](GoalTree& tree, GoalNode& node, ObjId chief, WorldHandlers&, Handlers& h) {
    return courts::police_chief(tree, node, chief, h);
  };
  r.bribe_targets = &courts::bribe_targets;
  r.case_view = [](World& w, std::size_t index, std::uint32_t slot) { return courts::case_view(w, index, slot); };
  r.attack_accounts_input = &bribes::attack_accounts_input;
  r.attack_accounts = [](GoalTree& tree, GoalNode& node, const AccountsInput& in, WorldHandlers&, Handlers& h) {
    return bribes::attack_accounts(tree, node, in, h);
  };
  r.bribe_input = &bribes::bribe_input;
  // budget and paid are passed on by reference, so what the routine spends or marks is seen by the
  // caller after the call.
  r.bribe = [](GoalTree& tree, GoalNode& node, const BribeInput& in, std::int32_t& budget, bool& paid, WorldHandlers&,
               Handlers& h) { return bribes::bribe(tree, node, in, budget, paid, h); };
  r.hit_boss_input = &bribes::hit_boss_input;
  // The inner r is the routine's result and hides the table of the same name within the lambda. It
  // is repacked as BizResult, with its orders moved rather than copied.
  r.attack_business = [](std::uint8_t kind, GoalTree& tree, GoalNode& node, std::uint8_t stance,
                         std::vector<gang_intel::BizIntel>& list, core::rng::GameRng& rng, bool flag,
                         const AnchorLookup& lookup, WorldHandlers&, Handlers& h) {
    auto r = attacks::attack_business(kind, tree, node, stance, list, rng, flag, lookup, h);
    return BizResult{r.status, std::move(r.orders)};
  };
  r.attack_protection_world = &attacks::attack_protection_world;
  r.buy_legal = [](GoalTree& tree, GoalNode& node, Six& six) { return property::buy_legal(tree, node, six); };
  r.set_up_illegal = [](GoalTree& tree, GoalNode& node, Six& six) { return property::set_up_illegal(tree, node, six); };
  r.new_hq = [](GoalTree& tree, GoalNode& node, Six& six) { return property::new_hq(tree, node, six); };
  r.block_orders_world = &block_orders::block_orders_world;
  r.informer_offers = &info::informer_offers;
  r.obtain_info_informer = [](GoalTree& tree, GoalNode& node, std::span<const InformerOffer> offers,
                              std::int32_t allowance, WorldHandlers&, Handlers& h) {
    return info::obtain_info_informer(tree, node, offers, allowance, h);
  };
  r.informer_pay = &info::informer_pay;
  r.obtain_info_world = &info::obtain_info_world;
  // No outcome means the candidates ran out before the picks were made; the result then goes back
  // with its initial status and without a robbery list.
  r.rob_business_world_with = [](World& w, std::uint32_t slot, GoalNode& node, const TurnOptions& o) {
    const auto found = rob::rob_business_world_with(w, slot, node, o);
    RobResult out;
    if (!found) return out;
    out.status = found->code;
    // The list is created before the loop, so an outcome with no orders yields an empty list,
    // which a caller can tell from no list.
    out.robberies.emplace();
    // Each position is packed into one word, x in the low half and y in the high half: (3, 5)
    // becomes 5 * 65536 + 3 = 327683. Going through 16 unsigned bits first keeps the sign of a
    // negative x from spilling into y's half.
    for (const auto& r : found->orders)
      out.robberies->push_back({static_cast<std::uint32_t>(static_cast<std::uint16_t>(r.x)) |
                                    static_cast<std::uint32_t>(static_cast<std::uint16_t>(r.y)) << 16,
                                r.byte});
    return out;
  };
  // The accountant byte becomes a flag here: 0 asks for lawyers' offices, another value for
  // accountants'.
  r.office_tiles = [](World& w, std::uint32_t slot, std::uint8_t accountant) {
    return staff_hire::office_tiles(w, slot, accountant != 0);
  };
  r.take_candidate = &staff_hire::take_candidate;
  // Passes on the wage demand alone. The yes-or-no half of the pair is dropped, so the figure also
  // comes back when the gang cannot pay it.
  r.lawyer_affordable = [](const World& w, std::uint32_t slot, ObjId person) -> std::int32_t {
    return staff_hire::lawyer_affordable(w, slot, person).second;
  };
  r.assets_world = &assets_goal::assets_world;
  r.hq_safety_input = &assets_goal::hq_safety_input;
  r.move_hq = &ai::move_hq;
  r.stop_winner_world = &stop_winner::stop_winner_world;
  r.elections = &elections::elections_world;
  r.election_load = &elections::election_load;
  r.election_store = &elections::election_store;
  r.war_stance = &elections::war_stance;
  r.lawyer_upkeep_world = [](WorldHandlers& ctx, GoalNode&) { lawyer_upkeep::lawyer_upkeep_world(ctx.world, ctx.slot); };
  r.racket_upkeep_world = &racket::racket_upkeep_world;
  r.two_candidate_shares_world = &law::vote_filter::two_candidate_shares_world;
  r.assets_people = [](World& w, std::uint32_t slot) { return assets::assets_people(w, slot); };
  r.wages_world = &assets::wages_world;
  r.run_businesses_world = &assets::run_businesses_world;
  r.officials_input = &officials::officials_input;
  r.officials = [](GoalTree& tree, GoalNode& node, const OfficialsInput& in, WorldHandlers&, Handlers& h) {
    return officials::officials(tree, node, in, h);
  };
  r.buy_vehicles_world = &officials::buy_vehicles_world;
  r.buy_vehicles = [](GoalTree& tree, GoalNode& node, std::uint64_t purchase, WorldHandlers&, Handlers& h) {
    return officials::buy_vehicles(tree, node, purchase, h);
  };
  r.fbi_suspicion = &officials::fbi_suspicion;
  r.fbi = [](GoalTree& tree, GoalNode& node, bool known, std::int32_t suspicion, bool accountant, WorldHandlers&,
             Handlers& h) { return officials::fbi(tree, node, known, suspicion, accountant, h); };
  r.attack_robbery_world = &patrol::attack_robbery_world;
  r.protection = &protection::run;
  // Turns an optional place into a struct with a leading flag, narrowing the coordinates to 16
  // bits; no place gives the default DonatePlace.
  r.donate_place = [](World& w, std::uint32_t slot) {
    const auto at = donate::donate_place(w, slot);
    return at ? DonatePlace{true, static_cast<std::int16_t>(at->first), static_cast<std::int16_t>(at->second)}
              : DonatePlace{};
  };
  // With nothing picked the result is empty and the serial count found on the way is dropped with
  // it. Otherwise the areas are moved out together with the serials.
  r.extort_node = [](World& w, std::uint32_t slot, BitGrid& claimed) -> std::optional<BlockOrders> {
    auto found = extort::extort_node(w, slot, claimed);
    if (found.pick.taken == 0) return std::nullopt;
    return BlockOrders{std::move(found.orders), found.serials};
  };
  // Unlike the extort slot, this one returns a BlockOrders even without areas, so the serials that
  // an empty order still spends reach the caller in extra.
  r.recruit_node = [](World& w, std::uint32_t slot) {
    auto found = recruit::recruit_node(w, slot);
    return BlockOrders{std::move(found.areas), found.extra};
  };
  r.recruit_block_orders = &recruit::recruit_block_orders;
  return r;
}

}  // namespace sim::ai::routines
