// The server side of the login, written for the tests from what the console expects of it: a login
// service that holds accounts (login, salt, password fingerprint, comparison modes, user kind and
// ident, channel key), hands 32 random bytes of opaque data and new ones in each later answer, recomputes the challenge
// key and checks that the challenge answer deciphers to the opaque data; the users-base download and the token sharing.
// Its calls reach it in the process, through proxies that hold it. Around it: the interlocutor that carries the proxies
// and records the channel keys, its provider, a users-base manager over a real client base, and a sessions manager that
// records the sessions it creates and closes.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "comm/interlocutor/tests/InterlocuteurNeutreEssai.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "database/tests/essai/SessionsEssai.h"
#include "system/crypto/Chiffreur.h"
#include "users/connexion/GestionnaireLoginClient.h"
#include "users/login/SecretAuthentification.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"
#include "users/stockage/tests/essai/GestionNetBaseNeutreEssai.h"
#include "users/stockage/tests/essai/NetBaseUTIEssai.h"

namespace orv::test {

// How the login service answers the challenge.
enum class TypeReponseDefiEssai { Normale, Vide, Indechiffrable, QuatreOctets };

struct TypeCompteLoginEssai {
  String Login;
  TypeMotDePasseOffusque Alea;
  TypeMotDePasseOffusque EmpreinteMotDePasse;
  TCompareOptions ModeComparaisonLogin;
  TCompareOptions ModeComparaisonMotDePasse;
  uint8_t Genre = 0;
  uint32_t Ident = 0;
  TBytes SecretCanal;
};

// An account whose fingerprint is computed as a server stores it.
TypeCompteLoginEssai CompteLoginEssai(StringView ALogin, StringView AAlea, StringView AMotDePasse,
                                      TCompareOptions AModeMotDePasse, uint8_t AGenre, uint32_t AIdent,
                                      TBytes ASecretCanal);

class TServeurLoginEssai : public TObjetInterfacable,
                           public IServiceLoginKerbel,
                           public IServiceRecupBaseUtilisateurs,
                           public IServiceLoginClientsServeursSecondaires {
  ORV_CLASSE(TServeurLoginEssai, TObjetInterfacable, IServiceLogin, IServiceLoginKerbel, IServiceRecupBaseUtilisateurs,
             IServiceLoginClientsServeursSecondaires)
public:
  TServeurLoginEssai() : TObjetInterfacable(true) {
    InfosIHM.Infos.FJetonReconnexionDoubleAuth = TypeMotDePasseOffusque::Create(u"");
  }

  TBytes InitialiserLogin(TypeGenreApplicationKerbel AGenreClient, TypeProduitKerbel AGenreProduit,
                          TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, const String& AGUIDService,
                          TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase,
                          uint32_t AIdentServeurDonnees, const String& AContexte) override;
  uint8_t SeLoguer(TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton,
                   const TypeJetonLogin& AJetonRelogin,
                   const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
                   std::span<const TypeMotDePasseOffusque> AAnciensIdentifiantsSystemeSourceConnexion,
                   const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, TBytes& ADonneesOpaques,
                   TypeMotDePasseOffusque& ATokenReconnexion, TypeStatutConnexion& AStatutObtenu,
                   bool& ARetrogradeEnConsult, TypeJetonLogin& AJetonObtenu,
                   TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) override;
  void SeDeloguer(const Guid& AIdSession) override;
  TypeReponseIdentificationUtilisateurLoginKerbel IdentifierUtilisateur(
      TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee) override;
  TBytes AuthentifierUtilisateur(TBytes& ADonneesOpaques, const TBytes& AReponseDefiAuthentification) override;
  void RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitKerbel AGenreProduit,
                           TypeGenreApplicationKerbel AGenreApplication, TypeStatutConnexion AStatut,
                           uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  void MemoriserInfosLoginService(const String& AIdentService, const TypeLoginOffusque& ALogin,
                                  const TypeMotDePasseOffusque& AEmpreinteNumerique) override;
  TypeJetonLogin GetJetonLogin() override { return FJeton; }
  void FermerSessionUtilisateurDId(const Guid&) override {}
  TBytes RecupererBaseUtilisateurs(const Guid& AIdCibleCommandesModification,
                                   const Ref<ICallbackFinFabricationFlux>& ACallbackFinFabricationFlux) override;
  void PartagerJetonLogin(const Guid& ANouvelIdInterlocuteurLogin, const TypeJetonLogin& AJetonLogin) override;

  std::vector<TypeCompteLoginEssai> Comptes;
  // Settings of the answers.
  bool RefuserInitialisation = false;
  TBytes DonneesOpaquesImposees;  // instead of random bytes when not empty
  TypeReponseDefiEssai ReponseDefi = TypeReponseDefiEssai::Normale;
  uint8_t ResultatSeLoguer = RRL_LoginOk;
  TypeStatutConnexion StatutObtenu = AutoriseModif;
  TypeInfosIHMSecurisationCompte InfosIHM;
  TypeJetonLogin FJeton = Guid::Litteral("{6A1D2C3B-4E5F-4A6B-8C7D-9E0F1A2B3C4D}");
  bool EchouerDeloguer = false;
  TBytes BaseUtilisateurs{0x42, 0x55};
  // What it saw.
  std::vector<String> Appels;
  TBytes EmpreinteLoginRecue;  // revealed
  TBytes DefiRecu;
  TBytes DonneesOpaquesAttendues;
  // The opaque data of each answer since the last initialisation, in order.
  std::vector<TBytes> DonneesOpaquesDonnees;
  Guid CibleCommandesRecue;
  Guid InterlocuteurPartage;

private:
  // New data in each answer, as servers do (kept when imposed): the next call must carry it.
  void ChangerDonneesOpaques(TBytes& ADonneesOpaques);

  const TypeCompteLoginEssai* FCompte = nullptr;
};

// The action run when a typed password is weaker than the policy asks: counts its runs.
class TActionComplexiteEssai : public TObjetInterfacable, public IActionComplexiteMotDePasseSaisi {
  ORV_CLASSE(TActionComplexiteEssai, TObjetInterfacable, IActionComplexiteMotDePasseSaisi)
public:
  TActionComplexiteEssai() : TObjetInterfacable(true) {}
  void Executer() override { ++Appels; }
  int Appels = 0;
};

// The login interlocutor: the proxies of the login services; the channel keys it is asked to route; the interlocutor of
// role 8192 linked to it.
class TInterlocuteurLoginEssai : public TInterlocuteurNeutreEssai {
  ORV_CLASSE(TInterlocuteurLoginEssai, TInterlocuteurNeutreEssai)
public:
  TInterlocuteurLoginEssai(uint32_t ARoles, const Ref<TServeurLoginEssai>& AServeur);
  ~TInterlocuteurLoginEssai() override;

