/*
 * Compares and sorts names through CompareString and its helpers, with the native comparison and
 * with ICU hooked in. Creating a TGestionIcu with ICU on installs an interceptor outside the
 * fixture, releasing it takes the interceptor away, and the plain comparison helpers must follow
 * whichever is in place. The default locale is shared in the same way, so the fixture saves it
 * before a test changes it and puts it back afterwards. Some tests record the native answers first
 * and then demand the same ones from ICU.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/text/ComparaisonLocale.h"
#include "foundation/text/GestionIcu.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Locales.h"

namespace orv {
namespace {

// Runs a test with the user's locale set to aLocale and ICU comparisons on or off.
class GestionIcu : public ::testing::Test {
protected:
  // Saves the current locale before changing it. A second call without TearDown in between would
  // save the test's own locale as the one to restore.
  void Demarrer(const char* ALocale, bool AIcu) {
    FLocaleAvant = LocaleParDefaut();
    DefinirLocaleParDefaut(ALocale);
    FGestion = Creer<TGestionIcu>(true, AIcu);
  }
  // An empty saved locale means that Demarrer did not run. Running twice does no harm: the second
  // pass finds no manager and sets the same locale again.
  void TearDown() override {
    FGestion = nullptr;
    if (!FLocaleAvant.empty()) DefinirLocaleParDefaut(FLocaleAvant);
  }

  // Lengths are explicit, so the views need no terminating zero. Results are on the CompareString
  // scale, 1 for less, 2 for equal and 3 for greater, not the -1, 0, 1 of the comparators.
  static int32_t Comparer(uint32_t AFlags, StringView AA, StringView AB) {
    return CompareString(LOCALE_USER_DEFAULT, AFlags, AA.data(), static_cast<int32_t>(AA.size()), AB.data(),
                         static_cast<int32_t>(AB.size()));
  }

  Ref<IGestionIcu> FGestion;
  std::string FLocaleAvant;
};

TEST_F(GestionIcu, OptionOffLeavesTheNativeComparison) {
  Demarrer("fr_FR", false);
  EXPECT_FALSE(FGestion->EstCharge());
  EXPECT_FALSE(IntercepteurCompareString());
  // A comparator can be created without ICU too. At this strength case is ignored but accents
  // count, as the two comparisons below show.
  const Ref<IComparateurChaines> c = FGestion->CreerComparateur(kForceSecondaire, u"fr-FR");
  EXPECT_EQ(c->Compare(u"Côte", u"côte"), 0);
  EXPECT_EQ(c->Compare(u"cote", u"côte"), -1);
}

TEST_F(GestionIcu, FrenchNamesSortAsFrenchUsersExpect) {
  Demarrer("fr_FR", true);
  ASSERT_TRUE(FGestion->EstCharge());
  ASSERT_TRUE(IntercepteurCompareString());
  std::vector<String> noms{u"zèbre", u"œuvre", u"Zoé", u"Ernest", u"oeuvre", u"Émile", u"Eve",
                           u"élan", u"Oscar", u"ovale"};
  std::sort(noms.begin(), noms.end(), [](const String& AA, const String& AB) {
    int32_t r;
    ComparerTextes(AA, AB, r);
    // Equal texts must give false here, since std::sort requires a strict order.
    return r < 0;
  });
  // Accents weigh less than letters: élan, Émile, Ernest and Eve follow l, m, r, v. The letters of
  // oeuvre and œuvre tie, and the ligature goes second.
  EXPECT_EQ(noms, (std::vector<String>{u"élan", u"Émile", u"Ernest", u"Eve", u"oeuvre", u"œuvre",
                                       u"Oscar", u"ovale", u"zèbre", u"Zoé"}));
}

TEST_F(GestionIcu, FlagsChooseTheStrength) {
  Demarrer("fr_FR", true);
  struct Cas {
    uint32_t flags;
    String a, b;
    int32_t attendu;
  } cas[] = {
      {NORM_IGNORECASE, u"Côte", u"côte", CSTR_EQUAL},
      {NORM_IGNORECASE, u"cote", u"côte", CSTR_LESS_THAN},
      {NORM_IGNORENONSPACE, u"cote", u"côte", CSTR_EQUAL},
      {0, u"côte", u"Côte", CSTR_LESS_THAN},
      {0, u"", u"a", CSTR_LESS_THAN},
      {0, u"a", u"", CSTR_GREATER_THAN},
      {0, u"", u"", CSTR_EQUAL},
      // Equal for ICU but of different lengths: the native comparison decides.
      {NORM_IGNORENONSPACE, u"e\u0301", u"é", CSTR_EQUAL},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Comparer(c.flags, c.a, c.b), c.attendu) << c.flags << " " << UTF8Encode(c.a) << " / "
                                                     << UTF8Encode(c.b);
  int32_t r;
  // The result tells whether the texts differ, not whether the call worked, so false means equal.
  EXPECT_FALSE(ComparerTextesSansCasse(u"Côte", u"côte", r));
}

TEST_F(GestionIcu, InvariantIdentifierUsesTheRootCollation) {
  Demarrer("sv_SE", true);  // Swedish puts å after z
  EXPECT_EQ(Comparer(0, u"å", u"z"), CSTR_GREATER_THAN);
  EXPECT_EQ(CompareString(LOCALE_INVARIANT, 0, u"å", -1, u"z", -1), CSTR_LESS_THAN);
  EXPECT_EQ(CompareStringEx(u"", 0, u"å", -1, u"z", -1), CSTR_LESS_THAN);
  // A null name stands for the user's locale, so the Swedish order is back.
  EXPECT_EQ(CompareStringEx(nullptr, 0, u"å", -1, u"z", -1), CSTR_GREATER_THAN);
  // A comparator follows the locale it was created for, not the user's: the two identifiers order
  // the same letters in opposite ways.
  EXPECT_EQ(FGestion->CreerComparateur(kForceIdentique, 1053u)->Compare(u"å", u"z"), 1);
  EXPECT_EQ(FGestion->CreerComparateur(kForceIdentique, LOCALE_INVARIANT)->Compare(u"å", u"z"), -1);
}

TEST_F(GestionIcu, NativeAndIcuSortFrenchNamesWithLigaturesAlike) {
  const std::vector<String> noms{u"Lœtitia", u"Lotte", u"Œdipe",  u"Odile", u"Loetitia", u"oeuvre", u"Cœlio",
                                 u"Ælia",    u"Adèle", u"Aelia",  u"Cæsar", u"Caesar",   u"Cœur",   u"Coeur",
                                 u"cœur",    u"Lodève", u"Oedipe", u"œuvre", u"Océane",  u"Oé",     u"OEdipe"};
  // Comparer uses the hook in place when it is called, so this one lambda gives the native order
  // before the ICU manager is created and the ICU order after. The stable sort keeps names that
  // compare equal in their given order, which makes the two results comparable item by item.
  const auto trier = [&](uint32_t AFlags) {
    std::vector<String> r = noms;
    std::stable_sort(r.begin(), r.end(), [AFlags](const String& AA, const String& AB) {
      return Comparer(AFlags, AA, AB) == CSTR_LESS_THAN;
    });
    return r;
  };
  const std::vector<uint32_t> options{0u, NORM_IGNORECASE, NORM_IGNORECASE | NORM_IGNORENONSPACE};
  Demarrer("fr_FR", false);
  std::vector<std::vector<String>> natifs;
  for (uint32_t f : options) natifs.push_back(trier(f));
  // Without case or accents: each ligature beside its two letters, in the order given.
  const auto position = [&](StringView ANom) {
    // Reads the third sort, so natifs must be filled before the first call.
    return std::find(natifs[2].begin(), natifs[2].end(), ANom) - natifs[2].begin();
  };
  EXPECT_EQ(position(u"Loetitia"), position(u"Lœtitia") + 1);
  EXPECT_EQ(position(u"Lotte"), position(u"Loetitia") + 1);
  EXPECT_EQ(position(u"Oedipe"), position(u"Œdipe") + 1);
  // The new manager is built before the assignment releases the old one. The next line checks that
  // this release did not take away the new hook.
  FGestion = Creer<TGestionIcu>(true, true);
  ASSERT_TRUE(IntercepteurCompareString());
  for (size_t i = 0; i < options.size(); ++i) EXPECT_EQ(trier(options[i]), natifs[i]) << options[i];
}

TEST_F(GestionIcu, FallBackGivesTheSameAnswersOnPlainAscii) {
  const std::vector<String> mots{u"alpha", u"Alpha", u"ALPHA", u"alphabet", u"beta", u"b", u"a-b",
                                 u"a b",   u"a1",    u"a10",   u"a2",       u"Z",    u"zz", u"Bob"};
  std::vector<int32_t> natif;
  Demarrer("en_US", false);
  // 14 words give 196 pairs, and three flag sets make 588 answers. The second pass must loop in
  // the same order, because natif[i++] matches answers by position alone.
  for (const String& a : mots)
    for (const String& b : mots)
      for (uint32_t f : {0u, NORM_IGNORECASE, NORM_IGNORECASE | NORM_IGNORENONSPACE})
        natif.push_back(Comparer(f, a, b));
  FGestion = Creer<TGestionIcu>(true, true);
  size_t i = 0;
  for (const String& a : mots)
    for (const String& b : mots)
      for (uint32_t f : {0u, NORM_IGNORECASE, NORM_IGNORECASE | NORM_IGNORENONSPACE})
        EXPECT_EQ(Comparer(f, a, b), natif[i++]) << f << " " << UTF8Encode(a) << " / " << UTF8Encode(b);
  // Releasing the manager must remove its hook, or the tests that follow would inherit it.
  FGestion = nullptr;
  EXPECT_FALSE(IntercepteurCompareString());
}

// A hook that answers every comparison with one value and counts its calls.
class TIntercepteurConstant : public TObjetInterfacable, public IIntercepteurCompareString {
  ORV_CLASSE(TIntercepteurConstant, TObjetInterfacable, IIntercepteurCompareString)
public:
  explicit TIntercepteurConstant(int32_t AReponse) : TObjetInterfacable(true), FReponse(AReponse) {}
  int32_t CompareString(uint32_t, uint32_t, const char16_t*, int32_t, const char16_t*, int32_t) override {
    ++Appels;
    return FReponse;
  }
  int32_t CompareStringEx(const char16_t*, uint32_t, const char16_t*, int32_t, const char16_t*, int32_t) override {
    ++Appels;
    return FReponse;
  }
  int32_t Appels = 0;

private:
  int32_t FReponse;
};

TEST_F(GestionIcu, PlainComparisonsAnswerAsTheHookAndFollowItsReplacement) {
  Demarrer("fr_FR", true);
  // Keeping the ICU hook at hand lets its direct answer be compared with the one obtained through
  // CompareString.
  const Ref<IIntercepteurCompareString> icu = IntercepteurCompareString();
  ASSERT_TRUE(icu);
  // One buffer serves both sides, with lengths 7 and 7, then 7 and 3: a shortcut on equal pointers
  // must look at the lengths as well.
  const String meme = u"Lefèvre";
  struct Cas {
    const char16_t* a;
    int32_t la;
    const char16_t* b;
    int32_t lb;
  } cas[] = {
      {u"côte", 4, u"Côte", 4},
      {u"Côte", 4, u"côte", 4},
      {u"cote", 4, u"côte", 4},
      {u"Œillet", 6, u"Oeillet", 7},
      {u"e\u0301", 2, u"é", 1},
      {u"é", 1, u"e\u0301", 2},
      {u"Noël", 4, u"Noël", 4},
      {u"a", 1, u"a\u0000", 2},
      {u"", 0, u"a", 1},
      {u"a", 1, u"", 0},
      {meme.data(), 7, meme.data(), 7},
      {meme.data(), 7, meme.data(), 3},
      {u"Zoé", -1, u"Zoe", -1},
      {u"Zoé", -1, u"Zoé", 3},
      {u"Ébrard", 6, u"Dupré", 5},
  };
  for (const Cas& c : cas) {
    const std::string texte = UTF8Encode(VueTexte(c.a, c.la)) + " / " + UTF8Encode(VueTexte(c.b, c.lb));
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, c.a, c.la, c.b, c.lb),
              icu->CompareString(LOCALE_USER_DEFAULT, 0, c.a, c.la, c.b, c.lb))
        << texte;
    int32_t r;
    // ComparerTextes gets only the rows with explicit lengths. Its result is true when the texts
    // differ, hence the test against CSTR_EQUAL.
    if (c.la >= 0 && c.lb >= 0)
      EXPECT_EQ(ComparerTextes(VueTexte(c.a, c.la), VueTexte(c.b, c.lb), r),
                icu->CompareString(LOCALE_USER_DEFAULT, 0, c.a, c.la, c.b, c.lb) != CSTR_EQUAL)
          << texte;
  }
  // Another hook answers in its place, and the native comparison once it is removed.
  const Ref<TIntercepteurConstant> constant = Creer<TIntercepteurConstant>(CSTR_GREATER_THAN);
  DefinirIntercepteurCompareString(Ref<IIntercepteurCompareString>(constant.get()));
  int32_t r;
  // By any ordinary order a comes before b, so r = 1 can come only from the constant hook, whose
  // CSTR_GREATER_THAN is turned into 1.
  ComparerTextes(u"a", u"b", r);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(constant->Appels, 1);
  DefinirIntercepteurCompareString(nullptr);
  ComparerTextes(u"b", u"a", r);
  EXPECT_EQ(r, 1);
  ComparerTextes(u"a", u"b", r);
  EXPECT_EQ(r, -1);
  // The count is still 1: the removed hook saw none of the later comparisons.
  EXPECT_EQ(constant->Appels, 1);
}

// A list sorted once on keys must come out as the case-blind comparison orders it, native or
// through ICU: every pair of the names compared both ways.
TEST_F(GestionIcu, SortKeysOrderAsTheCaseBlindComparison) {
  const std::vector<String> noms{u"Lœtitia", u"Lotte", u"Œdipe", u"Odile", u"abc", u"ABD",  u"Abc", u"",
                                 u"Émile",   u"emile", u"Eve",   u"élan",  u"Zoé", u"zoe",  u"a b", u"a-b",
                                 u"Ælia",    u"Aelia", u"a1",    u"a10",   u"a2",  u"Ołga", u"ß",   u"ss"};
  // The comparison of two keys promises a sign, not a size, so it is reduced to -1, 0 or 1 to
  // match CompareString's result minus 2.
  const auto signe = [](int32_t AV) { return AV < 0 ? -1 : AV > 0 ? 1 : 0; };
  for (const bool icu : {false, true}) {
    Demarrer("fr_FR", icu);
    for (const String& a : noms)
      for (const String& b : noms) {
        const int32_t attendu = Comparer(NORM_IGNORECASE, a, b) - 2;
        const int32_t cles = signe(CleTriSansCasse(a).compare(CleTriSansCasse(b)));
        // Names that compare equal may still have different keys, so those pairs are not checked.
        if (attendu != 0) {
          EXPECT_EQ(cles, attendu) << icu << " " << UTF8Encode(a) << " / " << UTF8Encode(b);
        }
      }
    // Ends the round by hand, so that the next Demarrer saves the original locale and not fr_FR.
    TearDown();
  }
}

}  // namespace
}  // namespace orv
