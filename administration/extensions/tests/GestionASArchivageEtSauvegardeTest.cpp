// The backup and archive client of a data server, against a recording backup service and the
// entity's base-file client: the backup interval, the cache left alone while no base is in service
// and kept whole on a failed read, the failures shown as information with their neutral value (the
// refresh skipped), the folder checks silent on an abort, and putting a backup in service with
// users connected: asked once, a No refreshes and stops, and a handler that answers "again"
// without changing the context makes one further call only.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "administration/entites/ErreursActivationDesactivationOVServeur.h"
#include "administration/entites/ExceptionsAdministrationADistance.h"
#include "administration/extensions/GestionASArchivageEtSauvegarde.h"
#include "administration/extensions/tests/EssaiFichierBase.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"

namespace orv {
namespace {

// Drives the client against a service that writes each call as a line of text and can be told to
// fail by operation name. The fixture registers this service and a base-file service in one test
// entity, then creates both clients there, because the archive client asks nothing until the
// base-file client knows of a base in service. Tests compare the journal, the recorded messages
// and the client's cached values. Journal and failures outlive a call, so tests that run several
// cases clear them in between.
class TServiceArchivageEssai : public TObjetInterfacable, public IServiceASArchivageEtSauvegarde {
  ORV_CLASSE(TServiceArchivageEssai, TObjetInterfacable, IServiceASArchivageEtSauvegarde)
public:
  TServiceArchivageEssai() : TObjetInterfacable(true) {}

  void GetInfos(TypeParametresArchivage& AArchivage, TypeParametresSauvegarde& ASauvegarde, bool& ASAV) override {
    // Noted before the outputs are written, so a failure set for this operation leaves the
    // caller's variables untouched.
    Noter("GetInfos");
    AArchivage = FArchivage;
    ASauvegarde = FSauvegarde;
    ASAV = FContexteSAV;
  }
  TArrayOfTypeAffichageListeArchi GetListe() override {
    Noter("GetListe");
    return FListe;
  }
  TypeAffichageListeArchi GetArticleBaseCourante() override {
    Noter("GetArticleBaseCourante");
    return FArticle;
  }
  void MettreEnServiceBase(const String& AChemin, TypeFormatFichierArchive AFormat, TypeEnumereTypeArchi AType,
                           TDateTime ADate, const TypeContexteDesactivation& AContexte) override {
    // The line ends with the format, the type, the date cut to a whole number, the reason and the
    // client check, as in "1 1 46000 3 1". Only the last figure differs between a first call and
    // an agreed retry.
    Noter("MettreEnServiceBase " + UTF8Encode(AChemin) + " " + std::to_string(AFormat) + " " + std::to_string(AType) +
          " " + std::to_string(static_cast<int>(ADate)) + " " + std::to_string(AContexte.Motif) + " " +
          std::to_string(AContexte.VerifierClients));
  }
  String VerifierRepertoireArchivage() override {
    Noter("VerifierRepertoireArchivage");
    return u"Le dossier d'archivage est accessible.";
  }
  String VerifierRepertoireSauvegarde() override {
    Noter("VerifierRepertoireSauvegarde");
    return u"Le dossier de sauvegarde est accessible.";
  }
  bool RepertoireArchivageOK() override {
    Noter("RepertoireArchivageOK");
    return true;
  }
  bool RepertoireSauvegardeOK() override {
    Noter("RepertoireSauvegardeOK");
    return true;
  }
  void Initialiser(bool ARAJ) override { Noter(std::string("Initialiser ") + (ARAJ ? "1" : "0")); }
  void InitialiserArchivage(bool ARAJ) override { Noter(std::string("InitialiserArchivage ") + (ARAJ ? "1" : "0")); }
  void InitialiserSauvegarde() override { Noter("InitialiserSauvegarde"); }
  void ModifierParametresArchivage(const TypeParametresArchivage& AParametres) override {
    Noter("ModifierParametresArchivage " + UTF8Encode(AParametres.RepertoireArchivage));
    // Kept so that the next GetInfos gives it back, as a real server would; a failure set for this
    // operation leaves Noter first and nothing is stored.
    FArchivage = AParametres;
  }
  void ModifierParametresSauvegarde(const TypeParametresSauvegarde& AParametres) override {
    Noter("ModifierParametresSauvegarde " + std::to_string(AParametres.FrequenceSauvegarde));
    FSauvegarde = AParametres;
  }
  void SauvegarderManuellement() override { Noter("SauvegarderManuellement"); }
  void ArchiverManuellement() override { Noter("ArchiverManuellement"); }
  void LancerArchivageSpecial() override { Noter("LancerArchivageSpecial"); }

