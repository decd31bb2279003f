/*
 * Checks the messages built for WinHTTP error codes and the helpers that turn a failed call into
 * an exception. A message has a fixed start, then the context and the hexadecimal code in
 * brackets, then a second line describing the error. The helpers return normally on code 0 and
 * otherwise raise an exception that carries both the code and this message.
 */
#include "system/http/ExceptionWinhttp.h"

#include <gtest/gtest.h>

#include "tests/support/AttendreException.h"

namespace orv {
namespace {

TEST(ExceptionWinhttp, Messages) {
  struct Cas {
    uint32_t Code;
    StringView Contexte;
    StringView Attendu;
  };
  // Code 0 drops the number and the second line, and an empty context drops its separator. A code
  // without a description still gets a second line, with the general text.
  const Cas cas[] = {
      {0, u"", u"Échec de la requête http"},
      {0, u"API_SEND_REQUEST", u"Échec de la requête http (API_SEND_REQUEST)"},
      {12153, u"", u"Échec de la requête http (0x00002F79)\r\nEntête HTTP invalide."},
      {12178, u"x",
       u"Échec de la requête http (x - 0x00002F92)\r\nAuncun proxy n'a pu être localisé pour l'URL spécifiée."},
      {12185, u"",
       u"Échec de la requête http (0x00002F99)\r\nLe contexte pour le certificat SSL client ne dispose pas "
       u"d'une clé privée associée."},
      // The read-only domain controller hint is empty here: there is no domain controller.
      {12186, u"",
       u"Échec de la requête http (0x00002F9A)\r\nL'application n'a pas les privilèges requis pour accéder "
       u"à la clé privée associée au certificat client."},
      {12999, u"", u"Échec de la requête http (0x000032C7)\r\nErreur non précisée."},
      {0xABCDEF12, u"", u"Échec de la requête http (0xABCDEF12)\r\nErreur non précisée."},
      // The transfer library's own text.
      {12002, u"WinHttpReceiveResponse",
       u"Échec de la requête http (WinHttpReceiveResponse - 0x00002EE2)\r\nTimeout was reached"},
      {12029, u"API_SEND_REQUEST",
       u"Échec de la requête http (API_SEND_REQUEST - 0x00002EFD)\r\nCouldn't connect to server"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(MessageErreurWinHttp(c.Code, c.Contexte), c.Attendu) << c.Code;
    const EExceptionWinhttp e(c.Code, c.Contexte);
    EXPECT_EQ(e.FCode, c.Code);
    EXPECT_EQ(e.Message(), c.Attendu);
  }
  EXPECT_EQ(ContexteOptionWinHttp(47), u"WinHttpSetOption, 47");
  // For these codes only the presence of a second line is checked, not its wording.
  for (uint32_t code : {12007u, 12030u, 12152u, 12175u})
    EXPECT_NE(MessageErreurWinHttp(code, u"").find(u"\r\n"), String::npos);
  EXPECT_EQ(MessageErreurWinHttp(12175, u"").find(u"Erreur non précisée."), String::npos);
}

TEST(ExceptionWinhttp, EnvoiVerifie) {
  // Sent again while the transfer asks for it, then success.
  int appels = 0;
  // The sender returns the resend code twice and 0 the third time, which makes three calls.
  EnvoyerRequeteWinHttpVerifiee([&] { return ++appels < 3 ? ERROR_WINHTTP_RESEND_REQUEST : 0u; }, 10, 20, 30);
  EXPECT_EQ(appels, 3);

  // The three lengths are added to the context for this code only; the next case, with another
  // code, shows the plain context.
  test::AttendreException<EExceptionWinhttp>(
      [] { EnvoyerRequeteWinHttpVerifiee([] { return SEC_E_BUFFER_TOO_SMALL; }, 10, 20, 30); },
      u"Échec de la requête http (SEC_E_BUFFER_TOO_SMALL - WinHttpSendRequest dwHeadersLength=10, "
      u"dwOptionalLength=20, dwTotalLength=30 - 0x80090321)\r\nErreur non précisée.");
  test::AttendreException<EExceptionWinhttp>(
      [] { EnvoyerRequeteWinHttpVerifiee([] { return ERROR_WINHTTP_CANNOT_CONNECT; }, 0, 0, 0); },
      [](const EExceptionWinhttp& AE) {
        EXPECT_EQ(AE.FCode, ERROR_WINHTTP_CANNOT_CONNECT);
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // prefix and leaves the second line free.
        EXPECT_EQ(AE.Message().rfind(u"Échec de la requête http (WinHttpSendRequest - 0x00002EFD)\r\n", 0), 0u);
      });
  EXPECT_NO_THROW(VerifierAppelWinHttp(0, u"x"));
  test::AttendreException<EExceptionWinhttp>([] { VerifierAppelWinHttp(12004, ContexteOptionWinHttp(84)); },
                                             [](const EExceptionWinhttp& AE) {
                                               EXPECT_NE(AE.Message().find(u"(WinHttpSetOption, 84 - 0x00002EE4)"),
                                                         String::npos);
                                             });
}

}  // namespace
}  // namespace orv
