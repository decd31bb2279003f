// The XML variant of the text formatter, in which objects are shown as XML
// for inspection: each element is a pair of tags, each token the text
// between them. Reading loads the whole stream as a document and walks its
// elements and texts in document order. Also the four functions that give
// the text of an object for inspection, as indented text or as XML.
#pragma once

#include <vector>

#include "foundation/serialisation/FormateurTexte.h"
#include "foundation/text/XmlDom.h"

namespace orv {

class TFormateurXml : public TCustomFormateurTexte {
  ORV_CLASSE(TFormateurXml, TCustomFormateurTexte)
public:
  // UTF-8; the byte-order mark and the XML declaration are written before
  // the first token of an empty stream. AChaine is kept for the caller.
  TFormateurXml(TStream* AFlux, bool APossedeFlux, String AChaine);

  // "&", "<" and ">" escaped.
  void WriteString(StringView AValeur) override;
  String ReadString() override { return LireTexte(); }
  // "<name>"; the name is remembered until its element is closed.
  void DebutEcritureElement(StringView ANom) override;
  // The closing tag of the last element opened; raises Exception when none is open.
  void FinEcritureElement() override;
  // The next node must be the element ANom, else Exception "Type de noeud inattendu".
  void DebutLectureElement(StringView ANom) override;
  void FinLectureElement() override {}
  // The next node's text when it is a text node (then passed); empty otherwise.
  String LireTexte() override;

  const String& Chaine() const { return FChaine; }

private:
  // On the first read (the stream at its start), loads the stream; raises
  // Exception "XML mal formé" when it is not XML.
  void ChargerAuDebut();

  String FChaine;
  std::vector<String> FElementsOuverts;
  int32_t FPosition = 0;
  TListeNoeudsDOM FNoeuds;
};

// The text of an object in the trace format, written through EcrireInterface
// or EcrireObjet by the text formatter (two spaces a level) or by the XML
// formatter; the message of the exception when writing it raises.
String InterfaceEnTexte(IInterface* AInstance);
String ObjetEnTexte(TObject* AObjet);
String InterfaceEnXml(IInterface* AInstance);
String ObjetEnXml(TObject* AObjet);

}  // namespace orv