  // Gives the calls that begin with ADebut, in order; the empty default matches every line.
  std::vector<std::string> Appels(const char* ADebut = "") const {
    std::vector<std::string> appels;
    for (const std::string& appel : FJournal)
      if (appel.rfind(ADebut, 0) == 0) appels.push_back(appel);
    return appels;
  }

  // Clearing it also restarts the count that limits the failures in Noter.
  std::vector<std::string> FJournal;
  // Failures by operation name: each call of that operation raises the front one (the last one
  // stays); ten calls at most, so a client that would never stop is seen calling too often.
  std::map<std::string, std::deque<std::function<void()>>> FEchecs;
  TypeParametresArchivage FArchivage;
  TypeParametresSauvegarde FSauvegarde;
  bool FContexteSAV = false;
  TypeAffichageListeArchi FArticle;
  TArrayOfTypeAffichageListeArchi FListe;

private:
  // Records the call first, then raises the failure set for it, so a refused call still shows in
  // the journal.
  void Noter(std::string AAppel) {
    // The name ends at the first space. A call without arguments has none, and substr then takes
    // the whole text. It must be read before the text is moved into the journal.
    const std::string nom = AAppel.substr(0, AAppel.find(' '));
    FJournal.push_back(std::move(AAppel));
    auto it = FEchecs.find(nom);
    // The limit counts the whole journal, whatever the operation: from the eleventh line on, calls
    // succeed, which ends a client that retries without end.
    if (it == FEchecs.end() || it->second.empty() || FJournal.size() > 10) return;
    // Copied, because the pop below destroys the queue's own element.
    const std::function<void()> echec = it->second.front();
    // A single entry therefore fails every time, while {A, B} fails with A once and then with B on
    // each later call.
    if (it->second.size() > 1) it->second.pop_front();
    // An empty function stands for a success, so {ClientsConnectes, nullptr} refuses the first
    // call and accepts the next ones.
    if (echec) echec();
  }
};

// A handler that answers "again" and changes nothing.
class EClientsConnectesSansChangement : public EErreurArretMiseEnServiceClientsConnectesServeurOV {
public:
  EClientsConnectesSansChangement()
      : EErreurArretMiseEnServiceClientsConnectesServeurOV(u"LYCEE", TypeDecompteSessions{}) {}
  // Returning true asks for another try; since the context is left alone, that try would repeat
  // the call just refused.
  bool GererErreur(TypeContexteDesactivation&, String&) const override { return true; }
};

// A plain function, so that the case table can name it directly as a failure.
[[noreturn]] void ClientsConnectes() {
  throw EErreurArretMiseEnServiceClientsConnectesServeurOV(u"LYCEE", TypeDecompteSessions{});
}

class ArchivageSauvegarde : public test::TBoucleTraitementsEssai {
protected:
  ArchivageSauvegarde() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
    FServeur->FAutresServices[IServiceASArchivageEtSauvegarde::IID] = Ref<IInterface>(FService->CommeIInterface());
    FServeur->FAutresServices[IServiceASFichierBase::IID] = Ref<IInterface>(FServiceFichier->CommeIInterface());
    FServeur->SetControleAffichage(FControle.get());
    FFichier = TGestionASFichierBase::Creer(*FServeur, FFournisseur);
    FClient = TGestionASArchivageEtSauvegarde::Creer(*FServeur);
    // Set on the service only: the client sees none of these values before it refreshes with a
    // base in service.
    FService->FArchivage.RepertoireArchivage = u"D:\\Archives";
    FService->FSauvegarde.FrequenceSauvegarde = 4;
    FService->FContexteSAV = true;
    FService->FArticle.TypeArchi = ETA_BaseCourante;
    FService->FArticle.CheminCompletBase = u"D:\\Bases\\Lycee.orv";
    FService->FArticle.Identite.NbCours = 812;
  }
  ~ArchivageSauvegarde() override {
    // The entity goes first, while the queue and the message stack its clients use are still in
    // place.
    LibererEntite(FServeur);
    FGestion->Terminer();
    RetirerPileGestionMessageSimple();
  }

