/*
 * Checks how callback, progress-factory and tick-count parameters are encoded, decoded and
 * converted. The callback tests link two fake interlocutors: a call on the client's proxy becomes
 * request bytes, the server runs the service, and the service's calls on its callback return as
 * requests in the other direction. Each fake keeps the requests it sent, which lets the tests
 * compare ids and bytes. The other tests drive a serialiser or converter directly, with a value
 * container and a formatter over a byte stream where needed.
 */
#include "comm/services/SerialisateursParametresInterlocuteur.h"

#include <gtest/gtest.h>

#include <limits>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "comm/tests/InterlocuteursServisEssai.h"
#include "comm/tests/ServicesEssai.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/CallbackAvecAttente.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/Progression.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/Stream.h"
#include "tests/support/AttendreException.h"

namespace orv::essais {

ORV_INTERFACE_INVOCABLE(ICallbackSerialEssai, IInterface, "{4F0C2B7E-91D3-4A6B-8C25-3E7D1F9A0B64}",
  (void, Avancer, (valeur, int32_t, APas)));

ORV_INTERFACE_INVOCABLE(IServiceSerialEssai, IInterface, "{B2E95A41-6C07-4D8F-A3B1-7F4C0E2D9A58}",
  (void, Lancer, (const, Ref<ICallbackSerialEssai>, ACallback), (valeur, int32_t, AFois)));

}  // namespace orv::essais

namespace orv {
namespace {

using essais::ICallbackSerialEssai;
using essais::IServiceSerialEssai;
using essais::TFauxInterlocuteurServi;

// The service's description, its callback parameter served by the callback serialiser.
Ref<IInfoServiceInvocable> SerialDescriptionService() {
  // The service's proxy and the client's are both built from this description, so the two sides
  // encode the first parameter of Lancer in the same way.
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceSerialEssai>();
  // Parameter 0 is ACallback; AFois keeps the serialiser it has by default.
  info->ChercherMethode(u"Lancer")->Parametres(0)->SetSerialisateur(
      Creer<TSerialisateurParametreCallback>(true, InfoServiceInvocable<ICallbackSerialEssai>()));
  return info;
}

// Calls the callback AFois times, with 1, 2, ...
class TServiceSerialEssai : public TServiceInvocable, public IServiceSerialEssai {
  ORV_CLASSE(TServiceSerialEssai, TServiceInvocable, IServiceSerialEssai)
public:
  using TServiceInvocable::TServiceInvocable;
  void Lancer(const Ref<ICallbackSerialEssai>& ACallback, int32_t AFois) override {
    CallbackRecu = static_cast<bool>(ACallback);
    // A nil callback is acceptable only with AFois at 0, when the loop body does not run.
    for (int32_t i = 1; i <= AFois; ++i) ACallback->Avancer(i);
  }
  bool CallbackRecu = false;

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, SerialDescriptionService(), kTypeClientTous, false));
  }
};

// The client's own object, which stays on its side. Besides the steps it receives SignalerAbandon
// when the service is done with it, AEchec being false for a normal end.
class TCallbackSerialEssai : public TObjetInterfacable, public ICallbackSerialEssai, public ICallbackServiceAsynchrone {
  ORV_CLASSE(TCallbackSerialEssai, TObjetInterfacable, ICallbackSerialEssai, ICallbackServiceAsynchrone)
public:
  TCallbackSerialEssai() : TObjetInterfacable(true) {}
  void Avancer(int32_t APas) override { Pas.push_back(APas); }
  void SignalerAbandon(bool AEchec, const String& AMessage) override {
    // Counted rather than flagged, so that an end announced twice would show.
    ++Abandons;
    DernierEchec = AEchec;
    DernierMessage = AMessage;
  }
  std::vector<int32_t> Pas;
  int32_t Abandons = 0;
  bool DernierEchec = false;
  String DernierMessage;
};

// A binary formatter over a byte stream, with an interlocutor's context.
struct SerialFormateur {
  explicit SerialFormateur(const Ref<IInterlocuteur>& AInterlocuteur, TBytes AOctets = {})
      : flux(std::move(AOctets)), possede(CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false)) {
    // With a null interlocutor the formatter gets no context, which is enough for values such as
    // tick counts that need no lookup.
    if (AInterlocuteur) f().SetContexteSerialisation(AInterlocuteur->GetContexteSerialisation());
  }
  IFormatter& f() { return static_cast<IBinaryFormatter&>(*possede); }
  // Declared before possede, which is built on its address: members are built in order and
  // destroyed in reverse, so the formatter never outlives its stream.
  TBytesStream flux;
  decltype(CreerPossede<TBinaryFormatter>(nullptr, nullptr, false)) possede;
};

