// The interactive OAuth2 token requests: the readers of the answers on their own, then the code
// grant through the relay gateway, the device grant and the refresh against a real identity
// provider (oauthlib behind Python's HTTPS server on loopback, with the gateway beside it), the
// authorisation window polling without a window.
#include "mail/settings/RecuperateurJetonsOAuth2ClientGraphique.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

#include "foundation/logging/CustomTraceur.h"
#include "foundation/object/AttenteBloquante.h"
#include "foundation/text/Hexa.h"
#include "mail/tests/PointTermJetonsEssai.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/Json.h"
#include "platform/win/CleRegistre.h"
#include "system/crypto/Certificat.h"
#include "system/crypto/Hachage.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/http/ClientHttp.h"
#include "system/http/SessionsClientsHttp.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/AttendreException.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/SurchargeEnvironnement.h"

#include <nlohmann/json.hpp>

namespace orv {
namespace {

// Builds a server answer without a network. The reason phrase is OK for 200 and Bad Request for
// any other status, and the refusal message expected below quotes it.
TypeReponseLancementAuthNavigateur ReponseOAuth2Essai(const char* AStatut, const char* AType,
                                                      const std::string& ACorps) {
  TypeReponseLancementAuthNavigateur reponse;
  reponse.CodeStatut = UTF8ToString(AStatut);
  // The conversion to std::string compares the characters; two const char pointers would compare
  // addresses.
  reponse.TexteStatut = AStatut == std::string("200") ? u"OK" : u"Bad Request";
  reponse.TypeContenu = UTF8ToString(AType);
  reponse.Corps = TBytes(ACorps.begin(), ACorps.end());
  return reponse;
}

// What a tracer in memory holds.
std::string TraceOAuth2Essai(TCustomTraceur& ATraceur) {
  TStream& flux = ATraceur.Stream();
  std::string octets(static_cast<size_t>(flux.Size()), '\0');
  flux.Seek(0, soBeginning);
  flux.Read(octets.data(), static_cast<int64_t>(octets.size()));
  // Back to the end, so that whatever is traced next is appended and does not overwrite the text
  // just read.
  flux.Seek(0, soEnd);
  return octets;
}

TEST(RecuperateurOAuth2Lecteurs, Base64UrlOfTheStateAndOfPkce) {
  // The verifier and challenge of RFC 7636, appendix B.
  const TBytes aleatoire =
      test::Hex("74 18 df b4 97 99 e0 25 4f fa 60 7d d8 ad bb ba 16 d4 25 4d 69 d6 bf f0 5b 58 05 58 53 84 8d 79");
  const String verificateur = EncoderBase64UrlSansRemplissage(aleatoire);
  EXPECT_EQ(verificateur, u"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
  // The challenge is the SHA-256 of the verifier's text, not of the 32 random bytes behind it.
  EXPECT_EQ(EncoderBase64UrlSansRemplissage(CalculerSha256Chaine(verificateur)),
            u"E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  // FB FF gives the 6-bit groups 62, 63 and 60, written "-", "_" and "8". The first two are the
  // characters that differ from ordinary Base64, and the padding sign is left out.
  EXPECT_EQ(EncoderBase64UrlSansRemplissage(test::Hex("FB FF")), u"-_8");
  // 80 bits need 14 characters of 6 bits; padding would have made 16. The state in the
  // authorisation address has this same length.
  EXPECT_EQ(EncoderBase64UrlSansRemplissage(TBytes(10, 0xFF)).size(), 14u);
}

// The code comes back as "&code=...", ready to be appended to a form body. Parameter names must
// match whole and in case: session_state is not taken for state, and Code is not code. The first
// of two codes wins, and an empty or a second differing state is refused.
TEST(RecuperateurOAuth2Lecteurs, CodeOfTheGatewayAnswer) {
  const struct {
    const char* Corps;
    const char16_t* Code;  // nullptr: raises
    StringView Erreur;
  } cas[] = {
      {"code=Zx81&state=E1", u"&code=Zx81", {}},
      {"state=E1&session_state=9&code=a&code=b", u"&code=a", {}},
      {"code=Zx81", u"&code=Zx81", {}},
      {"Code=Zx81&state=E1", nullptr, RS_CodeNonSpecifie},
      {"", nullptr, RS_CodeNonSpecifie},
      {"error=access_denied&state=E1", nullptr, RS_CodeNonSpecifie},
      {"<html>502 Bad Gateway</html>", nullptr, RS_CodeNonSpecifie},
      {"code=Zx81&state=E2", nullptr, RS_EtatNonCorrespondant},
      {"code=Zx81&state=", nullptr, RS_EtatNonCorrespondant},
      {"code=Zx81&state=E1&state=E1x", nullptr, RS_EtatNonCorrespondant},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Corps);
    // A named string is needed because the two iterators below must belong to the same object.
    const std::string corps = c.Corps;
    const TBytes octets(corps.begin(), corps.end());
    if (c.Code)
      EXPECT_EQ(ParametreCodePasserelle(octets, u"E1"), c.Code);
    else
      test::AttendreException([&] { ParametreCodePasserelle(octets, u"E1"); }, c.Erreur);
  }
}

TEST(RecuperateurOAuth2Lecteurs, TokenAnswers) {
  // Read from the real counter before it is replaced, to check at the end that the real counter is
  // back.
  const uint64_t maintenant = LireTickCount();
  // Pinned so that the expiry can be checked exactly: 1000000 + 3600 s * 1000 = 4600000.
  DefinirSourceTickCount([] { return uint64_t{1000000}; });
  const char* json = "application/json; charset=utf-8";
  // The media type is compared without its charset parameter, and a lifetime sent as text is
  // accepted. The largest lifetime, multiplied by 1000, is 807 below the limit of int64_t, so
  // adding the tick of 1000000 would overflow; the reader refuses it as an incorrect integer.
  const struct {
    const char* Statut;
    const char* Type;
    const char* Corps;
    // Whether the answer must bring a refresh token. A first grant needs one; a refresh may omit
    // it, and the token held then stays, as in the second row.
    bool Obligatoire;
    const char16_t* Erreur;  // nullptr: read
    const char16_t* Actualisation;
  } cas[] = {
      {"200", json, R"({"access_token":"A2","expires_in":3600,"refresh_token":"R2"})", true, nullptr, u"R2"},
      {"200", "application/json", R"({"access_token":"A2","expires_in":"3600"})", false, nullptr, u"R1"},
      {"200", json, R"({"access_token":"A2","expires_in":3600,"refresh_token":"R2"})", false, nullptr, u"R2"},
      {"400", json, R"({"error":"invalid_grant"})", true,
       u"Rejet de la demande de jeton (code 400, Bad Request). Message du serveur :\r\n{\"error\":\"invalid_grant\"}",
       nullptr},
      {"200", "text/plain", "access_token=A2", true,
       u"Le serveur a répondu avec le type média text/plain et non application/json.", nullptr},
      {"200", json, R"({"access_token":"A2","expires_in":3600})", true,
       u"La réponse du serveur ne contient pas le paramètre \"refresh_token\" :\r\n"
       u"{\"access_token\":\"********\",\"expires_in\":3600}",
       nullptr},
      // The answer quoted in the error keeps no token.
      {"200", json, R"({"access_token":"ya29.A2","refresh_token" : "1//R2","token_type":"Bearer"})", false,
       u"La réponse du serveur ne contient pas le paramètre \"expires_in\" :\r\n"
       u"{\"access_token\":\"********\",\"refresh_token\" : \"********\",\"token_type\":\"Bearer\"}",
       nullptr},
      {"200", json, R"({"expires_in":3600})", false,
       u"La réponse du serveur ne contient pas le paramètre \"access_token\" :\r\n{\"expires_in\":3600}", nullptr},
      {"200", json, "[1]", false, u"La réponse du serveur ne contient pas le paramètre \"access_token\" :\r\n[1]",
       nullptr},
      {"200", json, R"({"access_token":"A2","expires_in":"x"})", false, u"'x' n'est pas une valeur entière correcte",
       nullptr},
      {"200", json, R"({"access_token":"A2","expires_in":9223372036854775})", false,
       u"'9223372036854775' n'est pas une valeur entière correcte", nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Corps);
    // The flag starts true, so a refused answer must actively clear it to pass the check below.
    bool ok = true, avecJetons = false;
    TypeMotDePasseOffusque acces = TypeMotDePasseOffusque::Create(u"A1");
    TypeMotDePasseOffusque actualisation = TypeMotDePasseOffusque::Create(u"R1");
    // A marker that no computed expiry can equal under the pinned tick, which shows whether the
    // field was written.
    int64_t expiration = 7;
    const auto lire = [&] {
      InterpreterReponseJetonsOAuth2(ReponseOAuth2Essai(c.Statut, c.Type, c.Corps), c.Obligatoire, nullptr, ok,
                                     avecJetons, acces, actualisation, expiration);
    };
    if (c.Erreur) {
      // Covers bad status, wrong media type, missing parameters and unusable lifetimes. None of
      // them may leave a mix of old and new tokens, so everything has to be checked before the
      // first assignment.
      test::AttendreException(lire, c.Erreur);
      // Nothing of a refused answer is kept.
      EXPECT_FALSE(ok);
      EXPECT_FALSE(avecJetons);
      EXPECT_EQ(acces.ValeurEnClair(), u"A1");
      EXPECT_EQ(actualisation.ValeurEnClair(), u"R1");
      EXPECT_EQ(expiration, 7);
    } else {
      lire();
      EXPECT_TRUE(ok);
      // Set only where a refresh token is required. In the other mode the caller's value is left
      // alone, which the refresh test relies on too.
      EXPECT_EQ(avecJetons, c.Obligatoire);
      EXPECT_EQ(acces.ValeurEnClair(), u"A2");
      EXPECT_EQ(actualisation.ValeurEnClair(), c.Actualisation);
      EXPECT_EQ(expiration, 1000000 + 3600000);
    }
  }
  // Has to happen before the comparison below, and before other tests that measure against the
  // real counter.
  DefinirSourceTickCount(nullptr);
  EXPECT_GE(LireTickCount(), maintenant);
}

TEST(RecuperateurOAuth2Lecteurs, TracedAnswerHoldsNoToken) {
  TCustomTraceur traceur(u"");
  bool ok = false, avecJetons = false;
  TypeMotDePasseOffusque acces, actualisation;
  int64_t expiration = 0;
  // The answer includes an id_token, which is not among the values returned but must be masked in
  // the trace like the others.
  InterpreterReponseJetonsOAuth2(
      ReponseOAuth2Essai("200", "application/json",
                         R"({"access_token":"ya29.A2","id_token":"eyJ.i","expires_in":3600,"refresh_token":"1//R2"})"),
      true, &traceur, ok, avecJetons, acces, actualisation, expiration);
  ASSERT_TRUE(ok);
  const std::string trace = TraceOAuth2Essai(traceur);
  EXPECT_NE(trace.find("[TRecuperateurJetonsOAuth2ClientGraphique.InterpreterReponse]"), std::string::npos);
  // The harmless fields stay readable, so the trace remains useful for diagnosis. It also shows
  // that the answer really was traced, without which the absence of secrets would prove nothing.
  EXPECT_NE(trace.find("\"expires_in\":3600"), std::string::npos);
  // Only the beginnings of two of the tokens are searched for, so a token cut short in the trace
  // is found too.
  for (const char* secret : {"ya29", "eyJ", "1//R2"}) EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
}

TEST(RecuperateurOAuth2Lecteurs, DeviceAnswers) {
  // The fields common to the first rows, without braces, so that each row can add its own interval
  // and closing brace.
  const char* uri = R"("device_code":"D1","user_code":"U1","verification_uri":"https://v/a","expires_in":900)";
  const struct {
    std::string Corps;
    const char16_t* Erreur;  // nullptr: read
    // The address that already contains the user code. It is optional and reads as empty when the
    // server does not give it.
    const char16_t* Complete;
    // The server counts in seconds: 3 becomes 3000, and the text "7" becomes 7000. A missing,
    // unreadable or zero interval becomes 5000, so polling never runs without a pause because of a
    // bad answer.
    int32_t IntervalleMs;
  } cas[] = {
      {std::string("{") + uri + R"(,"interval":3,"verification_uri_complete":"https://v/a?c=U1"})", nullptr,
       u"https://v/a?c=U1", 3000},
      {std::string("{") + uri + R"(,"interval":"x"})", nullptr, u"", 5000},
      {std::string("{") + uri + R"(,"interval":"0"})", nullptr, u"", 5000},
      {std::string("{") + uri + "}", nullptr, u"", 5000},
      {R"({"device_code":"D1","user_code":"U1","verification_url":"https://v/a","expires_in":900,)"
       R"("verification_url_complete":"https://v/b","interval":"7"})",
       nullptr, u"https://v/b", 7000},
      {R"({"device_code":"D1","user_code":"U1","expires_in":900})",
       u"La réponse du serveur ne contient pas le paramètre \"verification_uri\" :\r\n"
       u"{\"device_code\":\"********\",\"user_code\":\"U1\",\"expires_in\":900}",
       nullptr, 0},
      {R"({"device_code":"D1","user_code":"U1","verification_uri":"https://v/a"})",
       u"La réponse du serveur ne contient pas le paramètre \"expires_in\" :\r\n"
       u"{\"device_code\":\"********\",\"user_code\":\"U1\",\"verification_uri\":\"https://v/a\"}",
       nullptr, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Corps);
    const TypeReponseLancementAuthNavigateur reponse = ReponseOAuth2Essai("200", "application/json", c.Corps);
    if (c.Erreur) {
      // The quoted answer masks the device code, which can be exchanged for tokens, but leaves the
      // user code, which is meant to be shown. Both verification_uri and verification_url are
      // accepted as names, so the error appears only when neither is present.
      test::AttendreException([&] { LireReponsePeripheriqueOAuth2(reponse); }, c.Erreur);
      continue;
    }
    const TypeReponsePeripheriqueOAuth2 lue = LireReponsePeripheriqueOAuth2(reponse);
    EXPECT_EQ(lue.CodePeripherique, u"D1");
    EXPECT_EQ(lue.CodeUtilisateur, u"U1");
    EXPECT_EQ(lue.AdresseVerification, u"https://v/a");
    EXPECT_EQ(lue.AdresseVerificationComplete, c.Complete);
    EXPECT_EQ(lue.IntervalleMs, c.IntervalleMs);
  }
}

// Status 428 is enough by itself, even with an empty body. With 400 the error must be exactly
// authorization_pending: the same word with a suffix ends the waiting.
TEST(RecuperateurOAuth2Lecteurs, PendingAnswers) {
  const struct {
    const char* Statut;
    const char* Corps;
    bool EnAttente;
  } cas[] = {
      {"428", "", true},
      {"400", R"({"error":"authorization_pending"})", true},
      {"400", R"({"error":"slow_down"})", false},
      {"400", R"({"error":"authorization_pending_x"})", false},
      {"200", "code=a&state=b", false},
  };
  for (const auto& c : cas) {
    const std::string corps = c.Corps;
    EXPECT_EQ(AutorisationEnAttente(UTF8ToString(c.Statut), TBytes(corps.begin(), corps.end())), c.EnAttente)
        << c.Corps;
  }
}

TEST(RecuperateurOAuth2Lecteurs, ControlSecretFromTheMachineSettings) {
  test::DossierTemporaire dossier;
  // With no value stored, the secret reads as empty and does not raise, and the code grant later
  // treats an empty secret as a gateway that is not configured.
  EXPECT_EQ(SecretControlePasserelleNavigateur().ValeurEnClair(), u"");
  // A failed assertion in this lambda leaves the lambda and not the test, so the comparisons after
  // it still run and fail in their turn.
  const auto ecrire = [](StringView ATexte) {
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kValeurSecretControlePasserelle, TValeurRegistre::Chaine(ATexte)), 0);
  };
  ecrire(TypeMotDePasseOffusque::Create(u"S3cr€t").ValeurHexa());
  EXPECT_EQ(SecretControlePasserelleNavigateur().ValeurEnClair(), u"S3cr€t");
  // An unreadable value counts as no secret. The result also shows that the setting is read again
  // at each call, since the good secret found just before is not returned.
  ecrire(u"pas de l'hexadécimal");
  EXPECT_EQ(SecretControlePasserelleNavigateur().ValeurEnClair(), u"");
}

// ---------------------------------------------------------------------------------------------

// The identity provider and its gateway (mail/tests/fixtures/point_term_jetons.py).
class RecuperateurOAuth2Essai : public test::PointTermJetonsEssai {
protected:
  void SetUp() override {
    // The client name, its secret and the refresh token are the ones that the objects built below
    // present, so both sides must be changed together.
    DemarrerPointTermJetons({{"client", "client 1\ns3c ret/é\nrt1"}, {"secret", "S3cr€t"}});
    // A skip or a fatal failure inside the helper only returns from the helper, so it has to be
    // checked here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    // Removes the real pause between polls. The interval passed to the window is still recorded in
    // its parameters, where the tests check it.
    FFiche.DelaiEntreInterrogationsMs = 0;
  }

