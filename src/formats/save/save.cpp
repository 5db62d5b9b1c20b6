/*
 * Reads a packed or unpacked saved game into one Save. The entry points differ only in the starter
 * they hand to read_loading, which settles the mode from the extension payload first, because the
 * gang count and the wide flag shape the Layout that later parsers take. The object chunks are
 * parsed in the copying callback, and chunk 12 comes last because it needs both the game and the
 * objects. The finished save is then held against the mode, so a file that contradicts its own
 * descriptor gives an error and no Save.
 */
#include "formats/save/save.hpp"

#include <algorithm>
#include <span>

#include "base/text.hpp"
#include "formats/save/layout.hpp"

namespace formats::save {

std::size_t gang_count(const objects::chunks::Objects& o) {
  // With chunk 8's gang, chunk 9's gang and four Fan gangs this gives 2 + 1 + 1 + 4 = 8.
  return 2 + (o.gang8 ? 1 : 0) + (o.chunk9.gang ? 1 : 0) + o.fan_gangs.size();
}

std::size_t Save::gang_count() const { return save::gang_count(objects); }

Result<std::span<const std::uint8_t>> Save::chunk(std::uint8_t id) const { return parse_chunks(raw, id); }

namespace {

// The defaults are what a file without a descriptor is read as: four gangs and chunk ids as
// stored. descriptor is set only together with fan.
struct Mode {
  bool fan = false;
  std::size_t gangs = 4;
  std::optional<FanFormat> descriptor;
};

// Fan ids 0x80 and 0x82 are chunks 0 and 2.
template <class List>
void fan_ids(List& list) {
  for (auto& c : list) {
    if (c.id == 0x80) c.id = 0;
    if (c.id == 0x82) c.id = 2;
  }
}

Result<Mode> mode_of(std::span<chunks::ChunkView> list, const ExtPayload& payload) {
  Mode m;
  // Five bytes are the smallest record, a tag byte and a u32 length. A missing or shorter payload
  // leaves the defaults, whereas a descriptor that is found but out of range is an error.
  if (!payload || payload->size() < 5) return m;
  auto d = FanFormat::find(*payload);
  if (!d) return m;
  if (d->gangs < 2 || d->gangs > 8 || d->version != FanFormat::VERSION || d->flags != 0)
    return invalid(base::cat("save: Fan format version ", d->version, " gangs ", static_cast<unsigned>(d->gangs),
                             " flags 0x", base::hex(d->flags),
                             " is not known (this build reads version 2, 2..8 gangs, flags 0): saved by a newer "
                             "Vod Avarova"));
  auto has = [&](std::uint8_t id) {
    return std::any_of(list.begin(), list.end(), [&](const chunks::ChunkView& c) { return c.id == id; });
  };
  // This has to be tested before fan_ids runs, since afterwards both chunks would have id 0 and
  // could not be told apart.
  if (has(0x80) && has(0)) return invalid("save: Fan V2 file has chunk 0 under both ids 0 and 0x80");
  fan_ids(list);
  m.fan = true;
  m.gangs = d->gangs;
  m.descriptor = d;
  return m;
}

template <class T, class F>
Result<void> read(std::span<const chunks::ChunkView> list, std::uint8_t id, T& into, F&& parse) {
  TRY(auto bytes, parse_chunks(list, id));
  TRY(into, parse(bytes));
  return {};
}

// The world-level chunks are read in place while the copies that become the
// save's raw chunks are made and the object chunks are read from them (on
// the copying thread when the chunks are large); chunk 12 last, from the
// copies. The errors come in the order of a read one chunk after another.
// `objs` is written by the copying thread and must outlive the Loading.
Result<void> read_chunks(chunks::Loading& loading, const Mode& m, Save& s, Result<objects::chunks::Objects>& objs) {
  const std::span<const chunks::ChunkView> list = loading.views();
  auto& g = s.game;
  TRY_VOID(read(list, 4, s.names_used, [](auto b) { return names_used::parse(b); }));
  // Chunk 24 tells the save format from the scenario format, so it is read before the parsers that
  // take a Layout.
  TRY_VOID(read(list, 24, g.version, [](auto b) { return header::parse_version(b); }));
  g.save_layout = header::Layout::from_version(g.version.text) == header::Layout::Save;
  const Layout layout = Layout::of(m.gangs, m.fan, format_for(g.save_layout));
  // layout and fan are captured by value because the callback may still be running when an early
  // return here ends the locals. objs is the one reference and belongs to read_loading.
  loading.copy([&objs, layout, fan = m.fan](std::vector<chunks::Chunk>& raw) {
    if (fan) fan_ids(raw);
    objs = objects::chunks::Objects::parse(raw, layout);
  });
  TRY_VOID(read(list, 25, g.settings, [](auto b) { return header::parse_settings(b); }));
  TRY_VOID(read(list, 0, g.chunk0, [&](auto b) { return misc::parse_chunk0(b, layout); }));
  TRY_VOID(read(list, 11, g.chunk11, [](auto b) { return misc::parse_chunk11(b); }));
  TRY_VOID(read(list, 1, g.economy, [&](auto b) { return economy::parse(b, layout); }));
  TRY_VOID(read(list, 2, g.city, [&](auto b) { return city::parse(b, layout); }));
  TRY_VOID(read(list, 23, g.chunk23, [](auto b) { return misc::parse_chunk23(b); }));
  TRY_VOID(read(list, 21, g.chunk21, [](auto b) { return misc::parse_chunk21(b); }));
  TRY_VOID(read(list, 18, g.report, [&](auto b) { return report::parse(b, layout); }));
  TRY_VOID(read(list, 20, g.chunk20, [](auto b) { return misc::parse_chunk20(b); }));
  // The city must be parsed by now: its size shapes the block maps and the street names. The
  // product is taken in 64 bits.
  const std::uint64_t blocks = static_cast<std::uint64_t>(g.city.width) * g.city.height;
  TRY_VOID(read(list, 3, g.block_maps, [&](auto b) { return misc::parse_block_maps(b, blocks, layout); }));
  TRY_VOID(read(list, 19, g.chunk19, [&](auto b) { return misc::parse_chunk19(b, layout); }));
  TRY_VOID(read(list, 16, g.chunk16, [](auto b) { return misc::parse_chunk16(b); }));
  TRY_VOID(read(list, 13, g.street_names,
                [&](auto b) { return misc::parse_street_names(b, g.city.width, g.city.height); }));
  s.raw = loading.finish();
  // objs is taken only after finish has handed over the copies, since the callback fills it from
  // them.
  TRY(s.objects, std::move(objs));
  TRY(auto c12, parse_chunks(s.raw, 12));
  TRY(auto refs, refs::parse_with_markers(c12, g, s.objects, layout));
  s.refs = std::move(refs.first);
  g.chunk20.markers = std::move(refs.second);
  return {};
}

// A saved game from the chunks that `start` gives.
template <class Start>
Result<std::pair<Save, ExtPayload>> read_loading(Start&& start) {
  Save s;
  Result<objects::chunks::Objects> objs;  // outlives the Loading, which waits for its copier
  // The starter is called here and not by the entry points, so that the Loading is declared after
  // objs and destroyed before it.
  TRY(auto loading, start());
  TRY(auto m, mode_of(loading.views(), loading.fan()));
  TRY_VOID(read_chunks(loading, m, s, objs));
  // Without a descriptor m.gangs is 4, so a plain file whose objects hold 2 gangs is refused here
  // too.
  std::size_t held = s.gang_count();
  if (held != m.gangs)
    return invalid(base::cat("save: Fan format record says ", m.gangs, " gangs, the file holds ", held));
  if (m.descriptor && (m.descriptor->blocks_x != s.game.city.width || m.descriptor->blocks_y != s.game.city.height))
    return invalid(base::cat("save: Fan format record says ", m.descriptor->blocks_x, " x ", m.descriptor->blocks_y,
                             " blocks, chunk 2 ", s.game.city.width, " x ", s.game.city.height));
  return std::pair{std::move(s), std::move(loading.fan())};
}

}  // namespace

Result<std::pair<Save, ExtPayload>> parse_fan(std::span<const std::uint8_t> file) {
  return read_loading([&] { return chunks::Loading::start(file); });
}

Result<std::pair<Save, ExtPayload>> parse_unpacked(std::span<const std::uint8_t> raw) {
  return read_loading([&] { return chunks::Loading::over(raw); });
}

// The extension payload is dropped; a caller that wants to pass it on when saving again needs
// parse_fan.
Result<Save> parse(std::span<const std::uint8_t> file) {
  TRY(auto r, parse_fan(file));
  return std::move(r.first);
}

}  // namespace formats::save
