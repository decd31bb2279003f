#include "platform/rtl/DocumentXml.h"

#include <libxml/xmlsave.h>

#include <climits>
#include <exception>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/rtl/LibXmlInterne.h"
#include "platform/rtl/Stream.h"

namespace orv {

namespace {

// Parsing options: no network, no DTD loading, no entity substitution, and
// the library's limits on depth and size kept.
constexpr int OptionsAnalyse = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Control characters U+0001-U+001F other than tab, LF and CR are no XML 1.0 characters, not even
// as references, yet texts and attribute values hold them. They are written as the references
// XML 1.1 gives them ("&#x11;"); reading takes such a reference as the noncharacter U+FDD0 plus
// the code ("&#xFDE1;"), which the parser accepts, and turns it back into the control character.
bool EstControleInterdit(unsigned ACode) {
  return ACode >= 1 && ACode < 0x20 && ACode != 9 && ACode != 10 && ACode != 13;
}

// Writes AOctets to ADestination with every forbidden control byte as its reference.
void EchapperControles(const char* AOctets, size_t ATaille, std::string& ADestination) {
  static constexpr char kChiffres[] = "0123456789ABCDEF";
  for (size_t i = 0; i < ATaille; ++i) {
    const auto c = static_cast<unsigned char>(AOctets[i]);
    if (!EstControleInterdit(c)) {
      ADestination.push_back(AOctets[i]);
      continue;
    }
    ADestination += "&#x";
    if (c >= 16) ADestination.push_back('1');
    ADestination.push_back(kChiffres[c & 15]);
    ADestination.push_back(';');
  }
}

// The bytes with each reference to a forbidden control character "&#x11;", "&#17;" made a
// reference to its stand-in noncharacter; the bytes untouched (and no copy) when there is none.
bool RemplacerReferencesControles(std::string& AOctets) {
  bool remplace = false;
  std::string resultat;
  size_t copie = 0;
  for (size_t i = AOctets.find("&#"); i != std::string::npos; i = AOctets.find("&#", i + 2)) {
    size_t j = i + 2;
    const bool hexa = j < AOctets.size() && AOctets[j] == 'x';
    if (hexa) ++j;
    unsigned code = 0;
    size_t chiffres = 0;
    for (; j < AOctets.size() && chiffres < 8; ++j, ++chiffres) {
      const char c = AOctets[j];
      int valeur = -1;
      if (c >= '0' && c <= '9')
        valeur = c - '0';
      else if (hexa && c >= 'a' && c <= 'f')
        valeur = c - 'a' + 10;
      else if (hexa && c >= 'A' && c <= 'F')
        valeur = c - 'A' + 10;
      if (valeur < 0) break;
      code = code * (hexa ? 16 : 10) + static_cast<unsigned>(valeur);
    }
    if (chiffres == 0 || j >= AOctets.size() || AOctets[j] != ';' || !EstControleInterdit(code)) continue;
    resultat.append(AOctets, copie, i - copie);
    static constexpr char kChiffres[] = "0123456789ABCDEF";
    const unsigned substitut = 0xFDD0 + code;
    resultat += "&#x";
    for (int decalage = 12; decalage >= 0; decalage -= 4) resultat.push_back(kChiffres[(substitut >> decalage) & 15]);
    resultat.push_back(';');
    copie = j + 1;
    remplace = true;
  }
  if (!remplace) return false;
  resultat.append(AOctets, copie, std::string::npos);
  AOctets = std::move(resultat);
  return true;
}

// The stand-ins (UTF-8 EF B7 91-AF) of a content made their control characters again.
void RendreControles(xmlNode* ANoeud) {
  const xmlChar* contenu = ANoeud->content;
  if (contenu == nullptr) return;
  std::string texte(reinterpret_cast<const char*>(contenu));
  std::string resultat;
  bool change = false;
  for (size_t i = 0; i < texte.size(); ++i) {
    const auto a = static_cast<unsigned char>(texte[i]);
    if (a == 0xEF && i + 2 < texte.size() && static_cast<unsigned char>(texte[i + 1]) == 0xB7) {
      const unsigned code = static_cast<unsigned char>(texte[i + 2]) - 0x90u;
      if (EstControleInterdit(code)) {
        resultat.push_back(static_cast<char>(code));
        i += 2;
        change = true;
        continue;
      }
    }
    resultat.push_back(texte[i]);
  }
  if (change) xmlNodeSetContent(ANoeud, BAD_CAST resultat.c_str());
}

void RendreControlesArbre(xmlNode* ANoeud) {
  for (xmlNode* n = ANoeud; n != nullptr; n = n->next) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE || n->type == XML_COMMENT_NODE ||
        n->type == XML_PI_NODE)
      RendreControles(n);
    if (n->type == XML_ELEMENT_NODE)
      for (xmlAttr* a = n->properties; a != nullptr; a = a->next) RendreControlesArbre(a->children);
    if (n->type != XML_ENTITY_REF_NODE) RendreControlesArbre(n->children);
  }
}

