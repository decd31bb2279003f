/*
 * Checks how an option wrapper lists the fields of a record and carries edited values back to it.
 * Initialiser takes the values in, they are shown and changed in the wrapper by index or dotted
 * path, and Appliquer writes them to the bound record. A fixture fills the shared
 * TestOptionsParametrables record with known values before each of its tests and puts the defaults
 * back afterwards. A second, local record shows which fields are left out and that a value of the
 * wrong kind is refused.
 */
#include "shell/options/OptionsWrapper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/text/EncodageSetOf.h"
#include "platform/rtl/DateTimeFormat.h"
#include "shell/options/OptionsWrapperRTTI.h"
#include "shell/options/TestOptionsParametrables.h"

namespace orv {

// A described record with what the wrappers bind and what they leave out: a field without
// description, a described array and a described Single.
struct TypeOptionsEssaiWrapper {
  bool Decrit = true;
  int32_t NonDecrit = 7;
  std::array<int32_t, 2> Tableau{};
  float Simple = 0;
  struct {
    int64_t Grand = 5;
  } Groupe;
  TDateTime Quand = 2.5;
};
const TDescriptionOptions& DescriptionOptionsDe(TypeOptionsEssaiWrapper*);
ORV_OPTIONS(TypeOptionsEssaiWrapper, u"Options Essai", (Decrit, u"décrit"), (Tableau, u"un tableau"),
            (Simple, u"simple"), (Groupe.Grand, u"grand"), (Quand, u"quand"));

namespace {

// Bound to the caller's record, which must outlive the wrapper; a fresh TypeOptionsEssaiWrapper
// serves as the defaults.
class TOptionsWrapperEssai : public TOptionsWrapperRTTI<TypeOptionsEssaiWrapper> {
  ORV_CLASSE(TOptionsWrapperEssai, TOptionsWrapperRTTI<TypeOptionsEssaiWrapper>)
public:
  explicit TOptionsWrapperEssai(TypeOptionsEssaiWrapper& AOptions)
      : TOptionsWrapperRTTI(AOptions, TypeOptionsEssaiWrapper{}) {}
};

// Answers what the test says and writes each call down.
class TSaisieEssai : public TObjetInterfacable, public IOptionSaisiesDiverses {
  ORV_CLASSE(TSaisieEssai, TObjetInterfacable, IOptionSaisiesDiverses)
public:
  TSaisieEssai() : TObjetInterfacable(true) {}
  bool SaisirValeur(TypeValeurProp& AValeur, StringView ATitre, TForm*, const std::vector<String>& AListeEnum,
                    int32_t AMinEnum) override {
    Titres.emplace_back(ATitre);
    Listes.push_back(AListeEnum);
    Minimums.push_back(AMinEnum);
    // A refusal leaves AValeur untouched, so an option changed after one would be the wrapper's
    // doing.
    if (Accepter) AValeur = NouvelleValeur;
    return Accepter;
  }
  bool Accepter = true;
  TypeValeurProp NouvelleValeur;
  std::vector<String> Titres;
  std::vector<std::vector<String>> Listes;
  std::vector<int32_t> Minimums;
};

class OptionsWrapperListe : public testing::Test {
protected:
  // Fills the shared record first and calls Initialiser last, because the wrapper shows the values
  // it took at that moment. NotreBool is left at its default, the one row expected to be so.
  void SetUp() override {
    TypeTestOptionsParametrables& o = TestOptionsParametrables();
    o = TestOptionsParametrablesParDefaut();
    o.NotreInt = 5;
    o.MesOptions.MaChaine = u"abc";
    o.MesOptions.MonEnum = etoDeuxieme;
    // Bit k of byte n stands for member 8n + k: bit 1 of the second byte is member 9, and bits 2
    // to 4 of the first show as the run 2..4.
    o.MesOptions.MesSemaines[0] = 0b00011101;  // 0, 2, 3, 4
    o.MesOptions.MesSemaines[1] = 0b10;        // 9
    // Above 2147483647, so a passage through a signed 32-bit integer would show.
    o.MesOptions.UnCardinal = 4000000000u;
    o.MesOptions.UnInt64 = -3;
    o.MesOptions.UnDouble = 1.5;
    // A member past the enumeration's names, as a file may hold one.
    o.TesOptions.TonSetOfType = TypeSetTestOptions{etoPremier, etoDeuxieme};
    // The enumeration names ordinals 0 to 2; bit 5 adds a member without a name, which the wrapper
    // must show as the plain number 5.
    o.TesOptions.TonSetOfType.Octets()[0] |= 1u << 5;
    o.TesOptions.TonSetOfNonType[0] = 0b10;
    o.TesOptions.UneDate = 46005.5;
    FWrapper.Initialiser();
  }
  void TearDown() override { TestOptionsParametrables() = TestOptionsParametrablesParDefaut(); }