  TListeProxiesServicesInvocables* GetListeProxies() override { return &FClient; }
  std::vector<Ref<IInterlocuteur>> GetInterlocuteursRelies() override { return FRelies; }
  TypeItineraire GetItineraire(const Guid&) override;
  void RouterCleChiffrement(const Guid&, const Guid&, const Guid&, const TBytes& ACle) override {
    ClesCanal.push_back(ACle);
  }

  std::vector<TBytes> ClesCanal;
  std::vector<Ref<IInterlocuteur>> FRelies;

private:
  TListeProxiesServicesInvocables FClient;
};

// Roles 8 and 2 (when set) answered by their interlocutors.
class TFournisseurInterlocuteurLoginEssai : public TObjetInterfacable, public IFournisseurInterlocuteur {
  ORV_CLASSE(TFournisseurInterlocuteurLoginEssai, TObjetInterfacable, IFournisseurInterlocuteur)
public:
  TFournisseurInterlocuteurLoginEssai() : TObjetInterfacable(true) {}
  Ref<IInterlocuteur> GetInterlocuteur(uint32_t ARoles) override;
  Ref<IInterlocuteur> TrouverInterlocuteur(uint32_t ARoles) override;

  std::map<uint32_t, Ref<IInterlocuteur>> Interlocuteurs;
};

// The client instanciator of users bases; it records the locking of the modification commands.
class TInstanciateurBaseLoginEssai : public TInstanciateurBaseUTIClient {
  ORV_CLASSE(TInstanciateurBaseLoginEssai, TInstanciateurBaseUTIClient)
public:
  // The bases are published through the interlocutor of the login's role.
  TInstanciateurBaseLoginEssai(std::vector<String>& AJournal, Ref<IFournisseurInterlocuteur> AFournisseur)
      : TInstanciateurBaseUTIClient(true, TypeExtensionsBaseAvecSession{}, 0, 0, std::move(AFournisseur),
                                    static_cast<int32_t>(cRoleInterlocuteurLogin), nullptr),
        FJournal(AJournal) {}
  Ref<IListeNetFormatterClass> GetListeNetFormatterClass() override { return ListeFormatsUTIEssai(); }
  void SurVerrouillageCommandes(TNetBase& ANetBase, bool AVerrouille) override {
    if (AVerrouille) FJournal.push_back(u"VerrouillerCommandesModifications");
    TInstanciateurBaseUTIClient::SurVerrouillageCommandes(ANetBase, AVerrouille);
  }

private:
  std::vector<String>& FJournal;
};

// The users-base manager: a real client base (remote kind 0, as the manager makes them), announced
// when created; what it is asked is recorded in order. The base read is the bytes received,
// recorded; the security policy of administrative staff is added to each new base unless
// SansPolitique.
class TGestionBaseLoginEssai : public TGestionNetBaseNeutreEssai {
  ORV_CLASSE(TGestionBaseLoginEssai, TGestionNetBaseNeutreEssai)
public:
  explicit TGestionBaseLoginEssai(Ref<IFournisseurInterlocuteur> AFournisseur)
      : FInstanciateur(Creer<TInstanciateurBaseLoginEssai>(Journal, std::move(AFournisseur))) {}
  ~TGestionBaseLoginEssai() override { Liberer(); }

