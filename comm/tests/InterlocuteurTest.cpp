/*
 * Drives a real interlocutor through its routing calls and checks what leaves it, what it executes
 * and what its subscribers hear. The fixture gives each test an active interlocutor, a recording
 * channel and an example service on its proxy list. A typical test teaches the interlocutor a
 * route through the channel, pushes a message in, then reads the records of the channel, the
 * service or a subscriber. Calls that wait are steered by a callback run during the wait, which
 * supplies the answer or the interruption. Time comes from a global counter that the tests move by
 * hand.
 */
#include "comm/interlocutor/Interlocuteur.h"

#include <gtest/gtest.h>

#include <functional>

#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "comm/services/InvocateursInterlocuteur.h"
#include "comm/services/ServiceGestionProxies.h"
#include "comm/tests/AttenteEssai.h"
#include "comm/tests/ServicesEssai.h"
#include "foundation/results/ServicesBaseDonnees.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using essais::IServiceExemple;
using essais::TGestionDonneesAnnexesEssai;
using essais::TInvocateurBoucle;
using essais::TServiceExemple;

// kInterlDistant is the identity the tests give a route to, through the channel. kInterlInconnu
// never gets one, so it serves wherever a source or target must be unroutable. kInterlAlias is
// added as a further identity of the interlocutor under test.
constexpr Guid kInterlDistant = Guid::Litteral("{5E0D1A77-2C43-4B8E-9F10-3A6B7C8D9E01}");
constexpr Guid kInterlInconnu = Guid::Litteral("{0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3}");
constexpr Guid kInterlAlias = Guid::Litteral("{7F6E5D4C-3B2A-4918-A7B6-C5D4E3F2A1B0}");

// An exception after which the communication must stop.
class EInterlArretEssai : public EExceptionSerialisable, public IArretCommunicationNecessaire {
  ORV_EXCEPTION_SERIALISABLE(EInterlArretEssai, EExceptionSerialisable, IArretCommunicationNecessaire)
};

ORV_INTERFACE_INVOCABLE(IInterlServiceArret, IInterface, "{C3B2A190-8F7E-4D6C-B5A4-93827160F5E4}", (void, Arreter));

class TInterlServiceArret : public TServiceInvocable, public IInterlServiceArret {
  ORV_CLASSE(TInterlServiceArret, TServiceInvocable, IInterlServiceArret)
public:
  using TServiceInvocable::TServiceInvocable;
  // Throws on each call, so a request that reaches this service takes the path where the failure
  // has to leave the interlocutor instead of becoming an error response.
  void Arreter() override { throw EInterlArretEssai(u"arrêt nécessaire"); }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IInterlServiceArret>(),
                                                         kTypeClientTous, false));
  }
};

ORV_INTERFACE_INVOCABLE(IInterlServiceAppelant, IInterface, "{9A8B7C6D-5E4F-4A3B-8C2D-1E0F9A8B7C6D}", (void, Noter));

// Records the caller fields of the interlocutor at each call; the first call makes a nested one,
// from another source, before recording.
class TInterlServiceAppelant : public TServiceInvocable, public IInterlServiceAppelant {
  ORV_CLASSE(TInterlServiceAppelant, TServiceInvocable, IInterlServiceAppelant)
public:
  // The service registers on the proxy list of the same interlocutor whose caller fields it reads,
  // so what it records belongs to the interlocutor executing the call. FInterlocuteur is a plain
  // reference: the interlocutor has to outlive the calls.
  TInterlServiceAppelant(bool AAutoLiberation, IInterlocuteur& AInterlocuteur)
      : TServiceInvocable(AAutoLiberation, *AInterlocuteur.GetListeProxies()), FInterlocuteur(AInterlocuteur) {}
  std::function<void()> Imbrique;
  std::vector<std::pair<Guid, int32_t>> Appelants;
  void Noter() override {
    // Imbrique is emptied before it runs, because the nested request comes back into this very
    // method; finding it still set, it would recurse without end. The nested call therefore
    // records its caller first, and the outer call records after it has returned.
    if (auto imbrique = std::exchange(Imbrique, nullptr)) imbrique();
    Appelants.emplace_back(FInterlocuteur.GetIdAppelant(), FInterlocuteur.GetIdEchangeAppelant());
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IInterlServiceAppelant>(),
                                                         kTypeClientTous, false));
  }

private:
  IInterlocuteur& FInterlocuteur;
};

// A channel intermediary that records what it is handed. A response that must be reflected is
// handed back at once to the interlocutor it came from, as the far end's answer.
class TInterlCanalEssai : public TObjetInterfacable, public IIntermediaireCommunication {
  ORV_CLASSE(TInterlCanalEssai, TObjetInterfacable, IIntermediaire, IIntermediaireCommunication)
public:
  struct Message {
    Guid Source;
    Guid Cible;
    int32_t IdEchange;
    uint32_t Autorisations;
    TBytes Donnees;
  };
  TInterlCanalEssai() : TObjetInterfacable(true) {}

  std::vector<Message> Messages;
  std::vector<TBytes> Cles;
  int32_t Fermetures = 0;

  Ref<IRefJsonObject> GetInfoProtection() override { return nullptr; }
  void Transmettre(const Ref<IIntermediaire>& ASource, const Guid& AIdSource, const Guid& AIdCible, int32_t AIdEchange,
                   uint32_t AAutorisations, const TBytes& ADonnees) override {
    // Both bits must be set for the message to be turned round. A plain response fails the test
    // and is recorded like anything else.
    if ((AAutorisations & (kAutReponse | kAutReflechir)) == (kAutReponse | kAutReflechir)) {
      // The two identities change places, so the message comes back as sent by its former target.
      // kAutReflechir is cleared because a response still carrying it would ask to be reflected
      // again. The return before the push keeps reflected messages out of Messages.
      ASource->Transmettre(Ref<IIntermediaire>(this), AIdCible, AIdSource, AIdEchange, AAutorisations & ~kAutReflechir,
                           ADonnees);
      return;
    }
    Messages.push_back({AIdSource, AIdCible, AIdEchange, AAutorisations, ADonnees});
  }
  void DefinirCleChiffrement(const TBytes& AMateriau) override { Cles.push_back(AMateriau); }
  void FermerCanal() override { ++Fermetures; }
};

// Records how the exchanges it waits for end.
class TInterlAbonneReponse : public TObjetInterfacable, public IAbonneReponseServiceInvocable {
  ORV_CLASSE(TInterlAbonneReponse, TObjetInterfacable, IAbonneReponseServiceInvocable)
public:
  TInterlAbonneReponse() : TObjetInterfacable(true) {}
  std::vector<String> Journal;
  // The entry keeps the index and the number of bytes, not the bytes themselves: index 4 with {1,
  // 2, 3} reads "réponse 4 (3)".
  void SurReponse(int32_t AIndice, const Ref<IInterface>&, const TBytes& ADonnees, uint32_t) override {
    Journal.push_back(Format(u"réponse %d (%d)", {AIndice, static_cast<int32_t>(ADonnees.size())}));
  }
  void SurException(std::unique_ptr<Exception> AException) override {
    Journal.push_back(u"exception " + AException->Message());
  }
  void Terminer(bool AEchec, const String& AMessage) override {
    // The message follows the space directly, so a normal end without text is journalled as "fin "
    // with its trailing space, and expected journals have to spell that out.
    Journal.push_back((AEchec ? u"échec " : u"fin ") + AMessage);
  }
};

