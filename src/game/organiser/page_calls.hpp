#pragma once
// The organiser's calls into its pages' painters, which are built with
// their pages; tests hand a recording table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/boxes.hpp"
#include "game/organiser/buttons.hpp"
#include "game/organiser/frame_tips.hpp"
#include "game/organiser/money/accountant.hpp"
#include "game/organiser/pages/buttons.hpp"
#include "game/organiser/pages/state.hpp"
#include "game/views/plan/coords.hpp"
#include "game/views/plan/plan.hpp"
#include "game/organiser/update.hpp"

namespace game::session {
struct Session;
}
namespace game::gfx {
struct Art;
struct Frame;
}
namespace sim::world {
struct World;
}

namespace game::organiser {

struct Organiser;
struct Page;

// What the job card hands the frame: its row in state 5, its detail record's memo.
struct CardMarks {
  std::optional<std::uint32_t> case_row;
  std::optional<std::uint64_t> memo;
};

// An informer's offer on the gangs page: the informers on offer, what the
// chosen one tells of each tab's group, its price, his two names and his
// answer.
struct Snitch {
  std::vector<std::uint32_t> people;
  std::array<std::int32_t, 9> amounts{};
  std::int32_t price = 0;
  std::string first, last;
  std::string text;
  std::uint32_t informer = 0;
};

// A pick on the city map: its kind and prompt.
struct PickAsk {
  std::uint8_t kind = 0;
  std::string prompt;
};

struct PageCalls {
  using Sess = session::Session;
  // ---- what the frame's drawing asks of the pages ----
  using Paint = std::function<void(Organiser&, gfx::Frame&, gfx::Art&, Sess&)>;
  // The newspaper, graphs and options pages.
  Paint compose_options;
  // The painters of the page compositions.
  using F = gfx::Frame;
  using A = gfx::Art;
  using Id = std::uint32_t;
  struct LeftRest {
    bool flag = false;
    std::optional<Id> person;
  };
  std::function<bool(Organiser&, F&, A&, Sess&, Id, std::int32_t)> lt_card;
  std::function<LeftRest(Organiser&, F&, A&, Sess&, Id, Btn::Kind)> lt_left_rest;
  std::function<void(Organiser&, F&, Sess&, Id, bool, std::optional<Id>)> lt_pay_draw;
  std::function<void(Organiser&, F&, A&)> clip_draw;
  std::function<bool(Organiser&, F&, A&, Sess&, std::int32_t)> jobcard_draw;
  std::function<void(Organiser&, F&, A&, Sess&, std::int32_t)> card_panels_draw;
  std::function<bool(Organiser&, F&, A&, Sess&)> hoods_right_rec;
  std::function<void(Organiser&, F&, A&, Sess&, std::int32_t, std::int32_t)> orders_panel;
  std::function<void(Organiser&, F&, A&, Sess&)> acc_map;
  std::function<void(Organiser&, F&, A&, Sess&, std::int32_t)> roof_page;
  std::function<void(Organiser&, F&)> clip_button;
  std::function<void(Organiser&, F&, Sess&)> mode_group;
  std::function<void(Organiser&, F&, A&, const sim::world::World&, std::span<const Id>, std::int32_t, std::int32_t,
                     std::int32_t)>
      people_list;
  std::function<void(Organiser&, F&, A&, Sess&, std::int32_t, std::int32_t)> details;
  std::function<void(Organiser&, F&, A&, Sess&)> resources;
  std::function<bool(Organiser&, F&, A&, Sess&)> gangs_rec;
  std::function<std::vector<Id>(Organiser&, Sess&)> gangs_ids;
  std::function<bool(Organiser&, F&, A&, Sess&, std::span<const Id>)> hood_list_rec;
  // A recruit candidate's category 0 to 2, and the values its skill bars show.
  std::function<std::uint8_t(const sim::world::World&, Id)> rec_category;
  std::function<std::vector<std::uint8_t>(const sim::world::World&, Id)> skill_bars;
  // The accountant, lawyer and maps pages.
  std::function<void(Organiser&, F&, A&, Sess&)> lawyer;
  std::function<void(Organiser&, F&, A&, Sess&, Id, std::int32_t)> staff_card;
  std::function<void(Organiser&, F&, A&, Sess&)> officer_draw;
  // A person's portrait from the organiser's cache, at layout point (x, y).
  std::function<void(Organiser&, F&, const sim::world::World&, Id, std::int32_t, std::int32_t)> portrait;

  // The pages' own functions; those not built stop at their names.
  static PageCalls standard();
};

}  // namespace game::organiser
