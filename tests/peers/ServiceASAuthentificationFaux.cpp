/*
 * Runs a login as a chain of calls, tied together by random bytes that one call hands out and the
 * next must give back. InitialiserLogin starts it, IdentifierUtilisateur picks the account,
 * AuthentifierUtilisateur checks the answer to the challenge and SeLoguer opens the session; with
 * a shared key, AuthentificationNecessaire replaces the first three. The service object holds the
 * state of one login at a time, and Oublier wipes it. A successful authentication also gives the
 * account's key to the FChiffrement callback, and SeDeloguer gives it an empty one.
 */
#include "tests/peers/ServiceASAuthentificationFaux.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "administration/entites/ServiceASAuthentification.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "tests/peers/ComptesFaux.h"

namespace orv {
namespace {

constexpr size_t kTailleDonneesOpaquesAuthFaux = 32;
constexpr StringView kNonAuthentifieAuthFaux = u"Utilisateur non authentifié";

// ASuite is optional; without it the line ends at the method's name, with no trailing space.
void NoterAuthFaux(const char* AMethode, const char* ASuite = nullptr) {
  if (ASuite)
    std::printf("auth %s %s\n", AMethode, ASuite);
  else
    std::printf("auth %s\n", AMethode);
  std::fflush(stdout);
}

// The deciphered answer: the user's number (4 bytes, little-endian), no superadministrator to
// create (1 byte), the channel's key.
TBytes ReponseAuthFaux(const TCompteLoginFaux& ACompte) {
  // Each cast keeps the low 8 bits, so number 258 gives the bytes 2, 1, 0, 0, then the 0 of the
  // flag. The key follows with no length before it and runs to the end of the answer.
  TBytes reponse{static_cast<uint8_t>(ACompte.Ident), static_cast<uint8_t>(ACompte.Ident >> 8),
                 static_cast<uint8_t>(ACompte.Ident >> 16), static_cast<uint8_t>(ACompte.Ident >> 24), 0};
  reponse.insert(reponse.end(), ACompte.Secret.begin(), ACompte.Secret.end());
  return reponse;
}

// Serves three interfaces from one object, because they share the login state: the account
// creation, for instance, depends on a session opened through SeLoguer.
class TServiceASAuthentificationFaux : public TServiceInvocable,
                                       public IServiceASAuthentification,
                                       public IServiceASAuthentificationAsync,
                                       public IServiceASGestionUtilisateurs {
  ORV_CLASSE(TServiceASAuthentificationFaux, TServiceInvocable, IServiceASAuthentification,
             IServiceASAuthentificationAsync, IServiceASGestionUtilisateurs)
public:
  TServiceASAuthentificationFaux(TListeProxiesServicesInvocables& AListe, TComptesLoginFaux AComptes,
                                 const TOptionsAuthentificationFaux& AOptions,
                                 TChiffrementCanalAuthentificationFaux AChiffrement,
                                 TOuvertureSessionAuthentificationFaux AOuvertureSession)
      : TServiceInvocable(true, AListe),
        FOuvertureSession(std::move(AOuvertureSession)),
        FComptes(std::move(AComptes)),
        FCleAuto(AOptions.CleAuto),
        FHebergement(AOptions.Hebergement),
        FBasePrete(AOptions.BasePrete.empty() ? std::vector<uint8_t>{0} : AOptions.BasePrete),
        FChiffrement(std::move(AChiffrement)) {}

  TBytes AuthentificationNecessaire(bool ACasHeberge, TBytes& ADonneesOpaques) override {
    NoterAuthFaux("AuthentificationNecessaire", ACasHeberge ? "1" : "0");
    // Forgets any earlier login even when the answer turns out to be empty, so asking this
    // question in the middle of a login ends that login.
    Oublier();
    ADonneesOpaques.clear();
    // An empty answer tells the caller that it must go through the ordinary login. It is given
    // without a shared key, and also when there is no account to grant.
    if (FCleAuto.empty() || FComptes.Comptes.empty()) return {};
    // Granted as the first account, the answer enciphered under the shared key without IV.
    FCompte = 0;
    // Authenticated but not yet connected: SeLoguer must still be called, with the bytes issued
    // just below.
    FAuthentifie = true;
    ChangerDonneesOpaques(ADonneesOpaques);
    const TCompteLoginFaux& compte = FComptes.Comptes[0];
    const TBytes reponse = CreerChiffreurAes(FCleAuto, TBytes())->ChiffrerOctets(ReponseAuthFaux(compte));
    FChiffrement(compte.Secret);
    return reponse;
  }

  TBytes InitialiserLogin() override {
    NoterAuthFaux("InitialiserLogin");
    Oublier();
    // Oublier has just emptied FDonneesOpaques, so after this refusal the following steps throw in
    // VerifierDonneesOpaques.
    if (FComptes.Refuser) return {};
    TBytes donnees;
    ChangerDonneesOpaques(donnees);
    return donnees;
  }

  TypeReponseIdentificationASUtilisateur IdentifierUtilisateur(TBytes& ADonneesOpaques,
                                                               const TBytes& AEmpreinteLoginOffusquee) override {
    NoterAuthFaux("IdentifierUtilisateur");
    VerifierDonneesOpaques(ADonneesOpaques);
    TBytes empreinte;
    // An unreadable fingerprint is not an error: it becomes empty and goes through the same search
    // as the others.
    if (!TryDesoffusquerOctets(AEmpreinteLoginOffusquee, empreinte)) empreinte.clear();
    // Drops the account of an earlier identification, so that a failed search cannot leave it
    // selected.
    FCompte.reset();
    // The loop does not stop at a match: with two equal fingerprints, the last account is taken.
    for (size_t i = 0; i < FComptes.Comptes.size(); ++i)
      if (EgauxLoginFaux(FComptes.Comptes[i].EmpreinteLogin, empreinte)) FCompte = i;
    TypeReponseIdentificationASUtilisateur reponse;
    if (FCompte) {
      const TCompteLoginFaux& compte = FComptes.Comptes[*FCompte];
      reponse.ModeComparaisonLogin = compte.ComparaisonLogin;
      reponse.ModeComparaisonMotDePasse = compte.ComparaisonMotDePasse;
      reponse.AleaPourEmpreinteMotDePasse = TypeMotDePasseOffusque::Create(compte.Alea);
    } else {
      // An unknown login gets an answer of the same form, with fixed options and a null
      // identifier. The refusal comes at the next step, where FCompte is empty.
      reponse.ModeComparaisonLogin = OptionsLoginFaux(20);
      reponse.ModeComparaisonMotDePasse = OptionsLoginFaux(20);
      reponse.AleaPourEmpreinteMotDePasse = TypeMotDePasseOffusque::Create(u"{00000000-0000-0000-0000-000000000000}");
    }
    // The bytes issued here are also the challenge: AuthentifierUtilisateur expects them
    // enciphered.
    ChangerDonneesOpaques(ADonneesOpaques);
    return reponse;
  }

  TBytes AuthentifierUtilisateur(TBytes& ADonneesOpaques, const TBytes& AReponseDefiAuthentification) override {
    NoterAuthFaux("AuthentifierUtilisateur");
    VerifierDonneesOpaques(ADonneesOpaques);
    // An empty result is how this method refuses. The two refusals leave FDonneesOpaques and the
    // account as they are, so the same challenge can be answered again.
    if (!FCompte) return {};
    const TCompteLoginFaux& compte = FComptes.Comptes[*FCompte];
    const Ref<IChiffreur> chiffreur = ChiffreurDefiLoginFaux(compte);
    TBytes clair;
    // The deciphered answer must equal the bytes of the last step. The comparison has to come
    // before ChangerDonneesOpaques, which overwrites them.
    if (!chiffreur->TryDechiffrerOctets(AReponseDefiAuthentification, clair) || !EgauxLoginFaux(clair, FDonneesOpaques))
      return {};
    FAuthentifie = true;
    ChangerDonneesOpaques(ADonneesOpaques);
    // Enciphered with the cipher that read the challenge's answer, which the client must therefore
    // also own to obtain the channel's key.
    const TBytes reponse = chiffreur->ChiffrerOctets(ReponseAuthFaux(compte));
    // The answer itself goes under the channel's current keys: key 1 changes once it has left.
    FChiffrement(compte.Secret);
    return reponse;
  }

  bool SeLoguer(const TBytes& ADonneesOpaques, TypeJetonLogin& AJetonObtenu, String& AMessageRefus) override {
    NoterAuthFaux("SeLoguer");
    VerifierDonneesOpaques(ADonneesOpaques);
    // Both are tested: IdentifierUtilisateur sets the account alone, before anything has been
    // proved.
    if (!FCompte || !FAuthentifie) {
      AMessageRefus = String(kNonAuthentifieAuthFaux);
      return false;
    }
    // A nonzero Resultat refuses an account whose password was right. The message is empty, unlike
    // the one for a user who is not authenticated.
    if (FComptes.Comptes[*FCompte].Resultat != 0) {
      AMessageRefus.clear();
      return false;
    }
    // With a callback, the token is that of the session it opens; without one, 16 random bytes
    // make a token that no session stands behind.
    if (FOuvertureSession) {
      AJetonObtenu = FOuvertureSession();
    } else {
      uint8_t jeton[16];
      GenererOctetsAleatoires(jeton, sizeof jeton);
      AJetonObtenu = Guid::FromBytes(jeton);
    }
    FConnecte = true;
    return true;
  }

  TypeModeDeverrouillageSpecialHebergement GetModeDeverrouillageSpecialHebergement() override {
    NoterAuthFaux("GetModeDeverrouillageSpecialHebergement");
    return static_cast<TypeModeDeverrouillageSpecialHebergement>(FHebergement);
  }
  TypeEtatBaseUtilisateurPrete BaseUtilisateursPrete() override {
    NoterAuthFaux("BaseUtilisateursPrete");
    const auto maintenant = std::chrono::steady_clock::now();
    // The delay runs from the first question, not from the start of the program. Oublier leaves
    // this time alone, so a new login does not restart it.
    if (!FPremiereQuestion) FPremiereQuestion = maintenant;
    // With the values {1, 0}, the answer is 1 for the first two seconds and 0 afterwards. A single
    // value is given for good, and values after the second are not used. The constructor replaces
    // an empty list with {0}, so index 0 exists.
    const bool suite = FBasePrete.size() > 1 && maintenant - *FPremiereQuestion >= std::chrono::seconds(2);
    return static_cast<TypeEtatBaseUtilisateurPrete>(suite ? FBasePrete[1] : FBasePrete[0]);
  }

  void SeDeloguer() override {
    NoterAuthFaux("SeDeloguer");
    Oublier();
    // The empty key tells the callback that the account's key no longer applies.
    FChiffrement(TBytes());
  }

  void RecupererOptionsGenerationMotDePasse(int32_t& ATailleMin, TypeOptionsGenerationMotDePasse& AOptions) override {
    NoterAuthFaux("RecupererOptionsGenerationMotDePasse");
    ATailleMin = FComptes.TailleMinMotDePasse;
    AOptions = TypeOptionsGenerationMotDePasse();
    // Bit i of the mask stands for the option of value i: a mask of 5 includes options 0 and 2.
    // Bits beyond the last option are ignored.
    for (int i = 0; i <= OGMDP_AvecControleIdentifiantDifferent; ++i)
      if ((FComptes.OptionsMotDePasse >> i) & 1u) AOptions.Inclure(static_cast<TypeOptionGenerationMotDePasse>(i));
  }

  // The new account compares its login ignoring case and marks, and its password exactly.
  void CreerPremierSuperAdministrateur(const String&, const String&, const TypeLoginOffusque& ALogin,
                                       const TypeMotDePasseOffusque& AMotDePasse) override {
    NoterAuthFaux("CreerPremierSuperAdministrateur");
    // Being authenticated is not enough: SeLoguer must have succeeded on this object.
    if (!FConnecte) throw Exception(String(kNonAuthentifieAuthFaux));
    TCompteLoginFaux compte;
    compte.Login = ALogin.ValeurEnClair();
    if (compte.Login.empty()) throw Exception(u"Login vide");
    compte.EmpreinteLogin = EmpreinteLoginFaux(compte.Login);
    // Compared by fingerprint rather than by text, so two logins count as the same exactly when
    // IdentifierUtilisateur would confuse them.
    for (const TCompteLoginFaux& autre : FComptes.Comptes)
      if (EgauxLoginFaux(autre.EmpreinteLogin, compte.EmpreinteLogin)) throw Exception(u"Ce login existe déjà");
    uint8_t alea[16];
    GenererOctetsAleatoires(alea, sizeof alea);
    compte.Alea = Guid::FromBytes(alea).ToString();
    String motDePasse = AMotDePasse.ValeurEnClair();
    compte.EmpreinteMotDePasse = EmpreinteMotDePasseLoginFaux(compte.Alea, motDePasse, false);
    // The clear password is wiped as soon as its fingerprint exists, instead of staying in memory
    // until the end of the method.
    EffacerChaine(motDePasse);
    compte.ComparaisonLogin = OptionsLoginFaux(20);
    compte.ComparaisonMotDePasse = OptionsLoginFaux(0);
    // Takes one more than the highest number in use: accounts 3 and 7 give 8, and an empty list
    // gives 1.
    uint32_t ident = 1;
    for (const TCompteLoginFaux& autre : FComptes.Comptes) ident = std::max(ident, autre.Ident + 1);
    compte.Ident = ident;
    compte.Secret = OctetsAleatoires(16);
    // Added at the end and in memory only. FCompte is an index, so it still designates the right
    // account if the vector moves its elements.
    FComptes.Comptes.push_back(std::move(compte));
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(
        true, DescriptionServiceASAuthentification<IServiceASAuthentification>(), kTypeClientTous, false));
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(
        true, DescriptionServiceASAuthentification<IServiceASAuthentificationAsync>(), kTypeClientTous, false));
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(
        true, DescriptionServiceASAuthentification<IServiceASGestionUtilisateurs>(), kTypeClientTous, false));
  }

