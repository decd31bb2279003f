// The authentication record of a user of the users base: the password status, the salted password
// fingerprint, the initial password while the user has not chosen one, the obfuscated login and
// the fingerprint of its fingerprint (by which the server finds the user at login). Also the
// fingerprints the login exchange sends and proves, and the texts the users list shows for a
// password.
//
// Clear passwords, fingerprints and salts exist here only inside the operation that needs them
// and are overwritten before it returns; none is written into an error text.
#pragma once

#include <cstdint>

#include "foundation/object/KbSet.h"
#include "foundation/text/Chaine.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"
#include "system/crypto/Offuscation.h"

namespace orv {

ORV_ENUMERATION(TypeStatutMotDePasse, uint8_t, SMDP_Initial, SMDP_Personnalise, SMDP_ForcerModif,
                SMDP_PersonnaliseProjete);

// --- Fingerprints ---

// The text as logins and passwords are compared when case and non-spacing marks are ignored: the
// Turkish dotless i and dotted capital I become i and I, marks U+0300 to U+036F are removed after
// decomposition, the rest is recomposed and lower-cased code point by code point. Servers compute
// the same, so this is fixed whatever the text layer's search folding does.
String NormaliserPourEmpreinte(StringView ATexte);

// SHA-256 of the UTF-8 bytes of "$" + normalised login + "$" (32 bytes).
TBytes CalculerEmpreinteLogin(StringView ALogin);
// The login fingerprint as the login exchange sends it: obfuscated.
TValeurOffusquee CalculerEmpreinteLoginOffusquee(const TypeLoginOffusque& ALogin);
// SHA-256 of the login fingerprint; empty for an empty login.
TBytes CalculerEmpreinteEmpreinteLogin(const TypeLoginOffusque& ALogin);
// The same from a login the caller already holds in clear (a line being imported).
TBytes CalculerEmpreinteEmpreinteLogin(StringView ALoginClair);

// Upper-case hexadecimal (64 characters) of SHA-256 of the UTF-8 bytes of salt + password, the
// password normalised first when ANormaliser is set; held obfuscated.
TypeMotDePasseOffusque CalculerEmpreinteMotDePasse(const TypeMotDePasseOffusque& AMotDePasse,
                                                   const TypeMotDePasseOffusque& AAlea, bool ANormaliser);
// A new salt: 16 bytes of the system's secure generator written as a braced upper-case GUID text.
TypeMotDePasseOffusque NouvelAleaEmpreinte();

// Whether two obfuscated fingerprints (or two obfuscated secrets) hold the same bytes, compared in
// a time that does not depend on where they differ. False when one cannot be revealed.
bool VerifierAvecEmpreinteMotDePasse(const TypeMotDePasseOffusque& AEmpreinte,
                                     const TypeMotDePasseOffusque& AEmpreinteAttendue);

// --- Older stored forms ---

struct TypeNetSecretAuthentificationAvantExpirationMDP {
  TypeStatutMotDePasse StatutMDP = SMDP_Initial;
  TypeMotDePasseOffusque EmpreinteNumerique;
  TypeMotDePasseOffusque Alea;
  TDateTime DateModif = 0;
  TypeMotDePasseOffusque MotDePasseInitial;
  TypeLoginOffusque Login;
};

struct TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin {
  TypeStatutMotDePasse StatutMDP = SMDP_Initial;
  TypeMotDePasseOffusque EmpreinteNumerique;
  TypeMotDePasseOffusque Alea;
  TDateTime DateModif = 0;
  TDateTime DateSignalementMDPExpire = 0;
  TypeMotDePasseOffusque MotDePasseInitial;
  TypeLoginOffusque Login;
};

// --- The record ---

struct TypeSecretAuthentification {
  TypeStatutMotDePasse StatutMDP_ = SMDP_Initial;
  TypeMotDePasseOffusque EmpreinteMotDePasse_;
  TypeMotDePasseOffusque Alea_;
  TDateTime DateModif_ = 0;
  TDateTime DateSignalementMDPExpire_ = 0;
  // The clear initial password (obfuscated) while the password is initial, else "◌◌◌◌◌".
  TypeMotDePasseOffusque MotDePasseInitial_;
  TypeLoginOffusque Login;
  TBytes EmpreinteEmpreinteLogin;

  static TypeSecretAuthentification CreateDepuisNetSecretAuthentificationAvantExpirationMDP(
      const TypeNetSecretAuthentificationAvantExpirationMDP& AAncien);
  static TypeSecretAuthentification CreateDepuisNetSecretAuthentificationAvantEmpreinteEmpreinteLogin(
      const TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin& AAncien);

  // Sets the login and its second-level fingerprint.
  void AffecterLogin(const TypeLoginOffusque& ALogin);

  void AffecterMotDePasseInitial(const TypeMotDePasseOffusque& AMotDePasse, TDateTime AMaintenant = Now());
  void AffecterMotDePassePersonnalise(const TypeMotDePasseOffusque& AMotDePasse, TDateTime AMaintenant = Now());
  // Builds the record from a login and a clear password of an old file. The salt is a new random
  // one: the number the older files derived it from (with the password) is no longer used.
  void Convertir(const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse, bool APersonnalise,
                 int32_t ANumero);
  void Initialiser(TDateTime AMaintenant = Now());

  bool EstUnMotDePasseInitial() const;
  bool EstUnMotDePassePersonnalise() const;
  bool EstUnMotDePasseTemporaire() const;
  bool EstUnMotDePasseNonVide() const;
  bool EstUnMotDePasseVide() const;

  bool VerifierMotDePasse(const TypeMotDePasseOffusque& AMotDePasse) const;

  // Texts of the users list's password column, its editor and its hint.
  String StrMotDePasseVisu(bool AMasquer) const;
  String StrMotDePasseEdition(bool AMasquer) const;
  String StrHintMotDePasse(bool AMasquer, TDateTime AMaintenant = Now()) const;

  // Whether ANouveauLogin may replace the login; AMessage holds the refusal.
  bool ControlerNouveauLogin(const TypeLoginOffusque& ANouveauLogin, String& AMessage, bool AControlerIdentique) const;

private:
  void AffecterMotDePasse(const TypeMotDePasseOffusque& AMotDePasse, TypeStatutMotDePasse AStatut,
                          TDateTime AMaintenant);
};
ORV_ENREGISTREMENT(TypeSecretAuthentification, StatutMDP_, EmpreinteMotDePasse_, Alea_, DateModif_,
                   DateSignalementMDPExpire_, MotDePasseInitial_, Login, EmpreinteEmpreinteLogin);

}  // namespace orv
