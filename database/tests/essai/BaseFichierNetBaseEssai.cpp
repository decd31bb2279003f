/*
 * Wraps an inner test base that holds the units, and makes file objects that list the units
 * present at that moment.
 */
#include "database/tests/essai/BaseFichierNetBaseEssai.h"

namespace orv::test {

TBaseFichierNetBaseEssai::TBaseFichierNetBaseEssai()
    : TObjetInterfacable(false),
      FInterne(CreerPossede<TFichierNetBaseEssai>()),
      FFabrique(Creer<TFabriqueSecretEssai>(true)) {
  // Set in the body because FListe is declared before FFabrique: in the initialiser list it would
  // be built while the factory is still null.
  FListe = Creer<TListeNetFormatterClassEssai>(true, Ref<IInterface>(FFabrique->CommeIInterface()));
  FInterne->FGestionSecret = Creer<TGestionSecretEssai>(true, TBytes(1024, 0xAB));
}

TBaseFichierNetBaseEssai::~TBaseFichierNetBaseEssai() = default;

TNetDonneeTexteEssai& TBaseFichierNetBaseEssai::AjouterNetDonnee(StringView ANom, String ATexte) {
  return FInterne->AjouterNetDonnee(ANom, std::move(ATexte));
}

std::unique_ptr<TFichierNetBase> TBaseFichierNetBaseEssai::CreerFichier() {
  auto fichier = CreerPossede<TFichierNetBase>(false, this, u".essai");
  for (TCustomNetDonnee* d : FInterne->NetDonneesEcriture()) fichier->AjouterNetDonnee(d);
  return fichier;
}

}  // namespace orv::test
