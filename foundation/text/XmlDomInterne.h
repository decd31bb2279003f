// The classes behind the document model of XmlDom.h, shared by its two
// units: XmlDom.cpp (nodes and elements) and XmlDomDocument.cpp (the
// document: creation of nodes, selection namespaces, loading). Nothing
// outside them includes this header.
#pragma once

#include <utility>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/text/Chaines_Xml.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/DocumentXml.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NoeudXml.h"

namespace orv::xml_dom {

// Called before the tree is touched, so that a refused name leaves no node behind.
inline void VerifierNom(StringView ANom) {
  if (!NomXmlValide(ANom)) throw EDOMException(Format(RS_DOMNomIncorrect_S, {ANom}));
}

// The kinds whose children are shown to callers. Others, attributes and entity references among
// them, answer false and so look childless through PremierEnfant.
inline bool PeutAvoirDesEnfants(TNoeudXml AN) {
  const TypeNoeudXml type = AN.Type();
  return type == TypeNoeudXml::Element || type == TypeNoeudXml::Document || type == TypeNoeudXml::Fragment;
}

// The XML declaration: a processing instruction "xml" (in any case).
inline bool EstDeclaration(TNoeudXml AN) {
  // The null test comes first because the type and the name are read from the node.
  if (!AN || AN.Type() != TypeNoeudXml::InstructionTraitement) return false;
  const String nom = AN.Nom();
  // The length test keeps the three indexes in range and rules out longer targets such as
  // "xml-stylesheet". Setting bit 0x20 turns an ASCII capital into its small letter: "X" is 0x58
  // and becomes 0x78, "x".
  return nom.size() == 3 && (nom[0] | 0x20) == u'x' && (nom[1] | 0x20) == u'm' && (nom[2] | 0x20) == u'l';
}

class TDocumentDOM;

// A counted handle on one node of a tree that belongs to a TDocumentDOM. It copies nothing from
// the node, and the document makes such handles as nodes are asked for, so several may stand for
// the same node at once.
class TNoeudDOM : public TObjetInterfacable, public IDOMNode {
  ORV_CLASSE(TNoeudDOM, TObjetInterfacable, IDOMNode)
public:
  // ADocument nil: the node is the document itself.
  TNoeudDOM(bool AAutoLiberation, TDocumentDOM* ADocument, TNoeudXml ANoeud);
  ~TNoeudDOM() override;

  TypeNoeudDOM nodeType() override;
  String nodeName() override;
  String localName() override;
  String namespaceURI() override;
  String nodeValue() override;
  void setNodeValue(StringView AValeur) override;
  Ref<IDOMNode> parentNode() override;
  Ref<IDOMNode> firstChild() override;
  Ref<IDOMNode> lastChild() override;
  Ref<IDOMNode> previousSibling() override;
  Ref<IDOMNode> nextSibling() override;
  TListeNoeudsDOM childNodes() override;
  bool hasChildNodes() override;
  Ref<IDOMDocument> ownerDocument() override;
  Ref<IDOMNode> appendChild(const Ref<IDOMNode>& ANouveau) override;
  Ref<IDOMNode> insertBefore(const Ref<IDOMNode>& ANouveau, const Ref<IDOMNode>& AReference) override;
  Ref<IDOMNode> removeChild(const Ref<IDOMNode>& AAncien) override;
  String xml() override;
  String text() override;
  Ref<IDOMNode> selectNode(StringView AXPath) override;
  TListeNoeudsDOM selectNodes(StringView AXPath) override;

  // The bare node, without a reference count: it does not keep the document alive, so hold the
  // wrapper while using it.
  TNoeudXml Noeud() const { return FNoeud; }
  TDocumentDOM& Document();

protected:
  // The children a caller may see: those of elements and documents only (an
  // entity reference's children are the entity's own).
  TNoeudXml PremierEnfant() const { return PeutAvoirDesEnfants(FNoeud) ? FNoeud.PremierEnfant() : TNoeudXml(); }

