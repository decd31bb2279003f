// The base of tables over the test schema: creation steps, tables by index and by class,
// services, the publisher of table events, initial articles, clean-up of unreferenced articles and
// base transactions.
#include "database/base/BaseXi.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "comm/services/ListeProxiesServicesInvocables.h"
#include "database/tests/BaseTransEssai.h"
#include "database/tests/XiEssais.h"
#include "database/tests/essai/BaseXiEssai.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using test::TBaseXiEssai;
using test::TJournalBaseXiEssai;
using test::TXiPersonnesEssai;
using test::TXiVillesEssai;
using test::TypePersonneEssai;
using test::TypeVilleEssai;

// Declaration order is construction order here: the base receives the address of the journal, and
// the transactional base registers itself with the base. Destruction runs backwards, so FBaseTrans
// can still unregister from a living base.
class BaseXiTest : public testing::Test {
protected:
  test::TRestaurationOptionsXi FOptions;
  TJournalBaseXiEssai FJournal;
  std::unique_ptr<TBaseXiEssai> FBase = CreerPossede<TBaseXiEssai>(&FJournal);
  std::unique_ptr<test::TBaseTransEssai> FBaseTrans = CreerPossede<test::TBaseTransEssai>(FBase.get());
};

TEST_F(BaseXiTest, EtapesDeCreationPuisReferences) {
  // The references of the tables come after every creation step, and in the order of the tables.
  // The journal is compared whole, so an added, lost or moved step fails.
  EXPECT_EQ(FJournal,
            (TJournalBaseXiEssai{u"AvantCreationTables", u"CreerTables", u"CreerAssociations", u"CreerRequetes",
                                 u"CreerRequetesVisu", u"références VILLES", u"références PERSONNES"}));
  for (TXiClientServeur_* table :
       {static_cast<TXiClientServeur_*>(FBase->FVilles), static_cast<TXiClientServeur_*>(FBase->FPersonnes)}) {
    // Addresses are compared, not contents: the tables must point to the base's own objects, so
    // that a later change in the base reaches them.
    EXPECT_EQ(table->GetAssocGenres(), &FBase->AssocGenres());
    EXPECT_EQ(table->GetExtensions(), &FBase->Extensions());
    EXPECT_EQ(table->GetFournisseurChiffreurs().get(), FBase->GetFournisseurChiffreurs().get());
  }
  EXPECT_EQ(FBase->FRequetes->GetFournisseurChiffreurs().get(), FBase->GetFournisseurChiffreurs().get());
  EXPECT_EQ(FBase->FPersonnes->GetReferencementsDeclares().size(), 2u);
  EXPECT_EQ(FBase->ObjetsTransactionnels().Count(), 1);
}

TEST_F(BaseXiTest, TablesParIndiceEtParClasse) {
  EXPECT_EQ(FBase->NombreTables(), 2);
  EXPECT_EQ(FBase->GetTableParIndice(1), FBase->FPersonnes);
  EXPECT_EQ(FBase->GetTable<TXiVillesEssai>(), FBase->FVilles);
  // A class without a table gives null, whereas a bad index, below, throws.
  EXPECT_EQ(FBase->GetTable(test::TXiEssai::StaticClassType()), nullptr);
  // With two tables the valid indexes are 0 and 1, so the count itself is the first index refused.
  test::AttendreException<EListError>([&] { FBase->GetTableParIndice(FBase->NombreTables()); },
                                      u"Index de liste hors limites (2)");
  test::AttendreException<EListError>([&] { FBase->GetTableParIndice(-1); }, u"Index de liste hors limites (-1)");
  // A second table of a class replaces the first in the lookup only.
  TXiVillesEssai* autres = FBase->AjouterTable(CreerPossede<TXiVillesEssai>());
  EXPECT_EQ(FBase->NombreTables(), 3);
  EXPECT_EQ(FBase->GetTable<TXiVillesEssai>(), autres);
  EXPECT_EQ(FBase->GetTableParIndice(0), FBase->FVilles);
}

TEST_F(BaseXiTest, ServiceSansFournisseur) {
  const Guid guid = Guid::Litteral("{6D2C1B0A-9E8F-4A7B-8C6D-5E4F3A2B1C0D}");
  test::AttendreException<EProxyNonRecense_GraveNePasIgnorer>(
      [&] { FBase->GetServiceDeGuid(guid); }, u"Service non recensé {6D2C1B0A-9E8F-4A7B-8C6D-5E4F3A2B1C0D}");
  Ref<IInterface> service;
  // The same unknown service that throws above is reported here by the result alone, and the
  // reference stays empty.
  EXPECT_FALSE(FBase->TryGetServiceDeGuid(guid, service));
  EXPECT_FALSE(service);
}

