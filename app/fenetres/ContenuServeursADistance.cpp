/*
 * Turns the actions on a row of the remote-servers list into calls on the entity and on the list
 * service. Both actions check the row, then work from the server's identifier and not from the row
 * itself.
 */
#include "app/fenetres/ContenuServeursADistance.h"

#include "app/fenetres/Chaines_ListeServeursADistance.h"
#include "app/fenetres/EntiteAdministrableListeServeursADistance.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Format.h"

namespace orv {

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
  // The request goes to the subscribers of the entity's action requests, so this class needs no
  // link to the window that answers.
  Interroger<IAbonneDemandeActionSurEntiteAdministrable>(FEntite.InvocateurDemandesAction()->GetDiffuseur())
      ->BasculerVers(identifiant);
}

bool TContenuServeursADistance::Supprimer(int32_t ALigne) {
  // Without a list service there is nothing to remove from, so the question is not even asked.
  if (ALigne < 0 || ALigne >= FTable.Nombre() || !FListe) return false;
  // Copied before the question and the refill, as Remplir reads the rows again.
  const String identifiant = FTable.Ligne(ALigne).IdentifiantUnique;
  // An answer other than yes leaves the list and the rows untouched.
  if (PoserQuestionOuiNon(RS_ConfirmezSuppressionDuServeurAdministreADistance) != mrYes) return false;
  FListe->SupprimerServeur(identifiant);
  FTable.Remplir();
  return false;
}

}  // namespace orv
