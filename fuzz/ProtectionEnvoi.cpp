// Recipients read from users' data, judged by the send guard: whatever the name and the address,
// the judgement never crashes, an address is internal exactly as its own domain says, and the
// display name never makes an outside address internal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "mail/CourrierHtml.h"
#include "mail/ProtectionEnvoi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  const String texte = UTF8ToString(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  // The text up to the first line end is the display name, the rest the address.
  const size_t fin = texte.find(u'\n');
  const String nom = texte.substr(0, fin);
  const String adresse = fin == String::npos ? String() : texte.substr(fin + 1);
  const TDomainesInternes domaines({u"ecole.fr", u"@Rectorat.FR"});
  const bool interne = domaines.Contient(adresse);

  TCourrierHtml courrier(u"B");
  courrier.AjouterDestinataireDeGenre(TypeNomEtAdresseEMail::Create(nom + u" x@ecole.fr", adresse), gdeDirect);
  TCourrierHtml* const liste[] = {&courrier};
  Ref<IProtectionEnvoi> protection(Creer<TProtectionEnvoi>(true, domaines).get());
  protection->SetCourriers(liste);
  if (protection->AutoriserEnvoi() != interne) std::abort();
  protection->SetCourriers({});
  return 0;
}
