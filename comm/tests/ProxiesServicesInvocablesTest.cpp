/*
 * Drives service calls from a client list through a generic proxy to a serving list, joined in
 * memory by a loopback invoker. A call on the interface becomes a request of bytes, is routed by
 * GUID and method position, runs on the local service, and its outputs come back the same way.
 * Some tests call the serving list directly, to choose the options, annex data and journal that
 * surround a call. The last group writes proxies out and reads them back: one whose description
 * agrees with the local declaration can be called, one that differs is left out, and one for an
 * undeclared service is carried as data.
 */
#include <gtest/gtest.h>

#include <functional>

#include "comm/services/Chaines_Services.h"
#include "comm/services/DonneesAnnexesComposees.h"
#include "comm/tests/ServicesEssai.h"
#include "foundation/logging/TraceSimple.h"
#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/FormateurTexte.h"
#include "tests/support/DossierTemporaire.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using namespace essais;

// A calling side and a serving side joined by the loopback invoker.
class Proxies : public testing::Test {
protected:
  void SetUp() override {
    DeclarerServicesEssai();
    // Building the service registers it in serveur, so there is no AjouterProxy call on this side.
    service = Creer<TServiceExemple>(true, serveur, &journal);
    invocateur = Creer<TInvocateurBoucle>(true, serveur);
    proxy = Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceExemple>(), kTypeClientTous,
                                                   false);
    // The invoker leads back to serveur, so a call made through the client list ends in service.
    proxy->SetInvocateur(invocateur);
    client.AjouterProxy(proxy);
  }
  // Fetches the service by GUID, as a caller would, then asks for the typed interface.
  Ref<IServiceExemple> Distant() { return Interroger<IServiceExemple>(client.GetServiceDeGuid(IServiceExemple::IID)); }
  // Skips the proxy and its invoker, so a test can send a position, options or request bytes that
  // a proper proxy would not produce. No annex data go with the call.
  TBytes Servir(int32_t AIndice, uint32_t AAutorisations, const TBytes& ARequete = {}) {
    return serveur.InvoquerService(IServiceExemple::IID, AIndice, ARequete, {}, nullptr, nullptr, AAutorisations);
  }

  // Declared first so that it is destroyed last: the service writes to it when it dies, which can
  // be as late as the destruction of serveur.
  TypeJournalEssai journal;
  TListeProxiesServicesInvocables serveur;
  TListeProxiesServicesInvocables client;
  Ref<TServiceExemple> service;
  Ref<TInvocateurBoucle> invocateur;
  Ref<TProxyGeneriqueServiceInvocable> proxy;
};

TEST_F(Proxies, CallThroughTheProxySendsInputsAndGetsOutputsBackResultLast) {
  Ref<IServiceExemple> distant = Distant();
  ASSERT_TRUE(distant);
  // n goes both ways: it travels in the request as 5 and comes back in the response as 7.
  int32_t n = 5;
  EXPECT_TRUE(distant->Compter(u"ab", n));
  EXPECT_EQ(n, 7);
  EXPECT_EQ(invocateur->DernierIndice, 3);
  // The text goes as a four-byte length, low byte first, then its bytes; the integer 5 follows in
  // four bytes.
  EXPECT_EQ(invocateur->DerniereRequete, (TBytes{0x02, 0, 0, 0, 0x61, 0x62, 0x05, 0, 0, 0}));
  // Outputs come in order with the function's result at the end: 7 for n, then one byte for true.
  EXPECT_EQ(invocateur->DerniereReponse, (TBytes{0x07, 0, 0, 0, 0x01}));
  EXPECT_EQ(service->NombreAppels, 1);

  // Without parameters the request is empty; a procedure without outputs gets an empty response.
  distant->Signaler();
  EXPECT_EQ(invocateur->DernierIndice, 4);
  EXPECT_TRUE(invocateur->DerniereRequete.empty());
  EXPECT_TRUE(invocateur->DerniereReponse.empty());
  distant->Noter(u"é");
  // The length counts UTF-8 bytes, not characters: é alone gives 2.
  EXPECT_EQ(invocateur->DerniereRequete, (TBytes{2, 0, 0, 0, 0xC3, 0xA9}));
  EXPECT_TRUE(invocateur->DerniereReponse.empty());
  EXPECT_EQ(service->NombreAppels, 3);

  // The serving list gives the local object itself: no message.
  Ref<IInterface> local;
  ASSERT_TRUE(serveur.TryGetServiceDeGuid(IServiceExemple::IID, local));
  // Compares addresses, since an equivalent proxy would also answer the interface.
  EXPECT_EQ(Interroger<IServiceExemple>(local).get(), static_cast<IServiceExemple*>(service.get()));

  // A failure of the implementation reaches the caller.
  service->Echouer = true;
  test::AttendreException([&] { distant->Compter(u"x", n); }, u"échec de Compter");
}

