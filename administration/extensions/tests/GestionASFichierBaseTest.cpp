// The base-file client of a data server, against a recording base-file service: the choice of the
// base to open and the network question, the forced conversion under Shift, the server's reading
// traces, its request for a save-as name and its refusals, the example bases, the recent bases, the
// creation and conversion with their grid, the names proposed for next year's file and for
// recoveries, and the archive made on this workstation; then the objects a server's windows make
// around the entity (the about-the-base questions, a found file's opening, the hosting files).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "administration/extensions/Chaines_Extensions.h"
#include "administration/extensions/GenerationFichiersHebergementAS.h"
#include "administration/extensions/GestionASAProposBaseOV.h"
#include "administration/extensions/NomsFichiersBase.h"
#include "administration/extensions/OuvertureFichierTrouveAdminServeur.h"
#include "administration/extensions/tests/EssaiFichierBase.h"
#include "database/file/ErreursFichier.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/time/MethodesCalendrier.h"
#include "platform/rtl/ToucheModificatrice.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/DroitsFichiersStricts.h"

namespace orv {
namespace {

using test::gMaintenantEssai;

// The console lock, recording the pauses of its activity watch.
class TVerrouActiviteEssai : public test::TVerrouServeurEssai {
public:
  // Writes the calls in order, so "off;on;" shows one pause followed by one resumption, and an
  // empty string shows that the watch was left alone.
  void ActiverControle(bool AActif) override { FControles += AActif ? "on;" : "off;"; }
  std::string FControles;
};

// The client, with the names the test says are on a network file system.
class TGestionFichierBaseEssai : public TGestionASFichierBase {
public:
  using TGestionASFichierBase::TGestionASFichierBase;
  // Compared in full with the name asked about, so a test can declare a network file without a
  // mounted share.
  std::vector<String> FReseau;

protected:
  bool EstSurLecteurReseau(StringView AFichier) override {
    for (const String& nom : FReseau)
      if (nom == AFichier) return true;
    // Names the test did not list get the product's own detection, which is what the tests with a
    // local path and a double-slash path go through.
    return TGestionASFichierBase::EstSurLecteurReseau(AFichier);
  }
};

bool gMajEnfoncee = false;
// Replaces the keyboard query. It answers for Shift alone, so a client asking about another
// modifier is told that it is not held.
bool RequeteMaj(TypeToucheModificatrice ATouche) { return ATouche == tmMaj && gMajEnfoncee; }

// Surrounds the base-file client with recording services, choosers, windows and messages. The
// service and the choosers are scripted by the test, and their journals show what the client asked
// and in which order. Refreshes wait in FGestion until Passes runs them.
class FichierBase : public test::TBoucleTraitementsEssai {
protected:
  FichierBase() {
    gMaintenantEssai = 80000;
    gMajEnfoncee = false;
    // The option is global to the process, so it is set both here and in the destructor: a test
    // that turns it on must not change what the next one sees.
    OptionsLibrairies().netbase.affichageTrace = false;
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
    // The same recorder serves as the chooser on this workstation and as the one on the server, so
    // FAppels keeps a single order for both; the Local field of a call tells them apart.
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IFabriqueChoixFichiersLocaux::IID, IFabriqueChoixFichiersADistance::IID},
        Ref<IInterface>(FChoix->CommeIInterface()));
    TSingletonDictionnaireExtensions::AjouterExtensions(
        {IDialogueParametresGrille::IID, IFicheParametresArchive::IID, IDialogueSauvegardeFichiersAnnexes::IID,
         IFabriqueAfficheurTrace::IID},
        Ref<IInterface>(FFenetres->CommeIInterface()));
    FServeur->FAutresServices[IServiceASFichierBase::IID] = Ref<IInterface>(FService->CommeIInterface());
    FServeur->FAutresServices[IServiceSystemeFichiersADistance::IID] =
        Ref<IInterface>(FFichiersServeur->CommeIInterface());
    FServeur->SetActualisationActive(true);
    FClient = TGestionASFichierBase::Creer<TGestionFichierBaseEssai>(*FServeur, FFournisseur);
    // These are the facts held by the server. The client does not know them until a refresh reads
    // them, which is what Afficher is for.
    FService->FInfos.NomFichier = u"/b/Lycee.orv";
    FService->FInfos.BaseChargee = true;
  }
  ~FichierBase() override {
    // The entity and its client go first, while the dialogs, the message stack and the key query
    // they may use are still in place.
    LibererEntite(FServeur);
    FGestion->Terminer();
    SetRequeteToucheModificatrice(nullptr);
    OptionsLibrairies().netbase.affichageTrace = false;
    // Must name the same six interfaces as the two registrations in the constructor; one forgotten
    // here would leave this test's double registered for the tests that follow.
    for (const Guid& iid :
         {IFabriqueChoixFichiersLocaux::IID, IFabriqueChoixFichiersADistance::IID, IDialogueParametresGrille::IID,
          IFicheParametresArchive::IID, IDialogueSauvegardeFichiersAnnexes::IID, IFabriqueAfficheurTrace::IID})
      TSingletonDictionnaireExtensions::SupprimerExtension(iid);
    RetirerPileGestionMessageSimple();
  }

