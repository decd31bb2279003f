// A stored base with transactions: the commands its changes make, their sending, transactions,
// simulations, lists received during a transaction, the flush, and the units without content.
#include "database/netbase/NetBaseTrans.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "database/tests/essai/NetBaseTransEssai.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using test::TCopieNetBaseTransEssai;

// Signaler is the sole method declared on top of IInterface. The notification test calls it by
// number, as FIndiceMethode 3, so the declaration here and that number have to agree.
ORV_INTERFACE_INVOCABLE(IServiceNotifieTransEssai, IInterface, "{9D3A61F2-0B7C-4E85-A4D9-2C68E1F05B37}",
                        (void, Signaler));

// Counts the calls that reach it through the invocation machinery. The test hands it the client's
// proxy list at construction and then compares FAppels before and after a notification is played.
class TServiceNotifieTransEssai : public TServiceInvocable, public IServiceNotifieTransEssai {
  ORV_CLASSE(TServiceNotifieTransEssai, TServiceInvocable, IServiceNotifieTransEssai)
public:
  TServiceNotifieTransEssai(bool AAutoLiberation, TListeProxiesServicesInvocables& AListe)
      : TServiceInvocable(AAutoLiberation, AListe) {}
  void Signaler() override { ++FAppels; }
  int32_t FAppels = 0;

protected:
  // The proxy is built from the invocation info of the interface, so the test declares the
  // interface before it creates the service.
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceNotifieTransEssai>(),
                                                         kTypeClientTous, false));
  }
};

// Notes the table operations published and the transaction events.
class NetBaseTransTest : public testing::Test {
protected:
  // On the server copy: a creation, a modification and a deletion (of a town there before).
  void TroisChangements() {
    // Nice holds number 1 on both copies, so Lyon becomes number 2. The client journal for these
    // three steps is then "MA0 2", "MA1 2", "SB 1".
    const uint32_t lyon = FServeur.CreerVille(0, u"Lyon");
    FServeur.ModifierVille(lyon, u"Lyon 2");
    FServeur.SupprimerVilles({FNice});
  }
  // Both copies must start with Nice under the same number, because commands name articles by
  // number. The notify flag is off during these creations, so the sink is still empty when a test
  // begins.
  void SetUp() override {
    // Nice exists on both copies before the test, without command.
    FServeur.FNetBase->SetNotifier(false);
    FNice = FServeur.CreerVille(0, u"Nice");
    FServeur.FNetBase->SetNotifier(true);
    FClient.FNetBase->SetNotifier(false);
    FClient.CreerVille(0, u"Nice");
    FClient.FNetBase->SetNotifier(true);
  }

  TCopieNetBaseTransEssai FServeur;
  TCopieNetBaseTransEssai FClient;
  uint32_t FNice = 0;
};

