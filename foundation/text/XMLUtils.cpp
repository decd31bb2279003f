/*
 * Builds, reads, edits and writes XML through the DOM interfaces. Typed reads take their text from
 * ValeurTexte or ValeurAttribut, convert it and fall back to a default; typed writes turn the
 * value into text and hand it to AffecterTexte. Saving goes from the DOM's text through
 * FormaterXML, when asked, to ForcerEncodageUTF8 and then to bytes. XPath reads accept a null
 * node, whereas the writing methods throw on one. No state is kept between calls.
 */
#include "foundation/text/XMLUtils.h"

#include <cmath>
#include <cstdlib>

#include "foundation/text/Chaine.h"
#include "foundation/text/Chaines_Xml.h"
#include "foundation/text/FluxTexte.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

constexpr StringView FinDeLigne = u"\r\n";
constexpr StringView DeclarationUTF8 = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Returns its argument by reference so that a call can be chained on it; a null node throws
// EDOMException instead of being dereferenced.
const Ref<IDOMNode>& Present(const Ref<IDOMNode>& ANoeud) {
  if (!ANoeud) throw EDOMException(String(RS_DOMNoeudAbsent));
  return ANoeud;
}

// Looks at direct children only and passes over CDATA sections, whose type is not TEXT_NODE. The
// caller must have ruled out a null node.
Ref<IDOMNode> PremierTexte(const Ref<IDOMNode>& ANoeud) {
  for (Ref<IDOMNode> n = ANoeud->firstChild(); n; n = n->nextSibling())
    if (n->nodeType() == TEXT_NODE) return n;
  return nullptr;
}

bool EstBlancXml(char16_t AC) { return AC == u' ' || AC == u'\t' || AC == u'\r' || AC == u'\n'; }

// The value of the pseudo-attribute ANom of a declaration: [ADebut, AFin) the
// characters between its quotes.
bool ChercherPseudoAttribut(StringView ADeclaration, StringView ANom, size_t& ADebut, size_t& AFin) {
  // A hit that fails a test only moves the search on: with my-encoding="x" encoding="y", the first
  // "encoding" follows "-" and is skipped, and the bounds returned are those of y.
  for (size_t p = ADeclaration.find(ANom); p != StringView::npos; p = ADeclaration.find(ANom, p + 1)) {
    if (p == 0 || !EstBlancXml(ADeclaration[p - 1])) continue;
    size_t i = p + ANom.size();
    while (i < ADeclaration.size() && EstBlancXml(ADeclaration[i])) ++i;
    if (i >= ADeclaration.size() || ADeclaration[i] != u'=') continue;
    ++i;
    while (i < ADeclaration.size() && EstBlancXml(ADeclaration[i])) ++i;
    if (i >= ADeclaration.size() || (ADeclaration[i] != u'"' && ADeclaration[i] != u'\'')) continue;
    // The closing quote must be the same character as the opening one, so the value may hold the
    // other kind.
    const size_t fin = ADeclaration.find(ADeclaration[i], i + 1);
    if (fin == StringView::npos) continue;
    ADebut = i + 1;
    AFin = fin;
    return true;
  }
  return false;
}

bool TexteEnCardinal(StringView ATexte, uint32_t& AValeur) {
  int64_t v;
  // Read as 64 bits so that the range can be tested: 4294967295 passes, 4294967296 and -1 are
  // refused, and AValeur is then left untouched.
  if (!TryStrToInt64(ATexte, v) || v < 0 || v > 0xFFFFFFFF) return false;
  AValeur = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Documents

Ref<IDOMDocument> TXMLUtils::NouveauDocument() { return NouveauDocumentDOM(); }

Ref<IDOMDocument> TXMLUtils::NouveauDocumentAvecRacine(StringView ARacine) {
  Ref<IDOMDocument> document = NouveauDocument();
  // The declaration goes in before the root, since insertBefore refuses one placed after another
  // node.
  document->appendChild(document->createProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"UTF-8\""));
  document->appendChild(document->createElement(ARacine));
  return document;
}

String TXMLUtils::DocumentEnChaine(const Ref<IDOMDocument>& ADocument, bool AFormater) {
  String texte = Present(ADocument)->xml();
  if (AFormater) texte = FormaterXML(texte);
  return ForcerEncodageUTF8(texte);
}

