/*
 * Expands three goals that spend a gang's allowance: setting up an illegal business, buying legal
 * premises and placing a headquarters. Each gathers candidate places, sorts them with draws from
 * the world's generator and settles on the first it can pay for, lowering the allowance by the
 * price. When no place will do, a goal may hang a child goal for blocks or money below its node
 * and wait. The goal logic reaches the world through small interfaces, which two adapters bind to
 * the handler's context. Scans and sorts share one generator, so changing the order of calls
 * changes later draws.
 */
#include "sim/ai/property.hpp"

#include <algorithm>
#include <utility>

#include "sim/ai/handlers.hpp"
#include "sim/gangs/succession.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::property {

namespace {

using gangs::succession::Rank;

// The numbers belong to different sets: MORE_BLOCKS and RAISE_MONEY are goal kinds, HQ_TYPE is a
// business type, and SET_UP and BUY_PREMISES are order types.
constexpr std::uint8_t MORE_BLOCKS = 14;
constexpr std::uint8_t RAISE_MONEY = 1;
constexpr std::uint8_t HQ_TYPE = 10;
constexpr std::uint8_t SET_UP = 9;
constexpr std::uint8_t BUY_PREMISES = 6;

// A marked type is lowered by the economy's adjust: with adjust 2, a marked rank of 5 counts as 3
// and falls behind an unmarked 4.
std::int32_t illegal_rank(const econ::Econ& e, std::uint8_t t) {
  const auto& i = e.illegal[t % e.illegal.size()];
  return std::int32_t{i.rank} - (i.marked ? e.adjust : 0);
}

// A positive comparison puts x in front of the pivot, so the comparators must return 1 when x is
// the better of the two.
Rank rank_of(std::int32_t c) { return c > 0 ? Rank::Before : c == 0 ? Rank::With : Rank::After; }

// The turn's world for one property node.
class SixWorld : public NewHqWorld {
 public:
  // Keeps references into the handler, so it must not outlive the call; the wrappers hold it on
  // the stack.
  explicit SixWorld(handlers::Six& six) : six_(six), w_(six.ctx.world) {}
  econ::Econ econ() override { return econ::econ_of(w_, six_.ctx.slot); }
  std::vector<Place> places(std::uint32_t pass) override {
    return places::places_world(w_, six_.ctx.slot, pass, six_.ga17);
  }
  void filter_places(std::vector<Place>& list, std::uint8_t type) override {
    places::filter_places(w_, six_.ctx.slot, list, type);
  }
  std::uint8_t tile_business(std::uint32_t pos) override {
    const auto [x, y] = places::unpack(pos);
    return places::business_at(w_, x, y);
  }
  std::int32_t budget() override { return static_cast<std::int32_t>(six_.ctx.gang().allowance); }
  void set_budget(std::int32_t b) override { six_.ctx.gang().allowance = static_cast<std::uint32_t>(b); }
  econ::PlacePrice price(const econ::Econ& e, const Place& p, std::uint32_t pass, std::uint8_t type,
                         std::int32_t budget) override {
    // The graded place takes the spot first and the position second. All four coordinates have the
    // same type, so swapping the pairs would still compile.
    const auto [sx, sy] = places::unpack(p.spot);
    const auto [cx, cy] = places::unpack(p.pos);
    const econ::GradedPlace g{p.grade, static_cast<std::int16_t>(sx), static_cast<std::int16_t>(sy),
                              static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy)};
    return econ::price_place(w_, e, g, pass, type, budget, six_.ctx.slot);
  }
  void push_order(const econ::PlacePrice& pp) override {
    auto& ctx = six_.ctx;
    jobs::AiOrder o = ctx.default_job(six_.node, static_cast<std::int8_t>(six_.tag), pp.order_type);
    o.pos = world::Pos::centre(pp.x, pp.y);
    // The value and the further entry both refer to the order by j, so the order has to be pushed
    // before either is recorded.
    const std::size_t j = ctx.push_order(std::move(o));
    // The order carries the price the allowance is lowered by: the purchase
    // charges it, and a business set up pays it off week by week.
    if (pp.price > 0) ctx.extra.values.emplace_back(j, pp.price);
    if (pp.order_type == SET_UP)
      ctx.further.push_back({j, pp.status, pp.extra, pp.x, pp.y, SET_UP, pp.setup_kind, pp.business});
  }
  core::rng::GameRng& rng() override { return w_.rng; }
  std::vector<Place> hq_places(std::uint32_t pass) override {
    return places::hq_places_world(w_, six_.ctx.slot, pass, six_.ga17);
  }

