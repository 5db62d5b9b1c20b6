/*
 * Makes new people from one random generator, so the order and number of draws decide the result.
 * A civilian takes actor, variant, body, home and work in turn, then four rounds of attitudes; a
 * gang member starts as a civilian and draws a second body and its own values on top. Places come
 * from repeated tries on the map, either through its queries or through its table, and the table
 * path must use up exactly the draws the queries would. PersonWorld::make checks ranges and lists
 * first, because the routines divide by them.
 */
#include "sim/people/person/init.hpp"

#include <algorithm>
#include <array>
#include <tuple>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/rng.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::people::person {

namespace {

// A placing draws one entry for its whole run of tries. A higher entry is harder to beat: a tile
// of land value 100 can win at once under 90 but not under 110.
constexpr std::array<std::uint32_t, 10> THRESHOLDS = {10, 160, 160, 130, 110, 90, 70, 50, 30, 20};
constexpr std::uint32_t TRIES = 100000;
constexpr std::uint32_t HEAD_FLAGS = 0x01010101;

// The two narrowings differ outside a byte: 300 becomes 44 here and 255 in clamp_byte, and -5
// becomes 251 here and 0 there.
std::uint8_t low_byte(std::int64_t v) { return static_cast<std::uint8_t>(v & 0xFF); }
std::uint8_t clamp_byte(std::int64_t v) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)); }

// draw mod range, as the played game's signed remainder.
std::int64_t rem(std::uint32_t draw, std::int32_t range) { return std::int64_t{draw} % range; }


}  // namespace

std::expected<PersonWorld, std::string> PersonWorld::make(Parts p, bool second_lists) {
  if (!p.draws || !p.places || !p.territory || !p.counter) return std::unexpected("person world: a part is missing");
  if (p.rolls[1] == 0) return std::unexpected("person world: the hostility range (constant 38) is 0");
  if (p.rolls[3] == 0) return std::unexpected("person world: the fear range (constant 12) is 0");
  // Body values are masked with 63 before they index the lists, so 64 kinds must resolve; a list
  // may not be empty because its size is a divisor.
  for (std::size_t kind = 0; kind < 64; ++kind) {
    if (kind >= p.anims.index.size() || p.anims.index[kind] >= p.anims.lists.size())
      return std::unexpected(base::cat("person world: body kind ", kind, " has no animation lists"));
    const auto& l = p.anims.lists[p.anims.index[kind]];
    if (l.a.empty()) return std::unexpected(base::cat("person world: animation list A of body kind ", kind, " is empty"));
    if (second_lists && l.b.empty())
      return std::unexpected(base::cat("person world: animation list B of body kind ", kind, " is empty"));
  }
  return PersonWorld(p, second_lists);
}

namespace {

bool fits(bool any_kind, std::uint8_t kind, std::uint16_t k) { return any_kind ? k >= 2 && k <= 11 : k == kind; }

// The generator's step and the value of the draw that leaves a state
// (GameRng::next without its trace), and the state n draws on, one
// multiply and add from the first.
struct Lcg {
  static constexpr std::uint32_t after(std::uint32_t s) { return s * core::rng::MUL + core::rng::ADD; }
  static constexpr std::uint32_t value_of(std::uint32_t s) { return (s >> 16) & 0x7FFF; }
};
// Entry n holds the factor and addend of n generator steps: entry 2 is MUL * MUL and ADD * MUL +
// ADD. Unsigned wraparound keeps this equal to stepping twice.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 3> JUMPS = [] {
  std::array<std::pair<std::uint32_t, std::uint32_t>, 3> j{};
  j[0] = {1, 0};
  for (std::size_t n = 1; n < j.size(); ++n)
    j[n] = {j[n - 1].first * core::rng::MUL, j[n - 1].second * core::rng::MUL + core::rng::ADD};
  return j;
}();
constexpr std::uint32_t jump(std::uint32_t s, std::size_t n) { return s * JUMPS[n].first + JUMPS[n].second; }

