// The time-grid window of a new or converted base: its checks at validation, the divisions a
// sequence's duration allows, the unit a received duration is shown in, the working days clicked
// on and off, Cancel that leaves the record as it came, the conversion's question, its picture,
// and the base created on the fake data server through the registered window.
#include "screens/serveurs/FicheParametresAutorisations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>

#include "foundation/object/InterfaceExtensible.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/essais/Reference.h"
#include "screens/tests/ServeurFichierBaseEssai.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBCalendar.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBNumericEdit.h"

namespace orv {
namespace {

// Builds a Monday to Friday grid. A duration is a fraction of a day, so 60 minutes become 60 /
// 1440.0, one twenty-fourth; the decimal divisor matters, as an integer one would give 0 for
// anything under a day.
TypeParametresGrilleNouvelleBase Grille(TDateTime APremierLundi, uint32_t ASemaines, int AMinutes,
                                        uint32_t ASequences = 10, uint32_t APlaces = 2) {
  TypeParametresGrilleNouvelleBase grille;
  grille.Init(APremierLundi, TypeEnsembleJoursOV{OV_Lundi, OV_Mardi, OV_Mercredi, OV_Jeudi, OV_Vendredi}, APlaces,
              ASequences, ASemaines, AMinutes / 1440.0);
  return grille;
}

const TDateTime kLundi = EncodeDate(2024, 9, 2);

// The window answers the conversion's question as the test says, and counts the questions.
class TFicheConversionEssai : public TFicheParametresAutorisations {
public:
  using TFicheParametresAutorisations::TFicheParametresAutorisations;
  // Stands in for the question box. With FReponse empty it returns false and leaves AChoix alone,
  // as when the user refuses to answer; otherwise it gives the stored choice and returns true.
  bool DemanderConservationDureeCours(TypeConservationDureeDesCours& AChoix) override {
    ++FQuestions;
    if (FReponse) AChoix = *FReponse;
    return FReponse.has_value();
  }
  int FQuestions = 0;
  std::optional<TypeConservationDureeDesCours> FReponse;
};

class FicheParametresAutorisations : public test::EcransEssai {};

TEST_F(FicheParametresAutorisations, ValidationChecksThePeriodTheDayAndTheSteps) {
  struct Cas {
    const char* Nom;
    TDateTime DernierDimanche;
    uint32_t Sequences;
    int Minutes;
    uint32_t Places;
    StringView Message;  // empty: validated
    uint32_t Semaines;
  };
  // The cases go in pairs on each side of a limit. The last Sunday is counted in, so 62 weeks end
  // 62 * 7 - 1 = 433 days after the Monday. 24 sequences of 60 minutes fill the day exactly and
  // pass, while 13 of 120 make 26 hours. With 12 places, 21 sequences give 252 steps and pass, 22
  // give 264 and fail, though 22 hours would fit in the day.
  const Cas cas[] = {
      {"one week", EncodeDate(2024, 9, 8), 10, 60, 2, u"", 1},
      {"end before start", EncodeDate(2024, 9, 1), 10, 60, 2, u"La date de début est plus grande que la date de fin.",
       0},
      {"62 weeks", kLundi + 62 * 7 - 1, 10, 60, 2, u"", 62},
      {"63 weeks", kLundi + 63 * 7 - 1, 10, 60, 2,
       u"Votre année scolaire définie du 02/09/2024 au 16/11/2025, soit sur 63 semaines.\r\n"
       u"Vous ne pouvez pas dépasser les 62 semaines.",
       0},
      {"24 x 60 min", EncodeDate(2024, 9, 8), 24, 60, 2, u"", 1},
      {"13 x 2 h", EncodeDate(2024, 9, 8), 13, 120, 2, u"La durée maximale d'une journée est 24 heures.", 0},
      {"12 x 21", EncodeDate(2024, 9, 8), 21, 60, 12, u"", 1},
      {"12 x 22", EncodeDate(2024, 9, 8), 22, 60, 12,
       u"Le découpage d'une séquence en 12 ne permet pas d'avoir plus de 21 séquences dans la journée.", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The messages pile up over the cases of this test, so each case compares with the count it
    // started from.
    const size_t avant = TextesMessages().size();
    TFicheParametresAutorisations fiche(nullptr);
    fiche.Initialiser(false, Grille(kLundi, 52, c.Minutes, c.Sequences, c.Places));
    // The grid came with 52 weeks; moving the last Sunday is what makes the validated record hold
    // 1 or 62.
    fiche.KBEditDateDimanche->SetDate(c.DernierDimanche);
    fiche.OKBtnClick();
    if (c.Message.empty()) {
      EXPECT_EQ(TextesMessages().size(), avant);
      EXPECT_EQ(fiche.ModalResult(), mrOk);
      EXPECT_EQ(fiche.GetParametres().FNombreSemaines, c.Semaines);
    } else {
      ASSERT_EQ(TextesMessages().size(), avant + 1);
      EXPECT_EQ(TextesMessages().back(), c.Message);
      // A refused validation leaves the modal result unset, which keeps the window open for a
      // correction.
      EXPECT_EQ(fiche.ModalResult(), mrNone);
    }
  }
}

TEST_F(FicheParametresAutorisations, TheSequencesDurationEnablesTheDivisionsThatGiveWholeMinutes) {
  TFicheParametresAutorisations fiche(nullptr);
  fiche.Initialiser(false, Grille(kLundi, 52, 60, 10, 4));
  EXPECT_TRUE(fiche.en4->Checked());
  struct Cas {
    int Minutes;
    bool En2, En3, En4, En6, En12;
  };
  // The order of the cases counts, since they share one window. 60 divides by 2, 3, 4, 6 and 12;
  // 55 by none of them, which forces the checked 4 off; 50 only by 2, giving 25 minutes. The
  // checks after the loop rely on 50 being last and on 55 having come before it.
  for (const Cas& c : {Cas{60, true, true, true, true, true}, Cas{55, false, false, false, false, false},
                       Cas{50, true, false, false, false, false}}) {
    SCOPED_TRACE(c.Minutes);
    fiche.ComboUniteDuree->SetItemIndex(1);
    fiche.ComboUniteDureeChange();
    fiche.EditDureeSequence->SetValue(c.Minutes);
    EXPECT_EQ(fiche.en2->Enabled(), c.En2);
    EXPECT_EQ(fiche.en3->Enabled(), c.En3);
    EXPECT_EQ(fiche.en4->Enabled(), c.En4);
    EXPECT_EQ(fiche.en6->Enabled(), c.En6);
    EXPECT_EQ(fiche.en12->Enabled(), c.En12);
    EXPECT_TRUE(fiche.Aucun->Enabled());
  }
  // en4 was on: 55 minutes put "Aucun" on, and the step is the whole sequence.
  EXPECT_TRUE(fiche.Aucun->Checked());
  EXPECT_EQ(fiche.GetParametres().FPlacesParHeure, 1u);
  // One place per sequence makes the step the full 50 minutes, and 10 sequences make 500 minutes,
  // or 8h20.
  EXPECT_EQ(fiche.LabelCalculDureePasHoraire->Caption(), u"0h50");
  EXPECT_EQ(fiche.LabelCalculDureeTotale->Caption(), u"8h20");
}

TEST_F(FicheParametresAutorisations, AReceivedDurationIsShownInHoursOrMinutesAndTheUnitReadsTheTypedNumber) {
  TFicheParametresAutorisations fiche(nullptr);
  // 90 minutes are not a whole number of hours, so the window picks minutes, index 1; the 120
  // below become 2 with hours, index 0.
  fiche.Initialiser(false, Grille(kLundi, 52, 90));
  EXPECT_EQ(fiche.ComboUniteDuree->ItemIndex(), 1);
  EXPECT_EQ(fiche.EditDureeSequence->Value(), 90);
  fiche.Initialiser(false, Grille(kLundi, 52, 120));
  EXPECT_EQ(fiche.ComboUniteDuree->ItemIndex(), 0);
  EXPECT_EQ(fiche.EditDureeSequence->Value(), 2);

  // 60 typed in minutes, then the unit becomes hours: the edit's maximum, 12 hours.
  fiche.ComboUniteDuree->SetItemIndex(1);
  fiche.ComboUniteDureeChange();
  fiche.EditDureeSequence->SetValue(60);
  fiche.ComboUniteDuree->SetItemIndex(0);
  fiche.ComboUniteDureeChange();
  EXPECT_EQ(fiche.EditDureeSequence->Value(), 12);
  // The record follows the capped value: 12 hours out of 24 are 0.5 day.
  EXPECT_DOUBLE_EQ(fiche.GetParametres().FDureeSequence, 0.5);
}

TEST_F(FicheParametresAutorisations, ClicksOnTheDaysToggleThemAndTheLastOneOffDisablesValider) {
  TFicheParametresAutorisations fiche(nullptr);
  TypeParametresGrilleNouvelleBase grille = Grille(kLundi, 52, 60);
  grille.FJoursOuvres = TypeEnsembleJoursOV{OV_Mercredi};
  fiche.Initialiser(false, grille);
  fiche.Show();
  TKerbelListe& liste = fiche.ListeJoursOuvres->Liste();
  // Days are columns counted from 0 for Monday, so column 2 of the single row is Wednesday.
  const TRect mercredi = liste.CellRect(2, 0, false);
  const TPoint centre{(mercredi.Left + mercredi.Right) / 2, (mercredi.Top + mercredi.Bottom) / 2};
  EXPECT_TRUE(fiche.OKBtn->Enabled());
  SimulerClic(liste, centre);
  EXPECT_TRUE(fiche.GetParametres().FJoursOuvres.EstVide());
  EXPECT_FALSE(fiche.OKBtn->Enabled());
  // The double click's second press does not count: Wednesday comes back once.
  AvancerTemps(1000);
  // The time moved forward just above separates this press from the earlier click; without it,
  // this one could be taken for the second press of a double click and ignored.
  SimulerClic(liste, centre);
  SimulerClic(liste, centre);
  EXPECT_EQ(fiche.GetParametres().FJoursOuvres, TypeEnsembleJoursOV{OV_Mercredi});
  EXPECT_TRUE(fiche.OKBtn->Enabled());
  // A click toggles the day without leaving its line selected.
  EXPECT_EQ(liste.NombreLignesSelectionnees(), 0);
}

TEST_F(FicheParametresAutorisations, CancelLeavesTheRecordAsItCame) {
  TypeParametresGrilleNouvelleBase grille = Grille(kLundi, 40, 55, 7, 1);
  const TypeParametresGrilleNouvelleBase avant = grille;
  TypeConservationDureeDesCours conservation = cdc_EnNombredHeure;
  // Set up before the window is opened, because SaisirParametresGrille returns only once the
  // window is closed. The edits give Cancel something to throw away: 30 minutes instead of 55, and
  // index 3, or 4 sequences, instead of 7.
  test::QuandModale([](TCustomForm& AFiche) {
    auto& fiche = dynamic_cast<TFicheParametresAutorisations&>(AFiche);
    fiche.EditDureeSequence->SetValue(30);
    fiche.CBSequences->SetItemIndex(3);
    fiche.CBSequencesChange();
    SimulerClic(*fiche.CancelBtn, TPoint{5, 5});
  });
  EXPECT_FALSE(SaisirParametresGrille(false, grille, conservation));
  // Comparing the bytes of the whole record also catches a change in a field this test does not
  // name.
  EXPECT_EQ(std::memcmp(&grille, &avant, sizeof grille), 0);
  EXPECT_EQ(conservation, cdc_EnNombredHeure);
}

TEST_F(FicheParametresAutorisations, AConversionAsksAboutTheLessonsOnlyWhenTheDurationChanged) {
  {
    // Duration untouched: validating asks nothing and keeps the 40 weeks received, although the
    // panel of dates is hidden.
    TFicheConversionEssai fiche(nullptr);
    fiche.Initialiser(true, Grille(kLundi, 40, 60));
    EXPECT_FALSE(fiche.pnlDate->Visible());
    EXPECT_FALSE(fiche.BtnFicheAide->Visible());
    fiche.OKBtnClick();
    EXPECT_EQ(fiche.FQuestions, 0);
    EXPECT_EQ(fiche.ModalResult(), mrOk);
    EXPECT_EQ(fiche.GetParametres().FNombreSemaines, 40u);
  }
  {
    TFicheConversionEssai fiche(nullptr);
    fiche.Initialiser(true, Grille(kLundi, 40, 60));
    fiche.ComboUniteDuree->SetItemIndex(1);
    fiche.ComboUniteDureeChange();
    fiche.EditDureeSequence->SetValue(50);
    // FReponse is still empty, so the question is refused and the window stays open. The same
    // window then validates at the second click, once an answer is set, which shows that a refusal
    // loses nothing already typed.
    fiche.OKBtnClick();
    EXPECT_EQ(fiche.FQuestions, 1);
    EXPECT_EQ(fiche.ModalResult(), mrNone);
    fiche.FReponse = cdc_EnNombredHeure;
    fiche.OKBtnClick();
    EXPECT_EQ(fiche.ModalResult(), mrOk);
    EXPECT_EQ(fiche.GetConservation(), cdc_EnNombredHeure);
  }
  // The hidden period still counts: a received base of 63 weeks cannot be validated.
  TFicheConversionEssai fiche(nullptr);
  fiche.Initialiser(true, Grille(kLundi, 63, 60));
  fiche.OKBtnClick();
  EXPECT_EQ(fiche.ModalResult(), mrNone);
  // This is the count for the whole test, so it also proves that the two windows above raised no
  // message.
  ASSERT_EQ(TextesMessages().size(), 1u);
}

TEST_F(FicheParametresAutorisations, TheConfirmationsSecondChoiceKeepsTheHours) {
  TFicheParametresAutorisations fiche(nullptr);
  fiche.Initialiser(true, Grille(kLundi, 40, 60));
  // The box is modal, so its answers must be ready before DemanderConservationDureeCours is
  // called. The cast to a reference throws if another window opens instead, which fails the test.
  test::QuandModale([](TCustomForm& ABoite) {
    auto& boite = dynamic_cast<TKBConfirmationNCheckBox&>(ABoite);
    EXPECT_EQ(boite.GetTexteQuestion(), u"Conserver la durée des cours...");
    EXPECT_TRUE(boite.GetCheckBoxChecked(u"ConserverSequence"));
    boite.SetCheckBoxChecked(u"ConserverDuree", true);
    SimulerClic(*boite.Bouton(KBBOK), TPoint{5, 5});
  });
  // Starts from the opposite choice, so that the value checked at the end can only have been
  // written by the call.
  TypeConservationDureeDesCours choix = cdc_EnNombreDeSequences;
  EXPECT_TRUE(fiche.DemanderConservationDureeCours(choix));
  EXPECT_EQ(choix, cdc_EnNombredHeure);
}

TEST_F(FicheParametresAutorisations, ThePicture) {
  TFicheParametresAutorisations fiche(nullptr);
  // 55 minutes has none of the divisions, so the picture shows the window in minutes with only
  // "Aucun" available.
  TypeParametresGrilleNouvelleBase grille = Grille(kLundi, 44, 55, 10, 1);
  fiche.Initialiser(false, grille);
  fiche.Show();
  // Pending events are handled before the capture, so that the picture shows the window once it
  // has settled.
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "parametres-grille"));
}

class CreationBaseServeur : public test::ServeurFichierBaseEssai {};

TEST_F(CreationBaseServeur, ANewBaseOnTheServerAsksItsGridInTheWindowAndItsValuesReachTheServer) {
  // A fatal assertion inside a helper returns only from that helper; this macro stops the test
  // too, so that nothing below runs against a server that did not start.
  ASSERT_NO_FATAL_FAILURE(Demarrer());
  // The screens registered their window for the client.
  EXPECT_NE(dynamic_cast<TDialogueParametresGrille*>(FenetreFichierBase<IDialogueParametresGrille>().get()), nullptr);
  test::QuandModale([](TCustomForm& AFenetre) {
    auto& fiche = dynamic_cast<TFicheParametresAutorisations&>(AFenetre);
    // The server cannot give the grid: the usual one, 10 sequences of an hour in 2.
    EXPECT_EQ(fiche.CBSequences->ItemIndex(), 9);
    EXPECT_TRUE(fiche.en2->Checked());
    // The list starts at 1 sequence, so index 7 means 8, just as index 9 above means 10.
    fiche.CBSequences->SetItemIndex(7);
    fiche.CBSequencesChange();
    fiche.en4->SetChecked(true);
    SimulerClic(*fiche.OKBtn, TPoint{5, 5});
  });
  // The file choice is answered from this list, so it must be filled before CreerBase asks for the
  // path.
  FChoix->FReponses = {u"/srv/Nouvelle.orv"};
  FClient->CreerBase();
  // After the path come the 4 places per sequence and the 8 sequences chosen in the window, then
  // 52, which the test left as it was.
  EXPECT_EQ(LignePair("fichier CreerEtChangerDeBaseEnService"),
            "fichier CreerEtChangerDeBaseEnService /srv/Nouvelle.orv 4 8 52");
}

}  // namespace
}  // namespace orv