TEST_F(Proxies, ServedCallsAreCheckedAgainstTheExpectedOptionsBeforeAnythingIsRead) {
  struct Cas {
    uint32_t autorisations;
    bool servi;
  };
  // Transport bits are ignored; any other difference refuses the call.
  const Cas cas[] = {{0, true},           {0x1000, true},  {0x80000, true},   {0x181090, true},
                     {0x100, false},      {0x8000, false}, {0x1100, false},   {0x40000000, false}};
  // 0x181090 is made up of ignored bits, while 0x1100 carries the ignored 0x1000 but fails on
  // 0x100.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.autorisations);
    const int32_t avant = service->NombreAppels;
    if (c.servi) {
      // Position 4 takes no inputs and has no outputs, so an empty request is enough and the
      // response is empty.
      EXPECT_TRUE(Servir(4, c.autorisations).empty());
      EXPECT_EQ(service->NombreAppels, avant + 1);
    } else {
      // Even a request that could not be read is refused for its options first.
      test::AttendreException([&] { Servir(3, c.autorisations, {0xFF}); }, RS_AutorisationsAlterees);
      EXPECT_EQ(service->NombreAppels, avant);
    }
  }

  // A service expecting 0x100 refuses calls without it.
  TListeProxiesServicesInvocables cle2;
  Ref<TServiceExemple> protege = Creer<TServiceExemple>(true, cle2, nullptr, 0x100u);
  // Once the transport bit 0x1000 is set aside, 0x1100 is exactly the expected 0x100.
  EXPECT_TRUE(cle2.InvoquerService(IServiceExemple::IID, 4, {}, {}, nullptr, nullptr, 0x1100).empty());
  test::AttendreException(
      [&] { cle2.InvoquerService(IServiceExemple::IID, 4, {}, {}, nullptr, nullptr, 0); }, RS_AutorisationsAlterees);
}

TEST_F(Proxies, MethodPositionOutsideTheDescriptionIsAnErrorNeverACrash) {
  // Positions 3 to 6 are used elsewhere here; 7 and 2 lie just outside them, and the negative
  // values show that the lower limit is checked too. The error carries the position and the
  // interface name.
  for (int32_t indice : {99, 7, 2, 0, -1, INT32_MIN})
    test::AttendreException([&] { Servir(indice, 0, {1, 2, 3}); },
                            Format(RS_PositionMethodeInvalide_DS, {indice, String(u"IServiceExemple")}));
  EXPECT_EQ(service->NombreAppels, 0);
}

// Position 6 returns the opposite of its boolean: 0x99 gives 0 just as 0x01 does, and 0x00 gives
// 1.
TEST_F(Proxies, ABooleanByteOtherThanZeroOrOneIsReadAsTrue) {
  // The implementation only ever sees true or false.
  EXPECT_EQ(Servir(6, 0, {0x99}), TBytes{0});
  EXPECT_EQ(Servir(6, 0, {0x01}), TBytes{0});
  EXPECT_EQ(Servir(6, 0, {0x00}), TBytes{1});
}