void TXMLUtils::SauverDocument(const Ref<IDOMDocument>& ADocument, const String& AFichier) {
  // The whole text is built before fmCreate touches the file, so a null document or a formatting
  // error leaves an existing file as it was.
  const String texte = DocumentEnChaine(ADocument, true);
  TFichierTexte fichier(AFichier, fmCreate);
  fichier.EcrireContenu(texte, TEncoding::UTF8());
}

void TXMLUtils::SauverDocument(const Ref<IDOMDocument>& ADocument, TStream& AStream, bool AFormater) {
  const std::string octets = UTF8Encode(DocumentEnChaine(ADocument, AFormater));
  AStream.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
}

void TXMLUtils::ChargerDocument(const Ref<IDOMDocument>& ADocument, TStream& AFlux) {
  Present(ADocument);
  // A failed load empties a document: the bytes are parsed aside first, and
  // into the document only once they are known to be well-formed.
  TMemoryStream octets;
  const int64_t reste = AFlux.Size() - AFlux.Position();
  if (reste > 0) octets.CopyFrom(AFlux, reste);
  Ref<IDOMDocument> essai = NouveauDocument();
  octets.SetPosition(0);
  if (!essai->loadFromStream(octets))
    throw Exception(Format(RS_DocumentXmlIncorrect_S, {essai->parseErrorReason()}));
  essai = nullptr;
  octets.SetPosition(0);
  if (!ADocument->loadFromStream(octets))
    throw Exception(Format(RS_DocumentXmlIncorrect_S, {ADocument->parseErrorReason()}));
}

// Walks from "<" to "<", writing the text before each tag, then the tag. For <a><b>x</b><c/></a>,
// <b> starts a line with one tab, x and </b> stay on that line, <c/> starts another with one tab,
// and </a> starts a last one without a tab.
String TXMLUtils::FormaterXML(StringView AContenu) {
  String resultat, indentation;
  // True just after an opening tag: a closing tag met then ends the same line, while after a child
  // it takes its own.
  bool ouvert = false;
  size_t p = 0;
  for (;;) {
    size_t debut = AContenu.find(u'<', p);
    // A CDATA section stays inside the text around it.
    while (debut != StringView::npos && AContenu.substr(debut + 1, 2) == u"![") {
      // Looks for the end marker first, so that a "<" inside the section is not taken for a tag.
      const size_t finSection = AContenu.find(u"]]>", debut);
      if (finSection == StringView::npos) throw Exception(String(RS_XmlBaliseNonFermee));
      debut = AContenu.find(u'<', finSection + 3);
    }
    const StringView texte = AContenu.substr(p, debut == StringView::npos ? StringView::npos : debut - p);
    // Blanks that are an element's whole content are its value: kept, so that the file reads
    // back to the same document.
    const bool contenuBlanc =
        ouvert && debut != StringView::npos && AContenu.substr(debut + 1, 1) == u"/" && Rogner(texte).empty();
    // Trimming drops the line breaks and indents of an already formatted input, which are then
    // rebuilt from the nesting.
    resultat += contenuBlanc ? texte : Rogner(texte);
    if (debut == StringView::npos) break;

    // A comment ends at "-->" and a processing instruction at "?>", whatever they hold ("->",
    // ">" or "</x>" in them are text); a document type ends after its internal subset.
    size_t finBalise;
    if (AContenu.substr(debut + 1, 3) == u"!--") {
      // Starts after the four characters of "<!--", so their own dashes cannot serve as the end:
      // "<!-->" is not a closed comment here.
      const size_t f = AContenu.find(u"-->", debut + 4);
      if (f == StringView::npos) throw Exception(String(RS_XmlCommentaireNonFerme));
      finBalise = f + 3;
    } else if (AContenu.substr(debut + 1, 1) == u"?") {
      const size_t f = AContenu.find(u"?>", debut + 2);
      if (f == StringView::npos) throw Exception(String(RS_XmlBaliseNonFermee));
      finBalise = f + 2;
    } else if (const size_t crochet = AContenu.find(u'[', debut);
               AContenu.substr(debut + 1, 1) == u"!" && crochet != StringView::npos &&
               crochet < AContenu.find(u'>', debut)) {
      // In <!DOCTYPE a [<!ENTITY b "c">]> the ">" of the inner declaration is passed over, because
      // the search for the final one starts at "]".
      const size_t finSousEnsemble = AContenu.find(u"]", crochet);
      const size_t f = finSousEnsemble == StringView::npos ? StringView::npos : AContenu.find(u'>', finSousEnsemble);
      if (f == StringView::npos) throw Exception(String(RS_XmlBaliseNonFermee));
      finBalise = f + 1;
    } else {
      const size_t f = AContenu.find(u'>', debut);
      if (f == StringView::npos) throw Exception(String(RS_XmlBaliseNonFermee));
      finBalise = f + 1;
    }
    const StringView balise = AContenu.substr(debut, finBalise - debut);

    // A tag holds at least "<" and a later ">", so the indexes 1 and size - 2 used here exist.
    if (balise[1] == u'/') {
      // One tab per open element: an empty indentation means that nothing is left to close, and
      // pop_back needs at least one.
      if (indentation.empty()) throw Exception(String(RS_XmlTropDeBalisesFermantes));
      indentation.pop_back();
      if (ouvert) {
        ouvert = false;
      } else {
        resultat += FinDeLigne;
        resultat += indentation;
      }
    } else if (const char16_t avantDernier = balise[balise.size() - 2];
               balise[1] == u'!' || balise[1] == u'?' || avantDernier == u'/') {
      // A comment, instruction or self-closed tag counts as a child, so the parent's closing tag
      // then gets a line of its own.
      ouvert = false;
      if (!resultat.empty()) {
        resultat += FinDeLigne;
        resultat += indentation;
      }
    } else {
      if (!resultat.empty()) {
        resultat += FinDeLigne;
        resultat += indentation;
      }
      // Deepened only after the tag's own line is laid out, so the tag sits at the current depth
      // and its children one tab further.
      indentation += u'\t';
      ouvert = true;
    }
    resultat += balise;
    p = finBalise;
  }
  return resultat;
}

