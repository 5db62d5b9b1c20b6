/*
 * Builds chunks from the parsed values and lays them out like the loaded file. chunks joins the
 * steps: write_layout picks the layout, all_chunks builds in a fixed order, and in_raw_order
 * rearranges the result. The builders use ids 0 and 2 throughout; the Fan ids appear only when a
 * chunk is placed. From the loaded raw chunks only ids, order and words are used, not their bytes,
 * so edits to the parsed values reach the file.
 */
#include "formats/save/write_chunks/all_chunks.hpp"

#include <algorithm>


namespace formats::save::write_chunks {

ChunkBytes game_chunks(const formats::save::game::GameState& g, const Layout& layout) {
  // The game's own record format replaces whatever format the caller's layout carries.
  const Layout l = layout.with(format_for(g.save_layout));
  ChunkBytes out;
  out.emplace_back(24, version(g.version));
  out.emplace_back(25, settings(g.settings));
  out.emplace_back(0, chunk0(g.chunk0, l));
  out.emplace_back(3, block_maps(g.block_maps, l));
  out.emplace_back(11, chunk11(g.chunk11));
  out.emplace_back(13, street_names(g.street_names));
  out.emplace_back(16, chunk16(g.chunk16));
  out.emplace_back(19, misc::write_chunk19(g.chunk19, l));
  out.emplace_back(20, misc::write_chunk20(g.chunk20.entries));
  out.emplace_back(21, misc::write_chunk21(g.chunk21));
  out.emplace_back(23, chunk23(g.chunk23));
  out.emplace_back(18, last_week_report(g.report, l));
  out.emplace_back(1, economy(g.economy, l));
  out.emplace_back(2, city(g.city, l));
  return out;
}

ChunkBytes all_chunks(const Save& s, const Layout& layout) {
  const Layout l = layout.with(format_for(s.game.save_layout));
  ChunkBytes out = game_chunks(s.game, l);
  out.emplace_back(4, names_used(s.names_used));
  for (auto& c : object_chunks(s.objects, l)) out.push_back(std::move(c));
  W w(l);
  // The report entries supply the kinds and chunk 20 the markers, both of which are stored in
  // chunk 12 but not held in s.refs.
  refs_w::R::all(w, s.refs, s.game.report.entries, s.game.chunk20.markers);
  out.emplace_back(12, std::move(w.bytes));
  return out;
}

namespace {
// Clearing the low two bits matches four ids in a row, which works as long as FAN_GANG_CHUNK is a
// multiple of 4.
bool is_gang_chunk(std::uint8_t id) { return (id & ~3u) == objects::chunks::FAN_GANG_CHUNK; }

std::uint8_t stored_id(std::uint8_t id, bool fan) {
  if (fan && id == 0) return 0x80;
  if (fan && id == 2) return 0x82;
  return id;
}
}  // namespace

std::vector<chunks::Chunk> in_raw_order(const std::vector<chunks::Chunk>& raw, ChunkBytes built, bool fan) {
  std::vector<chunks::Chunk> out;
  out.reserve(built.size());
  std::vector<bool> taken(built.size(), false);
  // The bytes are moved out of built, so an index may be taken only once; the id stays readable
  // for the sorts.
  auto take = [&](std::size_t i, std::uint32_t word) {
    taken[i] = true;
    out.push_back(chunks::Chunk{stored_id(built[i].first, fan), word, std::move(built[i].second)});
  };
  for (const auto& loaded : raw) {
    // Each loaded chunk claims at most one built chunk. A loaded id with no built chunk left for
    // it adds nothing.
    for (std::size_t i = 0; i < built.size(); ++i)
      if (!taken[i] && built[i].first == loaded.id) {
        take(i, loaded.word);
        break;
      }
    // Gang chunks placed here are marked as taken, so their own entries later in raw do not place
    // them again.
    if (loaded.id == 9) {
      std::vector<std::size_t> gangs;
      for (std::size_t i = 0; i < built.size(); ++i)
        if (!taken[i] && is_gang_chunk(built[i].first)) gangs.push_back(i);
      std::stable_sort(gangs.begin(), gangs.end(),
                       [&](std::size_t a, std::size_t b) { return built[a].first < built[b].first; });
      for (auto i : gangs) take(i, loaded.word);
    }
  }
  // Chunks the loaded file did not have are kept, in id order.
  std::vector<std::size_t> rest;
  for (std::size_t i = 0; i < built.size(); ++i)
    if (!taken[i]) rest.push_back(i);
  std::stable_sort(rest.begin(), rest.end(),
                   [&](std::size_t a, std::size_t b) { return built[a].first < built[b].first; });
  for (auto i : rest) take(i, 0);
  return out;
}

bool fan_layout(const Save& s) {
  const auto& c = s.game.city;
  return c.width > city::STANDARD_WIDTH || c.height > city::STANDARD_HEIGHT || s.gang_count() != 4;
}

Layout write_layout(const Save& s) {
  return Layout::of(s.gang_count(), fan_layout(s), format_for(s.game.save_layout));
}

std::vector<chunks::Chunk> chunks(const Save& s) {
  const Layout layout = write_layout(s);
  return in_raw_order(s.raw, all_chunks(s, layout), layout.wide);
}

std::vector<chunks::Chunk> chunks_owned(Save s) { return chunks(s); }

}  // namespace formats::save::write_chunks
