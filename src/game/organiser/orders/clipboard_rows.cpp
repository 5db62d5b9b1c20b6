/*
 * Turns the raw lists into the rows the clipboard shows, arranged by mode, tab and sub-list.
 * subs_of says which raw lists make up a tab, build_with walks them in that order, and a keep
 * predicate decides which targets become rows through row_item. The build functions differ only in
 * the predicate they pass. The rest serves the same window: the typed search over sorted keys, the
 * template bytes of an order kind, and single-tile lookups that make their own view.
 */
#include "game/organiser/base/orders/clipboard_rows.hpp"

#include <cstdint>
#include <memory>
#include <numeric>
#include <unordered_set>
#include <variant>

#include "base/fatal.hpp"
#include "base/utf8.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/base/orders/clipboard_lists.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::orders {

namespace {

using sim::orders::order_issue::Block;
using sim::orders::order_issue::Building;
using sim::orders::order_issue::Person;
using sim::world::object::Class;

// Both ends are included: run(10, 10) gives one number. The end must not lie before the start, or
// the unsigned size would wrap.
std::vector<std::uint32_t> run(std::uint32_t from, std::uint32_t to) {
  std::vector<std::uint32_t> v(to - from + 1);
  std::iota(v.begin(), v.end(), from);
  return v;
}

std::vector<std::uint32_t> joined(std::vector<std::uint32_t> a, std::initializer_list<std::uint32_t> more) {
  a.insert(a.end(), more);
  return a;
}

}  // namespace

// The position in the result is the sub-list index, so order matters. Extension lists go at the
// end and leave the narrow indices unchanged: mode 1, tab 2 gives 72 to 77, 106 and 107, and a
// wide world adds 131 to 134. An unknown mode or tab gives an empty result.
std::vector<std::uint32_t> subs_of(std::uint8_t m, std::size_t t, bool wide) {
  std::vector<std::uint32_t> v;
  std::optional<std::uint32_t> ext;
  switch (m) {
    case 0: {
      static const std::array<std::vector<std::uint32_t>, 8> T = {
          run(0, 6), run(7, 9), run(10, 10), run(11, 17), run(18, 21), run(22, 22), run(23, 26), run(27, 29)};
      if (t < T.size()) v = T[t];
      if (t == 3) ext = 115;
      break;
    }
    case 1: {
      static const std::array<std::vector<std::uint32_t>, 7> T = {
          joined(run(60, 65), {102, 103}), joined(run(66, 71), {104, 105}), joined(run(72, 77), {106, 107}),
          run(78, 83), joined(run(84, 89), {108}), joined(run(90, 95), {109}), joined(run(96, 101), {110})};
      if (t < T.size()) {
        v = T[t];
        // Four extension lists per tab, in tab order: tab 0 starts at 123 and tab 6 at 147, which
        // ends at 150, the last wide list.
        ext = static_cast<std::uint32_t>(123 + 4 * t);
      }
      break;
    }
    case 2:
      if (t < 2) v = {static_cast<std::uint32_t>(30 + t)};
      break;
    case 3: {
      static const std::array<std::vector<std::uint32_t>, 7> T = {run(32, 37), run(38, 40), run(41, 47), run(48, 51),
                                                                  run(52, 52), run(53, 56), run(57, 59)};
      if (t < T.size()) v = T[t];
      if (t == 2) ext = 119;
      break;
    }
    default:
      break;
  }
  if (wide && ext)
    for (std::uint32_t k = 0; k < 4; ++k) v.push_back(*ext + k);
  return v;
}