// Records the events of an interlocutor's subscribers.
class TInterlAbonneEssai : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TInterlAbonneEssai, TObjetInterfacable, IAbonneInterlocuteur)
public:
  TInterlAbonneEssai() : TObjetInterfacable(true) {}
  std::vector<String> Journal;
  bool Refuser = false;
  // Empty means that the constraints are accepted; any other text becomes the message of the
  // refusal.
  String RefusContraintes;

  void SurConnexion(const Ref<IInterlocuteur>& AA) override {
    Journal.push_back(u"connexion " + AA->GetId().ToString());
  }
  void SurDeconnexion(const Ref<IInterlocuteur>& AA) override {
    Journal.push_back(u"déconnexion " + AA->GetId().ToString());
  }
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>& AException) override {
    // The refusal is handed back through the out parameter, not thrown here. Left untouched, the
    // parameter keeps whatever it held, so accepting does not erase a refusal already placed in
    // it.
    if (!RefusContraintes.empty()) AException = std::make_unique<ERoutageImpossible>(RefusContraintes);
  }
  void SurAjoutIdentifiantImage(const Guid& AId) override { Journal.push_back(u"ajout " + AId.ToString()); }
  void SurSuppressionIdentifiantImage(const Guid& AId) override { Journal.push_back(u"suppression " + AId.ToString()); }
  void SurTrace(const String&) override {}
  void SurErreur(const Ref<IInterlocuteur>&, const String&, bool) override {}
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool& AAutoriser) override {
    // The flag can be lowered here but is never raised, so a refusal already made stays in force.
    if (Refuser) AAutoriser = false;
  }
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override {}
};

// A local subscriber of IServiceExemple's notifications: keeps the notes.
class TInterlNotesEssai : public TObjetInterfacable, public IServiceExemple {
  ORV_CLASSE(TInterlNotesEssai, TObjetInterfacable, IServiceExemple)
public:
  TInterlNotesEssai() : TObjetInterfacable(true) {}
  std::vector<String> Notes;
  bool Compter(const String&, int32_t&) override { return false; }
  void Signaler() override {}
  void Noter(const String& ATexte) override { Notes.push_back(ATexte); }
  bool Inverser(bool AValeur) override { return AValeur; }
};

// An annex-data manager that registers an exchange each time it writes, and may fail then.
class TInterlAnnexesEssai : public TGestionDonneesAnnexesEssai {
  ORV_CLASSE(TInterlAnnexesEssai, TGestionDonneesAnnexesEssai)
public:
  // The 3 passed to the base is what the annex-data test later expects to read back, as the single
  // byte {3}.
  explicit TInterlAnnexesEssai(Ref<IGestionnaireReponsesServicesInvocables> AReponses)
      : TGestionDonneesAnnexesEssai(true, 3), FReponses(std::move(AReponses)) {}
  bool Echouer = false;
  std::vector<Ref<TInterlAbonneReponse>> Abonnes;
  void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override {
    // Abonnes keeps its own reference to the subscriber, so its journal can still be read once the
    // exchange has ended and left the response manager.
    Abonnes.push_back(Creer<TInterlAbonneReponse>());
    FReponses->Ajouter(Ref<IAbonneReponseServiceInvocable>(Abonnes.back().get()));
    // The failure comes after the registration on purpose: a failed write then leaves behind an
    // open exchange, which the interlocutor has to end itself.
    if (Echouer) throw Exception(u"annexes illisibles");
    TGestionDonneesAnnexesEssai::EcrireDonneesAnnexes(AFormateur, AAutorisations);
  }

private:
  Ref<IGestionnaireReponsesServicesInvocables> FReponses;
};

// A connector that only gives an invoker factory.
class TInterlConnecteurEssai : public TObjetInterfacable, public IConnecteurInterlocuteur {
  ORV_CLASSE(TInterlConnecteurEssai, TObjetInterfacable, IConnecteurInterlocuteur)
public:
  explicit TInterlConnecteurEssai(Ref<IInterface> AFabrique)
      : TObjetInterfacable(true), FFabrique(std::move(AFabrique)) {}
  bool Actif = false;
  bool EstActif() override { return Actif; }
  void Activer(bool AActiver) override { Actif = AActiver; }
  Ref<IInterface> GetFabriqueInvocateurs() override { return FFabrique; }

private:
  Ref<IInterface> FFabrique;
};

// Every invoker it makes hands the requests straight to a serving proxy list.
class TInterlFabriqueBoucle : public TObjetInterfacable, public IFabriqueInvocateursInterlocuteurs {
  ORV_CLASSE(TInterlFabriqueBoucle, TObjetInterfacable, IFabriqueInvocateursInterlocuteurs)
public:
  // The serving list is held by reference, so it must outlive the factory and the invokers asked
  // of it.
  explicit TInterlFabriqueBoucle(TListeProxiesServicesInvocables& AServeur)
      : TObjetInterfacable(true), FServeur(AServeur) {}
  // Runs before each invoker is made, that is, in the middle of a proxy preparation. A test uses
  // it to make the preparation fail or to change the image while the preparation is under way.
  std::function<void()> AvantCreation;
  Ref<IInvocateurService> CreerInvocateur(const Ref<IInterlocuteur>&, const Guid&, int32_t, uint32_t) override {
    if (AvantCreation) AvantCreation();
    return Creer<TInvocateurBoucle>(true, FServeur);
  }

private:
  TListeProxiesServicesInvocables& FServeur;
};

// The request a generated proxy makes for one call of service I.
template <class I, class F>
TypeRequeteInterlocuteur InterlRequeteDe(F&& AAppel) {
  // The list behind the invoker has no service in it, so the call may well fail once the request
  // is made. The invoker has noted the index and the bytes by then, which is why the exception
  // below is swallowed.
  TListeProxiesServicesInvocables vide;
  Ref<TInvocateurBoucle> invocateur = Creer<TInvocateurBoucle>(true, vide);
  Ref<TProxyGeneriqueServiceInvocable> proxy =
      Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<I>(), kTypeClientTous, false);
  proxy->SetInvocateur(Ref<IInvocateurService>(invocateur.get()));
  try {
    AAppel(*Interroger<I>(proxy));
  } catch (const std::exception&) {
    // Nobody serves it here: only the request is wanted.
  }
  // The result is read from the invoker's last request, so AAppel should make a single call: with
  // several, the earlier ones are lost.
  return {I::IID, invocateur->DernierIndice, invocateur->DerniereRequete, {}};
}

// The tick source is installed as a function pointer and carries no state of its own, so the time
// it returns lives in a global. It outlasts a test and therefore has to be reset before each one.
uint64_t gInterlTicks = 1000;
uint64_t InterlHorloge() { return gInterlTicks; }

