#include "mail/settings/RecuperateurJetonsOAuth2ClientGraphique.h"

#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "foundation/logging/Caviardage.h"
#include "foundation/logging/CustomTraceur.h"
#include "foundation/text/Base64Ansi.h"
#include "foundation/text/Hexa.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/rtl/Json.h"
#include "system/crypto/Chiffreur.h"
#include "system/crypto/Hachage.h"
#include "system/http/UrlDecomposee.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

constexpr StringView kEnteteJsonRecuperateurOAuth2 = u"Content-Type: application/json; charset=utf-8";
constexpr StringView kEnteteFormulaireRecuperateurOAuth2 = u"Content-Type: application/x-www-form-urlencoded";
constexpr StringView kTypeJsonRecuperateurOAuth2 = u"application/json";
// Fixed pause between two polls of the gateway; the device grant takes its pause from the server's
// answer instead.
constexpr int32_t kIntervallePasserelleOAuth2Ms = 5000;
// Stands in for a missing or unusable "interval"; it is multiplied by 1000 with the server's
// values, so it must stay in seconds.
constexpr int32_t kIntervallePeripheriqueParDefautOAuth2 = 5;  // seconds
constexpr size_t kOctetsEtatOAuth2 = 10;
// 32 bytes encode to 43 characters, the shortest verifier PKCE accepts; a smaller count would make
// conforming servers refuse the request.
constexpr size_t kOctetsVerificateurOAuth2 = 32;

String TexteUtf8RecuperateurOAuth2(const TBytes& AOctets) {
  return UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets.data()), AOctets.size()));
}

// The intermediate UTF-8 copy is wiped here, but the returned bytes are still clear: a caller that
// passes a secret must wipe them itself.
TBytes OctetsUtf8RecuperateurOAuth2(StringView ATexte) {
  std::string utf8 = UTF8Encode(ATexte);
  TBytes octets(utf8.begin(), utf8.end());
  // Writing through a volatile pointer keeps the compiler from dropping the zeroing of a buffer
  // that is about to be destroyed.
  volatile char* p = utf8.data();
  for (size_t i = 0; i < utf8.size(); ++i) p[i] = 0;
  return octets;
}

// "&" + name + "=" + the form value, or nothing for an empty value.
String ParametreFormulaireOAuth2(StringView ANom, StringView AValeur) {
  // Skipping empty values lets callers concatenate optional parameters without testing them: no
  // scope or login hint simply adds nothing.
  if (AValeur.empty()) return {};
  // Only the value is escaped, the name goes in as it is. With "scope" and "a&b" the result is
  // "&scope=a%26b", so the value cannot start another parameter.
  return u"&" + String(ANom) + u"=" + EchapperValeurFormulaire(AValeur);
}

// The same for a secret: the clear value is wiped once used.
String ParametreSecretOAuth2(StringView ANom, String AClair) {
  String parametre = ParametreFormulaireOAuth2(ANom, AClair);
  // AClair is the function's own copy, so this does not touch the caller's text. The parameter
  // returned still holds the secret in escaped form, and wiping it falls to the caller.
  EffacerChaine(AClair);
  return parametre;
}

// A text with a secret in it, wiped when the scope ends.
struct TSecretTexteOAuth2 {
  String Texte;
  TSecretTexteOAuth2() = default;
  explicit TSecretTexteOAuth2(String ATexte) : Texte(std::move(ATexte)) {}
  // Copying is forbidden because each copy would be one more clear text in memory; a value is
  // moved in by the constructor or assigned to Texte.
  TSecretTexteOAuth2(const TSecretTexteOAuth2&) = delete;
  TSecretTexteOAuth2& operator=(const TSecretTexteOAuth2&) = delete;
  ~TSecretTexteOAuth2() { EffacerChaine(Texte); }
};

[[noreturn]] void LeverDemandeRejeteeOAuth2(const TypeReponseLancementAuthNavigateur& AReponse) {
  throw Exception(Format(RS_DemandeRejetee_SS, {AReponse.CodeStatut, AReponse.TexteStatut}) + u"\r\n" +
                  TexteUtf8RecuperateurOAuth2(AReponse.Corps));
}