  // Changes the server's answer, then has the base-file client read it. The archive client is not
  // refreshed here, so each test chooses when that happens.
  void BaseEnService(bool AChargee) {
    FServiceFichier->FInfos.BaseChargee = AChargee;
    FFichier->Actualiser();
  }
  // One text per message, as "genre title|text". An information without title thus reads "0
  // |text", with nothing between the space and the bar.
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const test::TypeAppelMessageSimple& appel : FMessages->Appels())
      messages.push_back(std::to_string(appel.Genre) + " " + UTF8Encode(appel.Titre) + "|" + UTF8Encode(appel.Texte));
    return messages;
  }

  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  Ref<test::TAttenteServeurEssai> FAttente = Creer<test::TAttenteServeurEssai>();
  // Needs the three members above it, which must stay declared first.
  std::unique_ptr<test::TServeurEssai> FServeur =
      CreerPossede<test::TServeurEssai>(FVerrou, FGestion, test::Information({2026, 1, 0, 5}), FAttente);
  Ref<TServiceArchivageEssai> FService = Creer<TServiceArchivageEssai>();
  Ref<test::TServiceFichierBaseEssai> FServiceFichier = Creer<test::TServiceFichierBaseEssai>();
  Ref<test::TFournisseurInfosFichierEssai> FFournisseur = Creer<test::TFournisseurInfosFichierEssai>();
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
  Ref<test::TControleAffichageEnregistreur> FControle = Creer<test::TControleAffichageEnregistreur>();
  TGestionASFichierBase* FFichier = nullptr;
  TGestionASArchivageEtSauvegarde* FClient = nullptr;
};

TEST_F(ArchivageSauvegarde, RegisteredUnderItsClassAndNotToldOfTheEntitysRefreshes) {
  EXPECT_EQ(FServeur->Get<TGestionASArchivageEtSauvegarde>(), FClient);
  BaseEnService(true);
  FServeur->SetActualisationActive(true);
  // Putting the base in service has already called this service; without the clearing, the check
  // below would pass even if the entity's refresh told nobody.
  FServiceFichier->FJournal.clear();
  FServeur->Actualiser();
  for (int i = 0; i < 100 && FGestion->ExisteTraitementsEnAttente(); ++i) FGestion->ExecuterTraitement(true);
  EXPECT_FALSE(FServiceFichier->FJournal.empty());  // the base-file client is told
  // Means something only because the line above proves that the refresh did run.
  EXPECT_TRUE(FService->FJournal.empty());
}

TEST_F(ArchivageSauvegarde, TheBackupIntervalIsTwentyFourHoursDividedByTheBackupsADay) {
  BaseEnService(true);
  // Backups a day, then hours expected. The division drops the remainder: 24 / 5 gives 4 and 24 /
  // 25 gives 0. Zero and negative counts give 24, so nothing is divided by zero.
  const std::pair<int32_t, int32_t> cas[] = {{4, 6}, {5, 4}, {1, 24}, {24, 1}, {25, 0}, {0, 24}, {-3, 24}};
  for (const auto& [frequence, heures] : cas) {
    SCOPED_TRACE(frequence);
    FService->FSauvegarde.FrequenceSauvegarde = frequence;
    // The interval comes from the client's copy, so each new frequency has to be read first.
    FClient->Actualiser();
    EXPECT_EQ(FClient->GetIntervalleSauvegardesEnHeures(), heures);
  }
}

