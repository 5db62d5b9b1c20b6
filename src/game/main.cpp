/*
 * Looks up command-line options and settles the edition switches for a run. apply_edition passes
 * the arguments, the config text and, unless headless, stored registry values to the edition
 * lookups, then publishes the answers in shared atomics and the sim modules. Only the street zoom
 * goes back to the caller.
 */
#include "game/main.hpp"

#include <algorithm>
#include <string>

#include "base/text.hpp"
#include "game/edition.hpp"
#include "game/fixes.hpp"
#include "game/mods_glue.hpp"
#include "platform/registry.hpp"
#include "platform/win32/display.hpp"
#include "sim/gang_difficulty.hpp"
#include "sim/order_issue.hpp"

namespace game {

std::optional<std::string_view> arg(Args args, std::string_view option) {
  // Testing i + 1 against the size skips an option in last place and also copes with an empty
  // list, where size() - 1 would wrap.
  for (std::size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == option) return args[i + 1];
  return std::nullopt;
}

std::optional<std::pair<std::int32_t, std::int32_t>> pair(std::string_view text) {
  auto comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto a = number<std::int32_t>(base::trim(text.substr(0, comma)));
  auto b = number<std::int32_t>(base::trim(text.substr(comma + 1)));
  if (!a || !b) return std::nullopt;
  return std::pair{*a, *b};
}

namespace {
// The live presentation settings without the pixel-filter offer.
void clear_filter_offer() {
  // The whole settings struct is read and written back, so the other display settings keep their
  // values.
  platform::display::Settings s = platform::win32::display_settings();
  s.filter_allowed = false;
  platform::win32::set_display_settings(s);
}
}  // namespace

std::pair<bool, std::int32_t> apply_edition(Args args, std::optional<std::string_view> config, bool headless) {
  fixes::init(args);
  edition::RUNNING_FAN.store(false);
  const bool fan = false;
  mods_glue::init();
  clear_filter_offer();
  std::pair<bool, std::int32_t> zoom;
  if (headless) {
    zoom = edition::street_zoom(fan, args, config, std::nullopt);
  } else {
    zoom = edition::street_zoom(fan, args, config, platform::registry::read_dword(REGISTRY_KEY, "ZR_STREET_ZOOM"));
    // A stored F9 zoom below 5 is ignored and one above 12 is cut to 12, so a parsed 15 becomes 12
    // while a 4 leaves STREET_ZOOM_F9 untouched.
    if (auto f9 = platform::registry::read_dword(REGISTRY_KEY, "ZR_STREET_ZOOM_F9"))
      if (auto z = edition::street_zoom_value(base::cat(*f9)); z && *z >= 5)
        edition::STREET_ZOOM_F9.store(std::min(*z, 12));
  }
  std::optional<std::uint32_t> size_stored;
  // A headless run leaves this empty, so its result does not depend on the machine's registry.
  if (!headless) size_stored = platform::registry::read_dword(REGISTRY_KEY, "ZR_ORGANISER_SIZE");
  edition::ORGANISER_SIZE.store(std::uint8_t(edition::organiser_size(fan, args, config, size_stored) + 1));
  sim::gang_difficulty::set_enabled(edition::gang_difficulty_on(fan, args, config));
  edition::COLLECT_TAKEN.store(edition::collect_taken_on(fan, args, config));
  sim::order_issue::set_lawyer_multi(edition::lawyer_multi_on(fan, args, config));
  return zoom;
}

}  // namespace game
