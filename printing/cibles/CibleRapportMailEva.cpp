/*
 * Turns the documents of a report into letters for Maileva, one PDF per document, and asks the
 * user before sending. Lancer drives the run: PreparerLettres sorts recipients into accepted
 * letters, held in FPDFs with their Base64 PDF, and refusals, held in FRefus by reason;
 * TexteConfirmation then sums both up for the question. After a successful run these lists stay in
 * memory, and EnvoyerDiffere uses them to write one XML object per letter or to record the
 * refusal.
 */
#include "printing/cibles/CibleRapportMailEva.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/text/Base64Ansi.h"
#include "foundation/text/Chaine.h"
#include "foundation/text/TypesUtiles.h"
#include "foundation/text/XMLUtils.h"
#include "foundation/text/XmlDom.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Stream.h"
#include "printing/cibles/Chaines_Cibles.h"
#include "printing/dessin/ExceptionImpression.h"
#include "printing/rapport/Rapport.h"

namespace orv {

namespace {

// Names are compared whole, so each accepted spelling needs its own entry, as the two for Guyane
// show.
constexpr StringView kPaysAffranchis[] = {u"FRANCE", u"ANDORRE", u"MONACO",     u"GUADELOUPE", u"GUYANE FRANÇAISE",
                                          u"GUYANE", u"RÉUNION", u"MARTINIQUE", u"MAYOTTE"};
constexpr StringView kLigne = u"<br />";

// Makes the comparison blind to accents and case: "Réunion" and "RÉUNION" both become "REUNION".
String FormePays(StringView APays) { return MajusculesLocale(SupprimerAccents(APays)); }

// " " and the field, or nothing for an empty field.
String Champ(const String& AValeur) { return AValeur.empty() ? String() : u" " + AValeur; }

// What XML 1.0 can hold of a text: the other characters are left out.
String TexteXml(StringView ATexte) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    // A character beyond the basic plane takes two units. Both are copied together and the index
    // moves past the second, which the test below would otherwise drop as a stray half; a first
    // half without its second is left out.
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < ATexte.size() && ATexte[i + 1] >= 0xDC00 && ATexte[i + 1] <= 0xDFFF) {
        resultat += c;
        resultat += ATexte[++i];
      }
      continue;
    }
    if ((c >= 0xDC00 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) continue;
    // Of the control characters below the space, XML 1.0 allows tab, line feed and carriage
    // return; "A", U+0001, "B" becomes "AB".
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') continue;
    resultat += c;
  }
  return resultat;
}

}  // namespace

TCibleRapportMailEva::TCibleRapportMailEva(TRapport& ARapport)
    : TCibleRapportPDF(ARapport), FOptionsPDF(std::make_unique<TOptionsCiblePDF>()) {}

TCibleRapportMailEva::~TCibleRapportMailEva() = default;

const std::vector<TypeDestinataireImpressionCourrier>& TCibleRapportMailEva::Refus(
    TypeRefusEnvoiVersMaileva ARaison) const {
  // Gives a reason without refusals a lasting empty list to refer to, and avoids adding an entry
  // to FRefus from a const method.
  static const std::vector<TypeDestinataireImpressionCourrier> kAucun;
  const auto it = FRefus.find(ARaison);
  return it == FRefus.end() ? kAucun : it->second;
}

// The pointer leads into FPDFs, so it is valid until that list is changed or emptied by Oublier.
// It is null for a recipient without a letter, a refused one included.
const String* TCibleRapportMailEva::PDFLettre(const TypeDestinataireImpressionCourrier& ADestinataire) const {
  for (const auto& [destinataire, pdf] : FPDFs) {
    if (destinataire == ADestinataire) return &pdf;
  }
  return nullptr;
}

bool TCibleRapportMailEva::PaysAccepte(StringView APays) {
  // A missing country is accepted; EcrireObjMaileva then writes no Pays element.
  if (APays.empty()) return true;
  const String pays = FormePays(APays);
  return std::any_of(std::begin(kPaysAffranchis), std::end(kPaysAffranchis),
                     [&](StringView AAccepte) { return FormePays(AAccepte) == pays; });
}

// The refusals are left in place: they can still be read after a run that sent nothing, until the
// next Lancer clears them.
void TCibleRapportMailEva::Oublier() {
  FPDFs.clear();
  FDestinatairesAEnvoyer.clear();
}