 private:
  handlers::Six& six_;
  world::World& w_;
};

class SixLegal : public BuyLegalWorld {
 public:
  explicit SixLegal(handlers::Six& six) : six_(six), w_(six.ctx.world) {}
  bool owns_most_legal() override {
    places::WorldScan scan(w_, six_.ctx.slot);
    const bool most = owns_most_legal_scan(scan, static_cast<std::uint8_t>(six_.ctx.slot));
    // Hands the scan's generator state back to the world, so that the sort that follows draws on
    // from where the scan ended.
    w_.rng = scan.rng;
    return most;
  }
  bool free_legal_nearby() override {
    places::WorldScan scan(w_, six_.ctx.slot);
    // One match answers the question, so the scan may stop at the first.
    const bool found = !free_legal_scan(scan, true, six_.ga17).empty();
    w_.rng = scan.rng;
    return found;
  }
  std::vector<LegalCandidate> legal_candidates() override {
    places::WorldScan scan(w_, six_.ctx.slot);
    std::vector<LegalCandidate> out;
    // The price stays 0 here; buy_legal asks candidate_price when it reaches the candidate.
    for (const auto& [x, y] : free_legal_scan(scan, false, six_.ga17))
      out.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 0, scan.business(x, y)});
    w_.rng = scan.rng;
    return out;
  }
  std::int32_t candidate_price(const LegalCandidate& c) override { return econ::tile_value(w_, c.x, c.y); }
  econ::Econ econ() override { return econ::econ_of(w_, six_.ctx.slot); }
  std::int32_t budget() override { return static_cast<std::int32_t>(six_.ctx.gang().allowance); }
  void set_budget(std::int32_t b) override { six_.ctx.gang().allowance = static_cast<std::uint32_t>(b); }
  void push_buy(std::uint16_t x, std::uint16_t y, std::int32_t price) override {
    jobs::AiOrder o = six_.ctx.default_job(six_.node, static_cast<std::int8_t>(six_.tag), BUY_PREMISES);
    o.pos = world::Pos::centre(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    const std::size_t j = six_.ctx.push_order(std::move(o));
    six_.ctx.extra.values.emplace_back(j, price);
  }
  core::rng::GameRng& rng() override { return w_.rng; }

 private:
  handlers::Six& six_;
  world::World& w_;
};

// Goal 14 with value byte 4 below the node; whether it stayed.
bool more_blocks(GoalTree& tree, GoalNode& node, Handlers& h) {
  // Whether the child stayed is read from the child count, not from the call's result.
  const std::size_t before = node.children.size();
  (void)goal_tree::make_child_keep(
      tree, node, MORE_BLOCKS,
      [](GoalNode& n) {
        n.data[0] = 4;
        n.data[1] = 0;
      },
      h);
  return node.children.size() != before;
}

// Looks up each business once, at the spot and not at the position, so the sort need not ask the
// world at every comparison.
std::vector<std::pair<Place, std::uint8_t>> paired(SetUpWorld& sw, const std::vector<Place>& list) {
  std::vector<std::pair<Place, std::uint8_t>> pairs;
  pairs.reserve(list.size());
  for (const Place& p : list) pairs.emplace_back(p, sw.tile_business(p.spot));
  return pairs;
}

}  // namespace