// The status and the media type of a JSON answer.
void VerifierReponseJsonOAuth2(const TypeReponseLancementAuthNavigateur& AReponse) {
  // The status is compared as text and only "200" passes, so another success code such as "201" is
  // rejected too. It is tested before the media type so that the server's error text is shown even
  // when it is not JSON.
  if (AReponse.CodeStatut != u"200") LeverDemandeRejeteeOAuth2(AReponse);
  // A prefix test, so that "application/json; charset=utf-8" is accepted.
  if (!StringView(AReponse.TypeContenu).starts_with(kTypeJsonRecuperateurOAuth2))
    throw Exception(Format(RS_MauvaisTypeMedia_SS, {AReponse.TypeContenu, kTypeJsonRecuperateurOAuth2}));
}

// The members of a JSON answer; an answer that is no JSON object has none.
class TChampsReponseOAuth2 {
public:
  explicit TChampsReponseOAuth2(const TBytes& ACorps) : FCorps(ACorps) {
    std::unique_ptr<TJSONValue> document =
        ParserJSON(std::string_view(reinterpret_cast<const char*>(ACorps.data()), ACorps.size()));
    // Text that gives no document, or a JSON array or number, leaves FDocument null. Nothing is
    // raised here: the first call to Requis then reports its member as missing and quotes the
    // body.
    if (document && document->is_object()) FDocument = std::move(document);
  }

  // False when the member is absent or null; a string gives its value, another value its JSON text.
  bool Lire(const char* ANom, String& AValeur) const {
    if (!FDocument) return false;
    const auto membre = FDocument->find(ANom);
    if (membre == FDocument->end() || membre->is_null()) return false;
    // Numbers are accepted as well as strings: "expires_in" given as 3600 or as "3600" reads as
    // the same text, which the caller converts.
    AValeur = membre->is_string() ? UTF8ToString(membre->get_ref<const std::string&>())
                                  : UTF8ToString(JSONEnTexteUtf8(*membre));
    return true;
  }
  // The first name, then the second when the first is absent.
  bool Lire(const char* ANom, const char* ANomSecondaire, String& AValeur) const {
    // A first member that is present but null also falls through to the second name.
    return Lire(ANom, AValeur) || (ANomSecondaire && Lire(ANomSecondaire, AValeur));
  }
  // The answer quoted in the error goes through the redaction of its trace: the member missing
  // may be the only one, the tokens beside it never reach a message.
  String Requis(const char* ANom, const char* ANomSecondaire = nullptr) const {
    String valeur;
    // Only absence or null raises. A member holding an empty string counts as present and is
    // returned empty.
    if (!Lire(ANom, ANomSecondaire, valeur))
      throw Exception(Format(RS_ReponseIncorrecte_S, {AsciiVersString(ANom)}) + u"\r\n" +
                      TCaviardageSecrets()(TexteUtf8RecuperateurOAuth2(FCorps)));
    return valeur;
  }
  String Optionnel(const char* ANom, const char* ANomSecondaire = nullptr) const {
    String valeur;
    // The result is ignored on purpose: when neither name is found, valeur stays empty, and empty
    // is what callers test for.
    Lire(ANom, ANomSecondaire, valeur);
    return valeur;
  }

private:
  // A reference, not a copy: the answer's body must outlive this object, so never build it from a
  // temporary.
  const TBytes& FCorps;
  std::unique_ptr<TJSONValue> FDocument;
};

void TracerReponseOAuth2(TCustomTraceur* ATraceur, const TBytes& ACorps) {
  // No tracer is the normal case; leaving here also avoids converting and redacting the body for
  // nothing.
  if (!ATraceur) return;
  TCaviardageSecrets caviardage;
  ATraceur->TracerChaine(u"[TRecuperateurJetonsOAuth2ClientGraphique.InterpreterReponse]");
  ATraceur->TracerChaine(caviardage(TexteUtf8RecuperateurOAuth2(ACorps)));
}

