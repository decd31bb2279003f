/*
 * Checks THtmlInLine, the inline node of an HTML document, by adding nodes to the fixture's
 * FDocument, giving them attributes or styles as the parser would, and reading back the result.
 * Pictures, links, form inputs, clear text, backgrounds, pictograms and layout are covered in
 * turn. SondeNoeudHtml opens the values a node does not publish. The document is more than a
 * container: it shares decoded pictures and their byte budget, the draw options, the canvas and
 * the enabled state, so changing one of these affects the nodes used afterwards in the same test.
 */
#include "ui/html/InLineHtml.h"

#include <gtest/gtest.h>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/text/Base64Ansi.h"
#include "platform/rtl/Compression.h"
#include "platform/rtl/ImagePng.h"
#include "platform/rtl/LimitesImages.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/WicImage.h"
#include "tests/support/PicAllocation.h"
#include "ui/drawing/BalisesImages.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/AttributsHtml.h"
#include "ui/html/BalisesPikt.h"
#include "ui/html/FragmentsHtml.h"
#include "ui/tests/SondeNoeudHtml.h"

namespace orv {
namespace {

using InLineHtml = NoeudsHtmlEssai;

// Reads two digits per byte; the bound i + 1 leaves out a last digit without a partner, so five
// digits give two bytes. A pair that does not start with a hexadecimal digit makes std::stoi
// throw.
TBytes OctetsHex(std::string_view AHex) {
  TBytes octets;
  for (size_t i = 0; i + 1 < AHex.size(); i += 2)
    octets.push_back(static_cast<uint8_t>(std::stoi(std::string(AHex.substr(i, 2)), nullptr, 16)));
  return octets;
}

// Tiny pictures of each format (GIF and TIFF written once by giflib's and libtiff's writers, the
// JPEG 8 x 8 at quality 90), as the console's own writers would embed them.
const TBytes& GifMinuscule() {
  static const TBytes octets =
      OctetsHex("47494638396102000200910000ff000000ff000000ffffffff21f90401000001002c0000000002000200400203443405003b");
  return octets;
}
const TBytes& TiffMinuscule() {
  static const TBytes octets = OctetsHex(
      "49492a001a0000000a141e28323c46505aff000000ff000000ff0a0000010300010000000300000001010300010000000200"
      "0000020103000300000098000000030103000100000001000000060103000100000002000000110104000100000008000000"
      "1501030001000000030000001601030001000000020000001701040001000000120000001c01030001000000010000000000"
      "0000080008000800");
  return octets;
}
const TBytes& JpegMinuscule() {
  static const TBytes octets = OctetsHex(
      "ffd8ffdb0043000302020302020303030304030304050805050404050a070706080c0a0c0c0b0a0b0b0d0e12100d0e110e0b"
      "0b1016101113141515150c0f171816141812141514ffdb00430103040405040509050509140d0b0d14141414141414141414"
      "14141414141414141414141414141414141414141414141414141414141414141414141414141414ffc00011080008000803"
      "012200021101031101ffc4001500010100000000000000000000000000000005ffc400181001000301000000000000000000"
      "00000000054381c1ffc40014010100000000000000000000000000000007ffc4001d11000102070000000000000000000000"
      "00000102030407323682b3ffda000c03010002110311003f00892d56f000ec2b103da8793cde9cd87fffd9");
  return octets;
}
// Writes a plain grey picture with the program's own encoder, three bytes a pixel. The product is
// computed in 32 bits before the cast, which suits the sizes used here: 2048 x 2048 needs
// 12,582,912 bytes.
TBytes Png(int32_t ALargeur, int32_t AHauteur) {
  TPixelsPng pixels;
  pixels.Largeur = ALargeur;
  pixels.Hauteur = AHauteur;
  pixels.TypeCouleur = 2;  // RGB
  pixels.Couleurs.assign(static_cast<size_t>(3 * ALargeur * AHauteur), 0x80);
  TBytesStream flux;
  EcrirePng(flux, pixels);
  return flux.Bytes();
}
TBytes Bmp(int32_t ALargeur, int32_t AHauteur) {
  TPixelsBmp pixels{.Largeur = ALargeur, .Hauteur = AHauteur, .BitsParPixel = 24, .Octets = {}};
  // The row size is asked of the structure because BMP rows are padded to four bytes: two pixels
  // of 24 bits take 6 bytes in a row of 8.
  pixels.Octets.assign(static_cast<size_t>(pixels.OctetsParLigne() * AHauteur), 0x40);
  TBytesStream flux;
  EcrireBmp(flux, pixels);
  return flux.Bytes();
}

// The prefix is chosen by its index in PrefixesDonneesImage, apart from the bytes, so that a test
// can announce one format and supply another. The base64 text is cut into lines of 76 characters,
// so longer pictures also go through the line-break handling.
String Donnees(size_t APrefixe, const TBytes& AOctets) {
  return String(PrefixesDonneesImage[APrefixe]) + EncoderBase64(AOctets, 76);
}

TEST_F(InLineHtml, EmbeddedPicturesComeOnlyFromDataOfAKnownFormat) {
  // A PNG announcing 100000 x 100000: its header alone, the rest never allocated.
  TBytes geante = Png(1, 1);
  // In a PNG the width is at byte 16 and the height at byte 20, both big-endian: 00 01 86 A0 is
  // 100000.
  for (size_t i : {16u, 20u}) {
    geante[i] = 0;
    geante[i + 1] = 0x01;
    geante[i + 2] = 0x86;
    geante[i + 3] = 0xA0;
  }
  // Its header's checksum made right again, so that the size is what refuses it.
  const uint32_t crc = Crc32(std::span(geante).subspan(12, 17));
  for (size_t i = 0; i < 4; ++i) geante[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  // Within what bitmaps read, beyond what pictures may be.
  const TBytes bmpGeante = Bmp(kCoteImageMax + 1, 1);
  // Bitmap tells which of the node's two pictures is expected, Bmp() or WicImg(). The prefix is
  // matched exactly, case included. It does not have to name the right format, as the PNG
  // announced as a GIF shows, but BMP data behind the png prefix is refused.
  const struct {
    const char* Cas;
    String Src;
    int32_t Largeur;  // 0: no picture
    int32_t Hauteur;
    bool Bitmap;
  } cas[] = {
      {"png 1 x 1", Donnees(0, Png(1, 1)), 1, 1, false},
      {"lines broken by CR LF", u"data:image/png;base64,\r\n" + EncoderBase64(Png(3, 2), 8), 3, 2, false},
      {"jpeg", Donnees(1, JpegMinuscule()), 8, 8, false},
      {"gif", Donnees(2, GifMinuscule()), 2, 2, false},
      {"tiff", Donnees(3, TiffMinuscule()), 3, 2, false},
      // The format is recognised from the bytes, whatever the prefix says.
      {"png said to be a gif", Donnees(2, Png(2, 2)), 2, 2, false},
      {"bmp", Donnees(4, Bmp(4, 3)), 4, 3, true},
      {"upper-case prefix", u"DATA:IMAGE/PNG;BASE64," + EncoderBase64(Png(1, 1)), 0, 0, false},
      {"file name", u"c:\\images\\logo.png", 0, 0, false},
      {"address", u"https://example.org/logo.png", 0, 0, false},
      {"x-wmf", Donnees(5, Png(1, 1)), 0, 0, false},
      {"x-emf", Donnees(6, Png(1, 1)), 0, 0, false},
      {"bad base64", u"data:image/png;base64,iVBO*w0KGgo", 0, 0, false},
      {"not a picture", Donnees(0, TBytes{'h', 'e', 'l', 'l', 'o'}), 0, 0, false},
      {"bmp data behind the png prefix", Donnees(0, Bmp(2, 2)), 0, 0, false},
      {"png announcing 100000 x 100000", Donnees(0, geante), 0, 0, false},
      {"bmp beyond the picture limits", Donnees(4, bmpGeante), 0, 0, false},
  };
  for (const auto& c : cas) {
    // A new node for each case, so that a picture decoded earlier cannot be taken for this one's.
    THtmlInLine& image = *FDocument.AddInlineChild(hiImg);
    Attribut(image, u"src", c.Src);
    // The two pictures are of different classes, so one branch is cast to their common base for
    // the conditional to have a type.
    const TGraphic* graphique = c.Bitmap ? static_cast<const TGraphic*>(image.Bmp()) : image.WicImg();
    if (c.Largeur == 0) {
      EXPECT_EQ(image.WicImg(), nullptr) << c.Cas;
      EXPECT_EQ(image.Bmp(), nullptr) << c.Cas;
      continue;
    }
    ASSERT_NE(graphique, nullptr) << c.Cas;
    EXPECT_EQ(graphique->Width(), c.Largeur) << c.Cas;
    EXPECT_EQ(graphique->Height(), c.Hauteur) << c.Cas;
    // Pictures read as bitmaps are marked transparent, the others are not.
    EXPECT_EQ(graphique->Transparent(), c.Bitmap) << c.Cas;
  }
  // Only images read "src"; a later bad one drops the picture an earlier one gave.
  THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
  Attribut(span, u"src", Donnees(0, Png(1, 1)));
  EXPECT_EQ(span.WicImg(), nullptr);
  THtmlInLine& image = *FDocument.AddInlineChild(hiImg);
  Attribut(image, u"src", Donnees(0, Png(1, 1)));
  // Asserted first, so that the null pointer read after the bad data proves a picture was dropped.
  ASSERT_NE(image.WicImg(), nullptr);
  Attribut(image, u"src", u"data:image/png;base64,!!");
  EXPECT_EQ(image.WicImg(), nullptr);
}

// The same data is decoded once a document (its nodes share the picture, a failure included);
// past the document's budget of decoded bytes a new picture is not decoded.
TEST_F(InLineHtml, EmbeddedPicturesAreDecodedOnceWithinTheDocumentsBudget) {
  THtmlInLine& premiere = *FDocument.AddInlineChild(hiImg);
  THtmlInLine& seconde = *FDocument.AddInlineChild(hiImg);
  Attribut(premiere, u"src", Donnees(2, GifMinuscule()));
  Attribut(seconde, u"src", Donnees(2, GifMinuscule()));
  ASSERT_NE(premiere.WicImg(), nullptr);
  // The same pointer, not merely an equal picture: the second node takes what the document already
  // decoded.
  EXPECT_EQ(seconde.WicImg(), premiere.WicImg());
  // The budget counts four bytes for each decoded pixel: 2 x 2 pixels make 16 bytes, counted once
  // although two nodes use them.
  EXPECT_EQ(FDocument.ImagesEmbarquees().Octets, 2 * 2 * 4);

  // The counter is set to the limit by hand, which spares the test from decoding pictures until
  // the budget is used up. Even the 4 bytes of a 1 x 1 picture no longer fit.
  FDocument.ImagesEmbarquees().Octets = THtmlDocument::kOctetsImagesDocument;
  THtmlInLine& autre = *FDocument.AddInlineChild(hiImg);
  Attribut(autre, u"src", Donnees(0, Png(1, 1)));
  EXPECT_EQ(autre.WicImg(), nullptr);
  Attribut(autre, u"src", Donnees(2, GifMinuscule()));
  EXPECT_EQ(autre.WicImg(), premiere.WicImg()) << "a picture already decoded costs nothing more";

  // With room left for 100 pixels, a larger picture is refused on its header, its pixels never
  // decoded; one of 100 pixels fits.
  FDocument.ImagesEmbarquees().Octets = THtmlDocument::kOctetsImagesDocument - 100 * 4;
  // Encoded before the allocation probe starts, so that the encoder's own memory is not measured.
  const String grande = Donnees(0, Png(2048, 2048));
  {
    // The probe measures the peak within this block. Decoded, the picture would take 2048 x 2048 x
    // 4 bytes, 16 MiB, so a peak under 4 MiB shows that its pixels were not unpacked. The check is
    // skipped where the probe is not available.
    const test::TPicAllocation pic;
    Attribut(autre, u"src", grande);
    EXPECT_EQ(autre.WicImg(), nullptr);
    if (test::TPicAllocation::Disponible()) EXPECT_LT(pic.Pic(), int64_t{4} << 20);
  }
  Attribut(autre, u"src", Donnees(0, Png(10, 10)));
  ASSERT_NE(autre.WicImg(), nullptr);
  // 10 x 10 pixels use exactly the 400 bytes left, so the limit itself may be reached. The refused
  // picture before it added nothing to the count.
  EXPECT_EQ(FDocument.ImagesEmbarquees().Octets, THtmlDocument::kOctetsImagesDocument);
}

TEST_F(InLineHtml, EmbeddedPictureTextIsBoundedBeforeDecoding) {
  // A picture followed by zeros (readers stop at the picture's end), its text exactly at the bound
  // and one group past it.
  TBytes png = Png(1, 1);
  // Rounded up to a multiple of three, so that the base64 text ends without '=' and more groups
  // can follow it: 70 bytes, for instance, become 72.
  png.resize((png.size() + 2) / 3 * 3, 0);
  String src = Donnees(0, png);
  const size_t prefixe = PrefixesDonneesImage[0].size();
  // The bound applies to the text behind the prefix, so the prefix is taken off before computing
  // how many characters to add. In base64 the letter A stands for zero bits, which gives the
  // trailing zeros.
  src.append(kLongueurMaxImageEmbarquee - (src.size() - prefixe), u'A');
  THtmlInLine& image = *FDocument.AddInlineChild(hiImg);
  Attribut(image, u"src", src);
  EXPECT_NE(image.WicImg(), nullptr);
  Attribut(image, u"src", src + u"AAAA");
  EXPECT_EQ(image.WicImg(), nullptr);
}

TEST_F(InLineHtml, ResourcePicturesComeFromTheImageCacheAndAreFlattenedForPrinting) {
  // The drawing resources are declared first, since the cache is asked for one of them by name.
  DeclarerRessourcesDessin();
  Ref<IGestionCacheImages> cache = Creer<TGestionCacheImages>(true);
  // Takes out any cache registered so far, so that the next node meets a real absence. A resource
  // picture then raises an exception, where bad embedded data merely leaves the node without a
  // picture.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  THtmlInLine& sansCache = *FDocument.AddInlineChild(hiImg);
  EXPECT_THROW(Attribut(sansCache, u"resourceid", u"CocheVerte"), EExtensionNonSupportee_GraveNePasIgnorer);
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionCacheImages::IID}, Ref<IInterface>(cache.get()));

