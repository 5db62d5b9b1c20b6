/*
 * Draws FBI arrest teams, marks raided businesses and arrests gang people on a tile. A raid leaves
 * a flag on the business and an entry in the game report. An arrest asks the target for his
 * answer, then leads to an escort, a chase or, for a gang boss, immediate custody. The officer's
 * escort link ties these together: it is noted in the raid report and limits whom he may still
 * arrest.
 */
#include "sim/law/patrol/arrest/fbi.hpp"

#include <vector>

#include "sim/combat/arrest_marker.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/answer.hpp"
#include "sim/law/patrol/arrest/custody.hpp"
#include "sim/law/patrol/arrest/raw.hpp"
#include "sim/law/patrol/arrest/steps.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/messages.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/officer/sight.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/law/police_week/custody.hpp"
#include "sim/map/person_place.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::arrest {

// The leader is drawn from n, then the picks from n - 1, n - 2 and so on, as indices into a list
// that shrinks by one each time. With n = 4 the picks are drawn modulo 3, 2 and 1, unless
// TEAM_PICKS ends them sooner; with n = 1 there is a leader and no pick.
std::optional<ArrestTeam> arrest_team(core::rng::GameRng& rng, std::uint32_t n) {
  if (n == 0) return std::nullopt;
  ArrestTeam team;
  team.leader = rng.next() % n;
  if (n - 1 == 0) return team;
  std::uint32_t p = rng.next() % (n - 1);
  for (std::uint32_t k = n - 2;; --k) {
    team.picks.push_back(p);
    // Leaves at k = 0, before the modulo below would divide by zero.
    if (k + 1 < 2) break;
    p = rng.next() % k;
    // Tested after the draw, so a full team has used one more random number than it needs. Testing
    // earlier would shift every later draw of the game.
    if (team.picks.size() == TEAM_PICKS) break;
  }
  return team;
}

namespace {

using world::Person;
using world::World;
using world::object::Class;
using world::object::ObjId;
namespace city = formats::save::city;
namespace report = formats::save::report;

constexpr std::uint32_t RAID_REPORT = 8;
constexpr std::uint8_t GANG_BOSS = 0x1E, HOOD = 0x1D;

// The tile's business fields: the value and the flag word of a business
// body (variants 2 and 4, whose content variant byte chooses the flag
// word); other bodies keep neither.
struct Business {
  std::uint32_t value = 0;
  // Points into the tile's body, so it is valid only as long as that tile is; null when the
  // content variant has no flag word.
  std::uint16_t* flags = nullptr;
};
Business business_of(city::Tile& t) {
  city::Kind2* k = nullptr;
  if (auto* b = std::get_if<city::body::Kind2>(&t.body)) k = &b->k2;
  if (auto* b = std::get_if<city::body::Kind4>(&t.body)) k = &b->k2;
  if (!k) return {};
  Business out{k->business_value, nullptr};
  switch (k->content_variant) {
    case 2: case 4: case 8: case 9: case 10: case 11: out.flags = &k->w_62[4]; break;
    default: break;
  }
  return out;
}

}  // namespace

void fbi_raid_tile(Person& o, World& w, std::int32_t x, std::int32_t y) {
  const bool holds = force_links::live_target_of(w, o.id, true).has_value();
  if (!w.on_map(x, y)) return;
  const std::size_t block = static_cast<std::size_t>(world::block_of(y)) * w.game.city.width + static_cast<std::size_t>(world::block_of(x));
  auto* b = w.game.city.blocks.get_mut(block);
  if (!b) return;
  city::Tile* t = &b->tiles[static_cast<std::size_t>(world::tile_in_block(x, y))];
  if (t->kind < 1 || t->kind > 10) return;
  // Taken from the tile entered, before t may be switched to another tile of the building.
  const std::uint32_t value = business_of(*t).value;
  // Kinds 3 and 9 refer to another tile of the same block by column a and row b: a = 3, b = 2
  // gives tile 13. That tile gets the flag: bit 0x80 is set and the top five bits are cleared, so
  // 0xF801 becomes 0x0081.
  if ((t->kind == 3 || t->kind == 9) && t->a >= 0 && t->a < 5 && t->b >= 0 && t->b < 5)
    t = &b->tiles[static_cast<std::size_t>(t->b * 5 + t->a)];
  // The tile's safe-house byte is not kept: every raided business is marked.
  if (auto* f = business_of(*t).flags) *f = static_cast<std::uint16_t>((*f | 0x80) & 0x07FF);
  report::Entry e;
  e.kind = RAID_REPORT;
  e.v_04 = value;
  e.data = report::BytePlace{static_cast<std::uint8_t>(holds ? 1 : 0), {}, {}};
  w.game.report.entries.push_back(std::move(e));
}