// Sends a POST with its body and extra headers on a client and gives the answer.
TypeReponseLancementAuthNavigateur EnvoyerRequeteOAuth2(TClientHttp& AClient, const Ref<IAttente>& AAttente,
                                                        StringView AChemin, bool AHttps, const TBytes& ACorps,
                                                        StringView AEntetes) {
  TRequeteHttp requete(AClient, AAttente, u"POST", AChemin, AHttps, false, u"HTTP/1.1");
  // The size limit must be set before Executer, which receives the answer; it bounds what a server
  // can make the console hold in memory.
  requete.SetTailleMaxReponse(kTailleMaxReponseHttpJetons);
  requete.Executer(ACorps, AEntetes, true);
  TypeReponseLancementAuthNavigateur reponse;
  reponse.CodeStatut = requete.GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_CODE);
  reponse.TexteStatut = requete.GetEnteteHttpParIndice(WINHTTP_QUERY_STATUS_TEXT);
  reponse.TypeContenu = requete.GetEnteteHttpParIndice(WINHTTP_QUERY_CONTENT_TYPE);
  // The body is moved out because the request object ends with this function; the headers have
  // already been copied as texts.
  reponse.Corps = std::move(requete.FReponse);
  return reponse;
}

TBytes CorpsJsonOAuth2(std::initializer_list<std::pair<const char*, StringView>> AMembres) {
  TJSONValue objet = TJSONValue::object();
  // The JSON library escapes the values when writing, so quotes or backslashes in an address
  // cannot break the document. A name given twice would keep its last value.
  for (const auto& [nom, valeur] : AMembres) objet[nom] = UTF8Encode(valeur);
  const std::string texte = JSONEnTexteUtf8(objet);
  return TBytes(texte.begin(), texte.end());
}

}  // namespace

TypeMotDePasseOffusque SecretControlePasserelleNavigateur() {
  try {
    const String texte = ReglageSysteme(kValeurSecretControlePasserelle, u"");
    if (!texte.empty()) return TypeMotDePasseOffusque::CreateHexa(texte);
  } catch (const std::exception&) {
    // An unreadable setting is no secret.
  }
  return TypeMotDePasseOffusque::Create(u"");
}

String EncoderBase64UrlSansRemplissage(const TBytes& AOctets) {
  // The padding is dropped next: 10 bytes give 16 characters ending in "==", so 14 remain; 32
  // bytes give 44 ending in "=", so 43 remain.
  String texte = EncoderBase64(AOctets);
  while (!texte.empty() && texte.back() == u'=') texte.pop_back();
  // "+" and "/" have a meaning of their own in addresses and forms. Once they are replaced, the
  // state, the challenge and the verifier can be appended to a query without escaping.
  for (char16_t& c : texte) {
    if (c == u'+')
      c = u'-';
    else if (c == u'/')
      c = u'_';
  }
  return texte;
}

void InterpreterReponseJetonsOAuth2(const TypeReponseLancementAuthNavigateur& AReponse, bool AActualisationObligatoire,
                                    TCustomTraceur* ATraceur, bool& ARecuperationOk, bool& AAvecJetons,
                                    TypeMotDePasseOffusque& AJetonAcces, TypeMotDePasseOffusque& AJetonActualisation,
                                    int64_t& AExpirationJetonAcces) {
  // Cleared before the first check, so that an exception from any step below leaves the caller
  // with false.
  ARecuperationOk = false;
  VerifierReponseJsonOAuth2(AReponse);
  // Traced only after the status and media type have passed, so a rejected answer appears in the
  // exception and not in the trace.
  TracerReponseOAuth2(ATraceur, AReponse.Corps);
  const TChampsReponseOAuth2 champs(AReponse.Corps);
  TSecretTexteOAuth2 acces(champs.Requis("access_token"));
  // Kept as text so that the range error further down can quote exactly what the server sent.
  const String duree = champs.Requis("expires_in");
  const int64_t secondes = StrToInt64(duree);
  // The clock is read before the bounds test because the room left for the lifetime depends on it.
  // Dividing the limit by 1000 tests the sum below without computing it, which could overflow.
  const int64_t maintenant = static_cast<int64_t>(LireTickCount());
  // A lifetime the tick count cannot hold is no number it can take either.
  if (secondes > (std::numeric_limits<int64_t>::max() - maintenant) / 1000 ||
      secondes < (std::numeric_limits<int64_t>::min() + maintenant) / 1000)
    throw EConvertError(u"'" + duree + u"' n'est pas une valeur entière correcte");
  TSecretTexteOAuth2 actualisation;
  // When the refresh token is required, the comma expression stores it and yields true, or Requis
  // raises. Otherwise Lire says whether there was one. Both happen before any token is written, so
  // a missing member cannot leave a new access token beside an old refresh token.
  const bool avecActualisation = AActualisationObligatoire
                                     ? (actualisation.Texte = champs.Requis("refresh_token"), true)
                                     : champs.Lire("refresh_token", actualisation.Texte);
  AJetonAcces = TypeMotDePasseOffusque::Create(acces.Texte);
  // In milliseconds of the monotonic clock, not a calendar date: with a tick count of 50000 and a
  // lifetime of 3600 seconds, the expiry is 3650000. The value means nothing after a restart of
  // the machine.
  AExpirationJetonAcces = maintenant + 1000 * secondes;
  if (avecActualisation) AJetonActualisation = TypeMotDePasseOffusque::Create(actualisation.Texte);
  // Not set to false in the other case: after a refresh the flag keeps the value the caller gave
  // it.
  if (AActualisationObligatoire) AAvecJetons = true;
  ARecuperationOk = true;
}

