// Logins and passwords travel in remote calls as their obfuscated bytes: the login services
// are described, a call goes from a proxy through request bytes to the dispatcher of the
// serving side, and what arrives reveals to the clear texts that left; a peer's description
// that carries the secrets as something else is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/serialisation/AppelServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/ConcentrateurDInterface.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "system/crypto/Offuscation.h"
#include "users/connexion/ServicesLogin.h"
#include "users/connexion/tests/ServeurLoginEssai.h"
#include "users/schema/ServiceUtilisateur.h"

namespace orv {
namespace secrets_essai {
// One service in three builds: the secret as obfuscated bytes, as the bytes themselves, as a text.
namespace offusque {
// Name, GUID and method are the same in the three namespaces, so the descriptions differ by the
// type of ASecret alone and a refusal can come from nothing else.
ORV_INTERFACE_INVOCABLE(IServiceSecretEssai, IInterface, "{6A0C53E1-8F2B-4D7A-9B41-2E6C0D9F7A35}",
                        (void, Garder, (const, TValeurOffusquee, ASecret)));
}
namespace octets {
ORV_INTERFACE_INVOCABLE(IServiceSecretEssai, IInterface, "{6A0C53E1-8F2B-4D7A-9B41-2E6C0D9F7A35}",
                        (void, Garder, (const, TBytes, ASecret)));
}
namespace texte {
ORV_INTERFACE_INVOCABLE(IServiceSecretEssai, IInterface, "{6A0C53E1-8F2B-4D7A-9B41-2E6C0D9F7A35}",
                        (void, Garder, (const, String, ASecret)));
}
}  // namespace secrets_essai

namespace {

using test::TServeurLoginEssai;

// Both directions and both sides use this one setting, UTF-8 included, so what one writes the
// other can read. The formatter is given the stream by address: AFlux must outlive it.
std::unique_ptr<TBinaryFormatter> FormateurSecrets(TStream& AFlux) {
  return CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &AFlux, false);
}

// The login server keeping what its last MemoriserInfosLoginService received.
class TServeurMemorisantEssai : public TServeurLoginEssai {
  ORV_CLASSE(TServeurMemorisantEssai, TServeurLoginEssai)
public:
  // Replaces the base version without calling it, so this call leaves no entry in Appels. The
  // values are copied, to be examined after the call has returned.
  void MemoriserInfosLoginService(const String& AIdentService, const TypeLoginOffusque& ALogin,
                                  const TypeMotDePasseOffusque& AEmpreinteNumerique) override {
    IdentService = AIdentService;
    Login = ALogin;
    MotDePasse = AEmpreinteNumerique;
  }
  String IdentService;
  TypeLoginOffusque Login;
  TypeMotDePasseOffusque MotDePasse;
};

// The calling side: each call is written as request bytes, served at once by the serving
// side's dispatcher, whose response bytes are read back.
class TBoucleLoginEssai : public TConcentrateurDInterface {
  ORV_CLASSE(TBoucleLoginEssai, TConcentrateurDInterface)
public:
  // Both ends are described from IServiceLoginKerbel, because AIndiceMethode is an index into that
  // description: Servir looks up on FServeur the index the calling side used.
  explicit TBoucleLoginEssai(Ref<IInterface> AImplementation)
      : TConcentrateurDInterface(true),
        FImplementation(std::move(AImplementation)),
        FServeur(Creer<TConcentrateurDInterface>(true)) {
    DefinirInfoService(InfoServiceInvocable<IServiceLoginKerbel>());
    FServeur->DefinirInfoService(InfoServiceInvocable<IServiceLoginKerbel>());
  }

  // APile is the caller's argument stack: EcrireRequete takes the arguments from it and
  // LireReponse puts the result and the reference parameters back into it. Without that second
  // step a caller would keep its old ADonneesOpaques.
  int32_t TraiterAppel(int32_t AIndiceMethode, TypePileAppel& APile) override {
    TInfoMethodeServiceInvocable& methode = *InfoService()->GetMethode(AIndiceMethode);
    TAppelServiceInvocable appel(methode, false);
    TBytesStream requete;
    auto ecrivain = FormateurSecrets(requete);
    appel.EcrireRequete(APile, static_cast<IBinaryFormatter&>(*ecrivain), TFSTout::Classe());
    // Kept before serving, so the bytes can be inspected even if the server throws; each call
    // replaces the former ones.
    DerniereRequete = requete.Bytes();
    TBytesStream reponse(Servir(AIndiceMethode, DerniereRequete));
    auto lecteur = FormateurSecrets(reponse);
    appel.LireReponse(APile, static_cast<IBinaryFormatter&>(*lecteur), TFSTout::Classe());
    return methode.TaillePile;
  }

