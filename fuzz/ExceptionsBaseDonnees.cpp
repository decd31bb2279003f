// The failures of the database engine that a server sends back: its exceptions (first byte even)
// and the results of refused base operations and of archive extraction (first byte odd), as they
// travel. Whatever the bytes, reading raises or gives an object that, written and read again,
// says the same.
#include <memory>

#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/base/ExceptionsNet.h"
#include "database/base/ResultatsBase.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "fuzz/Commun.h"

namespace orv::fuzz {
namespace {

void DeclarerClassesExceptionsBaseDonnees() {
  DeclarerClassesComm();
  DeclarerClassesBaseDonnees();
}

// The exception read from the bytes, as a copy of its own class; nil when the bytes are refused.
std::unique_ptr<EExceptionSerialisable> LireExceptionBaseDonnees(const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  auto lecteur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  try {
    LireEtRelancerException(static_cast<IBinaryFormatter&>(*lecteur));
  } catch (const EExceptionAbandonLectureVersionUlterieure& e) {
    return std::make_unique<EExceptionAbandonLectureVersionUlterieure>(e);
  } catch (const EExceptionAbandonLecture& e) {
    return std::make_unique<EExceptionAbandonLecture>(e);
  } catch (const EExceptionAbandonPourRecuperationBackup& e) {
    return std::make_unique<EExceptionAbandonPourRecuperationBackup>(e);
  } catch (const EResultat& e) {
    return std::make_unique<EResultat>(e);
  } catch (const EExceptionSerialisable& e) {
    return std::make_unique<EExceptionSerialisable>(e);
  } catch (const Exception&) {
  }
  return nullptr;
}

void ExceptionBaseDonnees(const uint8_t* AOctets, size_t ATaille) {
  std::unique_ptr<EExceptionSerialisable> lu = LireExceptionBaseDonnees(Octets(AOctets, ATaille));
  if (!lu) return;
  TBytesStream sortie;
  auto ecrivain = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &sortie, false);
  EcrireException(static_cast<IBinaryFormatter&>(*ecrivain), *lu);
  std::unique_ptr<EExceptionSerialisable> relu = LireExceptionBaseDonnees(sortie.Bytes());
  ORV_FUZZ_VERIFIER(relu && relu->ClassType() == lu->ClassType());
  ORV_FUZZ_VERIFIER(relu->Message() == lu->Message());
  const auto* abandon = dynamic_cast<const EExceptionAbandonLecture*>(lu.get());
  if (abandon == nullptr) return;
  const auto* abandonRelu = dynamic_cast<const EExceptionAbandonLecture*>(relu.get());
  ORV_FUZZ_VERIFIER(abandonRelu && abandonRelu->Cause() == abandon->Cause());
  ORV_FUZZ_VERIFIER(abandonRelu->Titre() == abandon->Titre());
}

void ResultatBaseDonnees(const uint8_t* AOctets, size_t ATaille) {
  Ref<IResultat> lu;
  try {
    lu = Interroger<IResultat>(LireObjetBinaire(Octets(AOctets, ATaille)));
  } catch (const Exception&) {
    return;
  }
  if (!lu) return;
  Ref<IResultat> relu = Interroger<IResultat>(LireObjetBinaire(EcrireObjetBinaire(lu.get())));
  ORV_FUZZ_VERIFIER(relu && relu->GetMessage() == lu->GetMessage());
  ORV_FUZZ_VERIFIER(relu->NbResultats() == lu->NbResultats());
  ORV_FUZZ_VERIFIER(relu->EstErreur() == lu->EstErreur());
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv::fuzz;
  Initialiser(DeclarerClassesExceptionsBaseDonnees);
  if (ATaille == 0) return 0;
  if (AOctets[0] & 1)
    ResultatBaseDonnees(AOctets + 1, ATaille - 1);
  else
    ExceptionBaseDonnees(AOctets + 1, ATaille - 1);
  return 0;
}
