/*
 * Drives port entry through its three routes: an edit opened in place over a panel, a list's own
 * cell entry, and the text check called directly. The in-place call returns once its edit has
 * closed, so each test first hands QuandOuvert the keys or click to play while the edit is open.
 * Outcomes are read from the returned flag, the caller's port and key variables, and the messages
 * recorded by the fixture. The port variable doubles as input and output, and a refusal must leave
 * it untouched.
 */
#include "ui/inputs/SaisiePort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"
#include "ui/tests/ChampsSaisieEssai.h"

namespace orv {
namespace {

using SaisiePortChamp = ChampsSaisie;

// A list whose cell entry answers as told and remembers what it was asked.
class ListePortEssai : public ISaisieTexteCellule {
public:
  // The arguments are recorded before Valide is looked at, so a refused entry can still be
  // inspected. TexteRecu is taken before ATexte is overwritten and so holds the proposal, not the
  // answer.
  bool SaisirTexteCellule(int ALongueurMax, bool AAutoSelect, bool AAnnulerSiVide, TTestToucheValidation ATestTouche,
                          TypeToucheDeValidation& ATouche, String& ATexte, IFiltreCaractereSaisie* AFiltre) override {
    ++Appels;
    LongueurMax = ALongueurMax;
    AutoSelect = AAutoSelect;
    AnnulerSiVide = AAnnulerSiVide;
    Test = ATestTouche;
    Filtre = AFiltre;
    TexteRecu = ATexte;
    // On refusal ATexte and ATouche stay as the caller passed them.
    if (!Valide) return false;
    ATexte = Reponse;
    ATouche = tvTabulationAvant;
    return true;
  }

