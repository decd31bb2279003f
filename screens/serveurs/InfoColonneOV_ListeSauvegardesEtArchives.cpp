/*
 * Turns one row of backup data into what a grid column shows, by two separate routes. Body cells
 * are painted directly: DessinerCellule reads the row from the first table and
 * DessinerTexteCellule draws the text made by TexteCellule. The bottom row is instead described to
 * the grid, GetFixedInfosCell reading the second table and RemplirInfosCellule filling in a typed
 * value and its look. FGenreColonne, set at construction, selects the content and alignment on
 * both routes, so a new kind of column has to be handled in each.
 */
#include "screens/serveurs/InfoColonneOV_ListeSauvegardesEtArchives.h"

#include "foundation/time/GroupementMilliers.h"
#include "lists/grid/KerbelListe.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_SauvegardesEtArchives.h"

namespace orv {

using TUtilColonne = TUtilitaireColonneSauvegardesEtArchives;

String TexteTypeArchi(TypeEnumereTypeArchi AType) {
  switch (AType) {
    case ETA_Archive: return LoadResString(RS_SA_Archive);
    case ETA_Sauvegarde: return LoadResString(RS_SA_Sauvegarde);
    case ETA_BaseCourante: return LoadResString(RS_SA_BaseActuelle);
  }
  // Reached when the value matches no case; with no default in the switch, a compiler can warn
  // about an enumerator left out.
  return {};
}

String TexteDateArchi(TDateTime ADate) {
  // The separator is quoted: it is written as the user's settings give it, whatever it is.
  const char16_t separateur = TFormatSettings::Processus().DateSeparator;
  // With "/" as date separator and ":" as time separator, 5 March 2024 at 14:07 gives "05/03/24
  // 14:07". The second mm means minutes because it follows hh.
  String motif = u"dd\"";
  motif += separateur;
  motif += u"\"mm\"";
  motif += separateur;
  motif += u"\"yy\"  \"hh:mm";
  return FormatDateTime(motif, ADate);
}

// Both tables are held by reference, so they must outlive the column; rows changed in them later
// are seen at the next drawing without rebuilding it.
TInfoColonneOVListeSauvegardesEtArchives::TInfoColonneOVListeSauvegardesEtArchives(
    const TXiAffichageListeArchi& ATableAffichage, const TXiAffichageListeArchi& ATableAffBaseCourante,
    TypeColonneSauvegardesEtArchives AColonne)
    : TInfoColonneOVCommun(TUtilColonne::NomColonne(AColonne), TUtilColonne::LargeurParDefaut(AColonne),
                           TUtilColonne::LibelleColonne(AColonne)),
      FTableAffichage(ATableAffichage),
      FTableAffBaseCourante(ATableAffBaseCourante),
      FGenreColonne(AColonne) {
  TitreLong = TUtilColonne::LibelleColonne(AColonne);
  FEditable = false;
  ToujoursVisible = TUtilColonne::EstToujoursVisible(AColonne);
}

String TInfoColonneOVListeSauvegardesEtArchives::TexteCellule(const TypeAffichageListeArchi& ALigne) const {
  switch (FGenreColonne) {
    case ColSA_Type: return TexteTypeArchi(ALigne.TypeArchi);
    case ColSA_Date: return TexteDateArchi(ALigne.DateArchi);
    // Any kind other than the type and the date is treated as a count, so a new column that is not
    // a count needs its own case here and in RemplirInfosCellule.
    default: return FormaterEntierAvecSeparateurMilliers(TUtilColonne::Compte(FGenreColonne, ALigne.Identite));
  }
}

void TInfoColonneOVListeSauvegardesEtArchives::DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect,
                                                               TListZiZDrawState AEtat) {
  TInfoColonneOVCommun::DessinerCellule(ACol, ARow, ARect, AEtat);
  TKerbelListe* liste = Liste();
  if (!liste) return;
  TypeAffichageListeArchi ligne;
  // Table rows are numbered from 1 and grid rows include the titles: with two fixed rows, grid row
  // 2 reads table row 1. A row that cannot be read is painted as an empty standard cell.
  if (!FTableAffichage.LireLigne(ARow - liste->FixedRows() + 1, ligne)) {
    liste->FillStdCell(ARect, AEtat);
    return;
  }
  DessinerTexteCellule(ARect, ligne, AEtat);
}

