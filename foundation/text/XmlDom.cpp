#include "foundation/text/XmlDom.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <climits>
#include <new>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/text/Chaines_Xml.h"
#include "foundation/text/FragmentSgml.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

void InitialiserLibXml() {
  static const bool fait = (xmlInitParser(), true);
  (void)fait;
}

// Parsing options: no network, no DTD loading, no entity substitution, and
// the library's limits on depth and size kept.
constexpr int OptionsAnalyse = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

struct TexteXml {
  explicit TexteXml(StringView s) : Utf8(UTF8Encode(s)) {}
  operator const xmlChar*() const { return reinterpret_cast<const xmlChar*>(Utf8.c_str()); }
  std::string Utf8;
};

String DepuisXml(const xmlChar* s) { return s ? UTF8ToString(reinterpret_cast<const char*>(s)) : String(); }

String DepuisXmlLibere(xmlChar* s) {
  String r = DepuisXml(s);
  xmlFree(s);
  return r;
}

template <class T>
T* Verifie(T* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

void VerifierNom(StringView ANom) {
  if (ANom.empty() || xmlValidateName(TexteXml(ANom), 0) != 0)
    throw EDOMException(Format(RS_DOMNomIncorrect_S, {ANom}));
}

String NomQualifie(const xmlNode* n) {
  String nom = DepuisXml(n->name);
  if (n->ns && n->ns->prefix) nom = DepuisXml(n->ns->prefix) + u":" + nom;
  return nom;
}

bool PeutAvoirDesEnfants(const xmlNode* n) {
  return n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE || n->type == XML_DOCUMENT_FRAG_NODE;
}

bool EstDeclaration(const xmlNode* n) {
  return n && n->type == XML_PI_NODE && n->name &&
         xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>("xml")) == 0;
}

xmlAttr* TrouverAttribut(xmlNode* AElement, StringView ANom) {
  for (xmlAttr* a = AElement->properties; a; a = a->next)
    if (NomQualifie(reinterpret_cast<xmlNode*>(a)) == ANom) return a;
  return nullptr;
}

// The value of an attribute as a single text child, written as it is (no
// entity reference is read in it).
void AffecterValeurAttribut(xmlAttr* AAttribut, StringView AValeur) {
  xmlFreeNodeList(AAttribut->children);
  AAttribut->children = AAttribut->last = nullptr;
  if (AValeur.empty()) return;
  xmlNode* texte = Verifie(xmlNewDocText(AAttribut->doc, TexteXml(AValeur)));
  texte->parent = reinterpret_cast<xmlNode*>(AAttribut);
  AAttribut->children = AAttribut->last = texte;
}

// Links a node that has no parent under AParent, before AAvant (at the end
// when nil). Done by hand: the library's own insertions merge adjacent texts
// and free the node inserted, which a reference may still designate.
void Lier(xmlNode* AParent, xmlNode* ANoeud, xmlNode* AAvant) {
  ANoeud->parent = AParent;
  if (AAvant) {
    ANoeud->next = AAvant;
    ANoeud->prev = AAvant->prev;
    if (AAvant->prev)
      AAvant->prev->next = ANoeud;
    else
      AParent->children = ANoeud;
    AAvant->prev = ANoeud;
  } else {
    ANoeud->next = nullptr;
    ANoeud->prev = AParent->last;
    if (AParent->last)
      AParent->last->next = ANoeud;
    else
      AParent->children = ANoeud;
    AParent->last = ANoeud;
  }
}

bool EstBlanc(const xmlChar* s) {
  if (!s) return true;
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  return true;
}

// Drops the texts made only of blanks, except under xml:space="preserve".
void SupprimerBlancs(xmlNode* AParent) {
  xmlNode* n = AParent->children;
  while (n) {
    xmlNode* suivant = n->next;
    if (n->type == XML_TEXT_NODE && EstBlanc(n->content)) {
      if (xmlNodeGetSpacePreserve(AParent) != 1) {
        xmlUnlinkNode(n);
        xmlFreeNode(n);
      }
    } else if (n->type == XML_ELEMENT_NODE) {
      SupprimerBlancs(n);
    }
    n = suivant;
  }
}