  // Shows the entity and lets the client read the server's facts.
  void Afficher() {
    // The display control comes first: a refresh asks the server nothing as long as the entity is
    // not shown.
    FServeur->SetControleAffichage(FControle.get());
    FClient->Actualiser();
  }
  // The refreshes asked and not yet run.
  bool ActualisationDemandee() { return FGestion->ExisteTraitementsEnAttente(); }
  // The bound of 100 turns keeps a treatment that stays queued from hanging the test, since the
  // clock does not move inside the loop.
  void Passes() {
    for (int i = 0; i < 100 && FGestion->ExisteTraitementsEnAttente(); ++i) FGestion->ExecuterTraitement(true);
  }
  // Gives the messages as title, bar, text, so an untitled one begins with the bar. The recorder
  // is not emptied, so the list covers the test from its start.
  std::vector<std::string> Messages() const {
    std::vector<std::string> textes;
    for (const test::TypeAppelMessageSimple& appel : FMessages->Appels())
      textes.push_back(test::Texte(appel.Titre) + "|" + test::Texte(appel.Texte));
    return textes;
  }

  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TVerrouActiviteEssai> FVerrou = Creer<TVerrouActiviteEssai>();
  Ref<test::TAttenteServeurEssai> FAttente = Creer<test::TAttenteServeurEssai>();
  std::unique_ptr<test::TServeurEssai> FServeur =
      CreerPossede<test::TServeurEssai>(FVerrou, FGestion, test::Information({2026, 1, 0, 5}), FAttente);
  Ref<test::TServiceFichierBaseEssai> FService = Creer<test::TServiceFichierBaseEssai>();
  Ref<test::TChoixFichiersEssai> FChoix = Creer<test::TChoixFichiersEssai>();
  Ref<test::TFenetresFichierBaseEssai> FFenetres = Creer<test::TFenetresFichierBaseEssai>();
  Ref<test::TFournisseurInfosFichierEssai> FFournisseur = Creer<test::TFournisseurInfosFichierEssai>();
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrYes);
  // The entity receives this as a plain pointer. The member is declared after FServeur and so
  // would be destroyed before it, but the destructor's body has released the entity by then.
  Ref<TControleAffichageSansFenetre> FControle = Creer<TControleAffichageSansFenetre>();
  Ref<TObjetInterfacable> FFichiersServeur{Creer<test::TServiceFichiersInerteEssai>()};
  TGestionFichierBaseEssai* FClient = nullptr;
};

TEST_F(FichierBase, ABaseOnANetworkDriveAsksFirstAndNoLeavesTheServerUntouched) {
  Afficher();
  // Drops the refresh made by Afficher, so what is left in the journal comes from the opening
  // alone.
  FService->FJournal.clear();
  // The name is declared as being on a network for the whole test; both openings below choose it
  // and differ by the answer and the Shift key.
  FClient->FReseau = {u"/mnt/partage/College.orv"};
  FChoix->FReponses = {u"/mnt/partage/College.orv"};
  FMessages->Repondre({mrNo});
  FClient->OuvrirBase();

  // The server's chooser on the open options, from the base in service, on the product's filters.
  ASSERT_EQ(FChoix->FAppels.size(), 1u);
  const test::TypeAppelChoix& appel = FChoix->FAppels[0];
  EXPECT_FALSE(appel.Sauvegarde);
  EXPECT_FALSE(appel.Local);
  EXPECT_EQ(appel.Options, (TOpenOptions{ofHideReadOnly, ofNoChangeDir, ofPathMustExist, ofFileMustExist}));
  EXPECT_EQ(appel.Fichier, u"/b/Lycee.orv");
  EXPECT_EQ(appel.Repertoire, u"/b/");
  EXPECT_EQ(appel.Extension, u"orv");
  EXPECT_EQ(appel.Titre, u"");
  EXPECT_EQ(appel.Filtres, TypeDefinitionsFiltre(FFournisseur->GetFiltresOuverture(false)).ConstruireChaineFiltre());
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "|Il est fortement déconseillé de mettre en service un fichier positionné sur un lecteur "
                            "réseau.\r\n\r\nConfirmez-vous malgré tout l'utilisation de ce fichier ?"});
  // The refusal comes before the server is called: no base loaded, no refresh asked, and the
  // activity watch not even paused.
  EXPECT_TRUE(FService->FJournal.empty());
  EXPECT_FALSE(ActualisationDemandee());
  EXPECT_EQ(FVerrou->FControles, "");

  // Yes, with Shift held: forced conversion, the activity watch paused around the reading.
  SetRequeteToucheModificatrice(&RequeteMaj);
  gMajEnfoncee = true;
  FChoix->FReponses = {u"/mnt/partage/College.orv"};
  FMessages->Repondre({mrYes});
  FClient->OuvrirBase();
  // The entry reads as file, save-as name, forced conversion, example. Here the save-as name is
  // empty and Shift has set the third part.
  EXPECT_EQ(FService->FJournal, std::vector<std::string>{"ChargerBase(/mnt/partage/College.orv,,force,-)"});
  EXPECT_EQ(FVerrou->FControles, "off;on;");
  EXPECT_TRUE(ActualisationDemandee());
  // The refresh asked by the opening is deferred; running it is what adds GetInfos after the load.
  Passes();
  EXPECT_EQ(FService->FJournal.back(), "GetInfos");
}

TEST_F(FichierBase, OnlyANetworkNameIsQuestionedAndTheWatchComesBackWhenTheReadingRaises) {
  test::DossierTemporaire dossier;
  const String local = UTF8ToString((dossier.Chemin() / "Lycee.orv").string());
  // The two names go through the product's own detection, as FReseau is empty: an existing file in
  // a temporary folder, then a name beginning with a double slash.
  for (const String& nom : {local, String(u"//serveur/partage/Lycee.orv")}) {
    FChoix->FReponses = {nom};
    FMessages->Repondre({mrNo});
    FClient->OuvrirBase();
  }
  // The local file is put in service without a question; the network name is asked about.
  EXPECT_EQ(FMessages->Appels().size(), 1u);
  // The network name was refused, so the single load is the local file's, without forced
  // conversion since Shift is not held.
  EXPECT_EQ(FService->FJournal, std::vector<std::string>{"ChargerBase(" + test::Texte(local) + ",,-,-)"});

  // Something that is not an exception of the system passes through, the watch restored.
  FVerrou->FControles.clear();
  FService->FEchecsCharger = {[] { throw std::runtime_error("hors système"); }};
  // The failure is not turned into a message, unlike the server's refusals, so the caller receives
  // it. The watch has to be resumed while the exception unwinds.
  EXPECT_THROW(FClient->OuvrirFichierBase(u"/b/Autre.orv"), std::runtime_error);
  EXPECT_EQ(FVerrou->FControles, "off;on;");
}