TEST_F(ArchivageSauvegarde, TheCacheIsReadOnlyWhileABaseIsInServiceAndKeptWholeOnAFailure) {
  // No base in service: nothing is asked, whatever the frame wants.
  FClient->Actualiser();
  EXPECT_TRUE(FService->FJournal.empty());
  EXPECT_FALSE(FClient->GetBaseChargee());
  // The service already holds 4 backups a day, which would give 6 hours: 24 shows that its
  // settings were not read.
  EXPECT_EQ(FClient->GetIntervalleSauvegardesEnHeures(), 24);

  BaseEnService(true);
  FClient->Actualiser();
  EXPECT_EQ(FService->Appels(), (std::vector<std::string>{"GetInfos", "GetArticleBaseCourante"}));
  EXPECT_TRUE(FClient->GetBaseChargee());
  EXPECT_EQ(FClient->GetParametresArchivage().RepertoireArchivage, u"D:\\Archives");
  EXPECT_EQ(FClient->GetParametresSauvegarde().FrequenceSauvegarde, 4);
  EXPECT_TRUE(FClient->GetContexteSAVBaseClient());
  EXPECT_EQ(FClient->ArticleBaseCourante().Identite.NbCours, 812);

  // The base left the server meanwhile: its message, and the settings as they were.
  FService->FArchivage.RepertoireArchivage = u"E:\\Autre";
  // Raised with an empty text, so the sentence expected below does not come from this service.
  FService->FEchecs["GetInfos"] = {[] { throw ExceptionNecessiteBaseChargee(u""); }};
  FClient->Actualiser();
  EXPECT_EQ(Messages(), std::vector<std::string>{"0 |La base doit être chargée !"});
  EXPECT_EQ(FClient->GetParametresArchivage().RepertoireArchivage, u"D:\\Archives");

  // Any other failure reaches the caller; a base gone keeps the last values.
  FService->FEchecs["GetInfos"] = {[] { throw Exception(u"Connexion perdue."); }};
  EXPECT_THROW(FClient->Actualiser(), Exception);
  // The failure set for GetInfos is still there: a client that asked the server now would throw as
  // well as leave a line in the journal.
  BaseEnService(false);
  FService->FJournal.clear();
  FClient->Actualiser();
  EXPECT_TRUE(FService->FJournal.empty());
  EXPECT_EQ(FClient->GetParametresSauvegarde().FrequenceSauvegarde, 4);
}

TEST_F(ArchivageSauvegarde, ChangesReachTheServiceThenRefreshAndFailuresAreShownWithTheirNeutralValue) {
  BaseEnService(true);
  struct Cas {
    // The exact journal line expected; its first word is also the key under which the failure is
    // set.
    const char* Operation;
    std::function<void(TGestionASArchivageEtSauvegarde&)> Appel;
    // Whether a success is followed by a refresh. Only the manual backup has none.
    bool Actualise;
  };
  TypeParametresArchivage archivage;
  archivage.RepertoireArchivage = u"F:\\Nouvelles";
  TypeParametresSauvegarde sauvegarde;
  sauvegarde.FrequenceSauvegarde = 3;
  const Cas cas[] = {
      {"Initialiser 1", [](auto& AClient) { AClient.Initialiser(true); }, true},
      {"InitialiserArchivage 0", [](auto& AClient) { AClient.InitialiserArchivage(false); }, true},
      {"InitialiserSauvegarde", [](auto& AClient) { AClient.InitialiserSauvegarde(); }, true},
      {"ModifierParametresArchivage F:\\Nouvelles",
       [&](auto& AClient) { AClient.ModifierParametresArchivage(archivage); }, true},
      {"ModifierParametresSauvegarde 3", [&](auto& AClient) { AClient.ModifierParametresSauvegarde(sauvegarde); },
       true},
      {"SauvegarderManuellement", [](auto& AClient) { AClient.SauvegarderManuellement(); }, false},
      {"LancerArchivageSpecial", [](auto& AClient) { AClient.LancerArchivageSpecial(); }, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Operation);
    const std::string nom = std::string(c.Operation).substr(0, std::string(c.Operation).find(' '));
    FService->FEchecs.clear();
    FService->FJournal.clear();
    c.Appel(*FClient);
    std::vector<std::string> attendus{c.Operation};
    // Both reads are expected because a base is in service; without one the refresh would ask
    // nothing.
    if (c.Actualise) attendus.insert(attendus.end(), {"GetInfos", "GetArticleBaseCourante"});
    EXPECT_EQ(FService->Appels(), attendus);

    // The call fails: its text as an information without title, and no refresh.
    FService->FJournal.clear();
    FService->FEchecs[nom] = {[] { throw Exception(u"Le dossier F:\\Nouvelles n'existe pas."); }};
    // The recorder keeps the messages of the earlier cases, so the new one is found by the growth
    // of the count.
    const size_t messages = FMessages->Appels().size();
    c.Appel(*FClient);
    // The operation alone: a failure must not be followed by the two reads, even for the cases
    // that refresh on success.
    EXPECT_EQ(FService->Appels(), std::vector<std::string>{c.Operation});
    ASSERT_EQ(FMessages->Appels().size(), messages + 1);
    EXPECT_EQ(Messages().back(), "0 |Le dossier F:\\Nouvelles n'existe pas.");
  }
  // The service stored the 3 and the refresh brought it back, which makes 24 / 3 = 8 hours.
  EXPECT_EQ(FClient->GetParametresSauvegarde().FrequenceSauvegarde, 3);
  EXPECT_EQ(FClient->GetIntervalleSauvegardesEnHeures(), 8);

  // The refresh that follows fails: shown the same way.
  FService->FEchecs.clear();
  // Here the operation and GetInfos succeed and only the second read fails. The error is shown
  // because the refresh runs inside an operation; the same error from a direct call to Actualiser
  // would reach the caller.
  FService->FEchecs["GetArticleBaseCourante"] = {[] { throw Exception(u"Connexion perdue."); }};
  FClient->InitialiserSauvegarde();
  EXPECT_EQ(Messages().back(), "0 |Connexion perdue.");
  EXPECT_TRUE(FService->Appels("ArchiverManuellement").empty());
}

