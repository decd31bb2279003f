// The texts of durations in the settings screens and list cells, and their
// reading back: hours and minutes ("1h30"), decimal hours ("1,50"), hours and
// hundredths, and numbers of sequences. A text that cannot be read gives an
// error result (never an exception) and an undefined duration.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "foundation/time/Duree.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr char16_t RS_ErreurChaineEnDuree_S[] =
    u"Impossible de convertir en durée la chaîne \"%s\".";
inline constexpr char16_t RS_CaractereInattendu_SS[] = u"Caractère inattendu \"%0:s\" après \"%1:s\".";
inline constexpr char16_t RS_NombreDeMinutesIncorrect_D[] = u"Nombre de minutes incorrect \"%d\".";
inline constexpr char16_t RS_UniteInconnue_SSS[] =
    u"Unité inconnue \"%0:s\", les unités connues sont \"%1:s\" et \"%2:s\".";
inline constexpr char16_t RS_UniteInconnue_SS[] =
    u"Séparateur horaire inconnu \"%0:s\" au lieu de \"%1:s\".";
inline constexpr char16_t RS_FormatDureeNegative_S[] = u"- %s";
inline constexpr char16_t RS_FormatNombreDecimalDHeures[] = u"0.00";
// The minute abbreviation of the time texts (ConstAbreviationMinute).
inline constexpr char16_t RS_ConstAbreviationMinute[] = u"mn";

// The error results (foundation/results/Resultat.h); a failed reading gives a
// TErreurChaineEnDuree (foundation/time/ErreurChaineEnDuree.h).
class IErreur;

class TCustomFormateurDuree {
public:
  virtual ~TCustomFormateurDuree() = default;
  // An undefined or infinite duration gives an empty text.
  virtual String DureeEnChaine(const TypeDuree& ADuree) const = 0;
  // Nil on success; on failure a TErreurChaineEnDuree, and ADuree is NaN.
  virtual Ref<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) const = 0;
};

// "1h30", "1 666h40mn", "- 0h05". Reading takes an optional sign, then an
// hours item and a minutes item in that order ("1h30", "1h", "45"); the
// thousands separator is allowed in the hours only, a closing parenthesis only
// at the end.
class TFormateurDureeEnHeuresEtMinutes : public TCustomFormateurDuree {
public:
  TFormateurDureeEnHeuresEtMinutes(StringView AUniteHeures, StringView AUniteMinutes,
                                   StringView ASeparateurMilliers);
  String DureeEnChaine(const TypeDuree& ADuree) const override;
  Ref<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) const override;

private:
  String FUniteHeures;
  String FUniteMinutes;
  String FSeparateurMilliers;
  // Sets of characters: upper then lower case of the texts they are made of.
  String FMasqueUnites;
  String FMasqueSeparateurMilliers;
};

// Hours with two decimals, "36,00".
class TFormateurDureeEnNombreDecimalDHeures : public TCustomFormateurDuree {
public:
  explicit TFormateurDureeEnNombreDecimalDHeures(StringView ASeparateurMilliers);
  String DureeEnChaine(const TypeDuree& ADuree) const override;
  Ref<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) const override;

private:
  String FSeparateurMilliers;
};

// Hours and hundredths of an hour: minutes shown on the hundredth scale
// (1h01 is "1,02") and read back exactly.
class TFormateurDureeEnHeuresEtCentiemes : public TFormateurDureeEnNombreDecimalDHeures {
public:
  using TFormateurDureeEnNombreDecimalDHeures::TFormateurDureeEnNombreDecimalDHeures;
  String DureeEnChaine(const TypeDuree& ADuree) const override;
  Ref<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) const override;
};

// Numbers of sequences of DureeSequence minutes, "1 500,00".
class TFormateurDureeEnSequences : public TCustomFormateurDuree {
public:
  TFormateurDureeEnSequences() = default;
  // Without a sequence length (0) the text is empty.
  String DureeEnChaine(const TypeDuree& ADuree) const override;
  Ref<IErreur> TryChaineEnDuree(StringView AChaine, TypeDuree& ADuree) const override;

  uint32_t DureeSequence() const { return FDureeSequence; }
  void SetDureeSequence(uint32_t AValeur) { FDureeSequence = AValeur; }

private:
  uint32_t FDureeSequence = 0;
};

}  // namespace orv
