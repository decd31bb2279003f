#include "platform/rtl/Aleatoire.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

#include "platform/rtl/Exceptions.h"

namespace orv {

void OctetsAleatoires(void* AOctets, size_t ATaille) {
  auto* p = static_cast<uint8_t*>(AOctets);
  // One call gives at most 32 MiB, and less when a signal interrupts a large one.
  for (size_t lu = 0; lu < ATaille;) {
    const ssize_t n = getrandom(p + lu, ATaille - lu, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseLastOSError(u"getrandom");
    }
    lu += static_cast<size_t>(n);
  }
}

}  // namespace orv
