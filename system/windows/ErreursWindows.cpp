/*
 * Builds error texts and exceptions from errno codes. The formatting functions all end in
 * FormaterErreurWindows, where the pattern is filled, and the exception builders wrap their
 * result. The variants without a code read errno themselves, so they must directly follow the
 * failed call.
 */
#include "system/windows/ErreursWindows.h"

#include <cerrno>

#include "platform/rtl/Format.h"
#include "platform/win/Systeme.h"

namespace orv {

String FormaterErreurWindows(StringView AMotif, int ACode, StringView AContexte) {
  // The order fixes the pattern's indexes: with code 2, "0x%0:.8x" gives 0x00000002.
  return Format(AMotif, {static_cast<uint32_t>(ACode), MessageErreurSysteme(ACode), AContexte});
}

String FormaterErreurWindowsRes(StringView AMotifRessource, int ACode, StringView AContexte) {
  return FormaterErreurWindows(AMotifRessource, ACode, AContexte);
}

String FormaterDerniereErreurWindows(StringView AMotif, StringView AContexte) {
  return FormaterErreurWindows(AMotif, errno, AContexte);
}

String FormaterDerniereErreurWindowsRes(StringView AMotifRessource, StringView AContexte) {
  return FormaterErreurWindows(AMotifRessource, errno, AContexte);
}

Exception CreerExceptionErreurWindows(StringView AMotif, int ACode, StringView AContexte) {
  return Exception(FormaterErreurWindows(AMotif, ACode, AContexte));
}

Exception CreerExceptionErreurWindowsRes(StringView AMotifRessource, int ACode, StringView AContexte) {
  return Exception(FormaterErreurWindowsRes(AMotifRessource, ACode, AContexte));
}

Exception CreerExceptionDerniereErreurWindows(StringView AMotif, StringView AContexte) {
  return CreerExceptionErreurWindows(AMotif, errno, AContexte);
}

Exception CreerExceptionDerniereErreurWindowsRes(StringView AMotifRessource, StringView AContexte) {
  return CreerExceptionErreurWindowsRes(AMotifRessource, errno, AContexte);
}

int DerniereErreurWindows() { return errno; }

// errno is read only on failure, because a successful call may leave an older value in it.
int ErreurWindowsSiEchec(bool ASucces) { return ASucces ? 0 : errno; }

}  // namespace orv
