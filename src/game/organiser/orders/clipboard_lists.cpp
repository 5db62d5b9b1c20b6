/*
 * Scans the world and sorts its people and buildings into numbered raw lists, which later code
 * picks up by number alone. A short-lived Pass holds the view, the world and the target lists. Its
 * walks over people, owners, buildings and squads only append, so each list keeps scan order until
 * sort_lists reorders it. The entry functions check that enough lists exist before a pass starts,
 * and lists_of makes the full set and runs the passes over it. The list numbers used here must
 * agree with those subs_of gives out for the tabs.
 */
#include "game/organiser/base/orders/clipboard_lists.hpp"

#include <array>
#include <span>
#include <string_view>

#include "base/fatal.hpp"
#include "formats/save/objects/gang.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/session/session.hpp"
#include "game/shell/crt_qsort.hpp"
#include "game/shell/names.hpp"
#include "game/windows/legend.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/law/police_week/force_lists.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace game::organiser::orders {

namespace {

namespace oi = sim::orders::order_issue;
using sim::world::object::Class;

// More than four gang bytes means the wide layout: eight colour slots instead of four, and
// extension lists from 115 up.
bool is_wide(const sim::world::World& w) { return w.gang_bytes() > 4; }

// The lists of one building group.
struct Group {
  // Lists base + 1 to base + 4 are for colour slots 0 to 3, and base + 5 is for known buildings
  // that no gang in play holds. The list at base itself takes the group as a whole.
  std::size_t base = 0;
  // People takes what the player's side controls; property takes what the player's gang owns but
  // does not control. A group without such a list leaves the field empty.
  std::optional<std::size_t> people, property;
  // First of four lists for colour slots 4 to 7, used only in a wide world.
  std::size_t ext = 0;
};
// Groups 3 and 7 share one set of lists. A group not named here yields none, and building_tile
// then skips the tile.
std::optional<Group> group_lists(std::uint8_t g) {
  switch (g) {
    case 0: return Group{60, 102, 103, 123};
    case 1: return Group{66, 104, 105, 127};
    case 3:
    case 7: return Group{72, 106, 107, 131};
    case 6: return Group{78, std::nullopt, std::nullopt, 135};
    case 5: return Group{84, 108, std::nullopt, 139};
    case 9: return Group{90, 109, std::nullopt, 143};
    case 2: return Group{96, 110, std::nullopt, 147};
    default: return std::nullopt;
  }
}

// One pass's reading of the world: ids beyond the object store are dropped.
struct Pass {
  const Ctx& ctx;
  const sim::world::World& w;
  Raw& lists;
  bool marks;  // the marks that need a local number of 0 to 3
  std::uint32_t slots;  // the colour slots of the building lists

  Pass(const Ctx& c, Raw& l) : ctx(c), w(*c.world), lists(l), marks(c.local <= 3), slots(is_wide(*c.world) ? 8 : 4) {}

