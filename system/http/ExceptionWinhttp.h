// The one failure of the HTTP client: a code of its error space (the system HTTP interface's
// 12xxx codes the transfers are mapped to, or a system error) and a French message that names the
// failed call, shows the code in hexadecimal and adds the text of the code. The checked calls of
// the client raise it through the helpers below, with their context texts.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView RS_EchecWinhttp = u"Échec de la requête http";
inline constexpr StringView RS_WinHttpInvalidHeader = u"Entête HTTP invalide.";
inline constexpr StringView RS_WinHttpAutoProxyServiceError =
    u"Auncun proxy n'a pu être localisé pour l'URL spécifiée.";
inline constexpr StringView RS_WinHttpClientCertNoPrivateKey =
    u"Le contexte pour le certificat SSL client ne dispose pas d'une clé privée associée.";
inline constexpr StringView RS_WinHttpClientCertNoAccessPrivateKey =
    u"L'application n'a pas les privilèges requis pour accéder à la clé privée associée au certificat client.";
inline constexpr StringView RS_AutreErreurWinHttp = u"Erreur non précisée.";

// Codes of the HTTP client's error space that the code names.
constexpr uint32_t ERROR_WINHTTP_TIMEOUT = 12002;
constexpr uint32_t ERROR_WINHTTP_INTERNAL_ERROR = 12004;
constexpr uint32_t ERROR_WINHTTP_NAME_NOT_RESOLVED = 12007;
constexpr uint32_t ERROR_WINHTTP_OPERATION_CANCELLED = 12017;
constexpr uint32_t ERROR_WINHTTP_CANNOT_CONNECT = 12029;
constexpr uint32_t ERROR_WINHTTP_CONNECTION_ERROR = 12030;
constexpr uint32_t ERROR_WINHTTP_RESEND_REQUEST = 12032;
constexpr uint32_t ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED = 12044;
constexpr uint32_t ERROR_WINHTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr uint32_t ERROR_WINHTTP_INVALID_HEADER = 12153;
constexpr uint32_t ERROR_WINHTTP_SECURE_FAILURE = 12175;
constexpr uint32_t ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR = 12178;
constexpr uint32_t ERROR_WINHTTP_CLIENT_CERT_NO_PRIVATE_KEY = 12185;
constexpr uint32_t ERROR_WINHTTP_CLIENT_CERT_NO_ACCESS_PRIVATE_KEY = 12186;
constexpr uint32_t SEC_E_BUFFER_TOO_SMALL = 0x80090321;

// "Échec de la requête http", then for a code " (" [context " - "] "0x" + eight upper-case digits
// ")" CR LF and the code's text (the transfer library's, else the French ones above); for code 0 a
// non-empty context between parentheses.
String MessageErreurWinHttp(uint32_t ACode, StringView AComplInfo);

class EExceptionWinhttp : public Exception {
public:
  EExceptionWinhttp(uint32_t ACode, StringView AComplInfo)
      : Exception(MessageErreurWinHttp(ACode, AComplInfo)), FCode(ACode) {}
  uint32_t FCode;
};

// Raises EExceptionWinhttp(ACode, AContexte) unless ACode is 0.
void VerifierAppelWinHttp(uint32_t ACode, StringView AContexte);
// "WinHttpSetOption, " and the option's number in decimal.
String ContexteOptionWinHttp(uint32_t AOption);
// The checked send: AEnvoi is called again while it answers 12032; SEC_E_BUFFER_TOO_SMALL is
// raised with the three lengths in its context, any other failure with "WinHttpSendRequest".
void EnvoyerRequeteWinHttpVerifiee(const std::function<uint32_t()>& AEnvoi, uint32_t ALongueurEnTetes,
                                   uint32_t ALongueurOptionnelle, uint32_t ALongueurTotale);

}  // namespace orv
