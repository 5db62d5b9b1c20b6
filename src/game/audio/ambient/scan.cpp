/*
 * Turns the world around the listener into the list of voices that should play now. scan picks a
 * mode from the listener's movement, updates or rebuilds the source list to match, evaluates each
 * source through the rules and hands the sorted list to start_top. plan_scan does the same for
 * tiles and queued requests only, without modes. PLAYING is this code's belief about a voice, so
 * refresh_playing must check it against the caller's map before the rules run, since they treat
 * playing and idle records differently. Everything remembered between calls is in Scan.
 */
#include "game/audio/ambient/scan.hpp"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <unordered_map>

#include "game/audio/ambient/rules.hpp"
#include "game/shell/crt.hpp"

namespace game::audio::ambient {

// Undoes the view projection for the centre of the view. Unflipped, with x 2000, y 0, w 640 and h
// 480, c is 1160 and hh 240, so fx is 872 and fy 1448, which is tile (9, 15).
Tile listener_tile(const audio::Ear& e) {
  const std::int32_t c = (e.x + (e.w >> 1)) / 2, d = (e.x - (e.w >> 1)) / 2, hh = e.h >> 1;
  std::int32_t fx, fy;
  if (e.flipped) {
    fx = d + hh + 144 - e.y;
    fy = d - hh - 144 + e.y;
  } else {
    fx = c - hh - 48 - e.y;
    fy = c + hh + 48 + e.y;
  }
  return {fx / 96, fy / 96};
}

Mode street_mode(Scan& s, Tile t) {
  Mode m;
  if (!s.last_tile) {
    m = Mode::Full;
  } else if (t == *s.last_tile && !s.dirty) {
    // Standing still costs little: settle goes 0, 3, up to 21 over seven Idle scans, and the
    // eighth is Settled, which collects the sources afresh and resets the count.
    if (s.settle <= 19) {
      m = Mode::Idle;
      s.settle += 3;
    } else {
      m = Mode::Settled;
    }
  } else if (std::abs(t.x - s.last_tile->x) > 20 || std::abs(t.y - s.last_tile->y) > 20) {
    m = Mode::Full;
  } else if (std::abs(t.x - s.rebuild_tile.x) > 2 || std::abs(t.y - s.rebuild_tile.y) > 2 || s.dirty) {
    m = Mode::Rebuild;
    s.dirty = false;
  } else {
    m = Mode::Shift;
  }
  s.last_tile = t;
  if (m == Mode::Full || m == Mode::Rebuild || m == Mode::Settled) {
    s.settle = 0;
    s.rebuild_tile = t;
  }
  return m;
}

namespace {

void draw_rnd(Scan& s, std::uint64_t now_ms, shell::crt::State& streams) {
  // Calls within the same 100 ms keep the number, so periodic samples and random pairs do not
  // change with the frame rate.
  if (s.next_draw_ms && *s.next_draw_ms >= now_ms) return;
  s.next_draw_ms = now_ms + 100;
  s.rnd = shell::crt::main_draw(streams);
}

// Keeps PLAYING only on records whose voice the map tracks and still plays.
void refresh_playing(Scan& s, const Playing& playing, const IsPlaying& is_playing, bool clear_all) {
  for (auto& [key, r] : s.sources) {
    if (!(r.flags & PLAYING)) continue;
    bool keep = false;
    if (!clear_all && !playing.empty()) {
      auto it = playing.find(key);
      keep = it != playing.end() && is_playing(it->second.second);
    }
    if (!keep) r.flags &= static_cast<std::uint8_t>(~PLAYING);
  }
}

// The window's tiles that sound, rows then columns; with `old`, those
// outside the window around it only.
std::vector<Key> collect_tiles(const sim::world::World& w, Tile t, const std::optional<Tile>& old) {
  std::vector<Key> out;
  const auto& c = w.game.city;
  const std::int64_t rows = 5 * std::int64_t{c.height}, cols = 5 * std::int64_t{c.width};
  for (std::int64_t y = std::max<std::int64_t>(0, t.y - 10); y < std::min<std::int64_t>(rows, t.y + 10); ++y)
    for (std::int64_t x = std::max<std::int64_t>(0, t.x - 10); x < std::min<std::int64_t>(cols, t.x + 10); ++x) {
      const auto xi = static_cast<std::int32_t>(x), yi = static_cast<std::int32_t>(y);
      if (old && in_window(old->x, old->y, xi, yi)) continue;
      if (map_object_count(w, xi, yi)) out.push_back(TileKey{xi, yi});
    }
  return out;
}

std::vector<Key> collect_objects(const sim::world::World& w, Tile t, const std::optional<Tile>& old) {
  std::vector<std::tuple<std::int32_t, std::int32_t, ObjId, std::uint8_t>> found;
  const auto all = w.objects.all();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto id = static_cast<ObjId>(i);
    if (w.is_dead(id)) continue;
    const auto* e = all[i].data.entity();
    if (!e) continue;
    const std::int32_t x = e->pos.x, y = e->pos.y;
    if (x < 0 || y < 0 || !in_window(t.x, t.y, x, y)) continue;
    if (old && in_window(old->x, old->y, x, y)) continue;
    const std::uint32_t k = parts_on(all[i]);
    for (std::uint32_t p = 0; p < k; ++p) found.emplace_back(y, x, id, static_cast<std::uint8_t>(p));
  }
  // Orders by row, column, id and part. evaluate sorts stably, so this order decides between
  // sources of equal priority and level.
  std::sort(found.begin(), found.end());
  std::vector<Key> out;
  out.reserve(found.size());
  for (const auto& [y, x, id, part] : found) out.push_back(ObjectKey{part, id});
  return out;
}

// Evaluates a queued request's source.
void event_rule(const EventKey& k, Rec& r, Scan& s, const std::unordered_map<std::uint64_t, std::size_t>& index,
                Bank bank, const audio::Ear& ear, std::uint64_t now_ms) {
  auto it = index.find(k.seq);
  if (it == index.end()) return;
  Queued& q = s.queued[it->second];
  const auto p = audio::positional(q.x, q.y, ear, q.volume, q.radius, q.full_radius);
  std::uint8_t pri = SILENT;
  if (p.audible) {
    r.distance = p.distance;
    r.volume = p.volume;
    r.pan = p.pan;
    r.doppler = q.sample < bank.size() ? entry(bank[q.sample]).doppler : 0;
    pri = q.priority;
  }
  r.priority = pri;
  // A request lives through one voice: seen playing, it is marked started, and once started but no
  // longer playing it is done. One that is audible but got no voice is not started, so it is
  // offered again. One inaudible before it starts is done at once.
  if (r.flags & PLAYING) {
    q.started = true;
    // A request of 500 ms queued at 1000 is silenced by the first scan at 1500 or later. Clearing
    // PLAYING lets the next scan mark it done.
    if (q.timed && now_ms >= q.until_ms) {
      r.priority = SILENT;
      r.flags &= static_cast<std::uint8_t>(~(PLAYING | LOOPING));
    }
  } else if (pri == SILENT || q.started) {
    q.done = true;
    r.priority = SILENT;
  } else {
    r.sample = q.sample;
    r.flags |= CANDIDATE;
    if (q.looping) r.flags |= LOOPING;
  }
}

void evaluate(const sim::world::World* w, Scan& s, Bank bank, const audio::Ear& ear, std::uint64_t now_ms) {
  std::unordered_map<std::uint64_t, std::size_t> index;
  // Positions stay valid through the loop because the rules change queued entries in place and do
  // not add or remove them.
  for (std::size_t i = 0; i < s.queued.size(); ++i) index.emplace(s.queued[i].seq, i);
  for (auto& [key, r] : s.sources) {
    if (auto* t = std::get_if<TileKey>(&key))
      tile_rule(*w, t->x, t->y, r, bank, s.rnd, ear);
    else if (auto* o = std::get_if<ObjectKey>(&key))
      object_rule(*w, *o, r, s, bank, ear);
    else
      event_rule(std::get<EventKey>(key), r, s, index, bank, ear, now_ms);
  }
  // start_top hands out voices from the front, so the most important come first, the louder first
  // among equals, and SILENT, being 255, last.
  std::stable_sort(s.sources.begin(), s.sources.end(), [](const auto& a, const auto& b) {
    if (a.second.priority != b.second.priority) return a.second.priority < b.second.priority;
    return a.second.volume > b.second.volume;
  });
}

void drop_done(Scan& s) {
  std::erase_if(s.queued, [](const Queued& q) { return q.done; });
}

// The new source list: the keys in order, each with the Rec `kept` gives.
template <class Keep>
void rebuild(Scan& s, const std::vector<Key>& keys, Keep kept) {
  std::unordered_map<Key, Rec, KeyHash> old;
  for (auto& [k, r] : s.sources)
    if (kept(k)) old.emplace(k, r);
  std::vector<std::pair<Key, Rec>> fresh;
  fresh.reserve(keys.size());
  for (const Key& k : keys) {
    // A kept record brings its PLAYING flag along, so a source that already sounds is not started
    // a second time.
    auto it = old.find(k);
    fresh.emplace_back(k, it == old.end() ? Rec{} : it->second);
  }
  s.sources = std::move(fresh);
}

void add_events(const Scan& s, std::vector<Key>& keys) {
  for (const Queued& q : s.queued) keys.push_back(EventKey{q.seq});
}

}  // namespace

