// The administered server entity on the manual clock: its state words, its connection-error HTML,
// its labels, its lock, its tab choice, the stop of the server application and the check of the
// server's version.
#include <gtest/gtest.h>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "comm/services/ListeProxiesServicesInvocables.h"

namespace orv {
namespace {

using test::gMaintenantEssai;
using test::Information;
using test::ServeurAdministre;
using test::TAbonneServeurEssai;
using test::TClientMajServeurEssai;
using test::TServiceArretEssai;

TEST_F(ServeurAdministre, ItsStateGivesTheDiodeAndTheWordOfALocalOrRemoteServer) {
  struct Cas {
    TypeEtatServeurAdministre Etat;
    bool Local;
    const char16_t* Diode;
    const char16_t* Mot;
  };
  // Being local changes the word only for the two states of a server that is off. A stopped server
  // reads the same near or far.
  const Cas cas[] = {
      {ESA_EteintSansService, true, u"", u"Eteint"},        {ESA_EteintAvecService, true, u"", u"Eteint"},
      {ESA_EteintSansService, false, u"", u"Inaccessible"}, {ESA_EteintAvecService, false, u"", u"Inaccessible"},
      {ESA_Arrete, true, u"DiodeRouge", u"Arrêté"},         {ESA_Arrete, false, u"DiodeRouge", u"Arrêté"},
      {ESA_EnService, false, u"DiodeVerte", u"En service"},
  };
  for (const Cas& c : cas) {
    FServeur->FEtatEssai = c.Etat;
    FServeur->SetLocal(c.Local);
    String diode, mot;
    FServeur->GetDiodeEtLibelle(diode, mot);
    EXPECT_EQ(diode, c.Diode) << int(c.Etat) << c.Local;
    EXPECT_EQ(mot, c.Mot) << int(c.Etat) << c.Local;
    // Counts on the order of the enumeration: the two states of a server that is off come before
    // all the others.
    EXPECT_EQ(FServeur->EstEteint(), c.Etat <= ESA_EteintAvecService);
  }
  // Seven changes of state later there has still been a single declaration, so reading the state
  // does not declare the server again.
  EXPECT_EQ(FServeur->FDeclarations, 1);
  EXPECT_TRUE(FServeur->EstVerrouille());
}

TEST_F(ServeurAdministre, ItsConnectionErrorTextIsTheServiceLineLocallyAndAnEscapedCheckListElsewhere) {
  FServeur->SetLocal(true);
  EXPECT_EQ(FServeur->GetMessageInaccessible(),
            u"Le service Windows associé à ce serveur est arrêté, vous devez le redémarrer pour pouvoir piloter "
            u"votre serveur");
  FServeur->SetLocal(false);
  // The identifier appears twice in the text, as the target of the link and as the title of the
  // last-error line, so both places are checked.
  FServeur->SetIdentifiant(u"tcp");
  EXPECT_EQ(FServeur->GetMessageInaccessible(),
            u"<div style=\"font-size: 12px;\"><p style=\"font-weight: bold;\">Le serveur est inaccessible.</p>"
            u"<div>Veuillez vérifier :</div><ul><li>que le serveur est démarré,</li><li>que le serveur est "
            u"administrable à distance,</li><li>que votre adresse IP est autorisée sur le serveur,</li><li>que cet "
            u"applicatif est compatible avec le serveur,</li><li><a href=\"tcp\">les paramètres de connexion</a>"
            u"</li></ul><div style=\"color: red;\" id=\"IDErreurConnexion\" title=\"tcp\">Voir la dernière "
            u"erreur</div></div>");
  // An identifier read from another program's file stays inside its attributes.
  FServeur->SetIdentifiant(u"a\"b<c");
  // The quote becomes &quot; and the less-than sign &lt;, so a"b<c is written a&quot;b&lt;c in
  // both attributes. A raw quote would end the attribute early and break the rest of the markup.
  String html = FServeur->GetMessageInaccessible();
  EXPECT_NE(html.find(u"href=\"a&quot;b&lt;c\""), String::npos);
  EXPECT_NE(html.find(u"title=\"a&quot;b&lt;c\""), String::npos);
  EXPECT_EQ(html.find(u"a\"b"), String::npos);
}

TEST_F(ServeurAdministre, ItsLabelsAreToldOnceWhenTheyChangeAndLockingLogsOut) {
  Ref<TAbonneServeurEssai> abonne = Creer<TAbonneServeurEssai>();
  FServeur->Abonnes().Abonner(abonne);
  FServeur->AbonnesLogin().Abonner(abonne);
  // These are the labels the server already has, so nobody is told.
  FServeur->SurChangementsLibelles(u"Serveur A", u"");
  EXPECT_EQ(abonne->FJournal, "");
  FServeur->SurChangementsLibelles(u"Serveur B", u"");
  // The same call again: the journal below still holds a single entry.
  FServeur->SurChangementsLibelles(u"Serveur B", u"");
  EXPECT_EQ(abonne->FJournal, "libelles:Serveur B;");
  FServeur->SurChangementsLibelles(u"Serveur B", u"Salle 2");
  EXPECT_EQ(FServeur->Descriptif(), u"Salle 2");

  // Through the entity's invoker, in order; a failing subscriber keeps nobody uninformed.
  Ref<IGestionServeurAdministre> gestion = Interroger<IGestionServeurAdministre>(FServeur->CommeIInterface());
  ASSERT_TRUE(gestion);
  // Although it is subscribed to two lists, the subscriber counts once here: the login list is
  // separate from the one the interface gives.
  EXPECT_EQ(gestion->GetInvocateurAbonnes()->NombreAbonnes(), 1);
  Ref<TAbonneServeurEssai> second = Creer<TAbonneServeurEssai>();
  FServeur->Abonnes().Abonner(second);
  // From now on the first subscriber notes the call and then raises. The second must still be
  // told, and the exception must not reach the caller of SurChangementsLibelles.
  abonne->FLever = true;
  abonne->FJournal.clear();
  EXPECT_NO_THROW(FServeur->SurChangementsLibelles(u"Serveur C", u"Salle 2"));
  EXPECT_EQ(abonne->FJournal, "libelles:Serveur C;");
  EXPECT_EQ(second->FJournal, "libelles:Serveur C;");
  FServeur->Abonnes().Desabonner(second);

  abonne->FJournal.clear();
  FServeur->SetVerrouille(false);
  FServeur->MemoriserLogin(TypeLoginOffusque::Create(u"dupont"), TypeMotDePasseOffusque::Create(u"secret"));
  // Checks that the login really was stored. Without this the size of 0 after locking would prove
  // nothing.
  ASSERT_GT(FServeur->LoginMemorise().ValeurOffusquee.Taille(), 0u);
  // Locking tells the login subscribers and forgets the stored login, so the next unlocking cannot
  // reuse it.
  FServeur->SetVerrouille(true);
  EXPECT_EQ(abonne->FJournal, "delogin-verrou;");
  EXPECT_TRUE(FServeur->EstVerrouille());
  EXPECT_EQ(FServeur->LoginMemorise().ValeurOffusquee.Taille(), 0u);
  FServeur->Abonnes().Desabonner(abonne);
  FServeur->AbonnesLogin().Desabonner(abonne);
}

TEST_F(ServeurAdministre, ATabIsChosenOnlyWhenNoneIsAndThroughTheControlUnlessLocked) {
  TCollectionAffichage& onglets = *FServeur->CollectionAffichage();
  TObjetAffichage* utilisateurs = onglets.GetItemFromID(u"Utilisateurs");
  // Makes this tab unavailable for the later step that asks for it and is given another.
  TSetupObjetAffichage::SetActif(*utilisateurs, false);

  // An unknown identifier selects nothing. It does not fall back on the first tab, as a known but
  // unavailable one does further down.
  FServeur->SelectionnerOnglet(u"Inconnu");
  EXPECT_EQ(onglets.ObjetAffichageCourant(), nullptr);

  // Locked: the collection's current object only.
  FServeur->SelectionnerOnglet(u"bases");
  EXPECT_EQ(onglets.ObjetAffichageCourant(), onglets.GetItemFromID(u"Bases"));
  FServeur->SelectionnerOnglet(u"General");  // one is current: nothing
  EXPECT_EQ(onglets.ObjetAffichageCourant(), onglets.GetItemFromID(u"Bases"));

  // Unlocked: through the control; an unavailable tab gives the first available one.
  onglets.SetObjetAffichageCourant(nullptr);
  FServeur->SetVerrouilleSeul(false);
  Ref<TControleAffichageSansFenetre> controle = Creer<TControleAffichageSansFenetre>();
  controle->SetCollection(&onglets);
  // Cleared once more after the control has taken the collection, because SelectionnerOnglet does
  // nothing when a tab is already current.
  onglets.SetObjetAffichageCourant(nullptr);
  FServeur->SetControleAffichage(controle.get());
  FServeur->SelectionnerOnglet(u"Utilisateurs");
  EXPECT_EQ(onglets.ObjetAffichageCourant(), onglets.GetItemFromID(u"General"));

  // A server that is off: nothing.
  onglets.SetObjetAffichageCourant(nullptr);
  // The tab is available and none is current, so the state of the server is the only thing that
  // can prevent the choice.
  FServeur->FEtatEssai = ESA_EteintAvecService;
  FServeur->SelectionnerOnglet(u"Bases");
  EXPECT_EQ(onglets.ObjetAffichageCourant(), nullptr);
  // The control is local to the test, so it is detached before it goes.
  FServeur->SetControleAffichage(nullptr);
}

// The wait runs on the manual clock, which moves on while ArreterApplication is at work. The tick
// noted by the service therefore measures how long the stop was held back.
TEST_F(ServeurAdministre, StoppingWaitsTwoSecondsUnlessATreatmentIsQueuedAndAlwaysLocks) {
  uint64_t debut = gMaintenantEssai;
  FServeur->ArreterApplication();
  ASSERT_EQ(FServeur->FService->FArrets.size(), 1u);
  EXPECT_GE(FServeur->FService->FArrets[0] - debut, 2000u);
  // The extra 100 ticks allow for the step by which the clock advances during the wait.
  EXPECT_LE(FServeur->FService->FArrets[0] - debut, 2100u);
  EXPECT_EQ(FVerrou->FJournal, "verrou;");
  // Stopping also switches the entity's refreshes off, so none goes on asking a server that is
  // closing.
  EXPECT_FALSE(FServeur->ServiceActualisation().GetActif());

  // A treatment already waiting: the stop goes at once.
  FGestion->Ajouter(Creer<TTraitementDiffereMiseAJour>(TypeVersion{1}, nullptr, true), true);
  debut = gMaintenantEssai;
  FServeur->ArreterApplication();
  ASSERT_EQ(FServeur->FService->FArrets.size(), 2u);
  // Equal to the starting tick, so the clock has not moved at all before the stop was sent.
  EXPECT_EQ(FServeur->FService->FArrets[1], debut);
  // Empties the queue, so the stops below start with nothing waiting.
  Passes();

  // A service that raises: swallowed, the console is locked all the same.
  FServeur->FService->FLever = true;
  FVerrou->FJournal.clear();
  EXPECT_NO_THROW(FServeur->ArreterApplication());
  EXPECT_EQ(FVerrou->FJournal, "verrou;");
  // No service at all.
  FServeur->FService = nullptr;
  FVerrou->FJournal.clear();
  EXPECT_NO_THROW(FServeur->ArreterApplication());
  EXPECT_EQ(FVerrou->FJournal, "verrou;");
}

// The message carries the interface's identifier, the only clue to which service was asked for.
// FAIL covers the case where nothing is raised.
TEST_F(ServeurAdministre, AMissingServiceRaisesItsIdentifier) {
  FServeur->FService = nullptr;
  try {
    FServeur->GetService<IServiceAdministrationApplicatifServeur>();
    FAIL();
  } catch (const EProxyNonRecense_GraveNePasIgnorer& e) {
    EXPECT_EQ(e.Message(), u"Service non recensé " + IServiceAdministrationApplicatifServeur::IID.ToString());
  }
}

TEST_F(ServeurAdministre, OnlyAServerOfTheSameFirstTwoNumbersIsCompatible) {
  EXPECT_FALSE(FServeur->ServeurIncompatible());
  // 2026.1.3.9 passes because only 2026 and 1 are compared; the third and fourth numbers may
  // differ freely.
  EXPECT_TRUE(FServeur->VerifierCompatibilite(Information({2026, 1, 3, 9}, FRANCE, GAI_ServeurDonnees)));
  EXPECT_TRUE(FServeur->FReconnexion);
  EXPECT_FALSE(FServeur->ServeurIncompatible());
  EXPECT_EQ(FServeur->DerniereErreur(), u"");

  // An older server: incompatible, reconnection kept.
  EXPECT_FALSE(FServeur->VerifierCompatibilite(Information({2026, 0, 9}, FRANCE, GAI_ServeurDonnees)));
  EXPECT_TRUE(FServeur->FReconnexion);
  EXPECT_TRUE(FServeur->ServeurIncompatible());

  // A newer one: incompatible, reconnection off, the text set.
  Ref<IInformationApplication> nouveau = Information({2026, 2, 0, 1}, FRANCE, GAI_ServeurDonnees);
  // 2026.2 is ahead of the console, so trying again would change nothing until the console itself
  // is updated. The reconnection is cut and the reason is kept as the last error.
  EXPECT_FALSE(FServeur->VerifierCompatibilite(nouveau));
  EXPECT_FALSE(FServeur->FReconnexion);
  EXPECT_EQ(FServeur->DerniereErreur(), FServeur->TexteIncompatibilite(*nouveau));
  String attendu = FConsole->LibelleVersion(4, 2) + u" ne peut pas administrer à distance " +
                   nouveau->LibelleVersion(4, 2) + u".\r\nLes deux applications sont incompatibles.";
  EXPECT_EQ(FServeur->DerniereErreur(), attendu);

  // Another kind of application: incompatible whatever its version.
  EXPECT_FALSE(FServeur->VerifierCompatibilite(Information({2026, 1}, FRANCE, GAI_Controleur)));
  EXPECT_TRUE(FServeur->ServeurIncompatible());
  // The state lasts until a compatible server is met.
  EXPECT_TRUE(FServeur->VerifierCompatibilite(Information({2026, 1, 0, 2}, FRANCE, GAI_ServeurDonnees)));
  EXPECT_FALSE(FServeur->ServeurIncompatible());

  // Another country: the second sentence after a line break.
  Ref<IInformationApplication> italien = Information({2026, 2}, ITALIE, GAI_ServeurDonnees);
  EXPECT_EQ(FServeur->TexteIncompatibilite(*italien),
            FConsole->LibelleVersion(4, 2) + u" ne peut pas administrer à distance " + italien->LibelleVersion(4, 2) +
                u".\r\nLes deux applications sont incompatibles.\r\nLes deux applications ne sont pas du même pays "
                u"de distribution (FRANCE - ITALIE).");
}

TEST_F(ServeurAdministre, ANewerServerVersionIsInstalledThroughTheUpdateClientOnceTheLoopRuns) {
  FServeur->FClientMaj = Creer<TClientMajServeurEssai>();
  // The best version known so far. The server's 2026.1.2.0 is above it, which is what sets off an
  // installation.
  FServeur->FClientMaj->FMeilleure = TypeVersion{2026, 1, 0, 5};
  Ref<IInformationApplication> serveur = Information({2026, 1, 2, 0}, FRANCE, GAI_ServeurDonnees);
  EXPECT_TRUE(FServeur->VerifierCompatibilite(serveur));
  // The better version is recorded at once, while the installation waits in the queue until Passes
  // runs. A second check made in between would already find the version known.
  EXPECT_EQ(FServeur->FClientMaj->FMeilleure, (TypeVersion{2026, 1, 2, 0}));
  EXPECT_EQ(FServeur->FClientMaj->FInstallations, u"");
  Passes();
  EXPECT_EQ(FServeur->FClientMaj->FInstallations, u"2026.1.2.0 compatible auto;");

  // Known already: nothing more queued.
  EXPECT_TRUE(FServeur->VerifierCompatibilite(serveur));
  Passes();
  EXPECT_EQ(FServeur->FClientMaj->FInstallations, u"2026.1.2.0 compatible auto;");

  // A local server is installed with the console: nothing.
  FServeur->SetLocal(true);
  // 2026.1.3 is above the 2026.1.2.0 already known, so being local is the only reason nothing is
  // installed.
  FServeur->VerifierCompatibilite(Information({2026, 1, 3}, FRANCE, GAI_ServeurDonnees));
  Passes();
  EXPECT_EQ(FServeur->FClientMaj->FInstallations, u"2026.1.2.0 compatible auto;");
}

TEST_F(ServeurAdministre, ItsVersionLabelAndTheStopCaptionFollowTheServersInformation) {
  // The caller's 2 is completed with 4 before the label is built, so the expected label is asked
  // for with 6.
  EXPECT_EQ(FServeur->GetLibelleVersion(2), FServeur->InformationApplication()->LibelleVersion(4, 2 | 4));
  // The new information must take the place of the old at once, since the labels are built from it
  // each time they are asked for.
  FServeur->MettreAJourInformationApplication(TypeVersion{2026, 3, 1, 0}, 1, ITALIE);
  EXPECT_EQ(FServeur->InformationApplication()->GetVersion(), (TypeVersion{2026, 3, 1, 0}));
  EXPECT_EQ(FServeur->InformationApplication()->GetPaysDistribution(), ITALIE);
  EXPECT_EQ(FServeur->InformationApplication()->GetGenre(), GAI_ServeurDonnees);
  // The caption is put together from the updated information, so it names the version just set and
  // not the one the server started with.
  EXPECT_EQ(FServeur->LibelleActionArret(),
            u"Arrêter l'application " + FServeur->InformationApplication()->LibelleVersion(4, 2));
}

}  // namespace
}  // namespace orv