  // A working configuration by default, so that a test states only what it changes.
  struct TConfigOAuth2Essai {
    String Autorisation = u"/autoriser";  // after the base
    String Etendue = u"https://outlook.office.com/SMTP.Send offline_access";
    String LoginHint = u"secretariat@ecole.fr";
    bool Pkce = true;
    bool BasicAuth = false;
    String UrlPasserelle;  // empty: the peer's
    String Secret = u"S3cr€t";
  };

  // The scenario passed is the code grant in all cases; the device grant and refresh tests call
  // their own methods directly. The space, the slash and the accent in the client's values force
  // the form encoding to be right.
  std::unique_ptr<TRecuperateurJetonsOAuth2ClientGraphique> Recuperateur(const TConfigOAuth2Essai& AConfig) {
    return std::make_unique<TRecuperateurJetonsOAuth2ClientGraphique>(
        FAttente, FSessions->GetSession(), soaCodeGrant,
        AConfig.UrlPasserelle.empty() ? FBase + u"/passerelle" : AConfig.UrlPasserelle, FBase + AConfig.Autorisation,
        FBase + u"/oauth2/device", FBase + u"/oauth2/token", TypeLoginOffusque::Create(u"client 1"),
        TypeMotDePasseOffusque::Create(u"s3c ret/é"), AConfig.Etendue, AConfig.LoginHint, AConfig.Pkce,
        u"<p>Autorisez la console</p>", AConfig.BasicAuth, TypeMotDePasseOffusque::Create(AConfig.Secret));
  }

