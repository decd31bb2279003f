#include "ui/html/DocumentHtml.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/text/Base64Ansi.h"
#include "foundation/text/Hexa.h"
#include "platform/rtl/ImagePng.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/WicImage.h"
#include "platform/vcl/essais/Reference.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/PicAllocation.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/InLineHtml.h"
#include "ui/tests/SondeNoeudHtml.h"

namespace orv {
namespace {

// The tree in document order, one node a line: depth, type, and the text a run or option holds.
void DecrireNoeud(const THtmlContent& ANoeud, int32_t AProfondeur, std::string& ADescription) {
  ADescription += std::to_string(AProfondeur) + " " + UTF8Encode(ANoeud.TypeToString());
  if (const auto* enLigne = dynamic_cast<const THtmlInLine*>(&ANoeud)) {
    const String& texte = SondeNoeudHtml(const_cast<THtmlInLine&>(*enLigne)).TexteBrut();
    if (!texte.empty()) ADescription += " '" + UTF8Encode(texte) + "'";
  }
  ADescription += "\n";
  for (const auto& enfant : ANoeud.ChildNodes()) DecrireNoeud(*enfant, AProfondeur + 1, ADescription);
}

std::string Arbre(const THtmlDocument& ADocument) {
  std::string description;
  for (const auto& enfant : ADocument.ChildNodes()) DecrireNoeud(*enfant, 0, description);
  return description;
}

std::string ListePlate(const THtmlDocument& ADocument) {
  std::string liste;
  for (const THtmlContent* noeud : ADocument.FlatChildNodes()) liste += UTF8Encode(noeud->TypeToString()) + " ";
  return liste;
}

class DocumentHtml : public testing::Test {
protected:
  void TearDown() override { EXPECT_EQ(FDocument.VerifierListePlate(), u""); }
  bool Lire(StringView ASource) {
    FDocument.SetHTMLString(ASource);
    return FDocument.PrepareDocument();
  }
  THtmlDocument FDocument;
};

TEST_F(DocumentHtml, SourcesGiveTheirTree) {
  const struct {
    const char16_t* Source;
    const char* Arbre;
  } cas[] = {
      {u"a <b>b</b> c", "0 txt 'a '\n0 b\n1 txt 'b'\n0 txt ' c'\n"},
      {u"1 < 2", "0 txt '1 < 2'\n"},
      {u"x<br>y", "0 txt 'x'\n0 br\n0 txt 'y'\n"},
      // The stray end tag closes the document: 'b' cannot be placed.
      {u"<p>a</p></div>b", "0 p\n1 txt 'a'\n"},
      // A comment ends at its first ">".
      {u"<!-- x > y -->z", "0 txt ' y -->z'\n"},
      // Removing a declaration can join a "<" and a "!" into another one.
      {u"a<<!x>!y>b", "0 txt 'ab'\n"},
      {u"<!a<!-- b", "0 txt '<!a<!-- b'\n"},
      {u"<table><b>t</b><tr><td>c</td></tr></table>", "0 b\n1 txt 't'\n0 table\n1 tr\n2 td\n3 txt 'c'\n"},
      // Misplaced in a row: before the row's table, in the table's parent.
      {u"<div><table><tr><i>x</i><td>c</td></tr></table></div>",
       "0 div\n1 i\n2 txt 'x'\n1 table\n2 tr\n3 td\n4 txt 'c'\n"},
      // No table above the row: the misplaced node is freed with its subtree.
      {u"<tr><b>x<i>y</i></b><td>c</td></tr>", "0 tr\n1 td\n2 txt 'c'\n"},
      {u"<div>   </div>", "0 div\n"},
      {u"<pre>a\n  b</pre>", "0 pre\n1 txt 'a  b'\n"},
      {u"<p>a \t\n  b</p>", "0 p\n1 txt 'a b'\n"},
      {u"<textarea>a\tb\nc\r</textarea>", "0 textarea\n1 txt 'abc\r'\n"},
      {u"<select><option>One</option></select>", "0 select\n1 option 'One'\n"},
      // Text that fails strict decoding keeps its stray "&" and unknown entities.
      {u"<p>A & B &amp; C &foo;</p>", "0 p\n1 txt 'A & B & C &foo;'\n"},
      {u"<p>&eacute;t&eacute;</p>", "0 p\n1 txt 'été'\n"},
      // A name ends only at a blank, "/" or ">": the tag is unknown, its text goes to the container.
      {u"<p><b\nx>y</b></p>", "0 p\n1 txt 'y'\n"},
      {u"<P><B>x</B></P>", "0 p\n1 b\n2 txt 'x'\n"},
      // Any letter opens a tag, a digit does not.
      {u"a<é>b<1c", "0 txt 'a'\n0 txt 'b<1c'\n"},
      // Blocks go under the last open block, not under an open inline.
      {u"<div><b><p>x</p>y</b></div>", "0 div\n1 b\n2 txt 'y'\n1 p\n2 txt 'x'\n"},
      // No implied end tag.
      {u"<ul><li>a<li>b</ul>c", "0 ul\n1 li\n2 txt 'a'\n2 li\n3 txt 'b'\n0 txt 'c'\n"},
      // A head element is a block; nothing in it is acted on.
      {u"<script>alert(1)</script>", "0 script\n1 txt 'alert(1)'\n"},
      {u"<b>x", "0 b\n1 txt 'x'\n"},
      // A tag cut by the end of the source has an empty name: nothing.
      {u"x<b", "0 txt 'x'\n"},
  };
  for (const auto& [source, arbre] : cas) {
    Lire(source);
    EXPECT_EQ(Arbre(FDocument), arbre) << UTF8Encode(source);
    EXPECT_EQ(FDocument.VerifierListePlate(), u"") << UTF8Encode(source);
  }
}

// A blank between two inline elements separates their words, as one space; elsewhere blank text
// gives no run.
TEST_F(DocumentHtml, ABlankBetweenTwoInlineElementsStaysOneSpace) {
  const struct {
    const char16_t* Source;
    const char16_t* Texte;
  } cas[] = {
      {u"<b>a</b> <i>b</i>", u"a b"},
      {u"<p><b>a</b>   \r\n  <span>b</span></p>", u"a b"},
      {u"<b>a</b> <img src=\"x\"> c", u"a  c"},
      {u"<p>a</p> <p>b</p>", u"ab"},
      {u"<b>a</b> <br><i>b</i>", u"ab"},
      {u"x<br> <b>y</b>", u"xy"},
      {u"<b>a</b> </p>", u"a"},
      {u"<b>a</b>\n<i>b</i>", u"ab"},
  };
  for (const auto& c : cas) {
    Lire(c.Source);
    EXPECT_EQ(FDocument.ToPlainText(true, false), c.Texte) << UTF8Encode(c.Source);
  }
}

TEST_F(DocumentHtml, TableRepairKeepsTheFlatListInStep) {
  Lire(u"<table><b>t</b><tr><td>c</td></tr></table>");
  EXPECT_EQ(ListePlate(FDocument), "b table txt tr td txt ");
  // A table misplaced in a table goes before it, with its own misplaced nodes before it in turn.
  Lire(u"<table><table><i>a</i></table><tr></tr></table>");
  EXPECT_EQ(Arbre(FDocument), "0 i\n1 txt 'a'\n0 table\n0 table\n1 tr\n");
  EXPECT_EQ(ListePlate(FDocument), "i table table txt tr ");

  // The single-node form used by the reader's reference repair.
  FDocument.Reset();
  THtmlBlock& table = *FDocument.AddBlockChild(hbTable);
  THtmlInLine& gras = *table.AddInlineChild(hiB);
  EXPECT_TRUE(FDocument.EjectTableNode(gras));
  EXPECT_EQ(gras.Parent(), &FDocument);
  EXPECT_EQ(ListePlate(FDocument), "b table ");
  THtmlBlock& ligne = *FDocument.AddBlockChild(hbTr);
  THtmlInLine& perdu = *ligne.AddInlineChild(hiI);
  perdu.AddInlineChild(hiText);
  EXPECT_FALSE(FDocument.EjectTableNode(perdu));
  EXPECT_EQ(ListePlate(FDocument), "b table tr ");
}

TEST_F(DocumentHtml, AttributesAreReadUpToTheFirstUnquotedValue) {
  Lire(u"<span border=1 title=\"t\">x</span><span title=\"a>b\">y</span>");
  ASSERT_EQ(FDocument.ChildNodes().size(), 2u);
  EXPECT_EQ(FDocument.ChildNodes()[0]->Title(), u"");
  // The first ">" ends the tag, even in quotes: the value is not applied, the rest is text.
  EXPECT_EQ(FDocument.ChildNodes()[1]->Title(), u"");
  EXPECT_EQ(Arbre(FDocument), "0 span\n1 txt 'x'\n0 span\n1 txt 'b\">y'\n");
  Lire(u"<span title=\"t\">x</span>");
  EXPECT_EQ(FDocument.ChildNodes()[0]->Title(), u"t");
  // A conversion error ends the reading; what was built stays.
  Lire(u"<b>a</b><span tag=\"zz\">b</span><i>c</i>");
  EXPECT_EQ(Arbre(FDocument), "0 b\n1 txt 'a'\n0 span\n");
}

TEST_F(DocumentHtml, StateAndReset) {
  EXPECT_EQ(FDocument.TypeToString(), u"html");
  EXPECT_EQ(FDocument.Document(), &FDocument);
  EXPECT_EQ(sizeof(TypeDrawOptions), 1u);
  EXPECT_EQ(sizeof(TypeDrawErrors), 1u);
  EXPECT_FALSE(FDocument.DocumentReady());
  bool detruit = false;
  {
    THtmlDocument document;
    document.SetOnDestroy([&](THtmlDocument& AD) { detruit = AD.DocumentReady(); });
    document.SetHTMLString(u"<b>x</b>");
    EXPECT_TRUE(document.PrepareDocument());
  }
  EXPECT_TRUE(detruit);  // called before the tree is freed

  EXPECT_TRUE(Lire(u"<p>x</p>"));
  EXPECT_EQ(FDocument.HTMLString(), u"<p>x</p>");
  FDocument.SetDefaultFont(u"Tahoma", 12, TFontStyles{fsBold});
  FDocument.SetColorFont(clRed);
  FDocument.SetVCLEnabled(false);
  FDocument.SetOverrideFontColor(clBlue);
  FDocument.SetDocumentLoaded(true);
  FDocument.Reset();
  EXPECT_FALSE(FDocument.DocumentReady());
  EXPECT_TRUE(FDocument.ChildNodes().empty());
  EXPECT_EQ(FDocument.HTMLString(), u"");
  EXPECT_EQ(FDocument.FontName(), u"Arial");
  EXPECT_EQ(FDocument.FontSize(), 8);
  EXPECT_EQ(FDocument.FontStyles(), TFontStyles{});
  EXPECT_EQ(SondeNoeudHtml(FDocument).Colors()[fcsFont], clWindowText);
  EXPECT_EQ(SondeNoeudHtml(FDocument).TxtOverflow(), toaEllipsis);
  EXPECT_EQ(SondeNoeudHtml(FDocument).WhiteSpace(), whsNormal);
  EXPECT_TRUE(FDocument.VCLEnabled());
  EXPECT_EQ(FDocument.OverrideFontColor(), 0);
  EXPECT_FALSE(FDocument.DocumentLoaded());
  EXPECT_EQ(FDocument.PrepareTime(), 0);

  // The source is read when asked, and again from scratch each time.
  FDocument.SetHTMLString(u"<b>x</b>");
  EXPECT_FALSE(FDocument.DocumentReady());
  EXPECT_TRUE(FDocument.PrepareDocument());
  EXPECT_TRUE(FDocument.PrepareDocument());
  EXPECT_EQ(FDocument.FlatChildNodes().size(), 2u);
  EXPECT_FALSE(Lire(u""));

  // A changed colour mode drops the source.
  Lire(u"<b>x</b>");
  FDocument.SetCouleursAuto(false);
  EXPECT_FALSE(FDocument.CouleursAuto());
  EXPECT_EQ(FDocument.HTMLString(), u"");

  // The background is left to the handler that paints it.
  FDocument.SetOnBackgroundReady([](THtmlDocument&, TCanvas&, const TRect&) {});
  FDocument.SetColorBack(clYellow);
  Lire(u"x");
  EXPECT_EQ(FDocument.ColorBack(), clNone);

  // After a reading the document is closed: nothing more is added to it.
  EXPECT_THROW(FDocument.AddBlockChild(hbP), Exception);
  FDocument.Reset();
  EXPECT_TRUE(THtmlDocument::TestBlockType(FDocument.AddBlockChild(hbTd), (1u << hbTd) | (1u << hbTh)));
  EXPECT_FALSE(THtmlDocument::TestBlockType(FDocument.AddBlockChild(hbTr), (1u << hbTd) | (1u << hbTh)));
  EXPECT_TRUE(THtmlDocument::TestInLineType(FDocument.AddInlineChild(hiB), 1u << hiB));
  EXPECT_FALSE(THtmlDocument::TestInLineType(FDocument.AddInlineChild(hiB), 1u << hiI));
  EXPECT_FALSE(THtmlDocument::TestInLineType(FDocument.AddBlockChild(hbP), 1u << hiSpan));
}

TEST_F(DocumentHtml, ZoomAndMargin) {
  const struct {
    float Donne;
    float Attendu;
  } cas[] = {{1.05f, 1.0f},  {1.2f, 1.2f}, {9.0f, 1.2f},  {0.2f, 1.2f}, {2.95f, 3.0f},
             {0.25f, 0.25f}, {8.0f, 8.0f}, {7.91f, 8.0f}, {2.5f, 2.5f}, {3.89f, 3.89f}};
  for (const auto& [donne, attendu] : cas) {
    FDocument.SetZoomFactor(donne);
    EXPECT_FLOAT_EQ(FDocument.ZoomFactor(), attendu) << donne;
  }
  FDocument.SetZoomFactor(1);
  EXPECT_EQ(FDocument.DocMargin(), 3);
  FDocument.SetDocMargin(5);
  EXPECT_EQ(FDocument.DocMargin(), 5);
  FDocument.SetZoomFactor(2);
  EXPECT_EQ(FDocument.DocMargin(), 10);
}

class CouleursDocumentHtml : public DocumentHtml {
protected:
  void TearDown() override {
    OptionsLibrairies().GestionThemesVCL.ModeSombre = FAvant;
    DocumentHtml::TearDown();
  }
  const bool FAvant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
};

TEST_F(CouleursDocumentHtml, ThemeColoursInBothModes) {
  for (const bool sombre : {false, true}) {
    OptionsLibrairies().GestionThemesVCL.ModeSombre = sombre;
    SCOPED_TRACE(sombre ? "sombre" : "clair");
    FDocument.SetCouleursAuto(true);
    FDocument.SetSelected(false);
    EXPECT_EQ(FDocument.CouleurFenetre(), GetCouleurBlanche());
    EXPECT_EQ(FDocument.CouleurFondDesactive(), GetCouleurFondGris());
    EXPECT_EQ(FDocument.CouleurCadreSurvolPastille(), sombre ? clSilver : RGB(121, 118, 118));
    EXPECT_EQ(FDocument.CouleurFondPastille(), sombre ? RGB(121, 118, 118) : clSilver);
    EXPECT_EQ(FDocument.CouleurTexteDesactive(), GetCouleurTexte(false));
    EXPECT_EQ(FDocument.CouleurTexteDocument(), GetCouleurNoire());
    const std::pair<TColor, TColor> correspondances[] = {{RGB(255, 0, 0), GetCouleurRouge(false)},
                                                         {RGB(0, 255, 0), GetCouleurVerte(false)},
                                                         {RGB(0, 0, 255), GetCouleurBleue(false)},
                                                         {clBlack, GetCouleurTexte(true)},
                                                         {clNone, GetCouleurTexte(true)},
                                                         {clWindowText, GetCouleurTexte(true)},
                                                         {RGB(20, 82, 210), GetCouleurLien()},
                                                         {clGrayText, GetCouleurFondGris()},
                                                         {RGB(1, 2, 3), RGB(1, 2, 3)}};
    for (const auto& [couleur, attendue] : correspondances) EXPECT_EQ(FDocument.CouleurTheme(couleur), attendue);
    FDocument.SetSelected(true);
    EXPECT_EQ(FDocument.CouleurTheme(RGB(255, 0, 0)), GetCouleurRouge(true));
    EXPECT_EQ(FDocument.CouleurTheme(RGB(0, 0, 255)), GetCouleurBleue(true));
    EXPECT_EQ(FDocument.CouleurTheme(RGB(1, 2, 3)), clHighlightText);
    EXPECT_EQ(FDocument.CouleurTheme(clBlack), clHighlightText);
    FDocument.SetSelected(false);

    FDocument.SetCouleursAuto(false);
    EXPECT_EQ(FDocument.CouleurFenetre(), clWhite);
    EXPECT_EQ(FDocument.CouleurFondDesactive(), RGB(128, 128, 128));
    EXPECT_EQ(FDocument.CouleurCadreSurvolPastille(), clSilver);
    EXPECT_EQ(FDocument.CouleurFondPastille(), RGB(121, 118, 118));
    EXPECT_EQ(FDocument.CouleurTexteDesactive(), clGrayText);
    EXPECT_EQ(FDocument.CouleurTexteDocument(), clBlack);
    EXPECT_EQ(FDocument.CouleurTheme(RGB(255, 0, 0)), RGB(255, 0, 0));
  }
}

TEST_F(DocumentHtml, AppendDocumentAddsAfterTheNodesHeld) {
  // On an empty document, the source is simply read.
  EXPECT_TRUE(FDocument.AppendDocument(u"<p>a</p>"));
  EXPECT_EQ(FDocument.HTMLString(), u"<p>a</p>");
  FDocument.SetUrlType(utDefault);
  EXPECT_TRUE(FDocument.AppendDocument(u"<!-- c --><b>b</b><table><i>i</i></table>"));
  EXPECT_EQ(Arbre(FDocument), "0 p\n1 txt 'a'\n0 b\n1 txt 'b'\n0 i\n1 txt 'i'\n0 table\n");
  EXPECT_EQ(ListePlate(FDocument), "p txt b txt i table txt ");
  EXPECT_EQ(FDocument.HTMLString(), u"<p>a</p><b>b</b><table><i>i</i></table>");
  for (const THtmlContent* noeud : FDocument.FlatChildNodes()) EXPECT_EQ(noeud->Document(), &FDocument);
  EXPECT_EQ(FDocument.ChildNodes()[1]->Parent(), &FDocument);
  EXPECT_EQ(static_cast<const THtmlInLine&>(*FDocument.ChildNodes()[1]).DrawFunc(), TDrawHiNodeFunc::InlineContainer);
  // Nothing to add: the document stays as it was.
  EXPECT_FALSE(FDocument.AppendDocument(u"   "));
  EXPECT_EQ(FDocument.FlatChildNodes().size(), 7u);
}

// A document appended shares its host's embedded pictures: the same data is not decoded again,
// nor counted twice against the host's budget; a new source starts afresh.
TEST_F(DocumentHtml, AnAppendedDocumentSharesTheEmbeddedPicturesOfItsHost) {
  TPixelsPng pixel;
  pixel.Largeur = pixel.Hauteur = 1;
  pixel.TypeCouleur = 2;  // RGB
  pixel.Couleurs = {0x10, 0x80, 0xF0};
  TBytesStream png;
  EcrirePng(png, pixel);
  const String image = u"<img src=\"data:image/png;base64," + EncoderBase64(png.Bytes()) + u"\">";
  auto images = [this] {
    std::vector<const TWICImage*> trouvees;
    for (const THtmlContent* noeud : FDocument.FlatChildNodes())
      if (const auto* enLigne = dynamic_cast<const THtmlInLine*>(noeud); enLigne && enLigne->WicImg())
        trouvees.push_back(enLigne->WicImg());
    return trouvees;
  };
  ASSERT_TRUE(Lire(image));
  ASSERT_EQ(images().size(), 1u);
  EXPECT_EQ(FDocument.ImagesEmbarquees().Octets, 4);
  ASSERT_TRUE(FDocument.AppendDocument(u"<p>suite</p>" + image));
  const auto apres = images();
  ASSERT_EQ(apres.size(), 2u);
  EXPECT_EQ(apres[0], apres[1]);
  EXPECT_EQ(FDocument.ImagesEmbarquees().Octets, 4);
  ASSERT_TRUE(Lire(u"<p>autre</p>"));
  EXPECT_EQ(FDocument.ImagesEmbarquees().Octets, 0);
}

// Documents of a few hundred bytes whose pictures announce far more than their bytes hold: a
// 2 x 5 GIF frame on a 16384 x 4096 screen, and a Deflate TIFF of 16384 x 3840 in 48 bytes. Read,
// they cost little memory: the frame alone, and no picture at all.
TEST_F(DocumentHtml, SmallDocumentsWithPicturesAnnouncingHugeSizesCostLittleMemory) {
  const struct {
    const char* Nom;
    const char16_t* Prefixe;
    const char16_t* Hexa;
    int Largeur;  // 0: no picture
  } cas[] = {
      {"gif frame on a huge screen", u"data:image/gif;base64,",
       u"47494638396100400010910000ff000000ff000000ffffffff2c01000100020005004002058423123153003b", 2},
      {"deflate tiff", u"data:image/tiff;base64,",
       u"49492a00080000000a000001040001000000004000000101040001000000000f000002010400010000000800000003010400010000"
       u"00080000000601040001000000010000001101040001000000860000001201040001000000010000001501040001000000010000"
       u"001601040001000000000f0000170104000100000030000000000000000000000000000000000000000000000000000000000000"
       u"00000000000000000000000000000000000000000000000000000000",
       0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytes octets;
    ASSERT_TRUE(HexaEnTableauOctets(c.Hexa, octets));
    const String source = u"<p>Photo :</p><img src=\"" + String(c.Prefixe) + EncoderBase64(octets) + u"\">";
    int64_t pic = 0;
    {
      const test::TPicAllocation compte;
      ASSERT_TRUE(Lire(source));
      pic = compte.Pic();
    }
    if (test::TPicAllocation::Disponible()) EXPECT_LT(pic, int64_t{64} << 20);
    const TWICImage* image = nullptr;
    for (const THtmlContent* noeud : FDocument.FlatChildNodes())
      if (const auto* enLigne = dynamic_cast<const THtmlInLine*>(noeud); enLigne && enLigne->WicImg())
        image = enLigne->WicImg();
    EXPECT_EQ(image != nullptr ? image->Width() : 0, c.Largeur);
  }
}

TEST_F(DocumentHtml, SaveToFileWritesUtf8LinesEndedByLf) {
  test::DossierTemporaire dossier;
  FDocument.SetHTMLString(u"<p>\u00e9t\u00e9</p>\r\nligne 2\rligne 3\nfin \u20ac");
  FDocument.SaveToFile(dossier.Sous("page.html"));
  EXPECT_EQ(dossier.Lire("page.html"),
            "<p>\xc3\xa9t\xc3\xa9</p>\nligne 2\nligne 3\nfin \xe2\x82\xac\n");  // no byte-order mark
  FDocument.SetHTMLString(u"a\r\n\r\n");
  FDocument.SaveToFile(dossier.Sous("page.html"));
  EXPECT_EQ(dossier.Lire("page.html"), "a\n\n");
  FDocument.SetHTMLString(u"");
  FDocument.SaveToFile(dossier.Sous("vide.html"));
  EXPECT_EQ(dossier.Lire("vide.html"), "");
  // A folder that does not exist: an error, nothing written.
  EXPECT_THROW(FDocument.SaveToFile(dossier.Sous("absent/page.html")), Exception);
}

// The open-node stacks against a plain walk of the flat list (and the batch table repair against
// the node-by-node one) on random sources from a small alphabet of tags.
TEST_F(DocumentHtml, OpenNodeStacksAgreeWithAWalkOfTheFlatList) {
  const char16_t* morceaux[] = {
      u"<p>",       u"</p>", u"<b>",   u"</b>",      u"<div>",      u"</div>",      u"<table>",
      u"</table>",  u"<tr>", u"</tr>", u"<td>",      u"</td>",      u"<li>",        u"</ul>",
      u"<ul>",      u"x",    u" ",     u"<br>",      u"<textarea>", u"</textarea>", u"<select><option>",
      u"</option>", u"<i>",  u"</i>",  u"<caption>", u"<span>",     u"</span>",     u"&amp;",
      u"&"};
  std::mt19937 aleatoire(161);
  std::uniform_int_distribution<size_t> choix(0, std::size(morceaux) - 1);
  for (int essai = 0; essai < 300; ++essai) {
    String source;
    const size_t longueur = 1 + aleatoire() % 60;
    for (size_t i = 0; i < longueur; ++i) source += morceaux[choix(aleatoire)];
    THtmlDocument reference;
    SondeNoeudHtml::ControlerListesOuvertes(reference);
    reference.SetHTMLString(source);
    reference.PrepareDocument();
    EXPECT_EQ(SondeNoeudHtml::EcartsListesOuvertes(reference), 0u) << UTF8Encode(source);
    EXPECT_EQ(reference.VerifierListePlate(), u"");
    Lire(source);
    EXPECT_EQ(Arbre(FDocument), Arbre(reference)) << UTF8Encode(source);
    EXPECT_EQ(ListePlate(FDocument), ListePlate(reference)) << UTF8Encode(source);
    EXPECT_EQ(FDocument.VerifierListePlate(), u"");
  }
}

String Repeter(StringView AMorceau, size_t AFois) {
  String r;
  r.reserve(AMorceau.size() * AFois);
  for (size_t i = 0; i < AFois; ++i) r += AMorceau;
  return r;
}

int32_t ProfondeurMax(const THtmlContent& ANoeud) {
  int32_t profondeur = 0;
  std::vector<std::pair<const THtmlContent*, int32_t>> pile{{&ANoeud, 0}};
  while (!pile.empty()) {
    const auto [noeud, p] = pile.back();
    pile.pop_back();
    profondeur = std::max(profondeur, p);
    for (const auto& enfant : noeud->ChildNodes()) pile.emplace_back(enfant.get(), p + 1);
  }
  return profondeur;
}

// Sources of about a megabyte built to make a careless reader quadratic or deep. Their reading
// times are printed (the figures are the benchmark's business; a quadratic step would take
// minutes here, not seconds).
TEST_F(DocumentHtml, AdversarialSourcesStayLinearAndBounded) {
  const struct {
    const char* Nom;
    String Source;
    size_t NoeudsMin;
  } cas[] = {
      {"li non fermés", Repeter(u"<li>", 100000), kProfondeurMaxHtml},
      {"gras dans un paragraphe", u"<p>" + Repeter(u"<b>x</b>", 100000) + u"</p>", 200001},
      {"noeuds mal placés dans une table", u"<table>" + Repeter(u"<b>x</b>", 50000) + u"</table>", 100001},
      {"déclarations sans fin", Repeter(u"<!", 100000), 1},
      {"déclarations closes", Repeter(u"<!x>", 100000) + u"y", 1},
      {"balises sans fin", Repeter(u"<a", 200000), 0},
      {"esperluettes", u"<p>" + Repeter(u"& ", 200000) + u";</p>", 2},
      {"profondeur", Repeter(u"<div>", 100000), kProfondeurMaxHtml},
      {"profondeur en ligne", Repeter(u"<span>", 100000) + u"x", kProfondeurMaxHtml},
  };
  for (const auto& [nom, source, noeudsMin] : cas) {
    SCOPED_TRACE(nom);
    Lire(source);
    EXPECT_GE(FDocument.FlatChildNodes().size(), noeudsMin);
    EXPECT_LE(ProfondeurMax(FDocument), kProfondeurMaxHtml);
    EXPECT_EQ(FDocument.VerifierListePlate(), u"");
    std::printf("%s : %.0f ms, %zu noeuds\n", nom, FDocument.PrepareTime() * 86400000.0,
                FDocument.FlatChildNodes().size());
  }
  // The misplaced nodes all went before the table, in their order.
  Lire(u"<table>" + Repeter(u"<b>x</b>", 50000) + u"</table>");
  EXPECT_EQ(FDocument.ChildNodes().size(), 50001u);
  EXPECT_EQ(FDocument.ChildNodes().back()->TypeToString(), u"table");
}

TEST_F(DocumentHtml, DebugBordersReferenceImage) {
  Lire(u"<table><tr><td>a</td></tr></table><p><b>x</b></p>");
  auto& plate = FDocument.FlatChildNodes();
  ASSERT_EQ(ListePlate(FDocument), "table tr td txt p b txt ");
  plate[0]->Rects().push_back(TRect{4, 4, 96, 56});
  plate[2]->Rects().push_back(TRect{10, 10, 50, 30});
  plate[2]->CalcRects().push_back(TRect{12, 34, 70, 50});
  plate[4]->Rects().push_back(TRect{104, 4, 196, 56});
  plate[5]->Rects().push_back(TRect{110, 20, 150, 40});
  plate[6]->Rects().push_back(TRect{160, 20, 190, 40});
  TBitmap bitmap;
  bitmap.SetSize(200, 60);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, 200, 60});
  // Nothing before a painting pass.
  FDocument.ShowDebugBorders(canvas, true, true);
  FDocument.SetDocumentLoaded(true);
  FDocument.ShowDebugBorders(canvas, true, false);
  FDocument.ShowDebugBorders(canvas, false, true);
  EXPECT_EQ(canvas.Pen().Style(), psSolid);
  EXPECT_TRUE(ComparerAvecReference(bitmap, "bordures-debogage-html"));
}

}  // namespace
}  // namespace orv
