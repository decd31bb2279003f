// The XML document model through which the console builds and reads its XML
// documents (host descriptions exchanged with the network controller, error
// reports, parameter files, the event journal, import and export formats):
// documents, elements, texts and the other nodes as counted interfaces, with
// XPath selection. TXMLUtils (XMLUtils.h) gives the usual operations on top.
//
// Documents are parsed without network access, without loading external DTDs
// and without expanding entities; text made only of blanks between elements
// is dropped on loading (unless xml:space="preserve"), and the XML declaration
// of a loaded document is its first node, a processing instruction "xml", as
// when a document is built with one.
//
// An element created in a namespace declares it; once inserted where that
// declaration is already in scope (same prefix, same URI), its own is
// dropped, so a tree built element by element declares each namespace once.
//
// Every node keeps its document alive. A node removed from its parent stays
// valid, and may be inserted again, while a reference to it remains. A node of
// another document is copied on insertion, and the copy is returned.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/Interface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/String.h"

namespace orv {

// A call that the document model refuses (a bad name or XPath expression, a
// node inserted where it cannot go).
ORV_EXCEPTION(EDOMException, Exception);

enum TypeNoeudDOM : uint16_t {
  ELEMENT_NODE = 1,
  ATTRIBUTE_NODE = 2,
  TEXT_NODE = 3,
  CDATA_SECTION_NODE = 4,
  ENTITY_REFERENCE_NODE = 5,
  ENTITY_NODE = 6,
  PROCESSING_INSTRUCTION_NODE = 7,
  COMMENT_NODE = 8,
  DOCUMENT_NODE = 9,
  DOCUMENT_TYPE_NODE = 10,
  DOCUMENT_FRAGMENT_NODE = 11,
  NOTATION_NODE = 12,
};

class IDOMNode;
class IDOMElement;
class IDOMDocument;
using TListeNoeudsDOM = std::vector<Ref<IDOMNode>>;

class IDOMNode : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4C6B5E0A-8F1D-4B33-9A7E-2D5C1F60B7A1}");

  virtual TypeNoeudDOM nodeType() = 0;
  // The qualified name of an element or attribute, the target of a
  // processing instruction, "#text", "#comment", "#document"...
  virtual String nodeName() = 0;
  // Elements and attributes: the name without its prefix; empty otherwise.
  virtual String localName() = 0;
  virtual String namespaceURI() = 0;
  // The text of a text, comment or processing instruction, the value of an
  // attribute; empty for the other nodes, on which setting it does nothing.
  virtual String nodeValue() = 0;
  virtual void setNodeValue(StringView AValeur) = 0;

  // Nil where there is none (an attribute has neither parent nor siblings).
  virtual Ref<IDOMNode> parentNode() = 0;
  virtual Ref<IDOMNode> firstChild() = 0;
  virtual Ref<IDOMNode> lastChild() = 0;
  virtual Ref<IDOMNode> previousSibling() = 0;
  virtual Ref<IDOMNode> nextSibling() = 0;
  virtual TListeNoeudsDOM childNodes() = 0;
  virtual bool hasChildNodes() = 0;
  // The document of the node; a document is its own.
  virtual Ref<IDOMDocument> ownerDocument() = 0;

  // Insertion moves a node of the same document from where it was. They
  // return the inserted node. Raise EDOMException where the node cannot go.
  virtual Ref<IDOMNode> appendChild(const Ref<IDOMNode>& ANouveau) = 0;
  virtual Ref<IDOMNode> insertBefore(const Ref<IDOMNode>& ANouveau, const Ref<IDOMNode>& AReference) = 0;
  virtual Ref<IDOMNode> removeChild(const Ref<IDOMNode>& AAncien) = 0;

  // The XML text of the node and of everything below it.
  virtual String xml() = 0;

  // The text of the node and of its descendants, joined (entity references
  // are not expanded).
  virtual String text() = 0;

  // XPath selection from this node; the prefixes of the document's selection
  // namespaces and those declared in scope of the node can be used. Nodes in
  // document order; an expression that selects no nodes (a number, a string)
  // gives none. A malformed expression raises.
  virtual Ref<IDOMNode> selectNode(StringView AXPath) = 0;
  virtual TListeNoeudsDOM selectNodes(StringView AXPath) = 0;

protected:
  ~IDOMNode() = default;
};

class IDOMElement : public IDOMNode {
public:
  static constexpr Guid IID = Guid::Litteral("{9E2A7C41-3B6D-4F08-8C15-6A0E4D9B2F37}");

  virtual String tagName() = 0;
  // Attributes by qualified name; an absent one reads as empty. Setting
  // "xmlns" or "xmlns:p" declares that namespace on the element instead
  // (nothing when it is declared already; EDOMException when the element
  // declares the prefix for another URI).
  virtual String getAttribute(StringView ANom) = 0;
  virtual bool hasAttribute(StringView ANom) = 0;
  virtual void setAttribute(StringView ANom, StringView AValeur) = 0;
  virtual void removeAttribute(StringView ANom) = 0;

protected:
  ~IDOMElement() = default;
};

class IDOMDocument : public IDOMNode {
public:
  static constexpr Guid IID = Guid::Litteral("{2B8F0D63-71C4-4E9A-B5D2-8F3A6C1E0944}");

  // The root element, nil when there is none.
  virtual Ref<IDOMElement> documentElement() = 0;
  // New nodes of this document, not yet inserted anywhere.
  virtual Ref<IDOMElement> createElement(StringView ANom) = 0;
  virtual Ref<IDOMElement> createElementNS(StringView AEspaceDeNoms, StringView ANomQualifie) = 0;
  virtual Ref<IDOMNode> createTextNode(StringView ATexte) = 0;
  virtual Ref<IDOMNode> createComment(StringView ATexte) = 0;
  // The target "xml" makes the XML declaration, which can only be the first
  // node of the document.
  virtual Ref<IDOMNode> createProcessingInstruction(StringView ACible, StringView ADonnees) = 0;

  // The prefixes that XPath selections in this document may use, as
  // blank-separated declarations "xmlns:a='uri' xmlns:b=\"uri\"". Raises
  // EDOMException when the text is not a list of such declarations.
  virtual void setSelectionNamespaces(StringView ADeclarations) = 0;

  // Replace the content by the document parsed from a text, or from the
  // bytes of the stream from its position to its end (their encoding is found
  // from the byte-order mark or the declaration). False, and an empty
  // document, when the text is not well-formed XML.
  virtual bool loadxml(StringView ATexte) = 0;
  virtual bool loadFromStream(TStream& AFlux) = 0;
  // Writes the document in UTF-8 at the stream's position, declared so, as
  // the XML library lays it out (one element per line, indented), without
  // passing through a string: for large documents saved often (the event
  // journal).
  virtual void saveToStream(TStream& AFlux) = 0;
  // Why the last load failed, as the parser tells it; empty after a load that
  // succeeded.
  virtual String parseErrorReason() = 0;

protected:
  ~IDOMDocument() = default;
};

// A new empty document.
Ref<IDOMDocument> NouveauDocumentDOM();

}  // namespace orv
