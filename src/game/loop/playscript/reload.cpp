#include "game/loop/playscript/reload.hpp"

#include <algorithm>
#include <utility>

#include "base/text.hpp"
#include "formats/save/objects/person_staff.hpp"
#include "formats/save/objects/record.hpp"
#include "formats/save/objects/walk.hpp"
#include "formats/save/write.hpp"
#include "formats/tables/tables.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session_assets.hpp"
#include "sim/lifecycle/after_load.hpp"
#include "sim/lifecycle/fix_refs.hpp"

namespace game::loop::playscript {

namespace {

namespace save = formats::save;
using save::objects::first_difference;

// The city chunk (0x82 in the extended layout) and the police chunk.
bool lengths_only(std::uint8_t id) { return id == 2 || id == 0x82 || id == 10; }

std::string field(std::string_view head, const std::string& path) {
  return path.empty() ? std::string(head) : base::cat(head, path.front() == '[' ? "" : ".", path);
}

// What a load does to the lieutenants' records: their slot words cleared
// and, in the saved layout, only the hours of their own plans kept.
struct SlotsAsLoaded {
  bool saved_layout = true;
  bool changed = false;
  // Called on the records of a save this pass owns.
  void operator()(const save::objects::person::Type1F& lt) {
    changed = sim::lifecycle::lieutenant_slots_after_load(const_cast<save::objects::person::Type1F&>(lt), saved_layout) ||
              changed;
  }
};

}  // namespace

bool as_loaded(save::Save& s) {
  SlotsAsLoaded pass{s.game.save_layout};
  save::objects::walk(s.objects, pass);
  return pass.changed;
}

Rebuild rebuild_from(const formats::GameDir& dir, std::filesystem::path path) {
  return [&dir, path = std::move(path)](std::span<const std::uint8_t> bytes)
             -> std::expected<session::Session, std::string> {
    auto parsed = save::parse_fan(bytes);
    if (!parsed) return std::unexpected("the save does not read back: " + parsed.error().display());
    auto tables = formats::tables::Tables::load(dir);
    if (!tables) return std::unexpected("tables: " + tables.error().display());
    auto assets = session::load_assets(dir);
    if (!assets) return std::unexpected(assets.error());
    return session::Session::from_save(dir, std::move(parsed->first), parsed->second, path, std::move(*tables),
                                       std::move(*assets));
  };
}

std::optional<std::string> save_difference(const save::Save& first, const save::Save& again) {
  if (auto d = first_difference(first.refs, again.refs)) return field("reference lists: refs", *d);
  // The city's records are compared past what a load moves: its stored
  // random value, and its street furniture, which each load reverses.
  save::game::GameState a = first.game, b = again.game;
  b.city.stored_random = a.city.stored_random;
  for (auto& block : b.city.blocks.iter_mut())
    for (auto& tile : block.tiles) std::reverse(tile.base.subs.begin(), tile.base.subs.end());
  if (auto d = first_difference(a, b)) return field("records: game", *d);
  if (auto d = first_difference(first.names_used, again.names_used)) return field("records: names_used", *d);
  if (auto d = first_difference(first.objects, again.objects)) return field("records: objects", *d);

  const auto& ra = first.raw;
  const auto& rb = again.raw;
  for (std::size_t i = 0; i < std::min(ra.size(), rb.size()); ++i) {
    const auto& x = ra[i];
    const auto& y = rb[i];
    if (x.id != y.id) return base::cat("chunks: chunk ", int(x.id), " where chunk ", int(y.id), " was (at ", i, ")");
    if (x.bytes.size() != y.bytes.size())
      return base::cat("chunks: chunk ", int(x.id), ": ", x.bytes.size(), " bytes -> ", y.bytes.size(), " bytes");
    if (lengths_only(x.id) || x.bytes == y.bytes) continue;
    const auto at = std::mismatch(x.bytes.begin(), x.bytes.end(), y.bytes.begin()).first - x.bytes.begin();
    return base::cat("chunks: chunk ", int(x.id), ": byte ", at, " differs");
  }
  if (ra.size() != rb.size()) return base::cat("chunks: ", ra.size(), " chunks -> ", rb.size(), " chunks");
  return std::nullopt;
}

std::expected<session::Session, std::string> round_trip(session::Session& s, const Rebuild& rebuild) {
  const auto fail = [](std::string_view what) { return std::unexpected(base::cat("reload: ", what)); };
  auto bytes = session::save_out::file_bytes(s);
  if (!bytes) return fail(bytes.error());
  auto first = save::parse_fan(*bytes);
  if (!first) return fail("the save does not read back: " + first.error().display());
  // The first save is compared in the form a load gives it, written and read
  // back so that its chunks hold that form too.
  if (as_loaded(first->first)) {
    auto loaded = save::write::save_file(first->first, first->second);
    if (!loaded) return fail("the save as loaded does not write: " + loaded.error().display());
    first = save::parse_fan(*loaded);
    if (!first) return fail("the save as loaded does not read back: " + first.error().display());
  }
  auto rebuilt = rebuild(*bytes);
  if (!rebuilt) return fail(rebuilt.error());
  // A save holds no order counter (a load takes the last route's order id),
  // no week counter (a load starts it at 0) and not the recruit terms its
  // week started with, so the rebuilt game goes on from the running one's.
  rebuilt->world.order_serial = s.world.order_serial;
  rebuilt->world.week = s.world.week;
  rebuilt->world.recruit_terms = s.world.recruit_terms;
  rebuilt->tick.last_order_id = s.tick.last_order_id;
  (void)sim::lifecycle::fix_refs::week_fix_references(rebuilt->world);
  auto again_bytes = session::save_out::file_bytes(*rebuilt);
  if (!again_bytes) return fail("the rebuilt game does not save: " + again_bytes.error());
  auto again = save::parse_fan(*again_bytes);
  if (!again) return fail("the rebuilt game's save does not read back: " + again.error().display());
  if (auto d = save_difference(first->first, again->first)) return fail(base::cat("the saves differ: ", *d));
  if (first->second != again->second) return fail("the saves differ: the additions' records");
  return std::move(*rebuilt);
}

std::expected<void, std::string> reload(session::Session& s, const Rebuild& rebuild) {
  auto rebuilt = round_trip(s, rebuild);
  if (!rebuilt) return std::unexpected(rebuilt.error());
  // The live stream word stays: the check's draws are not the game's. The
  // budget list and the parked streams go on.
  const std::uint32_t crt = s.world.crt_word;
  sim::world::SharedBudgets budgets = std::move(s.world.order_budgets);
  sim::world::SharedCrtStreams streams = std::move(s.world.crt_streams);
  s.world = std::move(rebuilt->world);
  s.world.crt_word = crt;
  s.world.order_budgets = std::move(budgets);
  s.world.crt_streams = std::move(streams);
  s.tick = std::move(rebuilt->tick);
  s.chunks = std::move(rebuilt->chunks);
  s.fan = std::move(rebuilt->fan);
  return {};
}

}  // namespace game::loop::playscript
