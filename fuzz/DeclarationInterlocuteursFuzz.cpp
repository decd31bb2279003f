// Route declarations and withdrawals come from peers: whatever the bytes, reading fails with an
// exception or gives a declaration that writes back to bytes that read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "comm/interlocutor/FormatsMessagesInterlocuteur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  TBytes ecrits;
  try {
    ecrits = EcrireDeclaration(LireDeclaration(std::span<const uint8_t>(AOctets, ATaille)));
  } catch (const std::exception&) {
    return 0;
  }
  try {
    if (EcrireDeclaration(LireDeclaration(ecrits)) != ecrits) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
  return 0;
}