class Interlocuteur : public testing::Test {
protected:
  static void SetUpTestSuite() {
    // These declarations are made before the first fixture object is constructed. That order
    // matters, because the fixture's members already create a service and record a request while
    // they are being initialised.
    essais::DeclarerServicesEssai();
    DeclarerInterfaceInvocable<IInterlServiceArret>();
    DeclarerInterfaceInvocable<IInterlServiceAppelant>();
    DeclarerClasseSerialisable<EInterlArretEssai>();
  }
  void SetUp() override {
    // Google Test calls SetUp after the constructor, so the fixture's members, including the
    // interlocutor, are built before the test clock is installed. The clock governs what the test
    // body does, not that construction.
    gInterlTicks = 1000;
    DefinirSourceTickCount(&InterlHorloge);
  }
  void TearDown() override {
    DefinirSourceTickCount(nullptr);
    // Covers every interlocutor noted in ouverts, whatever state the test left it in. One that a
    // test has already closed or deactivated is closed again here, so Fermer has to bear being
    // called twice.
    for (const Ref<TInterlocuteur>& interlocuteur : ouverts) interlocuteur->Fermer();
  }

  Ref<TInterlocuteur> Nouveau(uint32_t ARoles = 1, bool AImage = false, Ref<IInterface> AConnecteur = nullptr) {
    Ref<TInterlocuteur> interlocuteur =
        Creer<TInterlocuteur>(true, ARoles, AConnecteur, nullptr, false, std::nullopt, nullptr, AImage);
    // Noting it here is what gets it closed in TearDown. A test that calls Creer directly, to pass
    // a target or a protection descriptor, has to add the interlocutor to ouverts itself.
    ouverts.push_back(interlocuteur);
    return interlocuteur;
  }
  // A learns that AId is reached through the channel.
  void Apprendre(const Guid& AId) {
    // A null interlocutor together with the channel as intermediary describes someone reachable at
    // a distance: messages for AId then leave through canal and can be read in its Messages.
    a->AjouterInterlocuteursConnectes({{AId, nullptr, Guid(), {}, false}}, Ref<IIntermediaire>(canal.get()), false);
  }
  // A request of ASource for ACible arriving through the channel.
  void Arriver(const Guid& ASource, const Guid& ACible, int32_t AIdEchange, const TypeRequeteInterlocuteur& ARequete,
               uint32_t AAutorisations = 0) {
    // kAutRequete is added to whatever the test passes, so the message is read as a request.
    // AIdEchange 0 means that nobody waits for an answer.
    a->Transmettre(Ref<IIntermediaire>(canal.get()), ASource, ACible, AIdEchange, AAutorisations | kAutRequete,
                   EcrireRequete(ARequete));
  }
  // The exception of a response message the channel carried.
  std::unique_ptr<Exception> ExceptionDe(const TInterlCanalEssai::Message& AMessage) {
    // A Statut of 1 says that the data hold a serialised exception, which the interlocutor
    // rebuilds. The check is an EXPECT because ASSERT macros cannot be used in a function that
    // returns a value.
    const TypeReponseInterlocuteur reponse = LireReponse(AMessage.Donnees);
    EXPECT_EQ(reponse.Statut, 1);
    return a->DeserialiserException(reponse.Donnees);
  }

  // Declaration order matters in this block, since members are initialised in that order: Nouveau
  // appends to ouverts, so ouverts must come before a, and service registers on a's proxy list, so
  // it must come after a.
  std::vector<Ref<TInterlocuteur>> ouverts;
  Ref<TInterlocuteur> a = Nouveau();
  Ref<TInterlCanalEssai> canal = Creer<TInterlCanalEssai>();
  Ref<TServiceExemple> service = Creer<TServiceExemple>(true, *a->GetListeProxies());
  const TypeRequeteInterlocuteur signaler =
      InterlRequeteDe<IServiceExemple>([](IServiceExemple& AS) { AS.Signaler(); });
};

TEST_F(Interlocuteur, IsBuiltActiveWithItsIdentityAndBuiltInServices) {
  EXPECT_TRUE(a->EstActif());
  EXPECT_FALSE(a->GetId().IsNull());
  EXPECT_EQ(a->GetIdCible(), a->GetId());
  EXPECT_TRUE(a->GetIdDeclarant().IsNull());
  EXPECT_TRUE(a->ProxiesPrets());
  EXPECT_TRUE(a->GetListeProxies()->ProxyRecense(IServiceGestionProxies::IID));
  EXPECT_TRUE(a->GetListeProxies()->ProxyRecense(IServiceVerificationContraintesApplicatives::IID));
  // The descriptor is compared as text, so the order of its keys and the absence of spaces count
  // as much as the values. The roles value 1 is the default that Nouveau passes.
  const TBytes descripteur = RefJsonObjectEnOctets(a->GetInfoProtection());
  EXPECT_EQ(std::string(descripteur.begin(), descripteur.end()),
            R"({"type":"endpoint","id":")" + UTF8Encode(a->GetId().ToString()) + R"(","roles":1})");
  // The context holds the interlocutor, and is built once per parent.
  const Ref<IContexteSerialisation> contexte = a->GetContexteSerialisation();
  EXPECT_EQ(contexte->GetInterface(u"Interlocuteur").get(), static_cast<IInterface*>(a->Moi().get()));
  EXPECT_EQ(a->GetContexteSerialisation(), contexte);
  // A new parent has to drop the built context, since the old one was made for the former parent.
  // The local reference keeps the old object alive, so the inequality cannot be spoilt by a new
  // object at the same address.
  a->SetContexteSerialisationParent(Creer<TContexteSerialisation>(nullptr));
  EXPECT_NE(a->GetContexteSerialisation(), contexte);

  const Guid cible = CreateGUID();
  // Here the target and the declarant are given, whereas the plain interlocutor above is its own
  // target and has a null declarant. An image starts active but with an empty proxy list, and it
  // stays unready until its proxies are prepared.
  Ref<TInterlocuteur> image = Creer<TInterlocuteur>(true, 4u, nullptr, a->GetInfoProtection(), false, std::nullopt,
                                                    nullptr, true, cible, a->GetId());
  ouverts.push_back(image);
  EXPECT_TRUE(image->EstActif());
  EXPECT_FALSE(image->ProxiesPrets());
  EXPECT_EQ(image->GetListeProxies()->Nombre(), 0);
  EXPECT_EQ(image->GetIdCible(), cible);
  EXPECT_EQ(image->GetIdDeclarant(), a->GetId());
  EXPECT_EQ(image->GetInfoProtection(), a->GetInfoProtection());  // kept as given
}

