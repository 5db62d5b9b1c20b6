/*
 * Works out what gang people are worth, what they cost and whether they join. Abilities are read
 * from the world or rolled from the hood table, and their highest and average values feed both the
 * wage demand and the recruiting limits. The weekly rule compares paid and demanded wages and
 * turns the gap into loyalty; paying the gang's wages walks the member lists, books the money and
 * lowers loyalty when cash is short. Random draws are taken in a fixed order, and the table is
 * checked before it is used.
 */
#include "sim/people/hoods.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/tables/hoods.hpp"
#include "sim/core/divergence.hpp"
#include "sim/core/money_trace.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/world.hpp"

namespace sim::people::hoods {

namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;

namespace {

// Indexed by kind, which is the object's class number minus 20.
constexpr std::array<std::int32_t, 6> BASE_WAGE = {100, 100, 50, 50, 0, 100};

// Classes 20 to 25 become kinds 0 to 5; an object of another class has no kind and is left out of
// abilities and wages.
std::optional<std::uint8_t> kind_of(const world::World& w, ObjId id) {
  const auto c = static_cast<std::uint8_t>(w.obj(id).cls);
  if (c < 20 || c > 25) return std::nullopt;
  return static_cast<std::uint8_t>(c - 20);
}

std::span<const ObjId> list(const world::World& w, ObjId id, std::string_view name) {
  return w.obj(id).child_list(name);
}

}  // namespace

// Intelligence counts as an eleventh skill at a quarter of its value. Ten skills of 40 with
// intelligence 200 give (400 + 50) / 11 = 40. Without skills, the quarter alone is the result.
std::int32_t Abilities::average() const {
  if (tag != 1) return intelligence / 4;
  std::int32_t sum = 0;
  for (std::uint8_t s : skills) sum += s;
  return (sum + intelligence / 4) / 11;
}

std::int32_t Abilities::highest() const {
  std::int32_t h = intelligence / 4;
  if (tag == 1)
    for (std::uint8_t s : skills) h = std::max<std::int32_t>(h, s);
  return h;
}

// A skill counts from 53 up; 52 does not.
std::int32_t Abilities::strong_skills() const {
  if (tag != 1) return 0;
  return static_cast<std::int32_t>(std::count_if(skills.begin(), skills.end(), [](std::uint8_t s) { return s > 52; }));
}

std::optional<KindAbilities> abilities(const world::World& w, ObjId id) {
  const auto kind = kind_of(w, id);
  const auto* base = w.obj(id).data.part<rec::HoodBase>();
  if (!kind || !base) return std::nullopt;
  KindAbilities out{*kind, {}};
  out.abilities.intelligence = base->intelligence;
  // Only these three kinds carry skills, and only when the object has the hood part. The tag set
  // here is what makes the averages and maxima look at the skills.
  if (*kind == GANGSTER || *kind == HOOD || *kind == LIEUTENANT)
    if (const auto* hood = w.obj(id).data.part<rec::Hood>()) {
      out.abilities.tag = 1;
      out.abilities.skills = hood->skills;
    }
  return out;
}

std::int32_t wage_demand(const WageInputs& w) {
  const std::int32_t h = w.abilities.highest(), a = w.abilities.average();
  // For kind 0, ten skills of 40, intelligence 200, hostility 100 and fear 60, the sum is 50 + 200
  // + 40 + 100 - 60 = 330. A quarter, 82, is added to the base of 100, and with no strong skill
  // the demand is 182. Large fear can make the sum negative and pull the demand below the base.
  const auto t = static_cast<std::int16_t>(h + w.abilities.intelligence + a + w.hostility - w.fear);
  return BASE_WAGE[std::min<std::size_t>(w.kind, 5)] + 10 * w.abilities.strong_skills() + t / 4;
}

std::optional<WageState> wage_state(const world::World& w, ObjId id) {
  const auto* base = kind_of(w, id) ? w.obj(id).data.part<rec::HoodBase>() : nullptr;
  if (!base) return std::nullopt;
  return WageState{static_cast<std::int16_t>(base->wage_paid), static_cast<std::int16_t>(base->wage_demanded),
                   base->loyalty};
}

namespace {

struct WageRule {
  std::int16_t demand = 0;
  std::uint8_t loyalty = 0;
  bool underpaid = false;
};

// The demand never starts below the wage paid, and a fresh demand replaces it only when more than
// 20 higher. With 100 paid and demanded, a fresh 120 changes nothing, while 121 leaves a gap of 21
// and the person is underpaid. Gaps of 1 to 20 leave loyalty as it was.
WageRule wage_rule(std::int16_t paid, std::int16_t demanded, std::uint8_t loyalty, std::int32_t fresh) {
  std::int32_t d = std::max(demanded, paid);
  if (d + 20 < fresh) d = fresh;
  d = static_cast<std::int16_t>(d);
  const std::int32_t gap = d - paid;
  WageRule r{static_cast<std::int16_t>(d), loyalty, false};
  if (gap >= 21) {
    r.underpaid = true;
    // Possible only with a negative wage paid. Returning here avoids dividing by 0; the person
    // counts as underpaid but loyalty stays.
    if (d == 0) {
      core::divergence::hit(ZERO_DEMAND_NOTE);
      return r;
    }
    const std::int32_t pct = paid * 100 / d;
    // The smaller the share paid, the larger the loss: 100 of 121 is 82 percent and costs 4, 60 of
    // 121 is 49 percent and costs 16.
    const std::int32_t change = pct > 76 ? -4 : pct > 51 ? -8 : pct > 26 ? -16 : pct >= 2 ? -32 : -64;
    r.loyalty = static_cast<std::uint8_t>(std::max(0, loyalty + change));
  } else if (gap <= 0) {
    r.loyalty = static_cast<std::uint8_t>(std::min(255, loyalty + 4));
  }
  return r;
}

}  // namespace

// Bits 0 to 15 hold the wage paid, 16 to 31 the demand, 32 to 39 loyalty, and bit 48 of the result
// marks underpayment. Paid 60, demanded 100, loyalty 100 and fresh 121 come back as 60, 121, 84
// and the mark set.
std::uint64_t wage_week(std::uint64_t packed, std::int32_t fresh) {
  const auto paid = static_cast<std::int16_t>(packed & 0xFFFF);
  const auto r = wage_rule(paid, static_cast<std::int16_t>(packed >> 16 & 0xFFFF),
                           static_cast<std::uint8_t>(packed >> 32), fresh);
  // The casts to unsigned 16 bits keep a negative wage from spreading its sign into the fields
  // above.
  return std::uint64_t{static_cast<std::uint16_t>(paid)} | std::uint64_t{static_cast<std::uint16_t>(r.demand)} << 16 |
         std::uint64_t{r.loyalty} << 32 | std::uint64_t{r.underpaid} << 48;
}

MemberWeekResult member_week(const MemberWeekState& m) {
  // The demand is computed from the hostility at the start of the week; the 4 added below for
  // underpayment counts from the next week.
  const auto r = wage_rule(m.wage_paid, m.wage_demanded, static_cast<std::uint8_t>(m.loyalty), wage_demand(m.inputs));
  MemberWeekResult out;
  out.suspicion = decay_suspicion(m.suspicion);
  out.wage_paid = m.wage_paid;
  out.wage_demanded = r.demand;
  out.loyalty = r.loyalty;
  out.underpaid = r.underpaid ? 1 : 0;
  out.time_served = static_cast<std::uint8_t>(std::min(255, m.time_served + 1));
  out.hostility = r.underpaid ? static_cast<std::uint8_t>(std::min(255, m.inputs.hostility + 4)) : m.inputs.hostility;
  // A held member does not leave. Otherwise loyalty under 16 after this week's change decides it,
  // and failing that the member's earlier wish stands.
  out.leaves = m.held ? 0 : r.loyalty < 16 ? 1 : m.wants_to_leave;
  return out;
}

std::int16_t decay_suspicion(std::int16_t s) {
  // A tenth is lost each time, so 100 becomes 90. From 1 to 9 the division gives 0 and the value
  // stays; negative values become 0.
  const auto d = static_cast<std::int16_t>(s - s / 10);
  return d < 1 ? 0 : d;
}

// All limits must hold. With r at 100, hostility may reach 178. For a hood, t0 of 200 and r of 20
// allow a highest ability of 55. The bonus raises the limits on average and highest ability, but
// not the first two tests.
bool recruit_accepts(const RecruitTerms& t, std::uint8_t r, std::uint8_t kind, const Abilities& c,
                     std::uint8_t hostility, std::int32_t bonus) {
  if (hostility > 128 + r / 2) return false;
  if (kind == HOOD && (t.t0 + r) / 4 < c.highest()) return false;
  if (t.t1 + bonus < c.average()) return false;
  return t.t2 + bonus >= c.highest();
}

std::optional<KindAbilities> free_candidate(const world::World& w, ObjId id) {
  const auto* e = w.obj(id).data.entity();
  // Free means one of these three kinds with the low five flag bits equal to 15.
  const auto* hb = w.obj(id).data.part<rec::HoodBase>();
  if (!e || (e->kind != 0x1A && e->kind != 0x1B && e->kind != 0x1D) || !hb || (hb->flags & 0x1F) != 15)
    return std::nullopt;
  return abilities(w, id);
}

std::optional<RecruitTerms> half_accept_terms(std::span<const Abilities> people) {
  if (people.empty()) return std::nullopt;
  std::vector<std::pair<std::int32_t, std::int32_t>> each;  // best, average
  for (const Abilities& a : people) each.emplace_back(a.highest(), a.average());
  std::vector<std::int32_t> best, average;
  for (const auto& [b, a] : each) {
    best.push_back(b);
    average.push_back(a);
  }
  std::ranges::sort(best);
  std::ranges::sort(average);
  // Rounded up, so three people need two to pass, and one person gives rank 1, which keeps rank -
  // 1 a valid index.
  const std::size_t half = (people.size() + 1) / 2;
  // Both lists are sorted on their own, so one rank can admit fewer people than its number. For
  // pairs (10, 4), (20, 3), (30, 2), (40, 1), rank 2 sets limits 20 and 2 and nobody passes; rank
  // 3 sets 30 and 3 and two pass, which is half. The terms are then 120, 3 and 30.
  const auto passing = [&](std::size_t rank) {
    return static_cast<std::size_t>(std::ranges::count_if(each, [&](const auto& p) {
      return p.first <= best[rank - 1] && p.second <= average[rank - 1];
    }));
  };
  // At the last rank everyone passes.
  std::size_t rank = half;
  while (rank < people.size() && passing(rank) < half) ++rank;
  // The first term is four times the limit because recruit_accepts divides it by 4 again.
  return RecruitTerms{4 * best[rank - 1], average[rank - 1], best[rank - 1]};
}

void settle_recruit_terms(world::World& w) {
  const auto& r = w.rules;
  std::optional<RecruitTerms> city;
  // The city is scanned only if at least one term is not fixed by the rules. When the scan finds
  // nobody, all terms are cleared, the fixed ones too; past this block a needed city value is
  // present.
  if (!r.recruit_t0 || !r.recruit_t1 || !r.recruit_t2) {
    std::vector<Abilities> free;
    for (ObjId id = 0; id < w.objects.size(); ++id)
      if (!w.is_dead(id))
        if (const auto c = free_candidate(w, id)) free.push_back(c->abilities);
    city = half_accept_terms(free);
    if (!city) {
      w.recruit_terms = std::nullopt;
      return;
    }
  }
  w.recruit_terms = RecruitTerms{r.recruit_t0 ? *r.recruit_t0 : city->t0, r.recruit_t1 ? *r.recruit_t1 : city->t1,
                                 r.recruit_t2 ? *r.recruit_t2 : city->t2};
}

Takings gangster_takings(std::uint8_t hostility, std::uint8_t fear, std::int16_t paid, std::int16_t demanded,
                         std::int32_t amount, std::int32_t previous, bool fix_g8) {
  const std::int32_t d = hostility - fear;
  std::int32_t skim = 0;
  // Hostility must exceed fear by 65 or more before anything is skimmed.
  if (d >= 65) {
    if (paid < demanded) {
      // The share is (d / 2 + 128) / 256: a difference of 100 gives 178 / 256, so 695 of 1000 is
      // skimmed and 305 is left. A negative result becomes 0.
      const auto scaled = static_cast<std::int64_t>(amount) * (d / 2 + 128);
      skim = std::max(0, static_cast<std::int32_t>(static_cast<std::int32_t>(scaled) >> 8));
    } else {
      // A gangster paid in full skims the previous amount again, or nothing with fix_g8.
      skim = fix_g8 ? 0 : previous;
    }
  }
  return {amount, skim, static_cast<std::int32_t>(static_cast<std::uint32_t>(amount) - static_cast<std::uint32_t>(skim))};
}

std::optional<std::string> table_fault(const formats::tables::hoods::CharacterGeneration& t) {
  if (t.types.empty()) return std::string("the hood table has no hood types");
  if (t.total_weight <= 0) return base::cat("the hood table's total weight ", t.total_weight, " is not positive");
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < t.types.size(); ++i) {
    const auto& e = t.types[i];
    // The ranges are divisors in roll, so 0 must be refused here.
    if (e.extra_spread <= 0) return base::cat("hood type ", i, ": intelligence range ", e.extra_spread, " is not positive");
    for (std::size_t k = 0; k < e.spread.size(); ++k)
      if (e.spread[k] <= 0) return base::cat("hood type ", i, ": range of skill ", k, " is ", e.spread[k]);
    sum += e.weight;
  }
  // pick draws below the total and walks the weights, so a differing sum could carry the walk past
  // the last type.
  if (sum != t.total_weight) return base::cat("the hood table's weights add up to ", sum, ", not ", t.total_weight);
  return std::nullopt;
}

