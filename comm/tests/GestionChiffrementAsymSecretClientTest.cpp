/*
 * Tests the client of the secret encryption service from end to end inside one process. A call on
 * the client asks the provider for an interlocutor, finds the service in that interlocutor's proxy
 * list, goes out as bytes through the loopback invoker and reaches a fake service by way of the
 * serving list; the results come back along the same path. The fake keeps the keys it generates
 * and names them by index in its blocks, so a block can be opened only after a generation in the
 * same test. The tests compare what the service recorded, what the invoker saw and what the client
 * returned.
 */
#include "comm/services/GestionChiffrementAsymSecretChiffrementSymetriqueClient.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "comm/interlocutor/Chaines_Interlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/tests/FauxInterlocuteur.h"
#include "comm/tests/ServicesEssai.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "system/crypto/Offuscation.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using namespace essais;

// An AES cipher as the server sends it: obfuscated key and IV.
Ref<IChiffreur> ChiffreurServeurSecretEssai(const TBytes& ACle, const TBytes& AIV) {
  TBytesStream flux;
  {
    // The key goes first and the IV second, the order in which Deserialiser takes them back. The
    // writer has a scope of its own, so it is gone before the stream is rewound and handed to a
    // reader.
    auto f = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
    f->WriteBytes(OffusquerOctets(ACle));
    f->WriteBytes(OffusquerOctets(AIV));
  }
  // Writing leaves the position at the end of the data, so without this rewind the reader would
  // find nothing to read.
  flux.SetPosition(0);
  auto f = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  auto chiffreur = Creer<TChiffreurAESSerialisable>(true);
  chiffreur->Deserialiser(static_cast<IBinaryFormatter&>(*f), TFSTout::Classe());
  return Ref<IChiffreur>(chiffreur.get());
}

// The server's secret service, in process: keys made here, opaque blocks that name them.
class TServiceSecretEssai : public TServiceInvocable, public IServiceChiffrementAsymSecretChiffrementSymetrique {
  ORV_CLASSE(TServiceSecretEssai, TServiceInvocable, IServiceChiffrementAsymSecretChiffrementSymetrique)
public:
  TServiceSecretEssai(TListeProxiesServicesInvocables& AListe) : TServiceInvocable(true, AListe) {}

  // The first byte array and the sizes are ignored: the content alone selects the keys. An unknown
  // block throws from Chiffreurs, after the fingerprint and date have been set.
  void DechiffrerBlocClient(int32_t, const TBytes&, const TBytes& AContenu, const TypeTableauTailleCles&, int32_t,
                            TBytes& AEmpreinte, TDateTime& ADate, TypeTableauChiffreurs& AChiffreurs) override {
    Noter(u"DechiffrerBlocClient");
    AEmpreinte = Certificat;
    ADate = 45000.5;
    AChiffreurs = Chiffreurs(AContenu);
  }
  // Returns the client block unchanged and keeps the end date, which lets a test check that
  // 46000.25 arrives as it was sent.
  TBytes ChiffrerBlocSAVDureeLimitee(const TBytes& AClient, const TypeTableauTailleCles&, int32_t,
                                     TDateTime ADateFin) override {
    Noter(u"ChiffrerBlocSAVDureeLimitee");
    DerniereDate = ADateFin;
    return AClient;
  }
  TBytes ChiffrerBlocClient(TypeStrategieCertificatChiffrement AStrategie, const TBytes& AClient,
                            const TypeTableauTailleCles&, int32_t, TBytes& AEmpreinte) override {
    Noter(u"ChiffrerBlocClient");
    DerniereStrategie = AStrategie;
    // AEmpreinte goes both ways: the caller's value must be saved here, before the next line
    // replaces it with the current certificate's fingerprint.
    EmpreinteRecue = AEmpreinte;
    AEmpreinte = Certificat;
    return AClient;
  }
  TBytes GenererSecretChiffrementSymetrique(const TypeTableauTailleCles& ATailleCles, int32_t ATailleIV,
                                            TypeStrategieCertificatChiffrement, TBytes& AEmpreinte,
                                            TypeTableauChiffreurs& AChiffreurs, TBytes& ABlocClient,
                                            TBytes& ABlocSAV) override {
    Noter(u"GenererSecretChiffrementSymetrique");
    TaillesRecues = ATailleCles;
    IVRecu = ATailleIV;
    // The size is read before the push below, so it is the index of the trio about to be added:
    // the first generation gives {'B', 0} and, for support, {'S', 0}.
    const TBytes bloc = {'B', static_cast<uint8_t>(Cles.size())};
    Cles.push_back({OctetsAleatoires(ATailleCles[0]), OctetsAleatoires(ATailleCles[1]), OctetsAleatoires(ATailleIV)});
    AEmpreinte = Certificat;
    // Has to follow the push, because Chiffreurs refuses an index that is not below Cles.size().
    AChiffreurs = Chiffreurs(bloc);
    ABlocClient = bloc;
    ABlocSAV = {'S', bloc[1]};
    return {0xAB};
  }
  // The strategy plays no part in the answer: only a fingerprint different from Certificat asks
  // for a new encryption.
  bool StrategieNecessiteRechiffrement(const TBytes& AEmpreinte, TypeStrategieCertificatChiffrement) override {
    Noter(u"StrategieNecessiteRechiffrement");
    return AEmpreinte != Certificat;
  }
  bool EstDansUnContexteEmploye() override {
    Noter(u"EstDansUnContexteEmploye");
    return true;
  }
  void DechiffrerBlocSAV(int32_t, const TBytes& AContenu, const TypeTableauTailleCles&, int32_t,
                         TypeTableauChiffreurs& AChiffreurs) override {
    Noter(u"DechiffrerBlocSAV");
    // Both blocks of a generation carry the same index, so {'S', 0} is looked up as {'B', 0} and
    // gives the same ciphers. at(1) throws on a block shorter than two bytes.
    AChiffreurs = Chiffreurs({'B', AContenu.at(1)});
  }

