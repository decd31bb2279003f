// What the console and a server's login service say to each other: the login's enumerations and
// records, the authentication answer's byte form, and the remote services the client login calls
// (the login itself, its console variant, the users-base download and the token sharing with the
// secondary servers). The console only calls these services, through the proxies its server
// publishes. Ordinals a server chooses (login results, disconnection modes) travel as bytes: an
// ordinal without a name here is passed on unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "comm/channels/ModeDeconnexionApplicatif.h"
#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/InterlocuteursPublies.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/SerialisateursParametresInterlocuteur.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "foundation/text/Chaine.h"
#include "system/crypto/Offuscation.h"
#include "users/login/SecurisationCompte.h"

namespace orv {

ORV_ENUMERATION(TypeGenreBaseDemandee, uint8_t, GBD_Nul, GBD_BasePubliee, GBD_BaseAnneePrecedente, GBD_BaseArchive,
                GBD_BaseSauvegarde, GBD_BaseLocaleClient, GBD_BaseSnapshot);
ORV_ENUMERATION(TypeMethodeDeLogin, uint8_t, ML_Standard, ML_ServiceAuto, ML_ReloginAuto);
ORV_ENUMERATION(TypeDemandeJeton, uint8_t, DJ_Oui, DJ_Non, DJ_Forcee);

// The outcome of a login (one byte on the wire). The client itself produces only RRL_LoginOk and
// RRL_MotDePasseIncorrect; the others come from the server.
enum TypeResultatReponseLogin : uint8_t {
  RRL_LoginOk = 0,
  RRL_LoginInconnu = 1,
  RRL_MotDePasseIncorrect = 2,
  RRL_DroitsInsuffisants = 3,
  RRL_GroupeInconnu = 4,
  RRL_DemandeIncompatibleAvecGroupe = 5,
  RRL_LimiteAtteinte = 6,
  RRL_ConnexionRefusee = 10,
  RRL_GenreClientNonAutorise = 11,
  RRL_ErreurCas = 13,
  RRL_UtilisateurNonRapproche = 14,
  RRL_TokenAuthExpire = 15,
  RRL_ClientEnAvance = 16,
  RRL_AnnulationUtilisateur = 17,
  RRL_UtilisateurDesactive = 18,
};

// The login token: the null GUID when there is none. The token obtained at login also identifies
// the session at the server.
using TypeJetonLogin = Guid;

// The answer to the identification: how the server compares logins and passwords (bit 2 ignore
// case, bit 4 ignore non-spacing marks; the empty set is exact) and the salt of the password's
// fingerprint.
struct TypeReponseIdentificationUtilisateurLoginKerbel {
  TCompareOptions ModeComparaisonLogin;
  TCompareOptions ModeComparaisonMotDePasse;
  TypeMotDePasseOffusque AleaPourEmpreinteMotDePasse;
};
ORV_ENREGISTREMENT(TypeReponseIdentificationUtilisateurLoginKerbel, ModeComparaisonLogin, ModeComparaisonMotDePasse,
                   AleaPourEmpreinteMotDePasse);

// The deciphered answer to the authentication: user kind (1 byte), user ident (4 bytes,
// little-endian), then the key of the session's channel encryption (the rest, may be empty).
struct TypeReponseAuthentificationUtilisateur {
  TBytes SecretChiffrement;
  uint8_t GenreUtilisateur = 0;
  uint32_t IdentUtilisateur = 0;
};

// Reads the deciphered answer (outside input). False for fewer than 5 bytes: the record is then
// left empty.
bool DecoderReponseAuthentification(const TBytes& AOctets, TypeReponseAuthentificationUtilisateur& AReponse);

// The login service of a server, methods in the server's order.
ORV_INTERFACE_INVOCABLE(IServiceLogin, IInterface, "{76EAF93E-44F5-4D38-8948-6763078ADFEF}",
                        (TBytes, InitialiserLogin, (valeur, TypeGenreApplicationKerbel, AGenreClient),
                         (valeur, TypeProduitKerbel, AGenreProduit), (valeur, TypeModeDeLogin, AModeLogin),
                         (valeur, TypeMethodeDeLogin, AMethodeLogin), (const, String, AGUIDService),
                         (valeur, TypeGenreBaseDemandee, AGenreBaseDemandee), (const, String, AIdentifiantBase),
                         (valeur, uint32_t, AIdentServeurDonnees), (const, String, AContexte)),
                        // Returns a TypeResultatReponseLogin ordinal. The opaque data, as in every
                        // call after the initialisation, comes back as the server changed it.
                        (uint8_t, SeLoguer, (valeur, TypeStatutConnexion, AStatutDemande),
                         (valeur, TypeDemandeJeton, ADemanderJeton), (const, TypeJetonLogin, AJetonRelogin),
                         (const, TypeMotDePasseOffusque, AIdentifiantSystemeSourceConnexion),
                         (const_ouvert, TypeMotDePasseOffusque, AAnciensIdentifiantsSystemeSourceConnexion),
                         (const, TypeMotDePasseOffusque, AJetonReconnexionDoubleAuth), (var, TBytes, ADonneesOpaques),
                         (var, TypeMotDePasseOffusque, ATokenReconnexion), (out, TypeStatutConnexion, AStatutObtenu),
                         (out, bool, ARetrogradeEnConsult), (out, TypeJetonLogin, AJetonObtenu),
                         (out, TypeInfosIHMSecurisationCompte, AInfosIHMSecurisationCompte)),
                        (void, SeDeloguer, (const, Guid, AIdSession)));

// The console's own login protocol, after the methods of IServiceLogin. The console does not call
// GetJetonLogin nor FermerSessionUtilisateurDId.
ORV_INTERFACE_INVOCABLE(
    IServiceLoginKerbel, IServiceLogin, "{1B189EDD-5E3E-44F3-9E18-38B7A2B19703}",
    (TypeReponseIdentificationUtilisateurLoginKerbel, IdentifierUtilisateur, (var, TBytes, ADonneesOpaques),
     (const, TBytes, AEmpreinteLoginOffusquee)),
    (TBytes, AuthentifierUtilisateur, (var, TBytes, ADonneesOpaques), (const, TBytes, AReponseDefiAuthentification)),
    (void, RetrouverJetonLogin, (valeur, uint32_t, AIdentServeurDonnees), (valeur, TypeProduitKerbel, AGenreProduit),
     (valeur, TypeGenreApplicationKerbel, AGenreApplication), (valeur, TypeStatutConnexion, AStatut),
     (valeur, uint8_t, AGenreUtilisateur), (valeur, uint32_t, AIdentUtilisateur)),
    (void, MemoriserInfosLoginService, (const, String, AIdentService), (const, TypeLoginOffusque, ALogin),
     (const, TypeMotDePasseOffusque, AEmpreinteNumerique)),
    (TypeJetonLogin, GetJetonLogin), (void, FermerSessionUtilisateurDId, (const, Guid, AIdSession)));

// The options of the login services' methods, on both sides. The calls a login makes before the
// authentication answer has come back (InitialiserLogin, IdentifierUtilisateur,
// AuthentifierUtilisateur) travel under the channel's key 2: the channel has no key 1 yet, since
// that answer is what brings it. Every other call comes once the session's key is on the channel
// and travels under it, the login exchange itself (SeLoguer) included.
inline constexpr uint32_t kOptionsMethodesLoginAvantCle = kAutCle2;
template <class I>
Ref<IInfoServiceInvocable> DescriptionServiceLogin(uint32_t AAutorisationsSpeciales = 0) {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<I>(AAutorisationsSpeciales);
  for (StringView nom :
       {StringView(u"InitialiserLogin"), StringView(u"IdentifierUtilisateur"), StringView(u"AuthentifierUtilisateur")})
    if (TInfoMethodeServiceInvocable* methode = info->ChercherMethode(nom))
      methode->AutorisationsSpeciales |= kOptionsMethodesLoginAvantCle;
  return info;
}
// This program's descriptions of the two login services, and what it expects of those a server
// sends: a proxy built from the bare InfoServiceInvocable would be set aside by the console.
template <class I>
void DeclarerDescriptionServiceLogin() {
  DeclarerDescriptionLocale(I::IID, &DescriptionServiceLogin<I>);
  DeclarerOptionsServiceInvocable(*DescriptionServiceLogin<I>());
}
inline void DeclarerOptionsServicesLogin() {
  DeclarerDescriptionServiceLogin<IServiceLogin>();
  DeclarerDescriptionServiceLogin<IServiceLoginKerbel>();
}

// The download of the users base the server keeps: the transfer stream of the base and the
// servers' states.
ORV_INTERFACE_INVOCABLE(IServiceRecupBaseUtilisateurs, IInterface, "{3D997064-3357-4F88-BA4C-20BB8CD87B79}",
                        (TBytes, RecupererBaseUtilisateurs, (const, Guid, AIdCibleCommandesModification),
                         (const, Ref<ICallbackFinFabricationFlux>, ACallbackFinFabricationFlux)));

// The download's description, on both sides: the end-of-build callback stays with the console,
// which serves it while the server builds the stream.
inline Ref<IInfoServiceInvocable> DescriptionServiceRecupBaseUtilisateurs(uint32_t AAutorisationsSpeciales = 0) {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceRecupBaseUtilisateurs>(AAutorisationsSpeciales);
  info->ChercherMethode(u"RecupererBaseUtilisateurs")
      ->ParametreNomme(u"ACallbackFinFabricationFlux")
      .SetSerialisateur(
          Creer<TSerialisateurParametreCallback>(true, InfoServiceInvocable<ICallbackFinFabricationFlux>()));
  return info;
}

ORV_INTERFACE_INVOCABLE(IServiceLoginClientsServeursSecondaires, IInterface, "{F65B98E2-2CD2-48A7-A379-BDB7EA7B3D59}",
                        (void, PartagerJetonLogin, (const, Guid, ANouvelIdInterlocuteurLogin),
                         (const, TypeJetonLogin, AJetonLogin)));

// The notices a server sends the console before it disconnects it. The mode is a
// TypeModeDeconnexionApplicatif ordinal; the parameters keep the server's names.
ORV_INTERFACE_INVOCABLE(INotifCSDeconnexion, IInterface, "{A8BD91F6-3353-4889-A821-8AC757B65663}",
                        (void, SurDeconnexionImminente, (valeur, uint8_t, aMode)),
                        (void, SurNotificationBlacklistage, (valeur, uint8_t, aMode),
                         (valeur, int64_t, ADelaiAvantReconnexionMs)));

// Declares the interfaces of this unit (the folder's start-up declarations).
void DeclarerServicesLogin();

}  // namespace orv