namespace {

// A tab with extension lists: its own sub-list count and the sub-list of
// colour slot 0's gang column.
struct Fan {
  std::size_t len = 0;
  std::uint8_t first = 0;
};
// In the two people tabs, two other lists come before the colour lists (11 and 12 before 13, 41
// and 42 before 43), so the first gang column is 2. In mode 1 only the whole list comes before, so
// it is 1.
std::optional<Fan> fan_of(std::uint8_t m, std::size_t t) {
  if ((m == 0 && t == 3) || (m == 3 && t == 2)) return Fan{subs_of(m, t, false).size(), 2};
  if (m == 1 && t < TAB_COUNTS[1]) return Fan{subs_of(m, t, false).size(), 1};
  return std::nullopt;
}

}  // namespace

// Maps an extension sub-list to the gang column it shares and to its colour slot. In mode 0, tab 3
// there are 7 ordinary sub-lists, so sub-list 8 gives k = 1: column 3 and colour slot 5. Other
// sub-lists give none.
std::optional<std::pair<std::uint8_t, std::uint8_t>> fan_sub(std::uint8_t m, std::size_t t, std::size_t sub) {
  const auto f = fan_of(m, t);
  if (!f || sub < f->len || sub >= f->len + 4) return std::nullopt;
  const auto k = static_cast<std::uint8_t>(sub - f->len);
  return std::pair{static_cast<std::uint8_t>(f->first + k), static_cast<std::uint8_t>(4 + k)};
}

// The way back from fan_sub: in mode 0, tab 3, column 3 gives true and 7 + 3 - 2 = 8. For other
// columns the flag is false and the number is the tab's ordinary count plus 4, or the tab itself
// when the mode or tab is out of range.
std::pair<bool, std::size_t> fan_sub_of_cell(std::uint8_t m, std::size_t t, std::size_t column) {
  if (const auto f = fan_of(m, t); f && column >= f->first && column < f->first + 4u)
    return {true, f->len + column - f->first};
  if (m >= TAB_COUNTS.size() || t >= TAB_COUNTS[m]) return {false, t};
  return {false, subs_of(m, t, false).size() + 4};
}

namespace {

// One byte a character: the code point cut to 8 bits.
std::string key_of(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const base::utf8::Step st = base::utf8::next(text, i);
    // A code point above 255 keeps only its low byte: U+00E9 becomes 0xE9, but U+0141 becomes
    // 0x41, the same as "A".
    out.push_back(static_cast<char>(st.cp & 0xFF));
    i += st.len;
  }
  return out;
}

// Rests on the order of the enumerators: a class inserted between these two would count as a gang
// member too.
bool gang_kind(Class c) { return c >= Class::Accountant && c <= Class::Lieutenant; }

// The row of a person: "surname, first name", the gang's ink and the
// known-contact prefix when the player's gang knows a gang member.
void person_row(const Ctx& ctx, Id id, std::uint8_t m, Item& it) {
  const sim::world::World& w = *ctx.world;
  const bool stored = id < w.objects.size();
  const Names names = stored ? name_parts(w, id) : Names{};
  const std::string s = names ? names->first : "?", f = names ? names->second : "";
  // The key joins the names with a space and the shown text with a comma, so a typed search must
  // not include the comma.
  it.key = key_of(s + " " + f);
  it.text = s + ", " + f;
  // An id beyond the store keeps its question mark and stops here, before its class is read.
  if (!stored) return;
  const Class cls = w.obj(id).cls;
  // The knowledge bits of f84 are 8 to 11, one per local number, so a higher local number must not
  // reach the shift below.
  if (gang_kind(cls) && ctx.local <= 3) {
    const std::uint32_t word = ctx.f84(id);
    if (word >> (8 + ctx.local) & 1) {
      const std::uint32_t g = word & 31;
      it.ink = g == 15 ? 0 : gang_ink_index(w, g, ctx.use640);
      // The prefix needs bit 6 set and bit 7 clear. It goes on the text only; the key stays as it
      // was, so searching is not affected.
      if ((word & 0x40) && !(word & 0x80)) it.text = "\xC2\x8D" + it.text;  // U+008D
    }
  }
  // What the mark means depends on the mode: nothing in mode 1, a civilian witness in mode 3, and
  // a bribed person in the others.
  if (m == 1)
    it.mark = false;
  else if (m == 3)
    it.mark = cls == Class::Civilian && ctx.local <= 3 && ctx.witness(id);
  else
    it.mark = ctx.bribed(id);
}

