// The windowed display of network events: one queue per kind shown oldest first, one message at a
// time; during a re-establishment only the first message is kept, and queued only when it fails;
// timed, error and diagnosis boxes as the message and the display ask.
#include "screens/serveurs/AfficheurMessagesEvenementsReseau.h"

#include <gtest/gtest.h>

#include "administration/controleur/InformationsMachineAEtats.h"
#include "screens/tests/EcransEssai.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/messages/KBMessagesNCheckBox.h"

namespace orv {
namespace {

// Records the option of each Diagnostiquer call in Appels, in order, so a test can check both how
// many times a diagnosis was started and with which value.
class TDiagnostiqueurEssai : public TObjetInterfacable, public IDiagnostiqueurReseau {
  ORV_CLASSE(TDiagnostiqueurEssai, TObjetInterfacable, IDiagnostiqueurReseau)
public:
  TDiagnostiqueurEssai() : TObjetInterfacable(true) {}
  void Operation1() override {}
  void Diagnostiquer(bool AOption) override { Appels.push_back(AOption); }
  std::vector<bool> Appels;
};

class AfficheurMessagesEvenementsReseau : public test::EcransEssai {
protected:
  // Neither the always-timed flag nor the reference is set here, since either one alone makes the
  // boxes timed. Without arguments the display has no diagnostician and follows no
  // re-establishment.
  static Ref<TAfficheurMessagesEvenementsReseau> Afficheur(Ref<IDiagnostiqueurReseau> ADiagnostiqueur = nullptr,
                                                           Ref<IInvocateurMultiple> ANotifieur = nullptr) {
    return Creer<TAfficheurMessagesEvenementsReseau>(false, nullptr, std::move(ADiagnostiqueur), std::move(ANotifieur));
  }
  // Only hands the message over: a box appears when AfficherMessage is called for the same kind.
  // The fixed title is what the tests compare with the title of the box shown.
  static void Poster(TAfficheurMessagesEvenementsReseau& AAfficheur, StringView ATexte,
                     TypeOptionsMessageReseau AOptions = {}, TypeGenreMessageReseau AGenre = GM_Deconnexion) {
    AAfficheur.AjouterMessage(AGenre, u"10.0.0.5", 21200, String(ATexte), u"Connexion perdue", AOptions);
  }
};

TEST_F(AfficheurMessagesEvenementsReseau, EachCallShowsTheOldestMessageOfItsKindOnce) {
  const Ref<TAfficheurMessagesEvenementsReseau> afficheur = Afficheur();
  Poster(*afficheur, u"premier");
  Poster(*afficheur, u"second");
  Poster(*afficheur, u"délogué", {}, GM_Delogin);
  // Three calls for two waiting messages: the third finds the queue of its kind empty and shows
  // nothing, and the GM_Delogin message is left waiting.
  for (int i = 0; i < 3; ++i) afficheur->AfficherMessage(GM_Deconnexion, false);
  EXPECT_EQ(TextesMessages(), (std::vector<String>{u"premier", u"second"}));
  EXPECT_EQ(afficheur->NombreEnAttente(GM_Delogin), 1u);
  // An error with its title, untimed.
  const test::TypeAppelMessageSimple& appel = FMessages->Appels().front();
  EXPECT_FALSE(appel.AvecDelai);
  EXPECT_EQ(appel.Titre, u"Connexion perdue");
  EXPECT_EQ(appel.Genre, GM_Erreur);
}

TEST_F(AfficheurMessagesEvenementsReseau, TimedMessagesCloseAfterTenSecondsAndNeverOfferADiagnosis) {
  struct Cas {
    bool ToujoursMinute;
    bool AvecReference;
    bool Force;
    bool Minute;
  };
  // Each of the first three cases turns on one cause alone, which is enough to time the box; the
  // last has none and stays untimed.
  for (const Cas& c : {Cas{false, false, true, true}, Cas{true, false, false, true}, Cas{false, true, false, true},
                       Cas{false, false, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.ToujoursMinute << c.AvecReference << c.Force);
    // The TDiagnostiqueurEssai object serves here only as a non-null reference; the diagnostician
    // argument itself stays null.
    const Ref<TAfficheurMessagesEvenementsReseau> afficheur = Creer<TAfficheurMessagesEvenementsReseau>(
        c.ToujoursMinute, c.AvecReference ? Ref<IInterface>(Creer<TDiagnostiqueurEssai>()->CommeIInterface()) : nullptr,
        nullptr, nullptr);
    // The timed cases also ask for the diagnosis button, and must still come out as a plain timed
    // message. In the untimed case omrFormatHTML is merely repeated, so HTML is all that is asked.
    Poster(*afficheur, u"<b>coupé</b>", {omrFormatHTML, c.Minute ? omrAvecBoutonDiagReseau : omrFormatHTML});
    // The recorded calls add up over the cases of the loop, so the count is compared with the one
    // taken just before.
    const size_t avant = FMessages->Appels().size();
    afficheur->AfficherMessage(GM_Deconnexion, c.Force);
    ASSERT_EQ(FMessages->Appels().size(), avant + 1);
    const test::TypeAppelMessageSimple& appel = FMessages->Appels().back();
    EXPECT_EQ(appel.AvecDelai, c.Minute);
    EXPECT_EQ(appel.Delai, c.Minute ? 10000 : 0);
    EXPECT_EQ(appel.Genre, GM_Erreur);
    EXPECT_TRUE(appel.TexteHTML);
  }
}

TEST_F(AfficheurMessagesEvenementsReseau, OnlyTheFirstMessageOfAFailedReestablishmentIsQueued) {
  struct Cas {
    TypeRaisonSortieModeRetablissementConnexion Raison;
    size_t Attendus;
  };
  // Only the failed reconnection releases the message kept; a connection regained or a user giving
  // up drops it.
  for (const Cas& c : {Cas{RSMRC_ReconnexionImpossible, 1}, Cas{RSMRC_Connecte, 0}, Cas{RSMRC_AbandonUtilisateur, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.Raison));
    const Ref<TInformationsMachineAEtats> machine = Creer<TInformationsMachineAEtats>(true, nullptr);
    // The display is subscribed to the machine's notifications, so entering and leaving the mode
    // on the machine is enough to change how it treats the messages posted.
    const Ref<TAfficheurMessagesEvenementsReseau> afficheur = Afficheur(nullptr, machine->GetAbonnesRetablissement());
    machine->EntrerModeRetablissement(60, false);
    // One message is kept for all kinds together, not one per kind: "deux" is dropped although it
    // is the first GM_Delogin. After a failure the queues therefore hold 1 and 0.
    Poster(*afficheur, u"un");
    Poster(*afficheur, u"deux", {}, GM_Delogin);
    Poster(*afficheur, u"trois");
    EXPECT_EQ(afficheur->NombreEnAttente(GM_Deconnexion) + afficheur->NombreEnAttente(GM_Delogin), 0u);
    machine->SortirModeRetablissement(c.Raison);
    EXPECT_EQ(afficheur->NombreEnAttente(GM_Deconnexion), c.Attendus);
    EXPECT_EQ(afficheur->NombreEnAttente(GM_Delogin), 0u);
    const size_t avant = FMessages->Appels().size();
    // Called for the three reasons alike: with an empty queue it adds no box, so the difference is
    // 1 after the failure and 0 otherwise.
    afficheur->AfficherMessage(GM_Deconnexion, false);
    EXPECT_EQ(FMessages->Appels().size() - avant, c.Attendus);
    if (c.Attendus) EXPECT_EQ(FMessages->Appels().back().Texte, u"un");
    // Back to normal: messages are queued again at once.
    Poster(*afficheur, u"quatre");
    EXPECT_EQ(afficheur->NombreEnAttente(GM_Deconnexion), 1u);
  }
}

TEST_F(AfficheurMessagesEvenementsReseau, AFreedDisplayNoLongerFollowsTheReestablishments) {
  const Ref<TInformationsMachineAEtats> machine = Creer<TInformationsMachineAEtats>(true, nullptr);
  {
    // The inner block releases the display while the machine is still re-establishing and "un" is
    // still held, the moment when a subscription left behind would be notified.
    const Ref<TAfficheurMessagesEvenementsReseau> afficheur = Afficheur(nullptr, machine->GetAbonnesRetablissement());
    machine->EntrerModeRetablissement(60, false);
    Poster(*afficheur, u"un");
  }
  // Under the sanitizers a notification reaching the freed display fails here.
  machine->SortirModeRetablissement(RSMRC_ReconnexionImpossible);
  // A second cycle covers the notification of entry and the other way out, once the display is
  // gone.
  machine->EntrerModeRetablissement(60, false);
  machine->SortirModeRetablissement(RSMRC_Connecte);
  EXPECT_TRUE(FMessages->Appels().empty());
}

TEST_F(AfficheurMessagesEvenementsReseau, TheDiagnosisButtonStartsTheDiagnosticianAndACallFromTheBoxShowsNothing) {
  const Ref<TDiagnostiqueurEssai> diagnostiqueur = Creer<TDiagnostiqueurEssai>();
  // The test keeps its own reference to the diagnostician, to read Appels after the box has
  // closed.
  const Ref<TAfficheurMessagesEvenementsReseau> afficheur = Afficheur(Ref<IDiagnostiqueurReseau>(diagnostiqueur.get()));
  Poster(*afficheur, u"Le serveur ne répond plus", {omrAvecBoutonDiagReseau});
  Poster(*afficheur, u"en attente", {omrAvecBoutonDiagReseau});
  String titre, texte;
  size_t pendant = 0;
  // Has to be set before AfficherMessage, which runs the box modally; the values are copied out
  // here and compared once the call has returned.
  test::QuandModale([&](TCustomForm& AFiche) {
    auto& boite = dynamic_cast<TKBInformationNCheckBox&>(AFiche);
    titre = boite.GetTitreMessage();
    texte = boite.GetTexteMessage();
    // The box's own loop asks for the next one: nothing shown, nothing taken.
    afficheur->AfficherMessage(GM_Deconnexion, false);
    // "Le serveur ne répond plus" has already left the queue when its box opens, so the 1 counted
    // is "en attente", untouched by the nested call.
    pendant = afficheur->NombreEnAttente(GM_Deconnexion);
    auto* bouton = dynamic_cast<TButtonChoix*>(boite.NCheckBox().Frame().ControleNomme(u"BtnLancerDiagReseau"));
    ASSERT_NE(bouton, nullptr);
    EXPECT_EQ(bouton->Caption(), u"Diagnostiquer ...");
    // The click is the only answer this handler gives the box; no modal result is set, unlike in
    // the second box below.
    SimulerClic(*bouton, TPoint{bouton->Width() / 2, bouton->Height() / 2});
  });
  afficheur->AfficherMessage(GM_Deconnexion, false);
  EXPECT_EQ(titre, u"Connexion perdue");
  EXPECT_EQ(texte, u"Le serveur ne répond plus");
  EXPECT_EQ(pendant, 1u);
  // Exactly one start, with the option false.
  EXPECT_EQ(diagnostiqueur->Appels, std::vector<bool>{false});
  // A box with the diagnosis button is a modal window of its own and does not go through the
  // recorded simple messages.
  EXPECT_TRUE(FMessages->Appels().empty());

  // Without a diagnostician the box comes without the button.
  const Ref<TAfficheurMessagesEvenementsReseau> sans = Afficheur();
  Poster(*sans, u"sans diagnostic", {omrAvecBoutonDiagReseau});
  // Starts at true so that the test fails if the box never opens and the handler does not run.
  bool avecBouton = true;
  test::QuandModale([&](TCustomForm& AFiche) {
    auto& boite = dynamic_cast<TKBInformationNCheckBox&>(AFiche);
    avecBouton = boite.NCheckBox().Frame().ControleNomme(u"BtnLancerDiagReseau") != nullptr;
    boite.SetModalResult(mrOk);
  });
  sans->AfficherMessage(GM_Deconnexion, false);
  EXPECT_FALSE(avecBouton);
  // The message is taken from the queue even though the button it asked for could not be offered.
  EXPECT_EQ(sans->NombreEnAttente(GM_Deconnexion), 0u);
}

}  // namespace
}  // namespace orv