// --- Publisher of table events ---

class TAbonneBaseXiEssai {
public:
  TAbonneBaseXiEssai(const char16_t* ANom, std::vector<String>& AJournal, bool ALever = false)
      : FNom(ANom), FJournal(AJournal), FLever(ALever) {}
  void SurOperation(const TypeOperationXi& AOperation) {
    // An entry is the name, the operation and how many numbers came with it: "ville 6 2" is
    // operation 6 on two articles.
    FJournal.push_back(FNom + u" " + IntToStr(AOperation.FOperation) + u" " +
                       IntToStr(static_cast<int32_t>(AOperation.FNumeros.size())));
    // Thrown after the entry is written, so the journal proves that the subscriber was called
    // before it failed.
    if (FLever) throw std::runtime_error("abonné");
  }
  // Two calls on one object must give callbacks that compare equal: the refusal of a double
  // subscription and Desabonner both depend on it.
  TypeCallbackNotificationXi Callback() { return PtrMethodeDe<&TAbonneBaseXiEssai::SurOperation>(this); }

private:
  String FNom;
  std::vector<String>& FJournal;
  bool FLever;
};

TEST_F(BaseXiTest, AbonnesDeTableEtDeToutesLesTables) {
  TPublisherBaseXi& publisher = FBase->Publisher();
  std::vector<String> journal;
  TAbonneBaseXiEssai tous(u"tous", journal), ville(u"ville", journal), leve(u"lève", journal, true),
      personne(u"personne", journal);
  EXPECT_TRUE(publisher.Abonner(tous.Callback()));
  // The subscriber that throws comes first in its table's list, so the ones after it show whether
  // its exception stops the notification.
  EXPECT_TRUE(publisher.Abonner(leve.Callback(), FBase->FVilles));
  EXPECT_TRUE(publisher.Abonner(ville.Callback(), FBase->FVilles));
  EXPECT_FALSE(publisher.Abonner(ville.Callback(), FBase->FVilles));
  EXPECT_TRUE(publisher.Abonner(personne.Callback(), FBase->FPersonnes));
  publisher.NotifierOperationXi(FBase->FVilles, cNotifApresSuppression, {4, 5}, {});
  // The table's own subscribers are served first, in order of subscription, then those of all
  // tables, although "tous" subscribed before them. The exception of "lève" neither leaves the
  // publisher nor deprives the others.
  EXPECT_EQ(journal, (std::vector<String>{u"lève 6 2", u"ville 6 2", u"tous 6 2"}));

  // The only callback of a table goes with its list.
  EXPECT_TRUE(publisher.Desabonner(personne.Callback(), FBase->FPersonnes));
  EXPECT_FALSE(publisher.Desabonner(personne.Callback(), FBase->FPersonnes));
  EXPECT_EQ(publisher.Abonnes(FBase->FPersonnes), nullptr);
  // "tous" is subscribed to all tables, not to VILLES itself, so it cannot be removed through that
  // table.
  EXPECT_FALSE(publisher.Desabonner(tous.Callback(), FBase->FVilles));
  journal.clear();
  publisher.NotifierOperationXi(FBase->FPersonnes, cNotifAvantCreation, {0}, {nullptr});
  // FPersonnes no longer has a list of its own, yet the subscriber to all tables is still served.
  EXPECT_EQ(journal, (std::vector<String>{u"tous 1 1"}));
}