// Whether a text (after any byte-order mark) begins with an XML declaration,
// for texts in UTF-8 and UTF-16.
bool CommenceParDeclaration(const uint8_t* o, size_t n) {
  static constexpr char decl[] = "<?xml";
  if (n >= 3 && o[0] == 0xEF && o[1] == 0xBB && o[2] == 0xBF) {
    o += 3;
    n -= 3;
  }
  // UTF-16: one character every two bytes, the low byte first or second.
  size_t pas = 1, decalage = 0;
  if (n >= 2 && ((o[0] == 0xFF && o[1] == 0xFE) || (o[0] == 0xFE && o[1] == 0xFF))) {
    pas = 2;
    decalage = o[0] == 0xFE ? 1 : 0;
    o += 2;
    n -= 2;
  } else if (n >= 2 && (o[0] == 0 || o[1] == 0)) {
    pas = 2;
    decalage = o[0] == 0 ? 1 : 0;
  }
  if (n < 6 * pas) return false;
  for (size_t i = 0; i < 5; ++i)
    if (o[i * pas + decalage] != static_cast<uint8_t>(decl[i])) return false;
  const uint8_t c = o[5 * pas + decalage];
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void IgnorerErreur(void*, xmlError*) {}

class TDocumentDOM;

class TNoeudDOM : public TObjetInterfacable, public IDOMNode {
  ORV_CLASSE(TNoeudDOM, TObjetInterfacable, IDOMNode)
public:
  // ADocument nil: the node is the document itself.
  TNoeudDOM(bool AAutoLiberation, TDocumentDOM* ADocument, xmlNode* ANoeud);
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

  xmlNode* Noeud() const { return FNoeud; }
  TDocumentDOM& Document();

protected:
  // The children a caller may see: those of elements and documents only (an
  // entity reference's children are the entity's own).
  xmlNode* PremierEnfant() const { return PeutAvoirDesEnfants(FNoeud) ? FNoeud->children : nullptr; }

  xmlNode* FNoeud;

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
  bool hasAttribute(StringView ANom) override { return TrouverAttribut(FNoeud, ANom) != nullptr; }
  void setAttribute(StringView ANom, StringView AValeur) override;
  void removeAttribute(StringView ANom) override;
};

class TDocumentDOM : public TNoeudDOM, public IDOMDocument {
  ORV_CLASSE(TDocumentDOM, TNoeudDOM, IDOMDocument)
public:
  explicit TDocumentDOM(bool AAutoLiberation)
      : TNoeudDOM(AAutoLiberation, nullptr, reinterpret_cast<xmlNode*>(Verifie(xmlNewDoc(BAD_CAST "1.0")))) {}
  ~TDocumentDOM() override;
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
  void saveToStream(TStream& AFlux) override;
  String parseErrorReason() override { return FRaisonErreur; }

  xmlDoc* Doc() const { return reinterpret_cast<xmlDoc*>(FNoeud); }
  // The reference of a node of this document, typed by its kind.
  Ref<IDOMNode> Envelopper(xmlNode* ANoeud);
  // A node without parent: freed with the document unless inserted again.
  Ref<IDOMNode> Detacher(xmlNode* ANoeud) {
    FDetaches.insert(ANoeud);
    return Envelopper(ANoeud);
  }
  void Rattacher(xmlNode* ANoeud) { FDetaches.erase(ANoeud); }
  // Prefix and URI, in UTF-8.
  const std::vector<std::pair<std::string, std::string>>& EspacesSelection() const {
    return FEspacesSelection;
  }

private:
  bool Charger(xmlDoc* ADoc, bool AAvecDeclaration);

  std::unordered_set<xmlNode*> FDetaches;
  // Trees replaced by a load, kept while references to their nodes may remain.
  std::vector<xmlDoc*> FAnciens;
  std::vector<std::pair<std::string, std::string>> FEspacesSelection;
  String FRaisonErreur;
};

TNoeudDOM* Implementation(const Ref<IDOMNode>& ANoeud) {
  auto* n = dynamic_cast<TNoeudDOM*>(ANoeud.get());
  if (!n) throw EDOMException(String(RS_DOMNoeudEtranger));
  return n;
}

Ref<IDOMNode> CommeNoeud(TNoeudDOM* ANoeud) { return Ref<IDOMNode>(static_cast<IDOMNode*>(ANoeud)); }

// ---------------------------------------------------------------------------

TNoeudDOM::TNoeudDOM(bool AAutoLiberation, TDocumentDOM* ADocument, xmlNode* ANoeud)
    : TObjetInterfacable(AAutoLiberation), FNoeud(ANoeud), FDocument(ADocument), FGardeDocument(ADocument) {}

TNoeudDOM::~TNoeudDOM() = default;

TDocumentDOM& TNoeudDOM::Document() { return FDocument ? *FDocument : static_cast<TDocumentDOM&>(*this); }

TypeNoeudDOM TNoeudDOM::nodeType() {
  if (FNoeud->type == XML_DTD_NODE) return DOCUMENT_TYPE_NODE;
  return static_cast<TypeNoeudDOM>(FNoeud->type);
}

String TNoeudDOM::nodeName() {
  switch (FNoeud->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
      return NomQualifie(FNoeud);
    case XML_TEXT_NODE:
      return u"#text";
    case XML_CDATA_SECTION_NODE:
      return u"#cdata-section";
    case XML_COMMENT_NODE:
      return u"#comment";
    case XML_DOCUMENT_NODE:
      return u"#document";
    case XML_DOCUMENT_FRAG_NODE:
      return u"#document-fragment";
    default:
      return DepuisXml(FNoeud->name);
  }
}

String TNoeudDOM::localName() {
  if (FNoeud->type != XML_ELEMENT_NODE && FNoeud->type != XML_ATTRIBUTE_NODE) return {};
  return DepuisXml(FNoeud->name);
}

String TNoeudDOM::namespaceURI() {
  if (FNoeud->type != XML_ELEMENT_NODE && FNoeud->type != XML_ATTRIBUTE_NODE) return {};
  return FNoeud->ns ? DepuisXml(FNoeud->ns->href) : String();
}

String TNoeudDOM::nodeValue() {
  switch (FNoeud->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      return DepuisXml(FNoeud->content);
    case XML_ATTRIBUTE_NODE:
      return DepuisXmlLibere(xmlNodeGetContent(FNoeud));
    default:
      return {};
  }
}

void TNoeudDOM::setNodeValue(StringView AValeur) {
  switch (FNoeud->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
      xmlNodeSetContent(FNoeud, TexteXml(AValeur));
      break;
    case XML_ATTRIBUTE_NODE:
      AffecterValeurAttribut(reinterpret_cast<xmlAttr*>(FNoeud), AValeur);
      break;
    default:
      break;
  }
}

Ref<IDOMNode> TNoeudDOM::parentNode() {
  if (FNoeud->type == XML_ATTRIBUTE_NODE) return nullptr;
  return Document().Envelopper(FNoeud->parent);
}

Ref<IDOMNode> TNoeudDOM::firstChild() { return Document().Envelopper(PremierEnfant()); }

Ref<IDOMNode> TNoeudDOM::lastChild() {
  return Document().Envelopper(PeutAvoirDesEnfants(FNoeud) ? FNoeud->last : nullptr);
}

Ref<IDOMNode> TNoeudDOM::previousSibling() {
  if (FNoeud->type == XML_ATTRIBUTE_NODE) return nullptr;
  return Document().Envelopper(FNoeud->prev);
}

Ref<IDOMNode> TNoeudDOM::nextSibling() {
  if (FNoeud->type == XML_ATTRIBUTE_NODE) return nullptr;
  return Document().Envelopper(FNoeud->next);
}

TListeNoeudsDOM TNoeudDOM::childNodes() {
  TListeNoeudsDOM enfants;
  for (xmlNode* n = PremierEnfant(); n; n = n->next)
    if (Ref<IDOMNode> e = Document().Envelopper(n)) enfants.push_back(std::move(e));
  return enfants;
}

bool TNoeudDOM::hasChildNodes() { return PremierEnfant() != nullptr; }

Ref<IDOMDocument> TNoeudDOM::ownerDocument() {
  return Ref<IDOMDocument>(static_cast<IDOMDocument*>(&Document()));
}

Ref<IDOMNode> TNoeudDOM::appendChild(const Ref<IDOMNode>& ANouveau) {
  return insertBefore(ANouveau, nullptr);
}

Ref<IDOMNode> TNoeudDOM::insertBefore(const Ref<IDOMNode>& ANouveau, const Ref<IDOMNode>& AReference) {
  TDocumentDOM& document = Document();
  xmlNode* n = Implementation(ANouveau)->Noeud();
  xmlNode* avant = AReference ? Implementation(AReference)->Noeud() : nullptr;
  if (avant && avant->parent != FNoeud) throw EDOMException(String(RS_DOMPasUnEnfant));
  const auto refuser = [] { throw EDOMException(String(RS_DOMInsertionImpossible)); };

  if (!PeutAvoirDesEnfants(FNoeud) || n->type == XML_ATTRIBUTE_NODE || n->type == XML_DOCUMENT_NODE ||
      n->type == XML_DTD_NODE || n->type == XML_NAMESPACE_DECL)
    refuser();
  for (xmlNode* p = FNoeud; p; p = p->parent)
    if (p == n) refuser();
  if (FNoeud->type == XML_DOCUMENT_NODE) {
    if (n->type != XML_ELEMENT_NODE && n->type != XML_PI_NODE && n->type != XML_COMMENT_NODE) refuser();
    if (n->type == XML_ELEMENT_NODE)
      for (xmlNode* c = FNoeud->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && c != n) refuser();
  }
  // The declaration comes first, and nothing goes before it.
  if (EstDeclaration(n) && (FNoeud->type != XML_DOCUMENT_NODE || avant != FNoeud->children)) refuser();
  if (avant && EstDeclaration(avant) && avant == FNoeud->children) refuser();
  if (n == avant) return ANouveau;

  if (n->doc != document.Doc()) {
    n = Verifie(xmlDocCopyNode(n, document.Doc(), 1));
  } else if (n->parent) {
    xmlUnlinkNode(n);
  } else {
    document.Rattacher(n);
  }
  Lier(FNoeud, n, avant);
  if (n->type == XML_ELEMENT_NODE) xmlReconciliateNs(document.Doc(), n);
  return document.Envelopper(n);
}

Ref<IDOMNode> TNoeudDOM::removeChild(const Ref<IDOMNode>& AAncien) {
  xmlNode* n = Implementation(AAncien)->Noeud();
  if (n->type == XML_ATTRIBUTE_NODE || n->parent != FNoeud) throw EDOMException(String(RS_DOMPasUnEnfant));
  xmlUnlinkNode(n);
  return Document().Detacher(n);
}

String TNoeudDOM::xml() {
  if (FNoeud->type == XML_ATTRIBUTE_NODE)
    return nodeName() + u"=\"" + EchapperCaracteresHtml(nodeValue(), true) + u"\"";
  xmlBuffer* tampon = Verifie(xmlBufferCreate());
  xmlSaveCtxt* sauvegarde = xmlSaveToBuffer(tampon, "UTF-8", XML_SAVE_NO_DECL);
  if (!sauvegarde) {
    xmlBufferFree(tampon);
    throw std::bad_alloc();
  }
  if (FNoeud->type == XML_DOCUMENT_NODE)
    xmlSaveDoc(sauvegarde, Document().Doc());
  else
    xmlSaveTree(sauvegarde, FNoeud);
  xmlSaveClose(sauvegarde);
  String texte = DepuisXml(xmlBufferContent(tampon));
  xmlBufferFree(tampon);
  return texte;
}

namespace {

void AjouterTextes(const xmlNode* ANoeud, std::string& ATexte) {
  for (const xmlNode* n = ANoeud->children; n; n = n->next) {
    if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content)
      ATexte += reinterpret_cast<const char*>(n->content);
    else if (n->type == XML_ELEMENT_NODE)
      AjouterTextes(n, ATexte);
  }
}

}  // namespace

