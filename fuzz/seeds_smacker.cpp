// Seeds of fuzz_smacker: the synthetic installation's videos whose frames
// the target decodes (larger pictures only cost time).
#include "formats/smk.hpp"
#include "seeds.hpp"

int main(int argc, char** argv) {
  return fuzz::seeds::run(argc, argv, [](fuzz::seeds::Writer& w) {
    return fuzz::seeds::each_installed_file(64 * 1024, [&](const std::string& rel, const auto& file) {
      if (!rel.ends_with(".smk")) return;
      auto smk = formats::smk::Smk::parse(file);
      if (smk && std::size_t{smk->width / 4} * (smk->height / 4) < file.size() + 1024)
        w.put(rel.substr(rel.rfind('/') + 1), file);
    });
  });
}
