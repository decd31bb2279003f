#include "tests/peers/ServiceLoginFaux.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "comm/services/InterlocuteursPublies.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/text/Hexa.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Json.h"
#include "platform/rtl/Normalisation.h"
#include "platform/win/Chiffrement.h"
#include "platform/win/Empreinte.h"
#include "system/crypto/Chiffreur.h"
#include "users/connexion/ServicesLogin.h"

namespace orv {
namespace {

// A transfer stream larger than this is refused at start-up.
constexpr int64_t kTailleMaxBaseLoginFaux = 256 * 1024 * 1024;
constexpr size_t kTailleDonneesOpaquesLoginFaux = 32;
// What the service answers a call that needs a login first.
constexpr StringView kNonAuthentifieLoginFaux = u"Utilisateur non authentifié";

struct TCompteLoginFaux {
  String Login;
  TBytes EmpreinteLogin;
  String Alea;
  String EmpreinteMotDePasse;
  TCompareOptions ComparaisonLogin;
  TCompareOptions ComparaisonMotDePasse;
  uint8_t Genre = 0;
  uint32_t Ident = 0;
  TBytes Secret;
  uint8_t Resultat = RRL_LoginOk;
  TypeStatutConnexion Statut = AutoriseModif;
  bool Retrograde = false;
  TypeActionsIHMSecurisationCompte Actions;
};

struct TComptesLoginFaux {
  bool Refuser = false;
  bool RetenirBase = false;
  std::vector<TCompteLoginFaux> Comptes;
};

[[noreturn]] void EchecFichierLoginFaux(const std::string& AFichier, StringView ARaison) {
  throw Exception(Format(u"Fichier « %s » illisible : %s", {UTF8ToString(AFichier), String(ARaison)}));
}

TBytes LireFichierLoginFaux(const std::string& AFichier) {
  TFileStream flux(UTF8ToString(AFichier), fmOpenRead | fmShareDenyNone);
  const int64_t taille = flux.Size();
  if (taille > kTailleMaxBaseLoginFaux) EchecFichierLoginFaux(AFichier, u"trop grand");
  TBytes octets(static_cast<size_t>(taille));
  if (taille > 0) flux.ReadBuffer(octets.data(), taille);
  return octets;
}

template <class E, E Lo, E Hi>
KbSet<E, Lo, Hi> EnsembleLoginFaux(uint32_t ABits) {
  KbSet<E, Lo, Hi> ensemble;
  for (int64_t i = KbSet<E, Lo, Hi>::Bas; i <= KbSet<E, Lo, Hi>::Haut && i < 32; ++i)
    if ((ABits >> i) & 1u) ensemble.Inclure(static_cast<E>(i));
  return ensemble;
}

TCompareOptions OptionsLoginFaux(uint32_t ABits) {
  return EnsembleLoginFaux<TCompareOption, coLingIgnoreCase, coStringSort>(ABits);
}

// Same length and same bytes, in a time that does not depend on where they differ.
bool EgauxLoginFaux(const TBytes& AA, const TBytes& AB) {
  return AA.size() == AB.size() && SecretsEgaux(AA.data(), AB.data(), AA.size());
}

TBytes EmpreinteLoginFaux(TAlgorithmeEmpreinte AAlgorithme, const std::string& AUtf8) {
  TEmpreinte empreinte(AAlgorithme);
  empreinte.Ajouter(AUtf8.data(), AUtf8.size());
  return empreinte.Terminer();
}

// The login as compared when case and marks are ignored, written here apart from the console's.
String NormaliserLoginFaux(StringView ALogin) {
  String texte(ALogin);
  for (char16_t& c : texte)
    if (c == u'\u0131')
      c = u'i';
    else if (c == u'\u0130')
      c = u'I';
  const size_t limite = texte.size() * 8 + 64;
  if (Normaliser(texte, TFormeNormale::NFD, limite) != TResultatNormalisation::Normalise)
    throw Exception(u"Normalisation impossible");
  String sansMarques;
  for (const char16_t c : texte)
    if (c < 0x300 || c > 0x36F) sansMarques += c;
  if (Normaliser(sansMarques, TFormeNormale::NFC, limite) != TResultatNormalisation::Normalise)
    throw Exception(u"Normalisation impossible");
  std::u32string points;
  for (size_t i = 0; i < sansMarques.size(); ++i) {
    char32_t c = sansMarques[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < sansMarques.size() && sansMarques[i + 1] >= 0xDC00 &&
        sansMarques[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (sansMarques[++i] - 0xDC00);
    points += MinusculeCaractere(c);
  }
  String resultat;
  for (const char32_t c : points)
    if (c >= 0x10000) {
      resultat += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      resultat += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      resultat += static_cast<char16_t>(c);
    }
  return resultat;
}

// SHA-256 of "$" + normalised login + "$".
TBytes EmpreinteLoginFaux(StringView ALogin) {
  return EmpreinteLoginFaux(TAlgorithmeEmpreinte::SHA256, UTF8Encode(u"$" + NormaliserLoginFaux(ALogin) + u"$"));
}

TComptesLoginFaux LireComptesLoginFaux(const std::string& AFichier) {
  const TBytes octets = LireFichierLoginFaux(AFichier);
  const std::unique_ptr<TJSONValue> document =
      ParserJSON(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  if (!document || !document->is_object()) EchecFichierLoginFaux(AFichier, u"JSON attendu");
  TComptesLoginFaux resultat;
  try {
    resultat.Refuser = document->value("refuser", false);
    resultat.RetenirBase = document->value("retenir_base", false);
    for (const TJSONValue& entree : document->at("comptes")) {
      TCompteLoginFaux compte;
      compte.Login = UTF8ToString(entree.at("login").get<std::string>());
      compte.EmpreinteLogin = EmpreinteLoginFaux(compte.Login);
      if (entree.contains("empreinte_login")) {
        TBytes donnee;
        if (!HexaEnTableauOctets(UTF8ToString(entree.at("empreinte_login").get<std::string>()), donnee))
          EchecFichierLoginFaux(AFichier, u"empreinte de login");
        compte.EmpreinteLogin = donnee;
      }
      compte.Alea = UTF8ToString(entree.at("alea").get<std::string>());
      compte.EmpreinteMotDePasse = UTF8ToString(entree.at("empreinte_mot_de_passe").get<std::string>());
      compte.ComparaisonLogin = OptionsLoginFaux(entree.value("comparaison_login", 20u));
      compte.ComparaisonMotDePasse = OptionsLoginFaux(entree.value("comparaison_mot_de_passe", 0u));
      compte.Genre = entree.value("genre", uint8_t{0});
      compte.Ident = entree.value("ident", 0u);
      if (!HexaEnTableauOctets(UTF8ToString(entree.value("secret", std::string())), compte.Secret))
        EchecFichierLoginFaux(AFichier, u"secret");
      compte.Resultat = entree.value("resultat", uint8_t{RRL_LoginOk});
      compte.Statut = static_cast<TypeStatutConnexion>(entree.value("statut", uint8_t{0}));
      compte.Retrograde = entree.value("retrograde", false);
      if (entree.contains("actions"))
        for (const TJSONValue& action : entree.at("actions")) {
          const auto ordinal = action.get<uint32_t>();
          if (ordinal > AIHMSC_SaisieSourcePourNotifSeulement) EchecFichierLoginFaux(AFichier, u"action");
          compte.Actions.Inclure(static_cast<TypeActionIHMSecurisationCompte>(ordinal));
        }
      resultat.Comptes.push_back(std::move(compte));
    }
  } catch (const nlohmann::json::exception&) {
    EchecFichierLoginFaux(AFichier, u"champ absent ou d'un autre type");
  }
  return resultat;
}

// The challenge cipher: SHA-384 of the UTF-8 bytes of "$" + login + "-" + password fingerprint +
// "$", bytes 0 to 31 the AES-256 key, 32 to 47 the IV.
Ref<IChiffreur> ChiffreurDefiLoginFaux(const TCompteLoginFaux& ACompte) {
  const String login = ACompte.ComparaisonLogin.EstVide() ? ACompte.Login : NormaliserLoginFaux(ACompte.Login);
  const TBytes hache = EmpreinteLoginFaux(TAlgorithmeEmpreinte::SHA384,
                                          UTF8Encode(u"$" + login + u"-" + ACompte.EmpreinteMotDePasse + u"$"));
  return CreerChiffreurAes(TBytes(hache.begin(), hache.begin() + 32), TBytes(hache.begin() + 32, hache.begin() + 48));
}

void NoterLoginFaux(const char* AMethode) {
  std::printf("login %s\n", AMethode);
  std::fflush(stdout);
}

class TServiceLoginFaux : public TServiceInvocable, public IServiceLoginKerbel, public IServiceRecupBaseUtilisateurs {
  ORV_CLASSE(TServiceLoginFaux, TServiceInvocable, IServiceLogin, IServiceLoginKerbel, IServiceRecupBaseUtilisateurs)
public:
  TServiceLoginFaux(TListeProxiesServicesInvocables& AListe, TComptesLoginFaux AComptes, TBytes ABase,
                    TChiffrementCanalLoginFaux AChiffrement, TRetenueLoginFaux ARetenue)
      : TServiceInvocable(true, AListe),
        FComptes(std::move(AComptes)),
        FBase(std::move(ABase)),
        FChiffrement(std::move(AChiffrement)),
        FRetenue(std::move(ARetenue)),
        FCleAleas(OctetsAleatoires(32)) {}

  TBytes InitialiserLogin(TypeGenreApplicationKerbel, TypeProduitKerbel, TypeModeDeLogin, TypeMethodeDeLogin,
                          const String&, TypeGenreBaseDemandee, const String&, uint32_t, const String&) override {
    NoterLoginFaux("InitialiserLogin");
    FCompte.reset();
    FAuthentifie = false;
    FConnecte = false;
    FDonneesOpaques = FComptes.Refuser ? TBytes() : OctetsAleatoires(kTailleDonneesOpaquesLoginFaux);
    return FDonneesOpaques;
  }

  TypeReponseIdentificationUtilisateurLoginKerbel IdentifierUtilisateur(
      TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee) override {
    NoterLoginFaux("IdentifierUtilisateur");
    VerifierDonneesOpaques(ADonneesOpaques);
    TBytes empreinte;
    if (!TryDesoffusquerOctets(AEmpreinteLoginOffusquee, empreinte)) empreinte.clear();
    FCompte.reset();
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
      TBytes graine = FCleAleas;
      graine.insert(graine.end(), empreinte.begin(), empreinte.end());
      const TBytes alea = EmpreinteLoginFaux(TAlgorithmeEmpreinte::SHA256, std::string(graine.begin(), graine.end()));
      reponse.AleaPourEmpreinteMotDePasse = TypeMotDePasseOffusque::Create(Guid::FromBytes(alea.data()).ToString());
    }
    ChangerDonneesOpaques(ADonneesOpaques);
    return reponse;
  }

  TBytes AuthentifierUtilisateur(TBytes& ADonneesOpaques, const TBytes& AReponseDefiAuthentification) override {
    NoterLoginFaux("AuthentifierUtilisateur");
    VerifierDonneesOpaques(ADonneesOpaques);
    if (!FCompte) return {};
    const TCompteLoginFaux& compte = FComptes.Comptes[*FCompte];
    const Ref<IChiffreur> chiffreur = ChiffreurDefiLoginFaux(compte);
    TBytes clair;
    if (!chiffreur->TryDechiffrerOctets(AReponseDefiAuthentification, clair) || !EgauxLoginFaux(clair, FDonneesOpaques))
      return {};
    TBytes reponse{compte.Genre, static_cast<uint8_t>(compte.Ident), static_cast<uint8_t>(compte.Ident >> 8),
                   static_cast<uint8_t>(compte.Ident >> 16), static_cast<uint8_t>(compte.Ident >> 24)};
    reponse.insert(reponse.end(), compte.Secret.begin(), compte.Secret.end());
    FAuthentifie = true;
    ChangerDonneesOpaques(ADonneesOpaques);
    // The answer itself goes under the channel's current keys: key 1 changes once it has left.
    FChiffrement(compte.Secret);
    return chiffreur->ChiffrerOctets(reponse);
  }

  uint8_t SeLoguer(TypeStatutConnexion, TypeDemandeJeton, const TypeJetonLogin&, const TypeMotDePasseOffusque&,
                   std::span<const TypeMotDePasseOffusque>, const TypeMotDePasseOffusque&, TBytes& ADonneesOpaques,
                   TypeMotDePasseOffusque& ATokenReconnexion, TypeStatutConnexion& AStatutObtenu,
                   bool& ARetrogradeEnConsult, TypeJetonLogin& AJetonObtenu,
                   TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) override {
    NoterLoginFaux("SeLoguer");
    VerifierDonneesOpaques(ADonneesOpaques);
    if (!FCompte || !FAuthentifie) throw Exception(String(kNonAuthentifieLoginFaux));
    const TCompteLoginFaux& compte = FComptes.Comptes[*FCompte];
    ChangerDonneesOpaques(ADonneesOpaques);
    uint8_t jeton[16];
    GenererOctetsAleatoires(jeton, sizeof jeton);
    AJetonObtenu = Guid::FromBytes(jeton);
    FJeton = AJetonObtenu;
    ATokenReconnexion = TypeMotDePasseOffusque::Create(u"");
    AStatutObtenu = compte.Statut;
    ARetrogradeEnConsult = compte.Retrograde;
    AInfosIHMSecurisationCompte = TypeInfosIHMSecurisationCompte{};
    AInfosIHMSecurisationCompte.Infos.FActions = compte.Actions;
    AInfosIHMSecurisationCompte.Infos.FJetonReconnexionDoubleAuth = TypeMotDePasseOffusque::Create(u"");
    FConnecte = compte.Resultat == RRL_LoginOk;
    return compte.Resultat;
  }

  void SeDeloguer(const Guid& AIdSession) override {
    NoterLoginFaux("SeDeloguer");
    // Whether the session closed is the one this login opened.
    std::printf("jeton %s\n", FJeton && AIdSession == *FJeton ? "ok" : "inattendu");
    std::fflush(stdout);
    FAuthentifie = false;
    FConnecte = false;
    FCompte.reset();
    FChiffrement(TBytes());
  }

  void RetrouverJetonLogin(uint32_t, TypeProduitKerbel, TypeGenreApplicationKerbel, TypeStatutConnexion, uint8_t,
                           uint32_t) override {}
  void MemoriserInfosLoginService(const String&, const TypeLoginOffusque&, const TypeMotDePasseOffusque&) override {}
  TypeJetonLogin GetJetonLogin() override { return {}; }
  void FermerSessionUtilisateurDId(const Guid&) override {}

  TBytes RecupererBaseUtilisateurs(const Guid&, const Ref<ICallbackFinFabricationFlux>& ACallback) override {
    NoterLoginFaux("RecupererBaseUtilisateurs");
    // The base holds every user's salt and fingerprint: a controller hands it only to a console
    // that has logged in.
    if (!FConnecte) throw Exception(String(kNonAuthentifieLoginFaux));
    if (FComptes.RetenirBase) FRetenue();
    if (ACallback) ACallback->SurFinTraitementServeur();
    return FBase;
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceLoginKerbel>(),
                                                         kTypeClientTous, false));
    RecenserProxy(
        Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceLogin>(), kTypeClientTous, false));
    RecenserProxy(Creer<TProxyGeneriqueServiceInvocable>(true, DescriptionServiceRecupBaseUtilisateurs(),
                                                         kTypeClientTous, false));
  }

private:
  // Each answer brings new opaque data, as a controller's does: the next call must carry it.
  void ChangerDonneesOpaques(TBytes& ADonneesOpaques) {
    FDonneesOpaques = OctetsAleatoires(kTailleDonneesOpaquesLoginFaux);
    ADonneesOpaques = FDonneesOpaques;
  }

