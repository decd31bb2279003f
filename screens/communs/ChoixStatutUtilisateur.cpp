/*
 * Shows the user statuses as a list of three rows and turns the chosen row back into a status. The
 * content object supplies texts and pictograms, TKBSelec shows them, and ChoisirStatutUtilisateur
 * maps status to row before the window opens and row to status after it closes.
 */
#include "screens/communs/ChoixStatutUtilisateur.h"

#include <algorithm>

#include "lists/selection/KBSelec.h"
#include "lists/selection/ListeSelec.h"
#include "screens/communs/Chaines_EcransUtilisateurs.h"
#include "ui/drawing/Dpi.h"
#include "users/schema/TableUTI_Utilisateur.h"

namespace orv {

namespace {

// No colour of its own: the pictograms take the list's font colour.
constexpr TColor kSansCouleur = 0x1FFFFFFF;
// Added to the widest text, in pixels before AdapterAuDPIEcran scales it.
constexpr int32_t kMargeLargeur = 30;

}  // namespace

// Entry i of each filled list describes row i, so the lists must keep the order of statuts in
// ChoisirStatutUtilisateur.
TContenuSelecEnumStatutUtilisateur::TContenuSelecEnumStatutUtilisateur()
    : TContenuSelecEnum(
          false,
          {String(RS_StatutSuperAdministrateur), String(RS_StatutAdministrateurDeBase), String(RS_StatutUtilisateur)},
          {String(RS_AideStatutSuperAdministrateur), String(RS_AideStatutAdministrateurDeBase),
           String(RS_AideStatutUtilisateur)},
          {},
          {TypeInfoChar::CreateBasic(0xEA45, kSansCouleur, efsNormal, rNormal),
           TypeInfoChar::CreateBasic(0xE96B, kSansCouleur, efsNormal, rNormal),
           TypeInfoChar::CreateBasic(0xF2C0, kSansCouleur, efsNormal, rNormal)},
          StringView()) {}

bool ChoisirStatutUtilisateur(uint8_t& AStatut) {
  const auto contenu = CreerPossede<TContenuSelecEnumStatutUtilisateur>();
  TKBSelec& fenetre = TKBSelec::Create(RS_TitreStatutUtilisateur, nullptr);
  const int32_t initiale = AStatut == FU_AdminBasePotentiel ? 1 : AStatut == FU_SuperAdministrateur ? 0 : 2;
  int32_t largeur = 0;
  // The widest cell text sets the width, measured with the window's own list: 120, 135 and 70 give
  // 135 plus the margin.
  for (int32_t ligne = 0; ligne < contenu->NombreValeurs(); ++ligne)
    largeur = std::max(largeur, fenetre.Liste().GetLargeurTexte(contenu->GetTexteCellule(fenetre.Liste(), 0, ligne)));
  largeur += AdapterAuDPIEcran(kMargeLargeur);
  int32_t choix = -1;
  try {
    choix = fenetre.SaisirChoixUnique(
        contenu.get(), 3, initiale, -1, largeur, TypeOptionsSelec{cSelecModale, cSelecResizeable},
        TypeOptionsListeSelec{cSelecSansSeparateurColonne, cSelecSansParseur, cSelecSelectionVideNonValidable,
                              cSelecSansBoutonRecherche});
  } catch (...) {
    // The window is freed by hand on both ways out, before contenu, which it was given as a raw
    // pointer, frees itself.
    Liberer(&fenetre);
    throw;
  }
  Liberer(&fenetre);
  constexpr uint8_t statuts[] = {FU_SuperAdministrateur, FU_AdminBasePotentiel, FU_UtilisateurBase};
  // Tested before statuts is indexed; -1 is the value choix starts with.
  if (choix < 0 || choix > 2) return false;
  AStatut = statuts[choix];
  return true;
}

}  // namespace orv
