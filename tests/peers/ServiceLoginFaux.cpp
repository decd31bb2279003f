/*
 * Plays the server's half of a challenge login and opens the users-base download according to its
 * outcome. InitialiserLogin draws the opaque data, IdentifierUtilisateur finds the account,
 * AuthentifierUtilisateur checks the enciphered challenge and SeLoguer opens the session; the last
 * three first compare the opaque data received with the data held. The login service and the
 * download's check share one TEtatConnexionLoginFaux, which SeLoguer sets and which a new
 * initialisation or a logout clears. Publishing reads the files, then registers both services
 * around that shared state.
 */
#include "tests/peers/ServiceLoginFaux.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "comm/services/InterlocuteursPublies.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/win/Chiffrement.h"
#include "platform/win/Empreinte.h"
#include "system/crypto/Chiffreur.h"
#include "tests/peers/ComptesFaux.h"
#include "tests/peers/ServiceBaseUtilisateursFaux.h"
#include "users/connexion/ServicesLogin.h"

namespace orv {
namespace {

constexpr size_t kTailleDonneesOpaquesLoginFaux = 32;
// What the service answers a call that needs a login first.
constexpr StringView kNonAuthentifieLoginFaux = u"Utilisateur non authentifié";
constexpr StringView kEchecBaseLoginFaux = u"La base des utilisateurs est indisponible.";

// Takes the method's name only, so fingerprints, challenge answers and tokens have no way into the
// output.
void NoterLoginFaux(const char* AMethode) {
  std::printf("login %s\n", AMethode);
  std::fflush(stdout);
}

// Whether the last login succeeded (and no logout came since): the users-base download needs it.
// Shared by the login service and the download's check.
struct TEtatConnexionLoginFaux {
  bool Connecte = false;
};

// The members hold one login at a time: a second InitialiserLogin drops the one in progress,
// whoever began it.
class TServiceLoginFaux : public TServiceInvocable, public IServiceLoginKerbel {
  ORV_CLASSE(TServiceLoginFaux, TServiceInvocable, IServiceLogin, IServiceLoginKerbel)
public:
  TServiceLoginFaux(TListeProxiesServicesInvocables& AListe, TComptesLoginFaux AComptes,
                    TChiffrementCanalLoginFaux AChiffrement, std::shared_ptr<TEtatConnexionLoginFaux> AEtat)
      : TServiceInvocable(true, AListe),
        FComptes(std::move(AComptes)),
        FChiffrement(std::move(AChiffrement)),
        FCleAleas(OctetsAleatoires(32)),
        FEtat(std::move(AEtat)) {}

  TBytes InitialiserLogin(TypeGenreApplicationKerbel, TypeProduitKerbel, TypeModeDeLogin, TypeMethodeDeLogin,
                          const String&, TypeGenreBaseDemandee, const String&, uint32_t, const String&) override {
    NoterLoginFaux("InitialiserLogin");
    // Forgets the previous login before anything is answered, which also closes the download until
    // SeLoguer succeeds again.
    FCompte.reset();
    FAuthentifie = false;
    FEtat->Connecte = false;
    // When the accounts are set to refuse, the data stays empty, and VerifierDonneesOpaques then
    // rejects the steps that follow.
    FDonneesOpaques = FComptes.Refuser ? TBytes() : OctetsAleatoires(kTailleDonneesOpaquesLoginFaux);
    return FDonneesOpaques;
  }

  TypeReponseIdentificationUtilisateurLoginKerbel IdentifierUtilisateur(
      TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee) override {
    NoterLoginFaux("IdentifierUtilisateur");
    VerifierDonneesOpaques(ADonneesOpaques);
    TBytes empreinte;
    // A fingerprint that cannot be read goes on as an empty one, so the caller gets an ordinary
    // answer instead of an error that would set this case apart.
    if (!TryDesoffusquerOctets(AEmpreinteLoginOffusquee, empreinte)) empreinte.clear();
    FCompte.reset();
    // There is no early exit: if two accounts had the same fingerprint, the later one would be
    // kept.
    for (size_t i = 0; i < FComptes.Comptes.size(); ++i)
      if (EgauxLoginFaux(FComptes.Comptes[i].EmpreinteLogin, empreinte)) FCompte = i;
    TypeReponseIdentificationUtilisateurLoginKerbel reponse;
    if (FCompte) {
      const TCompteLoginFaux& compte = FComptes.Comptes[*FCompte];
      reponse.ModeComparaisonLogin = compte.ComparaisonLogin;
      reponse.ModeComparaisonMotDePasse = compte.ComparaisonMotDePasse;
      reponse.AleaPourEmpreinteMotDePasse = TypeMotDePasseOffusque::Create(compte.Alea);
    } else {
      // An unknown login gets the options of most accounts and a salt that does not change from
      // one call to the next: the answer does not tell which logins exist.
      reponse.ModeComparaisonLogin = OptionsLoginFaux(20);
      reponse.ModeComparaisonMotDePasse = OptionsLoginFaux(20);
      // The salt is derived from FCleAleas followed by the fingerprint received, hashed with
      // SHA-256, of which a Guid takes 16 of the 32 bytes. The same unknown login thus gets the
      // same salt during a run, and two different logins get different ones.
      TBytes graine = FCleAleas;
      graine.insert(graine.end(), empreinte.begin(), empreinte.end());
      const TBytes alea = EmpreinteLoginFaux(TAlgorithmeEmpreinte::SHA256, std::string(graine.begin(), graine.end()));
      reponse.AleaPourEmpreinteMotDePasse = TypeMotDePasseOffusque::Create(Guid::FromBytes(alea.data()).ToString());
    }
    ChangerDonneesOpaques(ADonneesOpaques);
    return reponse;
  }