String TNoeudDOM::text() {
  if (!PeutAvoirDesEnfants(FNoeud)) return nodeValue();
  std::string texte;
  AjouterTextes(FNoeud, texte);
  return UTF8ToString(texte);
}

Ref<IDOMNode> TNoeudDOM::selectNode(StringView AXPath) {
  TListeNoeudsDOM noeuds = selectNodes(AXPath);
  return noeuds.empty() ? nullptr : noeuds.front();
}

TListeNoeudsDOM TNoeudDOM::selectNodes(StringView AXPath) {
  InitialiserLibXml();
  xmlDoc* doc = FNoeud->doc ? FNoeud->doc : Document().Doc();
  xmlXPathContext* contexte = Verifie(xmlXPathNewContext(doc));
  contexte->node = FNoeud;
  contexte->error = IgnorerErreur;
  xmlNode* portee = FNoeud->type == XML_ELEMENT_NODE ? FNoeud : FNoeud->parent;
  if (portee && portee->type == XML_ELEMENT_NODE) {
    if (xmlNs** espaces = xmlGetNsList(doc, portee)) {
      for (xmlNs** e = espaces; *e; ++e)
        if ((*e)->prefix) xmlXPathRegisterNs(contexte, (*e)->prefix, (*e)->href);
      xmlFree(espaces);
    }
  }
  for (const auto& [prefixe, uri] : Document().EspacesSelection())
    xmlXPathRegisterNs(contexte, BAD_CAST prefixe.c_str(), BAD_CAST uri.c_str());
  xmlXPathObject* resultat = xmlXPathEvalExpression(TexteXml(AXPath), contexte);
  xmlXPathFreeContext(contexte);
  if (!resultat) throw EDOMException(Format(RS_DOMXPathIncorrect_S, {AXPath}));
  TListeNoeudsDOM noeuds;
  if (resultat->type == XPATH_NODESET && resultat->nodesetval) {
    const xmlNodeSet* ensemble = resultat->nodesetval;
    for (int i = 0; i < ensemble->nodeNr; ++i)
      if (Ref<IDOMNode> n = Document().Envelopper(ensemble->nodeTab[i])) noeuds.push_back(std::move(n));
  }
  xmlXPathFreeObject(resultat);
  return noeuds;
}