TypeReponsePeripheriqueOAuth2 LireReponsePeripheriqueOAuth2(const TypeReponseLancementAuthNavigateur& AReponse) {
  VerifierReponseJsonOAuth2(AReponse);
  const TChampsReponseOAuth2 champs(AReponse.Corps);
  TypeReponsePeripheriqueOAuth2 reponse;
  reponse.CodePeripherique = champs.Requis("device_code");
  reponse.CodeUtilisateur = champs.Requis("user_code");
  // Some servers name this member "verification_url", so that spelling is tried when the first is
  // absent; the complete address is read in the same way.
  reponse.AdresseVerification = champs.Requis("verification_uri", "verification_url");
  reponse.ExpirationSecondes = champs.Requis("expires_in");
  reponse.AdresseVerificationComplete = champs.Optionnel("verification_uri_complete", "verification_url_complete");
  int32_t intervalle = 0;
  // An absent, non-numeric, zero or negative interval falls back to 5 seconds. The upper bound
  // protects the multiplication below: 2147483 seconds still fits in 32 bits as milliseconds,
  // 2147484 would not.
  if (!TryStrToInt(champs.Optionnel("interval"), intervalle) || intervalle <= 0 ||
      intervalle > std::numeric_limits<int32_t>::max() / 1000)
    intervalle = kIntervallePeripheriqueParDefautOAuth2;
  reponse.IntervalleMs = intervalle * 1000;
  return reponse;
}

// Splits the body on "&" by hand. With "code=abc&state=XYZ" and the state "XYZ", the pieces are
// "code=abc" and "state=XYZ", and the result is "&code=abc".
String ParametreCodePasserelle(const TBytes& ACorps, StringView AEtat) {
  const String texte = TexteUtf8RecuperateurOAuth2(ACorps);
  const String etatAttendu = u"state=" + String(AEtat);
  String code;
  bool avecCode = false;
  size_t debut = 0;
  for (;;) {
    const size_t fin = texte.find(u'&', debut);
    const StringView morceau = StringView(texte).substr(debut, fin == String::npos ? String::npos : fin - debut);
    // The loop goes on after the code has been found, so a state that differs is refused even when
    // it comes after the code. The comparison covers the whole piece and is case-sensitive.
    if (morceau.starts_with(u"state=") && morceau != etatAttendu) throw Exception(String(RS_EtatNonCorrespondant));
    if (!avecCode && morceau.starts_with(u"code=")) {
      // The piece is kept as received, without decoding or escaping, because it goes straight into
      // another form body; escaping it again would alter a code that contains "%".
      code = u"&" + String(morceau);
      avecCode = true;
    }
    // This test comes after the piece is examined, so the last one, which no "&" follows, is read
    // too. An empty body makes one empty piece and ends in the missing-code error.
    if (fin == String::npos) break;
    debut = fin + 1;
  }
  if (!avecCode) throw Exception(String(RS_CodeNonSpecifie));
  return code;
}

// --- TRecuperateurJetonsOAuth2ClientGraphique ---

