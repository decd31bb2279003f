// The Windows-configuration request read from the command line of an elevated start: whatever
// the bytes, reading never crashes and only raises the console's exceptions, a request it accepts
// writes to a text that reads back to the same request, and the elevated role's check of it (over
// a fake service manager holding one service of the maker's and one of the system's) only accepts
// or raises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "system/windows/ParamConfigAdminWindows.h"
#include "system/windows/VerificationConfigAdminWindows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const String texte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  TypeParamConfigAdminWindows param;
  try {
    param = ParamConfigAdminWindowsDepuisTexte(texte);
  } catch (const Exception&) {
    return 0;
  }
  try {
    if (!(ParamConfigAdminWindowsDepuisTexte(ParamConfigAdminWindowsEnTexte(param)) == param)) std::abort();
  } catch (const Exception&) {
    std::abort();
  }
  static TGestionnaireServicesFactice* services = [] {
    auto* s = new TGestionnaireServicesFactice();
    s->Unite(u"SERVEUROV11Service1").Proprietes.Description = u"Kerbel - Serveur";
    s->Unite(u"sshd").Proprietes.Description = u"OpenBSD Secure Shell server";
    return s;
  }();
  try {
    VerifierRequeteConfigAdminWindows(param, {u"/opt/kerbel/bin", u"/var/lib/Kerbel"}, *services);
  } catch (const Exception&) {
  }
  if (!services->Commandes().empty()) std::abort();
  return 0;
}
