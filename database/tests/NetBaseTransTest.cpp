// A stored base with transactions: the commands its changes make, their sending, transactions,
// simulations, lists received during a transaction, the flush, and the units without content.
#include "database/netbase/NetBaseTrans.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "comm/interlocutor/Interlocuteur.h"
#include "comm/interlocutor/InterlocuteurBaseDistante.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "database/netbase/NetXiTrans.h"
#include "database/tests/essai/NetBaseEssai.h"
#include "database/transactions/NetDonneeNotification.h"
#include "database/transactions/NetDonneeParametresBase.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

struct TypeVilleStockeeTransEssai {
  uint32_t Ident;
  String Nom;
};
ORV_ENREGISTREMENT(TypeVilleStockeeTransEssai, Ident, Nom);

// The towns' unit; notes each command it is asked to execute ("MA0 2", "MA1 2", "SB 1").
class TNetXiVillesTransEssai : public TNetXiTrans {
  ORV_CLASSE(TNetXiVillesTransEssai, TNetXiTrans)
public:
  using TNetXiTrans::TNetXiTrans;
  Ref<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurType<TypeVilleStockeeTransEssai>();
  }
  Ref<IErreur> ConvertirLecture(void* ADonnees, void* AArticle, bool) override {
    const auto& stockee = *static_cast<TypeVilleStockeeTransEssai*>(ADonnees);
    *static_cast<TypeVilleEssai*>(AArticle) = {stockee.Ident, stockee.Nom};
    return nullptr;
  }
  Ref<IErreur> ConvertirEcriture(const void* AArticle, void* ADonnees, bool, int32_t) override {
    const auto& ville = *static_cast<const TypeVilleEssai*>(AArticle);
    *static_cast<TypeVilleStockeeTransEssai*>(ADonnees) = {ville.Ident, ville.Nom};
    return nullptr;
  }
  Ref<IErreur> TraiterCommande(TCommandeModification& ACommande) override {
    if (auto* ma = dynamic_cast<TCommandeModificationArticleElementaire*>(&ACommande))
      FJournal.push_back(u"MA" + IntToStr(ma->Genre()) + u" " + IntToStr(static_cast<int64_t>(ma->Ident())));
    else if (auto* sb = dynamic_cast<TCommandeSuppressionArticles*>(&ACommande))
      FJournal.push_back(u"SB " + IntToStr(static_cast<int64_t>(sb->Numeros().size())));
    return TNetXiTrans::TraiterCommande(ACommande);
  }

  std::vector<String> FJournal;
};

// The stored base of the test schema with transactions: the towns' unit, the notifications unit
// and, when asked, the base-parameters unit, the last two written in the file after the towns.
class TNetBaseTransEssai : public TNetBaseTrans {
  ORV_CLASSE(TNetBaseTransEssai, TNetBaseTrans)
public:
  using TNetBaseTrans::TNetBaseTrans;
  void PreparerNetDonnees() override {
    if (NetTables().empty()) {
      FVilles = static_cast<TNetXiVillesTransEssai*>(CreerNetXi(TNetXiVillesTransEssai::StaticClassType(),
                                                                TXiVillesEssai::StaticClassType(),
                                                                test::cUniteVillesEssai, 20, TypeVersion({1})));
      if (FAvecParametres) FParametres = std::make_unique<TNetDonneeParametresBase>(this);
      FNotifications = std::make_unique<TNetDonneeNotification>(this);
      for (TCustomNetDonnee* unite : std::initializer_list<TCustomNetDonnee*>{FParametres.get(), FNotifications.get()}) {
        if (unite == nullptr) continue;
        EnregistrerNetDonnee(unite);
        Fichier()->AjouterNetDonnee(unite);
      }
    }
    TNetBase::PreparerNetDonnees();
  }

  bool FAvecParametres = false;
  TNetXiVillesTransEssai* FVilles = nullptr;
  std::unique_ptr<TNetDonneeParametresBase> FParametres;
  std::unique_ptr<TNetDonneeNotification> FNotifications;
};