  // The caller proves itself by sending back the current opaque data enciphered under the
  // account's challenge cipher. An unidentified account and a wrong proof both give an empty
  // answer, without an exception, and the opaque data held stays as it was.
  TBytes AuthentifierUtilisateur(TBytes& ADonneesOpaques, const TBytes& AReponseDefiAuthentification) override {
    NoterLoginFaux("AuthentifierUtilisateur");
    VerifierDonneesOpaques(ADonneesOpaques);
    if (!FCompte) return {};
    const TCompteLoginFaux& compte = FComptes.Comptes[*FCompte];
    const Ref<IChiffreur> chiffreur = ChiffreurDefiLoginFaux(compte);
    TBytes clair;
    // The deciphered bytes are compared only when deciphering succeeded, and against the data held
    // before ChangerDonneesOpaques replaces it below.
    if (!chiffreur->TryDechiffrerOctets(AReponseDefiAuthentification, clair) || !EgauxLoginFaux(clair, FDonneesOpaques))
      return {};
    // Layout of the clear answer: the kind on one byte, the account number on four bytes with the
    // lowest first, then the secret to the end. Number 258 is written 2, 1, 0, 0.
    TBytes reponse{compte.Genre, static_cast<uint8_t>(compte.Ident), static_cast<uint8_t>(compte.Ident >> 8),
                   static_cast<uint8_t>(compte.Ident >> 16), static_cast<uint8_t>(compte.Ident >> 24)};
    reponse.insert(reponse.end(), compte.Secret.begin(), compte.Secret.end());
    FAuthentifie = true;
    ChangerDonneesOpaques(ADonneesOpaques);
    // The answer itself goes under the channel's current keys: key 1 changes once it has left.
    FChiffrement(compte.Secret);
    // The secret goes out under the same cipher as the challenge, so reading it takes the key that
    // answered the challenge.
    return chiffreur->ChiffrerOctets(reponse);
  }

  // The status, the downgrade, the actions and the result come from the account's entry; the
  // unnamed parameters, what the console asks for included, have no influence.
  uint8_t SeLoguer(TypeStatutConnexion, TypeDemandeJeton, const TypeJetonLogin&, const TypeMotDePasseOffusque&,
                   std::span<const TypeMotDePasseOffusque>, const TypeMotDePasseOffusque&, TBytes& ADonneesOpaques,
                   TypeMotDePasseOffusque& ATokenReconnexion, TypeStatutConnexion& AStatutObtenu,
                   bool& ARetrogradeEnConsult, TypeJetonLogin& AJetonObtenu,
                   TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) override {
    NoterLoginFaux("SeLoguer");
    VerifierDonneesOpaques(ADonneesOpaques);
    // Reached without an identified account or a passed challenge, the call raises before any
    // output is filled.
    if (!FCompte || !FAuthentifie) throw Exception(String(kNonAuthentifieLoginFaux));
    const TCompteLoginFaux& compte = FComptes.Comptes[*FCompte];
    ChangerDonneesOpaques(ADonneesOpaques);
    uint8_t jeton[16];
    GenererOctetsAleatoires(jeton, sizeof jeton);
    // Sixteen random bytes make the session token, kept in FJeton so that SeDeloguer can tell
    // whether the session closed is this one.
    AJetonObtenu = Guid::FromBytes(jeton);
    FJeton = AJetonObtenu;
    ATokenReconnexion = TypeMotDePasseOffusque::Create(u"");
    AStatutObtenu = compte.Statut;
    ARetrogradeEnConsult = compte.Retrograde;
    AInfosIHMSecurisationCompte = TypeInfosIHMSecurisationCompte{};
    AInfosIHMSecurisationCompte.Infos.FActions = compte.Actions;
    AInfosIHMSecurisationCompte.Infos.FJetonReconnexionDoubleAuth = TypeMotDePasseOffusque::Create(u"");
    // A result other than RRL_LoginOk is still a normal answer with a token, but the download
    // stays refused.
    FEtat->Connecte = compte.Resultat == RRL_LoginOk;
    return compte.Resultat;
  }

