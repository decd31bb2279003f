/*
 * Checks the objects that carry login information, with no server involved. Raw reply bytes are
 * decoded into a record, password and token logins are built and read back through their getters,
 * and a token login is derived from an earlier password login. The password logins come from one
 * helper, so the values expected from a derived login are the constants written in that helper.
 * The tests share no mutable state and can run in any order.
 */
#include "users/connexion/InfosLogin.h"

#include <gtest/gtest.h>

#include "foundation/text/Hexa.h"
#include "system/crypto/Hachage.h"

namespace orv {
namespace {

Ref<IInfosLogin> InfosKerbelEssai(TypeMethodeDeLogin AMethode, TypeStatutConnexion AStatut = DemandeInvite) {
  return Ref<IInfosLogin>(Creer<TInfosLoginKerbel>(
      String(), GBD_BasePubliee, u"base-2025", TypeLoginOffusque::Create(u"Jean.Dupont"),
      TypeMotDePasseOffusque::Create(u"Secret!42"), ML_ModeEnseignant, AMethode, AStatut, DJ_Forcee));
}

// The first byte is the kind, the next four are the ident with the lowest byte first, and the rest
// is the secret. So 07 04 03 02 01 gives kind 7, ident 0x01020304 and an empty secret, while two
// further bytes AA BB become the secret.
TEST(ReponseAuthentification, FewerThanFiveBytesFailAndLeaveTheRecordEmpty) {
  struct Cas {
    TBytes octets;
    bool decode;
    uint8_t genre;
    uint32_t ident;
    TBytes secret;
  };
  const Cas cas[] = {
      {{}, false, 0, 0, {}},
      {{7, 1, 2, 3}, false, 0, 0, {}},
      {{7, 0x04, 0x03, 0x02, 0x01}, true, 7, 0x01020304, {}},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xBB}, true, 0xFF, 0xFFFFFFFF, {0xAA, 0xBB}},
  };
  for (const Cas& c : cas) {
    TypeReponseAuthentificationUtilisateur reponse;
    // The record is dirtied before the call, so the rows that fail prove that decoding resets it
    // rather than leaving the old kind and secret in place.
    reponse.GenreUtilisateur = 9;
    reponse.SecretChiffrement = {1};
    EXPECT_EQ(DecoderReponseAuthentification(c.octets, reponse), c.decode) << c.octets.size();
    EXPECT_EQ(reponse.GenreUtilisateur, c.genre);
    EXPECT_EQ(reponse.IdentUtilisateur, c.ident);
    EXPECT_EQ(reponse.SecretChiffrement, c.secret);
  }
}

TEST(InfosLogin, ContextsNameTheKindOfLogin) {
  // The last row casts a bare number into the enumeration to reach the fallback word.
  const std::pair<TypeMethodeDeLogin, StringView> methodes[] = {
      {ML_Standard, u"Standard"},
      {ML_ServiceAuto, u"ServiceWindows"},
      {ML_ReloginAuto, u"RelogAuto"},
      {static_cast<TypeMethodeDeLogin>(7), u"???"},
  };
  for (const auto& [methode, contexte] : methodes) EXPECT_EQ(InfosKerbelEssai(methode)->GetContexte(), contexte);

  const StringView tokens[] = {u"SAV", u"Mobile", u"SSO", u"SAVAppli", u"Relogin", u"???"};
  for (uint8_t genre = 0; genre < std::size(tokens); ++genre) {
    auto infos = Creer<TInfosLoginParToken>(String(), GBD_BasePubliee, String(), ML_ModeAdministratif, ML_ReloginAuto,
                                            DemandeModif, DJ_Non, genre, TypeMotDePasseOffusque::Create(u"t"));
    EXPECT_EQ(infos->GetContexte(), tokens[genre]);
  }
  EXPECT_EQ(Creer<TInfosLogin>(String(), GBD_Nul, String(), ML_ModeAdministratif, ML_Standard, DemandeInvite, DJ_Non)
                ->GetContexte(),
            u"");
}