// A target as one number: tag, then every field.
std::uint64_t code_of(const Target& t) {
  // The top two bits are the tag (0 building, 1 person, 2 block), so codes of different types
  // cannot meet. A building at x 3, y 5 of kind 1 becomes 0x03000501.
  if (const auto* b = std::get_if<Building>(&t))
    return std::uint64_t{b->x} << 24 | std::uint64_t{b->y} << 8 | b->kind;
  if (const auto* p = std::get_if<Person>(&t)) return 1ull << 62 | p->id;
  const auto& k = std::get<Block>(t);
  return 2ull << 62 | std::uint64_t{k.bx} << 8 | k.by;
}

}  // namespace

// The mode only changes the rows of people. A target that is neither person nor building keeps an
// empty text and key.
Item row_item(const Ctx& ctx, const Target& t, std::uint8_t m) {
  Item it;
  it.target = t;
  if (const auto* p = std::get_if<Person>(&t)) {
    person_row(ctx, p->id, m, it);
  } else {
    if (const auto* b = std::get_if<Building>(&t)) it.text = ctx.building_name(b->x, b->y);
    it.key = key_of(it.text);
  }
  return it;
}

// The set is shared with the returned predicate and lives as long as it does. The view is held by
// reference, so ctx must outlive the predicate.
Keep keep_candidates(const Ctx& ctx, std::span<const Target> cands) {
  auto set = std::make_shared<std::unordered_set<std::uint64_t>>();
  for (const Target& t : cands) set->insert(code_of(t));
  return [set, &ctx](const Target& t) {
    if (set->contains(code_of(t))) return true;
    const auto* b = std::get_if<Building>(&t);
    if (!b) return false;
    // A raw list may name a part tile while the candidate names the main one, so a building that
    // misses is tried again at its forwarded position. The kind is kept, so it must match there as
    // well.
    const auto [x, y] = ctx.fwd(b->x, b->y);
    return set->contains(code_of(Building{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), b->kind}));
  };
}

// Holds both arguments by reference; they must stay alive while the predicate is in use. People
// pass by id, buildings by their bit in the card's area, and blocks never pass.
Keep keep_card(const std::set<Id>& ids, const CardData& card) {
  return [&ids, &card](const Target& t) {
    if (const auto* p = std::get_if<Person>(&t)) return ids.contains(p->id);
    if (const auto* b = std::get_if<Building>(&t)) return sim::world::gbit(card.area, b->x, b->y);
    return false;
  };
}

Modes build_with(const Ctx& ctx, const Raw& raw, const Keep& keep) {
  const sim::world::World& w = *ctx.world;
  // The width is judged from the number of raw lists, so raw must have been built for the same
  // world as ctx.
  const bool wide = raw.size() > RAW_LISTS;
  Modes out;
  for (std::uint8_t m = 0; m < 4; ++m) {
    out[m].resize(TAB_COUNTS[m]);
    for (std::size_t t = 0; t < TAB_COUNTS[m]; ++t) {
      for (const std::uint32_t k : subs_of(m, t, wide)) {
        if (k >= raw.size()) base::fatal("a clipboard tab names a raw list beyond the lists");
        Rows rows;
        for (const Target& target : raw[k]) {
          // Dead people are dropped before the predicate is asked, even when it would keep
          // everything. The raw lists still hold them.
          if (const auto* p = std::get_if<Person>(&target); p && (p->id >= w.objects.size() || w.is_dead(p->id)))
            continue;
          if (keep(target)) rows.push_back(row_item(ctx, target, m));
        }
        // Pushed even when no row was kept: leaving it out would shift the later sub-lists away
        // from their subs_of index.
        out[m][t].push_back(std::move(rows));
      }
    }
  }
  return out;
}