  // The token comparison only decides the word printed, "ok" or "inattendu"; the login is closed
  // in both cases.
  void SeDeloguer(const Guid& AIdSession) override {
    NoterLoginFaux("SeDeloguer");
    // Whether the session closed is the one this login opened.
    std::printf("jeton %s\n", FJeton && AIdSession == *FJeton ? "ok" : "inattendu");
    std::fflush(stdout);
    FAuthentifie = false;
    FEtat->Connecte = false;
    FCompte.reset();
    FChiffrement(TBytes());
  }

  // The methods from here to FermerSessionUtilisateurDId leave the login state alone; the
  // interfaces require them to exist.
  void RetrouverJetonLogin(uint32_t, TypeProduitKerbel, TypeGenreApplicationKerbel, TypeStatutConnexion, uint8_t,
                           uint32_t) override {}
  void MemoriserInfosLoginService(const String&, const TypeLoginOffusque&, const TypeMotDePasseOffusque&) override {}
  TypeJetonLogin GetJetonLogin() override { return {}; }
  void FermerSessionUtilisateurDId(const Guid&) override {}

protected:
  // One object is offered through two proxies, so that a console asking for either the base or the
  // extended login interface finds it.
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, DescriptionServiceLogin<IServiceLoginKerbel>(),
                                                         kTypeClientTous, false));
    RecenserProxy(
        Creer<TProxyGeneriqueServiceInvocable>(true, DescriptionServiceLogin<IServiceLogin>(), kTypeClientTous, false));
  }

private:
  // Each answer brings new opaque data, as a controller's does: the next call must carry it.
  void ChangerDonneesOpaques(TBytes& ADonneesOpaques) {
    // The field and the caller's copy must end up equal, since the next step compares them byte
    // for byte.
    FDonneesOpaques = OctetsAleatoires(kTailleDonneesOpaquesLoginFaux);
    ADonneesOpaques = FDonneesOpaques;
  }

  // The emptiness test is needed besides the comparison: before InitialiserLogin, or after a
  // refusal, empty data from the caller would otherwise equal the empty data held.
  void VerifierDonneesOpaques(const TBytes& ADonneesOpaques) const {
    if (FDonneesOpaques.empty() || !EgauxLoginFaux(ADonneesOpaques, FDonneesOpaques))
      throw Exception(u"Données de login inattendues");
  }

  TComptesLoginFaux FComptes;
  TChiffrementCanalLoginFaux FChiffrement;
  // The key of the salts answered for unknown logins, drawn once per run.
  TBytes FCleAleas;
  TBytes FDonneesOpaques;
  // Index into FComptes.Comptes, without a value until a login is recognised; the list is not
  // changed after construction, so the index stays valid.
  std::optional<size_t> FCompte;
  // The token of the last session opened.
  std::optional<Guid> FJeton;
  bool FAuthentifie = false;
  std::shared_ptr<TEtatConnexionLoginFaux> FEtat;
};

}  // namespace

void PublierServiceLoginFaux(TListeProxiesServicesInvocables& AListe, const std::string& AFichierComptes,
                             const std::string& AFichierBase, TChiffrementCanalLoginFaux AChiffrement,
                             TRetenueLoginFaux ARetenue, const TPreparationBaseLoginFaux& APreparation) {
  DeclarerInterfaceInvocable<IServiceLogin>();
  DeclarerInterfaceInvocable<IServiceLoginKerbel>();
  DeclarerOptionsServicesLogin();
  DeclarerInterfaceInvocable<IServiceRecupBaseUtilisateurs>();
  TComptesLoginFaux comptes = LireComptesLoginFaux(AFichierComptes);
  // Without a base file the download is published over empty bytes, and the preparation below is
  // skipped, as it is for an empty file.
  TBytes base = AFichierBase.empty() ? TBytes() : LireFichierLoginFaux(AFichierBase);
  if (APreparation && !base.empty()) base = APreparation(base);
  // Both flags are copied out now because comptes is moved into the login service below and must
  // not be read after that.
  const bool retenirBase = comptes.RetenirBase;
  const bool echouerBase = comptes.EchouerBase;
  const auto etat = std::make_shared<TEtatConnexionLoginFaux>();
  Creer<TServiceLoginFaux>(AListe, std::move(comptes), std::move(AChiffrement), etat);
  // The check keeps its own shared_ptr to the state, and its own copy of the two flags, since it
  // runs long after this function has returned.
  PublierServiceBaseUtilisateursFaux(AListe, std::move(base), "login",
                                     [etat, retenirBase, echouerBase, retenue = std::move(ARetenue)] {
                                       // The base holds every user's salt and fingerprint: a controller
                                       // hands it only to a console that has logged in.
                                       if (!etat->Connecte) throw Exception(String(kNonAuthentifieLoginFaux));
                                       // The order counts: a console that is not logged in gets
                                       // the authentication message even when the base is set to
                                       // fail, and a base set to fail raises without being held.
                                       if (echouerBase) throw Exception(String(kEchecBaseLoginFaux));
                                       if (retenirBase) retenue();
                                     });
}

}  // namespace orv
