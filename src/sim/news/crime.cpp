/*
 * Turns crime events into words, for the paper's own crime items and for the charge behind an
 * arrest or court case. Both paths look up the order kind row by the event's crime type, take a
 * news text from it and let filled supply the victim, building and place. They differ in the
 * victim: a charge uses the person's name, a report the role word, which depends on whether the
 * player's slot knows him.
 */
#include "sim/news/crime.hpp"

#include <functional>
#include <vector>

#include "sim/news/ctx.hpp"
#include "sim/news/newspaper.hpp"
#include "sim/world/map.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/world.hpp"
#include "sim/world/life_state.hpp"

namespace sim::news {

using world::object::Class;
using world::object::ObjId;
namespace rec = world::object::rec;

namespace {

const rec::CrimeEvent* event_of(const world::World& w, ObjId id) { return w.obj(id).data.get_if<rec::CrimeEvent>(); }

std::optional<ObjId> victim_of(const world::World& w, ObjId event) {
  const auto l = w.obj(event).link(world::link_names::VICTIM);
  return l ? l->to() : std::nullopt;
}

// Any life state but 0 counts as dead here; an object that is no actor is never dead.
bool dead_person(const world::World& w, ObjId id) {
  const auto& d = w.obj(id).data;
  const auto* a = d.actor();
  return world::object::is_actor(d.cls()) && a && world::life_state(*a) != 0;
}

// A news text of a crime event's kind at its tile, filled with `who` (the
// victim's role word or name), the building phrase and the place as it asks.
std::string filled(const Ctx& ctx, const world::NewsText& t, const std::function<std::string()>& who, std::int32_t x,
                   std::int32_t y) {
  // The arguments go in a fixed order, victim, building, place, and the ones the text does not ask
  // for are left out, so the text's slots must follow that order. The callback runs only when a
  // victim is wanted.
  std::vector<std::string> args;
  if (t.fills & (world::FILL_ROLE | world::FILL_VICTIM)) args.push_back(who());
  if (t.fills & world::FILL_BUILDING) args.push_back(ctx.building_phrase(x, y, t.form));
  if (t.fills & world::FILL_PLACE) args.push_back(ctx.place(x, y));
  return fmt(t.number, args);
}

}  // namespace

std::string crime_text(const Ctx& ctx, bool linked, ObjId object) {
  const auto& texts = exe();
  const auto* e = linked ? event_of(ctx.world, object) : nullptr;
  // An unlinked object, or one that is not a crime event, gets the general community charge.
  if (!e) return texts.charge_community;
  const std::int32_t x = e->pos.x, y = e->pos.y;
  if (const world::OrderKindRow* r = world::order_kind_row(e->crime_type); r && r->news.charge.number != 0) {
    const auto victim = [&] {
      const auto v = victim_of(ctx.world, object);
      return v ? ctx.person_name(*v) : std::string(NO_NAME);
    };
    return filled(ctx, r->news.charge, victim, x, y);
  }
  // Reached when the kind has no row or its row has no charge text. Type 50, for example, falls in
  // 44 to 58 and becomes an unlawful business.
  switch (e->crime_type) {
    case 37: return texts.charge_tax;
    case 41: return texts.charge_graft;
    default: return e->crime_type >= 44 && e->crime_type <= 58 ? texts.charge_unlawful_business : texts.charge_community;
  }
}

const std::string& role(const world::World& w, std::uint8_t s, ObjId person) {
  const auto& d = w.obj(person).data;
  const auto c = static_cast<std::uint8_t>(d.cls());
  const auto* a = d.actor();
  // Words 23 and 24 are the fallback for someone the player cannot place; the low bit of the byte
  // at record_shift + 10 picks 24. The switch below may replace them.
  std::uint8_t word = 23;
  if (world::object::is_actor(d.cls()) && a) {
    const std::size_t sex = w.record_shift + 10u;
    if (sex < a->bits_24.v.size() && (a->bits_24.v[sex] & 1)) word = 24;
  }
  // For classes 20 to 25 the known bits start at bit 8 of the flags, so slot 2 tests bit 10.
  bool known = false;
  if (c >= 20 && c <= 25)
    if (const auto* h = d.part<formats::save::objects::person::HoodBase>()) known = h->flags >> (8 + s % 4) & 1;
  // Slots 4 to 7 also have a separate table keyed by person, where slot 6 tests bit 2. A person
  // missing from it stays unknown.
  if (!known && s >= 4 && s <= 7) {
    const auto it = w.wide_bits.person_known_bits.find(person);
    known = it != w.wide_bits.person_known_bits.end() && (it->second >> (s % 4) & 1);
  }
  // Classes 20 to 23 and 25 reveal their word only when known. Class 24 and the others listed show
  // theirs to everyone.
  switch (c) {
    case 12: case 13: word = 6; break;
    case 14: case 15: word = 7; break;
    case 16: word = 8; break;
    case 17: word = 9; break;
    case 18: word = 12; break;
    case 19: word = 13; break;
    case 20: if (known) word = 14; break;
    case 21: if (known) word = 15; break;
    case 22: case 23: case 25: if (known) word = 16; break;
    case 24: word = 17; break;
    case 26: word = 18; break;
    case 27: word = 19; break;
    case 28: word = 20; break;
    case 29: word = 21; break;
    case 30: word = 22; break;
    default: break;
  }
  return text(word);
}

void crime_reports(const Ctx& ctx, Newspaper& paper) {
  const auto& w = ctx.world;
  for (const auto& head : {w.lists.police, w.lists.fbi}) {
    if (!head) continue;
    for (const ObjId id : w.obj(*head).child_list(world::link_names::EVENTS)) {
      const auto* e = event_of(w, id);
      // Events with both low bits of bits_14a clear are not reported.
      if (!e || (e->bits_14a & 3) == 0) continue;
      const std::int32_t x = e->pos.x, y = e->pos.y;
      const auto v = victim_of(w, id);
      const bool dead = v && dead_person(w, *v);
      const auto who = [&] { return role(w, ctx.player_slot, *v); };
      std::optional<std::string> item;
      const world::OrderKindRow* r = world::order_kind_row(e->crime_type);
      const world::CrimeNews news = r ? r->news : world::CrimeNews{};
      switch (news.report) {
        // ByDeath yields an item either way, the first text for a dead victim and the second
        // otherwise.
        case world::CrimeReport::ByDeath: item = filled(ctx, dead ? news.first : news.second, who, x, y); break;
        case world::CrimeReport::DeathByPlace: {
          // Without a dead victim this kind gives no item. With one, map kinds 1 to 11 take the
          // first text; other kinds and places off the map take the second.
          if (!dead) break;
          const auto kind = ctx.map_kind(x, y);
          const bool building = kind && *kind >= 1 && *kind <= 11;
          item = filled(ctx, building ? news.first : news.second, who, x, y);
          break;
        }
        case world::CrimeReport::None: break;
      }
      if (item) paper.add(CRIME, std::move(*item));
    }
  }
}

}  // namespace sim::news
