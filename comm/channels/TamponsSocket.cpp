/*
 * Reads and sets the receive and send buffer sizes of a socket descriptor, making sure Winsock is
 * initialised before either is touched.
 */
#include "comm/channels/TamponsSocket.h"

#include "comm/channels/InitialisationWinsock.h"
#include "foundation/text/ChainesStd.h"
#include "platform/win/Sockets.h"
#include "system/windows/ErreursWindows.h"

namespace orv {

void LireTaillesTampons(int ASocket, int32_t& AReception, int32_t& AEmission) {
  TSingletonInitialisationWinsock::Initialiser();
  // A size that cannot be read stays 0: callers only show it.
  LireTailleTamponReception(ASocket, AReception);
  LireTailleTamponEmission(ASocket, AEmission);
}

void EcrireTaillesTampons(int ASocket, int32_t AReception, int32_t AEmission) {
  TSingletonInitialisationWinsock::Initialiser();
  // Zero or a negative size leaves the system's value alone, so a caller can change one size only.
  if (AReception > 0)
    if (const int code = EcrireTailleTamponReception(ASocket, AReception))
      throw CreerExceptionErreurWindows(RS_ErreurInterne_DSS, code, u"setsockopt");
  // Reached only once the receive size was accepted; a refusal here does not undo it.
  if (AEmission > 0)
    if (const int code = EcrireTailleTamponEmission(ASocket, AEmission))
      throw CreerExceptionErreurWindows(RS_ErreurInterne_DSS, code, u"setsockopt");
}

}  // namespace orv
