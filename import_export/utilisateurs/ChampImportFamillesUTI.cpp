/*
 * Turns the names in a user's import column into families, rubriques and relations to the user,
 * creating those the base lacks. Debuter gives the base and says whether users are attached;
 * RattacherUtilisateur then passes the user's number as the context of each element. The indexes
 * give 0 for a name not found. A failed creation sets FEchec, which RattacherUtilisateur clears
 * first and reports at the end.
 */
#include "import_export/utilisateurs/ChampImportFamillesUTI.h"

#include <exception>

#include "import_export/utilisateurs/NomsFamillesImportUTI.h"
#include "import_export/utilisateurs/ServicesImportUTI.h"
#include "users/schema/ServicesFamillesBU.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_SousFamilleBU.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

TChampImportFamillesUTI::TChampImportFamillesUTI(String ANom)
    : TChampImportFamille(std::move(ANom), false, kLongueurMaxNomFamilleUTI, kLongueurMaxNomFamilleUTI) {}

void TChampImportFamillesUTI::Debuter(TBaseXiUTI* ABase, bool ARattacherUtilisateurs) {
  FBase = ABase;
  FRattacherUtilisateurs = ARattacherUtilisateurs;
}

// False means that a creation failed. A name that cannot be split, or a family of another genre,
// is passed over and still gives true.
bool TChampImportFamillesUTI::RattacherUtilisateur(uint32_t ANumeroUtilisateur) {
  FEchec = false;
  TraiterElements(static_cast<int32_t>(ANumeroUtilisateur));
  return !FEchec;
}

// Only the counts are reset, so they must be read before this call.
void TChampImportFamillesUTI::Terminer() {
  FNbFamillesCreees = 0;
  FNbRubriquesCreees = 0;
  FNbRelationsCreees = 0;
}

void TChampImportFamillesUTI::TraiterElement(StringView AValeur, int32_t AContexte) {
  String nomFamille, nomRubrique;
  if (!FBase || !NomsFamilleEtRubriqueUTI(AValeur, FFamilleCourante, nomFamille, nomRubrique)) return;
  auto* familles = FBase->GetTable<TXiFamilleBU>();
  auto* rubriques = FBase->GetTable<TXiSousFamilleBU>();
  auto* relations = FBase->GetTable<TXiRelationFamilleBU>();
  if (!familles || !rubriques || !relations) return;
  const uint32_t utilisateur = static_cast<uint32_t>(AContexte);
  // Each creation is one call; the server's answer reaches the tables before the call returns.
  const auto appeler = [this](auto AAppel) {
    try {
      AAppel();
      return true;
    } catch (const std::exception&) {
      FEchec = true;
      return false;
    }
  };
  uint32_t famille = familles->FIndexNom->ChercherValeurs(nomFamille);
  if (famille == 0) {
    uint32_t cree = 0;
    if (!appeler([&] {
          ServiceImportUTI<IServiceFamilleBU>(*FBase)->Creer(nomFamille, TypeGenresFamillesBU{FGenre}, cree);
        }))
      return;
    // Looked up again: a creation that did not throw still fails if the name cannot be found.
    famille = familles->FIndexNom->ChercherValeurs(nomFamille);
    if (famille == 0) {
      FEchec = true;
      return;
    }
    ++FNbFamillesCreees;
  }
  TypeFamilleBU lue;
  // An existing family without this genre is left alone, with no rubrique or relation added.
  if (!familles->LireFamille(famille, lue) || lue.Nom.empty() || !lue.GenresFamilles.Contient(FGenre)) return;
  uint32_t rubrique = rubriques->FIndexFamilleNom->ChercherValeurs(famille, nomRubrique);
  if (rubrique == 0) {
    uint32_t cree = 0;
    if (!appeler([&] { ServiceImportUTI<IServiceSousFamilleBU>(*FBase)->Creer(nomRubrique, famille, cree); })) return;
    rubrique = rubriques->FIndexFamilleNom->ChercherValeurs(famille, nomRubrique);
    if (rubrique == 0) {
      FEchec = true;
      return;
    }
    ++FNbRubriquesCreees;
  }
  // Without attachment, families and rubriques are still created. An existing relation is not
  // created twice.
  if (!FRattacherUtilisateurs || relations->NumeroRelation(FGenre, utilisateur, famille, rubrique) != 0) return;
  uint32_t cree = 0;
  if (appeler([&] { ServiceImportUTI<IServiceRelationFamilleBU>(*FBase)->Creer(FGenre, utilisateur, rubrique, cree); }))
    ++FNbRelationsCreees;
}

}  // namespace orv
