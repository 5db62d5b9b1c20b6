#include "game/loop/playscript/playscript.hpp"

#include <cstdio>

#include "game/loop/playscript/script.hpp"
#include "game/loop/playscript/steps.hpp"
#include "game/session/session.hpp"
#include "game/shell/crt.hpp"

namespace game::loop::playscript {

std::expected<void, std::string> run(const formats::GameDir& dir, const gfx::Art& art, session::Session& s, Ui& ui,
                                     gfx::Frame& frame, std::vector<plan::Marker> markers,
                                     const std::filesystem::path& script) {
  auto read = read_file(script);
  if (!read) return std::unexpected(read.error());
  Context c{&dir, art, s, ui, frame, std::move(markers), read->folder, [](std::string_view line) {
              std::fwrite(line.data(), 1, line.size(), stdout);
              std::fputc('\n', stdout);
              std::fflush(stdout);
            }};
  // The steps are the loop's input: they run in the main random stream's
  // section, their ticks on the simulation stream.
  return shell::crt::on_main(s.world, [&] { return run_steps(c, *read); });
}

}  // namespace game::loop::playscript
