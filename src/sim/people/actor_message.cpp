/*
 * Lets a building's actor notice people, remember a few of them and report them to the gang that
 * owns the building. on_message_world first reads all it needs from the world and collects
 * effects, then writes the tags and the memory, and only then applies the effects in order.
 * drop_dead_links_world undoes this for people who are gone or too far off. Both keep three things
 * in step by place: the list of ids, two tag bits and one high bit.
 */
#include "sim/people/actor_message.hpp"

#include <cstdlib>
#include <optional>
#include <vector>

#include "sim/map/gang_bits/seen_tags.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/person.hpp"
#include "sim/news/message_log.hpp"
#include "sim/people/hood_goals/seen_marks.hpp"
#include "sim/world/person_links.hpp"

namespace sim::people::actor_message {

namespace {

using world::object::Class;
using world::object::ObjId;
namespace rec = formats::save::objects::person;

// The gang slot that owns the building at an actor's spot, and the kind of
// the spot's tile.
struct Owner {
  std::optional<std::uint8_t> slot;
  std::uint8_t kind = 0;
};

const formats::save::city::Tile* saved_tile(const world::World& w, std::int32_t x, std::int32_t y) {
  // Null off the map and for a block the save does not hold, so callers must test the result.
  if (!w.on_map(x, y)) return nullptr;
  const std::size_t block = static_cast<std::size_t>(world::block_of(y)) * static_cast<std::size_t>(w.city_width()) +
                            static_cast<std::size_t>(world::block_of(x));
  const auto* b = w.game.city.blocks.get(block);
  return b ? &b->tiles[static_cast<std::size_t>(world::tile_in_block(x, y))] : nullptr;
}

// A part tile (kinds 3 and 9) stands for the tile it names in its block.
Owner owner_of(const world::World& w, std::int32_t x, std::int32_t y) {
  // The early returns below leave the slot empty, which on_message_world takes as no business to
  // report for.
  Owner o;
  const auto* t = saved_tile(w, x, y);
  if (t == nullptr) return o;
  // The casts turn a negative offset into a huge number, so one comparison rejects both ends. With
  // 5 tiles to a block, x = 13 and a = 1 lead to x = 13 - 3 + 1 = 11; the block stays the same.
  if ((t->kind == 3 || t->kind == 9) && static_cast<std::uint32_t>(t->a) <= 4 && static_cast<std::uint32_t>(t->b) <= 4) {
    x = x - world::in_block(x) + t->a;
    y = y - world::in_block(y) + t->b;
    t = saved_tile(w, x, y);
    if (t == nullptr) return o;
  }
  o.kind = t->kind;
  const std::size_t block = static_cast<std::size_t>(world::block_of(y)) * static_cast<std::size_t>(w.city_width()) +
                            static_cast<std::size_t>(world::block_of(x));
  // The owner counts only when the link names an existing object that is a gang; with any other
  // owner the slot stays empty.
  if (const auto* link = w.tile_links.find(block, static_cast<std::size_t>(world::tile_in_block(x, y))))
    if (auto to = link->owner.to(); to && *to < w.objects.size())
      if (const auto* g = w.obj(*to).data.get<Class::Gang>()) o.slot = g->gang_index;
  return o;
}

bool business_spot(std::uint8_t kind) { return kind == 9 || kind == 3; }

// How hard a gang member is to notice: skill 4 of its hood record.
std::uint8_t notice(const world::World& w, ObjId id) {
  switch (w.obj(id).cls) {
    case Class::Hood:
    case Class::Gangster:
    case Class::Lieutenant:
      if (const auto* h = w.obj(id).data.part<rec::Hood>()) return h->skills[4];
      return 0;
    default: return 0;
  }
}

// The slot of the live gang that the person's first "+0x74" link names.
std::optional<std::uint8_t> own_gang(const world::World& w, ObjId id) {
  const auto gang = world::person_links::live_gang_of(w, id);
  if (!gang) return std::nullopt;
  const auto* g = w.obj(*gang).data.get<Class::Gang>();
  if (g == nullptr) return std::nullopt;
  return g->gang_index;
}

// The two stores together hold the gang of each remembered place: two bits in the tag byte at 2 *
// place and a third bit in the high byte at the place. Gang 6 at place 2 is 2 << 4 = 0x20 in the
// tag byte and 1 << 2 = 4 in the high byte.
void write_tags(world::World& w, ObjId id, std::uint8_t tag_byte, std::uint8_t high) {
  set_tag(w, id, tag_byte);
  map::gang_bits::set_seen_tags_hi(w, id, high);
}

}  // namespace

std::uint8_t tag(const world::World& w, world::ObjId id) {
  auto it = w.message_marks.find(id);
  return it == w.message_marks.end() ? 0 : it->second;
}

// tag answers 0 for a missing entry, so erasing loses nothing and keeps zero bytes out of the map.
void set_tag(world::World& w, world::ObjId id, std::uint8_t value) {
  if (value == 0)
    w.message_marks.erase(id);
  else
    w.message_marks[id] = value;
}

void on_message_world(world::World& w, people::PeopleRun& run, ObjId a, ObjId p, std::uint8_t kind) {
  if (p == a || a >= w.objects.size() || p >= w.objects.size()) return;
  const auto* actor = w.obj(a).data.actor();
  const auto* pe = w.obj(p).data.entity();
  if (actor == nullptr || pe == nullptr) return;
  // Everything the decision needs is copied here, before the writes and the calls further down can
  // change the objects behind these pointers.
  const std::int32_t sx = actor->spot_x.v, sy = actor->spot_y.v;
  const Owner owner = owner_of(w, sx, sy);
  auto memory = law::patrol::officer::seen(w, a);
  std::uint8_t tag_byte = tag(w, a);
  std::uint8_t high = map::gang_bits::seen_tags_hi(w, a);
  const std::uint8_t p_kind = pe->kind;
  const formats::save::objects::Pos p_pos = pe->pos;
  const std::uint8_t threshold = notice(w, p);
  const auto p_gang = own_gang(w, p);
  const bool business = owner.slot && business_spot(owner.kind);
  std::vector<ActorEffect> effects;
  if (kind == 22) {
    if (business) effects.push_back({static_cast<std::uint8_t>(p_kind == 18 ? 3 : 4), *owner.slot});
  } else if (kind == 9 && (p_kind == 28 || p_kind == 29 || p_kind == 31) &&
             !(run.opt(people::Opt::GB2) != 0 && memory.count == memory.ids.size())) {
    // A person with skill 0 is noticed on 255 of 256 draws, one with skill 255 on none. The draw
    // comes before the business test, so it is used up even where nothing can be reported.
    if (w.rng.next() % 256 > threshold) {
      // A person without a gang has an empty slot, which differs from that of any owner, and so is
      // reportable.
      const bool reportable = business && p_gang != owner.slot;
      const std::uint8_t o = owner.slot.value_or(0);
      // Someone on the actor's very tile is logged even if he is already remembered.
      if (reportable && p_pos.x == sx && p_pos.y == sy) effects.push_back({0, o});
      bool known = false;
      for (ObjId id : memory.list()) known |= id == p;
      if (!known && reportable) {
        const std::size_t c = memory.count;
        std::uint8_t code = o;
        if (o >= 4 && o < people::gang_slot_width(w)) {
          code = o % 4;
          high = static_cast<std::uint8_t>(high | 1u << c);
        }
        tag_byte = static_cast<std::uint8_t>(tag_byte | code << (2 * c));
        // A fourth sighting (memory full, GB2 clear) wraps the count to 0.
        if (c < memory.ids.size()) memory.ids[c] = p;
        memory.count = (c + 1) % 4;
        effects.push_back({1, o});
        if (w.rng.next() % 7 == 0) effects.push_back({2, o});
        effects.push_back({0, o});
      }
    }
  }
  write_tags(w, a, tag_byte, high);
  // The list is stored only when someone was added, and before the effects run, so that the calls
  // they make find the new memory. One write covers it, hence the break.
  for (const auto& e : effects)
    if (e.kind == 1) {
      law::patrol::officer::set_seen(w, a, memory.list());
      break;
    }
  for (const auto& e : effects) {
    switch (e.kind) {
      case 0: news::message_log::seen(w, a, e.gang, p); break;
      case 1: people::hood_goals::seen_by_gang(w, p, e.gang); break;
      case 2:
        if (e.gang < 4) {
          // The first four gangs have bits 8 to 11 of the person's flags, later ones a byte of
          // their own from bit 0: gang 2 sets bit 10 there, gang 6 sets bit 2 here.
          if (auto* hb = w.obj_mut(p).data.part<rec::HoodBase>()) hb->flags |= 1u << (8 + e.gang);
        } else if (e.gang < people::gang_slot_width(w)) {
          auto& bits = w.wide_bits.person_known_bits[p];
          bits = static_cast<std::uint8_t>(bits | 1u << (e.gang - 4));
        }
        break;
      case 3:
      case 4:
        if (const auto* ae = w.obj(a).data.entity())
          news::message_log::simple(w, static_cast<std::uint8_t>(e.kind + 1), a, e.gang,
                                                   world::Pos::from_saved(ae->pos));
        break;
      default: break;
    }
  }
}

void drop_dead_links_world(world::World& w, ObjId a) {
  // The id is used without a range test, so the caller must pass one that exists.
  auto memory = law::patrol::officer::seen(w, a);
  const auto* ae = w.obj(a).data.entity();
  if (memory.count == 0 || ae == nullptr) return;
  const formats::save::objects::Pos at = ae->pos;
  std::uint8_t tag_byte = tag(w, a);
  std::uint8_t high = map::gang_bits::seen_tags_hi(w, a);
  std::vector<std::pair<ObjId, std::uint8_t>> removed;
  for (std::size_t i = 0; i < memory.count; ++i) {
    const ObjId p = memory.ids[i];
    // The range test must come first, as the later tests look the object up.
    bool keep = p < w.objects.size() && !w.is_dead(p) && w.obj(p).data.life_state() == 0;
    if (keep) {
      const auto* pe = w.obj(p).data.entity();
      // Up to 3 tiles away on both axes is near enough; 4 on either one drops the person.
      keep = pe != nullptr && std::abs(pe->pos.x - at.x) <= 3 && std::abs(pe->pos.y - at.y) <= 3;
    }
    if (keep) continue;
    // The gang is put together from its three bits before the shifts below overwrite them: high
    // bit 1 and tag bits 2 give gang 6.
    removed.emplace_back(p, static_cast<std::uint8_t>((high >> i & 1) * 4 + (tag_byte >> (2 * i) & 3)));
    // Move the later places, their tag bits and high bits down by one.
    for (std::size_t j = i; j + 1 < memory.count; ++j) memory.ids[j] = memory.ids[j + 1];
    // Bits below the removed place stay and those above move down. Removing place 1 from tag 0xE4
    // (codes 0, 1, 2, 3 from place 0 up) keeps the low two bits and gives 0x38, codes 0, 2, 3.
    const std::uint8_t low_mask = static_cast<std::uint8_t>((1u << (2 * i)) - 1);
    tag_byte = static_cast<std::uint8_t>((tag_byte & low_mask) | (tag_byte >> 2 & ~low_mask));
    const std::uint8_t high_mask = static_cast<std::uint8_t>((1u << i) - 1);
    high = static_cast<std::uint8_t>((high & high_mask) | (high >> 1 & ~high_mask));
    --memory.count;
  }
  if (removed.empty()) return;
  // Memory and tags are written back before the removed people are reported, so that those calls
  // see the shortened list.
  law::patrol::officer::set_seen(w, a, memory.list());
  write_tags(w, a, tag_byte, high);
  for (auto [p, code] : removed) people::hood_goals::unseen_by_gang(w, p, code);
}

}  // namespace sim::people::actor_message
