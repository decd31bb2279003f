/*
 * Exercises the random string generator and the checker for such strings in TCustomCodage.
 * Generation is random, so the first tests repeat calls and check properties that must hold for
 * any draw: length, alphabet, presence of the required classes, caps per class. Exact results
 * appear just where the outcome is fixed: error messages, an empty request, and the checker's
 * verdicts on one constant text.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/text/Codage.h"

namespace orv {
namespace {

bool Dans(char16_t AC, StringView AAlphabet) { return AAlphabet.find(AC) != StringView::npos; }

// Digits and capitals expected from the generator, without 0, 1, I, L and O. The tests count on
// their sizes, 8 and 23.
constexpr StringView kChiffres = u"23456789";
constexpr StringView kMajuscules = u"ABCDEFGHJKMNPQRSTUVWXYZ";

TEST(Codage, RequiredClassesAreAllPresent) {
  for (int essai = 0; essai < 200; ++essai) {
    // The first set holds the permitted classes, the second the required ones. Capitals appear
    // just in the second, so a required class joins the alphabet even when it is not listed as
    // permitted.
    const String s = TCustomCodage::GetRandomString(4, false, {tcNum}, {tcNum, tcMaj});
    ASSERT_EQ(s.size(), 4u);
    bool chiffre = false, majuscule = false;
    for (char16_t c : s) {
      EXPECT_TRUE(Dans(c, kChiffres) || Dans(c, kMajuscules)) << UTF8Encode(s);
      chiffre |= Dans(c, kChiffres);
      majuscule |= Dans(c, kMajuscules);
    }
    EXPECT_TRUE(chiffre && majuscule) << UTF8Encode(s);
  }
}

TEST(Codage, NoRepetitionAndLimits) {
  // Eight distinct characters out of an alphabet of eight use up the whole set, the largest
  // request that can succeed without repetition; nine is refused in a later test.
  const String s = TCustomCodage::GetRandomString(8, true, {tcNum}, {});
  EXPECT_EQ(std::set<char16_t>(s.begin(), s.end()).size(), 8u);  // all of "23456789"
  TypeOccurences max = kOccurencesParDefaut;
  // Required at least once and capped at one, the special characters must appear exactly once in
  // each draw.
  max[tcSpe] = 1;
  for (int essai = 0; essai < 100; ++essai) {
    const String p = TCustomCodage::GetRandomString(10, false, {tcMin, tcSpe}, {tcSpe}, max);
    int speciaux = 0;
    for (char16_t c : p) speciaux += Dans(c, u"&$*%!?#@+=");
    EXPECT_EQ(speciaux, 1) << UTF8Encode(p);
  }
}

TEST(Codage, EveryCharacterOfTheAlphabetComesOut) {
  // A biased or short-period choice would leave some out.
  std::set<char16_t> vus;
  // 1000 characters are drawn from 31, so an even choice misses a given one with a probability of
  // about 1 in 10^14; a failure here points to the generator, not to bad luck.
  for (int essai = 0; essai < 100; ++essai)
    for (char16_t c : TCustomCodage::GetRandomString(10, false, {tcNum, tcMaj}, {})) vus.insert(c);
  EXPECT_EQ(vus.size(), kChiffres.size() + kMajuscules.size());
}

TEST(Codage, RequestsThatCannotBeMet) {
  try {
    TCustomCodage::GetRandomString(9, true, {tcNum}, {});
    FAIL();
  } catch (const EArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.Message(), u"Le nombre de caractères demandé sans doublons (9) dépasse l'ensemble des "
                           u"caractères disponibles (8)");
  }
  try {
    TCustomCodage::GetRandomString(1, false, {}, {tcNum, tcMaj});
    FAIL();
  } catch (const EArgumentOutOfRangeException& e) {
    EXPECT_EQ(e.Message(), u"Le nombre de caractères demandé (1) doit être supérieur ou égal aux "
                           u"nombres d'éléments obligatoires à insérer (2)");
  }
  // No class at all leaves an empty alphabet, an error as soon as one character is wanted; the
  // last check shows that a length of zero is still accepted.
  EXPECT_THROW(TCustomCodage::GetRandomString(3, false, {}, {}), EArgumentOutOfRangeException);
  TypeOccurences max = kOccurencesParDefaut;
  max[tcNum] = 1;
  // Digits are the sole class and are capped at one, so the second of the three characters has
  // nothing to be drawn from.
  EXPECT_THROW(TCustomCodage::GetRandomString(3, false, {tcNum}, {tcNum}, max),
               EArgumentOutOfRangeException);
  EXPECT_EQ(TCustomCodage::GetRandomString(0, false, {}, {}), u"");
}

TEST(Codage, VerifierString) {
  TypesPwdChar manquants;
  bool court, repetitions, chaines;
  // The four output variables are shared by the calls, so each expectation on them must directly
  // follow the call it examines.
  auto verifier = [&](int32_t AMin, bool ASansRep, TypesPwdChar AObligatoires, std::vector<String> AInterdites = {}) {
    return TCustomCodage::VerifierString(u"Aa1aa", AMin, ASansRep, AObligatoires, AInterdites, kOccurencesParDefaut,
                                         manquants, court, repetitions, chaines);
  };
  EXPECT_TRUE(verifier(5, false, {tcNum, tcMin, tcMaj, tcLet}));
  EXPECT_FALSE(verifier(0, true, {}));
  EXPECT_TRUE(repetitions);
  EXPECT_FALSE(court);
  // Five characters against a minimum of eight, with "a" repeated: both flags are set, so the
  // check goes on after the first failure.
  EXPECT_FALSE(verifier(8, true, {}));
  EXPECT_TRUE(court && repetitions);
  EXPECT_FALSE(verifier(0, false, {tcSpe}));
  EXPECT_EQ(manquants, TypesPwdChar({tcSpe}));
  // Forbidden texts are compared without regard to case: "AA1AA" rejects "Aa1aa".
  EXPECT_FALSE(verifier(0, false, {}, {u"AA1AA"}));
  EXPECT_TRUE(chaines);
  EXPECT_TRUE(verifier(0, false, {}, {u"Aa1a", u"Aa1aaa"}));  // whole strings only

  TypeOccurences max = kOccurencesParDefaut;
  max[tcMin] = 2;
  EXPECT_FALSE(TCustomCodage::VerifierString(u"Aa1aa", 0, false, {tcNum}, {}, max, manquants, court,
                                             repetitions, chaines));
  // The text has three lower-case letters for a maximum of two. The class over its cap is reported
  // in the same set as missing ones, and the required digit, being present, is not.
  EXPECT_EQ(manquants, TypesPwdChar({tcMin}));
}

}  // namespace
}  // namespace orv
