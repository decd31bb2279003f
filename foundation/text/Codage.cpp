#include "foundation/text/Codage.h"

#include <algorithm>

#include "foundation/text/ChainesStd.h"
#include "platform/rtl/Aleatoire.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr TypePwdChar kClasses[] = {tcNum, tcLet, tcMin, tcMaj, tcSpe};

// Generated characters never include 0, 1, i, l, o, I, L, O.
constexpr StringView kAlphabetsGeneration[] = {
    u"23456789",
    u"abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ",
    u"abcdefghjkmnpqrstuvwxyz",
    u"ABCDEFGHJKMNPQRSTUVWXYZ",
    u"&$*%!?#@+=",
};

constexpr StringView kAlphabetsVerification[] = {
    u"0123456789",
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
    u"abcdefghijklmnopqrstuvwxyz",
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
};

// An integer in 0 .. k - 1 from the system's secure generator, every value
// equally likely (draws above the last whole multiple of k are redrawn).
uint32_t Random(size_t k) {
  if (k == 0) throw EArgumentOutOfRangeException(String(RS_CaracteresIndisponibles));
  const uint32_t n = static_cast<uint32_t>(k);
  const uint32_t limite = UINT32_MAX - UINT32_MAX % n;
  for (;;) {
    uint32_t v;
    OctetsAleatoires(&v, sizeof v);
    if (v < limite) return v % n;
  }
}

int32_t Nombre(TypesPwdChar aClasses) {
  int32_t n = 0;
  for (TypePwdChar c : kClasses) n += aClasses.Contient(c);
  return n;
}

char16_t Tirer(String& alphabet, bool retirer) {
  const size_t i = Random(alphabet.size());
  const char16_t c = alphabet[i];
  if (retirer) alphabet.erase(i, 1);
  return c;
}

}  // namespace

String TCustomCodage::GetRandomString(int32_t aNombreCaracteres, bool aSansRepetition,
                                      TypesPwdChar aPossibles, TypesPwdChar aObligatoires,
                                      const TypeOccurences& aOccurencesMax) {
  const TypesPwdChar toutes = aPossibles + aObligatoires;
  if (aSansRepetition) {
    int32_t total = 0;
    for (TypePwdChar c : kClasses)
      if (toutes.Contient(c)) total += static_cast<int32_t>(kAlphabetsGeneration[c].size());
    if (total < aNombreCaracteres)
      throw EArgumentOutOfRangeException(
          Format(RS_CorpusInsuffisantSansDoublons, {aNombreCaracteres, total}));
  }
  String r;
  if (aObligatoires.EstVide()) {
    String reserve;
    for (TypePwdChar c : kClasses)
      if (aPossibles.Contient(c)) reserve += kAlphabetsGeneration[c];
    for (int32_t n = 0; n < aNombreCaracteres; ++n) r += Tirer(reserve, aSansRepetition);
    return r;
  }
  if (aNombreCaracteres < Nombre(aObligatoires))
    throw EArgumentOutOfRangeException(
        Format(RS_NombreDeCaracteresInsuffisant, {aNombreCaracteres, Nombre(aObligatoires)}));

  String alphabets[5];
  std::vector<TypePwdChar> candidates;
  for (TypePwdChar c : kClasses) {
    alphabets[c] = String(kAlphabetsGeneration[c]);
    if (toutes.Contient(c)) candidates.push_back(c);
  }
  TypesPwdChar enAttente = aObligatoires;
  TypeOccurences maxima = aOccurencesMax;
  for (int32_t n = 0; n < aNombreCaracteres; ++n) {
    if (Nombre(enAttente) == aNombreCaracteres - n) {
      for (TypePwdChar c : kClasses)
        if (enAttente.Contient(c)) r += Tirer(alphabets[c], false);
      return r;
    }
    const TypePwdChar classe = candidates.at(Random(candidates.size()));
    const char16_t choisi = Tirer(alphabets[classe], false);
    r += choisi;
    enAttente.Exclure(classe);
    if (maxima[classe] != -1 && --maxima[classe] <= 0) {
      std::erase(candidates, classe);
    } else if (aSansRepetition) {
      std::erase(alphabets[classe], choisi);
      if (alphabets[classe].empty()) std::erase(candidates, classe);
    }
  }
  return r;
}

bool TCustomCodage::VerifierString(StringView aString, int32_t aNbCaracteresMin, bool aSansRepetition,
                                   TypesPwdChar aObligatoires,
                                   const std::vector<String>& aChainesInterdites,
                                   const TypeOccurences& aOccurencesMax,
                                   TypesPwdChar& aErrTypesManquants, bool& aErrTropCourt,
                                   bool& aErrRepetitions, bool& aErrChaines) {
  aErrTypesManquants = {};
  aErrTropCourt = aErrRepetitions = aErrChaines = false;
  if (aSansRepetition)
    for (size_t i = 0; i < aString.size() && !aErrRepetitions; ++i)
      aErrRepetitions = aString.find(aString[i], i + 1) != StringView::npos;
  aErrTropCourt = static_cast<int32_t>(aString.size()) < aNbCaracteresMin;
  if (!aObligatoires.EstVide()) {
    int32_t compte[5] = {};
    for (char16_t car : aString) {
      bool classe = false;
      for (TypePwdChar c : {tcNum, tcLet, tcMin, tcMaj})
        if (kAlphabetsVerification[c].find(car) != StringView::npos) {
          ++compte[c];
          classe = true;
        }
      if (!classe) ++compte[tcSpe];
    }
    for (TypePwdChar c : kClasses)
      if ((aObligatoires.Contient(c) && compte[c] == 0) ||
          (aOccurencesMax[c] != -1 && compte[c] > aOccurencesMax[c]))
        aErrTypesManquants.Inclure(c);
  }
  const String minuscules = MinusculesLocale(aString);
  for (const String& interdite : aChainesInterdites)
    if (MinusculesLocale(interdite) == minuscules) aErrChaines = true;
  return aErrTypesManquants.EstVide() && !aErrTropCourt && !aErrRepetitions && !aErrChaines;
}

}  // namespace orv