  THtmlInLine& image = *FDocument.AddInlineChild(hiImg);
  Attribut(image, u"resourceid", u"CocheVerte");
  // On screen the node shows the picture that the cache gives for this name, and makes no bitmap.
  EXPECT_EQ(image.Png(), cache->GetImage(u"CocheVerte"));
  EXPECT_EQ(image.Bmp(), nullptr);

  // The print option is set before the attribute is read, because the choice between picture and
  // bitmap is made at that moment: the node made earlier still has its Png().
  FDocument.SetDrawOptions(TypeDrawOptions{doPrintMode});
  SondeNoeudHtml::CouleursAutoSeules(FDocument, false);
  THtmlInLine& imprimee = *FDocument.AddInlineChild(hiImg);
  Attribut(imprimee, u"resourceid", u"CocheVerte");
  EXPECT_EQ(imprimee.Png(), nullptr);
  // For printing, the picture is drawn onto a bitmap of the same size, and the node keeps no PNG.
  ASSERT_NE(imprimee.Bmp(), nullptr);
  EXPECT_EQ(imprimee.Bmp()->Width(), image.Png()->Width());
  EXPECT_EQ(imprimee.Bmp()->Height(), image.Png()->Height());
  EXPECT_EQ(imprimee.Bmp()->TransparentColor(), clWhite);  // the window's background
  // The dictionary outlives this test, so the cache is taken out again for the next ones.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
}

TEST_F(InLineHtml, AttributeTable) {
  THtmlInLine& pikt = *FDocument.AddInlineChild(hiPiktFont);
  SondeNoeudHtml sonde(pikt);
  Attribut(pikt, u"piktcode", u"");
  EXPECT_EQ(sonde.PiktCode(), 0);
  Attribut(pikt, u"piktcode", u"\uE001x");
  EXPECT_EQ(sonde.PiktCode(), 0xE001);
  // Names are matched whatever their case, and an unknown one leaves the earlier value: fsDelete
  // stays after nonsense, and fcRed stays after purple.
  Attribut(pikt, u"piktsup", u"FSDELETE");
  EXPECT_EQ(sonde.PiktSuperPos(), fsDelete);
  Attribut(pikt, u"piktsup", u"nonsense");
  EXPECT_EQ(sonde.PiktSuperPos(), fsDelete);
  Attribut(pikt, u"piktsupclr", u"fcred");
  Attribut(pikt, u"piktsupclr", u"purple");
  EXPECT_EQ(sonde.PiktSupClr(), fcRed);
  Attribut(pikt, u"ffpiktratio", u"rPetit");
  EXPECT_EQ(sonde.FullFrmPiktRatio(), rPetit);
  Attribut(pikt, u"piktdtrclr", u"nonsense");
  EXPECT_EQ(sonde.PiktDetourColor(), clNone);
  Attribut(pikt, u"piktdtrclr", u"#102030");
  // The digits are read as red, green, blue: #102030 gives 0x10, 0x20 and 0x30.
  EXPECT_EQ(sonde.PiktDetourColor(), RGB(0x10, 0x20, 0x30));

  THtmlInLine& saisie = *FDocument.AddInlineChild(hiInput);
  Attribut(saisie, u"type", u"checkbox");
  EXPECT_EQ(saisie.InputType(), iaCheckbox);
  // Becoming a checkbox aligns the input to the right. The same attribute on a span changes
  // nothing, as the haInherit below shows.
  EXPECT_EQ(SondeNoeudHtml(saisie).HAlign(), haRight);
  THtmlInLine& aGauche = *FDocument.AddInlineChild(hiInput);
  Style(aGauche, u"text-align", u"left");
  Attribut(aGauche, u"type", u"Radio");  // compared exactly: stays a text input
  EXPECT_EQ(aGauche.InputType(), iaText);
  EXPECT_EQ(SondeNoeudHtml(aGauche).HAlign(), haLeft);
  THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
  Attribut(span, u"type", u"checkbox");
  EXPECT_EQ(SondeNoeudHtml(span).HAlign(), haInherit);

  // The limit cuts what Value() returns, not what is stored: with 3, abcdef reads as abc, and when
  // maxlength goes to 0, meaning no limit, the whole text comes back.
  Attribut(saisie, u"maxlength", u"3");
  Attribut(saisie, u"value", u"abcdef");
  EXPECT_EQ(saisie.Value(), u"abc");
  Attribut(saisie, u"maxlength", u"0");
  EXPECT_EQ(saisie.Value(), u"abcdef");
  Attribut(saisie, u"checked", u"");
  Attribut(saisie, u"readonly", u"no");  // a flag whatever its value
  EXPECT_TRUE(saisie.Checked());
  EXPECT_TRUE(saisie.IsReadOnly());
  Attribut(saisie, u"rows", u"-4");
  Attribut(saisie, u"size", u"12");
  // The sign is dropped: -4 rows read as 4.
  EXPECT_EQ(saisie.Rows(), 4);
  EXPECT_EQ(saisie.InputSize(), 12);

  // The style attribute: on the tags that take it only.
  for (TypeHtmlInLine type : {hiSpan, hiA, hiHr, hiInput, hiSelect, hiPre, hiImg, hiPiktFont, hiB, hiText, hiSub}) {
    THtmlInLine& noeud = *FDocument.AddInlineChild(type);
    Style(noeud, u"width", u"40px");
    // The list mixes tags that take the style attribute with three that ignore it; for those the
    // width stays 0.
    const bool prend = type != hiB && type != hiText && type != hiSub;
    EXPECT_EQ(noeud.Width(), prend ? 40 : 0) << UTF8Encode(noeud.TypeToString());
  }
}

TEST_F(InLineHtml, LinksTakeTheirLookAndInnerTargetsTheDisabledColour) {
  // This switch changes where the colour of an inner link comes from: the program's own disabled
  // text colour when on, the system grey when off. It is read as the attribute is handled, hence a
  // new node after each change.
  SondeNoeudHtml::CouleursAutoSeules(FDocument, true);
  THtmlInLine& interne = *FDocument.AddInlineChild(hiA);
  Attribut(interne, u"href", u"#top");
  EXPECT_EQ(SondeNoeudHtml(interne).Colors()[fcsFont], GetCouleurTexte(false));
  EXPECT_TRUE(interne.FontStyles().Contient(fsUnderline));
  SondeNoeudHtml::CouleursAutoSeules(FDocument, false);
  THtmlInLine& interneFixe = *FDocument.AddInlineChild(hiA);
  Attribut(interneFixe, u"href", u"#top");
  EXPECT_EQ(SondeNoeudHtml(interneFixe).Colors()[fcsFont], clGrayText);

  THtmlInLine& externe = *FDocument.AddInlineChild(hiA);
  Attribut(externe, u"href", u"page?a=1&amp;b=&lt;2&gt;&quot;");
  // The entities &amp;, &lt; and &gt; are decoded in an address, while &quot; is left as written.
  EXPECT_EQ(externe.URL(), u"page?a=1&b=<2>&quot;");
  TFontStyles styles;
  TColor couleur = clNone;
  // The expected colour is asked of the function that defines the link looks, so the test follows
  // a change of palette.
  StyleLienSelonTypeUrl(utRollOver, styles, couleur);
  // The class comes after href and replaces the look that href gave: the colour becomes that of
  // the roll-over type and the underline goes.
  Attribut(externe, u"class", u"over");
  EXPECT_EQ(externe.UrlType(), utRollOver);
  EXPECT_EQ(SondeNoeudHtml(externe).Colors()[fcsFont], couleur);
  EXPECT_FALSE(externe.FontStyles().Contient(fsUnderline));

  THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
  Attribut(span, u"href", u"#top");
  // Only a link reads href; a span keeps neither the address nor the link colour.
  EXPECT_EQ(span.URL(), u"");
  EXPECT_EQ(SondeNoeudHtml(span).Colors()[fcsFont], clNone);
}

TEST_F(InLineHtml, StatesChangeOnlyInputsAndOnlyToADifferentValue) {
  THtmlInLine& saisie = *FDocument.AddInlineChild(hiInput);
  // A new input is already unchecked, so this call changes nothing and must not mark the node as
  // updated.
  saisie.SetChecked(false);
  EXPECT_FALSE(saisie.Updated());
  saisie.SetChecked(true);
  EXPECT_TRUE(saisie.Checked());
  EXPECT_TRUE(saisie.Updated());
  // The mark stays until it is cleared. It is cleared here so that the three calls below, each
  // repeating the current value, can be seen to leave it off.
  saisie.SetUpdated(false);
  saisie.SetValue(u"");
  saisie.SetDown(false);
  saisie.SetDisabled(false);
  EXPECT_FALSE(saisie.Updated());
  saisie.SetValue(u"x");
  EXPECT_EQ(saisie.Value(), u"x");
  EXPECT_TRUE(saisie.Updated());
  THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
  // A span takes these calls without error, but neither its state nor its mark changes.
  span.SetChecked(true);
  span.SetValue(u"x");
  EXPECT_FALSE(span.Checked());
  EXPECT_FALSE(span.Updated());
  // A disabled document disables its inputs.
  EXPECT_FALSE(saisie.Disabled());
  // The node's own flag is still false: Disabled() also takes the document's state into account,
  // so the change reaches inputs that already exist.
  FDocument.SetVCLEnabled(false);
  EXPECT_TRUE(saisie.Disabled());
}

TEST_F(InLineHtml, ClearTextByType) {
  THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
  THtmlInLine& premier = *span.AddInlineChild(hiText);
  THtmlInLine& b = *span.AddInlineChild(hiB);
  THtmlInLine& dansB = *b.AddInlineChild(hiText);
  // Stored directly, past SetClearText and its treatment of blanks, so the space at the end is
  // there for certain when the runs are joined.
  SondeNoeudHtml(premier).ClearTextStocke() = u"un ";
  dansB.SetClearText(u"deux\t \r\n  trois");
  // On a text run, a series of tabs, line breaks and spaces becomes one space.
  EXPECT_EQ(dansB.ClearText(), u"deux trois");
  // A span joins the text of its descendants in order, nested tags included. The bold tag answers
  // empty for itself even though it holds a run.
  EXPECT_EQ(span.ClearText(), u"un deux trois");
  EXPECT_EQ(b.ClearText(), u"");
  span.SetClearText(u"tout");
  // Setting the text of a span writes it into its first text run.
  EXPECT_EQ(premier.ClearText(), u"tout");

  THtmlInLine& saisie = *FDocument.AddInlineChild(hiInput);
  saisie.SetClearText(u"a\tb\r\nc");
  // A one-line input drops tabs and line breaks without putting a space in their place: a, b and c
  // end up side by side.
  EXPECT_EQ(saisie.Value(), u"abc");
  Attribut(saisie, u"type", u"checkbox");
  saisie.SetClearText(u"z");
  // A checkbox ignores SetClearText, so its value is still the earlier one.
  EXPECT_EQ(saisie.Value(), u"abc");

  // A text area's three runs become one; the flat list stays in step (checked at the end).
  THtmlInLine& zone = *FDocument.AddInlineChild(hiTextArea);
  for (StringView texte : {u"l1\r", u"l2\r", u"l3"})
    SondeNoeudHtml(*zone.AddInlineChild(hiText)).ClearTextStocke() = texte;
  // Each run ends with a bare CR, and the joined text has CR LF between the lines.
  EXPECT_EQ(zone.ClearText(), u"l1\r\nl2\r\nl3");
  // The area keeps the line break, unlike the one-line input, and drops the tab.
  zone.SetClearText(u"nouveau\r\n\ttexte");
  ASSERT_EQ(zone.ChildNodes().size(), 1u);
  EXPECT_EQ(zone.ClearText(), u"nouveau\r\ntexte");
  // The document also keeps its nodes in one flat list. Replacing three runs by one must remove
  // the old ones there too; an empty answer means that the tree and the list agree.
  EXPECT_EQ(FDocument.VerifierListePlate(), u"");
  // Once the tab and the line break are gone nothing is left, so the area keeps no run at all, not
  // an empty one.
  zone.SetClearText(u"\t\n");
  EXPECT_TRUE(zone.ChildNodes().empty());
  // A text area takes text runs only, and refuses the others without error.
  EXPECT_EQ(zone.AddInlineChild(hiB), nullptr);
  EXPECT_NE(zone.AddInlineChild(hiText), nullptr);
}

TEST_F(InLineHtml, BackgroundsComeFromInlineAncestorsUpToTheFirstBlock) {
  THtmlInLine& fond = *FDocument.AddInlineChild(hiSpan);
  Style(fond, u"background-color", u"#FFFF00");
  THtmlInLine& sans = *fond.AddInlineChild(hiSpan);
  THtmlInLine& texte = *sans.AddInlineChild(hiText);
  THtmlBlock& cellule = Bloc(FDocument, hbTd);
  Style(cellule, u"background-color", u"#00FFFF");
  THtmlInLine& dansBloc = *cellule.AddInlineChild(hiText);
  THtmlInLine& piktDansBloc = *cellule.AddInlineChild(hiPiktFont);
  // Inheritance is a separate step, run here over the whole flat list before any colour is read.
  for (THtmlContent* noeud : FDocument.FlatChildNodes()) noeud->InheritStyles();
  // The yellow comes from two levels up, through a span that has no background of its own.
  EXPECT_EQ(texte.ColorBack(), RGB(255, 255, 0));
  // The search stops at the cell, so text inside it has no colour of its own to paint. A pictogram
  // in the same place does take the cell's colour.
  EXPECT_EQ(dansBloc.ColorBack(), clNone);
  EXPECT_EQ(piktDansBloc.ColorBack(), RGB(0, 255, 255));
}

TEST_F(InLineHtml, PictogramDescriptor) {
  THtmlInLine& pikt = *FDocument.AddInlineChild(hiPiktFont);
  Attribut(pikt, u"piktcode", u"\uE010");
  Attribut(pikt, u"piktsup", u"fsLock");
  Attribut(pikt, u"piktsupclr", u"fcGreen");
  Attribut(pikt, u"ffpiktcode", u"\uE020");
  Attribut(pikt, u"ffpiktclr", u"fcOrange");
  // A flag: its presence counts, and the empty value still asks for the white disc underneath.
  Attribut(pikt, u"piktblcds", u"");
  Style(pikt, u"vertical-align", u"bottom");
  Style(pikt, u"background-color", u"#010203");
  const TypeInfoChar info = pikt.GetInfoChar(false);
  EXPECT_EQ(info.CodeChar(), 0xE010);
  EXPECT_EQ(info.InfoSuperposition.Superposition, fsLock);
  EXPECT_EQ(info.InfoSuperposition.SuperposClr, fcGreen);
  // The vertical-align style of the tag places the superposed sign.
  EXPECT_EQ(info.InfoSuperposition.SuperposVAlign, taAlignBottom);
  ASSERT_EQ(info.FullFrameSuperpositionInfo.size(), 1u);
  EXPECT_EQ(info.FullFrameSuperpositionInfo[0].FullFrameCharsString(), u"\uE020");
  EXPECT_EQ(info.FullFrameSuperpositionInfo[0].PiktFontColor, fcOrange);
  EXPECT_FALSE(info.FullFrameSuperpositionInfo[0].Detoure);
  EXPECT_TRUE(info.AvecRondBlancDessous);
  EXPECT_EQ(info.BkgColor, RGB(1, 2, 3));
  // The same node asked for its selected look: the sign goes back to the base colour and the
  // background is left out, so that neither clashes with the selection.
  const TypeInfoChar selection = pikt.GetInfoChar(true);
  EXPECT_EQ(selection.InfoSuperposition.SuperposClr, fcBaseColor);
  EXPECT_EQ(selection.BkgColor, clNone);
  // Without a sign, the superposed text.
  THtmlInLine& texte = *FDocument.AddInlineChild(hiPiktFont);
  Attribut(texte, u"piktsuptxt", u"12");
  const TypeInfoChar infoTexte = texte.GetInfoChar(false);
  EXPECT_EQ(infoTexte.InfoSuperposition.SuperposText, u"12");
  // Without a vertical-align style, the superposed text is placed at the top.
  EXPECT_EQ(infoTexte.InfoSuperposition.SuperposVAlign, taAlignTop);
  EXPECT_TRUE(infoTexte.FullFrameSuperpositionInfo.empty());
}

// What the console writes for a pictogram, read back by the node, gives the same pictogram.
TEST_F(InLineHtml, PictogramTagsReadBackAsWritten) {
  // Automatic colours are switched off so that the explicit ones given below come back unchanged.
  SondeNoeudHtml::CouleursAutoSeules(FDocument, false);
  TypeInfoChar signe = TypeInfoChar::CreateFull(0xE030, fsExclamation, taVerticalCenter, fcOrange, efsNormal);
  signe.FontColor = RGB(10, 120, 30);
  signe.BkgColor = RGB(250, 240, 200);
  signe.DetourageForce = true;
  signe.DetourageColor = RGB(1, 2, 3);
  auto cadre = TypeFullFrameSuperpositionInfoChar::CreateFFBasic(0xE040, rPetit, fcBlue);
  cadre.Detoure = false;
  signe.FullFrameSuperpositionInfo = {cadre};
  // The quotes in the text would end the attribute if written as they are, so this case also
  // checks that they are escaped and restored.
  TypeInfoChar texte = TypeInfoChar::CreateFullSupText(0xE050, u"a \"b\"", taAlignBottom, fcRed, efsNormal);
  texte.FontColor = RGB(40, 50, 60);
  texte.AvecRondBlancDessous = true;
  // Between them, the two samples cover a sign with a full-frame picture and forced outline, and a
  // text with the white disc.
  for (const TypeInfoChar& info : {signe, texte}) {
    THtmlInLine& pikt = *FDocument.AddInlineChild(hiPiktFont);
    ParseTagAttributes(pikt, ConstruireAttributsPikt(info, u"titre", 0, u""));
    const TypeInfoChar lu = pikt.GetInfoChar(false);
    EXPECT_TRUE(lu == info) << UTF8Encode(ConstruireAttributsPikt(info, u"titre", 0, u""));
    // A background of 0 stands for none when written, and the node reads it back as clNone. The
    // fields are also checked one by one, so that the test does not depend on what the comparison
    // operator covers.
    EXPECT_EQ(lu.BkgColor, info.BkgColor == 0 ? clNone : info.BkgColor);
    EXPECT_EQ(lu.DetourageForce, info.DetourageForce);
    EXPECT_EQ(lu.AvecRondBlancDessous, info.AvecRondBlancDessous);
    // Asserted, because the lines below index the first element.
    ASSERT_EQ(lu.FullFrameSuperpositionInfo.size(), info.FullFrameSuperpositionInfo.size());
    if (!lu.FullFrameSuperpositionInfo.empty()) {
      EXPECT_EQ(lu.FullFrameSuperpositionInfo[0].Ratio, rPetit);
      EXPECT_EQ(lu.FullFrameSuperpositionInfo[0].PiktFontColor, fcBlue);
      EXPECT_FALSE(lu.FullFrameSuperpositionInfo[0].Detoure);
    }
  }
}

TEST_F(InLineHtml, LayoutAnswers) {
  // Routines by type.
  const std::pair<TypeHtmlInLine, TDrawHiNodeFunc> routines[] = {{hiText, TDrawHiNodeFunc::Text},
                                                                 {hiBr, TDrawHiNodeFunc::Break},
                                                                 {hiHr, TDrawHiNodeFunc::Rule},
                                                                 {hiInput, TDrawHiNodeFunc::Input},
                                                                 {hiSelect, TDrawHiNodeFunc::Select},
                                                                 {hiTextArea, TDrawHiNodeFunc::TextArea},
                                                                 {hiImg, TDrawHiNodeFunc::Image},
                                                                 {hiPiktFont, TDrawHiNodeFunc::Pictogram},
                                                                 {hiSpan, TDrawHiNodeFunc::InlineContainer},
                                                                 {hiOption, TDrawHiNodeFunc::InlineContainer}};
  // A new node for each type: the routine follows from the type alone, with no attribute set.
  for (const auto& [type, routine] : routines)
    EXPECT_EQ(FDocument.AddInlineChild(type)->DrawFunc(), routine) << UTF8Encode(MotsHtmlInLine[type]);

  // Borders: only the listed types, at most the line spacing, and 2 pixels of room after.
  FDocument.SetLineSpacingPx(3);
  THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
  Style(span, u"border", u"5px solid red");
  // The border asked for is 5 pixels, but the line spacing of 3 set above caps it.
  EXPECT_EQ(span.GetMaxBorderWidth(), 3);
  THtmlInLine& gras = *FDocument.AddInlineChild(hiB);
  // The width is forced in directly, to show that a bold tag has no borders because of its type
  // and not because its width is zero.
  SondeNoeudHtml(gras).BorderPixels()[bTop] = 2;
  EXPECT_FALSE(gras.HasBorders());
  TCanvasEnregistreur canvas;
  FDocument.SetCanvas(&canvas);
  // The rectangle is set by hand because no text has been laid out in this span.
  SondeNoeudHtml(span).DrawBorderRect() = TRect{0, 0, 20, 10};
  TPoint plume{30, 5};
  int32_t maxX = 0;
  // When only measuring, nothing is drawn but the pen still moves, from 30 to 32. Both modes must
  // advance alike, or the measured width would differ from the drawn one.
  FDocument.SetDrawOptions(TypeDrawOptions{doCalcSize});
  EXPECT_TRUE(span.DrawNodeBorders(plume, maxX));
  EXPECT_TRUE(canvas.Enregistrements().empty());
  EXPECT_EQ(plume, (TPoint{32, 5}));
  EXPECT_EQ(maxX, 32);
  FDocument.SetDrawOptions(TypeDrawOptions{});
  EXPECT_TRUE(span.DrawNodeBorders(plume, maxX));
  EXPECT_FALSE(canvas.Enregistrements().empty());
  // The second call starts from the pen left at 32, hence 34.
  EXPECT_EQ(maxX, 34);
  // False means no border: pen and maximum are left as they were.
  EXPECT_FALSE(gras.DrawNodeBorders(plume, maxX));
  EXPECT_EQ(plume.X, 34);

  // A text area is sized by "M" in the canvas font.
  const int32_t m = canvas.TextWidth(u"M");
  const int32_t hm = canvas.TextHeight(u"M");
  // With a zero width the products below would compare nothing.
  ASSERT_GT(m, 0);
  THtmlInLine& zone = *FDocument.AddInlineChild(hiTextArea);
  // Without attributes the area is 25 M wide and 2 high. With 3 rows the height becomes 5, two
  // more than the rows.
  EXPECT_EQ(zone.GetBoxSize(TRect{0, 0, 1000, 500}, true), (TSize{25 * m, 2 * hm}));
  Attribut(zone, u"cols", u"10");
  Attribut(zone, u"rows", u"3");
  EXPECT_EQ(zone.GetBoxSize(TRect{0, 0, 1000, 500}, true), (TSize{10 * m, 5 * hm}));
  // The width is limited to the space offered: 5 pixels here, whatever the columns ask for.
  EXPECT_EQ(zone.GetBoxSize(TRect{0, 0, 5, 500}, true).cx, 5);
  // Zero columns hand the choice to the node's own width.
  Attribut(zone, u"cols", u"0");
  zone.SetWidth(70);  // a text area ignores its style attribute
  EXPECT_EQ(zone.GetBoxSize(TRect{0, 0, 1000, 500}, true).cx, 70);
  // The area returns 14 alone, while a span adds the second argument: 14 + 6 = 20.
  EXPECT_EQ(zone.GetLineHeight(14, 6), 14);
  EXPECT_EQ(span.GetLineHeight(14, 6), 20);
}

TEST_F(InLineHtml, DebuggingTexts) {
  THtmlInLine& saisie = *FDocument.AddInlineChild(hiInput);
  Attribut(saisie, u"type", u"radio");
  Attribut(saisie, u"name", u"choix");
  Attribut(saisie, u"value", u"2");
  Attribut(saisie, u"disabled", u"");
  const String infos = saisie.InfosToString();
  // Only the end of the line is compared, so the part before the name may change freely. Flags are
  // printed as 0 or 1.
  EXPECT_TRUE(infos.ends_with(u", name=choix, value=2, checked=0, disabled=1")) << UTF8Encode(infos);
  THtmlInLine& texte = *FDocument.AddInlineChild(hiInput);
  // A plain text input cannot be checked, so the word is left out altogether.
  EXPECT_EQ(texte.InfosToString().find(u"checked"), String::npos);

  THtmlInLine& lien = *FDocument.AddInlineChild(hiA);
  Attribut(lien, u"href", u"cible");
  THtmlInLine& run = *lien.AddInlineChild(hiText);
  run.SetClearText(u"mot");
  // A run inside a link shows the link's target after the @ sign, then its own text; the target is
  // found through the parent node.
  EXPECT_TRUE(run.DebugLine(false).ends_with(u"  => @cible mot")) << UTF8Encode(run.DebugLine(false));
}

}  // namespace
}  // namespace orv
