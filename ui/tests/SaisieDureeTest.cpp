/*
 * Drives the duration field with simulated keys and clicks, then checks its opening text, the
 * value returned, the key that ended the entry and the messages shown. SaisirDuree returns only
 * once the entry is over, so a test first gives QuandOuvert the actions to play in the open field.
 * Durations are fractions of a day and are mostly compared in whole minutes, which hides rounding.
 * The recorded messages add up within a test, so their indexes depend on the order of the entries.
 */
#include "ui/inputs/SaisieDuree.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/String.h"
#include "ui/tests/ChampsSaisieEssai.h"

namespace orv {
namespace {

// A day has 1440 minutes, so 90 minutes are 0.0625. The divisor is a floating-point number because
// an integer division would give 0 for anything under a day.
TypeDuree Minutes(int AMinutes) { return AMinutes / 1440.0; }

class SaisieDureeChamp : public ChampsSaisie {
protected:
  // What the field opened with, then Escape.
  String TexteOuvert(TypeDuree ADuree, TypeOptionsSaisieDuree AOptions, TypeDuree ASequence = 0.0) {
    String vu;
    QuandOuvert([&](TCustomEdit& AChamp) {
      // Read before Escape, while the field still exists.
      vu = AChamp.Text();
      SimulerTouche(VK_ESCAPE);
    });
    TypeToucheDeValidation touche = tvAucune;
    const TypeDuree avant = ADuree;
    EXPECT_FALSE(SaisirDuree(&Panel, Panel.RectangleTexte(2), 0.0, 10.0, ASequence, touche, ADuree, AOptions));
    // Cancelled: the caller's value stays.
    EXPECT_EQ(std::bit_cast<uint64_t>(ADuree), std::bit_cast<uint64_t>(avant));
    return vu;
  }

