// Fuzz target of the texts a check box or a radio button turns into HTML and the links of their
// captions: the caption (a server's text may make it) becomes the source of the caption's
// document, and a link address is filtered before the desktop opens it. The input is taken as
// UTF-16 code units, little-endian. The source is one <pre> block whose text holds no markup of
// the caption's own; the address filtered is empty or of the web or mail.
#include "fuzz/Commun.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/drawing/Liens.h"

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

  // Whatever opens is of the web or of mail: its scheme, in any case, is one of the three (a text
  // without scheme was given "http://").
  const String adresse = AdresseLienOuvrable(texte);
  String schema = adresse.substr(0, adresse.find(u':'));
  for (char16_t& c : schema)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  ORV_FUZZ_VERIFIER(adresse.empty() || (adresse.find(u':') != String::npos &&
                                        (schema == u"http" || schema == u"https" || schema == u"mailto")));
  return 0;
}
