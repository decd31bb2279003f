/*
 * Builds a three-level tree of models, profiles and users from the tables of the users base and
 * runs it in a modal window. RemplirLignes stores only a row kind, a reference number and a level
 * in each row; GetTexteChamp reads the text from the tables when a cell asks for it. The row kind
 * steers the rest: the text, the indentation, and ModelesDeLignes, which turns selected rows into
 * model numbers for both the deletion and the final choice. ChoisirModeleAffectation owns the
 * content and the window for the length of one choice.
 */
#include "screens/utilisateurs/ContenuSelecModeleUtilisateur.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/selection/KBSelec.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/Chaines_AffectationsUtilisateurs.h"
#include "screens/utilisateurs/ServiceBaseUTI.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_ModeleAffectationUtilisateur.h"
#include "users/schema/TableUTI_ModeleServeurDonnees.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

constexpr int32_t kColonneModeles = 0;
constexpr int32_t kLargeurColonneModeles = 300;
constexpr int32_t kLignesMaxChoixModele = 30;
constexpr int32_t kLayoutUtilisateurModele = 5;

}  // namespace

TContenuSelecModeleUtilisateur::TContenuSelecModeleUtilisateur(TBaseXiUTI& ABase) : FBase(ABase) {}

void TContenuSelecModeleUtilisateur::RemplirLignes() {
  auto* modeles = FBase.GetTable<TXiModeleServeurDonnees>();
  auto* affectations = FBase.GetTable<TXiModeleAffectationUtilisateur>();
  auto* groupes = FBase.GetTable<TXiGroupeUtilisateurs>();
  auto* utilisateurs = FBase.GetTable<TXiUtilisateur>();
  // One clickability value serves every profile row: not selectable, drawn as a category and
  // unfolded from the start.
  const TypeCliquabiliteLigne profil{cNonSelectionnable, cCategorie, cDeployee};
  for (const uint32_t modele : modeles->GetNumeros()) {
    GetTable().AjouterLigne(cLigneModeleAffectation, modele, 0, 0, TypeCliquabiliteLigne{cCategorie}, cEtatDecoche);
    // The binary search below needs these numbers in ascending order; a profile the model does not
    // fill gets no row.
    const TNumerosArticles profilsModele = affectations->GroupesDuModele(modele);
    // The profiles in the profiles table's order.
    for (const uint32_t groupe : groupes->GetNumeros()) {
      if (!std::binary_search(profilsModele.begin(), profilsModele.end(), groupe)) continue;
      GetTable().AjouterLigne(cLigneProfilModele, groupe, 0, 1, profil, cEtatDecoche);
      // Members are copied into a vector because the name index sorts a vector; a user filling two
      // profiles of the model would get one row under each.
      const TNumerosArticles membres = affectations->UtilisateursDuModeleDansGroupe(modele, groupe);
      const std::vector<uint32_t> tries =
          utilisateurs->FIndexNomPrenom->TrierNumeros(std::vector<uint32_t>(membres.begin(), membres.end()), true);
      for (const uint32_t utilisateur : tries)
        GetTable().AjouterLigne(cLigneUtilisateurModele, utilisateur, 0, 2, TypeCliquabiliteLigne{cNonSelectionnable},
                                cEtatDecoche);
    }
  }
}

String TContenuSelecModeleUtilisateur::GetTexteChamp(uint32_t, const TypeContenuLigne& ALigne, int32_t) {
  switch (ALigne.GenreLigne) {
    case cLigneModeleAffectation: {
      // The article is read again at each call, so a model that can no longer be read shows an
      // empty text instead of failing.
      TypeModeleServeurDonnees modele;
      return FBase.GetTable<TXiModeleServeurDonnees>()->LireArticle(ALigne.NumeroRef, &modele)
                 ? modele.NomModeleServeurDonnees
                 : String();
    }
    case cLigneProfilModele: {
      TypeGroupeUtilisateurs groupe;
      return FBase.GetTable<TXiGroupeUtilisateurs>()->LireGroupe(ALigne.NumeroRef, groupe) ? groupe.Nom : String();
    }
    case cLigneUtilisateurModele:
      return FBase.GetTable<TXiUtilisateur>()->GetLibelleUtilisateur(ALigne.NumeroRef, kLayoutUtilisateurModele);
    default: return {};
  }
}

