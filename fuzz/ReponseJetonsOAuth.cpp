// The answers of an OAuth token endpoint to a refresh of the SMTP tokens: whatever the bytes,
// reading them never raises nor crashes, a refused answer leaves the configuration as it was, and
// an accepted one gives an expiry that is not in the past.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "mail/settings/ActualisationJetonsOAuthSmtp.h"
#include "platform/rtl/HorlogeMonotone.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  // The first byte picks the status and content type, as the endpoint could send them.
  static const StringView kStatuts[] = {u"200", u"200", u"400", u"2000"};
  static const StringView kTypes[] = {u"application/json", u"application/json; charset=utf-8", u"text/plain",
                                      u"application/jsonx"};
  const uint8_t choix = ATaille > 0 ? AOctets[0] : 0;
  const TBytes reponse(AOctets + (ATaille > 0 ? 1 : 0), AOctets + ATaille);
  TypeConfigOAuthSmtp config;
  config.JetonAcces = TypeMotDePasseOffusque::Create(u"avant");
  config.JetonActualisation = TypeMotDePasseOffusque::Create(u"actualisation");
  config.ExpirationJetonAcces = 5;
  const int64_t maintenant = static_cast<int64_t>(LireTickCount());
  bool accepte = false;
  try {
    accepte = InterpreterReponseJetons(reponse, kStatuts[choix & 3], kTypes[(choix >> 2) & 3], config);
  } catch (...) {
    std::abort();
  }
  if (accepte) {
    if (config.ExpirationJetonAcces < maintenant) std::abort();
  } else if (config.JetonAcces.ValeurEnClair() != u"avant" ||
             config.JetonActualisation.ValeurEnClair() != u"actualisation" || config.ExpirationJetonAcces != 5) {
    std::abort();
  }
  return 0;
}