// ---------------------------------------------------------------------------
// Reading

String TXMLUtils::ValeurAttribut(const Ref<IDOMNode>& ANoeud, StringView AAttributName) {
  Ref<IDOMElement> element = Interroger<IDOMElement>(ANoeud);
  return element ? element->getAttribute(AAttributName) : String();
}

String TXMLUtils::ValeurTexte(const Ref<IDOMNode>& ANoeud, StringView AXPath, StringView ADefaut) {
  if (!ANoeud) return String(ADefaut);
  Ref<IDOMNode> noeud = AXPath.empty() ? ANoeud : ANoeud->selectNode(AXPath);
  if (!noeud) return String(ADefaut);
  // For an attribute or text node found by AXPath the value is returned even when empty; ADefaut
  // covers a missing node or an element without a text child.
  if (noeud->nodeType() != ELEMENT_NODE) return noeud->nodeValue();
  Ref<IDOMNode> texte = PremierTexte(noeud);
  return texte ? texte->nodeValue() : String(ADefaut);
}

namespace {

bool TexteEnBooleen(const String& ATexte, bool ADefaut) {
  // An empty text counts as missing, so the default applies; "TRUE" and "1" give true, "yes" and "
  // true" give false.
  if (ATexte.empty()) return ADefaut;
  return MinusculesInvariant(ATexte) == u"true" || ATexte == u"1";
}

}  // namespace

bool TXMLUtils::ValeurBool(const Ref<IDOMNode>& ANoeud, StringView AXPath, bool ADefaut) {
  return TexteEnBooleen(ValeurTexte(ANoeud, AXPath, u""), ADefaut);
}

bool TXMLUtils::ValeurAttributBool(const Ref<IDOMNode>& ANoeud, StringView AAttributName, bool ADefaut) {
  return TexteEnBooleen(ValeurAttribut(ANoeud, AAttributName), ADefaut);
}

int32_t TXMLUtils::ValeurInt(const Ref<IDOMNode>& ANoeud, StringView AXPath, int32_t ADefaut) {
  int32_t v;
  // The empty text of a missing node does not convert, so it takes the same way to ADefaut as
  // "12x".
  return TryStrToInt(ValeurTexte(ANoeud, AXPath, u""), v) ? v : ADefaut;
}

