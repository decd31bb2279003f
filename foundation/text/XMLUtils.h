// The one way the console builds and reads its XML documents (host exchanges
// with the network controller, error reports, parameter files, the event
// journal, the HTTP client configuration, import and export formats): how
// values are written as text (integers in decimal, Booleans "true"/"false",
// dates in the XML schema form), how a missing node falls back to a default
// (reads never raise for one), how a document is pretty-printed, and that its
// declaration always names UTF-8.
#pragma once

#include <cstdint>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/String.h"

namespace orv {

class TXMLUtils : public TClasseNonInstanciable {
public:
  // --- Documents ---
  static Ref<IDOMDocument> NouveauDocument();
  // With the declaration (version 1.0, UTF-8) and a root element ARacine.
  static Ref<IDOMDocument> NouveauDocumentAvecRacine(StringView ARacine);
  // The XML text, pretty-printed with AFormater, always declared UTF-8.
  static String DocumentEnChaine(const Ref<IDOMDocument>& ADocument, bool AFormater);
  // Pretty-printed, UTF-8 with a byte-order mark; the file is created or replaced.
  static void SauverDocument(const Ref<IDOMDocument>& ADocument, const String& AFichier);
  // UTF-8 without byte-order mark, at the stream's position.
  static void SauverDocument(const Ref<IDOMDocument>& ADocument, TStream& AStream, bool AFormater);
  // Replaces the content of the document by the one read from the stream's
  // position to its end (as loadFromStream). Raises Exception ("Document XML
  // incorrect : " and the parser's reason) when the bytes are not well-formed
  // XML, the document then left as it was.
  static void ChargerDocument(const Ref<IDOMDocument>& ADocument, TStream& AFlux);
  // One tag per line, CR LF line ends, one tab per level; the text of an
  // element stays on its tags' line. Raises Exception ("Balise non fermée",
  // "Commentaire non fermé", "Trop de balises fermantes") on a broken text.
  static String FormaterXML(StringView AContenu);

  // --- Reading: a missing node gives the default ---
  static String ValeurAttribut(const Ref<IDOMNode>& ANoeud, StringView AAttributName);
  // The node selected by AXPath under ANoeud (ANoeud itself when empty): the
  // first text child of an element, the value of any other node.
  static String ValeurTexte(const Ref<IDOMNode>& ANoeud, StringView AXPath, StringView ADefaut);
  // "true" in any case or "1" are true, any other text false.
  static bool ValeurBool(const Ref<IDOMNode>& ANoeud, StringView AXPath, bool ADefaut);
  static bool ValeurAttributBool(const Ref<IDOMNode>& ANoeud, StringView AAttributName, bool ADefaut);
  // Strict conversions; the default also for a text that does not convert.
  static int32_t ValeurInt(const Ref<IDOMNode>& ANoeud, StringView AXPath, int32_t ADefaut);
  static uint32_t ValeurCardinal(const Ref<IDOMNode>& ANoeud, StringView AXPath, uint32_t ADefaut);
  static int64_t ValeurInt64(const Ref<IDOMNode>& ANoeud, StringView AXPath, int64_t ADefaut);
  static int32_t ValeurTexteInt(const Ref<IDOMNode>& ANoeud, int32_t ADefaut);
  static uint32_t ValeurTexteCardinal(const Ref<IDOMNode>& ANoeud, uint32_t ADefaut);
  static int32_t ValeurAttributInt(const Ref<IDOMNode>& ANoeud, StringView AAttributName, int32_t ADefaut);

  // --- Writing ---
  // An empty value removes the attribute.
  static void AffecterAttribut(const Ref<IDOMNode>& ANoeud, StringView AAttributName, StringView AValeur);
  // On an element the attribute is set without namespace.
  static void AffecterAttributNS(const Ref<IDOMNode>& ANoeud, StringView ANamespace, StringView AAttributName,
                                 StringView AValeur);
  // Sets the first text child; an empty value removes it.
  static void AffecterTexte(const Ref<IDOMNode>& ANoeud, StringView AValeur);
  static void AffecterBool(const Ref<IDOMNode>& ANoeud, bool AValeur);
  // "yyyy-mm-ddThh:nn:ss.zzz" then "Z", or with AHeureLocale the offset of the
  // local time zone at that date ("+01:00"; "Z" when none). The value itself
  // is written unchanged.
  static void AffecterDateTime(const Ref<IDOMNode>& ANoeud, TDateTime AValeur, bool AHeureLocale);
  static Ref<IDOMElement> AjouterNoeudFils(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils);
  static Ref<IDOMNode> AjouterNoeudFils(const Ref<IDOMNode>& ANoeudPere, const Ref<IDOMNode>& ANoeud);
  static Ref<IDOMElement> AjouterNoeudFilsNS(const Ref<IDOMNode>& ANoeudPere, StringView ANamespace,
                                             StringView ANomFils);
  static Ref<IDOMElement> AjouterNoeudTexte(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils,
                                            StringView AValeur);
  static Ref<IDOMElement> AjouterNoeudCard(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils,
                                           uint32_t AValeur);
  static Ref<IDOMElement> AjouterNoeudInt(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils,
                                          int32_t AValeur);
  static Ref<IDOMElement> AjouterNoeudInt64(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils,
                                            int64_t AValeur);
  static Ref<IDOMElement> AjouterNoeudBool(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils,
                                           bool AValeur);
  // An empty element when ADate is 0.
  static Ref<IDOMElement> AjouterNoeudDatetime(const Ref<IDOMNode>& ANoeudPere, StringView ANomFils,
                                               TDateTime ADate, bool AHeureLocale);
  static void SupprimerNoeud(const Ref<IDOMNode>& ANoeud);
};

// XPath selection under a node; nothing under a nil node.
TListeNoeudsDOM SelectionnerNoeuds(const Ref<IDOMNode>& ANoeud, StringView AXPath);
Ref<IDOMNode> SelectionnerNoeud(const Ref<IDOMNode>& ANoeud, StringView AXPath);
bool NoeudExiste(const Ref<IDOMNode>& ANoeud, StringView AXPath);

// The strict xsd:boolean reading: "true" and "1", "false" and "0", exactly.
// Raises EConvertError for any other text.
bool BooleenDepuisXsd(StringView AValeur);

// The text with a declaration that names UTF-8: added when the text has none,
// its encoding replaced or inserted otherwise.
String ForcerEncodageUTF8(StringView AXml);

}  // namespace orv
