/*
 * Fills the cells of a test column from the texts, spans and hooks a test sets, and records what
 * the grid did with it. GetInfosCell settles the fault first, then the custom drawing, then the
 * text.
 */
#include "lists/essais/InfoColonneTexteEssai.h"

#include "lists/grid/KerbelListe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

TInfoColonneTexteEssai::TInfoColonneTexteEssai(StringView ANom, int32_t ALargeurDPI96, StringView ADefaultHint)
    : TInfoColonne(ANom, ALargeurDPI96, ADefaultHint) {
  // Set only once the base and all members exist, so InitialiserDefauts can tell whether it ran
  // too early.
  FConstruit = true;
}

void TInfoColonneTexteEssai::InitialiserDefauts() {
  TInfoColonne::InitialiserDefauts();
  ++Initialisations;
  ToutConstruitALInitialisation = FConstruit;
}

bool TInfoColonneTexteEssai::GetInfosCell(uint32_t AArticle, TListZiZDrawState&, TypeInfosCell& AInfos) {
  // Noted before the possible throw, so it is right even for a failing cell.
  CollecteVue = Liste() && Liste()->CollecteEnCours();
  if (Lever) {
    AInfos.FDrawCell = dwTexte;  // half filled when the fault comes
    throw Exception(u"Colonne en défaut");
  }
  if (Dessiner) return false;
  const auto span = ColSpans.find(AArticle);
  if (span != ColSpans.end()) AInfos.ColSpan = span->second;
  const auto trouve = FTextes.find(AArticle);
  AInfos.FDrawCell = dwTexte;
  AInfos.FTexte = trouve != FTextes.end() ? trouve->second : Format(u"%s %d", {Nom, AArticle});
  // Runs last, so it may replace the text, kind or span set above.
  if (Remplir) Remplir(AArticle, AInfos);
  return true;
}

void TInfoColonneTexteEssai::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListZiZDrawState) {
  if (Dessiner) Dessiner(ARow, ARect);
}

bool TInfoColonneTexteEssai::CompleterInfosCumul(uint32_t AArticle, TypeInfoCumul& ACumul, TypeInfosCell& AInfos) {
  // Without a hook, the base's answer.
  if (!SurCompleterCumul) return TInfoColonne::CompleterInfosCumul(AArticle, ACumul, AInfos);
  return SurCompleterCumul(AArticle, ACumul, AInfos);
}

}  // namespace orv
