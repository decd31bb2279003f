// Arbitrary bytes as the forum's answer to a sign-in: the reader never crashes, and nothing but an
// absolute "https://" address without blanks reaches the opener.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "assistance/service/AccesSiteClient.h"

namespace {

class ExploitantEnregistreur : public orv::TObjetInterfacable, public orv::IExploitantReponseAccesSiteClient {
  ORV_CLASSE(ExploitantEnregistreur, orv::TObjetInterfacable, orv::IExploitantReponseAccesSiteClient)
public:
  ExploitantEnregistreur() : orv::TObjetInterfacable(false) {}
  void OuvrirAdresse(const orv::String& AAdresse) override {
    if (AAdresse.rfind(u"https://", 0) != 0) std::abort();
    for (char16_t c : AAdresse)
      if (c <= u' ') std::abort();
  }
  void AfficherMessage(const orv::String&, const orv::String&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  ExploitantEnregistreur exploitant;
  orv::ExploiterReponseAccesSiteClient(orv::TBytes(AOctets, AOctets + ATaille), nullptr, u"Forum", exploitant);
  return 0;
}
