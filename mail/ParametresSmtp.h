// The console's e-mail settings: who sends (the sender accounts, one of them in use) and how (the
// SMTP server, its security, its authentication by login and password or by OAuth2), with the
// rules that say when they are complete enough to send, their defaults, copies and comparisons.
// The settings stores, the settings screens, the OAuth services and the SMTP client share them.
//
// Secrets (login, password, client identifier and secret, tokens, recovery key) stay in the
// obfuscated types: a clear value exists only inside the operation that tests it and is wiped
// there. A secret "without stored value" (an empty obfuscated array, as a new record has) counts
// as the empty text.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/object/TypeInfo.h"
#include "mail/InterfacesEnvoiEMail.h"
#include "mail/NomEtAdresseEMail.h"
#include "platform/rtl/String.h"
#include "system/crypto/Offuscation.h"

namespace orv {

// One sender account; its address identifies it.
struct TypeInfoExpediteurSmtp {
  TypeNomEtAdresseEMail NomEtAdresse;
  String AdresseReponse;  // "Reply-To", may be empty
  bool ConserverUneCopie = false;
  String AdresseDesCopies;
  bool TousEnCopieCachee = false;
  bool EnvoyerSurLeServeur = false;
  bool UtiliserIdentiteConnecte = false;
  bool EstPartage = false;
  TypeMotDePasseOffusque CleRecuperation;
  bool Confirmes = false;

  // Complete when confirmed, named, addressed, and with a copy address when copies are kept.
  bool ParametresIncomplets() const;
};

struct TypeComptesExpediteur {
  std::vector<TypeInfoExpediteurSmtp> InfoExpediteurs;
  String CompteUtilise;  // the address of the account in use
  // Mails are sent by the server: the console's SMTP settings are then not needed.
  bool EnvoyerSurLeServeur = false;

  // The account in use decides; none in use is incomplete.
  bool ParametresIncomplets() const;
  // The account in use (addresses compared exactly); when none, an empty account with that address.
  TypeInfoExpediteurSmtp GetInfoExpediteur() const;
  // Replaces the account of the same address or appends it; it becomes the account in use.
  void AjouterInfoExpediteur(const TypeInfoExpediteurSmtp& AInfoExpediteur);
};

ORV_ENUMERATION(TypeScenarioOAuth, uint8_t, soaCodeGrant, soaDeviceGrant);

struct TypeConfigOAuthSmtp {
  TypeScenarioOAuth Scenario = soaCodeGrant;
  TypeLoginOffusque IdClient;
  TypeMotDePasseOffusque SecretClient;  // may be empty, never required
  String PointTermAutorisation;         // code grant
  String PointTermJeton;
  String PointTermPeripherique;         // device grant
  String Etendue;
  bool Pkce = false;
  bool AvecJetons = false;
  TypeMotDePasseOffusque JetonAcces;
  TypeMotDePasseOffusque JetonActualisation;
  // A tick count in milliseconds (LireTickCount), not a date.
  int64_t ExpirationJetonAcces = 0;

  // Secrets without stored value become the empty value; the empty IdClient compares exactly.
  void CompleterValeursParDefaut();
  bool ParametresIncomplets(bool AJetonObligatoire) const;
  // The access token has expired (its expiry is before the current tick count).
  bool JetonsOAuthAMettreAJour() const;
  // A deep copy: the secrets get obfuscated arrays of their own.
  TypeConfigOAuthSmtp Dupliquer() const;
  // Same scenario, endpoints, scope, flags, expiry and client values; the tokens only with tokens.
  bool MemeValeurQue(const TypeConfigOAuthSmtp& AConfig) const;
  // No endpoint, no scope, empty client identifier and secret.
  bool EstVide() const;
};

ORV_ENUMERATION(TypeGenreAuthentificationSmtp, uint8_t, gasIdentifiantMotDePasse, gasOAuth);

// One SMTP server.
struct TypeConfigSmtp {
  String NomServeur;
  uint16_t PortTcpServeur = 0;
  String NomClient;  // the name given in EHLO
  bool AvecAuthentification = false;
  TypeLoginOffusque Identifiant;  // also the user of XOAUTH2 and OAUTHBEARER
  TypeGenreAuthentificationSmtp GenreAuthentification = gasIdentifiantMotDePasse;
  TypeMotDePasseOffusque MotDePasse;
  TypeConfigOAuthSmtp ConfigOAuth;
  bool TLSImplicite = false;     // TLS from the first byte
  bool SansChiffrement = false;  // STARTTLS not attempted
  bool AccepterAnciennesVersionsTLS = false;
  int64_t TimeOut = 0;  // ms
  bool Confirmes = false;