// ---------------------------------------------------------------------------

String TElementDOM::getAttribute(StringView ANom) {
  xmlAttr* a = TrouverAttribut(FNoeud, ANom);
  return a ? DepuisXmlLibere(xmlNodeGetContent(reinterpret_cast<xmlNode*>(a))) : String();
}

void TElementDOM::setAttribute(StringView ANom, StringView AValeur) {
  if (xmlAttr* a = TrouverAttribut(FNoeud, ANom)) return AffecterValeurAttribut(a, AValeur);
  VerifierNom(ANom);
  Verifie(xmlNewProp(FNoeud, TexteXml(ANom), TexteXml(AValeur)));
}

void TElementDOM::removeAttribute(StringView ANom) {
  if (xmlAttr* a = TrouverAttribut(FNoeud, ANom)) {
    xmlUnlinkNode(reinterpret_cast<xmlNode*>(a));
    Document().Detacher(reinterpret_cast<xmlNode*>(a));
  }
}

// ---------------------------------------------------------------------------

TDocumentDOM::~TDocumentDOM() {
  // Nodes first: they free their names through their document's dictionary.
  for (xmlNode* n : FDetaches) xmlFreeNode(n);
  for (xmlDoc* d : FAnciens) xmlFreeDoc(d);
  xmlFreeDoc(Doc());
}

