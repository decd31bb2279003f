// The developer tools' benchmarks share one main: the windows need the toolkit's application (offscreen unless
// another platform is asked for), at 96 DPI with the project's pinned fonts, so that both sides of a benchmark
// lay text out with the same font files on every machine.

#include <cstdlib>

#include "bench/MainBancsToolkit.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"

namespace orv::bench {
// The project's fonts.conf, given by a unit the build generates.
const char* FichierFontsConfBancs();
}  // namespace orv::bench

int main(int argc, char** argv) {
  orv::bench::PreparerToolkitBancs(orv::bench::FichierFontsConfBancs());
  orv::TBoucleMessages boucle;
  orv::TApplication application(boucle);
  return orv::bench::ExecuterBancs(argc, argv);
}
