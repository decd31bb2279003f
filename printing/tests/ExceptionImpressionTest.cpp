/*
 * Checks how TExceptionImpression::Traiter turns print failures into messages and how
 * TFontSauvegarde gives a font back when drawing throws. A table lists each failure with the
 * expected answer and message; the test throws it, passes what it caught to Traiter and compares.
 * Messages go to a recorder whose list grows from case to case, so each case counts from the size
 * it found.
 */
#include "printing/dessin/ExceptionImpression.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "platform/vcl/Graphics.h"

namespace orv {
namespace {

class ExceptionImpressionEssai : public testing::Test {
protected:
  ExceptionImpressionEssai() {
    // FMessages is declared further down but is already built when this body runs; the destructor
    // withdraws the stack before the recorder is released.
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
  }
  ~ExceptionImpressionEssai() override { RetirerPileGestionMessageSimple(); }

  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
};

TEST_F(ExceptionImpressionEssai, EachPrintFailureIsShownAsItsKindAsks) {
  struct Cas {
    const char* Nom;
    std::function<void()> Lever;
    // Handled and shown are separate: an interruption gives true yet shows nothing.
    bool Traitee;
    const char* Texte;  // nullptr: nothing shown
    const char* Titre;
  };
  const Cas cas[] = {
      {"interruption", [] { throw EExceptionImpressionInterruption(u"Interruption impression utilisateur"); }, true,
       nullptr, ""},
      {"no data", [] { throw EExceptionImpressionAucuneDonnee(); }, true, "Aucune donnée à imprimer !", ""},
      {"no room, no message", [] { throw EExceptionImpressionImpossibleEspace(u""); }, true,
       "Espace trop restreint sur la page.", "Impression impossible !"},
      {"no room", [] { throw EExceptionImpressionImpossibleEspace(u"Le titre ne tient pas."); }, true,
       "Espace trop restreint sur la page.\r\nLe titre ne tient pas.", "Impression impossible !"},
      {"block error", [] { throw EExceptionImpressionErreur(u"Bloc illisible"); }, true, nullptr, ""},
      {"announced", [] { throw EExceptionImpressionAnnoncee(u"Le modèle est introuvable."); }, true,
       "Le modèle est introuvable.", ""},
      {"plain", [] { throw EExceptionImpression(u"Bloc verrouillé demandé pour impression"); }, false, nullptr, ""},
      {"silent stop", [] { throw EAbortImpressionSource(u""); }, false, nullptr, ""},
      {"other", [] { throw std::runtime_error("autre"); }, false, nullptr, ""},
  };
  for (const Cas& un : cas) {
    const size_t avant = FMessages->Appels().size();
    try {
      // Every case throws. Catching by reference to std::exception keeps the real type, which
      // Traiter needs to tell the kinds apart.
      un.Lever();
    } catch (const std::exception& e) {
      EXPECT_EQ(TExceptionImpression::Traiter(e), un.Traitee) << un.Nom;
    }
    if (!un.Texte) {
      EXPECT_EQ(FMessages->Appels().size(), avant) << un.Nom;
      continue;
    }
    // Exactly one new message; the assertion also stops the test before back() could read an empty
    // list.
    ASSERT_EQ(FMessages->Appels().size(), avant + 1) << un.Nom;
    const test::TypeAppelMessageSimple& appel = FMessages->Appels().back();
    EXPECT_EQ(UTF8Encode(appel.Texte), un.Texte) << un.Nom;
    EXPECT_EQ(UTF8Encode(appel.Titre), un.Titre) << un.Nom;
    EXPECT_EQ(appel.Genre, GM_Erreur) << un.Nom;
  }
}

TEST(FontSauvegarde, TheFontComesBackWholeAlsoWhenDrawingRaised) {
  TFont police;
  police.SetPixelsPerInch(600);
  police.SetName(u"DejaVu Sans");
  police.SetSize(10);
  police.SetStyle({fsItalic});
  try {
    // Declared inside the try block, so unwinding destroys it, and restores the font, before the
    // checks below.
    TFontSauvegarde sauvegarde(&police);
    police.SetName(u"Arial");
    police.SetSize(24);
    police.SetStyle({fsBold, fsUnderline});
    throw EExceptionImpression(u"dessin");
  } catch (const EExceptionImpression&) {
  }
  EXPECT_EQ(police.Name(), u"DejaVu Sans");
  EXPECT_EQ(police.Size(), 10);
  // 10 points at 600 dpi are 10 * 600 / 72 = 83.3, rounded to 83; a negative height measures the
  // characters rather than the cell.
  EXPECT_EQ(police.Height(), -83);
  EXPECT_EQ(police.Style(), TFontStyles{fsItalic});
  // Without a font, both the construction and the destruction at the end of the test must cope
  // with null.
  TFontSauvegarde sansPolice(nullptr);
}

}  // namespace
}  // namespace orv