private:
  // Back to the state before any login. The accounts stay, including those created during the
  // session.
  void Oublier() {
    FCompte.reset();
    FAuthentifie = false;
    FConnecte = false;
    FDonneesOpaques.clear();
  }
  // Replaces the expected bytes and gives the caller its copy, which makes the bytes of the
  // preceding step unusable.
  void ChangerDonneesOpaques(TBytes& ADonneesOpaques) {
    FDonneesOpaques = OctetsAleatoires(kTailleDonneesOpaquesAuthFaux);
    ADonneesOpaques = FDonneesOpaques;
  }
  void VerifierDonneesOpaques(const TBytes& ADonneesOpaques) const {
    // The test for empty comes first so that empty bytes from the caller cannot match the empty
    // state: no step is accepted before a login has begun or after SeDeloguer.
    if (FDonneesOpaques.empty() || !EgauxLoginFaux(ADonneesOpaques, FDonneesOpaques))
      throw Exception(u"Données de login inattendues");
  }

  TOuvertureSessionAuthentificationFaux FOuvertureSession;
  TComptesLoginFaux FComptes;
  TBytes FCleAuto;
  uint8_t FHebergement;
  std::vector<uint8_t> FBasePrete;
  std::optional<std::chrono::steady_clock::time_point> FPremiereQuestion;
  TChiffrementCanalAuthentificationFaux FChiffrement;
  TBytes FDonneesOpaques;
  // Index in FComptes.Comptes; empty while no login has been recognised.
  std::optional<size_t> FCompte;
  bool FAuthentifie = false;
  bool FConnecte = false;
};

}  // namespace

void PublierServiceASAuthentificationFaux(TListeProxiesServicesInvocables& AListe,
                                          const TOptionsAuthentificationFaux& AOptions,
                                          TChiffrementCanalAuthentificationFaux AChiffrement,
                                          TOuvertureSessionAuthentificationFaux AOuvertureSession) {
  DeclarerInterfaceInvocable<IServiceASAuthentification>();
  DeclarerInterfaceInvocable<IServiceASAuthentificationAsync>();
  DeclarerInterfaceInvocable<IServiceASGestionUtilisateurs>();
  DeclarerOptionsServicesASAuthentification();
  // The accounts are read once, here; later changes to their source are not seen by the service.
  Creer<TServiceASAuthentificationFaux>(AListe, LireComptesLoginFaux(AOptions.Comptes), AOptions,
                                        std::move(AChiffrement), std::move(AOuvertureSession));
}

}  // namespace orv
