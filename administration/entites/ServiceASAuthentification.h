// The console's login on an administered server: the server's authentication service (an automatic
// login the server may grant, then the challenge exchange of the interactive login), its asynchronous
// logout, the users service that creates the first superadministrator, the records they exchange,
// the byte form of the deciphered authentication answer, the automatic login's key (a machine
// setting), and the two windows the login opens, as small models the users screens register in the
// extension dictionary (headless: none, and the login cannot be asked).
//
// Clear logins, passwords and deciphered answers live here only inside the operation that needs
// them and are overwritten before it returns; none reaches a trace or an error text.
#pragma once

#include <cstdint>

#include "comm/interlocutor/InterfacesInterlocuteur.h"
#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "database/netbase/ContextesSerialisationNetBase.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/InterfaceInvocable.h"
#include "foundation/text/Chaine.h"
#include "system/crypto/Offuscation.h"
#include "users/connexion/ServicesLogin.h"
#include "users/login/SecurisationCompte.h"

namespace orv {

ORV_ENUMERATION(TypeModeDeverrouillageSpecialHebergement, uint8_t, MDSH_Aucun, MDSH_Kerbel, MDSH_Academie);
ORV_ENUMERATION(TypeEtatBaseUtilisateurPrete, uint8_t, EBUP_Prete, EBUP_NonConnecte, EBUP_EnAttente);

// How the server compares logins and passwords (the empty set is exact) and the salt of the
// password's fingerprint.
struct TypeReponseIdentificationASUtilisateur {
  TCompareOptions ModeComparaisonLogin;
  TCompareOptions ModeComparaisonMotDePasse;
  TypeMotDePasseOffusque AleaPourEmpreinteMotDePasse;
};
ORV_ENREGISTREMENT(TypeReponseIdentificationASUtilisateur, ModeComparaisonLogin, ModeComparaisonMotDePasse,
                   AleaPourEmpreinteMotDePasse);

// The deciphered answer of the authentication: the user's number, whether the base needs its first
// superadministrator, and the key of the channel from now on.
struct TypeReponseAuthentificationASUtilisateur {
  uint32_t IdentUtilisateur = 0;
  bool NecessiteCreationSuperAdministrateur = false;
  TBytes SecretChiffrement;
};

// Reads the deciphered bytes (outside input): 4 bytes of the user's number (little-endian), 1 byte
// of the flag (any value but 0 is true), the rest the key. False for fewer than 5 bytes, and the
// record is then left empty.
bool LireReponseAuthentificationAS(const TBytes& AOctets, TypeReponseAuthentificationASUtilisateur& AReponse);

ORV_INTERFACE_INVOCABLE(IServiceASAuthentification, IInterface, "{35143BFD-4BAD-4E23-8AD2-11427289EE97}",
                        // Empty: a login is needed.
                        (TBytes, AuthentificationNecessaire, (valeur, bool, ACasHeberge),
                         (out, TBytes, ADonneesOpaques)),
                        // Empty: refused for now.
                        (TBytes, InitialiserLogin),
                        (TypeReponseIdentificationASUtilisateur, IdentifierUtilisateur, (var, TBytes, ADonneesOpaques),
                         (const, TBytes, AEmpreinteLoginOffusquee)),
                        // Empty: wrong login or password.
                        (TBytes, AuthentifierUtilisateur, (var, TBytes, ADonneesOpaques),
                         (const, TBytes, AReponseDefiAuthentification)),
                        (bool, SeLoguer, (const, TBytes, ADonneesOpaques), (out, TypeJetonLogin, AJetonObtenu),
                         (out, String, AMessageRefus)),
                        (TypeModeDeverrouillageSpecialHebergement, GetModeDeverrouillageSpecialHebergement),
                        (TypeEtatBaseUtilisateurPrete, BaseUtilisateursPrete));

ORV_INTERFACE_INVOCABLE(IServiceASAuthentificationAsync, IInterface, "{034C78DA-0657-49EB-A164-FBD8377FE47E}",
                        (void, SeDeloguer));

ORV_INTERFACE_INVOCABLE(IServiceASGestionUtilisateurs, IInterface, "{44FFB2C3-5A04-4964-AE38-CD34CAE9872D}",
                        (void, RecupererOptionsGenerationMotDePasse, (out, int32_t, ATailleMin),
                         (out, TypeOptionsGenerationMotDePasse, AOptions)),
                        (void, CreerPremierSuperAdministrateur, (const, String, ANom), (const, String, APrenom),
                         (const, TypeLoginOffusque, ALogin), (const, TypeMotDePasseOffusque, AMotDePasse)));

// The services' descriptions, on both sides; every method of a service carries the same options.
// Their calls carry no annex data and need no session: the login runs before the console has one,
// and the first superadministrator is created by the console that has just logged in on that
// channel (the server checks it). The authentication services' calls also travel under the
// channel's key 2: they run before the channel has a key 1, which the login itself gives, and the
// logout is also told at each connection, before any login. The users service is called only once
// logged in, so the new superadministrator's password travels under the session's key 1.
template <class I>
constexpr uint32_t OptionsMethodesServiceASAuthentification() {
  return kAutSansDonneesAnnexes | kAppelSansSession | kAutCle2;
}
template <>
constexpr uint32_t OptionsMethodesServiceASAuthentification<IServiceASGestionUtilisateurs>() {
  return kAutSansDonneesAnnexes | kAppelSansSession;
}
template <class I>
Ref<IInfoServiceInvocable> DescriptionServiceASAuthentification(uint32_t AAutorisationsSpeciales = 0) {
  Ref<IInfoServiceInvocable> info = InfoServiceInvocable<I>(AAutorisationsSpeciales);
  // From 3 on: the first three are those of IInterface, never sent.
  for (int32_t i = 3; i < info->GetNombreMethodes(); ++i)
    info->GetMethode(i)->AutorisationsSpeciales |= OptionsMethodesServiceASAuthentification<I>();
  return info;
}
// This program serves the three services with DescriptionServiceASAuthentification and expects the
// same of a peer: a proxy built from the bare InfoServiceInvocable would be sent without these
// options and set aside by the other side.
template <class I>
void DeclarerDescriptionServiceASAuthentification() {
  DeclarerDescriptionLocale(I::IID, &DescriptionServiceASAuthentification<I>);
  DeclarerOptionsServiceInvocable(*DescriptionServiceASAuthentification<I>());
}
// This program's descriptions of the three services, and what it expects of those a peer sends
// (both sides).
inline void DeclarerOptionsServicesASAuthentification() {
  DeclarerDescriptionServiceASAuthentification<IServiceASAuthentification>();
  DeclarerDescriptionServiceASAuthentification<IServiceASAuthentificationAsync>();
  DeclarerDescriptionServiceASAuthentification<IServiceASGestionUtilisateurs>();
}

// Declares the three services and their options (the folder's start-up declarations).
void DeclarerServicesASAuthentification();

// The machine setting that holds the automatic login's key (32 bytes, binary), under
// HKEY_LOCAL_MACHINE "SOFTWARE\Kerbel\Systeme". It is provisioned with the servers, which hold the
// same key; there is no built-in value.
inline constexpr StringView kValeurCleAuthentificationAutomatique = u"CleAuthentificationAutomatique";
inline constexpr size_t kTailleCleAuthentificationAutomatique = 32;
// The key, masked (OffusquerOctets); empty when the setting is missing or not 32 bytes.
TBytes CleAuthentificationAutomatiqueOffusquee();

// ---- The windows of the login (the users screens').

// The modal login dialog: ALoginPropose preset; true when validated, with the typed login and
// password (the caller wipes the password).
class IDialogueLoginAS : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5E0C8D3A-7B14-4F2E-9A61-2C3B4D5E6F70}");
  virtual bool DemanderLoginEtMotDePasse(StringView ACaption, StringView AMessage, StringView ALoginPropose,
                                         String& ALogin, String& AMotDePasse) = 0;

protected:
  ~IDialogueLoginAS() = default;
};

// The user-creation form: true when validated, with the name, first name, login and password.
class IFormulaireCreationUtilisateurAS : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8A1F2B3C-4D5E-4F60-8172-93A4B5C6D7E8}");
  virtual bool SaisirUtilisateur(StringView ATitre, StringView AExplication,
                                 TypeOptionsGenerationMotDePasse AOptionsMotDePasse, int32_t ATailleMinMotDePasse,
                                 const Ref<IInformationApplication>& AInformationApplication, String& ANom,
                                 String& APrenom, String& ALogin, String& AMotDePasse) = 0;

protected:
  ~IFormulaireCreationUtilisateurAS() = default;
};

}  // namespace orv
