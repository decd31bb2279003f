/*
 * Opens the text field or the integer field over the cell under edit and chooses how the entry may
 * end. Both entry points ask once, before the field opens, whether that cell is in the creation
 * row. The answer replaces the caller's key test by FiltreToucheCreation and, inverted, is the
 * last argument given to the field.
 */
#include "lists/selection/SaisieCellule.h"

#include "lists/grid/KerbelListe.h"

namespace orv {

namespace {

// The grid is creating a row when the cell it edits is in the creation row.
bool EnCreation(const TKerbelListe& AListe) {
  // The edited cell is read only once an edit is known to be under way; otherwise the caller's key
  // test stays in force.
  return AListe.EditionEnCours() && AListe.EstLigneCreation(AListe.CelluleEditee());
}

TRect RectCelluleEditee(TKerbelListe& AListe) {
  const TRect marque = AListe.RectEditionMarquee();
  // A marked rectangle counts only with both sizes above zero: one of 80 by 0 gives way to the
  // cell's own rectangle.
  if (marque.Width() > 0 && marque.Height() > 0) return marque;
  const TListCoord cellule = AListe.CelluleEditee();
  return AListe.CellRect(cellule.X, cellule.Y, false);
}

}  // namespace

bool FiltreToucheCreation(Word AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                          TypeToucheDeValidation& ATouche) {
  if (!TesterToucheValidation({VK_RETURN, VK_TAB, VK_RIGHT}, AKey, AShift, ACurseurAuDebut, ACurseurALaFin, ATouche))
    return false;
  // Overwrites the key the test reported, so Tab and the right arrow can no longer be told from
  // Return.
  ATouche = tvRetour;
  return true;
}

bool SaisirTexteCellule(TKerbelListe& AListe, int32_t ALongueurMax, bool AAutoSelect, bool AAnnulerSiVide,
                        TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche, String& ATexte,
                        IFiltreCaractereSaisie* AFiltre) {
  const bool creation = EnCreation(AListe);
  return OuvrirChampSaisie(&AListe, RectCelluleEditee(AListe), ALongueurMax, AAutoSelect, AAnnulerSiVide,
                           creation ? FiltreToucheCreation : ATestTouche, ATouche, ATexte, AFiltre, !creation);
}

bool SaisirEntierCellule(TKerbelListe& AListe, bool ANegatifAutorise, int AMin, int AMax, bool AAutoSelect,
                         bool AAnnulerSiVide, TTestToucheValidation ATestTouche, TypeToucheDeValidation& ATouche,
                         int& AValeur, bool AIndefini, StringView AMessageErreur) {
  const bool creation = EnCreation(AListe);
  return SaisirEntierSimple(&AListe, RectCelluleEditee(AListe), ANegatifAutorise, AMin, AMax, AAutoSelect,
                            AAnnulerSiVide, creation ? FiltreToucheCreation : ATestTouche, ATouche, AValeur, AIndefini,
                            AMessageErreur, !creation);
}

}  // namespace orv