TEST_F(BaseXiTest, InhibitionImbriqueeEtEvenementsRetenus) {
  TPublisherBaseXi& publisher = FBase->Publisher();
  std::vector<String> journal;
  TAbonneBaseXiEssai tous(u"tous", journal);
  publisher.Abonner(tous.Callback());
  int32_t xics = 0;
  const std::vector<StringView> chemin{cRacineXics};
  // Subscribed to the root path alone, this callback is also reached by a notification for a path
  // below it, such as the one for VILLES in notifier.
  publisher.Abonner(CheminEvenement(chemin), [&](TPublisher&, CheminEvenement, void*) { ++xics; });
  // Sends one event of each kind, a table operation and a path notification, because the
  // inhibition must stop both.
  const auto notifier = [&] {
    publisher.NotifierOperationXi(FBase->FVilles, cNotifApresCreation, {1}, {});
    publisher.Notifier({cRacineXics, u"VILLES"});
  };

  publisher.InhiberEvenementsBase();
  publisher.InhiberEvenementsBase();
  // Two inhibitions less one leave the counter at 1, so events are still stopped; only the return
  // to 0 lets them through.
  publisher.DesinhiberEvenementsBase();
  notifier();
  EXPECT_EQ(publisher.CompteurInhibition(), 1);
  EXPECT_EQ(xics, 0);
  EXPECT_TRUE(journal.empty());
  publisher.DesinhiberEvenementsBase();
  notifier();
  // Two rounds were sent but only the second counts: events stopped by the inhibition are dropped,
  // not replayed when it ends.
  EXPECT_EQ(xics, 1);
  EXPECT_EQ(journal.size(), 1u);

  // Events held back by the transactional base: nothing is published.
  FBaseTrans->FRetenir = true;
  EXPECT_TRUE(FBase->EstRetenue());
  publisher.NotifierOperationXi(FBase->FVilles, cNotifApresCreation, {1}, {});
  // Still the single entry from before: the operation was not published.
  EXPECT_EQ(journal.size(), 1u);
  FBaseTrans->FRetenir = false;
  // FRetenir is already false, so this checks another case: with no transactional base registered,
  // nothing is held back.
  TSetupBaseXi::SetBaseTrans(FBase.get(), nullptr);
  EXPECT_FALSE(FBase->EstRetenue());
}

// --- Initial articles ---

class TGestionnaireArticlesEssai : public TGestionnaireArticlesInitiaux {
  ORV_CLASSE(TGestionnaireArticlesEssai, TGestionnaireArticlesInitiaux)
public:
  // Without AVilles the handler only writes to the journal. With it, each call of
  // GarantirArticlesInitiaux adds a town, which makes the table grow during the processing.
  TGestionnaireArticlesEssai(const char16_t* ANom, std::vector<String>& AJournal, TXiVillesEssai* AVilles = nullptr,
                             bool ALever = false)
      : FNom(ANom), FJournal(AJournal), FVilles(AVilles), FLever(ALever) {}
  void DebuterArticlesInitiaux(bool AComplet) override {
    FJournal.push_back(FNom + u" débuter " + (AComplet ? u"vrai" : u"faux"));
    // As the entry is written first, the journal shows that the handler was started and which
    // calls it did not get afterwards.
    if (FLever) throw std::runtime_error("gestionnaire");
  }
  void GarantirArticlesInitiaux(bool AComplet) override {
    FJournal.push_back(FNom + u" garantir " + (AComplet ? u"vrai" : u"faux"));
    // A reserved article that must exist.
    if (FVilles != nullptr) FVilles->Ajouter({0, u"Réservée"});
  }
  void CreerArticlesInitiaux(int32_t ANombreAvant) override {
    FJournal.push_back(FNom + u" créer " + IntToStr(ANombreAvant));
  }

private:
  String FNom;
  std::vector<String>& FJournal;
  TXiVillesEssai* FVilles;
  bool FLever;
};

class TContexteArticlesEssai : public TObjetInterfacable, public IContexteArticlesInitiaux {
  ORV_CLASSE(TContexteArticlesEssai, TObjetInterfacable, IContexteArticlesInitiaux)
public:
  TContexteArticlesEssai() : TObjetInterfacable(true) {}
};

TEST_F(BaseXiTest, GestionnaireQuiLeveIgnoreEtSuivantServi) {
  std::vector<String> journal;
  FBase->AjouterGestionnaireArticlesInitiaux(TXiVillesEssai::StaticClassType(),
                                             Creer<TGestionnaireArticlesEssai>(u"villes", journal, nullptr, true));
  FBase->AjouterGestionnaireArticlesInitiaux(TXiPersonnesEssai::StaticClassType(),
                                             Creer<TGestionnaireArticlesEssai>(u"personnes", journal));
  // A null class serves all the handlers. The one for the towns throws in its first step and is
  // not asked for the second; the one for the persons still gets both. Neither table grew in this
  // complete reading, and CreerArticlesInitiaux is not called.
  FBase->TraiterArticlesInitiaux(nullptr, true);
  EXPECT_EQ(journal,
            (std::vector<String>{u"villes débuter vrai", u"personnes débuter vrai", u"personnes garantir vrai"}));
}