  // Protected rather than private because TDocumentDOM sets it itself: once its own tree exists,
  // and again after each load.
  TNoeudXml FNoeud;

private:
  // A plain pointer that counts for nothing in the document's lifetime; FGardeDocument is the
  // counted one.
  TDocumentDOM* FDocument;
  // Keeps the document, and with it the tree that FNoeud points into, alive as long as this
  // wrapper. It must stay empty when the node is the document itself: an object holding a counted
  // reference to itself would never be freed.
  Ref<TDocumentDOM> FGardeDocument;
};

// The members of the node interface, restated by the classes whose own
// interface extends it.
#define ORV_RELAIS_NOEUD_DOM                                                                            \
  TypeNoeudDOM nodeType() override { return TNoeudDOM::nodeType(); }                                    \
  String nodeName() override { return TNoeudDOM::nodeName(); }                                          \
  String localName() override { return TNoeudDOM::localName(); }                                        \
  String namespaceURI() override { return TNoeudDOM::namespaceURI(); }                                  \
  String nodeValue() override { return TNoeudDOM::nodeValue(); }                                        \
  void setNodeValue(StringView AValeur) override { TNoeudDOM::setNodeValue(AValeur); }                  \
  Ref<IDOMNode> parentNode() override { return TNoeudDOM::parentNode(); }                               \
  Ref<IDOMNode> firstChild() override { return TNoeudDOM::firstChild(); }                               \
  Ref<IDOMNode> lastChild() override { return TNoeudDOM::lastChild(); }                                 \
  Ref<IDOMNode> previousSibling() override { return TNoeudDOM::previousSibling(); }                     \
  Ref<IDOMNode> nextSibling() override { return TNoeudDOM::nextSibling(); }                             \
  TListeNoeudsDOM childNodes() override { return TNoeudDOM::childNodes(); }                             \
  bool hasChildNodes() override { return TNoeudDOM::hasChildNodes(); }                                  \
  Ref<IDOMDocument> ownerDocument() override { return TNoeudDOM::ownerDocument(); }                     \
  Ref<IDOMNode> appendChild(const Ref<IDOMNode>& ANouveau) override {                                   \
    return TNoeudDOM::appendChild(ANouveau);                                                            \
  }                                                                                                     \
  Ref<IDOMNode> insertBefore(const Ref<IDOMNode>& ANouveau, const Ref<IDOMNode>& AReference) override { \
    return TNoeudDOM::insertBefore(ANouveau, AReference);                                               \
  }                                                                                                     \
  Ref<IDOMNode> removeChild(const Ref<IDOMNode>& AAncien) override {                                    \
    return TNoeudDOM::removeChild(AAncien);                                                             \
  }                                                                                                     \
  String xml() override { return TNoeudDOM::xml(); }                                                    \
  String text() override { return TNoeudDOM::text(); }                                                  \
  Ref<IDOMNode> selectNode(StringView AXPath) override { return TNoeudDOM::selectNode(AXPath); }        \
  TListeNoeudsDOM selectNodes(StringView AXPath) override { return TNoeudDOM::selectNodes(AXPath); }

// Contains two IDOMNode parts, one through TNoeudDOM and one through IDOMElement, as the
// inheritance is not virtual. A direct conversion to IDOMNode is therefore ambiguous, and
// CommeNoeud goes through TNoeudDOM instead.
class TElementDOM : public TNoeudDOM, public IDOMElement {
  ORV_CLASSE(TElementDOM, TNoeudDOM, IDOMElement)
public:
  using TNoeudDOM::TNoeudDOM;
  // TNoeudDOM implements the node methods for its own IDOMNode part but not for the one under
  // IDOMElement, which would leave this class abstract. Restating them here overrides both. The
  // qualified calls inside are not virtual; without the qualifier each method would call itself. A
  // method added to IDOMNode has to be added to the macro as well.
  ORV_RELAIS_NOEUD_DOM

  String tagName() override { return nodeName(); }
  String getAttribute(StringView ANom) override;
  bool hasAttribute(StringView ANom) override;
  void setAttribute(StringView ANom, StringView AValeur) override;
  void removeAttribute(StringView ANom) override;
};

// Both the document node and the owner of the tree. Element and node wrappers receive a pointer to
// it from Envelopper, and the two classes share the node methods through TNoeudDOM.
class TDocumentDOM : public TNoeudDOM, public IDOMDocument {
  ORV_CLASSE(TDocumentDOM, TNoeudDOM, IDOMDocument)
public:
  // The base part is built before the member FXml, so there is no node to give it yet: it receives
  // a null one, and the body sets FNoeud once the tree exists.
  explicit TDocumentDOM(bool AAutoLiberation) : TNoeudDOM(AAutoLiberation, nullptr, TNoeudXml()) {
    FNoeud = FXml.Noeud();
  }
  ORV_RELAIS_NOEUD_DOM

  Ref<IDOMElement> documentElement() override;
  Ref<IDOMElement> createElement(StringView ANom) override;
  Ref<IDOMElement> createElementNS(StringView AEspaceDeNoms, StringView ANomQualifie) override;
  Ref<IDOMNode> createTextNode(StringView ATexte) override;
  Ref<IDOMNode> createComment(StringView ATexte) override;
  Ref<IDOMNode> createProcessingInstruction(StringView ACible, StringView ADonnees) override;
  void setSelectionNamespaces(StringView ADeclarations) override;
  bool loadxml(StringView ATexte) override;
  bool loadFromStream(TStream& AFlux) override;
  void saveToStream(TStream& AFlux) override { FXml.Enregistrer(AFlux); }
  String parseErrorReason() override { return FXml.RaisonErreur(); }

  // The tree, its nodes out of place and the trees replaced by loads.
  TDocumentXml& Xml() { return FXml; }
  // The reference of a node of this document, typed by its kind.
  Ref<IDOMNode> Envelopper(TNoeudXml ANoeud);
  // Prefix and URI.
  const std::vector<std::pair<String, String>>& EspacesSelection() const { return FEspacesSelection; }

private:
  // After a load: the document node is the new tree's.
  bool Charge(bool AResultat) {
    // Done after a failed load as well, which also leaves a new, empty document. With FNoeud still
    // on the old tree, Envelopper would not recognise the new document node as this object and
    // would return nil for it.
    FNoeud = FXml.Noeud();
    return AResultat;
  }

  // As a member of the derived class it is destroyed before the TNoeudDOM part. The base
  // destructor must therefore not follow FNoeud when the node is the document itself.
  TDocumentXml FXml;
  // Survives loads, since Charge does not touch it. setSelectionNamespaces replaces the whole list
  // and never adds to it.
  std::vector<std::pair<String, String>> FEspacesSelection;
};

// A nil reference raises as well, because the cast of a null pointer gives null. A caller to whom
// nil means something must test for it first. The pointer returned is not counted and is good only
// while ANoeud holds its object.
inline TNoeudDOM* Implementation(const Ref<IDOMNode>& ANoeud) {
  auto* n = dynamic_cast<TNoeudDOM*>(ANoeud.get());
  if (!n) throw EDOMException(String(RS_DOMNoeudEtranger));
  return n;
}

// The parameter type settles which IDOMNode part is meant: an element or a document is first
// converted to TNoeudDOM, where there is just one.
inline Ref<IDOMNode> CommeNoeud(TNoeudDOM* ANoeud) { return Ref<IDOMNode>(static_cast<IDOMNode*>(ANoeud)); }

}  // namespace orv::xml_dom