TRecuperateurJetonsOAuth2ClientGraphique::TRecuperateurJetonsOAuth2ClientGraphique(
    const Ref<IAttente>& AAttente, TSessionClientsHttp& ASessionHttp, TypeScenarioOAuth AScenario,
    StringView AUrlPasserelle, StringView APointTermAutorisation, StringView APointTermPeripherique,
    StringView APointTermJeton, const TypeLoginOffusque& AIdClient, const TypeMotDePasseOffusque& ASecretClient,
    StringView AEtendue, StringView ALoginHint, bool AAvecPkce, StringView AHtmlExplications, bool AUtiliserBasicAuth,
    const TypeMotDePasseOffusque& ASecretControlePasserelle)
    : FAttente(AAttente),
      FSessionHttp(&ASessionHttp),
      FScenario(AScenario),
      FUrlPasserelle(AUrlPasserelle),
      FPointTermAutorisation(APointTermAutorisation),
      FPointTermPeripherique(APointTermPeripherique),
      FPointTermJeton(APointTermJeton),
      FIdClient(AIdClient),
      FSecretClient(ASecretClient),
      FEtendue(AEtendue),
      FLoginHint(ALoginHint),
      FAvecPKCE(AAvecPkce),
      FHtmlExplications(AHtmlExplications),
      FUtiliserBasicAuth(AUtiliserBasicAuth),
      FSecretControlePasserelle(ASecretControlePasserelle) {}

String TRecuperateurJetonsOAuth2ClientGraphique::ControleRequetePasserelle(StringView AA, StringView AB) const {
  // The text contains the clear control secret, so it is held in the wiping type; only its hash
  // leaves the method.
  TSecretTexteOAuth2 texte(String(AA) + u"|" + String(AB) + FSecretControlePasserelle.ValeurEnClair());
  return ConvertirOctetsEnHexa(CalculerSha256Chaine(texte.Texte), true);
}

void TRecuperateurJetonsOAuth2ClientGraphique::InterpreterReponse(const TypeReponseLancementAuthNavigateur& AReponse,
                                                                  bool AActualisationObligatoire, bool& ARecuperationOk,
                                                                  bool& AAvecJetons,
                                                                  TypeMotDePasseOffusque& AJetonAcces,
                                                                  TypeMotDePasseOffusque& AJetonActualisation,
                                                                  int64_t& AExpirationJetonAcces) const {
  InterpreterReponseJetonsOAuth2(AReponse, AActualisationObligatoire, FTraceur, ARecuperationOk, AAvecJetons,
                                 AJetonAcces, AJetonActualisation, AExpirationJetonAcces);
}

