#pragma once
// Doubles of the person routines' sources: scripted look draws that make a
// fixed number of draws and record their arguments, a place map whose
// answers are given per try, and a territory that records what it is asked.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "sim/people/person/init.hpp"
#include "sim/core/rng.hpp"

namespace person_fx {

struct ScriptedDraws final : sim::people::person::LookDraws {
  // Draws made by each call.
  static constexpr int ACTOR = 3, BODY = 2, FACE = 2;
  sim::economy::new_business::ActorInit actor;  // returned, with the counter's id
  std::uint32_t body = 5;              // body kind 5
  std::pair<std::uint8_t, std::uint8_t> face{4, 1};
  std::vector<std::uint32_t> head_flags;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> bodies, faces;  // (group, sex)

  sim::economy::new_business::ActorInit actor_init(const std::array<std::int32_t, 5>&, std::uint32_t flags,
                                          std::uint32_t& counter, sim::core::rng::GameRng& rng) override {
    for (int i = 0; i < ACTOR; ++i) rng.next();
    head_flags.push_back(flags);
    auto a = actor;
    a.game_id = counter++;
    return a;
  }
  std::uint32_t body_draw(std::uint8_t group, std::uint8_t sex, sim::core::rng::GameRng& rng) override {
    for (int i = 0; i < BODY; ++i) rng.next();
    bodies.emplace_back(group, sex);
    return body;
  }
  std::pair<std::uint8_t, std::uint8_t> face_pick(std::uint8_t group, std::uint8_t sex,
                                                  sim::core::rng::GameRng& rng) override {
    for (int i = 0; i < FACE; ++i) rng.next();
    faces.emplace_back(group, sex);
    return face;
  }
};

// A map of w x h blocks on which try i (counted by calls of tile_kind)
// finds a tile of kind `kinds(i)` with a door and land value `value`.
struct TryMap final : sim::people::person::PlaceMap {
  std::uint32_t w = 1, h = 1;
  std::function<std::optional<std::uint8_t>(std::uint32_t)> kinds = [](std::uint32_t) { return std::nullopt; };
  std::uint8_t value = 0;
  int door_draws = 0;
  mutable std::uint32_t tries = 0;
  mutable std::vector<std::pair<std::int32_t, std::int32_t>> asked;

  std::pair<std::uint32_t, std::uint32_t> size_in_blocks() const override { return {w, h}; }
  std::optional<std::uint8_t> tile_kind(std::int32_t x, std::int32_t y) const override {
    asked.emplace_back(x, y);
    return kinds(tries++);
  }
  std::optional<std::uint8_t> land_value(std::int32_t, std::int32_t) const override { return value; }
  bool street_door(std::int32_t, std::int32_t, sim::core::rng::GameRng& rng) const override {
    for (int i = 0; i < door_draws; ++i) rng.next();
    return true;
  }
};

struct Areas final : sim::world::Territory {
  std::array<bool, 4> in{};
  mutable std::vector<std::pair<std::int16_t, std::int16_t>> asked;
  bool in_area(std::size_t gang, std::int16_t x, std::int16_t y) const override {
    asked.emplace_back(x, y);
    return gang < 4 && in[gang];
  }
};

// A person world over the doubles: every body kind uses list 0.
struct World {
  ScriptedDraws draws;
  TryMap map;
  Areas areas;
  std::uint32_t counter = 700;
  std::vector<std::uint16_t> index = std::vector<std::uint16_t>(64, 0);
  std::vector<std::uint16_t> list_a = {10, 11, 12};
  std::vector<std::uint16_t> list_b = {20, 21};
  std::vector<sim::people::person::AnimLists> lists;
  std::array<std::int32_t, 4> rolls = {100, 50, 20, 30};  // hostility base, range, fear base, range

  sim::people::person::PersonWorld::Parts parts() {
    lists = {{list_a, list_b}};
    sim::people::person::PersonWorld::Parts p;
    p.draws = &draws;
    p.anims = {index, lists};
    p.places = &map;
    p.territory = &areas;
    p.counter = &counter;
    p.actor = {1, 2, 3, 4, 5};
    p.rolls = rolls;
    return p;
  }
  sim::people::person::PersonWorld person_world(bool second = false) { return *sim::people::person::PersonWorld::make(parts(), second); }
};

// The generator advanced by n draws.
inline sim::core::rng::GameRng after(sim::core::rng::GameRng g, std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) g.next();
  return g;
}

}  // namespace person_fx
