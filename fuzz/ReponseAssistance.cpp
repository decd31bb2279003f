// Fuzz target of the readers of the assistance web service's answers: arbitrary bytes as the answer
// to an attachment's upload and to the request. An upload is accepted only with both a name and an
// identifier, and never both accepted and refused; the request's reader never raises.
#include "assistance/service/GestionContactAssistance.h"
#include "fuzz/Commun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  const std::string_view texte = Texte(AOctets, ATaille);
  const TypeReponseTeleversement r = LireReponseTeleversementAssistance(texte);
  ORV_FUZZ_VERIFIER(!(r.Accepte && r.Refuse));
  ORV_FUZZ_VERIFIER(!r.Accepte || (!r.NomFichier.empty() && !r.Identifiant.empty()));
  (void)LireReponseDemandeAssistance(texte);
  return 0;
}