// What comes back through the channel for a request that arrives through it.
TEST_F(Interlocuteur, RequestsFromAChannelAreExecutedOrAnsweredWithTheirRoutingError) {
  Apprendre(kInterlDistant);
  // Nothing on the interlocutor's list serves this interface, so the request gets as far as the
  // dispatch and fails there.
  const TypeRequeteInterlocuteur absent{essais::IServiceAbsent::IID, 3, {}, {}};
  struct Cas {
    const char* Nom;
    Guid Source;
    bool VersA;  // else to an unknown target
    int32_t IdEchange;
    TypeRequeteInterlocuteur Requete;
    int32_t Executions;
    String Erreur;  // empty: a response with Statut 0 when one is expected
  };
  // The exchange number decides how strict the source check is. With exchange 5 an answer is owed,
  // so a source without a route is refused and nothing is executed. With exchange 0 nothing has to
  // go back, so the same unknown source gets its call executed.
  const Cas cas[] = {
      {"known source", kInterlDistant, true, 5, signaler, 1, u""},
      {"unknown target", kInterlDistant, false, 5, signaler, 0,
       Format(RS_RoutageImpossibleVers, {kInterlInconnu.ToString()})},
      {"unknown source", kInterlInconnu, true, 5, signaler, 0,
       Format(RS_RoutageImpossibleDepuis, {kInterlInconnu.ToString()})},
      {"no exchange, unknown source", kInterlInconnu, true, 0, signaler, 1, u""},
      {"no exchange, failing call", kInterlInconnu, true, 0, absent, 0, u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The records add up over calls, so they are emptied for each case; otherwise a count of 1
    // would include the previous cases.
    canal->Messages.clear();
    service->NombreAppels = 0;
    Arriver(c.Source, c.VersA ? a->GetId() : kInterlInconnu, c.IdEchange, c.Requete);
    EXPECT_EQ(service->NombreAppels, c.Executions);
    if (c.IdEchange == 0) {
      // Without an exchange nothing is sent back, even when the call failed: there would be no one
      // to match the error to.
      EXPECT_TRUE(canal->Messages.empty());
      continue;
    }
    ASSERT_EQ(canal->Messages.size(), 1u);
    const auto& message = canal->Messages[0];
    EXPECT_EQ(message.Source, c.VersA ? a->GetId() : kInterlInconnu);
    EXPECT_EQ(message.Cible, c.Source);
    EXPECT_EQ(message.IdEchange, 5);
    // Answered from the dispatch with the arriving word; routed back with the arrival mark.
    EXPECT_EQ(message.Autorisations, c.Source == kInterlInconnu ? kAutReponse : kAutArriveeParMessage | kAutReponse);
    if (c.Erreur.empty()) {
      EXPECT_EQ(LireReponse(message.Donnees).Statut, 0);
      continue;
    }
    const std::unique_ptr<Exception> erreur = ExceptionDe(message);
    EXPECT_EQ(erreur->Message(), c.Erreur);
    EXPECT_NE(dynamic_cast<ERoutageImpossibleSilencieux*>(erreur.get()), nullptr);
  }
}

TEST_F(Interlocuteur, AnAliasOfTheInterlocutorIsNoTarget) {
  Apprendre(kInterlDistant);
  // Giving the interlocutor's own interface and no intermediary makes the alias an identity of a.
  // It is then listed among the image identifiers, but a request addressed to it is not executed
  // as one for a would be.
  a->AjouterInterlocuteursConnectes({{kInterlAlias, a->Moi(), Guid(), {}, false}}, nullptr, false);
  EXPECT_EQ(a->GetIdentifiantsImage(), std::vector<Guid>{kInterlAlias});
  // The new route was declared on the channel.
  ASSERT_EQ(canal->Messages.size(), 1u);
  EXPECT_EQ(canal->Messages[0].Autorisations, kAutMessageDeclaration);
  // The declaration is removed so that the single message checked below can only be the answer to
  // the request.
  canal->Messages.clear();
  Arriver(kInterlDistant, kInterlAlias, 9, signaler);
  EXPECT_EQ(service->NombreAppels, 0);
  ASSERT_EQ(canal->Messages.size(), 1u);
  const std::unique_ptr<Exception> erreur = ExceptionDe(canal->Messages[0]);
  EXPECT_EQ(erreur->Message(), Format(RS_RoutageImpossibleVers, {kInterlAlias.ToString()}));
  const Exception& recue = *erreur;
  // The exact class is wanted here, and a dynamic_cast would let a derived one through. Taken
  // through a reference to a polymorphic type, typeid gives the class of the object itself.
  EXPECT_EQ(typeid(recue), typeid(ERoutageImpossible));
}

TEST_F(Interlocuteur, AFailureThatStopsTheCommunicationIsNeverAnswered) {
  Creer<TInterlServiceArret>(true, *a->GetListeProxies());
  Apprendre(kInterlDistant);
  const TypeRequeteInterlocuteur arreter =
      InterlRequeteDe<IInterlServiceArret>([](IInterlServiceArret& AS) { AS.Arreter(); });
  // The exception has to come out of Transmettre in both cases. Exchange 4 is the telling one: an
  // answer is owed, and still no message may appear on the channel.
  for (int32_t echange : {0, 4}) {
    test::AttendreException<EInterlArretEssai>([&] { Arriver(kInterlDistant, a->GetId(), echange, arreter); },
                                               u"arrêt nécessaire");
  }
  EXPECT_TRUE(canal->Messages.empty());
}

TEST_F(Interlocuteur, BadMessagesRaiseTheirFormatText) {
  const Ref<IIntermediaire> source(canal.get());
  // A word of 0x10 without data gets the same text as a request whose three bytes cannot be read.
  // The response text is kept for a message marked kAutReponse, as the last case shows.
  test::AttendreException([&] { a->Transmettre(source, kInterlDistant, a->GetId(), 0, 0x10, {}); },
                          RS_RequeteFormatIncorrect);
  test::AttendreException(
      [&] {
        a->Transmettre(source, kInterlDistant, a->GetId(), 0, kAutRequete, {1, 2, 3});
      },
      RS_RequeteFormatIncorrect);
  test::AttendreException([&] { a->Transmettre(source, kInterlDistant, a->GetId(), 1, kAutReponse, {1}); },
                          RS_ReponseFormatIncorrect);
}

TEST_F(Interlocuteur, DeactivationEndsTheWaitingExchangesUntilReactivated) {
  const Ref<TInterlAbonneReponse> premier = Creer<TInterlAbonneReponse>();
  // Two exchanges are opened so that ending just the first would be noticed.
  const Ref<TInterlAbonneReponse> second = Creer<TInterlAbonneReponse>();
  a->GetGestionnaireReponses()->Ajouter(Ref<IAbonneReponseServiceInvocable>(premier.get()));
  a->GetGestionnaireReponses()->Ajouter(Ref<IAbonneReponseServiceInvocable>(second.get()));
  a->SetActif(false);
  // Deactivation ends each open exchange as a failure carrying the closed-channel text. The
  // routing calls further down are refused with the same text.
  const std::vector<String> attendu{u"échec " + String(RS_CanalFerme)};
  EXPECT_EQ(premier->Journal, attendu);
  EXPECT_EQ(second->Journal, attendu);
  EXPECT_FALSE(a->EstActif());
  EXPECT_EQ(a->GetListeProxies()->Nombre(), 0);
  // The interlocutor is both source and target in these calls, so a missing route cannot be the
  // reason for the refusal: it comes from being inactive.
  const Guid id = a->GetId();
  test::AttendreException([&] { a->RouterRequete(id, id, 0, 0, signaler.GuidService, signaler.IndiceMethode, {}, {}); },
                          RS_CanalFerme);
  test::AttendreException([&] { a->RouterReponse(id, id, 1, 0, 0, {}); }, RS_CanalFerme);
  test::AttendreException([&] { a->RouterFermetureCanal(id, id, id); }, RS_CanalFerme);

  a->SetActif(true);
  // Deactivation emptied the proxy list, the fixture's example service included. Reactivation
  // brings back the built-in services by itself, but this one has to be created again before it
  // can be called.
  Creer<TServiceExemple>(true, *a->GetListeProxies());
  EXPECT_TRUE(a->GetListeProxies()->ProxyRecense(IServiceGestionProxies::IID));
  // There is no expectation on this line: the request that was refused above passes if it does not
  // throw.
  a->RouterRequete(id, id, 0, 0, signaler.GuidService, signaler.IndiceMethode, signaler.Parametres, {});
}

TEST_F(Interlocuteur, AReflectedResponseGoesBackToItsSource) {
  Apprendre(kInterlDistant);
  const TBytes reponse = EcrireReponse({0, {4, 2}});
  // Nobody here waits for exchange 6, so the response must be turned round without being matched
  // to a local exchange. It leaves with source and target swapped and the same number and data.
  // Its word goes from kAutReponse | kAutReflechir | 0x20 to kAutReponse | 0x20, which shows that
  // the other bits are kept.
  a->Transmettre(Ref<IIntermediaire>(canal.get()), kInterlDistant, a->GetId(), 6, kAutReponse | kAutReflechir | 0x20,
                 reponse);
  ASSERT_EQ(canal->Messages.size(), 1u);
  EXPECT_EQ(canal->Messages[0].Source, a->GetId());
  EXPECT_EQ(canal->Messages[0].Cible, kInterlDistant);
  EXPECT_EQ(canal->Messages[0].IdEchange, 6);
  EXPECT_EQ(canal->Messages[0].Autorisations, kAutReponse | 0x20u);
  EXPECT_EQ(canal->Messages[0].Donnees, reponse);
}

TEST_F(Interlocuteur, AnInterruptedWaitRaisesTheInterruption) {
  Apprendre(kInterlDistant);
  const Ref<TAttenteEssai> attente = Creer<TAttenteEssai>();
  const Ref<IInvocateurService> invocateur = Creer<TInvocateurServiceInterlocuteur>(
      true, a->Moi(), kTypeClientTous, kInterlDistant, Ref<IAttente>(attente.get()), nullptr);
  // Runs while Invoquer is waiting. The request has left by then, so the number the interlocutor
  // gave the exchange can be read from the recorded message; it is not known before. The ASSERT
  // leaves this lambda alone, not the whole test.
  attente->Pendant = [&] {
    ASSERT_EQ(canal->Messages.size(), 1u);
    a->InterrompreAttenteReponse(a->GetId(), kInterlDistant, canal->Messages[0].IdEchange, 0, u"assez attendu");
  };
  TBytes reponse;
  TBytes requete = signaler.Parametres;
  test::AttendreException<EInterruptionAttenteReponse>(
      [&] { invocateur->Invoquer(reponse, signaler.GuidService, signaler.IndiceMethode, requete, 0, false); },
      u"assez attendu");
  // An interrupted exchange must also be removed, or its subscriber would stay in the response
  // manager after the call has returned.
  EXPECT_TRUE(a->GetGestionnaireReponses()->EstVide());
}

// An error answer this side cannot read (its class unknown here) ends the call with an error.
TEST_F(Interlocuteur, AnUnreadableErrorAnswerEndsTheCall) {
  Apprendre(kInterlDistant);
  const Ref<TAttenteEssai> attente = Creer<TAttenteEssai>();
  const Ref<IInvocateurService> invocateur = Creer<TInvocateurServiceInterlocuteur>(
      true, a->Moi(), kTypeClientTous, kInterlDistant, Ref<IAttente>(attente.get()), nullptr);
  attente->Pendant = [&] {
    ASSERT_EQ(canal->Messages.size(), 1u);
    // Status 1 announces a serialised exception, but these bytes do not give one. The failure to
    // read it must still close the exchange, since no second answer will come.
    a->RouterReponse(kInterlDistant, a->GetId(), canal->Messages[0].IdEchange, 0, 1, {0xFF, 0x01, 0x02});
  };
  TBytes reponse;
  TBytes requete = signaler.Parametres;
  // This text stays in place if Invoquer returns without throwing, so the first comparison below
  // fails when the error is swallowed.
  String message = u"aucune erreur";
  try {
    invocateur->Invoquer(reponse, signaler.GuidService, signaler.IndiceMethode, requete, 0, false);
  } catch (const Exception& e) {
    message = e.Message();
  }
  // The test's wait says "attente sans fin" when the exchange is still open after the answer.
  EXPECT_NE(message, u"aucune erreur");
  EXPECT_NE(message, u"attente sans fin");
  EXPECT_FALSE(message.empty());
  EXPECT_TRUE(a->GetGestionnaireReponses()->EstVide());
}

// The interruption of a call whose target went away meanwhile turns back where its route ends:
// the caller does not wait for ever.
TEST_F(Interlocuteur, AnInterruptionReachesTheCallerOnceItsTargetHasGone) {
  Apprendre(kInterlDistant);
  const Ref<TAttenteEssai> attente = Creer<TAttenteEssai>();
  const Ref<IInvocateurService> invocateur = Creer<TInvocateurServiceInterlocuteur>(
      true, a->Moi(), kTypeClientTous, kInterlDistant, Ref<IAttente>(attente.get()), nullptr);
  attente->Pendant = [&] {
    ASSERT_EQ(canal->Messages.size(), 1u);
    // Taking the route away must not end the waiting exchange by itself: the test expects the call
    // to finish with the text "parti" of the interruption sent next, when there is no longer a
    // path to the target.
    a->RetirerInterlocuteursConnectes({{kInterlDistant, nullptr, Guid(), {}, false}}, nullptr);
    a->InterrompreAttenteReponse(a->GetId(), kInterlDistant, canal->Messages[0].IdEchange, 0, u"parti");
  };
  TBytes reponse;
  TBytes requete = signaler.Parametres;
  test::AttendreException<EInterruptionAttenteReponse>(
      [&] { invocateur->Invoquer(reponse, signaler.GuidService, signaler.IndiceMethode, requete, 0, false); },
      u"parti");
  EXPECT_TRUE(a->GetGestionnaireReponses()->EstVide());
}

TEST_F(Interlocuteur, ABlockRefusesItsSourceUntilItEnds) {
  Apprendre(kInterlDistant);
  struct Cas {
    int32_t Minutes;
    uint64_t Ecoule;
    bool Refuse;
  };
  // A block of one minute lasts 60000 ms. Set at tick 1000, it still refuses at 60999 and has
  // ended at 61000, so the end itself is outside the block. Zero minutes means a block without
  // end, still in force after 1000000000 ms, more than eleven days.
  const Cas cas[] = {{1, 0, true}, {1, 59999, true}, {1, 60000, false}, {0, 1000000000, true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Minutes << " min, " << c.Ecoule << " ms");
    gInterlTicks = 1000;
    // The block is set before the clock moves, so its end is counted from tick 1000 in each case.
    a->BloquerInterlocuteur(kInterlDistant, c.Minutes, u"bloqué");
    gInterlTicks += c.Ecoule;
    canal->Messages.clear();
    service->NombreAppels = 0;
    Arriver(kInterlDistant, a->GetId(), 3, signaler);
    EXPECT_EQ(service->NombreAppels, c.Refuse ? 0 : 1);
    ASSERT_EQ(canal->Messages.size(), 1u);
    if (c.Refuse)
      EXPECT_EQ(ExceptionDe(canal->Messages[0])->Message(), u"bloqué");
    else
      EXPECT_EQ(LireReponse(canal->Messages[0].Donnees).Statut, 0);
    // Other sources are not concerned.
    service->NombreAppels = 0;
    // Exchange 0 is needed here: this source has no route, and with an answer owed it would be
    // refused for that reason instead of showing that the block leaves it alone.
    a->RouterRequete(kInterlInconnu, a->GetId(), 0, 0, signaler.GuidService, signaler.IndiceMethode, {}, {});
    EXPECT_EQ(service->NombreAppels, 1);
    // Blocks of sources that are no longer known are dropped with the routes.
    a->RetirerInterlocuteursConnectes({{kInterlDistant, nullptr, Guid(), {}, false}}, nullptr);
    EXPECT_TRUE(a->Blocages().empty());
    // The route comes back without its old block, so the next case depends on its own call to
    // BloquerInterlocuteur and not on what the previous case left.
    Apprendre(kInterlDistant);
  }
}

// Two interlocutors linked directly: a call through a generated proxy reaches the other's
// service, with the caller's fields set during the call and restored after it.
TEST_F(Interlocuteur, LinkedInterlocutorsCallEachOtherAndTellTheirSubscribers) {
  Ref<TInterlocuteur> b = Nouveau(2);
  const Ref<TInterlAbonneEssai> abonneA = Creer<TInterlAbonneEssai>();
  const Ref<TInterlAbonneEssai> abonneB = Creer<TInterlAbonneEssai>();
  a->GetAbonnes()->Ajouter(Ref<IInterface>(static_cast<IAbonneInterlocuteur*>(abonneA.get())), false);
  b->GetAbonnes()->Ajouter(Ref<IInterface>(static_cast<IAbonneInterlocuteur*>(abonneB.get())), false);
  RelierInterlocuteurs(a->Moi(), b->Moi());
  // The whole journal is compared, so a connection announced twice would fail as well as one not
  // announced at all.
  EXPECT_EQ(abonneA->Journal, std::vector<String>{u"connexion " + b->GetId().ToString()});
  EXPECT_EQ(abonneB->Journal, std::vector<String>{u"connexion " + a->GetId().ToString()});
  EXPECT_EQ(b->GetInterlocuteursRelies(), std::vector<Ref<IInterlocuteur>>{a->Moi()});

  Ref<TProxyGeneriqueServiceInvocable> proxy =
      Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceExemple>(), kTypeClientTous, false);
  // The call starts from b and is aimed at a. This wait has no callback to supply an answer: over
  // a direct link the response must already have arrived, and an exchange still open would end in
  // the wait's own error.
  proxy->SetInvocateur(Creer<TInvocateurServiceInterlocuteur>(true, b->Moi(), kTypeClientTous, a->GetId(),
                                                              Ref<IAttente>(Creer<TAttenteEssai>().get()), nullptr));
  int32_t n = 0;
  EXPECT_TRUE(Interroger<IServiceExemple>(proxy)->Compter(u"ab", n));
  EXPECT_EQ(n, 7);
  // Outside a call the caller fields are back to a null identity and exchange 0, although b had
  // called with an exchange of its own.
  EXPECT_TRUE(a->GetIdAppelant().IsNull());
  EXPECT_EQ(a->GetIdEchangeAppelant(), 0);
  service->Echouer = true;
  // The service's exception crosses the link and is raised again at the caller with its text. The
  // exchange must be closed after this failure as it is after a success.
  test::AttendreException([&] { Interroger<IServiceExemple>(proxy)->Compter(u"ab", n); }, u"échec de Compter");
  EXPECT_TRUE(b->GetGestionnaireReponses()->EstVide());

  abonneB->Journal.clear();
  // Closing one side undoes the link on the other: b hears of the departure and loses a from its
  // linked list. The routes learned through the link go too, which leaves a single entry in b's
  // table.
  a->Fermer();
  EXPECT_EQ(abonneB->Journal, std::vector<String>{u"déconnexion " + a->GetId().ToString()});
  EXPECT_TRUE(b->GetInterlocuteursRelies().empty());
  EXPECT_EQ(b->Table().size(), 1u);
}