// Goes through everybody on the tile instead of stopping at the first arrest.
void fbi_arrest_at_tile(Person& o, World& w, people::PeopleRun& run, std::uint8_t&, std::int32_t x, std::int32_t y) {
  if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) return;
  const auto span = w.tile_people.at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  const std::vector<ObjId> people(span.begin(), span.end());
  for (ObjId id : people) {
    if (!officer::live(w, id)) continue;
    const std::uint32_t status = officer::status_word(w, id);
    const std::uint8_t type = officer::record_type(w, id);
    if ((status & 0x1F) == 15 || !officer::gang_type(type) || (status & 0x80) != 0) continue;
    // Read anew for each person, because take_escort may have set the link earlier in this loop.
    // An officer with a prisoner still arrests gang bosses, but nobody else.
    const bool escorting = force_links::live_target_of(w, o.id, true).has_value();
    if (escorting && type != GANG_BOSS) continue;
    if (!escorting && run.markers && run.tables.map)
      run.markers->arrest(w, *run.tables.map, o.id, world::Pos::from_saved(w.obj(id).data.entity()->pos));
    const auto gid = w.obj(id).data.game_id();
    const bool gave_up = answer::answer(o.id, w, run, id);
    w.refresh_index();
    if (gid)
      if (const auto again = w.lookup_live(*gid)) id = *again;
    if (!officer::live(w, id)) continue;
    // Tested after the answer, which may have changed the target's life state.
    const bool free_hand = !force_links::live_target_of(w, o.id, true) && officer::life_state(w, id) == 0;
    if (type == GANG_BOSS) {
      raw::set_arrested(w, id);
      if (w.lists.fbi) police_week::custody_add(w, *w.lists.fbi, true, id);
      const std::uint32_t g = w.obj(id).data.game_id().value_or(0);
      std::optional<ObjId> event;
      // The police events are searched first and the FBI's only if none names him. Without an
      // event there is neither a report nor a move to the FBI head's place.
      if (w.lists.police) event = event_of_person(w, *w.lists.police, g);
      if (!event && w.lists.fbi) event = event_of_person(w, *w.lists.fbi, g);
      if (event) {
        add_custody_report(w, g, true, *event);
        if (w.lists.fbi && w.obj(*w.lists.fbi).cls == Class::FbiHead && run.tables.map)
          if (const auto* fbi = w.obj(*w.lists.fbi).data.get<Class::FbiHead>()) {
            const auto& p = fbi->pos;
            // Packs x, y, sx and sy from the lowest bits up: 2, 3, 1, 0 gives 0x100030002. The
            // unsigned casts keep a negative coordinate from spilling into the higher fields.
            const std::uint64_t packed = std::uint64_t{static_cast<std::uint16_t>(p.x)} |
                                         std::uint64_t{static_cast<std::uint16_t>(p.y)} << 16 |
                                         std::uint64_t{static_cast<std::uint8_t>(p.sx)} << 32 |
                                         std::uint64_t{static_cast<std::uint8_t>(p.sy)} << 40;
            map::person_place::person_set_pos(w, *run.tables.map, id, packed);
          }
      }
      continue;
    }
    if (!free_hand) continue;
    if (!gave_up) {
      messages::chase(o, w, run, id, 0);
      continue;
    }
    // As in arrest_impl, a hood is held through his squad leader. If there is none the link stays
    // empty, and the next person on the tile can still be taken.
    const auto prisoner = type == HOOD ? world::person_links::live_squad_leader_of(w, id) : std::optional<ObjId>{id};
    take_escort(o, w, run, prisoner);
    if (type == 0x1A || type == 0x1B) stand_still(w, run, id);
  }
}

}  // namespace sim::law::patrol::arrest
