/*
 * Supplies fixed, made-up inputs for laying out a city's lots and runs the layout on them. The
 * tables come from plain arithmetic, so they are the same on each call and only seed and size vary
 * a run. run_lots() ties them together: blocks first, then the street layer built from the bed,
 * then the economy step over both.
 */
#include "synth/lot_bed.hpp"

#include <algorithm>
#include <array>


namespace synth::lot_bed {

namespace {

// Class c owns the look records from c * PER_CLASS on: class 13 starts at 2600 of 2800.
constexpr std::uint32_t CLASSES = 14, PER_CLASS = 200, SEQUENCES = 8;

formats::tables::economics::Business row(std::int32_t need, std::int32_t need_alt, std::uint8_t low,
                                         std::uint8_t high, std::uint8_t rank, std::uint8_t group) {
  formats::tables::economics::Business b;
  b.t3 = need;
  b.t5 = need_alt;
  b.t8 = low;
  b.t9 = high;
  b.t17 = rank;
  b.group = group;
  return b;
}

// Marks the business rows that economics() gives rank 3; all lie below 112, within the first
// group.
bool three_cell(std::size_t k) {
  static constexpr std::array<std::size_t, 14> ROWS = {4, 5, 15, 19, 26, 48, 71, 73, 79, 95, 96, 102, 103, 110};
  return std::find(ROWS.begin(), ROWS.end(), k) != ROWS.end();
}

}  // namespace

sim::world::assets::GameAssets assets() {
  sim::world::assets::GameAssets a;
  for (std::uint32_t c = 0; c < CLASSES; ++c) a.look_starts.push_back(c * PER_CLASS);
  a.look_records.resize(CLASSES * PER_CLASS);
  for (std::size_t i = 0; i < a.look_records.size(); ++i) {
    auto& r = a.look_records[i];
    r.first = static_cast<std::uint16_t>(1000 + i);
    // Every fifth record has no choices. The others hold two numbers below SEQUENCES, so they stay
    // valid indexes into look_sequences: record 7 gets 7 and 2.
    if (i % 5 != 0) r.choices = {static_cast<std::uint8_t>(i % SEQUENCES), static_cast<std::uint8_t>((i / 3) % SEQUENCES)};
  }
  a.look_sequences.resize(SEQUENCES);
  for (std::uint32_t s = 0; s < SEQUENCES; ++s) {
    auto& q = a.look_sequences[s];
    q.lists[0] = {static_cast<std::uint16_t>(10 + s), static_cast<std::uint16_t>(20 + s), 30};
    // Odd sequences leave this list empty, so both cases occur.
    if (s % 2 == 0) q.lists[1] = {static_cast<std::uint16_t>(40 + s), 50};
    q.lists[2] = {static_cast<std::uint16_t>(60 + s)};
  }
  a.values_a = {0, 1, 2, 3};
  a.values_b = {0, 4, 5};
  return a;
}

formats::tables::economics::Economics economics() {
  formats::tables::economics::Economics e;
  // The business range: rooms of 200 to 260 businesses, bands of a hundred
  // and forty values starting round the table.
  for (std::size_t k = 0; k < 112; ++k) {
    std::uint8_t rank = three_cell(k) ? 3 : (k == 20 || k == 68 || k == 31 || k == 67) ? 8 : 1;
    // Low runs from 0 to 119. Row 5 gets 185 % 120 = 65 and high 205; row 107 gets 119, whose 259
    // is capped at 255, as it would wrap to 3 in a byte.
    const auto low = static_cast<std::uint8_t>((k * 37) % 120);
    e.businesses.push_back(row(static_cast<std::int32_t>(64 * (200 + k % 61)), 0, low,
                               static_cast<std::uint8_t>(std::min<std::size_t>(low + 140u, 255u)), rank, 0));
  }
  // Industry: some with room, some only through need_alt.
  for (std::size_t k = 112; k <= 150; ++k)
    e.businesses.push_back(k % 3 == 0 ? row(0, 64 * 30, 0, 255, 8, 1) : row(64 * 20, 0, 0, 255, 8, 1));
  e.businesses.push_back(row(64, 0, 0, 255, 1, 2));          // 151
  e.businesses.push_back(row(640, 0, 0, 255, 1, 4));         // 152: class-6 row
  e.businesses.push_back(row(640, 0, 0, 255, 1, 3));         // 153: small lots
  for (int i = 0; i < 3; ++i) e.businesses.push_back(row(640, 0, 0, 255, 1, 5));  // 154..156: shops
  for (int i = 0; i < 16; ++i) e.businesses.push_back(row(64 * 40, 0, 0, 255, 1, 6));  // 157..172: municipal
  e.businesses.push_back(row(6400, 0, 0, 255, 1, 7));        // 173: houses
  // Each entry is first row, group number and row count. They must follow the pushes above: 112 +
  // 39 = 151, and so on to 173 + 1 = 174, the total. Adding a row shifts every later start.
  e.groups = {{0, 0, 112}, {112, 1, 39}, {151, 2, 1}, {152, 4, 1}, {153, 3, 1}, {154, 5, 3}, {157, 6, 16}, {173, 7, 1}};
  e.total = static_cast<std::int32_t>(e.businesses.size());
  return e;
}

lots::OwnerInitArgs owner_args() {
  lots::OwnerInitArgs a;
  a.settings = {20, 30, 10, 20, 50};
  return a;
}

std::vector<sim::world::FaceSlot> faces() {
  std::vector<sim::world::FaceSlot> out(14);
  for (auto& f : out)
    for (auto& b : f.used) {
      b.w = 4;
      b.h = 4;
      b.data.assign(2, 0);
    }
  return out;
}

// The qualified name is needed because plain `assets` means the member here. The views come from
// that member, so it must be declared before `views` to be initialised first.
Bed::Bed() : assets(lot_bed::assets()), views(assets.views()) {}

lots::StreetTiles tiles(const Bed& bed, std::int32_t width, std::int32_t height) {
  return lots::with_owner_init(lots::with_economics(lots::StreetTiles::create(bed.views, width, height), economics()),
                               owner_args(), faces());
}

// One generator, seeded here, runs through both planning steps, so an extra draw in the first
// changes the second's result for the same seed. An error from either step is passed on and the
// partial run dropped.
std::expected<LotRun, sim::city_gen::new_city::build::BuildError> run_lots(std::uint32_t seed, std::int32_t width,
                                                                             std::int32_t height) {
  // The bed lives on the heap, so its address stays the same when the run is moved to the caller.
  LotRun run{std::make_unique<Bed>(), {}, plan::GameRng{seed}, {}};
  auto p = plan::create_blocks(width, height, run.rng);
  if (!p) return std::unexpected(p.error());
  run.plan = std::move(*p);
  run.layer = tiles(*run.bed, width, height);
  if (auto r = plan::economy_new(run.plan, run.rng, run.layer); !r) return std::unexpected(r.error());
  return run;
}

}  // namespace synth::lot_bed