Modes build(const session::Session& s, const Raw& raw, std::optional<std::uint8_t> filter, bool use640) {
  const sim::world::World& w = s.world;
  Ctx ctx = Ctx::make(w, player_slot(w));
  ctx.use640 = use640;
  if (!filter) return build_with(ctx, raw, [](const Target&) { return true; });
  std::vector<Target> cands;
  // Without a gang the candidates stay empty and the filter then removes every row, unlike no
  // filter at all, which keeps them.
  if (ctx.gang) cands = sim::orders::order_issue::candidates(w, *ctx.gang, *filter, SIZE_MAX);
  return build_with(ctx, raw, keep_candidates(ctx, cands));
}

Modes build_card(const sim::world::World&, const Raw& raw, const std::set<Id>& ids, const CardData& card,
                 const Ctx& ctx) {
  return build_with(ctx, raw, keep_card(ids, card));
}

namespace {

// Whether `key` starts with `typed`, bytes past the key's end read as 0;
// the sign of the first difference otherwise.
int compare(std::string_view typed, std::string_view key) {
  // An empty typed text runs no step and so matches every key.
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const auto a = static_cast<std::uint8_t>(typed[i]);
    const auto b = i < key.size() ? static_cast<std::uint8_t>(key[i]) : std::uint8_t{0};
    if (a != b) return a > b ? 1 : -1;
  }
  return 0;
}

}  // namespace

