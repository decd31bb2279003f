// The console's update client over a low-level client that records what it is asked: the questions
// and error messages around a search, a download and an installation, what a silent proposal asks,
// the question before other instances are stopped, the stop asked by the service (refused during an
// input, cancelled by the user, accepted when the countdown ends), the proxy's error window, and the
// switch to a compatible major version, which starts only a program inside the installation folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/DeclarerClasses.h"
#include "platform/rtl/Exceptions.h"
#include "screens/parametres/ImplClientBasNiveauSvcMajGraphique.h"
#include "screens/parametres/ImplClientSvcMajGraphique.h"
#include "screens/tests/EcransEssai.h"
#include "shell/miseajour/ErreursSvcMaj.h"
#include "system/environnement/InformationApplication.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/dialogs/FrameAfficHtml.h"
#include "ui/forms/I_Saisies.h"
#include "ui/forms/KBSkinForm.h"

namespace orv {
namespace {

// Answers from its public fields, which the tests set beforehand, and notes in Appels the
// searches, downloads and installations asked of it. The order of Appels shows how far the client
// went before it stopped.
class TBasNiveauMajEssai : public TObjetInterfacable, public IClientBasNiveauSvcMaj {
  ORV_CLASSE(TBasNiveauMajEssai, TObjetInterfacable, IClientBasNiveauSvcMaj)
public:
  // The running program is version 2026.1.0.5. Derniere starts with the same value, so a search
  // finds nothing newer until a test changes it.
  TBasNiveauMajEssai()
      : TObjetInterfacable(true),
        Information(Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminServeurDonnees,
                                                   TypeVersion{2026, 1, 0, 5}, uint8_t{1}, FRANCE, uint8_t{0})
                        .get()) {}

