/*
 * Exercises invokers that pass one call to a list of subscribers, for interfaces and for
 * method-pointer events, and the managers that keep them. Interface subscribers write their names
 * to a journal shared by the fixture, so comparing it checks who was reached and in what order. A
 * test subscribes objects with Ajouter, then calls through the broadcaster from GetDiffuseur as if
 * it were a single implementation. The last tests join the same invokers to proxies, in both
 * directions: a local broadcast going out through a proxy, and a call arriving on a proxy being
 * broadcast locally.
 */
#include "comm/services/InvocateursMultiples.h"

#include <gtest/gtest.h>

#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "tests/support/AttendreException.h"

namespace orv {

// Noter comes first and is expected under method index 3 by the proxy test below. Compter takes
// its number as var, so a value changed by one subscriber reaches the next.
ORV_INTERFACE_INVOCABLE(INotifMultipleEssai, IInterface, "{8E3B1F62-4C07-4A9D-B5E1-2F6D8C0A7B39}",
  (void, Noter, (const, String, ATexte)),
  (void, Compter, (var, int32_t, ANombre)));

namespace {

using TypeJournalMultiple = std::vector<String>;

// Writes its name to the journal; may fail, or run something from inside the call.
class TAbonneMultipleEssai : public TObjetInterfacable, public INotifMultipleEssai {
  ORV_CLASSE(TAbonneMultipleEssai, TObjetInterfacable, INotifMultipleEssai)
public:
  TAbonneMultipleEssai(String ANom, TypeJournalMultiple& AJournal)
      : TObjetInterfacable(true), FNom(std::move(ANom)), FJournal(AJournal) {}

  bool Echouer = false;
  std::function<void()> Pendant;

  void Noter(const String& ATexte) override {
    // Written before the possible failure, so a subscriber that throws still shows up in the
    // journal as called.
    FJournal.push_back(FNom + ATexte);
    if (Echouer) throw Exception(FNom);
    // Pendant is emptied before it runs, so it acts once, even if the hook leads back to this
    // subscriber. A failing subscriber throws earlier and does not reach it.
    if (auto pendant = std::exchange(Pendant, nullptr)) pendant();
  }
  void Compter(int32_t& ANombre) override { ++ANombre; }

private:
  String FNom;
  // Not owned: the journal is a member of the fixture and must outlive the subscribers that write
  // to it.
  TypeJournalMultiple& FJournal;
};

class InvocateursMultiples : public testing::Test {
protected:
  // Runs before each test, so the same interface is declared again and again in one process.
  void SetUp() override { DeclarerInterfaceInvocable<INotifMultipleEssai>(); }

  // With a null APile the invoker does not queue its calls with those of other invokers. A pile
  // passed here remains the caller's and must outlive the invoker.
  Ref<IInvocateurMultiple> Nouveau(TypeGestionExceptionInvocationMultiple APolitique,
                                   TPileInvocationsMultiples* APile = nullptr) {
    return Interroger<IInvocateurMultiple>(
        TInvocateurMultiple::CreerPour(InfoServiceInvocable<INotifMultipleEssai>(), APolitique, APile));
  }
  Ref<TAbonneMultipleEssai> Abonne(const String& ANom) { return Creer<TAbonneMultipleEssai>(ANom, journal); }
  static Ref<IInterface> I(const Ref<TAbonneMultipleEssai>& AAbonne) { return Ref<IInterface>(AAbonne->CommeIInterface()); }
  static Ref<INotifMultipleEssai> Diffuseur(const Ref<IInvocateurMultiple>& AInvocateur) {
    return Interroger<INotifMultipleEssai>(AInvocateur->GetDiffuseur());
  }