// Grade decides first, and suitability breaks ties only within grades 4 and 1. Grade 4 against a
// pivot of 3 gives 1; two places of grade 2 give 0 whatever their suitability; two of grade 4 with
// suitability 7 against a pivot's 5 give 1.
std::int32_t place_cmp(const econ::Econ& e, std::uint8_t t, const std::pair<Place, std::uint8_t>& p,
                       const std::pair<Place, std::uint8_t>& x) {
  const std::uint8_t gx = x.first.grade, gp = p.first.grade;
  if (gx != gp) return gx > gp ? 1 : -1;
  if (gx != 4 && gx != 1) return 0;
  const std::uint8_t sx = e.suit(x.second, t), sp = e.suit(p.second, t);
  return sx > sp ? 1 : sx < sp ? -1 : 0;
}

std::vector<std::uint8_t> type_order(const econ::Econ& e, core::rng::GameRng& rng) {
  std::vector<std::uint8_t> types{0, 2, 3, 4, 5, 6, 7, 8, 9};
  return gangs::succession::list_sort(
      std::move(types),
      [&e](std::uint8_t x, std::uint8_t p) {
        // A type with a positive value goes ahead of one without, whatever their ranks.
        const bool mx = e.illegal[x].value > 0, mp = e.illegal[p].value > 0;
        if (mx != mp) return mx ? Rank::Before : Rank::After;
        // Equal ranks answer Before, so this comparator never puts a type in the pivot's own
        // group.
        return illegal_rank(e, x) >= illegal_rank(e, p) ? Rank::Before : Rank::After;
      },
      rng);
}

// The pass is the outer loop, so an affordable place of pass 1 wins for even the last type before
// pass 2 is looked at. The first affordable place ends the search.
std::int32_t set_up_illegal(GoalTree& tree, GoalNode& node, SetUpWorld& sw, Handlers& h) {
  econ::Econ e = sw.econ();
  const auto types = type_order(e, sw.rng());
  bool dear = false;
  for (std::uint32_t pass = 1; pass <= 2; ++pass) {
    std::vector<Place> list = sw.places(pass);
    if (list.empty()) continue;
    for (const std::uint8_t t : types) {
      // The list is fetched once per pass and filtered in place, so what one type's filter does to
      // it carries over to the types after it.
      sw.filter_places(list, t);
      node.data[0] = t;
      e = sw.econ();
      auto pairs = gangs::succession::list_sort(
          paired(sw, list), [&](const auto& x, const auto& p) { return rank_of(place_cmp(e, t, p, x)); }, sw.rng());
      // Keeps the sorted order for the next type as well; this relies on the sort returning as
      // many entries as it was given.
      for (std::size_t i = 0; i < list.size(); ++i) list[i] = pairs[i].first;
      for (const Place& p : list) {
        const std::int32_t budget = sw.budget();
        const econ::PlacePrice pp = sw.price(e, p, pass, t, budget);
        if (pp.status == 2) continue;
        // A price equal to the budget is still paid: 500 against 500 leaves 0. Status 2 was
        // skipped above and does not count as too dear.
        if (budget < pp.price) {
          dear = true;
          continue;
        }
        sw.push_order(pp);
        // Subtracting as unsigned makes an extreme value wrap, where signed overflow would be
        // undefined.
        sw.set_budget(static_cast<std::int32_t>(static_cast<std::uint32_t>(budget) - static_cast<std::uint32_t>(pp.price)));
        node.waiting = pp.convert;
        return pp.convert ? 2 : 1;
      }
    }
  }
  // If some place was merely too dear, land is not what is lacking, so the goal fails without
  // asking for more blocks.
  if (dear || !more_blocks(tree, node, h)) return goal_tree::FAILED;
  node.waiting = true;
  return goal_tree::RUNNING;
}

std::int32_t set_up_illegal(GoalTree& tree, GoalNode& node, handlers::Six& six) {
  SixWorld sw(six);
  return set_up_illegal(tree, node, sw, six);
}

