/*
 * Turns a death entry of the report into an obituary line and, for a boss, into the headline. The
 * entry is first unpacked into a DeathNotice, then the name is put together, and the cause and the
 * tile kind choose the text. The headline is taken only while the paper has none, so the first
 * boss handled keeps it.
 */
#include "sim/news/obituaries.hpp"

#include <algorithm>

#include "sim/news/ctx.hpp"
#include "sim/news/location.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace sim::news {

namespace rp = formats::save::report;

std::optional<DeathNotice> DeathNotice::of(const rp::Entry& e) {
  const auto* d = std::get_if<rp::Detail>(&e.data);
  if (e.kind != 6 || !d) return std::nullopt;
  DeathNotice n;
  n.kind = d->female;
  n.boss = d->boss != 0;
  // The word packs four bytes, lowest first: 0x02513A07 gives group 7, first name 0x3A, last name
  // 0x51 and cause 2.
  n.group = static_cast<std::uint8_t>(d->v_0a);
  n.first = static_cast<std::uint8_t>(d->v_0a >> 8);
  n.last = static_cast<std::uint8_t>(d->v_0a >> 16);
  n.cause = static_cast<std::uint8_t>(d->v_0a >> 24);
  n.nickname = d->nickname;
  for (std::size_t i = 0; i < 4; ++i) n.parts[i] = static_cast<std::uint8_t>(d->face_parts >> (8 * i));
  n.parts[4] = static_cast<std::uint8_t>(d->part_e_member);
  // The low byte was the fifth face part; any bit set above it marks a member.
  n.member = (d->part_e_member >> 8) != 0;
  n.x = d->pos_a.v;
  n.y = d->pos_b.v;
  n.key = e.v_04;
  if (d->texts) {
    std::array<std::string, 3> t;
    for (std::size_t i = 0; i < 3; ++i) t[i] = cut_name((*d->texts)[i].bytes);
    n.names = std::move(t);
  }
  return n;
}

FacePortrait DeathNotice::face(std::uint32_t picture_key) const {
  FacePortrait f;
  f.head = first;
  f.kind_bit = kind & 1;
  f.group = group & 15;
  // The parts take 6, 2, 3, 1 and 3 bits from the bottom up, and higher bits of each byte are
  // dropped. Parts 5, 2, 3, 1, 4 give 5 + 128 + 768 + 2048 + 16384 = 19333.
  f.parts = (parts[0] & 63u) | (parts[1] & 3u) << 6 | (parts[2] & 7u) << 8 | (parts[3] & 1u) << 11 |
            (parts[4] & 7u) << 12;
  f.key = picture_key;
  return f;
}

void death(const Ctx& ctx, Newspaper& paper, const rp::Entry& entry) {
  const auto n = DeathNotice::of(entry);
  if (!n) return;
  const bool female = n->kind & 1;
  const auto table = [&](std::uint32_t index, std::uint8_t part) {
    return Ctx::name_get(ctx.names, index, n->group, part, female);
  };
  std::string name;
  if (!n->member) {
    name = table(n->first, 1) + " " + table(n->last, 2);
  } else if (n->boss) {
    // A boss's name comes from the texts stored in the entry, not from the name tables; without
    // them NO_NAME is printed.
    name = n->names ? fmt(25, {latin1((*n->names)[0]), latin1((*n->names)[1]), latin1((*n->names)[2])})
                    : std::string(NO_NAME);
  } else {
    name = fmt(25, {table(n->first, 1), table(n->nickname, 3), table(n->last, 2)});
  }
  const auto& w = ctx.world;
  const auto kind = ctx.map_kind(n->x, n->y);
  const bool building = kind && *kind >= 1 && *kind <= 10;
  if (n->boss && n->member && !paper.headline) {
    const auto& rows = w.game.street_names.y_names;
    std::string street;
    // Five tile rows share one street name: y 47 reads row 9. A row past the table leaves the
    // street empty.
    if (n->y / 5u < rows.size()) {
      street = cut_name(rows[n->y / 5u].bytes);
      title_case(street);
      upper(street);
    }
    std::optional<std::string> sub;
    // Causes 0 to 2 select texts 73 to 75; a higher cause still makes the headline, without a
    // subhead.
    if (n->cause <= 2) sub = fmt(static_cast<std::uint8_t>(73 + n->cause), {upper_text(name), latin1(street)});
    paper.set_headline(text(72), std::move(sub), n->face(n->key));
  }
  // In a building a cause above 2 adds no line, while outside one text 80 serves every cause.
  std::optional<std::string> line;
  if (building) {
    if (n->cause <= 2)
      line = fmt(static_cast<std::uint8_t>(77 + n->cause),
                 {name, ctx.building_phrase(n->x, n->y, 2), ctx.place(n->x, n->y)});
  } else {
    line = fmt(80, {name, ctx.place(n->x, n->y)});
  }
  if (line) paper.add(OBITUARIES, std::move(*line));
}

}  // namespace sim::news