// Tries `from` to TRIES of place_random on the map's table, the generator's
// state kept in a register: the same draws as the plain tries.
std::optional<Tile> table_tries(const PlaceMap& map, PlaceTable& t, bool any_kind, std::uint8_t kind,
                                std::uint32_t threshold, std::uint32_t from, std::optional<Tile> last,
                                core::rng::GameRng& rng) {
  using T = PlaceTable;
  // Answers the kind test once per possible byte, so a try costs a lookup.
  std::array<bool, 256> fit{};
  for (std::uint16_t k = 0; k < 256; ++k) fit[k] = fits(any_kind, kind, k);
  std::uint32_t s = rng.state;
  std::uint64_t drawn = 0;
  std::optional<Tile> found;
  for (std::uint32_t i = from; i < TRIES; ++i) {
    // The first 100 tries of a block of 256 hold out for a tile that wins on value; after that the
    // last usable tile will do. One found at try 40 is taken at try 100, one found at try 150 at
    // try 151, and one found at try 255 waits until try 356.
    if (i % 256 >= 100 && last) {
      found = last;
      break;
    }
    // The first draw is the column and the second the row, as in the plain tries; swapping them
    // would change the places.
    const std::uint32_t vx = Lcg::value_of(jump(s, 1)), vy = Lcg::value_of(jump(s, 2));
    s = jump(s, 2);
    drawn += 2;
    const std::uint32_t at = t.row_start(vy) + t.col_of(vx);
    std::uint16_t e = t.entry(at);
    if (!(e & T::KIND_KNOWN)) [[unlikely]]
      e = t.with_kind(at);
    if ((e & T::OFF_MAP) || !fit[e & T::KIND]) continue;
    if (!(e & T::DOOR_KNOWN)) [[unlikely]]
      e = t.with_door(at);
    // The count of draws the door test uses: 0 fails without a draw, 1 fails after one, and a
    // higher count takes two and goes on. Only the state has to move, as the drawn values are not
    // read.
    const auto door = static_cast<std::uint32_t>((e & T::DRAWS) >> T::DRAWS_SHIFT);
    if (door == 0) continue;
    s = Lcg::after(s);
    ++drawn;
    if (door == 1) continue;
    s = Lcg::after(s);
    ++drawn;
    const auto x = static_cast<std::int32_t>(t.col_of(vx)), y = static_cast<std::int32_t>(vy % t.rows());
    const std::uint32_t value = map.land_value(x, y).value_or(0);
    last = Tile{x, y};
    // With threshold 160 a tile of value 200 wins on 200 of 256 remainders. At or below the
    // threshold no draw is taken, but the tile is still kept as the last one.
    if (value > threshold) {
      s = Lcg::after(s);
      ++drawn;
      if (Lcg::value_of(s) % 256 < value) {
        found = last;
        break;
      }
    }
  }
  // The state was held locally, so it is written back on success and failure alike, together with
  // the number of draws.
  rng.state = s;
  rng.drawn += drawn;
  return found;
}

// The tries after which a placing that has found nothing asks for the
// map's table.
constexpr std::uint32_t PLAIN_TRIES = 256;
// The plain tries of earlier placings on the same map after which a placing
// asks for the table from its first try: about what making the table costs.
constexpr std::uint64_t SHARED_PLAIN_TRIES = 4096;

// Counts a placing's plain tries on its map when it ends.
class TryCount {
 public:
  // Keeps a reference to the loop counter, not its value, so the destructor adds the tries made by
  // whichever return ends the placing. The counter must be declared before this object.
  TryCount(const PlaceMap& map, const std::uint32_t& tries) : map_(map), tries_(tries) {}
  ~TryCount() { map_.add_plain_tries(tries_); }
  TryCount(const TryCount&) = delete;
  TryCount& operator=(const TryCount&) = delete;

 private:
  const PlaceMap& map_;
  const std::uint32_t& tries_;
};