TEST_F(Interlocuteur, ImageIdentifiersAreToldWhenTheyComeAndGo) {
  const Ref<TInterlAbonneEssai> abonne = Creer<TInterlAbonneEssai>();
  a->GetAbonnes()->Ajouter(Ref<IInterface>(static_cast<IAbonneInterlocuteur*>(abonne.get())), false);
  // No channel is involved: the entry names a itself, so the alias counts as an image identifier.
  // The withdrawal names a in the same way, and the journal must show the addition before the
  // removal.
  a->AjouterInterlocuteursConnectes({{kInterlAlias, a->Moi(), Guid(), {}, false}}, nullptr, false);
  a->RetirerInterlocuteursConnectes({{kInterlAlias, a->Moi(), Guid(), {}, false}}, nullptr);
  EXPECT_EQ(abonne->Journal,
            (std::vector<String>{u"ajout " + kInterlAlias.ToString(), u"suppression " + kInterlAlias.ToString()}));
  EXPECT_TRUE(a->GetIdentifiantsImage().empty());
}

// An image fills its proxies from the interlocutor it stands for; the notifications that reached
// it before are delivered then, in their order.
TEST_F(Interlocuteur, NotificationsWaitForTheProxiesOfAnImage) {
  // The notification proxy the served side offers.
  Ref<TProxyGeneriqueServiceInvocable> notification =
      Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceExemple>(), kTypeClientTous, false);
  // Registered with a's manager so that the image can learn of it when it prepares itself. The
  // count of 1 checked after the preparation is this proxy, found again on the image's side.
  a->GetGestionnaireInvocateursMultiples()->AjouterProxy(notification, apiInvocateurDelencheProxy);
  // The invokers made by this factory lead straight to a's proxy list, so the image questions the
  // interlocutor it stands for without a channel or a route between them.
  const Ref<TInterlFabriqueBoucle> fabrique = Creer<TInterlFabriqueBoucle>(*a->GetListeProxies());
  const Ref<TInterlConnecteurEssai> connecteur =
      Creer<TInterlConnecteurEssai>(Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get())));
  Ref<TInterlocuteur> image =
      Creer<TInterlocuteur>(true, 1u, Ref<IInterface>(static_cast<IConnecteurInterlocuteur*>(connecteur.get())),
                            nullptr, false, std::nullopt, nullptr, true, a->GetId());
  ouverts.push_back(image);
  // The image makes use of the connector's factory but does not show the connector as its own.
  EXPECT_EQ(image->GetConnecteur(), nullptr);

  // The local subscriber of the notifications.
  const Ref<TInterlNotesEssai> notes = Creer<TInterlNotesEssai>();
  image->GetGestionnaireInvocateursMultiples()
      ->GetInvocateur(IServiceExemple::IID)
      ->Ajouter(Ref<IInterface>(static_cast<IServiceExemple*>(notes.get())), false);
  // Two different texts are sent so that the final comparison checks the order of delivery as well
  // as the fact of it.
  for (const char16_t* texte : {u"un", u"deux"}) {
    const TypeRequeteInterlocuteur noter =
        InterlRequeteDe<IServiceExemple>([&](IServiceExemple& AS) { AS.Noter(texte); });
    image->RouterRequete(kInterlDistant, image->GetId(), 0, kAutNotification, noter.GuidService, noter.IndiceMethode,
                         noter.Parametres, {});
  }
  // The image has no proxy to hand these to yet, so they must be held back: neither dropped nor
  // delivered early.
  EXPECT_EQ(image->NombreNotificationsEnAttente(), 2u);
  EXPECT_TRUE(notes->Notes.empty());
  image->PreparerProxies(nullptr);
  EXPECT_TRUE(image->ProxiesPrets());
  EXPECT_EQ(image->NombreNotificationsEnAttente(), 0u);
  EXPECT_TRUE(image->GetListeProxies()->ProxyRecense(IServiceExemple::IID));
  EXPECT_EQ(image->GetGestionnaireInvocateursMultiples()->TableauProxies(kTypeClientTous).size(), 1u);
  EXPECT_EQ(notes->Notes, (std::vector<String>{u"un", u"deux"}));

  // Releasing brings the image back to its state before the preparation, not ready and with an
  // empty list.
  image->LibererProxies(nullptr);
  EXPECT_FALSE(image->ProxiesPrets());
  EXPECT_EQ(image->GetListeProxies()->Nombre(), 0);
}