  // Finds an option by its exact dotted path, so that tests do not depend on positions. When it is
  // absent, the failure is recorded and -1 comes back, an index the wrapper refuses with
  // EListError.
  int32_t Indice(StringView AChemin) const {
    for (int32_t i = 0; i < FWrapper.NbOptions(); ++i)
      if (FWrapper.GetNomOption(i) == AChemin) return i;
    ADD_FAILURE() << "no option " << UTF8Encode(AChemin);
    return -1;
  }

  TOptionsWrapperTest FWrapper;
};

// The rows follow the alphabetical order of the paths. A typed set lists names, an untyped one
// lists numbers with runs shortened, and the Double shows a decimal comma.
TEST_F(OptionsWrapperListe, EveryKindOfOptionShowsItsTypeAndValueInTheTreeOrder) {
  struct Ligne {
    String Chemin, Type, Valeur, Description;
    bool ParDefaut;
  } attendu[] = {
      {u"MesOptions.MaChaine", u"STRING", u"abc", u"chaine pour test", false},
      {u"MesOptions.MesSemaines", u"Set", u"[0,2..4,9]", u"des semaines", false},
      {u"MesOptions.MonEnum", u"TypeEnumTestOptions", u"etoDeuxieme", u"enum pour test", false},
      {u"MesOptions.UnCardinal", u"Cardinal", u"4000000000", u"un cardinal", false},
      {u"MesOptions.UnDouble", u"Double", u"1,5", u"un Double", false},
      {u"MesOptions.UnInt64", u"Int64", u"-3", u"un Int64", false},
      {u"NotreBool", u"Boolean", u"FALSE", u"ce que fait ce booleen", true},
      {u"NotreInt", u"Integer", u"5", u"une valeur entière", false},
      {u"TesOptions.TonSetOfNonType", u"Set", u"[1]", u"set of non typé", false},
      {u"TesOptions.TonSetOfType", u"Set", u"[etoPremier, etoDeuxieme, 5]", u"set of typé", false},
      {u"TesOptions.UneDate", u"TDateTime", DateTimeToStr(46005.5), u"une date", false},
  };
  // Stops here on a mismatch, since the loop uses the wrapper's count to index attendu.
  ASSERT_EQ(FWrapper.NbOptions(), static_cast<int32_t>(std::size(attendu)));
  for (int32_t i = 0; i < FWrapper.NbOptions(); ++i) {
    const Ligne& l = attendu[i];
    SCOPED_TRACE(UTF8Encode(l.Chemin));
    EXPECT_EQ(FWrapper.GetNomOption(i), l.Chemin);
    EXPECT_EQ(FWrapper.GetNomType(i), l.Type);
    EXPECT_EQ(FWrapper.GetValeurTexte(i), l.Valeur);
    EXPECT_EQ(FWrapper.GetDescription(i), l.Description);
    EXPECT_EQ(FWrapper.EstValeurParDefaut(i), l.ParDefaut);
  }
  EXPECT_THROW(FWrapper.GetNomOption(FWrapper.NbOptions()), EListError);
  EXPECT_THROW(FWrapper.GetValeurTexte(-1), EListError);
}

TEST_F(OptionsWrapperListe, ABooleanIsInvertedAtOnceOtherValuesGoToTheEditorAndReachTheVariableOnApply) {
  const Ref<TSaisieEssai> saisie = Creer<TSaisieEssai>();
  FWrapper.FSaisie = Ref<IOptionSaisiesDiverses>(saisie.get());

  const int32_t booleen = Indice(u"NotreBool");
  FWrapper.ModifierOption(booleen, nullptr);
  EXPECT_EQ(FWrapper.GetValeurTexte(booleen), u"TRUE");
  EXPECT_FALSE(FWrapper.EstValeurParDefaut(booleen));
  EXPECT_TRUE(saisie->Titres.empty()) << "a Boolean needs no editor";

  saisie->NouvelleValeur = TypeValeurProp(int32_t{7});
  FWrapper.ModifierOption(Indice(u"NotreInt"), nullptr);
  saisie->Accepter = false;
  FWrapper.ModifierOption(Indice(u"MesOptions.MonEnum"), nullptr);
  EXPECT_EQ(saisie->Titres, (std::vector<String>{u"Modification de NotreInt (Integer)",
                                                 u"Modification de MesOptions.MonEnum (TypeEnumTestOptions)"}));
  EXPECT_EQ(saisie->Listes.back(), (std::vector<String>{u"etoPremier", u"etoDeuxieme", u"etoTroisieme"}));
  EXPECT_EQ(saisie->Minimums.back(), 0);
  EXPECT_EQ(FWrapper.GetValeurTexte(Indice(u"NotreInt")), u"7");
  EXPECT_EQ(FWrapper.GetValeurTexte(Indice(u"MesOptions.MonEnum")), u"etoDeuxieme") << "refused: unchanged";

  // A reference to the bound record, not a copy, so each Appliquer is visible through it.
  const TypeTestOptionsParametrables& live = TestOptionsParametrables();
  EXPECT_EQ(live.NotreInt, 5) << "the variable waits for Appliquer";
  FWrapper.Appliquer();
  EXPECT_TRUE(live.NotreBool);
  EXPECT_EQ(live.NotreInt, 7);

  // Resetting changes the value held by the wrapper; the record follows at the next Appliquer.
  FWrapper.RetablirValeurParDefaut(booleen);
  FWrapper.RetablirValeurParDefaut(Indice(u"NotreInt"));
  FWrapper.Appliquer();
  EXPECT_FALSE(live.NotreBool);
  EXPECT_EQ(live.NotreInt, 0);
  EXPECT_EQ(live.MesOptions.MaChaine, u"abc") << "only the options reset";
}

TEST(OptionsWrapperDecrit, OnlyDescribedFieldsOfABoundTypeReachTheTrees) {
  TypeOptionsEssaiWrapper options;
  TOptionsWrapperEssai wrapper(options);
  EXPECT_EQ(wrapper.FNom, u"Options Essai");
  EXPECT_EQ(wrapper.NbOptions(), 0) << "nothing bound before Initialiser";
  wrapper.Initialiser();
  std::vector<String> noms;
  for (int32_t i = 0; i < wrapper.NbOptions(); ++i)
    noms.push_back(wrapper.GetNomOption(i) + u" " + wrapper.GetNomType(i));
  // Five fields are described and three are bound: the array Tableau and the Single Simple are
  // dropped, and NonDecrit has no description.
  EXPECT_EQ(noms, (std::vector<String>{u"Decrit Boolean", u"Groupe.Grand Int64", u"Quand TDateTime"}));

  wrapper.FValeurs.Affecter(u"Groupe.Grand", TypeValeurProp(int64_t{-9}));
  // The path is matched without regard to case: QUAND reaches Quand.
  wrapper.FValeurs.Affecter(u"QUAND", TypeValeurProp::DepuisDateTime(3.25));
  wrapper.Appliquer();
  EXPECT_EQ(options.Groupe.Grand, -9);
  EXPECT_EQ(options.Quand, 3.25);
  EXPECT_EQ(options.NonDecrit, 7);

  // A value of another kind than its option's is refused.
  wrapper.FValeurs.Affecter(u"Decrit", TypeValeurProp(int32_t{1}));
  // Affecter takes the Integer 1 without complaint; the kind is compared at Appliquer, which
  // raises instead of converting it to True.
  EXPECT_THROW(wrapper.Appliquer(), EExceptionPropriete);
}

}  // namespace
}  // namespace orv
