// The message log's store into a full list (goal: under 20 microseconds a
// message).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sim/news/message_log.hpp"
#include "sim/world/world.hpp"

namespace {

namespace ml = sim::news::message_log;
using sim::world::Pos;

// A 40 by 32 city of ordinary blocks with named streets and four gangs.
sim::world::World city() {
  sim::world::World w;
  w.gang_slots.resize(4);
  w.game.city.width = 40;
  w.game.city.height = 32;
  w.game.city.blocks = formats::save::city::Blocks(std::vector<formats::save::city::Block>(40 * 32));
  auto name = [](const std::string& s) {
    return formats::save::objects::chunks::Str8{std::vector<std::uint8_t>(s.begin(), s.end())};
  };
  for (int i = 0; i <= 40; ++i) w.game.street_names.x_names.push_back(name("Column street " + std::to_string(i)));
  for (int i = 0; i <= 32; ++i) w.game.street_names.y_names.push_back(name("Row street " + std::to_string(i)));
  w.tables.exe_texts = formats::tables::exe::ExeTexts::defaults();
  return w;
}

// Kind 0 into a list of ten kind-0 entries of the same sender far away: the
// scan compares the place phrase of every entry, then drops the oldest.
void BM_AddKindZeroToFullList(benchmark::State& state) {
  const sim::world::World w = city();
  ml::MessageLogs full;
  for (int i = 0; i < 10; ++i) {
    ml::LogMessage m;
    m.from = 1;
    m.pos = Pos::centre(10 * i + 3, 3);
    m.serial = static_cast<std::uint32_t>(i);
    ml::add(full, w, 0, m);
  }
  ml::LogMessage m;
  m.from = 1;
  m.pos = Pos::centre(150, 120);
  for (auto _ : state) {
    ml::MessageLogs logs = full;
    benchmark::DoNotOptimize(ml::add(logs, w, 0, m));
  }
}
BENCHMARK(BM_AddKindZeroToFullList)->Unit(benchmark::kMicrosecond);

}  // namespace
