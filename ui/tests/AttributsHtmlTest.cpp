/*
 * Feeds attribute text to the tag parser and reads the result back from the node, through its
 * accessors or a probe for what they don't show. Nodes are created in the fixture's document,
 * which also supplies the font ratio, the class handler and the register of objects that some
 * attributes depend on. The cases fix where reading stops, what is kept from before that point,
 * and which bad values throw instead of being skipped.
 */
#include "ui/html/AttributsHtml.h"

#include <gtest/gtest.h>

#include "foundation/object/ClassInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/tests/SondeNoeudHtml.h"

namespace orv {
namespace {

using LectureAttributsHtml = NoeudsHtmlEssai;

TEST_F(LectureAttributsHtml, ReadingEndsWhereTheTagCannotBeRead) {
  // Each row lists what must have been applied by the time reading ends. The explicit length in
  // the row with "\0" carries the text past its embedded NUL, where a plain literal would stop;
  // neither attribute is expected from it.
  const struct {
    StringView Texte;
    StringView Id;
    StringView Classe;
  } cas[] = {
      {u" id=\"a\" class=\"k\"", u"a", u"k"},
      {u" ID=\"Up\"  CLASS=\"k\">", u"Up", u"k"},
      {u" border=1 id=\"a\"", u"", u""},                    // no quote after "=": the tag's attributes end
      {u" id=\"a\" title=\"x>y\" class=\"k\"", u"a", u""},  // a value with ">" is not applied, nor what follows
      {std::u16string_view(u" id=\"a\0b\" class=\"k\"", 20), u"", u""},
      {u" id=\"a", u"", u""},                            // no closing quote
      {u" foo=\"1\" id=\"b\" class=\"k\"", u"b", u"k"},  // an unknown attribute is skipped with its value
      {u" id=\"\" class=\"k\"", u"", u"k"},              // an empty value is ignored
      {u" id=\"  a b\"", u"a b", u""},
      {u" id class=\"k\"", u"", u"k"},         // a name without value that is no flag
      {u" id=\"a\"> class=\"k\"", u"a", u""},  // the tag ends at ">"
  };
  for (const auto& c : cas) {
    // A new node for each row, so a value set by an earlier row can't pass for one read from this
    // text.
    THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
    ParseTagAttributes(span, c.Texte);
    EXPECT_EQ(span.Id(), c.Id) << UTF8Encode(c.Texte);
    EXPECT_EQ(span.NodeClass(), c.Classe) << UTF8Encode(c.Texte);
  }
}

TEST_F(LectureAttributsHtml, FlagsTakeNoValue) {
  // A flag counts when its name is followed by a blank, ">", "/>" or the end of the text, in any
  // case of letters.
  for (StringView texte : {u" hidden", u" hidden>", u" hidden/>", u" HIDDEN id=\"a\"", u" overrideftsize hidden"}) {
    THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
    ParseTagAttributes(span, texte);
    EXPECT_TRUE(span.Hidden()) << UTF8Encode(texte);
  }
  THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
  // The stray "/" costs only the flag it touches: reading goes on and the next flag is still set.
  ParseTagAttributes(span, u" hidden/ overrideftsize");
  EXPECT_FALSE(span.Hidden());  // "/" not followed by ">"
  EXPECT_TRUE(SondeNoeudHtml(span).OverrideFtSize());
}

// The input's states, in any order within one tag.
TEST_F(LectureAttributsHtml, TheStatesOfAnInputAreReadInAnyOrder) {
  // "checked" works bare or with a value, whereas "down" needs one, and both "1" and "down" turn
  // it on.
  const struct {
    StringView Texte;
    bool Coche;
    bool Enfonce;
  } cas[] = {
      {u" type=\"button\" checked down=\"1\"", true, true},
      {u" type=\"button\" down=\"1\" checked", true, true},
      {u" type=\"button\" checked=\"checked\" down=\"down\">", true, true},
      {u" type=\"button\" checked down", true, false},  // "down" is no flag: it takes a value
  };
  for (const auto& c : cas) {
    THtmlInLine& input = *FDocument.AddInlineChild(hiInput);
    ParseTagAttributes(input, c.Texte);
    EXPECT_EQ(input.Checked(), c.Coche) << UTF8Encode(c.Texte);
    EXPECT_EQ(input.Down(), c.Enfonce) << UTF8Encode(c.Texte);
  }
}

TEST_F(LectureAttributsHtml, AttributesOfTheBaseNode) {
  THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
  String classeVue;
  THtmlContent* noeudVu = nullptr;
  // The handler keeps references to the two locals above and stays set for the rest of the test,
  // so they must outlive any later parse that meets a class.
  FDocument.SetOnDecodeClass([&](StringView AClasse, THtmlContent& ANoeud) {
    classeVue = AClasse;
    noeudVu = &ANoeud;
  });
  ParseTagAttributes(span,
                     u" title=\"a &amp; b\" class=\"Cadre\" onclick=\"ouvrir(1)\" onmouseover=\"a\" "
                     u"onmouseout=\"b\" tag=\"-9007199254740993\"");
  EXPECT_EQ(span.Title(), u"a & b");
  EXPECT_EQ(classeVue, u"Cadre");
  EXPECT_EQ(noeudVu, &span);
  EXPECT_EQ(span.OnClick(), u"ouvrir(1)");
  EXPECT_EQ(span.OnMouseOver(), u"a");
  EXPECT_EQ(span.OnMouseOut(), u"b");
  // This number is one beyond 2^53 in size, which a double can't hold: a reading that went through
  // floating point would end in 2 instead of 3.
  EXPECT_EQ(span.NodeTag(), -9007199254740993);

  // The sign of the width is dropped and the ratio applied: 3 times 1.5 is 4.5, expected as 4 on
  // all four sides, with a solid line in the default border colour.
  FDocument.SetCanvasFontRatio(1.5);
  THtmlInLine& encadre = *FDocument.AddInlineChild(hiSpan);
  ParseTagAttributes(encadre, u" border=\"-3\"");
  SondeNoeudHtml sonde(encadre);
  EXPECT_EQ(sonde.BorderPixels().Elements, (std::array<int32_t, 4>{4, 4, 4, 4}));
  EXPECT_EQ(sonde.BorderStyles()[bBottom], psSolid);
  EXPECT_EQ(sonde.BorderColors()[bLeft], GetCouleurBordure());
  THtmlInLine& sansCadre = *FDocument.AddInlineChild(hiSpan);
  ParseTagAttributes(sansCadre, u" border=\"0\"");
  EXPECT_FALSE(sansCadre.HasBorders());

  THtmlInLine& mauvais = *FDocument.AddInlineChild(hiSpan);
  // A number that can't be read throws, unlike an unknown attribute, which is passed over.
  EXPECT_THROW(ParseTagAttributes(mauvais, u" tag=\"12a\""), EConvertError);
}

TEST_F(LectureAttributsHtml, ObjectsAreFoundByTheirRegisteredKeyOnly) {
  TObject objet;
  TObject autre;
  const uint64_t cle = FDocument.EnregistrerObjetNoeud(objet);
  // Registering the same object twice gives back the same key, so keys already written into a text
  // stay valid.
  EXPECT_EQ(FDocument.EnregistrerObjetNoeud(objet), cle);
  EXPECT_NE(FDocument.EnregistrerObjetNoeud(autre), cle);
  THtmlInLine& connu = *FDocument.AddInlineChild(hiSpan);
  ParseTagAttributes(connu, u" tobject=\"" + IntToHex(cle, 8) + u"\"");
  EXPECT_EQ(connu.NodeData(), &objet);

  // An address is never read: an unregistered key finds nothing.
  THtmlInLine& inconnu = *FDocument.AddInlineChild(hiSpan);
  // Filled beforehand so that the null below proves a failed lookup clears the old data rather
  // than leaving it.
  inconnu.SetNodeData(&autre);
  ParseTagAttributes(inconnu, u" tobject=\"41414141\"");
  EXPECT_EQ(inconnu.NodeData(), nullptr);
  THtmlInLine& adresse = *FDocument.AddInlineChild(hiSpan);
  // The object is registered, yet its address is not its key, so even the true address finds
  // nothing.
  ParseTagAttributes(adresse, u" tobject=\"" + IntToHex(reinterpret_cast<uintptr_t>(&objet), 16) + u"\"");
  EXPECT_EQ(adresse.NodeData(), nullptr);

  THtmlInLine& illisible = *FDocument.AddInlineChild(hiSpan);
  // Text that is not hexadecimal throws, whereas a well-formed but unknown key gives null.
  EXPECT_THROW(ParseTagAttributes(illisible, u" tobject=\"zz\""), EConvertError);
}

TEST_F(LectureAttributsHtml, StyleDeclarations) {
  // Declarations take effect one by one as they are read: with "width: 10px; color: r>d" the width
  // is already set when ">" ends the reading, and only the colour is lost. An unclosed quote acts
  // the same way on the last declaration.
  const struct {
    StringView Texte;
    TColor Police;
    int32_t Largeur;
  } cas[] = {
      {u" style=\"color: red; width: 10px\"", RGB(255, 0, 0), 10},
      {u" style=\"  COLOR :#00FF00;width:10px;\"", RGB(0, 255, 0), 10},
      {u" style=\"color: red ;\"", clWindowText, 0},   // the blank before ";" stays in the value
      {u" style=\"width: 10px; color\"", clNone, 10},  // a last piece without ":" names nothing
      {u" style=\"width: 10px; color: r>d\" id=\"a\"", clNone, 10},
      {u" style=\"width: 10px; color: red", clNone, 10},
      {u" style=\"fond: red; width: 10px\"", clNone, 10},  // an unknown property is skipped
  };
  for (const auto& c : cas) {
    THtmlInLine& span = *FDocument.AddInlineChild(hiSpan);
    ParseTagAttributes(span, c.Texte);
    // clNone means that no colour was applied; clWindowText is what the unknown name "red " with
    // its trailing blank turns into.
    EXPECT_EQ(SondeNoeudHtml(span).Colors()[fcsFont], c.Police) << UTF8Encode(c.Texte);
    EXPECT_EQ(span.Width(), c.Largeur) << UTF8Encode(c.Texte);
    // The only row with an id places it after the ">" that ends the reading, so no row may set
    // one.
    EXPECT_EQ(span.Id(), u"") << UTF8Encode(c.Texte);
  }
}

}  // namespace
}  // namespace orv
