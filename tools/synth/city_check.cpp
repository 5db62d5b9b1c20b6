#include "synth/city_check.hpp"

#include <algorithm>
#include <utility>

#include "base/text.hpp"
#include "formats/chunks.hpp"
#include "formats/save/save.hpp"
#include "formats/save/write.hpp"
#include "sim/lifecycle/fix_refs.hpp"
#include "sim/lifecycle/save_out.hpp"
#include "sim/world/world.hpp"
#include "sim/lifecycle/load.hpp"

namespace synth {

namespace {

namespace fs = formats::save;
using sim::world::World;

// The chunk containers of the gangs (slots 0 to 3, then the extended ones).
bool gang_chunk(std::uint8_t id) { return (id >= 6 && id <= 9) || (id >= 0x40 && id <= 0x43); }
bool normalised(std::uint8_t id) { return id == 2 || id == 0x82 || id == 10; }

struct Loaded {
  World world;
  fs::ExtPayload ext;
  std::vector<formats::chunks::Chunk> raw;
};

// The order number a save stamped into the route heads of its people (the
// running game's own), if one of them has a route. The load takes the last
// route's number instead, so a game saved after some play would be written
// back with other stamps alone.
std::optional<std::uint16_t> stamped_order(const World& w) {
  using sim::world::object::Class;
  for (const auto& o : w.objects) {
    const auto c = static_cast<std::uint8_t>(o.cls);
    if (c < static_cast<std::uint8_t>(Class::Civilian) || c > static_cast<std::uint8_t>(Class::Informer)) continue;
    if (const auto* person = o.data.part<formats::save::objects::person::Person>(); person && person->route)
      return static_cast<std::uint16_t>(person->route->head.g_79d59c);
  }
  return std::nullopt;
}

std::expected<Loaded, std::string> load(std::span<const std::uint8_t> file) {
  auto parsed = fs::parse_fan(file);
  if (!parsed) return std::unexpected(parsed.error().display());
  auto raw = parsed->first.raw;
  auto world = sim::lifecycle::from_save(std::move(parsed->first), {});
  if (!world) return std::unexpected(world.error().display());
  if (auto stamped = stamped_order(*world)) world->order_serial = *stamped;
  return Loaded{std::move(*world), std::move(parsed->second), std::move(raw)};
}

std::expected<std::vector<std::uint8_t>, std::string> written(const Loaded& l) {
  auto bytes = fs::write::save_file(sim::lifecycle::save_out::to_save(l.world, l.raw), l.ext);
  if (!bytes) return std::unexpected(bytes.error().display());
  return std::move(*bytes);
}

// The repair's counts without its visit counters: zero when nothing was repaired.
std::optional<std::string> repaired(sim::lifecycle::fix_refs::FixCounts c) {
  c.people.visited = 0;
  c.events_visited = 0;
  return formats::save::objects::first_difference(sim::lifecycle::fix_refs::FixCounts{}, c);
}

std::string failed(std::string_view check, std::string_view detail) { return base::cat(check, ": ", detail); }

// Two written files alike but for the city's stored random value (its first
// word), which each load and save moves on by one draw unless it is the
// value whose next draw is itself.
bool same_but_random(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (std::ranges::equal(a, b)) return true;
  auto x = formats::chunks::load_packed_fan(a), y = formats::chunks::load_packed_fan(b);
  if (!x || !y || x->chunks.size() != y->chunks.size() || x->fan != y->fan) return false;
  for (std::size_t i = 0; i < x->chunks.size(); ++i) {
    const auto& p = x->chunks[i];
    const auto& q = y->chunks[i];
    if (p.id != q.id || p.word != q.word || p.bytes.size() != q.bytes.size()) return false;
    const std::size_t from = (p.id == 2 || p.id == 0x82) && p.bytes.size() >= 4 ? 4 : 0;
    if (!std::equal(p.bytes.begin() + static_cast<std::ptrdiff_t>(from), p.bytes.end(),
                    q.bytes.begin() + static_cast<std::ptrdiff_t>(from)))
      return false;
  }
  return true;
}

// The first reference the load could not resolve, with its holder.
std::optional<std::string> loose_reference(const World& w) {
  using sim::world::object::Ref;
  using sim::world::object::Lookup;
  // Court-case numbers and order serials are kept as numbers, not objects.
  auto loose = [](const Ref& r) {
    const auto* u = r.unresolved();
    return u && u->lookup != Lookup::CourtCase && u->lookup != Lookup::Ignored ? std::optional<std::uint32_t>(u->id)
                                                                                 : std::nullopt;
  };
  for (std::size_t i = 0; i < w.objects.size(); ++i)
    for (const auto& l : w.objects[i].links)
      if (auto id = loose(l.target))
        return base::cat(sim::world::object::class_name(w.objects[i].cls), " object ", i, " link ", l.field, " [", l.at[0],
                         "]: id ", *id, " names no object");
  // A report entry's plain id (not an optional one) is 0 for no object.
  auto plain_none = [](const sim::world::object::Link& l, std::uint32_t id) {
    return id == 0 && (l.field == "report.+8" || l.field == "report.pair" || l.field == "report.kind9");
  };
  for (const auto& l : w.game_links)
    if (auto id = loose(l.target); id && !plain_none(l, *id)) return base::cat("world link ", l.field, ": id ", *id, " names no object");
  for (const auto& t : w.tile_links)
    for (const Ref* r : {&t.controller, &t.owner})
      if (auto id = loose(*r))
        return base::cat("tile ", t.tile, " of block ", t.block, ": id ", *id, " names no object");
  for (std::size_t g = 0; g < w.gang_slots.size(); ++g)
    if (auto id = loose(w.gang_slots[g].stats_target))
      return base::cat("gang slot ", g, " statistics: id ", *id, " names no object");
  return std::nullopt;
}

}  // namespace

std::vector<std::string> chunk_differences(const std::vector<formats::chunks::Chunk>& a,
                                           const std::vector<formats::chunks::Chunk>& b, bool widened) {
  std::vector<std::string> found;
  if (a.size() != b.size()) {
    found.push_back(base::cat(a.size(), " chunks -> ", b.size()));
    return found;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto& x = a[i];
    const auto& y = b[i];
    if (x.id != y.id) {
      found.push_back(base::cat("chunk ", i, ": id ", x.id, " -> ", y.id));
      continue;
    }
    if (y.word != 0 && y.word != x.word) found.push_back(base::cat("chunk ", x.id, ": word ", x.word, " -> ", y.word));
    if (x.bytes == y.bytes) continue;
    if (normalised(x.id) && x.bytes.size() == y.bytes.size()) continue;
    if (widened && gang_chunk(x.id) && y.bytes.size() > x.bytes.size()) continue;
    found.push_back(base::cat("chunk ", x.id, ": ", x.bytes.size(), " bytes -> ", y.bytes.size(),
                              x.bytes.size() == y.bytes.size() ? ", changed" : ""));
  }
  return found;
}

std::expected<CityCheck, std::string> check_city(std::span<const std::uint8_t> file) {
  auto first = load(file);
  if (!first) return std::unexpected(failed("load", first.error()));
  const World& w = first->world;

  CityCheck out;
  out.objects = w.objects.size();
  out.gang_slots = w.gang_slots.size();
  if (auto loose = loose_reference(w)) return std::unexpected(failed("references", *loose));
  for (const auto& ref : sim::lifecycle::all_refs(w))
    if (ref.to()) ++out.references;

  // Save-out: the written file reads back to the same bytes, and differs
  // from the file only by the normalisations of a save.
  auto a = written(*first);
  if (!a) return std::unexpected(failed("save-out", a.error()));
  auto second = load(*a);
  if (!second) return std::unexpected(failed("save-out", "the written file does not load: " + second.error()));
  auto b = written(*second);
  if (!b) return std::unexpected(failed("save-out", b.error()));
  if (!same_but_random(*a, *b)) return std::unexpected(failed("save-out", "a second load and save changes the bytes"));
  auto chunks_in = formats::chunks::load_packed(file);
  auto chunks_out = formats::chunks::load_packed(*a);
  if (!chunks_in || !chunks_out) return std::unexpected(failed("save-out", "the chunks do not split"));
  const bool widened = w.city_width() > 40 || w.city_height() > 32;
  if (auto diff = chunk_differences(*chunks_in, *chunks_out, widened); !diff.empty())
    return std::unexpected(failed("save-out", diff.front()));
  // No link was dropped: the references the world writes are the file's.
  auto parsed = fs::parse_fan(file);
  if (parsed && !(sim::lifecycle::save_out::to_save(w, first->raw).refs == parsed->first.refs))
    return std::unexpected(failed("references", "a reference of the file is not written back"));

  // The weekly reference repair repairs nothing, and changes nothing on a
  // second run.
  for (int run = 1; run <= 2; ++run) {
    const auto counts = sim::lifecycle::fix_refs::week_fix_references(first->world);
    if (auto what = repaired(counts)) return std::unexpected(failed("repair", base::cat("run ", run, " repairs ", *what)));
    auto after = written(*first);
    if (!after) return std::unexpected(failed("repair", after.error()));
    if (*after != *a) return std::unexpected(failed("repair", base::cat("run ", run, " changes the saved bytes")));
  }
  return out;
}

}  // namespace synth
