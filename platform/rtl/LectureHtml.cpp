/*
 * Parses HTML with libxml2 and flattens its tree into a list of elements in document order.
 * LireElementsHtml owns the library's document from parsing to release. Parcourir copies names,
 * attributes and text out of it, so the list stays usable once the tree is freed.
 */
#include "platform/rtl/LectureHtml.h"

#include <libxml/HTMLparser.h>

#include <climits>

#include "platform/rtl/LibXmlInterne.h"

namespace orv {

namespace {

std::string Utf8(const xmlChar* ATexte) { return ATexte ? reinterpret_cast<const char*>(ATexte) : ""; }

void Parcourir(xmlNode* ANoeud, std::vector<TypeElementHtml>& AElements) {
  // Iterative: a hostile document nests as deep as it likes.
  std::vector<xmlNode*> pile{ANoeud};
  while (!pile.empty()) {
    xmlNode* noeud = pile.back();
    pile.pop_back();
    // Text and comment nodes end here: their parent has already taken the text it needs.
    if (noeud->type != XML_ELEMENT_NODE) continue;
    TypeElementHtml element;
    element.Nom = Utf8(noeud->name);
    for (xmlAttr* a = noeud->properties; a; a = a->next) {
      xmlChar* valeur = xmlNodeListGetString(noeud->doc, a->children, 1);
      element.Attributs.emplace_back(Utf8(a->name), Utf8(valeur));
      xmlFree(valeur);
    }
    std::vector<xmlNode*> enfants;
    for (xmlNode* e = noeud->children; e; e = e->next) {
      if (e->type == XML_TEXT_NODE) element.Texte += Utf8(e->content);
      enfants.push_back(e);
    }
    AElements.push_back(std::move(element));
    // Pushed last to first, so the first child is popped next and its whole subtree comes out
    // before its sibling.
    for (auto e = enfants.rbegin(); e != enfants.rend(); ++e) pile.push_back(*e);
  }
}

}  // namespace

bool LireElementsHtml(std::string_view AHtml, std::vector<TypeElementHtml>& AElements) {
  AElements.clear();
  // The library takes the length as an int, so a longer text is refused before the cast.
  if (AHtml.size() > INT_MAX) return false;
  InitialiserLibXml();
  htmlDocPtr document = htmlReadMemory(AHtml.data(), static_cast<int>(AHtml.size()), nullptr, "UTF-8",
                                       HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  if (!document) return false;
  if (xmlNode* racine = xmlDocGetRootElement(document)) Parcourir(racine, AElements);
  xmlFreeDoc(document);
  return !AElements.empty();
}

}  // namespace orv