// Builds the letters document by document. A False return comes with APasArchive set and may leave
// letters already made in FPDFs; Lancer discards them in that case.
bool TCibleRapportMailEva::PreparerLettres(bool& APasArchive, int& APagesRefusees) {
  TRapport& rapport = RapportImage();
  for (int rang = 0; rang < Documents().Count(); ++rang) {
    const TDocument& document = Documents().Items(rang);
    TypeDestinataireImpressionCourrier destinataire;
    // The first recipient alone decides the address; a document without recipients goes on with a
    // default one.
    if (!document.Destinataires().empty()) destinataire = document.Destinataires().front();
    TypeDestinataireMaileva champs;
    try {
      champs = rapport.GetChampsIndividuMaileva(destinataire, rapport.Options().CategorieImpression, true);
    } catch (const EExceptionImpression&) {
      // A failure to obtain the fields is treated like a missing archive and ends the preparation
      // at the first document concerned.
      APasArchive = true;
      return false;
    }
    const int pages = static_cast<int>(document.Pages().size());
    champs.EnCouleur = EnCouleur;
    champs.RectoVerso = RectoVerso;
    champs.PND = PND;
    champs.Affranchissement = Affranchissement;
    champs.AjusterAffranchissement = AjusterAffranchissement;
    champs.AvecReduction = false;
    champs.FormatPaysage = !document.Pages().empty() && document.Pages().front().Orientation == poLandscape;
    champs.AjoutPageDeGarde = !document.AvecCadreAdresse();
    // The address page counts in the letter's own total: 3 pages without an address frame give 4
    // here, while a refusal adds 3 to APagesRefusees, which is later subtracted from the report's
    // pages.
    champs.NombrePages = static_cast<uint32_t>(pages + (champs.AjoutPageDeGarde ? 1 : 0));
    // Attached before the recipient is copied into the lists, because the confirmation text and
    // the XML read the fields from those copies.
    destinataire.ChampsMaileva = champs;
    if (PaysAccepte(champs.Pays)) {
      FDestinatairesAEnvoyer.push_back(destinataire);
      TBytesStream flux;
      GenererDocumentPDF(&document, &flux, true);
      // Encoded at once, since the PDF travels as text inside the XML object.
      FPDFs.emplace_back(destinataire, EncoderBase64(flux.Bytes()));
    } else {
      FRefus[kRefusPaysHorsAffranchissement].push_back(destinataire);
      APagesRefusees += pages;
    }
  }
  return true;
}

String TCibleRapportMailEva::TexteRefus() const {
  // The heading counts refusals of all reasons, and its singular or plural form follows from that
  // total.
  size_t nombre = 0;
  for (const auto& [raison, destinataires] : FRefus) nombre += destinataires.size();
  if (nombre == 0) return {};
  String texte =
      nombre == 1 ? String(RS_RefusUnDestinataire) : Format(RS_RefusDestinataires, {static_cast<int>(nombre)});
  texte += kLigne;
  const auto& horsZone = Refus(kRefusPaysHorsAffranchissement);
  for (size_t rang = 0; rang < horsZone.size(); ++rang) {
    if (rang == 0) texte += String(RS_PaysHorsAffranchissement) + String(kLigne);
    const TypeDestinataireMaileva& c = horsZone[rang].ChampsMaileva;
    // Champ brings its own leading space, so an empty field leaves no double space: title "Mme",
    // name "X" and no first name give "- Mme X (SUISSE)".
    texte += u"-" + Champ(c.Civ) + Champ(c.Nom) + Champ(c.Prenom) + u" (" + c.Pays + u")" + String(kLigne);
  }
  return texte;
}

String TCibleRapportMailEva::TexteConfirmation(int APagesRefusees) {
  // Pages of the report that will really leave: 12 pages with 4 refused give 8. Added address
  // pages are not part of this number.
  const int pages = RapportImage().NumeroDernierePage() - APagesRefusees;
  const String affranchissement = StrAffranchissementMaileva(Affranchissement);
  String texte =
      pages < 2 ? Format(RS_EnvoiUnePage, {affranchissement}) : Format(RS_EnvoiPages, {pages, affranchissement});
  texte += kLigne;
  // One letter that is landscape or receives an address page is enough for the warning.
  if (std::any_of(FDestinatairesAEnvoyer.begin(), FDestinatairesAEnvoyer.end(), [](const auto& ADestinataire) {
        return ADestinataire.ChampsMaileva.FormatPaysage || ADestinataire.ChampsMaileva.AjoutPageDeGarde;
      })) {
    texte += RS_AvertissementPaysage;
  }
  if (!FRefus.empty()) texte += String(kLigne) + TexteRefus() + String(kLigne);
  std::vector<TypeDestinataireImpressionCourrier> dejaEnvoyes;
  GetDestinatairesDejaEnvoyes(dejaEnvoyes);
  if (!dejaEnvoyes.empty()) {
    // Orders by name, and by first name where the names do not decide. Two recipients equal on
    // both must compare as false, as std::sort requires of a strict ordering.
    std::sort(dejaEnvoyes.begin(), dejaEnvoyes.end(), [](const auto& AA, const auto& AB) {
      int32_t ordre = 0;
      if (ComparerTextes(AA.ChampsMaileva.Nom, AB.ChampsMaileva.Nom, ordre) ||
          ComparerTextes(AA.ChampsMaileva.Prenom, AB.ChampsMaileva.Prenom, ordre)) {
        return ordre < 0;
      }
      return false;
    });
    texte += kLigne;
    texte += dejaEnvoyes.size() == 1 ? String(RS_DejaEnvoyeUn)
                                     : Format(RS_DejaEnvoyes, {static_cast<int>(dejaEnvoyes.size())});
    texte += kLigne;
    for (const auto& destinataire : dejaEnvoyes) {
      const TypeDestinataireMaileva& c = destinataire.ChampsMaileva;
      texte += u"-" + Champ(c.Civ) + Champ(c.Nom) + Champ(c.Prenom) + String(kLigne);
    }
    texte += kLigne;
  }
  texte += u" ";
  texte += RS_ConfirmerEnvoi;
  return texte;
}