// The command sink and notifier: keeps every array it receives.
class TPuitsCommandesTransEssai : public TObjetInterfacable,
                                  public IPuitsCommandesModifications,
                                  public INotifieurCommandesEnvoyees {
  ORV_CLASSE(TPuitsCommandesTransEssai, TObjetInterfacable, IPuitsCommandesModifications, INotifieurCommandesEnvoyees)
public:
  TPuitsCommandesTransEssai() : TObjetInterfacable(true) {}
  void RecevoirCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes) override {
    FRecues.push_back(ACommandes);
  }
  void SurCommandesEnvoyees(const std::vector<TypeCommandeSerialisee>& ACommandes, const Guid& ASource) override {
    FNotifiees.push_back(ACommandes);
    FSources.push_back(ASource);
  }

  std::vector<std::vector<TypeCommandeSerialisee>> FRecues;
  std::vector<std::vector<TypeCommandeSerialisee>> FNotifiees;
  std::vector<Guid> FSources;
};

// An interlocutor that says whether it serves a remote base.
class TInterlocuteurDistantTransEssai : public TInterlocuteur, public IInterlocuteurBaseDistante {
  ORV_CLASSE(TInterlocuteurDistantTransEssai, TInterlocuteur, IInterlocuteurBaseDistante)
public:
  TInterlocuteurDistantTransEssai(bool AAutoLiberation, bool ADistante)
      : TInterlocuteur(AAutoLiberation, 0x2000u, nullptr, nullptr, false), FDistante(ADistante) {}
  bool ServitBaseDistante() override { return FDistante; }

private:
  bool FDistante;
};

ORV_INTERFACE_INVOCABLE(IServiceNotifieTransEssai, IInterface, "{9D3A61F2-0B7C-4E85-A4D9-2C68E1F05B37}",
                        (void, Signaler));

class TServiceNotifieTransEssai : public TServiceInvocable, public IServiceNotifieTransEssai {
  ORV_CLASSE(TServiceNotifieTransEssai, TServiceInvocable, IServiceNotifieTransEssai)
public:
  TServiceNotifieTransEssai(bool AAutoLiberation, TListeProxiesServicesInvocables& AListe)
      : TServiceInvocable(AAutoLiberation, AListe) {}
  void Signaler() override { ++FAppels; }
  int32_t FAppels = 0;

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceNotifieTransEssai>(),
                                                          kTypeClientTous, false));
  }
};

// Notes the table operations published and the transaction events.
class TAbonneNetBaseTransEssai {
public:
  void SurOperation(const TypeOperationXi& AOperation) { FOperations.push_back(AOperation.FOperation); }
  void SurTransaction(ITransactionBase* ATransaction, TypeEvenementTransaction AEvenement) {
    FTransactions.push_back(IntToStr(ATransaction->Niveau()) + u":" + IntToStr(AEvenement));
  }
  std::vector<TypeOperation> FOperations;
  std::vector<String> FTransactions;
};

