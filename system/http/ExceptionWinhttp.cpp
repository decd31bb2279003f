/*
 * Builds the text of HTTP client failures and raises them as EExceptionWinhttp. A code's text is
 * looked up by numeric range first, then among the French constants, and last falls back to a
 * generic sentence, so a nonzero code still gets a description. The checking helpers treat 0 as
 * success and differ in the context they attach; the send helper also loops while a resend is
 * requested.
 */
#include "system/http/ExceptionWinhttp.h"

#include "platform/rtl/Format.h"
#include "platform/win/Systeme.h"
#include "platform/win/TransfertHttp.h"
#include "system/windows/DroitsWindows.h"

namespace orv {

namespace {

// The system text of a code: the transfer library's for the HTTP codes, the system's for the
// others (system errors in the console's errno space); empty when there is none.
String TexteSystemeWinHttp(uint32_t ACode) {
  // The two ranges do not overlap: 12000 to 12999 goes to the transfer library, 1 to 4095 to the
  // system. SEC_E_BUFFER_TOO_SMALL is in neither, so it ends up with RS_AutreErreurWinHttp.
  if (ACode >= 12000 && ACode < 13000) return TexteCodeHttpCurl(ACode);
  if (ACode > 0 && ACode < 4096) return MessageErreurSysteme(int(ACode));
  return {};
}

}  // namespace

// Code 12002 with context "WinHttpSendRequest" gives "Échec de la requête http (WinHttpSendRequest
// - 0x00002EE2)", a line break, then the text of the code.
String MessageErreurWinHttp(uint32_t ACode, StringView AComplInfo) {
  String message(RS_EchecWinhttp);
  if (ACode != 0) {
    String texte = TexteSystemeWinHttp(ACode);
    // The French constants serve only when the lookup found nothing, so a text from the library or
    // the system takes precedence.
    if (texte.empty()) {
      switch (ACode) {
        case ERROR_WINHTTP_INVALID_HEADER: texte = RS_WinHttpInvalidHeader; break;
        case ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR: texte = RS_WinHttpAutoProxyServiceError; break;
        case ERROR_WINHTTP_CLIENT_CERT_NO_PRIVATE_KEY: texte = RS_WinHttpClientCertNoPrivateKey; break;
        case ERROR_WINHTTP_CLIENT_CERT_NO_ACCESS_PRIVATE_KEY: texte = RS_WinHttpClientCertNoAccessPrivateKey; break;
        default: texte = RS_AutreErreurWinHttp; break;
      }
    }
    message += u" (";
    if (!AComplInfo.empty()) {
      message += AComplInfo;
      message += u" - ";
    }
    message += Format(u"0x%.8X)\r\n", {ACode});
    message += texte;
    // This addition depends on the code alone, whichever source supplied the text before it.
    if (ACode == ERROR_WINHTTP_CLIENT_CERT_NO_ACCESS_PRIVATE_KEY) message += MessageControleurDomaineLectureSeule();
  } else if (!AComplInfo.empty()) {
    message += u" (";
    message += AComplInfo;
    message += u")";
  }
  return message;
}

void VerifierAppelWinHttp(uint32_t ACode, StringView AContexte) {
  if (ACode != 0) throw EExceptionWinhttp(ACode, AContexte);
}

String ContexteOptionWinHttp(uint32_t AOption) { return Format(u"WinHttpSetOption, %d", {AOption}); }

// AEnvoi must be callable repeatedly, and the loop has no count of its own: it ends when AEnvoi
// returns something other than ERROR_WINHTTP_RESEND_REQUEST, or throws. The three lengths serve
// only the error text and do not affect the send.
void EnvoyerRequeteWinHttpVerifiee(const std::function<uint32_t()>& AEnvoi, uint32_t ALongueurEnTetes,
                                   uint32_t ALongueurOptionnelle, uint32_t ALongueurTotale) {
  for (;;) {
    const uint32_t code = AEnvoi();
    if (code == 0) return;
    if (code == SEC_E_BUFFER_TOO_SMALL)
      throw EExceptionWinhttp(
          code, Format(u"SEC_E_BUFFER_TOO_SMALL - WinHttpSendRequest dwHeadersLength=%0:d, dwOptionalLength=%1:d, "
                       u"dwTotalLength=%2:d",
                       {ALongueurEnTetes, ALongueurOptionnelle, ALongueurTotale}));
    if (code != ERROR_WINHTTP_RESEND_REQUEST) throw EExceptionWinhttp(code, u"WinHttpSendRequest");
  }
}

}  // namespace orv
