// The telephone numbers editor: the lines shown by kind, the records kept as
// digits, the events of typing and of the SMS box, and its picture.
#include "ui/inputs/KBTelephones.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// A form with the editor under test and a record of what its two events send. The form owns the
// editor and is declared first, since the members are built in that order and the editor needs it
// as owner.
struct FormeTelephonesEssai {
  FormeTelephonesEssai() {
    AvancerTemps(0);
    forme.SetBounds(100, 100, 400, 200);
    forme.SetColor(clWhite);
    editeur.SetParent(&forme);
    editeur.SetBounds(10, 10, 300, 150);
    editeur.NumeroDuGenreChanged = [this](TypeGenreTelephone AGenre, const String& AValeur) {
      numeros.push_back({AGenre, AValeur});
    };
    editeur.AccepteSMSChanged = [this](bool AAccepte) { sms.push_back(AAccepte); };
  }
  // Called by the tests once the editor is set up. The explicit layout between two rounds of
  // events leaves no layout pending, which the tests on sizes and on the pending flag start from.
  void Montrer() {
    forme.Show();
    TraiterEvenements();
    editeur.MettreEnPage();
    TraiterEvenements();
  }
  struct Numero {
    TypeGenreTelephone Genre;
    String Valeur;
  };
  TForm forme{nullptr};
  TKBTelephonesEdit& editeur = *new TKBTelephonesEdit(&forme);
  std::vector<Numero> numeros;
  std::vector<bool> sms;
};

TEST(TKBTelephonesEdit, OnlyTheChosenKindsShowUnderTheTitle) {
  FormeTelephonesEssai f;
  f.editeur.SetGenreTelephones(TypeGenresTelephones{TGTMobile});
  f.Montrer();
  EXPECT_FALSE(f.editeur.Ligne(TGTFixe).Visible());
  EXPECT_FALSE(f.editeur.Ligne(TGTBureau).Visible());
  EXPECT_FALSE(f.editeur.Ligne(TGTFax).Visible());
  ASSERT_TRUE(f.editeur.Ligne(TGTMobile).Visible());
  EXPECT_EQ(f.editeur.Ligne(TGTMobile).Top(), f.editeur.Titre().Height());
  // Hidden lines take no room: the height is the title, the one visible line and 1 pixel. With a
  // title of 20 and a line of 22 that is 43.
  EXPECT_EQ(f.editeur.Height(), f.editeur.Titre().Height() + f.editeur.Ligne(TGTMobile).Height() + 1)
      << f.editeur.Titre().Height() << " " << f.editeur.Ligne(TGTMobile).Height();
  // Three kinds: three lines one under the other.
  f.editeur.SetGenreTelephones(TypeGenresTelephones{TGTFixe, TGTBureau, TGTFax});
  // Changing the kinds is followed by an explicit layout, so the positions read next are those of
  // the new choice. Each line starts 1 pixel below the end of the previous one.
  f.editeur.MettreEnPage();
  EXPECT_FALSE(f.editeur.Ligne(TGTMobile).Visible());
  EXPECT_EQ(f.editeur.Ligne(TGTBureau).Top(), f.editeur.Ligne(TGTFixe).Top() + f.editeur.Ligne(TGTFixe).Height() + 1);
}

TEST(TKBTelephonesEdit, RecordsKeepTheDigitsAndInvalidateOnlyOnChange) {
  FormeTelephonesEssai f;
  f.Montrer();
  ASSERT_FALSE(f.editeur.MiseEnPageAFaire());
  f.editeur.SetNumero(TGTFixe, u"01 23-45");
  EXPECT_EQ(f.editeur.GetNumero(TGTFixe), u"012345");
  EXPECT_TRUE(f.editeur.MiseEnPageAFaire());
  // Clears the pending flag left by the first number. Without this call the flag would still be up
  // and the check on equal digits would fail.
  f.editeur.MettreEnPage();
  f.editeur.SetNumero(TGTFixe, u"012345");
  EXPECT_FALSE(f.editeur.MiseEnPageAFaire()) << "the same digits";
  // The digits are 3361234567890, thirteen in all. The first 3 is dropped and the last twelve are
  // kept, so a number set by code loses its beginning when it is too long.
  f.editeur.SetNumero(TGTMobile, u"+33 6 12 34 56 78 90");
  EXPECT_EQ(f.editeur.GetNumero(TGTMobile), u"361234567890") << "the last twelve of thirteen digits";
  f.editeur.SetIndicatif(TGTFax, u"+ 594");
  EXPECT_EQ(f.editeur.GetIndicatif(TGTFax), u"594");
  // A kind out of the four.
  EXPECT_EQ(f.editeur.GetNumero(static_cast<TypeGenreTelephone>(7)), u"");
  // Writing to an unknown kind must simply return, and reading one gives an empty string.
  f.editeur.SetNumero(static_cast<TypeGenreTelephone>(7), u"12");
  EXPECT_EQ(f.editeur.GetIndicatif(static_cast<TypeGenreTelephone>(7)), u"");
}