// One copy of the base, ready, remote (it has a sink) and notifying.
class TCopieNetBaseTransEssai {
public:
  explicit TCopieNetBaseTransEssai(bool AAvecParametres = false)
      : FBaseXi(CreerPossede<test::TBaseXiEssai>()),
        FInformation(Creer<test::TInformationApplicationNetBaseEssai>(true)),
        FInstanciateur(Creer<test::TPersonnalisationNetBaseEssai>(true)),
        FPuits(Creer<TPuitsCommandesTransEssai>()),
        FInterlocuteur(Creer<TInterlocuteurDistantTransEssai>(true, false)) {
    FNetBase = CreerPossede<TNetBaseTransEssai>(false, uint8_t{0}, FBaseXi.get(), 0,
                                                Ref<IPersonnalisationNetBase>(FInstanciateur),
                                                Ref<IInformationApplication>(FInformation));
    FNetBase->FAvecParametres = AAvecParametres;
    TypeVersion programme;
    FNetBase->GetVersionProgramme(programme);
    FNetBase->SetVersionFichier(programme, false);
    FNetBase->SetGestionSecret(Creer<test::TGestionSecretEssai>(true, TBytes(1024, 0xAB)));
    FNetBase->SetNom(u"{0F3C2A10-0000-4000-8000-000000000073}");
    FNetBase->PositionnerEtat(TNetBase::cEtatPrete);
    FNetBase->SetInterlocuteur(Ref<IInterlocuteur>(FInterlocuteur->Moi()));
    FNetBase->SetLienDistant(Ref<IInterface>(static_cast<IPuitsCommandesModifications*>(FPuits.get())));
    FNetBase->SetNotifier(true);
    for (TCustomNetDonnee* unite : std::initializer_list<TCustomNetDonnee*>{
             FNetBase->FVilles, FNetBase->FNotifications.get(), FNetBase->FParametres.get()})
      if (unite != nullptr) FInstanciateur->FContexte->SetObjet(unite->Nom(), unite);
    FBaseXi->Publisher().Abonner(PtrMethodeDe<&TAbonneNetBaseTransEssai::SurOperation>(&FAbonne));
    FInterlocuteur->GetGestionnaireInvocateursMultiples()->GetInvocateurEvenement<TEvenementTransaction>().Ajouter(
        PtrMethodeDe<&TAbonneNetBaseTransEssai::SurTransaction>(&FAbonne), false);
  }
  ~TCopieNetBaseTransEssai() {
    FNetBase->SetLienDistant(nullptr);
    FNetBase->SetInterlocuteur(nullptr);
    FNetBase.reset();
  }

  uint32_t CreerVille(uint32_t AIdent, StringView ANom) {
    TypeVilleEssai ville{AIdent, String(ANom)};
    return FNetBase->FVilles->Creer(&ville);
  }
  void ModifierVille(uint32_t ANumero, StringView ANom) {
    TypeVilleEssai ville = FBaseXi->FVilles->Lire(ANumero);
    ville.Nom = String(ANom);
    FNetBase->FVilles->Modifier(ANumero, &ville);
  }
  void SupprimerVilles(const TNumerosArticles& ANumeros) { FNetBase->FVilles->Supprimer(ANumeros); }
  std::vector<String> Villes() const {
    std::vector<String> villes;
    for (uint32_t numero : FBaseXi->FVilles->GetNumeros()) {
      const TypeVilleEssai v = FBaseXi->FVilles->Lire(numero);
      villes.push_back(IntToStr(static_cast<int64_t>(v.Ident)) + u":" + v.Nom);
    }
    return villes;
  }
  Ref<ITransactionBase> Demarrer(bool ASimulation = false) {
    Ref<ITransactionBase> transaction;
    FNetBase->DemarrerTransaction(transaction, ASimulation);
    return transaction;
  }
  // Plays the arrays received by another copy as one list from the server.
  void Jouer(const std::vector<std::vector<TypeCommandeSerialisee>>& ATableaux) {
    TBytes liste;
    for (const auto& tableau : ATableaux)
      for (const TypeCommandeSerialisee& commande : tableau) liste.insert(liste.end(), commande.Flux.begin(), commande.Flux.end());
    FNetBase->LectureEcritureCommandes()->LireCommandes(liste, nullptr, false);
  }

  std::unique_ptr<test::TBaseXiEssai> FBaseXi;
  Ref<test::TInformationApplicationNetBaseEssai> FInformation;
  Ref<test::TPersonnalisationNetBaseEssai> FInstanciateur;
  Ref<TPuitsCommandesTransEssai> FPuits;
  Ref<TInterlocuteurDistantTransEssai> FInterlocuteur;
  TAbonneNetBaseTransEssai FAbonne;
  std::unique_ptr<TNetBaseTransEssai> FNetBase;
};

size_t NombreCommandesTransEssai(const std::vector<std::vector<TypeCommandeSerialisee>>& ATableaux) {
  size_t n = 0;
  for (const auto& tableau : ATableaux) n += tableau.size();
  return n;
}