void TRecuperateurJetonsOAuth2ClientGraphique::DemanderJetonsCodeGrant(
    ILancementAuthNavigateur& AFiche, TCustomTraceur* ATraceurFiche, bool& ARecuperationOk, bool& AAvecJetons,
    TypeMotDePasseOffusque& AJetonAcces, TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces) {
  // Set before the configuration test, so the caller reads false after an exception as well as
  // after a cancel.
  ARecuperationOk = false;
  // The gateway's address and control secret are configuration of the installation.
  if (FUrlPasserelle.empty() || FSecretControlePasserelle.ValeurEnClair().empty())
    throw Exception(String(RS_PasserelleNonConfiguree));

  const TypeUrlDecomposee passerelle = TypeUrlDecomposee::Create(FUrlPasserelle);
  const TypeUrlDecomposee jeton = TypeUrlDecomposee::Create(FPointTermJeton);

  const TSecretTexteOAuth2 idClient(FIdClient.ValeurEnClair());
  // Each of these parameters starts with its own "&" or is empty, so they can be joined in any
  // order as long as something unprefixed comes first.
  const TSecretTexteOAuth2 paramIdClient(ParametreFormulaireOAuth2(u"client_id", idClient.Texte));
  // A client without a secret gives an empty text here, and the token request then carries no
  // client_secret.
  const TSecretTexteOAuth2 paramSecretClient(ParametreSecretOAuth2(u"client_secret", FSecretClient.ValeurEnClair()));
  // Used twice, in the authorisation address and in the redemption of the code. Providers compare
  // the two, so both must come from this one value.
  const String paramRedirection = ParametreFormulaireOAuth2(u"redirect_uri", FUrlPasserelle + u"/callback");
  const String paramEtendue = ParametreFormulaireOAuth2(u"scope", FEtendue);
  const String paramLoginHint = ParametreFormulaireOAuth2(u"login_hint", FLoginHint);

  // A fresh random state for each request ties the gateway's answer to this attempt;
  // ParametreCodePasserelle compares it at the end.
  const String etat = EncoderBase64UrlSansRemplissage(OctetsAleatoires(kOctetsEtatOAuth2));
  const String paramCallback = u"state=" + etat;

  // Both stay empty without PKCE, so the concatenations below need no second test. The challenge
  // goes out with the authorisation address; the verifier stays in the console until the code is
  // redeemed.
  String paramChallenge;
  TSecretTexteOAuth2 paramVerificateur;
  if (FAvecPKCE) {
    TBytes aleatoire = OctetsAleatoires(kOctetsVerificateurOAuth2);
    const TEffaceurOctets effaceur{aleatoire};
    const TSecretTexteOAuth2 verificateur(EncoderBase64UrlSansRemplissage(aleatoire));
    // The hash is taken over the verifier's text, not over the random bytes it came from, because
    // the token endpoint only receives the text and repeats the calculation on it.
    paramChallenge = u"&code_challenge_method=S256&code_challenge=" +
                     EncoderBase64UrlSansRemplissage(CalculerSha256Chaine(verificateur.Texte));
    paramVerificateur.Texte = u"&code_verifier=" + verificateur.Texte;
  }

  const String adresseAutorisation = FPointTermAutorisation +
                                     (FPointTermAutorisation.find(u'?') != String::npos ? u"&" : u"?") +
                                     u"response_type=code" + paramIdClient.Texte + paramRedirection + paramEtendue +
                                     u"&" + paramCallback + paramChallenge + paramLoginHint;

  // Registration of the request at the gateway.
  const String controle = ControleRequetePasserelle(adresseAutorisation, paramCallback);
  // One client serves the registration, the window's polling and the cancel. The window only gets
  // its address, so it must stay declared at this level.
  TClientHttp clientPasserelle(*FSessionHttp, passerelle.NomServeur, passerelle.PortTcp);
  const TypeReponseLancementAuthNavigateur inscription = EnvoyerRequeteOAuth2(
      clientPasserelle, FAttente, passerelle.ParamUrl + u"/init", passerelle.Https,
      CorpsJsonOAuth2({{"urlredirect", adresseAutorisation}, {"paramcallback", paramCallback}, {"control", controle}}),
      kEnteteJsonRecuperateurOAuth2);
  // Only the status is checked: the gateway answers with the bare code as text, so the JSON check
  // would refuse it.
  if (inscription.CodeStatut != u"200") LeverDemandeRejeteeOAuth2(inscription);
  const String codePasserelle = TexteUtf8RecuperateurOAuth2(inscription.Corps);

  // The user authorises; the window polls the gateway for the code.
  TypeParametresLancementAuthNavigateur fiche;
  fiche.Code = codePasserelle;
  fiche.Adresse = FUrlPasserelle + u"?code=" + codePasserelle;
  fiche.ClientHttp = &clientPasserelle;
  fiche.Attente = FAttente;
  fiche.CheminInterrogation = passerelle.ParamUrl + u"/pull";
  fiche.Https = passerelle.Https;
  fiche.EntetesSupplementaires = String(kEnteteJsonRecuperateurOAuth2);
  // The polling repeats the control value of the registration rather than computing a new one, and
  // the cancel request sends these same bytes.
  fiche.CorpsInterrogation = CorpsJsonOAuth2({{"code", codePasserelle}, {"control", controle}});
  fiche.IntervalleMs = kIntervallePasserelleOAuth2Ms;
  fiche.Traceur = ATraceurFiche;
  fiche.HtmlExplications = FHtmlExplications;
  TypeReponseLancementAuthNavigateur derniere;
  if (!AFiche.ExecuterModal(fiche, derniere)) {
    // The user gave up: the gateway forgets the request. Its answer, or its failure, changes
    // nothing for the user, who sees no error after a cancel.
    try {
      EnvoyerRequeteOAuth2(clientPasserelle, FAttente, passerelle.ParamUrl + u"/cancel", passerelle.Https,
                           fiche.CorpsInterrogation, kEnteteJsonRecuperateurOAuth2);
    } catch (const std::exception&) {
    }
    // ARecuperationOk is still false and no token has been touched, which is how the caller
    // recognises a cancel.
    return;
  }

  // Redemption of the code at the token endpoint. The status of the gateway's last answer is not
  // examined: its body holds the code or it does not.
  const TSecretTexteOAuth2 paramCode(ParametreCodePasserelle(derniere.Corps, etat));
  String corps = u"grant_type=authorization_code";
  String entetes(kEnteteFormulaireRecuperateurOAuth2);
  // The client's credentials travel in one place only: the Authorization header with Basic, or the
  // form body without it.
  if (FUtiliserBasicAuth) {
    TSecretTexteOAuth2 identifiants(idClient.Texte + u":" + FSecretClient.ValeurEnClair());
    entetes += u"\r\nAuthorization: Basic " + EncoderBase64Ansi(identifiants.Texte);
  } else {
    corps += paramIdClient.Texte + paramSecretClient.Texte;
  }
  // corps already starts with grant_type, so the "&" at the head of each piece is correct. The
  // verifier is empty without PKCE.
  corps += paramRedirection + paramCode.Texte + paramVerificateur.Texte;
  TBytes octets = OctetsUtf8RecuperateurOAuth2(corps);
  const TEffaceurOctets effaceurOctets{octets};
  // The text is no longer needed once its bytes exist. The header text has to wait until after the
  // sending, because it may hold the Basic credentials.
  EffacerChaine(corps);
  TClientHttp clientJeton(*FSessionHttp, jeton.NomServeur, jeton.PortTcp);
  const TypeReponseLancementAuthNavigateur reponse =
      EnvoyerRequeteOAuth2(clientJeton, FAttente, jeton.ParamUrl + jeton.ExtraInfo, jeton.Https, octets, entetes);
  EffacerChaine(entetes);
  // A first authorisation must bring a refresh token: with true, an answer without one raises and
  // no token is written.
  InterpreterReponse(reponse, true, ARecuperationOk, AAvecJetons, AJetonAcces, AJetonActualisation,
                     AExpirationJetonAcces);
}