std::vector<Voice> scan(const sim::world::World& w, const audio::Ear& ear, Bank bank, std::uint32_t voices, Scan& s,
                        std::uint64_t now_ms, const Playing& playing, const IsPlaying& is_playing) {
  draw_rnd(s, now_ms, *w.crt_streams);
  const Tile t = listener_tile(ear);
  // Copied before street_mode overwrites last_tile; the Shift branch needs the old window to find
  // the newly uncovered strip.
  const std::optional<Tile> previous = s.last_tile;
  const Mode m = street_mode(s, t);
  if (!s.sources.empty()) refresh_playing(s, playing, is_playing, m == Mode::Full);
  // Must come before evaluate, because object_rule looks the object up by id.
  std::erase_if(s.sources, [&](const auto& src) {
    auto* o = std::get_if<ObjectKey>(&src.first);
    return o && (o->id >= w.objects.size() || w.is_dead(o->id));
  });
  if (m == Mode::Shift) {
    std::erase_if(s.sources, [&](const auto& src) {
      auto* k = std::get_if<TileKey>(&src.first);
      return k && !in_window(t.x, t.y, k->x, k->y);
    });
    // An object may have walked into the new strip while already listed, and a second entry would
    // give it two records.
    std::unordered_set<Key, KeyHash> present;
    for (const auto& src : s.sources) present.insert(src.first);
    std::vector<Key> added = collect_tiles(w, t, previous);
    const std::vector<Key> objects = collect_objects(w, t, previous);
    added.insert(added.end(), objects.begin(), objects.end());
    for (const Key& k : added)
      if (!present.contains(k)) s.sources.emplace_back(k, Rec{});
  } else if (m != Mode::Idle) {
    drop_done(s);
    std::vector<Key> keys = collect_tiles(w, t, std::nullopt);
    const std::vector<Key> objects = collect_objects(w, t, std::nullopt);
    keys.insert(keys.end(), objects.begin(), objects.end());
    add_events(s, keys);
    const bool full = m == Mode::Full;
    // Only sources that won a voice in the last scan keep their record. The others start from zero
    // and lose LATCH and their previous distance.
    rebuild(s, keys, [&](const Key& k) { return !full && s.selected.contains(k); });
  }
  evaluate(&w, s, bank, ear, now_ms);
  return start_top(s, bank, voices);
}