// Uses the list without testing it, so the caller must have checked that Liste() is not null, as
// DessinerCellule does.
void TInfoColonneOVListeSauvegardesEtArchives::DessinerTexteCellule(const TRect& ARect,
                                                                    const TypeAffichageListeArchi& ALigne,
                                                                    TListZiZDrawState AEtat) {
  TKerbelListe& liste = *Liste();
  const TAlignment alignement = FGenreColonne == ColSA_Type ? taLeftJustify : taRightJustify;
  liste.DrawStdCell(ARect, TexteCellule(ALigne), AEtat, alignement, TFontStyles{},
                    liste.CouleurTexteCellule(AEtat, clNone), bsSolid, taVerticalCenter);
}

void TInfoColonneOVListeSauvegardesEtArchives::DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect) {
  TKerbelListe* liste = Liste();
  if (!liste) return;
  // The count columns' group holds the first title row; the kind and the date, in no group, take
  // both rows.
  TRect r = ARect;
  // The drawing below uses r, the local rectangle handed to this call, and not ARect, so that a
  // title placed over several cells is painted at its placed size.
  const int32_t id = liste->PlacerTitreColonneGroupe(Nom, ACol + 1, r, ARow, false, false, this);
  String texte = TUtilColonne::LibelleColonne(FGenreColonne);
  TGroupeColonne groupe;
  if (id != 0 && liste->GroupeParIdEtRang(id, groupe, ARow)) {
    // The group was read into a local variable, so the flag has to be handed back through
    // SetGroupe. The group's title then replaces the column's own label.
    groupe.PeintureOk = true;
    liste->SetGroupe(groupe);
    texte = groupe.Titre;
  }
  liste->DrawFixedCell(r, texte, TListZiZDrawState{gdFixed}, taCenter, TFontStyles{fsBold},
                       liste->GetCouleurTexteTitre(), bsSolid, taVerticalCenter);
}

bool TInfoColonneOVListeSauvegardesEtArchives::GetFixedInfosCell(uint32_t, TypeFixedCellKind AKind, int32_t,
                                                                 TListZiZDrawState&, TypeInfosCell& AInfos) {
  // Returning false leaves AInfos untouched. This happens for the other fixed cells and when the
  // second table has no first row.
  if (AKind != fckFixedBottomRow) return false;
  TypeAffichageListeArchi ligne;
  if (!FTableAffBaseCourante.LireLigne(1, ligne)) return false;
  RemplirInfosCellule(ligne, AInfos);
  return true;
}

// Passes the raw date or number with format options, not the text of TexteCellule, so a change to
// the format of body cells must be repeated here to keep the bottom row alike.
void TInfoColonneOVListeSauvegardesEtArchives::RemplirInfosCellule(const TypeAffichageListeArchi& ALigne,
                                                                   TypeInfosCell& AInfos) const {
  switch (FGenreColonne) {
    case ColSA_Type: AInfos.CreateStd(TexteTypeArchi(ALigne.TypeArchi)); break;
    case ColSA_Date: AInfos.CreateDate(ALigne.DateArchi, TypeDateTimeFormat{dfAnnee2Digits, dfAvecHeures}); break;
    default: AInfos.CreateNombre(TUtilColonne::Compte(FGenreColonne, ALigne.Identite), 0, azDefaut, true); break;
  }
  AInfos.AppliquerLookTotal(tsDarkTotal);
  // Set last: the total's look aligns right.
  AInfos.FTxtHAlign = FGenreColonne == ColSA_Type ? taLeftJustify : taRightJustify;
}

}  // namespace orv
