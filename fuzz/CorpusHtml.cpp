/*
 * Builds named HTML texts that seed a fuzzer at three levels: fragments, the attribute part of a
 * tag, and whole documents. The first two functions mix the output of the HTML layer's writers
 * with hand-written literals. GrainesDocumentHtml calls both and wraps their texts in blocks, so a
 * change to a fragment or attribute text changes the documents too. No state is shared between
 * calls.
 */
#include "fuzz/CorpusHtml.h"

#include "ui/drawing/BalisesImages.h"
#include "ui/html/BalisesPikt.h"
#include "ui/html/CouleursCss.h"
#include "ui/html/EchappementHtml.h"
#include "ui/html/FragmentsHtml.h"
#include "ui/html/TexteHtml.h"

namespace orv::fuzz {

// A list cell's marked text with spans, escaped line breaks, a pictogram tag and entities; an image
// tag; spans with attributes; colours in each form.
std::vector<std::pair<std::string, String>> GrainesFragmentsHtml() {
  // The text is encoded before it is wrapped: encoding the finished span would escape the span's
  // own tags as well.
  const String span = ConstruireSpanStyle(EncoderEnHtmlAvecRetoursLigne(u"Élève <absent>\r\nle 3 & le 4"),
                                          {fsBold, fsUnderline}, CouleursHtml(RGB(18, 52, 86), clRed, clBlue));
  const String pictogramme = ConstruireBalisePiktSimple(C_icon_utilisateur, clGreen, u"Élève", 9, u"");
  // The last five texts are bare colour values without markup. RGB(240, 248, 255) is the CSS
  // colour aliceblue. For "hexa", substr(1) drops the writer's first character so that 80 can
  // stand between the "#" and the digits: 18, 52, 86 are 12, 34, 56 in hexadecimal, so #123456
  // becomes #80123456.
  return {
      {"cellule", MarquerTexteHtml(u"<p>" + span + u"</p><div>" + pictogramme + u"</div>&nbsp;fin", 450)},
      {"image", ConstruireBaliseImg(u"iVBORw0KGgo=", 0, TRect{1, 2, 3, 4}, u"titre", u"i1") + u"<br />suite"},
      {"attributs", ConstruireSpanAttributs(u"x", CouleursHtmlUnique(clRed, fcsFont), u"id=\"a\"") +
                        ConstruireSpanAttributs(u"y", CouleursHtmlUnique(clYellow, fcsBkg), u"title=\"t\"")},
      {"rgb", u"rgb(10, 20, 30)"},
      {"hsl", u"hsl(120,100%,25%)"},
      {"nommee", ConvertirCouleurEnCss(RGB(240, 248, 255))},
      {"hexa", u"#80" + ConvertirCouleurEnCss(RGB(18, 52, 86)).substr(1)},
      {"cla", u"claRed"},
  };
}

// The attributes of the tags the console writes, and every declaration the nodes read.
std::vector<std::pair<std::string, String>> GrainesAttributsHtml() {
  // The cut below stops at the first ">", so the one inside the title has to come out encoded.
  // "<span" fills indexes 0 to 4; with ">" at index 12, as in <span id="a">, the length is 12 - 4
  // = 8, which takes the ">" in.
  const String span = ConstruireSpanAttributs(u"x", CouleursHtml(RGB(18, 52, 86), clRed, clBlue),
                                              u"id=\"a\" title=\"" + EncoderAttributHtml(u"<b> & \"c\"") + u"\"");
  // The text after "<span", up to the ">" included.
  const String attributsSpan = span.substr(5, span.find(u'>') - 4);
  // Each text starts with a space because GrainesDocumentHtml puts it straight after "<span".
  // "ombre" and "valeurs" hold no ">", and "drapeaux" goes on after its own.
  return {
      {"span", attributsSpan},
      {"police", u" style=\"" + ConstruireStyleCssPolice({fsBold, fsItalic, fsUnderline}) +
                     u" font-family: 'Courier New', mono; font-size: 12pt\">"},
      {"boite",
       u" style=\"width: 50%; height: 40px; margin: 5px 10px; padding: 12 px; border: 2px dotted red; "
       u"border-left: 1px solid #123456; outline: 3px dashed blue; border-radius: 6px; overflow: hidden; "
       u"text-overflow: ellipsis; white-space: nowrap; text-align: justify; vertical-align: bottom\" />"},
      {"ombre", u" style=\"text-shadow: 2px -3px rgb(1, 2, 3); color: red ; background-color: hsl(120,100%,25%)\""},
      {"drapeaux", u" hidden overrideftsize checked/> border=\"3\""},
      {"valeurs", u" tag=\"-42\" tobject=\"1F\" class=\"k\" onclick=\"o()\" border=\"-2\" id=\"\" foo=\"bar\""},
  };
}

// Whole documents: the fragments and tags above inside blocks, and the sources the reader's tests
// read (tables to repair, comments, entities, form controls, stray end tags).
std::vector<std::pair<std::string, String>> GrainesDocumentHtml() {
  std::vector<std::pair<std::string, String>> graines;
  // The prefixes keep names distinct across the three sources: "rgb" comes back here as
  // "fragment_rgb".
  for (const auto& [nom, texte] : GrainesFragmentsHtml())
    graines.emplace_back("fragment_" + nom, u"<div>" + texte + u"</div>");
  for (const auto& [nom, texte] : GrainesAttributsHtml())
    graines.emplace_back("balise_" + nom, u"<p><span" + texte + u"texte</span></p>");
  const std::pair<const char*, const char16_t*> sources[] = {
      {"texte", u"a <b>b</b> c"},
      {"inferieur", u"1 < 2<br>x"},
      {"fin_perdue", u"<p>a</p></div>b"},
      {"commentaire", u"<!-- x > y -->z<!DOCTYPE html>"},
      {"table", u"<table><b>t</b><caption>c</caption><tr><i>x</i><td>c</td><th>h</th></tr></table>"},
      {"blancs", u"<div>   </div><pre>a\n  b</pre><textarea>a\tb\nc</textarea>"},
      {"entites", u"<p>A & B &amp; C &foo; &eacute;</p>"},
      {"formulaire",
       u"<fieldset><legend>L</legend><select><option>One</option></select><input type=\"checkbox\" "
       u"checked><textarea rows=\"2\">t</textarea></fieldset>"},
      {"listes", u"<ul><li>a<li>b</ul><ol><li>c</li></ol><blockquote><h1>T</h1><h6>t</h6></blockquote>"},
      {"tete", u"<head><meta><link><script>x</script></head><a href=\"#h\">l</a><hr><img src=\"x\">"},
  };
  for (const auto& [nom, source] : sources) graines.emplace_back(nom, source);
  return graines;
}

}  // namespace orv::fuzz
