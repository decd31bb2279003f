/*
 * Writes the recorded pages of a report as PDF documents, into files or into a stream. A target
 * builds a TPDFKerbel from its options with PreparerExportPDF, then GenererDocumentPDF takes the
 * pages' metafiles, works out their size in points and hands them to that writer, which passes
 * them on to TPdfExport. TCibleRapportPDF::Lancer drives this for files, with one writer per
 * output file, and GenererStreamPDFDocument does so for streams through a temporary target. The
 * file name must be set after PreparerExportPDF, since that call replaces the writer.
 */
#include "printing/cibles/CibleRapportPDF.h"

#include <algorithm>
#include <cmath>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/logging/TraceSimple.h"
#include "foundation/text/Chaine.h"
#include "platform/rtl/Aleatoire.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/ExportPdf.h"
#include "printing/cibles/Chaines_Cibles.h"
#include "printing/dessin/ExceptionImpression.h"
#include "printing/rapport/Rapport.h"
#include "system/windows/ProcessusExternes.h"
#include "ui/controls/KBDialogueSystemeFichiers.h"

namespace orv {

namespace {

constexpr StringView kProducteur = u"Kerbel";
constexpr StringView kExtensionPdf = u".pdf";
constexpr int kResolutionHaute = 300;
constexpr int kPointsParPouce = 72;
constexpr StringView kCategorieTrace = u"TRACE";

// Changes A to Z only and keeps the length, so a position found in the result is valid in the
// original text too.
String MinusculesAscii(StringView ATexte) {
  String resultat(ATexte);
  for (char16_t& c : resultat) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return resultat;
}

// The name part after the last "/".
StringView PartieNom(StringView AFichier) {
  const size_t barre = AFichier.rfind(u'/');
  return barre == StringView::npos ? AFichier : AFichier.substr(barre + 1);
}

}  // namespace

// --- TPDFKerbel ---

TPDFKerbel::TPDFKerbel() = default;

// Defined here, where TPdfExport is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
TPDFKerbel::~TPDFKerbel() = default;

void TPDFKerbel::SetFlux(TStream* AFlux) {
  FFlux = AFlux;
  // A stream output has no file name, so Commencer has nothing to convert; a null stream keeps the
  // name and goes back to file output.
  if (AFlux) NomFichier.clear();
}

String TPDFKerbel::TirerMotDePasse() {
  static constexpr StringView kAlphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  String resultat;
  // Draws again when too many of the sixteen bytes were rejected. Byte 37 gives index 1, the
  // character "1"; byte 251 gives index 35, "Z".
  while (resultat.size() < 10) {
    uint8_t octets[16];
    OctetsAleatoires(octets, sizeof(octets));
    for (uint8_t octet : octets) {
      // 252 = 7 x 36: the bytes above would favour the first characters.
      if (octet < 252 && resultat.size() < 10) resultat += kAlphabet[octet % kAlphabet.size()];
    }
  }
  return resultat;
}

String TPDFKerbel::NomFichierAscii(StringView AFichier) {
  StringView nom = PartieNom(AFichier);
  // Taken before the extension is cut from nom, because the folder's length is the whole length
  // less that of the full name part.
  const StringView dossier = AFichier.substr(0, AFichier.size() - nom.size());
  StringView extension;
  // The extension is set aside so that conversion and clean-up touch the base name alone. The test
  // is case-sensitive: "plan.PDF" is converted whole.
  if (nom.ends_with(kExtensionPdf)) {
    extension = nom.substr(nom.size() - kExtensionPdf.size());
    nom.remove_suffix(kExtensionPdf.size());
  }
  String ascii = ConvertirEnNomFichierAscii(nom);
  // PartieNom splits at "/" only, so a "\" can still be in the name here; both separators are
  // dropped.
  std::erase_if(ascii, [](char16_t AC) { return AC < u' ' || AC == 0x7F || AC == u'/' || AC == u'\\'; });
  // A name of dots would be the folder itself or its parent.
  ascii.erase(0, std::min(ascii.find_first_not_of(u'.'), ascii.size()));
  if (ascii.empty()) ascii = String(RS_DocumentSansNom);
  return String(dossier) + ascii + String(extension);
}

void TPDFKerbel::Commencer() {
  FExport = std::make_unique<TPdfExport>();
  if (!NomFichier.empty()) NomFichier = NomFichierAscii(NomFichier);
  FExport->Producteur = String(kProducteur);
  FExport->Auteur = String(kProducteur);
  // Cleared first, so that a writer started again without protection does not keep the previous
  // document's password.
  FMotDePasseProprietaire.clear();
  // Protection depends on Modifiable alone: a modifiable file is not encrypted, and
  // MotDePasseUtilisateur and Imprimable then have no effect.
  if (!Modifiable) {
    FMotDePasseProprietaire = TirerMotDePasse();
    FExport->Chiffrer = true;
    FExport->MotDePasseProprietaire = FMotDePasseProprietaire;
    FExport->MotDePasseUtilisateur = MotDePasseUtilisateur;
    FExport->Imprimable = Imprimable;
  }
}

void TPDFKerbel::AjouterPage(const TMetafile& APage, double ALargeur, double AHauteur, int AResolution) {
  // Callers may skip Commencer, but the protection fields must be set before the first page,
  // because they are read only there.
  if (!FExport) Commencer();
  FExport->AjouterPage(APage, ALargeur, AHauteur, AResolution);
}

void TPDFKerbel::Terminer() {
  if (!FExport) Commencer();
  if (FFlux) {
    FExport->TerminerVersFlux(*FFlux);
  } else {
    FExport->TerminerVersFichier(NomFichier);
  }
  // The next page or Commencer then starts a new document. When writing throws, this is not
  // reached and the export stays until the writer is restarted or freed.
  FExport.reset();
}

// --- TCibleRapportGenerationPDF ---

TCibleRapportGenerationPDF::TCibleRapportGenerationPDF(TRapport& ARapport) : TCibleRapportImage(ARapport) {}

TCibleRapportGenerationPDF::~TCibleRapportGenerationPDF() = default;

TSize TCibleRapportGenerationPDF::GetResolution() {
  // Read from the shared converter rather than from kResolutionHaute, so the 300 dots per inch
  // hold once the converter made by CreerConvertisseur is the current one.
  if (RenduHauteResolution) return ConvertisseurImpression().PixelsPerInchPrinter();
  return TCibleRapportImage::GetResolution();
}

int TCibleRapportGenerationPDF::ResolutionPolicesEcran() {
  if (RenduHauteResolution) return GetResolution().cy;
  return TCibleRapportImage::ResolutionPolicesEcran();
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportGenerationPDF::CreerConvertisseur() {
  if (!RenduHauteResolution) return TCibleRapportImage::CreerConvertisseur();
  // The kind must be ghcManuel: SetPixelsPerInchPrinter ignores the value for the other kinds.
  auto convertisseur = std::make_unique<TConvertisseurUnitesImp>(ghcManuel);
  convertisseur->SetPixelsPerInchPrinter(TSize{kResolutionHaute, kResolutionHaute});
  return convertisseur;
}

bool TCibleRapportGenerationPDF::Lancer() { throw EExceptionImpression(String(RS_GenerationPDFSansLancer)); }

void TCibleRapportGenerationPDF::PreparerExportPDF(bool) {
  FExport = std::make_unique<TPDFKerbel>();
  // The base class ignores its argument; TCibleRapportPDF sets VersFichier from it once this
  // method has returned.
  FExport->VersFichier = false;
  const TOptionsCiblePDF& options = GetOptionsPDF();
  FExport->Imprimable = options.PDFImprimable() && options.AutorisePDFImprimable();
  FExport->Modifiable = options.PDFModifiable() && options.AutorisePDFImprimable();
  // The user's password is passed on only for a protected file, the one case in which Commencer
  // uses it.
  if (!FExport->Modifiable && options.PDFProtegeParMdp()) FExport->MotDePasseUtilisateur = options.PDFMotDePasse();
}

bool TCibleRapportGenerationPDF::GenererDocumentPDF(const TDocument* ADocument, TStream* AFlux, bool) {
  if (!ADocument || ADocument->Pages().empty()) return false;
  if (!FExport) PreparerExportPDF(AFlux == nullptr);
  TRapport& rapport = RapportImage();
  // Callers give the name without extension. With a stream, SetFlux clears the name again just
  // below.
  FExport->NomFichier += kExtensionPdf;
  try {
    // Must come before Commencer: the file override removes the old file while the name is still
    // unconverted, and works out the converted one itself.
    AvantGeneration();
    if (AFlux) FExport->SetFlux(AFlux);
    FExport->Commencer();
    const TOptionsCible& options = Options();
    const TSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
    for (const TDocument::TPage& page : ADocument->Pages()) {
      // Page limits apply only when all pages form one document. A last page of 0 means no upper
      // limit: limits 2 and 0 keep page 2 onwards, limits 2 and 4 keep pages 2, 3 and 4.
      if (!options.UnDocumentParRessource()) {
        if (page.NumeroPage < options.LimiteNumeroPremierePage()) continue;
        if (options.LimiteNumeroDernierePage() > 0 && page.NumeroPage > options.LimiteNumeroDernierePage()) continue;
      }
      rapport.Options().Orientation = page.Orientation;
      const TMetafile* metafile = rapport.GetPageApercu(page.NumeroPage);
      if (!metafile) continue;
      const TSize resolution = GetResolution();
      double largeur = 0;
      double hauteur = 0;
      // The metafile is measured in pixels of the target's resolution and a point is 1/72 inch:
      // 2480 pixels at 300 per inch give 595.2 points.
      if (AvecReferenceImprimante()) {
        largeur = static_cast<double>(metafile->Width()) * kPointsParPouce / resolution.cx;
        hauteur = static_cast<double>(metafile->Height()) * kPointsParPouce / resolution.cy;
      } else {
        const TRenduImage& rendu = GetOptionsPDF().RenduImage();
        TSize pixels = rendu.TailleDocumentPixel();
        // A landscape page exchanges the two sides, 794 x 1123 becoming 1123 x 794, except for
        // impPersonnalise, whose size is used as given.
        if (page.Orientation == poLandscape && rendu.FormatDocument() != impPersonnalise) {
          std::swap(pixels.cx, pixels.cy);
        }
        // Screen pixels to whole points, rounded down: 794 pixels at 96 per inch make 595.5, so
        // 595.
        largeur = std::floor(static_cast<double>(pixels.cx) * kPointsParPouce / ecran.cx);
        hauteur = std::floor(static_cast<double>(pixels.cy) * kPointsParPouce / ecran.cy);
      }
      FExport->AjouterPage(*metafile, largeur, hauteur, resolution.cy);
      rapport.Progresser(1);
    }
    FExport->Terminer();
    return true;
  } catch (const std::exception& e) {
    // The bare throw passes on the original exception with its own type when TraiterErreur
    // declines it.
    if (!TraiterErreur(e)) throw;
    return false;
  }
}

// --- TCibleRapportPDF ---

void TCibleRapportPDF::PreparerExportPDF(bool AVersFichier) {
  TCibleRapportGenerationPDF::PreparerExportPDF(AVersFichier);
  Export()->VersFichier = AVersFichier;
}

void TCibleRapportPDF::AvantGeneration() {
  TPDFKerbel* exportPdf = Export();
  if (exportPdf && exportPdf->VersFichier) {
    // NomFichier is not converted yet, so the name Commencer will give the file is worked out
    // here; otherwise another file could be removed.
    TKBDialogueFichiers::SupprimerFichierExistant(TPDFKerbel::NomFichierAscii(exportPdf->NomFichier));
  }
}

bool TCibleRapportPDF::TraiterErreur(const std::exception& AException) {
  const auto* erreur = dynamic_cast<const EPdfExport*>(&AException);
  // Only a failure of the PDF writer is shown and traced. Anything else goes back through
  // GenererDocumentPDF to Lancer, which frees the writer and rethrows.
  if (!erreur) return false;
  const bool versFichier = Export() && Export()->VersFichier;
  const String nom = Export() ? String(PartieNom(Export()->NomFichier)) : String();
  String titre = String(RS_CreationDe) + u" \"" + nom + u"\" " + String(RS_Impossible) + u"!";
  AfficherErreurAvecTitre(versFichier ? RS_VerifierFichierOuvert : RS_ErreurPendantGeneration, titre);
  TTraceSimple::Tracer(kCategorieTrace, String(RS_ErreurGenerationPDF) + erreur->Message(), 1);
  return true;
}

bool TCibleRapportPDF::Lancer() {
  TRapport& rapport = RapportImage();
  TOptionsCiblePDF& options = GetOptionsPDF();
  rapport.MasquerProgression();
  String dossier = options.Repertoire();
  String nom = rapport.Options().NomDuJob;
  if (options.ConfirmationRepertoire()) {
    if (!TKBDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, !options.UnDocumentParRessource(), u"pdf",
                                                       u"pdf")) {
      // Cancelling drops the shared converter and the pages, so the next launch starts from a
      // fresh converter and generates its pages again.
      RemplacerConvertisseurImpression(nullptr);
      rapport.LibererPages();
      return false;
    }
  } else if (!dossier.empty()) {
    // The separator is added only when missing: "out" and "out/" both lead to "out/name". With an
    // empty folder the name stays bare.
    nom = dossier + (dossier.back() == u'/' ? u"" : u"/") + nom;
  }
  rapport.AfficherProgression();
  options.SetRepertoire(dossier);
  // Pages already generated are reused; a last page number of 0 means there are none yet.
  if (rapport.NumeroDernierePage() == 0) {
    rapport.TitreInfoProgression(RS_GenerationEnCours);
    rapport.GenererPages();
  }
  rapport.ValiderGenerationPage();
  bool resultat = true;
  try {
    rapport.InitProgression(Documents().NombrePagesTotal());
    rapport.TitreInfoProgression(String(RS_CreationFichiersPDF) + u" ...");
    if (options.UnDocumentParRessource()) {
      const String travail = MinusculesAscii(ConvertirEnNomFichierAscii(rapport.Options().NomDuJob));
      for (int rang = 0; rang < Documents().Count(); ++rang) {
        const TDocument& document = Documents().Items(rang);
        const String ascii = document.NomEnAscii();
        // An empty job name must be excluded, because find would match it at position 0 in every
        // document name.
        const size_t position = travail.empty() ? String::npos : MinusculesAscii(ascii).find(travail);
        PreparerExportPDF(true);
        // Keeps the job name from appearing twice. With nom ending in "Planning" and a job of that
        // name, both "planning_Salle3" and "Salle3" end up as "Planning_Salle3".
        if (position != String::npos) {
          String reste = ascii;
          reste.erase(position, travail.size());
          Export()->NomFichier = nom + String(Trim(reste));
        } else {
          Export()->NomFichier = nom + u"_" + ascii;
        }
        // The call stands left of &&, so the remaining documents are still generated after one has
        // failed.
        resultat = GenererDocumentPDF(&document, nullptr, false) && resultat;
      }
    } else {
      PreparerExportPDF(true);
      Export()->NomFichier = nom;
      resultat = GenererDocumentPDF(&Documents().DocumentUnique(), nullptr, false);
      if (resultat && options.OuvertureFichier()) {
        LancerProcessusExterne(TPDFKerbel::NomFichierAscii(nom) + String(kExtensionPdf), u"", u"", u"open", false, 1,
                               false);
      }
    }
    if (resultat && options.OuvertureDossier()) TKBDialogueFichiers::OuvertureExplorateur(dossier);
  } catch (...) {
    // The writer is freed on failure too, so a later launch cannot pick up its state.
    LibererExport();
    throw;
  }
  LibererExport();
  return resultat;
}

// --- Documents as PDF streams ---

std::unique_ptr<TBytesStream> GenererStreamPDFDocument(TRapport& ARapport, const TDocument& ADocument,
                                                       bool APourArchivage) {
  auto flux = std::make_unique<TBytesStream>();
  auto cible = CreerCibleRapport<TCibleRapportGenerationPDF>(ARapport);
  TCibleRapport* courante = ARapport.CibleRapport();
  const TypeCibleRapport type = ARapport.GetTypeCibleRapport();
  // The temporary target takes over the page limits, so that GenererDocumentPDF keeps the same
  // pages as the report's current target.
  if (courante) {
    cible->SetModeMaileva(courante->EstModeMaileva());
    cible->Options().SetUnDocumentParRessource(courante->Options().UnDocumentParRessource());
    if (!courante->Options().UnDocumentParRessource()) {
      cible->Options().SetLimiteNumeroPremierePage(courante->Options().LimiteNumeroPremierePage());
      cible->Options().SetLimiteNumeroDernierePage(courante->Options().LimiteNumeroDernierePage());
    }
  }
  TOptionsCiblePDF& options = cible->GetOptionsPDF();
  const TOptionsCibleAvecProtectionPDF* source = nullptr;
  if (APourArchivage) {
    // Archives stay readable and printable by whoever keeps them.
    options.SetPDFImprimable(true);
    options.SetPDFModifiable(true);
    options.SetPDFProtegeParMdp(false);
    options.SetPDFMotDePasse(u"");
    options.SetInclurePolices(false);
  } else if (type == impCiblePDF && courante) {
    // When the options are of another type the cast gives null, and the temporary target keeps its
    // default protection.
    source = dynamic_cast<const TOptionsCibleAvecProtectionPDF*>(&courante->Options());
  } else if (type == impCibleMail && courante) {
    if (const Ref<IOptionsPDFCible> avecOptions = Interroger<IOptionsPDFCible>(courante)) {
      source = avecOptions->GetOptionsPDF();
    }
  }
  if (source) {
    options.SetPDFImprimable(source->PDFImprimable());
    options.SetPDFModifiable(source->PDFModifiable());
    options.SetPDFProtegeParMdp(source->PDFProtegeParMdp());
    options.SetInclurePolices(source->InclurePolices());
    options.SetPDFMotDePasse(source->PDFMotDePasse());
    options.RenduImage().Assign(source->RenduImage());
  }
  cible->PourMail = type == impCibleMail;
  // Comes after the options are filled, because it copies them into the writer.
  cible->PreparerExportPDF(false);
  // A document without pages leaves the stream empty. Failures reach the caller, since this
  // target's TraiterErreur handles none.
  cible->GenererDocumentPDF(&ADocument, flux.get(), false);
  return flux;
}

}  // namespace orv
