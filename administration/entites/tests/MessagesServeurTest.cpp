/*
 * Follows a server's messages from reception to the box on screen. SurAjoutMessage puts a message
 * in the queue held by the entity, a refresh run by Passes lets the displayer take messages out,
 * and the recording message handler notes each box it is asked to show. Two clocks are at work:
 * gDateEssai gives the messages their age, while gMaintenantEssai paces the deferred refreshes.
 * Whether a message is shown also depends on the entity having a control, on the main window not
 * being minimised and on the application not waiting.
 */
#include <gtest/gtest.h>

#include <string>

#include "administration/entites/AfficheurMessagesServeurAS.h"
#include "administration/entites/GestionASMessagesServeur.h"
#include "administration/entites/tests/EssaiEntites.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/Attente.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Debogueur.h"

namespace orv {
namespace {

// A count of days, here at midday. It is not reset between tests, so they only move it forward and
// reason on differences.
TDateTime gDateEssai = 46000.5;
// Given to the queues as their source of dates, so a message ages only when a test moves
// gDateEssai.
TDateTime DateEssai() { return gDateEssai; }
// One second as a fraction of a day: 30 * kSeconde is half a minute.
constexpr TDateTime kSeconde = 1.0 / 86400.0;

// A message handler that notes how deep the countdown boxes are nested and lets the test act while
// one is on screen.
class TGestionMessagesImbriques : public test::TGestionMessageSimpleEnregistreur {
public:
  TModalResult AfficherAvecDelai(StringView ATexte, StringView ATitre, int32_t ADelai, uint8_t AGenre,
                                 TypeBoutonsMessage ABoutons, bool AModal, uint8_t AEmpilable,
                                 bool ATexteHTML) override {
    // The depth is raised before the box is recorded and lowered only after the hook returns. A
    // box opened from the hook would therefore bring ProfondeurMax to 2.
    ++Profondeur;
    ProfondeurMax = std::max(ProfondeurMax, Profondeur);
    const TModalResult resultat = test::TGestionMessageSimpleEnregistreur::AfficherAvecDelai(
        ATexte, ATitre, ADelai, AGenre, ABoutons, AModal, AEmpilable, ATexteHTML);
    if (PendantAffichage) PendantAffichage();
    --Profondeur;
    return resultat;
  }
  std::function<void()> PendantAffichage;
  int Profondeur = 0;
  int ProfondeurMax = 0;
};

// The application's wait service, waiting or not as the test says.
class TAttenteEssai : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteEssai, TObjetInterfacable, IAttente, IReveilThread)
public:
  TAttenteEssai() : TObjetInterfacable(true) {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  // Returns at once. In these tests only EstEnAttente has a say, through the EnAttente flag.
  void Attendre(const Ref<IConditionFinDAttente>&, int64_t) override {}
  bool EstEnAttente() override { return EnAttente; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
  bool EnAttente = false;
};

// An entity carrying both the message queue and its displayer, with refreshes active and no
// control attached at first. A test has to call Afficher(true) before anything can appear.
class MessagesServeur : public test::TEntitesEssai {
protected:
  MessagesServeur() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
    // This dictionary is shared by the whole process, so the destructor takes the entry out again
    // and the next test can register its own.
    TSingletonDictionnaireExtensions::AjouterExtensions({IServicesFiches::IID}, Ref<IInterface>(FFiches));
    FGestionMessages = TGestionASMessages::Creer(*FEntite, DateEssai);
    TAfficheurMessagesServeurAS::Creer(*FEntite);
    FEntite->SetActualisationActive(true);
  }
  ~MessagesServeur() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IServicesFiches::IID);
    RetirerPileGestionMessageSimple();
  }

  // An entity counts as shown while it has a control, so attaching or detaching one is enough and
  // no window is needed.
  void Afficher(bool AAffichee) { FEntite->SetControleAffichage(AAffichee ? FControle.get() : nullptr); }
  void Recevoir(const char16_t* ATexte, bool AHTML = false) {
    FGestionMessages->SurAjoutMessage(ATexte, u"Serveur A", AHTML);
  }
  std::vector<String> Textes() const {
    std::vector<String> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(appel.Texte);
    return textes;
  }

  Ref<TGestionMessagesImbriques> FMessages = Creer<TGestionMessagesImbriques>();
  Ref<test::TServicesFichesScriptes> FFiches = Creer<test::TServicesFichesScriptes>();
  Ref<IControleAffichage> FControle = Creer<TControleAffichageSansFenetre>();
  // A plain pointer to the queue kept among the entity's extensions, valid only while FEntite
  // lives.
  TGestionASMessages* FGestionMessages = nullptr;
};

