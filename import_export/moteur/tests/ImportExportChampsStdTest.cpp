/*
 * Checks how the standard import fields turn a source text into a value: integers, strings, lists
 * and family elements. Most tests go through Message, which resets the field, assigns a text and
 * returns the error raised, if there is one. The same text is often tried in two modes: without
 * correction a bad value raises a message, with correction it is cut or replaced and accepted. The
 * format options carry the list separator and the switch that ignores values. A last test covers
 * the function that splits a family element.
 */
#include <gtest/gtest.h>

#include "import_export/moteur/ImportExportChampsStd.h"
#include "import_export/moteur/OptionsFormatImportExport.h"

namespace orv {
namespace {

// Runs AffecterValeurSource and gives the message raised, or "" when nothing was.
template <class C>
String Message(C& AChamp, StringView AValeur, bool ACorriger, TOptionsFormatImportExport& AFormat) {
  // Resetting first lets one field serve many cases without keeping the value of the previous one.
  AChamp.InitialiserValeur();
  try {
    AChamp.AffecterValeurSource(AValeur, AFormat, ACorriger);
  } catch (const EExceptionImportStatut& e) {
    // Other types of exception are not caught here and would fail the test.
    return e.Message();
  }
  return {};
}

TEST(ImportExportChampsStd, IntegersReadDecimalAndHexadecimalWithinTheirBounds) {
  TOptionsFormatImportExport format;
  // The bounds are 1 and 10, both included, and 5 is the default.
  TChampImportInteger champ(u"Age", false, 1, 10, 5);
  struct Cas {
    const char16_t* Texte;
    const char16_t* Message;
    int32_t Corrige;
  };
  // Corrige is the value held after the correcting call. A bad value becomes the default 5 and is
  // not brought to the nearest bound: 12 gives 5, not 10. 2147483648 is one more than a 32-bit
  // signed integer can hold, so it is refused as not being a valid integer, before the bounds
  // matter.
  const Cas cas[] = {
      {u" 12 ",
       u"La valeur \" 12 \" est hors bornes.\r\nElle doit être supérieure ou égale à 1 et inférieure ou égale à 10.",
       5},
      {u"abc", u"La valeur \"abc\" n'est pas un nombre entier valide.", 5},
      {u"2147483648", u"La valeur \"2147483648\" n'est pas un nombre entier valide.", 5},
      {u"7", u"", 7},
      {u"$A", u"", 10},
      {u"0x1", u"", 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Texte));
    EXPECT_EQ(Message(champ, c.Texte, false, format), c.Message);
    EXPECT_EQ(Message(champ, c.Texte, true, format), u"");
    EXPECT_EQ(champ.FValeur, c.Corrige);
    // A value replaced by the default still counts as given, because the source did hold a text.
    EXPECT_TRUE(champ.EstRenseigne());
  }
  TChampImportInteger libre(u"N", false);
  EXPECT_EQ(Message(libre, u"$1F", false, format), u"");
  EXPECT_EQ(libre.FValeur, 31);
  EXPECT_EQ(Message(libre, u"0x1F", false, format), u"");
  EXPECT_EQ(libre.FValeur, 31);
  // The lowest 32-bit value must pass, although its absolute value does not fit the type.
  EXPECT_EQ(Message(libre, u"-2147483648", false, format), u"");
  EXPECT_EQ(libre.FValeur, -2147483648);
  // With no maximum, the message names the lower bound alone.
  TChampImportInteger minimum(u"N", false, 0, TChampImportInteger::kSansMax, 0);
  EXPECT_EQ(Message(minimum, u"-1", false, format),
            u"La valeur \"-1\" est hors bornes.\r\nElle doit être supérieure ou égale à 0.");
}

TEST(ImportExportChampsStd, EmptyMandatoryValuesRaiseInBothModesAndIgnoredValuesChangeNothing) {
  TOptionsFormatImportExport format;
  TChampImportInteger entier(u"Age", true);
  // Correction has nothing to offer for a mandatory field: spaces alone count as empty and raise
  // even in that mode.
  EXPECT_EQ(Message(entier, u"  ", true, format), u"Le champ obligatoire \"Age\" est vide");
  TChampImportString texte(u"Nom", true);
  EXPECT_EQ(Message(texte, u"", true, format), u"Le champ obligatoire \"Nom\" est vide");
  format.FIgnorerValeurs = true;
  EXPECT_EQ(Message(entier, u"12", false, format), u"");
  // The ignored 12 leaves the integer field not given, although the text was valid.
  EXPECT_FALSE(entier.EstRenseigne());
  texte.FDefaut = u"X";
  EXPECT_EQ(Message(texte, u"Dupont", false, format), u"");
  // The string field holds its default, not the ignored "Dupont".
  EXPECT_EQ(texte.FValeur, u"X");
}

TEST(ImportExportChampsStd, TextsAreTrimmedCutAndCheckedAgainstTheirLimits) {
  TOptionsFormatImportExport format;
  TChampImportString cinq(u"Code", false, 5);
  EXPECT_EQ(Message(cinq, u"abcdefg", false, format),
            u"La valeur \"abcdefg\" est trop longue (7 caractères pour 5 caractères maximum)");
  EXPECT_EQ(Message(cinq, u"abcdefg", true, format), u"");
  EXPECT_EQ(cinq.FValeur, u"abcde");
  // Spaces around the text are reported even though "ab" fits the limit of 5.
  EXPECT_EQ(Message(cinq, u"  ab", false, format),
            u"Les espaces présents au début ou à la fin de la valeur seront supprimés.");
  EXPECT_EQ(Message(cinq, u"  abcdefg", true, format), u"");
  // Trimming comes before cutting. In the other order, "  abcdefg" would first be cut to "  abc"
  // and end as "abc".
  EXPECT_EQ(cinq.FValeur, u"abcde");
  // A length counts UTF-16 units.
  EXPECT_NE(Message(cinq, u"ab\U0001F600cd", false, format), u"");

  TChampImportString minimum(u"Login", false, -1, 3);
  // An optional field may stay empty: the minimum of 3 applies to a text that is present. The -1
  // given as maximum sets no upper limit.
  EXPECT_EQ(Message(minimum, u"", false, format), u"");
  EXPECT_EQ(Message(minimum, u"ab", false, format),
            u"La valeur \"ab\" n'est pas assez longue (2 caractères pour 3 caractères minimum)");

  TChampImportString defaut(u"Civ", false);
  defaut.FVideAutorise = false;
  defaut.FDefaut = u"M.";
  EXPECT_EQ(Message(defaut, u"", true, format), u"");
  EXPECT_EQ(defaut.FValeur, u"M.");
  // The default fills the value, yet the field does not count as given, since the source supplied
  // nothing.
  EXPECT_FALSE(defaut.EstRenseigne());
  EXPECT_EQ(Message(defaut, u"", false, format), u"Le champ est vide et sera remplacé par la valeur par défaut");
}

TEST(ImportExportChampsStd, ModifiedValuesAreCopiedOnlyWhenTheyDiffer) {
  TOptionsFormatImportExport format;
  TChampImportString nom(u"Nom", false);
  nom.AffecterValeurSource(u"Dupont", format, true);
  String stocke = u"Dupont";
  EXPECT_FALSE(nom.AffecterSiModifie(stocke, false));
  stocke = u"Durand";
  // The values differ, but passing true blocks the copy. The next call still finds a difference,
  // which proves that stocke was left alone.
  EXPECT_FALSE(nom.AffecterSiModifie(stocke, true));
  EXPECT_TRUE(nom.AffecterSiModifie(stocke, false));
  EXPECT_EQ(stocke, u"Dupont");
  TChampImportInteger age(u"Age", false);
  int32_t valeur = 4;
  // A field that received no value must not overwrite the stored one.
  EXPECT_FALSE(age.AffecterSiModifie(valeur, false));
  age.AffecterValeurSource(u"9", format, true);
  EXPECT_TRUE(age.AffecterSiModifie(valeur, false));
  EXPECT_EQ(valeur, 9);
}

TEST(ImportExportChampsStd, ListsSplitAtTheSeparatorOnly) {
  TOptionsFormatImportExport format;
  format.FSeparateurListe = u',';
  // A maximum length of 0 means no limit here: the quoted sentence passes without a message.
  TChampImportListe liste(u"Groupes", false, 0);
  struct Cas {
    const char16_t* Texte;
    bool ConserverVides;
    std::vector<String> Elements;
  };
  // Quotes protect a separator and a doubled quote gives a single one. A space does not split and
  // stays in the element, as in " z". A final separator adds an empty last element, while an empty
  // text gives no element at all.
  const Cas cas[] = {
      {u"a,,b", true, {u"a", u"", u"b"}},
      {u"a,,b", false, {u"a", u"b"}},
      {u"\"x,y\", z", true, {u"x,y", u" z"}},
      {u"\"il a dit \"\"oui\"\"\"", true, {u"il a dit \"oui\""}},
      {u"a,", true, {u"a", u""}},
      {u"", true, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Texte));
    liste.FConserverVides = c.ConserverVides;
    EXPECT_EQ(Message(liste, c.Texte, false, format), u"");
    std::vector<String> elements;
    for (int32_t i = 0; i < liste.GetNombreValeurs(); ++i) elements.push_back(liste.FValeurs.Strings(i));
    EXPECT_EQ(elements, c.Elements);
  }
  TChampImportListe courte(u"Groupes", false, 3);
  // The check goes through the whole list and joins its messages, so the second bad element is
  // reported along with the first.
  EXPECT_EQ(Message(courte, u"abcd,ab,xyzzy", false, format),
            u"La valeur \"abcd\" est trop longue (4 caractères pour 3 caractères maximum)\r\nLa valeur \"xyzzy\" est "
            u"trop longue (5 caractères pour 3 caractères maximum)");
  EXPECT_EQ(Message(courte, u"abcd, ab ", true, format), u"");
  EXPECT_EQ(courte.GetValeur(0), u"abc");
  EXPECT_EQ(courte.GetValeur(1), u"ab");
  // An index past the last element returns an empty text.
  EXPECT_EQ(courte.GetValeur(2), u"");
}

