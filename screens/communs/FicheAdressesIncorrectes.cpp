/*
 * Turns the bytes a server sends into a two-column list of refused addresses and their error
 * messages. Charger decodes the bytes, rebuilds the columns and sets the row count; the list then
 * draws through the column objects, which hand each cell back to the window with their column
 * kind. The window finds the entry from the row number less the title row. The list model and the
 * row count are both set from the same FAffichage, so they must be changed together.
 */
#include "screens/communs/FicheAdressesIncorrectes.h"

#include <algorithm>

#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/win/Ressources.h"
#include "ui/dialogs/Chaines_AdresseEmail.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kLargeurInitiale = 200;
constexpr int32_t kLargeurMaxAdresse = 300;

}  // namespace

// An index outside the entries gives null, which DessinerCellule relies on. The pointer leads into
// the vector, so it holds only until Charger replaces FAffichage.
const TypeAdresseIncorrecte* TInfoAffichageAdressesIncorrectes::GetArticle(int32_t AIndice) const {
  if (AIndice < 0 || AIndice >= Nombre()) return nullptr;
  return &FAdresses[static_cast<size_t>(AIndice)];
}

// The base receives a fixed caption, but the title on screen is drawn by DessinerCelluleTitre from
// the resource strings. The column keeps a reference to the window, which must therefore outlive
// it.
TInfoColonneAdressesIncorrectes::TInfoColonneAdressesIncorrectes(TFicheAdressesIncorrectes& AFiche,
                                                                 TypeColonneAdressesIncorrectes AColonne)
    : TInfoColonne(AColonne == TCAI_Adresse ? u"Adresse" : u"Message", kLargeurInitiale),
      FFiche(AFiche),
      FColonne(AColonne) {}

void TInfoColonneAdressesIncorrectes::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect,
                                                      TListZiZDrawState AEtat) {
  FFiche.DessinerCellule(FColonne, ARow, ARect, AEtat);
}

void TInfoColonneAdressesIncorrectes::DessinerCelluleTitre(int32_t, int32_t, const TRect& ARect) {
  FFiche.DessinerCelluleTitre(FColonne, ARect);
}

TFicheAdressesIncorrectes::TFicheAdressesIncorrectes(TComponent* AOwner)
    : TKBSkinForm(AOwner, 1), FModele(Creer<TInterfaceurListeLignes>(true)) {
  DefinirTailleClient(*this, 511, 324);
  Constraints().SetMinWidth(500);
  Constraints().SetMinHeight(350);
  SetPosition(poMainFormCenter);
  SetCaption(LoadResString(RS_TitreAdressesIncorrectes));
  lstAdressesIncorrectes = CreerSkinListe<TKBSkinListe>(this);
  lstAdressesIncorrectes->SetAlign(alClient);
  lstAdressesIncorrectes->SetParent(this);
  TKerbelListe& liste = lstAdressesIncorrectes->Liste();
  liste.SetFixedCols(0);
  liste.AnnulerSelection();
  liste.ViderColonnes();
  lstAdressesIncorrectes->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return false; };
}

TFicheAdressesIncorrectes::~TFicheAdressesIncorrectes() {
  // Runs while FAffichage and FModele still exist: members are destroyed only after this body.
  if (lstAdressesIncorrectes) lstAdressesIncorrectes->Liste().Terminer();
}

void TFicheAdressesIncorrectes::Charger(const TBytes& AOctets) {
  // Decoded into a local first: if the reading raises, neither the list nor FAffichage has been
  // touched.
  auto affichage = std::make_unique<TInfoAffichageAdressesIncorrectes>(LireAdressesIncorrectes(AOctets));
  TKerbelListe& liste = lstAdressesIncorrectes->Liste();
  liste.AnnulerSelection();
  liste.ViderColonnes();
  FAffichage = std::move(affichage);
  liste.AjouterColonne(CreerColonne<TInfoColonneAdressesIncorrectes>(*this, TCAI_Adresse));
  liste.AjouterColonne(CreerColonne<TInfoColonneAdressesIncorrectes>(*this, TCAI_Message));
  liste.SetDimensions(2, 1, false);
  // Row 0 is the title, so entry 0 is on row 1, and three entries make SetRowCount receive 4.
  liste.SetFixedRows(1);
  FModele->DefinirNombre(FAffichage->Nombre());
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModele.get()));
  liste.SetRowCount(FAffichage->Nombre() + liste.FixedRows());
  liste.AnnulerSelection();
  AjusterColonnes();
  liste.Invalidate();
}

void TFicheAdressesIncorrectes::Resize() {
  TKBSkinForm::Resize();
  AjusterColonnes();
}

void TFicheAdressesIncorrectes::AjusterColonnes() {
  // The constructor sizes the window before it makes the list, so a resize may come with no list
  // yet; until Charger adds the columns, there are fewer than two to adjust.
  if (!lstAdressesIncorrectes) return;
  TKerbelListe& liste = lstAdressesIncorrectes->Liste();
  if (liste.ColCount() < 2) return;
  // The address takes what would fill the list, within its limits; the message the rest.
  const int32_t largeur = liste.ClientWidth() - 1;
  // The address is computed from the message's present width, then the message from the new
  // address width, so the order matters. With largeur 699 and a message of 200, the address gets
  // 499 cut to 300 and the message 399. With largeur 350 both stay at their minimum of 200, wider
  // together than the list.
  liste.SetLargeurColonneAffichee(
      0, std::clamp(largeur - liste.GetLargeurColonneAffichee(1), kLargeurInitiale, kLargeurMaxAdresse));
  liste.SetLargeurColonneAffichee(1, std::max(largeur - liste.GetLargeurColonneAffichee(0), kLargeurInitiale));
}

void TFicheAdressesIncorrectes::DessinerCelluleTitre(TypeColonneAdressesIncorrectes AColonne, const TRect& ARect) {
  TKerbelListe& liste = lstAdressesIncorrectes->Liste();
  liste.DrawFixedCell(ARect, LoadResString(AColonne == TCAI_Adresse ? RS_ColonneAdresseEMail : RS_ColonneMessageErreur),
                      TListZiZDrawState{gdFixed}, taLeftJustify, TFontStyles{fsBold}, liste.GetCouleurTexteTitre(),
                      bsSolid, taVerticalCenter);
}

void TFicheAdressesIncorrectes::DessinerCellule(TypeColonneAdressesIncorrectes AColonne, int32_t ARow,
                                                const TRect& ARect, TListZiZDrawState AEtat) {
  TKerbelListe& liste = lstAdressesIncorrectes->Liste();
  // Before the first Charger, or on a row without an entry, the cell is only filled with its
  // background.
  const TypeAdresseIncorrecte* adresse = FAffichage ? FAffichage->GetArticle(ARow - liste.FixedRows()) : nullptr;
  if (!adresse) {
    liste.FillStdCell(ARect, AEtat);
    return;
  }
  liste.DrawStdCell(ARect, AColonne == TCAI_Adresse ? adresse->AdresseEMail : adresse->Message, AEtat, taLeftJustify,
                    TFontStyles{}, liste.CouleurTexteCellule(AEtat, clNone), bsSolid, taVerticalCenter);
}

}  // namespace orv
