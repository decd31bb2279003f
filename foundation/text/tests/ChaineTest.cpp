/*
 * Fixes the exact results of the string helpers: searching, splitting and joining, line breaks and
 * wrapping, accent folding, file names, encodings and search normalisation. Most tests walk a
 * table of texts with expected results and print the failing text in UTF-8. The folding functions
 * are also checked against one another, the accent removal and the search normalisation having to
 * agree with a plain decompose, filter and compose sequence. The expected values include Windows
 * conventions, such as CRLF as the default line break.
 */
#include <gtest/gtest.h>

#include "foundation/text/Chaine.h"
#include "foundation/text/ComparaisonLocale.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Exceptions.h"

namespace orv {
namespace {

using Liste = std::vector<String>;

// Positions count from 1 and 0 means not found. The optional last argument is where the backward
// search starts: from 3, the "a" at 4 is passed over and the one at 1 found. A start beyond the
// end, such as 99, searches the whole text.
TEST(Chaine, SearchingBackwards) {
  EXPECT_EQ(DernierePositionCaractere(u'a', u"abcabc"), 4);
  EXPECT_EQ(DernierePositionCaractere(u'a', u"abcabc", 3), 1);
  EXPECT_EQ(DernierePositionCaractere(u'a', u"abcabc", 99), 4);
  EXPECT_EQ(DernierePositionCaractere(u'z', u"abc"), 0);
  EXPECT_EQ(DernierePositionChaine(u"bc", u"abcabc"), 5);
  EXPECT_EQ(DernierePositionChaine(u"bc", u"abcabc", 4), 2);
  EXPECT_EQ(DernierePositionChaine(u"bc", u"abcabc", 1), 0);
  EXPECT_EQ(DernierePositionChaine(u"abcd", u"abc"), 0);
  EXPECT_EQ(NombreOccurrences(u'é', u"élévé"), 3);
  EXPECT_TRUE(EstChiffre(u'7'));
  // An Arabic-Indic three is a digit for Unicode, but not for EstChiffre.
  EXPECT_FALSE(EstChiffre(u'٣'));
}

// The result is cut from the first argument and keeps its case. When case counts, "D" and "d"
// already differ and nothing is common.
TEST(Chaine, PrefixeCommun) {
  EXPECT_EQ(PrefixeCommun(u"Dossier", u"dossiers", false), u"Dossier");
  EXPECT_EQ(PrefixeCommun(u"Dossier", u"dossiers", true), u"");
  EXPECT_EQ(PrefixeCommun(u"ÉLÈVE", u"élèves", false), u"ÉLÈVE");
}

TEST(Chaine, EditingInPlace) {
  String t = u"a-b-c";
  // The separator is removed with the part before it but is not returned. When it is absent, the
  // whole text is returned and the variable left empty.
  EXPECT_EQ(ExtraireJusquACaractere(t, u'-'), u"a");
  EXPECT_EQ(t, u"b-c");
  t = u"abc";
  EXPECT_EQ(ExtraireJusquACaractere(t, u'-'), u"abc");
  EXPECT_EQ(t, u"");
  t = u"clé :: valeur :: x";
  EXPECT_EQ(ExtraireJusquAChaine(t, u" :: "), u"clé");
  EXPECT_EQ(t, u"valeur :: x");

  t = u"01 23-45 67";
  GarderChiffres(t);
  EXPECT_EQ(t, u"01234567");
  t = u"a,b;c";
  SupprimerCaracteres(t, u",;");
  EXPECT_EQ(t, u"abc");

  t.clear();
  // The break goes before the added line, and not into an empty text, so the result neither begins
  // nor ends with one.
  AjouterLigne(t, u"un");
  AjouterLigne(t, u"deux");
  EXPECT_EQ(t, u"un\r\ndeux");
  EXPECT_EQ(PremiereLettreMajuscule(u"élève"), u"Élève");
  EXPECT_EQ(PremiereLettreMajuscule(u""), u"");
  EXPECT_EQ(FormaterLibelle(u"Nom"), u"Nom :");
}

// The limit counts pieces, the last one keeping the rest uncut: 2 gives "a" and "b,c". Minus one
// means no limit and 0 gives an empty list. An empty text still gives one empty piece, and an
// empty separator leaves the text whole. Trimming applies to each piece and takes tabs too.
TEST(Chaine, DecouperChaine) {
  struct Cas {
    String texte;
    String sep;
    int32_t max;
    bool rogner;
    Liste attendu;
  } cas[] = {
      {u"a,b,c", u",", 2, false, {u"a", u"b,c"}},
      {u"a,b,c", u",", -1, false, {u"a", u"b", u"c"}},
      {u"a,b,c", u",", 0, false, {}},
      {u"", u",", -1, false, {u""}},
      {u"a,", u",", -1, false, {u"a", u""}},
      {u"a,b", u"", -1, false, {u"a,b"}},
      {u" a ::\tb ", u"::", -1, true, {u"a", u"b"}},
      {u"𝄞|é", u"|", 5, false, {u"𝄞", u"é"}},
  };
  for (const auto& c : cas)
    EXPECT_EQ(DecouperChaine(c.texte, c.sep, c.max, c.rogner), c.attendu) << UTF8Encode(c.texte);
}

// The separator ends each item instead of standing between items. That is how an empty list,
// written as an empty text, differs from two empty items, written ";;".
TEST(Chaine, EscapedJoinAndSplitAreInverse) {
  const Liste items{u"a;b", u"c\\"};
  const String joint = JoindreChainesAvecEchappement(items, u';', u'\\');
  EXPECT_EQ(joint, u"a\\;b;c\\\\;");
  EXPECT_EQ(DecouperChaineAvecEchappement(joint, u';', u'\\'), items);
  EXPECT_EQ(DecouperChaineAvecEchappement(u"", u';', u'\\'), Liste{});
  EXPECT_EQ(DecouperChaineAvecEchappement(u";;", u';', u'\\'), (Liste{u"", u""}));

  // Texts that stop too early: the first has no separator after its last item, the other two end
  // on an escape character with nothing to escape.
  for (StringView malForme : {u"a;b", u"a\\", u"x;\\"}) {
    try {
      DecouperChaineAvecEchappement(malForme, u';', u'\\');
      // Records the failure without leaving the test, so the remaining texts are still tried.
      ADD_FAILURE() << UTF8Encode(malForme);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Chaîne de caractères tronquée");
    }
  }
  EXPECT_EQ(JoindreChainesNonVides({u"", u"a", u"", u"b"}, u", "), u"a, b");
}

TEST(Chaine, LineBreaks) {
  // CR, LF and CRLF each count as one break, but the final LF CR is two, hence the two CRLF at the
  // end.
  EXPECT_EQ(AjusterFinsDeLigne(u"a\rb\nc\r\nd\n\r", TypeFinDeLigne::CRLF), u"a\r\nb\r\nc\r\nd\r\n\r\n");
  EXPECT_EQ(AjusterFinsDeLigne(u"a\rb\nc\r\nd", TypeFinDeLigne::LF), u"a\nb\nc\nd");
  EXPECT_EQ(FinDeLigneParDefaut(), TypeFinDeLigne::CRLF);
  EXPECT_EQ(AjusterFinsDeLigneParDefaut(u"a\nb"), u"a\r\nb");
}

// A line is cut after the last space that fits, and that space stays at its end. The width counts
// UTF-16 units: in the clef example a cut at 3 would fall inside the pair, so the first line stops
// at 2, the next takes the pair and "c", and "d" is left.
TEST(Chaine, CouperLignes) {
  struct Cas {
    String texte;
    int32_t largeur;
    String attendu;
  } cas[] = {
      // The tail of nine characters is not cut again.
      {u"aaaa bbbb cccc", 9, u"aaaa \r\nbbbb cccc"},
      {u"aaaa bbbb cccc", 20, u"aaaa bbbb cccc"},
      // No space: cut at the width.
      {u"abcdefghij", 4, u"abcd\r\nefgh\r\nij"},
      // An existing line break splits first; the head is wrapped on its own.
      {u"aaaa bbbb\r\ncc", 6, u"aaaa \r\nbbbb\r\ncc"},
      // Short texts keep their line breaks untouched.
      {u"a\r\nb", 9, u"a\r\nb"},
      // A surrogate pair is never split.
      {u"ab𝄞cd", 3, u"ab\r\n𝄞c\r\nd"},
      // A width below 1 leaves the text alone.
      {u"abc def", 0, u"abc def"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(CouperLignes(c.texte, u"\r\n", c.largeur), c.attendu) << UTF8Encode(c.texte);
  EXPECT_EQ(CouperLignesStyle(u"aaaa bbbb", 5, TypeFinDeLigne::LF), u"aaaa \nbbbb");
}

// One call level per line would go 200000 deep here and could exhaust the stack.
TEST(Chaine, CouperLignesOfALongTextDoesNotRecurse) {
  String t;
  for (int i = 0; i < 200000; ++i) t += u"mot ";
  const String r = CouperLignes(t, u"\n", 4);
  // Each line is exactly "mot ", four characters for a width of 4, and the one-character break
  // stands between lines, so there is one break fewer than lines.
  EXPECT_EQ(r.size(), t.size() + 200000 - 1);
}

TEST(Chaine, Folding) {
  struct Cas {
    String texte;
    String sansAccents;
  } cas[] = {
      {u"Élève", u"Eleve"},
      {u"Noël à l'Haÿ-les-Roses", u"Noel a l'Hay-les-Roses"},
      {u"E\u0301le\u0300ve", u"Eleve"},   // already decomposed
      {u"œuvre 𝄞 ñ", u"œuvre 𝄞 n"},  // ligatures and astral characters pass through
      {u"", u""},
  };
  for (const auto& c : cas) EXPECT_EQ(SupprimerAccents(c.texte), c.sansAccents) << UTF8Encode(c.texte);

  EXPECT_EQ(DevelopperLigatures(u"œuvre Œdipe Æ ﬁn"), u"oeuvre OEdipe AE fin");
  EXPECT_EQ(ConvertirParFoldString(u"e\u0301", MAP_PRECOMPOSED), u"é");
  EXPECT_EQ(ConvertirParFoldString(u"é", MAP_COMPOSITE), u"e\u0301");
  EXPECT_EQ(ConvertirParFoldString(u"", MAP_COMPOSITE), u"");
  // A letter that decomposes into four units, alone and in a word; the sort
  // keys of the indexes take it too.
  EXPECT_EQ(ConvertirParFoldString(u"\u1F82", MAP_COMPOSITE), u"\u03B1\u0313\u0300\u0345");
  // Two letters of four units each: the result outgrows the source fourfold, which an output
  // buffer sized at two or three times the text would not hold.
  EXPECT_EQ(ConvertirParFoldString(u"\u1F82\u1F82", MAP_COMPOSITE).size(), 8u);
  EXPECT_EQ(SupprimerAccents(u"\u1F02\u1F82\u03BD"), u"\u03B1\u03B1\u03BD");
  EXPECT_NO_THROW(PrefixeTexteSansCasse(u"\u1F82\u03BD"));
  // Results below CSTR_EQUAL mean that the first text sorts before the second, here an alpha with
  // its marks before beta.
  EXPECT_LT(CompareStringNatif(NORM_IGNORECASE, u"\u1F82", u"\u03B2"), CSTR_EQUAL);
}

// Every Latin letter, alone, between letters and before combining marks in and
// out of the dropped block: decomposed, the marks U+0300 to U+036F dropped,
// composed again.
TEST(Chaine, FoldingOfLatinLettersFollowsTheNormalisation) {
  // The reference result, worked out in three separate steps, against which both functions are
  // compared below.
  const auto etapes = [](StringView ATexte) {
    String sans;
    for (const char16_t c : ConvertirParFoldString(ATexte, MAP_COMPOSITE))
      if (c < 0x0300 || c > 0x036F) sans += c;
    return ConvertirParFoldString(sans, MAP_PRECOMPOSED);
  };
  // Starts at 1 to leave out the null character. U+0301 lies in the dropped block while U+1DC0 is
  // a combining mark outside it and has to survive.
  for (char16_t c = 1; c < 0x0260; ++c)
    for (const String& texte : {String(1, c), String(u"Ab") + c + u"z", String(1, c) + u"\u0301x",
                                String(1, c) + u"\u1DC0", String(u"\u1100") + c + u"\u1161"}) {
      EXPECT_EQ(SupprimerAccents(texte), etapes(texte)) << "U+" << std::hex << int(c);
      // Case folding is not requested, so the search form must equal the accent removal alone.
      EXPECT_EQ(NormaliserPourRecherche(texte, TCompareOptions{coIgnoreNonSpace}, false), etapes(texte));
    }
}

// The two flags ask for opposite forms and exclude each other. The code in the message, 0x3EC or
// 1004, is the Windows error for invalid flags.
TEST(Chaine, ConvertirParFoldStringRefusesInvalidFlags) {
  try {
    ConvertirParFoldString(u"x", MAP_COMPOSITE | MAP_PRECOMPOSED);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur interne (FoldString, 0x000003EC) : Indicateurs non valides.");
  }
}

// Each Turkish letter is replaced by one character, so a position found in the result is also
// valid in the original text.
TEST(Chaine, RemplacerITurcsKeepsTheLength) {
  const String t = u"ıİstanbul";
  const String r = RemplacerITurcs(t);
  EXPECT_EQ(r, u"iIstanbul");
  EXPECT_EQ(r.size(), t.size());
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Characters that a file name cannot hold are removed, not replaced: in "A : notes" the colon goes
// and both spaces stay, which gives two underscores in the second form. Ligatures are spelled out,
// and characters with no ASCII equivalent, such as the euro sign, disappear.
TEST(Chaine, FileNamesArePlainAscii) {
  const struct {
    const char16_t* Texte;
    const char16_t* AvecEspaces;
    const char16_t* SansEspace;
  } cas[] = {
      {u"Élève œuvre: a/b", u"Eleve oeuvre ab", u"Eleve_oeuvre_ab"},
      {u"Bulletin: Æsope/été?", u"Bulletin AEsopeete", u"Bulletin_AEsopeete"},
      {u"Ça 3e A : notes/1er \"trim\" <x>|*~,𝄞€", u"Ca 3e A  notes1er trim x", u"Ca_3e_A__notes1er_trim_x"},
      {u"Łódź ß", u"odz ss", u"odz_ss"},  // Ł has no base letter and goes
  };
  for (const auto& c : cas) {
    EXPECT_EQ(ConvertirEnNomFichierAscii(c.Texte), c.AvecEspaces) << UTF8Encode(c.Texte);
    const String r = ConvertirEnNomFichierAsciiSansEspace(c.Texte);
    EXPECT_EQ(r, c.SansEspace);
    for (char16_t ch : r) EXPECT_TRUE(ch > u' ' && ch < 127) << int(ch);
  }
}

TEST(Chaine, Encodings) {
  // The euro sign exists in the ANSI code page, but the clef does not: its two UTF-16 units become
  // a single question mark.
  EXPECT_EQ(ConvertirParEncodage(u"é€𝄞", TEncoding::ANSI()), u"é€?");
  EXPECT_EQ(ConvertirParEncodage(u"é€𝄞", TEncoding::UTF8()), u"é€𝄞");
  const TEncoding* e = &TEncoding::UTF8();
  const uint8_t marque16[] = {0xFF, 0xFE, 'a', 0};
  // The result is the length of the byte-order mark, the number of bytes to skip before the text.
  // The variable enters holding UTF-8 and is overwritten by what the mark says.
  EXPECT_EQ(DetecterEncodage(marque16, e, &TEncoding::ANSI()), 2);
  EXPECT_EQ(e, &TEncoding::Unicode());
  const uint8_t sansMarque[] = {'a'};
  // Without a mark the length is 0 and the default passed last is chosen.
  EXPECT_EQ(DetecterEncodage(sansMarque, e, &TEncoding::ANSI()), 0);
  EXPECT_EQ(e, &TEncoding::ANSI());
  LibererEncodage(e);
  EXPECT_EQ(e, nullptr);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(Chaine, NormaliserPourRecherche) {
  const TCompareOptions tout{coIgnoreCase, coIgnoreNonSpace};
  struct Cas {
    String texte;
    TCompareOptions options;
    bool turc;
    String attendu;
  } cas[] = {
      {u"Élève İSTANBUL", tout, true, u"eleve istanbul"},
      {u"Élève İSTANBUL", tout, false, u"eleve istanbul"},  // the dot above is an accent
      {u"Élève", {coIgnoreCase}, false, u"élève"},
      {u"Élève", {coIgnoreNonSpace}, false, u"Eleve"},
      {u"ÉLÈVE ı", {}, true, u"ÉLÈVE ı"},
      {u"𐐀 Œ", {coIgnoreCase}, false, u"𐐨 œ"},  // astral letters too
  };
  for (const auto& c : cas)
    EXPECT_EQ(NormaliserPourRecherche(c.texte, c.options, c.turc), c.attendu) << UTF8Encode(c.texte);
  EXPECT_EQ(sizeof(TCompareOptions), 2u);
  // Pins the bit layout of the set: the two options occupy bits 2 and 4 of the first byte, 4 + 16
  // = 20. An option inserted before them in the enumeration would shift these bits and fail here.
  EXPECT_EQ(TCompareOptions({coIgnoreCase, coIgnoreNonSpace}).Octets()[0], 4 + 16);
}

}  // namespace
}  // namespace orv