  TBytes DerniereRequete;

private:
  // Rebuilds the call from bytes alone: LireRequete fills the stack of this second call object,
  // TransmettreAppel runs the method on it, and EcrireReponse writes what the method left there,
  // so the three must stay in this order. Nothing of the caller's APile is reached from here.
  TBytes Servir(int32_t AIndice, const TBytes& ARequete) {
    TBytesStream requete(ARequete);
    TBytesStream reponse;
    auto lecteur = FormateurSecrets(requete);
    auto ecrivain = FormateurSecrets(reponse);
    TInfoMethodeServiceInvocable& methode = MethodeAppelee(*FServeur->InfoService(), AIndice);
    TAppelServiceInvocable appel(methode, true);
    appel.LireRequete(static_cast<IBinaryFormatter&>(*lecteur), TFSTout::Classe());
    FServeur->TransmettreAppel(FImplementation.get(), AIndice, appel.Pile());
    appel.EcrireReponse(static_cast<IBinaryFormatter&>(*ecrivain), TFSTout::Classe());
    return reponse.Bytes();
  }

  Ref<IInterface> FImplementation;
  Ref<TConcentrateurDInterface> FServeur;
};

bool Contient(const TBytes& ATout, const TBytes& APartie) {
  return std::search(ATout.begin(), ATout.end(), APartie.begin(), APartie.end()) != ATout.end();
}

// Sends a description through bytes and back, as a peer would receive it, so the comparison is
// made on what was really written and not on the local object.
Ref<IInfoServiceInvocable> RelueSecrets(IInfoServiceInvocable& AInfo) {
  TBytesStream flux;
  auto formateur = FormateurSecrets(flux);
  TFSTout::Classe()->Serialiser(&AInfo, static_cast<IBinaryFormatter&>(*formateur));
  // Writing and reading share one stream; without the return to 0 the reading would start after
  // the last byte written.
  flux.SetPosition(0);
  Ref<TInfoServiceInvocable> lue = Creer<TInfoServiceInvocable>(0u);
  TFSTout::Classe()->Deserialiser(static_cast<IInfoServiceInvocable*>(lue.get()),
                                  static_cast<IBinaryFormatter&>(*formateur));
  return lue;
}

TEST(SecretsTransmis, TheLoginAndUserServicesAreDescribedAndReadBackAlike) {
  for (const Ref<IInfoServiceInvocable>& locale :
       {InfoServiceInvocable<IServiceLoginKerbel>(), InfoServiceInvocable<IServiceUtilisateur>()}) {
    SCOPED_TRACE(UTF8Encode(locale->GetNomService()));
    Ref<IInfoServiceInvocable> relue = RelueSecrets(*locale);
    EXPECT_NO_THROW(VerifierDescriptionRecue(*relue, *locale));
  }
}

TEST(SecretsTransmis, ALoginAndAPasswordRevealToTheClearTextsThatLeft) {
  struct Cas {
    const char16_t* Login;
    const char16_t* MotDePasse;
  };
  // An accented letter and the euro sign check the text beyond ASCII; the empty pair checks that
  // an empty secret arrives as an empty one.
  for (const Cas& cas : {Cas{u"Élodie.Marchand", u"s3cr€t mot de passe"}, Cas{u"", u""}}) {
    SCOPED_TRACE(UTF8Encode(cas.Login));
    Ref<TServeurMemorisantEssai> serveur = Creer<TServeurMemorisantEssai>();
    Ref<TBoucleLoginEssai> boucle = Creer<TBoucleLoginEssai>(Ref<IInterface>(serveur->CommeIInterface()));
    const TypeLoginOffusque login = TypeLoginOffusque::Create(cas.Login);
    const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(cas.MotDePasse);

    // The proxy obtained from boucle leads into TraiterAppel, so serveur sees only objects rebuilt
    // from the request bytes.
    Interroger<IServiceLoginKerbel>(boucle)->MemoriserInfosLoginService(u"service", login, motDePasse);

    EXPECT_EQ(serveur->IdentService, u"service");
    EXPECT_EQ(serveur->Login.ValeurEnClair(), cas.Login);
    EXPECT_EQ(serveur->MotDePasse.ValeurEnClair(), cas.MotDePasse);
    // The comparison mode is part of what is sent: a secret that arrived with another mode could
    // compare differently although its clear text is right.
    EXPECT_EQ(serveur->Login.ModeComparaison, login.ModeComparaison);
    EXPECT_EQ(serveur->MotDePasse.ModeComparaison, motDePasse.ModeComparaison);
    // The obfuscated bytes travel, never the clear text.
    EXPECT_TRUE(Contient(boucle->DerniereRequete, motDePasse.ValeurOffusquee.Octets()));
    // Skipped for the empty password: Contient finds an empty part in any non-empty request, and
    // the check would fail for no reason.
    if (*cas.MotDePasse) EXPECT_FALSE(Contient(boucle->DerniereRequete, TEncoding::UTF8().GetBytes(cas.MotDePasse)));
  }
}

// In the calls' wire form, the opaque data of every call after the initialisation comes back as
// the server changed it, the login's own included.
TEST(SecretsTransmis, TheOpaqueDataComesBackFromEveryCallAfterTheInitialisation) {
  Ref<TServeurLoginEssai> serveur = Creer<TServeurLoginEssai>();
  serveur->Comptes.push_back(test::CompteLoginEssai(u"Jean.Dupont", u"{00112233-4455-6677-8899-AABBCCDDEEFF}",
                                                    u"Secret!42", {}, 3, 5, {0x01}));
  Ref<TBoucleLoginEssai> boucle = Creer<TBoucleLoginEssai>(Ref<IInterface>(serveur->CommeIInterface()));
  const Ref<IServiceLoginKerbel> service = Interroger<IServiceLoginKerbel>(boucle);
  TBytes opaques = service->InitialiserLogin(GAI_Monoposte, PKB_OV, ML_ModeAdministratif, ML_Standard, String(),
                                             GBD_BasePubliee, String(), 0, String());
  // Inconnu matches no account, yet the server renews the opaque data all the same; opaques is
  // passed by reference and must now hold the new value.
  service->IdentifierUtilisateur(opaques,
                                 CalculerEmpreinteLoginOffusquee(TypeLoginOffusque::Create(u"Inconnu")).Octets());
  EXPECT_EQ(opaques, serveur->DonneesOpaquesDonnees.back());
  TypeMotDePasseOffusque token = TypeMotDePasseOffusque::Create(u"");
  TypeStatutConnexion statut = NonAutorise;
  bool retrograde = false;
  TypeJetonLogin jeton;
  TypeInfosIHMSecurisationCompte infos;
  const TBytes avant = opaques;
  // The test server's SeLoguer compares only the opaque data, so the test can go without
  // AuthentifierUtilisateur.
  service->SeLoguer(DemandeModif, DJ_Non, TypeJetonLogin{}, TypeMotDePasseOffusque::Create(u""), {},
                    TypeMotDePasseOffusque::Create(u""), opaques, token, statut, retrograde, jeton, infos);
  // The server draws 32 new random bytes when none are imposed, so an unchanged value would mean
  // the response was not copied back.
  EXPECT_NE(opaques, avant);
  EXPECT_EQ(opaques, serveur->DonneesOpaquesDonnees.back());
}

TEST(SecretsTransmis, APeerDescriptionCarryingTheSecretAsAnotherTypeIsRefused) {
  Ref<IInfoServiceInvocable> locale = InfoServiceInvocable<secrets_essai::offusque::IServiceSecretEssai>();
  struct Cas {
    Ref<IInfoServiceInvocable> Recue;
    bool Acceptee;
  };
  // Read back as sent, then as plain bytes, then as text: TBytes is accepted in place of
  // TValeurOffusquee, String is not.
  const std::vector<Cas> cas = {
      {RelueSecrets(*locale), true},
      {RelueSecrets(*InfoServiceInvocable<secrets_essai::octets::IServiceSecretEssai>()), true},
      {RelueSecrets(*InfoServiceInvocable<secrets_essai::texte::IServiceSecretEssai>()), false}};
  for (size_t i = 0; i < cas.size(); ++i) {
    SCOPED_TRACE(i);
    if (cas[i].Acceptee)
      EXPECT_NO_THROW(VerifierDescriptionRecue(*cas[i].Recue, *locale));
    else
      EXPECT_THROW(VerifierDescriptionRecue(*cas[i].Recue, *locale), Exception);
  }
}

}  // namespace
}  // namespace orv