  // The keys of one generation: two keys that share one IV. Its position in Cles is the second
  // byte of its blocks, and entries are never removed, so a block stays valid for the whole test.
  struct Trio {
    TBytes normale, sensible, iv;
  };
  std::vector<Trio> Cles;
  TBytes Certificat = TBytes(20, 0xC1);
  TBytes EmpreinteRecue;
  TypeTableauTailleCles TaillesRecues{};
  int32_t IVRecu = 0;
  TDateTime DerniereDate = 0;
  TypeStrategieCertificatChiffrement DerniereStrategie = SCC_CertificatActuel;
  // When set, each service method throws before it touches an out parameter. Whatever is cleared
  // on the caller's side was therefore not cleared by the service.
  bool Echouer = false;

protected:
  // Registers the service for kTypeClientTous, the same client type as the proxy that SetUp puts
  // in the client's list.
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(
        true, InfoServiceInvocable<IServiceChiffrementAsymSecretChiffrementSymetrique>(), kTypeClientTous, false));
  }

private:
  // Called first in each service method, which gives Echouer a single place to act. The method
  // name passed in is not kept.
  void Noter(StringView) {
    if (Echouer) throw Exception(u"certificat absent");
  }
  TypeTableauChiffreurs Chiffreurs(const TBytes& ABloc) {
    // The size test comes first and protects the two indexed reads. With one trio stored, {'B', 0}
    // passes while {'B', 1} and {'S', 0} both throw.
    if (ABloc.size() != 2 || ABloc[0] != 'B' || ABloc[1] >= Cles.size()) throw Exception(u"bloc inconnu");
    const Trio& t = Cles[ABloc[1]];
    // Slot 0 holds the cipher of the normal key and slot 1 that of the sensitive key. New objects
    // are built on each call, from the same stored bytes.
    return {ChiffreurServeurSecretEssai(t.normale, t.iv), ChiffreurServeurSecretEssai(t.sensible, t.iv)};
  }
};

// Gives the interlocutor when asked for one of its roles.
class TFournisseurInterlocuteurSecretEssai : public TObjetInterfacable, public IFournisseurInterlocuteur {
  ORV_CLASSE(TFournisseurInterlocuteurSecretEssai, TObjetInterfacable, IFournisseurInterlocuteur)
public:
  explicit TFournisseurInterlocuteurSecretEssai(Ref<IInterlocuteur> AInterlocuteur)
      : TObjetInterfacable(true), FInterlocuteur(std::move(AInterlocuteur)) {}
  // Records the mask before searching, so failed requests are listed too. Unlike
  // TrouverInterlocuteur, which answers null and records nothing, it raises an exception when no
  // role matches.
  Ref<IInterlocuteur> GetInterlocuteur(uint32_t ARoles) override {
    RolesDemandes.push_back(ARoles);
    if (Ref<IInterlocuteur> i = TrouverInterlocuteur(ARoles)) return i;
    throw Exception(String(RS_InterlocuteurNonTrouve));
  }
  Ref<IInterlocuteur> TrouverInterlocuteur(uint32_t ARoles) override {
    // One shared bit is enough: roles 0x48 asked for 8 give the interlocutor, whereas roles 0x40
    // asked for 8 give null.
    return (FInterlocuteur->GetRoles() & ARoles) ? FInterlocuteur : nullptr;
  }
  std::vector<uint32_t> RolesDemandes;

private:
  Ref<IInterlocuteur> FInterlocuteur;
};