  // The next request of that kind the peer received ("INIT", "PULL", "CANCEL", "DEVICE", "CORPS"),
  // the requests of other kinds before it skipped; empty when none came.
  std::string Requete(const std::string& AGenre, int ADelaiMs = 5000) {
    // Lines of other kinds are consumed and lost, so a test must ask for the requests in their
    // order of arrival. The delay applies to each line, not to the whole search, and the count
    // bounds the loop.
    for (int i = 0; i < 20; ++i) {
      const std::string ligne = FPair->LireLigne(ADelaiMs);
      if (ligne.empty()) return {};
      // The space is part of the comparison, so one kind cannot match another that merely starts
      // with the same letters.
      if (ligne.rfind(AGenre + " ", 0) != 0) continue;
      const std::string hexa = ligne.substr(AGenre.size() + 1);
      // Two digits per byte. A malformed line gives a visible text, which keeps it distinct from
      // the empty result that means no request came.
      std::string octets(hexa.size() / 2, '\0');
      return HexaEnOctets(UTF8ToString(hexa), reinterpret_cast<uint8_t*>(octets.data()), octets.size()) ? octets
                                                                                                        : "(illisible)";
    }
    return {};
  }

  // Starts with a success flag and old tokens, so that a failure has to clear the flag and must
  // leave the tokens. The refresh token is the one the peer was told about at startup, which lets
  // the refresh succeed.
  struct TJetonsOAuth2Essai {
    bool Ok = true, AvecJetons = false;
    TypeMotDePasseOffusque Acces = TypeMotDePasseOffusque::Create(u"A1");
    TypeMotDePasseOffusque Actualisation = TypeMotDePasseOffusque::Create(u"rt1");
    int64_t Expiration = 0;
  };

