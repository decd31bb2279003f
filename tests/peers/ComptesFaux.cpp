/*
 * Loads the JSON account file into records and computes what the fake peers compare logins with:
 * folded logins, fingerprints and the challenge cipher. Text follows one path: folding by
 * NormaliserLoginFaux where asked, joining with a salt or delimiters, UTF-8 encoding, then hashing
 * by the two-argument EmpreinteLoginFaux. LireComptesLoginFaux drives the loading and reports bad
 * content through EchecFichierLoginFaux, which names the file. The functions share no mutable
 * state, so they need no order of calls.
 */
#include "tests/peers/ComptesFaux.h"

#include <nlohmann/json.hpp>

#include "foundation/text/Hexa.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Json.h"
#include "platform/rtl/Normalisation.h"
#include "platform/win/Chiffrement.h"

namespace orv {

[[noreturn]] void EchecFichierLoginFaux(const std::string& AFichier, StringView ARaison) {
  throw Exception(Format(u"Fichier « %s » illisible : %s", {UTF8ToString(AFichier), String(ARaison)}));
}

TBytes LireFichierLoginFaux(const std::string& AFichier) {
  TFileStream flux(UTF8ToString(AFichier), fmOpenRead | fmShareDenyNone);
  const int64_t taille = flux.Size();
  // Checked before the buffer is allocated; a file of exactly the limit is still accepted.
  if (taille > kTailleMaxBaseLoginFaux) EchecFichierLoginFaux(AFichier, u"trop grand");
  TBytes octets(static_cast<size_t>(taille));
  if (taille > 0) flux.ReadBuffer(octets.data(), taille);
  return octets;
}

namespace {

// Bit i of ABits stands for the enumerator of value i. For example 20 is 10100 in binary, so it
// includes values 2 and 4. Bits above Haut are ignored.
template <class E, E Lo, E Hi>
KbSet<E, Lo, Hi> EnsembleLoginFaux(uint32_t ABits) {
  KbSet<E, Lo, Hi> ensemble;
  // The i < 32 bound keeps the shift defined for a 32-bit value.
  for (int64_t i = KbSet<E, Lo, Hi>::Bas; i <= KbSet<E, Lo, Hi>::Haut && i < 32; ++i)
    if ((ABits >> i) & 1u) ensemble.Inclure(static_cast<E>(i));
  return ensemble;
}

}  // namespace

TCompareOptions OptionsLoginFaux(uint32_t ABits) {
  return EnsembleLoginFaux<TCompareOption, coLingIgnoreCase, coStringSort>(ABits);
}

bool EgauxLoginFaux(const TBytes& AA, const TBytes& AB) {
  // Sizes are compared first because SecretsEgaux takes one length for both buffers.
  return AA.size() == AB.size() && SecretsEgaux(AA.data(), AB.data(), AA.size());
}

TBytes EmpreinteLoginFaux(TAlgorithmeEmpreinte AAlgorithme, const std::string& AUtf8) {
  TEmpreinte empreinte(AAlgorithme);
  empreinte.Ajouter(AUtf8.data(), AUtf8.size());
  return empreinte.Terminer();
}

String NormaliserLoginFaux(StringView ALogin) {
  String texte(ALogin);
  // U+0131 has no canonical decomposition, so removing marks would leave it apart from a plain i;
  // it is replaced by hand.
  for (char16_t& c : texte)
    if (c == u'\u0131')
      c = u'i';
    else if (c == u'\u0130')
      c = u'I';
  // Taken from the length before decomposition and used for both passes: 11 characters give 152,
  // and the 64 leaves room for very short texts.
  const size_t limite = texte.size() * 8 + 64;
  if (Normaliser(texte, TFormeNormale::NFD, limite) != TResultatNormalisation::Normalise)
    throw Exception(u"Normalisation impossible");
  String sansMarques;
  // NFD has split é into e and U+0301, so dropping U+0300 to U+036F leaves the e. Marks outside
  // that block stay.
  for (const char16_t c : texte)
    if (c < 0x300 || c > 0x36F) sansMarques += c;
  // Recomposes what NFD split for other reasons, such as Hangul syllables.
  if (Normaliser(sansMarques, TFormeNormale::NFC, limite) != TResultatNormalisation::Normalise)
    throw Exception(u"Normalisation impossible");
  std::u32string points;
  for (size_t i = 0; i < sansMarques.size(); ++i) {
    char32_t c = sansMarques[i];
    // Surrogate pairs are joined so that lower-casing sees the whole character: D801 DC00 gives
    // 0x10400. The ++i consumes the low half; an unpaired surrogate goes on as it is.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < sansMarques.size() && sansMarques[i + 1] >= 0xDC00 &&
        sansMarques[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (sansMarques[++i] - 0xDC00);
    points += MinusculeCaractere(c);
  }
  String resultat;
  for (const char32_t c : points)
    if (c >= 0x10000) {
      // The reverse split: 0x10428 less 0x10000 is 0x428, which gives D801 and DC28.
      resultat += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      resultat += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      resultat += static_cast<char16_t>(c);
    }
  return resultat;
}

// "Élodie" and "elodie" both hash "$elodie$", so they share a fingerprint.
TBytes EmpreinteLoginFaux(StringView ALogin) {
  return EmpreinteLoginFaux(TAlgorithmeEmpreinte::SHA256, UTF8Encode(u"$" + NormaliserLoginFaux(ALogin) + u"$"));
}

TComptesLoginFaux LireComptesLoginFaux(const std::string& AFichier) {
  const TBytes octets = LireFichierLoginFaux(AFichier);
  const std::unique_ptr<TJSONValue> document =
      ParserJSON(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  if (!document || !document->is_object()) EchecFichierLoginFaux(AFichier, u"JSON attendu");
  TComptesLoginFaux resultat;
  // In this block at() raises on a missing key, while value() falls back to its default but still
  // raises on a wrong type. Both end in the catch below; the failures raised by
  // EchecFichierLoginFaux itself pass through it.
  try {
    resultat.Refuser = document->value("refuser", false);
    resultat.RetenirBase = document->value("retenir_base", false);
    resultat.EchouerBase = document->value("echouer_base", false);
    resultat.TailleMinMotDePasse = document->value("taille_min_mot_de_passe", 8);
    resultat.OptionsMotDePasse = document->value("options_mot_de_passe", uint8_t{0});
    for (const TJSONValue& entree : document->at("comptes")) {
      TCompteLoginFaux compte;
      compte.Login = UTF8ToString(entree.at("login").get<std::string>());
      compte.EmpreinteLogin = EmpreinteLoginFaux(compte.Login);
      // A fingerprint given in the file replaces the computed one, even when it does not derive
      // from the login.
      if (entree.contains("empreinte_login")) {
        TBytes donnee;
        if (!HexaEnTableauOctets(UTF8ToString(entree.at("empreinte_login").get<std::string>()), donnee))
          EchecFichierLoginFaux(AFichier, u"empreinte de login");
        compte.EmpreinteLogin = donnee;
      }
      compte.Alea = UTF8ToString(entree.at("alea").get<std::string>());
      compte.EmpreinteMotDePasse = UTF8ToString(entree.at("empreinte_mot_de_passe").get<std::string>());
      // When the file is silent the login's options are not empty, so ChiffreurDefiLoginFaux folds
      // the login; the password's options are empty.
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
          // Tested before the cast, so only ordinals up to the last accepted action reach the set.
          // A -1 in the file converts to 4294967295 and is refused too.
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

Ref<IChiffreur> ChiffreurDefiLoginFaux(const TCompteLoginFaux& ACompte) {
  // With no comparison options the login enters the key exactly as written, so a difference in
  // case alone gives another key.
  const String login = ACompte.ComparaisonLogin.EstVide() ? ACompte.Login : NormaliserLoginFaux(ACompte.Login);
  const TBytes hache = EmpreinteLoginFaux(TAlgorithmeEmpreinte::SHA384,
                                          UTF8Encode(u"$" + login + u"-" + ACompte.EmpreinteMotDePasse + u"$"));
  // SHA-384 yields 48 bytes, which the 32-byte key and 16-byte IV use up exactly.
  return CreerChiffreurAes(TBytes(hache.begin(), hache.begin() + 32), TBytes(hache.begin() + 32, hache.begin() + 48));
}

String EmpreinteMotDePasseLoginFaux(StringView AAlea, StringView AMotDePasse, bool ANormaliser) {
  // Only the password is folded; the salt is hashed as given.
  const String motDePasse = ANormaliser ? NormaliserLoginFaux(AMotDePasse) : String(AMotDePasse);
  const TBytes hache = EmpreinteLoginFaux(TAlgorithmeEmpreinte::SHA256, UTF8Encode(String(AAlea) + motDePasse));
  static constexpr char kChiffres[] = "0123456789ABCDEF";
  String texte;
  for (const uint8_t octet : hache) {
    // High half first, so 0xAF becomes "AF" and 32 bytes become 64 characters. The case matters:
    // ChiffreurDefiLoginFaux hashes this text itself, and lower-case digits would give another
    // key.
    texte += static_cast<char16_t>(kChiffres[octet >> 4]);
    texte += static_cast<char16_t>(kChiffres[octet & 15]);
  }
  return texte;
}

}  // namespace orv
