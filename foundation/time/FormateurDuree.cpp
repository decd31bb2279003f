/*
 * Writes durations as text and reads them back in several notations: hours and minutes, decimal
 * hours, hours with conventional hundredths, and numbers of sequences. Each reader returns null on
 * success, or an error quoting the original text with the duration set to NaN. The writers give an
 * empty text for NaN and infinities. The hundredths notation reuses the decimal one and only
 * converts the duration before writing or after reading.
 */
#include "foundation/time/FormateurDuree.h"

#include <climits>
#include <cmath>

#include "foundation/text/MethodesMathematique.h"
#include "foundation/time/ErreurChaineEnDuree.h"
#include "foundation/time/GroupementMilliers.h"
#include "platform/rtl/Casse.h"

namespace orv {

namespace {

// An empty set contains nothing, so an empty thousands separator makes the reader below accept
// none.
bool Dans(char16_t AC, StringView AEnsemble) { return AEnsemble.find(AC) != StringView::npos; }

// Two empty texts are equal, which lets a number without a unit match a unit whose name is empty.
bool MemeTexteSansCasse(StringView AA, StringView AB) { return MajusculesInvariant(AA) == MajusculesInvariant(AB); }

bool DureeSansValeur(const TypeDuree& AD) { return !std::isfinite(AD); }

// A new error of the text; with a pattern and its arguments as its detail.
Ref<IErreur> ErreurChaine(StringView AChaine, StringView ADetail = {}) {
  return Creer<TErreurChaineEnDuree>(true, AChaine, ADetail);
}
Ref<IErreur> ErreurChaine(StringView AChaine, StringView AFormat, std::initializer_list<FormatArg> AArgs) {
  return Creer<TErreurChaineEnDuree>(true, AChaine, AFormat, AArgs);
}

Ref<IErreur> Echec(StringView AChaine, TypeDuree& ADuree) {
  ADuree = NAN;
  return ErreurChaine(AChaine);
}

}  // namespace

// ---------------------------------------------------------------------------

TFormateurDureeEnHeuresEtMinutes::TFormateurDureeEnHeuresEtMinutes(StringView AUniteHeures,
                                                                   StringView AUniteMinutes,
                                                                   StringView ASeparateurMilliers)
    : FUniteHeures(AUniteHeures),
      FUniteMinutes(AUniteMinutes),
      FSeparateurMilliers(ASeparateurMilliers),
      FMasqueUnites(MajusculesInvariant(AUniteHeures) + MinusculesInvariant(AUniteHeures) +
                    MajusculesInvariant(AUniteMinutes) + MinusculesInvariant(AUniteMinutes)),
      FMasqueSeparateurMilliers(MajusculesInvariant(ASeparateurMilliers) +
                                MinusculesInvariant(ASeparateurMilliers)) {}

String TFormateurDureeEnHeuresEtMinutes::DureeEnChaine(const TypeDuree& ADuree) const {
  if (DureeSansValeur(ADuree)) return String();
  const int64_t unites = DureeEnUnites(ADuree, MinutesParJour);
  // Negating in unsigned arithmetic avoids overflow at the lowest int64_t. The minus is not lost:
  // the negative pattern is applied to the finished text below.
  const uint64_t m = unites < 0 ? 0 - static_cast<uint64_t>(unites) : static_cast<uint64_t>(unites);
  String texte = GrouperMilliers(UIntToStr(m / 60), FSeparateurMilliers) + FUniteHeures +
                 Format(u"%.2d", {m % 60}) + FUniteMinutes;
  if (DureeEstNegative(ADuree)) texte = Format(RS_FormatDureeNegative_S, {texte});
  return texte;
}

// Reads an optional sign, with spaces or opening parentheses around it, then groups of a number
// and a unit until the end of the text. With "h" for hours, no minute unit and a space as
// separator, "1 016h40" gives 1016 hours in the first pass and 40 minutes in the second, together
// 61000 minutes.
Ref<IErreur> TFormateurDureeEnHeuresEtMinutes::TryChaineEnDuree(StringView AChaine,
                                                               TypeDuree& ADuree) const {
  const size_t n = AChaine.size();
  size_t p = 0;
  auto sauter = [&](StringView AEnsemble) {
    while (p < n && Dans(AChaine[p], AEnsemble)) ++p;
  };
  auto avant = [&](size_t APos) { return String(AChaine.substr(0, APos)); };

  sauter(u" (");
  const size_t debutSigne = p;
  sauter(u"+-");
  const StringView signe = AChaine.substr(debutSigne, p - debutSigne);
  sauter(u" (");

  int64_t heures = 0, minutes = 0;
  bool heuresVues = false, minutesVues = false;
  Ref<IErreur> erreur;
  bool echec = false;  // an error without detail
  // The loop ends even on a character that no set accepts. Such a character leaves p where it is:
  // "x" first passes as a number without a unit, worth zero, and the next pass meets the same kind
  // of value again and fails.
  while (!erreur && !echec && p < n) {
    // The number, with thousands separators noted but not kept.
    String chiffres;
    // The first separator's position is kept because whether it is allowed depends on the unit,
    // which is read only afterwards.
    size_t posSeparateur = StringView::npos;
    while (p < n &&
           (Dans(AChaine[p], u"0123456789") || Dans(AChaine[p], FMasqueSeparateurMilliers))) {
      if (AChaine[p] >= u'0' && AChaine[p] <= u'9')
        chiffres += AChaine[p];
      else if (posSeparateur == StringView::npos)
        posSeparateur = p;
      ++p;
    }
    int32_t valeur = 0;
    // A unit without digits counts as zero, so "h30" is 30 minutes when "h" is the hour unit.
    if (!chiffres.empty() && !TryStrToInt(chiffres, valeur)) valeur = 0;

    sauter(u" ");
    const size_t debutUnite = p;
    while (p < n && Dans(AChaine[p], FMasqueUnites)) ++p;
    const StringView unite = AChaine.substr(debutUnite, p - debutUnite);
    size_t posParenthese = StringView::npos;
    while (p < n && Dans(AChaine[p], u" )")) {
      if (AChaine[p] == u')' && posParenthese == StringView::npos) posParenthese = p;
      ++p;
    }

    // Closing parentheses may only end the text. If anything follows the run of spaces and
    // parentheses, the error names the first one and the text before it.
    if (posParenthese != StringView::npos && p < n) {
      erreur = ErreurChaine(
          AChaine, RS_CaractereInattendu_SS,
          std::initializer_list<FormatArg>{u")", avant(posParenthese)});
    } else if (MemeTexteSansCasse(unite, FUniteHeures)) {
      // Hours are tested before minutes, so a bare number means hours if the hour unit is empty. A
      // second hour count fails, and so do hours after minutes, because reading minutes also sets
      // heuresVues.
      if (heuresVues)
        echec = true;
      else {
        heures = valeur;
        heuresVues = true;
      }
    } else if (posSeparateur != StringView::npos) {
      // Past the hour test, a thousands separator is an error: minutes stay below 60 and have no
      // thousands.
      erreur = ErreurChaine(
          AChaine, RS_CaractereInattendu_SS,
          std::initializer_list<FormatArg>{AChaine.substr(posSeparateur, 1), avant(posSeparateur)});
    } else if (unite.empty() || MemeTexteSansCasse(unite, FUniteMinutes)) {
      // A number without a unit is taken as minutes, whether it stands alone as in "45" or follows
      // the hours.
      if (minutesVues)
        echec = true;
      else if (valeur < 60) {
        minutes = valeur;
        heuresVues = minutesVues = true;
      } else {
        erreur = ErreurChaine(AChaine, RS_NombreDeMinutesIncorrect_D,
                                                        std::initializer_list<FormatArg>{valeur});
      }
    } else if (!FUniteMinutes.empty()) {
      // The message lists both known units; the branch below names only the hours when minutes
      // have no unit.
      erreur = ErreurChaine(
          AChaine, RS_UniteInconnue_SSS,
          std::initializer_list<FormatArg>{unite, FUniteHeures, FUniteMinutes});
    } else {
      erreur = ErreurChaine(
          AChaine, RS_UniteInconnue_SS, std::initializer_list<FormatArg>{unite, FUniteHeures});
    }
  }
  // A text with no number or unit, such as an empty one or a lone sign, sets neither flag and
  // fails here.
  if (!erreur && (echec || (!heuresVues && !minutesVues)))
    erreur = ErreurChaine(AChaine);
  if (erreur) {
    ADuree = NAN;
    return erreur;
  }
  // Both operands are int64_t, so 60 times the largest int32_t hour count still fits.
  minutes += 60 * heures;
  if (signe == u"-") minutes = -minutes;
  DureeDepuisUnites(ADuree, MinutesParJour, minutes);
  return nullptr;
}

// ---------------------------------------------------------------------------

TFormateurDureeEnNombreDecimalDHeures::TFormateurDureeEnNombreDecimalDHeures(
    StringView ASeparateurMilliers)
    : FSeparateurMilliers(ASeparateurMilliers) {}

String TFormateurDureeEnNombreDecimalDHeures::DureeEnChaine(const TypeDuree& ADuree) const {
  if (DureeSansValeur(ADuree)) return String();
  return GrouperMilliers(FormatFloat(RS_FormatNombreDecimalDHeures, ADuree * HeuresParJour),
                         FSeparateurMilliers);
}

Ref<IErreur> TFormateurDureeEnNombreDecimalDHeures::TryChaineEnDuree(StringView AChaine,
                                                                    TypeDuree& ADuree) const {
  // The separators are removed from a copy, so that an error can still quote the text as it was
  // typed.
  String texte(AChaine);
  // An empty separator must be skipped: it would be found at every position and erase nothing, so
  // the loop would never end. Searching again from i also catches separators that follow one
  // another.
  if (!FSeparateurMilliers.empty())
    for (size_t i = texte.find(FSeparateurMilliers); i != String::npos;
         i = texte.find(FSeparateurMilliers, i))
      texte.erase(i, FSeparateurMilliers.size());
  double valeur;
  if (!TryStrToFloat(texte, valeur)) return Echec(AChaine, ADuree);
  ADuree = valeur / HeuresParJour;
  return nullptr;
}

String TFormateurDureeEnHeuresEtCentiemes::DureeEnChaine(const TypeDuree& ADuree) const {
  // One minute is thus written as 0.02 hour rather than 0.0167. NaN passes through the conversion
  // unchanged and still gives an empty text.
  return TFormateurDureeEnNombreDecimalDHeures::DureeEnChaine(DureeMinutesEnCentiemes(ADuree));
}

Ref<IErreur> TFormateurDureeEnHeuresEtCentiemes::TryChaineEnDuree(StringView AChaine,
                                                                 TypeDuree& ADuree) const {
  Ref<IErreur> erreur = TFormateurDureeEnNombreDecimalDHeures::TryChaineEnDuree(AChaine, ADuree);
  // The same variable serves as source and target, which the conversion allows. After an error it
  // is left at NaN.
  if (!erreur) DureeCentiemesEnMinutes(ADuree, ADuree);
  return erreur;
}

// ---------------------------------------------------------------------------

String TFormateurDureeEnSequences::DureeEnChaine(const TypeDuree& ADuree) const {
  // Without a sequence length there is no number of sequences to show.
  if (DureeSansValeur(ADuree) || FDureeSequence == 0) return String();
  // The duration in minutes is divided by the length in minutes: 90 minutes with a length of 60
  // give 1.5.
  return Format(u"%n", {ADuree * MinutesParJour / FDureeSequence});
}

Ref<IErreur> TFormateurDureeEnSequences::TryChaineEnDuree(StringView AChaine,
                                                         TypeDuree& ADuree) const {
  // The thousands separators that DureeEnChaine writes ("1 500,00") read back.
  String texte(AChaine);
  std::erase(texte, TFormatSettings::Francais().ThousandSeparator);
  double valeur;
  if (!TryStrToFloat(texte, valeur)) return Echec(AChaine, ADuree);
  // The result is rounded to whole minutes, so a number written with two decimals finds its
  // duration again: 1.33 times 45 is 59.85 and gives 60 minutes.
  const int64_t minutes =
      TMethodesMathematique::ArrondirAvecMode(valeur * FDureeSequence, rmNearest);
  DureeDepuisUnites(ADuree, MinutesParJour, minutes);
  return nullptr;
}

}  // namespace orv
