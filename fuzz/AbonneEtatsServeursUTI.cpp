// The state and host notifications of the users-base server, applied to a client's copy: first
// byte even for a data server, odd for a secondary server; four bytes of article number; one byte
// of state; the rest is the host. Nothing crashes; a refused host changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/stockage/AbonneModificationEtatServeursUTI.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  if (ATaille < 6) return 0;
  auto base = CreerPossede<test::TBaseXiUTIEssai>();
  TypeServeurDonnees serveur;
  serveur.Ident = 7;
  serveur.GUID = u"G7";
  serveur.NomSysteme = u"G7";
  base->Ajouter(9, serveur);
  TypeServeurSecondaire secondaire;
  secondaire.Ident = 3;
  secondaire.NumeroServeurDonnees = 1;
  base->Ajouter(10, secondaire);
  auto* abonne = TAbonneModificationEtatServeursUTI::Creer(*base);
  const uint32_t numero = static_cast<uint32_t>(AOctets[1]) | static_cast<uint32_t>(AOctets[2]) << 8 |
                          static_cast<uint32_t>(AOctets[3]) << 16 | static_cast<uint32_t>(AOctets[4]) << 24;
  const auto etat = static_cast<TypeEtatServeur>(AOctets[5] % 3);
  const TBytes hote(AOctets + 6, AOctets + ATaille);
  try {
    if ((AOctets[0] & 1) == 0)
      abonne->SurModificationEtatServeurDonnees(numero, etat, hote);
    else
      abonne->SurModificationEtatServeurSecondaire(numero, etat, hote);
  } catch (const EArgumentException&) {
    TypeServeurDonnees lu;
    base->FTables[9]->LireArticle(1, &lu);
    TypeServeurSecondaire luSecondaire;
    base->FTables[10]->LireArticle(1, &luSecondaire);
    if (hote.size() >= 16 || lu.Etat != ES_Arrete || luSecondaire.Etat != ES_Arrete) abort();
  }
  return 0;
}
