/*
 * Builds the ordered item list of one street frame. collect settles the cap, collect_unsorted
 * walks the view's cells and appends items for tiles, overlays and drawables, and sort_items
 * orders them with compare. One drawable may yield several items of different kinds, each placed
 * by its own kind's rules. Depth, mx, my and horizon get their sign from the mirroring while items
 * are built, so the comparators need not know about it. walk_cells and item_cap make the cap grow
 * with the view, and collect_rect gives the tile bounds of the same walk.
 */
#include "game/views/street/items.hpp"

#include <algorithm>
#include <fstream>
#include <limits>

#include "base/fatal.hpp"
#include "formats/save/city.hpp"
#include "game/shell/crt_qsort.hpp"
#include "game/views/street/env.hpp"
#include "game/views/street/tile_index.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace game::views::street {

// Counts cells without walking them: two column series, each six apart and the second offset by
// three, times rows taken in steps of three. For 39 columns and 29 rows that is 7 + 7 per step and
// 15 steps, so 210; mirrored, the start at 3 leaves 14 steps and 196. This must stay in line with
// walk.
std::uint64_t walk_cells(std::int32_t columns, std::int32_t rows, bool mirrored) {
  std::uint64_t per = 0;
  if (columns > 0) {
    per = static_cast<std::uint64_t>((std::int64_t{columns} + 5) / 6 + (std::int64_t{columns} + 3 + 5) / 6);
  } else if (columns > -3) {
    // From -2 to 0 columns, only the second series still has a cell.
    per = 1;
  }
  const std::int64_t start = mirrored ? 3 : 0, end = std::int64_t{rows} + 16;
  const std::uint64_t steps = end > start ? static_cast<std::uint64_t>((end - start + 2) / 3) : 0;
  return per * steps;
}

std::size_t item_cap(std::int32_t columns, std::int32_t rows, bool mirrored) {
  // The walk of a 1024 x 768 view at 1:1, normal view.
  static const std::uint64_t BASE = walk_cells((1024 >> 5) + 7, (768 >> 5) + 5, false);
  const std::uint64_t cells = walk_cells(columns, rows, mirrored);
  if (cells <= BASE) return ITEM_CAP;
  // Scales the cap by the ratio of cells, so 420 cells against the base 210 give twice ITEM_CAP.
  // Multiplying before dividing keeps the fraction, and the result stops at 2^28.
  return static_cast<std::size_t>(std::min<std::uint64_t>(ITEM_CAP * cells / BASE, std::uint64_t{1} << 28));
}

