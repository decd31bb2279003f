// The fake data server's file-system service, as the console's remote explorer and choosers drive
// it: the server's one disk "/" is a folder of the test machine given at start, and every path the
// console sends is read under it with "/" as separator. A path that would leave that folder ("..",
// a backslash, no leading "/") is refused on the status callback. Shares ("\\server\share" or
// "//server/share") are remembered when declared and forgotten on request, but hold nothing.
// Hidden entries are those whose name starts with ".". Each call is written to the standard output
// as "fichiers <method> <arguments>" before it answers.
#pragma once

#include <string>

#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {

// Registers the service in AListe over the folder ARacine.
void PublierServiceSystemeFichiersADistanceFaux(TListeProxiesServicesInvocables& AListe, const std::string& ARacine);

}  // namespace orv
