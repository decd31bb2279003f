// Turning a failed system call into a French text or an exception: the caller's pattern filled
// with the error code (argument 0), the system's text for it (argument 1) and the name of the
// failed call or a context (argument 2), usually "Erreur interne (%2:s, 0x%0:.8x) : %1:s".
// Codes are errno values, the error space of the system the console runs on.
#pragma once

#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

String FormaterErreurWindows(StringView AMotif, int ACode, StringView AContexte);
// Same with a resource-string pattern (its translation once the dictionary is loaded).
String FormaterErreurWindowsRes(StringView AMotifRessource, int ACode, StringView AContexte);
// Same with the calling thread's last error (errno): call before any other system call.
String FormaterDerniereErreurWindows(StringView AMotif, StringView AContexte);
String FormaterDerniereErreurWindowsRes(StringView AMotifRessource, StringView AContexte);

// The exception is built, not raised: "throw CreerExceptionErreurWindows(...)".
Exception CreerExceptionErreurWindows(StringView AMotif, int ACode, StringView AContexte);
Exception CreerExceptionErreurWindowsRes(StringView AMotifRessource, int ACode, StringView AContexte);
Exception CreerExceptionDerniereErreurWindows(StringView AMotif, StringView AContexte);
Exception CreerExceptionDerniereErreurWindowsRes(StringView AMotifRessource, StringView AContexte);

// The calling thread's last error.
int DerniereErreurWindows();
// 0 when the call succeeded, else the last error.
int ErreurWindowsSiEchec(bool ASucces);

}  // namespace orv