TEST_F(Proxies, ListLookupAndClientTypes) {
  TListeProxiesServicesInvocables liste;
  // Returns the proxy as well, so that a test can go on changing one already held by the list.
  auto ajouter = [&](Ref<IInfoServiceInvocable> AInfo, uint32_t ATypeDeClient) {
    Ref<TProxyGeneriqueServiceInvocable> p =
        Creer<TProxyGeneriqueServiceInvocable>(true, AInfo, ATypeDeClient, false);
    liste.AjouterProxy(p);
    return p;
  };
  ajouter(InfoServiceInvocable<IServiceExemple>(), 0x1);
  ajouter(InfoServiceInvocable<IServiceOptions>(), kTypeClientServicesCommunication);
  // The argument is a mask and one shared bit is enough: 0x3 finds the proxy registered with 0x1,
  // and 0 finds none.
  EXPECT_TRUE(liste.TableauProxies(0).empty());
  EXPECT_EQ(liste.TableauProxies(0xFFFFFFFF).size(), 2u);
  ASSERT_EQ(liste.TableauProxies(0x80000000).size(), 1u);
  EXPECT_EQ(liste.TableauProxies(0x3).size(), 1u);
  EXPECT_EQ(liste.TableauProxies(0x80000000)[0]->GetGuidService(), IServiceOptions::IID);

  // The second proxy of a GUID replaces the first.
  Ref<TProxyGeneriqueServiceInvocable> second = ajouter(InfoServiceInvocable<IServiceExemple>(), 0x2);
  // Still two entries, for IServiceExemple and IServiceOptions.
  EXPECT_EQ(liste.Nombre(), 2);
  EXPECT_EQ(liste.GetProxy(IServiceExemple::IID).get(), static_cast<IProxyServiceInvocable*>(second.get()));

  // A proxy whose implementation lacks the interface gives nothing.
  second->SetImplementation(Ref<IInterface>(Creer<TJournalInvocationsEssai>(journal)));
  // Filled beforehand to show that a failed search clears the reference instead of leaving the old
  // one.
  Ref<IInterface> s = Ref<IInterface>(second->CommeIInterface());
  EXPECT_FALSE(liste.TryGetServiceDeGuid(IServiceExemple::IID, s));
  EXPECT_FALSE(s);

  // The proxy answers its own interfaces and the service's, nothing else.
  EXPECT_TRUE(Supports<IServiceExemple>(proxy));
  EXPECT_TRUE(Supports<IAvecInfoServiceInvocable>(proxy));
  EXPECT_FALSE(Supports<IServiceOptions>(proxy));

  const String attendu = Format(RS_ServiceNonRecense, {IServiceAbsent::IID.ToString()});
  EXPECT_EQ(attendu, u"Service non recensé {0C4D92B7-E615-4F3A-A8D2-6B71F05E9C84}");
  // The three ways to reach a missing service (proxy, interface, call) raise the same exception
  // with the GUID in its text.
  test::AttendreException<EProxyNonRecense_GraveNePasIgnorer>([&] { liste.GetProxy(IServiceAbsent::IID); }, attendu);
  test::AttendreException<EProxyNonRecense_GraveNePasIgnorer>(
      [&] { liste.GetServiceDeGuid(IServiceAbsent::IID); }, attendu);
  test::AttendreException<EProxyNonRecense_GraveNePasIgnorer>(
      [&] { liste.InvoquerService(IServiceAbsent::IID, 3, {}, {}, nullptr, nullptr, 0); }, attendu);

  // Setting a null proxy takes the entry out of the list.
  liste.SetProxy(IServiceOptions::IID, nullptr);
  EXPECT_FALSE(liste.ProxyRecense(IServiceOptions::IID));
  liste.Vider();
  EXPECT_EQ(liste.Nombre(), 0);
}