String TContenuSelecModeleUtilisateur::GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) {
  return AColonne == kColonneModeles ? LoadResString(RS_ColonneModelesAffectation) : String();
}

bool TContenuSelecModeleUtilisateur::GetInfosCellAff(TListeSelec&, uint32_t, const TypeContenuLigne& AContenu, int32_t,
                                                     int32_t, TypeOptionsAffichageCellule& AOptions) {
  // Each level is indented one step more than its parent; model rows keep the options as received.
  if (AContenu.GenreLigne == cLigneProfilModele) {
    AOptions.Indentation = 1;
    AOptions.AlternerCouleurs = false;
  } else if (AContenu.GenreLigne == cLigneUtilisateurModele) {
    AOptions.Indentation = 2;
  }
  return true;
}

// Rows that cannot be read and rows of another kind are skipped, so the result may be shorter than
// ALignes, or empty.
std::vector<uint32_t> TContenuSelecModeleUtilisateur::ModelesDeLignes(const TypeLignesSelec& ALignes) const {
  std::vector<uint32_t> modeles;
  for (const int32_t ligne : ALignes) {
    TypeContenuLigne contenu;
    if (LireLigne(ligne, contenu) && contenu.GenreLigne == cLigneModeleAffectation)
      modeles.push_back(contenu.NumeroRef);
  }
  return modeles;
}

// Nothing is refused at this stage; the choice of rows and the question belong to
// ConfirmerSuppression.
bool TContenuSelecModeleUtilisateur::PeutSupprimer(TListeSelec&, const TypeLignesSelec&, String& AMessage) {
  AMessage.clear();
  return true;
}

// The deletion itself happens here, Supprimer being empty in this class. Without a model row among
// ALignes no question is asked, and any answer other than yes leaves the base as it is.
bool TContenuSelecModeleUtilisateur::ConfirmerSuppression(TListeSelec&, const TypeLignesSelec& ALignes) {
  const std::vector<uint32_t> modeles = ModelesDeLignes(ALignes);
  if (modeles.empty()) return false;
  if (PoserQuestionOuiNon(LoadResString(RS_ConfirmerSuppressionModele)) != mrYes) return false;
  try {
    for (const uint32_t modele : modeles) ServiceBaseUTI<IServiceModeleServeurDonnees>(&FBase)->Supprimer(modele);
  } catch (const Exception&) {
    AfficherInformation(LoadResString(RS_SuppressionModeleImpossible), LoadResString(RS_TitreErreurSuppressionModele));
    return false;
  }
  return true;
}

bool ChoisirModeleAffectation(uint32_t& AModele, TBaseXiUTI& ABase) {
  // Cleared before anything else, so a cancelled window or an exception leaves 0 with the caller.
  AModele = 0;
  // Declared before the window is created, so the content is still alive whenever the window is
  // released below.
  const auto contenu = std::make_unique<TContenuSelecModeleUtilisateur>(ABase);
  TKBSelec& fenetre = TKBSelec::Create(LoadResString(RS_TitreChoixModeleAffectation), nullptr);
  TModalResult resultat = mrNone;
  try {
    TListeSelec& liste = fenetre.Liste();
    liste.SetColonnes({kColonneModeles}, {kLargeurColonneModeles}, {}, {});
    liste.SetNombreLignesFixes(1);
    liste.SetNombreLignesHauteurMax(kLignesMaxChoixModele);
    resultat = fenetre.Executer(contenu.get(), TypeOptionsSelec{cSelecModale, cSelecResizeable},
                                TypeOptionsListeSelec{cSelecSupprPoubelle});
    if (resultat == mrOk) {
      // The selection is read while the window still exists, since the list belongs to it. With
      // several models selected, the first in row order wins.
      const std::vector<uint32_t> modeles = contenu->ModelesDeLignes(liste.GetLignesSelectionnees());
      if (!modeles.empty()) AModele = modeles.front();
    }
  } catch (...) {
    // The window is held by plain reference, so it has to be released by hand on the exception
    // path as well as on the normal one.
    Liberer(&fenetre);
    throw;
  }
  Liberer(&fenetre);
  return resultat == mrOk;
}

}  // namespace orv
