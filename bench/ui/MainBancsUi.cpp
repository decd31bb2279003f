// The windows' benchmarks share one main: the controls and the drawing need the toolkit's application
// (offscreen unless another platform is asked for) and the pictogram font installed, as at the console's start;
// 96 DPI and the project's pinned fonts, as the drawing tests have them, so that both sides of a benchmark draw
// with the same font files on every machine.

#include <cstdio>
#include <cstdlib>

#include "bench/MainBancsToolkit.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv::bench {
// The project's fonts.conf, given by a unit the build generates.
const char* FichierFontsConfBancs();
}  // namespace orv::bench

int main(int argc, char** argv) {
  orv::bench::PreparerToolkitBancs(orv::bench::FichierFontsConfBancs());
  orv::TBoucleMessages boucle;
  orv::TApplication application(boucle);
  orv::DeclarerPictogrammes();
  if (orv::ChargerPolicePikt() == 0) {
    std::fprintf(stderr, "La police des pictogrammes n'a pu être installée.\n");
    return 2;
  }
  return orv::bench::ExecuterBancs(argc, argv);
}
