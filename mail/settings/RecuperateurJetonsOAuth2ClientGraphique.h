// Obtains the OAuth2 tokens of an SMTP account from the user's identity provider, for the OAuth
// configuration form: the authorisation code grant through the relay gateway (the console has no
// web server to receive the redirection: it registers the request at the gateway, the user
// authorises in a browser, the console polls the gateway for the code and redeems it, with PKCE
// S256 when asked), the device grant (the console polls the token endpoint) and the refresh-token
// grant. One object per user action, on the GUI thread; every request waits through the wait
// handle given. Each operation returns the tokens, or returns without them when the user cancelled,
// or raises with the text the caller shows. Secrets (the client's, the tokens, the verifier, the
// gateway's control secret) are never traced nor put in an error text.
#pragma once

#include <cstdint>

#include "foundation/object/Attente.h"
#include "mail/ParametresSmtp.h"
#include "mail/settings/LancementAuthNavigateur.h"
#include "system/crypto/Offuscation.h"
#include "system/http/ClientHttp.h"

namespace orv {

class TCustomTraceur;

inline constexpr StringView RS_DemandeRejetee_SS =
    u"Rejet de la demande de jeton (code %0:s, %1:s). Message du serveur :";
inline constexpr StringView RS_MauvaisTypeMedia_SS = u"Le serveur a répondu avec le type média %0:s et non %1:s.";
inline constexpr StringView RS_ReponseIncorrecte_S = u"La réponse du serveur ne contient pas le paramètre \"%s\" :";
inline constexpr StringView RS_CodeNonSpecifie =
    u"Réponse incorrecte du serveur, le code d'autorisation n'est pas spécifié.";
inline constexpr StringView RS_EtatNonCorrespondant =
    u"Réponse incorrecte du serveur, l'état de la demande ne correspond pas.";
inline constexpr StringView RS_PasserelleNonConfiguree = u"La passerelle d'autorisation n'est pas configurée.";

// The relay gateway's shared control secret: the machine setting of that name under
// HKEY_LOCAL_MACHINE "SOFTWARE\Kerbel\Systeme", a text holding the storage form of an obfuscated
// password (TypeMotDePasseOffusque::ValeurHexa). Not set, or unreadable: the empty secret, with
// which the code grant is refused.
inline constexpr StringView kValeurSecretControlePasserelle = u"SecretControlePasserelleNavigateur";
TypeMotDePasseOffusque SecretControlePasserelleNavigateur();

// Reads a token endpoint's answer (outside input), tracing its body (secrets hidden) when a tracer
// is given: ARecuperationOk false on entry; the status must be "200"
// (RS_DemandeRejetee_SS) and the content type begin with "application/json"
// (RS_MauvaisTypeMedia_SS); "access_token" and "expires_in", and "refresh_token" when
// AActualisationObligatoire, are required (RS_ReponseIncorrecte_S); with it AAvecJetons becomes
// true, without it the answer's refresh token replaces AJetonActualisation only when it gives one.
// AExpirationJetonAcces: the tick count when the access token expires. The outputs are written only
// once the whole answer has been read; ARecuperationOk then becomes true.
void InterpreterReponseJetonsOAuth2(const TypeReponseLancementAuthNavigateur& AReponse, bool AActualisationObligatoire,
                                    TCustomTraceur* ATraceur, bool& ARecuperationOk, bool& AAvecJetons,
                                    TypeMotDePasseOffusque& AJetonAcces, TypeMotDePasseOffusque& AJetonActualisation,
                                    int64_t& AExpirationJetonAcces);

// What a device authorisation answer gives.
struct TypeReponsePeripheriqueOAuth2 {
  String CodePeripherique;
  String CodeUtilisateur;
  String AdresseVerification;
  String AdresseVerificationComplete;  // empty when the answer has none
  String ExpirationSecondes;
  int32_t IntervalleMs = 5000;  // "interval" seconds; 5 when empty or not a number
};

// Reads a device authorisation answer (outside input); raises as InterpreterReponseJetonsOAuth2.
TypeReponsePeripheriqueOAuth2 LireReponsePeripheriqueOAuth2(const TypeReponseLancementAuthNavigateur& AReponse);

// The code parameter ("&code=…") of the gateway's last polling answer (outside input): the first
// "&"-separated piece that begins with "code=" (RS_CodeNonSpecifie when there is none). A "state="
// piece must hold AEtat (RS_EtatNonCorrespondant).
String ParametreCodePasserelle(const TBytes& ACorps, StringView AEtat);

// The text form of random bytes: base64url without padding (10 bytes give 14 characters).
String EncoderBase64UrlSansRemplissage(const TBytes& AOctets);

class TRecuperateurJetonsOAuth2ClientGraphique {
public:
  // AUrlPasserelle: the gateway's base address (the common option UrlPasserelleNavigateur);
  // ASecretControlePasserelle: its control secret (SecretControlePasserelleNavigateur()). The
  // session must outlive the object.
  TRecuperateurJetonsOAuth2ClientGraphique(const Ref<IAttente>& AAttente, TSessionClientsHttp& ASessionHttp,
                                           TypeScenarioOAuth AScenario, StringView AUrlPasserelle,
                                           StringView APointTermAutorisation, StringView APointTermPeripherique,
                                           StringView APointTermJeton, const TypeLoginOffusque& AIdClient,
                                           const TypeMotDePasseOffusque& ASecretClient, StringView AEtendue,
                                           StringView ALoginHint, bool AAvecPkce, StringView AHtmlExplications,
                                           bool AUtiliserBasicAuth,
                                           const TypeMotDePasseOffusque& ASecretControlePasserelle);
  TRecuperateurJetonsOAuth2ClientGraphique(const TRecuperateurJetonsOAuth2ClientGraphique&) = delete;
  TRecuperateurJetonsOAuth2ClientGraphique& operator=(const TRecuperateurJetonsOAuth2ClientGraphique&) = delete;