bool TCibleRapportMailEva::Lancer() {
  TRapport& rapport = RapportImage();
  bool pasArchive = !rapport.EstImpressionArchivee();
  // Cleared ahead of the first return, so even a run that may not send leaves no refusals from the
  // previous one.
  FRefus.clear();
  // Leaves before the export is prepared, so there is nothing to release on this path.
  if (!PeutEnvoyer()) return false;
  bool resultat = false;
  try {
    rapport.ValiderGenerationPage();
    PreparerExportPDF(false);
    // Letters kept from an earlier successful run would otherwise be mixed with the new ones.
    Oublier();
    rapport.InitProgression(Documents().NombrePagesTotal());
    rapport.TitreInfoProgression(String(RS_CreationFichiersEnCours) + u" ...");
    int pagesRefusees = 0;
    // Without archiving no letter could be followed: none is made.
    if (!pasArchive) PreparerLettres(pasArchive, pagesRefusees);
    // Tested again because PreparerLettres can set it through its reference parameter.
    if (pasArchive) {
      rapport.MasquerProgression();
      AfficherInformation(RS_EchecMaileva, RS_TitreEchecMaileva);
    } else if (FPDFs.empty()) {
      // SansMessage silences this notice; the result is False either way.
      if (!SansMessage()) {
        AfficherInformation(FRefus.empty() ? String(RS_AucunDestinataireMaileva) : TexteRefus() + String(kLigne),
                            RS_AucunCourrier, true);
      }
    } else {
      const String texte = TexteConfirmation(pagesRefusees);
      // The progress display is taken down while the question is open and comes back if the user
      // agrees to send.
      rapport.MasquerProgression();
      resultat = PoserQuestionOuiNon(texte, RS_TitreEnvoiMaileva, true) == mrYes;
      if (resultat) rapport.AfficherProgression();
    }
    if (resultat) resultat = Envoyer();
  } catch (...) {
    // The export and the letters are released whatever was thrown, then the same exception
    // continues to the caller.
    LibererExport();
    Oublier();
    throw;
  }
  LibererExport();
  // After a successful sending the letters are kept, because PDFLettre and EnvoyerDiffere still
  // look them up.
  if (!resultat) Oublier();
  return resultat;
}