// The console side (client proxy list on an interlocutor of role 8) joined to the serving list by
// the loopback invoker.
class ClientSecretChiffrement : public testing::Test {
protected:
  // Builds the chain from the serving end towards the client, since each object needs the one made
  // before it: service, invoker, client proxy, interlocutor, provider, client.
  void SetUp() override {
    service = Creer<TServiceSecretEssai>(serveur);
    invocateur = Creer<TInvocateurBoucle>(true, serveur);
    auto proxy = Creer<TProxyGeneriqueServiceInvocable>(
        true, InfoServiceInvocable<IServiceChiffrementAsymSecretChiffrementSymetrique>(), kTypeClientTous, false);
    proxy->SetInvocateur(invocateur);
    liste.AjouterProxy(proxy);
    // The extra role 0x40 makes the provider match on a shared bit rather than on equal masks.
    interlocuteur = Creer<TFauxInterlocuteur>(kRolesServiceSecretChiffrement | 0x40);
    // A plain pointer that a test can redirect: MissingInterlocutorOrServiceRaises points it at an
    // empty list.
    interlocuteur->ListeProxies = &liste;
    fournisseur = Creer<TFournisseurInterlocuteurSecretEssai>(interlocuteur->Moi());
    client = Creer<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(
        true, Ref<IFournisseurInterlocuteur>(fournisseur.get()), kRolesServiceSecretChiffrement);
  }

  // The two lists are declared first so that they are destroyed last, after the service, invoker
  // and interlocutor that were given them by reference or pointer.
  TListeProxiesServicesInvocables serveur;
  TListeProxiesServicesInvocables liste;
  Ref<TServiceSecretEssai> service;
  Ref<TInvocateurBoucle> invocateur;
  Ref<TFauxInterlocuteur> interlocuteur;
  Ref<TFournisseurInterlocuteurSecretEssai> fournisseur;
  Ref<TGestionChiffrementAsymSecretChiffrementSymetriqueClient> client;
};

TEST_F(ClientSecretChiffrement, GenerationReturnsUsableCiphersAndBlocksUnderKeyOne) {
  // The out values start filled, so the checks below show that the call replaced them and did not
  // merely leave them alone.
  TBytes certificat = {1}, blocClient = {2}, blocSAV = {3};
  TypeTableauChiffreurs chiffreurs;
  const TBytes resultat = client->GenererSecretChiffrementSymetrique(
      kTaillesClesSecret, kTailleIVSecret, SCC_ForcerCertificatRessource, certificat, chiffreurs, blocClient, blocSAV);
  EXPECT_EQ(invocateur->DernierIndice, 6);
  EXPECT_EQ(invocateur->DernieresAutorisations & kAutCle2, 0u);
  // A vector with the single element 8: the client asked the provider once, with exactly the mask
  // it was constructed with.
  EXPECT_EQ(fournisseur->RolesDemandes, std::vector<uint32_t>{8});
  EXPECT_EQ(service->TaillesRecues, kTaillesClesSecret);
  EXPECT_EQ(service->IVRecu, 16);
  EXPECT_EQ(resultat, TBytes{0xAB});
  EXPECT_EQ(certificat, service->Certificat);
  EXPECT_EQ(blocClient, (TBytes{'B', 0}));
  EXPECT_EQ(blocSAV, (TBytes{'S', 0}));
  const TBytes clair = {'c', 'l', 'e', 's'};
  for (int s : {0, 1}) {
    ASSERT_TRUE(chiffreurs[s]);
    // A new object made by reading, not the server's.
    EXPECT_NE(dynamic_cast<TChiffreurAESSerialisable*>(chiffreurs[s].get()), nullptr);
    const auto& trio = service->Cles[0];
    // Rebuilds the server's cipher from the raw stored key and IV. If the client decrypts what it
    // encrypts, the key survived the transfer and sits in the right slot, normal in 0 and
    // sensitive in 1.
    Ref<IChiffreur> serveur = CreerChiffreurAes(s == 0 ? trio.normale : trio.sensible, trio.iv);
    EXPECT_EQ(chiffreurs[s]->DechiffrerOctets(serveur->ChiffrerOctets(clair)), clair);
  }
}

