// The document of the document model (XmlDomInterne.h): creation of its
// nodes, the selection namespaces, loading.
#include "foundation/text/XmlDom.h"

#include "foundation/text/XmlDomInterne.h"

namespace orv {

namespace xml_dom {

// ---------------------------------------------------------------------------

Ref<IDOMNode> TDocumentDOM::Envelopper(TNoeudXml ANoeud) {
  // A null node gives nil, so the methods below can pass on whatever the tree returned without
  // testing it. A namespace declaration gives nil too, since no TypeNoeudDOM value stands for it.
  if (!ANoeud || ANoeud.Type() == TypeNoeudXml::DeclarationEspaceDeNoms) return nullptr;
  // The document is its own wrapper, so the reference still answers to IDOMDocument. This test
  // must come before the next one, which turns away document nodes that are not the current one.
  if (ANoeud == FNoeud) return CommeNoeud(this);
  if (ANoeud.Type() == TypeNoeudXml::Document) return nullptr;  // a tree replaced by a load
  if (ANoeud.Type() == TypeNoeudXml::Element) {
    // A new wrapper is made at each call: two references to the same element can be different
    // objects, so identity is a matter of the node inside, not of the pointer.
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
  // Checked apart from the whole name because of names such as "a:", whose local part is empty, or
  // "a:1b", whose local part begins with a digit.
  VerifierNom(local);
  // For "a:b" the element is created as "b", and the prefix "a" comes with the namespace. With an
  // empty URI no namespace is set.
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
  const auto blanc = [](char16_t AC) { return AC == u' ' || AC == u'\t' || AC == u'\r' || AC == u'\n'; };
  const StringView texte = ADeclarations;
  // Filled aside and moved into the field at the end, so a refusal halfway leaves the previous
  // prefixes in force. An empty or blank text clears them.
  std::vector<std::pair<String, String>> espaces;
  size_t i = 0;
  for (;;) {
    while (i < texte.size() && blanc(texte[i])) ++i;
    if (i == texte.size()) break;
    if (texte.substr(i, 6) != u"xmlns:") refuser();
    i += 6;
    const size_t egal = texte.find(u'=', i);
    if (egal == StringView::npos) refuser();
    // In "xmlns:a='u'" the prefix is read from 6 to 7, the quote is at 8, the URI runs from 9 to
    // 10 and the scan resumes at 11. Blanks around the equals sign are not skipped.
    String prefixe(texte.substr(i, egal - i));
    if (!NomXmlSansDeuxPointsValide(prefixe)) refuser();
    i = egal + 1;
    if (i >= texte.size() || (texte[i] != u'\'' && texte[i] != u'"')) refuser();
    // The closing quote must be the same character as the opening one, so the other kind may
    // appear inside the URI, which is kept as written.
    const size_t fin = texte.find(texte[i], i + 1);
    if (fin == StringView::npos) refuser();
    espaces.emplace_back(std::move(prefixe), String(texte.substr(i + 1, fin - i - 1)));
    i = fin + 1;
  }
  FEspacesSelection = std::move(espaces);
}

// The load runs while the argument is evaluated, so Charge already finds the new tree in FXml.
bool TDocumentDOM::loadxml(StringView ATexte) { return Charge(FXml.ChargerTexte(ATexte)); }

bool TDocumentDOM::loadFromStream(TStream& AFlux) { return Charge(FXml.ChargerFlux(AFlux)); }

}  // namespace xml_dom

Ref<IDOMDocument> NouveauDocumentDOM() {
  Ref<xml_dom::TDocumentDOM> document = Creer<xml_dom::TDocumentDOM>(true);
  return Ref<IDOMDocument>(static_cast<IDOMDocument*>(document.get()));
}

}  // namespace orv