TEST_F(MessagesServeur, MessagesOlderThanTwentySecondsWhenLookedAtAreDroppedUnseen) {
  for (const char16_t* texte : {u"un", u"deux", u"trois"}) Recevoir(texte);
  Passes();  // not shown: nothing to show them on
  EXPECT_EQ(FGestionMessages->NombreMessages(), 3u);

  // At 30 seconds all three messages are past the limit of 20, so the first look at the queue
  // empties it before a box can open.
  gDateEssai += 30 * kSeconde;
  Afficher(true);
  // The trace is sent to stderr only for this refresh. It is the one place where the number of
  // dropped messages can be read.
  FixerSortieDebogueur(true);
  testing::internal::CaptureStderr();
  FEntite->DemanderActualisation(false, 0, 0);
  Passes();
  const std::string sortie = testing::internal::GetCapturedStderr();
  FixerSortieDebogueur(false);
  EXPECT_TRUE(FMessages->Appels().empty());
  EXPECT_NE(sortie.find("suppression de 3 vieux messages (reste 0)"), std::string::npos) << sortie;
}

// The limit is strict: at 20 seconds the first message still counts, at 21 it is dropped. The
// second is then 1 second old and becomes the first one taken.
TEST_F(MessagesServeur, OnlyTheLeadingRunOfOldMessagesGoes) {
  Recevoir(u"vieux");
  gDateEssai += 20 * kSeconde;
  Recevoir(u"recent");  // the first is 20 whole seconds old: kept
  EXPECT_EQ(FGestionMessages->NombreMessages(), 2u);
  gDateEssai += 1 * kSeconde;
  TypeMessagesServeur message;
  ASSERT_TRUE(FGestionMessages->PrendreMessage(message));
  EXPECT_EQ(message.Message, u"recent");
  // The date is that of reception, one second ago, not that of the moment the message is taken.
  EXPECT_EQ(message.Date, gDateEssai - kSeconde);
  EXPECT_FALSE(FGestionMessages->PrendreMessage(message));
  EXPECT_EQ(message.Message, u"recent");  // an empty queue leaves the record alone
}

TEST_F(MessagesServeur, MessagesReceivedWhileShownAppearInOrderEachWithItsCountdown) {
  Afficher(true);
  Recevoir(u"premier");
  Passes();
  // One second apart, far below the limit of 20, so neither message can be dropped for its age.
  gDateEssai += kSeconde;
  Recevoir(u"<b>second</b>", true);
  // No refresh is asked by the test: receiving a message on a shown entity is enough to have one
  // queued.
  Passes();
  ASSERT_EQ(FMessages->Appels().size(), 2u);
  for (const auto& appel : FMessages->Appels()) {
    EXPECT_TRUE(appel.AvecDelai);
    EXPECT_EQ(appel.Titre, u"Serveur A");
    // The box closes by itself after this delay. The values checked here are the same for plain
    // and HTML messages; only TexteHTML differs.
    EXPECT_EQ(appel.Delai, 10000);
    EXPECT_EQ(appel.Genre, 3);
    EXPECT_EQ(appel.Boutons, 8);
    EXPECT_TRUE(appel.Modal);
    EXPECT_EQ(appel.Empilable, 0);
  }
  EXPECT_EQ(Textes(), (std::vector<String>{u"premier", u"<b>second</b>"}));
  EXPECT_FALSE(FMessages->Appels()[0].TexteHTML);
  EXPECT_TRUE(FMessages->Appels()[1].TexteHTML);
}