std::optional<Tile> place_random_with(const PlaceMap& map, bool any_kind, std::uint8_t kind, core::rng::GameRng& rng,
                                      bool table) {
  auto [w, h] = map.size_in_blocks();
  if (w == 0 || h == 0) return std::nullopt;
  const std::uint64_t cols = world::tiles_across(std::uint64_t{w});
  const std::uint64_t rows = world::tiles_across(std::uint64_t{h});
  // Drawn before the choice between table and plain tries, so both start from the same state.
  const std::uint32_t threshold = THRESHOLDS[rng.next() % 10];
  std::optional<Tile> last;
  // A table made before, or one worth making after the plain tries of the
  // earlier placings on the map, serves from the first try.
  if (table && !core::rng::draw_trace_active()) {
    // An existing table is used at once; a new one is asked for only when earlier placings have
    // made 4096 plain tries. If none is given, the plain loop runs.
    PlaceTable* t = map.made_table();
    if (!t && map.plain_tries() >= SHARED_PLAIN_TRIES) t = map.place_table();
    if (t) return table_tries(map, *t, any_kind, kind, threshold, 0, last, rng);
  }
  std::uint32_t i = 0;
  const TryCount count(map, i);
  for (; i < TRIES; ++i) {
    if (i % 256 >= 100 && last) return last;
    // Hands over the try number, last tile and generator state, so the table carries on at try 256
    // as the loop would have.
    if (i == PLAIN_TRIES && table && !core::rng::draw_trace_active())
      if (PlaceTable* t = map.place_table())
        return table_tries(map, *t, any_kind, kind, threshold, i, last, rng);
    auto x = static_cast<std::int32_t>(rng.next() % cols);
    auto y = static_cast<std::int32_t>(rng.next() % rows);
    auto k = map.tile_kind(x, y);
    if (!k) continue;
    // The door test may draw, so it must come after the kind test and run only for a fitting tile.
    if (!fits(any_kind, kind, *k) || !map.street_door(x, y, rng)) continue;
    std::uint32_t value = map.land_value(x, y).value_or(0);
    last = Tile{x, y};
    if (value > threshold && rng.next() % 256 < value) return last;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Tile> place_random(const PlaceMap& map, bool any_kind, std::uint8_t kind, core::rng::GameRng& rng) {
  return place_random_with(map, any_kind, kind, rng, true);
}

std::optional<Tile> place_random_plain(const PlaceMap& map, bool any_kind, std::uint8_t kind,
                                       core::rng::GameRng& rng) {
  return place_random_with(map, any_kind, kind, rng, false);
}

std::pair<std::uint32_t, std::uint16_t> body_reroll(const PersonWorld& pw, std::uint8_t group, std::uint8_t sex,
                                                     std::uint8_t record_type, core::rng::GameRng& rng) {
  std::uint32_t body = pw.draws().body_draw(group, sex, rng);
  const auto& lists = pw.anims().lists[pw.anims().index[body & 63]];
  std::uint16_t a = lists.a[rng.next() % lists.a.size()];
  // The pick from list A is already drawn and is thrown away here; dropping that draw would shift
  // the ones that follow.
  if (record_type == 0x11 || record_type == 0x12) {
    if (lists.b.empty()) base::fatal("body_reroll: the person world was made without the second animation lists");
    a = lists.b[rng.next() % lists.b.size()];
  }
  // Times 4 leaves the low two bits free for the variant: 5 becomes 20, and variant 3 makes it 23.
  return {body, static_cast<std::uint16_t>(a * 4)};
}

CivilianInit civilian_init(const PersonWorld& pw, std::uint8_t record_type, core::rng::GameRng& rng) {
  CivilianInit c;
  c.actor = pw.draws().actor_init(pw.actor_settings(), HEAD_FLAGS, pw.counter(), rng);
  c.variant = static_cast<std::uint8_t>(rng.next() & 3);
  std::uint8_t look = c.actor.flags;
  auto [body, anim] = body_reroll(pw, static_cast<std::uint8_t>(look >> 1), look & 1, record_type, rng);
  c.body = body;
  c.anim = static_cast<std::uint16_t>(anim + c.variant);
  c.home = place_random(pw.places(), false, 9, rng);
  c.work = place_random(pw.places(), true, 0, rng);
  // Without a work place the area test below uses tile (0, 0), while c.work itself stays empty.
  auto [wx, wy] = c.work.value_or(Tile{0, 0});
  for (std::size_t i = 0; i < 4; ++i) {
    c.hostility4[i] = low_byte(pw.hostility_base() + rem(rng.next(), pw.hostility_range()));
    // Fear builds on the hostility byte after it has wrapped, so hostility must be set first.
    c.fear4[i] = clamp_byte(pw.fear_base() + rem(rng.next(), pw.fear_range()) + c.hostility4[i]);
    int area = pw.territory().in_area(i, static_cast<std::int16_t>(wx), static_cast<std::int16_t>(wy)) ? 0 : 20;
    // Hostility 50 and fear 70 give 160 when the work tile is in area i and 180 when it is not.
    c.attitude4[i] = low_byte(std::int64_t{c.hostility4[i]} - c.fear4[i] + area + 180);
  }
  return c;
}

HoodBaseInit hoodbase_init(const PersonWorld& pw, std::uint8_t record_type, const std::array<std::int32_t, 6>& p,
                           std::uint32_t count, bool raise, std::uint8_t min_value, core::rng::GameRng& rng) {
  // Checked before the first draw, since the range parameters and the count are divisors below.
  for (std::size_t i : {1, 3, 5})
    if (p[i] == 0) base::fatal(base::cat("hoodbase_init: parameter P", i, " is 0"));
  if (count == 0) base::fatal("hoodbase_init: the count N is 0");
  HoodBaseInit h;
  h.civilian = civilian_init(pw, record_type, rng);
  std::uint8_t sex = rng.next() % 10 == 0 ? 1 : 0;
  std::uint8_t look = h.civilian.actor.flags;
  auto group = static_cast<std::uint8_t>(look >> 1);
  // The body is drawn again for the new sex within the same look group; the civilian part keeps
  // its own body and look.
  std::tie(h.body, h.anim) = body_reroll(pw, group, sex, record_type, rng);
  h.look = static_cast<std::uint8_t>((look & 0xFE) | sex);
  for (std::size_t k = 0; k < 4; ++k) {
    h.skills[k] = low_byte(p[0] + rem(rng.next(), p[1]));
    // The minimum is compared with the wrapped byte, so a sum of 260 counts as 4 and is raised to
    // a minimum of 10.
    if (raise && h.skills[k] < min_value) h.skills[k] = min_value;
    h.values[k] = clamp_byte(p[2] + rem(rng.next(), p[3]));
  }
  std::tie(h.face, h.face_part) = pw.draws().face_pick(group, sex, rng);
  h.pick = static_cast<std::uint8_t>(rng.next() % count);
  h.extra = low_byte(p[4] + rem(rng.next(), p[5]));
  h.last = low_byte(rng.next());
  return h;
}

}  // namespace sim::people::person
