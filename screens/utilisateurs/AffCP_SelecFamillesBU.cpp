/*
 * Shows sub-families as tickable rows and turns the final boxes back into relations between the
 * elements and those sub-families. ChoisirFamillesBU builds the content and runs it in a modal
 * window; RemplirLignes derives each starting box from the relations in the client base, and
 * Valider compares the final boxes with those relations, calling the server only for the
 * differences. Both take their families from Familles(), so relations to families outside the
 * window are never deleted. The base is fetched again by each method that needs it, since it may
 * not be loaded.
 */
#include "screens/utilisateurs/AffCP_SelecFamillesBU.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/selection/KBSelec.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/AffCP_FamillesBU.h"
#include "screens/utilisateurs/Chaines_FamillesBU.h"
#include "screens/utilisateurs/FicheCP_EditionFamilles.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "users/schema/RequetesVisuFamilleBU.h"
#include "users/schema/ServicesFamillesBU.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_SousFamilleBU.h"

namespace orv {

TContenuSelecCP_Familles::TContenuSelecCP_Familles(Ref<IGestionBaseUtilisateurs> AGestionBase,
                                                   std::vector<uint32_t> AElements, TypeGenreFamilleBU AGenre,
                                                   uint32_t AFamille, bool AToutes)
    : FGestionBase(std::move(AGestionBase)),
      FElements(std::move(AElements)),
      FGenre(AGenre),
      FFamille(AFamille),
      FToutes(AToutes) {
  // unique only drops equal neighbours, so the sort must come first: {9, 7, 9} becomes {7, 9}.
  // Each element is then counted once in EtatInitial and handled once in Valider.
  std::sort(FElements.begin(), FElements.end());
  FElements.erase(std::unique(FElements.begin(), FElements.end()), FElements.end());
}

std::vector<uint32_t> TContenuSelecCP_Familles::Familles() const {
  TBaseXiUTI* base = BaseChargeeBU(FGestionBase);
  if (base == nullptr) return {};
  // A single family is returned without being looked up, so its number comes back even if the base
  // no longer has it. Family 0 without FToutes falls through to all families of the genre, which
  // RemplirLignes then shows without heading rows.
  if (FFamille != 0 && !FToutes) return {FFamille};
  TXiFamilleBU& familles = *base->GetTable<TXiFamilleBU>();
  return familles.FIndexNom->TrierNumeros(familles.NumerosFamillesDeGenre(FGenre), true);
}

TypeEtatCoche TContenuSelecCP_Familles::EtatInitial(uint32_t AFamille, uint32_t ASousFamille) const {
  TBaseXiUTI* base = BaseChargeeBU(FGestionBase);
  if (base == nullptr || FElements.empty()) return cEtatDecoche;
  TXiRelationFamilleBU& relations = *base->GetTable<TXiRelationFamilleBU>();
  size_t places = 0;
  for (const uint32_t element : FElements)
    if (relations.NumeroRelation(FGenre, element, AFamille, ASousFamille) != 0) ++places;
  // With three elements, no relation gives an unticked box, three a ticked one, and one or two a
  // mixed one. Mixed has to stay distinct from unticked, because Valider keeps the relations of
  // the first and deletes those of the second.
  return places == 0 ? cEtatDecoche : places == FElements.size() ? cEtatCoche : cEtatMixte;
}

void TContenuSelecCP_Familles::RemplirLignes() {
  TBaseXiUTI* base = BaseChargeeBU(FGestionBase);
  if (base == nullptr) return;
  TXiSousFamilleBU& sousFamilles = *base->GetTable<TXiSousFamilleBU>();
  for (const uint32_t famille : Familles()) {
    if (FToutes) {
      TypeCliquabiliteLigne cliquabilite{cNonSelectionnable, cCategorie};
      if (famille == FFamille) cliquabilite.Inclure(cDeployee);
      GetTable().AjouterLigne(cLigneFamilleBU, famille, 0, 0, cliquabilite, cEtatDecoche);
    }
    // The row kind is what tells a family number from a sub-family number: GetTexteChamp chooses
    // its lookup by it, and Valider gathers only the cLigneSousFamilleBU rows.
    for (const uint32_t sousFamille : sousFamilles.SousFamillesDeFamille(famille))
      GetTable().AjouterLigne(cLigneSousFamilleBU, sousFamille, 0, FToutes ? 1 : 0, {},
                              EtatInitial(famille, sousFamille));
  }
}

String TContenuSelecCP_Familles::GetTexteChamp(uint32_t, const TypeContenuLigne& ALigne, int32_t) {
  TBaseXiUTI* base = BaseChargeeBU(FGestionBase);
  if (base == nullptr) return {};
  const TRequetesVisuFamilleBU requetes = RequetesFamillesBU(*base);
  if (ALigne.GenreLigne == cLigneFamilleBU) return requetes.NomFamille(ALigne.NumeroRef);
  if (ALigne.GenreLigne == cLigneSousFamilleBU) return requetes.NomSousFamille(ALigne.NumeroRef);
  return {};
}

String TContenuSelecCP_Familles::GetTitreColonne(TListeSelec&, int32_t, TypeLigneTitre) {
  if (FToutes) return LoadResString(RS_TitreFamilles);
  TBaseXiUTI* base = BaseChargeeBU(FGestionBase);
  // A family that no longer exists raises the table's own error.
  return base != nullptr ? base->GetTable<TXiFamilleBU>()->GetFamille(FFamille).Nom : String();
}

bool TContenuSelecCP_Familles::GetInfosCellAff(TListeSelec&, uint32_t, const TypeContenuLigne& AContenu, int32_t,
                                               int32_t, TypeOptionsAffichageCellule& AOptions) {
  if (AContenu.GenreLigne == cLigneSousFamilleBU) AOptions.Indentation = 1;
  return true;
}

bool TContenuSelecCP_Familles::EstSelectionnable(TListeSelec& AListe, int32_t ALigne, int32_t AColonne) {
  if (ALigne < 0) return false;
  return TContenuSelecBalaise::EstSelectionnable(AListe, ALigne, AColonne);
}

void TContenuSelecCP_Familles::SurCreation(TListeSelec& AListe, TypeEtatValidation AEtat) {
  TContenuSelecBalaise::SurCreation(AListe, AEtat);
  // SurCreation receives other validation states too; they stop after the inherited handling, so
  // the families window opens only at the start of a creation.
  if (AEtat != cValidationDebut) return;
  EditerFamillesBU(FGestionBase);
  // The rows read again: a family or sub-family created there is shown.
  FReconstruire = true;
  AListe.Actualiser(false);
}

bool TContenuSelecCP_Familles::Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) {
  TBaseXiUTI* base = BaseChargeeBU(FGestionBase);
  if (base == nullptr) return true;
  TypeEnsemble<uint32_t> mixtes;
  TypeEnsemble<uint32_t> coches;
  GetReferencesDEtat(mixtes, cLigneSousFamilleBU, cEtatMixte);
  GetReferencesDEtat(coches, cLigneSousFamilleBU, cEtatCoche);
  TXiRelationFamilleBU& relations = *base->GetTable<TXiRelationFamilleBU>();
  TXiSousFamilleBU& sousFamilles = *base->GetTable<TXiSousFamilleBU>();
  const std::vector<uint32_t> familles = Familles();
  // Each call on its own: one refused does not stop the others; the refusals are told at the end.
  std::vector<String> refus;
  // The service is obtained inside the try as well, so a failure to get it is recorded like a
  // refused call. Only faults derived from Exception are kept; others leave Valider at once.
  const auto appeler = [&](const auto& AAppel) {
    try {
      AAppel(*ServiceBaseUTI<IServiceRelationFamilleBU>(base));
    } catch (const Exception& e) {
      refus.push_back(e.Message());
    }
  };
  // Example: an element is in sub-families 1, 2 and 3, and the boxes end with 1 and 4 ticked, 2
  // mixed and 3 unticked. The relation to 3 is deleted, the one to 4 is created, and those to 1
  // and 2 are not touched.
  for (const uint32_t element : FElements) {
    // The relations to the sub-families left mixed stay, those to the ticked ones are kept rather
    // than deleted and made again (a refused creation would lose them); the others go.
    for (const uint32_t famille : familles)
      for (const uint32_t numero : relations.RelationsDeElementDansFamille(famille, element, FGenre)) {
        TypeRelationFamilleBU relation;
        if (!relations.LireArticle(numero, &relation)) continue;
        if (mixtes.Contient(relation.NumeroSousFamille) || coches.Contient(relation.NumeroSousFamille)) continue;
        appeler([numero](IServiceRelationFamilleBU& AService) { AService.Supprimer(numero); });
      }
    for (const uint32_t sousFamille : coches) {
      TypeSousFamilleBU rubrique;
      // The boxes give only the sub-family's number, while NumeroRelation also needs its family,
      // read here from the record. A sub-family that can no longer be read is passed over.
      if (!sousFamilles.LireSousFamille(sousFamille, rubrique)) continue;
      if (relations.NumeroRelation(FGenre, element, rubrique.NumeroFamille, sousFamille) != 0) continue;
      appeler([&](IServiceRelationFamilleBU& AService) {
        uint32_t cree = 0;
        AService.Creer(FGenre, element, sousFamille, cree);
      });
    }
  }
  if (!refus.empty()) {
    // There is one entry per refused call, deletion or creation, so a sub-family refused for two
    // elements counts as 2.
    String texte = Format(LoadResString(RS_RubriquesNonEnregistrees_D), {static_cast<int32_t>(refus.size())});
    // The first refusal says why; the others are alike as a rule.
    texte += u"\r\n" + refus.front();
    AfficherErreur(texte);
  }
  return true;
}

