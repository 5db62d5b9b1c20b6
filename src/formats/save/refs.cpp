/*
 * Reads save chunk 12, the references between the objects of a game, whose order and counts come
 * largely from records that were parsed before it. parse_lists takes the tiles, people, gangs,
 * vehicles and report in stored order, then markers_then_tail finds the one length that is not
 * stored by trying lengths until the rest fits. parse and parse_with_markers also demand that the
 * chunk is used up exactly. shaped_for sends zero bytes through the same parse_lists to get
 * references with absent ids and empty lists that match a given game.
 */
#include "formats/save/refs.hpp"

#include <algorithm>
#include <array>

#include "base/bytes.hpp"
#include "base/huge_pages.hpp"
#include "base/text.hpp"
#include "formats/save/layout.hpp"

namespace formats::save::refs {

namespace chunks = objects::chunks;
namespace person = objects::person;

// The blocks are held as a span over the city's own storage, so the city must outlive the result.
// When the city has no compact body list, tile_bodies is not set here and tile_refs looks at the
// tiles themselves.
RefsInput RefsInput::of(const city::City& city, const report::LastWeekReport& report, const misc::Chunk20& chunk20,
                        bool save_layout) {
  RefsInput in;
  in.save_layout = save_layout;
  in.blocks = std::span<const city::Block>(city.blocks.begin(), city.blocks.size());
  if (auto bodies = city.blocks.tile_bodies()) in.tile_bodies = *bodies;
  in.slots = city.slots;
  in.value_pairs = city.pairs.size();
  in.report = report.entries;
  in.marker_entries = chunk20.entries.size();
  return in;
}

namespace {

// The bodies with no references, as bits by their index in TileBody.
constexpr std::uint32_t NO_REFS = (1u << city::body_index_of<city::body::Kind0>()) |
                                  (1u << city::body_index_of<city::body::Kind0B>()) |
                                  (1u << city::body_index_of<city::body::Plain>());
// NO_REFS has one bit per alternative, so a variant with more than 32 would not fit the mask.
static_assert(std::variant_size_v<city::TileBody> <= 32);

// Bodies by their index in TileBody.
bool body_has_refs(std::size_t index) { return index >= 32 || ((NO_REFS >> index) & 1) == 0; }

// The tiles of a block in the order their references are stored.
constexpr std::array<std::uint8_t, city::TILES_PER_BLOCK> TILE_ORDER = [] {
  std::array<std::uint8_t, city::TILES_PER_BLOCK> a{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = tile_at(i);
  return a;
}();

}  // namespace

bool tile_has_refs(const city::TileBody& body) { return body_has_refs(body.index()); }

namespace {

// The tiles of one block that have references, in stored order.
struct TileRun {
  // Only the first n entries are meaningful; tile_refs may leave a stray value after them.
  std::array<std::uint8_t, city::TILES_PER_BLOCK> tiles{};
  std::size_t n = 0;
};

// One tile's two optional ids, read without a check: the caller made sure
// the most they can take (16 bytes) is there. Returns the bytes used.
[[gnu::always_inline]] inline std::size_t read_unchecked(const std::uint8_t* p, OptId& a, OptId& b) {
  std::size_t k = 0;
  auto one = [&](OptId& v) {
    if (base::load_le<std::uint32_t>(p + k) == 0) {
      v.reset();
      k += 4;
    } else {
      v = base::load_le<std::uint32_t>(p + k + 4);
      k += 8;
    }
  };
  one(a);
  one(b);
  return k;
}

// Reads a run of tiles' references into out. When the most the run can take
// is there it is read in one go; otherwise tile by tile, so that a list cut
// short fails at the same id with the same error.
[[gnu::always_inline]] inline Result<void> read_run(Cur& c, std::uint32_t block, const TileRun& run,
                                                    std::vector<TileRefs>& out) {
  constexpr std::size_t MOST = 16;
  // The check covers the worst case for the whole run, so 20 tiles need 320 bytes left even if
  // they end up using 160.
  if (c.left() >= MOST * run.n) [[likely]] {
    const std::uint8_t* p = c.data().data() + c.position();
    std::size_t used = 0;
    for (std::size_t i = 0; i < run.n; ++i) {
      TileRefs& r = out.emplace_back();
      r.block = block;
      r.tile = run.tiles[i];
      used += read_unchecked(p + used, r.controller, r.owner);
    }
    // The loop above read through a raw pointer, so the cursor has to be moved past the bytes it
    // used.
    c.set_position(c.position() + used);
    return {};
  }
  for (std::size_t i = 0; i < run.n; ++i) {
    TileRefs r;
    r.block = block;
    r.tile = run.tiles[i];
    TRY(r.controller, opt(c));
    TRY(r.owner, opt(c));
    out.push_back(r);
  }
  return {};
}

Result<std::vector<TileRefs>> tile_refs(Cur& c, std::span<const city::Block> blocks,
                                        std::span<const std::uint8_t> bodies) {
  // One body byte for each tile of each block allows the quick path; with any other size the
  // bodies are looked up in the blocks.
  const bool compact = bodies.size() == blocks.size() * city::TILES_PER_BLOCK;
  std::vector<TileRefs> out;
  if (compact) {
    const auto n = std::count_if(bodies.begin(), bodies.end(), [](std::uint8_t k) { return body_has_refs(k); });
    // Capping by the bytes left keeps a short chunk from reserving space for a whole city: 800
    // bytes left reserve at most 100 entries.
    out.reserve(std::min(static_cast<std::size_t>(n), c.left() / 8));  // each takes 8 bytes at least
    base::prefer_huge_pages_for(out);  // megabytes in a large city
  }
  for (std::size_t d = 0; d < blocks.size(); ++d) {
    TileRun run;
    if (compact) {
      const std::uint8_t* kinds = bodies.data() + d * city::TILES_PER_BLOCK;
      for (std::size_t i = 0; i < city::TILES_PER_BLOCK; ++i) {
        const std::uint8_t t = TILE_ORDER[i];
        // The tile is stored without a branch, and n moves on only if it has references; otherwise
        // the next tile overwrites it. As n never exceeds i, the write stays inside the array.
        run.tiles[run.n] = t;
        run.n += body_has_refs(kinds[t]) ? 1 : 0;
      }
    } else {
      const auto& tiles = blocks[d].tiles;
      for (std::size_t i = 0; i < city::TILES_PER_BLOCK; ++i) {
        const std::uint8_t t = TILE_ORDER[i];
        // A block may hold fewer tiles than TILES_PER_BLOCK; the missing ones take no bytes.
        if (t < tiles.size() && tile_has_refs(tiles[t].body)) run.tiles[run.n++] = t;
      }
    }
    if (run.n == 0) continue;
    TRY_VOID(read_run(c, static_cast<std::uint32_t>(d), run, out));
  }
  return out;
}

Result<CivRefs> resident(Cur& c, const chunks::Resident& r) {
  return std::visit(
      [&](const auto& box) -> Result<CivRefs> {
        using T = std::decay_t<decltype(*box)>;
        // A Civilian is passed on as it is, while the other alternatives carry their civilian part
        // in base.
        if constexpr (std::is_same_v<T, person::Civilian>) {
          return civ(c, *box);
        } else {
          return civ(c, box->base);
        }
      },
      r.v);
}

template <class T>
Result<std::vector<CivRefs>> civ_bases(Cur& c, const std::vector<T>& list) {
  return each(c, list, [](Cur& cc, const T& x) { return civ(cc, x.base); });
}

Result<std::vector<AnyHoodRefs>> mixed(Cur& c, const std::vector<chunks::MixedHood>& list) {
  return each(c, list, [](Cur& cc, const chunks::MixedHood& h) { return any_hood(cc, h.v); });
}

// The gangs in slot order, each with its statistics.
std::vector<const chunks::ChunkGang*> gangs_of(const chunks::Objects& o) {
  // The pointers lead into o and are valid only while it lives unchanged. An absent gang8 or
  // chunk9 gang is left out, not held as null, so the gangs after it move up one place.
  std::vector<const chunks::ChunkGang*> out{&o.chunk6.gang, &o.gang7};
  if (o.gang8) out.push_back(&*o.gang8);
  if (o.chunk9.gang) out.push_back(&*o.chunk9.gang);
  for (const auto& g : o.fan_gangs) out.push_back(&g);
  return out;
}

// A present id of value 0 in the lists that follow the markers' people ids
// marks a trial length as wrong.
bool has_present_zero(const Tail& t) {
  // Read from a wrong offset, some nonzero word can pass for the presence word while the zero
  // after it, really an absent id, passes for the id. That is the pattern looked for here.
  auto zero = [](const OptId& v) { return v && *v == 0; };
  if (std::any_of(t.t7219.begin(), t.t7219.end(), zero)) return true;
  if (std::any_of(t.g_2554.begin(), t.g_2554.end(), zero)) return true;
  return std::any_of(t.slots.begin(), t.slots.end(),
                     [&](const SlotRefs& s) { return zero(s.first) || zero(s.second); });
}

}  // namespace

Result<Tail> tail(Cur& c, const RefsInput& in, const std::vector<chunks::Type7219>& t7219) {
  Tail t;
  TRY(t.t7219, opts(c, t7219.size()));
  for (auto& v : t.g_2554) {
    TRY(v, opt(c));
  }
  for (std::size_t s = 0; s < in.slots.size(); ++s) {
    // An empty slot has no bytes in the chunk. The entry keeps the slot's own index, so filled
    // slots 0 and 3 give two entries numbered 0 and 3.
    if (!in.slots[s]) continue;
    SlotRefs r;
    r.slot = static_cast<std::uint32_t>(s);
    TRY(r.first, opt(c));
    TRY(r.second, opt(c));
    t.slots.push_back(r);
  }
  for (std::size_t i = 0; i < BASE_PLAYERS + in.value_pairs; ++i) {
    PlayerRefs p;
    for (auto& l : p.lists) {
      TRY(l, ids(c));
    }
    t.players.push_back(std::move(p));
  }
  return t;
}

// The people ids have no stored count, so lengths 0, 1, 2 and so on are tried. The first is taken
// for which the tail parses, ends exactly at the end of the chunk and has no present id of zero.
Result<std::pair<IdList, Tail>> markers_then_tail(Cur& c, const RefsInput& in,
                                                  const std::vector<chunks::Type7219>& t7219) {
  if (in.marker_entries == 0) {
    TRY(auto t, tail(c, in, t7219));
    return std::pair{IdList{}, std::move(t)};
  }
  const std::size_t p = c.position();
  const std::size_t r = c.left();
  // With 40 bytes left there are 11 possible lengths, 0 to 10 ids of 4 bytes.
  const std::size_t lengths = r / 4 + 1;
  // Each try may read nearly all the bytes left, so the number of tries shrinks as r grows. The
  // leading 1 grants at least one try, and the max avoids dividing by zero.
  const std::size_t bound = std::min(MAX_MARKER_PEOPLE + 1, 1 + MARKER_SEARCH_BYTES / std::max<std::size_t>(r, 1));
  const std::size_t tries = std::min(lengths, bound);
  for (std::size_t k = 0; k < tries; ++k) {
    // Working on a copy leaves c at the start of the people ids, where the accepted length is read
    // below.
    Cur trial = c;
    trial.set_position(p + 4 * k);
    auto t = tail(trial, in, t7219);
    if (!t || trial.position() != c.size() || has_present_zero(*t)) continue;
    TRY(auto people, c.u32s(k));
    // The trial has already consumed the tail up to the end, so c skips over it.
    c.set_position(c.size());
    return std::pair{std::move(people), std::move(*t)};
  }
  // Here the limit ended the search with longer lengths untried, which is a different failure from
  // having tried them all.
  if (tries < lengths)
    return invalid(base::cat(c.what(), ": the markers' people at byte ", p, ": no length up to ", tries - 1,
                             " fits the rest, and ", r, " bytes are too many to try more"));
  return invalid(base::cat(c.what(), ": the markers' people at byte ", p, ": no length fits the rest"));
}

// The order of the reads is the stored layout: moving one would make every later list read the
// wrong bytes.
Result<WithMarkers> parse_lists(Cur& c, const RefsInput& in, const chunks::Objects& o) {
  const auto& c5 = o.chunk5;
  Refs refs;
  TRY(refs.tiles, tile_refs(c, in.blocks, in.tile_bodies));
  TRY(refs.residents, each(c, c5.residents, [](Cur& cc, const chunks::Resident& x) { return resident(cc, x); }));
  TRY(refs.t24, civ_bases(c, c5.t24));
  for (std::size_t i = 0; i < c5.actors.size(); ++i) {
    TRY(auto a, actor(c));
    refs.actors.push_back(std::move(a));
  }
  TRY(refs.t15, civ_bases(c, o.chunk22.t15));
  TRY(refs.t16, civ_bases(c, o.chunk22.t16));
  TRY(refs.t23, each(c, c5.t23, [](Cur& cc, const person::Type23& g) { return t23(cc, g); }));
  TRY(refs.hoods, each(c, c5.hoods, [](Cur& cc, const person::Hood& h) { return hood(cc, h); }));
  TRY(refs.mixed_a, mixed(c, c5.mixed_a));
  // In the scenario layout mixed_b takes no bytes here, even when the objects have it.
  if (c5.mixed_b.has_value() && !c.layout().scenario()) {
    TRY(refs.mixed_b, mixed(c, *c5.mixed_b));
  }
  const auto& list = o.chunk15.objects;
  for (std::size_t i = 0; i < list.size(); ++i) {
    TRY(auto r, object(c, list[i]));
    // Objects without references are dropped, so each entry records its index in the chunk 15
    // list.
    if (r) refs.objects.push_back(ObjectAt{static_cast<std::uint32_t>(i), std::move(*r)});
  }
  for (const auto* g : gangs_of(o)) {
    GangEntry e;
    TRY(e.gang, gang(c, g->gang));
    TRY(e.stats, stats(c, g->stats.deliveries));
    refs.gangs.push_back(std::move(e));
  }
  if (o.chunk10.t22) {
    TRY(refs.t22, t22(c, *o.chunk10.t22));
  }
  if (o.chunk10.t21) {
    TRY(refs.t21, t21(c, *o.chunk10.t21));
  }
  if (c5.t20) {
    TRY(refs.t20, civ(c, c5.t20->base));
  }
  TRY(refs.train, vehicle(c));
  TRY(refs.trams, vehicles(c, o.chunk14.trams.size()));
  TRY(refs.trucks, vehicles(c, o.chunk14.trucks.size()));
  TRY(refs.cars, vehicles(c, o.chunk14.cars.size()));
  TRY(refs.report, report(c, in.report));
  TRY(refs.g_1e4, ids(c));
  // This has to come last, since the search recognises the right length by the tail reaching the
  // end of the chunk.
  TRY(auto mt, markers_then_tail(c, in, c5.t7219));
  auto& [people, t] = mt;
  refs.t7219 = std::move(t.t7219);
  refs.g_2554 = std::move(t.g_2554);
  refs.slots = std::move(t.slots);
  refs.players = std::move(t.players);
  return WithMarkers{std::move(refs), std::move(people)};
}

Result<WithMarkers> parse_with_markers(std::span<const std::uint8_t> chunk, const RefsInput& in,
                                       const chunks::Objects& objs, const Layout& layout) {
  // The format follows in.save_layout and replaces the one in the layout passed in.
  Cur c(chunk, "save chunk 12", layout.with(format_for(in.save_layout)));
  TRY(auto out, parse_lists(c, in, objs));
  // After a marker search the end has been reached already; without marker entries this is the
  // only check for leftover bytes.
  if (c.position() != chunk.size())
    return invalid(base::cat("save chunk 12: parsed ", c.position(), " of ", chunk.size(), " bytes"));
  return out;
}

Result<Refs> parse(std::span<const std::uint8_t> chunk, const RefsInput& in, const chunks::Objects& objs,
                   const Layout& layout) {
  TRY(auto out, parse_with_markers(chunk, in, objs, layout));
  return std::move(out.first);
}

Result<Refs> shaped_for(const formats::save::game::GameState& g, const chunks::Objects& objs, const Layout& layout) {
  RefsInput in = RefsInput::of(g);
  if (!g.save_layout && !in.report.empty())
    return invalid("save chunk 12: report entries in the scenario layout are not supported");
  // Report entries get their shape from their kind here, not from the zero bytes; in.report is
  // then cleared so that parse_lists sees none, and these are put into the result at the end.
  std::vector<ReportRefs> report;
  for (const auto& e : in.report) {
    switch (e.kind) {
      case 0:
      case 4:
      case 7:
        report.emplace_back(report_refs::Object{});
        break;
      case 1:
      case 10:
      case 11:
      case 20:
        report.emplace_back(report_refs::Id{});
        break;
      case 2: {
        // Kind 2 refers to an object only if its data holds one.
        auto* d = std::get_if<report::MaybeObject>(&e.data);
        if (d && d->object) {
          report.emplace_back(report_refs::Object{});
        } else {
          report.emplace_back(report_refs::None{});
        }
        break;
      }
      case 9:
        report.emplace_back(report_refs::Kind9{});
        break;
      case 19:
        report.emplace_back(report_refs::Pair{});
        break;
      default:
        // Kinds below 22 without a case of their own, such as 3 or 21, have no references; from 22
        // up they are refused.
        if (e.kind >= 22) return invalid(base::cat("save chunk 12: report entry kind ", e.kind));
        report.emplace_back(report_refs::None{});
        break;
    }
  }
  in.report = {};
  // The length search would need the tail to end with the buffer, but the zeros run on past it;
  // with no marker entries the tail is read directly.
  in.marker_entries = 0;
  // Zero bytes read as absent ids and empty lists; grow them until the
  // records fit.
  std::vector<std::uint8_t> zeros(std::size_t{1} << 16);
  const Layout l = layout.with(format_for(g.save_layout));
  for (;;) {
    Cur c(zeros, "save chunk 12", l);
    // parse_lists is called directly because parse_with_markers would reject the unused zeros.
    auto r = parse_lists(c, in, objs);
    if (r) {
      r->first.report = std::move(report);
      return std::move(r->first);
    }
    // Only a shortage of bytes is cured by a larger buffer; any other error would come back on
    // each round.
    if (r.error().kind != Error::Kind::Short) return std::unexpected(std::move(r).error());
    // The buffer at least doubles, so the loop makes progress: from 65536 it grows to 131072, or
    // to 200000 if the error asks for that many. The next round parses again from the start.
    zeros.resize(std::max(2 * zeros.size(), r.error().need));
  }
}

}  // namespace formats::save::refs
