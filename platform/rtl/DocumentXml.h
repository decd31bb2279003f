// An XML document of the console's document model (foundation/text/XmlDom.h):
// its tree, built node by node or parsed, and every node that belongs to it
// without being in the tree (created and not yet inserted, or removed), and
// the trees that a load replaced, whose nodes the model above may still
// designate: all are freed with the document.
//
// Parsing never reaches the network, loads no external DTD and expands no
// entity. Texts made only of blanks between elements are dropped on loading
// (unless xml:space="preserve"), and the XML declaration of a loaded text
// becomes its first node, a processing instruction "xml", as when a document
// is built with one.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/NoeudXml.h"
#include "platform/rtl/String.h"

namespace orv {

class TStream;

class TDocumentXml {
public:
  // An empty document (XML 1.0).
  TDocumentXml();
  ~TDocumentXml();
  TDocumentXml(const TDocumentXml&) = delete;
  TDocumentXml& operator=(const TDocumentXml&) = delete;

  // The document node; another one after each load.
  TNoeudXml Noeud() const;
  // The root element; none when there is none.
  TNoeudXml ElementRacine() const;
  // Whether the node is of the present tree of this document (or created for
  // it), not of another document nor of a tree that a load replaced.
  bool Contient(TNoeudXml ANoeud) const;

  // New nodes, in no place yet. Names are the caller's to check
  // (NomXmlValide).
  TNoeudXml CreerElement(StringView ANom);
  TNoeudXml CreerTexte(StringView ATexte);
  TNoeudXml CreerCommentaire(StringView ATexte);
  TNoeudXml CreerInstruction(StringView ACible, StringView ADonnees);
  // Declares the namespace on the element (with the prefix, unless empty) and
  // puts the element in it.
  void DefinirEspaceDeNoms(TNoeudXml AElement, StringView AUri, StringView APrefixe);
  // Declares the namespace on the element (with the prefix, unless empty)
  // without putting anything in it: nothing when the element declares it
  // already; false, nothing done, when the element declares that prefix for
  // another URI.
  bool DeclarerEspaceDeNoms(TNoeudXml AElement, StringView AUri, StringView APrefixe);

  // The element's attribute of that qualified name; none when absent.
  TNoeudXml TrouverAttribut(TNoeudXml AElement, StringView ANomQualifie) const;
  // A new attribute of the element.
  void AjouterAttribut(TNoeudXml AElement, StringView ANom, StringView AValeur);
  // The value of an attribute as one text, written as it is (no entity
  // reference is read in it).
  void DefinirValeurAttribut(TNoeudXml AAttribut, StringView AValeur);

  // Links ANoeud under AParent, before AAvant (at the end when none): a node
  // of this document leaves its place, a node of another document is copied.
  // A declaration of the linked subtree that repeats one in scope at its new
  // place (same prefix, same URI) is dropped, so that a namespace given to
  // each element of a tree is declared once, at its top.
  // The node linked. The caller has checked that it may go there.
  TNoeudXml Inserer(TNoeudXml AParent, TNoeudXml ANoeud, TNoeudXml AAvant);
  // Unlinks a child or an attribute; the node stays the document's, and may be
  // inserted again.
  void Retirer(TNoeudXml ANoeud);

  // Replace the tree by the one parsed from a text, or from the bytes of the
  // stream from its position to its end (their encoding is found from the
  // byte-order mark or the declaration). False, and an empty tree, when the
  // text is not well-formed.
  bool ChargerTexte(StringView ATexte);
  bool ChargerFlux(TStream& AFlux);
  // The parser's reason for the last failed load; empty after a success.
  const String& RaisonErreur() const;

  // The XML text of a node and of everything below it (of the whole tree for
  // the document node), without XML declaration.
  String Xml(TNoeudXml ANoeud) const;
  // Writes the tree in UTF-8 at the stream's position, declared so, one
  // element per line, indented. Raises what the stream raises.
  void Enregistrer(TStream& AFlux) const;

private:
  struct TEtat;
  std::unique_ptr<TEtat> FEtat;
};

}  // namespace orv