uint32_t TXMLUtils::ValeurCardinal(const Ref<IDOMNode>& ANoeud, StringView AXPath, uint32_t ADefaut) {
  uint32_t v;
  return TexteEnCardinal(ValeurTexte(ANoeud, AXPath, u""), v) ? v : ADefaut;
}

int64_t TXMLUtils::ValeurInt64(const Ref<IDOMNode>& ANoeud, StringView AXPath, int64_t ADefaut) {
  int64_t v;
  return TryStrToInt64(ValeurTexte(ANoeud, AXPath, u""), v) ? v : ADefaut;
}

int32_t TXMLUtils::ValeurTexteInt(const Ref<IDOMNode>& ANoeud, int32_t ADefaut) {
  return ValeurInt(ANoeud, u"", ADefaut);
}

uint32_t TXMLUtils::ValeurTexteCardinal(const Ref<IDOMNode>& ANoeud, uint32_t ADefaut) {
  return ValeurCardinal(ANoeud, u"", ADefaut);
}

int32_t TXMLUtils::ValeurAttributInt(const Ref<IDOMNode>& ANoeud, StringView AAttributName, int32_t ADefaut) {
  int32_t v;
  return TryStrToInt(ValeurAttribut(ANoeud, AAttributName), v) ? v : ADefaut;
}

// ---------------------------------------------------------------------------
// Writing

void TXMLUtils::AffecterAttribut(const Ref<IDOMNode>& ANoeud, StringView AAttributName, StringView AValeur) {
  // Only elements carry attributes in this document model.
  Ref<IDOMElement> element = Interroger<IDOMElement>(Present(ANoeud));
  // A null node has thrown by now; a node of another type is ignored.
  if (!element) return;
  if (AValeur.empty())
    element->removeAttribute(AAttributName);
  else
    element->setAttribute(AAttributName, AValeur);
}

void TXMLUtils::AffecterAttributNS(const Ref<IDOMNode>& ANoeud, StringView, StringView AAttributName,
                                   StringView AValeur) {
  AffecterAttribut(ANoeud, AAttributName, AValeur);
}

void TXMLUtils::AffecterTexte(const Ref<IDOMNode>& ANoeud, StringView AValeur) {
  // Later text nodes and CDATA sections stay as they are, so on mixed content only the first piece
  // changes.
  if (Ref<IDOMNode> texte = PremierTexte(Present(ANoeud))) {
    if (AValeur.empty())
      ANoeud->removeChild(texte);
    else
      texte->setNodeValue(AValeur);
  } else if (!AValeur.empty()) {
    ANoeud->appendChild(ANoeud->ownerDocument()->createTextNode(AValeur));
  }
}

void TXMLUtils::AffecterBool(const Ref<IDOMNode>& ANoeud, bool AValeur) {
  AffecterTexte(ANoeud, AValeur ? u"true" : u"false");
}

void TXMLUtils::AffecterDateTime(const Ref<IDOMNode>& ANoeud, TDateTime AValeur, bool AHeureLocale) {
  AffecterTexte(ANoeud, DateHeureIso8601(AValeur, AHeureLocale));
}

Ref<IDOMElement> TXMLUtils::AjouterNoeudFils(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils) {
  // The element comes from the parent's own document; for a document node ownerDocument gives the
  // document itself, so a root can be added this way too.
  Ref<IDOMElement> element = Present(ANoeudPere)->ownerDocument()->createElement(ANomFils);
  ANoeudPere->appendChild(element);
  return element;
}

Ref<IDOMNode> TXMLUtils::AjouterNoeudFils(const Ref<IDOMNode>& ANoeudPere, const Ref<IDOMNode>& ANoeud) {
  return Present(ANoeudPere)->appendChild(ANoeud);
}

Ref<IDOMElement> TXMLUtils::AjouterNoeudFilsNS(const Ref<IDOMNode>& ANoeudPere, StringView ANamespace,
                                               StringView ANomFils) {
  Ref<IDOMElement> element = Present(ANoeudPere)->ownerDocument()->createElementNS(ANamespace, ANomFils);
  ANoeudPere->appendChild(element);
  return element;
}

Ref<IDOMElement> TXMLUtils::AjouterNoeudTexte(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils,
                                              StringView AValeur) {
  Ref<IDOMElement> element = AjouterNoeudFils(ANoeudPere, ANomFils);
  if (!AValeur.empty()) AffecterTexte(element, AValeur);
  return element;
}