  bool valid(Id id) const { return id < w.objects.size(); }
  // An id beyond the store gives an empty span, so nested walks can pass a link on untested. The
  // ids inside the span are not checked and need valid() before w.obj().
  std::span<const Id> children(Id id, std::string_view field) const {
    return valid(id) ? w.obj(id).child_list(field) : std::span<const Id>{};
  }
  void add(std::size_t list, Id p) {
    // The number is checked on each call because several callers work it out from a colour.
    if (list >= lists.size()) base::fatal("a clipboard list number beyond the lists");
    lists[list].push_back(oi::Person{p});
  }
  void both(std::size_t a, std::size_t b, Id p) { push_both(ctx, lists, a, b, p); }
  bool bribed(Id p) const { return ctx.bribed(p); }
  bool known(Id p) const { return knows(ctx, p); }
  // A and, when bribed, B for a known person.
  void known_both(std::size_t a, std::size_t b, Id p) {
    if (!valid(p) || !known(p)) return;
    add(a, p);
    if (bribed(p)) add(b, p);
  }
  // Whether the controller counts as the player's gang or one of its people.
  bool players(Id p) const {
    if (!ctx.gang) return false;
    if (p == *ctx.gang) return true;
    const Class c = w.obj(p).cls;
    // Of the people, just these three classes can count as the player's. Any other class is turned
    // away before its gang link is looked up.
    if (c != Class::Gangster && c != Class::Hood && c != Class::Lieutenant) return false;
    const auto l = sim::world::person_links::gang_link(w.obj(p));
    const auto g = l ? l->to() : std::nullopt;
    return g && *g == *ctx.gang;
  }
  // The first gang slot of colour slot s (within `limit` slots).
  std::optional<std::uint32_t> slot_of_colour(std::uint32_t s, std::size_t limit) const {
    // The shortest of the three bounds wins, so neither the slots nor the colours are read past
    // their end.
    const std::size_t n = std::min({w.gang_slots.size(), limit, w.gang_colours.size()});
    for (std::uint32_t k = 0; k < n; ++k)
      if (w.gang_colours[k] == s) return k;
    return std::nullopt;
  }
  // The per-colour lists (A, B) of the gang found at colour slot s in slot k.
  std::pair<std::size_t, std::size_t> colour_lists(std::uint32_t s, std::uint32_t k) const {
    // In a wide world the lists follow the colour slot. Slots 0 to 3 use 13 to 16 and 43 to 46;
    // slot 4 gives 115 and 119, and slot 7 gives 118 and 122.
    if (is_wide(w)) return s < 4 ? std::pair{13 + s, 43 + s} : std::pair{111 + s, 115 + s};
    // In a narrow world the colour is taken from the gang number of slot k, not from s. If that
    // number is 6, 6 & 3 reads colour 2 of the table; a colour of 1 there gives lists 14 and 44. A
    // slot without a number falls back to colour 0.
    const std::uint32_t c = k < ctx.numbers.size() ? w.gang_colours[ctx.numbers[k] & 3] & 3u : 0;
    return {13 + c, 43 + c};
  }

  void civilians() {
    const auto one = [&](Id p) {
      if (!valid(p)) return;
      both(27, 57, p);
      if (!marks) return;
      if (ctx.squealer(p)) both(29, 59, p);
      if (ctx.witness(p)) both(28, 58, p);
    };
    // Row 0 also holds CityPerson objects. They are left out here because officials() puts them in
    // lists 18 and 19.
    for (const Id p : w.lists.rows[0])
      if (valid(p) && w.obj(p).cls != Class::CityPerson) one(p);
    for (const Id p : w.lists.rows[1]) one(p);
  }

  // Walks by colour slot rather than gang slot, so the people of the lowest colour come first in
  // every shared list. The count of accountants and lawyers who are both known and bribed goes
  // back to people().
  void gangs(std::size_t& known_bribed) {
    for (std::uint32_t s = 0; s < slots; ++s) {
      const auto k = slot_of_colour(s, w.gang_slots.size());
      if (!k) continue;
      const Id g = w.gang_slots[*k].gang;
      if (!valid(g)) continue;
      const bool ours = ctx.gang && *ctx.gang == g;
      const auto [a, b] = colour_lists(s, *k);
      // The player's own accountant, lawyer and gang object stay out of lists 11, 12, 41 and 42,
      // which cover the other gangs.
      if (!ours) {
        for (const std::string_view f : {sim::world::link_names::ACCOUNTANT, sim::world::link_names::LAWYER})
          for (const Id p : children(g, f)) {
            if (!valid(p)) continue;
            if (known(p)) {
              add(12, p);
              if (bribed(p)) ++known_bribed;
            }
            if (bribed(p)) add(42, p);
          }
        // An object without a life state counts as alive, since an empty optional differs from 2.
        // Only a stored 2 keeps the gang out of lists 11 and 41.
        const bool alive = w.obj(g).data.life_state() != std::optional<std::uint8_t>{2};
        if (known(g) && alive) add(11, g);
        if (bribed(g) && alive) add(41, g);
      }
      for (const std::string_view f : {sim::world::link_names::LIEUTENANTS_A, sim::world::link_names::LIEUTENANTS_B})
        for (const Id lt : children(g, f)) {
          if (!valid(lt)) continue;
          // The player's own lieutenants enter list 30 whether or not they are known; the colour
          // lists below still ask for knowledge.
          if (ours) add(30, lt);
          known_both(a, b, lt);
          // The people below a lieutenant are tested one by one, so a known hood is listed even
          // when the lieutenant above is not.
          for (const Id h : children(lt, sim::world::link_names::HOODS_A)) known_both(a, b, h);
          for (const Id t : children(lt, sim::world::link_names::TYPE1C)) {
            known_both(a, b, t);
            for (const Id h : children(t, sim::world::link_names::HOODS)) known_both(a, b, h);
          }
        }
      for (const std::string_view f : {sim::world::link_names::GANGSTERS, sim::world::link_names::HOODS_A, sim::world::link_names::HOODS_B})
        for (const Id p : children(g, f)) known_both(a, b, p);
    }
  }

