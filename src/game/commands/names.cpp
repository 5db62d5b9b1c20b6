/*
 * Builds the short label by which command lines name a person: a role word, then the name that
 * shell::names::person finds, or # and the object's game id when it finds none.
 */
#include "game/commands/names.hpp"

#include <optional>
#include <string_view>

#include "base/text.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/shell/names.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::commands {

std::string short_name(const sim::world::World& w, std::uint32_t p) {
  using sim::world::object::Class;
  // The number here is the index itself, as there is no object to take a game id from.
  if (p >= w.objects.size()) return base::cat("? #", p);
  const auto& obj = w.obj(p);
  const std::uint32_t id = obj.data.game_id().value_or(0);
  std::string role;
  switch (obj.cls) {
    case Class::Accountant:
      role = "Acct";
      break;
    case Class::Lawyer:
      role = "Lawyer";
      break;
    case Class::Gangster: {
      const std::string_view t = formats::tables::ui_text::exe(formats::exe_addr::ROLE_GANGSTER);
      role = t.empty() ? std::string("?") : std::string(t);
      break;
    }
    case Class::Hood:
      role = "Hood";
      break;
    case Class::Lieutenant:
      role = "Lt";
      break;
    default:
      // Other classes return before the name lookup and show a number.
      return base::cat(sim::world::object::class_name(obj.cls), " #", id);
  }
  if (const std::optional<std::string> name = shell::names::person(w, p)) return base::cat(role, " ", *name);
  return base::cat(role, " #", id);
}

}  // namespace game::commands