TEST_F(ArchivageSauvegarde, FolderChecksAnswerTheServerOrTheirNeutralValueAndAnAbortIsSilent) {
  // No base has been put in service: unlike the refresh, the folder checks do not depend on one.
  EXPECT_EQ(FClient->VerifierRepertoireArchivage(), u"Le dossier d'archivage est accessible.");
  EXPECT_EQ(FClient->VerifierRepertoireSauvegarde(), u"Le dossier de sauvegarde est accessible.");
  EXPECT_TRUE(FClient->RepertoireArchivageOK());
  EXPECT_TRUE(FClient->RepertoireSauvegardeOK());

  for (const char* nom : {"VerifierRepertoireArchivage", "VerifierRepertoireSauvegarde", "RepertoireArchivageOK",
                          "RepertoireSauvegardeOK"})
    FService->FEchecs[nom] = {[] { throw Exception(u"Accès refusé."); }};
  EXPECT_EQ(FClient->VerifierRepertoireArchivage(), u"");
  EXPECT_EQ(FClient->VerifierRepertoireSauvegarde(), u"");
  EXPECT_FALSE(FClient->RepertoireArchivageOK());
  EXPECT_FALSE(FClient->RepertoireSauvegardeOK());
  // One message for each of the four checks, the neutral values being returned only after the
  // failure was shown.
  EXPECT_EQ(Messages(), std::vector<std::string>(4, "0 |Accès refusé."));

  FService->FEchecs["RepertoireArchivageOK"] = {[] { throw EAbort(u""); }};
  EXPECT_FALSE(FClient->RepertoireArchivageOK());
  // Still the four earlier messages: the abort gave false and added none.
  EXPECT_EQ(FMessages->Appels().size(), 4u);
}