bool ChoisirFamillesBU(const Ref<IGestionBaseUtilisateurs>& AGestionBase, const std::vector<uint32_t>& AElements,
                       TypeGenreFamilleBU AGenre, uint32_t AFamille, bool AToutes) {
  TContenuSelecCP_Familles contenu(AGestionBase, AElements, AGenre, AFamille, AToutes);
  String titre;
  // The order of the tests matters: without elements the general title wins even when a family is
  // given. Several families are titled by the kind of element, a single one by its own name, and
  // the title stays empty if no base is loaded.
  if (AElements.empty())
    titre = LoadResString(RS_TitreFamilles);
  else if (AFamille == 0 || AToutes)
    titre = LoadResString(AGenre == GFBU_GroupeUtilisateurs ? RS_FamillesProfilsUtilisation : RS_FamillesUtilisateurs);
  else if (TBaseXiUTI* base = BaseChargeeBU(AGestionBase))
    titre = RequetesFamillesBU(*base).NomFamille(AFamille);
  // The window is given the address of contenu, a local object, so it is released on both the
  // normal and the exception path before contenu is destroyed.
  TKBSelec& fenetre = TKBSelec::Create(titre, nullptr);
  TModalResult resultat = mrNone;
  try {
    TListeSelec& liste = fenetre.Liste();
    liste.SetColonnes({0}, {200}, {}, {});
    liste.SetNombreLignesFixes(1);
    // cSelecAvecCheck brings the boxes that Valider reads, and cSelecAvecLigneNouveau the "new"
    // row that leads to SurCreation.
    resultat = fenetre.Executer(&contenu, TypeOptionsSelec{cSelecModale, cSelecResterSurPerteFocus, cSelecResizeable},
                                TypeOptionsListeSelec{cSelecAvecCheck, cSelecAvecLigneNouveau,
                                                      cSelecSansColorierSelection, cSelecToujoursValidable});
  } catch (...) {
    Liberer(&fenetre);
    throw;
  }
  Liberer(&fenetre);
  return resultat == mrOk;
}

}  // namespace orv