TEST_F(FichierBase, ReadingTracesAreShownOnlyWithTheOptionAndStillRefresh) {
  EXPECT_EQ(FFenetres->FNomAfficheur, u"Serveur VARDEX");  // the window is named after the application
  FService->FTraces = u"article 12 illisible";
  // The opening returns false in both turns because the service gave traces. The option decides
  // whether they are displayed, not the result, and the refresh is asked either way.
  for (const bool option : {false, true}) {
    SCOPED_TRACE(option);
    OptionsLibrairies().netbase.affichageTrace = option;
    EXPECT_FALSE(FClient->OuvrirFichierBase(u"/b/Lycee.orv"));
    EXPECT_TRUE(ActualisationDemandee());
    Passes();
    EXPECT_TRUE(FMessages->Appels().empty());
  }
  // Two openings met the same traces and one entry was recorded: the one made with the option on.
  EXPECT_EQ(FFenetres->FTraces, std::vector<String>{u"ERREURS LECTURE BASE|article 12 illisible"});
  FService->FTraces.clear();
  // Without traces the same opening returns true, which shows that the false above came from them.
  EXPECT_TRUE(FClient->OuvrirFichierBase(u"/b/Lycee.orv"));
}

TEST_F(FichierBase, TheServersSaveAsRequestAsksANameAndLoadsAgainWithIt) {
  // One entry is used for each ChargerBase call, in order; a null entry lets the call succeed.
  // Here the first load raises the save-as request and the second goes through.
  FService->FEchecsCharger = {
      [] { throw EExceptionGFADDemandeEnregistrerSous(u"Base d'une version ancienne", u"Choisir un nom"); }, nullptr};
  FChoix->FReponses = {u"/b/Lycee-2026.orv"};
  EXPECT_TRUE(FClient->OuvrirFichierBase(u"/b/Lycee.orv"));
  ASSERT_EQ(FChoix->FAppels.size(), 1u);
  const test::TypeAppelChoix& appel = FChoix->FAppels[0];
  EXPECT_TRUE(appel.Sauvegarde);
  EXPECT_FALSE(appel.Local);
  EXPECT_EQ(appel.Titre, u"Choisir un nom");
  EXPECT_EQ(appel.Bouton, u"&Enregistrer");
  EXPECT_EQ(appel.Fichier, u"/b/Lycee.orv");
  EXPECT_EQ(appel.Repertoire, u"/b/");
  EXPECT_EQ(appel.Extension, u".orv");
  EXPECT_EQ(appel.Filtres, u"Bases (*.orv)|*.orv");
  EXPECT_EQ(appel.Options,
            (TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofPathMustExist, ofCreatePrompt}));
  // The second load keeps the original file and adds the chosen name as the place to save: it is
  // not a load of the new name.
  EXPECT_EQ(FService->FJournal, (std::vector<std::string>{"ChargerBase(/b/Lycee.orv,,-,-)",
                                                          "ChargerBase(/b/Lycee.orv,/b/Lycee-2026.orv,-,-)"}));
  EXPECT_TRUE(ActualisationDemandee());
  // Empties the queue, or the refresh of the successful opening would be mistaken for one asked by
  // the cancelled opening below.
  Passes();

  // Cancelled: false, and no refresh.
  FService->FEchecsCharger = {[] { throw EExceptionGFADDemandeEnregistrerSous(u"x", u"Choisir un nom"); }};
  // The chooser has no answer left, which counts as a cancel. The load is not attempted again, and
  // the server's request is not shown as an error.
  EXPECT_FALSE(FClient->OuvrirFichierBase(u"/b/Lycee.orv"));
  EXPECT_FALSE(ActualisationDemandee());
  EXPECT_TRUE(FMessages->Appels().empty());
}

TEST_F(FichierBase, OtherRefusalsAreShownUnderTheServersTitleOrOuvertureImpossible) {
  // Three refusals for three turns: one with the server's title, one with an empty title and one
  // plain exception, which has no title to give. The last two fall back on the same default title.
  FService->FEchecsCharger = {[] { throw EExceptionGestionFichierADistance(u"Base déjà ouverte", u"Base occupée"); },
                              [] { throw EExceptionGestionFichierADistance(u"Fichier absent", u""); },
                              [] { throw Exception(u"Connexion perdue"); }};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(FClient->OuvrirFichierBase(u"/b/Lycee.orv"));
    // A refused opening still asks for a refresh, unlike a cancelled save-as request. The pass
    // that follows empties the queue, so each turn proves its own refresh.
    EXPECT_TRUE(ActualisationDemandee());
    Passes();
  }
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"Base occupée|Base déjà ouverte", "Ouverture impossible|Fichier absent",
                                      "Ouverture impossible|Connexion perdue"}));
}

