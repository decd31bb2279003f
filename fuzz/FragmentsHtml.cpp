// Fuzz target of the HTML fragments the console reads back from stored or received texts: the plain
// text of an HTML fragment, a list cell's marked text, and CSS colours. The input is taken as UTF-16
// code units, little-endian (lone surrogates and no-break spaces included). A marked text gives back
// its HTML and width, and a colour read is written and read again to itself.
#include "fuzz/Commun.h"
#include "platform/rtl/Exceptions.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/TexteHtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  String texte(ATaille / 2, u'\0');
  for (size_t i = 0; i < texte.size(); ++i)
    texte[i] = static_cast<char16_t>(AOctets[2 * i] | (AOctets[2 * i + 1] << 8));

  try {
    const String brut = ConvertirHtmlEnTexte(texte);
    ORV_FUZZ_VERIFIER(brut.size() <= texte.size());
  } catch (const Exception&) {
    // An unterminated entity: told to the caller.
  }

  int32_t valeur = 0;
  const String html = ExtraireTexteHtml(texte, valeur, -3);
  ORV_FUZZ_VERIFIER(html.size() <= texte.size());
  ORV_FUZZ_VERIFIER(valeur != 0);
  if (!texte.empty()) {
    ORV_FUZZ_VERIFIER(ExtraireTexteHtml(MarquerTexteHtml(texte, 17), valeur, -3) == texte && valeur == 17);
  }

  constexpr TColor kDefaut = RGB(1, 2, 3);
  for (bool css : {false, true}) {
    TColor couleur = 0;
    const bool lue = css ? LireCouleurCss(texte, couleur, kDefaut) : LireCouleurNommee(texte, couleur, kDefaut);
    if (!lue) {
      ORV_FUZZ_VERIFIER(couleur == kDefaut);
      continue;
    }
    ORV_FUZZ_VERIFIER((couleur & ~0xFFFFFF) == 0);
    TColor relue = kDefaut;
    ORV_FUZZ_VERIFIER(LireCouleurCss(ConvertirCouleurEnCss(couleur), relue, kDefaut) && relue == couleur);
  }
  return 0;
}