// Writes one letter as an XML document and returns its bytes: the identification in attributes of
// the root, the recipient and the postal options in a child node, the PDF in another. Free text
// goes through TexteXml first, since a character that XML forbids would make the document
// unreadable.
TBytes TCibleRapportMailEva::EcrireObjMaileva(StringView AIdPli, int32_t AIdLettre, StringView ANomLettre,
                                              TDateTime AEnvoi, StringView AUtilisateur,
                                              const TypeDestinataireMaileva& AChamps, StringView APDFBase64) {
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  Ref<IDOMElement> racine = document->createElement(u"ObjMaileva");
  document->appendChild(racine);
  racine->setAttribute(u"Version", u"1.0");
  racine->setAttribute(u"IDPliProduit", TexteXml(AIdPli));
  racine->setAttribute(u"IDLettreEnvoyee", Format(u"%d", {AIdLettre}));
  racine->setAttribute(u"NomLettre", TexteXml(ANomLettre));
  // In this pattern nn stands for minutes, mm being the month, and zzz for milliseconds.
  racine->setAttribute(u"DateTimeEnvoi", FormatDateTime(u"dd/mm/yyyy hh:nn:ss:zzz", AEnvoi));
  racine->setAttribute(u"Utilisateur", TexteXml(AUtilisateur));
  const Ref<IDOMElement> d = TXMLUtils::AjouterNoeudFils(racine, u"Destinataire");
  // Pairs each node name with the address of its field, which avoids copying the texts; AChamps
  // outlives the table. The order here is the order of the nodes.
  const std::pair<StringView, const String*> textes[] = {{u"Civ", &AChamps.Civ},
                                                         {u"Nom", &AChamps.Nom},
                                                         {u"Prenom", &AChamps.Prenom},
                                                         {u"Civ2", &AChamps.Civ2},
                                                         {u"Nom2", &AChamps.Nom2},
                                                         {u"Prenom2", &AChamps.Prenom2},
                                                         {u"NomEntite", &AChamps.NomEntite},
                                                         {u"AdrLigne1", &AChamps.AdresseLigne1},
                                                         {u"AdrLigne2", &AChamps.AdresseLigne2},
                                                         {u"AdrLigne3", &AChamps.AdresseLigne3},
                                                         {u"AdrLigne4", &AChamps.AdresseLigne4},
                                                         {u"CP", &AChamps.CodePostal},
                                                         {u"Ville", &AChamps.Ville}};
  for (const auto& [nom, valeur] : textes) TXMLUtils::AjouterNoeudTexte(d, nom, TexteXml(*valeur));
  if (!AChamps.Pays.empty()) TXMLUtils::AjouterNoeudTexte(d, u"Pays", TexteXml(AChamps.Pays));
  TXMLUtils::AjouterNoeudBool(d, u"Coul", AChamps.EnCouleur);
  TXMLUtils::AjouterNoeudBool(d, u"Reduc", AChamps.AvecReduction);
  TXMLUtils::AjouterNoeudBool(d, u"FPaysage", AChamps.FormatPaysage);
  TXMLUtils::AjouterNoeudBool(d, u"RV", AChamps.RectoVerso);
  TXMLUtils::AjouterNoeudBool(d, u"PND", AChamps.PND);
  TXMLUtils::AjouterNoeudInt(d, u"Affranchissement", static_cast<int32_t>(AChamps.Affranchissement));
  TXMLUtils::AjouterNoeudBool(d, u"AjusterAffranchissement", AChamps.AjusterAffranchissement);
  TXMLUtils::AjouterNoeudBool(d, u"AjoutPageGarde", AChamps.AjoutPageDeGarde);
  TXMLUtils::AjouterNoeudCard(d, u"NPages", AChamps.NombrePages);
  TXMLUtils::AjouterNoeudTexte(d, u"Email", TexteXml(AChamps.Email));
  TXMLUtils::AjouterNoeudBool(d, u"Destinataire2AAfficherEnPremier", AChamps.Destinataire2AAfficherEnPremier);
  TXMLUtils::AjouterNoeudTexte(racine, u"PDF", TexteXml(APDFBase64));
  TBytesStream flux;
  document->saveToStream(flux);
  return flux.Bytes();
}

// Relies on the lists left by a successful Lancer. Each document is matched through its first
// recipient: one with a letter yields an XML object, one found among the refusals has its refusal
// recorded, and one found in neither is passed over.
void TCibleRapportMailEva::EnvoyerDiffere(StringView AUtilisateur,
                                          const std::map<uint32_t, const TDocument*>& ADocuments) {
  TRapport& rapport = RapportImage();
  std::map<String, TBytes> objets;
  for (const auto& [cle, document] : ADocuments) {
    if (!document) continue;
    TypeDestinataireImpressionCourrier destinataire;
    if (!document->Destinataires().empty()) destinataire = document->Destinataires().front();
    const auto trouve =
        std::find_if(FPDFs.begin(), FPDFs.end(), [&](const auto& APaire) { return APaire.first == destinataire; });
    String idPli;
    if (trouve != FPDFs.end()) {
      GetIdentifiantPli(idPli, cle, trouve->first.ChampsMaileva);
      String nomLettre;
      GetNomLettre(nomLettre, cle);
      // An unnamed letter takes the name of the print job.
      if (nomLettre.empty()) nomLettre = rapport.Options().NomDuJob;
      // The objects are keyed by identifier, so two letters given the same one would leave just
      // the later in the map.
      objets[idPli] = EcrireObjMaileva(idPli, GetIdLettre(cle), nomLettre, rapport.Maintenant(), AUtilisateur,
                                       trouve->first.ChampsMaileva, trouve->second);
      continue;
    }
    for (const auto& [raison, refuses] : FRefus) {
      const auto refuse = std::find(refuses.begin(), refuses.end(), destinataire);
      if (refuse == refuses.end()) continue;
      GetIdentifiantPli(idPli, cle, refuse->ChampsMaileva);
      EnregistrerRefus(idPli, raison);
      // One refusal per document: the search ends at the first reason that holds the recipient.
      break;
    }
  }
  // Called once, after the loop, with all the letters together; the map is empty when none
  // matched.
  EnvoyerObjets(objets);
}

}  // namespace orv