// The three blocks share the fixture and depend on their order. The rollback has to leave Nice
// alone, the commit then leaves "2:Lyon 2", and the last block starts from that state on both
// copies.
TEST_F(NetBaseTransTest, CommandesEnvoyeesSelonLaTransaction) {
  // MA0 marks a creation and MA1 a modification, each followed by the article number. SB is
  // followed by how many articles go: the last block deletes Paris, number 3, and still expects
  // "SB 1".
  const std::vector<String> journalAttendu{u"MA0 2", u"MA1 2", u"SB 1"};
  const std::vector<String> villesAttendues{u"2:Lyon 2"};
  {
    SCOPED_TRACE("annulée");
    Ref<ITransactionBase> transaction = FServeur.Demarrer();
    TroisChangements();
    // Undoing the transaction drops the three commands and also the changes themselves: Lyon
    // disappears and the deleted Nice is back with ident 1.
    transaction->Rollback();
    EXPECT_TRUE(FServeur.FPuits->FRecues.empty());
    EXPECT_TRUE(FServeur.FPuits->FNotifiees.empty());
    EXPECT_EQ(FServeur.Villes(), std::vector<String>{u"1:Nice"});
  }
  {
    SCOPED_TRACE("validée");
    Ref<ITransactionBase> transaction = FServeur.Demarrer();
    TroisChangements();
    // The table has already changed at this point, but the commands wait for the commit.
    EXPECT_TRUE(FServeur.FPuits->FRecues.empty());
    transaction->Commit();
    // The whole transaction travels as one list of three commands, not as three lists, and the
    // notifier is told once as well.
    ASSERT_EQ(FServeur.FPuits->FRecues.size(), 1u);
    EXPECT_EQ(FServeur.FPuits->FRecues[0].size(), 3u);
    ASSERT_EQ(FServeur.FPuits->FNotifiees.size(), 1u);
    EXPECT_EQ(FServeur.FPuits->FNotifiees[0].size(), 3u);
    // The notifier receives the same serialised stream as the sink. Index 2 is the deletion, the
    // last of the three changes.
    EXPECT_EQ(FServeur.FPuits->FNotifiees[0][2].Flux, FServeur.FPuits->FRecues[0][2].Flux);
    EXPECT_EQ(FServeur.FPuits->FSources, std::vector<Guid>{FServeur.FInterlocuteur->GetId()});
    // Replaying the list brings the client to the server's state, since Lyon gets number 2 there
    // too and the deletion of number 1 hits the client's own Nice.
    FClient.Jouer(FServeur.FPuits->FRecues);
    EXPECT_EQ(FClient.FNetBase->FVilles->FJournal, journalAttendu);
    EXPECT_EQ(FClient.Villes(), FServeur.Villes());
  }
  {
    SCOPED_TRACE("hors transaction");
    // The committed transaction left one list in the sink and three entries in the client journal.
    // Both are emptied so that the counts below start from zero.
    FServeur.FPuits->FRecues.clear();
    FClient.FNetBase->FVilles->FJournal.clear();
    // Without a transaction a command leaves as soon as the change is made, so the sink grows by
    // one list per call. Paris takes number 3, although the deletion of Nice freed number 1.
    const uint32_t paris = FServeur.CreerVille(0, u"Paris");
    EXPECT_EQ(FServeur.FPuits->FRecues.size(), 1u);
    FServeur.ModifierVille(paris, u"Paris 2");
    EXPECT_EQ(FServeur.FPuits->FRecues.size(), 2u);
    FServeur.SupprimerVilles({paris});
    // Deleting no article makes no command.
    FServeur.SupprimerVilles({});
    ASSERT_EQ(FServeur.FPuits->FRecues.size(), 3u);
    for (const auto& tableau : FServeur.FPuits->FRecues) EXPECT_EQ(tableau.size(), 1u);
    FClient.Jouer(FServeur.FPuits->FRecues);
    EXPECT_EQ(FClient.FNetBase->FVilles->FJournal, (std::vector<String>{u"MA0 3", u"MA1 3", u"SB 1"}));
    EXPECT_EQ(FClient.Villes(), villesAttendues);
  }
}

// An inner commit sends nothing: its commands join those of the outer transaction, in the order of
// the changes, and leave when the outermost one commits.
TEST_F(NetBaseTransTest, TransactionsImbriquees) {
  Ref<ITransactionBase> externe = FServeur.Demarrer();
  const uint32_t lyon = FServeur.CreerVille(0, u"Lyon");
  Ref<ITransactionBase> interne = FServeur.Demarrer();
  FServeur.ModifierVille(lyon, u"Lyon 2");
  FServeur.SupprimerVilles({FNice});
  interne->Commit();
  EXPECT_TRUE(FServeur.FPuits->FRecues.empty());
  FServeur.ModifierVille(lyon, u"Lyon 3");
  externe->Commit();
  ASSERT_EQ(FServeur.FPuits->FRecues.size(), 1u);
  // The four commands are the creation of Lyon, its first modification, the deletion of Nice, and
  // the modification made after the inner commit.
  EXPECT_EQ(FServeur.FPuits->FRecues[0].size(), 4u);
  FClient.Jouer(FServeur.FPuits->FRecues);
  EXPECT_EQ(FClient.FNetBase->FVilles->FJournal, (std::vector<String>{u"MA0 2", u"MA1 2", u"SB 1", u"MA1 2"}));
  EXPECT_EQ(FClient.Villes(), std::vector<String>{u"2:Lyon 3"});

  // An inner rollback drops its commands only.
  FServeur.FPuits->FRecues.clear();
  externe = FServeur.Demarrer();
  FServeur.ModifierVille(lyon, u"Lyon 4");
  interne = FServeur.Demarrer();
  FServeur.ModifierVille(lyon, u"Lyon 5");
  // Of the two modifications, "Lyon 5" goes with the inner transaction and "Lyon 4" stays. The
  // outer commit therefore sends one list with one command.
  interne->Rollback();
  externe->Commit();
  ASSERT_EQ(FServeur.FPuits->FRecues.size(), 1u);
  EXPECT_EQ(FServeur.FPuits->FRecues[0].size(), 1u);
}