  bool police_mark(Id p) const {
    const auto& d = w.obj(p).data;
    // One bit per local number, starting at bit 4: local 2 tests 0x40. The caller tests marks
    // first, which keeps the shift within bits 4 to 7.
    const unsigned bit = 0x10u << ctx.local;
    if (const auto* r = d.get<Class::Policeman>()) return (r->bits_90 & bit) != 0;
    if (const auto* r = d.get<Class::PoliceSquad>()) return (r->base.bits_90 & bit) != 0;
    return false;
  }
  void police() {
    // Without a police object nothing below runs, so lists 8 and 39 stay empty too, although they
    // are filled from the gang's lawyers.
    const auto police = sim::law::police_week::police_object(w);
    if (!police) return;
    add(7, *police);
    add(1, *police);
    if (bribed(*police)) {
      add(38, *police);
      add(33, *police);
    }
    for (const Id p : sim::law::police_week::force_people(w)) {
      if (!valid(p)) continue;
      both(7, 38, p);
      // Lists 9 and 40 hold a subset of 7 and 38: the same person is entered again when the mark
      // for the local player is set.
      if (marks && police_mark(p)) both(9, 40, p);
    }
    if (!ctx.gang) return;
    for (const Id lawyer : children(*ctx.gang, sim::world::link_names::LAWYER)) {
      if (!valid(lawyer)) continue;
      for (const Id q : sim::law::court_week::linked(w, lawyer, sim::world::link_names::PAIRS_AT_4)) {
        if (!valid(q)) continue;
        add(8, q);
        if (marks && bribed(q)) add(39, q);
      }
    }
  }

  void fbi() {
    // The object itself leads list 10, followed by each TYPE14 object with its members and then
    // the TYPE13 objects. List 2 gets just the object.
    const auto f = existing(w, w.lists.fbi);
    if (!f) return;
    add(10, *f);
    add(2, *f);
    for (const Id x : children(*f, sim::world::link_names::TYPE14)) {
      if (!valid(x)) continue;
      add(10, x);
      for (const Id m : children(x, sim::world::link_names::MEMBERS))
        if (valid(m)) add(10, m);
    }
    for (const Id x : children(*f, sim::world::link_names::TYPE13))
      if (valid(x)) add(10, x);
  }

  // Any of the four bytes of the gang's word in a judge's or attorney's table.
  bool officer_word(const std::array<std::uint8_t, 32>& v) const {
    // Four bytes per local number: local 2 reads bytes 8 to 11. One byte that is not zero is
    // enough.
    const std::size_t at = 4u * ctx.local;
    return v[at] != 0 || v[at + 1] != 0 || v[at + 2] != 0 || v[at + 3] != 0;
  }

