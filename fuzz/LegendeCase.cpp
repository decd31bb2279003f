// Fuzz target of the texts a check box or a radio button turns into HTML and the links of their
// captions: the caption (a server's text may make it) becomes the source of the caption's
// document, and a link address is filtered before the desktop opens it. The input is taken as
// UTF-16 code units, little-endian. The source is one <pre> block whose text holds no markup of
// the caption's own; the address filtered is empty or of the web or mail.
#include "fuzz/Commun.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/drawing/Liens.h"

namespace {

bool CommencePar(const orv::String& ATexte, std::u16string_view ADebut) {
  if (ATexte.size() < ADebut.size()) return false;
  for (size_t i = 0; i < ADebut.size(); ++i) {
    char16_t c = ATexte[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != ADebut[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  String texte(ATaille / 2, u'\0');
  for (size_t i = 0; i < texte.size(); ++i)
    texte[i] = static_cast<char16_t>(AOctets[2 * i] | (AOctets[2 * i + 1] << 8));

  ORV_FUZZ_VERIFIER(SourceCaptionHtml(texte, true) == texte);
  const String source = SourceCaptionHtml(texte, false);
  constexpr std::u16string_view kDebut = u"<pre style=\"font-family: Arial;\">";
  constexpr std::u16string_view kFin = u"</pre>";
  ORV_FUZZ_VERIFIER(source.size() >= kDebut.size() + kFin.size());
  ORV_FUZZ_VERIFIER(StringView(source).substr(0, kDebut.size()) == kDebut);
  ORV_FUZZ_VERIFIER(StringView(source).substr(source.size() - kFin.size()) == kFin);
  // Inside, the only tags are the line breaks and the underlined letter's span.
  StringView corps = StringView(source).substr(kDebut.size(), source.size() - kDebut.size() - kFin.size());
  size_t spans = 0;
  for (size_t i = corps.find(u'<'); i != StringView::npos; i = corps.find(u'<', i + 1)) {
    const StringView reste = corps.substr(i);
    if (reste.starts_with(u"<br />")) continue;
    if (reste.starts_with(u"<span style=\"text-decoration: underline;\">")) {
      ++spans;
      continue;
    }
    ORV_FUZZ_VERIFIER(reste.starts_with(u"</span>"));
  }
  ORV_FUZZ_VERIFIER(spans <= 1);
  ORV_FUZZ_VERIFIER(corps.find(u'\u255A') == StringView::npos || texte.find(u'\u255A') != String::npos);

  const String adresse = AdresseLienOuvrable(texte);
  ORV_FUZZ_VERIFIER(adresse.empty() || CommencePar(adresse, u"http://") || CommencePar(adresse, u"https:") ||
                    CommencePar(adresse, u"mailto:"));
  return 0;
}
