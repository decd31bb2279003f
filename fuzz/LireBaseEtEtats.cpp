// The users base a server sends, read from outside bytes by the console's users-base manager: the
// base file as a block, then the run states of the servers. Reading never crashes, whatever the
// block size, the header or the states say.
#include <cstddef>
#include <cstdint>

#include "fuzz/Commun.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/gestion/GestionBaseUtilisateurs.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(&DeclarerClassesUtilisateurs);
  Ref<TGestionBaseUtilisateurs> gestion =
      Creer<TGestionBaseUtilisateurs>(nullptr, Ref<IInstanciateurBase>(Creer<test::TInstanciateurBaseUTIEssai>()),
                                      nullptr, nullptr, Ref<IDossierSpecial>(), u"", uint8_t{0});
  gestion->CreerBase();
  TBytesStream flux(TBytes(AOctets, AOctets + ATaille));
  try {
    gestion->LireBaseEtEtats(flux);
  } catch (const std::exception&) {
  }
  return 0;
}