void TRecuperateurJetonsOAuth2ClientGraphique::DemanderJetonsDeviceGrant(
    ILancementAuthNavigateur& AFiche, TCustomTraceur*, bool& ARecuperationOk, bool& AAvecJetons,
    TypeMotDePasseOffusque& AJetonAcces, TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces) {
  ARecuperationOk = false;
  const TypeUrlDecomposee peripherique = TypeUrlDecomposee::Create(FPointTermPeripherique);
  const TypeUrlDecomposee jeton = TypeUrlDecomposee::Create(FPointTermJeton);

  const TSecretTexteOAuth2 idClient(FIdClient.ValeurEnClair());
  // Written without a leading "&" because it opens both form bodies of this method, unlike the
  // parameters that follow it.
  const String morceauIdClient =
      idClient.Texte.empty() ? String() : u"client_id=" + EchapperValeurFormulaire(idClient.Texte);
  const String corpsDemande = morceauIdClient + ParametreFormulaireOAuth2(u"scope", FEtendue) +
                              ParametreFormulaireOAuth2(u"login_hint", FLoginHint);
  TClientHttp clientPeripherique(*FSessionHttp, peripherique.NomServeur, peripherique.PortTcp);
  const TypeReponseLancementAuthNavigateur demande = EnvoyerRequeteOAuth2(
      clientPeripherique, FAttente, peripherique.ParamUrl + peripherique.ExtraInfo, peripherique.Https,
      OctetsUtf8RecuperateurOAuth2(corpsDemande), kEnteteFormulaireRecuperateurOAuth2);
  // Raises on a rejected or incomplete answer, so the window is never opened without a code and an
  // address to show.
  const TypeReponsePeripheriqueOAuth2 autorisation = LireReponsePeripheriqueOAuth2(demande);

  // This body is built once and sent again at each poll until the user has decided; the device
  // code identifies the request, so the scope is not repeated.
  String corps = morceauIdClient + ParametreSecretOAuth2(u"client_secret", FSecretClient.ValeurEnClair()) +
                 ParametreFormulaireOAuth2(u"device_code", autorisation.CodePeripherique) +
                 ParametreFormulaireOAuth2(u"grant_type", u"urn:ietf:params:oauth:grant-type:device_code");
  TypeParametresLancementAuthNavigateur fiche;
  // The bytes are put in fiche before the eraser is attached to them, and must not be assigned
  // again afterwards. They have to stay intact while the window is open.
  fiche.CorpsInterrogation = OctetsUtf8RecuperateurOAuth2(corps);
  const TEffaceurOctets effaceurCorps{fiche.CorpsInterrogation};
  EffacerChaine(corps);

  // The token endpoint is polled through the same client when it is on the same server.
  std::unique_ptr<TClientHttp> clientJeton;
  // Stays null when server and port are the same. It is declared outside the test because the
  // window uses the raw pointer for as long as it is open.
  if (jeton.NomServeur != peripherique.NomServeur || jeton.PortTcp != peripherique.PortTcp)
    clientJeton = std::make_unique<TClientHttp>(*FSessionHttp, jeton.NomServeur, jeton.PortTcp);
  fiche.Code = autorisation.CodeUtilisateur;
  // Without the complete address, the user opens the verification address and types the code.
  fiche.Adresse = autorisation.AdresseVerificationComplete.empty() ? autorisation.AdresseVerification
                                                                   : autorisation.AdresseVerificationComplete;
  // Follows the same test as the address: the user has to type the code only when the address does
  // not already carry it.
  fiche.AvecCodeUtilisateur = autorisation.AdresseVerificationComplete.empty();
  fiche.ClientHttp = clientJeton ? clientJeton.get() : &clientPeripherique;
  fiche.Attente = FAttente;
  fiche.CheminInterrogation = jeton.ParamUrl + jeton.ExtraInfo;
  fiche.Https = jeton.Https;
  fiche.EntetesSupplementaires = String(kEnteteFormulaireRecuperateurOAuth2);
  // The server's own pace, already in milliseconds and limited by LireReponsePeripheriqueOAuth2.
  fiche.IntervalleMs = autorisation.IntervalleMs;
  fiche.Traceur = FTraceur;
  fiche.HtmlExplications = FHtmlExplications;
  TypeReponseLancementAuthNavigateur derniere;
  // The window's last answer is the token answer itself, so there is no code to redeem as in the
  // gateway grant. It still goes through the status and media type checks. On a cancel nothing is
  // sent and the outputs keep their values.
  if (AFiche.ExecuterModal(fiche, derniere))
    InterpreterReponse(derniere, true, ARecuperationOk, AAvecJetons, AJetonAcces, AJetonActualisation,
                       AExpirationJetonAcces);
}

