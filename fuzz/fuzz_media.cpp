// Media readers: the first byte picks the reader, the rest is the file.
// Every reader must fail cleanly or succeed; composing a parsed people file
// must stay inside its tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/bmp.hpp"
#include "formats/heads.hpp"
#include "formats/locations.hpp"
#include "formats/names.hpp"
#include "formats/pal.hpp"
#include "formats/people.hpp"
#include "formats/spr.hpp"
#include "formats/tyl.hpp"
#include "formats/vehicles.hpp"
#include "formats/vehscript.hpp"

// Spreads the inputs over the readers by the remainder of the selector byte, so 19 and 7 both
// reach the people reader. Results are dropped except there, where every composed sprite pointer
// is checked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no selector to read, and size - 1 would wrap to a huge length.
  if (size == 0) return 0;
  std::span<const std::uint8_t> b(data + 1, size - 1);
  switch (data[0] % 12) {
    case 0: (void)formats::names::parse(b); break;
    case 1: (void)formats::pal::Palette::parse_jasc(b); break;
    case 2: (void)formats::bmp::parse(b); break;
    // The side is fixed at 20, so one tile takes 400 bytes and an 800-byte file holds two.
    case 3: (void)formats::tyl::parse_raw(b, 20); break;
    case 4: (void)formats::tyl::parse_counted(b, 32); break;
    case 5: (void)formats::tyl::parse_locations(b); break;
    case 6: (void)formats::spr::parse(b); break;
    case 7: {
      auto p = formats::people::parse(b);
      if (p)
        for (std::size_t a = 0; a < p->anims.size(); ++a)
          for (std::size_t d = 0; d < p->anims[a].directions.size(); ++d)
            for (std::size_t f = 0; f < p->anims[a].directions[d].size(); ++f)
              for (std::size_t l = 0; l <= p->looks.size(); ++l)
                for (const auto* s : p->compose(l, a, d, f))
                  if (s < p->sprites.data() || s >= p->sprites.data() + p->sprites.size()) std::abort();
      break;
    }
    case 8: (void)formats::vehicles::parse(b); break;
    case 9: (void)formats::vehscript::parse(b); break;
    case 10: (void)formats::locations::parse_locations(b); (void)formats::locations::parse_damage(b); break;
    case 11: (void)formats::heads::parse(b); break;
  }
  return 0;
}