bool EstDeclaration(const xmlNode* ANoeud) {
  return ANoeud && ANoeud->type == XML_PI_NODE && ANoeud->name &&
         xmlStrcasecmp(ANoeud->name, reinterpret_cast<const xmlChar*>("xml")) == 0;
}

// Links a node that has no parent under AParent, before AAvant (at the end
// when nil). Done by hand: the library's own insertions merge adjacent texts
// and free the node inserted, which a handle may still designate.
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

bool EstBlanc(const xmlChar* ATexte) {
  if (!ATexte) return true;
  for (; *ATexte; ++ATexte)
    if (*ATexte != ' ' && *ATexte != '\t' && *ATexte != '\r' && *ATexte != '\n') return false;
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
bool CommenceParDeclaration(const uint8_t* AOctets, size_t ATaille) {
  static constexpr char decl[] = "<?xml";
  if (ATaille >= 3 && AOctets[0] == 0xEF && AOctets[1] == 0xBB && AOctets[2] == 0xBF) {
    AOctets += 3;
    ATaille -= 3;
  }
  // UTF-16: one character every two bytes, the low byte first or second.
  size_t pas = 1, decalage = 0;
  if (ATaille >= 2 && ((AOctets[0] == 0xFF && AOctets[1] == 0xFE) || (AOctets[0] == 0xFE && AOctets[1] == 0xFF))) {
    pas = 2;
    decalage = AOctets[0] == 0xFE ? 1 : 0;
    AOctets += 2;
    ATaille -= 2;
  } else if (ATaille >= 2 && (AOctets[0] == 0 || AOctets[1] == 0)) {
    pas = 2;
    decalage = AOctets[0] == 0 ? 1 : 0;
  }
  if (ATaille < 6 * pas) return false;
  for (size_t i = 0; i < 5; ++i)
    if (AOctets[i * pas + decalage] != static_cast<uint8_t>(decl[i])) return false;
  const uint8_t c = AOctets[5 * pas + decalage];
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

xmlDoc* NouveauDoc() { return Verifie(xmlNewDoc(BAD_CAST "1.0")); }

// libxml2 writes a namespace declaration's URI between quotes as it stands, where an attribute's
// value is escaped: a URI holding "<" (read from "&lt;") would give a text that does not load
// again, and a tab or line break one that loads another URI. While a tree is written, such URIs
// are replaced by their escaped form, and put back afterwards. ("&" needs nothing: the parser
// keeps it in a namespace URI as its character reference "&#38;", which reads back the same.)
class TNamespacesEchappes {
public:
  explicit TNamespacesEchappes(xmlNode* ARacine) {
    try {
      Parcourir(ARacine);
    } catch (...) {
      Restaurer();
      throw;
    }
  }
  ~TNamespacesEchappes() { Restaurer(); }
  TNamespacesEchappes(const TNamespacesEchappes&) = delete;
  TNamespacesEchappes& operator=(const TNamespacesEchappes&) = delete;

private:
  std::vector<std::pair<xmlNs*, const xmlChar*>> FOriginaux;

  void Parcourir(xmlNode* ANoeud) {
    for (xmlNode* n = ANoeud; n;) {
      if (n->type == XML_ELEMENT_NODE)
        for (xmlNs* ns = n->nsDef; ns; ns = ns->next) Echapper(ns);
      // Depth first without recursion: a peer's document may nest deeply.
      if ((n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE) && n->children) {
        n = n->children;
        continue;
      }
      while (n && n != ANoeud && !n->next) n = n->parent;
      if (!n || n == ANoeud) break;
      n = n->next;
    }
  }

  void Echapper(xmlNs* ANs) {
    if (!ANs->href) return;
    std::string echappe;
    bool change = false;
    for (const xmlChar* c = ANs->href; *c; ++c) {
      switch (*c) {
        case '<': echappe += "&lt;"; change = true; break;
        case '\t': echappe += "&#9;"; change = true; break;
        case '\n': echappe += "&#10;"; change = true; break;
        case '\r': echappe += "&#13;"; change = true; break;
        default: echappe += static_cast<char>(*c);
      }
    }
    if (!change) return;
    FOriginaux.reserve(FOriginaux.size() + 1);
    xmlChar* copie = Verifie(xmlStrdup(BAD_CAST echappe.c_str()));
    FOriginaux.emplace_back(ANs, ANs->href);
    ANs->href = copie;
  }

  void Restaurer() {
    for (auto& [ns, original] : FOriginaux) {
      xmlFree(const_cast<xmlChar*>(ns->href));
      ns->href = original;
    }
    FOriginaux.clear();
  }
};

}  // namespace

struct TDocumentXml::TEtat {
  xmlDoc* Doc = nullptr;
  // Nodes of this document out of its tree: freed with it unless inserted again.
  std::unordered_set<xmlNode*> Detaches;
  // Trees replaced by a load, kept while handles to their nodes may remain.
  std::vector<xmlDoc*> Anciens;
  String RaisonErreur;

  TNoeudXml Detacher(xmlNode* ANoeud) {
    Detaches.insert(ANoeud);
    return H(ANoeud);
  }

  // Takes the parsed tree (nil: the parse failed) in place of the present one.
  bool Charger(xmlDoc* ADoc, bool AAvecDeclaration);
};

TDocumentXml::TDocumentXml() : FEtat(std::make_unique<TEtat>()) {
  InitialiserLibXml();
  FEtat->Doc = NouveauDoc();
}

TDocumentXml::~TDocumentXml() {
  // Nodes first: they free their names through their document's dictionary.
  for (xmlNode* n : FEtat->Detaches) xmlFreeNode(n);
  for (xmlDoc* d : FEtat->Anciens) xmlFreeDoc(d);
  xmlFreeDoc(FEtat->Doc);
}

TNoeudXml TDocumentXml::Noeud() const { return H(reinterpret_cast<xmlNode*>(FEtat->Doc)); }

TNoeudXml TDocumentXml::ElementRacine() const { return H(xmlDocGetRootElement(FEtat->Doc)); }

bool TDocumentXml::Contient(TNoeudXml ANoeud) const { return N(ANoeud)->doc == FEtat->Doc; }

// ---- New nodes

TNoeudXml TDocumentXml::CreerElement(StringView ANom) {
  return FEtat->Detacher(Verifie(xmlNewDocNode(FEtat->Doc, nullptr, TexteXml(ANom), nullptr)));
}

TNoeudXml TDocumentXml::CreerTexte(StringView ATexte) {
  return FEtat->Detacher(Verifie(xmlNewDocText(FEtat->Doc, TexteXml(ATexte))));
}

TNoeudXml TDocumentXml::CreerCommentaire(StringView ATexte) {
  return FEtat->Detacher(Verifie(xmlNewDocComment(FEtat->Doc, TexteXml(ATexte))));
}

TNoeudXml TDocumentXml::CreerInstruction(StringView ACible, StringView ADonnees) {
  return FEtat->Detacher(Verifie(xmlNewDocPI(FEtat->Doc, TexteXml(ACible), TexteXml(ADonnees))));
}

void TDocumentXml::DefinirEspaceDeNoms(TNoeudXml AElement, StringView AUri, StringView APrefixe) {
  xmlNode* n = N(AElement);
  const TexteXml prefixe(APrefixe);
  xmlNs* ns = Verifie(xmlNewNs(n, TexteXml(AUri), APrefixe.empty() ? nullptr : static_cast<const xmlChar*>(prefixe)));
  xmlSetNs(n, ns);
}

bool TDocumentXml::DeclarerEspaceDeNoms(TNoeudXml AElement, StringView AUri, StringView APrefixe) {
  xmlNode* n = N(AElement);
  const TexteXml uri(AUri);
  const TexteXml prefixe(APrefixe);
  const xmlChar* p = APrefixe.empty() ? nullptr : static_cast<const xmlChar*>(prefixe);
  for (xmlNs* ns = n->nsDef; ns; ns = ns->next)
    if (xmlStrEqual(ns->prefix, p)) return xmlStrEqual(ns->href, uri);
  Verifie(xmlNewNs(n, uri, p));
  return true;
}

// ---- Attributes

TNoeudXml TDocumentXml::TrouverAttribut(TNoeudXml AElement, StringView ANomQualifie) const {
  for (TNoeudXml a = AElement.PremierAttribut(); a; a = a.Suivant())
    if (a.NomQualifie() == ANomQualifie) return a;
  return {};
}

void TDocumentXml::AjouterAttribut(TNoeudXml AElement, StringView ANom, StringView AValeur) {
  Verifie(xmlNewProp(N(AElement), TexteXml(ANom), TexteXml(AValeur)));
}

void TDocumentXml::DefinirValeurAttribut(TNoeudXml AAttribut, StringView AValeur) {
  auto* attribut = reinterpret_cast<xmlAttr*>(N(AAttribut));
  xmlFreeNodeList(attribut->children);
  attribut->children = attribut->last = nullptr;
  if (AValeur.empty()) return;
  xmlNode* texte = Verifie(xmlNewDocText(attribut->doc, TexteXml(AValeur)));
  texte->parent = reinterpret_cast<xmlNode*>(attribut);
  attribut->children = attribut->last = texte;
}

// ---- Placing nodes

TNoeudXml TDocumentXml::Inserer(TNoeudXml AParent, TNoeudXml ANoeud, TNoeudXml AAvant) {
  xmlNode* n = N(ANoeud);
  if (n->doc != FEtat->Doc) {
    n = Verifie(xmlDocCopyNode(n, FEtat->Doc, 1));
  } else if (n->parent) {
    xmlUnlinkNode(n);
  } else {
    FEtat->Detaches.erase(n);
  }
  Lier(N(AParent), n, N(AAvant));
  if (n->type == XML_ELEMENT_NODE) {
    // Declarations the subtree uses but left behind are declared again on it, and those that repeat
    // one in scope are dropped. (The older reconciliation of the library declares a namespace that
    // the subtree declares itself again, under a made-up prefix, on the subtree's top: an element
    // of a default namespace built before its parent came out renamed "default:...".)
    // The library's option "remove redundant declarations" (1), which its headers do not name.
    constexpr int retirerRedondantes = 1;
    xmlDOMWrapReconcileNamespaces(nullptr, n, retirerRedondantes);
  }
  return H(n);
}

void TDocumentXml::Retirer(TNoeudXml ANoeud) {
  xmlNode* n = N(ANoeud);
  xmlUnlinkNode(n);
  FEtat->Detacher(n);
}

// ---- Loading

bool TDocumentXml::TEtat::Charger(xmlDoc* ADoc, bool AAvecDeclaration) {
  if (!ADoc) {
    // The parser's message for the last error of this thread, the load's own
    // (cleared before parsing).
    const xmlError* erreur = xmlGetLastError();
    String raison = erreur && erreur->message ? UTF8ToString(erreur->message) : String();
    while (!raison.empty() && (raison.back() == u'\n' || raison.back() == u' ')) raison.pop_back();
    xmlDoc* vide = NouveauDoc();
    Anciens.push_back(Doc);
    Doc = vide;
    RaisonErreur = std::move(raison);
    return false;
  }
  Anciens.push_back(Doc);
  Doc = ADoc;
  RaisonErreur.clear();
  xmlNode* racine = reinterpret_cast<xmlNode*>(ADoc);
  SupprimerBlancs(racine);
  if (AAvecDeclaration) {
    std::string donnees = "version=\"";
    donnees += ADoc->version ? reinterpret_cast<const char*>(ADoc->version) : "1.0";
    donnees += "\"";
    if (ADoc->standalone == 1) donnees += " standalone=\"yes\"";
    if (ADoc->standalone == 0) donnees += " standalone=\"no\"";
    xmlNode* pi = Verifie(xmlNewDocPI(ADoc, BAD_CAST "xml", BAD_CAST donnees.c_str()));
    Lier(racine, pi, racine->children);
  }
  return true;
}

bool TDocumentXml::ChargerTexte(StringView ATexte) {
  InitialiserLibXml();
  xmlResetLastError();
  std::string utf8 = UTF8Encode(ATexte);
  StringView sansMarque = ATexte;
  if (!sansMarque.empty() && sansMarque.front() == u'\uFEFF') sansMarque.remove_prefix(1);
  const bool declaration =
      sansMarque.starts_with(u"<?xml") && sansMarque.size() > 5 &&
      (sansMarque[5] == u' ' || sansMarque[5] == u'\t' || sansMarque[5] == u'\r' || sansMarque[5] == u'\n');
  const bool controles = RemplacerReferencesControles(utf8);
  if (utf8.size() > INT_MAX) return FEtat->Charger(nullptr, false);
  const bool charge = FEtat->Charger(xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                                                   OptionsAnalyse | XML_PARSE_IGNORE_ENC),
                                     declaration);
  if (charge && controles) RendreControlesArbre(reinterpret_cast<xmlNode*>(FEtat->Doc));
  return charge;
}

