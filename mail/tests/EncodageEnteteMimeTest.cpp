#include <gtest/gtest.h>

#include <map>
#include <random>

#include "mail/EncodageEnteteMime.h"

namespace orv {

namespace {

struct CasEncodageEntete {
  bool GuillemetsAparies;
  const char16_t* Entete;
  const char16_t* Attendu;
};

// The joining search as a plain tree walk: from a choice, join each gap of
// plain runs between encoded runs in turn (left to right, a gap holding a
// '"' bringing every quoted or parenthesised run with it) and search again
// from there; keep the shortest choice met, the first one among equals.
// Identical choices reached by different paths are searched once (their
// subtrees, hence their answers, are the same).
class EncodageEnteteReference {
public:
  explicit EncodageEnteteReference(const TypeMorceauxEnteteMime& AMorceaux) : FMorceaux(AMorceaux) {}

  TypeChoixEncodage Chercher(const TypeChoixEncodage& AChoix) {
    if (const auto trouve = FDejaVus.find(AChoix); trouve != FDejaVus.end()) return trouve->second;
    TypeChoixEncodage meilleur = AChoix;
    int64_t longueur = TEncodageEnteteMime::Longueur(FMorceaux, AChoix);
    const size_t n = AChoix.size();
    size_t premier = 0;
    while (premier < n && !AChoix[premier]) ++premier;
    for (size_t i = premier; i < n; ++i) {
      if (AChoix[i]) continue;
      size_t fin = i;
      while (fin < n && !AChoix[fin]) ++fin;
      if (fin == n) break;  // plain up to the end: no gap
      TypeChoixEncodage suivant = AChoix;
      bool guillemet = false;
      for (size_t j = i; j < fin; ++j) {
        suivant[j] = true;
        guillemet = guillemet || FMorceaux[j].ContientUnGuillemet;
      }
      if (guillemet)
        for (size_t j = 0; j < n; ++j)
          if (FMorceaux[j].ContientUnGuillemet || FMorceaux[j].ContientUneParenthese) suivant[j] = true;
      const TypeChoixEncodage trouve = Chercher(suivant);
      const int64_t l = TEncodageEnteteMime::Longueur(FMorceaux, trouve);
      if (l < longueur) {
        meilleur = trouve;
        longueur = l;
      }
      i = fin;
    }
    FDejaVus.emplace(AChoix, meilleur);
    return meilleur;
  }

private:
  const TypeMorceauxEnteteMime& FMorceaux;
  std::map<TypeChoixEncodage, TypeChoixEncodage> FDejaVus;
};

}  // namespace

TEST(EncodageEnteteMime, LignesEncodees) {
  const CasEncodageEntete cas[] = {
      {false, u"Subject: R\u00e9union", u"Subject: =?utf-8?Q?R=C3=A9union?="},
      {false, u"Subject: a=?b?= c", u"Subject: a=?b?= c"},
      {false, u"\u00e9 \u00e8", u"=?utf-8?Q?=C3=A9=20=C3=A8?="},
      {false, u"Subject: R\u00e9union de l'\u00e9quipe", u"Subject: =?utf-8?Q?R=C3=A9union=20de=20l=27=C3=A9quipe?="},
      // Five blanks are cheaper encoded than a closed and reopened word.
      {false, u"\u00e9     \u00e9", u"=?utf-8?Q?=C3=A9=20=20=20=20=20=C3=A9?="},
      // A plain word in between is absorbed while that costs less than a new word.
      {false, u"\u00e9 abc \u00e9", u"=?utf-8?Q?=C3=A9=20abc=20=C3=A9?="},
      {false, u"\u00e9 :=_?. \u00e9", u"=?utf-8?Q?=C3=A9?= :=_?. =?utf-8?Q?=C3=A9?="},
      // Six blanks alone would be dropped between two encoded words.
      {false, u"\u00e9      \u00e9", u"=?utf-8?Q?=C3=A9=20=20=20=20=20=20=C3=A9?="},
      {false, u"a\t\u00e9!*+-/09AZaz_=?:\t", u"a\t=?utf-8?Q?=C3=A9!*+-/09AZaz=5F=3D=3F=3A?=\t"},
      {false, u"x \xd800", u"x =?utf-8?Q?=EF=BF=BD?="},
      {true, u"\"H\u00e9l\u00e8ne\" (Service) <h@x.fr>",
       u"=?utf-8?Q?=22H=C3=A9l=C3=A8ne=22=20=28Service=29?= <h@x.fr>"},
      {false, u"\"H\u00e9l\u00e8ne\" (Service) <h@x.fr>", u"=?utf-8?Q?=22H=C3=A9l=C3=A8ne=22?= (Service) <h@x.fr>"},
      // An encoded word ends before 75 characters, between two characters.
      {false, u"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\U0001F600",
       u"=?utf-8?Q?=C3=A9=C3=A9=C3=A9=C3=A9=C3=A9=C3=A9=C3=A9=C3=A9=C3=A9=C3=A9?= "
       u"=?utf-8?Q?=C3=A9=F0=9F=98=80?="},
  };
  for (const CasEncodageEntete& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Entete));
    EXPECT_EQ(UTF8Encode(TEncodageEnteteMime::EncoderEntete(c.Entete, c.GuillemetsAparies)),
              UTF8Encode(c.Attendu));
  }
}

TEST(EncodageEnteteMime, ChoixEgalALaRechercheExhaustive) {
  // Words of every kind the choice looks at: plain, plain but dearer encoded,
  // accented, quoted, parenthesised; blanks around the tie at six.
  static const char* const kMots[] = {"a",          "Re",    "x=y", "l'a:b",      "\xc3\xa9",
                                      "R\xc3\xa9u", "\"x\"", "\"",  "\"\xc3\xa9", "(x)",
                                      "(\xc3\xa9)", "a)",    "??",  "abcdef",     "_:_"};
  const auto verifier = [](const std::string& ALigne, bool AAparies) {
    SCOPED_TRACE(ALigne + (AAparies ? " (guillemets apparies)" : ""));
    const TypeMorceauxEnteteMime morceaux = TEncodageEnteteMime::Decouper(ALigne, AAparies);
    EncodageEnteteReference reference(morceaux);
    ASSERT_EQ(TEncodageEnteteMime::MeilleurChoix(morceaux),
              reference.Chercher(TEncodageEnteteMime::PremierChoix(morceaux)));
  };
  // A gap joined before the quote rule fires, with a tie beyond the last
  // gap worth joining.
  verifier("Re      R\xc3\xa9u      R\xc3\xa9u \"  R\xc3\xa9u  ??", true);
  std::mt19937 alea(20261213);
  auto tirer = [&alea](size_t AN) { return std::uniform_int_distribution<size_t>(0, AN - 1)(alea); };
  for (int essai = 0; essai < 2000 && !testing::Test::HasFatalFailure(); ++essai) {
    // At most nine words, hence at most eight gaps.
    const size_t mots = 1 + tirer(9);
    std::string ligne = tirer(4) == 0 ? " " : "";
    for (size_t m = 0; m < mots; ++m) {
      if (m > 0) ligne.append(1 + tirer(7), tirer(5) == 0 ? '\t' : ' ');
      ligne += kMots[tirer(std::size(kMots))];
    }
    verifier(ligne, tirer(2) == 0);
  }
}

}  // namespace orv