TEST_F(ClientSecretChiffrement, EachOperationGoesToItsMethodIndex) {
  TBytes b1, b2, b3;
  TypeTableauChiffreurs chiffreurs;
  // Has to run before the table: {'B', 0} and {'S', 0} name the first trio, and the fake refuses
  // them while Cles is empty. Generation itself is index 6, checked in the previous test.
  client->GenererSecretChiffrementSymetrique(kTaillesClesSecret, 16, SCC_CertificatConfigure, b1, chiffreurs, b2, b3);
  TDateTime date = 0;
  // Pairs a client call with the method index the invoker should see. The lambdas capture by
  // reference, so the values they write can be checked after the loop.
  struct Cas {
    std::function<void()> appel;
    int32_t indice;
  };
  const Cas cas[] = {
      {[&] {
         client->DechiffrerBlocClient(1, TBytes(32, 0), {'B', 0}, kTaillesClesSecret, 16, b1, date, chiffreurs);
       },
       3},
      {[&] {
         client->ChiffrerBlocSAVDureeLimitee({'B', 0}, kTaillesClesSecret, 16, 46000.25);
       },
       4},
      {[&] {
         client->ChiffrerBlocClient(SCC_CertificatConfigure, {'B', 0}, {'S', 0}, kTaillesClesSecret, 16, b1);
       },
       5},
      {[&] { client->StrategieNecessiteRechiffrement(b1, SCC_CertificatActuel); }, 7},
      {[&] { client->EstDansUnContexteEmploye(); }, 8},
      {[&] {
         client->DechiffrerBlocSAV(1, {'S', 0}, kTaillesClesSecret, 16, chiffreurs);
       },
       9},
  };
  for (const Cas& c : cas) {
    c.appel();
    EXPECT_EQ(invocateur->DernierIndice, c.indice);
    EXPECT_EQ(invocateur->DernieresAutorisations & kAutCle2, 0u) << c.indice;
  }
  EXPECT_EQ(date, 45000.5);
  EXPECT_EQ(service->DerniereDate, 46000.25);
  // The last case, DechiffrerBlocSAV, is the latest to fill the ciphers, so this also shows that
  // the support block opened.
  EXPECT_TRUE(chiffreurs[1]);

  // Answered here: no call.
  invocateur->DernierIndice = -1;
  // Starting from true and 5 proves that the call itself wrote false and 0.
  bool actif = true;
  int64_t periode = 5;
  client->ParametresRenouvellement(actif, periode);
  EXPECT_FALSE(actif);
  EXPECT_EQ(periode, 0);
  EXPECT_EQ(invocateur->DernierIndice, -1);
}

TEST_F(ClientSecretChiffrement, ClientBlockRenewalSendsTheFingerprintButNotTheSupportBlock) {
  TBytes b1, b2, b3;
  TypeTableauChiffreurs chiffreurs;
  client->GenererSecretChiffrementSymetrique(kTaillesClesSecret, 16, SCC_CertificatConfigure, b1, chiffreurs, b2, b3);
  // Eight identical bytes that occur nowhere else in the arguments, so finding them in the request
  // would mean that the support block had been sent.
  const TBytes support = {'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z', 'Z'};
  TBytes empreinte = {0x51, 0x52};
  EXPECT_EQ(
      client->ChiffrerBlocClient(SCC_ForcerCertificatRessource, {'B', 0}, support, kTaillesClesSecret, 16, empreinte),
      (TBytes{'B', 0}));
  EXPECT_EQ(service->EmpreinteRecue, (TBytes{0x51, 0x52}));
  EXPECT_EQ(service->DerniereStrategie, SCC_ForcerCertificatRessource);
  EXPECT_EQ(empreinte, service->Certificat);
  const TBytes& requete = invocateur->DerniereRequete;
  // std::search returns the end iterator when the sequence is absent, so equality with end() is
  // the success case.
  EXPECT_EQ(std::search(requete.begin(), requete.end(), support.begin(), support.end()), requete.end());
}