TEST_F(Interlocuteur, APreparationThatFailsOrIsOvertakenLeavesNoProxies) {
  const Ref<TInterlFabriqueBoucle> fabrique = Creer<TInterlFabriqueBoucle>(*a->GetListeProxies());
  const Ref<TInterlConnecteurEssai> connecteur =
      Creer<TInterlConnecteurEssai>(Ref<IInterface>(static_cast<IFabriqueInvocateursInterlocuteurs*>(fabrique.get())));
  Ref<TInterlocuteur> image =
      Creer<TInterlocuteur>(true, 1u, Ref<IInterface>(static_cast<IConnecteurInterlocuteur*>(connecteur.get())),
                            nullptr, false, std::nullopt, nullptr, true, a->GetId());
  ouverts.push_back(image);

  // Built without a connector, this image has nowhere to get a factory from, and the preparation
  // must say so instead of leaving it half ready.
  Ref<TInterlocuteur> sansFabrique = Nouveau(1, true);
  test::AttendreException([&] { sansFabrique->PreparerProxies(nullptr); }, RS_FabriqueInvocateursAbsente);
  EXPECT_FALSE(sansFabrique->ProxiesPrets());

  // The failure comes while the preparation is asking for an invoker. It must reach the caller
  // unchanged and leave the image unready.
  fabrique->AvantCreation = [] { throw Exception(u"pas d'invocateur"); };
  test::AttendreException([&] { image->PreparerProxies(nullptr); }, u"pas d'invocateur");
  EXPECT_FALSE(image->ProxiesPrets());

  // The release happens inside the preparation that is still running. The preparation then has to
  // notice that it was overtaken and drop what it gathered. It ends without an exception, yet the
  // image stays unready and its list empty.
  fabrique->AvantCreation = [&] { image->LibererProxies(nullptr); };
  image->PreparerProxies(nullptr);
  EXPECT_FALSE(image->ProxiesPrets());
  EXPECT_EQ(image->GetListeProxies()->Nombre(), 0);

  fabrique->AvantCreation = nullptr;
  // Neither the failure nor the overtaken attempt may block the image: with the hook gone, an
  // ordinary preparation succeeds.
  image->PreparerProxies(nullptr);
  EXPECT_TRUE(image->ProxiesPrets());
}