TEST_F(FichierBase, WithoutTheServiceEveryOperationButTheRefreshRaises) {
  FServeur->FAutresServices.erase(IServiceASFichierBase::IID);
  EXPECT_THROW(FClient->OuvrirBase(), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_THROW(FClient->FabriquerArchive(true), EProxyNonRecense_GraveNePasIgnorer);
  // The service is looked for before the chooser is opened: the administrator does not pick a file
  // that could not be sent.
  EXPECT_TRUE(FChoix->FAppels.empty());
  // The refresh goes through without the service and without raising; the base facts stay empty,
  // since nothing could be read.
  Afficher();
  EXPECT_EQ(FClient->InfosBaseChargee().NomFichier, u"");
}

TEST_F(FichierBase, TheRefreshKeepsTheServersFactsWhileShownAndTheServerOffClearsThem) {
  // In order: the number of recent bases remembered, the number shown, then the names.
  FService->FDernieres = {9, 4, {u"/b/Lycee.orv", u"/b/College.orv"}};
  FClient->Actualiser();  // not shown: nothing asked
  EXPECT_TRUE(FService->FJournal.empty());
  Afficher();
  EXPECT_EQ(FClient->InfosBaseChargee().NomFichier, u"/b/Lycee.orv");
  IGestionDernieresBasesOuvertes& dernieres = *FClient;
  EXPECT_EQ(dernieres.GetMaxBasesOuvertesMemorisees(), 9);
  EXPECT_EQ(dernieres.GetMaxBasesOuvertesVisibles(), 4);
  EXPECT_EQ(dernieres.GetNombreBasesOuvertes(), 2);
  // Positions start at 0, so 1 is the second of the two names. Positions outside the list, 2 and
  // -1 here, give an empty name and do not raise.
  EXPECT_EQ(dernieres.GetBaseOuverte(1), u"/b/College.orv");
  EXPECT_EQ(dernieres.GetBaseOuverte(2), u"");
  EXPECT_EQ(dernieres.GetBaseOuverte(-1), u"");
  EXPECT_EQ(FServeur->Get<TGestionASFichierBase>(), FClient);

  // The new limit is sent to the server and a refresh is asked, so the client's own value comes
  // back from the server's record.
  dernieres.SetMaxBasesOuvertesVisibles(6);
  EXPECT_EQ(FService->FJournal.back(), "SetMaxDernieresBasesOuvertesVisibles(6)");
  EXPECT_TRUE(ActualisationDemandee());
  Passes();

  // The server goes off: its subscribers are told, and the base facts go; the recent ones stay.
  FServeur->FEtatEssai = ESA_EteintAvecService;
  // Assigning FEtatEssai is a plain write that tells nobody, so the subscribers are notified by
  // hand. The client drops the base facts in answer to this notification.
  FServeur->Abonnes().Notifier(
      [&](IAbonneGestionServeurAdministre& AAbonne) { AAbonne.SurChangementEtat(FServeur.get()); });
  EXPECT_EQ(FClient->InfosBaseChargee().NomFichier, u"");
  EXPECT_FALSE(FClient->InfosBaseChargee().BaseChargee);
  EXPECT_EQ(dernieres.GetNombreBasesOuvertes(), 2);
}

TEST_F(FichierBase, AnArchivedExampleRaisesBeforeAnyChooserAndAnExampleOpensOnACopy) {
  // A try block and not EXPECT_THROW, because the text is checked too; ADD_FAILURE covers the case
  // where nothing is raised.
  try {
    FClient->OuvrirBaseExemple({u"/exemples/Demo.orv.zip", u"Démonstration", true});
    ADD_FAILURE() << "opened";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Il n'est pas possible d'ouvrir une base exemple archivée.");
  }
  EXPECT_TRUE(FChoix->FAppels.empty());

  FChoix->FReponses = {u"/b/MaDemo.orv"};
  FClient->OuvrirBaseExemple({u"/exemples/Demo.orv", u"Démonstration", false});
  ASSERT_EQ(FChoix->FAppels.size(), 1u);
  EXPECT_EQ(FChoix->FAppels[0].Titre, u"Personnalisez la base exemple en travaillant sur une copie");
  // The example is the file to load and the chosen copy is the save-as name, with the example mark
  // in the last part, so the changes go to the copy.
  EXPECT_EQ(FService->FJournal, std::vector<std::string>{"ChargerBase(/exemples/Demo.orv,/b/MaDemo.orv,-,exemple)"});
  // Opening an example does not pause the activity watch, whereas opening an ordinary base does.
  EXPECT_EQ(FVerrou->FControles, "");
}

TEST_F(FichierBase, ANewBaseStartsFromTheDefaultGridWhenTheServerCannotGiveOne) {
  Afficher();
  FService->FJournal.clear();
  // The service raises when asked for the grid. The call is journalled all the same, and the
  // creation goes on with the client's default grid.
  FService->FLeverGrille = true;
  FChoix->FReponses = {u"/b/Nouvelle.orv"};
  FClient->CreerBase();
  // One grid dialog was opened, in creation mode; the conversion test expects true here.
  ASSERT_EQ(FFenetres->FModesGrille, std::vector<bool>{false});
  const TypeParametresGrilleNouvelleBase& grille = FFenetres->FGrilleRecue;
  // The expected Monday is computed from today's date with the product's calendar method, so the
  // test does not depend on the day it runs.
  EXPECT_EQ(grille.FDatePremierLundi, TMethodesCalendrier::LundiLePlusProche(Date()));
  EXPECT_EQ(grille.FJoursOuvres,
            (TypeEnsembleJoursOV{OV_Lundi, OV_Mardi, OV_Mercredi, OV_Jeudi, OV_Vendredi, OV_Samedi}));
  EXPECT_EQ(grille.FPlacesParHeure, 2u);
  EXPECT_EQ(grille.FHeuresParJour, 10u);
  EXPECT_EQ(grille.FNombreSemaines, 52u);
  EXPECT_DOUBLE_EQ(grille.FDureeSequence, 1.0 / 24);
  ASSERT_EQ(FChoix->FAppels.size(), 1u);
  EXPECT_EQ(FChoix->FAppels[0].Titre, u"Créer une base");
  EXPECT_EQ(FChoix->FAppels[0].Fichier, u"");
  EXPECT_EQ(FChoix->FAppels[0].Repertoire, u"/b/");
  EXPECT_EQ(FService->FJournal, (std::vector<std::string>{"GetParametresGrilleNouvelleBase",
                                                          "CreerEtChangerDeBaseEnService(/b/Nouvelle.orv)"}));
  EXPECT_TRUE(ActualisationDemandee());
  Passes();

  // The grid dialog cancelled: no file is asked for.
  FFenetres->FConfirmerGrille = false;
  // The count of chooser calls stays at 1, the one from the first creation: the grid is settled
  // before the file name is asked.
  FClient->CreerBase();
  EXPECT_EQ(FChoix->FAppels.size(), 1u);
}

TEST_F(FichierBase, ConvertingClosesTheBaseBeforeTheChoiceAndCancellingConvertsNothing) {
  Afficher();
  FService->FJournal.clear();
  // The base is closed before the chooser opens, so a cancel leaves it closed. The journal holds
  // that single call and no conversion.
  FClient->ConvertirBase();  // the chooser's script is empty: cancelled
  EXPECT_EQ(FService->FJournal, std::vector<std::string>{"FermerBase"});

  // Through to the end: closed again before the conversion, with the dialog's choice.
  Passes();
  FService->FJournal.clear();
  // The first answer is the base to convert, the second the name of the result, for which the
  // first one is proposed.
  FChoix->FReponses = {u"/b/Ancienne.orv", u"/b/Ancienne-2026.orv"};
  FClient->ConvertirBase();
  EXPECT_EQ(FFenetres->FModesGrille.back(), true);
  EXPECT_EQ(FChoix->FAppels.back().Titre, u"Enregistrer la base sous");
  EXPECT_EQ(FChoix->FAppels.back().Fichier, u"/b/Ancienne.orv");
  // The final 1 is the choice made in the grid dialog. The dialog starts from the grid of the
  // chosen base, so that grid is read between the two closings.
  EXPECT_EQ(FService->FJournal,
            (std::vector<std::string>{"FermerBase", "GetParametresGrilleBase(/b/Ancienne.orv)", "FermerBase",
                                      "ConvertirEtChangerDeBaseEnService(/b/Ancienne.orv,/b/Ancienne-2026.orv,1)"}));
}

// What the client proposes from the base's or the archive's name.
TEST_F(FichierBase, TheNamesProposedForNextYearAndRecoveries) {
  // The double ending .sauv.zip goes as a whole, and the case does not matter: Lycee.ARCH.ZIP
  // gives Lycee_Archive.orv and not Lycee.ARCH_Archive.orv. In the last row the dot belongs to the
  // folder, so the name has no ending to remove and the folder stays intact.
  struct {
    StringView Archive;
    StringView Base;
  } const recuperations[] = {{u"/b/Lycee.sauv.zip", u"/b/Lycee_Archive.orv"},
                             {u"/b/Lycee.ARCH.ZIP", u"/b/Lycee_Archive.orv"},
                             {u"/b/Lycee.archs", u"/b/Lycee_Archive.orv"},
                             {u"/b/Lycee.zip", u"/b/Lycee_Archive.orv"},
                             {u"/b.v/Lycee", u"/b.v/Lycee_Archive.orv"}};
  for (const auto& cas : recuperations) EXPECT_EQ(NomBaseDecompactee(cas.Archive, u".orv"), cas.Base);
  // The folder is dropped here, unlike the recovery names above, which keep the archive's folder.
  EXPECT_EQ(NomFichierAnneeSuivante(u"/b/Lycee.orv"), u"Lycee_PréparerLAnneeSuivante.zip");

  Afficher();
  FService->FJournal.clear();
  // Next year's file of a server of this machine: the server writes it under the name chosen here.
  FServeur->SetLocal(true);
  FChoix->FReponses = {u"/b/Lycee_PréparerLAnneeSuivante.zip"};
  FClient->PreparerAnneeSuivante();
  EXPECT_EQ(Messages(), std::vector<std::string>{"|" + test::Texte(RS_AvertissementAnneeSuivante)});
  ASSERT_EQ(FChoix->FAppels.size(), 1u);
  EXPECT_TRUE(FChoix->FAppels[0].Local);
  EXPECT_EQ(FChoix->FAppels[0].Fichier, u"Lycee_PréparerLAnneeSuivante.zip");
  EXPECT_EQ(FChoix->FAppels[0].Filtres, u"Bases (*.zip)|*.zip");
  EXPECT_EQ(FService->FJournal,
            std::vector<std::string>{"EnregistrerFichierPreparerAnneeSuivante(/b/Lycee_PréparerLAnneeSuivante.zip)"});
  // The form that asks on which machine to write the file was not opened: for a server of this
  // machine the question does not arise.
  EXPECT_TRUE(FFenetres->FFiches.empty());
  FServeur->SetLocal(false);

  // Recoveries: an unpacked archive is proposed beside it, a plain backup is put in service as it is.
  FService->FJournal.clear();
  FChoix->FAppels.clear();
  // Five answers for three recoveries: the two archives each take two, the archive and the name to
  // unpack it under, and the plain backup takes one because it is loaded directly.
  FChoix->FReponses = {u"/b/Lycee.sauv.zip", u"/b/Lycee_Archive.orv", u"/b/Lycee.archs", u"/b/Lycee_Archive.orv",
                       u"/b/Lycee.sauv"};
  for (int i = 0; i < 3; ++i) FClient->RecupererBaseChiffree();
  EXPECT_EQ(FChoix->FAppels[0].Titre, u"Ouvrir une sauvegarde ou une archive");
  EXPECT_EQ(FChoix->FAppels[0].Extension, u"orv");
  EXPECT_EQ(FChoix->FAppels[0].Filtres,
            u"Tous les fichiers (*.archs;*.sauvs;*.zips)|*.archs;*.sauvs;*.zips|Archives (*.archs)|*.archs|"
            u"Sauvegardes (*.sauvs)|*.sauvs|Fichiers archives sécurisées (*.zips)|*.zips");
  EXPECT_EQ(FChoix->FAppels[1].Fichier, u"/b/Lycee_Archive.orv");
  // Call 3 is the name asked for the second archive: 0 and 1 belong to the first recovery, 2 and 3
  // to the second, and 4 to the plain backup.
  EXPECT_EQ(FChoix->FAppels[3].Fichier, u"/b/Lycee_Archive.orv");
  EXPECT_EQ(FChoix->FAppels.size(), 5u);
  EXPECT_EQ(FService->FJournal,
            (std::vector<std::string>{"DecompacterArchiveBase(/b/Lycee.sauv.zip,/b/Lycee_Archive.orv,.orv)",
                                      "ChargerBase(/b/Lycee_Archive.orv,,-,-)",
                                      "DecompacterArchiveBase(/b/Lycee.archs,/b/Lycee_Archive.orv,.orv)",
                                      "ChargerBase(/b/Lycee_Archive.orv,,-,-)", "ChargerBase(/b/Lycee.sauv,,-,-)"}));

  // Decrypting answers only for an encrypted archive.
  FService->FJournal.clear();
  // The first attempt uses one answer, since x.zip is turned down before a target is asked. The
  // second uses the remaining two: the encrypted archive and the name of the clear one.
  FChoix->FReponses = {u"/b/x.zip", u"/b/x.archs", u"/b/x-clair.zip"};
  FClient->DechiffrerSeulement();
  EXPECT_EQ(Messages().back(), "|Ce fichier n'est pas une archive sécurisée");
  FClient->DechiffrerSeulement();
  EXPECT_EQ(FChoix->FAppels.back().Extension, u".zip");
  EXPECT_EQ(FService->FJournal, std::vector<std::string>{"DechiffrerArchiveBase(/b/x.archs,/b/x-clair.zip)"});
}

// The archive of a remote server made on this workstation.
class ArchivePoste : public FichierBase {
protected:
  // The members below are initialised before this body runs, so FCible can already be used. The
  // journal is cleared after Afficher so that the tests see the archive's calls alone.
  ArchivePoste() {
    Afficher();
    FService->FJournal.clear();
    FFenetres->FChoisisFiche = {FAA_Photos, FAA_QCM};
    FFenetres->FNomSauvegarde = UTF8ToString(FCible.string());
    // What the service returns when it is asked to send the archive back instead of writing it.
    FService->FOctets = {'P', 'K', 3, 4, 'n', 'e', 'u', 'f'};
  }
  std::string Contenu() const {
    // Read in binary so that the bytes are compared as written; a file that does not exist gives
    // an empty string.
    std::ifstream flux(FCible, std::ios::binary);
    return {std::istreambuf_iterator<char>(flux), {}};
  }

  test::DossierTemporaire FDossier;
  // Has to stay after FDossier, whose path it is made from.
  std::filesystem::path FCible = FDossier.Chemin() / "Lycee.zip";
};

TEST_F(ArchivePoste, TheServerSendsTheArchiveWithTheChosenAndMandatoryFilesAndItIsWrittenHere) {
  std::ofstream(FCible, std::ios::binary) << "ancien";
  // Runs while the service is making the archive: the existing file must still be whole then, so
  // that a server failure at this point does not cost the administrator the old archive.
  FService->FPendantArchive = [&] { EXPECT_EQ(Contenu(), "ancien"); };
  FClient->FabriquerArchive(true);

  EXPECT_EQ(FFenetres->FFiches,
            std::vector<String>{u"Archiver et compacter une base|Sur la machine où est installée le serveur (plus "
                                u"rapide)|Sur la machine où est installée l'administration à distance|administration"});
  EXPECT_EQ(FFenetres->FProposesFiche, FFournisseur->GetFichiersAnnexesProposes());
  // No annex check boxes in the save dialog: they were in the form.
  EXPECT_EQ(FFenetres->FSauvegardes, std::vector<String>{u"/b/Lycee.zip|/b/|.zip|Fichiers archives (*.zip)|*.zip"});
  EXPECT_EQ(FFenetres->FProposesSauvegarde, TypeFichiersAnnexesArchives{});
  EXPECT_EQ(FFenetres->FOptionsSauvegarde, (TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofEnableSizing}));
  // Photos (0) and QCM (7) plus the five mandatory ones; format 1, no name: the bytes come back.
  EXPECT_EQ(FService->FJournal, std::vector<std::string>{"FabriquerArchiveBase(/b/Lycee.orv,1,,0 5 6 7 9 10 12 ,0)"});
  EXPECT_EQ(Contenu(), std::string("PK\x03\x04neuf", 8));
  EXPECT_TRUE(FMessages->Appels().empty());
  // Making an archive does not change the base in service, so no refresh is asked.
  EXPECT_FALSE(ActualisationDemandee());
}