void TRecuperateurJetonsOAuth2ClientGraphique::ActualiserJetons(bool& ARecuperationOk, bool& AAvecJetons,
                                                                TypeMotDePasseOffusque& AJetonAcces,
                                                                TypeMotDePasseOffusque& AJetonActualisation,
                                                                int64_t& AExpirationJetonAcces) {
  ARecuperationOk = false;
  const TypeUrlDecomposee jeton = TypeUrlDecomposee::Create(FPointTermJeton);
  // The refresh token is read from AJetonActualisation here, before the answer can replace it
  // through the same parameter. ParametreSecretOAuth2 wipes each clear value as soon as its
  // parameter is built.
  String corps = u"grant_type=refresh_token" + ParametreSecretOAuth2(u"client_id", FIdClient.ValeurEnClair()) +
                 ParametreSecretOAuth2(u"client_secret", FSecretClient.ValeurEnClair()) +
                 ParametreSecretOAuth2(u"refresh_token", AJetonActualisation.ValeurEnClair());
  TBytes octets = OctetsUtf8RecuperateurOAuth2(corps);
  // Attached before the sending, so that the bytes are also covered when the request raises.
  const TEffaceurOctets effaceur{octets};
  EffacerChaine(corps);
  TClientHttp client(*FSessionHttp, jeton.NomServeur, jeton.PortTcp);
  const TypeReponseLancementAuthNavigateur reponse = EnvoyerRequeteOAuth2(
      client, FAttente, jeton.ParamUrl + jeton.ExtraInfo, jeton.Https, octets, kEnteteFormulaireRecuperateurOAuth2);
  // With false, an answer without a refresh token is accepted and the one just used stays valid
  // for the caller; AAvecJetons is left as it was.
  InterpreterReponse(reponse, false, ARecuperationOk, AAvecJetons, AJetonAcces, AJetonActualisation,
                     AExpirationJetonAcces);
}

}  // namespace orv