  void officials() {
    for (const Id p : w.lists.rows[0]) {
      if (!valid(p) || w.obj(p).cls != Class::CityPerson) continue;
      add(18, p);
      add(19, p);
      // The bribed counterparts are crossed: 18 goes with 49 and 19 with 48.
      if (bribed(p)) {
        add(49, p);
        add(48, p);
      }
    }
    for (const Id r : w.lists.rows[3]) {
      if (!valid(r)) continue;
      both(22, 52, r);
      for (const Id m : children(r, sim::world::link_names::MEMBERS)) {
        if (!valid(m)) continue;
        add(22, m);
        if (marks && bribed(m)) add(52, m);
      }
    }
    if (const auto mayor = existing(w, w.lists.mayor)) both(0, 32, *mayor);
    for (const Id j : w.lists.rows[9]) {
      if (!valid(j)) continue;
      both(3, 34, j);
      // The record is absent when the object holds data of another class, so r is tested before
      // its table is read. The attorneys below follow the same pattern.
      const auto* r = w.obj(j).data.get<Class::Judge>();
      if (marks && r && officer_word(r->bribes.v)) both(4, 35, j);
    }
    for (const Id j : w.lists.rows[10]) {
      if (!valid(j)) continue;
      both(5, 36, j);
      const auto* r = w.obj(j).data.get<Class::Attorney>();
      if (marks && r && officer_word(r->bribes.v)) both(6, 37, j);
    }
  }

  void people() {
    civilians();
    std::size_t known_bribed = 0;
    gangs(known_bribed);
    if (lists[42].size() > known_bribed) lists[42].resize(known_bribed);
    for (const std::size_t row : {5, 6})
      for (const Id p : w.lists.rows[row])
        if (valid(p) && known(p)) both(17, 47, p);
    police();
    fbi();
    officials();
  }

  // The map's tiles, rows outside.
  template <class F>
  void tiles(F&& f) const {
    const Dims d = dims_of(w);
    for (std::int32_t y = 0; y < d.h; ++y)
      for (std::int32_t x = 0; x < d.w; ++x) f(x, y);
  }
  // The kind of the main tile, none off the map. Only part tiles (kinds 3
  // and 9) lead elsewhere, so any other tile outside kinds 1 to 10 is its own.
  std::optional<std::uint8_t> main_kind(std::int32_t x, std::int32_t y) const {
    const auto own = tile_at(w, x, y);
    if (!own) return std::nullopt;
    // Kind 0 and kinds above 10 are answered from the tile itself, which saves the lookup of the
    // main tile.
    if (own->t->kind == 0 || own->t->kind > 10) return own->t->kind;
    const auto [mx, my] = ctx.fwd(x, y);
    const auto at = tile_at(w, mx, my);
    if (!at) return std::nullopt;
    return at->t->kind;
  }

  void owners() {
    tiles([&](std::int32_t x, std::int32_t y) { owner_tile(x, y); });
  }
  // The owners and the building lists in one walk of the map: their lists
  // are apart, so each gets its entries in the same order.
  void owners_and_buildings() {
    tiles([&](std::int32_t x, std::int32_t y) {
      owner_tile(x, y);
      building_tile(x, y);
    });
  }

