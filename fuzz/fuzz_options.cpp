// Command lines: the input's lines are the arguments after the program's
// name; a line "-" stands for an option of the table, picked by the byte
// after it, so that values meet their options often. The check names one
// thing wrong in one line, and an unknown option has a nearest known one; a
// command line it passes gives a new city choice or none, a direct launch,
// a view size of at most 7680 by 4320 and a frame that holds its interface.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/start_up.hpp"
#include "game/shell/hires.hpp"
#include "game/shell/options.hpp"
#include "support.hpp"

namespace {

constexpr std::size_t MAX_ARGS = 24;

using fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  const auto table = app::options::table();
  std::vector<std::string> args{"tolvane"};
  while (!in.bytes.empty() && args.size() <= MAX_ARGS) {
    std::string a(in.line(128));
    if (a == "-") a = std::string(table[in.u8() % table.size()].name);
    args.push_back(std::move(a));
  }
  const auto wrong = app::options::check(args);
  if (wrong) {
    check(!wrong->empty() && wrong->find('\n') == std::string::npos);
    for (std::size_t i = 1; i < args.size(); ++i)
      if (args[i].starts_with("--") && !app::options::find(args[i])) check(app::options::find(app::options::nearest(args[i])));
    return 0;
  }
  const game::shell::Args view(args);
  if (auto v = game::shell::arg(view, "--view-size"))
    if (auto size = game::shell::hires::size_pair(*v)) check(size->first <= 7680 && size->second <= 4320);
  auto city = app::new_city_choice(view);
  check(city.has_value());
  (void)app::direct_launch(view, *city);
  const app::FramePlan plan = app::plan_frame(view, std::nullopt, {false, 4});
  check(plan.frame_w >= 1 && plan.frame_h >= 1 && plan.frame_w <= 7680 && plan.frame_h <= 4320);
  check(plan.k >= 1 && plan.ui_w * plan.k <= plan.frame_w && plan.ui_h * plan.k <= plan.frame_h);
  return 0;
}
