/*
 * Draws random strings from character classes and checks a string against similar rules.
 * Generation works on copies of its alphabets, through Tirer and the unbiased Random, and raises
 * EArgumentOutOfRangeException when a request cannot be met. Checking raises nothing for a broken
 * rule: it sets one output per kind of error. The two sides use separate alphabets, so a checked
 * string may hold characters that are never generated.
 */
#include "foundation/text/Codage.h"

#include <algorithm>

#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Aleatoire.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The class values also index the alphabets and the arrays of counts and limits, so all must keep
// this order.
constexpr TypePwdChar kClasses[] = {tcNum, tcLet, tcMin, tcMaj, tcSpe};

// Generated characters never include 0, 1, i, l, o, I, L, O.
constexpr StringView kAlphabetsGeneration[] = {
    u"23456789",
    u"abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ",
    u"abcdefghjkmnpqrstuvwxyz",
    u"ABCDEFGHJKMNPQRSTUVWXYZ",
    u"&$*%!?#@+=",
};

// There is no entry for tcSpe: VerifierString counts as special whatever these four do not hold,
// accented letters included.
constexpr StringView kAlphabetsVerification[] = {
    u"0123456789",
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
    u"abcdefghijklmnopqrstuvwxyz",
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
};

// An integer in 0 .. k - 1 from the system's secure generator, every value
// equally likely (draws above the last whole multiple of k are redrawn).
uint32_t Random(size_t AK) {
  // Also stops a draw from an exhausted alphabet, and the modulo by zero below.
  if (AK == 0) throw EArgumentOutOfRangeException(String(RS_CaracteresIndisponibles));
  const uint32_t n = static_cast<uint32_t>(AK);
  // For n = 10, UINT32_MAX % 10 is 5, so the limit is 4294967290 and the few values from there up
  // are redrawn; they would favour the small remainders.
  const uint32_t limite = UINT32_MAX - UINT32_MAX % n;
  for (;;) {
    uint32_t v;
    OctetsAleatoires(&v, sizeof v);
    if (v < limite) return v % n;
  }
}

int32_t Nombre(TypesPwdChar AClasses) {
  int32_t n = 0;
  for (TypePwdChar c : kClasses) n += AClasses.Contient(c);
  return n;
}

char16_t Tirer(String& AAlphabet, bool ARetirer) {
  const size_t i = Random(AAlphabet.size());
  const char16_t c = AAlphabet[i];
  if (ARetirer) AAlphabet.erase(i, 1);
  return c;
}

}  // namespace

String TCustomCodage::GetRandomString(int32_t ANombreCaracteres, bool ASansRepetition, TypesPwdChar APossibles,
                                      TypesPwdChar AObligatoires, const TypeOccurences& AOccurencesMax) {
  const TypesPwdChar toutes = APossibles + AObligatoires;
  if (ASansRepetition) {
    int32_t total = 0;
    for (TypePwdChar c : kClasses)
      if (toutes.Contient(c)) total += static_cast<int32_t>(kAlphabetsGeneration[c].size());
    if (total < ANombreCaracteres)
      throw EArgumentOutOfRangeException(Format(RS_CorpusInsuffisantSansDoublons, {ANombreCaracteres, total}));
  }
  String r;
  if (AObligatoires.EstVide()) {
    String reserve;
    for (TypePwdChar c : kClasses)
      if (APossibles.Contient(c)) reserve += kAlphabetsGeneration[c];
    // All characters share one reserve, so a class weighs by its size: with digits and letters, 8
    // chances against 46.
    for (int32_t n = 0; n < ANombreCaracteres; ++n) r += Tirer(reserve, ASansRepetition);
    return r;
  }
  if (ANombreCaracteres < Nombre(AObligatoires))
    throw EArgumentOutOfRangeException(
        Format(RS_NombreDeCaracteresInsuffisant, {ANombreCaracteres, Nombre(AObligatoires)}));

  String alphabets[5];
  std::vector<TypePwdChar> candidates;
  for (TypePwdChar c : kClasses) {
    alphabets[c] = String(kAlphabetsGeneration[c]);
    if (toutes.Contient(c)) candidates.push_back(c);
  }
  TypesPwdChar enAttente = AObligatoires;
  TypeOccurences maxima = AOccurencesMax;
  for (int32_t n = 0; n < ANombreCaracteres; ++n) {
    // As many places remain as required classes still to come, so each now gets one. For 4
    // characters requiring a digit and a capital, if the first two draws gave neither, the last
    // two are a digit, then a capital. The length check above ensures this point is not missed.
    if (Nombre(enAttente) == ANombreCaracteres - n) {
      for (TypePwdChar c : kClasses)
        if (enAttente.Contient(c)) r += Tirer(alphabets[c], false);
      return r;
    }
    // The class is drawn first, each with equal chance whatever its size. If no candidate is left,
    // Random raises.
    const TypePwdChar classe = candidates.at(Random(candidates.size()));
    const char16_t choisi = Tirer(alphabets[classe], false);
    r += choisi;
    enAttente.Exclure(classe);
    if (maxima[classe] != -1 && --maxima[classe] <= 0) {
      std::erase(candidates, classe);
    } else if (ASansRepetition) {
      std::erase(alphabets[classe], choisi);
      if (alphabets[classe].empty()) std::erase(candidates, classe);
    }
  }
  return r;
}

bool TCustomCodage::VerifierString(StringView AString, int32_t ANbCaracteresMin, bool ASansRepetition,
                                   TypesPwdChar AObligatoires, const std::vector<String>& AChainesInterdites,
                                   const TypeOccurences& AOccurencesMax, TypesPwdChar& AErrTypesManquants,
                                   bool& AErrTropCourt, bool& AErrRepetitions, bool& AErrChaines) {
  AErrTypesManquants = {};
  AErrTropCourt = AErrRepetitions = AErrChaines = false;
  if (ASansRepetition)
    for (size_t i = 0; i < AString.size() && !AErrRepetitions; ++i)
      AErrRepetitions = AString.find(AString[i], i + 1) != StringView::npos;
  AErrTropCourt = static_cast<int32_t>(AString.size()) < ANbCaracteresMin;
  if (!AObligatoires.EstVide()) {
    int32_t compte[5] = {};
    for (char16_t car : AString) {
      // One character may count in several classes: "a" counts for both tcLet and tcMin.
      bool classe = false;
      for (TypePwdChar c : {tcNum, tcLet, tcMin, tcMaj})
        if (kAlphabetsVerification[c].find(car) != StringView::npos) {
          ++compte[c];
          classe = true;
        }
      if (!classe) ++compte[tcSpe];
    }
    // The same output reports a required class that is absent and a class above its maximum.
    for (TypePwdChar c : kClasses)
      if ((AObligatoires.Contient(c) && compte[c] == 0) || (AOccurencesMax[c] != -1 && compte[c] > AOccurencesMax[c]))
        AErrTypesManquants.Inclure(c);
  }
  const String minuscules = MinusculesLocale(AString);
  // Forbidden strings are compared whole, ignoring case: "secret" refuses "Secret" but not
  // "secret1".
  for (const String& interdite : AChainesInterdites)
    if (MinusculesLocale(interdite) == minuscules) AErrChaines = true;
  return AErrTypesManquants.EstVide() && !AErrTropCourt && !AErrRepetitions && !AErrChaines;
}

}  // namespace orv
