/*
 * Works out, for each order verb, which people can be its targets and which cells are marked on
 * the map. build_part handles one part, a fixed group of verbs: it runs them in turn through
 * Rules::run and moves the results into one entry each. All rules write to the same `b.targets`
 * and `b.marks`, so these must be empty before a verb starts. Cell facts come from the Tiles cache
 * when one is given and from the accessor `b` otherwise.
 */
#include "game/organiser/orders/target_rules.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <variant>
#include <vector>

#include "formats/save/city.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/map/gang_bits/wide.hpp"
#include "sim/map/path/network.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::orders {

namespace {

namespace city = formats::save::city;
using sim::world::object::Class;

bool in(std::int64_t v, std::initializer_list<std::int64_t> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
bool bkind(std::int64_t k) { return k >= 1 && k <= 10; }
// The class as a number, so that it can be tested against sets with in().
std::uint8_t cls(const sim::world::World& w, Id id) { return static_cast<std::uint8_t>(w.obj(id).cls); }

// The verb rules of one part on one accessor.
struct Rules {
  const sim::world::World& w;
  const Ctx& ctx;
  // Held by reference: the rules fill its targets and marks, and build_part takes them out after
  // each verb.
  B& b;
  // A view of the cells most rules walk through; the vector behind it must outlive the Rules.
  std::span<const Xy> bcells;
  std::vector<Id> seen;  // people(): reused, so no loop allocates

  // ---- the cell facts: read from the cache inline, else asked of b ----
  std::int16_t cached(std::int32_t x, std::int32_t y, Fact f) const {
    // -1 means the cache has no answer, and the callers below then ask `b`. It is returned without
    // a cache, off the map and for cells past the cache's end.
    if (!b.tiles || x < 0 || y < 0 || x >= b.w || y >= b.h) return -1;
    // Cells are stored row by row: at a width of 100, cell (3, 2) is entry 203.
    const auto i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(b.w);
    return i < b.tiles->cells.size() ? b.tiles->cells[i][f] : std::int16_t{-1};
  }
  // This and the next accessors share one pattern: a cached value other than -1 is used, anything
  // else is asked of `b`. Rules should read facts through them so that both sources work.
  std::uint8_t kind(std::int32_t x, std::int32_t y) const {
    const auto v = cached(x, y, F_KIND);
    return v != -1 ? static_cast<std::uint8_t>(v) : b.kind(x, y);
  }
  std::uint8_t group(std::int32_t x, std::int32_t y) const {
    const auto v = cached(x, y, F_GROUP);
    return v != -1 ? static_cast<std::uint8_t>(v) : b.group(x, y);
  }
  bool anchor(std::int32_t x, std::int32_t y) const {
    const auto v = cached(x, y, F_ANCHOR);
    return v != -1 ? v != 0 : b.anchor(x, y);
  }
  bool known(std::int32_t x, std::int32_t y) const {
    const auto v = cached(x, y, F_KNOWN);
    return v != -1 ? v != 0 : b.known(x, y);
  }
  bool ours(std::int32_t x, std::int32_t y) const {
    const auto v = cached(x, y, F_OURS);
    return v != -1 ? v != 0 : b.ours(x, y);
  }
  bool is_protected(std::int32_t x, std::int32_t y) const {
    const auto v = cached(x, y, F_PROTECTED);
    return v != -1 ? v != 0 : b.is_protected(x, y);
  }
  bool rival_ctrl(std::int32_t x, std::int32_t y) const {
    const auto v = cached(x, y, F_RIVAL_CTRL);
    return v != -1 ? v != 0 : b.rival_ctrl(x, y);
  }
  bool rival_owned(std::int32_t x, std::int32_t y) const {
    const auto v = cached(x, y, F_RIVAL_OWNED);
    return v != -1 ? v != 0 : b.rival_owned(x, y);
  }

  // The tile's people whose slots are not dead; valid until the next call.
  const std::vector<Id>& people(std::int32_t x, std::int32_t y) {
    seen.clear();
    // The tile index takes 16-bit coordinates; without this test a larger value would wrap round
    // to another tile's people.
    if (x < -0x8000 || y < -0x8000 || x > 0x7FFF || y > 0x7FFF) return seen;
    for (const Id p : w.tile_people.at(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)))
      if (p < w.objects.size() && !w.is_dead(p)) seen.push_back(p);
    return seen;
  }

  // ---- shared steps ----
  // An id of the store whose slot is not dead; the lists' others are dropped.
  bool live(Id id) const { return id < w.objects.size() && !w.is_dead(id); }
  // Names the cell's controller as a target; a cell without one, or with a dead one, adds nobody.
  void list_controller(std::int32_t x, std::int32_t y) {
    const auto c = b.controller(x, y);
    if (c && live(*c)) b.targets.insert(*c);
  }
  void add(Id p) {
    if (live(p)) b.targets.insert(p);
  }
  const city::TileBody* body(std::int32_t x, std::int32_t y) const {
    // Rules count cells in the accessor's coordinates, so they pass through ctx.fwd before the
    // city's tile is read.
    const auto [fx, fy] = ctx.fwd(x, y);
    const auto at = tile_at(w, fx, fy);
    return at ? &at->t->body : nullptr;
  }
  // True for a Kind2 or Kind4 body with business 10; own_business leaves such kind 2 cells out.
  bool own_business_exception(std::int32_t x, std::int32_t y) const {
    const auto* t = body(x, y);
    if (!t) return false;
    if (const auto* k = std::get_if<city::body::Kind2>(t)) return k->k2.business == 10;
    if (const auto* k = std::get_if<city::body::Kind4>(t)) return k->k2.business == 10;
    return false;
  }
  bool export_body(std::int32_t x, std::int32_t y) const {
    const auto* t = body(x, y);
    const auto* k = t ? std::get_if<city::body::Kind6>(t) : nullptr;
    // At least one stock must be above zero.
    return k && std::any_of(k->stocks.v.begin(), k->stocks.v.end(), [](std::uint16_t v) { return v != 0; });
  }
  // The Kind7 word, none for another body.
  std::optional<std::uint32_t> kind7_word(std::int32_t x, std::int32_t y) const {
    const auto* t = body(x, y);
    const auto* k = t ? std::get_if<city::body::Kind7>(t) : nullptr;
    if (!k) return std::nullopt;
    return k->v_44[0];
  }
  std::optional<std::uint8_t> kind8_byte(std::int32_t x, std::int32_t y) const {
    const auto* t = body(x, y);
    const auto* k = t ? std::get_if<city::body::Kind8>(t) : nullptr;
    if (!k) return std::nullopt;
    return k->business;
  }
  // Passes unless the body is Kind8 with a byte outside the set.
  bool kind8_test(std::int32_t x, std::int32_t y, std::initializer_list<std::int64_t> set) const {
    const auto v = kind8_byte(x, y);
    return !v || in(*v, set);
  }
  template <class F>
  void squares(F&& f) {
    if (b.w < 2 || b.h < 2) return;
    // Visits each block once, starting at its first inner tile: 1, 6, 11 and so on in both
    // directions.
    for (std::int32_t y0 = 1; y0 < b.h; y0 += 5)
      for (std::int32_t x0 = 1; x0 < b.w; x0 += 5) f(b.inner(x0, y0));
  }
  bool anchored_building(std::int32_t x, std::int32_t y) const { return anchor(x, y) && bkind(kind(x, y)); }

  // ---- people ----
  bool link_test(Id p) const { return b.link_test(p); }
  bool known_person(Id p) const {
    // Numbers above 3 have no bit of their own here and are asked of hood_knows. For 0 to 3 the
    // answer is bit 8 + number, so number 2 reads bit 10.
    if (b.number > 3) return sim::map::gang_bits::hood_knows(w, p, b.number);
    return (ctx.f84(p) >> (8 + b.number) & 1) != 0;
  }
  // The low five bits hold the gang number, 0 to 31.
  std::uint32_t gang_of(Id p) const { return ctx.f84(p) & 31; }
  std::optional<Xy> position(Id p) const {
    const auto* a = w.obj(p).data.actor();
    if (!a) return std::nullopt;
    return Xy{a->spot_x.v, a->spot_y.v};
  }
  void mark_position(Id p) {
    // A person's position may lie on no tile, so it is checked before marking.
    if (const auto at = position(p); at && tile_at(w, at->first, at->second)) b.mark(at->first, at->second);
  }

  // ---- holds ----
  bool held(std::optional<Id> c, std::int32_t x, std::int32_t y, std::uint8_t verb) const {
    // Without a controller there is nobody to hold; after that a juror or squealer counts as held
    // for any verb.
    if (!c) return false;
    if (ctx.juror(*c) || ctx.squealer(*c)) return true;
    const std::uint8_t nib = b.nib_a0(x, y);
    const bool special = kind(x, y) == 3 && group(x, y) == 1 && b.btype(x, y) == 139;
    // Verb 3 wants exactly 2 and ignores the special building. Verbs 10 and 11 accept any nonzero
    // value, and 11 also a controller of type 35. Others, such as 20 from kill, want 2 or the
    // special building.
    switch (verb) {
      case 3: return nib == 2;
      case 10: return nib != 0 || special;
      case 11: return nib != 0 || ctx.ty(*c) == 35 || special;
      default: return nib == 2 || special;
    }
  }
  bool rival(bool h, std::int32_t x, std::int32_t y) const {
    // Rival control and ownership count only on known cells; on an unknown one the hold alone
    // decides.
    if (known(x, y)) return rival_ctrl(x, y) || h || rival_owned(x, y);
    return h;
  }

  // ---- buildings and places ----
  void explore() {
    squares([&](const std::array<Xy, 9>& sq) {
      for (const auto& [x, y] : sq) {
        const auto k = kind(x, y);
        // Kind 10 is left out, and cells already known have nothing to explore.
        if (k < 1 || k > 9 || !anchor(x, y) || known(x, y)) continue;
        b.mark(x, y);
        // Kind 2 is marked, but its controller is not named as a target.
        if (k != 2) list_controller(x, y);
      }
    });
  }
  void collect() {
    squares([&](const std::array<Xy, 9>& sq) {
      for (const auto& [x, y] : sq) {
        if (!bkind(kind(x, y)) || !anchor(x, y)) continue;
        // Wanted are cells under our protection that we do not own ourselves.
        if (!is_protected(x, y) || ours(x, y)) continue;
        const auto [fx, fy] = ctx.fwd(x, y);
        // flags_at takes 16-bit coordinates, so the range is checked before the casts. A building
        // with flag 8 set is skipped.
        if (fx >= 0 && fy >= 0 && fx <= 0x7FFF && fy <= 0x7FFF)
          if (const auto f = sim::economy::buildings::flags_at(w, std::int16_t(fx), std::int16_t(fy)); f && (*f & 8))
            continue;
        b.mark(x, y);
        list_controller(x, y);
      }
    });
  }
  void extort() {
    for (const auto& [x, y] : bcells) {
      const auto k = kind(x, y);
      if (!bkind(k) || ours(x, y) || is_protected(x, y) || !anchor(x, y)) continue;
      // Kind 6 is refused here; apart from that the test is the same as in raid.
      if (!in(group(x, y), {0, 1, 7}) || k == 6) continue;
      b.mark(x, y);
      list_controller(x, y);
    }
  }
  void raid() {
    for (const auto& [x, y] : bcells) {
      if (!anchored_building(x, y) || !in(group(x, y), {0, 1, 7})) continue;
      if (ours(x, y) || is_protected(x, y)) continue;
      b.mark(x, y);
      list_controller(x, y);
    }
  }
  bool near_own_block(std::int32_t x, std::int32_t y) const {
    // The gang's grid_b has one bit per block, so the cell is turned into its block before the
    // lookup.
    const auto* g = w.obj(b.gang).data.get<Class::Gang>();
    if (!g) return false;
    const Dims d = dims_of(w);
    const std::int64_t bx = sim::world::block_of(x), by = sim::world::block_of(y), wb = d.blocks_w, hb = d.blocks_h;
    const auto has = [&](std::int64_t cx, std::int64_t cy) { return sim::world::gbit(g->grid_b, cx, cy); };
    // The cell's own block counts without a look at its neighbours.
    if (has(bx, by)) return true;
    // The twelve blocks within two steps, a diagonal counting as two. Each flag keeps its step on
    // the grid; steps left or up stop at 1, so from column 2 only column 1 is tried, while steps
    // right or down can reach the last block.
    const std::array<std::pair<bool, Xy>, 12> near = {{
        {bx >= 3, {-2, 0}},
        {bx >= 2, {-1, 0}},
        {bx < wb - 2, {2, 0}},
        {bx < wb - 1, {1, 0}},
        {by >= 3, {0, -2}},
        {by >= 2, {0, -1}},
        {by < hb - 2, {0, 2}},
        {by < hb - 1, {0, 1}},
        {bx >= 2 && by >= 2, {-1, -1}},
        {bx >= 2 && by < hb - 1, {-1, 1}},
        {bx < wb - 1 && by >= 2, {1, -1}},
        {bx < wb - 1 && by < hb - 1, {1, 1}},
    }};
    return std::any_of(near.begin(), near.end(),
                       [&](const auto& n) { return n.first && has(bx + n.second.first, by + n.second.second); });
  }
  void buy() {
    for (const auto& [x, y] : bcells) {
      if (!bkind(kind(x, y)) || ours(x, y) || !anchor(x, y)) continue;
      if (!in(group(x, y), {0, 1, 2, 7, 9})) continue;
      // has_gang is tested first because near_own_block looks up `b.gang` directly.
      if (!b.has_gang || !near_own_block(x, y)) continue;
      b.mark(x, y);
      list_controller(x, y);
    }
  }
  void own_business() {
    for (const auto& [x, y] : bcells) {
      const auto k = kind(x, y);
      // Kind 1 is the only building kind left out, along with cells that are not ours.
      if (k < 2 || k > 10 || !anchor(x, y) || !ours(x, y)) continue;
      if (k == 2 && own_business_exception(x, y)) continue;
      b.mark(x, y);
      list_controller(x, y);
    }
  }
  void guard() {
    for (const auto& [x, y] : bcells) {
      if (!anchored_building(x, y) || !ours(x, y)) continue;
      b.mark(x, y);
      list_controller(x, y);
    }
  }
  void own_lots() {
    for (const auto& [x, y] : bcells) {
      if (!anchored_building(x, y) || !ours(x, y)) continue;
      b.mark(x, y);
      const auto c = b.controller(x, y);
      // Marks the same cells as guard, but names a controller only if it is a gangster.
      if (c && live(*c) && w.obj(*c).cls == Class::Gangster) b.targets.insert(*c);
    }
  }
  void export_() {
    for (const auto& [x, y] : bcells) {
      // Only our own kind 6 buildings with some stock qualify.
      if (!anchor(x, y) || kind(x, y) != 6 || !ours(x, y) || !export_body(x, y)) continue;
      b.mark(x, y);
      list_controller(x, y);
    }
  }
  void donate() {
    for (const auto& [x, y] : bcells) {
      if (kind(x, y) != 7) continue;
      const auto v = kind7_word(x, y);
      // Only first words 1 and 2 qualify. The controller is read on all such tiles, the mark set
      // only on the anchor.
      if (!v || (*v != 1 && *v != 2)) continue;
      if (anchor(x, y)) b.mark(x, y);
      list_controller(x, y);
    }
  }
  void ambush() {
    squares([&](const std::array<Xy, 9>& sq) {
      // One anchored building is enough to open the whole block; the loop then takes in all the
      // building tiles of its inner square.
      if (std::none_of(sq.begin(), sq.end(), [&](const Xy& c) { return anchored_building(c.first, c.second); })) return;
      for (const auto& [x, y] : sq) {
        const auto k = kind(x, y);
        if (!bkind(k)) continue;
        if (anchor(x, y)) b.mark(x, y);
        // An unknown kind 2 cell is marked above, but its controller stays out of the list.
        if (k == 2 && !known(x, y)) continue;
        list_controller(x, y);
      }
    });
  }
  void patrol() {
    // Hides the member of the same name: here it means owned or protected by us, not a hold over a
    // person.
    const auto held = [&](std::int32_t x, std::int32_t y) { return ours(x, y) || is_protected(x, y); };
    squares([&](const std::array<Xy, 9>& sq) {
      // Like ambush, but the building that opens the block must be held. The others in the block
      // are then marked too, while controllers come only from held cells.
      if (std::none_of(sq.begin(), sq.end(),
                       [&](const Xy& c) { return anchored_building(c.first, c.second) && held(c.first, c.second); }))
        return;
      for (const auto& [x, y] : sq) {
        const auto k = kind(x, y);
        if (!bkind(k)) continue;
        if (anchor(x, y)) b.mark(x, y);
        if (!held(x, y) || (k == 2 && !known(x, y))) continue;
        list_controller(x, y);
      }
    });
  }
  void go_to() {
    for (std::int32_t y = 0; y < b.h; ++y)
      for (std::int32_t x = 0; x < b.w; ++x)
        if (sim::map::path::on_network(ctx.place, x, y)) b.mark(x, y);
  }
  void recruit_26() {
    for (const auto& [x, y] : bcells)
      if (anchored_building(x, y) && kind(x, y) == 3 && in(b.btype(x, y), {0, 67})) b.mark(x, y);
  }
  void recruit_27() {
    for (const auto& [x, y] : bcells) {
      if (!anchored_building(x, y)) continue;
      const auto k = kind(x, y);
      // Either a kind 8 building with byte 1 or a kind 3 building of type 70.
      if ((k == 8 && kind8_byte(x, y) == 1) || (k == 3 && b.btype(x, y) == 70)) b.mark(x, y);
    }
  }
  std::pair<BitGrid, BitGrid> lots_pair() {
    std::pair<BitGrid, BitGrid> out{sim::plans::galloc(b.w, b.h), sim::plans::galloc(b.w, b.h)};
    for (const auto& [x, y] : bcells) {
      if (group(x, y) != 2 || !ours(x, y)) continue;
      // Splits our group 2 cells by their place in the block: (7, 12) is at offset (2, 2), the
      // centre, and goes to the first grid; (6, 12) goes to the second.
      sim::world::gset(sim::world::in_block(x) == 2 && sim::world::in_block(y) == 2 ? out.first : out.second, x, y);
    }
    return out;
  }

  // ---- rival buildings and people ----
  void smash() {
    for (const auto& [x, y] : bcells) {
      if (!bkind(kind(x, y))) continue;
      if (!ours(x, y)) {
        const auto g = group(x, y);
        if ((in(g, {0, 1, 7, 9}) || (g == 6 && kind8_test(x, y, {0, 1, 3, 7}))) && anchor(x, y)) {
          const auto c = b.controller(x, y);
          // Group 9 needs a known cell and group 6 has already passed its byte test; groups 0, 1
          // and 7 need a rival or a hold under verb 3.
          const bool pass = g == 9 ? known(x, y) : g == 6 ? true : rival(held(c, x, y, 3), x, y);
          if (pass) {
            b.mark(x, y);
            list_controller(x, y);
          }
        }
      }
      // Outside the ownership test, so people are also found in our own buildings.
      for (const Id p : people(x, y)) {
        const auto k = cls(w, p);
        bool take = in(k, {14, 15, 16, 17, 26, 27, 28});
        // Classes 20 to 25 are not in the set above, so this test alone decides for them: another
        // gang's member, linked, known, and on a known cell.
        if (k >= 20 && k <= 25)
          take = gang_of(p) != b.number && link_test(p) && known_person(p) && known(x, y);
        if (!take) continue;
        add(p);
        if (anchor(x, y)) b.mark(x, y);
      }
    }
  }
  void assault() {
    for (const auto& [x, y] : bcells) {
      if (!bkind(kind(x, y))) continue;
      if (!ours(x, y)) {
        const auto g = group(x, y);
        const bool open = g == 6 ? kind8_test(x, y, {0, 3, 7}) : in(g, {0, 1, 7});
        // Groups 0, 1 and 7 must also pass the rival test with verb 10; group 6 is through on its
        // byte alone.
        if (open && (!in(g, {0, 1, 7}) || rival(held(b.controller(x, y), x, y, 10), x, y))) {
          if (anchor(x, y)) b.mark(x, y);
          list_controller(x, y);
        }
      }
      // Runs for each building cell, ours or not.
      b.people_attack(x, y);
    }
  }
  void kill() {
    for (const auto& [x, y] : bcells) {
      if (!bkind(kind(x, y))) continue;
      if (!ours(x, y)) {
        const auto g = group(x, y);
        bool f = false;
        // A cell without a Kind7 body counts as word 0 and so passes.
        if (g == 5) f = kind7_word(x, y).value_or(0) == 0;
        if (g == 6) f = kind8_test(x, y, {0, 1, 3, 7});
        // Group 5 has to pass the rival test as well as its word test, while group 6 needs only
        // its byte.
        if ((in(g, {0, 1, 7}) || f) && (!in(g, {0, 1, 5, 7}) || rival(held(b.controller(x, y), x, y, 20), x, y))) {
          if (anchor(x, y)) b.mark(x, y);
          list_controller(x, y);
        }
      }
      b.people_attack(x, y);
    }
  }
  void intimidate() {
    for (const auto& [x, y] : bcells) {
      if (!bkind(kind(x, y))) continue;
      if (!ours(x, y)) {
        const auto g = group(x, y);
        // Compared as an optional, so a group 5 cell without a Kind7 body passes too; only a word
        // of 2 is refused.
        const bool open = g == 5 ? kind7_word(x, y) != 2u : in(g, {0, 1, 7});
        // Uses the hold alone, not rival(), so a rival's building without a hold over its
        // controller does not count.
        if (open && (!in(g, {0, 1, 7}) || held(b.controller(x, y), x, y, 11))) {
          if (anchor(x, y)) b.mark(x, y);
          list_controller(x, y);
        }
      }
      for (const Id p : people(x, y)) {
        const auto k = cls(w, p);
        // Class 11 qualifies only as a witness or squealer; classes 18, 19 and 29 need nothing
        // more.
        if (!in(k, {18, 19, 29}) && !(k == 11 && (ctx.witness(p) || ctx.squealer(p)))) continue;
        add(p);
        if (anchor(x, y)) b.mark(x, y);
      }
    }
  }
  void kidnap() {
    for (const auto& [x, y] : bcells) {
      if (!bkind(kind(x, y))) continue;
      for (const Id p : people(x, y)) {
        const auto g = gang_of(p);
        // Our own people, gang 15 and class 24 are left out.
        if (!in(cls(w, p), {20, 21, 22, 23, 25}) || g == b.number || g == 15) continue;
        if (!link_test(p) || !known_person(p)) continue;
        add(p);
        // The person is listed even when the cell is unknown; just the mark depends on knowing it.
        if (known(x, y)) b.mark(x, y);
      }
    }
  }
  void law_25() {
    for (const auto& [x, y] : bcells) {
      // People are listed from all tiles of a matching building, but the mark goes on its anchor.
      if (kind(x, y) != 8 || !kind8_test(x, y, {0, 1, 7})) continue;
      if (anchor(x, y)) b.mark(x, y);
      for (const Id p : people(x, y))
        if (in(cls(w, p), {16, 17, 26, 27})) add(p);
    }
  }
  void law_other() {
    // Walks the whole grid, so people on an anchor that is no building are listed, though the cell
    // is not marked.
    for (std::int32_t y = 0; y < b.h; ++y)
      for (std::int32_t x = 0; x < b.w; ++x) {
        if (!anchor(x, y)) continue;
        if (bkind(kind(x, y))) b.mark(x, y);
        for (const Id p : people(x, y))
          if (in(cls(w, p), {12, 13})) add(p);
      }
  }
  void bribe() {
    // Starts from the world's lists of people instead of cells, so each id is checked for life
    // before use. A person matching several tests is passed to add() more than once.
    for (const Id p : w.lists.rows[0]) {
      if (!live(p)) continue;
      if (ctx.witness(p)) add(p), mark_position(p);
      if (ctx.squealer(p)) add(p), mark_position(p);
      // Anyone whose position is on a kind 7 cell with word 1 qualifies, whatever their role.
      if (const auto at = position(p); at && kind(at->first, at->second) == 7 && kind7_word(at->first, at->second) == 1u) {
        add(p);
        if (tile_at(w, at->first, at->second)) b.mark(at->first, at->second);
      }
    }
    // Jurors are looked up only for numbers 0 to 3.
    if (b.number <= 3)
      for (const Id p : w.lists.rows[8]) {
        if (!live(p)) continue;
        if (ctx.juror(p)) add(p), mark_position(p);
        if (ctx.squealer(p)) add(p), mark_position(p);
      }
    for (const Id p : w.lists.rows[3]) {
      if (!live(p)) continue;
      add(p);
      mark_position(p);
    }
  }
  void recruit() {
    for (const auto& [x, y] : bcells) {
      if (!anchored_building(x, y)) continue;
      const auto k = kind(x, y);
      if ((k == 8 && kind8_byte(x, y) == 2) || (k == 3 && in(b.btype(x, y), {57, 91, 124}))) b.mark(x, y);
    }
    // Looks at the first four slots at most, skipping our own gang and ids past the store.
    for (std::size_t s = 0; s < std::min<std::size_t>(4, w.gang_slots.size()); ++s) {
      const Id gid = w.gang_slots[s].gang;
      if ((b.has_gang && gid == b.gang) || gid >= w.objects.size()) continue;
      const auto* g = w.obj(gid).data.get<Class::Gang>();
      if (w.obj(gid).cls != Class::Gang || !g) continue;
      // People are taken from the tiles at these two positions of the rival gang, without a test
      // of whether we know them.
      for (const auto& pos : {g->pos_2d0, g->pos_2d6})
        for (const Id p : people(pos.x, pos.y))
          if (in(cls(w, p), {22, 23, 25})) add(p);
    }
    // From these two lists only living people known to us are taken.
    for (const std::size_t row : {5u, 4u})
      for (const Id p : w.lists.rows[row])
        if (live(p) && known_person(p)) add(p);
  }

  void run(std::uint8_t verb) {
    switch (verb) {
      case 0: return explore();
      // Verb 22 is handled here as well, for when it does not directly follow verb 1.
      case 1: case 22: return collect();
      case 2: return extort();
      case 3: return smash();
      case 4: return buy();
      case 5: return ambush();
      case 6: return patrol();
      case 7: return go_to();
      case 8: return own_business();
      case 9: return guard();
      case 10: return assault();
      case 11: return intimidate();
      case 12: return donate();
      case 13: return bribe();
      case 14: return law_25();
      case 15: return recruit();
      case 16: return recruit_26();
      case 17: return recruit_27();
      case 18: return raid();
      case 19: return kidnap();
      case 20: return kill();
      case 21: return law_other();
      case 23: return own_lots();
      case 24: return export_();
      default: return;
    }
  }
};

// The verbs of each part, in running order. 22 stands right after 1 so that build_part can copy
// the entry, and 17 is in all four parts.
constexpr std::array<std::initializer_list<std::uint8_t>, 4> PART_VERBS = {{
    {0, 1, 22, 17, 23, 24},
    {2, 3, 4, 8, 9, 17, 18, 20},
    {10, 11, 12, 13, 14, 17, 19},
    {5, 6, 7, 15, 16, 17, 21},
}};

}  // namespace