class TChampFamilleEssai : public TChampImportFamille {
public:
  using TChampImportFamille::TChampImportFamille;
  std::vector<String> Traites;

protected:
  void TraiterElement(StringView AValeur, int32_t) override {
    // Records the current family beside the element, so a test sees both as they stood at the
    // call.
    Traites.push_back(FFamilleCourante + u"/" + String(AValeur));
  }
};

TEST(ImportExportChampsStd, FamiliesCutTheirFamilyAndItemParts) {
  TOptionsFormatImportExport format;
  format.FSeparateurListe = u',';
  TChampFamilleEssai famille(u"Famille", false, 3, 5);
  // The element limit is 3 for the family + 5 for the item + 2 for the brackets = 10.
  EXPECT_EQ(famille.FLongueurMaxElement, 10);
  // The whole element has exactly 10 characters and passes the list limit, so it is the family's
  // own limit that refuses "abcd".
  EXPECT_EQ(Message(famille, u"<abcd>efgh", false, format),
            u"La valeur \"abcd\" est trop longue (4 caractères pour 3 caractères maximum)");
  EXPECT_EQ(Message(famille, u"<abcd>efgh, abcdef", true, format), u"");
  EXPECT_EQ(famille.GetValeur(0), u"<abc>efgh");
  // An element that had to be cut is rebuilt with its brackets, even when it names no family.
  EXPECT_EQ(famille.GetValeur(1), u"<>abcde");
  // Longer than the element limit: the list rule speaks first.
  EXPECT_EQ(Message(famille, u"<abcdef>ghijk", false, format),
            u"La valeur \"<abcdef>ghijk\" est trop longue (13 caractères pour 10 caractères maximum)");
  EXPECT_EQ(Message(famille, u"<ab>cd,ef", true, format), u"");
  famille.TraiterElements(0);
  // Elements within their limits keep their original text. They are handed over whole, brackets
  // included, and the current family is empty here.
  EXPECT_EQ(famille.Traites, (std::vector<String>{u"/<ab>cd", u"/ef"}));
  EXPECT_TRUE(famille.AutoriseAssociationMultiple());
}

TEST(ImportExportChampsStd, AnElementNamesItsFamilyBetweenBrackets) {
  String famille, rubrique;
  DecouperElementFamille(u"  < Sport > Tennis ", famille, rubrique);
  EXPECT_EQ(famille, u"Sport");
  EXPECT_EQ(rubrique, u"Tennis");
  // Without a closing bracket there is no family, and the whole text becomes the item.
  DecouperElementFamille(u"<Sport Tennis", famille, rubrique);
  EXPECT_EQ(famille, u"");
  EXPECT_EQ(rubrique, u"<Sport Tennis");
  DecouperElementFamille(u"<>" + String(300, u'x'), famille, rubrique);
  // The item is cut to 255 characters; 300 were given.
  EXPECT_EQ(rubrique.size(), 255u);
}

}  // namespace
}  // namespace orv
