/*
 * Runs the start-up checks of the machine, then adds three services to the application's
 * extensions. Initialiser looks up the folders, the ICU manager and the application information,
 * and feeds them to the checks and to the services' constructors. The checks come before the first
 * AjouterExtension, so one that throws leaves none of the three registered. TesterMsxml works on
 * one document in memory, and its later steps query what was built at the start. Finaliser undoes
 * the registrations in reverse order.
 */
#include "app/coeur/ApplicationCommuneKerbel.h"

#include <string_view>

#include "app/coeur/Chaines_Coeur.h"
#include "comm/services/InterlocuteursPublies.h"
#include "foundation/logging/AdminServeurJournalEvenement.h"
#include "foundation/logging/JournalEvenementsWindows.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"

namespace orv {

namespace {

constexpr StringView kValeurEssaiXml = u"valeur";
constexpr StringView kPrefixeEssaiXml = u"truc";

// The text of the node the expression selects in the document; false when none is selected.
bool TexteSelectionne(IDOMDocument& ADocument, StringView AXPath, String& ATexte) {
  const Ref<IDOMNode> noeud = ADocument.selectNode(AXPath);
  if (!noeud) return false;
  ATexte = noeud->nodeValue();
  return true;
}

// A missing node and a node with another text fail alike, so a selection that lands on the wrong
// place is not taken for a success.
void VerifierSelection(IDOMDocument& ADocument, StringView AXPath) {
  String texte;
  if (!TexteSelectionne(ADocument, AXPath, texte) || texte != kValeurEssaiXml)
    throw Exception(String(RS_ErreurIDOMNodeSelect));
}

}  // namespace

void VerifierVersionWindows(TypeGenreApplicationKerbel) {}

void TesterMsxml(const TypeFabriqueDocumentDOM& AFabrique) {
  // The step being run when something fails: each number names the step of the failure text.
  int32_t etape = 0;
  try {
    const Ref<IDOMDocument> document = AFabrique();
    document->appendChild(document->createProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"UTF-8\""));
    const Ref<IDOMNode> texte = document->createTextNode(kValeurEssaiXml);
    // The element gets its namespace without a prefix: the prefixed search must then match by
    // namespace address, while name() still gives plain "element" for the search of step 3.
    const Ref<IDOMElement> element = document->createElementNS(kEspaceDeNomsEssaiXml, u"element");
    element->appendChild(texte);
    const Ref<IDOMElement> racine = document->createElement(u"racine");
    racine->appendChild(Ref<IDOMNode>(element));
    document->appendChild(Ref<IDOMNode>(racine));

    etape = 1;
    TMemoryStream flux;
    document->saveToStream(flux);
    const std::string_view octets(reinterpret_cast<const char*>(flux.Memory()), static_cast<size_t>(flux.Size()));
    // "<?xml" is five bytes long, so the stream has to hold more than the bare opening.
    if (octets.size() <= 5 || !octets.starts_with("<?xml")) throw Exception(String(RS_EnteteXmlManquant));

    etape = 2;
    // A library that cannot write the document as text raises here.
    static_cast<void>(document->xml());
    // The document itself does not use the prefix truc; this line binds it for the queries, and
    // without it //truc:element could not be resolved.
    document->setSelectionNamespaces(Format(u"xmlns:%s='%s'", {kPrefixeEssaiXml, kEspaceDeNomsEssaiXml}));
    VerifierSelection(*document, Format(u"//%s:element/text()", {kPrefixeEssaiXml}));

    etape = 3;
    VerifierSelection(*document, u"//*[name()=\"element\"]/text()");

    etape = 4;
    // The element's attribute list and its first entry, when there is one.
    const TListeNoeudsDOM attributs = element->selectNodes(u"@*");
    // The element was given no attributes, so an empty list is a normal result; the step fails
    // when a call throws.
    if (!attributs.empty()) static_cast<void>(attributs.front()->nodeName());
  } catch (const std::exception&) {
    // The caught text is dropped and the step number stands in for it: a missing declaration, for
    // instance, comes out as "Code = 1".
    throw Exception(Format(RS_ServicesXmlIntrouvables_S, {kAdresseSiteFournisseurServicesXml}) + u"\r\n" +
                    Format(RS_CodeEtape_D, {etape}));
  }
}

void VerifierIcu(const TypeVersion& AVersion, IGestionIcu& AGestionIcu) {
  if (AVersion <= TypeVersion{2025}) return;
  if (!AGestionIcu.EstCharge()) throw Exception(String(RS_IcuNonChargee));
}

void TApplicationCommuneKerbel::Initialiser() {
  TApplicationKerbelVcl::Initialiser();
  Ref<IDossierSpecial> dossiers;
  GetExtension(dossiers, false);
  Ref<IGestionIcu> gestionIcu;
  GetExtension(gestionIcu, false);
  Ref<IInformationApplication> information;
  GetExtension(information, false);

  VerifierVersionWindows(information->GetGenre());
  TesterMsxml();
  VerifierIcu(information->GetVersion(), *gestionIcu);

  AjouterExtension(IGestionnaireInterlocuteurs::IID,
                   Ref<IGestionnaireInterlocuteurs>(Creer<TGestionnaireInterlocuteurs>(true)));
  AjouterExtension(IAdminJournalEvenement::IID, Ref<IAdminJournalEvenement>(Creer<TAdminServeurJournalEvenement>(
                                                    true, dossiers->GetDossierInstance())));
  AjouterExtension(IJournalEvenements::IID,
                   Ref<IJournalEvenements>(Creer<TJournalEvenementsWindows>(true, information->GetMillesime())));
}

void TApplicationCommuneKerbel::Finaliser() {
  SupprimerExtension(IJournalEvenements::IID);
  SupprimerExtension(IAdminJournalEvenement::IID);
  SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  TApplicationKerbelVcl::Finaliser();
}

}  // namespace orv
