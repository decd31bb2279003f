/*
 * Builds the controls of small dialogs in code, each function giving back a reference to a control
 * already placed in its parent. They all follow one order: create with the owner, attach to the
 * parent, then set position, text and behaviour. The caller keeps only a reference or pointer,
 * since the control belongs to its owner.
 */
#include "ui/dialogs/ControlesDialogue.h"

#include "platform/win/Ressources.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {

TKBLabel& CreerLibelleDialogue(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption, int AGauche,
                               int AHaut) {
  auto& libelle = Creer<TKBLabel>(AProprietaire);
  libelle.SetParent(&AParent);
  libelle.SetAutoSize(true);
  libelle.SetLeft(AGauche);
  libelle.SetTop(AHaut);
  libelle.SetCaption(ACaption);
  return libelle;
}

TKBEdit& CreerChampDialogue(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut, int ALargeur,
                            int ALongueurMax) {
  auto& champ = Creer<TKBEdit>(AProprietaire);
  champ.SetParent(&AParent);
  // Only the width is imposed; the height stays the one the edit has by itself.
  champ.SetBounds(AGauche, AHaut, ALargeur, champ.Height());
  champ.SetMaxLength(ALongueurMax);
  return champ;
}

TKBButton& CreerBoutonDialogue(TComponent& AProprietaire, TWinControl& AParent, StringView ACaption,
                               TModalResult AResultat, TAlign AAlign, const TRect& AMarges, int AGauche, int AHaut) {
  auto& bouton = Creer<TKBButton>(AProprietaire);
  bouton.SetParent(&AParent);
  bouton.SetAutoSize(false);
  bouton.SetBounds(AGauche, AHaut, 80, 22);
  // With an alignment, AGauche and AHaut give only the starting position and the margins set the
  // gaps; with alNone the margins are ignored.
  if (AAlign != alNone) {
    bouton.SetAlignWithMargins(true);
    bouton.Margins().SetBounds(AMarges.Left, AMarges.Top, AMarges.Right, AMarges.Bottom);
    bouton.SetAlign(AAlign);
  }
  bouton.SetCaption(ACaption);
  bouton.SetModalResult(AResultat);
  return bouton;
}

TKBListView& CreerListeDialogue(TComponent& AProprietaire, TWinControl& AParent, const TRect& ALimites,
                                std::initializer_list<std::pair<StringView, int>> AColonnes) {
  auto& liste = Creer<TKBListView>(AProprietaire);
  liste.SetParent(&AParent);
  liste.SetBounds(ALimites.Left, ALimites.Top, ALimites.Width(), ALimites.Height());
  for (const auto& [titre, largeur] : AColonnes) {
    TListColumn& colonne = liste.Columns().Add();
    // Titles are loaded here, so callers pass the resource itself, whereas the label and button
    // functions above take a text already loaded.
    colonne.SetCaption(LoadResString(titre));
    colonne.SetWidth(largeur);
  }
  return liste;
}

}  // namespace orv