TEST_F(ArchivageSauvegarde, WithoutTheServiceOperationsRaiseBeforeAnyCallAndTheListIsEmpty) {
  BaseEnService(true);
  // Removed after the client was created, and the next calls notice it: the client looks the
  // service up when it needs it.
  FServeur->FAutresServices.erase(IServiceASArchivageEtSauvegarde::IID);
  EXPECT_THROW(FClient->VerifierRepertoireArchivage(), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_THROW(FClient->RepertoireSauvegardeOK(), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_THROW(FClient->InitialiserSauvegarde(), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_THROW(FClient->SauvegarderManuellement(), EProxyNonRecense_GraveNePasIgnorer);
  // Raises only because a base is in service; without one, the refresh stops before it looks for
  // the service.
  EXPECT_THROW(FClient->Actualiser(), EProxyNonRecense_GraveNePasIgnorer);
  FClient->Reserve();
  EXPECT_TRUE(FClient->GetListe().empty());
  // Returns without a word, unlike the operations above. The checks that follow show no message
  // and no later refresh of the entity, although a call that reaches the service queues one on
  // every way out.
  FClient->MettreEnServiceBase(u"D:\\Sauvegardes\\Lycee.sauv", FA_ArchiveCompressee, ETA_Sauvegarde, 46000);
  EXPECT_TRUE(FService->FJournal.empty());
  EXPECT_TRUE(FMessages->Appels().empty());
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
}

TEST_F(ArchivageSauvegarde, TheListComesFromTheServer) {
  TypeAffichageListeArchi ligne;
  ligne.TypeArchi = ETA_Archive;
  ligne.CheminCompletBase = u"D:\\Archives\\Lycee.zip";
  ligne.Format = FA_ArchiveCompresseeChiffree;
  FService->FListe = {ligne, FService->FArticle};
  // Asked without a base in service, and returned in the server's order with each line's own
  // fields.
  const TArrayOfTypeAffichageListeArchi liste = FClient->GetListe();
  ASSERT_EQ(liste.size(), 2u);
  EXPECT_EQ(liste[0].Format, FA_ArchiveCompresseeChiffree);
  EXPECT_EQ(liste[1].Identite.NbCours, 812);
}

TEST_F(ArchivageSauvegarde, PuttingABackupInServiceWithUsersConnected) {
  BaseEnService(true);
  // The two calls differ by their last figure, the client check: 1 on the first try, 0 once the
  // administrator has agreed to go on.
  const char* premier = "MettreEnServiceBase D:\\Sauvegardes\\Lycee.sauv 1 1 46000 3 1";
  const char* second = "MettreEnServiceBase D:\\Sauvegardes\\Lycee.sauv 1 1 46000 3 0";
  struct Cas {
    const char* Nom;
    // What each call in turn raises; the last entry repeats, so a call too many is refused again
    // and shows in the journal.
    std::deque<std::function<void()>> Echecs;
    std::vector<TModalResult> Reponses;
    std::vector<std::string> Appels;
    // The kinds of message expected during the case, in order. An agreed retry adds none, so a
    // second question would be seen here.
    std::vector<uint8_t> Genres;
  };
  const Cas cas[] = {
      {"accepte", {}, {}, {premier}, {}},
      // Asked once; a No puts nothing in service.
      {"non", {ClientsConnectes}, {mrNo}, {premier}, {GM_Confirmation}},
      {"oui", {ClientsConnectes, nullptr}, {mrYes}, {premier, second}, {GM_Confirmation}},
      // The second time the handler answers "again" with the context just refused: exactly one
      // further call after the agreed one, then the end.
      {"inchange",
       {ClientsConnectes, [] { throw EClientsConnectesSansChangement(); }},
       {mrYes},
       {premier, second},
       {GM_Confirmation}},
      {"autre", {[] { throw Exception(u"Fichier illisible."); }}, {}, {premier}, {GM_Erreur}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FService->FJournal.clear();
    FService->FEchecs.clear();
    // An empty queue raises nothing, which is how the accepted case goes through.
    FService->FEchecs["MettreEnServiceBase"] = c.Echecs;
    FMessages->Repondre(std::initializer_list<TModalResult>{});
    // Given one by one because an initializer list cannot be built from a vector; no case has more
    // than one answer.
    for (const TModalResult reponse : c.Reponses) FMessages->Repondre({reponse});
    const size_t messages = FMessages->Appels().size();
    // The previous case left the entity's refresh waiting. Ending the queue here lets the last
    // check of the loop speak for this case alone.
    FGestion->Terminer();
    FClient->MettreEnServiceBase(u"D:\\Sauvegardes\\Lycee.sauv", FA_ArchiveCompressee, ETA_Sauvegarde, 46000);
    // Every way out refreshes this client, then the entity later.
    std::vector<std::string> attendus = c.Appels;
    // Added to every case, the No and the unreadable file included. For "inchange" the journal is
    // thus first call, agreed call, GetInfos, GetArticleBaseCourante.
    attendus.insert(attendus.end(), {"GetInfos", "GetArticleBaseCourante"});
    EXPECT_EQ(FService->Appels(), attendus);
    std::vector<uint8_t> genres;
    // Starts at the count taken before the call, to leave out the messages of earlier cases.
    for (size_t i = messages; i < FMessages->Appels().size(); ++i) genres.push_back(FMessages->Appels()[i].Genre);
    EXPECT_EQ(genres, c.Genres);
    // The entity's refresh is only queued at this point: the loop never runs it, so the two reads
    // above come from the client itself.
    EXPECT_TRUE(FGestion->ExisteTraitementsEnAttente());
  }
}

}  // namespace
}  // namespace orv
