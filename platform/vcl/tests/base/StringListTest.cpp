/*
 * Checks string lists in memory and on disk: splitting and quoting delimited text, sorting and
 * duplicates, change notification, object ownership, and file encodings. Most tests fill a
 * TStringList and compare its entries, joined by Entrees, with an expected text. The file tests
 * use a fixture that writes raw bytes into a temporary folder, then load, save and compare the
 * bytes again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Classes.h"
#include "tests/support/DossierTemporaire.h"

namespace orv {
namespace {

// The entries of a list, as one UTF-8 text with "|" between them.
std::string Entrees(const TStrings& AListe) {
  std::string texte;
  for (int i = 0; i < AListe.Count(); ++i) texte += (i ? "|" : "") + UTF8Encode(AListe.Strings(i));
  return texte;
}

struct CasDelimite {
  StringView Texte;
  char16_t Delimiteur;
  bool Strict;
  const char* Attendu;
};

TEST(StringList, DelimitedTextSplitsAsThePlatformDoes) {
  // Unless strict, blanks separate entries as the delimiter does: "a b,c" gives three entries, but
  // two when strict. A delimiter at the end adds an empty entry, an unclosed quote runs to the
  // end, and a null character stops the reading. The explicit length 5 keeps that null inside the
  // view.
  const CasDelimite cas[] = {
      {u"a  b", u' ', false, "a|b"},
      {u"\"a b\" c", u' ', false, "a b|c"},
      {u"  a , b ", u',', false, "a|b"},
      {u"a b,c", u',', false, "a|b|c"},
      {u"a,,b", u',', false, "a||b"},
      {u"a,", u',', false, "a|"},
      {u"\"a \"\"b\"\"\",c", u',', false, "a \"b\"|c"},
      {u"\"ouvert", u',', false, "ouvert"},
      {u"a b,c", u',', true, "a b|c"},
      {u" a ,", u',', true, " a |"},
      {u"", u',', false, ""},
      {StringView(u"a\0b c", 5), u' ', false, "a"},
  };
  for (const CasDelimite& c : cas) {
    TStringList liste;
    liste.SetDelimiter(c.Delimiteur);
    liste.SetStrictDelimiter(c.Strict);
    liste.SetDelimitedText(c.Texte);
    EXPECT_EQ(Entrees(liste), c.Attendu) << UTF8Encode(c.Texte);
  }
}

TEST(StringList, DelimitedTextQuotesWhatWouldNotReadBack) {
  TStringList liste;
  liste.SetDelimiter(u' ');
  for (const char16_t* s : {u"a b", u"c", u"d\"e", u""}) liste.Add(s);
  // An entry is quoted if it holds the delimiter or a quote, or is empty; inner quotes are
  // doubled. "c" needs none.
  EXPECT_EQ(UTF8Encode(liste.DelimitedText()), "\"a b\" c \"d\"\"e\" \"\"");
  TStringList relue;
  relue.SetDelimiter(u' ');
  relue.SetDelimitedText(liste.DelimitedText());
  // The bar at the end comes from the fourth entry, which is empty and survived the round trip.
  EXPECT_EQ(Entrees(relue), "a b|c|d\"e|");

  TStringList seule;
  seule.Add(u"");
  EXPECT_EQ(UTF8Encode(seule.DelimitedText()), "\"\"");
}

TEST(StringList, DuplicatesOfASortedListFollowCase) {
  TStringList liste;
  liste.SetSorted(true);
  liste.SetDuplicates(dupIgnore);
  EXPECT_EQ(liste.Add(u"bonjour"), 0);
  // The ignored duplicate returns the index of the entry already there, whose spelling is kept.
  EXPECT_EQ(liste.Add(u"Bonjour"), 0);
  EXPECT_EQ(Entrees(liste), "bonjour");
  EXPECT_EQ(liste.IndexOf(u"BONJOUR"), 0);

  // Case now counts, so "Bonjour" is a new entry and sorts before "bonjour".
  liste.SetCaseSensitive(true);
  liste.Add(u"Bonjour");
  EXPECT_EQ(Entrees(liste), "Bonjour|bonjour");

  liste.SetDuplicates(dupError);
  EXPECT_THROW(liste.Add(u"bonjour"), EListError);
  // "z" is no duplicate: Insert is refused because a sorted list chooses the positions itself.
  EXPECT_THROW(liste.Insert(0, u"z"), EListError);

  liste.SetDuplicates(dupAccept);
  liste.Add(u"bonjour");
  liste.Add(u"Été");
  liste.Add(u"abc");
  EXPECT_EQ(Entrees(liste), "Bonjour|abc|bonjour|bonjour|Été");
  // Case ignored again: the list sorts anew, accented capitals folded too.
  liste.SetCaseSensitive(false);
  EXPECT_EQ(Entrees(liste), "abc|Bonjour|bonjour|bonjour|Été");
}

TEST(StringList, AnUnsortedListKeepsOrderAndDuplicates) {
  TStringList liste;
  liste.Add(u"b");
  liste.Add(u"a");
  liste.Add(u"B");
  liste.Insert(1, u"c");
  EXPECT_EQ(Entrees(liste), "b|c|a|B");
  // The search ignores case, so it stops at "b" in position 0 and not at "B" in position 3.
  EXPECT_EQ(liste.IndexOf(u"B"), 0);
  liste.Delete(0);
  EXPECT_EQ(Entrees(liste), "c|a|B");
  EXPECT_THROW(liste.Delete(3), EListError);
  EXPECT_THROW(static_cast<void>(liste.Strings(-1)), EListError);
  EXPECT_THROW(liste.Insert(4, u"x"), EListError);
}

TEST(StringList, UpdatesNotifyOnceAndObjectsAreBorrowedUnlessOwned) {
  TStringList liste;
  int changements = 0;
  liste.OnChange = [&](TStrings&) { ++changements; };
  liste.BeginUpdate();
  liste.BeginUpdate();
  // CR LF, LF and CR each end a line here; Text writes them back as CR LF, the last line included.
  // Only the outer EndUpdate notifies.
  liste.SetText(u"a\r\nb\nc\rd");
  liste.EndUpdate();
  EXPECT_EQ(changements, 0);
  liste.EndUpdate();
  EXPECT_EQ(changements, 1);
  EXPECT_EQ(Entrees(liste), "a|b|c|d");
  EXPECT_EQ(UTF8Encode(liste.Text()), "a\r\nb\r\nc\r\nd\r\n");
  // A pair without any change in between must not notify.
  liste.BeginUpdate();
  liste.EndUpdate();
  EXPECT_EQ(changements, 1);

  int x = 0;
  liste.AddObject(u"x", &x);
  EXPECT_EQ(liste.IndexOfObject(&x), 4);
  liste.Clear();  // borrowed: x is untouched

  struct Compte {
    int& Vivants;
    explicit Compte(int& AVivants) : Vivants(AVivants) { ++Vivants; }
    ~Compte() { --Vivants; }
  };
  int vivants = 0;
  {
    TStringList possede;
    // From here on the list deletes the Compte objects it holds, on Delete, on replacement and at
    // its end.
    possede.PossederObjets<Compte>();
    possede.AddObject(u"1", new Compte(vivants));
    possede.AddObject(u"2", new Compte(vivants));
    possede.AddObject(u"3", new Compte(vivants));
    possede.Delete(0);
    EXPECT_EQ(vivants, 2);
    // The new object brings the count to 3, and freeing the one it replaces brings it back to 2.
    possede.SetObjects(0, new Compte(vivants));
    EXPECT_EQ(vivants, 2);
    TStringList copie;
    copie.Assign(possede);  // the copy borrows them
    EXPECT_EQ(Entrees(copie), "2|3");
  }
  // A copy that owned the objects too would delete them twice and push this below zero.
  EXPECT_EQ(vivants, 0);
}

class StringListFichiers : public ::testing::Test {
protected:
  void Ecrire(const std::string& ANom, const std::string& AOctets) {
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
    // statement, so the file is complete before it is loaded.
    std::ofstream(FDossier / ANom, std::ios::binary) << AOctets;
  }
  test::DossierTemporaire FDossier;
};

TEST_F(StringListFichiers, TheByteOrderMarkChoosesTheEncodingKeptForTheSave) {
  // "#LID 1036" CR LF "Été" CR LF in UTF-16 little endian, with its mark.
  const std::string utf16le = std::string("\xFF\xFE", 2) +
                              std::string("#\0L\0I\0D\0 \0001\0000\0003\0006\0\r\0\n\0", 22) +
                              std::string("\xC9\0t\0\xE9\0\r\0\n\0", 10);
  // The explicit lengths (2, 22 and 10 bytes) are needed because the text holds zero bytes, where
  // a plain C string would end.
  Ecrire("le.txt", utf16le);
  TStringList liste;
  liste.LoadFromFile(FDossier.Sous("le.txt"));
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(UTF8Encode(liste.Strings(0)), "#LID 1036");
  EXPECT_EQ(UTF8Encode(liste.Strings(1)), "Été");
  liste.SaveToFile(FDossier.Sous("le-copie.txt"));
  EXPECT_EQ(FDossier.Lire("le-copie.txt"), utf16le);

  // Big endian, with its mark; then UTF-8 with and without a mark.
  Ecrire("be.txt", std::string("\xFE\xFF\0a\0\n\0b", 8));
  // The same list is reused, so each load must replace the encoding kept from the one before.
  liste.LoadFromFile(FDossier.Sous("be.txt"));
  EXPECT_EQ(Entrees(liste), "a|b");
  liste.SaveToFile(FDossier.Sous("be.txt"));
  // The lone LF becomes CR LF and the last line gains one, so 8 bytes become 14.
  EXPECT_EQ(FDossier.Lire("be.txt"), std::string("\xFE\xFF\0a\0\r\0\n\0b\0\r\0\n", 14));

  Ecrire("sans-marque.txt", "\xC3\xA9t\xC3\xA9\nb");
  liste.LoadFromFile(FDossier.Sous("sans-marque.txt"));
  EXPECT_EQ(Entrees(liste), "été|b");
  liste.SaveToFile(FDossier.Sous("sans-marque.txt"));
  // No mark was read, so none is written.
  EXPECT_EQ(FDossier.Lire("sans-marque.txt"), "\xC3\xA9t\xC3\xA9\r\nb\r\n");

  Ecrire("utf8.txt", "\xEF\xBB\xBFz");
  liste.LoadFromFile(FDossier.Sous("utf8.txt"));
  EXPECT_EQ(Entrees(liste), "z");
  liste.SaveToFile(FDossier.Sous("utf8.txt"));
  EXPECT_EQ(FDossier.Lire("utf8.txt"), "\xEF\xBB\xBFz\r\n");
}

TEST_F(StringListFichiers, AFileTooLargeOrMissingLeavesTheListAsItWas) {
  Ecrire("gros.txt", "");
  // Resizing extends the file with zero bytes, one past the limit, without building the content in
  // memory.
  std::filesystem::resize_file(FDossier / "gros.txt", TStrings::kTailleMaxFichier + 1);
  TStringList liste;
  liste.Add(u"garde");
  EXPECT_THROW(liste.LoadFromFile(FDossier.Sous("gros.txt")), EReadError);
  EXPECT_THROW(liste.LoadFromFile(FDossier.Sous("absent.txt")), EFOpenError);
  EXPECT_EQ(Entrees(liste), "garde");
  // Exactly the limit is read.
  std::filesystem::resize_file(FDossier / "gros.txt", TStrings::kTailleMaxFichier);
  liste.LoadFromFile(FDossier.Sous("gros.txt"));
  // The zero bytes contain no line end, so the whole file reads as one entry.
  EXPECT_EQ(liste.Count(), 1);
}

}  // namespace
}  // namespace orv
