// The nodes and elements of the document model (XmlDomInterne.h).
#include "foundation/text/XmlDom.h"

#include "foundation/text/FragmentSgml.h"
#include "foundation/text/XmlDomInterne.h"
#include "platform/rtl/XPathXml.h"

namespace orv::xml_dom {

// ---------------------------------------------------------------------------

TNoeudDOM::TNoeudDOM(bool AAutoLiberation, TDocumentDOM* ADocument, TNoeudXml ANoeud)
    : TObjetInterfacable(AAutoLiberation), FNoeud(ANoeud), FDocument(ADocument), FGardeDocument(ADocument) {}

TNoeudDOM::~TNoeudDOM() = default;

// A null FDocument marks the document node itself. The downcast rests on that, so a node of
// another class must not be built with a null document.
TDocumentDOM& TNoeudDOM::Document() { return FDocument ? *FDocument : static_cast<TDocumentDOM&>(*this); }

TypeNoeudDOM TNoeudDOM::nodeType() {
  const TypeNoeudXml type = FNoeud.Type();
  // Only the document type is mapped by hand; the other types are cast, so both enumerations must
  // keep the same numbers for them.
  if (type == TypeNoeudXml::Dtd) return DOCUMENT_TYPE_NODE;
  return static_cast<TypeNoeudDOM>(type);
}

String TNoeudDOM::nodeName() {
  switch (FNoeud.Type()) {
    case TypeNoeudXml::Element:
    case TypeNoeudXml::Attribut:
      // Includes the prefix, unlike localName: for p:item this gives "p:item" and localName gives
      // "item".
      return FNoeud.NomQualifie();
    case TypeNoeudXml::Texte:
      return u"#text";
    case TypeNoeudXml::SectionCData:
      return u"#cdata-section";
    case TypeNoeudXml::Commentaire:
      return u"#comment";
    case TypeNoeudXml::Document:
      return u"#document";
    case TypeNoeudXml::Fragment:
      return u"#document-fragment";
    default:
      return FNoeud.Nom();
  }
}

String TNoeudDOM::localName() {
  const TypeNoeudXml type = FNoeud.Type();
  if (type != TypeNoeudXml::Element && type != TypeNoeudXml::Attribut) return {};
  return FNoeud.Nom();
}

String TNoeudDOM::namespaceURI() {
  const TypeNoeudXml type = FNoeud.Type();
  if (type != TypeNoeudXml::Element && type != TypeNoeudXml::Attribut) return {};
  return FNoeud.EspaceDeNoms();
}

String TNoeudDOM::nodeValue() {
  switch (FNoeud.Type()) {
    case TypeNoeudXml::Texte:
    case TypeNoeudXml::SectionCData:
    case TypeNoeudXml::Commentaire:
    case TypeNoeudXml::InstructionTraitement:
      return FNoeud.Contenu();
    case TypeNoeudXml::Attribut:
      return FNoeud.ContenuComplet();
    // Elements, documents and fragments have no value of their own; text() is the method that
    // gathers what lies beneath them.
    default:
      return {};
  }
}

void TNoeudDOM::setNodeValue(StringView AValeur) {
  switch (FNoeud.Type()) {
    case TypeNoeudXml::Texte:
    case TypeNoeudXml::SectionCData:
    case TypeNoeudXml::Commentaire:
    case TypeNoeudXml::InstructionTraitement:
      FNoeud.DefinirContenu(AValeur);
      break;
    case TypeNoeudXml::Attribut:
      Document().Xml().DefinirValeurAttribut(FNoeud, AValeur);
      break;
    // Setting a value on an element or a document is ignored, not refused.
    default:
      break;
  }
}

Ref<IDOMNode> TNoeudDOM::parentNode() {
  // In the DOM an attribute is not a child of its element, so it reports no parent, and no
  // siblings below.
  if (FNoeud.Type() == TypeNoeudXml::Attribut) return nullptr;
  return Document().Envelopper(FNoeud.Parent());
}

Ref<IDOMNode> TNoeudDOM::firstChild() { return Document().Envelopper(PremierEnfant()); }

Ref<IDOMNode> TNoeudDOM::lastChild() {
  return Document().Envelopper(PeutAvoirDesEnfants(FNoeud) ? FNoeud.DernierEnfant() : TNoeudXml());
}

Ref<IDOMNode> TNoeudDOM::previousSibling() {
  if (FNoeud.Type() == TypeNoeudXml::Attribut) return nullptr;
  return Document().Envelopper(FNoeud.Precedent());
}

Ref<IDOMNode> TNoeudDOM::nextSibling() {
  if (FNoeud.Type() == TypeNoeudXml::Attribut) return nullptr;
  return Document().Envelopper(FNoeud.Suivant());
}

TListeNoeudsDOM TNoeudDOM::childNodes() {
  TListeNoeudsDOM enfants;
  // Walks the underlying nodes, not the wrappers; a node for which Envelopper gives null is left
  // out of the list.
  for (TNoeudXml n = PremierEnfant(); n; n = n.Suivant())
    if (Ref<IDOMNode> e = Document().Envelopper(n)) enfants.push_back(std::move(e));
  return enfants;
}

bool TNoeudDOM::hasChildNodes() { return static_cast<bool>(PremierEnfant()); }

Ref<IDOMDocument> TNoeudDOM::ownerDocument() {
  return Ref<IDOMDocument>(static_cast<IDOMDocument*>(&Document()));
}

Ref<IDOMNode> TNoeudDOM::appendChild(const Ref<IDOMNode>& ANouveau) {
  // A null reference means the end of the list, so appending obeys the same checks as inserting.
  return insertBefore(ANouveau, nullptr);
}

// The checks come before Inserer, so a refused insertion leaves the tree unchanged. A declaration
// can be appended only to an empty document, where the null reference equals the null first child.
Ref<IDOMNode> TNoeudDOM::insertBefore(const Ref<IDOMNode>& ANouveau, const Ref<IDOMNode>& AReference) {
  TDocumentDOM& document = Document();
  const TNoeudXml n = Implementation(ANouveau)->Noeud();
  const TNoeudXml avant = AReference ? Implementation(AReference)->Noeud() : TNoeudXml();
  if (avant && avant.Parent() != FNoeud) throw EDOMException(String(RS_DOMPasUnEnfant));
  const auto refuser = [] { throw EDOMException(String(RS_DOMInsertionImpossible)); };

  const TypeNoeudXml type = n.Type();
  if (!PeutAvoirDesEnfants(FNoeud) || type == TypeNoeudXml::Attribut || type == TypeNoeudXml::Document ||
      type == TypeNoeudXml::Dtd || type == TypeNoeudXml::DeclarationEspaceDeNoms)
    refuser();
  // Climbs from this node to the top: inserting a node into itself or into one of its descendants
  // would make a cycle.
  for (TNoeudXml p = FNoeud; p; p = p.Parent())
    if (p == n) refuser();
  if (FNoeud.Type() == TypeNoeudXml::Document) {
    if (type != TypeNoeudXml::Element && type != TypeNoeudXml::InstructionTraitement &&
        type != TypeNoeudXml::Commentaire)
      refuser();
    // A document has one root element. The test against n lets the present root be moved, for
    // instance after a comment.
    if (type == TypeNoeudXml::Element)
      for (TNoeudXml c = FNoeud.PremierEnfant(); c; c = c.Suivant())
        if (c.Type() == TypeNoeudXml::Element && c != n) refuser();
  }
  // The declaration comes first, and nothing goes before it.
  if (EstDeclaration(n) && (FNoeud.Type() != TypeNoeudXml::Document || avant != FNoeud.PremierEnfant()))
    refuser();
  if (avant && EstDeclaration(avant) && avant == FNoeud.PremierEnfant()) refuser();
  // A node placed before itself is already where it should be, so the tree is not touched.
  if (n == avant) return ANouveau;

  return document.Envelopper(document.Xml().Inserer(FNoeud, n, avant));
}

Ref<IDOMNode> TNoeudDOM::removeChild(const Ref<IDOMNode>& AAncien) {
  const TNoeudXml n = Implementation(AAncien)->Noeud();
  // An attribute is turned away by type, whatever its Parent says; removeAttribute is the way to
  // take one off.
  if (n.Type() == TypeNoeudXml::Attribut || n.Parent() != FNoeud) throw EDOMException(String(RS_DOMPasUnEnfant));
  Document().Xml().Retirer(n);
  // The node is detached but still belongs to this document, so the caller can insert it again
  // elsewhere.
  return Document().Envelopper(n);
}

String TNoeudDOM::xml() {
  // Written here as name="value" with the value escaped, since it stands outside any tag; other
  // nodes are left to the document's writer.
  if (FNoeud.Type() == TypeNoeudXml::Attribut)
    return nodeName() + u"=\"" + EchapperCaracteresHtml(nodeValue(), true) + u"\"";
  return Document().Xml().Xml(FNoeud);
}

String TNoeudDOM::text() {
  if (!PeutAvoirDesEnfants(FNoeud)) return nodeValue();
  return FNoeud.TexteDescendants();
}

Ref<IDOMNode> TNoeudDOM::selectNode(StringView AXPath) {
  // The whole selection is made and its first node kept, so a wrong expression throws here as
  // well, while no match gives null.
  TListeNoeudsDOM noeuds = selectNodes(AXPath);
  return noeuds.empty() ? nullptr : noeuds.front();
}

TListeNoeudsDOM TNoeudDOM::selectNodes(StringView AXPath) {
  std::vector<TNoeudXml> selection;
  // False means that the expression could not be used; an expression that matches nothing succeeds
  // and gives an empty list.
  if (!SelectionnerXPath(FNoeud, AXPath, Document().EspacesSelection(), selection))
    throw EDOMException(Format(RS_DOMXPathIncorrect_S, {AXPath}));
  TListeNoeudsDOM noeuds;
  for (const TNoeudXml n : selection)
    if (Ref<IDOMNode> e = Document().Envelopper(n)) noeuds.push_back(std::move(e));
  return noeuds;
}

// ---------------------------------------------------------------------------

String TElementDOM::getAttribute(StringView ANom) {
  const TNoeudXml a = Document().Xml().TrouverAttribut(FNoeud, ANom);
  return a ? a.ContenuComplet() : String();
}

bool TElementDOM::hasAttribute(StringView ANom) {
  return static_cast<bool>(Document().Xml().TrouverAttribut(FNoeud, ANom));
}

void TElementDOM::setAttribute(StringView ANom, StringView AValeur) {
  TDocumentXml& xml = Document().Xml();
  // "xmlns" and "xmlns:p" are the element's namespace declarations, not attributes: written as
  // attributes they would repeat (or contradict) a declaration the element already carries.
  constexpr StringView declaration = u"xmlns";
  // The colon test lets a name such as "xmlnsx" go on as an ordinary attribute; the index is read
  // only when the name is longer than "xmlns".
  if (ANom.substr(0, declaration.size()) == declaration &&
      (ANom.size() == declaration.size() || ANom[declaration.size()] == u':')) {
    // "xmlns:p" gives the prefix "p"; plain "xmlns" gives an empty one, for the default namespace,
    // which has no name to verify.
    const StringView prefixe = ANom.size() == declaration.size() ? StringView() : ANom.substr(declaration.size() + 1);
    if (!prefixe.empty()) VerifierNom(prefixe);
    if (!xml.DeclarerEspaceDeNoms(FNoeud, AValeur, prefixe))
      throw EDOMException(Format(RS_DOMEspaceDeNomsEnConflit_S, {ANom}));
    return;
  }
  // An attribute already there keeps its node and gets the new value; its name is not verified
  // again, as only a new attribute needs that.
  if (const TNoeudXml a = xml.TrouverAttribut(FNoeud, ANom)) return xml.DefinirValeurAttribut(a, AValeur);
  VerifierNom(ANom);
  xml.AjouterAttribut(FNoeud, ANom, AValeur);
}

void TElementDOM::removeAttribute(StringView ANom) {
  TDocumentXml& xml = Document().Xml();
  // Removing an attribute that the element does not have does nothing.
  if (const TNoeudXml a = xml.TrouverAttribut(FNoeud, ANom)) xml.Retirer(a);
}

}  // namespace orv::xml_dom
