/*
 * Drives calls on a test service through a generated proxy, a loopback client that keeps the last
 * request and reply, and a server that unpacks the bytes and calls the implementation. The fixture
 * builds that chain from the implementation outwards, and its tests check the bytes, the values
 * that come back and the ways a call can fail. The remaining tests cover the static declaration of
 * an interface and the check a client makes when it is given a description received from a peer.
 * There the client looks up its own description by GUID, compares the two and either keeps the
 * local one or throws.
 */
#include "foundation/serialisation/InterfaceInvocable.h"

#include <gtest/gtest.h>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "foundation/serialisation/SerialisateurParametreSimple.h"
#include "foundation/serialisation/tests/BoucleServices.h"
#include "platform/rtl/Format.h"
#include "tests/support/AttendreException.h"

namespace orv {
namespace {

using namespace essai;

// Both sides of a call in one process, through bytes.
class Boucle : public testing::Test {
protected:
  // The order matters: the client is built on the server, and it needs its service description
  // before it can be queried for the service interface.
  void SetUp() override {
    DeclarerEssais();
    implementation = Creer<TServiceEssai>(true);
    serveur = std::make_unique<TServeurEssai>(Ref<IInterface>(implementation),
                                              InfoServiceInvocable<IServiceEssaiEtendu>());
    client = Creer<TConcentrateurBoucle>(*serveur);
    client->DefinirInfoService(InfoServiceInvocable<IServiceEssaiEtendu>());
    service = Interroger<IServiceEssaiEtendu>(client);
    ASSERT_TRUE(service);
  }

