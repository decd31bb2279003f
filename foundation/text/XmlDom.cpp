#include "foundation/text/XmlDom.h"

#include <utility>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/text/Chaines_Xml.h"
#include "foundation/text/FragmentSgml.h"
#include "platform/rtl/DocumentXml.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/XPathXml.h"

namespace orv {

namespace {

void VerifierNom(StringView ANom) {
  if (!NomXmlValide(ANom)) throw EDOMException(Format(RS_DOMNomIncorrect_S, {ANom}));
}

bool PeutAvoirDesEnfants(TNoeudXml n) {
  const TypeNoeudXml type = n.Type();
  return type == TypeNoeudXml::Element || type == TypeNoeudXml::Document || type == TypeNoeudXml::Fragment;
}

// The XML declaration: a processing instruction "xml" (in any case).
bool EstDeclaration(TNoeudXml n) {
  if (!n || n.Type() != TypeNoeudXml::InstructionTraitement) return false;
  const String nom = n.Nom();
  return nom.size() == 3 && (nom[0] | 0x20) == u'x' && (nom[1] | 0x20) == u'm' && (nom[2] | 0x20) == u'l';
}

class TDocumentDOM;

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

  TNoeudXml Noeud() const { return FNoeud; }
  TDocumentDOM& Document();

protected:
  // The children a caller may see: those of elements and documents only (an
  // entity reference's children are the entity's own).
  TNoeudXml PremierEnfant() const { return PeutAvoirDesEnfants(FNoeud) ? FNoeud.PremierEnfant() : TNoeudXml(); }

  TNoeudXml FNoeud;

private:
  TDocumentDOM* FDocument;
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

class TElementDOM : public TNoeudDOM, public IDOMElement {
  ORV_CLASSE(TElementDOM, TNoeudDOM, IDOMElement)
public:
  using TNoeudDOM::TNoeudDOM;
  ORV_RELAIS_NOEUD_DOM

  String tagName() override { return nodeName(); }
  String getAttribute(StringView ANom) override;
  bool hasAttribute(StringView ANom) override;
  void setAttribute(StringView ANom, StringView AValeur) override;
  void removeAttribute(StringView ANom) override;
};

class TDocumentDOM : public TNoeudDOM, public IDOMDocument {
  ORV_CLASSE(TDocumentDOM, TNoeudDOM, IDOMDocument)
public:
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
    FNoeud = FXml.Noeud();
    return AResultat;
  }