  TGestionnaireInvocateursMultiples* GetGestionnaireInvocateurs() override { return FEvenements.get(); }
  TBaseXiUTI* GetBaseXiUTI() override { return FBaseXi.get(); }
  TNetBaseUTI* GetNetBaseUTI() override { return FNetBase.get(); }
  void CreerBase() override;
  void LibererBase() override {
    Journal.push_back(u"LibererBase");
    Liberer();
  }
  void LireBaseEtEtats(TStream& AStream) override;

  std::vector<String> Journal;
  bool SansPolitique = false;
  int32_t TailleMinMotDePasse = 10;

private:
  void Liberer() {
    FNetBase.reset();
    FBaseXi.reset();
  }

  std::unique_ptr<TGestionnaireInvocateursMultiples> FEvenements =
      CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner);
  Ref<TInstanciateurBaseLoginEssai> FInstanciateur;
  std::unique_ptr<TNetBaseUTI> FNetBase;
  std::unique_ptr<TBaseXiUTI> FBaseXi;
};

// Sessions: the created one (its id and profile recorded) becomes current; closing the current
// one is recorded.
class TGestionSessionsLoginEssai : public TGestionSessionsEssai {
  ORV_CLASSE(TGestionSessionsLoginEssai, TGestionSessionsEssai)
public:
  Ref<ISessionUtilisateur> CreerSessionClientExecutable(
      TypeProduitKerbel AProduit, TypeGenreApplicationKerbel AGenreApplication, const TypeVersion& AVersion,
      const String& ANomPoste, bool AConnexionDirecte, const Guid& AIdentifiantPasserelle, bool ALocale,
      const Guid& AIdSession, const Guid& AJeton, const Guid& AIdInterlocuteur, const Ref<IInterface>& AInterlocuteur,
      uint8_t AOrigine, TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
      uint8_t AModeAcces, uint8_t AModeLogin, bool ARendreCourante, int32_t AValeur) override;
  void FermerSessionCouranteCliente() override {
    FJournal.push_back(u"FermerSessionCouranteCliente");
    FCourante = nullptr;
  }
};

}  // namespace orv::test
