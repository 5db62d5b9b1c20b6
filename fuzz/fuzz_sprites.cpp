// Sprite sheets: byte 0 picks the reader, the rest is the file. A parsed
// people file is composed for a number of pictures that grows with the
// input's size, out-of-range ones included; every sprite it gives must be
// one of the file's.
#include <cstddef>
#include <cstdint>

#include "formats/people.hpp"
#include "formats/spr.hpp"
#include "formats/vehicles.hpp"
#include "support.hpp"

namespace {

void compose_some(const formats::people::PeopleSprites& p, std::size_t budget) {
  const auto* first = p.sprites.data();
  const auto* end = first + p.sprites.size();
  auto one = [&](std::size_t look, std::size_t a, std::size_t d, std::size_t f) {
    for (const auto* s : p.compose(look, a, d, f)) fuzz::check(s >= first && s < end);
  };
  std::size_t k = 0;
  for (std::size_t a = 0; a < p.anims.size() && k < budget; ++a)
    for (std::size_t d = 0; d < p.anims[a].directions.size() && k < budget; ++d)
      for (std::size_t f = 0; f <= p.anims[a].directions[d].size() && k < budget; ++f, ++k)
        one(k % (p.looks.size() + 1), a, d, f);
  one(0, p.anims.size(), 0, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in{fuzz::Span(data, size)};
  switch (in.u8() % 3) {
    case 0: (void)formats::spr::parse(in.rest()); break;
    case 1:
      if (auto p = formats::people::parse(in.rest())) compose_some(*p, 16 + size / 8);
      break;
    case 2: (void)formats::vehicles::parse(in.rest()); break;
  }
  return 0;
}
