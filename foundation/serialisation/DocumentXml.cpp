/*
 * Wraps a libxml2 tree: a document owns the native nodes, and the element handles only point into
 * it. Text is converted to UTF-8 on the way in and back to String on the way out, and every buffer
 * libxml2 allocates is released here. Handles become invalid when their document is destroyed,
 * reloaded, or has their root replaced. XPath selection uses the prefixes last set on the
 * document, so these must be set before a prefixed expression is evaluated.
 */
#include "foundation/serialisation/DocumentXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <mutex>

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The flag makes the initialisation run once per process, even when several threads build their
// first document together.
void InitialiserLibxml() {
  static std::once_flag fait;
  std::call_once(fait, [] { xmlInitParser(); });
}

// Borrows the string's buffer. With a temporary, as in X(UTF8Encode(...)), the pointer lives until
// the end of the full expression, so it may be passed to a call but not kept in a variable.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

String DepuisXml(const xmlChar* s) { return s ? UTF8ToString(reinterpret_cast<const char*>(s)) : String(); }

// A string that libxml2 allocated.
String PrendreXml(xmlChar* s) {
  String resultat = DepuisXml(s);
  xmlFree(s);
  return resultat;
}

bool EstElement(xmlNode* n) { return n && n->type == XML_ELEMENT_NODE; }

// Returns n itself when it is already an element, otherwise the next sibling that is one, or null
// at the end of the list.
xmlNode* ElementDepuis(xmlNode* n) {
  while (n && !EstElement(n)) n = n->next;
  return n;
}

}  // namespace

// ---- TNoeudXml

String TNoeudXml::Nom() const { return DepuisXml(FNoeud->name); }

// Tells an absent attribute from an empty one, which GetAttribut returns alike as an empty string.
bool TNoeudXml::AAttribut(StringView ANom) const { return xmlHasProp(FNoeud, X(UTF8Encode(ANom))) != nullptr; }

String TNoeudXml::GetAttribut(StringView ANom) const { return PrendreXml(xmlGetProp(FNoeud, X(UTF8Encode(ANom)))); }

void TNoeudXml::SetAttribut(StringView ANom, StringView AValeur) {
  xmlSetProp(FNoeud, X(UTF8Encode(ANom)), X(UTF8Encode(AValeur)));
}

String TNoeudXml::Texte() const { return PrendreXml(xmlNodeGetContent(FNoeud)); }

void TNoeudXml::SetTexte(StringView ATexte) {
  // Escaped here: xmlNodeSetContent would read entity references in the text.
  xmlChar* echappe = xmlEncodeSpecialChars(FNoeud->doc, X(UTF8Encode(ATexte)));
  // The node keeps its own content built from the escaped text, so the buffer is still ours to
  // free.
  xmlNodeSetContent(FNoeud, echappe);
  xmlFree(echappe);
}

TNoeudXml TNoeudXml::AjouterEnfant(StringView ANom) {
  // With no namespace given, libxml2 lets the child inherit the one of its parent.
  return TNoeudXml(xmlNewChild(FNoeud, nullptr, X(UTF8Encode(ANom)), nullptr));
}

TNoeudXml TNoeudXml::PremierEnfant() const { return TNoeudXml(ElementDepuis(FNoeud->children)); }

TNoeudXml TNoeudXml::Suivant() const { return TNoeudXml(ElementDepuis(FNoeud->next)); }

// Looks at direct children only and returns the first match. The name compared is the local one:
// an element written a:b is found as "b".
TNoeudXml TNoeudXml::Enfant(StringView ANom) const {
  for (TNoeudXml n = PremierEnfant(); n; n = n.Suivant())
    if (n.Nom() == ANom) return n;
  return TNoeudXml();
}

// ---- TDocumentXml

TDocumentXml::TDocumentXml() {
  InitialiserLibxml();
  // The new document has no root, so Racine gives the empty handle until CreerRacine or Charger
  // has run.
  FDocument = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
}

TDocumentXml::~TDocumentXml() { xmlFreeDoc(FDocument); }