  void VerifierDonneesOpaques(const TBytes& ADonneesOpaques) const {
    if (FDonneesOpaques.empty() || !EgauxLoginFaux(ADonneesOpaques, FDonneesOpaques))
      throw Exception(u"Données de login inattendues");
  }

  TComptesLoginFaux FComptes;
  TBytes FBase;
  TChiffrementCanalLoginFaux FChiffrement;
  TRetenueLoginFaux FRetenue;
  // The key of the salts answered for unknown logins, drawn once per run.
  TBytes FCleAleas;
  TBytes FDonneesOpaques;
  std::optional<size_t> FCompte;
  // The token of the last session opened.
  std::optional<Guid> FJeton;
  bool FAuthentifie = false;
  // Whether the last login succeeded (and no logout came since): the download needs it.
  bool FConnecte = false;
};

}  // namespace

void PublierServiceLoginFaux(TListeProxiesServicesInvocables& AListe, const std::string& AFichierComptes,
                             const std::string& AFichierBase, TChiffrementCanalLoginFaux AChiffrement,
                             TRetenueLoginFaux ARetenue) {
  DeclarerInterfaceInvocable<IServiceLogin>();
  DeclarerInterfaceInvocable<IServiceLoginKerbel>();
  DeclarerInterfaceInvocable<IServiceRecupBaseUtilisateurs>();
  TComptesLoginFaux comptes = LireComptesLoginFaux(AFichierComptes);
  TBytes base = AFichierBase.empty() ? TBytes() : LireFichierLoginFaux(AFichierBase);
  Creer<TServiceLoginFaux>(AListe, std::move(comptes), std::move(base), std::move(AChiffrement), std::move(ARetenue));
}

}  // namespace orv