  void owner_tile(std::int32_t x, std::int32_t y) {
    // A value here also proves that the tile at x, y exists, which is why its pointer is used
    // below without a test.
    const auto m = main_kind(x, y);
    if (!m || *m < 1 || *m > 9) return;
    const std::uint8_t own = tile_at(w, x, y)->t->kind;
    const bool pair = (own == 3 || own == 9) && (*m == 3 || *m == 9);
    if (pair) {
      // Of a building spread over several tiles of kinds 3 and 9, only the tile with a equal to -1
      // goes on. Without this its controller would be listed once per tile.
      if (tile_at(w, x, y)->t->a != -1) return;
    } else if (*m == 7 || *m == 8) {
      return;
    }
    const auto p = ctx.controller(x, y);
    if (!p) return;
    add(23, *p);
    if (marks) {
      if (bribed(*p)) add(53, *p);
      if (ctx.juror(*p)) both(25, 55, *p);
      if (ctx.squealer(*p)) both(26, 56, *p);
    }
    const bool gang_obj = w.obj(*p).cls == Class::Gang;
    // A controller who is one of the gang's people counts on any kind of building. The gang object
    // itself counts only where the main tile is of kind 3 or 9.
    if (ctx.building(x, y) && players(*p) && !(gang_obj && *m != 3 && *m != 9)) add(31, *p);
    // The gang must be tested first: with no gang, an unowned tile would compare equal, as two
    // empty optionals do.
    if (ctx.gang && ctx.owner(x, y) == ctx.gang) {
      const auto [mx, my] = ctx.fwd(x, y);
      // The flags are read at the main tile, since x, y may be a part tile. No flags means no
      // entry.
      const auto flags =
          sim::economy::buildings::flags_at(w, static_cast<std::int16_t>(mx), static_cast<std::int16_t>(my));
      if (flags && (*flags & 8)) both(24, 54, *p);
    }
  }

  // The colour slot of gang number a.
  std::uint32_t colour_of_number(std::uint32_t a) const {
    // The wide table is reached through the slot index of the gang number, the narrow one directly
    // by the number's low two bits.
    if (is_wide(w)) return w.gang_colours[w.gang_slot_index(a) & 7] & 7u;
    return w.gang_colours[a & 3];
  }

  void buildings() {
    tiles([&](std::int32_t x, std::int32_t y) { building_tile(x, y); });
  }

  void building_tile(std::int32_t x, std::int32_t y) {
    const auto m = main_kind(x, y);
    if (!m || *m < 1 || *m > 10) return;
    // The target keeps the coordinates of the tile being walked, not those of its main tile. The
    // keep filters rely on this and forward it themselves when needed.
    const Target t = building_target(w, x, y);
    const std::uint8_t g = ctx.group(x, y);
    const auto gl = group_lists(g);
    if (!gl) return;
    const bool known = ctx.tile_known(x, y, ctx.local);
    const bool building = ctx.building(x, y);
    const auto split = [&] {
      // The tile's controller and owner, looked up once for every gang.
      const auto p = ctx.controller(x, y);
      const auto owner = building ? ctx.owner(x, y) : std::nullopt;
      std::optional<std::uint32_t> ctrl_number, own_number;
      if (building && p) {
        const auto c = static_cast<std::uint8_t>(w.obj(*p).cls);
        // The low five bits of f84 are the gang number. They are read only for classes 22 to 25.
        if (c >= 22 && c <= 25) ctrl_number = ctx.f84(*p) & 31;
      }
      if (owner)
        if (const auto n = gang_number(w, *owner)) own_number = *n;
      bool any = false;
      // Controller and owner may belong to different gangs, so one building can land in two colour
      // lists. A known group 1 building controlled by colour slot 2 and owned by slot 5 enters 66,
      // 69 (66 + 1 + 2) and 128 (127 + 1). Were neither a gang in play, it would enter 66 and 71.
      for (std::uint32_t i = 0; i < slots; ++i) {
        bool holding = false;
        for (const std::uint8_t a : ctx.numbers)
          if (colour_of_number(a) == i && (ctrl_number == std::uint32_t{a} || own_number == std::uint32_t{a})) {
            // One match settles this colour; going on could list the building twice when several
            // numbers share it.
            holding = true;
            break;
          }
        if (!holding) continue;
        any = true;
        lists[i < 4 ? gl->base + 1 + i : gl->ext + (i - 4)].push_back(t);
      }
      if (!any) lists[gl->base + 5].push_back(t);
    };
    // Every group but 9 enters its whole list even when the tile is unknown. Group 9 waits for
    // knowledge, and the split by gang needs it in all groups.
    if (g != 9) lists[gl->base].push_back(t);
    if (known) {
      if (g == 9) lists[gl->base].push_back(t);
      split();
    }
    if (g == 6) return;
    const auto p = ctx.controller(x, y);
    // Control wins over ownership: a building the player's side controls goes to people, never to
    // property as well.
    if (p && players(*p)) {
      if (gl->people) lists[*gl->people].push_back(t);
    } else if (gl->property && ctx.gang && building && ctx.owner(x, y) == ctx.gang) {
      lists[*gl->property].push_back(t);
    }
  }