namespace {

std::size_t pick(const formats::tables::hoods::CharacterGeneration& t, core::rng::GameRng& rng) {
  // With weights 30, 50 and 20, a draw of 85 drops to 55, then to 5, and stops at index 2. A draw
  // of 0 takes the first type at once.
  std::int32_t r = static_cast<std::int32_t>(rng.next()) % t.total_weight;
  std::size_t i = 0;
  while (r > 0 && r >= t.types.at(i).weight) {
    r -= t.types[i].weight;
    ++i;
  }
  if (i >= t.types.size()) base::fatal("hood table: the weighted walk ran past the last hood type");
  return i;
}

}  // namespace

// The draws come in the order type, intelligence, ten skills. A given index saves the first draw,
// so the later values then come from earlier numbers of the generator; reordering would change
// every roll that follows.
HoodRoll roll(const formats::tables::hoods::CharacterGeneration& t, std::optional<std::size_t> index,
              bool with_skills, core::rng::GameRng& rng) {
  if (auto fault = table_fault(t)) base::fatal(*fault);
  HoodRoll out;
  out.index = index ? *index : pick(t, rng);
  const auto& e = t.types.at(out.index);
  out.abilities.intelligence = static_cast<std::uint8_t>(e.extra_base + static_cast<std::int32_t>(rng.next()) % e.extra_spread);
  if (with_skills) {
    out.abilities.tag = 1;
    for (std::size_t k = 0; k < 10; ++k)
      out.abilities.skills[k] = static_cast<std::uint8_t>(e.base[k] + static_cast<std::int32_t>(rng.next()) % e.spread[k]);
  }
  return out;
}