Ref<IDOMNode> TDocumentDOM::Envelopper(xmlNode* ANoeud) {
  if (!ANoeud || ANoeud->type == XML_NAMESPACE_DECL) return nullptr;
  if (ANoeud == FNoeud) return CommeNoeud(this);
  if (ANoeud->type == XML_DOCUMENT_NODE) return nullptr;  // a tree replaced by a load
  if (ANoeud->type == XML_ELEMENT_NODE) {
    Ref<TElementDOM> e = Creer<TElementDOM>(true, this, ANoeud);
    return CommeNoeud(e.get());
  }
  Ref<TNoeudDOM> n = Creer<TNoeudDOM>(true, this, ANoeud);
  return CommeNoeud(n.get());
}

Ref<IDOMElement> TDocumentDOM::documentElement() {
  return Interroger<IDOMElement>(Envelopper(xmlDocGetRootElement(Doc())));
}

Ref<IDOMElement> TDocumentDOM::createElement(StringView ANom) {
  VerifierNom(ANom);
  return Interroger<IDOMElement>(Detacher(Verifie(xmlNewDocNode(Doc(), nullptr, TexteXml(ANom), nullptr))));
}

Ref<IDOMElement> TDocumentDOM::createElementNS(StringView AEspaceDeNoms, StringView ANomQualifie) {
  VerifierNom(ANomQualifie);
  const size_t deuxPoints = ANomQualifie.find(u':');
  const StringView local =
      deuxPoints == StringView::npos ? ANomQualifie : ANomQualifie.substr(deuxPoints + 1);
  VerifierNom(local);
  xmlNode* n = Verifie(xmlNewDocNode(Doc(), nullptr, TexteXml(local), nullptr));
  Ref<IDOMNode> noeud = Detacher(n);
  if (!AEspaceDeNoms.empty()) {
    const String prefixe =
        deuxPoints == StringView::npos ? String() : String(ANomQualifie.substr(0, deuxPoints));
    xmlNs* ns = Verifie(xmlNewNs(n, TexteXml(AEspaceDeNoms),
                                 prefixe.empty() ? nullptr : static_cast<const xmlChar*>(TexteXml(prefixe))));
    xmlSetNs(n, ns);
  }
  return Interroger<IDOMElement>(noeud);
}