TileRect collect_rect(std::int32_t vx, std::int32_t vy, std::int32_t columns, std::int32_t rows, bool mirrored) {
  // The rectangle starts inside out so that the first cell sets all four bounds. If the walk
  // visits nothing it stays that way, with x0 greater than x1.
  TileRect r{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
             std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
  walk(vx, vy, columns, rows, mirrored, [&](std::int64_t x, std::int64_t y, std::int64_t, std::int64_t) {
    const std::int32_t sx = static_cast<std::int16_t>(x), sy = static_cast<std::int16_t>(y);
    r.x0 = std::min(r.x0, sx);
    r.y0 = std::min(r.y0, sy);
    r.x1 = std::max(r.x1, sx);
    r.y1 = std::max(r.y1, sy);
  });
  return r;
}

namespace {

// The low byte switches the drawable on and the next byte picks the view: 0x0001 shows only
// unmirrored, 0x0101 only mirrored, and 0x0100 in neither.
bool shown(const Drawable& d, bool mirrored) {
  const std::uint32_t s = d.show;
  if ((s & 0xFF) == 0) return false;
  const bool side = ((s >> 8) & 0xFF) != 0;
  return mirrored ? side : !side;
}

struct Builder {
  std::vector<Item>& out;
  std::size_t cap;
  bool capped = false;

  // Items past the cap are dropped, but the flag records it so that the caller can tell a cut list
  // from a complete one.
  void add(const Item& i) {
    if (out.size() < cap) out.push_back(i);
    else capped = true;
  }
};

}  // namespace

std::vector<Item> collect_unsorted(const sim::world::World& w, const TileIndex& index, const Objects& objects,
                                   std::int32_t vx, std::int32_t vy, std::int32_t columns, std::int32_t rows,
                                   bool mirrored, std::size_t cap, bool* capped) {
  std::vector<Item> out;
  out.reserve(std::min<std::size_t>(cap, 8192));
  Builder b{out, cap};
  const std::int32_t dir = mirrored ? -1 : 1;
  // The horizon carries the same sign as mx so that the two compare directly: railway column 10
  // gives 52, or -52 mirrored.
  const std::int32_t horizon = static_cast<std::int32_t>((5 * std::int64_t{w.railway_column} + 2) * dir);
  walk(vx, vy, columns, rows, mirrored, [&](std::int64_t tx, std::int64_t ty, std::int64_t col, std::int64_t row) {
    // The walk can run off the map, so cells are checked at full width before being narrowed to 16
    // bits.
    if (tx < 0 || ty < 0 || tx >= index.width || ty >= index.height) return;
    const auto x = static_cast<std::int32_t>(tx), y = static_cast<std::int32_t>(ty);
    const auto* saved = index.saved(w, x, y);
    if (!saved) return;
    const std::uint8_t tile_kind = saved->kind;
    const std::uint8_t overlay = saved->base.overlay;
    const auto sx = static_cast<std::int16_t>(x), sy = static_cast<std::int16_t>(y);
    if (out.size() >= cap) {  // full: only whether the cell would add an item
      if (tile_kind != 14 || overlay != 0xFF || !objects.at(sx, sy).empty()) b.capped = true;
      return;
    }

    Item tile;
    tile.thing = Thing::tile(sx, sy);
    // Depth uses 96 units to a tile, the scale of the drawables' sub-positions: tile 5, 3 gives
    // 192, or -192 mirrored.
    tile.depth = (x - y) * 96 * dir;
    tile.col = static_cast<std::int32_t>(col);
    tile.row = static_cast<std::int32_t>(row);
    tile.horizon = horizon;
    tile.mx = static_cast<std::int16_t>(x * dir);
    tile.my = static_cast<std::int16_t>(y * dir);

    // e moves the item e tiles along y for sorting only. A drawable on tile 5, 3 with offsets 10
    // and 4 has depth 198 with e 0 and 102 with e 1, in the unmirrored view.
    auto item_of = [&](std::uint32_t di, const Drawable& d, std::uint8_t kind, std::int32_t e) {
      Item i;
      i.thing = d.thing;
      i.depth = static_cast<std::int32_t>(((std::int64_t{d.x} - (std::int64_t{d.y} + e)) * 96 + d.sub_x - d.sub_y) * dir);
      i.col = tile.col;
      i.row = tile.row;
      i.horizon = horizon;
      i.uid = d.uid;
      i.state = static_cast<std::int32_t>(d.state);
      i.game_id = static_cast<std::int32_t>(d.game_id);
      i.drawable = di;
      i.mx = static_cast<std::int16_t>(d.x * dir);
      i.my = static_cast<std::int16_t>((d.y + e) * dir);
      i.kind = kind;
      i.sub = d.kind;
      return i;
    };
    auto drawable = [&](std::uint32_t di) -> const Drawable& {
      // A bad index means the tile lists and the drawables do not belong together, so it stops the
      // program instead of reading past the end.
      if (di >= objects.items.size()) base::fatal("street item: drawable index beyond the frame's drawables");
      return objects.items[di];
    };

    const auto& listed = objects.at(sx, sy);
    if (tile_kind != formats::save::city::tile_kind::STREET) {
      for (std::uint32_t di : listed) {
        const Drawable& d = drawable(di);
        // Off the street only kinds 4, 6, 9 and 10 make items; other listed drawables are passed
        // over.
        if (d.kind == 9 || d.kind == 10) b.add(item_of(di, d, 8, 1));
        else if (d.kind == 4) {
          if (shown(d, mirrored)) b.add(item_of(di, d, 1, 0));
        } else if (d.kind == 6) b.add(item_of(di, d, 9, 0));
      }
      if (tile_kind <= 13) {
        tile.kind = 2;
        b.add(tile);
      }
    } else {
      for (std::uint32_t di : listed) {
        const Drawable& d = drawable(di);
        // A drawable may be listed on a tile other than its own; it is skipped here.
        if (d.x != sx || d.y != sy) continue;
        if (d.kind == 4) {
          if (shown(d, mirrored)) b.add(item_of(di, d, 1, 0));
          continue;
        }
        // Each drawable that gets this far makes two items, this one of kind 4 and one for itself,
        // which compare puts in different places.
        b.add(item_of(di, d, 4, 0));
        if (d.kind >= 15) b.add(item_of(di, d, 0, 0));
        else if (d.kind == 6) b.add(item_of(di, d, 9, 0));
        else if (d.kind == 8 || (d.kind >= 11 && d.kind <= 14)) b.add(item_of(di, d, 3, 0));
        else if (d.kind == 9 || d.kind == 10) b.add(item_of(di, d, 8, 1));
        else b.add(item_of(di, d, 0, 0));
      }
      for (std::uint32_t di : objects.bodies_at(sx, sy)) b.add(item_of(di, drawable(di), 6, 0));
      const std::uint8_t street_kind = sim::world::map::Tile::from_saved(*saved).street_kind;
      // Street kinds below 56 sort as ground, after the other kinds; from 56 up the tile sorts by
      // depth among the people and objects.
      tile.kind = street_kind < 56 ? 5 : 2;
      b.add(tile);
    }
    if (overlay != 0xFF) {
      // The overlay is a copy of the tile's item, differing only in kind, and is added even when
      // the tile itself was not.
      Item second = tile;
      second.kind = 7;
      b.add(second);
    }
  });
  if (capped) *capped = b.capped;
  return out;
}

namespace {

int sign(std::int64_t v) { return (v > 0) - (v < 0); }

// The horizon test: decided only for items on the two sides of a's horizon.
std::optional<int> horizon(const Item& a, const Item& b) {
  // An item exactly on the horizon counts as beyond it: with h 52, mx 51 comes before mx 52. Two
  // items on the same side give no verdict, and the caller goes on to depth.
  const std::int32_t h = a.horizon;
  if (a.mx < h && h <= b.mx) return -1;
  if (b.mx < h && h <= a.mx) return 1;
  return std::nullopt;
}
// Widened before subtracting, so that far-apart depths cannot overflow and flip the sign.
int depth(const Item& a, const Item& b) { return sign(std::int64_t{a.depth} - b.depth); }
int uid(const Item& a, const Item& b) { return a.uid < b.uid ? -1 : a.uid > b.uid ? 1 : 0; }
int h_d(const Item& a, const Item& b) {
  if (auto h = horizon(a, b)) return *h;
  return depth(a, b);
}
// Paired with m_gt for the opposite argument order. On equal mx, kind 0 against 7 gives 1 and 7
// against 0 gives -1, so both calls agree; using one helper for both would break that.
int m_ge(const Item& a, const Item& b) { return a.mx >= b.mx ? 1 : -1; }
int m_gt(const Item& a, const Item& b) { return a.mx > b.mx ? 1 : -1; }

}  // namespace

int shadow_cmp(const Item& a, const Item& b) {
  if (a.sub >= 15 && b.sub < 15) return -1;
  if (a.sub < 15 && b.sub >= 15) return 1;
  if (auto h = horizon(a, b)) return *h;
  if (const int d = depth(a, b)) return d;
  return uid(a, b);
}

// A negative result puts a first. Broadly, kind 9 leads, kinds 0 to 3 mix with 7 and 8 by mx, and
// then come 4, 6 and 5. Where mx does not separate them, 8 precedes 7.
int compare(const Item& a, const Item& b) {
  // Kinds 2 and 3 share their rows and columns.
  const int ka = a.kind, kb = b.kind;
  auto group = [](int k) { return k == 3 ? 2 : k; };
  const int ga = group(ka), gb = group(kb);
  switch (ga) {
    case 0:
    case 1:
    case 2:
      switch (gb) {
        case 0:
        case 1:
        case 2: {
          if (auto h = horizon(a, b)) return *h;
          const int d = depth(a, b);
          if (d) return d;
          if (ga == 0 && gb == 0) return uid(a, b);
          // The operands are swapped on purpose: among kind 1 items at equal depth, the higher
          // state comes first.
          if (ga == 1 && gb == 1) return sign(std::int64_t{b.state} - a.state);
          return 0;
        }
        case 4:
        case 5:
        case 6:
          return -1;
        case 7:
        case 8:
          return m_ge(a, b);
        default:
          return 1;
      }
    case 4:
      if (gb == 4) return shadow_cmp(a, b);
      return gb == 5 || gb == 6 ? -1 : 1;
    case 5:
      return gb == 5 ? h_d(a, b) : 1;
    case 6:
      if (gb == 5) return -1;
      if (gb != 6) return 1;
      if (auto h = horizon(a, b)) return *h;
      if (const int d = depth(a, b)) return d;
      if (a.sub < 15) return 1;
      if (b.sub < 15) return -1;
      return sign(std::int64_t{a.game_id} - b.game_id);
    case 7:
      if (gb <= 2) return m_gt(a, b);
      if (gb == 4 || gb == 5 || gb == 6) return -1;
      if (gb == 7) return depth(a, b);
      return 1;
    case 8:
      if (gb <= 2) return m_gt(a, b);
      if (gb == 8) return depth(a, b);
      return gb == 9 ? 1 : -1;
    default:  // 9
      return gb == 9 ? depth(a, b) : -1;
  }
}

namespace {

void dump(const std::vector<Item>& items, const std::string& path) {
  std::vector<std::uint32_t> uids;
  for (const Item& i : items)
    if (i.drawable != NO_DRAWABLE) uids.push_back(i.uid);
  std::sort(uids.begin(), uids.end());
  uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return;
  // Writes ranks in place of raw uids. Uids 40, 7, 40 get ranks 1, 0, 1, and items without a
  // drawable continue from one past the count, here 3, 4 and so on.
  std::size_t tile_rank = uids.size();
  for (const Item& i : items) {
    std::size_t rank;
    if (i.drawable != NO_DRAWABLE) rank = static_cast<std::size_t>(std::lower_bound(uids.begin(), uids.end(), i.uid) - uids.begin());
    else rank = ++tile_rank;
    out << int(i.kind) << ' ' << i.depth << ' ' << i.mx << ' ' << i.my << ' ' << i.horizon << ' ' << int(i.sub) << ' '
        << i.state << ' ' << i.game_id << ' ' << rank << '\n';
  }
}

}  // namespace

void sort_items(std::vector<Item>& items) {
  // Written before sorting, so the dump holds the order in which the items were collected.
  if (const auto& path = STREET_SORT_SPEC.value()) dump(items, *path);
  // compare can return 0 for different items, so their final order depends on this sort's own
  // steps; another algorithm could arrange them differently.
  shell::crt_qsort::sort(items, compare);
}

std::vector<Item> collect(const sim::world::World& w, const TileIndex& index, const Objects& objects,
                          std::int32_t vx, std::int32_t vy, std::int32_t columns, std::int32_t rows, bool mirrored,
                          std::optional<std::size_t> cap, sim::people::Stubs* notes) {
  bool capped = false;
  auto items = collect_unsorted(w, index, objects, vx, vy, columns, rows, mirrored,
                                cap.value_or(item_cap(columns, rows, mirrored)), &capped);
  // The note is hit at most once per call, however many items were dropped.
  if (capped && notes) notes->hit(NOTE_CAPPED);
  sort_items(items);
  return items;
}

}  // namespace game::views::street