TEST_F(BaseXiTest, LectureIncompleteEtTablesAgrandies) {
  FBase->FVilles->Ajouter({0, u"Lyon"});
  FBase->FVilles->Ajouter({0, u"Nice"});
  std::vector<String> journal;
  FBase->AjouterGestionnaireArticlesInitiaux(TXiVillesEssai::StaticClassType(),
                                             Creer<TGestionnaireArticlesEssai>(u"villes", journal, FBase->FVilles));
  FBase->EnregistrerObjet(TGestionArticlesInitiauxEtCommandes::StaticClassType(),
                          new TGestionArticlesInitiauxEtCommandes(FBase.get()), true);
  // Given a class, the processing serves the handler registered for it. The table holds two towns
  // at the start, and GarantirArticlesInitiaux brings it to three.
  FBase->TraiterArticlesInitiaux(TXiVillesEssai::StaticClassType(), false);
  // The last step receives 2, the number of towns before the handler added its own, not the 3
  // present when it is called.
  EXPECT_EQ(journal, (std::vector<String>{u"villes débuter faux", u"villes garantir faux", u"villes créer 2"}));
  EXPECT_EQ(FBase->FVilles->NombreArticles(), 3);
  auto* commandes = static_cast<TGestionArticlesInitiauxEtCommandes*>(
      FBase->ObjetsParClasse().Get_(TGestionArticlesInitiauxEtCommandes::StaticClassType()));
  // The towns have just been processed, and creation by command is now refused for them; the
  // persons, not processed, keep it.
  EXPECT_FALSE(commandes->CreationCommandeAutorisee(TXiVillesEssai::StaticClassType()));
  EXPECT_TRUE(commandes->CreationCommandeAutorisee(TXiPersonnesEssai::StaticClassType()));
  FBase->DeEnregistrerObjet(TGestionArticlesInitiauxEtCommandes::StaticClassType(), true);
}

TEST_F(BaseXiTest, ContexteDesGestionnaires) {
  std::vector<String> journal;
  Ref<TGestionnaireArticlesEssai> avant = Creer<TGestionnaireArticlesEssai>(u"a", journal);
  FBase->AjouterGestionnaireArticlesInitiaux(TXiVillesEssai::StaticClassType(), avant);
  Ref<IContexteArticlesInitiaux> contexte = Creer<TContexteArticlesEssai>();
  TSetupBaseXi::SetContexteArticlesInitiaux(FBase.get(), contexte);
  // The handler was registered before the context was set, so setting it must also reach the
  // handlers already there.
  EXPECT_EQ(avant->Contexte().get(), contexte.get());
  Ref<TGestionnaireArticlesEssai> apres = Creer<TGestionnaireArticlesEssai>(u"b", journal);
  // Registered under the same class, this handler takes the place of the first and receives the
  // current context at that moment.
  FBase->AjouterGestionnaireArticlesInitiaux(TXiVillesEssai::StaticClassType(), apres);
  EXPECT_EQ(apres->Contexte().get(), contexte.get());
  TSetupBaseXi::SetContexteArticlesInitiaux(FBase.get(), nullptr);
  EXPECT_FALSE(apres->Contexte());
  // Clearing the context reaches registered handlers only, so the replaced one keeps its reference
  // to the old context.
  EXPECT_EQ(avant->Contexte().get(), contexte.get()) << "replaced, no longer registered";
}

// --- Upkeep ---

// Applies the deletions of the towns, except that of one town.
class TDelegueVillesEssai : public TObjetInterfacable, public IPersistanceXi {
  ORV_CLASSE(TDelegueVillesEssai, TObjetInterfacable, IPersistanceXi)
public:
  TDelegueVillesEssai(TXiVillesEssai* AVilles, uint32_t ARefusee)
      : TObjetInterfacable(false), FVilles(AVilles), FRefusee(ARefusee) {}
  String GetNom() override { return String(test::cUniteVillesEssai); }
  uint32_t Creer(void*) override { return 0; }
  void Modifier(uint32_t, const void*) override {}
  // The whole list is checked before anything is deleted: one that contains FRefusee throws and
  // deletes none of its articles.
  void Supprimer(const std::vector<uint32_t>& ANumeros) override {
    for (uint32_t n : ANumeros) {
      if (n == FRefusee) throw Exception(u"refusée");
    }
    FVilles->SupprimerArticles(ANumeros);
  }

private:
  TXiVillesEssai* FVilles;
  uint32_t FRefusee;
};