TEST_F(ArchivePoste, AFolderThatCannotBeWrittenShowsArchivageImpossibleAndLeavesTheOldFileWhole) {
  std::ofstream(FCible, std::ios::binary) << "ancien";
  // Without the write permission on the folder no entry can be created in it, although the old
  // file itself stays readable.
  std::filesystem::permissions(FDossier.Chemin(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  {
    const test::TDroitsFichiersStricts strict;
    FClient->FabriquerArchive(false);
    // The second attempt picks a name that does not exist yet, with the ending of an encrypted
    // archive, to see that the format follows and that the failed writing leaves no file behind.
    FFenetres->FNomSauvegarde = UTF8ToString((FDossier.Chemin() / "Nouveau.archs").string());
    FClient->FabriquerArchive(false);
  }
  // Put back before the checks, and so that the temporary folder can be emptied when the fixture
  // goes.
  std::filesystem::permissions(FDossier.Chemin(), std::filesystem::perms::owner_all);
  ASSERT_EQ(FMessages->Appels().size(), 2u);
  for (const test::TypeAppelMessageSimple& appel : FMessages->Appels()) {
    EXPECT_EQ(appel.Titre, u"Archivage impossible");
    // The system's own reason reaches the administrator; looking for one word leaves out the rest
    // of its wording.
    EXPECT_NE(appel.Texte.find(u"Permission"), String::npos) << test::Texte(appel.Texte);
  }
  EXPECT_EQ(Contenu(), "ancien");
  // Nothing else was left in the folder.
  int fichiers = 0;
  for ([[maybe_unused]] const auto& entree : std::filesystem::directory_iterator(FDossier.Chemin())) ++fichiers;
  EXPECT_EQ(fichiers, 1);
  // The format is the picked name's: the second archive was asked encrypted.
  ASSERT_EQ(FService->FJournal.size(), 2u);
  // The first 37 characters run up to the empty target name, which leaves the list of annex files
  // out of the comparison. The argument false proposed an .archs name, yet picking Lycee.zip gave
  // format 1 and Nouveau.archs gave format 2.
  EXPECT_EQ(FService->FJournal[0].substr(0, 37), "FabriquerArchiveBase(/b/Lycee.orv,1,,");
  EXPECT_EQ(FService->FJournal[1].substr(0, 37), "FabriquerArchiveBase(/b/Lycee.orv,2,,");
  EXPECT_EQ(FFenetres->FSauvegardes[0], u"/b/Lycee.archs|/b/|.archs|Fichiers archives sécurisées (*.archs)|*.archs");
}

TEST_F(ArchivePoste, OnTheServerMachineTheServerWritesUnderTheNameChosenInItsFiles) {
  // The form answers that the archive goes on the server's machine. The name is then chosen among
  // the server's files and sent as the third argument, which was empty when the bytes had to come
  // back.
  FFenetres->FSurServeur = true;
  FChoix->FReponses = {u"/srv/archives/Lycee.zip"};
  FClient->FabriquerArchive(true);
  ASSERT_EQ(FChoix->FAppels.size(), 1u);
  EXPECT_FALSE(FChoix->FAppels[0].Local);
  EXPECT_EQ(FChoix->FAppels[0].Titre, u"Enregistrer sous");
  EXPECT_TRUE(FFenetres->FSauvegardes.empty());
  EXPECT_EQ(FService->FJournal, std::vector<std::string>{
                                    "FabriquerArchiveBase(/b/Lycee.orv,1,/srv/archives/Lycee.zip,0 5 6 7 9 10 12 ,0)"});
  // The server did the writing, so the file that the save dialog would have produced on this
  // workstation must not appear.
  EXPECT_FALSE(std::filesystem::exists(FCible));

  // A copy of the base is written here, under a name chosen on this workstation.
  FChoix->FReponses = {UTF8ToString(FCible.string())};
  FClient->CreerUneCopieDeLaBase();
  EXPECT_TRUE(FChoix->FAppels.back().Local);
  EXPECT_EQ(Contenu(), std::string("PK\x03\x04neuf", 8));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// Lists two reports but can give only number 4. Number 9 is listed and then refused, so the false
// answer can be tested with a number the server itself announced.
class TServiceRapportImportEssai : public TObjetInterfacable, public IServiceASRapportImport {
  ORV_CLASSE(TServiceRapportImportEssai, TObjetInterfacable, IServiceASRapportImport)
public:
  TServiceRapportImportEssai() : TObjetInterfacable(true) {}
  std::vector<uint32_t> ListeDerniersRapportImports() override { return {9, 4}; }
  bool GetRapportDImportNumero(uint32_t ANumero, TypeRapportImportImpacteBase& ARapport) override {
    if (ANumero != 4) return false;
    ARapport = {tsiLDAP, true, u"Annuaire", 45000, u"2 lignes ignorées"};
    return true;
  }
};

class TServiceHebergementEssai : public TObjetInterfacable, public IServiceASGestionHebergement {
  ORV_CLASSE(TServiceHebergementEssai, TObjetInterfacable, IServiceASGestionHebergement)
public:
  TServiceHebergementEssai() : TObjetInterfacable(true) {}
  TypeStatutRetourGeneration GenererFichiers(const String& AChemin, const String& ANumero, bool AEcrase,
                                             TArrayDetailFichierGenereH& ADetails) override {
    FAppel = test::Texte(AChemin) + "," + test::Texte(ANumero) + "," + (AEcrase ? "1" : "0");
    // Fills each kind with values made from its position i: the name "f" followed by i and the
    // count i * 10. Position 4 thus gets f4 and position 1 a count of 10, which the test finds
    // again in its own array.
    for (int i = GFH_Photos; i <= GFH_DocumentsJointsEleves; ++i)
      ADetails[static_cast<TypeGenreFichierHebergement>(i)] = {u"f" + IntToStr(i), i * 10};
    // Answers that files exist whatever AEcrase says, so a test can recognise the status as the
    // service's own, passed through unchanged.
    return SRG_FichiersExistants;
  }
  std::string FAppel;
};

// The objects a data server's windows make around the entity.
class ObjetsFenetresServeur : public FichierBase {
protected:
  // The objects under test find the deferred queue and the window services in the extension
  // dictionary, so these are registered in addition to what the base fixture set up.
  ObjetsFenetresServeur() {
    FServeur->FAutresServices[IServiceASRapportImport::IID] = Ref<IInterface>(FRapports->CommeIInterface());
    TSingletonDictionnaireExtensions::AjouterExtensions({IGestionTraitementDiffere::IID},
                                                        Ref<IInterface>(FGestion->CommeIInterface()));
    TSingletonDictionnaireExtensions::AjouterExtensions({IServicesFiches::IID},
                                                        Ref<IInterface>(FFiches->CommeIInterface()));
  }
  // Runs before the base fixture's destructor, so these registrations go while the entity and the
  // queue still exist.
  ~ObjetsFenetresServeur() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IServicesFiches::IID);
  }

  // Idle passes (the found file's opening waits in the idle queue).
  void PassesInactivite() {
    // The argument false runs the idle work that Passes, with true, does not cover. Five turns are
    // enough, and the bound is needed: an opening held back by open windows stays in the queue.
    for (int i = 0; i < 5 && FGestion->ExisteTraitementsEnAttente(); ++i) FGestion->ExecuterTraitement(false);
  }

  Ref<TServiceRapportImportEssai> FRapports = Creer<TServiceRapportImportEssai>();
  Ref<test::TServicesFichesScriptes> FFiches = Creer<test::TServicesFichesScriptes>();
};

TEST_F(ObjetsFenetresServeur, TheAboutTheBaseQuestionsGoToTheServersServicesAndTheirFailuresPass) {
  Ref<IGestionAProposBaseOV> apropos = Creer<TGestionASAProposBaseOV>(*FServeur);
  // Afficher was not called, so the client holds no base facts yet: the name comes from the
  // service and not from a previous refresh.
  EXPECT_EQ(apropos->NomBase(true), u"/b/Lycee.orv");
  String nom, ident;
  int64_t taille = 0;
  TDateTime date = 0;
  TypeVersion version;
  apropos->InfosFichierBase(nom, taille, date, version, ident);
  EXPECT_EQ(nom, u"/b/Lycee.orv");
  EXPECT_EQ(taille, 4096);
  EXPECT_EQ(ident, u"ident");
  // Changed after the object was made, and the new value is the one returned: the identity is
  // asked for at the time of the call.
  FService->FIdentite.NbOraux = 17;
  EXPECT_EQ(apropos->GetIdentiteBase().NbOraux, 17);
  EXPECT_EQ(apropos->NumerosInfosBase(), (std::vector<uint32_t>{3, 1}));
  EXPECT_EQ(apropos->GetAffOperationBase(3).StrOperation, u"Ouverture");
  // The service's refusal of number 0 reaches the caller as an exception, not as an empty
  // operation.
  EXPECT_THROW(apropos->GetAffOperationBase(0), Exception);
  apropos->GetDateOperationCreationBase(date);
  EXPECT_EQ(date, 45000);
  EXPECT_EQ(apropos->ListeDerniersRapportImports(), (std::vector<uint32_t>{9, 4}));
  TypeRapportImportImpacteBase rapport;
  EXPECT_FALSE(apropos->GetRapportDImportNumero(9, rapport));
  EXPECT_TRUE(apropos->GetRapportDImportNumero(4, rapport));
  EXPECT_EQ(rapport.DescriptionErreur, u"2 lignes ignorées");
  EXPECT_EQ(rapport.GenreImport, tsiLDAP);

  // The report service is looked for at each call, so removing it makes an object that worked a
  // moment ago raise.
  FServeur->FAutresServices.erase(IServiceASRapportImport::IID);
  EXPECT_THROW(apropos->ListeDerniersRapportImports(), EProxyNonRecense_GraveNePasIgnorer);
}

TEST_F(ObjetsFenetresServeur, AFoundFileOpensOnceTheWindowsAreClosedAnArchiveWhateverTheCaseOfItsExtension) {
  test::DossierTemporaire dossier;
  // The upper-case ending is the point of this name: it must be treated as an archive and
  // unpacked, not loaded as a base.
  const String archive = UTF8ToString((dossier.Chemin() / "Lycee.ZIP").string());
  std::ofstream(dossier.Chemin() / "Lycee.ZIP") << "PK";
  int fiche = 0;
  // Serves purely as an identity: the pointer is compared with the one received by the window
  // services and is not dereferenced here, as no control stands behind it.
  TControl* principale = reinterpret_cast<TControl*>(&fiche);
  Ref<IActionFichierTrouve> action = Creer<TGestionOuvertureFichierTrouveAdminServeur>(*FServeur, principale);

  // Windows are reported as still open. Both files are accepted, yet the idle passes must leave
  // the server untouched and the openings waiting.
  FFiches->FichesRestees = true;
  EXPECT_TRUE(action->SurFichierTrouve(archive));
  EXPECT_TRUE(action->SurFichierTrouve(u"/b/Autre.orv"));
  PassesInactivite();
  EXPECT_TRUE(FService->FJournal.empty());
  EXPECT_EQ(FFiches->Fiches.front(), principale);

  // The archive is recovered under the name the administrator gives.
  FChoix->FReponses = {u"/b/Lycee_Recup.orv"};
  FFiches->FichesRestees = false;
  PassesInactivite();
  // Unpacking and loading for the archive, then loading for the base: the files open in the order
  // in which they were found.
  ASSERT_EQ(FService->FJournal.size(), 3u);
  // Checks the beginning of the entry: a search limited to position 0 gives 0 when the text starts
  // there. The target name and ending after it are left out.
  EXPECT_EQ(FService->FJournal[0].rfind("DecompacterArchiveBase(" + test::Texte(archive) + ",", 0), 0u);
  EXPECT_EQ(FService->FJournal[1], "ChargerBase(/b/Lycee_Recup.orv,,-,-)");
  EXPECT_EQ(FService->FJournal[2], "ChargerBase(/b/Autre.orv,,-,-)");
}

TEST_F(ObjetsFenetresServeur, TheHostingFilesAreGeneratedByTheServerForTheBaseInService) {
  Afficher();
  auto hebergement = Creer<TServiceHebergementEssai>();
  // Made before the hosting service is registered. The same object raises first and works
  // afterwards, so it looks for the service at each call and keeps no earlier failure.
  auto traitement = Creer<TTraitementGenerationFichiersHebergementAS>(*FServeur);
  EXPECT_EQ(traitement->GetNomFichierBase(), u"/b/Lycee.orv");
  TArrayDetailFichierGenereH details;
  // Without the service: the entity's error, the server untouched.
  EXPECT_THROW(traitement->GenererFichiers(u"/h", u"0042", false, details), EProxyNonRecense_GraveNePasIgnorer);
  FServeur->FAutresServices[IServiceASGestionHebergement::IID] = Ref<IInterface>(hebergement->CommeIInterface());
  EXPECT_EQ(traitement->GenererFichiers(u"/h", u"0042", true, details), SRG_FichiersExistants);
  EXPECT_EQ(hebergement->FAppel, "/h,0042,1");
  EXPECT_EQ(details[GFH_DocumentsJointsEleves].NomFichier, u"f4");
  EXPECT_EQ(details[GFH_ArchivesCourriers].NombreElements, 10);
  // As the hosting-files window drives it: the same base, details started afresh.
  Ref<ITraitementGenerationFichiersHebergement> fenetre(traitement);
  EXPECT_EQ(fenetre->GetCheminBase(), u"/b/Lycee.orv");
  details[GFH_Photos].NombreElements = 99;
  EXPECT_EQ(fenetre->Generer(u"/h", u"0042", false, nullptr, details), SRG_FichiersExistants);
  // The final 0 shows that the window's choice about overwriting is carried through, after the 1
  // of the direct call.
  EXPECT_EQ(hebergement->FAppel, "/h,0042,0");
  EXPECT_EQ(details[GFH_DocumentsJointsEleves].NomFichier, u"f4");
}

}  // namespace
}  // namespace orv