  TDocumentXml FXml;
  std::vector<std::pair<String, String>> FEspacesSelection;
};

TNoeudDOM* Implementation(const Ref<IDOMNode>& ANoeud) {
  auto* n = dynamic_cast<TNoeudDOM*>(ANoeud.get());
  if (!n) throw EDOMException(String(RS_DOMNoeudEtranger));
  return n;
}

Ref<IDOMNode> CommeNoeud(TNoeudDOM* ANoeud) { return Ref<IDOMNode>(static_cast<IDOMNode*>(ANoeud)); }

// ---------------------------------------------------------------------------

TNoeudDOM::TNoeudDOM(bool AAutoLiberation, TDocumentDOM* ADocument, TNoeudXml ANoeud)
    : TObjetInterfacable(AAutoLiberation), FNoeud(ANoeud), FDocument(ADocument), FGardeDocument(ADocument) {}

TNoeudDOM::~TNoeudDOM() = default;

TDocumentDOM& TNoeudDOM::Document() { return FDocument ? *FDocument : static_cast<TDocumentDOM&>(*this); }

TypeNoeudDOM TNoeudDOM::nodeType() {
  const TypeNoeudXml type = FNoeud.Type();
  if (type == TypeNoeudXml::Dtd) return DOCUMENT_TYPE_NODE;
  return static_cast<TypeNoeudDOM>(type);
}

String TNoeudDOM::nodeName() {
  switch (FNoeud.Type()) {
    case TypeNoeudXml::Element:
    case TypeNoeudXml::Attribut:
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
    default:
      break;
  }
}

Ref<IDOMNode> TNoeudDOM::parentNode() {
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
  for (TNoeudXml n = PremierEnfant(); n; n = n.Suivant())
    if (Ref<IDOMNode> e = Document().Envelopper(n)) enfants.push_back(std::move(e));
  return enfants;
}

bool TNoeudDOM::hasChildNodes() { return static_cast<bool>(PremierEnfant()); }

Ref<IDOMDocument> TNoeudDOM::ownerDocument() {
  return Ref<IDOMDocument>(static_cast<IDOMDocument*>(&Document()));
}

Ref<IDOMNode> TNoeudDOM::appendChild(const Ref<IDOMNode>& ANouveau) {
  return insertBefore(ANouveau, nullptr);
}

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
  for (TNoeudXml p = FNoeud; p; p = p.Parent())
    if (p == n) refuser();
  if (FNoeud.Type() == TypeNoeudXml::Document) {
    if (type != TypeNoeudXml::Element && type != TypeNoeudXml::InstructionTraitement &&
        type != TypeNoeudXml::Commentaire)
      refuser();
    if (type == TypeNoeudXml::Element)
      for (TNoeudXml c = FNoeud.PremierEnfant(); c; c = c.Suivant())
        if (c.Type() == TypeNoeudXml::Element && c != n) refuser();
  }
  // The declaration comes first, and nothing goes before it.
  if (EstDeclaration(n) && (FNoeud.Type() != TypeNoeudXml::Document || avant != FNoeud.PremierEnfant()))
    refuser();
  if (avant && EstDeclaration(avant) && avant == FNoeud.PremierEnfant()) refuser();
  if (n == avant) return ANouveau;

  return document.Envelopper(document.Xml().Inserer(FNoeud, n, avant));
}

Ref<IDOMNode> TNoeudDOM::removeChild(const Ref<IDOMNode>& AAncien) {
  const TNoeudXml n = Implementation(AAncien)->Noeud();
  if (n.Type() == TypeNoeudXml::Attribut || n.Parent() != FNoeud) throw EDOMException(String(RS_DOMPasUnEnfant));
  Document().Xml().Retirer(n);
  return Document().Envelopper(n);
}

String TNoeudDOM::xml() {
  if (FNoeud.Type() == TypeNoeudXml::Attribut)
    return nodeName() + u"=\"" + EchapperCaracteresHtml(nodeValue(), true) + u"\"";
  return Document().Xml().Xml(FNoeud);
}

String TNoeudDOM::text() {
  if (!PeutAvoirDesEnfants(FNoeud)) return nodeValue();
  return FNoeud.TexteDescendants();
}

Ref<IDOMNode> TNoeudDOM::selectNode(StringView AXPath) {
  TListeNoeudsDOM noeuds = selectNodes(AXPath);
  return noeuds.empty() ? nullptr : noeuds.front();
}

TListeNoeudsDOM TNoeudDOM::selectNodes(StringView AXPath) {
  std::vector<TNoeudXml> selection;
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
  if (const TNoeudXml a = xml.TrouverAttribut(FNoeud, ANom)) return xml.DefinirValeurAttribut(a, AValeur);
  VerifierNom(ANom);
  xml.AjouterAttribut(FNoeud, ANom, AValeur);
}

void TElementDOM::removeAttribute(StringView ANom) {
  TDocumentXml& xml = Document().Xml();
  if (const TNoeudXml a = xml.TrouverAttribut(FNoeud, ANom)) xml.Retirer(a);
}

// ---------------------------------------------------------------------------