  // An empty client name becomes this computer's full DNS name in lower case; the login and
  // password without stored value become empty. No default port nor time-out: they stay 0.
  void CompleterValeursParDefaut();
  bool ParametresIncomplets() const;
  bool JetonsOAuthAMettreAJour() const;
  // Raises "Les paramètres d'envoi des e-mails sont incomplets." when incomplete.
  void Verifier() const;
  // A deep copy, as handed to the SMTP thread.
  TypeConfigSmtp Dupliquer() const;
  // Every setting but Confirmes.
  bool Equals(const TypeConfigSmtp& AConfig) const;
  // "serveur:port".
  String Adresse() const;
};

struct TypeParametresSmtp {
  TypeComptesExpediteur ComptesExpediteur;
  TypeConfigSmtp ConfigSmtp;

  void CompleterValeursParDefaut();
  // The accounts first; then sending on the server needs no SMTP settings.
  bool ParametresIncomplets() const;
  bool JetonsOAuthAMettreAJour() const;
  void Verifier() const;
  TypeInfoExpediteurSmtp GetInfoExpediteur() const;
};

// The sending strategy handed to the batch sender.
struct TypeParametresEmail {
  Ref<IMethodeEnvoiEMail> MethodeEnvoiEMail;
  Ref<IConvertisseurEMail> ConvertisseurEMail;
  Ref<IProtectionEnvoi> ProtectionEnvoi;  // nil when no guard applies

  // Complete only with a method whose parameters are complete.
  bool ParametresIncomplets() const;
  void Verifier() const;
};

// A named SMTP profile kept by a server.
struct TypeProfilMessagerie {
  String Identifiant;
  String Nom;
  TypeConfigSmtp ConfigSmtp;
};
using TArrayProfilMessagerie = std::vector<TypeProfilMessagerie>;

// How a server sends its own mails.
struct TypeInfosEnvoiMailServeur {
  bool EnvoiMailParApiPossible = false;
  bool EnvoiMailParApi = false;
  String NomExpediteurServeur;
  String AdresseExpediteurServeurApi;
  String AdresseExpediteurServeurSmtp;
  String DomaineServeurSmtp;
  String ListeDomainesAutorises;  // domains separated by ";"
  bool DesactivationProtectionDomaineNonAutorise = false;

  // All eight fields equal, strings case-sensitive.
  bool Equals(const TypeInfosEnvoiMailServeur& AInfos) const;
};

// The field order in which the servers' remote services write these records.
ORV_ENREGISTREMENT(TypeConfigOAuthSmtp, Scenario, IdClient, SecretClient, PointTermAutorisation, PointTermJeton,
                   PointTermPeripherique, Etendue, Pkce, AvecJetons, JetonAcces, JetonActualisation,
                   ExpirationJetonAcces);
ORV_ENREGISTREMENT(TypeConfigSmtp, NomServeur, PortTcpServeur, NomClient, AvecAuthentification, Identifiant,
                   GenreAuthentification, MotDePasse, ConfigOAuth, TLSImplicite, SansChiffrement,
                   AccepterAnciennesVersionsTLS, TimeOut, Confirmes);
ORV_ENREGISTREMENT(TypeProfilMessagerie, Identifiant, Nom, ConfigSmtp);
ORV_ENREGISTREMENT(TypeInfosEnvoiMailServeur, EnvoiMailParApiPossible, EnvoiMailParApi, NomExpediteurServeur,
                   AdresseExpediteurServeurApi, AdresseExpediteurServeurSmtp, DomaineServeurSmtp,
                   ListeDomainesAutorises, DesactivationProtectionDomaineNonAutorise);

// Whether the address's domain (after its first "@") ends ADomaine (case-sensitive), or is one of
// the domains of the ";"-separated list (pieces not trimmed, case ignored).
bool AdresseDansDomainesAutorises(StringView AAdresse, StringView ADomaine, StringView AListeDomaines);

// The empty values of the secrets: the empty login compared exactly (as the client identifier and
// a login read empty from a file are), the empty password.
TypeLoginOffusque LoginVideExact();
TypeMotDePasseOffusque MotDePasseVide();

}  // namespace orv