TEST_F(MessagesServeur, ARefreshWhileAMessageIsOnScreenOpensNoSecondOne) {
  Afficher(true);
  Recevoir(u"premier");
  Recevoir(u"second");
  // The hook calls the displayer again while the first box is still open. Without its guard the
  // second message would open inside the first and the depth would reach 2. Instead it is shown
  // once the first box has closed.
  FMessages->PendantAffichage = [this] { FEntite->Get<TAfficheurMessagesServeurAS>()->Actualiser(); };
  Passes();
  EXPECT_EQ(FMessages->ProfondeurMax, 1);
  EXPECT_EQ(Textes(), (std::vector<String>{u"premier", u"second"}));
  // The guard is down again afterwards.
  FMessages->PendantAffichage = nullptr;
  Recevoir(u"troisieme");
  Passes();
  EXPECT_EQ(FMessages->Appels().size(), 3u);
}

// The message leaves the queue even though no box is opened, so restoring the window and
// refreshing again finds nothing to show.
TEST_F(MessagesServeur, AMessageTakenWhileTheMainWindowIsMinimisedIsNeverShown) {
  Afficher(true);
  FFiches->Reduite = true;
  Recevoir(u"perdu");
  Passes();
  EXPECT_EQ(FGestionMessages->NombreMessages(), 0u);
  FFiches->Reduite = false;
  FEntite->DemanderActualisation(false, 0, 0);
  Passes();
  EXPECT_TRUE(FMessages->Appels().empty());
}

// Nothing is shown while the application waits; the message comes once the wait is over, without
// another refresh being asked.
TEST_F(MessagesServeur, AMessageReceivedDuringAWaitIsShownOnceItEnds) {
  // Registered for this test alone, and taken out again at its end since the fixture's destructor
  // does not do it.
  Ref<TAttenteEssai> attente = Creer<TAttenteEssai>();
  attente->EnAttente = true;
  TSingletonDictionnaireExtensions::AjouterExtensions({IAttente::IID}, Ref<IInterface>(attente));
  Afficher(true);
  Recevoir(u"patient");
  Passes();
  EXPECT_TRUE(FMessages->Appels().empty());
  // The displayer tries again by itself as the clock advances. The first 500 ticks fall within the
  // wait and show nothing; the next 500 come after it and show the message.
  gMaintenantEssai += 500;
  Passes();
  EXPECT_TRUE(FMessages->Appels().empty());
  attente->EnAttente = false;
  gMaintenantEssai += 500;
  Passes();
  TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
  EXPECT_EQ(Textes(), (std::vector<String>{u"patient"}));
}

TEST_F(MessagesServeur, TheServersReceiverFollowsItsNotificationsWhileItLives) {
  // A second entity for the receiver, the fixture's one has its plain queue.
  std::string journal;
  // An entity keeps one object per class, and the fixture's already holds a queue.
  auto entite = CreerPossede<test::TEntiteEssai>(FGestion, journal);
  Ref<IInvocateurMultiple> invocateur = Interroger<IInvocateurMultiple>(
      TInvocateurMultiple::CreerPour(InfoServiceInvocable<INotificationMessagesServeur>(), geiAbandonner, nullptr));
  TGestionASMessagesServeur* recepteur = TGestionASMessagesServeur::Creer(*entite, invocateur, DateEssai);
  // A request for the plain queue's class gives the receiver, so code that looks for the queue
  // need not know which of the two it has.
  EXPECT_EQ(entite->Get<TGestionASMessages>(), recepteur);
  // The message goes through the invoker's broadcaster, not straight to the receiver, so the count
  // of 1 proves the subscription.
  Interroger<INotificationMessagesServeur>(invocateur->GetDiffuseur())
      ->SurAjoutMessage(u"bonjour", u"Serveur B", false);
  EXPECT_EQ(recepteur->NombreMessages(), 1u);
  LibererEntite(entite);
  // The receiver must unsubscribe when its entity goes, or the invoker would keep calling an
  // object that no longer exists.
  EXPECT_EQ(invocateur->NombreAbonnes(), 0);
}

}  // namespace
}  // namespace orv
