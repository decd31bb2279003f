/*
 * Writes values as XML elements and texts, reads them back from a parsed document, and renders
 * objects as text for inspection. Writing keeps a stack of open element names from which the
 * closing tags are made. Reading loads the document once, then advances one position through a
 * flat list of nodes, so calls must follow the order in which the document was written.
 */
#include "foundation/serialisation/FormateurXml.h"

#include "foundation/text/Chaines_Xml.h"
#include "foundation/text/FluxTexte.h"
#include "foundation/text/FragmentSgml.h"
#include "platform/rtl/Encodages.h"

namespace orv {

namespace {

constexpr StringView PreambuleXml = u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Writes through AEcrire into a memory stream and reads it back as UTF-8.
template <class F>
String TexteEcrit(bool AEnXml, F AEcrire) {
  // Declared before the formatter, which uses it without owning it and is destroyed at the end of
  // the try block, before the text is read back.
  TFluxMemoireTexte flux;
  try {
    std::unique_ptr<TCustomFormateur> formateur;
    if (AEnXml)
      formateur = CreerPossede<TFormateurXml>(&flux, false, String());
    else
      formateur = CreerPossede<TFormateurTexte>(&TEncoding::UTF8(), &flux, false, String(), String(u"  "));
    AEcrire(*formateur);
  } catch (const Exception& e) {
    // The message replaces whatever had been written up to the failure.
    return e.Message();
  }
  String texte;
  flux.LireContenu(texte, TEncoding::UTF8());
  return texte;
}

}  // namespace

TFormateurXml::TFormateurXml(TStream* AFlux, bool APossedeFlux, String AChaine)
    : TCustomFormateurTexte(&TEncoding::UTF8(), AFlux, APossedeFlux, String(PreambuleXml)),
      FChaine(std::move(AChaine)) {}

void TFormateurXml::WriteString(StringView AValeur) { EcrireTexte(EchapperCaracteresHtml(AValeur, false)); }

void TFormateurXml::DebutEcritureElement(StringView ANom) {
  EcrireTexte(u"<" + String(ANom) + u">");
  FElementsOuverts.emplace_back(ANom);
}

void TFormateurXml::FinEcritureElement() {
  if (FElementsOuverts.empty()) throw Exception(String(RS_BalisesXmlNonConcordantes));
  const String nom = std::move(FElementsOuverts.back());
  FElementsOuverts.pop_back();
  EcrireTexte(u"</" + nom + u">");
}

void TFormateurXml::ChargerAuDebut() {
  // Loading moves the stream off position 0, which is what stops later reads from loading again.
  if (FFlux->Position() != 0) return;
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  if (!document->loadFromStream(*FFlux)) throw Exception(String(RS_XmlMalForme));
  // For <a><b>x</b></a> the list is a, b, "x". Closing tags have no entry, which is why
  // FinLectureElement has nothing to do.
  FNoeuds = document->selectNodes(u"//*|//text()");
  FPosition = 0;
}

void TFormateurXml::DebutLectureElement(StringView ANom) {
  ChargerAuDebut();
  if (FPosition >= static_cast<int32_t>(FNoeuds.size())) throw Exception(String(RS_TypeDeNoeudInattendu));
  const Ref<IDOMNode>& noeud = FNoeuds[static_cast<size_t>(FPosition)];
  // The name must match exactly, case included. A text left unread in the previous element is
  // still the current node and raises here.
  if (noeud->nodeType() != ELEMENT_NODE || noeud->nodeName() != ANom)
    throw Exception(String(RS_TypeDeNoeudInattendu));
  ++FPosition;
}

String TFormateurXml::LireTexte() {
  ChargerAuDebut();
  if (FPosition >= static_cast<int32_t>(FNoeuds.size())) return String();
  const Ref<IDOMNode>& noeud = FNoeuds[static_cast<size_t>(FPosition)];
  // An empty token leaves no text node between its tags, so the next node is another element: the
  // answer is an empty string and the position stays for DebutLectureElement.
  if (noeud->nodeType() != TEXT_NODE) return String();
  ++FPosition;
  return noeud->nodeValue();
}

String InterfaceEnTexte(IInterface* AInstance) {
  return TexteEcrit(false, [&](IFormatter& AF) { AF.EcrireInterface(AInstance, TFSPourTrace::Classe()); });
}

String ObjetEnTexte(TObject* AObjet) {
  return TexteEcrit(false, [&](IFormatter& AF) { AF.EcrireObjet(AObjet, TFSPourTrace::Classe()); });
}

String InterfaceEnXml(IInterface* AInstance) {
  return TexteEcrit(true, [&](IFormatter& AF) { AF.EcrireInterface(AInstance, TFSPourTrace::Classe()); });
}

String ObjetEnXml(TObject* AObjet) {
  return TexteEcrit(true, [&](IFormatter& AF) { AF.EcrireObjet(AObjet, TFSPourTrace::Classe()); });
}

}  // namespace orv
