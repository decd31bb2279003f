/*
 * Checks the message handler that writes its messages as text and answers by itself. The fixture
 * gives it a memory stream, and the tests compare the exact bytes written and the answer returned
 * for each kind of message. The conversion of HTML to text is also tested alone, and a last case
 * covers the handler created without a stream.
 */
#include "foundation/affichage/GestionMessageSimpleTexte.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Stream.h"

namespace orv {
namespace {

std::string ContenuFlux(TMemoryStream& AFlux) {
  // Built from the size because the buffer is not closed by a null character.
  return std::string(reinterpret_cast<const char*>(AFlux.Memory()), static_cast<size_t>(AFlux.Size()));
}

class GestionMessageTexte : public testing::Test {
protected:
  // Declared before the handler, which receives its address, so the stream is destroyed after it.
  TMemoryStream FSortie;
  Ref<TGestionMessageSimpleTexte> FGestion = Creer<TGestionMessageSimpleTexte>(&FSortie);
};

TEST_F(GestionMessageTexte, QuestionIsWrittenAndAnsweredNo) {
  EXPECT_EQ(FGestion->Afficher(true, u"Supprimer ?", u"Serveur", GM_Confirmation, BM_Oui | BM_Non, nullptr, false, true,
                               0, false),
            mrNo);
  EXPECT_EQ(ContenuFlux(FSortie), "Serveur : Supprimer ?\n");
}

TEST_F(GestionMessageTexte, HtmlTextBecomesLines) {
  // Without a title the " : " separator is left out too.
  EXPECT_EQ(FGestion->Afficher(true, u"a<br />b &amp; c", u"", GM_Information, BM_OK, nullptr, false, true, 0, true),
            mrOk);
  EXPECT_EQ(ContenuFlux(FSortie), "a\nb & c\n");
}

TEST_F(GestionMessageTexte, CountdownIsWrittenAndLeftAlone) {
  // The CR LF pair is written as a single line feed. The same kind and buttons give mrNo through
  // Afficher but mrNone here.
  EXPECT_EQ(FGestion->AfficherAvecDelai(u"Réessayer ?\r\nDans 10 s", u"Contrôleur", 10000, GM_Confirmation,
                                        BM_Oui | BM_Non, true, 0, false),
            mrNone);
  EXPECT_EQ(ContenuFlux(FSortie), "Contrôleur : Réessayer ?\nDans 10 s\n");
  EXPECT_EQ(FGestion->GetNature(), 2);
}

TEST_F(GestionMessageTexte, AnswersByKind) {
  // Display changes the answer: GM_Confirmation gives mrYes when nothing is displayed and mrNo
  // when it is, while GM_Erreur gives mrOk both ways.
  struct Cas {
    bool avecAffichage;
    uint8_t genre;
    TModalResult reponse;
  } cas[] = {
      {false, GM_Information, mrYes},
      {false, GM_Confirmation, mrYes},
      {false, GM_Erreur, mrOk},
      {false, GM_FicheModale, mrOk},
      {false, 9, mrYes},
      {true, GM_Information, mrOk},
      {true, GM_Erreur, mrOk},
      {true, GM_Confirmation, mrNo},
      {true, GM_Dialogue, mrCancel},
      {true, GM_FicheModale, mrCancel},
      {true, GM_DialogueGeneral, mrCancel},
  };
  for (const Cas& c : cas) {
    // The stream is shared by the rows, so it is emptied for the size check.
    FSortie.Clear();
    EXPECT_EQ(FGestion->Afficher(c.avecAffichage, u"t", u"", c.genre, BM_OK, nullptr, false, true, 0, false), c.reponse)
        << int{c.genre} << " " << c.avecAffichage;
    // Two bytes: the letter t and the line feed.
    EXPECT_EQ(FSortie.Size(), c.avecAffichage ? 2 : 0) << int{c.genre};
  }
}

TEST(TexteDepuisHtmlMessage, TagsAndEntities) {
  // A br tag in either case becomes a line feed, and other tags, brr included, just vanish.
  // Entities are decoded once, so &amp;amp; gives &amp; and stops there; &nbsp; and &eacute; stay
  // as written, and so does a < followed by a space.
  struct Cas {
    String html, texte;
  } cas[] = {
      {u"a<br>b<BR/>c<br \t/>d", u"a\nb\nc\nd"},
      {u"<div style=\"x\"><b>Gras</b></div>", u"Gras"},
      {u"&lt;b&gt; &quot;x&quot; &amp;amp;", u"<b> \"x\" &amp;"},
      {u"&nbsp;&eacute; & seul", u"&nbsp;&eacute; & seul"},
      {u"a < b", u"a < b"},
      {u"<brr>x<bri />y", u"xy"},
      {u"", u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteDepuisHtmlMessage(c.html), c.texte) << UTF8Encode(c.html);
}

// Without a stream, the messages go to the error output in one block.
TEST(GestionMessageTexteSortieErreur, WritesToStandardError) {
  const Ref<TGestionMessageSimpleTexte> gestion = Creer<TGestionMessageSimpleTexte>();
  testing::internal::CaptureStderr();
  gestion->Afficher(true, u"Base introuvable", u"Erreur", GM_Erreur, BM_OK, nullptr, false, true, 0, false);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Erreur : Base introuvable\n");
}

}  // namespace
}  // namespace orv
