/*
 * Picks the sprites of the marks for one drawable and works out the next animation step. The
 * drawable's kind and state word select a base animation and a frame, the gang slot and colour
 * options turn that base into an animation index, and the helpers append the frame's sprites, or
 * nothing if the art lacks it. The state map is only read: its entry takes precedence over the
 * drawable's own show word, and the stepped word comes back in Marks::state for the caller to
 * keep.
 */
#include "game/views/street/marks.hpp"

#include "game/views/street/art.hpp"

namespace game::views::street {

// Bits 12 to 16 hold the frame and bit 17 the rising direction; the other bits pass through
// unchanged. Each end frame shows once per turn: rising 6 goes to falling 5, and falling 1 goes to
// rising 2.
std::uint32_t next_mark(std::uint32_t s) {
  const std::uint32_t f = (s >> 12) & 31;
  const bool rising = (s >> 17) & 1;
  std::uint32_t nf = f;
  bool nr = rising;
  if (rising) {
    if (f >= 6) nf = 5, nr = false;
    else nf = f + 1;
  } else {
    if (f <= 1) nf = 2, nr = true;
    else nf = f - 1;
  }
  s = (s & ~(31u << 12)) | (nf & 31) << 12;
  return nr ? s | 1u << 17 : s & ~(1u << 17);
}

std::size_t mark_animation(const StreetArt& art, const StreetOpts& o, std::uint32_t slot, std::uint32_t base) {
  if (slot == 15) return base + 5;
  std::uint32_t c;
  // A slot past the end of its colour table stands for itself, which also keeps the array index in
  // range.
  if (o.eight_present) c = slot < 8 ? o.eight_colours[slot] : slot;
  else c = slot < 4 ? o.colour_slots[slot] : slot;
  if (o.eight_present && c >= 4 && c <= 7 && art.marks_base) return art.mark_anim(c, base);
  return std::size_t{c} + base;
}

namespace {

// The frame of a mark animation, or none.
const formats::vehicles::Frame* mark_frame(const StreetArt& art, std::size_t anim, std::size_t frame) {
  const auto& types = art.vehicles.types;
  if (types.size() <= MARK_TYPE) return nullptr;
  const auto& anims = types[MARK_TYPE].anims;
  if (anim >= anims.size() || anims[anim].directions.empty()) return nullptr;
  const auto& dir = anims[anim].directions[0];
  return frame < dir.size() ? &dir[frame] : nullptr;
}

void first_of(const StreetArt& art, std::size_t anim, std::size_t frame, std::vector<std::uint16_t>& out) {
  if (const auto* f = mark_frame(art, anim, frame); f && !f->sprites.empty()) out.push_back(f->sprites.front());
}
void all_of(const StreetArt& art, std::size_t anim, std::size_t frame, std::vector<std::uint16_t>& out) {
  if (const auto* f = mark_frame(art, anim, frame)) out.insert(out.end(), f->sprites.begin(), f->sprites.end());
}

// The gang must be below 4, since a larger one would shift by the full width of the word; both
// callers test p < 4 first.
std::uint8_t seen_byte(std::uint32_t seen, std::uint8_t gang) { return (seen >> (8 * gang)) & 0xFF; }

}  // namespace

Marks marks(const StreetArt& art, const Drawable& d, const MarkStates& states, const StreetOpts& o) {
  Marks m;
  const std::uint8_t p = o.player_gang;
  if (d.kind == 12 || d.kind == 13) {
    if (!d.rider) return m;
    const Rider& r = *d.rider;
    const auto it = states.find(r.id);
    const std::uint32_t s = it != states.end() ? it->second : r.show;
    const std::uint32_t slot = s & 31;
    if (slot == p) {
      const std::uint32_t f = (s >> 12) & 31;
      // Field 0 is a still mark. Moving frames count from 1, so a field of 3 draws frame 2 and
      // returns a state with field 4 when rising or 2 when falling.
      if (f != 0) {
        all_of(art, mark_animation(art, o, slot, 16), f - 1, m.sprites);
        m.state = std::pair{r.id, next_mark(s)};
      } else {
        all_of(art, mark_animation(art, o, slot, 12), 0, m.sprites);
      }
    } else if (p < 4 && seen_byte(r.seen, p) != 0) {
      all_of(art, mark_animation(art, o, slot, 12), 0, m.sprites);
    }
    return m;
  }
  if (d.kind == 19 || d.kind == 20) {
    first_of(art, 4, 0, m.sprites);
    return m;
  }
  if (d.kind >= 26 && d.kind <= 31) {
    if ((d.state >> 27 & 7) != 0) return m;
    // Only object things look up and return a state; any other thing draws from its show word and
    // does not advance.
    const bool obj = d.thing.tag == Thing::Tag::Obj;
    std::uint32_t s = d.show;
    if (obj)
      if (auto it = states.find(d.thing.id); it != states.end()) s = it->second;
    const std::uint32_t slot = s & 31;
    if (slot == p) {
      const std::uint32_t f = (s >> 12) & 31;
      if (f != 0) {
        first_of(art, mark_animation(art, o, slot, 6), f - 1, m.sprites);
        if (obj) m.state = std::pair{d.thing.id, next_mark(s)};
      } else {
        first_of(art, mark_animation(art, o, slot, 0), 0, m.sprites);
      }
      if (s & 0x80) first_of(art, 10, 0, m.sprites);
      else if (d.route_flag) first_of(art, 11, 0, m.sprites);
    } else if (p < 4 && seen_byte(d.seen, p) != 0) {
      first_of(art, mark_animation(art, o, slot, 0), 0, m.sprites);
    }
  }
  return m;
}

}  // namespace game::views::street