TEST_F(Interlocuteur, KeysAndClosesGoToTheChannelOrAlongTheRoute) {
  Apprendre(kInterlDistant);
  const TBytes materiau{9, 8, 7};
  // The third argument chooses the way. When it names a itself, the key goes directly to the
  // channel that leads to the target and no message is sent. When it names someone else, as in the
  // second pair of calls, the key travels along the route as a message.
  a->RouterCleChiffrement(a->GetId(), kInterlDistant, a->GetId(), materiau);
  a->RouterFermetureCanal(a->GetId(), kInterlDistant, a->GetId());
  EXPECT_EQ(canal->Cles, std::vector<TBytes>{materiau});
  EXPECT_EQ(canal->Fermetures, 1);
  EXPECT_TRUE(canal->Messages.empty());

  a->RouterCleChiffrement(a->GetId(), kInterlDistant, kInterlDistant, materiau);
  a->RouterFermetureCanal(a->GetId(), kInterlDistant, kInterlDistant);
  // Unknown targets and local ones are left alone.
  a->RouterCleChiffrement(a->GetId(), kInterlInconnu, a->GetId(), materiau);
  a->RouterFermetureCanal(a->GetId(), a->GetId(), a->GetId());
  // The two messages come from the pair addressed to kInterlDistant. The calls with an unknown or
  // a local target add nothing, neither a message here nor a second key in Cles.
  ASSERT_EQ(canal->Messages.size(), 2u);
  EXPECT_EQ(canal->Messages[0].Autorisations, kAutCleCanal);
  EXPECT_EQ(LireCleCanal(canal->Messages[0].Donnees), (TypeCleCanalInterlocuteur{kInterlDistant, materiau}));
  EXPECT_EQ(canal->Messages[1].Autorisations, kAutFermetureCanal);
  EXPECT_EQ(LireFermetureCanal(canal->Messages[1].Donnees), kInterlDistant);
  EXPECT_EQ(canal->Cles.size(), 1u);
}

