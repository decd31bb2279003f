#include "system/windows/ErreursWindows.h"

#include <cerrno>

#include "platform/rtl/Format.h"
#include "platform/win/Systeme.h"

namespace orv {

String FormaterErreurWindows(StringView motif, int code, StringView contexte) {
  return Format(motif, {static_cast<uint32_t>(code), MessageErreurSysteme(code), contexte});
}

String FormaterErreurWindowsRes(StringView motifRessource, int code, StringView contexte) {
  return FormaterErreurWindows(motifRessource, code, contexte);
}

String FormaterDerniereErreurWindows(StringView motif, StringView contexte) {
  return FormaterErreurWindows(motif, errno, contexte);
}

String FormaterDerniereErreurWindowsRes(StringView motifRessource, StringView contexte) {
  return FormaterErreurWindows(motifRessource, errno, contexte);
}

Exception CreerExceptionErreurWindows(StringView motif, int code, StringView contexte) {
  return Exception(FormaterErreurWindows(motif, code, contexte));
}

Exception CreerExceptionErreurWindowsRes(StringView motifRessource, int code, StringView contexte) {
  return Exception(FormaterErreurWindowsRes(motifRessource, code, contexte));
}

Exception CreerExceptionDerniereErreurWindows(StringView motif, StringView contexte) {
  return CreerExceptionErreurWindows(motif, errno, contexte);
}

Exception CreerExceptionDerniereErreurWindowsRes(StringView motifRessource, StringView contexte) {
  return CreerExceptionErreurWindowsRes(motifRessource, errno, contexte);
}

int DerniereErreurWindows() { return errno; }

int ErreurWindowsSiEchec(bool succes) { return succes ? 0 : errno; }

}  // namespace orv