class NetBaseTransTest : public testing::Test {
protected:
  // On the server copy: a creation, a modification and a deletion (of a town there before).
  void TroisChangements() {
    const uint32_t lyon = FServeur.CreerVille(0, u"Lyon");
    FServeur.ModifierVille(lyon, u"Lyon 2");
    FServeur.SupprimerVilles({FNice});
  }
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

TEST_F(NetBaseTransTest, CommandesEnvoyeesSelonLaTransaction) {
  const std::vector<String> journalAttendu{u"MA0 2", u"MA1 2", u"SB 1"};
  const std::vector<String> villesAttendues{u"2:Lyon 2"};
  {
    SCOPED_TRACE("annulée");
    Ref<ITransactionBase> transaction = FServeur.Demarrer();
    TroisChangements();
    transaction->Rollback();
    EXPECT_TRUE(FServeur.FPuits->FRecues.empty());
    EXPECT_TRUE(FServeur.FPuits->FNotifiees.empty());
    EXPECT_EQ(FServeur.Villes(), std::vector<String>{u"1:Nice"});
  }
  {
    SCOPED_TRACE("validée");
    Ref<ITransactionBase> transaction = FServeur.Demarrer();
    TroisChangements();
    EXPECT_TRUE(FServeur.FPuits->FRecues.empty());
    transaction->Commit();
    ASSERT_EQ(FServeur.FPuits->FRecues.size(), 1u);
    EXPECT_EQ(FServeur.FPuits->FRecues[0].size(), 3u);
    ASSERT_EQ(FServeur.FPuits->FNotifiees.size(), 1u);
    EXPECT_EQ(FServeur.FPuits->FNotifiees[0].size(), 3u);
    EXPECT_EQ(FServeur.FPuits->FNotifiees[0][2].Flux, FServeur.FPuits->FRecues[0][2].Flux);
    EXPECT_EQ(FServeur.FPuits->FSources, std::vector<Guid>{FServeur.FInterlocuteur->GetId()});
    FClient.Jouer(FServeur.FPuits->FRecues);
    EXPECT_EQ(FClient.FNetBase->FVilles->FJournal, journalAttendu);
    EXPECT_EQ(FClient.Villes(), FServeur.Villes());
  }
  {
    SCOPED_TRACE("hors transaction");
    FServeur.FPuits->FRecues.clear();
    FClient.FNetBase->FVilles->FJournal.clear();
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
  interne->Rollback();
  externe->Commit();
  ASSERT_EQ(FServeur.FPuits->FRecues.size(), 1u);
  EXPECT_EQ(FServeur.FPuits->FRecues[0].size(), 1u);
}

TEST_F(NetBaseTransTest, SansCommandeQuandLaBaseNeLeDemandePas) {
  struct Cas {
    const char* Nom;
    std::function<void(TNetBaseTrans&)> Preparer;
  };
  const Cas cas[] = {
      {"sans drapeau de notification", [](TNetBaseTrans& ABase) { ABase.SetNotifier(false); }},
      {"sans puits (base locale)", [](TNetBaseTrans& ABase) { ABase.SetLienDistant(nullptr); }},
      {"base pas prête", [](TNetBaseTrans& ABase) { ABase.RetirerEtat(TNetBase::cEtatPrete); }},
      {"lecture en cours", [](TNetBaseTrans& ABase) { ABase.PositionnerEtat(TNetBase::cEtatLectureDonnees); }},
      {"écriture en cours", [](TNetBaseTrans& ABase) { ABase.PositionnerEtat(TNetBase::cEtatEcriture); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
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
  copie.FNetBase->EnregistrerCommandes({}, true);
  EXPECT_EQ(copie.FPuits->FRecues.size(), 1u);
  EXPECT_TRUE(copie.FPuits->FNotifiees.empty());
}

TEST_F(NetBaseTransTest, SimulationSurServicesLocauxEtEvenementsRetenus) {
  Ref<TInterlocuteurDistantTransEssai> cible = Creer<TInterlocuteurDistantTransEssai>(true, false);
  FServeur.FNetBase->SetCibleNotificationForcee(Ref<IInterlocuteur>(cible->Moi()));
  const auto fournisseur = [&] { return FServeur.FBaseXi->FournisseurServices().get(); };
  ASSERT_EQ(fournisseur(), static_cast<IInterlocuteur*>(cible.get()));
  FServeur.FAbonne.FOperations.clear();

  Ref<ITransactionBase> simulation = FServeur.Demarrer(true);
  EXPECT_EQ(fournisseur(), static_cast<IInterlocuteur*>(FServeur.FInterlocuteur.get()));
  EXPECT_TRUE(FServeur.FNetBase->RetenirEvenements());
  const uint32_t lyon = FServeur.CreerVille(0, u"Lyon");
  Ref<ITransactionBase> interne = FServeur.Demarrer(false);
  EXPECT_TRUE(interne->EnSimulation());
  FServeur.ModifierVille(lyon, u"Lyon 2");
  interne->Commit();
  EXPECT_EQ(fournisseur(), static_cast<IInterlocuteur*>(FServeur.FInterlocuteur.get()));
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
  FServeur.FNetBase->SetCibleNotificationForcee(nullptr);
}

TEST_F(NetBaseTransTest, ListeRecueSousTransactionJoueeApresLaPlusExterne) {
  const uint32_t lyon = FServeur.CreerVille(0, u"Lyon");
  FServeur.ModifierVille(lyon, u"Lyon 2");
  const auto recues = FServeur.FPuits->FRecues;
  for (const bool valider : {true, false}) {
    SCOPED_TRACE(valider ? "validée" : "annulée");
    TCopieNetBaseTransEssai client;
    Ref<ITransactionBase> externe = client.Demarrer();
    Ref<ITransactionBase> interne = client.Demarrer();
    client.CreerVille(0, u"Nice");
    client.Jouer(recues);
    EXPECT_EQ(client.FNetBase->FVilles->FJournal, std::vector<String>{u"MA0 2"});
    interne->Commit();
    EXPECT_EQ(client.Villes(), std::vector<String>{u"1:Nice"});
    if (valider)
      externe->Commit();
    else
      externe->Rollback();
    EXPECT_EQ(client.FNetBase->FVilles->FJournal, (std::vector<String>{u"MA0 2", u"MA0 2", u"MA1 2"}));
    EXPECT_EQ(client.Villes(), valider ? (std::vector<String>{u"1:Nice", u"2:Lyon 2"})
                                       : std::vector<String>{u"2:Lyon 2"});
  }
  // The unit refuses a command with the text while a transaction is open.
  Ref<ITransactionBase> transaction = FClient.Demarrer();
  Ref<TCommandeSuppressionArticles> commande =
      Creer<TCommandeSuppressionArticles>(true, FClient.FNetBase->FVilles, TNumerosArticles{1});
  test::AttendreException<EExceptionTraitementCommandeSousTransaction>(
      [&] { FClient.FNetBase->FVilles->TraiterCommande(*commande); },
      u"Tentative de modification de la base pendant une transaction.");
  transaction->Rollback();
  EXPECT_EQ(FClient.Villes(), std::vector<String>{u"1:Nice"});
}

TEST_F(NetBaseTransTest, TransactionRefuseeSurBaseDistante) {
  Ref<TInterlocuteurDistantTransEssai> distant = Creer<TInterlocuteurDistantTransEssai>(true, true);
  FServeur.FNetBase->SetInterlocuteur(Ref<IInterlocuteur>(distant->Moi()));
  test::AttendreException<Exception>([&] { FServeur.Demarrer(false); },
                                     u"Il est impossible de démarrer une transaction sur une base distante.");
  EXPECT_FALSE(FServeur.FNetBase->TransactionEnCours());
  FServeur.Demarrer(true)->Rollback();
  // Its changes make no command either.
  FServeur.CreerVille(0, u"Lyon");
  EXPECT_TRUE(FServeur.FPuits->FRecues.empty());
  FServeur.FNetBase->SetInterlocuteur(Ref<IInterlocuteur>(FServeur.FInterlocuteur->Moi()));
}

TEST_F(NetBaseTransTest, VidageAnnuleLesTransactionsOuvertes) {
  Ref<ITransactionBase> externe = FServeur.Demarrer();
  FServeur.CreerVille(0, u"Lyon");
  Ref<ITransactionBase> interne = FServeur.Demarrer();
  FServeur.CreerVille(0, u"Paris");
  FServeur.FAbonne.FTransactions.clear();
  FServeur.FNetBase->Vider();
  EXPECT_EQ(FServeur.FAbonne.FTransactions, (std::vector<String>{u"1:2", u"0:2"}));
  EXPECT_FALSE(FServeur.FNetBase->TransactionEnCours());
  EXPECT_EQ(FServeur.Villes(), std::vector<String>{u"1:Nice"});
  EXPECT_TRUE(FServeur.FPuits->FRecues.empty());
}

TEST_F(NetBaseTransTest, TransactionCouranteSeulementDeBaseStockee) {
  Ref<ITransactionBase> autre =
      Creer<TTransactionBaseMemoire>(true, Ref<IBaseTrans>(static_cast<IBaseTrans*>(FServeur.FNetBase.get())),
                                     TDemarrageTransactionTables(), false);
  EXPECT_FALSE(FServeur.FNetBase->GetTransactionCourante());
  Ref<ITransactionBase> transaction = FServeur.Demarrer();
  EXPECT_EQ(FServeur.FNetBase->GetTransactionCourante().get(), transaction.get());
  EXPECT_EQ(FServeur.FBaseXi->BaseTrans().get(), static_cast<IBaseTrans*>(FServeur.FNetBase.get()));
  transaction->Commit();
}

TEST_F(NetBaseTransTest, NotificationJoueeSiLaCopieEstDestinataire) {
  DeclarerInterfaceInvocable<IServiceNotifieTransEssai>();
  Ref<TServiceNotifieTransEssai> service = Creer<TServiceNotifieTransEssai>(
      true, FClient.FInterlocuteur->GetGestionnaireInvocateursMultiples()->ListeProxies());
  for (const bool destinataire : {true, false}) {
    SCOPED_TRACE(destinataire);
    Ref<TCommandeNotification> notification = Creer<TCommandeNotification>(true, FClient.FNetBase->FNotifications.get());
    notification->FFlags = TCommandeNotification::cFlagInvoquerService;
    notification->FGuidService = IServiceNotifieTransEssai::IID;
    notification->FIndiceMethode = 3;
    notification->FDestinataires = {destinataire ? FClient.FInterlocuteur->GetId() : FServeur.FInterlocuteur->GetId()};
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
  void EcrireElements(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.WriteLongWord(FValeur);
  }
  void LireElements(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    FValeur = AFormateur.ReadLongWord();
  }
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

TEST(NetParametresBaseTest, ChangementDeParametreDevientCommande) {
  TCopieNetBaseTransEssai serveur(true);
  TCopieNetBaseTransEssai client(true);
  TParametresTransEssai parametresServeur;
  TParametresTransEssai parametresClient;
  {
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
    TBinaryFormatter cible(&TEncoding::UTF8(), &flux, false);
    Ref<IResultat> resultat = copie.FNetBase->Fichier()->Ecrire(&static_cast<IBinaryFormatter&>(cible), 0, 0, true,
                                                                 false, false, nullptr, false);
    ASSERT_FALSE(resultat && resultat->EstErreur());
  }
  const TBytes octets = flux.Bytes();
  for (const std::string nom : {"PARAMBASE", "NOTIFICATIONS"}) {
    SCOPED_TRACE(nom);
    TBytes marque{static_cast<uint8_t>(nom.size()), 0, 0, 0};
    marque.insert(marque.end(), nom.begin(), nom.end());
    auto i = std::search(octets.begin(), octets.end(), marque.begin(), marque.end());
    ASSERT_NE(i, octets.end());
    // After the name: the content's class name (a string), then the content's size.
    size_t position = static_cast<size_t>(i - octets.begin()) + marque.size();
    ASSERT_LE(position + 4, octets.size());
    const uint32_t longueurClasse = octets[position] | (octets[position + 1] << 8) | (octets[position + 2] << 16) |
                                    (static_cast<uint32_t>(octets[position + 3]) << 24);
    position += 4 + longueurClasse;
    ASSERT_LE(position + 4, octets.size());
    EXPECT_EQ(TBytes(octets.begin() + position, octets.begin() + position + 4), (TBytes{0, 0, 0, 0}));
  }
}

}  // namespace
}  // namespace orv