Ref<IDOMElement> TXMLUtils::AjouterNoeudCard(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils,
                                             uint32_t AValeur) {
  return AjouterNoeudTexte(ANoeudPere, ANomFils, UIntToStr(AValeur));
}

Ref<IDOMElement> TXMLUtils::AjouterNoeudInt(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils,
                                            int32_t AValeur) {
  return AjouterNoeudTexte(ANoeudPere, ANomFils, IntToStr(AValeur));
}

Ref<IDOMElement> TXMLUtils::AjouterNoeudInt64(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils,
                                              int64_t AValeur) {
  return AjouterNoeudTexte(ANoeudPere, ANomFils, IntToStr(AValeur));
}

Ref<IDOMElement> TXMLUtils::AjouterNoeudBool(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils,
                                             bool AValeur) {
  return AjouterNoeudTexte(ANoeudPere, ANomFils, AValeur ? u"true" : u"false");
}

Ref<IDOMElement> TXMLUtils::AjouterNoeudDatetime(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils,
                                                 TDateTime ADate, bool AHeureLocale) {
  Ref<IDOMElement> element = AjouterNoeudFils(ANoeudPere, ANomFils);
  if (ADate != 0) AffecterDateTime(element, ADate, AHeureLocale);
  return element;
}

void TXMLUtils::SupprimerNoeud(const Ref<IDOMNode>& ANoeud) {
  // A detached node has no parent and is left alone, and so is an attribute, for which parentNode
  // answers null.
  if (Ref<IDOMNode> parent = Present(ANoeud)->parentNode()) parent->removeChild(ANoeud);
}

// ---------------------------------------------------------------------------

TListeNoeudsDOM SelectionnerNoeuds(const Ref<IDOMNode>& ANoeud, StringView AXPath) {
  return ANoeud ? ANoeud->selectNodes(AXPath) : TListeNoeudsDOM();
}

Ref<IDOMNode> SelectionnerNoeud(const Ref<IDOMNode>& ANoeud, StringView AXPath) {
  return ANoeud ? ANoeud->selectNode(AXPath) : nullptr;
}

bool NoeudExiste(const Ref<IDOMNode>& ANoeud, StringView AXPath) {
  return static_cast<bool>(SelectionnerNoeud(ANoeud, AXPath));
}

// Compares exactly and throws on the rest, where TexteEnBooleen would accept "True" and read "yes"
// as false.
bool BooleenDepuisXsd(StringView AValeur) {
  if (AValeur == u"true" || AValeur == u"1") return true;
  if (AValeur == u"false" || AValeur == u"0") return false;
  throw EConvertError(Format(RS_XsdBooleanIncorrect_S, {AValeur}));
}

String ForcerEncodageUTF8(StringView AXml) {
  // Only "<?xml" followed by a blank or "?>" declares: any other processing instruction first in the
  // text is content, and a declaration goes before it.
  const bool declare = AXml.starts_with(u"<?xml") &&
                       (AXml.substr(5, 2) == u"?>" || (AXml.size() > 5 && EstBlancXml(AXml[5])));
  if (!declare) return String(DeclarationUTF8) + String(FinDeLigne) + String(AXml);
  String texte(AXml);
  const size_t finDeclaration = texte.find(u"?>");
  if (finDeclaration == String::npos) return texte;
  // A view into texte: its offsets serve for the edits below, but replace and insert may move the
  // characters, so it must not be read after them.
  const StringView declaration = StringView(texte).substr(0, finDeclaration);
  size_t debut, fin;
  if (ChercherPseudoAttribut(declaration, u"encoding", debut, fin)) {
    if (MajusculesInvariant(declaration.substr(debut, fin - debut)) != u"UTF-8")
      texte.replace(debut, fin - debut, u"UTF-8");
  } else if (ChercherPseudoAttribut(declaration, u"version", debut, fin)) {
    // fin is the closing quote, so version="1.0" standalone="yes" gets its encoding between the
    // two, the order XML requires.
    texte.insert(fin + 1, u" encoding=\"UTF-8\"");
  } else {
    texte.insert(finDeclaration, u" encoding=\"UTF-8\"");
  }
  return texte;
}

}  // namespace orv