// Looks at the inner three by three tiles of each of the gang's blocks.
bool owns_most_legal_scan(places::ScanMap& m, std::uint8_t gang) {
  const auto [w, h] = m.blocks();
  std::int64_t count = 0, held = 0;
  for (std::int32_t bx = 0; bx < w; ++bx)
    for (std::int32_t by = 0; by < h; ++by) {
      if (!m.ours(bx, by)) continue;
      for (std::int32_t x = world::block_start(bx) + 1; x <= world::block_start(bx) + 3; ++x)
        for (std::int32_t y = world::block_start(by) + 1; y <= world::block_start(by) + 3; ++y)
          if (m.kind(x, y) == 3) {
            ++count;
            if (m.ctrl(x, y, gang)) ++held;
          }
    }
  // A strict majority: 4 tiles need 3 held, and 5 tiles also need 3, as 5 >> 1 is 2. With no such
  // tiles 0 > 0 is false, so the gang may go on buying.
  return held > (count >> 1);
}

// Searches each block within two of an owned one in both directions, clipped to the map: an owned
// block at (5, 5) reaches 3 to 7 on both axes.
std::vector<std::pair<std::int32_t, std::int32_t>> free_legal_scan(places::ScanMap& m, bool first_only, bool ga17) {
  std::vector<std::pair<std::int32_t, std::int32_t>> out;
  const auto [w, h] = m.blocks();
  // Leaves before the sizes are turned into unsigned numbers for the visited table.
  if (w <= 0 || h <= 0) return out;
  // Without ga17 the first column and the first row of blocks are left out.
  const std::int32_t lo = ga17 ? 0 : 1;
  std::vector<bool> visited(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::int32_t bx = 0; bx < w; ++bx)
    for (std::int32_t by = 0; by < h; ++by) {
      if (!m.ours(bx, by)) continue;
      for (std::int32_t nx = std::max(bx - 2, lo); nx <= bx + 2 && nx < w; ++nx)
        for (std::int32_t ny = std::max(by - 2, lo); ny <= by + 2 && ny < h; ++ny) {
          const auto i = static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) + static_cast<std::size_t>(nx);
          // Neighbouring owned blocks have overlapping surroundings; the mark keeps a tile from
          // being listed twice.
          if (visited[i]) continue;
          visited[i] = true;
          for (std::int32_t x = 5 * nx + 1; x <= 5 * nx + 3; ++x)
            for (std::int32_t y = 5 * ny; y <= 5 * ny + 3; ++y) {
              if (m.kind(x, y) != 3) continue;
              // Only control by slots 0 to 3 rules a tile out; one held by gang 4 or above stays a
              // candidate.
              if (const auto [has, g] = m.ctrl_gang_at(x, y); has && g < 4) continue;
              if (!m.street(x, y)) continue;
              out.emplace_back(x, y);
              if (first_only) return out;
            }
        }
    }
  return out;
}

// Gives up at once when the gang already holds most legal tiles of its blocks. With none free
// nearby, it goes on only if a goal for more blocks stays below the node.
std::int32_t buy_legal(GoalTree& tree, GoalNode& node, BuyLegalWorld& bw, Handlers& h) {
  if (bw.owns_most_legal()) return goal_tree::FAILED;
  const bool found = bw.free_legal_nearby();
  if (!found && !more_blocks(tree, node, h)) return goal_tree::FAILED;
  const econ::Econ e = bw.econ();
  // The pivot's business is passed first, as in place_cmp, so a positive result moves x forward.
  const auto sorted = gangs::succession::list_sort(
      bw.legal_candidates(),
      [&e](const LegalCandidate& x, const LegalCandidate& p) { return rank_of(econ::legal_type_cmp(e, p.business, x.business)); },
      bw.rng());
  // One reading is enough, because the loop returns as soon as it has lowered the budget.
  const std::int32_t budget = bw.budget();
  for (const LegalCandidate& c : sorted) {
    const std::int32_t value = bw.candidate_price(c);
    // Stricter than the set-up goal: a value equal to the budget is passed over, so with 500 a
    // place at 499 is taken and one at 500 is not.
    if (value >= budget) continue;
    bw.set_budget(static_cast<std::int32_t>(static_cast<std::uint32_t>(budget) - static_cast<std::uint32_t>(value)));
    if (found) {
      bw.push_buy(c.x, c.y, value);
      return goal_tree::DONE;
    }
    node.waiting = true;
    return goal_tree::RUNNING;
  }
  return goal_tree::FAILED;
}

