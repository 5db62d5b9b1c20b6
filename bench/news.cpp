// The message log's store into a full list (goal: under 20 microseconds a
// message) and the weekly paper of a busy week (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sim/news/build.hpp"
#include "sim/news/inputs.hpp"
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

namespace rp = formats::save::report;
namespace p = formats::save::objects::person;
using sim::world::object::Class;
using sim::world::object::ObjData;

// 200 report entries (60 deaths, arrests, purchases and donations), 100
// decided court cases over one killing, 300 text records, four gangs.
void BM_NewsBuildBusyWeek(benchmark::State& state) {
  using namespace sim::news;
  sim::world::World w = city();
  for (std::size_t g = 0; g < 4; ++g) w.gang_slots[g].gang = w.add_object(Class::Gang, ObjData(p::Gang{}));
  const auto police = w.add_object(Class::FbiAgent, ObjData(p::Type13{}));
  w.lists.police = police;
  p::CrimeEvent kill;
  kill.crime_type = 26;
  kill.bits_14a = 1;
  kill.event_id = 1;
  w.add_object(Class::CrimeEvent, ObjData(kill), sim::world::object::Owner{police, "events"});
  for (std::uint32_t i = 0; i < 200; ++i) {
    const auto x = static_cast<std::uint16_t>(i % 200), y = static_cast<std::uint16_t>(i % 160);
    rp::Entry e;
    if (i < 60) {
      rp::Detail d;
      d.boss = i % 10 == 0;
      d.part_e_member = 0x100;
      d.pos_a = x;
      d.pos_b = y;
      e = {6, i, d};
    } else if (i < 110) {
      e = {9, i, rp::Value{i}};
    } else if (i < 160) {
      e = {13, i, rp::PlaceByte{x, y, static_cast<std::uint8_t>(i % 4)}};
    } else {
      e = {12, i, rp::ByteValue{static_cast<std::uint8_t>(i % 4), 100}};
    }
    w.game.report.entries.push_back(e);
  }
  for (std::uint32_t i = 0; i < 300; ++i) {
    formats::save::objects::chunks::TextRecord r;
    for (auto& t : r.place_texts) t.bytes = {'a', 'b', 0};
    r.place_key = (i % 200) << 16 | (i % 160);
    w.chunk_values.texts.push_back(r);
  }
  sim::law::court_week::store_cases(w, std::vector<sim::law::court_week::CourtCase>(100, {1, 3, 2, true}));
  for (auto _ : state) {
    state.PauseTiming();
    sim::world::World week = w;
    state.ResumeTiming();
    benchmark::DoNotOptimize(news_build(week, nullptr, true));
  }
}
BENCHMARK(BM_NewsBuildBusyWeek)->Unit(benchmark::kMillisecond);

}  // namespace
