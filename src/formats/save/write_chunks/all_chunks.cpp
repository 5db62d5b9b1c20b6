#include "formats/save/write_chunks/all_chunks.hpp"

#include <algorithm>

#include "formats/save/layout.hpp"

namespace formats::save::write_chunks {

ChunkBytes game_chunks(const formats::save::game::GameState& g) {
  ChunkBytes out;
  out.emplace_back(24, version(g.version));
  out.emplace_back(25, settings(g.settings));
  out.emplace_back(0, chunk0(g.chunk0));
  out.emplace_back(3, block_maps(g.block_maps));
  out.emplace_back(11, chunk11(g.chunk11));
  out.emplace_back(13, street_names(g.street_names));
  out.emplace_back(16, chunk16(g.chunk16));
  out.emplace_back(19, misc::write_chunk19(g.chunk19));
  out.emplace_back(20, misc::write_chunk20(g.chunk20.entries));
  out.emplace_back(21, misc::write_chunk21(g.chunk21));
  out.emplace_back(23, chunk23(g.chunk23));
  out.emplace_back(18, last_week_report(g.report, g.save_layout));
  out.emplace_back(1, economy(g.economy));
  out.emplace_back(2, city(g.city));
  return out;
}

ChunkBytes all_chunks(const Save& s) {
  ChunkBytes out = game_chunks(s.game);
  out.emplace_back(4, names_used(s.names_used));
  for (auto& c : object_chunks(s.objects, s.game.save_layout)) out.push_back(std::move(c));
  W w(objects::format_for(s.game.save_layout));
  objects::with_format(w.format,
                       [&] { refs_w::R::all(w, s.refs, s.game.report.entries, s.game.chunk20.markers); });
  out.emplace_back(12, std::move(w.bytes));
  return out;
}

namespace {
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
  auto take = [&](std::size_t i, std::uint32_t word) {
    taken[i] = true;
    out.push_back(chunks::Chunk{stored_id(built[i].first, fan), word, std::move(built[i].second)});
  };
  for (const auto& loaded : raw) {
    for (std::size_t i = 0; i < built.size(); ++i)
      if (!taken[i] && built[i].first == loaded.id) {
        take(i, loaded.word);
        break;
      }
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

std::vector<chunks::Chunk> chunks(const Save& s) {
  bool fan = fan_layout(s);
  auto built = with_gangs(s.gang_count(), [&] {
    WideGuard wide(fan);
    return all_chunks(s);
  });
  return in_raw_order(s.raw, std::move(built), fan);
}

std::vector<chunks::Chunk> chunks_owned(Save s) { return chunks(s); }

}  // namespace formats::save::write_chunks