TEST(TKBTelephonesEdit, TypingANumberRaisesTheFieldsText) {
  FormeTelephonesEssai f;
  f.Montrer();
  TKBEditMask& champ = f.editeur.Ligne(TGTFixe).ChampNumero();
  champ.SetFocus();
  champ.SetSelStart(0);
  // Thirteen digits for twelve slots: the final 3 finds no place. Typing therefore keeps the first
  // twelve, whereas SetNumero keeps the last twelve.
  SimulerCaracteres(u"0123456789123");
  TraiterEvenements();
  ASSERT_FALSE(f.numeros.empty());
  EXPECT_EQ(f.numeros.back().Genre, TGTFixe);
  // Listeners get the text as the mask shows it, while GetNumero returns digits alone. Code that
  // stores the value of the event must not take the two for the same string.
  EXPECT_EQ(f.numeros.back().Valeur, champ.Text()) << "the field's text, not the digits";
  EXPECT_EQ(f.editeur.GetNumero(TGTFixe), u"012345678912") << "twelve slots, twelve digits";
  EXPECT_EQ(f.editeur.Ligne(TGTFixe).Numero(), champ.Text());
}

TEST(TKBTelephonesEdit, TheSmsBoxFollowsTheMobileNumberAndTheOffer) {
  FormeTelephonesEssai f;
  f.Montrer();
  for (TypeGenreTelephone genre : {TGTFixe, TGTMobile, TGTBureau, TGTFax})
    EXPECT_FALSE(f.editeur.Ligne(genre).CaseSMS().Visible()) << "not offered";
  // Offering SMS makes the box visible on the mobile line only. It stays disabled until that line
  // has a number, so visibility and use depend on two separate conditions.
  f.editeur.SetGestionSMS(true);
  f.editeur.MettreEnPage();
  TKBCheckBox& caseSms = f.editeur.Ligne(TGTMobile).CaseSMS();
  ASSERT_TRUE(caseSms.Visible());
  EXPECT_FALSE(caseSms.Enabled()) << "no mobile number";
  EXPECT_FALSE(f.editeur.Ligne(TGTFixe).CaseSMS().Visible());
  f.editeur.SetNumero(TGTMobile, u"0612345678");
  // The box is read after a layout, once the number has been recorded.
  f.editeur.MettreEnPage();
  TraiterEvenements();
  ASSERT_TRUE(caseSms.Enabled());
  SimulerClic(caseSms, TPoint{6, caseSms.Height() / 2});
  TraiterEvenements();
  // Exactly one event, the one from the click: neither the offer nor the number set by code has
  // raised any.
  ASSERT_EQ(f.sms.size(), 1u);
  EXPECT_TRUE(f.sms[0]);
  EXPECT_TRUE(f.editeur.AccepteSMS());
}

// Numbers and codes are set before the form is shown, so that the picture is taken of a finished
// layout. Only the editor is captured, not the form around it.
void DessinerTelephones() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  FormeTelephonesEssai f;
  f.editeur.SetGestionSMS(true);
  f.editeur.SetNumero(TGTFixe, u"0123456789");
  f.editeur.SetIndicatif(TGTFixe, u"33");
  f.editeur.SetNumero(TGTMobile, u"0612345678");
  f.editeur.SetIndicatif(TGTMobile, u"33");
  f.Montrer();
  // No focus frame in the picture.
  f.forme.SetFocus();
  TraiterEvenements();
  // A real X server may activate the window after Show has returned, so the capture waits for it
  // there; elsewhere no wait is needed.
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreActive(f.forme)) << "fenêtre inactive";
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(f.editeur), "telephones"));
}

TEST(TKBTelephonesEditReference, ThreeLines) { DessinerTelephones(); }
// The same drawing under a second suite name, which the filter of the next test picks out to run
// inside the X session.
TEST(TKBTelephonesEditReferenceSousXvfb, ThreeLines) { DessinerTelephones(); }

TEST(TKBTelephonesEditReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TKBTelephonesEditReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // Checks that one test really ran, since a filter that matches nothing also ends with code 0.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