TEST(InfosLogin, DescriptionsNameTheClassAndNeverShowTheToken) {
  EXPECT_EQ(InfosKerbelEssai(ML_Standard)->GetDescription(), u"TInfosLoginKerbel ()");
  auto infos = Creer<TInfosLoginParToken>(String(), GBD_BasePubliee, String(), ML_ModeAdministratif, ML_ReloginAuto,
                                          DemandeModif, DJ_Non, 4, TypeMotDePasseOffusque::Create(u"jeton-secret"));
  // The description shows the first 4 bytes of the SHA-256 of the token, that is eight hexadecimal
  // digits, never the token text.
  const TBytes empreinte = CalculerSha256Chaine(u"jeton-secret");
  EXPECT_EQ(infos->GetDescription(), u"TInfosLoginParToken (token = " + OctetsEnHexa(empreinte.data(), 4, true) + u")");
  EXPECT_EQ(infos->GetDescription().find(u"jeton"), String::npos);
}

TEST(InfosLogin, SettingTheFingerprintEmptiesTheClearPassword) {
  auto infos = Interroger<IInfosLoginKerbel>(InfosKerbelEssai(ML_Standard));
  ASSERT_TRUE(infos);
  EXPECT_EQ(infos->GetMotDePasse().ValeurEnClair(), u"Secret!42");
  infos->SetEmpreinteMotDePasse(TypeMotDePasseOffusque::Create(u"ABCD"));
  EXPECT_EQ(infos->GetMotDePasse().ValeurEnClair(), u"");
  EXPECT_EQ(infos->GetEmpreinteMotDePasse().ValeurEnClair(), u"ABCD");
  EXPECT_EQ(infos->GetGenreUtilisateur(), 0);
  infos->SetUtilisateur(3, 77);
  EXPECT_EQ(infos->GetGenreUtilisateur(), 3);
  EXPECT_EQ(infos->GetIdentUtilisateur(), 77u);
}

TEST(InfosLogin, ReloginAsksWhatTheFirstLoginObtained) {
  struct Cas {
    TypeStatutConnexion demande;
    TypeStatutConnexion obtenu;
    TypeStatutConnexion attendu;
  };
  // An automatic request is narrowed to the right obtained, so AutoriseModif becomes DemandeModif.
  // A restricted right leaves it automatic, and an explicit request is kept whatever was obtained.
  const Cas cas[] = {
      {DemandeAutomatique, AutoriseModif, DemandeModif},
      {DemandeAutomatique, AutoriseConsult, DemandeConsult},
      {DemandeAutomatique, AutoriseModifRestreinte, DemandeAutomatique},
      {DemandeModifRestreinte, AutoriseConsult, DemandeModifRestreinte},
  };
  for (const Cas& c : cas) {
    const Ref<IInfosLogin> source = InfosKerbelEssai(ML_Standard, c.demande);
    // The source gets a service GUID so that the empty one read below proves it is not carried
    // over.
    source->SetGUIDService(u"{service}");
    auto relogin = Creer<TInfosLoginParToken>(source, c.obtenu, TypeMotDePasseOffusque::Create(u"tok"));
    EXPECT_EQ(relogin->GetStatutDemande(), c.attendu) << c.demande << " " << c.obtenu;
    EXPECT_EQ(relogin->GetGUIDService(), u"");
    EXPECT_EQ(relogin->GetGenreBaseDemandee(), GBD_BasePubliee);
    EXPECT_EQ(relogin->GetIdentifiantBase(), u"base-2025");
    EXPECT_EQ(relogin->GetModeLogin(), ML_ModeEnseignant);
    // The source was built with ML_Standard: the method and the token kind 4 are set by the
    // derivation, whereas the base, the mode and DJ_Forcee come from the source.
    EXPECT_EQ(relogin->GetMethodeLogin(), ML_ReloginAuto);
    EXPECT_EQ(relogin->GetDemanderJeton(), DJ_Forcee);
    EXPECT_EQ(relogin->GetGenreToken(), 4);
    EXPECT_EQ(relogin->GetToken().ValeurEnClair(), u"tok");
  }
}

}  // namespace
}  // namespace orv
