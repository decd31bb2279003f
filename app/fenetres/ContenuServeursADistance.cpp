#include "app/fenetres/ContenuServeursADistance.h"

#include <algorithm>

#include "app/fenetres/Chaines_ListeServeursADistance.h"
#include "app/fenetres/EntiteAdministrableListeServeursADistance.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Format.h"

namespace orv {

TTableAffServeurADistance::TTableAffServeurADistance(const Ref<IListeServeursAdministresADistance>& AListe)
    : FListe(AListe) {}

void TTableAffServeurADistance::Remplir() {
  FLignes.clear();
  if (!FListe) return;
  for (const TypeServeurAdministreADistance& serveur : FListe->GetServeurs()) {
    TypeAffServeurADistance ligne;
    ligne.Nom = serveur.Nom;
    ligne.NomDomaine = serveur.AdresseServeur;
    ligne.Port = serveur.PortServeur;
    ligne.Description = serveur.Description;
    ligne.IdentifiantUnique = serveur.Identifiant;
    FLignes.push_back(std::move(ligne));
  }
  // Names equal but for case keep the list service's order.
  std::stable_sort(FLignes.begin(), FLignes.end(),
                   [](const TypeAffServeurADistance& AA, const TypeAffServeurADistance& AB) {
                     int32_t resultat = 0;
                     ComparerTextesSansCasse(AA.Nom, AB.Nom, resultat);
                     return resultat < 0;
                   });
}

String TTableAffServeurADistance::GetTexteColonne(const TypeAffServeurADistance& ALigne, int32_t AColonne) {
  switch (AColonne) {
    case 1: return ALigne.Nom;
    case 2: return ALigne.NomDomaine;
    case 3: return IntToStr(ALigne.Port);
    case 4: return ALigne.Description;
    default: return String();
  }
}

TContenuServeursADistance::TContenuServeursADistance(TTableAffServeurADistance& ATable,
                                                     TEntiteAdministrableListeServeursADistance& AEntite,
                                                     uint16_t APortDefaut)
    : FTable(ATable), FEntite(AEntite), FListe(AEntite.ListeServeurs()), FPortDefaut(APortDefaut) {}

String TContenuServeursADistance::GetTitreColonne(int32_t AColonne) {
  switch (AColonne) {
    case 1: return String(RS_Nom);
    case 2: return String(RS_NomDomaine);
    case 3: return String(RS_Port);
    case 4: return String(RS_Description);
    default: return String();
  }
}

void TContenuServeursADistance::Administrer(int32_t ALigne) {
  if (ALigne < 0 || ALigne >= FTable.Nombre()) return;
  // A copy: the main window may refill the rows while it switches.
  const String identifiant = FTable.Ligne(ALigne).IdentifiantUnique;
  Interroger<IAbonneDemandeActionSurEntiteAdministrable>(FEntite.InvocateurDemandesAction()->GetDiffuseur())
      ->BasculerVers(identifiant);
}

bool TContenuServeursADistance::Supprimer(int32_t ALigne) {
  if (ALigne < 0 || ALigne >= FTable.Nombre() || !FListe) return false;
  const String identifiant = FTable.Ligne(ALigne).IdentifiantUnique;
  if (PoserQuestionOuiNon(RS_ConfirmezSuppressionDuServeurAdministreADistance) != mrYes) return false;
  FListe->SupprimerServeur(identifiant);
  FTable.Remplir();
  return false;
}

}  // namespace orv