Ref<IDOMNode> TDocumentDOM::Envelopper(TNoeudXml ANoeud) {
  if (!ANoeud || ANoeud.Type() == TypeNoeudXml::DeclarationEspaceDeNoms) return nullptr;
  if (ANoeud == FNoeud) return CommeNoeud(this);
  if (ANoeud.Type() == TypeNoeudXml::Document) return nullptr;  // a tree replaced by a load
  if (ANoeud.Type() == TypeNoeudXml::Element) {
    Ref<TElementDOM> e = Creer<TElementDOM>(true, this, ANoeud);
    return CommeNoeud(e.get());
  }
  Ref<TNoeudDOM> n = Creer<TNoeudDOM>(true, this, ANoeud);
  return CommeNoeud(n.get());
}

Ref<IDOMElement> TDocumentDOM::documentElement() { return Interroger<IDOMElement>(Envelopper(FXml.ElementRacine())); }

Ref<IDOMElement> TDocumentDOM::createElement(StringView ANom) {
  VerifierNom(ANom);
  return Interroger<IDOMElement>(Envelopper(FXml.CreerElement(ANom)));
}

Ref<IDOMElement> TDocumentDOM::createElementNS(StringView AEspaceDeNoms, StringView ANomQualifie) {
  VerifierNom(ANomQualifie);
  const size_t deuxPoints = ANomQualifie.find(u':');
  const StringView local =
      deuxPoints == StringView::npos ? ANomQualifie : ANomQualifie.substr(deuxPoints + 1);
  VerifierNom(local);
  const TNoeudXml n = FXml.CreerElement(local);
  if (!AEspaceDeNoms.empty())
    FXml.DefinirEspaceDeNoms(n, AEspaceDeNoms,
                             deuxPoints == StringView::npos ? StringView() : ANomQualifie.substr(0, deuxPoints));
  return Interroger<IDOMElement>(Envelopper(n));
}

Ref<IDOMNode> TDocumentDOM::createTextNode(StringView ATexte) { return Envelopper(FXml.CreerTexte(ATexte)); }

Ref<IDOMNode> TDocumentDOM::createComment(StringView ATexte) { return Envelopper(FXml.CreerCommentaire(ATexte)); }

Ref<IDOMNode> TDocumentDOM::createProcessingInstruction(StringView ACible, StringView ADonnees) {
  VerifierNom(ACible);
  return Envelopper(FXml.CreerInstruction(ACible, ADonnees));
}

void TDocumentDOM::setSelectionNamespaces(StringView ADeclarations) {
  const auto refuser = [&] { throw EDOMException(Format(RS_DOMEspacesDeNomsIncorrects_S, {ADeclarations})); };
  const auto blanc = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  const StringView texte = ADeclarations;
  std::vector<std::pair<String, String>> espaces;
  size_t i = 0;
  for (;;) {
    while (i < texte.size() && blanc(texte[i])) ++i;
    if (i == texte.size()) break;
    if (texte.substr(i, 6) != u"xmlns:") refuser();
    i += 6;
    const size_t egal = texte.find(u'=', i);
    if (egal == StringView::npos) refuser();
    String prefixe(texte.substr(i, egal - i));
    if (!NomXmlSansDeuxPointsValide(prefixe)) refuser();
    i = egal + 1;
    if (i >= texte.size() || (texte[i] != u'\'' && texte[i] != u'"')) refuser();
    const size_t fin = texte.find(texte[i], i + 1);
    if (fin == StringView::npos) refuser();
    espaces.emplace_back(std::move(prefixe), String(texte.substr(i + 1, fin - i - 1)));
    i = fin + 1;
  }
  FEspacesSelection = std::move(espaces);
}

bool TDocumentDOM::loadxml(StringView ATexte) { return Charge(FXml.ChargerTexte(ATexte)); }

bool TDocumentDOM::loadFromStream(TStream& AFlux) { return Charge(FXml.ChargerFlux(AFlux)); }

}  // namespace

Ref<IDOMDocument> NouveauDocumentDOM() {
  Ref<TDocumentDOM> document = Creer<TDocumentDOM>(true);
  return Ref<IDOMDocument>(static_cast<IDOMDocument*>(document.get()));
}

}  // namespace orv