TEST_F(Proxies, LocalServiceLivesAsLongAsItsProxies) {
  TypeJournalEssai evenements;
  TListeProxiesServicesInvocables liste;
  // The returned reference is dropped at once, so the proxy in liste is what keeps the service
  // alive; emptying the list destroys it and writes ~service.
  Creer<TServiceExemple>(true, liste, &evenements);
  EXPECT_TRUE(liste.ProxyRecense(IServiceExemple::IID));
  EXPECT_TRUE(evenements.empty());
  liste.Vider();
  EXPECT_EQ(evenements, TypeJournalEssai{u"~service"});
}

// ---- Annex data, transactions and journal of served calls

TEST_F(Proxies, AnnexDataBracketTheServedCallInATransaction) {
  // This journal belongs to the test class and is shared between its objects, so it is cleared
  // before use.
  TypeJournalEssai& evenements = TGestionDonneesAnnexesEssai::Journal();
  evenements.clear();
  // The caller's side writes the value 1; the server's side reads it back and opens transaction T1
  // from it.
  invocateur->GestionAppelant = Creer<TGestionDonneesAnnexesEssai>(true, uint8_t{1});
  invocateur->GestionServeur = Creer<TGestionDonneesAnnexesEssai>(true);
  serveur.SetJournalInvocations(Creer<TJournalInvocationsEssai>(evenements));

  Distant()->Signaler();
  // The transaction starts before the method is run and ends after it, with 1 for success.
  EXPECT_EQ(evenements, (TypeJournalEssai{u"lu 1", u"T1.Debuter", u"invocation IServiceExemple.Signaler",
                                          u"T1.Terminer(1)"}));

  evenements.clear();
  service->Echouer = true;
  int32_t n = 0;
  // The failure is journaled before the transaction ends with 0, and the exception still reaches
  // the caller.
  test::AttendreException([&] { Distant()->Compter(u"", n); }, u"échec de Compter");
  EXPECT_EQ(evenements, (TypeJournalEssai{u"lu 1", u"T1.Debuter", u"invocation IServiceExemple.Compter",
                                          u"échec 3 0 : échec de Compter", u"T1.Terminer(0)"}));

  // With 0x8000 the annex bytes are not read, even when there are some.
  evenements.clear();
  TListeProxiesServicesInvocables sansAnnexes;
  Creer<TServiceExemple>(true, sansAnnexes, nullptr, kAutSansDonneesAnnexes);
  // One annex byte and a reader are supplied on purpose: had the byte been read, evenements would
  // hold a line.
  sansAnnexes.InvoquerService(IServiceExemple::IID, 4, {}, {1}, invocateur->GestionServeur, nullptr,
                              kAutSansDonneesAnnexes);
  EXPECT_TRUE(evenements.empty());
}

// Reads annex data into a composite of three transactions A, B and C; B fails to start when asked.
class TGestionComposite : public TObjetInterfacable, public IGestionDonneesAnnexes {
  ORV_CLASSE(TGestionComposite, TObjetInterfacable, IGestionDonneesAnnexes)
public:
  explicit TGestionComposite(TypeJournalEssai& AJournal) : TObjetInterfacable(true), FJournal(AJournal) {}
  // Stays empty because this object is used on the serving side, where annex data are read.
  void EcrireDonneesAnnexes(IFormatter&, int32_t) override {}
  // Builds new transactions for each call, so changing Echec affects the next call. The order of
  // the vector is the starting order.
  Ref<ITransactionBackendServices> LireDonneesAnnexes(IFormatter&, int32_t) override {
    return Creer<TTransactionBackendServicesComposee>(
        true, std::vector<Ref<ITransactionBackendServices>>{Creer<TTransactionEssai>(FJournal, u"A"),
                                                            Creer<TTransactionEssai>(FJournal, u"B", Echec),
                                                            Creer<TTransactionEssai>(FJournal, u"C")});
  }
  // True at first, so that the first call fails on B; the test clears it for the second.
  bool Echec = true;

private:
  TypeJournalEssai& FJournal;
};