Part build_part(const sim::world::World& w, const Ctx& ctx, const Tiles* tiles, std::uint8_t part) {
  B b = B::make(w, ctx);
  b.tiles = tiles;
  // Filled only without a cache. It must stay alive as long as `r`, whose span points into it.
  const std::vector<Xy> every = tiles ? std::vector<Xy>{} : b.all();
  Rules r{w, ctx, b, tiles ? std::span<const Xy>(tiles->bcells) : std::span<const Xy>(every), {}};
  Part out;
  if (part >= PART_VERBS.size()) return out;
  for (const std::uint8_t verb : PART_VERBS[part]) {
    // Verb 22 takes verb 1's rule, run just before it from the same start.
    if (verb == 22 && !out.entries.empty() && out.entries.back().verb == 1) {
      Part::Entry same = out.entries.back();
      same.verb = 22;
      out.entries.push_back(std::move(same));
      continue;
    }
    r.run(verb);
    // The marks are moved out, so the grid has to be allocated anew below before the next verb
    // marks anything; the targets are copied and then cleared.
    out.entries.push_back({verb, std::vector<Id>(b.targets.begin(), b.targets.end()), std::move(b.marks)});
    b.targets.clear();
    b.marks = sim::plans::galloc(b.w, b.h);
  }
  // The lot grids do not belong to a verb, so just one part builds them.
  if (part == 0) out.lots = r.lots_pair();
  return out;
}

}  // namespace game::organiser::orders
