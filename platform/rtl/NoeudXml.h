// A node of an XML tree held by a TDocumentXml (DocumentXml.h), as a handle: a
// small value that designates the node without owning it, for the document
// model of the text layer (foundation/text/XmlDom.h). Reading and editing one
// node and walking to its neighbours; creating, inserting, freeing, parsing
// and writing are the document's. A handle stays valid while its document
// lives, wherever the node goes.
#pragma once

#include <cstdint>

#include "platform/rtl/String.h"

namespace orv {

// The kinds of node, numbered as the XML library numbers them (the numbers of
// the DOM for the first twelve).
enum class TypeNoeudXml : uint16_t {
  Element = 1,
  Attribut = 2,
  Texte = 3,
  SectionCData = 4,
  ReferenceEntite = 5,
  Entite = 6,
  InstructionTraitement = 7,
  Commentaire = 8,
  Document = 9,
  TypeDocument = 10,
  Fragment = 11,
  Notation = 12,
  DocumentHtml = 13,
  Dtd = 14,
  DeclarationElement = 15,
  DeclarationAttribut = 16,
  DeclarationEntite = 17,
  DeclarationEspaceDeNoms = 18,
  DebutInclusion = 19,
  FinInclusion = 20,
};

class TNoeudXml {
public:
  // No node.
  TNoeudXml() = default;
  explicit operator bool() const { return FNoeud != nullptr; }
  bool operator==(const TNoeudXml&) const = default;

  TypeNoeudXml Type() const;
  // The name without its prefix (element, attribute), the target (processing
  // instruction), the library's name for the others; empty when none.
  String Nom() const;
  // "prefix:name" when the node's namespace has a prefix, else the name.
  String NomQualifie() const;
  // The URI of the node's namespace; empty when none.
  String EspaceDeNoms() const;
  // The text of a text, CDATA section, comment or processing instruction;
  // empty for the others.
  String Contenu() const;
  // What the node stands for as text: the value of an attribute (entity
  // references read), the content of a text, the texts below an element.
  String ContenuComplet() const;
  // Replaces the text of a text, CDATA section, comment or processing
  // instruction (written as it is).
  void DefinirContenu(StringView ATexte) const;
  // The texts and CDATA sections below the node, joined in document order
  // (entity references are not expanded).
  String TexteDescendants() const;

  // Neighbours as the tree links them: an attribute's parent is its element,
  // its siblings the other attributes. No node where there is none.
  TNoeudXml Parent() const;
  TNoeudXml PremierEnfant() const;
  TNoeudXml DernierEnfant() const;
  TNoeudXml Precedent() const;
  TNoeudXml Suivant() const;
  // The first attribute of an element; none for the other nodes.
  TNoeudXml PremierAttribut() const;

private:
  friend struct TAccesNoeudXml;
  void* FNoeud = nullptr;
};

// Whether the text is an XML name ("a:b", "x-1"), or a name without colon
// (a namespace prefix).
bool NomXmlValide(StringView ANom);
bool NomXmlSansDeuxPointsValide(StringView ANom);

}  // namespace orv
