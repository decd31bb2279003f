// A small XML document model over libxml2: what the XML form of objects and
// the readers of XML answers need (elements, attributes, text, XPath
// selection with namespace prefixes). Documents from outside are parsed
// without network access, DTD loading or entity expansion.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/String.h"

struct _xmlNode;
struct _xmlDoc;

namespace orv {

// An element of a document (a handle: the document owns the element). The
// empty handle stands for "no element".
class TNoeudXml {
public:
  TNoeudXml() = default;
  explicit TNoeudXml(_xmlNode* ANoeud) : FNoeud(ANoeud) {}

  explicit operator bool() const { return FNoeud != nullptr; }
  _xmlNode* Natif() const { return FNoeud; }

  String Nom() const;
  bool AAttribut(StringView ANom) const;
  // Empty when absent.
  String GetAttribut(StringView ANom) const;
  void SetAttribut(StringView ANom, StringView AValeur);
  // The text of the element and of its descendants.
  String Texte() const;
  // Replaces the content by the text.
  void SetTexte(StringView ATexte);

  TNoeudXml AjouterEnfant(StringView ANom);
  // Child elements (other nodes are skipped).
  TNoeudXml PremierEnfant() const;
  TNoeudXml Suivant() const;
  TNoeudXml Enfant(StringView ANom) const;

private:
  _xmlNode* FNoeud = nullptr;
};

class TDocumentXml {
public:
  TDocumentXml();
  ~TDocumentXml();
  TDocumentXml(const TDocumentXml&) = delete;
  TDocumentXml& operator=(const TDocumentXml&) = delete;

  // Replaces the document by the one read from the bytes; raises
  // RS_DocumentXmlIncorrect_S when they are not well-formed XML.
  void Charger(std::string_view AOctets);
  // The document in UTF-8, with its declaration.
  std::string Enregistrer() const;

  TNoeudXml Racine() const;
  // Creates (or replaces) the root element.
  TNoeudXml CreerRacine(StringView ANom);

  // The prefixes usable in XPath selections, as declarations
  // "xmlns:a='uri' xmlns:b='uri'"; raises RS_EspacesDeNomsIncorrects_S when
  // the text is not a list of such declarations.
  void SetSelectionNamespaces(StringView AValeur);
  // The elements selected by the expression (RS_ExpressionXPathIncorrecte_S
  // when it is not valid).
  std::vector<TNoeudXml> SelectionnerNoeuds(StringView AXPath) const;

  _xmlDoc* Natif() const { return FDocument; }

private:
  _xmlDoc* FDocument;
  std::vector<std::pair<std::string, std::string>> FEspacesDeNoms;
};

// Operations on documents that the original XML engine offered beyond the
// document model.
class TExtensionsMsxml {
public:
  TExtensionsMsxml() = delete;
  static void SetSelectionNamespaces(TDocumentXml& ADocument, StringView AValeur) {
    ADocument.SetSelectionNamespaces(AValeur);
  }
};

}  // namespace orv
