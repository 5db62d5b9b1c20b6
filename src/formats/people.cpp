/*
 * Reads the people sprite tables in one pass with a cursor and puts pictures together from them.
 * parse fills looks, groups, animations, sprites and base numbers in stored order, giving up at
 * the first failed read. compose later joins them: a part names a slot, the look picks the variant
 * there, and the base table leads to the sprite.
 */
#include "formats/people.hpp"

#include <algorithm>

#include "formats/cur.hpp"

namespace formats::people {

namespace {

Result<std::vector<std::uint16_t>> counted_u16s(cur::Cur& c) {
  TRY(auto n, c.count32());
  return c.u16s(n);
}

Result<Frame> frame(cur::Cur& c) {
  TRY(auto n, c.u8());
  // Offsets and slots are stored as two lists of n, one after the other, and are paired here by
  // position.
  TRY(auto offsets, c.u16s(n));
  TRY(auto slots, c.take(n));
  Frame f;
  f.parts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) f.parts.push_back({offsets[i], slots[i]});
  TRY(auto mark, c.u8());
  f.mark = static_cast<std::int8_t>(mark);
  return f;
}

Result<std::vector<Frame>> frames(cur::Cur& c) { return cur::u8_list(c, frame); }

Result<Anim> anim(cur::Cur& c) {
  Anim a;
  TRY(a.directions, cur::u8_list(c, frames));
  return a;
}

}  // namespace

Result<PeopleSprites> parse(std::span<const std::uint8_t> bytes) {
  cur::Cur c(bytes, "PeopleSprites");
  PeopleSprites ps;

  TRY(auto looks, c.u16());
  // The count comes from the file, so the room reserved is capped by how many records the
  // remaining bytes could hold.
  ps.looks.reserve(std::min<std::size_t>(looks, c.left() / SLOTS));
  for (std::size_t i = 0; i < looks; ++i) {
    TRY(auto rec, c.take(SLOTS));
    Look l;
    std::copy(rec.begin(), rec.end(), l.begin());
    ps.looks.push_back(l);
  }

  TRY(auto groups, c.u16());
  ps.look_groups.reserve(std::min<std::size_t>(groups, c.left() / 8));
  for (std::size_t i = 0; i < groups; ++i) {
    LookGroup g;
    TRY(g.first, counted_u16s(c));
    TRY(g.second, counted_u16s(c));
    ps.look_groups.push_back(std::move(g));
  }

  TRY(ps.anims, cur::u8_list(c, anim));

  TRY(auto sprites, c.count32());
  TRY(ps.sprites, c.inline_sprites(sprites));

  for (auto& base : ps.bases) {
    TRY(auto k, c.u8());
    TRY(base, c.u32s(k));
  }
  TRY_VOID(c.done());
  return ps;
}

std::vector<const spr::Sprite*> PeopleSprites::compose(std::size_t look, std::size_t anim, std::size_t dir,
                                                       std::size_t frame) const {
  std::vector<const spr::Sprite*> out;
  if (look >= looks.size() || anim >= anims.size()) return out;
  const auto& dirs = anims[anim].directions;
  if (dir >= dirs.size() || frame >= dirs[dir].size()) return out;
  const auto& parts = dirs[dir][frame].parts;
  const Look& l = looks[look];
  out.reserve(parts.size());
  for (const Part& p : parts) {
    if (p.slot >= SLOTS) continue;
    const auto& base = bases[p.slot];
    std::uint8_t v = l[p.slot];
    if (v >= base.size()) continue;
    // Added in 64 bits, since a base near the 32-bit limit plus the offset would wrap to a low
    // sprite number. Base 140 and offset 7 give sprite 147.
    std::uint64_t n = static_cast<std::uint64_t>(p.offset) + base[v];
    if (n >= sprites.size()) continue;
    // Points into sprites, so the result is good only while that vector is unchanged.
    out.push_back(&sprites[static_cast<std::size_t>(n)]);
  }
  return out;
}

}  // namespace formats::people
