/*
 * Turns draws from the shared game generator into a building's look and a business owner.
 * business_setup runs the whole chain: look_generate, then actor_init with its face_pick and
 * body_draw, then two draws for the business's own values. Later results depend on how many draws
 * came before, so the order and number of rng.next() calls are part of the behaviour. The face
 * bitmaps and the person counter are changed in place and carry over to the next owner.
 */
#include "sim/economy/new_business/looks.hpp"

#include <algorithm>

namespace sim::economy::new_business {

namespace {

// draw mod n with the signed remainder; 0 for an empty range.
std::int64_t rem(std::uint32_t draw, std::int64_t n) { return n == 0 ? 0 : std::int64_t{draw} % n; }

// The entry of a list at draw mod its length; 0 for an empty list.
template <class T>
T pick(std::span<const T> list, std::uint32_t draw) {
  return list.empty() ? T{} : list[draw % list.size()];
}

// An item number past the table gives null, which list_of turns into an empty list and pick into
// 0. The words then become 0 while their draws are still spent.
const world::LookSequence* sequence(const world::assets::GameAssets& a, std::uint8_t item) {
  return item < a.look_sequences.size() ? &a.look_sequences[item] : nullptr;
}

std::span<const std::uint16_t> list_of(const world::LookSequence* s, std::size_t which) {
  if (!s) return {};
  return s->lists[which];
}

std::uint8_t byte(std::int64_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

}  // namespace

// Entry 0 stays out of the draw: with five entries a draw of 7 gives 7 % 4 + 1 = 4.
std::uint16_t colour(std::span<const std::uint16_t> list, std::uint32_t draw) {
  if (list.size() < 2) return 0;
  return list[draw % (list.size() - 1) + 1];
}

bool look_generate(const world::assets::AssetViews& views, Look& out, std::uint32_t look_class,
                   std::int32_t kind_offset, std::uint32_t middle, std::uint8_t mode, core::rng::GameRng& rng) {
  const auto& a = views.assets;
  if (mode == 2) mode = static_cast<std::uint8_t>(rng.next() & 1);
  std::int64_t number = kind_offset;
  if (look_class < a.look_starts.size()) number += a.look_starts[look_class];
  // Returning here leaves `out` untouched, though a mode of 2 has already spent its draw.
  if (number < 0 || number >= static_cast<std::int64_t>(a.look_records.size())) return false;
  const auto& record = a.look_records[static_cast<std::size_t>(number)];
  out.number = static_cast<std::uint16_t>(number);
  out.colour_1 = colour(a.values_a, rng.next());
  out.colour_2 = colour(a.values_b, rng.next());
  out.words.assign(1, record.first);
  out.steps.assign(1, 0);
  if (record.choices.empty()) return true;

  const std::span<const std::uint8_t> choices = record.choices;
  const auto* item = sequence(a, pick(choices, rng.next()));
  for (std::uint32_t i = 0; i < middle; ++i) out.words.push_back(pick(list_of(item, 0), rng.next()));
  // Steps must match the words one for one: middle = 2 gives 0, 2, 4, 6 for four words, and the
  // extra word of mode 1 adds step 7.
  out.steps.clear();
  for (std::uint32_t i = 0; i <= middle + 1; ++i) out.steps.push_back(static_cast<std::uint8_t>(2 * i));
  // This branch spends three draws and takes its last word from a newly drawn item; the other
  // spends one. Mode 1 falls back to the other when the item's list 1 is empty.
  if (mode == 1 && !list_of(item, 1).empty()) {
    out.words.push_back(pick(list_of(item, 1), rng.next()));
    const auto* other = sequence(a, pick(choices, rng.next()));
    out.words.push_back(pick(list_of(other, 2), rng.next()));
    out.steps.push_back(static_cast<std::uint8_t>(2 * middle + 3));
  } else {
    out.words.push_back(pick(list_of(item, 2), rng.next()));
  }
  return true;
}

std::pair<std::uint8_t, std::uint8_t> face_pick(world::FaceSlot& group, std::uint8_t sex, core::rng::GameRng& rng) {
  auto& bits = group.used[sex & 1];
  // The bitmap's own size gives the columns and rows of the faces.
  const std::int64_t c = bits.w;
  const std::int64_t r = bits.h;
  std::int64_t column = rem(rng.next(), c);
  std::int64_t row = rem(rng.next(), r);
  const std::int64_t cells = c * r;
  const std::size_t clear_bytes = std::min<std::size_t>(static_cast<std::size_t>(cells / 8), bits.data.size());
  // A bitmap whose clearing frees no face would walk for ever: stop once the
  // walk has gone round twice after the first clearing.
  const std::int64_t give_up = 3 * cells + 1;
  // A bitmap with no columns or rows does not enter the loop, and the result is (0, 0).
  for (std::int64_t tries = 1; column >= 0 && column < c && row >= 0 && row < r; ) {
    const std::size_t at = static_cast<std::size_t>(row * c + column);
    if (at / 8 >= bits.data.size()) break;
    // Cells run from the high bit down: cell 10 is mask 0x20 of byte 1.
    const auto mask = static_cast<std::uint8_t>(0x80 >> (at % 8));
    if ((bits.data[at / 8] & mask) == 0) {
      bits.data[at / 8] |= mask;
      break;
    }
    if (++column >= c) {
      column = 0;
      if (++row >= r) row = 0;
    }
    // A full round without a free face wipes the marks, and the walk goes on from where it stands,
    // so faces can be handed out again.
    if (++tries > cells) std::fill_n(bits.data.begin(), clear_bytes, std::uint8_t{0});
    if (tries > give_up) break;
  }
  return {byte(column), byte(row)};
}

std::uint32_t body_draw(const world::assets::AssetViews& body_tables, std::uint8_t group, std::uint8_t sex,
                        core::rng::GameRng& rng) {
  std::span<const std::uint32_t> list;
  if (group < body_tables.face_lists.size())
    list = sex & 1 ? body_tables.face_lists[group].second : body_tables.face_lists[group].first;
  const std::uint32_t type = pick(list, rng.next()) & 63;
  const auto& variants = body_tables.assets.face_variants;
  const std::array<std::int32_t, 4> ranges = type < variants.size() ? variants[type] : std::array<std::int32_t, 4>{};
  std::array<std::uint32_t, 4> v{};
  // All four draws are made even where a range is 0, which keeps the later draws in step.
  for (std::size_t i = 0; i < 4; ++i) v[i] = static_cast<std::uint32_t>(rem(rng.next(), ranges[i]));
  // Shifts bind before the masks. Type 5 with variants 1, 2, 1, 3 packs to 5 + 64 + 512 + 2048 +
  // 12288 = 14917.
  return type | (v[0] << 6 & 0xC0) | (v[1] << 8 & 0x700) | (v[2] << 11 & 0x800) | (v[3] << 12 & 0x7000);
}

void actor_init(ActorInit& out, const OwnerSettings& s, std::span<world::FaceSlot> faces,
                const world::assets::AssetViews& body_tables, std::uint32_t head_flags, std::uint32_t& counter,
                core::rng::GameRng& rng) {
  out.tick_counter = byte(rng.next());
  out.body = 0;
  out.face = out.face_part = 0;
  std::array<std::uint32_t, 8> d{};  // d2 to d9
  for (auto& x : d) x = rng.next();
  std::array<std::uint32_t, 4> fear_draw{};
  for (std::size_t i = 0; i < 4; ++i) {
    out.hostility[i] = byte(s[0] + rem(d[2 * i], s[1]));
    fear_draw[i] = d[2 * i + 1];
  }
  for (std::size_t i = 0; i < 4; ++i) {
    // With settings 10, 20, 5, 10, 50 and draws 47 and 33, hostility is 10 + 7 = 17 and fear 5 + 3
    // + 17 = 25. Attitude is then 17 + 50 + 20 - 25 = 62, or 42 when the slot's head flag is set.
    const std::int64_t f = s[2] + rem(fear_draw[i], s[3]) + out.hostility[i];
    out.fear[i] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(f, 0, 255));
    const std::int64_t a = head_flags >> (8 * i) & 1 ? 0 : 20;
    out.attitude[i] = byte(std::int64_t{out.hostility[i]} + (s[4] & 0xFF) + a - out.fear[i]);
  }
  out.game_id = counter++;
  const std::uint8_t sex = rng.next() % 2 == 0 ? 1 : 0;
  // Repeats in the table weight the groups: 2 and 4 fill three of the 29 places, 1 fills one.
  const std::uint8_t g = FACE_GROUPS[rng.next() % FACE_GROUPS.size()];
  out.flags = static_cast<std::uint8_t>(2 * g + sex);
  // A group without a slot skips the two face draws and keeps face 0, 0.
  if (g < faces.size()) std::tie(out.face, out.face_part) = face_pick(faces[g], sex, rng);
  out.body = body_draw(body_tables, g, sex, rng);
}

void business_setup(BusinessSetup& out, std::int32_t kind, std::uint32_t middle, std::uint8_t mode,
                    bool without_owner, std::int32_t price_base, const world::assets::AssetViews& views,
                    std::uint32_t head_flags, Look& look, world::assets::PersonKit& kit, core::rng::GameRng& rng) {
  look_generate(views, look, 3, kind, middle, mode, rng);
  if (!without_owner) {
    const OwnerSettings settings = {kit.consts_d[0], kit.consts_d[1], kit.consts_d[2], kit.consts_d[3], kit.const_e};
    actor_init(out.actor, settings, kit.face_slots, views, head_flags, kit.next_id, rng);
    out.owner = true;
  }
  // Both draws are made with or without an owner. A first draw of 35 gives a share of 45, so a
  // base of 5000 is priced at 2250; the product is taken in 64 bits.
  const std::uint32_t e1 = rng.next();
  const std::uint32_t e2 = rng.next();
  out.share = static_cast<std::uint8_t>(e1 % 81 + 10);
  out.second = static_cast<std::uint8_t>(e2 % 41 + 80);
  out.price = static_cast<std::int32_t>(std::int64_t{price_base} * out.share / 100);
}

}  // namespace sim::economy::new_business
