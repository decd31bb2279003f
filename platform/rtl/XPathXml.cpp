/*
 * Evaluates an XPath expression with libxml2 in a context built for that one call, then turns the
 * nodes of the result into handles.
 */
#include "platform/rtl/XPathXml.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include "platform/rtl/LibXmlInterne.h"

namespace orv {

namespace {

void IgnorerErreur(void*, xmlError*) {}

}  // namespace

bool SelectionnerXPath(TNoeudXml AContexte, StringView AXPath,
                       const std::vector<std::pair<String, String>>& AEspaces, std::vector<TNoeudXml>& ANoeuds) {
  InitialiserLibXml();
  ANoeuds.clear();
  xmlNode* noeud = TAccesNoeudXml::Noeud(AContexte);
  xmlDoc* doc = noeud->doc ? noeud->doc : reinterpret_cast<xmlDoc*>(noeud);
  xmlXPathContext* contexte = Verifie(xmlXPathNewContext(doc));
  contexte->node = noeud;
  // Keeps libxml2 from reporting errors itself; a malformed expression shows only as a null
  // result.
  contexte->error = IgnorerErreur;
  // Text and attributes carry no namespace declarations, so their parent element's scope is used.
  xmlNode* portee = noeud->type == XML_ELEMENT_NODE ? noeud : noeud->parent;
  if (portee && portee->type == XML_ELEMENT_NODE) {
    if (xmlNs** espaces = xmlGetNsList(doc, portee)) {
      // A default namespace has no prefix and is skipped: in XPath 1.0 an unprefixed name means no
      // namespace.
      for (xmlNs** e = espaces; *e; ++e)
        if ((*e)->prefix) xmlXPathRegisterNs(contexte, (*e)->prefix, (*e)->href);
      xmlFree(espaces);
    }
  }
  // Registered last, so the caller's URI replaces a declared one of the same prefix.
  for (const auto& [prefixe, uri] : AEspaces) xmlXPathRegisterNs(contexte, TexteXml(prefixe), TexteXml(uri));
  xmlXPathObject* resultat = xmlXPathEvalExpression(TexteXml(AXPath), contexte);
  // Freed before the null test so that both exits release it.
  xmlXPathFreeContext(contexte);
  if (!resultat) return false;
  if (resultat->type == XPATH_NODESET && resultat->nodesetval) {
    const xmlNodeSet* ensemble = resultat->nodesetval;
    for (int i = 0; i < ensemble->nodeNr; ++i) {
      xmlNode* n = ensemble->nodeTab[i];
      // Namespace nodes are copies that live only as long as the result.
      if (n && n->type != XML_NAMESPACE_DECL) ANoeuds.push_back(TAccesNoeudXml::Handle(n));
    }
  }
  xmlXPathFreeObject(resultat);
  return true;
}

}  // namespace orv
