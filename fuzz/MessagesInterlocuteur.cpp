// The payloads of interlocutor messages come from peers: the first byte chooses the reader
// (request, response, channel key, channel close, serialised exception), the rest is the
// payload. Reading fails with an exception or gives a value that writes back and reads back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "comm/DeclarerClassesComm.h"
#include "comm/interlocutor/FormatsMessagesInterlocuteur.h"
#include "foundation/DeclarerClasses.h"

namespace {

// Only the first read may fail, which ends the input quietly. Once a value is read, an exception
// while writing or rereading it, or a reread value that differs, aborts. Values are compared, not
// bytes, so a payload that writes back in another form still passes.
template <class Lire, class Ecrire>
void AllerRetour(std::span<const uint8_t> ADonnees, Lire ALire, Ecrire AEcrire) {
  // Declared outside the first try so that the second can use it; the reader's result type must
  // therefore be default-constructible.
  decltype(ALire(ADonnees)) valeur;
  try {
    valeur = ALire(ADonnees);
  } catch (const std::exception&) {
    return;
  }
  try {
    if (!(ALire(AEcrire(valeur)) == valeur)) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  // A static local is initialised once per process, so the classes are declared on the first input
  // only.
  static const bool declarees = [] {
    DeclarerClassesFondation();
    DeclarerClassesComm();
    return true;
  }();
  (void)declarees;
  // Must come before the first byte is read and before ATaille - 1, which would wrap round at
  // zero.
  if (ATaille == 0) return 0;
  const std::span<const uint8_t> donnees(AOctets + 1, ATaille - 1);
  // A first byte of 7 gives 7 % 5 = 2, the channel key; 4 or 9 reaches the default.
  switch (AOctets[0] % 5) {
    case 0:
      AllerRetour(
          donnees, [](auto AD) { return LireRequete(AD); }, [](const auto& AV) { return EcrireRequete(AV); });
      break;
    case 1:
      AllerRetour(
          donnees, [](auto AD) { return LireReponse(AD); }, [](const auto& AV) { return EcrireReponse(AV); });
      break;
    case 2:
      AllerRetour(
          donnees, [](auto AD) { return LireCleCanal(AD); }, [](const auto& AV) { return EcrireCleCanal(AV); });
      break;
    case 3:
      AllerRetour(
          donnees, [](auto AD) { return LireFermetureCanal(AD); },
          [](const auto& AV) { return EcrireFermetureCanal(AV); });
      break;
    default: {
      std::unique_ptr<Exception> exception;
      try {
        exception = DeserialiserExceptionInterlocuteur(nullptr, donnees);
      } catch (const std::exception&) {
        return 0;
      }
      try {
        std::unique_ptr<Exception> relue =
            DeserialiserExceptionInterlocuteur(nullptr, SerialiserExceptionInterlocuteur(nullptr, *exception));
        const Exception& lue = *relue;
        const Exception& origine = *exception;
        // The objects sit behind pointers, so message and dynamic class are compared instead.
        if (lue.Message() != origine.Message() || typeid(lue) != typeid(origine)) std::abort();
      } catch (const std::exception&) {
        std::abort();
      }
    }
  }
  return 0;
}