Ref<IDOMNode> TDocumentDOM::createTextNode(StringView ATexte) {
  return Detacher(Verifie(xmlNewDocText(Doc(), TexteXml(ATexte))));
}

Ref<IDOMNode> TDocumentDOM::createComment(StringView ATexte) {
  return Detacher(Verifie(xmlNewDocComment(Doc(), TexteXml(ATexte))));
}

Ref<IDOMNode> TDocumentDOM::createProcessingInstruction(StringView ACible, StringView ADonnees) {
  VerifierNom(ACible);
  return Detacher(Verifie(xmlNewDocPI(Doc(), TexteXml(ACible), TexteXml(ADonnees))));
}

void TDocumentDOM::setSelectionNamespaces(StringView ADeclarations) {
  const std::string texte = UTF8Encode(ADeclarations);
  const auto refuser = [&] { throw EDOMException(Format(RS_DOMEspacesDeNomsIncorrects_S, {ADeclarations})); };
  const auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::vector<std::pair<std::string, std::string>> espaces;
  size_t i = 0;
  for (;;) {
    while (i < texte.size() && blanc(texte[i])) ++i;
    if (i == texte.size()) break;
    if (texte.compare(i, 6, "xmlns:") != 0) refuser();
    i += 6;
    const size_t egal = texte.find('=', i);
    if (egal == std::string::npos) refuser();
    std::string prefixe = texte.substr(i, egal - i);
    if (xmlValidateNCName(BAD_CAST prefixe.c_str(), 0) != 0) refuser();
    i = egal + 1;
    if (i >= texte.size() || (texte[i] != '\'' && texte[i] != '"')) refuser();
    const size_t fin = texte.find(texte[i], i + 1);
    if (fin == std::string::npos) refuser();
    espaces.emplace_back(std::move(prefixe), texte.substr(i + 1, fin - i - 1));
    i = fin + 1;
  }
  FEspacesSelection = std::move(espaces);
}