  TypeJournalMultiple journal;
};

TEST_F(InvocateursMultiples, TheExceptionPolicyDecidesWhoIsCalledAndWhatTheNotifierGets) {
  // The first subscriber's call is made before the others' are taken from the pile: its failure
  // is handled as theirs.
  struct Cas {
    TypeGestionExceptionInvocationMultiple Politique;
    // Zero-based position of the failing subscriber, whereas the names start at 1: position 1 is
    // the subscriber u"2".
    size_t Echoue;
    TypeJournalMultiple Appels;
    // True when the notifier must receive the exception, which is the case under geiAbandonner.
    // Under geiPoursuivre the failure is dropped and the remaining subscribers are still called.
    bool Leve;
  };
  for (const Cas& cas : {Cas{geiAbandonner, 1, {u"1", u"2"}, true}, Cas{geiPoursuivre, 1, {u"1", u"2", u"3"}, false},
                         Cas{geiAbandonner, 0, {u"1"}, true}, Cas{geiPoursuivre, 0, {u"1", u"2", u"3"}, false}}) {
    journal.clear();
    Ref<IInvocateurMultiple> invocateur = Nouveau(cas.Politique);
    const std::vector<Ref<TAbonneMultipleEssai>> abonnes{Abonne(u"1"), Abonne(u"2"), Abonne(u"3")};
    abonnes[cas.Echoue]->Echouer = true;
    for (const auto& abonne : abonnes) invocateur->Ajouter(I(abonne), false);
    // Builds the name of the failing subscriber, which is also its exception message: Echoue = 1
    // gives u'1' + 1, so u"2".
    const String echec(1, static_cast<char16_t>(u'1' + cas.Echoue));
    if (cas.Leve)
      test::AttendreException<Exception>([&] { Diffuseur(invocateur)->Noter(String()); }, StringView(echec));
    else
      Diffuseur(invocateur)->Noter(String());
    EXPECT_EQ(journal, cas.Appels) << static_cast<int>(cas.Politique) << " " << cas.Echoue;
  }
}

TEST_F(InvocateursMultiples, SubscribersAreKeptOnceInTheirOrder) {
  Ref<IInvocateurMultiple> invocateur = Nouveau(geiAbandonner);
  auto a = Abonne(u"a"), b = Abonne(u"b"), c = Abonne(u"c");
  EXPECT_TRUE(invocateur->Ajouter(I(a), false));
  EXPECT_TRUE(invocateur->Ajouter(I(b), false));
  // Already subscribed: refused, and asking for the head does not move it. The order remains a, b
  // until c goes in front, giving c, a, b.
  EXPECT_FALSE(invocateur->Ajouter(I(a), true));
  EXPECT_TRUE(invocateur->Ajouter(I(c), true));
  EXPECT_EQ(invocateur->NombreAbonnes(), 3);

  // Arguments passed by reference go through every subscriber.
  int32_t nombre = 10;
  Diffuseur(invocateur)->Compter(nombre);
  // Three subscribers each add 1 to the same variable: 10 becomes 13.
  EXPECT_EQ(nombre, 13);

  // Subscribed during the broadcast: reached by the next one only.
  a->Pendant = [&] { invocateur->Ajouter(I(Abonne(u"d")), false); };
  Diffuseur(invocateur)->Noter(u"!");
  EXPECT_EQ(journal, (TypeJournalMultiple{u"c!", u"a!", u"b!"}));

  EXPECT_TRUE(invocateur->Retirer(I(a)));
  EXPECT_FALSE(invocateur->Retirer(I(a)));
  invocateur->Vider();
  EXPECT_EQ(invocateur->NombreAbonnes(), 0);
}

// Suspensions are counted: after two Suspendre, one Reprendre is not enough. Calls made meanwhile
// are lost and not replayed later, so of the three the journal holds just u"a3".
TEST_F(InvocateursMultiples, ASuspendedInvokerIgnoresCallsUntilEveryResume) {
  Ref<IInvocateurMultiple> invocateur = Nouveau(geiAbandonner);
  invocateur->Ajouter(I(Abonne(u"a")), false);
  invocateur->Suspendre();
  invocateur->Suspendre();
  Diffuseur(invocateur)->Noter(u"1");
  invocateur->Reprendre();
  Diffuseur(invocateur)->Noter(u"2");
  invocateur->Reprendre();
  Diffuseur(invocateur)->Noter(u"3");
  EXPECT_EQ(journal, TypeJournalMultiple{u"a3"});
}

TEST_F(InvocateursMultiples, ABroadcastFromInsideASubscriberRunsAfterTheWaitingCallsOfASharedPile) {
  struct Cas {
    bool PilePartagee;
    TypeJournalMultiple Appels;
  };
  // With a shared pile, the broadcast on y started inside x1 queues behind x2 and x3, which are
  // already waiting. With separate piles it runs at once, nested in the call to x1, and x2 and x3
  // come afterwards.
  for (const Cas& cas : {Cas{true, {u"x1", u"x2", u"x3", u"y1", u"y2"}},
                         Cas{false, {u"x1", u"y1", u"y2", u"x2", u"x3"}}}) {
    journal.clear();
    // Declared before x and y, so it is destroyed after the invokers that were given its address.
    TPileInvocationsMultiples pile;
    TPileInvocationsMultiples* partagee = cas.PilePartagee ? &pile : nullptr;
    Ref<IInvocateurMultiple> x = Nouveau(geiAbandonner, partagee);
    Ref<IInvocateurMultiple> y = Nouveau(geiAbandonner, partagee);
    auto x1 = Abonne(u"x1");
    x1->Pendant = [&] { Diffuseur(y)->Noter(String()); };
    for (const auto& abonne : {x1, Abonne(u"x2"), Abonne(u"x3")}) x->Ajouter(I(abonne), false);
    for (const auto& abonne : {Abonne(u"y1"), Abonne(u"y2")}) y->Ajouter(I(abonne), false);
    Diffuseur(x)->Noter(String());
    EXPECT_EQ(journal, cas.Appels) << cas.PilePartagee;
  }
}

// The two operations give different results when swapped, so the total reveals the call order.
// From 1 with u"abc", doubling first gives 1 * 2 + 3 = 5, while adding first would give (1 + 3) *
// 2 = 8.
struct TCompteurMultipleEssai {
  void Ajouter(const String& ATexte, int32_t& ATotal) { ATotal += static_cast<int32_t>(ATexte.size()); }
  void Doubler(const String&, int32_t& ATotal) { ATotal *= 2; }
};

TEST_F(InvocateursMultiples, AnEventGetsTheCallersArgumentsUnchanged) {
  TCompteurMultipleEssai compteur;
  TObjInvocateurMultiplePtrMethode<const String&, int32_t&> evenement(geiPoursuivre);
  EXPECT_TRUE(evenement.Ajouter(PtrMethodeDe<&TCompteurMultipleEssai::Ajouter>(&compteur), false));
  // The same method on the same object counts as a duplicate, whichever end is asked for. Doubler
  // on that object is a different subscriber and is accepted.
  EXPECT_FALSE(evenement.Ajouter(PtrMethodeDe<&TCompteurMultipleEssai::Ajouter>(&compteur), true));
  EXPECT_TRUE(evenement.Ajouter(PtrMethodeDe<&TCompteurMultipleEssai::Doubler>(&compteur), true));
  int32_t total = 1;
  evenement.GetDiffuseur()(u"abc", total);
  EXPECT_EQ(total, 5);  // doubled first, then the length added
  evenement.Suspendre();
  evenement.GetDiffuseur()(u"abc", total);
  EXPECT_EQ(total, 5);
}

// Lookup by GUID and lookup by type must reach the same invoker, otherwise subscribers added one
// way would miss broadcasts made the other way.
TEST_F(InvocateursMultiples, TheManagerKeepsOneInvokerPerInterface) {
  auto gestionnaire = CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner);
  Ref<IInvocateurMultiple> parGuid = gestionnaire->GetInvocateur(INotifMultipleEssai::IID);
  EXPECT_EQ(gestionnaire->GetInvocateur(INotifMultipleEssai::IID), parGuid);
  EXPECT_EQ(gestionnaire->GetInvocateur<INotifMultipleEssai>(), parGuid);
  // String is not an invocable interface, so there is no invoker for it. Asking twice checks that
  // a first failed lookup does not change the answer of the next.
  EXPECT_FALSE(gestionnaire->GetInvocateur(TypeInfo<String>()));
  EXPECT_FALSE(gestionnaire->GetInvocateur(TypeInfo<String>()));
}

// Event types get one invoker each, kept by the manager and built with its error mode.
TEST_F(InvocateursMultiples, TheManagerKeepsOneInvokerPerEventType) {
  using TEvenementTexte = TypePtrMethode<const String&, int32_t&>;
  using TEvenementEntier = TypePtrMethode<int32_t>;
  auto gestionnaire = CreerPossede<TGestionnaireInvocateursMultiples>(false, geiPoursuivre);
  auto& texte = gestionnaire->GetInvocateurEvenement<TEvenementTexte>();
  EXPECT_EQ(&gestionnaire->GetInvocateurEvenement<TEvenementTexte>(), &texte);
  // The two invokers have unrelated types, so their addresses can be compared only as void
  // pointers.
  EXPECT_NE(static_cast<void*>(&gestionnaire->GetInvocateurEvenement<TEvenementEntier>()), static_cast<void*>(&texte));
  EXPECT_EQ(texte.GestionException(), geiPoursuivre);
  TCompteurMultipleEssai compteur;
  texte.Ajouter(PtrMethodeDe<&TCompteurMultipleEssai::Ajouter>(&compteur), false);
  int32_t total = 0;
  // Fetches the invoker again instead of using texte: the subscription made above must be found
  // there, and u"abcd" then adds 4 to 0.
  gestionnaire->GetInvocateurEvenement<TEvenementTexte>().Diffuser(u"abcd", total);
  EXPECT_EQ(total, 4);
}

// ---- Across processes

// The invoker of calling-side proxies: records what they send.
class TInvocateurMultipleEnvois : public TObjetInterfacable, public IInvocateurService {
  ORV_CLASSE(TInvocateurMultipleEnvois, TObjetInterfacable, IInvocateurService)
public:
  TInvocateurMultipleEnvois() : TObjetInterfacable(true) {}
  std::vector<int32_t> Indices;
  uint32_t GetTypeDeClient() override { return kTypeClientTous; }
  bool EstSansReponse() override { return true; }
  Ref<IContexteSerialisation> GetContexteSerialisation() override { return nullptr; }
  // Sends nothing: it notes the method index and clears the response, as fits an invoker that
  // declares itself without response.
  void Invoquer(TBytes& AReponse, const Guid& AGuidService, int32_t AIndiceMethode, TBytes&, uint32_t,
                bool) override {
    EXPECT_EQ(AGuidService, INotifMultipleEssai::IID);
    Indices.push_back(AIndiceMethode);
    AReponse.clear();
  }
};

class InvocateursMultiplesCS : public InvocateursMultiples {
protected:
  Ref<IProxyServiceInvocable> Proxy() {
    return Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<INotifMultipleEssai>(), kTypeClientTous,
                                                  true);
  }
  std::unique_ptr<TGestionnaireInvocateursMultiplesCS> gestionnaire =
      CreerPossede<TGestionnaireInvocateursMultiplesCS>(false);
  Ref<TInvocateurMultipleEnvois> envois = Creer<TInvocateurMultipleEnvois>();
};

