/*
 * Turns the socket layer's status and out-parameter count into the single signed result of
 * ISocketOctets: a failed query reads as nothing waiting, a failed transfer as -1.
 */
#include "comm/tcp/SocketOctets.h"

#include "platform/win/SocketsCanaux.h"

namespace orv {

int32_t TSocketOctetsSysteme::OctetsEnAttente() {
  int32_t nombre = 0;
  return OctetsEnAttenteSocket(FSocket, nombre) == 0 ? nombre : 0;
}

int32_t TSocketOctetsSysteme::Recevoir(void* ATampon, int32_t ATaille) {
  // Refused before the cast: -1 as a size_t would be a huge length.
  if (ATaille <= 0) return 0;
  size_t lus = 0;
  return RecevoirSocket(FSocket, ATampon, static_cast<size_t>(ATaille), lus) == 0 ? static_cast<int32_t>(lus) : -1;
}

int32_t TSocketOctetsSysteme::Envoyer(const void* ATampon, int32_t ATaille) {
  if (ATaille <= 0) return 0;
  size_t ecrits = 0;
  return EnvoyerSocket(FSocket, ATampon, static_cast<size_t>(ATaille), ecrits) == 0 ? static_cast<int32_t>(ecrits)
                                                                                    : -1;
}

}  // namespace orv
