#pragma once
// The organiser's orders pages' own state, kept while the organiser is open.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/save/objects/person_staff.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/views/plan/coords.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/world/object.hpp"

namespace game::organiser::orders {

struct TargetLists;

// A plan taken off for editing, kept to be put back where it was when the
// edit does not go through: its lieutenant, place, record and links.
struct KeptPlan {
  std::uint32_t lt = 0;
  std::size_t index = 0;
  formats::save::objects::person::Plan record;
  std::vector<sim::world::object::Link> links;
  std::vector<std::size_t> link_at;  // each link's place in the object's links
  // All his plans and their links as they stood, put back whole when nothing
  // but the plan's removal and its check changed them.
  std::vector<formats::save::objects::person::Plan> plans;
  std::vector<sim::world::object::Link> plan_links;
  std::vector<std::size_t> plan_link_at;
  bool operator==(const KeptPlan&) const = default;
};

// A refusal's spoken sample waiting for the main loop: its name and the
// speaker's sex (0 male, 1 female, 2 none pending).
struct VoiceReq {
  std::string sample;
  std::uint8_t sex = 2;
  bool operator==(const VoiceReq&) const = default;
};

// An order waiting for the answer of its box: the card to give (the
// give-order box) or the filed plan to confirm again (the give-again box),
// with the lieutenant, the plan being changed, the confirm mode and the
// report entry it is retried from.
struct AskedOrder {
  sim::plans::store::OrderCard card;
  std::uint32_t gang = 0, lt = 0;
  std::int32_t plan = 0;
  std::optional<std::int32_t> change;
  std::uint8_t mode = 2;
  std::optional<std::size_t> entry;
  bool operator==(const AskedOrder&) const = default;
};

// The orders panel's new-order form, the viewed plan and the open job card.
// The panel is open while `State::card_open` is set.
struct OrdUi {
  std::size_t kind = 0;  // row of the order kinds
  std::optional<sim::orders::order_issue::Target> target;
  std::size_t pick = 0;
  std::uint8_t men = 1, radius = 0;
  std::int32_t money = 500;
  std::uint16_t options = 0, view_options = 0;
  bool priced = false;
  std::optional<std::uint32_t> prefer;
  std::optional<std::int32_t> change;  // the plan id being changed
  std::string message;
  bool card_in_use = false;
  std::uint8_t card_crime = 0, card_class = 0;
  std::optional<std::size_t> viewed;
  std::size_t view_at = 0;
  std::vector<Xy> view_cells;
  std::optional<CardSel> job_card;
  std::int32_t level = 2;
  std::optional<KeptPlan> kept;
  VoiceReq voice_req;
  std::optional<AskedOrder> asked_give, asked_again;
  bool operator==(const OrdUi&) const = default;
};

// The rooftop window as picking reads it: its screen rectangle, scroll,
// map extent in tiles with its margin, and a drag waiting for release.
struct RoofView {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  std::int32_t scroll_x = 0, scroll_y = 0;
  std::int32_t extent_w = 0, extent_h = 0, margin = 0;
  bool drag_pending = false;
  bool operator==(const RoofView&) const = default;
};

struct State {
  // The job card is open; the clipboard is open, and its second switch.
  bool card_open = false;
  bool clip_open = false, clip_second = false;
  // The target lists, built on first use and shared with the cards.
  std::shared_ptr<const TargetLists> targets;
  // The player's gang slot the lists are built for; the world's player
  // slot when none was chosen.
  std::optional<std::uint32_t> player_slot;
  // The clipboard's lists and view.
  ClipUi clip;
  // The orders panel's form and the viewed plan.
  OrdUi ord;
  // The tiles a clipboard pick marks on the maps.
  std::vector<Xy> marked;
  // The lieutenant map panel's and the rooftop window's views while shown.
  std::optional<views::plan::View> lt_panel;
  std::optional<RoofView> roof_view;
  bool operator==(const State&) const = default;
};

}  // namespace game::organiser::orders