  Ref<IInformationApplication> GetInformationApplication() override { return Information; }
  TypeParamClientSvcMaj GetParam() override { return Param; }
  void SetParam(const TypeParamClientSvcMaj& AParam) override { Param = AParam; }
  bool EstConnecte() override { return true; }
  bool EstLanceEnModeMaj() override { return false; }
  TypeVersion GetMeilleureVersion() override { return Meilleure; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override { Meilleure = AVersion; }
  // The field has three values: -1 as long as nobody has set it, then 0 or 1. Only 1 reads as
  // active, and a test can tell "set to false" from "not touched".
  bool GetMajProgrammeeActive() override { return MajProgrammeeActive == 1; }
  void SetMajProgrammeeActive(bool AActive) override { MajProgrammeeActive = AActive ? 1 : 0; }
  bool EstArretePourMaj() override { return Arrete; }
  // The call is noted before the abort, so an aborted search still appears in Appels, and AVersion
  // is then left as the caller gave it.
  void ChercherDerniereVersionEx(bool AForcer, TypeVersion& AVersion) override {
    Appels.push_back(AForcer ? "Chercher force" : "Chercher");
    if (Abandon) throw EAbort(u"");
    AVersion = Derniere;
  }
  // A version counts as already downloaded only when it equals Prete, which is empty by default.
  bool VersionDisponible(const TypeVersion& AVersion) override { return AVersion == Prete; }
  // Notes the download but does not change Prete: a test that wants a version to be ready sets it
  // itself.
  void TelechargerVersion(const TypeVersion& AVersion) override {
    Appels.push_back("Telecharger " + UTF8Encode(AVersion.EnChaine()));
    // The download brought a web page where a version was expected, as a network portal does. The
    // error carries the type and the text of that page.
    if (ErreurMime) {
      throw EResultat(Ref<IResultat>(
          Creer<TSvcMajErreurTypeMimeNonValide>(true, u"text/html", u"<p>Portail</p>")->CommeIResultat()));
    }
  }
  int32_t NombreAutresClientsDeMemeExecutable() override { return AutresInstances; }
  // Sets Arrete, so that EstArretePourMaj answers true from then on, as after an installation that
  // needs the program to stop.
  void InstallerVersion(const TypeVersion& AVersion) override {
    Appels.push_back("Installer " + UTF8Encode(AVersion.EnChaine()));
    Arrete = true;
  }
  bool ServiceTelechargementAccessible() override { return true; }
  bool DroitDEcrireDans(const String&) override { return true; }
  String GetJournal(std::span<const String>, int32_t) override { return {}; }
  bool InstallerVersionAEchoue(const TypeVersion&, int32_t) override { return false; }
  // The path of the installed program, or an empty text when that version is not installed.
  String LaVersionEstInstallee(const TypeVersion&) override { return Installee; }
  String InstallerVersionMajeure(const TypeVersion&) override {
    Appels.push_back("InstallerVersionMajeure");
    return Majeure;
  }
  // The reason is written at each call, so a refusal left in the caller's variable is erased when
  // the stop is possible. An empty RaisonRefus means yes.
  bool ArretPossiblePourDemandeMaj(String& ARaisonRefus) override {
    ARaisonRefus = RaisonRefus;
    return RaisonRefus.empty();
  }
  void Demarrer() override {}
  void Arreter() override {}
  void AttendreConnexionServiceMaj() override {}
  // No update is planned: the answer is false and the output parameters are left as they were.
  bool MajProgrammee(TypeProduitKerbel&, TypeGenreApplicationKerbel&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  void AjouterAbonne(const Ref<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const Ref<IAbonneClientSvcMaj>&) override {}

  Ref<IInformationApplication> Information;
  TypeParamClientSvcMaj Param{.OptionsMaj = {osmMajAutomatique}, .HeureMaj = 0, .MajDemarrage = true};
  TypeVersion Meilleure;
  TypeVersion Derniere{2026, 1, 0, 5};
  TypeVersion Prete;
  int MajProgrammeeActive = -1;
  bool Arrete = false;
  bool Abandon = false;
  bool ErreurMime = false;
  int32_t AutresInstances = 0;
  String RaisonRefus;
  String Installee;
  String Majeure;
  std::vector<std::string> Appels;
};

// The error window's frame among AParent's controls at any depth.
TFrameAfficHtml* FrameErreurMajDans(TWinControl& AParent) {
  for (int i = 0; i < AParent.ControlCount(); ++i) {
    // The frame is looked for before going down into the control: a control that is itself the
    // frame must be returned, not searched as a container.
    if (auto* frame = dynamic_cast<TFrameAfficHtml*>(AParent.Controls(i))) return frame;
    if (auto* conteneur = dynamic_cast<TWinControl*>(AParent.Controls(i)))
      if (TFrameAfficHtml* frame = FrameErreurMajDans(*conteneur)) return frame;
  }
  // Nil tells the caller that neither the controls nor their own children hold the frame.
  return nullptr;
}

// The client under test sits between two recorders: FBas below it, for what it asks of the low
// level, and FMessages above it, for what it shows and how the user answers.
class ClientSvcMajGraphique : public test::EcransEssai {
protected:
  ClientSvcMajGraphique() { DeclarerClassesFondation(); }

  // The messages shown: their texts, "?" before a question's.
  std::vector<String> Messages() const {
    // The prefix lets one comparison check both the text and the kind of message: a refusal shown
    // as a question would read "? Une saisie est en cours."
    std::vector<String> textes;
    for (const test::TypeAppelMessageSimple& appel : FMessages->Appels())
      textes.push_back((appel.Genre == GM_Confirmation ? u"? " : u"") + appel.Texte);
    return textes;
  }

  // FBas, FLances, FTerminaisons and FDossier are declared before FClient, which is built from
  // them or keeps functions that write to them. They are also destroyed after it.
  Ref<TBasNiveauMajEssai> FBas = Creer<TBasNiveauMajEssai>();
  std::vector<String> FLances;
  int FTerminaisons = 0;
  test::DossierTemporaire FDossier;
  // The installation folder is "Kerbel" in the test's folder. The two functions replace the start
  // of a program and the end of this one: the first notes the path, the second counts, so no
  // process is started or ended.
  Ref<TClientSvcMajGraphiqueSecondaire> FClient = Creer<TClientSvcMajGraphiqueSecondaire>(
      Ref<IClientBasNiveauSvcMaj>(FBas.get()), UTF8ToString((FDossier.Chemin() / "Kerbel").string()),
      [this](const String& AProgramme) { FLances.push_back(AProgramme); }, [this] { ++FTerminaisons; });
};

TEST_F(ClientSvcMajGraphique, ASearchWhenTheLatestVersionRunsSaysSoAsAnError) {
  // Either road of the search: the latest version, or the best version for this one.
  for (const bool derniere : {true, false}) {
    SCOPED_TRACE(derniere);
    // The recorder keeps the messages of both turns, so each turn counts from where it began.
    const size_t avant = FMessages->Appels().size();
    FBas->Appels.clear();
    // With osmDerniereVersion the client goes by the version the search found, without it by the
    // best version kept. Both equal the running 2026.1.0.5 here, so both roads must end in the
    // same message.
    FBas->Param.OptionsMaj =
        derniere ? TypeOptionsSvcMaj{osmMajAutomatique, osmDerniereVersion} : TypeOptionsSvcMaj{osmMajAutomatique};
    FBas->Meilleure = {2026, 1, 0, 5};
    EXPECT_FALSE(FClient->MettreAJour());
    ASSERT_EQ(FMessages->Appels().size(), avant + 1);
    EXPECT_EQ(FMessages->Appels().back().Texte, u"Vous disposez déjà de la dernière version.");
    EXPECT_EQ(FMessages->Appels().back().Genre, GM_Erreur);
    // A search the user asks for is a forced one, and nothing is downloaded or installed after it.
    EXPECT_EQ(FBas->Appels, std::vector<std::string>{"Chercher force"});
  }
}

TEST_F(ClientSvcMajGraphique, ANewerVersionIsDownloadedAndInstalledOnlyOnYes) {
  FBas->Param.OptionsMaj = {osmMajAutomatique, osmDerniereVersion};
  FBas->Derniere = {2026, 1, 1, 2};
  // Prete is still empty, so the first question speaks of downloading and installing. After No,
  // the search is the only call made.
  FMessages->Repondre({mrNo});
  EXPECT_FALSE(FClient->MettreAJour());
  EXPECT_EQ(Messages(), std::vector<String>{u"? Voulez-vous télécharger et installer une version plus récente ?"});
  EXPECT_EQ(FBas->Appels, std::vector<std::string>{"Chercher force"});

  FBas->Appels.clear();
  // The version found is now already there: the question speaks only of installing, and Appels
  // goes from the search to the installation with no download between them.
  FBas->Prete = {2026, 1, 1, 2};
  FMessages->Repondre({mrYes});
  EXPECT_TRUE(FClient->MettreAJour()) << "stopping for the update";
  EXPECT_EQ(Messages().back(), u"? Une version plus récente est disponible. Voulez-vous l'installer ?");
  EXPECT_EQ(FBas->Appels, (std::vector<std::string>{"Chercher force", "Installer 2026.1.1.2"}));
}

TEST_F(ClientSvcMajGraphique, OtherInstancesAreStoppedOnlyOnYesAndTheDownloadStays) {
  FBas->Param.OptionsMaj = {osmDerniereVersion};
  FBas->Derniere = {2026, 1, 1, 2};
  FBas->AutresInstances = 1;
  // The answers are used in the order of the questions: Yes to the download, then No to stopping
  // the other instance.
  FMessages->Repondre({mrYes, mrNo});
  EXPECT_FALSE(FClient->MettreAJour());
  EXPECT_EQ(Messages().back(),
            u"? Administration Serveur Orvalis est lancé plusieurs fois. Acceptez-vous l'arrêt des autres processus "
            u"pour mise à jour ?");
  // The second question comes after the download, so No leaves the version downloaded but not
  // installed.
  EXPECT_EQ(FBas->Appels, (std::vector<std::string>{"Chercher force", "Telecharger 2026.1.1.2"}));
}

TEST_F(ClientSvcMajGraphique, SilentProposalsAskNothingUnlessTheRunningVersionCannotConnect) {
  struct Cas {
    bool MajDemarrage;
    bool Prete;
    bool Utilisable;
    bool Question;
  };
  // A question is expected when the running version is unusable, or when the update at startup is
  // wanted and the version is ready. {false, true, true} lacks the first of these two, {true,
  // false, true} the second, {true, true, true} has both, and {false, false, false} asks because
  // the version cannot connect.
  for (const Cas& cas : {Cas{false, true, true, false}, Cas{true, false, true, false}, Cas{true, true, true, true},
                         Cas{false, false, false, true}}) {
    SCOPED_TRACE(testing::Message() << cas.MajDemarrage << cas.Prete << cas.Utilisable);
    // Every question is answered with the recorder's default, which is no Yes.
    const size_t avant = FMessages->Appels().size();
    FBas->Param.MajDemarrage = cas.MajDemarrage;
    FBas->Derniere = {2026, 1, 0, 9};
    // An empty version equals no version found here, so VersionDisponible answers false when the
    // case says it is not ready.
    FBas->Prete = cas.Prete ? TypeVersion{2026, 1, 0, 9} : TypeVersion{};
    // The last argument asks for the silent way. The result is false in all four cases, since no
    // question gets a Yes.
    EXPECT_FALSE(FClient->InstallerVersion({2026, 1, 0}, cas.Utilisable, true));
    EXPECT_EQ(FBas->Meilleure, (TypeVersion{2026, 1, 0, 9})) << "the best version is kept in every case";
    if (!cas.Question) {
      EXPECT_EQ(FMessages->Appels().size(), avant);
    } else {
      ASSERT_EQ(FMessages->Appels().size(), avant + 1);
      // Only an unusable version gets the sentence about connecting. The other question, of the
      // third case, must not begin with it.
      EXPECT_EQ(Messages().back().starts_with(u"? Cette version ne vous permet pas de vous connecter.\r\n"),
                !cas.Utilisable);
    }
  }
}

TEST_F(ClientSvcMajGraphique, ARefusedStopIsShownAndASilentSearchOnlyKeepsTheBestVersion) {
  FBas->Param.OptionsMaj = {osmDerniereVersion};
  FBas->Derniere = {2026, 1, 1, 2};
  FBas->RaisonRefus = u"Une saisie est en cours.";
  EXPECT_FALSE(FClient->MettreAJour());
  // The reason is shown as it is, without "? ": the user is told, not asked, and no update
  // question follows.
  EXPECT_EQ(Messages(), std::vector<String>{u"Une saisie est en cours."});

  // With no update at startup, the silent search has nothing to propose and only keeps what it
  // found.
  FBas->Param.MajDemarrage = false;
  FBas->RaisonRefus.clear();
  // Back to "not touched", so the 1 read below can only come from this search.
  FBas->MajProgrammeeActive = -1;
  EXPECT_FALSE(FClient->InstallerDerniereVersion(true));
  EXPECT_EQ(Messages().size(), 1u) << "nothing more asked";
  EXPECT_EQ(FBas->Meilleure, (TypeVersion{2026, 1, 1, 2}));
  EXPECT_EQ(FBas->MajProgrammeeActive, 1);

  // A search the service aborts says nothing.
  FBas->Abandon = true;
  // This search is not silent, yet the abort is neither shown as an error nor passed on to the
  // caller: the result is simply false.
  EXPECT_FALSE(FClient->InstallerDerniereVersion(false));
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(ClientSvcMajGraphique, ADownloadThatBroughtAPageOpensTheProxysWindow) {
  FBas->Param.OptionsMaj = {osmDerniereVersion};
  FBas->Derniere = {2026, 1, 1, 2};
  FMessages->Repondre({mrYes});
  String titre;
  String message;
  // Runs while the window is open. The caption and the text are copied out here because the window
  // may be gone once MettreAJour returns, and the modal result is what closes it.
  test::QuandModale([&](TCustomForm& AFiche) {
    titre = AFiche.Caption();
    // The frame can lie inside other containers of the window, hence the search at any depth.
    // Without a frame the message stays empty and the check on "Erreur :" fails.
    if (const TFrameAfficHtml* frame = FrameErreurMajDans(AFiche)) message = frame->MessageErreurComp->Caption();
    AFiche.SetModalResult(mrOk);
  });
  FBas->ErreurMime = true;
  EXPECT_FALSE(FClient->MettreAJour());
  EXPECT_EQ(titre, u"Mise à jour impossible");
  EXPECT_NE(message.find(u"Erreur :"), String::npos);
  EXPECT_EQ(Messages().size(), 1u) << "only the question: no error box besides the window";
}

TEST_F(ClientSvcMajGraphique, TheCompatibleVersionStartsOnlyFromTheInstallationFolder) {
  const std::filesystem::path racine = FDossier.Chemin() / "Kerbel";
  std::filesystem::create_directories(racine / "Orvalis 2027");
  // The one program that may be started: a real file, not a link, below the installation folder,
  // with the right to execute it.
  const std::filesystem::path programme = racine / "Orvalis 2027" / "console";
  std::ofstream(programme) << "#!/bin/sh\n";
  std::filesystem::permissions(programme, std::filesystem::perms::owner_all);
  const std::filesystem::path dehors = FDossier.Chemin() / "ailleurs";
  std::ofstream(dehors) << "#!/bin/sh\n";
  std::filesystem::permissions(dehors, std::filesystem::perms::owner_all);
  // The link lies inside the installation folder but leads outside it. Comparing the beginning of
  // the path would accept it; only following the link shows where the program really is.
  std::filesystem::create_symlink(dehors, racine / "lien");

  // Four refusals: a program elsewhere, one reached by a link, a path whose two ".." climb from
  // "Orvalis 2027" past "Kerbel" to "ailleurs", and a folder that is in the right place but is no
  // program.
  for (const std::filesystem::path& refuse :
       {dehors, racine / "lien", racine / "Orvalis 2027" / ".." / ".." / "ailleurs", racine / "Orvalis 2027"}) {
    SCOPED_TRACE(refuse.string());
    FBas->Installee = UTF8ToString(refuse.string());
    EXPECT_FALSE(FClient->InstallerVersionCompatible({2027, 0, 0, 1}));
    EXPECT_TRUE(FLances.empty());
    // A refusal must not end the console either, or the user would be left with no program at all.
    EXPECT_EQ(FTerminaisons, 0);
    EXPECT_NE(Messages().back().find(u"ne se trouve pas dans le dossier d'installation"), String::npos);
  }

  FBas->Installee = UTF8ToString(programme.string());
  EXPECT_TRUE(FClient->InstallerVersionCompatible({2027, 0, 0, 1}));
  // The accepted program is started once, with the very path the low level gave, and only then may
  // this console end, once.
  EXPECT_EQ(FLances, std::vector<String>{FBas->Installee});
  EXPECT_EQ(FTerminaisons, 1);

  // Not installed yet: proposed, installed, then started.
  FLances.clear();
  // An empty path means not installed. After Yes, InstallerVersionMajeure answers Majeure, and
  // this path goes through the same start as one already installed.
  FBas->Installee.clear();
  FBas->Majeure = UTF8ToString(programme.string());
  FMessages->Repondre({mrYes});
  EXPECT_TRUE(FClient->InstallerVersionCompatible({2027, 0, 0, 1}));
  EXPECT_NE(
      Messages().back().find(u"? Cette version ne vous permet pas de vous connecter.\r\n\r\nVoulez-vous installer "
                             u"la version compatible"),
      String::npos);
  // One start only. FLances was emptied before this part, so the earlier start does not count.
  EXPECT_EQ(FLances.size(), 1u);
}

TEST_F(ClientSvcMajGraphique, TheServicesStopIsRefusedDuringAnInputAndAskedOtherwise) {
  // Its service's socket folder is the test's own: nothing answers there.
  const Ref<TClientBasNiveauSvcMajGraphique> bas = Creer<TClientBasNiveauSvcMajGraphique>(
      FBas->Information, nullptr,
      Ref<IPersistanceParametresApplicatif>(
          TPersistanceParametresApplicatif::Create(UTF8ToString((FDossier.Chemin() / "console.xcfg").string()), nullptr,
                                                   u"2026.1.0.0")
              .get()),
      nullptr, TypeParamClientSvcMaj::ParDefaut(), nullptr, TEnvironnementClientSvcMaj{FDossier.Chemin().string()});
  String raison;
  FMessages->Repondre({mrCancel});
  // The first argument says whether the service asks for the stop. The user's Cancel refuses it,
  // and the reason is a text for whoever asked.
  EXPECT_FALSE(bas->ArretPossiblePourMaj(true, raison));
  EXPECT_EQ(raison, u"L'installation a été annulée par l'utilisateur.");
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  // The question has a countdown, since nobody may be there to answer the service.
  EXPECT_TRUE(FMessages->Appels()[0].AvecDelai);
  EXPECT_EQ(FMessages->Appels()[0].Delai, 20000);
  EXPECT_TRUE(FMessages->Appels()[0].Texte.starts_with(u"Le service de mise à jour demande l'arrêt"));

  // The countdown ends unanswered: the stop goes on.
  FMessages->Repondre({mrNone});
  // mrNone is what the countdown leaves when nobody answers. It counts as consent, unlike
  // mrCancel.
  EXPECT_TRUE(bas->ArretPossiblePourMaj(true, raison));
  // The variable still held the cancellation's text from the call before, so an accepted stop must
  // empty it.
  EXPECT_TRUE(raison.empty());
  // The console's own request asks nothing.
  EXPECT_TRUE(bas->ArretPossiblePourMaj(false, raison));
  // The two messages are the cancelled question and the one left unanswered: the console's own
  // request added none.
  EXPECT_EQ(FMessages->Appels().size(), 2u);

  // The question "is an input in progress?" belongs to the whole process. It is taken away again
  // before the end, or the tests that follow would find an input in progress.
  TSingletonGestionSaisies::DefinirQuestionEnSaisie([] { return true; });
  EXPECT_FALSE(bas->ArretPossiblePourMaj(true, raison));
  EXPECT_EQ(raison, u"Une saisie est en cours.");
  // The input is checked before the message: the stop is refused at once and no countdown starts,
  // as one ending unanswered would have accepted it.
  EXPECT_EQ(FMessages->Appels().size(), 2u);
  TSingletonGestionSaisies::DefinirQuestionEnSaisie(nullptr);
  bas->Arreter();
}

}  // namespace
}  // namespace orv
