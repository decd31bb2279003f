#include "lists/cells/InfosCell.h"

#include <cmath>

#include "foundation/text/Chaine.h"
#include "foundation/time/FormateurDuree.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/FormatSettings.h"

namespace orv {
namespace {

// A duration this close to zero is shown as a zero.
constexpr double kDureeNulle = 1e-9;
// Digits of a number before the fixed forms give up for the general one.
constexpr int kPrecision = 18;

// The list's number conventions: French, with an ordinary blank between
// thousands when the cell asks for one and none otherwise.
TFormatSettings ReglagesNombre(bool AMilliers) {
  TFormatSettings reglages = TFormatSettings::Francais();
  reglages.ThousandSeparator = AMilliers ? u' ' : u'\0';
  return reglages;
}

void Joindre(String& ATexte, StringView APartie) {
  const StringView partie = Rogner(APartie);
  if (partie.empty()) return;
  if (!ATexte.empty()) ATexte += u' ';
  ATexte += partie;
}

void JoindreElements(String& ATexte, const std::vector<TElementInfo>& AElements) {
  for (const TElementInfo& e : AElements) Joindre(ATexte, e.Texte());
}

}  // namespace

String TElementInfo::Texte() const {
  if (!FText.empty()) return FText;
  if (FKind == pkShapeTxt || FKind == pkShapePF) return FInfoShape.FText;
  return String();
}

void TypeInfosCell::DefaultsProps(const TRect& ARect, TListCoord APos) {
  *this = TypeInfosCell();
  FCellRect = ARect;
  FCellPos = APos;
}

void TypeInfosCell::Invalider() {
  FDrawCell = dwDefault;
  for (auto& texte : FToString) texte.reset();
}

void TypeInfosCell::AppliquerLookTotal() {
  FLookCell = lcTotal;
  FFontStyle.Inclure(fsBold);
  for (auto& texte : FToString) texte.reset();
}

TypeInfosCell TypeInfosCell::CreateStd(StringView ATexte) {
  TypeInfosCell info;
  info.FDrawCell = dwTexte;
  info.FTexte = String(ATexte);
  return info;
}

const String& TypeInfosCell::ToString(TypeInfoCellExport AMode) const {
  std::optional<String>& garde = FToString[AMode];
  if (!garde) garde = Calculer(AMode);
  return *garde;
}

String TypeInfosCell::Calculer(TypeInfoCellExport AMode) const {
  if (AMode == iceParseur) return MajusculesInvariant(SupprimerAccents(Calculer(iceDefault)));
  if (FXXX) return u"xxx";
  if (AMode == iceCsv && !CustomExportCSV.empty()) return CustomExportCSV;
  String texte;
  JoindreElements(texte, FLeftElementInfos);
  Joindre(texte, TextePrincipal(AMode));
  JoindreElements(texte, FCenterElementInfos);
  JoindreElements(texte, FRightElementInfos);
  return texte;
}

String TypeInfosCell::TextePrincipal(TypeInfoCellExport AMode) const {
  // The zero of numbers, values and durations: nothing, a dash or the number.
  auto zero = [this](String& ATexte) {
    switch (FAffZero) {
      case azVide: ATexte.clear(); return true;
      case azTiret: ATexte = u"-"; return true;
      case azDefaut: return false;
    }
    return false;
  };
  auto nombre = [this]() -> String {
    if (FThousandSep) return FloatToStrF(FValue, ffNumber, kPrecision, FDigit, ReglagesNombre(true));
    if (FDigit > 0) return FloatToStrF(FValue, ffFixed, kPrecision, FDigit, ReglagesNombre(false));
    return IntToStr(static_cast<int64_t>(std::nearbyint(FValue)));
  };
  String texte;
  switch (FDrawCell) {
    case dwTexte:
    case dwMail:
    case dwLink: return FTexte;
    case dwNombre:
      if (FValue == 0 && zero(texte)) return texte;
      return nombre();
    case dwCurrency: {
      TFormatSettings reglages = ReglagesNombre(FThousandSep);
      reglages.CurrencyString = FSuffix;
      return FloatToStrF(FCurrency, ffCurrency, kPrecision, FDigit, reglages);
    }
    case dwDate:
      if (FValue <= 0) return String();
      if (FStopValue > 0)
        return Format(u"%s - %s", {FormatDateTime(FDateFormat, FValue), FormatDateTime(FDateFormat, FStopValue)});
      return FormatDateTime(FDateFormat, FValue);
    case dwTime: return FormatDateTime(u"hh:nn", FValue);
    case dwDuree:
      if (std::fabs(FValue) <= kDureeNulle && zero(texte)) return texte;
      if (FIOutilDuree)
        return FAvecFormatDuree ? FIOutilDuree->FormaterDuree(FValue) : FIOutilDuree->DureeEnChaine(FValue);
      return TFormateurDureeEnHeuresEtMinutes(u"h", u"mn", u"\u00A0").DureeEnChaine(FValue);
    case dwValTexte:
      if (!FTexte.empty()) return FTexte;
      if (FValue == 0 && zero(texte)) return texte;
      texte = FloatToStrF(FValue, ffFixed, kPrecision, FDigit, ReglagesNombre(false));
      if (!FSuffix.empty()) texte += u' ' + FSuffix;
      return texte;
    case dwTel:
      if (!FPrefix.empty() && !FTexte.empty()) return Format(u"(+ %s) %s", {FPrefix, FTexte});
      if (!FPrefix.empty()) return Format(u"+ %s", {FPrefix});
      return FTexte;
    case dwCoche:
      switch (FTypeCoche) {
        case csCocheVerteAvecCadre:
        case csCocheVerteInactiveAvecCadre: return u"[X]";
        case csCocheGriseAvecCadre:
        case csCocheGriseInactiveAvecCadre: return u"[/]";
        default: return String();
      }
    case dwImage:
    case dwShapeTxt:
    case dwPiktFont:
      if (FTxtHAlign == taLeftJustify) {
        Joindre(texte, FTexte);
        Joindre(texte, FSingleElementInfo.Texte());
      } else {
        Joindre(texte, FSingleElementInfo.Texte());
        Joindre(texte, FTexte);
      }
      return texte;
    case dwHtml: return AMode == iceCsv ? FTexte : String();
    case dwNote:
      return TUtilitaireNoteString::NoteToStr(FNote, FAvecZero, FNbDecimalesASaisir, FBaremeGeneral, FAvecFelicitations,
                                              FAuFormatIDNB, FAfficherDecimale, FAuFormatSIDI);
    case dwNoteBareme:
      return TUtilitaireNoteString::NoteToStrBareme(FNote, FBareme, FNbDecimalesASaisir, FBaremeGeneral,
                                                    FAvecFelicitations);
    case dwCoeff: return TUtilitaireNoteString::CoefficientToStr(FCoefficient, FAvecZero, FNbDecimalesASaisir);
    case dwBareme: return TUtilitaireNoteString::BaremeToStr(FBareme, FAfficherDecimale, FNbDecimalesASaisir);
    case dwBonus:
      return TUtilitaireNoteString::BonusToStr(FNote, FNbDecimalesASaisir, FBaremeGeneral, FAvecFelicitations);
    case dwSplittedCell:
      for (const TypeInfosCell& sous : FSplittedCells) Joindre(texte, sous.ToString(AMode));
      return texte;
    case dwDrawCtrl:
      // The drawn control's own text is read by the drawn controls of the
      // grid, which come with them; until then the cell has none.
    case dwDefault:
    case dwPeriode:
    case dwCustom: return String();
  }
  return String();
}

}  // namespace orv