  void CodeGrant(TRecuperateurJetonsOAuth2ClientGraphique& ARecuperateur, TJetonsOAuth2Essai& AJetons,
                 TCustomTraceur* ATraceur = nullptr) {
    ARecuperateur.DemanderJetonsCodeGrant(FFiche, ATraceur, AJetons.Ok, AJetons.AvecJetons, AJetons.Acces,
                                          AJetons.Actualisation, AJetons.Expiration);
  }
  void DeviceGrant(TRecuperateurJetonsOAuth2ClientGraphique& ARecuperateur, TJetonsOAuth2Essai& AJetons) {
    ARecuperateur.DemanderJetonsDeviceGrant(FFiche, nullptr, AJetons.Ok, AJetons.AvecJetons, AJetons.Acces,
                                            AJetons.Actualisation, AJetons.Expiration);
  }

  Ref<IAttente> FAttente = Creer<TAttenteBloquante>(true);
  // Belongs to the fixture, so the parameters it received and its number of polls can still be
  // examined after the grant has returned.
  TLancementAuthNavigateurSansFenetre FFiche;
};

// Bodies that are not JSON, or not an object, or lack the field all give the same marker, so a
// test fails on a readable comparison. A field that is present must hold a string.
std::string ChampJsonOAuth2Essai(const std::string& ACorps, const char* ANom) {
  const std::unique_ptr<TJSONValue> document = ParserJSON(ACorps);
  if (!document || !document->is_object() || !document->contains(ANom)) return "(absent)";
  return (*document)[ANom].get<std::string>();
}

// The value of a form or query parameter; "(absent)" when there is none.
std::string ParametreOAuth2Essai(const std::string& ATexte, const std::string& ANom) {
  // Splitting on both separators serves addresses and form bodies alike: "/a?x=1&y=2" gives "/a",
  // "x=1" and "y=2". When no separator is left, the end is clipped to the text size and the next
  // start passes it, which ends the loop.
  for (size_t debut = 0; debut <= ATexte.size();) {
    const size_t fin = std::min(ATexte.find_first_of("?&", debut), ATexte.size());
    const std::string morceau = ATexte.substr(debut, fin - debut);
    // Looking at the start of a piece with its equals sign keeps "state" from matching
    // "session_state", and "code_challenge" from matching "code_challenge_method". The value is
    // returned still encoded, so callers compare it with encoded text.
    if (morceau.rfind(ANom + "=", 0) == 0) return morceau.substr(ANom.size() + 1);
    debut = fin + 1;
  }
  return "(absent)";
}

TEST_F(RecuperateurOAuth2Essai, CodeGrantThroughTheGateway) {
  // The second row has an authorisation address that already contains a query, so its parameters
  // must be joined with & and not with a second question mark. The third sends the client's
  // credentials outside the form body and leaves the scope empty.
  const struct {
    const char* Cas;
    const char16_t* Autorisation;
    const char16_t* Etendue;
    const char16_t* LoginHint;
    bool Pkce;
    bool BasicAuth;
    const char* Debut;  // of the authorisation address, after the base
  } cas[] = {
      {"complet", u"/autoriser", u"https://outlook.office.com/SMTP.Send offline_access", u"secretariat@ecole.fr", true,
       false, "/autoriser?response_type=code&client_id=client+1&redirect_uri="},
      {"requete", u"/autoriser?tenant=ecole", u"smtp", u"", false, false,
       "/autoriser?tenant=ecole&response_type=code&client_id=client+1&redirect_uri="},
      {"basic", u"/autoriser", u"", u"", true, true, "/autoriser?response_type=code&client_id=client+1&redirect_uri="},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    TConfigOAuth2Essai config;
    config.Autorisation = c.Autorisation;
    config.Etendue = c.Etendue;
    config.LoginHint = c.LoginHint;
    config.Pkce = c.Pkce;
    config.BasicAuth = c.BasicAuth;
    const auto recuperateur = Recuperateur(config);
    TJetonsOAuth2Essai jetons;
    // Taken before the request, so the expiry must be at least this tick plus the hour granted,
    // however long the exchange lasts.
    const int64_t avant = static_cast<int64_t>(LireTickCount());
    CodeGrant(*recuperateur, jetons);
    EXPECT_TRUE(jetons.Ok);
    EXPECT_TRUE(jetons.AvecJetons);
    EXPECT_NE(jetons.Acces.ValeurEnClair(), u"A1");
    EXPECT_NE(jetons.Actualisation.ValeurEnClair(), u"rt1");
    EXPECT_GE(jetons.Expiration, avant + 3600000);

    // The registration: the address of the authorisation, its state, the control value.
    const std::string init = Requete("INIT");
    const std::string adresse = ChampJsonOAuth2Essai(init, "urlredirect");
    const std::string base = UTF8Encode(FBase);
    EXPECT_EQ(adresse.rfind(base + c.Debut, 0), 0u) << adresse;
    // The browser is sent back to the gateway, not to this program, which is why the gateway has
    // to be polled for the result.
    EXPECT_EQ(ParametreOAuth2Essai(adresse, "redirect_uri"),
              UTF8Encode(EchapperValeurFormulaire(FBase + u"/passerelle/callback")));
    EXPECT_EQ(ParametreOAuth2Essai(adresse, "scope"),
              *c.Etendue ? UTF8Encode(EchapperValeurFormulaire(c.Etendue)) : "(absent)");
    EXPECT_EQ(ParametreOAuth2Essai(adresse, "login_hint"),
              *c.LoginHint ? UTF8Encode(EchapperValeurFormulaire(c.LoginHint)) : "(absent)");
    // The same state must appear in the address and in the registration, since the gateway finds
    // the waiting request by it.
    const std::string etat = ParametreOAuth2Essai(adresse, "state");
    EXPECT_EQ(etat.size(), 14u);
    EXPECT_EQ(ChampJsonOAuth2Essai(init, "paramcallback"), "state=" + etat);
    // Recomputed from the address and the state parameter that were actually sent, so a change to
    // either after the control value was made would show.
    EXPECT_EQ(ChampJsonOAuth2Essai(init, "control"), UTF8Encode(recuperateur->ControleRequetePasserelle(
                                                         UTF8ToString(adresse), UTF8ToString("state=" + etat))));
    // This address is opened in a browser, where a client secret would be exposed. It travels only
    // in the exchange with the token endpoint.
    EXPECT_EQ(adresse.find("client_secret"), std::string::npos);
    EXPECT_EQ(adresse.find("s3c"), std::string::npos);
    EXPECT_EQ(ParametreOAuth2Essai(adresse, "code_challenge_method"), c.Pkce ? "S256" : "(absent)");
    const std::string defi = ParametreOAuth2Essai(adresse, "code_challenge");
    // 32 bytes make 43 characters without padding. Without PKCE both sides are 0 and the line
    // checks nothing; the next one then requires the parameter to be absent.
    EXPECT_EQ(c.Pkce ? defi.size() : 0u, c.Pkce ? 43u : 0u);
    EXPECT_EQ(defi == "(absent)", !c.Pkce);

    // The window polled the gateway three times (428, 428, then the code).
    EXPECT_EQ(FFiche.Interrogations, 3);
    const String codePasserelle = FFiche.Parametres.Code;
    EXPECT_EQ(FFiche.Parametres.Adresse, FBase + u"/passerelle?code=" + codePasserelle);
    EXPECT_EQ(FFiche.Parametres.CheminInterrogation, u"/passerelle/pull");
    // The gateway gives no interval of its own here, and the window is still handed 5 seconds even
    // though the test does not wait.
    EXPECT_EQ(FFiche.Parametres.IntervalleMs, 5000);
    EXPECT_EQ(FFiche.Parametres.HtmlExplications, u"<p>Autorisez la console</p>");
    const std::string pull = Requete("PULL");
    // The poll repeats the control value of the registration with the gateway's code, so knowing
    // the code alone does not make a valid request.
    EXPECT_EQ(pull, "{\"code\":\"" + UTF8Encode(codePasserelle) + "\",\"control\":\"" +
                        ChampJsonOAuth2Essai(init, "control") + "\"}");

    // The redemption.
    const std::string corps = Requete("CORPS");
    EXPECT_EQ(corps.rfind("grant_type=authorization_code&", 0), 0u) << corps;
    // With the third row's option both credentials leave the body. Otherwise the encoding is that
    // of a form: the space becomes +, the slash %2F, and é its two UTF-8 bytes.
    EXPECT_EQ(ParametreOAuth2Essai(corps, "client_id"), c.BasicAuth ? "(absent)" : "client+1");
    EXPECT_EQ(ParametreOAuth2Essai(corps, "client_secret"), c.BasicAuth ? "(absent)" : "s3c+ret%2F%C3%A9");
    // The verifier is disclosed only at this point, after the browser has carried nothing but its
    // hash.
    const std::string verificateur = ParametreOAuth2Essai(corps, "code_verifier");
    EXPECT_EQ(c.Pkce ? verificateur.size() : 0u, c.Pkce ? 43u : 0u);
    EXPECT_EQ(verificateur == "(absent)", !c.Pkce);
    EXPECT_EQ(ParametreOAuth2Essai(corps, "scope"), "(absent)");
  }
}

TEST_F(RecuperateurOAuth2Essai, CodeGrantFailures) {
  const struct {
    // The name of the control file to change: "passerelle" breaks the gateway, "mode" the token
    // endpoint, so each row fails at a known stage.
    const char* Controle;  // the gateway's or the token endpoint's
    const char* Mode;
    String Texte;
  } cas[] = {
      {"passerelle", "500",
       u"Rejet de la demande de jeton (code 500, Internal Server Error). Message du serveur :\r\n"
       u"passerelle indisponible é"},
      {"passerelle", "etat", String(RS_EtatNonCorrespondant)},
      {"passerelle", "sans_code", String(RS_CodeNonSpecifie)},
      // Answers of 300 MiB are cut after 1 MiB.
      {"passerelle", "enorme", String(RS_ReponseHttpTropGrande)},
      {"mode", "enorme", String(RS_ReponseHttpTropGrande)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Mode);
    // Control files persist from row to row, so both are set back to normal before one of them is
    // changed.
    Controle("passerelle", "normal");
    Controle("mode", "normal");
    Controle(c.Controle, c.Mode);
    TJetonsOAuth2Essai jetons;
    test::AttendreException([&] { CodeGrant(*Recuperateur({}), jetons); }, c.Texte);
    // The error reaches the caller as an exception, and the structure is still left in the state
    // of a failure, with the old access token.
    EXPECT_FALSE(jetons.Ok);
    EXPECT_EQ(jetons.Acces.ValeurEnClair(), u"A1");
    // Only the "mode" row gets past the gateway, so only there must a redemption have been sent.
    // The other rows expect silence and wait 300 ms for it instead of the full delay.
    const bool echange = std::string_view(c.Controle) == "mode";
    EXPECT_EQ(Requete("CORPS", echange ? 5000 : 300).empty(), !echange);  // a redemption only past the gateway
  }
}

TEST_F(RecuperateurOAuth2Essai, CancelTellsTheGateway) {
  int demandes = 0;
  // The window asks before each poll. Refusing at the second question leaves exactly one poll
  // made, which the counts below confirm.
  FFiche.Annulation = [&](int ANumero) {
    ++demandes;
    return ANumero == 2;
  };
  TJetonsOAuth2Essai jetons;
  CodeGrant(*Recuperateur({}), jetons);
  // A cancellation is not an error: nothing is raised, and the cleared flag is the only sign the
  // caller gets.
  EXPECT_FALSE(jetons.Ok);
  EXPECT_FALSE(jetons.AvecJetons);
  EXPECT_EQ(jetons.Acces.ValeurEnClair(), u"A1");
  EXPECT_EQ(demandes, 2);
  EXPECT_EQ(FFiche.Interrogations, 1);
  const std::string pull = Requete("PULL");
  // The cancellation repeats the body of the poll, so the gateway recognises the same code and
  // control value and can forget the request.
  EXPECT_EQ(Requete("CANCEL"), pull);
  EXPECT_EQ(ChampJsonOAuth2Essai(pull, "code"), UTF8Encode(FFiche.Parametres.Code));
}

TEST_F(RecuperateurOAuth2Essai, UnconfiguredGatewayIsRefused) {
  // Either missing piece, the address or the control secret, gives the same refusal on its own.
  for (const bool sansAdresse : {true, false}) {
    TConfigOAuth2Essai config;
    if (sansAdresse)
      config.UrlPasserelle = u"";
    else
      config.Secret = u"";
    // Built by hand because the fixture's helper replaces an empty gateway address with the peer's
    // and would hide the case under test.
    auto recuperateur = std::make_unique<TRecuperateurJetonsOAuth2ClientGraphique>(
        FAttente, FSessions->GetSession(), soaCodeGrant, sansAdresse ? u"" : FBase + u"/passerelle",
        FBase + u"/autoriser", u"", FBase + u"/oauth2/token", TypeLoginOffusque::Create(u"client 1"),
        TypeMotDePasseOffusque::Create(u"s3c ret/é"), u"smtp", u"", true, u"", false,
        TypeMotDePasseOffusque::Create(config.Secret));
    TJetonsOAuth2Essai jetons;
    test::AttendreException([&] { CodeGrant(*recuperateur, jetons); }, RS_PasserelleNonConfiguree);
    EXPECT_FALSE(jetons.Ok);
  }
  EXPECT_EQ(FPair->LireLigne(300), "");  // nothing was sent
}

TEST_F(RecuperateurOAuth2Essai, DeviceGrant) {
  const String verification = FBase + u"/passerelle/appareil";
  // The "url" row must give the same result as the normal one. Without a complete address the
  // window shows the plain one and the user has to type the code, and an unreadable interval falls
  // back to 5 seconds.
  const struct {
    const char* Mode;
    String Adresse;  // shown by the window
    int32_t IntervalleMs;
  } cas[] = {
      {"normal", verification + u"?user_code=WDJB-MJHT", 3000},
      {"url", verification + u"?user_code=WDJB-MJHT", 3000},
      {"sans_complete", verification, 3000},
      {"intervalle_x", verification + u"?user_code=WDJB-MJHT", 5000},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Mode);
    Controle("peripherique", c.Mode);
    const auto recuperateur = Recuperateur({});
    TCustomTraceur traceur(u"");
    // Set before the request so that the polling answers are traced along with the final token
    // answer.
    recuperateur->SetTraceur(&traceur);
    TJetonsOAuth2Essai jetons;
    DeviceGrant(*recuperateur, jetons);
    EXPECT_TRUE(jetons.Ok);
    EXPECT_TRUE(jetons.AvecJetons);
    EXPECT_EQ(FFiche.Parametres.Code, u"WDJB-MJHT");
    EXPECT_EQ(FFiche.Parametres.Adresse, c.Adresse);
    EXPECT_EQ(FFiche.Parametres.IntervalleMs, c.IntervalleMs);
    // There is no gateway in this grant: the window polls the token endpoint itself, with a path
    // relative to the server.
    EXPECT_EQ(FFiche.Parametres.CheminInterrogation, u"/oauth2/token");
    // Two pending answers and then the tokens. A pending answer arrives with an error status and
    // must not be mistaken for a refusal.
    EXPECT_EQ(FFiche.Interrogations, 3);  // pending twice

    const std::string demande = Requete("DEVICE");
    // The first request names the client without its secret; the scope and the login hint are
    // settled here, not at the token endpoint.
    EXPECT_EQ(demande,
              "client_id=client+1&scope=https%3A%2F%2Foutlook.office.com%2FSMTP.Send+offline_access"
              "&login_hint=secretariat%40ecole.fr");
    const std::string interrogation = Requete("CORPS");
    // Each poll is a complete token request, so it carries the client's secret and the device
    // code.
    EXPECT_EQ(interrogation.rfind("client_id=client+1&client_secret=s3c+ret%2F%C3%A9&device_code=", 0), 0u)
        << interrogation;
    EXPECT_NE(interrogation.find("&grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code"),
              std::string::npos);

    // The polling answers and the token answer are traced, without the codes and tokens.
    const std::string trace = TraceOAuth2Essai(traceur);
    // Checked before the secrets: it proves that the polling went into the trace, without which
    // the loop below would pass on an empty text.
    EXPECT_NE(trace.find("authorization_pending"), std::string::npos);
    EXPECT_NE(trace.find("[TRecuperateurJetonsOAuth2ClientGraphique.InterpreterReponse]"), std::string::npos);
    for (const String& secret :
         {jetons.Acces.ValeurEnClair(), jetons.Actualisation.ValeurEnClair(),
          UTF8ToString(ParametreOAuth2Essai(interrogation, "device_code")), String(u"s3c"), String(u"idt-")})
      EXPECT_EQ(trace.find(UTF8Encode(secret)), std::string::npos) << UTF8Encode(secret);
  }
}

TEST_F(RecuperateurOAuth2Essai, DeviceGrantRefusals) {
  const struct {
    const char* Mode;
    // Compared as a prefix, because the text continues with a quoted answer of which only the
    // start is given here.
    const char* Debut;
  } cas[] = {
      {"sans_uri", "La réponse du serveur ne contient pas le paramètre \"verification_uri\" :\r\n{\"device_code\": "},
      {"400",
       "Rejet de la demande de jeton (code 400, Bad Request). Message du serveur :\r\n"
       "{\"error\": \"invalid_client\"}"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Mode);
    Controle("peripherique", c.Mode);
    TJetonsOAuth2Essai jetons;
    test::AttendreException([&] { DeviceGrant(*Recuperateur({}), jetons); },
                            [&](const Exception& AErreur) {
                              EXPECT_EQ(UTF8Encode(AErreur.Message()).rfind(c.Debut, 0), 0u)
                                  << UTF8Encode(AErreur.Message());
                            });
    EXPECT_FALSE(jetons.Ok);
    // The refusal comes before the window has anything to poll with.
    EXPECT_EQ(FFiche.Interrogations, 0);
  }
}

TEST_F(RecuperateurOAuth2Essai, Refresh) {
  const struct {
    const char* Mode;
    // False when the server omits the refresh token from its answer. The one held is then still
    // the valid one and must not be erased.
    bool Nouvelle;  // a new refresh token
  } cas[] = {{"normal", true}, {"sans_actualisation", false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Mode);
    Controle("mode", c.Mode);
    const auto recuperateur = Recuperateur({});
    TCustomTraceur traceur(u"");
    recuperateur->SetTraceur(&traceur);
    TJetonsOAuth2Essai jetons;
    // Needs no window, since the refresh token stands for the consent already given. The token to
    // send and the ones received share the same variables.
    recuperateur->ActualiserJetons(jetons.Ok, jetons.AvecJetons, jetons.Acces, jetons.Actualisation, jetons.Expiration);
    EXPECT_TRUE(jetons.Ok);
    EXPECT_FALSE(jetons.AvecJetons);  // not set by a refresh
    EXPECT_NE(jetons.Acces.ValeurEnClair(), u"A1");
    EXPECT_EQ(jetons.Actualisation.ValeurEnClair() != u"rt1", c.Nouvelle);
    // The whole body is compared, so a scope or any other added parameter would be noticed. Each
    // row sends rt1 because each starts from a new token structure.
    EXPECT_EQ(Requete("CORPS"),
              "grant_type=refresh_token&client_id=client+1&client_secret=s3c+ret%2F%C3%A9"
              "&refresh_token=rt1");
    const std::string trace = TraceOAuth2Essai(traceur);
    // Shows that the answer was traced, so that the absence of the tokens checked next means
    // something.
    EXPECT_NE(trace.find("expires_in"), std::string::npos);
    for (const String& secret : {jetons.Acces.ValeurEnClair(), jetons.Actualisation.ValeurEnClair()})
      EXPECT_EQ(trace.find(UTF8Encode(secret)), std::string::npos) << UTF8Encode(secret);
  }
  Controle("mode", "400");
  TJetonsOAuth2Essai jetons;
  test::AttendreException(
      [&] {
        Recuperateur({})->ActualiserJetons(jetons.Ok, jetons.AvecJetons, jetons.Acces, jetons.Actualisation,
                                           jetons.Expiration);
      },
      u"Rejet de la demande de jeton (code 400, Bad Request). Message du serveur :\r\n{\"error\": \"invalid_grant\"}");
  EXPECT_FALSE(jetons.Ok);
  // A refused refresh leaves the old token in place; the caller decides what to do with it,
  // knowing from the flag that nothing was renewed.
  EXPECT_EQ(jetons.Actualisation.ValeurEnClair(), u"rt1");
}

}  // namespace
}  // namespace orv
