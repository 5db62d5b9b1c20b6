/*
 * Turns the calls a street planner makes on its tile layer into numeric records kept in arrival
 * order, leaving the random generator untouched. The overrides append to one list, and text() and
 * texts() print it for comparison. Answers flow back mainly through drawn_type, which depends on
 * the block that the latest set_type named, so a set_type has to come before it. run_plan drives
 * the planner against such a layer with a single generator and hands back plan, generator and
 * recording together.
 */
#include "synth/plan_layer.hpp"

#include <cstdio>

#include "sim/city_gen/new_city/plan/layout.hpp"
#include "sim/city_gen/new_city/plan/docks.hpp"
#include "sim/city_gen/new_city/plan/sites.hpp"
#include "sim/city_gen/new_city/plan/seeds.hpp"

namespace synth::plan_layer {

namespace {
// Indexed by the numeric value of Op, so the names must stay in the enumeration's order, with one
// for each operation.
constexpr const char* NAMES[] = {"set_type", "train",   "call",     "lot",               "no_docks", "decorate",
                                 "fences",   "drawn_type", "actor38", "close_lot_streets", "finish"};
}

std::string Call::text() const {
  std::string out = NAMES[static_cast<std::size_t>(op)];
  for (const std::int64_t v : values()) out += " " + std::to_string(v);
  return out;
}

// Values past the seventh are dropped without notice, because Call holds seven; the longest record
// made here, set_type's, uses six.
void RecordingLayer::put(Op op, std::initializer_list<std::int64_t> args) {
  Call c;
  c.op = op;
  for (const std::int64_t v : args)
    if (c.count < c.args.size()) c.args[c.count++] = v;
  calls.push_back(c);
}

bool RecordingLayer::set_type(nc::plan::GameRng&, std::int32_t x, std::int32_t y, std::uint32_t requested,
                              std::uint32_t old_kind, std::uint32_t new_kind, std::uint8_t look) {
  put(Op::SetType, {x, y, requested, old_kind, new_kind, look});
  last_typed_ = std::pair{x, y};
  return true;
}

void RecordingLayer::train(nc::plan::GameRng&, bool found, std::int32_t row) { put(Op::Train, {found ? 1 : 0, row}); }

bool RecordingLayer::call(nc::plan::GameRng&, std::uint32_t routine, std::span<const std::int32_t> args,
                          std::uint32_t count) {
  Call c;
  c.op = Op::Call;
  // The record reads routine, arguments, count. The loop stops at six entries so that the last
  // slot stays free for the count: at most five arguments are kept, while the count is stored as
  // passed.
  c.args[c.count++] = routine;
  for (const std::int32_t v : args)
    if (c.count < c.args.size() - 1) c.args[c.count++] = v;
  c.args[c.count++] = count;
  calls.push_back(c);
  return true;
}

void RecordingLayer::lot(nc::plan::GameRng&, std::int32_t x, std::int32_t y, std::int32_t code, bool fenced) {
  put(Op::Lot, {x, y, code, fenced ? 1 : 0});
}

void RecordingLayer::no_docks() { put(Op::NoDocks, {}); }

void RecordingLayer::decorate(nc::plan::GameRng&, std::int32_t x, std::int32_t y, std::int32_t value,
                              std::uint32_t kind) {
  put(Op::Decorate, {x, y, value, kind});
}

void RecordingLayer::fences(nc::plan::GameRng&, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  put(Op::Fences, {x, y, w, h});
}

// An answer for the typed block wins and leaves the queue alone; otherwise the front of the queue
// is used up, even when it holds nothing. The typed block is then forgotten, so a second call
// without a new set_type returns nothing and takes nothing from the queue.
std::optional<std::uint32_t> RecordingLayer::drawn_type() {
  std::optional<std::uint32_t> out;
  if (last_typed_) {
    if (const auto it = drawn_at.find(*last_typed_); it != drawn_at.end()) {
      out = it->second;
      drawn_at.erase(it);
    } else if (!drawn.empty()) {
      out = drawn.front();
      drawn.pop_front();
    }
  }
  last_typed_.reset();
  // Arguments are 64 bits wide, so -1 for no answer cannot be confused with a 32-bit type number,
  // 0 included.
  if (record_drawn_type) put(Op::DrawnType, {out ? std::int64_t{*out} : -1});
  return out;
}

void RecordingLayer::actor38(nc::plan::GameRng&, std::int32_t x, std::int32_t y) { put(Op::Actor38, {x, y}); }

void RecordingLayer::close_lot_streets(std::int32_t x, std::int32_t y, bool horizontal) {
  put(Op::CloseLotStreets, {x, y, horizontal ? 1 : 0});
}

std::vector<nc::plan::FinishLook> RecordingLayer::finish(nc::plan::GameRng&, const nc::plan::CityPlan&) {
  put(Op::Finish, {});
  return {};
}

std::vector<Call> RecordingLayer::of(Op op) const {
  std::vector<Call> out;
  for (const Call& c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

std::string RecordingLayer::texts() const {
  std::string out;
  for (const Call& c : calls) out += c.text() + "\n";
  return out;
}

std::expected<PlanRun, nc::build::BuildError> run_plan(std::uint32_t seed, std::int32_t width, std::int32_t height) {
  PlanRun run{{}, nc::plan::GameRng{seed}, {}};
  // Every step draws from run.rng, so their order decides the result. The first failure ends the
  // run and only its error is returned.
  auto plan = nc::plan::create_blocks(width, height, run.rng);
  if (!plan) return std::unexpected(plan.error());
  run.plan = std::move(*plan);
  if (auto r = nc::plan::layout(run.plan, run.rng, run.layer); !r) return std::unexpected(r.error());
  if (auto r = nc::plan::place_sites(run.plan, run.rng, run.layer); !r) return std::unexpected(r.error());
  if (auto r = nc::plan::seed_blocks(run.plan, run.rng, run.layer); !r) return std::unexpected(r.error());
  if (auto r = nc::plan::finish_plan(run.plan, run.rng, run.layer); !r) return std::unexpected(r.error());
  return run;
}

std::string grid_text(const nc::plan::CityPlan& plan) {
  std::string out = "kinds\n";
  char cell[8];
  for (std::int32_t y = 0; y < plan.height; ++y) {
    for (std::int32_t x = 0; x < plan.width; ++x) {
      std::snprintf(cell, sizeof cell, "%s%2u", x ? " " : "", plan.block(x, y).kind);
      out += cell;
    }
    out += "\n";
  }
  out += "looks\n";
  for (std::int32_t y = 0; y < plan.height; ++y) {
    for (std::int32_t x = 0; x < plan.width; ++x) {
      // Looks are padded to three characters and kinds to two, which keeps columns aligned up to
      // 999 and 99.
      std::snprintf(cell, sizeof cell, "%s%3u", x ? " " : "", plan.block(x, y).look);
      out += cell;
    }
    out += "\n";
  }
  return out;
}

}  // namespace synth::plan_layer
