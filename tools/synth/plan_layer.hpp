#pragma once
// A lot layer for the street plan that records every call with its
// arguments, in order, answers drawn_type as scripted and draws nothing;
// and the four plan steps run against it.
#include <array>
#include <cstdint>
#include <deque>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "sim/city_gen/new_city/plan/frame.hpp"

namespace synth::plan_layer {

namespace nc = sim::city_gen::new_city;

enum class Op : std::uint8_t {
  SetType, Train, Call, Lot, NoDocks, Decorate, Fences, DrawnType, Actor38, CloseLotStreets, Finish
};

struct Call {
  Op op = Op::SetType;
  std::array<std::int64_t, 7> args{};
  std::uint8_t count = 0;
  std::span<const std::int64_t> values() const { return {args.data(), count}; }
  // "set_type 3 4 20 58 20 1": the operation and its arguments.
  std::string text() const;
  bool operator==(const Call&) const = default;
};

class RecordingLayer final : public nc::plan::TileLayer {
 public:
  std::vector<Call> calls;
  // drawn_type's answers in turn (nothing once they run out) ...
  std::deque<std::optional<std::uint32_t>> drawn;
  // ... unless the block just typed has an answer of its own (used once).
  std::map<std::pair<std::int32_t, std::int32_t>, std::uint32_t> drawn_at;
  // Calls of drawn_type are recorded only when asked.
  bool record_drawn_type = false;

  bool set_type(nc::plan::GameRng&, std::int32_t x, std::int32_t y, std::uint32_t requested, std::uint32_t old_kind,
                std::uint32_t new_kind, std::uint8_t look) override;
  void train(nc::plan::GameRng&, bool found, std::int32_t row) override;
  bool call(nc::plan::GameRng&, std::uint32_t routine, std::span<const std::int32_t> args,
            std::uint32_t count) override;
  void lot(nc::plan::GameRng&, std::int32_t x, std::int32_t y, std::int32_t code, bool fenced) override;
  void no_docks() override;
  void decorate(nc::plan::GameRng&, std::int32_t x, std::int32_t y, std::int32_t value, std::uint32_t kind) override;
  void fences(nc::plan::GameRng&, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  std::optional<std::uint32_t> drawn_type() override;
  void actor38(nc::plan::GameRng&, std::int32_t x, std::int32_t y) override;
  void close_lot_streets(std::int32_t x, std::int32_t y, bool horizontal) override;
  std::vector<nc::plan::FinishLook> finish(nc::plan::GameRng&, const nc::plan::CityPlan&) override;

  // The calls of one operation.
  std::vector<Call> of(Op op) const;
  // Every call as text, one per line.
  std::string texts() const;

 private:
  void put(Op op, std::initializer_list<std::int64_t> args);
  std::optional<std::pair<std::int32_t, std::int32_t>> last_typed_;
};

// A plan of the seed and size taken through the four steps.
struct PlanRun {
  nc::plan::CityPlan plan;
  nc::plan::GameRng rng;
  RecordingLayer layer;
};
std::expected<PlanRun, nc::build::BuildError> run_plan(std::uint32_t seed, std::int32_t width, std::int32_t height);

// The plan's block kinds, then its looks, one text row per block row.
std::string grid_text(const nc::plan::CityPlan& plan);

}  // namespace synth::plan_layer
