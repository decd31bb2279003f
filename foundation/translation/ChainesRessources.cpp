/*
 * Turns lists of translated strings into the XML-like text of a "CHAINES" resource and packs one
 * such text per language, with a version, into a zip module. The French module takes the same
 * path, its list being built from the strings declared for the program. The output has to match
 * what LireChaines in the dictionary searches for: number before key, key in double quotes, and a
 * slash right after the key when the text is empty.
 */
#include "foundation/translation/ChainesRessources.h"

#include <string>

#include "foundation/translation/DictionnaireTraductions.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/FluxRemplacement.h"
#include "platform/rtl/Zip.h"

namespace orv {

namespace {

void AjouterEchappe(String& ASortie, StringView ATexte) {
  // Blanks at the ends as entities too: the reader trims the blanks it finds there.
  const size_t debut = ATexte.find_first_not_of(u' ');
  const size_t fin = ATexte.find_last_not_of(u' ');
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    // In " a b " the first and last blanks become entities and the middle one stays; a text of
    // blanks alone becomes entities throughout.
    if (c == u' ' && (debut == StringView::npos || i < debut || i > fin)) {
      ASortie += u"&#32;";
      continue;
    }
    switch (c) {
      case u'&': ASortie += u"&amp;"; break;
      case u'<': ASortie += u"&lt;"; break;
      case u'>': ASortie += u"&gt;"; break;
      case u'"': ASortie += u"&quot;"; break;
      default:
        // A lone line feed is written as "&#10;", so the reader's adjustment of line ends, done
        // before decoding, can't turn it into CR LF.
        if (c < 0x20 || c == 0x7F) {
          ASortie += u"&#";
          ASortie += AsciiVersString(std::to_string(static_cast<unsigned>(c)));
          ASortie += u';';
        } else {
          ASortie += c;
        }
    }
  }
}

}  // namespace

TBytes TexteChaines(const std::vector<TypeChaineTraduite>& AChaines) {
  String texte = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<chaines>\r\n";
  for (const TypeChaineTraduite& c : AChaines) {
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

void EcrireModuleRessources(const String& ANomFichier,
                            const std::map<uint16_t, std::vector<TypeChaineTraduite>>& ALangues, StringView AVersion) {
  // Written beside, then put in place whole.
  TFluxRemplacementFichier flux(ANomFichier);
  {
    // The inner block destroys the zip object before the stream it writes to is validated.
    TZipFile zip;
    zip.Open(&flux, zmWrite);
    for (const auto& [langue, chaines] : ALangues)
      zip.Add(TexteChaines(chaines), u"RCDATA/CHAINES/" + AsciiVersString(std::to_string(langue)));
    zip.Add(TEncoding::ASCII().GetBytes(AVersion), u"VERSION/1/0");
    zip.Close();
  }
  // Reached only when every entry was written; an exception above skips it.
  flux.Valider();
}

void EcrireModuleRessourcesFrancais(const String& ANomFichier) {
  std::vector<TypeChaineTraduite> chaines;
  // Incremented before use, so numbering starts at 1; 0 would mean a string without number.
  uint32_t numero = 0;
  for (const TChaineRessourceDeclaree& c : ChainesRessourcesDeclarees(HInstance()))
    chaines.push_back(TypeChaineTraduite{++numero, String(c.Chaine.Nom), String(c.Chaine.Texte)});
  EcrireModuleRessources(ANomFichier, {{kIdLangueFrancais, chaines}});
}

}  // namespace orv
