#pragma once
// The template language of the executable's numbered texts: "%s", "%i" and
// "%d" take the next argument text, "%%" is one "%", nothing else is special.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formats::tables::exe_news {

// The character after every '%' ("%%" gives one '%').
std::vector<char> directives(std::string_view text);
// Never hand a template to a printf-style function: expand it here.
std::string format_with(std::string_view tmpl, std::span<const std::string> args);

}  // namespace formats::tables::exe_news
