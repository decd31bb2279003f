// The printing benchmarks share one main: the toolkit's application (offscreen unless another
// platform is asked for) and the project's pinned fonts, so that both sides of a benchmark measure
// with the same font files on every machine; the process is held on one processor, so that ours and
// the anchor meet the same caches.
#include <sched.h>

#include <cstdio>
#include <cstdlib>

#include "bench/MainBancsToolkit.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Forms.h"

namespace orv::bench {
// The project's fonts.conf, given by a unit the build generates.
const char* FichierFontsConfBancsImpression();
}  // namespace orv::bench

int main(int argc, char** argv) {
  cpu_set_t processeurs;
  CPU_ZERO(&processeurs);
  if (sched_getaffinity(0, sizeof(processeurs), &processeurs) == 0) {
    for (int i = 0; i < CPU_SETSIZE; ++i) {
      if (CPU_ISSET(i, &processeurs)) {
        cpu_set_t un;
        CPU_ZERO(&un);
        CPU_SET(i, &un);
        sched_setaffinity(0, sizeof(un), &un);
        break;
      }
    }
  }
  orv::bench::PreparerToolkitBancs(orv::bench::FichierFontsConfBancsImpression());
  orv::TBoucleMessages boucle;
  orv::TApplication application(boucle);
  return orv::bench::ExecuterBancs(argc, argv);
}