TEST_F(BaseXiTest, SuppressionDesVillesNonReferencees) {
  const uint32_t lyon = FBase->FVilles->Ajouter({0, u"Lyon"});
  const uint32_t nice = FBase->FVilles->Ajouter({0, u"Nice"});
  const uint32_t pau = FBase->FVilles->Ajouter({0, u"Pau"});
  const uint32_t dax = FBase->FVilles->Ajouter({0, u"Dax"});
  // An inactive person still references her town.
  FBase->FPersonnes->Ajouter({0, u"Martin", u"Léa", false, lyon, 0, {}});
  auto delegue = CreerPossede<TDelegueVillesEssai>(FBase->FVilles, nice);
  // The delegate belongs to the local unique_ptr, which dies before the base does. It must
  // therefore be detached below, before the test ends.
  FBase->FVilles->SetDelegueModifications(Ref<IPersistanceXi>(delegue.get()));
  // Lyon stays because a person refers to it, Nice because the delegate refuses. The refusal must
  // not cost the others their turn: the delegate deletes nothing from a list that holds Nice, so
  // Pau and Dax have to reach it in a call without that number.
  FBase->SupprimerArticlesNonReferences();
  FBase->FVilles->SetDelegueModifications(nullptr);
  EXPECT_TRUE(FBase->FVilles->ArticleExiste(lyon));
  EXPECT_TRUE(FBase->FVilles->ArticleExiste(nice));
  EXPECT_FALSE(FBase->FVilles->ArticleExiste(pau));
  EXPECT_FALSE(FBase->FVilles->ArticleExiste(dax));
  EXPECT_EQ(FBase->FPersonnes->NombreArticles(), 1);
}

TEST_F(BaseXiTest, TransactionDeBaseAnnuleeEtValidee) {
  const uint32_t lyon = FBase->FVilles->Ajouter({0, u"Lyon"});
  FBase->FPersonnes->Ajouter({0, u"Martin", u"Léa", true, lyon, 0, {}});
  // The rollback comes first because it must restore the starting state, one town, one person and
  // a counter at 0, from which the commit then starts. In the other order the expected counts
  // would be wrong.
  for (const bool valider : {false, true}) {
    SCOPED_TRACE(valider ? "commit" : "rollback");
    Ref<ITransactionBase> transaction;
    FBase->DemarrerTransactionBase(transaction, false);
    const uint32_t nice = FBase->FVilles->Ajouter({0, u"Nice"});
    FBase->FPersonnes->Ajouter({0, u"Durand", u"Paul", true, nice, 0, {}});
    TypeVilleEssai ville = FBase->FVilles->Lire(lyon);
    ville.Nom = u"Lugdunum";
    FBase->FVilles->ModifierArticleCS(lyon, &ville);
    // The counter is not a table, yet it must follow the transaction: 5 is undone back to 0, and 7
    // survives the commit.
    FBase->FRequetes->FCompteur->Fixer(valider ? 7 : 5);
    if (valider) {
      transaction->Commit();
    } else {
      transaction->Rollback();
    }
    // Both endings must clear the current transaction, or the next turn would start inside a
    // finished one.
    EXPECT_FALSE(FBaseTrans->FCourante);
    EXPECT_EQ(FBase->FVilles->NombreArticles(), valider ? 2 : 1);
    EXPECT_EQ(FBase->FPersonnes->NombreArticles(), valider ? 2 : 1);
    EXPECT_EQ(FBase->FVilles->Lire(lyon).Nom, valider ? u"Lugdunum" : u"Lyon");
    EXPECT_EQ(FBase->FRequetes->FCompteur->Valeur(), valider ? 7 : 0);
    // One person in both cases: Durand lives in Nice, so even after the commit only Martin belongs
    // to this town. The query must still find him once his town has been renamed or restored.
    EXPECT_EQ(FBase->FRequetes->PersonnesActivesDeVille(lyon).size(), 1u);
  }
  FBase->Vider();
  EXPECT_EQ(FBase->FVilles->NombreArticles(), 0);
  EXPECT_EQ(FBase->FPersonnes->NombreArticles(), 0);
  // Emptying the base also resets the counter, which the commit had left at 7.
  EXPECT_EQ(FBase->FRequetes->FCompteur->Valeur(), 0);
}

// Does not use the fixture, which would register a transactional base; the base is named because
// the message quotes its name.
TEST(BaseXiSansTransactionTest, DemarrerUneTransactionExigeUneBaseTransactionnelle) {
  test::TRestaurationOptionsXi options;
  auto base = CreerPossede<TBaseXiEssai>();
  TSetupBaseXi::SetNom(base.get(), u"ESSAI");
  Ref<ITransactionBase> transaction;
  test::AttendreException<EInvalidOperation>([&] { base->DemarrerTransactionBase(transaction, false); },
                                             u"Erreur interne : la base ESSAI n'est pas transactionnelle.");
  EXPECT_FALSE(base->EstRetenue());
}

}  // namespace
}  // namespace orv