void TDocumentXml::Charger(std::string_view AOctets) {
  // No network, no DTD, entities left as they are; errors are not printed.
  constexpr int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDoc* document = xmlReadMemory(AOctets.data(), static_cast<int>(AOctets.size()), nullptr, nullptr, options);
  // The current document is still untouched here, so a failed load leaves it as it was.
  if (!document) {
    const xmlError* erreur = xmlGetLastError();
    String raison = erreur && erreur->message ? UTF8ToString(erreur->message) : String();
    while (!raison.empty() && (raison.back() == u'\n' || raison.back() == u' ')) raison.pop_back();
    throw Exception(Format(RS_DocumentXmlIncorrect_S, {raison}));
  }
  xmlFreeDoc(FDocument);
  FDocument = document;
}

std::string TDocumentXml::Enregistrer() const {
  xmlChar* texte = nullptr;
  int taille = 0;
  xmlDocDumpMemoryEnc(FDocument, &texte, &taille, "UTF-8");
  std::string resultat(reinterpret_cast<const char*>(texte), static_cast<size_t>(taille));
  xmlFree(texte);
  return resultat;
}

TNoeudXml TDocumentXml::Racine() const { return TNoeudXml(xmlDocGetRootElement(FDocument)); }

TNoeudXml TDocumentXml::CreerRacine(StringView ANom) {
  xmlNode* racine = xmlNewDocNode(FDocument, nullptr, X(UTF8Encode(ANom)), nullptr);
  // Setting a root only unlinks the former one; it must be freed here, which ends the handles into
  // its subtree.
  if (xmlNode* ancienne = xmlDocSetRootElement(FDocument, racine)) xmlFreeNode(ancienne);
  return TNoeudXml(racine);
}

// Reads the declarations from left to right into a local list. For xmlns:a='u', the prefix starts
// at 6, the equals sign is at 7 and the quotes at 8 and 10, giving "a" and "u"; reading resumes at
// 11.
void TDocumentXml::SetSelectionNamespaces(StringView AValeur) {
  std::vector<std::pair<std::string, std::string>> espaces;
  const std::string texte = UTF8Encode(AValeur);
  size_t i = 0;
  auto blancs = [&] {
    while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t' || texte[i] == '\r' || texte[i] == '\n')) ++i;
  };
  auto refuser = [&] { throw EArgumentException(Format(RS_EspacesDeNomsIncorrects_S, {AValeur})); };
  for (blancs(); i < texte.size(); blancs()) {
    if (texte.compare(i, 6, "xmlns:") != 0) refuser();
    i += 6;
    const size_t egal = texte.find('=', i);
    if (egal == std::string::npos || egal == i) refuser();
    std::string prefixe = texte.substr(i, egal - i);
    i = egal + 1;
    if (i >= texte.size() || (texte[i] != '\'' && texte[i] != '"')) refuser();
    // The closing quote must be the same character as the opening one, so a URI may contain the
    // other kind.
    const size_t fin = texte.find(texte[i], i + 1);
    if (fin == std::string::npos) refuser();
    espaces.emplace_back(std::move(prefixe), texte.substr(i + 1, fin - i - 1));
    i = fin + 1;
  }
  // Stored only once the whole text has been accepted: a refused text keeps the previous prefixes,
  // and an empty one clears them.
  FEspacesDeNoms = std::move(espaces);
}

std::vector<TNoeudXml> TDocumentXml::SelectionnerNoeuds(StringView AXPath) const {
  std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> contexte(xmlXPathNewContext(FDocument),
                                                                            &xmlXPathFreeContext);
  // The failure is reported by the exception below, not on the error output.
  contexte->error = [](void*, xmlError*) {};
  // The context is new for each selection, so the prefixes are registered again each time.
  for (const auto& [prefixe, uri] : FEspacesDeNoms) xmlXPathRegisterNs(contexte.get(), X(prefixe), X(uri));
  std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> resultat(
      xmlXPathEvalExpression(X(UTF8Encode(AXPath)), contexte.get()), &xmlXPathFreeObject);
  if (!resultat) throw Exception(Format(RS_ExpressionXPathIncorrecte_S, {AXPath}));
  std::vector<TNoeudXml> noeuds;
  // An expression that yields a number, string or boolean gives an empty list, and attributes or
  // text nodes in a node set are left out.
  if (resultat->type == XPATH_NODESET && resultat->nodesetval)
    for (int i = 0; i < resultat->nodesetval->nodeNr; ++i)
      if (EstElement(resultat->nodesetval->nodeTab[i])) noeuds.emplace_back(resultat->nodesetval->nodeTab[i]);
  return noeuds;
}

}  // namespace orv