bool TDocumentDOM::Charger(xmlDoc* ADoc, bool AAvecDeclaration) {
  FAnciens.push_back(Doc());
  if (!ADoc) {
    // The parser's message for the last error of this thread, the load's own
    // (cleared before parsing).
    const xmlError* erreur = xmlGetLastError();
    FRaisonErreur = erreur && erreur->message ? UTF8ToString(erreur->message) : String();
    while (!FRaisonErreur.empty() && (FRaisonErreur.back() == u'\n' || FRaisonErreur.back() == u' '))
      FRaisonErreur.pop_back();
    FNoeud = reinterpret_cast<xmlNode*>(Verifie(xmlNewDoc(BAD_CAST "1.0")));
    return false;
  }
  FRaisonErreur.clear();
  FNoeud = reinterpret_cast<xmlNode*>(ADoc);
  SupprimerBlancs(FNoeud);
  if (AAvecDeclaration) {
    std::string donnees = "version=\"";
    donnees += ADoc->version ? reinterpret_cast<const char*>(ADoc->version) : "1.0";
    donnees += "\"";
    if (ADoc->standalone == 1) donnees += " standalone=\"yes\"";
    if (ADoc->standalone == 0) donnees += " standalone=\"no\"";
    xmlNode* pi = Verifie(xmlNewDocPI(ADoc, BAD_CAST "xml", BAD_CAST donnees.c_str()));
    Lier(FNoeud, pi, FNoeud->children);
  }
  return true;
}

bool TDocumentDOM::loadxml(StringView ATexte) {
  InitialiserLibXml();
  xmlResetLastError();
  const std::string utf8 = UTF8Encode(ATexte);
  StringView sansMarque = ATexte;
  if (!sansMarque.empty() && sansMarque.front() == u'\uFEFF') sansMarque.remove_prefix(1);
  const bool declaration =
      sansMarque.starts_with(u"<?xml") && sansMarque.size() > 5 &&
      (sansMarque[5] == u' ' || sansMarque[5] == u'\t' || sansMarque[5] == u'\r' || sansMarque[5] == u'\n');
  if (utf8.size() > INT_MAX) return Charger(nullptr, false);
  return Charger(xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                               OptionsAnalyse | XML_PARSE_IGNORE_ENC),
                 declaration);
}

void TDocumentDOM::saveToStream(TStream& AFlux) {
  struct Sortie {
    TStream* Flux;
    std::exception_ptr Erreur;
  } sortie{&AFlux, nullptr};
  auto ecrire = [](void* contexte, const char* octets, int nombre) -> int {
    auto* s = static_cast<Sortie*>(contexte);
    try {
      s->Flux->WriteBuffer(octets, nombre);
      return nombre;
    } catch (...) {
      s->Erreur = std::current_exception();
      return -1;
    }
  };
  // The bytes are UTF-8 whatever the declaration said: it is written anew.
  static constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  AFlux.WriteBuffer(kDeclaration, sizeof kDeclaration - 1);
  xmlSaveCtxt* sauvegarde =
      xmlSaveToIO(ecrire, nullptr, &sortie, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_FORMAT);
  if (!sauvegarde) throw std::bad_alloc();
  for (xmlNode* n = FNoeud->children; n && !sortie.Erreur; n = n->next) {
    if (EstDeclaration(n)) continue;
    xmlSaveTree(sauvegarde, n);
    xmlSaveFlush(sauvegarde);
    if (!sortie.Erreur) AFlux.WriteBuffer("\n", 1);
  }
  xmlSaveClose(sauvegarde);
  if (sortie.Erreur) std::rethrow_exception(sortie.Erreur);
}

bool TDocumentDOM::loadFromStream(TStream& AFlux) {
  InitialiserLibXml();
  xmlResetLastError();
  const int64_t taille = AFlux.Size() - AFlux.Position();
  if (taille < 0 || taille > INT_MAX) return Charger(nullptr, false);
  std::string octets(static_cast<size_t>(taille), '\0');
  AFlux.ReadBuffer(octets.data(), taille);
  const bool declaration =
      CommenceParDeclaration(reinterpret_cast<const uint8_t*>(octets.data()), octets.size());
  return Charger(
      xmlReadMemory(octets.data(), static_cast<int>(octets.size()), nullptr, nullptr, OptionsAnalyse),
      declaration);
}

}  // namespace

Ref<IDOMDocument> NouveauDocumentDOM() {
  InitialiserLibXml();
  Ref<TDocumentDOM> document = Creer<TDocumentDOM>(true);
  return Ref<IDOMDocument>(static_cast<IDOMDocument*>(document.get()));
}

}  // namespace orv