std::vector<Voice> plan_scan(const sim::world::World& w, const audio::Ear& ear, Bank bank, std::uint32_t voices,
                             Scan& s, std::uint64_t now_ms, const Playing& playing, const IsPlaying& is_playing) {
  draw_rnd(s, now_ms, *w.crt_streams);
  const Tile t = listener_tile(ear);
  s.last_tile = t;
  drop_done(s);
  std::vector<Key> keys = collect_tiles(w, t, std::nullopt);
  add_events(s, keys);
  // Every record whose key is still wanted survives here, selected or not, while object sources
  // vanish because their keys are not collected.
  rebuild(s, keys, [](const Key&) { return true; });
  refresh_playing(s, playing, is_playing, false);
  evaluate(&w, s, bank, ear, now_ms);
  return start_top(s, bank, voices);
}

std::vector<Voice> start_top(Scan& s, Bank bank, std::uint32_t voices) {
  std::unordered_map<std::uint64_t, std::uint32_t> count;
  // Running voices are counted before any are granted, so a candidate near the front also sees
  // copies of its sample further back.
  for (const auto& [k, r] : s.sources)
    if (r.flags & PLAYING) ++count[r.sample];
  s.selected.clear();
  s.finishing.clear();
  std::vector<Voice> out;
  std::uint32_t k = 0;
  // Ends a voice in the record and lists it in finishing unless it loops. The count matters only
  // while voices are still being granted, so it is left alone once they have run out.
  auto drop = [&](const Key& key, Rec& r, bool counted) {
    if (!(r.flags & PLAYING)) return;
    r.flags &= static_cast<std::uint8_t>(~PLAYING);
    if (counted) --count[r.sample];
    if (!(r.flags & LOOPING)) s.finishing.push_back(key);
  };
  for (auto& [key, r] : s.sources) {
    if (k >= voices) {
      drop(key, r, false);
      continue;
    }
    if (r.priority == SILENT) {
      drop(key, r, true);
      continue;
    }
    bool start;
    if (r.flags & CANDIDATE) {
      const std::uint32_t limit = r.sample < bank.size() ? entry(bank[r.sample]).extra + 1u : 1u;
      std::uint32_t& n = count[r.sample];
      // With extra 1 the limit is 2, so a third copy is passed over. It uses up no voice and stays
      // a CANDIDATE.
      if (n >= limit) continue;
      ++n;
      // Set before the caller has started anything; if no voice appears in its map,
      // refresh_playing clears the flag on the next scan.
      r.flags = static_cast<std::uint8_t>((r.flags & ~(CANDIDATE | PLAYING)) | PLAYING);
      start = true;
    } else if (r.flags & PLAYING) {
      start = false;
    } else {
      continue;
    }
    s.selected.insert(key);
    // The shift compares this distance with the one at the last selection, so prev_distance is
    // updated only afterwards.
    const std::uint32_t f = audio::doppler_frequency(r.doppler, r.prev_distance, r.distance);
    r.prev_distance = r.distance;
    out.push_back(Voice{key, r.sample, f, r.volume, r.pan, r.priority, (r.flags & LOOPING) != 0, start});
    ++k;
  }
  return out;
}

}  // namespace game::audio::ambient
