/*
 * Implements the recording doubles: each call is stored first, then answered from values the test
 * prepared. The message handler takes its answers from a queue filled by Repondre and falls back
 * to a default, while the form services and the tab control answer from public fields. Tests set
 * the answers before running the code under test and read the recorded calls afterwards.
 */
#include "foundation/affichage/tests/essai/AffichageEssai.h"

namespace orv::test {

TGestionMessageSimpleEnregistreur::TGestionMessageSimpleEnregistreur(TModalResult AReponseParDefaut, int32_t ANature)
    : TObjetInterfacable(true), FReponseParDefaut(AReponseParDefaut), FNature(ANature) {}

// Each answer is used once: with a script of one value, the first call returns it and the second
// returns FReponseParDefaut.
TModalResult TGestionMessageSimpleEnregistreur::Reponse() {
  if (FScript.empty()) return FReponseParDefaut;
  const TModalResult reponse = FScript.front();
  FScript.pop_front();
  return reponse;
}

TModalResult TGestionMessageSimpleEnregistreur::Afficher(bool AAvecAffichage, StringView ATexte, StringView ATitre,
                                                         uint8_t AGenre, TypeBoutonsMessage ABoutons,
                                                         TControl* AControle, bool AAjusterLargeur, bool AModal,
                                                         uint8_t AEmpilable, bool ATexteHTML) {
  // The texts arrive as views, so they are copied into String to stay valid after the caller's
  // buffers are gone. Recording comes before Reponse, so the call is kept whichever answer
  // follows.
  FAppels.push_back({.AvecDelai = false,
                     .AvecAffichage = AAvecAffichage,
                     .Texte = String(ATexte),
                     .Titre = String(ATitre),
                     .Genre = AGenre,
                     .Boutons = ABoutons,
                     .Controle = AControle,
                     .AjusterLargeur = AAjusterLargeur,
                     .Modal = AModal,
                     .Empilable = AEmpilable,
                     .TexteHTML = ATexteHTML});
  return Reponse();
}

TModalResult TGestionMessageSimpleEnregistreur::AfficherAvecDelai(StringView ATexte, StringView ATitre, int32_t ADelai,
                                                                  uint8_t AGenre, TypeBoutonsMessage ABoutons,
                                                                  bool AModal, uint8_t AEmpilable, bool ATexteHTML) {
  // AvecAffichage, Controle and AjusterLargeur are not parameters here, so they keep the struct's
  // defaults: true, null and false.
  FAppels.push_back({.AvecDelai = true,
                     .Texte = String(ATexte),
                     .Titre = String(ATitre),
                     .Delai = ADelai,
                     .Genre = AGenre,
                     .Boutons = ABoutons,
                     .Modal = AModal,
                     .Empilable = AEmpilable,
                     .TexteHTML = ATexteHTML});
  return Reponse();
}

bool TServicesFichesScriptes::SortirDeSaisieEtFermerFiches(TControl* AFiche) {
  ++Appels;
  // Both window queries append to the same list, so Fiches shows their relative order but not
  // which one was called.
  Fiches.push_back(AFiche);
  return FichesRestees;
}

bool TServicesFichesScriptes::FermerMenusEtFichesAuDessus(TControl* AFiche) {
  ++Appels;
  Fiches.push_back(AFiche);
  return FichesFermees;
}

void TControleAffichageEnregistreur::SelectionnerOnglet(TObjetAffichage* AObjet) {
  // Operation has no default value in the struct, so each recorder must set it; Objet keeps the
  // pointer as received, without owning it.
  Appels.push_back({.Operation = TypeAppelControleAffichage::OA_Selection, .Objet = AObjet});
}

void TControleAffichageEnregistreur::SetActif(bool AActif) {
  Appels.push_back({.Operation = TypeAppelControleAffichage::OA_Actif, .Valeur = AActif});
}

void TControleAffichageEnregistreur::Rafraichir(bool AGarderOnglets) {
  Appels.push_back({.Operation = TypeAppelControleAffichage::OA_Rafraichir, .Valeur = AGarderOnglets});
}

TObjetAffichage* TControleAffichageEnregistreur::AfficherAdresse(StringView AAdresse, bool AForcer) {
  // The address is copied because the view may not outlive the call.
  Appels.push_back(
      {.Operation = TypeAppelControleAffichage::OA_Adresse, .Valeur = AForcer, .Adresse = String(AAdresse)});
  return ReponseAdresse;
}

}  // namespace orv::test
