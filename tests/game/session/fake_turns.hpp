#pragma once
// A recording double of the session's calls into the street tick and the
// weekly turn.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/shell/crt.hpp"
#include "game/session/session.hpp"

namespace game_fx {

using game::session::Ending;
using game::session::WeekSummary;
using sim::tick::run::TickState;
using sim::world::World;

// The street tick and the weekly turn as a test sees them: the week ends
// after `week_ticks` ticks, every step is recorded with the stream in use.
struct FakeTurns final : game::session::Turns {
  int week_ticks = 3;
  int ticks = 0;
  bool tick_on_main = false, week_on_main = false;
  WeekSummary summary{24, 5, 2};
  std::optional<std::uint8_t> end_code;
  std::uint32_t goes_on_until = 100;  // the first step that reports processing over
  std::vector<std::uint32_t> ran;
  std::vector<bool> step_on_main;
  int edges = 0, news = 0;
  bool kept = false;
  game::shell::fixes::WeekOptions seen;

  bool tick(World&, TickState&) override {
    tick_on_main = game::shell::crt::in_main();
    return ++ticks >= week_ticks;
  }
  WeekSummary end_week(World& w, TickState&, const game::shell::fixes::WeekOptions& o, const Ending& ending) override {
    week_on_main = game::shell::crt::in_main();
    seen = o;
    ending(w, end_code);
    return summary;
  }
  bool week_step(World&, TickState&, const game::shell::fixes::WeekOptions&, std::uint32_t i,
                 sim::week::week_turn::Carry&) override {
    ran.push_back(i);
    step_on_main.push_back(game::shell::crt::in_main());
    return i < goes_on_until;
  }
  void territory_edges(World&) override { ++edges; }
  // Builds the paper when set.
  std::function<std::optional<sim::news::Newspaper>(World&, bool, bool)> paper;
  std::optional<sim::news::Newspaper> build_news(World& w, bool ge1, bool keep) override {
    ++news;
    kept = keep;
    return paper ? paper(w, ge1, keep) : std::nullopt;
  }
};

}  // namespace game_fx
