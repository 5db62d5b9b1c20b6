#include "sim/combat/fight_counts/world_counts.hpp"

#include "sim/gangs/actions.hpp"
#include "sim/law/patrol/officer/officer.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/sight.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::fight_counts {

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::ObjId;

constexpr std::int32_t GRID_MAX = 32767;

// The officer's per-gang bribe bits: his record's byte (three for the
// FBI), the wide gangs' side table in bits 24 to 31.
std::uint32_t law_bits(const world::World& w, ObjId id) {
  std::uint32_t own = 0;
  const auto& d = w.obj(id).data;
  switch (w.obj(id).cls) {
    case Class::Policeman:
    case Class::PoliceSquad:
      if (const auto* r = d.part<rec::Type11>()) own = r->bits_90;
      break;
    case Class::FbiAgent:
    case Class::FbiLeader:
      if (const auto* r = d.part<rec::Type13>()) own = r->bits_90[0] | r->bits_90[1] << 8 | r->bits_90[2] << 16;
      break;
    default: return 0;
  }
  const std::uint32_t wide = map::gang_bits::detail::value_of(w.wide_bits.payroll_this_week, id);
  return own | wide << 24;
}

}  // namespace

Ent ent(const world::World& w, ObjId slot) {
  const auto& o = w.obj(slot);
  Ent e;
  e.slot = slot;
  if (const auto* h = o.data.entity()) e.type_code = h->kind;
  if (e.type_code >= 0x11 && e.type_code <= 0x14) {
    const auto [live, boss] = law::patrol::officer::boss(w, slot);
    e.has_boss = live ? 1 : 0;
    e.boss = live ? boss : 0;
    e.law_bits = law_bits(w, slot);
  }
  if (e.type_code >= 0x1A && e.type_code <= 0x1F)
    if (const auto g = gangs::actions::gang_of(w, slot)) {
      e.has_gang = true;
      e.gang = *g;
    }
  if (o.cls >= Class::Accountant && o.cls <= Class::Lieutenant)
    if (const auto* h = o.data.part<rec::HoodBase>()) e.hood_flags = h->flags;
  return e;
}

WorldCounts::WorldCounts(world::World& world, const people::PeopleRun& run, const world::goals::Pos& at)
    : world_(world), ctx_(run.ctx(world)), at_(at) {}

bool WorldCounts::sees(const Ent& e) {
  const auto* h = world_.obj(e.slot).data.entity();
  return h && people::goals::line_of_sight(ctx_, h->pos, at_, false);
}

std::span<const Ent> WorldCounts::tile_ents(std::int32_t x, std::int32_t y) {
  here_.clear();
  if (x < 0 || y < 0 || x > GRID_MAX || y > GRID_MAX) return here_;
  for (ObjId id : world_.tile_people.at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)))
    here_.push_back(ent(world_, id));
  return here_;
}

std::optional<std::uint8_t> WorldCounts::tile_kind(std::int32_t x, std::int32_t y) {
  return people::hood_goals::map_kind(world_, x, y);
}

}  // namespace sim::combat::fight_counts