// One value of a serialiser, freed with its container.
struct SerialConteneur {
  explicit SerialConteneur(ISerialisateurParametre& ASerialisateur)
      : serialisateur(ASerialisateur), conteneur(ASerialisateur.CreerConteneur(u"p")) {}
  // The container goes back to the serialiser that created it, which must therefore still be
  // alive.
  ~SerialConteneur() { serialisateur.LibererConteneur(conteneur, true); }
  ISerialisateurParametre& serialisateur;
  TConteneurParametre* conteneur;
};

class SerialCallback : public testing::Test {
protected:
  // The interfaces are declared first, then the fakes are linked, since the service enters the
  // server's list and the proxy takes the client's invoker towards its partner.
  void SetUp() override {
    essais::DeclarerServicesEssai();
    DeclarerInterfaceInvocable<ICallbackSerialEssai>();
    DeclarerInterfaceInvocable<IServiceSerialEssai>();
    client = Creer<TFauxInterlocuteurServi>();
    serveur = Creer<TFauxInterlocuteurServi>();
    essais::RelierFaux(*client, *serveur);
    service = Creer<TServiceSerialEssai>(true, serveur->Liste);
    proxy = Creer<TProxyGeneriqueServiceInvocable>(true, SerialDescriptionService(), kTypeClientTous, false);
    proxy->SetInvocateur(client->InvocateurVersPartenaire(kTypeClientTous));
  }
  // Detaches the proxy from its invoker and empties the server's list while both fakes still
  // exist.
  void TearDown() override {
    proxy->SetInvocateur(nullptr);
    serveur->Liste.Vider();
  }

  Ref<TFauxInterlocuteurServi> client;
  Ref<TFauxInterlocuteurServi> serveur;
  Ref<TServiceSerialEssai> service;
  Ref<TProxyGeneriqueServiceInvocable> proxy;
};

