/*
 * Reads and edits a libxml2 node in place behind a non-owning handle. Each member of the class
 * starts from the node the handle designates, then returns a converted text or the handle of a
 * neighbour. Members that touch fields present only in some kinds of node test the type first.
 */
#include "platform/rtl/NoeudXml.h"

#include <string>

#include "platform/rtl/LibXmlInterne.h"

namespace orv {

namespace {

// Guards the content field: an attribute is laid out like a node only in its first members, so
// reading content through it would read another field.
bool PorteUnContenu(const xmlNode* AN) {
  return AN->type == XML_TEXT_NODE || AN->type == XML_CDATA_SECTION_NODE || AN->type == XML_COMMENT_NODE ||
         AN->type == XML_PI_NODE;
}

// Depth-first, so the order is the document's: <a>x<b>y</b>z</a> gives "xyz". Comments and
// processing instructions are passed over.
void AjouterTextes(const xmlNode* ANoeud, std::string& ATexte) {
  for (const xmlNode* n = ANoeud->children; n; n = n->next) {
    if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content)
      ATexte += reinterpret_cast<const char*>(n->content);
    else if (n->type == XML_ELEMENT_NODE)
      AjouterTextes(n, ATexte);
  }
}

}  // namespace

void InitialiserLibXml() {
  // A local static is initialised once, even when several threads arrive together; the comma
  // supplies a value because xmlInitParser returns none.
  static const bool fait = (xmlInitParser(), true);
  (void)fait;
}

// An attribute (xmlAttr) begins with the same members as any node: its name,
// children, parent, siblings and namespace are read the same way.

TypeNoeudXml TNoeudXml::Type() const { return static_cast<TypeNoeudXml>(N(*this)->type); }

String TNoeudXml::Nom() const { return DepuisXml(N(*this)->name); }

String TNoeudXml::NomQualifie() const {
  const xmlNode* n = N(*this);
  String nom = DepuisXml(n->name);
  // A default namespace has no prefix, so the plain name is kept.
  if (n->ns && n->ns->prefix) nom = DepuisXml(n->ns->prefix) + u":" + nom;
  return nom;
}

String TNoeudXml::EspaceDeNoms() const {
  const xmlNode* n = N(*this);
  return n->ns ? DepuisXml(n->ns->href) : String();
}

String TNoeudXml::Contenu() const {
  const xmlNode* n = N(*this);
  return PorteUnContenu(n) ? DepuisXml(n->content) : String();
}

// xmlNodeGetContent allocates its result, unlike the strings read directly from the tree.
String TNoeudXml::ContenuComplet() const { return DepuisXmlLibere(xmlNodeGetContent(N(*this))); }

void TNoeudXml::DefinirContenu(StringView ATexte) const {
  xmlNode* n = N(*this);
  // On an element, xmlNodeSetContent would replace the children, so other kinds are left alone.
  if (PorteUnContenu(n)) xmlNodeSetContent(n, TexteXml(ATexte));
}

String TNoeudXml::TexteDescendants() const {
  std::string texte;
  AjouterTextes(N(*this), texte);
  return UTF8ToString(texte);
}

TNoeudXml TNoeudXml::Parent() const { return H(N(*this)->parent); }
TNoeudXml TNoeudXml::PremierEnfant() const { return H(N(*this)->children); }
TNoeudXml TNoeudXml::DernierEnfant() const { return H(N(*this)->last); }
TNoeudXml TNoeudXml::Precedent() const { return H(N(*this)->prev); }
TNoeudXml TNoeudXml::Suivant() const { return H(N(*this)->next); }

TNoeudXml TNoeudXml::PremierAttribut() const {
  const xmlNode* n = N(*this);
  return n->type == XML_ELEMENT_NODE ? TAccesNoeudXml::Handle(n->properties) : TNoeudXml();
}

// The second argument, 0, refuses blanks around the name.
bool NomXmlValide(StringView ANom) { return !ANom.empty() && xmlValidateName(TexteXml(ANom), 0) == 0; }

bool NomXmlSansDeuxPointsValide(StringView ANom) { return xmlValidateNCName(TexteXml(ANom), 0) == 0; }

}  // namespace orv