  // AFiche opens the authorisation window over its owner form; ATraceurFiche traces its polling
  // (may be nil). ARecuperationOk is false on entry and true once a token answer has been read;
  // the other outputs are written only then. Without the gateway's address or control secret:
  // RS_PasserelleNonConfiguree.
  void DemanderJetonsCodeGrant(ILancementAuthNavigateur& AFiche, TCustomTraceur* ATraceurFiche, bool& ARecuperationOk,
                               bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
                               TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces);
  // The window shows the user code and the complete verification address, or the verification
  // address when the answer has no complete one; its polling is traced by FTraceur.
  void DemanderJetonsDeviceGrant(ILancementAuthNavigateur& AFiche, TCustomTraceur* ATraceurFiche, bool& ARecuperationOk,
                                 bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
                                 TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces);
  // Without a window; AJetonActualisation: in, the refresh token to use; out, the new one when the
  // answer gives one.
  void ActualiserJetons(bool& ARecuperationOk, bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
                        TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces);

  // The tracer of the token answers (nil: none); not owned.
  void SetTraceur(TCustomTraceur* ATraceur) { FTraceur = ATraceur; }
  TypeScenarioOAuth Scenario() const { return FScenario; }

  // The control value of a gateway request: the upper-case hexadecimal SHA-256 of the UTF-8 bytes
  // of AA + "|" + AB + the control secret.
  String ControleRequetePasserelle(StringView AA, StringView AB) const;

private:
  void InterpreterReponse(const TypeReponseLancementAuthNavigateur& AReponse, bool AActualisationObligatoire,
                          bool& ARecuperationOk, bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
                          TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces) const;

  Ref<IAttente> FAttente;
  TSessionClientsHttp* FSessionHttp;
  TypeScenarioOAuth FScenario;
  String FUrlPasserelle;
  String FPointTermAutorisation;
  String FPointTermPeripherique;
  String FPointTermJeton;
  TypeLoginOffusque FIdClient;
  TypeMotDePasseOffusque FSecretClient;
  String FEtendue;
  String FLoginHint;
  bool FAvecPKCE;
  TCustomTraceur* FTraceur = nullptr;
  String FHtmlExplications;
  bool FUtiliserBasicAuth;
  TypeMotDePasseOffusque FSecretControlePasserelle;
};

}  // namespace orv