std::size_t roll_kind(const formats::tables::hoods::CharacterGeneration& t, core::rng::GameRng& rng) {
  if (auto fault = table_fault(t)) base::fatal(*fault);
  return pick(t, rng);
}

std::uint32_t gang_size(const world::World& w, ObjId g) {
  auto n = [&](ObjId id, std::string_view name) { return static_cast<std::uint32_t>(list(w, id, name).size()); };
  // Starts at 1, so a gang with empty lists has size 1.
  std::uint32_t size = 1;
  for (std::string_view l : {world::link_names::ACCOUNTANT, world::link_names::LAWYER, world::link_names::HOODS_A, world::link_names::HOODS_B, world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B, world::link_names::GANGSTERS}) size += n(g, l);
  for (std::string_view lts : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    for (ObjId lt : list(w, g, lts)) {
      // The count also covers a lieutenant's own HOODS list, which wage_list does not visit.
      size += n(lt, world::link_names::HOODS_A) + n(lt, world::link_names::HOODS_B) + n(lt, world::link_names::TYPE1C) + n(lt, world::link_names::HOODS);
      for (ObjId gs : list(w, lt, world::link_names::TYPE1C)) size += n(gs, world::link_names::HOODS);
    }
  for (ObjId gs : list(w, g, world::link_names::GANGSTERS)) size += n(gs, world::link_names::HOODS);
  return size;
}

std::int32_t slot_size(const world::World& w, std::uint32_t slot) {
  if (slot >= w.gang_slots.size()) return 0;
  return static_cast<std::int32_t>(gang_size(w, w.gang_slots[slot].gang));
}

namespace {

// The members a gang pays, in the order of its wage list: the staff, each
// lieutenant with his squad and gangsters' hoods, then the pool and the
// gang's own gangsters.
template <class Visit>
void wage_list(const world::World& w, ObjId g, Visit visit) {
  auto each = [&](ObjId id, std::string_view name) {
    for (ObjId m : list(w, id, name)) visit(m);
  };
  each(g, world::link_names::ACCOUNTANT);
  each(g, world::link_names::LAWYER);
  for (std::string_view lts : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    for (ObjId lt : list(w, g, lts)) {
      visit(lt);
      each(lt, world::link_names::HOODS_A);
      each(lt, world::link_names::HOODS_B);
      for (ObjId gs : list(w, lt, world::link_names::TYPE1C)) {
        visit(gs);
        each(gs, world::link_names::HOODS);
      }
    }
  each(g, world::link_names::HOODS_A);
  each(g, world::link_names::HOODS_B);
  each(g, world::link_names::GANGSTERS);
}

}  // namespace

// Members without a wage state add nothing. The sum is kept unsigned so that an overflow wraps.
std::int32_t wage_bill(const world::World& w, ObjId g) {
  std::uint32_t bill = 0;
  wage_list(w, g, [&](ObjId m) {
    if (const auto s = wage_state(w, m)) bill += static_cast<std::uint32_t>(static_cast<std::int32_t>(s->wage_paid));
  });
  return static_cast<std::int32_t>(bill);
}

WagePayment gang_pay_wages(world::World& w, ObjId g) {
  if (w.obj(g).cls != Class::Gang || !w.obj(g).data.get<Class::Gang>()) return {};
  const std::int32_t bill = wage_bill(w, g);
  const auto cash = static_cast<std::int32_t>(w.obj(g).data.get<Class::Gang>()->cash);
  WagePayment p;
  std::uint8_t mode = 2;
  // Full pay, else half, else nothing. A bill of 1000 against cash of 600 pays 500; against 499 it
  // pays 0. Half is rounded down, so 1001 needs only 500.
  if (bill <= cash) {
    p = {bill, 0, 0, 0};
  } else if (bill / 2 <= cash) {
    p = {bill / 2, 8, -16, 1};
    mode = 1;
  } else {
    p = {0, 32, -48, 2};
    mode = 0;
  }
  auto& rec = *w.obj_mut(g).data.get<Class::Gang>();
  rec.cash -= static_cast<std::uint32_t>(p.paid);
  core::money_trace::book(rec.gang_index, "wages", -std::int64_t{p.paid});
  rec.wages += static_cast<std::uint32_t>(p.paid);
  rec.wage_mode = mode;
  if (bill > cash) {
    // The members are gathered first, so no list is being walked while obj_mut changes the
    // objects.
    std::vector<ObjId> members;
    wage_list(w, g, [&](ObjId m) { members.push_back(m); });
    for (ObjId m : members) {
      const auto c = w.obj(m).cls;
      // Narrower than the wage bill, which takes in each class from 20 to 25 that has a wage
      // record.
      if (c != Class::Accountant && c != Class::Lawyer && c != Class::Gangster && c != Class::Hood && c != Class::Lieutenant) continue;
      if (auto* h = w.obj_mut(m).data.part<rec::HoodBase>())
        h->loyalty = static_cast<std::uint8_t>(std::clamp(h->loyalty + p.loyalty_change, 0, 255));
    }
  }
  return p;
}

}  // namespace sim::people::hoods
