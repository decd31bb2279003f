#include "foundation/translation/ChainesRessources.h"

#include <string>

#include "foundation/translation/DictionnaireTraductions.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/FluxRemplacement.h"
#include "platform/rtl/Zip.h"

namespace orv {

namespace {

void AjouterEchappe(String& aSortie, StringView aTexte) {
  // Blanks at the ends as entities too: the reader trims the blanks it finds there.
  const size_t debut = aTexte.find_first_not_of(u' ');
  const size_t fin = aTexte.find_last_not_of(u' ');
  for (size_t i = 0; i < aTexte.size(); ++i) {
    const char16_t c = aTexte[i];
    if (c == u' ' && (debut == StringView::npos || i < debut || i > fin)) {
      aSortie += u"&#32;";
      continue;
    }
    switch (c) {
      case u'&': aSortie += u"&amp;"; break;
      case u'<': aSortie += u"&lt;"; break;
      case u'>': aSortie += u"&gt;"; break;
      case u'"': aSortie += u"&quot;"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          aSortie += u"&#";
          aSortie += AsciiVersString(std::to_string(static_cast<unsigned>(c)));
          aSortie += u';';
        } else {
          aSortie += c;
        }
    }
  }
}

}  // namespace

TBytes TexteChaines(const std::vector<TypeChaineTraduite>& aChaines) {
  String texte = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<chaines>\r\n";
  for (const TypeChaineTraduite& c : aChaines) {
    texte += u"<chaine";
    if (c.Numero != 0) {
      texte += u" numero=\"";
      texte += AsciiVersString(std::to_string(c.Numero));
      texte += u'"';
    }
    texte += u" cle=\"";
    AjouterEchappe(texte, c.Cle);
    if (c.Texte.empty()) {
      texte += u"\"/>\r\n";
      continue;
    }
    texte += u"\">";
    AjouterEchappe(texte, c.Texte);
    texte += u"</chaine>\r\n";
  }
  texte += u"</chaines>\r\n";
  const std::span<const uint8_t> marque = TEncoding::UTF8().GetPreamble();
  TBytes octets(marque.begin(), marque.end());
  const TBytes corps = TEncoding::UTF8().GetBytes(texte);
  octets.insert(octets.end(), corps.begin(), corps.end());
  return octets;
}

void EcrireModuleRessources(const String& aNomFichier,
                            const std::map<uint16_t, std::vector<TypeChaineTraduite>>& aLangues,
                            StringView aVersion) {
  // Written beside, then put in place whole.
  TFluxRemplacementFichier flux(aNomFichier);
  {
    TZipFile zip;
    zip.Open(&flux, zmWrite);
    for (const auto& [langue, chaines] : aLangues)
      zip.Add(TexteChaines(chaines), u"RCDATA/CHAINES/" + AsciiVersString(std::to_string(langue)));
    zip.Add(TEncoding::ASCII().GetBytes(aVersion), u"VERSION/1/0");
    zip.Close();
  }
  flux.Valider();
}

void EcrireModuleRessourcesFrancais(const String& aNomFichier) {
  std::vector<TypeChaineTraduite> chaines;
  uint32_t numero = 0;
  for (const TChaineRessourceDeclaree& c : ChainesRessourcesDeclarees(HInstance()))
    chaines.push_back(TypeChaineTraduite{++numero, String(c.Chaine.Nom), String(c.Chaine.Texte)});
  EcrireModuleRessources(aNomFichier, {{kIdLangueFrancais, chaines}});
}

}  // namespace orv
