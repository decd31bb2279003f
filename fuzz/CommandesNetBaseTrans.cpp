// A command list received from the server by a stored base with transactions, played outside or
// inside a transaction (committed or rolled back, a simulation or not): whatever the bytes, nothing
// crashes, only the client's stop escapes the play itself, and once the outermost transaction has
// ended none is current and the base is back on its usual services.
//
// Input: one byte of mode (bit 0: within a transaction; bit 1: nested; bit 2: rolled back; bit 3:
// a simulation), then the list.
#include <cstddef>
#include <cstdint>

#include "Commun.h"
#include "comm/DeclarerClassesComm.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/tests/essai/NetBaseTransEssai.h"

namespace orv {

namespace {

void DeclarerClassesFuzzNetBaseTrans() {
  DeclarerClassesComm();
  DeclarerClassesBaseDonnees();
}

// Plays the list; only the client's stop may come out.
void JouerFuzzNetBaseTrans(test::TCopieNetBaseTransEssai& ACopie, const TBytes& AListe) {
  try {
    ACopie.FNetBase->LectureEcritureCommandes()->LireCommandes(AListe, nullptr, false);
  } catch (const EExceptionArretClientNecessaire&) {
  }
}

}  // namespace

}  // namespace orv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerClassesFuzzNetBaseTrans);
  if (ATaille == 0) return 0;
  const uint8_t mode = AOctets[0];
  const TBytes liste = fuzz::Octets(AOctets + 1, ATaille - 1);

  test::TCopieNetBaseTransEssai copie(true);
  copie.CreerVille(0, u"Lyon");
  copie.CreerVille(0, u"Nice");
  if ((mode & 1) == 0) {
    JouerFuzzNetBaseTrans(copie, liste);
    return 0;
  }
  Ref<ITransactionBase> externe = copie.Demarrer((mode & 8) != 0);
  Ref<ITransactionBase> interne = (mode & 2) != 0 ? copie.Demarrer(false) : nullptr;
  JouerFuzzNetBaseTrans(copie, liste);
  // The lists held back are played when the outermost transaction ends: what they raise comes
  // out of its end, which has already made the enclosing transaction current.
  for (const Ref<ITransactionBase>& transaction : {interne, externe}) {
    if (!transaction) continue;
    try {
      if ((mode & 4) != 0)
        transaction->Rollback();
      else
        transaction->Commit();
    } catch (const std::exception&) {
    }
  }
  ORV_FUZZ_VERIFIER(!copie.FNetBase->TransactionEnCours());
  ORV_FUZZ_VERIFIER(copie.FNetBase->CompteurForcage() == 0);
  return 0;
}