  void squads() {
    // Only colour slots 0 to 3 have squad lists, 111 to 114. A fifth would run into the extension
    // lists that begin at 115.
    for (std::uint32_t s = 0; s < 4; ++s) {
      const auto k = slot_of_colour(s, 4);
      if (!k) continue;
      const Id g = w.gang_slots[*k].gang;
      for (const Id m : children(g, sim::world::link_names::GANGSTERS)) {
        if (!valid(m) || !known(m)) continue;
        // The entry is the tile where the gangster stands, as a building target, not the person.
        // Two gangsters on one tile give two equal entries.
        const auto* a = w.obj(m).data.actor();
        if (!a) continue;
        const std::int32_t x = a->spot_x.v, y = a->spot_y.v;
        const auto at = tile_at(w, x, y);
        if (!at || at->t->kind == 0 || !ctx.tile_known(x, y, ctx.local)) continue;
        lists[111 + s].push_back(building_target(w, x, y));
      }
    }
  }
};

void need_lists(const Ctx& ctx, const Raw& lists) {
  // The people passes reach list 122 in a wide world and 59 otherwise, so these are the highest
  // numbers plus one.
  const std::size_t need = is_wide(*ctx.world) ? 123 : 60;
  if (lists.size() < need) base::fatal("too few clipboard lists for the people passes");
}

// Unsigned bytes, a prefix first.
int compare_bytes(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Without the cast a signed char would put accented Latin-1 letters before all ASCII ones.
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

struct Keyed {
  std::string first, second;
  Target t;
};

}  // namespace

bool knows(const Ctx& ctx, Id id) {
  // Bits 8 to 11 of f84 say which of four gangs know this id; known_mask picks those that matter.
  // With a word of 0x0400 and a mask of 4, the result is true. A wide world gets a second test
  // when the view carries wide data.
  if ((ctx.f84(id) >> 8 & 0xF & ctx.known_mask) != 0) return true;
  return ctx.wide && sim::map::gang_bits::hood_knows(*ctx.world, id, *ctx.wide);
}

Target building_target(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  const auto at = tile_at(w, x, y);
  std::uint8_t kind = at ? at->t->kind : 0;
  // A tile of kind 9 stays 9 only while a is -1; otherwise the target says 3. A tile off the map
  // gives kind 0.
  if (at && (kind == 3 || kind == 9) && at->t->a != -1) kind = 3;
  return oi::Building{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), kind};
}

void push_both(const Ctx& ctx, Raw& lists, std::size_t a, std::size_t b, Id p) {
  // Both numbers are checked before anything is pushed, so a bad second number stops the program
  // even for a person who is not bribed.
  if (a >= lists.size() || b >= lists.size()) base::fatal("a clipboard list number beyond the lists");
  lists[a].push_back(oi::Person{p});
  if (ctx.bribed(p)) lists[b].push_back(oi::Person{p});
}

void people_lists_people(const Ctx& ctx, Raw& lists) {
  need_lists(ctx, lists);
  Pass(ctx, lists).people();
}

void people_lists_owners(const Ctx& ctx, Raw& lists) {
  need_lists(ctx, lists);
  Pass(ctx, lists).owners();
}