TEST_F(Proxies, CompositeTransactionUnwindsWhatStartedAndFailureIsJournaledOnce) {
  TypeJournalEssai evenements;
  Ref<TGestionComposite> gestion = Creer<TGestionComposite>(evenements);
  serveur.SetJournalInvocations(Creer<TJournalInvocationsEssai>(evenements));
  test::AttendreException(
      [&] { serveur.InvoquerService(IServiceExemple::IID, 4, {}, {}, gestion, nullptr, 0); }, u"B ne démarre pas");
  // A had started and is ended with 0. B, which failed to start, is not ended, and C is not
  // touched. The failure is written once, after the unwinding.
  EXPECT_EQ(evenements, (TypeJournalEssai{u"A.Debuter", u"B.Debuter", u"A.Terminer(0)",
                                          u"échec 4 0 : B ne démarre pas"}));
  // The method itself was not reached.
  EXPECT_EQ(service->NombreAppels, 0);

  evenements.clear();
  gestion->Echec = false;
  serveur.InvoquerService(IServiceExemple::IID, 4, {}, {}, gestion, nullptr, 0x1000);
  // Transactions end in the reverse of their starting order, C first and A last.
  EXPECT_EQ(evenements, (TypeJournalEssai{u"A.Debuter", u"B.Debuter", u"C.Debuter",
                                          u"invocation IServiceExemple.Signaler", u"C.Terminer(1)",
                                          u"B.Terminer(1)", u"A.Terminer(1)"}));
}

// ---- Serialised proxies

TEST_F(Proxies, ProxyWrittenAndReadBackIsTheSameCallableProxy) {
  const TBytes octets = EcrireObjet(proxy->CommeIInterface(), TFSTout::Classe());
  // The class name in upper case, preceded by its length 31 in four bytes, takes 35 bytes in all.
  const TBytes nom = {31, 0, 0, 0, 'T', 'P', 'R', 'O', 'X', 'Y', 'G', 'E', 'N', 'E', 'R', 'I', 'Q', 'U', 'E', 'S',
                      'E', 'R', 'V', 'I', 'C', 'E', 'I', 'N', 'V', 'O', 'C', 'A', 'B', 'L', 'E'};
  // Protects the fixed positions read below: the GUID at 35 to 50 and the flag at 51. The size
  // must exceed 52, since the description follows.
  ASSERT_GT(octets.size(), nom.size() + 17);
  EXPECT_TRUE(std::equal(nom.begin(), nom.end(), octets.begin()));
  const auto guid = IServiceExemple::IID.ToBytes();
  EXPECT_TRUE(std::equal(guid.begin(), guid.end(), octets.begin() + static_cast<std::ptrdiff_t>(nom.size())));
  EXPECT_EQ(octets[nom.size() + 16], 0) << "AsynchronePossible";

  Ref<IProxyServiceInvocable> lu = Interroger<IProxyServiceInvocable>(LireObjet(octets, TFSTout::Classe()));
  ASSERT_TRUE(lu);
  // Writing the copy again must give the same bytes, so nothing was lost in the reading.
  EXPECT_EQ(EcrireObjet(lu.get(), TFSTout::Classe()), octets);
  EXPECT_EQ(lu->GetTypeDeClient(), kTypeClientTous);
  EXPECT_FALSE(lu->GetAsynchronePossible());

  TListeProxiesServicesInvocables recus;
  recus.AjouterProxy(lu);
  // The proxy read back is given an invoker here before it is called.
  lu->SetInvocateur(invocateur);
  int32_t n = 1;
  // The false result and the new value of n both come from the response, so the copy decodes
  // outputs as the original does.
  EXPECT_FALSE(Interroger<IServiceExemple>(recus.GetServiceDeGuid(IServiceExemple::IID))->Compter(u"z", n));
  EXPECT_EQ(n, 7);
  EXPECT_FALSE(proxy->SansParametreSortant());
}