// A change must still be applied to the table when one of these conditions stops its command. The
// loop checks both sides: the sink stays empty and the town exists.
TEST_F(NetBaseTransTest, SansCommandeQuandLaBaseNeLeDemandePas) {
  struct Cas {
    const char* Nom;
    std::function<void(TNetBaseTrans&)> Preparer;
  };
  // One condition per case, set on a base that is otherwise able to make commands, so that a
  // failure points at that condition.
  const Cas cas[] = {
      {"sans drapeau de notification", [](TNetBaseTrans& ABase) { ABase.SetNotifier(false); }},
      {"sans puits (base locale)", [](TNetBaseTrans& ABase) { ABase.SetLienDistant(nullptr); }},
      {"base pas prête", [](TNetBaseTrans& ABase) { ABase.RetirerEtat(TNetBase::cEtatPrete); }},
      {"lecture en cours", [](TNetBaseTrans& ABase) { ABase.PositionnerEtat(TNetBase::cEtatLectureDonnees); }},
      {"écriture en cours", [](TNetBaseTrans& ABase) { ABase.PositionnerEtat(TNetBase::cEtatEcriture); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new copy for each case, since the state that Preparer sets is not undone. It has not been
    // through SetUp, so Lyon is its first town and gets ident 1.
    TCopieNetBaseTransEssai copie;
    c.Preparer(*copie.FNetBase);
    copie.CreerVille(0, u"Lyon");
    EXPECT_TRUE(copie.FPuits->FRecues.empty());
    EXPECT_EQ(copie.Villes(), std::vector<String>{u"1:Lyon"});
  }
  // Forced commands reach the sink without the notify flag, but the notifier is not told.
  TCopieNetBaseTransEssai copie;
  copie.FNetBase->SetNotifier(false);
  copie.FNetBase->EnregistrerCommandes({TypeCommandeSerialisee{{1, 2}, {}}}, true);
  // An empty list is dropped even when forced, which is why the sink still holds a single list
  // afterwards.
  copie.FNetBase->EnregistrerCommandes({}, true);
  EXPECT_EQ(copie.FPuits->FRecues.size(), 1u);
  EXPECT_TRUE(copie.FPuits->FNotifiees.empty());
}

// Follows the service provider through a simulation. A forced target stands in for the local
// interlocutor before and after it, while the simulation itself runs on the local one and holds
// back its events.
TEST_F(NetBaseTransTest, SimulationSurServicesLocauxEtEvenementsRetenus) {
  Ref<test::TInterlocuteurDistantTransEssai> cible = Creer<test::TInterlocuteurDistantTransEssai>(true, false);
  FServeur.FNetBase->SetCibleNotificationForcee(Ref<IInterlocuteur>(cible->Moi()));
  // Asks the base again at each call, because the provider changes when the simulation starts and
  // ends.
  const auto fournisseur = [&] { return FServeur.FBaseXi->FournisseurServices().get(); };
  ASSERT_EQ(fournisseur(), static_cast<IInterlocuteur*>(cible.get()));
  // Drops what the subscriber noted earlier, so the checks below see the operations of this test
  // alone.
  FServeur.FAbonne.FOperations.clear();

  Ref<ITransactionBase> simulation = FServeur.Demarrer(true);
  EXPECT_EQ(fournisseur(), static_cast<IInterlocuteur*>(FServeur.FInterlocuteur.get()));
  EXPECT_TRUE(FServeur.FNetBase->RetenirEvenements());
  const uint32_t lyon = FServeur.CreerVille(0, u"Lyon");
  Ref<ITransactionBase> interne = FServeur.Demarrer(false);
  // The inner transaction is started with false, yet it counts as a simulation because the one
  // around it is.
  EXPECT_TRUE(interne->EnSimulation());
  FServeur.ModifierVille(lyon, u"Lyon 2");
  interne->Commit();
  // The end of the inner transaction must not bring the forced target back while the outer
  // simulation is still open.
  EXPECT_EQ(fournisseur(), static_cast<IInterlocuteur*>(FServeur.FInterlocuteur.get()));
  // Even a committed simulation sends no command and publishes no operation. Its end restores the
  // forced target, brings the forcing counter back to 0 and stops holding events.
  simulation->Commit();
  EXPECT_TRUE(FServeur.FAbonne.FOperations.empty());
  EXPECT_TRUE(FServeur.FPuits->FRecues.empty());
  EXPECT_EQ(fournisseur(), static_cast<IInterlocuteur*>(cible.get()));
  EXPECT_EQ(FServeur.FNetBase->CompteurForcage(), 0);
  EXPECT_FALSE(FServeur.FNetBase->RetenirEvenements());

  // Outside a simulation the six operations are published, in order.
  const uint32_t paris = FServeur.CreerVille(0, u"Paris");
  FServeur.ModifierVille(paris, u"Paris 2");
  FServeur.SupprimerVilles({paris});
  EXPECT_EQ(FServeur.FAbonne.FOperations,
            (std::vector<TypeOperation>{cNotifAvantCreation, cNotifApresCreation, cNotifAvantModification,
                                        cNotifApresModification, cNotifAvantSuppression, cNotifApresSuppression}));
  // The base belongs to the fixture and outlives this test body, so the target is taken off it
  // before being closed.
  FServeur.FNetBase->SetCibleNotificationForcee(nullptr);
  cible->Fermer();
}

// A list that arrives while a transaction is open is put aside and played once the outermost
// transaction has ended, whether that one commits or rolls back.
TEST_F(NetBaseTransTest, ListeRecueSousTransactionJoueeApresLaPlusExterne) {
  const uint32_t lyon = FServeur.CreerVille(0, u"Lyon");
  FServeur.ModifierVille(lyon, u"Lyon 2");
  // A copy of the two lists, the creation and the modification of Lyon, made outside a
  // transaction. Lyon has number 2 because the server already held Nice.
  const auto recues = FServeur.FPuits->FRecues;
  for (const bool valider : {true, false}) {
    SCOPED_TRACE(valider ? "validée" : "annulée");
    TCopieNetBaseTransEssai client;
    Ref<ITransactionBase> externe = client.Demarrer();
    Ref<ITransactionBase> interne = client.Demarrer();
    // The local Nice takes number 1 on this client, so it does not collide with Lyon, which
    // arrives as number 2.
    client.CreerVille(0, u"Nice");
    client.Jouer(recues);
    // The single entry is the first command being tried and stopped by the open transaction. The
    // modification behind it has not been tried.
    EXPECT_EQ(client.FNetBase->FVilles->FJournal, std::vector<String>{u"MA0 2"});
    interne->Commit();
    EXPECT_EQ(client.Villes(), std::vector<String>{u"1:Nice"});
    if (valider)
      externe->Commit();
    else
      externe->Rollback();
    // The first "MA0 2" is the attempt made during the transaction. The other two entries are the
    // full list, played from its beginning after the outer transaction ended.
    EXPECT_EQ(client.FNetBase->FVilles->FJournal, (std::vector<String>{u"MA0 2", u"MA0 2", u"MA1 2"}));
    EXPECT_EQ(client.Villes(),
              valider ? (std::vector<String>{u"1:Nice", u"2:Lyon 2"}) : std::vector<String>{u"2:Lyon 2"});
  }
  // The unit refuses a command with the text while a transaction is open.
  Ref<ITransactionBase> transaction = FClient.Demarrer();
  Ref<TCommandeSuppressionArticles> commande =
      Creer<TCommandeSuppressionArticles>(true, FClient.FNetBase->FVilles, TNumerosArticles{1});
  // Called directly on the unit, the refusal comes out as an exception, whereas Jouer above let
  // none through. The deletion leaves Nice in place.
  test::AttendreException<EExceptionTraitementCommandeSousTransaction>(
      [&] { FClient.FNetBase->FVilles->TraiterCommande(*commande); },
      u"Tentative de modification de la base pendant une transaction.");
  transaction->Rollback();
  EXPECT_EQ(FClient.Villes(), std::vector<String>{u"1:Nice"});
}

// On a base whose interlocutor is remote, a normal transaction is refused and a simulation is
// accepted.
TEST_F(NetBaseTransTest, TransactionRefuseeSurBaseDistante) {
  Ref<test::TInterlocuteurDistantTransEssai> distant = Creer<test::TInterlocuteurDistantTransEssai>(true, true);
  FServeur.FNetBase->SetInterlocuteur(Ref<IInterlocuteur>(distant->Moi()));
  test::AttendreException<Exception>([&] { FServeur.Demarrer(false); },
                                     u"Il est impossible de démarrer une transaction sur une base distante.");
  // The refused start must leave no half-open transaction behind.
  EXPECT_FALSE(FServeur.FNetBase->TransactionEnCours());
  FServeur.Demarrer(true)->Rollback();
  // Its changes make no command either.
  FServeur.CreerVille(0, u"Lyon");
  EXPECT_TRUE(FServeur.FPuits->FRecues.empty());
  // The fixture's own interlocutor goes back in before the remote one is closed, so the base does
  // not keep a closed one.
  FServeur.FNetBase->SetInterlocuteur(Ref<IInterlocuteur>(FServeur.FInterlocuteur->Moi()));
  distant->Fermer();
}

// Flushing a base with open transactions undoes them first. Lyon and Paris go, while Nice, which
// was there before, remains.
TEST_F(NetBaseTransTest, VidageAnnuleLesTransactionsOuvertes) {
  Ref<ITransactionBase> externe = FServeur.Demarrer();
  FServeur.CreerVille(0, u"Lyon");
  Ref<ITransactionBase> interne = FServeur.Demarrer();
  FServeur.CreerVille(0, u"Paris");
  FServeur.FAbonne.FTransactions.clear();
  FServeur.FNetBase->Vider();
  // One event for each of the two open transactions, with 1 ahead of 0.
  EXPECT_EQ(FServeur.FAbonne.FTransactions, (std::vector<String>{u"1:2", u"0:2"}));
  EXPECT_FALSE(FServeur.FNetBase->TransactionEnCours());
  EXPECT_EQ(FServeur.Villes(), std::vector<String>{u"1:Nice"});
  EXPECT_TRUE(FServeur.FPuits->FRecues.empty());
}

TEST_F(NetBaseTransTest, TransactionCouranteSeulementDeBaseStockee) {
  // Built directly on the same base instead of through its own start method. The base does not
  // report such a transaction as its current one.
  Ref<ITransactionBase> autre = Creer<TTransactionBaseMemoire>(
      true, Ref<IBaseTrans>(static_cast<IBaseTrans*>(FServeur.FNetBase.get())), TDemarrageTransactionTables(), false);
  EXPECT_FALSE(FServeur.FNetBase->GetTransactionCourante());
  Ref<ITransactionBase> transaction = FServeur.Demarrer();
  EXPECT_EQ(FServeur.FNetBase->GetTransactionCourante().get(), transaction.get());
  EXPECT_EQ(FServeur.FBaseXi->BaseTrans().get(), static_cast<IBaseTrans*>(FServeur.FNetBase.get()));
  transaction->Commit();
}

TEST_F(NetBaseTransTest, NotificationJoueeSiLaCopieEstDestinataire) {
  // Has to come before the service is created, because DeclarerProxies asks for the invocation
  // info of this interface.
  DeclarerInterfaceInvocable<IServiceNotifieTransEssai>();
  Ref<TServiceNotifieTransEssai> service = Creer<TServiceNotifieTransEssai>(
      true, FClient.FInterlocuteur->GetGestionnaireInvocateursMultiples()->ListeProxies());
  for (const bool destinataire : {true, false}) {
    SCOPED_TRACE(destinataire);
    Ref<TCommandeNotification> notification =
        Creer<TCommandeNotification>(true, FClient.FNetBase->FNotifications.get());
    notification->FFlags = TCommandeNotification::cFlagInvoquerService;
    notification->FGuidService = IServiceNotifieTransEssai::IID;
    notification->FIndiceMethode = 3;
    // The list holds one identifier: the client's own in the first turn, the server's in the
    // second, where the client must ignore the notification.
    notification->FDestinataires = {destinataire ? FClient.FInterlocuteur->GetId() : FServeur.FInterlocuteur->GetId()};
    // The service is kept over both turns, so the count is compared with its value just before: 0
    // becomes 1, then 1 stays 1.
    const int32_t avant = service->FAppels;
    FClient.Jouer({{FClient.FNetBase->LectureEcritureCommandes()->SerialiserCommande(*notification)}});
    EXPECT_EQ(service->FAppels, avant + (destinataire ? 1 : 0));
  }
}

// ---- Stored parameters

class TParametresTransEssai : public TParametresBase {
  ORV_CLASSE(TParametresTransEssai, TParametresBase)
public:
  TParametresTransEssai() : TParametresBase(false) {}
  // Writing and reading have to stay symmetrical: a single 32-bit value, FValeur, in both
  // directions.
  void EcrireElements(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.WriteLongWord(FValeur);
  }
  void LireElements(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    FValeur = AFormateur.ReadLongWord();
  }
  // Turns a received change into text, the code followed by the parameter names. Code 2 with one
  // parameter "Seuil" gives "2 Seuil"; the values are left out.
  void AppliquerModification(int32_t ACode, const TDictionnaireParametresBase& AParametres) override {
    String texte = IntToStr(ACode);
    for (const auto& [nom, parametre] : AParametres) texte += u" " + nom;
    FModifications.push_back(texte);
  }
  uint32_t FValeur = 0;
  std::vector<String> FModifications;
};

TEST(NetParametresBaseTest, NomDuBlocEcritPuisVerifie) {
  TNetParametresBase psm(u"PSM");
  TNetParametresBase abc(u"ABC");
  TBytesStream flux;
  TBinaryFormatter binaire(&TEncoding::UTF8(), &flux, false);
  IFormatter& formateur = static_cast<IBinaryFormatter&>(binaire);
  psm.EcrireNom(formateur);
  // The same bytes are read twice from the start: once by the block that wrote them, once by a
  // block with another name, which must refuse them.
  flux.SetPosition(0);
  psm.LireEtVerifierNom(formateur);
  flux.SetPosition(0);
  test::AttendreException<EExceptionLectureFichier>([&] { abc.LireEtVerifierNom(formateur); },
                                                    u"Nom de paramètres de base incorrect (décalage ?)");
  // Without stored base.
  EXPECT_TRUE(psm.PeutModifier());
  EXPECT_EQ(psm.GetGenreDistant(), 0);
  EXPECT_EQ(psm.GetNomBase(), u"");
  EXPECT_FALSE(psm.EstPrete());
}

// The change is made on the server's block, sent as a command and replayed on the client, where
// the parameter object with the same block name notes it.
TEST(NetParametresBaseTest, ChangementDeParametreDevientCommande) {
  // The parameter objects outlive the bases that hold their blocks.
  TParametresTransEssai parametresServeur;
  TParametresTransEssai parametresClient;
  // Built with true, the copy has the PARAMBASE unit that carries parameter commands. The next
  // test shows that a copy built without it makes none.
  TCopieNetBaseTransEssai serveur(true);
  TCopieNetBaseTransEssai client(true);
  {
    // The inner scope sets the life of the block. Its constructor links the parameter object to
    // the block and to the base, and the checks after the scope show that its end undoes both
    // links.
    TNetParametresBase bloc(serveur.FNetBase.get(), u"SEUILS", &parametresServeur);
    EXPECT_EQ(parametresServeur.Persistance().get(), static_cast<IPersistanceParametresBase*>(&bloc));
    EXPECT_EQ(parametresServeur.BaseTrans().get(), static_cast<IBaseTrans*>(serveur.FNetBase.get()));
    EXPECT_EQ(bloc.GetNomBase(), u"{0F3C2A10-0000-4000-8000-000000000073}");
    EXPECT_TRUE(bloc.EstPrete());
    // The notify flag is set: the change goes through commands, not locally.
    EXPECT_FALSE(bloc.PeutModifier());
    Ref<IParametreInteger> seuil = Creer<TParametreInteger>();
    seuil->SetNom(u"Seuil");
    seuil->SetValeur(5);
    bloc.ModifierParametres(2, {Ref<ICustomParametre>(seuil)}, false);
  }
  EXPECT_FALSE(parametresServeur.Persistance());
  EXPECT_FALSE(parametresServeur.BaseTrans());
  ASSERT_EQ(serveur.FPuits->FRecues.size(), 1u);

  client.FNetBase->FParametres->AjouterBloc(
      std::make_unique<TNetParametresBase>(client.FNetBase.get(), u"SEUILS", &parametresClient));
  // A second block under another name, so the client has to pick the right one for the command,
  // SEUILS.
  client.FNetBase->FParametres->AjouterBloc(std::make_unique<TNetParametresBase>(u"AUTRE"));
  client.Jouer(serveur.FPuits->FRecues);
  EXPECT_EQ(parametresClient.FModifications, std::vector<String>{u"2 Seuil"});
}

TEST(NetParametresBaseTest, SansUnitePARAMBASEAucuneCommande) {
  TCopieNetBaseTransEssai copie;
  TNetParametresBase bloc(copie.FNetBase.get(), u"PSM", nullptr);
  bloc.ModifierParametres(1, {}, true);
  EXPECT_TRUE(copie.FPuits->FRecues.empty());
}

TEST(NetParametresBaseTest, UnitesSansContenuEcrites) {
  TCopieNetBaseTransEssai copie(true);
  TBytesStream flux;
  {
    // The formatter lives in its own scope and is gone before the bytes of the stream are taken
    // below.
    TBinaryFormatter cible(&TEncoding::UTF8(), &flux, false);
    Ref<IResultat> resultat = copie.FNetBase->Fichier()->Ecrire(&static_cast<IBinaryFormatter&>(cible), 0, 0, true,
                                                                false, false, nullptr, false);
    ASSERT_FALSE(resultat && resultat->EstErreur());
  }
  const TBytes octets = flux.Bytes();
  for (const std::string nom : {"PARAMBASE", "NOTIFICATIONS"}) {
    SCOPED_TRACE(nom);
    // A name is stored as its length in four bytes, lowest first, followed by its letters.
    // PARAMBASE gives 9, 0, 0, 0 and then nine letters.
    TBytes marque{static_cast<uint8_t>(nom.size()), 0, 0, 0};
    marque.insert(marque.end(), nom.begin(), nom.end());
    auto i = std::search(octets.begin(), octets.end(), marque.begin(), marque.end());
    ASSERT_NE(i, octets.end());
    // After the name: the content's class name (a string), then the content's size.
    size_t position = static_cast<size_t>(i - octets.begin()) + marque.size();
    ASSERT_LE(position + 4, octets.size());
    // The top byte is made unsigned before the shift, because a plain byte is promoted to int and
    // shifting it by 24 could reach the sign bit.
    const uint32_t longueurClasse = octets[position] | (octets[position + 1] << 8) | (octets[position + 2] << 16) |
                                    (static_cast<uint32_t>(octets[position + 3]) << 24);
    // Steps over the four length bytes and the class name, whatever its length, to land on the
    // content size. That size must be zero for both units.
    position += 4 + longueurClasse;
    ASSERT_LE(position + 4, octets.size());
    EXPECT_EQ(TBytes(octets.begin() + position, octets.begin() + position + 4), (TBytes{0, 0, 0, 0}));
  }
}

}  // namespace
}  // namespace orv