void building_lists(const Ctx& ctx, Raw& lists) {
  if (lists.size() < (is_wide(*ctx.world) ? RAW_LISTS_WIDE : RAW_LISTS))
    base::fatal("too few clipboard lists for the building lists");
  Pass(ctx, lists).buildings();
}

void squad_lists(const Ctx& ctx, Raw& lists) {
  if (lists.size() < RAW_LISTS) base::fatal("too few clipboard lists for the squad lists");
  Pass(ctx, lists).squads();
}

namespace {

Raw lists_of(const Ctx& ctx) {
  // The full set is made here, which is why the combined walk below can run without a size check
  // of its own.
  Raw lists(is_wide(*ctx.world) ? RAW_LISTS_WIDE : RAW_LISTS);
  people_lists_people(ctx, lists);
  Pass(ctx, lists).owners_and_buildings();
  squad_lists(ctx, lists);
  return lists;
}

}  // namespace

Raw build_lists(const sim::world::World& w, std::uint32_t slot) { return lists_of(Ctx::make(w, slot)); }

Raw build_raw(const session::Session& s) {
  // One view for the passes and the sort.
  const Ctx ctx = Ctx::make(s.world, player_slot(s.world));
  Raw lists = lists_of(ctx);
  sort_lists(ctx, lists);
  return lists;
}

// Works out each entry's keys once, sorts the keyed copies and writes the targets back. Entries
// with equal keys compare as 0, so their order is whatever crt_qsort leaves. The bytes are
// compared as they are: "Z" (0x5A) comes before "a" (0x61).
void sort_lists(const Ctx& ctx, Raw& lists) {
  for (auto& list : lists) {
    if (list.size() < 2) continue;
    std::vector<Keyed> keyed;
    keyed.reserve(list.size());
    for (const Target& t : list) {
      auto [first, second] = sort_keys(ctx, t);
      keyed.push_back(Keyed{std::move(first), std::move(second), t});
    }
    shell::crt_qsort::sort(keyed, [](const Keyed& a, const Keyed& b) {
      const int c = compare_bytes(a.first, b.first);
      return c != 0 ? c : compare_bytes(a.second, b.second);
    });
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].t;
  }
}

std::pair<std::string, std::string> sort_keys(const Ctx& ctx, const Target& t) {
  const sim::world::World& w = *ctx.world;
  if (const auto* p = std::get_if<oi::Person>(&t)) {
    const auto n = p->id < w.objects.size() ? name_parts(w, p->id) : std::nullopt;
    // A person without a name gets two empty keys and so sorts ahead of every named one.
    if (!n) return {};
    return {latin1(n->first), latin1(n->second)};
  }
  return {latin1(entry_text(ctx, t)), {}};
}

// The surname comes first in the pair, for gang objects as for people, because sorting and display
// both start with it. The id must be within the store: the callers check this, as w.obj is called
// at once.
std::optional<std::pair<std::string, std::string>> name_parts(const sim::world::World& w, Id id) {
  const auto& o = w.obj(id);
  if (o.cls == Class::Gang) {
    const auto* g = o.data.get<Class::Gang>();
    if (!g) return std::nullopt;
    namespace person = formats::save::objects::person;
    return std::pair{person::name_text(g->second_name), person::name_text(g->first_name)};
  }
  const auto fl = shell::names::first_last(w, id);
  if (!fl) return std::nullopt;
  return std::pair{std::string(fl->second), std::string(fl->first)};
}

std::string entry_text(const Ctx& ctx, const Target& t) {
  if (const auto* b = std::get_if<oi::Building>(&t)) return ctx.building_name(b->x, b->y);
  if (const auto* p = std::get_if<oi::Person>(&t)) {
    const auto n = p->id < ctx.world->objects.size() ? name_parts(*ctx.world, p->id) : std::nullopt;
    return n ? n->first + ", " + n->second : std::string("?");
  }
  return {};
}

std::string latin1(std::string_view text) { return windows::legend::latin1(text); }

}  // namespace game::organiser::orders
