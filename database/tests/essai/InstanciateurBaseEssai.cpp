/*
 * Builds a table base together with the stored base that works on it, and makes the file object
 * for a stored base. One secret factory, created with the instanciator, serves as the source of
 * its formatter list.
 */
#include "database/tests/essai/InstanciateurBaseEssai.h"

namespace orv::test {

TInstanciateurBaseEssai::TInstanciateurBaseEssai(bool AAutoLiberation, const TypeExtensionsBaseAvecSession& AExtensions)
    : TInstanciateurBaseAvecSession(AAutoLiberation, AExtensions), FFabrique(Creer<TFabriqueSecretEssai>(true)) {
  FListe = Creer<TListeNetFormatterClassEssai>(true, Ref<IInterface>(FFabrique->CommeIInterface()));
}

void TInstanciateurBaseEssai::InstancierBase(uint8_t AGenreDistant, std::unique_ptr<TBaseXi>& ABaseXi,
                                             std::unique_ptr<TNetBase>& ANetBase) {
  std::unique_ptr<TBaseXiEssai> baseXi = CreerPossede<TBaseXiEssai>();
  // The raw pointer has to be taken before the move below, which empties baseXi and gives the
  // tables to the caller.
  ANetBase = CreerPossede<TNetBaseEssai>(false, AGenreDistant, baseXi.get(), 0,
                                         Ref<IPersonnalisationNetBase>(static_cast<IPersonnalisationNetBase*>(this)),
                                         InformationApplication());
  ABaseXi = std::move(baseXi);
}

Ref<IFichierNetBase> TInstanciateurBaseEssai::CreerFichier(TNetBase& ANetBase) {
  return Ref<IFichierNetBase>(Creer<TFichierNetBase>(true, static_cast<IBaseFichierNetBase*>(&ANetBase), u".essai"));
}

}  // namespace orv::test