TEST_F(ClientSecretChiffrement, OutParametersAreClearedBeforeACallThatFails) {
  service->Echouer = true;
  TBytes certificat = {1}, blocClient = {2}, blocSAV = {3};
  // A real cipher in slot 0 makes its later absence meaningful; slot 1 gets its turn with the
  // second call.
  TypeTableauChiffreurs chiffreurs{CreerChiffreurAes(TBytes(16, 1), {}), nullptr};
  test::AttendreException(
      [&] {
        client->GenererSecretChiffrementSymetrique(kTaillesClesSecret, 16, SCC_CertificatConfigure, certificat,
                                                   chiffreurs, blocClient, blocSAV);
      },
      u"certificat absent");
  EXPECT_TRUE(certificat.empty() && blocClient.empty() && blocSAV.empty());
  EXPECT_FALSE(chiffreurs[0]);
  TDateTime date = 7;
  // The failed generation cleared the ciphers, so slot 1 is filled again before
  // DechiffrerBlocClient is tested.
  chiffreurs[1] = CreerChiffreurAes(TBytes(16, 1), {});
  EXPECT_THROW(client->DechiffrerBlocClient(1, {}, {}, kTaillesClesSecret, 16, certificat, date, chiffreurs),
               Exception);
  EXPECT_EQ(date, 0);
  EXPECT_FALSE(chiffreurs[1]);
}

TEST_F(ClientSecretChiffrement, MissingInterlocutorOrServiceRaises) {
  // Has role 0x40 only, which shares no bit with the 8 requested, so the provider raises before a
  // proxy is looked for.
  auto autre = Creer<TFauxInterlocuteur>(0x40);
  auto sansRole = Creer<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(
      true, Ref<IFournisseurInterlocuteur>(Creer<TFournisseurInterlocuteurSecretEssai>(autre->Moi()).get()), 8);
  test::AttendreException([&] { sansRole->EstDansUnContexteEmploye(); }, u"Interlocuteur non trouvé.");

  TListeProxiesServicesInvocables vide;
  // The client already exists at this point, and the swap still takes effect because the list is
  // consulted on each call and not at construction.
  interlocuteur->ListeProxies = &vide;
  test::AttendreException<EProxyNonRecense_GraveNePasIgnorer>(
      [&] { client->EstDansUnContexteEmploye(); }, u"Service non recensé {D2FFC42D-6ACA-466C-9E6F-3410BC025190}");
}

TEST_F(ClientSecretChiffrement, PeerDescriptionAskingForKeyTwoIsRefused) {
  EXPECT_NO_THROW(VerifierOptionsRecues(*InfoServiceInvocable<IServiceChiffrementAsymSecretChiffrementSymetrique>()));
  EXPECT_THROW(
      VerifierOptionsRecues(*InfoServiceInvocable<IServiceChiffrementAsymSecretChiffrementSymetrique>(kAutCle2)),
      Exception);
  // Here the service options are left alone and a single method asks for key two, which shows that
  // the check goes down to each method's own options.
  Ref<IInfoServiceInvocable> methodeCle2 = InfoServiceInvocable<IServiceChiffrementAsymSecretChiffrementSymetrique>();
  methodeCle2->ChercherMethode(u"DechiffrerBlocClient")->AutorisationsSpeciales = kAutCle2;
  EXPECT_THROW(VerifierOptionsRecues(*methodeCle2), Exception);
}

TEST_F(ClientSecretChiffrement, SecretManagerOpensItsBlockThroughTheServer) {
  using TGestion = TGestionSecretChiffrementSymetrique;
  auto nouveau = TGestion::CreerGestionSecretNouveau(client, SCC_CertificatConfigure);
  const TBytes bloc = nouveau->EcrireBloc(0, SCC_CertificatActuel, 0);
  TypeChaineChiffreeSensible valeur;
  valeur.Chiffrer(u"06 12 34 56 78", *nouveau->ChiffreurEnVigueur(SD_Sensible));

  // The block is reopened through a second client, so the ciphers cannot come from anything the
  // first one holds. Index 3 below confirms that the server was asked to decrypt it.
  auto autreClient = Creer<TGestionChiffrementAsymSecretChiffrementSymetriqueClient>(
      true, Ref<IFournisseurInterlocuteur>(fournisseur.get()), kRolesServiceSecretChiffrement);
  auto relu = TGestion::CreerGestionSecretDepuisBloc(autreClient, bloc, 2, nullptr);
  EXPECT_EQ(invocateur->DernierIndice, 3);
  // The console never renews: mode 2 keeps the stored ciphers.
  EXPECT_FALSE(relu->ChiffrementModifie());
  EXPECT_EQ(valeur.Dechiffrer(*relu->ChiffreurEnVigueur(SD_Sensible)), u"06 12 34 56 78");
}

}  // namespace
}  // namespace orv