TEST_F(Interlocuteur, NotificationsMayBeReservedToOneTargetOrRefusedBySubscribers) {
  const Ref<TInterlAbonneEssai> abonne = Creer<TInterlAbonneEssai>();
  a->GetAbonnes()->Ajouter(Ref<IInterface>(static_cast<IAbonneInterlocuteur*>(abonne.get())), false);
  // As long as no exclusive target is set, even a notification marked exclusive may go to anyone.
  EXPECT_TRUE(a->AutoriserEnvoiNotification(kInterlDistant, kAutNotificationExclusive));
  a->SetIdCibleNotificationsExclusives(kInterlDistant);
  EXPECT_TRUE(a->AutoriserEnvoiNotification(kInterlDistant, kAutNotificationExclusive));
  EXPECT_FALSE(a->AutoriserEnvoiNotification(kInterlInconnu, kAutNotificationExclusive));
  // The reservation concerns exclusive notifications: an ordinary one may still go to another
  // target.
  EXPECT_TRUE(a->AutoriserEnvoiNotification(kInterlInconnu, kAutNotification));
  abonne->Refuser = true;
  // A subscriber's refusal is enough on its own, even for the target that exclusive notifications
  // are reserved to.
  EXPECT_FALSE(a->AutoriserEnvoiNotification(kInterlDistant, kAutNotification));
}

TEST_F(Interlocuteur, TheCallerFieldsHoldDuringEachLocalExecutionAndAreRestored) {
  Apprendre(kInterlDistant);
  const Ref<TInterlServiceAppelant> appelant = Creer<TInterlServiceAppelant>(true, *a);
  const TypeRequeteInterlocuteur noter =
      InterlRequeteDe<IInterlServiceAppelant>([](IInterlServiceAppelant& AS) { AS.Noter(); });
  appelant->Imbrique = [&] {
    // Exchange 0 lets this unrouted source be executed; with an answer owed, it would be refused
    // before reaching the service.
    a->RouterRequete(kInterlInconnu, a->GetId(), 0, 0, noter.GuidService, noter.IndiceMethode, noter.Parametres, {});
  };
  Arriver(kInterlDistant, a->GetId(), 12, noter);
  // The nested call is recorded first, with its own source and exchange 0. The outer one follows
  // with kInterlDistant and 12, which shows that the end of the nested call restores the previous
  // caller instead of clearing the fields.
  const std::vector<std::pair<Guid, int32_t>> attendu{{kInterlInconnu, 0}, {kInterlDistant, 12}};
  EXPECT_EQ(appelant->Appelants, attendu);
  EXPECT_TRUE(a->GetIdAppelant().IsNull());
  EXPECT_EQ(a->GetIdEchangeAppelant(), 0);
}

TEST_F(Interlocuteur, CallbacksReachTheExchangeThisSideWaitsFor) {
  const Ref<TInterlAbonneReponse> abonne = Creer<TInterlAbonneReponse>();
  // The number returned by Ajouter identifies the exchange, and the callbacks below have to carry
  // it to reach this subscriber.
  const int32_t id = a->GetGestionnaireReponses()->Ajouter(Ref<IAbonneReponseServiceInvocable>(abonne.get()));
  const uint32_t rappel = kAutCallback | kAutSansReponse;
  a->RouterRequete(kInterlDistant, a->GetId(), id, rappel, signaler.GuidService, 4, {1, 2, 3}, {});
  // A null service with index -1 ends the exchange normally. The callback before it, with index 4
  // and three bytes, delivers a response and leaves the exchange open, so several may come before
  // the end.
  a->RouterRequete(kInterlDistant, a->GetId(), id, rappel, Guid(), -1, {}, {});
  EXPECT_EQ(abonne->Journal, (std::vector<String>{u"réponse 4 (3)", u"fin "}));
  EXPECT_TRUE(a->GetGestionnaireReponses()->EstVide());
}

TEST_F(Interlocuteur, AnnexDataAbandonTheExchangesOfAFailedWrite) {
  // Without a manager the annex data are empty, not an error.
  EXPECT_TRUE(a->GetDonneesAnnexes(0).empty());
  const Ref<TInterlAnnexesEssai> annexes = Creer<TInterlAnnexesEssai>(a->GetGestionnaireReponses());
  a->SetGestionDonneesAnnexes(Ref<IGestionDonneesAnnexes>(annexes.get()));
  // The proxies service reaches the manager through the interlocutor's annex-data access.
  void* avec = nullptr;
  ASSERT_EQ(a->QueryInterface(Guid::Litteral("{0E7EF08D-1473-495A-B618-CFEE88611C80}"), &avec), S_OK);
  // Under the COM rules QueryInterface returns a pointer that already carries a reference the
  // caller must release; Adopter takes it into a Ref.
  EXPECT_EQ(Ref<IAvecGestionDonneesAnnexes>::Adopter(static_cast<IAvecGestionDonneesAnnexes*>(avec))
                ->GetGestionDonneesAnnexes()
                .get(),
            static_cast<IGestionDonneesAnnexes*>(annexes.get()));
  EXPECT_EQ(a->GetDonneesAnnexes(0), TBytes{3});
  annexes->Echouer = true;
  test::AttendreException([&] { a->GetDonneesAnnexes(0); }, u"annexes illisibles");
  ASSERT_EQ(annexes->Abonnes.size(), 2u);
  // The first write succeeded, so its exchange stays open with an empty journal. Only the exchange
  // opened during the failed write is ended, with that failure's text.
  EXPECT_TRUE(annexes->Abonnes[0]->Journal.empty());
  EXPECT_EQ(annexes->Abonnes[1]->Journal, std::vector<String>{u"échec annexes illisibles"});
  a->SetGestionDonneesAnnexes(nullptr);
}

TEST_F(Interlocuteur, TheConnectorFollowsTheInterlocutorButNotItsImages) {
  const Ref<TInterlConnecteurEssai> connecteur = Creer<TInterlConnecteurEssai>(nullptr);
  const Ref<IInterface> commeInterface(static_cast<IConnecteurInterlocuteur*>(connecteur.get()));
  // The image and b share one connector, so its state shows which of the two governs it.
  Ref<TInterlocuteur> image = Nouveau(1, true, commeInterface);
  Ref<TInterlocuteur> b = Nouveau(1, false, commeInterface);
  b->ActiverConnecteur(true);
  EXPECT_TRUE(connecteur->Actif);
  EXPECT_TRUE(b->ConnecteurActif());
  EXPECT_FALSE(image->ConnecteurActif());
  // Deactivating the image leaves the shared connector running, whereas deactivating b stops it.
  image->SetActif(false);
  EXPECT_TRUE(connecteur->Actif);
  b->SetActif(false);
  EXPECT_FALSE(connecteur->Actif);
  // b is inactive at this point, so switching its connector on must first make the interlocutor
  // itself active again.
  b->ActiverConnecteur(true);
  EXPECT_TRUE(b->EstActif());
}

TEST_F(Interlocuteur, TheConstraintsCheckRaisesTheSubscribersRefusal) {
  const Ref<TInterlAbonneEssai> abonne = Creer<TInterlAbonneEssai>();
  a->GetAbonnes()->Ajouter(Ref<IInterface>(static_cast<IAbonneInterlocuteur*>(abonne.get())), false);
  // The subscriber has no refusal text yet, so the check must pass without throwing. Once the text
  // is set, the exception the subscriber hands back is raised to the caller with its class and
  // message.
  a->VerifierContraintesApplicatives();
  abonne->RefusContraintes = u"refusé";
  test::AttendreException<ERoutageImpossible>([&] { a->VerifierContraintesApplicatives(); }, u"refusé");
}

}  // namespace
}  // namespace orv