bool TDocumentXml::ChargerFlux(TStream& AFlux) {
  InitialiserLibXml();
  xmlResetLastError();
  const int64_t taille = AFlux.Size() - AFlux.Position();
  if (taille < 0 || taille > INT_MAX) return FEtat->Charger(nullptr, false);
  std::string octets(static_cast<size_t>(taille), '\0');
  AFlux.ReadBuffer(octets.data(), taille);
  const bool declaration =
      CommenceParDeclaration(reinterpret_cast<const uint8_t*>(octets.data()), octets.size());
  const bool controles = RemplacerReferencesControles(octets);
  if (octets.size() > INT_MAX) return FEtat->Charger(nullptr, false);
  const bool charge = FEtat->Charger(
      xmlReadMemory(octets.data(), static_cast<int>(octets.size()), nullptr, nullptr, OptionsAnalyse), declaration);
  if (charge && controles) RendreControlesArbre(reinterpret_cast<xmlNode*>(FEtat->Doc));
  return charge;
}

const String& TDocumentXml::RaisonErreur() const { return FEtat->RaisonErreur; }

// ---- Writing

String TDocumentXml::Xml(TNoeudXml ANoeud) const {
  xmlNode* n = N(ANoeud);
  TNamespacesEchappes echappes(n);
  xmlBuffer* tampon = Verifie(xmlBufferCreate());
  xmlSaveCtxt* sauvegarde = xmlSaveToBuffer(tampon, "UTF-8", XML_SAVE_NO_DECL);
  if (!sauvegarde) {
    xmlBufferFree(tampon);
    throw std::bad_alloc();
  }
  if (n->type == XML_DOCUMENT_NODE)
    xmlSaveDoc(sauvegarde, reinterpret_cast<xmlDoc*>(n));
  else
    xmlSaveTree(sauvegarde, n);
  xmlSaveClose(sauvegarde);
  std::string echappe;
  EchapperControles(reinterpret_cast<const char*>(xmlBufferContent(tampon)),
                    static_cast<size_t>(xmlBufferLength(tampon)), echappe);
  String texte = DepuisXml(BAD_CAST echappe.c_str());
  xmlBufferFree(tampon);
  return texte;
}