TEST_F(Proxies, TraceFormShowsClassServiceFlagThenTheDescription) {
  TBytesStream flux;
  auto formateur = CreerPossede<TFormateurTexte>(&TEncoding::UTF8(), &flux, false, String(), String(u"  "));
  // The trace form writes labels and indented values for a reader, where the other form wrote
  // compact bytes.
  TFSPourTrace::Classe()->Serialiser(proxy->CommeIInterface(), *formateur);
  const TBytes octets = flux.Bytes();
  const std::string texte(octets.begin(), octets.end());
  // rfind from position 0 tests a prefix: the text must begin this way, and the rest of the
  // description is not compared.
  EXPECT_EQ(texte.rfind("Classe\r\n  TProxyGeneriqueServiceInvocable\r\nService\r\n  "
                        "{5B1C7E24-3A90-4D6F-8E21-C47A9D0B6F13}\r\nAsynchronePossible\r\n  false\r\nGuidService\r\n",
                        0),
            0u)
      << texte;
}

TEST_F(Proxies, ProxyReadWithADescriptionThatDiffersIsLeftOut) {
  struct Cas {
    const char* nom;
    std::function<void(TInfoServiceInvocable&)> alterer;
  };
  // Each row changes one element of a description that otherwise agrees, so a single difference
  // must be enough for refusal. In the last row the proxy keeps the GUID taken when it was built,
  // and its description names another.
  const Cas cas[] = {
      {"a parameter's mode",
       [](TInfoServiceInvocable& AI) { AI.GetMethode(3)->Parametres(2)->ModesAPriori.Exclure(mpSortant); }},
      {"a method's options", [](TInfoServiceInvocable& AI) { AI.GetMethode(4)->AutorisationsSpeciales = 0x100; }},
      {"the service's authorisations", [](TInfoServiceInvocable& AI) { AI.SetAutorisationsSpeciales(0x8000); }},
      {"the GUID of the description", [](TInfoServiceInvocable& AI) { AI.SetGuidService(IServiceOptions::IID); }},
  };
  test::DossierTemporaire dossier;
  // The trace is active before the proxies are read, so that their refusals are written to it.
  auto trace = CreerPossede<TTraceSimple>(kNomTraceServicesInvocables, dossier.Sous("services.traces"), false, 1, false);
  trace->Activer(1);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceExemple>();
    Ref<TProxyGeneriqueServiceInvocable> original =
        Creer<TProxyGeneriqueServiceInvocable>(true, info, kTypeClientTous, false);
    // The proxy shares this description object, so a change made after its construction still goes
    // into the bytes written next.
    c.alterer(*dynamic_cast<TInfoServiceInvocable*>(info.get()));
    Ref<IInterface> lu = LireObjet(EcrireObjet(original->CommeIInterface(), TFSTout::Classe()), TFSTout::Classe());
    auto* proxyLu = dynamic_cast<TProxyGeneriqueServiceInvocable*>(lu.get());
    ASSERT_TRUE(proxyLu);
    // The reading itself succeeds: the object exists and holds the reason for refusal, but it does
    // not answer the service's interface.
    EXPECT_FALSE(proxyLu->MotifRefus().empty());
    EXPECT_FALSE(Supports<IServiceExemple>(lu));

    TListeProxiesServicesInvocables recus;
    // Adding a refused proxy raises nothing; the list leaves it out and later answers as for an
    // unknown service.
    recus.AjouterProxy(Interroger<IProxyServiceInvocable>(lu));
    EXPECT_FALSE(recus.ProxyRecense(IServiceExemple::IID));
    test::AttendreException<EProxyNonRecense_GraveNePasIgnorer>(
        [&] { recus.GetServiceDeGuid(IServiceExemple::IID); },
        u"Service non recensé {5B1C7E24-3A90-4D6F-8E21-C47A9D0B6F13}");
    // The trace says which proxy was left out, and why.
    const std::string lignes = dossier.Lire("services.traces");
    EXPECT_NE(lignes.find(UTF8Encode(Format(RS_ProxyEcarte_SS, {IServiceExemple::IID.ToString(), proxyLu->MotifRefus()}))),
              std::string::npos)
        << lignes;
  }
}