// Lancer goes out with an id in place of the callback; the service calls Avancer with 1 then 2 on
// what it received, and those calls reach the client's object through that id.
TEST_F(SerialCallback, ACallbackRunsLocallyForEachCallAndIsToldItsEndOnce) {
  Ref<TCallbackSerialEssai> callback = Creer<TCallbackSerialEssai>();
  Interroger<IServiceSerialEssai>(proxy)->Lancer(callback, 2);

  EXPECT_TRUE(service->CallbackRecu);
  EXPECT_EQ(callback->Pas, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(callback->Abandons, 1);
  EXPECT_FALSE(callback->DernierEchec);
  // Only the id went out: the callback registers while the request is written, before the call
  // waits for its response.
  ASSERT_FALSE(client->Requetes.empty());
  // Two little-endian 32-bit integers: id 1 for the callback, then AFois = 2.
  EXPECT_EQ(client->Requetes[0].Parametres, (TBytes{1, 0, 0, 0, 2, 0, 0, 0}));
  // The callback calls came back under that id, then its end (method index -1).
  ASSERT_EQ(serveur->Requetes.size(), 3u);
  // Three requests for AFois = 2: Avancer(1), Avancer(2) and the end. All carry id 1, the one sent
  // in the first request, and the callback authorisation.
  for (const auto& requete : serveur->Requetes) {
    EXPECT_EQ(requete.IdEchange, 1);
    EXPECT_NE(requete.Autorisations & kAutCallback, 0u);
  }
  EXPECT_EQ(serveur->Requetes[2].Indice, -1);
  // The end has removed the callback from the client's pending responses; an entry left there
  // would keep its id in use.
  EXPECT_TRUE(client->Reponses->EstVide());
}

// Id 0 means no callback: the first four bytes are that id, the last four AFois. No request comes
// back from the server, not even an end, as there is nothing to release.
TEST_F(SerialCallback, ANilCallbackTravelsAsZeroAndRegistersNothing) {
  Interroger<IServiceSerialEssai>(proxy)->Lancer(nullptr, 0);
  EXPECT_FALSE(service->CallbackRecu);
  ASSERT_EQ(client->Requetes.size(), 1u);
  EXPECT_EQ(client->Requetes[0].Parametres, (TBytes{0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(serveur->Requetes.empty());
  EXPECT_TRUE(client->Reponses->EstVide());
}

// The last argument of EcrireValeur and LireValeur selects the output pass. The callback has
// already crossed on the input pass, so the output pass must neither register it again nor replace
// the value held in the container.
TEST_F(SerialCallback, TheOutputPassOfAnInOutCallbackWritesAndReadsNothing) {
  Ref<TSerialisateurParametreCallback> serialisateur =
      Creer<TSerialisateurParametreCallback>(true, InfoServiceInvocable<ICallbackSerialEssai>());
  SerialConteneur valeur(*serialisateur);
  Ref<TCallbackSerialEssai> callback = Creer<TCallbackSerialEssai>();
  serialisateur->FixerValeurDuConteneur(*valeur.conteneur, static_cast<ICallbackSerialEssai*>(callback.get()));

  SerialFormateur ecrit(client->Moi());
  serialisateur->EcrireValeur(*valeur.conteneur, ecrit.f(), nullptr, true);
  EXPECT_TRUE(ecrit.flux.Bytes().empty());
  EXPECT_TRUE(client->Reponses->EstVide());

  // These bytes would read as id 5; the unchanged value below shows that they were not used.
  SerialFormateur lu(serveur->Moi(), TBytes{5, 0, 0, 0});
  serialisateur->LireValeur(*valeur.conteneur, lu.f(), nullptr, true);
  // Compared through ICallbackSerialEssai, the same base by which the pointer was put in the
  // container, since the object has more than one interface base.
  EXPECT_EQ(TSerialisateurParametreInterface::ValeurDuConteneur(*valeur.conteneur).get(),
            static_cast<IInterface*>(static_cast<ICallbackSerialEssai*>(callback.get())));

  // An id no pending-responses manager gives is refused.
  SerialFormateur horsBornes(serveur->Moi(), TBytes{0, 0, 0, 0x80});
  // In little-endian order the four bytes give 0x80000000, which is negative as a signed 32-bit
  // integer.
  test::AttendreException([&] { serialisateur->LireValeur(*valeur.conteneur, horsBornes.f(), nullptr, false); },
                          RS_ErreurLectureFlux);

  // On the input pass a context without interlocutor fails in its lookup.
  SerialFormateur sansInterlocuteur(nullptr);
  // The formatter built from a null interlocutor has no context, so one that holds no interlocutor
  // is set by hand. This makes the failure come from the lookup in the context.
  sansInterlocuteur.f().SetContexteSerialisation(Creer<TContexteSerialisation>(nullptr));
  test::AttendreException([&] { serialisateur->EcrireValeur(*valeur.conteneur, sansInterlocuteur.f(), nullptr, false); },
                          SGenericItemNotFound);
}

// Writes each serialiser as an object and reads it back. The class is compared as well as the
// GUIDs, because the dynamic_cast to the base would also accept a progress serialiser restored as
// a plain callback one.
TEST_F(SerialCallback, TheSerialiserTravelsWithItsCallbackDescription) {
  struct Cas {
    const char* nom;
    Ref<TSerialisateurParametreCallback> serialisateur;
  };
  const Cas cas[] = {
      {"callback", Creer<TSerialisateurParametreCallback>(true, InfoServiceInvocable<ICallbackSerialEssai>())},
      {"progress factory", Creer<TSerialisateurFabriqueProgression>(true)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const TBytes octets = essais::EcrireObjet(c.serialisateur->CommeIInterface(), TFSTout::Classe());
    Ref<IInterface> relu = essais::LireObjet(octets, TFSTout::Classe());
    const Ref<ISerialisateurParametre> lu = Interroger<ISerialisateurParametre>(relu);
    auto* callback = dynamic_cast<TSerialisateurParametreCallback*>(lu.get());
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(callback->ClassType(), c.serialisateur->ClassType());
    EXPECT_EQ(callback->GetGuid(), c.serialisateur->GetGuid());
    EXPECT_EQ(callback->InfoCallback()->GetGuidService(), c.serialisateur->InfoCallback()->GetGuidService());
    EXPECT_TRUE(c.serialisateur->MemeEncodage(*callback));
  }
  // Here the two GUIDs differ: the parameter is declared as the local factory interface, while the
  // calls that travel are those of its asynchronous form.
  EXPECT_EQ(cas[1].serialisateur->GetGuid(), IFabriqueProgression::IID);
  EXPECT_EQ(cas[1].serialisateur->InfoCallback()->GetGuidService(), IFabriqueProgressionAsync::IID);
}

// A progress factory that does nothing.
class TFabriqueAsyncSerialEssai : public TObjetInterfacable, public IFabriqueProgressionAsync {
  ORV_CLASSE(TFabriqueAsyncSerialEssai, TObjetInterfacable, IFabriqueProgressionAsync)
public:
  TFabriqueAsyncSerialEssai() : TObjetInterfacable(true) {}
  // Empty bodies are enough, as the converter test looks only at which object it gets back.
  void Instancier(const Guid&, TKBPatienceOptions, const String&) override {}
  void Liberer(const Guid&) override {}
  void Afficher(const Guid&) override {}
  void Masquer(const Guid&) override {}
  void SetChangeTitre(const Guid&, const String&) override {}
  void SetTexteInfo(const Guid&, const String&) override {}
  void SetValeur(const Guid&, int32_t) override {}
  void SetValeurMin(const Guid&, int32_t) override {}
  void SetValeurMax(const Guid&, int32_t) override {}
  void SetOptions(const Guid&, TKBPatienceOptions) override {}
};

// Sending unwraps the local factory and must yield the very object it was built on; receiving
// wraps that object in a local factory which still gives it back.
TEST(SerialConvertisseur, AProgressFactoryTravelsInItsAsynchronousForm) {
  Ref<TConvertisseurFabriqueProgression> convertisseur = Creer<TConvertisseurFabriqueProgression>();
  Ref<IFabriqueProgressionAsync> async = Creer<TFabriqueAsyncSerialEssai>();
  Ref<IInterface> local(CreerFabriqueProgression(async));

  Ref<IInterface> envoye;
  convertisseur->ConvertirVersAsync(envoye, local);
  EXPECT_EQ(Interroger<IFabriqueProgressionAsync>(envoye).get(), async.get());

  Ref<IInterface> recu;
  convertisseur->ConvertirDepuisAsync(recu, Ref<IInterface>(async));
  Ref<IFabriqueProgression> fabrique = Interroger<IFabriqueProgression>(recu);
  ASSERT_TRUE(fabrique);
  EXPECT_EQ(fabrique->GetFabriqueAsync().get(), async.get());

  // envoye still holds the result of the first conversion, so finding it null proves that a
  // refused value clears the output instead of leaving the old one.
  convertisseur->ConvertirVersAsync(envoye, Ref<IInterface>(async));  // not a local factory
  EXPECT_FALSE(envoye);
}

// ---- Tick counts

constexpr int64_t kSerialHeure = 13'400'000'000'000;

// Each row gives the received value, its kind, the precision, the local tick and the expected
// tick. With precision 1000, half of it is added before dividing: 2499 + 500 gives 2 units, so
// 2000, and 2500 + 500 gives 3, so 3000. For -2600 the sum is -2100, which truncates to -2. A
// relative value is added to the tick, 1500 + 90000 = 91500; an absolute one first loses the
// current time, leaving 10 + 5000 = 5010. A kind that is neither gives 0.
TEST(SerialTickCount, ConversionsAndRounding) {
  struct Cas {
    int64_t recue;
    TypeGenreConversionTickCountRel genre;
    int64_t precision;
    int64_t tick;
    int64_t attendue;
  };
  // Used with precision -1: dividing the smallest 64-bit integer by -1 overflows, so that row
  // expects the value unchanged.
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const Cas cas[] = {
      {2499, gctRelatifAMaintenant, 1000, 0, 2000},
      {2500, gctRelatifAMaintenant, 1000, 0, 3000},
      {1500, gctRelatifAMaintenant, 0, 90'000, 91'500},
      {-2600, gctRelatifAMaintenant, 1000, 0, -2000},  // divisions truncated toward zero
      {kSerialHeure + 10, gctTickCountAbsolu, 0, 5'000, 5'010},
      {77, static_cast<TypeGenreConversionTickCountRel>(2), 0, 5'000, 0},
      {kMin, gctRelatifAMaintenant, -1, 0, kMin},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.recue);
    EXPECT_EQ(ValeurRecueVersTickCount(c.recue, c.genre, c.precision, c.tick, kSerialHeure), c.attendue);
  }
  // The opposite direction: 91500 - 90000 = 1500 for a relative value, and the time plus 5010 -
  // 5000 for an absolute one.
  EXPECT_EQ(TickCountVersValeurEnvoyee(91'500, gctRelatifAMaintenant, 90'000, kSerialHeure), 1500);
  EXPECT_EQ(TickCountVersValeurEnvoyee(5'010, gctTickCountAbsolu, 5'000, kSerialHeure), kSerialHeure + 10);
  EXPECT_EQ(TickCountVersValeurEnvoyee(5'010, static_cast<TypeGenreConversionTickCountRel>(2), 5'000, 1), 0);
  // An absolute value comes back whole while the clocks agree.
  const int64_t envoyee = TickCountVersValeurEnvoyee(123'456, gctTickCountAbsolu, 100'000, kSerialHeure);
  // The value sent was the time plus 23456; taking off the same time and adding the tick 100000
  // gives 123456 again.
  EXPECT_EQ(ValeurRecueVersTickCount(envoyee, gctTickCountAbsolu, 0, 100'000, kSerialHeure), 123'456);
}

// The clock is installed as a plain function pointer, which cannot capture, so the tick it returns
// has to be a global.
uint64_t gSerialTick = 0;
uint64_t SerialHorloge() { return gSerialTick; }

// The two sides have clocks with unrelated origins. At 1000000 the writer turns 1001500 into a
// delay of 1500, and the reader at 40000 turns that delay into 41500.
TEST(SerialTickCount, ARelativeValueIsADelayFromNowOnEachSide) {
  Ref<TSerialisateurParametreTickCountRel> serialisateur =
      Creer<TSerialisateurParametreTickCountRel>(true, gctRelatifAMaintenant, 0);
  SerialConteneur valeur(*serialisateur);
  DefinirSourceTickCount(&SerialHorloge);
  gSerialTick = 1'000'000;
  *static_cast<int64_t*>(valeur.conteneur->AdresseValeur()) = 1'001'500;
  SerialFormateur ecrit(nullptr);
  serialisateur->EcrireValeur(*valeur.conteneur, ecrit.f(), nullptr, false);
  // 1500 is 0x05DC, written as eight little-endian bytes.
  EXPECT_EQ(ecrit.flux.Bytes(), (TBytes{0xDC, 0x05, 0, 0, 0, 0, 0, 0}));

  gSerialTick = 40'000;  // the reader's clock
  SerialFormateur lu(nullptr, ecrit.flux.Bytes());
  serialisateur->LireValeur(*valeur.conteneur, lu.f(), nullptr, false);
  // Takes the test clock out again, as the source is shared with other tests. The check before it
  // is an EXPECT, so a failure there still reaches this line.
  DefinirSourceTickCount(nullptr);
  EXPECT_EQ(*static_cast<int64_t*>(valeur.conteneur->AdresseValeur()), 41'500);
}

// The kind and the precision must survive the trip, since both sides need them to read the same
// eight bytes alike.
TEST(SerialTickCount, TheSerialiserTravelsWithItsGenreAndPrecision) {
  Ref<TSerialisateurParametreTickCountRel> serialisateur =
      Creer<TSerialisateurParametreTickCountRel>(true, gctRelatifAMaintenant, 1000);
  const TBytes octets = essais::EcrireObjet(serialisateur->CommeIInterface(), TFSTout::Classe());
  const Ref<ISerialisateurParametre> lu = Interroger<ISerialisateurParametre>(essais::LireObjet(octets, TFSTout::Classe()));
  auto* relu = dynamic_cast<TSerialisateurParametreTickCountRel*>(lu.get());
  ASSERT_NE(relu, nullptr);
  EXPECT_EQ(relu->Genre(), gctRelatifAMaintenant);
  EXPECT_EQ(relu->Precision(), 1000);
  EXPECT_EQ(relu->TailleUtile(), 8);
  EXPECT_TRUE(serialisateur->MemeEncodage(*relu));
  // Same kind but precision 0 against 1000: the precision alone makes the encodings differ.
  EXPECT_FALSE(Creer<TSerialisateurParametreTickCountRel>(true, gctRelatifAMaintenant, 0)->MemeEncodage(*relu));
}

}  // namespace
}  // namespace orv