std::int32_t buy_legal(GoalTree& tree, GoalNode& node, handlers::Six& six) {
  SixLegal bw(six);
  return buy_legal(tree, node, bw, six);
}

// Lists of fewer than two return before the draw and leave the generator untouched.
std::vector<std::pair<Place, std::uint8_t>> hq_sort(std::vector<std::pair<Place, std::uint8_t>> pairs,
                                                    const econ::Econ& e, core::rng::GameRng& rng) {
  if (pairs.size() < 2) return pairs;
  // The pivot is a copy; its own entry compares equal to it and so lands in the middle group.
  const auto pivot = pairs[rng.next() % pairs.size()];
  std::vector<std::pair<Place, std::uint8_t>> hi, eq, lo;
  for (const auto& x : pairs) {
    const std::int32_t c = place_cmp(e, HQ_TYPE, pivot, x);
    auto& group = c > 0 ? hi : c == 0 ? eq : lo;
    // Inserting at the front reverses the scan order. Equal places A, B, C come out as C, B, A,
    // since the middle group is not sorted again.
    group.insert(group.begin(), x);
  }
  const auto cmp = [&](const auto& x, const auto& p) { return rank_of(place_cmp(e, HQ_TYPE, p, x)); };
  // The higher group is sorted before the lower one; both draw from the same generator, so
  // swapping the calls would change the results.
  hi = gangs::succession::list_sort(std::move(hi), cmp, rng);
  lo = gangs::succession::list_sort(std::move(lo), cmp, rng);
  hi.insert(hi.end(), eq.begin(), eq.end());
  hi.insert(hi.end(), lo.begin(), lo.end());
  return hi;
}

// Works like set_up_illegal with a single type, but a shortage of money leads to a child goal
// instead of failure.
std::int32_t new_hq(GoalTree& tree, GoalNode& node, NewHqWorld& hw, Handlers& h) {
  bool dear = false;
  std::int32_t highest = 0;
  for (std::uint32_t pass = 1; pass <= 2; ++pass) {
    std::vector<Place> list = hw.hq_places(pass);
    if (list.empty()) continue;
    hw.filter_places(list, HQ_TYPE);
    node.data[0] = HQ_TYPE;
    const econ::Econ e = hw.econ();
    for (const auto& [p, business] : hq_sort(paired(hw, list), e, hw.rng())) {
      const std::int32_t budget = hw.budget();
      const econ::PlacePrice pp = hw.price(e, p, pass, HQ_TYPE, budget);
      if (pp.status == 2) continue;
      if (budget < pp.price) {
        dear = true;
        // With a budget of 500 and places at 900 and 1200, the money goal is given 1200. A later
        // affordable place still wins and makes this figure irrelevant.
        highest = std::max(highest, pp.price);
        continue;
      }
      hw.push_order(pp);
      hw.set_budget(static_cast<std::int32_t>(static_cast<std::uint32_t>(budget) - static_cast<std::uint32_t>(pp.price)));
      node.waiting = pp.convert;
      return pp.convert ? 2 : 1;
    }
  }
  bool kept = false;
  if (dear) {
    const std::size_t before = node.children.size();
    (void)goal_tree::make_child_keep(tree, node, RAISE_MONEY, [highest](GoalNode& n) { n.set_word(0, highest); }, h);
    kept = node.children.size() != before;
  } else {
    kept = more_blocks(tree, node, h);
  }
  // Waiting makes sense only with a child to wait for, so the goal fails if none stayed.
  if (!kept) return goal_tree::FAILED;
  node.waiting = true;
  return goal_tree::RUNNING;
}

std::int32_t new_hq(GoalTree& tree, GoalNode& node, handlers::Six& six) {
  SixWorld sw(six);
  return new_hq(tree, node, sw, six);
}

}  // namespace sim::ai::property