TEST_F(Proxies, ExpectedOptionsDeclaredForAServiceAreThoseAccepted) {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceOptions>(0x100);
  info->GetMethode(3)->AutorisationsSpeciales = 0x4;
  // Writes a proxy with the current state of info, reads it back and returns the reason for
  // refusal; an empty text means that it was accepted.
  auto relire = [&] {
    Ref<TProxyGeneriqueServiceInvocable> p = Creer<TProxyGeneriqueServiceInvocable>(true, info, kTypeClientTous, true);
    Ref<IInterface> lu = LireObjet(EcrireObjet(p->CommeIInterface(), TFSTout::Classe()), TFSTout::Classe());
    return String(dynamic_cast<TProxyGeneriqueServiceInvocable&>(*Interroger<IProxyServiceInvocable>(lu)).MotifRefus());
  };
  // Both the service's and the method's options differ at this point, and the service's difference
  // is the one reported.
  EXPECT_EQ(relire(), Format(RS_DescriptionServiceIncompatible_SS,
                             {String(u"IServiceOptions"), String(RS_DifferenceAutorisationsService)}));
  // From here on the options held by info are the expected ones, so the same proxy passes.
  DeclarerOptionsServiceInvocable(*info);
  EXPECT_EQ(relire(), u"");
  // The declaration still expects 0x4, so the difference now lies in the method, and the message
  // names Lire.
  info->GetMethode(3)->AutorisationsSpeciales = 0;
  EXPECT_EQ(relire(), Format(RS_DescriptionServiceIncompatible_SS,
                             {String(u"IServiceOptions"), Format(RS_DifferenceOptionsMethode_S, {String(u"Lire")})}));
  // Puts the default options back, because the declaration is shared beyond this test and would
  // affect later ones.
  DeclarerOptionsServiceInvocable(*InfoServiceInvocable<IServiceOptions>());
}

TEST_F(Proxies, ProxyOfAServiceNotDeclaredHereIsKeptAsDataOnly) {
  // Built here from a declaration, then given another, unknown GUID.
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceExemple>();
  const Guid inconnu = Guid::Litteral("{9D2E4F61-0B83-47C5-A1E9-3F6C8B27D450}");
  // Changed before the proxy is built, so the proxy and its description agree on the unknown GUID.
  dynamic_cast<TInfoServiceInvocable&>(*info).SetGuidService(inconnu);
  Ref<TProxyGeneriqueServiceInvocable> original = Creer<TProxyGeneriqueServiceInvocable>(true, info, 0x4u, false);
  const TBytes octets = EcrireObjet(original->CommeIInterface(), TFSTout::Classe());

  Ref<IProxyServiceInvocable> lu = Interroger<IProxyServiceInvocable>(LireObjet(octets, TFSTout::Classe()));
  ASSERT_TRUE(lu);
  TListeProxiesServicesInvocables recus;
  recus.AjouterProxy(lu);
  // Unlike a proxy whose description differs, this one is kept in the list and can be found by its
  // GUID.
  EXPECT_TRUE(recus.ProxyRecense(inconnu));
  Ref<IInterface> s;
  // Without a local declaration there is no typed interface to give, so the search fails without
  // an exception.
  EXPECT_FALSE(recus.TryGetServiceDeGuid(inconnu, s));
  EXPECT_EQ(EcrireObjet(lu.get(), TFSTout::Classe()), octets) << "the data travel on unchanged";
  // Calling it does raise an error, which names the interface by the name carried in the
  // description.
  test::AttendreException<EInvalidOperation>(
      [&] { recus.InvoquerService(inconnu, 3, {}, {}, nullptr, nullptr, 0); },
      Format(RS_InterfaceNonDeclaree_S, {String(u"IServiceExemple")}));
}

}  // namespace
}  // namespace orv
