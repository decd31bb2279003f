/*
 * Computes the fingerprints of logins and passwords and maintains the authentication record built
 * on them. A password is hashed with the record's salt, and checking one repeats that hash with
 * the same salt and the same choice of normalisation, which the status records. While the password
 * is initial, it is also kept revealable and is compared directly instead. Secrets are revealed
 * into local strings, each paired with a small guard object that overwrites it when the scope
 * ends.
 */
#include "users/login/SecretAuthentification.h"

#include <cmath>
#include <string>

#include "platform/rtl/Aleatoire.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Normalisation.h"
#include "platform/win/Chiffrement.h"
#include "platform/win/Ressources.h"
#include "system/crypto/Hachage.h"
#include "users/login/Chaines_Login.h"

namespace orv {

namespace {

// Counted in UTF-16 units, the unit of String.
constexpr int32_t kSecretTailleMinLogin = 2;
// Age in whole days from which the hint of a personal password mentions how old it is.
constexpr int32_t kSecretJoursAvantAge = 270;

// Overwrites a UTF-8 copy of a secret when the scope ends.
struct TSecretEffaceurUtf8 {
  // The guard refers to the string, not to its buffer: it erases whatever the string holds at the
  // end of the scope. The string must be declared before the guard, so that it is destroyed after
  // it.
  std::string& Texte;
  ~TSecretEffaceurUtf8() { EffacerSecret(Texte.data(), Texte.size()); }
};

// Overwrites a text that held a secret when the scope ends.
struct TSecretEffaceurChaine {
  String& Texte;
  ~TSecretEffaceurChaine() { EffacerChaine(Texte); }
};

// The clear text of an obfuscated value; an empty (never set) value is the empty text.
String SecretEnClair(const TValeurOffusquee& AValeur) {
  if (AValeur.Taille() == 0) return String();
  return DesoffusquerChaine(AValeur.Octets());
}

// Tests the revealed text, so a value never set and one set to an empty text both count as empty.
bool SecretEstVide(const TValeurOffusquee& AValeur) {
  String clair = SecretEnClair(AValeur);
  TSecretEffaceurChaine effaceur{clair};
  return clair.empty();
}

// Appends the UTF-8 bytes of a secret text, without leaving a copy behind.
void SecretAjouterUtf8(std::string& ADestination, StringView ATexte) {
  std::string utf8 = UTF8Encode(ATexte);
  ADestination += utf8;
  EffacerSecret(utf8.data(), utf8.size());
}

TBytes SecretSha256(const void* AData, size_t ATaille) { return Hacher(BCRYPT_SHA256_ALG_HANDLE, AData, ATaille); }

// The fingerprint of the login text (AClair is the clear login).
TBytes SecretEmpreinteLoginClair(StringView AClair) {
  String texte = NormaliserPourEmpreinte(AClair);
  TSecretEffaceurChaine effaceurTexte{texte};
  std::string utf8;
  TSecretEffaceurUtf8 effaceurUtf8{utf8};
  // A UTF-16 unit takes at most 3 bytes in UTF-8, and the 2 extra bytes are for the "$" signs: 5
  // letters reserve 17. Without this, growth could free a buffer still holding part of the login,
  // which the guard would never see.
  utf8.reserve(texte.size() * 3 + 2);
  utf8 += '$';
  SecretAjouterUtf8(utf8, texte);
  utf8 += '$';
  return SecretSha256(utf8.data(), utf8.size());
}

// True for every status except SMDP_Initial. These are the statuses whose password is checked
// through its fingerprint, so a new status has to be classified here.
bool SecretPersonnalise(TypeStatutMotDePasse AStatut) {
  return AStatut == SMDP_Personnalise || AStatut == SMDP_ForcerModif || AStatut == SMDP_PersonnaliseProjete;
}

}  // namespace

// --- Fingerprints ---

String NormaliserPourEmpreinte(StringView ATexte) {
  String texte(ATexte);
  for (char16_t& c : texte) {
    // U+0131 has no decomposition, so removing marks later would not turn it into i.
    if (c == u'\u0131')
      c = u'i';
    else if (c == u'\u0130')
      c = u'I';
  }
  // Computed from the original length and used as the limit for both normalisations; a 10-unit
  // text allows 144.
  const size_t longueurMax = texte.size() * 8 + 64;
  if (Normaliser(texte, TFormeNormale::NFD, longueurMax) != TResultatNormalisation::Normalise)
    throw Exception(String(RS_NormalisationImpossible));
  String sansMarques;
  sansMarques.reserve(texte.size());
  // After decomposition an accented letter is a base letter followed by its marks, so dropping the
  // marks leaves the base: "É" becomes E and U+0301, then E, and finally "e" in the last loop.
  for (char16_t c : texte)
    if (c < u'\u0300' || c > u'\u036F') sansMarques += c;
  EffacerChaine(texte);
  // Decomposition also splits characters that lose nothing to the filter, such as Hangul
  // syllables; this puts them back together.
  if (Normaliser(sansMarques, TFormeNormale::NFC, longueurMax) != TResultatNormalisation::Normalise)
    throw Exception(String(RS_NormalisationImpossible));
  // Lower case of each code point (a pair of surrogates is one code point).
  String resultat;
  resultat.reserve(sansMarques.size());
  for (size_t i = 0; i < sansMarques.size(); ++i) {
    char32_t c = sansMarques[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < sansMarques.size() && sansMarques[i + 1] >= 0xDC00 &&
        sansMarques[i + 1] <= 0xDFFF) {
      // Joins the pair into one code point and skips its second half. D801 DC00 gives 0x10400,
      // whose lower case 0x10428 is written back below as D801 DC28.
      c = 0x10000 + ((c - 0xD800) << 10) + (sansMarques[i + 1] - 0xDC00);
      ++i;
    }
    const char32_t m = MinusculeCaractere(c);
    if (m >= 0x10000) {
      resultat += static_cast<char16_t>(0xD800 + ((m - 0x10000) >> 10));
      resultat += static_cast<char16_t>(0xDC00 + ((m - 0x10000) & 0x3FF));
    } else {
      resultat += static_cast<char16_t>(m);
    }
  }
  EffacerChaine(sansMarques);
  return resultat;
}

// An empty login still gives 32 bytes here, the hash of "$$"; only the second-level fingerprint
// treats it as a special case.
TBytes CalculerEmpreinteLogin(StringView ALogin) { return SecretEmpreinteLoginClair(ALogin); }

TValeurOffusquee CalculerEmpreinteLoginOffusquee(const TypeLoginOffusque& ALogin) {
  String clair = SecretEnClair(ALogin.ValeurOffusquee);
  TSecretEffaceurChaine effaceurClair{clair};
  TBytes empreinte = SecretEmpreinteLoginClair(clair);
  TEffaceurOctets effaceurEmpreinte{empreinte};
  return TValeurOffusquee(OffusquerOctets(empreinte));
}

TBytes CalculerEmpreinteEmpreinteLogin(const TypeLoginOffusque& ALogin) {
  String clair = SecretEnClair(ALogin.ValeurOffusquee);
  TSecretEffaceurChaine effaceurClair{clair};
  return CalculerEmpreinteEmpreinteLogin(StringView(clair));
}

TBytes CalculerEmpreinteEmpreinteLogin(StringView ALoginClair) {
  // Without this test, all records lacking a login would share one valid-looking fingerprint, that
  // of "$$" hashed again.
  if (ALoginClair.empty()) return TBytes();
  TBytes empreinte = SecretEmpreinteLoginClair(ALoginClair);
  TEffaceurOctets effaceurEmpreinte{empreinte};
  return SecretSha256(empreinte.data(), empreinte.size());
}

TypeMotDePasseOffusque CalculerEmpreinteMotDePasse(const TypeMotDePasseOffusque& AMotDePasse,
                                                   const TypeMotDePasseOffusque& AAlea, bool ANormaliser) {
  String motDePasse = SecretEnClair(AMotDePasse.ValeurOffusquee);
  TSecretEffaceurChaine effaceurMotDePasse{motDePasse};
  if (ANormaliser) {
    // The clear text is erased before the swap. The guard above is tied to the variable, so from
    // then on it covers the normalised password.
    String normalise = NormaliserPourEmpreinte(motDePasse);
    EffacerChaine(motDePasse);
    motDePasse.swap(normalise);
  }
  String alea = SecretEnClair(AAlea.ValeurOffusquee);
  TSecretEffaceurChaine effaceurAlea{alea};
  std::string utf8;
  TSecretEffaceurUtf8 effaceurUtf8{utf8};
  // Reserved for the largest UTF-8 size, so that appending does not move the secret to a new
  // buffer.
  utf8.reserve((alea.size() + motDePasse.size()) * 3);
  // The salt comes first and no separator follows it. Stored fingerprints depend on this order, so
  // changing it would make every existing password fail.
  SecretAjouterUtf8(utf8, alea);
  SecretAjouterUtf8(utf8, motDePasse);
  TBytes empreinte = SecretSha256(utf8.data(), utf8.size());
  TEffaceurOctets effaceurEmpreinte{empreinte};
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  String hexa;
  TSecretEffaceurChaine effaceurHexa{hexa};
  hexa.reserve(empreinte.size() * 2);
  // Each byte gives two digits, high half first: 0xAF becomes "AF". The case matters because
  // fingerprints are later compared byte by byte.
  for (uint8_t o : empreinte) {
    hexa += kHex[o >> 4];
    hexa += kHex[o & 0xF];
  }
  return TypeMotDePasseOffusque::Create(hexa);
}

TypeMotDePasseOffusque NouvelAleaEmpreinte() {
  uint8_t octets[16];
  OctetsAleatoires(octets, sizeof octets);
  // The salt is this text, not the 16 bytes behind it: its characters are what the password
  // fingerprint hashes.
  String texte = Guid::FromBytes(octets).ToString();
  EffacerSecret(octets, sizeof octets);
  TSecretEffaceurChaine effaceur{texte};
  return TypeMotDePasseOffusque::Create(texte);
}

bool VerifierAvecEmpreinteMotDePasse(const TypeMotDePasseOffusque& AEmpreinte,
                                     const TypeMotDePasseOffusque& AEmpreinteAttendue) {
  // Both arrays stay empty for values never set, so two such values compare as equal.
  TBytes a, b;
  TEffaceurOctets effaceurA{a}, effaceurB{b};
  // A value never set is the empty secret.
  const bool lueA =
      AEmpreinte.ValeurOffusquee.Taille() == 0 || TryDesoffusquerOctets(AEmpreinte.ValeurOffusquee.Octets(), a);
  const bool lueB = AEmpreinteAttendue.ValeurOffusquee.Taille() == 0 ||
                    TryDesoffusquerOctets(AEmpreinteAttendue.ValeurOffusquee.Octets(), b);
  // The final comparison reads the same number of bytes from both sides, so the sizes must match
  // first. A difference in length is therefore answered at once.
  if (!lueA || !lueB || a.size() != b.size()) return false;
  return SecretsEgaux(a.data(), b.data(), a.size());
}

// --- The record ---

TypeSecretAuthentification TypeSecretAuthentification::CreateDepuisNetSecretAuthentificationAvantExpirationMDP(
    const TypeNetSecretAuthentificationAvantExpirationMDP& AAncien) {
  TypeSecretAuthentification resultat;
  resultat.StatutMDP_ = AAncien.StatutMDP;
  resultat.EmpreinteMotDePasse_ = AAncien.EmpreinteNumerique;
  resultat.Alea_ = AAncien.Alea;
  resultat.DateModif_ = AAncien.DateModif;
  resultat.MotDePasseInitial_ = AAncien.MotDePasseInitial;
  // The older form has no second-level fingerprint, so the login goes through AffecterLogin, which
  // computes it. The expiry notice date, also absent there, stays 0.
  resultat.AffecterLogin(AAncien.Login);
  return resultat;
}

TypeSecretAuthentification
TypeSecretAuthentification::CreateDepuisNetSecretAuthentificationAvantEmpreinteEmpreinteLogin(
    const TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin& AAncien) {
  TypeSecretAuthentification resultat;
  resultat.StatutMDP_ = AAncien.StatutMDP;
  resultat.EmpreinteMotDePasse_ = AAncien.EmpreinteNumerique;
  resultat.Alea_ = AAncien.Alea;
  resultat.DateModif_ = AAncien.DateModif;
  // This form already holds the expiry notice date; only the second-level login fingerprint has to
  // be computed.
  resultat.DateSignalementMDPExpire_ = AAncien.DateSignalementMDPExpire;
  resultat.MotDePasseInitial_ = AAncien.MotDePasseInitial;
  resultat.AffecterLogin(AAncien.Login);
  return resultat;
}

// Login and its fingerprint must change together. Assigning Login directly would leave the record
// findable under the previous login.
void TypeSecretAuthentification::AffecterLogin(const TypeLoginOffusque& ALogin) {
  Login = ALogin;
  EmpreinteEmpreinteLogin = CalculerEmpreinteEmpreinteLogin(ALogin);
}

void TypeSecretAuthentification::AffecterMotDePasse(const TypeMotDePasseOffusque& AMotDePasse,
                                                    TypeStatutMotDePasse AStatut, TDateTime AMaintenant) {
  // A new salt for each password, drawn before the fingerprint because it is part of what is
  // hashed.
  Alea_ = NouvelAleaEmpreinte();
  StatutMDP_ = AStatut;
  // Passwords set here are hashed as typed, so case and accents count when they are checked.
  EmpreinteMotDePasse_ = CalculerEmpreinteMotDePasse(AMotDePasse, Alea_, false);
  // Only an initial password is kept revealable; for any other status a fixed mask text takes its
  // place.
  MotDePasseInitial_ = AStatut == SMDP_Initial ? AMotDePasse.Dupliquer()
                                               : TypeMotDePasseOffusque::Create(RS_MotDePassePersonnaliseMasque);
  DateModif_ = AMaintenant;
  // A notice about the previous password's expiry does not apply to the new one.
  DateSignalementMDPExpire_ = 0;
}

void TypeSecretAuthentification::AffecterMotDePasseInitial(const TypeMotDePasseOffusque& AMotDePasse,
                                                           TDateTime AMaintenant) {
  AffecterMotDePasse(AMotDePasse, SMDP_Initial, AMaintenant);
}

void TypeSecretAuthentification::AffecterMotDePassePersonnalise(const TypeMotDePasseOffusque& AMotDePasse,
                                                                TDateTime AMaintenant) {
  AffecterMotDePasse(AMotDePasse, SMDP_Personnalise, AMaintenant);
}

// The record is reset before the arguments are read, so neither may refer to one of its own
// fields. DateModif_ stays 0, meaning the age of the password is not known.
void TypeSecretAuthentification::Convertir(const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse,
                                           bool APersonnalise, [[maybe_unused]] int32_t ANumero) {
  *this = TypeSecretAuthentification();
  AffecterLogin(ALogin);
  Alea_ = NouvelAleaEmpreinte();
  // A comparison mode that is set means the old password was matched loosely, ignoring case and
  // accents.
  const bool normaliser = !AMotDePasse.ModeComparaison.EstVide();
  // An empty password is stored as initial even when APersonnalise is set, because the personal
  // statuses always count as non-empty.
  if (APersonnalise && !SecretEstVide(AMotDePasse.ValeurOffusquee)) {
    StatutMDP_ = normaliser ? SMDP_PersonnaliseProjete : SMDP_Personnalise;
    MotDePasseInitial_ = TypeMotDePasseOffusque::Create(RS_MotDePassePersonnaliseMasque);
  } else {
    StatutMDP_ = SMDP_Initial;
    MotDePasseInitial_ = AMotDePasse.Dupliquer();
  }
  // The choice of normalisation must agree with the status set above: VerifierMotDePasse
  // normalises a personal password only for SMDP_PersonnaliseProjete.
  EmpreinteMotDePasse_ = CalculerEmpreinteMotDePasse(AMotDePasse, Alea_, normaliser);
}

// Leaves an initial, empty password, which EstUnMotDePasseVide reports as such. The second-level
// fingerprint stays empty, matching the empty login.
void TypeSecretAuthentification::Initialiser(TDateTime AMaintenant) {
  *this = TypeSecretAuthentification();
  Login = TypeLoginOffusque::Create(u"");
  EmpreinteMotDePasse_ = TypeMotDePasseOffusque::Create(u"");
  Alea_ = TypeMotDePasseOffusque::Create(u"");
  MotDePasseInitial_ = TypeMotDePasseOffusque::Create(u"");
  DateModif_ = AMaintenant;
}

bool TypeSecretAuthentification::EstUnMotDePasseInitial() const { return StatutMDP_ == SMDP_Initial; }

bool TypeSecretAuthentification::EstUnMotDePassePersonnalise() const { return SecretPersonnalise(StatutMDP_); }

// Overlaps with the personal statuses: SMDP_ForcerModif and SMDP_PersonnaliseProjete are both
// personal and temporary.
bool TypeSecretAuthentification::EstUnMotDePasseTemporaire() const {
  return StatutMDP_ == SMDP_Initial || StatutMDP_ == SMDP_ForcerModif || StatutMDP_ == SMDP_PersonnaliseProjete;
}

bool TypeSecretAuthentification::EstUnMotDePasseNonVide() const {
  // Only the fingerprint of a personal password is kept, so its status alone decides; its text
  // cannot be examined.
  if (EstUnMotDePassePersonnalise()) return true;
  return EstUnMotDePasseInitial() && !SecretEstVide(MotDePasseInitial_.ValeurOffusquee);
}

bool TypeSecretAuthentification::EstUnMotDePasseVide() const { return !EstUnMotDePasseNonVide(); }

bool TypeSecretAuthentification::VerifierMotDePasse(const TypeMotDePasseOffusque& AMotDePasse) const {
  if (EstUnMotDePassePersonnalise()) {
    // Repeats the stored computation with the record's own salt. Leaving out the normalisation for
    // SMDP_PersonnaliseProjete would refuse even the right password.
    const TypeMotDePasseOffusque empreinte =
        CalculerEmpreinteMotDePasse(AMotDePasse, Alea_, StatutMDP_ == SMDP_PersonnaliseProjete);
    return VerifierAvecEmpreinteMotDePasse(empreinte, EmpreinteMotDePasse_);
  }
  // The initial password is compared as its stored comparison mode says, as the servers do: a
  // password converted with a loose mode matches its variants in case and accents.
  if (MotDePasseInitial_.ModeComparaison.EstVide())
    return VerifierAvecEmpreinteMotDePasse(AMotDePasse, MotDePasseInitial_);
  String essai = SecretEnClair(AMotDePasse.ValeurOffusquee);
  TSecretEffaceurChaine effaceurEssai{essai};
  String initial = SecretEnClair(MotDePasseInitial_.ValeurOffusquee);
  TSecretEffaceurChaine effaceurInitial{initial};
  String essaiNormalise = NormaliserPourEmpreinte(essai);
  TSecretEffaceurChaine effaceurEssaiNormalise{essaiNormalise};
  String initialNormalise = NormaliserPourEmpreinte(initial);
  TSecretEffaceurChaine effaceurInitialNormalise{initialNormalise};
  return VerifierAvecEmpreinteMotDePasse(TypeMotDePasseOffusque::Create(essaiNormalise),
                                         TypeMotDePasseOffusque::Create(initialNormalise));
}

// AMasquer acts only on a personal password, for which it gives an empty text; an initial one
// shows its label in both cases.
String TypeSecretAuthentification::StrMotDePasseVisu(bool AMasquer) const {
  if (EstUnMotDePasseVide()) return String();
  if (EstUnMotDePasseInitial()) return LoadResString(RS_MotDePasseInitialMasque);
  return AMasquer ? String() : LoadResString(RS_MotDePassePersonnaliseMasque);
}

// Here AMasquer acts only on an initial password: unmasked, the caller receives it in clear. A
// personal one shows the mask text in both cases.
String TypeSecretAuthentification::StrMotDePasseEdition(bool AMasquer) const {
  if (EstUnMotDePasseVide()) return String();
  if (EstUnMotDePassePersonnalise()) return LoadResString(RS_MotDePassePersonnaliseMasque);
  return AMasquer ? LoadResString(RS_MotDePasseInitialMasque) : SecretEnClair(MotDePasseInitial_.ValeurOffusquee);
}

String TypeSecretAuthentification::StrHintMotDePasse(bool AMasquer, TDateTime AMaintenant) const {
  if (EstUnMotDePasseVide()) return String();
  String texte;
  if (EstUnMotDePassePersonnalise()) {
    texte = LoadResString(RS_HintMotDePassePersonnalise);
    // Zero means the date is not known, as after Convertir, so no age is worked out.
    if (DateModif_ != 0) {
      // Whole days elapsed; the small margin absorbs the rounding of the stored day fractions.
      const double jours = std::floor(AMaintenant - DateModif_ + 1e-9);
      // Dates count in days: a password set at 45000.5 reaches 270 days at 45270.5 and gets the
      // extra line, while at 45270.25 it is still at 269.
      if (jours >= kSecretJoursAvantAge) {
        texte += u"\n";
        texte += Format(LoadResString(RS_HintMotDePasseAncien), {static_cast<int32_t>(jours)});
      }
    }
  } else if (!AMasquer) {
    String clair = SecretEnClair(MotDePasseInitial_.ValeurOffusquee);
    TSecretEffaceurChaine effaceur{clair};
    texte = Format(LoadResString(RS_HintMotDePasseInitial), {clair});
  }
  // An initial password is also temporary, so when masked its hint consists of this line alone.
  // The test on texte avoids starting with a line break.
  if (EstUnMotDePasseTemporaire()) {
    if (!texte.empty()) texte += u"\n";
    texte += LoadResString(RS_HintMotDePasseTemporaire);
  }
  return texte;
}

// The checks run from sameness to length to likeness with the password, and the first that fails
// sets AMessage. On success AMessage is left as it was.
bool TypeSecretAuthentification::ControlerNouveauLogin(const TypeLoginOffusque& ANouveauLogin, String& AMessage,
                                                       bool AControlerIdentique) const {
  String nouveau = SecretEnClair(ANouveauLogin.ValeurOffusquee);
  TSecretEffaceurChaine effaceurNouveau{nouveau};
  if (AControlerIdentique) {
    String actuel = SecretEnClair(Login.ValeurOffusquee);
    TSecretEffaceurChaine effaceurActuel{actuel};
    if (EgalSansCasse(nouveau, actuel)) {
      AMessage = LoadResString(RS_MemeIdentifiant);
      return false;
    }
  }
  if (nouveau.size() < static_cast<size_t>(kSecretTailleMinLogin)) {
    AMessage = Format(LoadResString(RS_IdentifiantTropCourt), {kSecretTailleMinLogin});
    return false;
  }
  // Only an initial password can be revealed for comparison, so for the other statuses the checks
  // end here.
  if (StatutMDP_ != SMDP_Initial) return true;
  String initial = SecretEnClair(MotDePasseInitial_.ValeurOffusquee);
  TSecretEffaceurChaine effaceurInitial{initial};
  // An empty initial password cannot match, since the new login has at least two units by now.
  if (EgalSansCasse(nouveau, initial)) {
    AMessage = LoadResString(RS_IdentifiantEgalMotDePasse);
    return false;
  }
  return true;
}

}  // namespace orv