// Binary search for a key that starts with the typed text; the keys must be in ascending unsigned
// byte order. A hit is moved back over its matching neighbours to the first. With three keys that
// all match, the first probe is 1: fixed moves on to 0, otherwise the walk ends at 1.
std::pair<bool, std::size_t> find_typed_to(std::span<const std::string> keys, std::string_view typed, bool fixed) {
  if (keys.empty()) return {false, 0};
  std::int64_t lo = 0, hi = static_cast<std::int64_t>(keys.size()) - 1, mid = 0;
  while (lo <= hi) {
    mid = lo + ((hi - lo) >> 1);
    const int c = compare(typed, keys[static_cast<std::size_t>(mid)]);
    if (c == 0) {
      const std::int64_t floor = fixed ? 1 : 2;
      std::int64_t r = mid;
      while (r >= floor && compare(typed, keys[static_cast<std::size_t>(r - 1)]) == 0) --r;
      return {true, static_cast<std::size_t>(r)};
    }
    if (c > 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  // On a miss the index is the last one probed, next to where the text would stand. It can lie on
  // either side, so it is not an exact insertion point.
  return {false, static_cast<std::size_t>(mid)};
}

namespace {

// Bytes 1 to 15 of the templates of order kinds 0 to 22 and 24; 165 and
// 166 stand for the masks of the other gangs' colour lists.
constexpr std::array<std::array<std::uint8_t, 15>, 24> TEMPLATES = {{
    {{0, 0, 0, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255}},
    {{0, 0, 0, 0, 0, 0, 255, 0, 4, 4, 4, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0, 0, 255, 0, 249, 249, 249, 0, 0, 0, 0}},
    {{255, 255, 255, 165, 10, 255, 14, 6, 255, 255, 255, 255, 255, 255, 255}},
    {{0, 0, 0, 0, 8, 0, 255, 0, 255, 255, 255, 0, 255, 255, 255}},
    {{255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
    {{0, 0, 0, 0, 0, 0, 255, 0, 6, 6, 6, 0, 2, 2, 2}},
    {{255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
    {{0, 0, 0, 0, 0, 0, 255, 0, 2, 2, 2, 0, 2, 2, 0}},
    {{0, 0, 0, 0, 0, 0, 255, 0, 6, 6, 6, 0, 2, 2, 2}},
    {{255, 255, 255, 165, 10, 255, 255, 6, 255, 255, 255, 255, 255, 255, 0}},
    {{255, 255, 255, 165, 10, 255, 255, 6, 255, 255, 255, 255, 255, 255, 0}},
    {{0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0}},
    {{0, 0, 0, 0, 2, 1, 13, 6, 255, 255, 255, 0, 255, 0, 0}},
    {{255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0}},
    {{0, 0, 0, 166, 0, 0, 0, 0, 255, 255, 0, 255, 0, 0, 0}},
    {{0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0}},
    {{0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0}},
    {{255, 255, 255, 165, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0}},
    {{0, 0, 0, 165, 255, 0, 255, 0, 255, 255, 255, 0, 255, 255, 0}},
    {{255, 255, 255, 165, 10, 255, 255, 6, 255, 255, 255, 255, 255, 255, 255}},
    {{0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 0, 255}},
    {{0, 0, 0, 0, 0, 0, 255, 0, 4, 4, 4, 0, 0, 0, 0}},
    {{0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0}},
}};

}  // namespace

std::optional<std::array<std::uint8_t, 16>> card_template(const sim::world::World& w, std::uint8_t local,
                                                          std::uint8_t kind) {
  std::size_t row;
  // The table skips kind 23, so kind 24 uses row 23. Kind 23 and those above 24 have no template.
  if (kind <= 22)
    row = kind;
  else if (kind == 24)
    row = 23;
  else
    return std::nullopt;
  const bool wide = w.gang_bytes() > 4;
  const std::uint8_t c =
      wide ? w.gang_colours[w.gang_slot_index(local)] & 7 : w.gang_colours[local & 3] & 3;
  // Bits 2 to 5 stand for colour slots 0 to 3, and the player's own is left out. For colour 1, r
  // is 4 + 16 + 32 = 52, so 165 becomes 55 and 166 becomes 116. In a wide world a colour of 4 to 7
  // leaves nothing out and r is 60.
  std::uint8_t r = 0;
  for (std::uint8_t j = 0; j < 4; ++j)
    if (j != c) r = static_cast<std::uint8_t>(r | (4u << j));
  std::array<std::uint8_t, 16> out{};
  for (std::size_t i = 0; i < 15; ++i) {
    const std::uint8_t b = TEMPLATES[row][i];
    // Byte 0 of the result stays 0, as the table begins with byte 1.
    out[1 + i] = b == 165 ? static_cast<std::uint8_t>(r + 3) : b == 166 ? static_cast<std::uint8_t>(r + 0x40) : b;
  }
  return out;
}

std::pair<std::string, std::uint8_t> building_key(const sim::world::World& w, std::uint32_t slot, std::int32_t x,
                                                  std::int32_t y) {
  // Makes a view for this one tile; code that already has a Ctx can ask it directly.
  const Ctx ctx = Ctx::make(w, slot);
  return {ctx.building_name(x, y), ctx.group(x, y)};
}

std::string building_name_at(const sim::world::World& w, std::uint32_t slot, std::int32_t x, std::int32_t y) {
  return Ctx::make(w, slot).building_name(x, y);
}

bool tile_known_here(const sim::world::World& w, std::uint32_t slot, std::int32_t x, std::int32_t y) {
  // Knowledge is judged for the local number of the given slot, so the same tile can differ
  // between slots.
  const Ctx ctx = Ctx::make(w, slot);
  return ctx.tile_known(x, y, ctx.local);
}

// Null when there is no tile at x, y, as off the map; tile_kind turns that into an empty optional.
const formats::save::city::Tile* tile_ref(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  const auto at = tile_at(w, x, y);
  return at ? at->t : nullptr;
}

std::optional<std::uint8_t> tile_kind(const sim::world::World& w, std::int32_t x, std::int32_t y) {
  const auto* t = tile_ref(w, x, y);
  if (!t) return std::nullopt;
  return t->kind;
}

}  // namespace game::organiser::orders