  // Types ATexte over the selected text, then the key; answers the entry.
  bool Saisir(StringView ATexte, Word AKey, TShiftState AShift, TypeDuree& ADuree, TypeOptionsSaisieDuree AOptions,
              TypeToucheDeValidation& ATouche, TypeDuree AMax = 10.0) {
    // The lambda captures an owned copy by value, so it does not depend on the caller's view when
    // it runs.
    const String texte(ATexte);
    QuandOuvert(
        [texte, AKey, AShift](TCustomEdit&) {
          // The opening text is selected: Delete empties the field, and typed characters would
          // replace that text.
          if (texte.empty())
            SimulerTouche(VK_DELETE);
          else
            SimulerCaracteres(texte);
          SimulerTouche(AKey, AShift);
          // A refused value reopens the field at the loop's next turn: Escape then.
          BoucleEssais().Poster([] {
            TraiterEvenements();
            // Escape is sent only if an entry is still in progress. After an accepted value there
            // is none, and the key would go elsewhere.
            if (TSingletonGestionSaisies::EtatSaisie() == esInit) SimulerTouche(VK_ESCAPE);
          });
        },
        true);
    return SaisirDuree(&Panel, Panel.RectangleTexte(2), 0.0, AMax, 0.0, ATouche, ADuree, AOptions);
  }
};

TEST_F(SaisieDureeChamp, OpensWithTheValueWrittenInItsModeAndACancelLeavesItAsItWas) {
  struct Cas {
    TypeDuree Duree;
    TypeOptionsSaisieDuree Options;
    TypeDuree Sequence;
    const char16_t* Attendu;
  };
  // The same 90 minutes read 1h30, 1,50 in hundredths of an hour, or 3,00 when counted in steps of
  // 30 minutes. The hour mode pads to two digits, and the undefined duration opens as an empty
  // text.
  const Cas cas[] = {
      {Minutes(90), {}, 0.0, u"1h30"},
      {Minutes(90), {SD_EnCentieme}, 0.0, u"1,50"},
      {Minutes(510), {SD_TraitementHeure}, 0.0, u"08h30"},
      {Minutes(90), {SD_EnSequence}, Minutes(30), u"3,00"},
      // A step under a minute counts as none.
      {Minutes(90), {SD_EnSequence}, Minutes(0), u"1h30"},
      {DureeIndefinieSaisie(), {SD_AutoriserValeurIndefinie}, 0.0, u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteOuvert(c.Duree, c.Options, c.Sequence), c.Attendu) << UTF8Encode(c.Attendu);
  EXPECT_TRUE(Messages->Appels().empty());
}

TEST_F(SaisieDureeChamp, TheValueTypedAndTheKeyThatEndedIt) {
  struct Cas {
    const char16_t* Texte;
    Word Touche;
    TShiftState Shift;
    TypeToucheDeValidation Attendue;
    int Minutes;
  };
  // A number without a unit is read as hours, so 45 gives 45 × 60 = 2700 minutes.
  const Cas cas[] = {
      {u"2h15", VK_RETURN, {}, tvRetour, 135},
      {u"45", VK_TAB, {}, tvTabulationAvant, 45 * 60},
      {u"0h20", VK_TAB, {ssShift}, tvTabulationArriere, 20},
  };
  for (const Cas& c : cas) {
    TypeDuree duree = Minutes(90);
    TypeToucheDeValidation touche = tvAucune;
    EXPECT_TRUE(Saisir(c.Texte, c.Touche, c.Shift, duree, {}, touche, 100.0)) << UTF8Encode(c.Texte);
    EXPECT_EQ(touche, c.Attendue) << UTF8Encode(c.Texte);
    EXPECT_EQ(DureeEnUnites(duree, MinutesParJour), c.Minutes) << UTF8Encode(c.Texte);
  }
  EXPECT_FALSE(ResteOuvert);

  // An empty text validated: the undefined duration (its exact bits) where it
  // is allowed, 0 where empty is.
  TypeDuree duree = Minutes(90);
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(Saisir(u"", VK_RETURN, {}, duree, {SD_AutoriserValeurIndefinie}, touche));
  // This pattern is a quiet NaN with its sign bit set. Another NaN would fail here, even though it
  // is not a number either.
  EXPECT_EQ(std::bit_cast<uint64_t>(duree), 0xFFF8000000000000ULL);
  duree = Minutes(90);
  EXPECT_TRUE(Saisir(u"", VK_RETURN, {}, duree, {SD_AutoriserValeurVide}, touche));
  EXPECT_EQ(duree, 0.0);
  EXPECT_TRUE(Messages->Appels().empty());

  // Leaving the field for another control validates what it holds.
  QuandOuvert([this](TCustomEdit&) {
    // No validation key is sent: the click on the button alone ends the entry, and 3h must still
    // be kept.
    SimulerCaracteres(u"3h");
    SimulerClic(Bouton, Centre(Bouton));
  });
  duree = Minutes(90);
  EXPECT_TRUE(SaisirDuree(&Panel, Panel.RectangleTexte(2), 0.0, 1.0, 0.0, touche, duree, {}));
  EXPECT_EQ(DureeEnUnites(duree, MinutesParJour), 180);
  EXPECT_TRUE(Forme.KeyPreview());
  EXPECT_EQ(ChampOuvert(), nullptr);
}

TEST_F(SaisieDureeChamp, ARefusedValueIsExplainedAndTheFieldReopensWithItsFirstTextSelected) {
  // Each refusal in turn, reopening after each; Escape at the end.
  struct Etape {
    const char16_t* Texte;
    std::string Message;
  };
  const std::vector<Etape> etapes = {
      {u"12h00", "La durée doit être comprise entre 0h00 et 10h00."},
      {u"abc", "La valeur saisie n'a pas le format attendu"},
  };
  std::vector<String> rouverts;
  std::vector<int> selections;
  // Plays one refusal per turn of the loop, then posts itself with the next index, so the refusal
  // and the reopening are over when it runs again. It captures itself and the vectors by
  // reference, which holds because SaisirDuree does not return before the last step.
  std::function<void(size_t)> etape = [&](size_t AIndex) {
    TraiterEvenements();
    // Index 0 is the first opening, not a reopening, so it is not recorded.
    if (TCustomEdit* champ = ChampOuvert(); champ && AIndex > 0) {
      rouverts.push_back(champ->Text());
      selections.push_back(champ->SelLength());
    }
    if (AIndex == etapes.size()) {
      SimulerTouche(VK_ESCAPE);
      // If Escape did not end the entry, it is left explicitly; otherwise SaisirDuree would keep
      // waiting.
      if (TSingletonGestionSaisies::EtatSaisie() == esInit) TSingletonGestionSaisies::SortirSiEnSaisie(true);
      return;
    }
    SimulerCaracteres(etapes[AIndex].Texte);
    SimulerTouche(VK_RETURN);
    BoucleEssais().Poster([&etape, AIndex] { etape(AIndex + 1); });
  };
  QuandOuvert([&](TCustomEdit&) { etape(0); }, true);
  TypeDuree duree = Minutes(90);
  TypeToucheDeValidation touche = tvAucune;
  // The maximum of 600 minutes is 10 hours, which makes 12h00 readable but out of range, while abc
  // cannot be read at all.
  EXPECT_FALSE(SaisirDuree(&Panel, Panel.RectangleTexte(2), 0.0, Minutes(600), 0.0, touche, duree, {}));
  EXPECT_EQ(DureeEnUnites(duree, MinutesParJour), 90) << "the value read out of range is not kept";
  ASSERT_EQ(Messages->Appels().size(), etapes.size());
  for (size_t i = 0; i < etapes.size(); ++i) {
    const test::TypeAppelMessageSimple& appel = Messages->Appels()[i];
    EXPECT_EQ(UTF8Encode(appel.Texte), etapes[i].Message);
    EXPECT_EQ(appel.Titre, u"");
    EXPECT_EQ(appel.Genre, GM_Information);
    EXPECT_EQ(appel.Boutons, BM_OK);
    EXPECT_TRUE(appel.Modal);
    EXPECT_FALSE(appel.TexteHTML);
  }
  // The field comes back with the text of the original value, not the refused one, and its four
  // characters are selected.
  EXPECT_EQ(rouverts, (std::vector<String>{u"1h30", u"1h30"}));
  EXPECT_EQ(selections, (std::vector<int>{4, 4}));

  // A maximum beyond the field's range is taken as 20000 days; in hundredths
  // the bounds are written in hundredths.
  TypeDuree grande = Minutes(90);
  // 490000 hours lie under the 30000 days passed, which are 720000 hours, but over the cap of
  // 20000 × 24 = 480000. The refusal therefore proves that the cap applies.
  EXPECT_FALSE(Saisir(u"490000h00", VK_RETURN, {}, grande, {}, touche, 30000.0));
  ASSERT_EQ(Messages->Appels().size(), 3u);
  EXPECT_EQ(Messages->Appels()[2].Texte, u"La durée doit être comprise entre 0h00 et 480000h00.");
  // In hundredths 12 means twelve hours, above the ten allowed.
  EXPECT_FALSE(Saisir(u"12", VK_RETURN, {}, grande, {SD_EnCentieme}, touche, Minutes(600)));
  ASSERT_EQ(Messages->Appels().size(), 4u);
  EXPECT_EQ(Messages->Appels()[3].Texte, u"La durée doit être comprise entre 0,00 et 10,00.");
  // The hour's own wording.
  TypeDuree heure = Minutes(480);
  EXPECT_FALSE(Saisir(u"25h", VK_RETURN, {}, heure, {SD_TraitementHeure}, touche, 1.0));
  ASSERT_EQ(Messages->Appels().size(), 5u);
  EXPECT_EQ(Messages->Appels()[4].Texte, u"L'heure doit être comprise entre 0h00 et 24h00");
}

TEST_F(SaisieDureeChamp, AnHourOverAPanelEditAndItsTextEvenWhenCancelled) {
  TypeDuree heure = Minutes(510);
  String texte = u"avant";
  TypeToucheDeValidation touche = tvAucune;
  TRect place;
  bool aGauche = false;
  QuandOuvert([&](TCustomEdit& AChamp) {
    // Position and alignment are noted while the field is open and checked after the call, when it
    // is gone.
    place = AChamp.BoundsRect();
    aGauche = AChamp.Alignment() == taLeftJustify;
    SimulerTouche(VK_ESCAPE);
  });
  EXPECT_FALSE(SaisirDureeSurPlace(&Panel, touche, heure, texte));
  EXPECT_EQ(DureeEnUnites(heure, MinutesParJour), 510) << "the caller's hour is kept";
  // The text is filled in even though the entry was cancelled: a false answer does not mean that
  // texte is unchanged.
  EXPECT_EQ(texte, u"08h30");
  EXPECT_EQ(place, Panel.RectangleTexte(2));
  EXPECT_TRUE(aGauche);

  QuandOuvert([](TCustomEdit&) {
    // A colon is accepted between hours and minutes, but the text handed back uses h: 10:15
    // returns as 10h15, or 615 minutes.
    SimulerCaracteres(u"10:15");
    SimulerTouche(VK_RETURN);
  });
  EXPECT_TRUE(SaisirDureeSurPlace(&Panel, touche, heure, texte));
  EXPECT_EQ(DureeEnUnites(heure, MinutesParJour), 615);
  EXPECT_EQ(texte, u"10h15");
}

TEST_F(SaisieDureeChamp, CountedInHundredthsOfStepsTheFieldTakesOnlyNumbers) {
  String tape;
  bool aDroite = false;
  QuandOuvert([&](TCustomEdit& AChamp) {
    aDroite = AChamp.Alignment() == taRightJustify;
    // The letters are dropped as they are typed, h included, which leaves 1,5.
    SimulerCaracteres(u"a1x,5h");
    tape = AChamp.Text();
    SimulerTouche(VK_RETURN);
  });
  TypeDuree duree = Minutes(60);
  TypeToucheDeValidation touche = tvAucune;
  // With a step of 60 minutes, 1,5 counts steps and gives 1.5 × 60 = 90 minutes.
  EXPECT_TRUE(SaisirDuree(&Panel, Panel.RectangleTexte(2), 0.0, 1.0, Minutes(60), touche, duree,
                          {SD_EnCentieme, SD_EnSequence}));
  EXPECT_EQ(tape, u"1,5");
  EXPECT_TRUE(aDroite);
  EXPECT_EQ(DureeEnUnites(duree, MinutesParJour), 90);
}

TEST_F(SaisieDureeChamp, AnInputThatCannotBeLeftOpensNothing) {
  // Stands for another entry that is visible and not empty, with the button as its control. While
  // it is registered, SaisirDuree must give up at once and leave the duration alone.
  class EditeurOuvert : public IControleDynamiqueSaisie {
  public:
    explicit EditeurOuvert(TWinControl& AControle) : FControle(AControle) {}
    bool EstVisible() override { return true; }
    TWinControl* GetHandle() override { return &FControle; }
    bool EstVide() override { return false; }

  private:
    TWinControl& FControle;
  } editeur(Bouton);
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(&editeur);
  TypeDuree duree = Minutes(90);
  TypeToucheDeValidation touche = tvAucune;
  // No action was given to QuandOuvert, so the call has to return by itself.
  EXPECT_FALSE(SaisirDuree(&Panel, Panel.RectangleTexte(2), 0.0, 1.0, 0.0, touche, duree, {}));
  EXPECT_EQ(DureeEnUnites(duree, MinutesParJour), 90);
  // Only a pointer was registered, so it is withdrawn before the local editor is destroyed.
  TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
}

}  // namespace
}  // namespace orv
