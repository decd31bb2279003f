/*
 * Checks how a login and a password are turned into fingerprints, stored in
 * TypeSecretAuthentification and verified again. Fixed salts and precomputed values pin the
 * calculations, while random salts are tested by behaviour: two conversions differ yet both
 * verify. Outside programs give a second opinion: uconv on the normalisation of text, Python on
 * the check of converted records. The remaining tests go through the password statuses, the texts
 * shown for each, the rules for a new login and the reading of older stored forms.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/String.h"
#include "system/crypto/Offuscation.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/ProgrammeExterne.h"
#include "users/login/SecretAuthentification.h"

namespace orv {

namespace {

// A fixed salt makes the password fingerprints repeatable; it has the same braced form as the
// salts from NouvelAleaEmpreinte.
constexpr StringView kSecretAleaFixe = u"{00112233-4455-6677-8899-AABBCCDDEEFF}";
// A TDateTime counts days, with the time of day as the fraction, so this is a noon and subtracting
// 270 goes back 270 days.
constexpr TDateTime kSecretMaintenant = 46000.5;

// Upper-case digits, high half of each byte first, because the expected fingerprints below are
// written that way.
String SecretHexa(const TBytes& AOctets) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  String texte;
  for (uint8_t o : AOctets) {
    texte += kHex[o >> 4];
    texte += kHex[o & 0xF];
  }
  return texte;
}

// The comparison mode travels with the password and decides how Convertir treats it. The default
// empty set means an exact comparison.
TypeMotDePasseOffusque SecretMdp(StringView ATexte, TCompareOptions AMode = {}) {
  TypeMotDePasseOffusque m = TypeMotDePasseOffusque::Create(ATexte);
  m.ModeComparaison = AMode;
  return m;
}

// Ignores both case and accents, so "Secret!42" and "sécret!42" count as the same password.
const TCompareOptions kSecretModeNonExact{coIgnoreCase, coIgnoreNonSpace};

std::string SecretHexaUtf8(StringView ATexte) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hexa;
  // Reading the bytes as unsigned matters: where char is signed, a byte above 7F would be negative
  // and index outside kHex. For example, "é" is C3 A9 in UTF-8 and gives "c3a9".
  for (const unsigned char o : UTF8Encode(ATexte)) {
    hexa += kHex[o >> 4];
    hexa += kHex[o & 0xF];
  }
  return hexa;
}

// The servers' check of each password against the record's salt and fingerprint, computed by
// Python's hashlib (verifier_empreinte.py): "ok" or "refuse" for each.
std::vector<std::string> VerifierCommeLesServeurs(const TypeSecretAuthentification& ASecret, bool ANormaliser,
                                                  const std::vector<StringView>& AMotsDePasse) {
  std::vector<std::string> arguments{"/usr/bin/python3",
                                     test::CheminDonneesEssai("/login/tests/fixtures/verifier_empreinte.py"),
                                     UTF8Encode(ASecret.Alea_.ValeurEnClair()),
                                     UTF8Encode(ASecret.EmpreinteMotDePasse_.ValeurEnClair()), ANormaliser ? "1" : "0"};
  // Passwords go as hexadecimal so that accents and special characters reach the script unchanged
  // as arguments.
  for (StringView motDePasse : AMotsDePasse) arguments.push_back(SecretHexaUtf8(motDePasse));
  std::string sortie;
  // A failed run gives a single line that matches no expected list, so the comparison fails and
  // prints the program's output.
  if (test::Executer(arguments, &sortie) != 0) return {"échec : " + sortie};
  std::vector<std::string> lignes;
  for (size_t debut = 0; debut < sortie.size();) {
    // Without a final line break, find returns npos and the minimum brings it back to the end of
    // the text. For "ok\nrefuse", the lines are 0 to 2 and 3 to 9; the next start is 10, past the
    // size of 9, and the loop ends. A final line break adds no empty line.
    const size_t fin = std::min(sortie.find('\n', debut), sortie.size());
    lignes.push_back(sortie.substr(debut, fin - debut));
    debut = fin + 1;
  }
  return lignes;
}

}  // namespace

// Expected values from an independent transcription (Python's unicodedata).
TEST(SecretAuthentification, NormalisationPourEmpreinte) {
  struct Cas {
    StringView Entree;
    StringView Attendu;
    bool ComparableUconv;  // no Turkish i, so uconv's transliteration gives the same
  };
  const Cas cas[] = {
      {u"İstanbul ÉTÉ", u"istanbul ete", false},
      {u"ıI", u"ii", false},
      {u"Jéan.Dupont", u"jean.dupont", true},
      {u"ﬁn Æ Straße", u"ﬁn æ straße", true},  // ligatures are kept
      {u"a\u1DC0b", u"a\u1DC0b", true},        // a mark outside the removed range is kept
      {u"\u0301", u"", true},                  // a combining mark alone is removed
      {u"Ç\u0327", u"c", true},
      {u"ᾂᾂ", u"αα", true},  // four times longer once decomposed
      {u"𐐀x", u"𐐨x", true},  // a letter outside the basic plane
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(NormaliserPourEmpreinte(c.Entree), String(c.Attendu)) << UTF8Encode(c.Entree);
    // uconv is optional: without it, or for the Turkish letters, the case still checks
    // NormaliserPourEmpreinte and skips only the second opinion.
    if (!c.ComparableUconv || !test::CommandeDisponible("uconv")) continue;
    const std::string entree = UTF8Encode(c.Entree);
    std::string sortie;
    // uconv reads the text from a file, of this process alone: another test program may run
    // the same case at the same time.
    const std::string chemin = testing::TempDir() + "/secret_uconv_" + std::to_string(::getpid()) + ".txt";
    FILE* f = fopen(chemin.c_str(), "wb");
    // Must stop the test here, since writing to a null file would crash.
    ASSERT_NE(f, nullptr);
    fwrite(entree.data(), 1, entree.size(), f);
    fclose(f);
    ASSERT_EQ(test::Executer(
                  {"uconv", "-f", "utf-8", "-t", "utf-8", "-x", "NFD; [\\u0300-\\u036F] Remove; NFC; Lower", chemin},
                  &sortie),
              0);
    // Compares uconv with the expected text rather than with our own result, which confirms the
    // table itself.
    EXPECT_EQ(sortie, UTF8Encode(c.Attendu)) << entree;
  }
}

TEST(SecretAuthentification, EmpreintesCalculees) {
  const String empreinte = u"30D671F55A5C3CAB6BB374DD9C8DA12960758A2A55B16B6AE98E7B58EAC000D1";
  // The three spellings differ only in case and an accent, and must share one fingerprint so that
  // the user is found whichever is typed.
  for (StringView login : {u"Jean.Dupont", u"JEAN.DUPONT", u"Jéan.Dupont"}) {
    EXPECT_EQ(SecretHexa(CalculerEmpreinteLogin(login)), empreinte);
    const TypeLoginOffusque offusque = TypeLoginOffusque::Create(login);
    EXPECT_EQ(SecretHexa(DesoffusquerOctets(CalculerEmpreinteLoginOffusquee(offusque).Octets())), empreinte);
    EXPECT_EQ(SecretHexa(CalculerEmpreinteEmpreinteLogin(offusque)),
              u"4FEB13586D9815FDAA0A9F8EAD8E6AE0FD9D9FD8FCDAA27EF63B16C477E9FE37");
  }
  // An empty login gives no bytes at all, rather than the fingerprint of an empty text.
  EXPECT_TRUE(CalculerEmpreinteEmpreinteLogin(TypeLoginOffusque::Create(u"")).empty());

  const TypeMotDePasseOffusque alea = SecretMdp(kSecretAleaFixe);
  EXPECT_EQ(CalculerEmpreinteMotDePasse(SecretMdp(u"Secret!42"), alea, false).ValeurEnClair(),
            u"36B6B99593AE35B2160AF9CF69CE499E5FBC472E0F46914388CC2C5B3B0644C6");
  EXPECT_EQ(CalculerEmpreinteMotDePasse(SecretMdp(u"SÉCRET!42"), alea, true).ValeurEnClair(),
            u"41F400BE34CB50DB4545701D85664C6FD225A727F9E71CEF7AB5D1FE45667A3A");

  const String a1 = NouvelAleaEmpreinte().ValeurEnClair();
  const String a2 = NouvelAleaEmpreinte().ValeurEnClair();
  EXPECT_NE(a1, a2);
  // 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters. The assertion stops the test
  // on a wrong size, so front() is not called on an empty text.
  ASSERT_EQ(a1.size(), 38u);
  EXPECT_EQ(a1.front(), u'{');
  EXPECT_EQ(a1.find_first_of(u"abcdef"), String::npos);
}

TEST(SecretAuthentification, VerificationSelonStatut) {
  TypeSecretAuthentification s;
  s.AffecterMotDePassePersonnalise(SecretMdp(u"Secret!42"), kSecretMaintenant);
  EXPECT_EQ(s.StatutMDP_, SMDP_Personnalise);
  EXPECT_TRUE(s.VerifierMotDePasse(SecretMdp(u"Secret!42")));
  EXPECT_FALSE(s.VerifierMotDePasse(SecretMdp(u"SECRET!42")));
  // Once personalised, the password is not kept in readable form: five placeholder characters take
  // the place of the initial password.
  EXPECT_EQ(s.MotDePasseInitial_.ValeurEnClair(), u"◌◌◌◌◌");

  // A password of an old file compared without case or accents: verified in those terms.
  s.Convertir(TypeLoginOffusque::Create(u"jdupont"), SecretMdp(u"Secret!42", kSecretModeNonExact), true, 7);
  // The loose comparison mode leads to SMDP_PersonnaliseProjete instead of SMDP_Personnalise, and
  // the check then accepts variants in case and accents, but still not another character.
  EXPECT_EQ(s.StatutMDP_, SMDP_PersonnaliseProjete);
  for (StringView essai : {u"Secret!42", u"SECRET!42", u"Sécret!42"})
    EXPECT_TRUE(s.VerifierMotDePasse(SecretMdp(essai)));
  EXPECT_FALSE(s.VerifierMotDePasse(SecretMdp(u"Secret!43")));

  // The salt is random: two conversions of one password differ, and both verify.
  TypeSecretAuthentification autre;
  autre.Convertir(TypeLoginOffusque::Create(u"jdupont"), SecretMdp(u"Secret!42", kSecretModeNonExact), true, 7);
  EXPECT_NE(autre.Alea_.ValeurEnClair(), s.Alea_.ValeurEnClair());
  EXPECT_NE(autre.EmpreinteMotDePasse_.ValeurEnClair(), s.EmpreinteMotDePasse_.ValeurEnClair());
  EXPECT_TRUE(autre.VerifierMotDePasse(SecretMdp(u"sécret!42")));

  s.AffecterMotDePasseInitial(SecretMdp(u"Init-1"), kSecretMaintenant);
  EXPECT_TRUE(s.VerifierMotDePasse(SecretMdp(u"Init-1")));
  // The same record was loose after the conversion; setting an initial password makes the check
  // exact again.
  EXPECT_FALSE(s.VerifierMotDePasse(SecretMdp(u"init-1")));
  EXPECT_EQ(s.MotDePasseInitial_.ValeurEnClair(), u"Init-1");

  // A stored fingerprint that cannot be revealed verifies nothing (and raises nothing).
  s.AffecterMotDePassePersonnalise(SecretMdp(u"Secret!42"), kSecretMaintenant);
  // The right password is set just before, so the refusal below can come only from these replaced
  // bytes.
  s.EmpreinteMotDePasse_.ValeurOffusquee = TValeurOffusquee(TBytes{1, 2, 3});
  EXPECT_FALSE(s.VerifierMotDePasse(SecretMdp(u"Secret!42")));
}

// A record converted from an old file verifies, as the servers check it, the password it was made
// from and, with a loose comparison mode, its variants in case and accents; the console's own check
// answers the same for each password, initial or personalised.
TEST(SecretAuthentification, ConversionVerifieeCommeLesServeurs) {
  // Unlike uconv above, Python is required here: without it the test fails instead of skipping the
  // comparison.
  ASSERT_TRUE(test::CommandeDisponible("/usr/bin/python3"));
  struct Cas {
    StringView MotDePasse;
    bool Personnalise;
    bool Lache;
    TypeStatutMotDePasse Statut;
    std::vector<StringView> Essais;
    std::vector<std::string> Attendus;
  };
  // The loose mode changes the status only for a personalised password; an initial one stays
  // SMDP_Initial and still accepts its variants. Essais and Attendus must have the same length,
  // because the loop below reads both with one index.
  const Cas cas[] = {
      {u"Secret!42",
       true,
       false,
       SMDP_Personnalise,
       {u"Secret!42", u"SECRET!42", u"Secret!43"},
       {"ok", "refuse", "refuse"}},
      {u"Sécret!42",
       true,
       true,
       SMDP_PersonnaliseProjete,
       {u"Sécret!42", u"SECRET!42", u"secret!42", u"Secret!43"},
       {"ok", "ok", "ok", "refuse"}},
      {u"Init-1", false, false, SMDP_Initial, {u"Init-1", u"INIT-1", u"Init-2"}, {"ok", "refuse", "refuse"}},
      {u"Init-1",
       false,
       true,
       SMDP_Initial,
       {u"Init-1", u"INIT-1", u"Ínit-1", u"Init-2"},
       {"ok", "ok", "ok", "refuse"}},
      {u"Init-1", true, true, SMDP_PersonnaliseProjete, {u"INIT-1", u"Init-2"}, {"ok", "refuse"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.MotDePasse) + (c.Personnalise ? " personnalisé" : " initial") +
                 (c.Lache ? " lâche" : " exact"));
    TypeSecretAuthentification s;
    s.Convertir(TypeLoginOffusque::Create(u"jdupont"),
                SecretMdp(c.MotDePasse, c.Lache ? kSecretModeNonExact : TCompareOptions{}), c.Personnalise, 7);
    EXPECT_EQ(s.StatutMDP_, c.Statut);
    // The script is told whether to normalise, since a loose record's fingerprint must be compared
    // in those terms; an exact record is checked on the password as typed.
    EXPECT_EQ(VerifierCommeLesServeurs(s, c.Lache, c.Essais), c.Attendus);
    for (size_t i = 0; i < c.Essais.size(); ++i)
      EXPECT_EQ(s.VerifierMotDePasse(SecretMdp(c.Essais[i])), c.Attendus[i] == "ok") << UTF8Encode(c.Essais[i]);
  }
}

TEST(SecretAuthentification, TestsDeStatutEtTextes) {
  struct Cas {
    TypeStatutMotDePasse Statut;
    StringView Initial;
    bool Vide, Temporaire;
    StringView Visu, VisuMasque, Edition, EditionMasque;
  };
  // Only an initial password can be empty, and SMDP_Personnalise alone is not temporary. The mask
  // has five dots whatever the length, so "abc" does not reveal its three characters. An initial
  // password appears in clear only in the unmasked edition text; for the other statuses, masking
  // empties the display text but leaves the placeholder in the edition text.
  const Cas cas[] = {
      {SMDP_Initial, u"", true, true, u"", u"", u"", u""},
      {SMDP_Initial, u"abc", false, true, u"●●●●●", u"●●●●●", u"abc", u"●●●●●"},
      {SMDP_Personnalise, u"◌◌◌◌◌", false, false, u"◌◌◌◌◌", u"", u"◌◌◌◌◌", u"◌◌◌◌◌"},
      {SMDP_ForcerModif, u"◌◌◌◌◌", false, true, u"◌◌◌◌◌", u"", u"◌◌◌◌◌", u"◌◌◌◌◌"},
      {SMDP_PersonnaliseProjete, u"◌◌◌◌◌", false, true, u"◌◌◌◌◌", u"", u"◌◌◌◌◌", u"◌◌◌◌◌"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Statut));
    TypeSecretAuthentification s;
    s.Initialiser(kSecretMaintenant);
    // The fields are set directly after Initialiser, which allows combinations of status and text
    // without going through the assigning methods.
    s.StatutMDP_ = c.Statut;
    s.MotDePasseInitial_ = SecretMdp(c.Initial);
    EXPECT_EQ(s.EstUnMotDePasseVide(), c.Vide);
    EXPECT_EQ(s.EstUnMotDePasseTemporaire(), c.Temporaire);
    EXPECT_EQ(s.EstUnMotDePassePersonnalise(), c.Statut != SMDP_Initial);
    EXPECT_EQ(s.StrMotDePasseVisu(false), c.Visu);
    EXPECT_EQ(s.StrMotDePasseVisu(true), c.VisuMasque);
    EXPECT_EQ(s.StrMotDePasseEdition(false), c.Edition);
    EXPECT_EQ(s.StrMotDePasseEdition(true), c.EditionMasque);
  }
}

TEST(SecretAuthentification, HintDuMotDePasse) {
  const String perso = u"L'utilisateur a personnalisé son mot de passe";
  const String temporaire =
      u"L'utilisateur devra impérativement personnaliser son mot de passe à la prochaine connexion";
  TypeSecretAuthentification s;
  // Just under the limit: 269.9 days give no warning, while exactly 270 days, set next, add the
  // line about the password's age.
  s.AffecterMotDePassePersonnalise(SecretMdp(u"Secret!42"), kSecretMaintenant - 269.9);
  EXPECT_EQ(s.StrHintMotDePasse(false, kSecretMaintenant), perso);
  s.DateModif_ = kSecretMaintenant - 270;
  EXPECT_EQ(s.StrHintMotDePasse(false, kSecretMaintenant),
            perso + u"\nLe mot de passe n'a pas été modifié depuis 270 jours.");
  // A zero date means no known change, so no age is shown although 46000 days would separate it
  // from now. The forced status then adds its own line.
  s.DateModif_ = 0;
  s.StatutMDP_ = SMDP_ForcerModif;
  EXPECT_EQ(s.StrHintMotDePasse(false, kSecretMaintenant), perso + u"\n" + temporaire);

  s.AffecterMotDePasseInitial(SecretMdp(u"Init-1"), kSecretMaintenant);
  EXPECT_EQ(s.StrHintMotDePasse(false, kSecretMaintenant), u"Mot de passe : Init-1\n" + temporaire);
  // With the first argument true, the line that shows the password is left out and only the
  // reminder remains.
  EXPECT_EQ(s.StrHintMotDePasse(true, kSecretMaintenant), temporaire);
  // An empty initial password gives no hint at all, not even the reminder to personalise it.
  s.AffecterMotDePasseInitial(SecretMdp(u""), kSecretMaintenant);
  EXPECT_EQ(s.StrHintMotDePasse(false, kSecretMaintenant), u"");
}

TEST(SecretAuthentification, ControleDuNouveauLogin) {
  struct Cas {
    TypeStatutMotDePasse Statut;
    StringView Nouveau;
    bool ControlerIdentique;
    bool Accepte;
    StringView Message;
  };
  // One character is below the minimum of two. The current login is "jdupont", so "JDUPONT" is the
  // same login regardless of case, refused only when that check is asked for. "INIT-1" equals the
  // initial password "Init-1" regardless of case and is refused, but the same text passes once the
  // password is personalised. An accepted login leaves the message empty.
  const Cas cas[] = {
      {SMDP_Initial, u"a", false, false, u"Le nouvel identifiant doit avoir au minimum 2 caractères."},
      {SMDP_Initial, u"JDUPONT", true, false, u"Vous avez spécifié le même identifiant !"},
      {SMDP_Initial, u"JDUPONT", false, true, u""},
      {SMDP_Initial, u"INIT-1", false, false, u"Le nouvel identifiant doit être différent du mot de passe."},
      {SMDP_Personnalise, u"init-1", false, true, u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Nouveau));
    TypeSecretAuthentification s;
    s.AffecterLogin(TypeLoginOffusque::Create(u"jdupont"));
    if (c.Statut == SMDP_Initial)
      s.AffecterMotDePasseInitial(SecretMdp(u"Init-1"), kSecretMaintenant);
    else
      s.AffecterMotDePassePersonnalise(SecretMdp(u"Init-1"), kSecretMaintenant);
    String message;
    EXPECT_EQ(s.ControlerNouveauLogin(TypeLoginOffusque::Create(c.Nouveau), message, c.ControlerIdentique), c.Accepte);
    EXPECT_EQ(message, c.Message);
  }
}

TEST(SecretAuthentification, FormesStockeesAnciennes) {
  TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin ancien;
  ancien.StatutMDP = SMDP_ForcerModif;
  // Short arbitrary texts are enough here, because the conversion must carry the stored
  // fingerprint over as it is, without computing it again.
  ancien.EmpreinteNumerique = SecretMdp(u"E");
  ancien.Alea = SecretMdp(u"A");
  ancien.DateModif = 1.5;
  ancien.DateSignalementMDPExpire = 2.5;
  ancien.MotDePasseInitial = SecretMdp(u"◌◌◌◌◌");
  ancien.Login = TypeLoginOffusque::Create(u"Jean.Dupont");
  const TypeSecretAuthentification s =
      TypeSecretAuthentification::CreateDepuisNetSecretAuthentificationAvantEmpreinteEmpreinteLogin(ancien);
  EXPECT_EQ(s.StatutMDP_, SMDP_ForcerModif);
  EXPECT_EQ(s.EmpreinteMotDePasse_.ValeurEnClair(), u"E");
  EXPECT_EQ(s.DateSignalementMDPExpire_, 2.5);
  // The older form holds the login itself, from which the conversion computes this value; it is
  // the one expected for the same login in EmpreintesCalculees.
  EXPECT_EQ(SecretHexa(s.EmpreinteEmpreinteLogin), u"4FEB13586D9815FDAA0A9F8EAD8E6AE0FD9D9FD8FCDAA27EF63B16C477E9FE37");

  // No fingerprint, salt or login is filled in for this form, so the result has no login
  // fingerprint and a signalling date of 0. The initial password alone is enough for the check to
  // succeed.
  TypeNetSecretAuthentificationAvantExpirationMDP plusAncien;
  plusAncien.StatutMDP = SMDP_Initial;
  plusAncien.MotDePasseInitial = SecretMdp(u"Init-1");
  plusAncien.DateModif = 1.5;
  const TypeSecretAuthentification t =
      TypeSecretAuthentification::CreateDepuisNetSecretAuthentificationAvantExpirationMDP(plusAncien);
  EXPECT_EQ(t.DateModif_, 1.5);
  EXPECT_EQ(t.DateSignalementMDPExpire_, 0);
  EXPECT_TRUE(t.VerifierMotDePasse(SecretMdp(u"Init-1")));
  EXPECT_TRUE(t.EmpreinteEmpreinteLogin.empty());
}

}  // namespace orv
