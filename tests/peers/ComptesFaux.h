// The accounts of the fake peers' login services (the fake controller's login and the fake data
// server's console login), read from one JSON file, with the login's normalisation, its fingerprints
// and the challenge cipher. They are written here again, apart from the console's, so that one
// mistake cannot pass both sides.
//
// The account file:
//   {"refuser": false, "retenir_base": false, "echouer_base": false, "taille_min_mot_de_passe": 8,
//    "options_mot_de_passe": 0,
//    "comptes": [{"login": "Jean.Dupont", "empreinte_login": "<hex, optional>", "alea": "<salt text>",
//                 "empreinte_mot_de_passe": "<64 hexadecimal characters>", "comparaison_login": 20,
//                 "comparaison_mot_de_passe": 20, "genre": 4, "ident": 17, "secret": "<hex>",
//                 "resultat": 0, "statut": 0, "retrograde": false, "actions": [0]}]}
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Empreinte.h"
#include "system/crypto/Chiffreur.h"
#include "users/connexion/ServicesLogin.h"

namespace orv {

// A file (accounts or transfer stream) larger than this is refused at start-up.
inline constexpr int64_t kTailleMaxBaseLoginFaux = 256 * 1024 * 1024;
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

// The file: the accounts, and what the services of the peers read beside them.
struct TComptesLoginFaux {
  // The login's initialisation answers no opaque data.
  bool Refuser = false;
  // The users-base download waits until the peer is stopped.
  bool RetenirBase = false;
  // The users-base download fails ("La base des utilisateurs est indisponible.") after the login.
  bool EchouerBase = false;
  // The password rules of the base (the first superadministrator's form).
  int32_t TailleMinMotDePasse = 8;
  uint8_t OptionsMotDePasse = 0;
  std::vector<TCompteLoginFaux> Comptes;
};

// Raises "Fichier « … » illisible : …".
[[noreturn]] void EchecFichierLoginFaux(const std::string& AFichier, StringView ARaison);
TBytes LireFichierLoginFaux(const std::string& AFichier);
TCompareOptions OptionsLoginFaux(uint32_t ABits);
// Same length and same bytes, in a time that does not depend on where they differ.
bool EgauxLoginFaux(const TBytes& AA, const TBytes& AB);
TBytes EmpreinteLoginFaux(TAlgorithmeEmpreinte AAlgorithme, const std::string& AUtf8);
// The login as compared when case and marks are ignored.
String NormaliserLoginFaux(StringView ALogin);
// SHA-256 of "$" + normalised login + "$".
TBytes EmpreinteLoginFaux(StringView ALogin);
TComptesLoginFaux LireComptesLoginFaux(const std::string& AFichier);
// The challenge cipher: SHA-384 of the UTF-8 bytes of "$" + login + "-" + password fingerprint +
// "$", bytes 0 to 31 the AES-256 key, 32 to 47 the IV.
Ref<IChiffreur> ChiffreurDefiLoginFaux(const TCompteLoginFaux& ACompte);
// Upper-case hexadecimal of SHA-256 of the UTF-8 bytes of salt + password (normalised first with
// ANormaliser): the fingerprint a new account's file entry holds.
String EmpreinteMotDePasseLoginFaux(StringView AAlea, StringView AMotDePasse, bool ANormaliser);

}  // namespace orv