void TDocumentXml::Enregistrer(TStream& AFlux) const {
  struct Sortie {
    TStream* Flux;
    std::exception_ptr Erreur;
  } sortie{&AFlux, nullptr};
  auto ecrire = [](void* AContexte, const char* AOctets, int ANombre) -> int {
    auto* s = static_cast<Sortie*>(AContexte);
    try {
      std::string echappe;
      EchapperControles(AOctets, static_cast<size_t>(ANombre), echappe);
      s->Flux->WriteBuffer(echappe.data(), static_cast<int64_t>(echappe.size()));
      return ANombre;
    } catch (...) {
      s->Erreur = std::current_exception();
      return -1;
    }
  };
  // The bytes are UTF-8 whatever the declaration said: it is written anew.
  static constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  AFlux.WriteBuffer(kDeclaration, sizeof kDeclaration - 1);
  TNamespacesEchappes echappes(reinterpret_cast<xmlNode*>(FEtat->Doc));
  xmlSaveCtxt* sauvegarde = xmlSaveToIO(ecrire, nullptr, &sortie, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_FORMAT);
  if (!sauvegarde) throw std::bad_alloc();
  for (xmlNode* n = FEtat->Doc->children; n && !sortie.Erreur; n = n->next) {
    if (EstDeclaration(n)) continue;
    xmlSaveTree(sauvegarde, n);
    xmlSaveFlush(sauvegarde);
    if (!sortie.Erreur) AFlux.WriteBuffer("\n", 1);
  }
  xmlSaveClose(sauvegarde);
  if (sortie.Erreur) std::rethrow_exception(sortie.Erreur);
}

}  // namespace orv
