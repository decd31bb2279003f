// The answers the interactive OAuth2 token requests read: token answers, device authorisation
// answers, the relay gateway's last polling answer and the pending test of the polling. Whatever
// the bytes, each reader either gives a value or raises the console's own exception (never anything
// else, never a crash); a token answer that is refused leaves every output as it was, and one that
// is read gives an access token and sets the success flag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "mail/settings/RecuperateurJetonsOAuth2ClientGraphique.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  // The first byte picks the reader, the status and the content type, as a server could send them.
  static const StringView kStatutsReponsesOAuth2[] = {u"200", u"200", u"400", u"428"};
  static const StringView kTypesReponsesOAuth2[] = {u"application/json", u"application/json; charset=utf-8",
                                                    u"text/plain", u""};
  const uint8_t choix = ATaille > 0 ? AOctets[0] : 0;
  TypeReponseLancementAuthNavigateur reponse;
  reponse.CodeStatut = kStatutsReponsesOAuth2[choix & 3];
  reponse.TexteStatut = u"OK";
  reponse.TypeContenu = kTypesReponsesOAuth2[(choix >> 2) & 3];
  reponse.Corps.assign(AOctets + (ATaille > 0 ? 1 : 0), AOctets + ATaille);
  AutorisationEnAttente(reponse.CodeStatut, reponse.Corps);
  try {
    switch ((choix >> 4) & 3) {
      case 0:
      case 1: {
        bool ok = true, avecJetons = false;
        TypeMotDePasseOffusque acces = TypeMotDePasseOffusque::Create(u"avant");
        TypeMotDePasseOffusque actualisation = TypeMotDePasseOffusque::Create(u"actualisation");
        int64_t expiration = 5;
        try {
          InterpreterReponseJetonsOAuth2(reponse, (choix >> 4) & 1, nullptr, ok, avecJetons, acces, actualisation,
                                         expiration);
        } catch (const Exception&) {
          if (ok || avecJetons || acces.ValeurEnClair() != u"avant" ||
              actualisation.ValeurEnClair() != u"actualisation" || expiration != 5)
            std::abort();
          return 0;
        }
        if (!ok) std::abort();
        break;
      }
      case 2: {
        const TypeReponsePeripheriqueOAuth2 lue = LireReponsePeripheriqueOAuth2(reponse);
        if (lue.IntervalleMs <= 0 || lue.IntervalleMs % 1000 != 0) std::abort();
        break;
      }
      default: {
        const String code = ParametreCodePasserelle(reponse.Corps, u"E1");
        if (!StringView(code).starts_with(u"&code=")) std::abort();
        break;
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