  // Members are destroyed in reverse order, so the proxy and the client go before the server they
  // reach.
  Ref<TServiceEssai> implementation;
  std::unique_ptr<TServeurEssai> serveur;
  Ref<TConcentrateurBoucle> client;
  Ref<IServiceEssaiEtendu> service;
};

TEST_F(Boucle, TheWorkedCallSendsTheStringThenTheIntegerAndReceivesTheIntegerThenTheResult) {
  int32_t n = 5;
  EXPECT_EQ(service->Compter(u"ab", n), 3);
  EXPECT_EQ(n, 7);
  // The string is a byte count of 2 on four little-endian bytes, then "ab"; the integer 5 follows
  // on four bytes. The method position is not among these ten bytes, as Executer takes it
  // separately.
  EXPECT_EQ(client->DerniereRequete, (TBytes{0x02, 0x00, 0x00, 0x00, 0x61, 0x62, 0x05, 0x00, 0x00, 0x00}));
  // The modified parameter (7) comes before the result (3).
  EXPECT_EQ(client->DerniereReponse, (TBytes{0x07, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00}));
}

TEST_F(Boucle, EveryKindOfParameterMakesTheRoundTrip) {
  // A string by value, an interface out and a string result.
  Ref<IValeurEssai> valeur;
  EXPECT_EQ(service->Saluer(u"Zoé", valeur), u"Bonjour Zoé");
  ASSERT_TRUE(valeur);
  EXPECT_EQ(valeur->Texte(), u"valeur de Zoé");

  // Dynamic arrays of records, in and out.
  std::vector<TypeLigneEssai> entree{{u"a", 1, 1.5}, {u"bé", 2, 2.5}, {u"", 3, -0.25}};
  // Starts with a stale element, so that a reply appended to the caller's array instead of
  // replacing it would show up as four elements.
  std::vector<TypeLigneEssai> sortie{{u"ancien", 9, 9}};
  service->Echanger(entree, sortie);
  ASSERT_EQ(sortie.size(), 3u);
  // The lines come back in reverse order: the last one sent, with an empty name and quantity 3, is
  // now first with quantity 6.
  EXPECT_EQ(sortie[0].Nom, u"");
  EXPECT_EQ(sortie[0].Quantite, 6);
  EXPECT_EQ(sortie[0].Prix, -0.25);
  EXPECT_EQ(sortie[2].Nom, u"a");
  EXPECT_EQ(entree.size(), 3u) << "the caller's input is untouched";
  // Holds one element beforehand, so being empty afterwards proves that an empty array was really
  // received.
  std::vector<TypeLigneEssai> vide{{u"x", 1, 1}};
  service->Echanger({}, vide);
  EXPECT_TRUE(vide.empty());

  // An open array, a set, a GUID, a record in and out, an interface in.
  const int32_t nombres[] = {1, 2, 3, 4};
  const Guid guid = Guid::Litteral("{01234567-89AB-CDEF-0123-456789ABCDEF}");
  TypeLigneEssai ligne{u"ligne", 0, 4.25};
  EXPECT_TRUE(service->Verifier(nombres, {ceVert, ceBleu}, guid, ligne, Creer<TValeurEssai>(true, u"v")));
  EXPECT_EQ(ligne.Nom, u"ligne+v");
  // The sum of the open array: 1 + 2 + 3 + 4.
  EXPECT_EQ(ligne.Quantite, 10);
  // The price is sent and returned unchanged, which shows that the record travels whole in both
  // directions.
  EXPECT_EQ(ligne.Prix, 4.25);
  EXPECT_EQ(implementation->DernierGuid, guid);
  // The same record goes in again, so its name grows from "ligne+v" to "ligne+v+nil", while the
  // sum of an empty array puts the quantity back to 0.
  EXPECT_FALSE(service->Verifier({}, {ceRouge}, guid, ligne, nullptr));
  EXPECT_EQ(ligne.Nom, u"ligne+v+nil");
  EXPECT_EQ(ligne.Quantite, 0);

  // Floating-point values and an object.
  TValeurEssai objet(false, u"objet");
  // The first argument is a double and the second a float. These values and their mean are exact
  // in binary, so equality can be tested without a tolerance.
  EXPECT_EQ(service->Moyenne(1.5, 2.5f, &objet), 2.0);
  EXPECT_EQ(implementation->DernierTexteObjet, u"objet");
  EXPECT_EQ(service->Moyenne(0, 1, nullptr), 0.5);
  EXPECT_EQ(implementation->DernierTexteObjet, u"nil");

  // A method of the extended interface follows the parent's.
  String nom = u"x";
  service->Renommer(nom);
  EXPECT_EQ(nom, u"<x>");
}

TEST_F(Boucle, AnExceptionOfTheImplementationReachesTheCallerWithItsMessage) {
  class TServiceEnEchec : public TServiceEssai {
  public:
    using TServiceEssai::TServiceEssai;
    void Renommer(String&) override { throw EExceptionSerialisable(u"Renommage impossible."); }
  };
  // A separate server and client are needed because the fixture's own server is bound to an
  // implementation that does not throw.
  TServeurEssai serveurEnEchec(Creer<TServiceEnEchec>(true), InfoServiceInvocable<IServiceEssaiEtendu>());
  Ref<TConcentrateurBoucle> concentrateur = Creer<TConcentrateurBoucle>(serveurEnEchec);
  concentrateur->DefinirInfoService(InfoServiceInvocable<IServiceEssaiEtendu>());
  String nom = u"x";
  // The exception is thrown on the serving side and raised again in the caller with the same class
  // and message.
  test::AttendreException<EExceptionSerialisable>(
      [&] { Interroger<IServiceEssaiEtendu>(concentrateur)->Renommer(nom); }, u"Renommage impossible.");
  // A failed call leaves the caller's in-out argument as it was.
  EXPECT_EQ(nom, u"x");
}

TEST_F(Boucle, AnUnknownMethodPositionIsAnsweredWithAnError) {
  // Three slots of IInterface (0 to 2), five methods of the parent (3 to 7) and one of the
  // extended interface (8).
  ASSERT_EQ(serveur->Concentrateur().InfoService()->GetNombreMethodes(), 9);
  // 9 is the first position past the end; 2 and 0 are IInterface slots, which exist but may not be
  // called remotely.
  for (int32_t position : {99, 9, 2, 0, -1}) {
    bool echec = false;
    // Executer does not throw here: it sets the flag and returns a reply that carries the
    // exception, which the client side reads and raises again.
    TBytesStream reponse(serveur->Executer(position, {0x01, 0x02}, echec));
    EXPECT_TRUE(echec) << position;
    auto formateur = Formateur(reponse);
    test::AttendreException([&] { LireEtRelancerException(static_cast<IBinaryFormatter&>(*formateur)); },
                            Format(RS_PositionMethodeInvalide_DS, {position, String(u"IServiceEssaiEtendu")}));
  }
  TypePileAppel pile(32);
  // Called directly, without Executer around it, the dispatcher throws the same error instead of
  // answering with it.
  test::AttendreException(
      [&] { serveur->Concentrateur().TransmettreAppel(implementation->CommeIInterface(), 99, pile); },
      Format(RS_PositionMethodeInvalide_DS, {99, String(u"IServiceEssaiEtendu")}));
}

// Arguments are read before the implementation is called. The first request holds the whole string
// but one byte of the integer's four; the second announces 2147483647 elements and has no byte
// after the count.
TEST_F(Boucle, ATruncatedRequestFailsOnTheServingSideWithoutCallingTheImplementation) {
  bool echec = false;
  // The worked request cut in the middle of the integer.
  serveur->Executer(IServiceEssai::Invocable::Compter, {0x02, 0x00, 0x00, 0x00, 0x61, 0x62, 0x05}, echec);
  EXPECT_TRUE(echec);
  // A dynamic array announcing more elements than the bytes can hold.
  serveur->Executer(IServiceEssai::Invocable::Echanger, {0xFF, 0xFF, 0xFF, 0x7F}, echec);
  EXPECT_TRUE(echec);
  // Neither request got as far as the implementation.
  EXPECT_EQ(implementation->NombreAppels, 0);
}

TEST(InterfaceInvocable, TheDeclarationListsTheMethodsInSlotOrderWithTheirParameters) {
  const TDeclarationInterfaceInvocable& declaration = IServiceEssaiEtendu::Invocable::Declaration();
  EXPECT_EQ(declaration.Nom, u"IServiceEssaiEtendu");
  EXPECT_EQ(declaration.IID, IServiceEssaiEtendu::IID);
  // Addresses are compared: the declaration of an interface is a single shared object, not a copy
  // made by each call.
  EXPECT_EQ(declaration.Parent, &IServiceEssai::Invocable::Declaration());
  // The parent's five methods take positions 3 to 7, after the three slots of IInterface, so the
  // first one added here is at 8.
  EXPECT_EQ(declaration.PremierePosition, 8);
  EXPECT_EQ(IServiceEssai::Invocable::Compter, 3);
  EXPECT_EQ(IServiceEssai::Invocable::Moyenne, 7);
  EXPECT_EQ(IServiceEssaiEtendu::Invocable::Renommer, 8);

  // Methodes is indexed within its own interface, whereas positions count the inherited slots:
  // index 3 of the parent is position 6.
  const TDeclarationMethode& verifier = declaration.Parent->Methodes[3];
  EXPECT_EQ(verifier.Nom, u"Verifier");
  EXPECT_EQ(verifier.Resultat, TypeInfo<bool>());
  ASSERT_EQ(verifier.Parametres.size(), 5u);
  EXPECT_EQ(verifier.Parametres[0].Nom, u"ANombres");
  // An open array is described by its flags together with the type of its elements, not by an
  // array type.
  EXPECT_EQ(verifier.Parametres[0].Drapeaux, (TParamFlags{pfConst, pfArray}));
  EXPECT_EQ(verifier.Parametres[0].Type, TypeInfo<int32_t>());
  EXPECT_EQ(verifier.Parametres[1].Drapeaux, TParamFlags{});
  EXPECT_EQ(verifier.Parametres[3].Drapeaux, TParamFlags{pfVar});
  EXPECT_EQ(declaration.Parent->Methodes[1].Parametres[1].Drapeaux, TParamFlags{pfOut});
  EXPECT_EQ(declaration.Parent->Methodes[4].Resultat, TypeInfo<double>());
}

TEST(InterfaceInvocable, ADescriptionReceivedFromThePeerIsComparedWithTheLocalOne) {
  DeclarerEssais();
  TServeurEssai serveur(Creer<TServiceEssai>(true), InfoServiceInvocable<IServiceEssaiEtendu>());

  // The server's description, as the client reads it, in either form.
  for (TypeClasseFormatSerialisation format : {TFSTout::Classe(), TFSSerialisationGeneriqueV1::Classe()}) {
    // Written to bytes and read back, as if it came from a peer. The 0x10 makes the special
    // authorisations recognisable further down.
    Ref<IInfoServiceInvocable> recue = RelireDescription(*InfoServiceInvocable<IServiceEssaiEtendu>(0x10), format);
    // What is read back is not tied to a local declaration, so the client has to find one by the
    // service's GUID.
    ASSERT_EQ(recue->GetDeclaration(), nullptr);
    Ref<TConcentrateurBoucle> client = Creer<TConcentrateurBoucle>(serveur);
    client->DefinirInfoService(recue);
    EXPECT_NE(client->InfoService(), recue) << "the local description handles the values";
    // Although the local description replaces the received one, the authorisations are taken from
    // the peer.
    EXPECT_EQ(client->InfoService()->GetAutorisationsSpeciales(), recue->GetAutorisationsSpeciales());
    int32_t n = 5;
    EXPECT_FALSE(Interroger<IServiceEssai>(client)) << "only the described GUID is answered";
    // Compter belongs to the parent interface but is reached through the proxy of the extended
    // one.
    EXPECT_EQ(Interroger<IServiceEssaiEtendu>(client)->Compter(u"abc", n), 4);
  }

  // One parameter mode differs: refused.
  Ref<IInfoServiceInvocable> modifiee = InfoServiceInvocable<IServiceEssaiEtendu>();
  TInfoMethodeServiceInvocable& compter = *modifiee->GetMethode(IServiceEssai::Invocable::Compter);
  // Index 2 is N, the second argument: this accessor counts the arguments from 1, unlike the
  // Parametres array of a declaration, which starts at 0.
  compter.Parametres(2)->ModesAPriori = {mpEntrant, mpParReference};
  compter.CalculerPile();
  Ref<IInfoServiceInvocable> recue = RelireDescription(*modifiee, TFSTout::Classe());
  Ref<TConcentrateurBoucle> client = Creer<TConcentrateurBoucle>(serveur);
  test::AttendreException(
      [&] { client->DefinirInfoService(recue); },
      Format(RS_DescriptionServiceIncompatible_SS,
             {String(u"IServiceEssaiEtendu"), Format(RS_DifferenceParametre_SS, {u"N", u"Compter"})}));
  // After a refusal the client holds no proxy, so no call can be made under a description that was
  // not accepted.
  EXPECT_FALSE(client->InterfaceGeneree());

  // A serialiser of another kind, a method less, an interface never declared.
  Ref<IInfoServiceInvocable> autreType = InfoServiceInvocable<IServiceEssaiEtendu>();
  autreType->GetMethode(IServiceEssai::Invocable::Saluer)->Parametres(1)->SetSerialisateur(
      Creer<TSerialisateurParametreObject>(true));
  EXPECT_THROW(client->DefinirInfoService(RelireDescription(*autreType, TFSTout::Classe())), Exception);
  Ref<IInfoServiceInvocable> parent = RelireDescription(*InfoServiceInvocable<IServiceEssai>(), TFSTout::Classe());
  Ref<TInfoServiceInvocable> renommee(dynamic_cast<TInfoServiceInvocable*>(parent.get()));
  // The parent's description now claims the GUID of the extended interface. The local description
  // is found by that GUID, and 8 methods against 9 is reported under the local name.
  renommee->SetGuidService(IServiceEssaiEtendu::IID);
  test::AttendreException([&] { client->DefinirInfoService(renommee); },
                          Format(RS_DescriptionServiceIncompatible_SS,
                                 {String(u"IServiceEssaiEtendu"), String(RS_DifferenceNombreMethodes)}));
  // No interface is declared under this GUID, so the error can only quote the name carried by the
  // received description.
  renommee->SetGuidService(Guid::Litteral("{00000000-1111-2222-3333-444444444444}"));
  test::AttendreException([&] { client->DefinirInfoService(renommee); },
                          Format(RS_InterfaceNonDeclaree_S, {String(u"IServiceEssai")}));
}

// A parameter the bare declaration describes otherwise (a callback the calling side serves) is
// accepted from a peer only once this program declares its own description with it.
TEST(InterfaceInvocable, ADeclaredLocalDescriptionDecidesHowAParameterTravels) {
  DeclarerEssais();
  TServeurEssai serveur(Creer<TServiceEssai>(true), InfoServiceInvocable<IServiceEssaiEtendu>());
  // Builds the description with AValeur travelling as an object instead of an interface; the
  // peer's side and the local declaration both use it, so they agree.
  auto decrire = [](uint32_t AAutorisations) {
    Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceEssaiEtendu>(AAutorisations);
    info->ChercherMethode(u"Saluer")
        ->ParametreNomme(u"AValeur")
        .SetSerialisateur(Creer<TSerialisateurParametreObject>(true));
    return info;
  };
  Ref<IInfoServiceInvocable> recue = RelireDescription(*decrire(0x10), TFSTout::Classe());
  Ref<TConcentrateurBoucle> client = Creer<TConcentrateurBoucle>(serveur);
  // Without a local declaration the comparison is made with the bare description, where AValeur
  // has another kind of serialiser.
  EXPECT_THROW(client->DefinirInfoService(recue), Exception);

  DeclarerDescriptionLocale(IServiceEssaiEtendu::IID, decrire);
  // The local description is registered for the whole process. The destructor removes it even when
  // an assertion or an exception ends the test early, so the other tests find the bare description
  // again.
  struct TRetour {
    ~TRetour() { DeclarerDescriptionLocale(IServiceEssaiEtendu::IID, nullptr); }
  } retour;
  // The same received description that was refused above is now accepted.
  client->DefinirInfoService(recue);
  EXPECT_EQ(client->InfoService()->GetAutorisationsSpeciales(), 0x10u);
  EXPECT_TRUE(dynamic_cast<TSerialisateurParametreObject*>(
      client->InfoService()->ChercherMethode(u"Saluer")->ParametreNomme(u"AValeur").Serialisateur().get()));
  // The bare description is refused now.
  EXPECT_THROW(
      client->DefinirInfoService(RelireDescription(*InfoServiceInvocable<IServiceEssaiEtendu>(), TFSTout::Classe())),
      Exception);
  // Asking for a parameter by an unknown name throws, naming the method and the parameter, rather
  // than returning nothing.
  test::AttendreException([&] { client->InfoService()->ChercherMethode(u"Saluer")->ParametreNomme(u"ANombre"); },
                          Format(RS_ParametreInconnu_SS, {u"Saluer", u"ANombre"}));
}

}  // namespace
}  // namespace orv