TEST_F(InvocateursMultiplesCS, ALocalBroadcastDrivesTheDeclaredNotificationProxies) {
  Ref<IProxyServiceInvocable> proxy = Proxy();
  // The temporary does its work within this statement: it hands the lambda a declarer, and the
  // proxy given to that declarer gets envois as its invoker.
  TDeclProxyNotification(*gestionnaire, Ref<IInvocateurService>(envois.get()),
                         [&](const TypeDeclarationProxy& ADeclarer) { ADeclarer(proxy); });
  EXPECT_EQ(proxy->GetInvocateur().get(), static_cast<IInvocateurService*>(envois.get()));
  Ref<IInvocateurMultiple> invocateur = gestionnaire->GetInvocateurPourProxy(proxy);
  invocateur->Ajouter(I(Abonne(u"local")), false);
  Diffuseur(invocateur)->Noter(u"!");
  EXPECT_EQ(journal, TypeJournalMultiple{u"local!"});
  // The single broadcast reached the local subscriber and also left through the proxy, as method
  // index 3, that of Noter.
  EXPECT_EQ(envois->Indices, std::vector<int32_t>{3});

  // Detaches the proxy but keeps the local subscriber: the next broadcast adds no index to envois,
  // and the one subscriber left is u"local".
  gestionnaire->ViderListeProxies();
  Diffuseur(invocateur)->Noter(u"!");
  EXPECT_EQ(envois->Indices.size(), 1u);
  EXPECT_EQ(invocateur->NombreAbonnes(), 1);
}

TEST_F(InvocateursMultiplesCS, CallsReceivedThroughAProxyBroadcastLocally) {
  auto serveur = CreerPossede<TGestionnaireInvocateursMultiplesCS>(false);
  Ref<IProxyServiceInvocable> proxy = Proxy();
  serveur->ListeProxies().AjouterProxy(proxy);
  // In this mode the proxy's implementation becomes the local broadcaster, so calling Noter on
  // GetImplementation() below plays the part of a call received from the other side.
  gestionnaire->AbonnerProxies(*serveur, apiProxyDelencheInvocateur);
  gestionnaire->GetInvocateurPourProxy(proxy)->Ajouter(I(Abonne(u"a")), false);
  Interroger<INotifMultipleEssai>(proxy->GetImplementation())->Noter(u"1");
  EXPECT_EQ(journal, TypeJournalMultiple{u"a1"});

  // Undoes the link alone: the proxy loses its implementation but remains in the list of serveur,
  // which still counts one.
  gestionnaire->DesabonnerProxies(*serveur);
  EXPECT_FALSE(proxy->GetImplementation());
  EXPECT_EQ(serveur->TableauProxies(kTypeClientTous).size(), 1u);
}

}  // namespace
}  // namespace orv