  // Counts refused entries too, so zero proves the list was not asked at all.
  int Appels = 0;
  int LongueurMax = 0;
  bool AutoSelect = false;
  bool AnnulerSiVide = false;
  TTestToucheValidation Test = nullptr;
  IFiltreCaractereSaisie* Filtre = nullptr;
  String TexteRecu;
  bool Valide = true;
  String Reponse;
};

constexpr char16_t kAvertissement80[] =
    u"80 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité avec "
    u"d'autres applications.";

TEST_F(SaisiePortChamp, InTextModeANumberOrAServiceNameTypedInPlace) {
  struct Cas {
    const char16_t* Tape;
    bool SansAvertissement;
    bool Accepte;
    uint16_t Port;
    const char16_t* Message;  // nullptr: none
  };
  // " 80 " and "8 0 8 0" show spaces dropped at the ends and in the middle. "http" resolves to 80
  // and would earn the same warning, but its row switches warnings off. 70000 is above 65535, the
  // largest value a uint16_t port can hold.
  const Cas cas[] = {
      {u" 80 ", false, true, 80, kAvertissement80},
      {u"http", true, true, 80, nullptr},
      {u"8 0 8 0", false, true, 8080, nullptr},
      {u"nexistepas", false, false, 9000,
       u"Impossible de trouver le service nexistepas. Vérifier l'orthographe ou définir le service."},
      {u"70000", false, false, 9000, u"70000 n'est pas un numéro de port valide."},
  };
  for (const Cas& c : cas) {
    const String tape = c.Tape;
    QuandOuvert([tape](TCustomEdit&) {
      SimulerCaracteres(tape);
      SimulerTouche(VK_RETURN);
    });
    // Set again each round, so that a refused row shows 9000 and not the port accepted by the row
    // before.
    uint16_t port = 9000;
    TypeToucheDeValidation touche = tvAucune;
    // The recorded messages add up over the rounds, so each row is judged by the difference: after
    // " 80 " the count is 1, and "http" must leave it at 1.
    const size_t avant = Messages->Appels().size();
    EXPECT_EQ(
        SaisirPortSurPlace(port, &Panel, Panel.RectangleTexte(0), touche, true, c.SansAvertissement, true, false, {}),
        c.Accepte)
        << UTF8Encode(c.Tape);
    EXPECT_EQ(port, c.Port) << UTF8Encode(c.Tape);
    // The closing key is reported for refused entries as well as accepted ones.
    EXPECT_EQ(touche, tvRetour);
    if (!c.Message) {
      EXPECT_EQ(Messages->Appels().size(), avant) << UTF8Encode(c.Tape);
      continue;
    }
    // An assertion that stops the test, because back() below needs at least one message.
    ASSERT_EQ(Messages->Appels().size(), avant + 1) << UTF8Encode(c.Tape);
    const test::TypeAppelMessageSimple& appel = Messages->Appels().back();
    EXPECT_EQ(appel.Texte, c.Message);
    EXPECT_EQ(appel.Titre, u"");
    EXPECT_EQ(appel.Genre, GM_Information);
    EXPECT_EQ(appel.Boutons, BM_OK);
    EXPECT_TRUE(appel.Modal);
    EXPECT_EQ(appel.Empilable, 0);
    EXPECT_FALSE(appel.TexteHTML);
  }
  EXPECT_FALSE(ResteOuvert);

  // The caller's text loses its spaces.
  String texte = u" 4 43 ";
  uint16_t port = 0;
  EXPECT_TRUE(ValiderTextePort(texte, true, {}, port, false));
  EXPECT_EQ(texte, u"443");
  EXPECT_EQ(port, 443);
}

TEST_F(SaisiePortChamp, InNumberModeAForbiddenPortIsRefusedAndTheCallersPortKept) {
  const std::vector<uint16_t> interdits{8080, 8443};
  QuandOuvert([](TCustomEdit&) {
    SimulerCaracteres(u"8080");
    SimulerTouche(VK_TAB);
  });
  uint16_t port = 9000;
  TypeToucheDeValidation touche = tvAucune;
  // 8080 is a valid number and is refused solely because it is in interdits.
  EXPECT_FALSE(SaisirPortSurPlace(port, &Panel, Panel.RectangleTexte(0), touche, false, false, false, true, interdits));
  EXPECT_EQ(port, 9000);
  EXPECT_EQ(touche, tvTabulationAvant);
  ASSERT_EQ(Messages->Appels().size(), 1u);
  EXPECT_EQ(Messages->Appels()[0].Texte, u"Le port 8080 n'est pas autorisé dans ce contexte");
  EXPECT_FALSE(Messages->Appels()[0].Modal) << "as the caller asked";

  QuandOuvert([](TCustomEdit&) {
    SimulerCaracteres(u"9100");
    SimulerTouche(VK_RETURN);
  });
  EXPECT_TRUE(SaisirPortSurPlace(port, &Panel, Panel.RectangleTexte(0), touche, false, false, true, true, interdits));
  // 9100 is not in interdits, so it replaces the 9000 kept by the refusal above.
  EXPECT_EQ(port, 9100);
  // Left unchanged by a click elsewhere: a cancel, without a word.
  QuandOuvert([this](TCustomEdit&) { SimulerClic(Bouton, Centre(Bouton)); });
  EXPECT_FALSE(SaisirPortSurPlace(port, &Panel, Panel.RectangleTexte(0), touche, false, false, true, true, interdits));
  EXPECT_EQ(port, 9100);
  // Still the single message from 8080: neither the accepted entry nor the cancel added one.
  EXPECT_EQ(Messages->Appels().size(), 1u);
}

TEST_F(SaisiePortChamp, OverAListCellTheEntryOfTheListIsUsed) {
  ListePortEssai liste;
  // The leading space shows that the list's answer goes through the same clean-up as typed text.
  liste.Reponse = u" 8443";
  uint16_t port = 443;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisirPortCellule(port, liste, touche, true, {}));
  EXPECT_EQ(port, 8443);
  EXPECT_EQ(touche, tvTabulationAvant);
  // The current port is offered to the list as text, to be edited there.
  EXPECT_EQ(liste.TexteRecu, u"443");
  EXPECT_EQ(liste.LongueurMax, 30);
  EXPECT_TRUE(liste.AutoSelect);
  EXPECT_TRUE(liste.AnnulerSiVide);
  EXPECT_EQ(liste.Test, &ToucheValidationEntreeTabulation);
  // With no character filter the list may return any text, so the check has to come after its
  // answer.
  EXPECT_EQ(liste.Filtre, nullptr);
  // The reserved ports pass there without a warning; a refusal keeps the port.
  liste.Reponse = u"25";
  EXPECT_TRUE(SaisirPortCellule(port, liste, touche, false, {}));
  EXPECT_EQ(port, 25);
  EXPECT_TRUE(Messages->Appels().empty());
  // 0 fits the type but is not a valid port; the 25 accepted just before must survive.
  liste.Reponse = u"0";
  EXPECT_FALSE(SaisirPortCellule(port, liste, touche, false, {}));
  EXPECT_EQ(port, 25);
  ASSERT_EQ(Messages->Appels().size(), 1u);
  EXPECT_EQ(Messages->Appels()[0].Texte, u"0 n'est pas un numéro de port valide.");
  // Now the list itself refuses: there is no text to check, hence no second message.
  liste.Valide = false;
  EXPECT_FALSE(SaisirPortCellule(port, liste, touche, false, {}));
  EXPECT_EQ(Messages->Appels().size(), 1u);
}

TEST_F(SaisiePortChamp, AnInputThatCannotBeLeftOpensNothing) {
  // Reports itself visible and filled whatever happens, so a request to end the edit changes
  // nothing and the edit goes on counting as open.
  class EditeurOuvert : public IControleDynamiqueSaisie {
  public:
    explicit EditeurOuvert(TWinControl& AControle) : FControle(AControle) {}
    bool EstVisible() override { return true; }
    TWinControl* GetHandle() override { return &FControle; }
    bool EstVide() override { return false; }

  private:
    TWinControl& FControle;
  } editeur(Bouton);
  ListePortEssai liste;
  uint16_t port = 443;
  TypeToucheDeValidation touche = tvAucune;
  for (const bool texte : {true, false}) {
    // Registered anew before each call, so both calls meet an open editor whatever the previous
    // one did to the registration.
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&editeur);
    EXPECT_FALSE(SaisirPortSurPlace(port, &Panel, Panel.RectangleTexte(0), touche, texte, false, true, false, {}));
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&editeur);
    EXPECT_FALSE(SaisirPortCellule(port, liste, touche, false, {}));
  }
  // The editor is a local object: the shared registration must drop it before it is destroyed.
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
  EXPECT_EQ(liste.Appels, 0);
  EXPECT_EQ(port, 443);
  EXPECT_TRUE(Messages->Appels().empty());
}

}  // namespace
}  // namespace orv
