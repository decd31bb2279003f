/*
 * Prints the recorded pages of a report as one or several print jobs. PreparerImpression merges
 * the options into the printer's current settings and keeps the result in FParametres, from which
 * the page and paper sizes are then computed. Lancer generates the pages if there are none,
 * settles the page range, asks for confirmation of a large printout and passes each document to
 * ImprimerDocument. LireParametresPeripherique goes the other way, from the printer to the
 * options.
 */
#include "printing/cibles/CibleRapportImprimante.h"

#include <algorithm>
#include <cmath>

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "printing/cibles/Chaines_Cibles.h"
#include "printing/dessin/ExceptionImpression.h"
#include "printing/dessin/Utilitaire_GestionImprimante.h"
#include "printing/rapport/Rapport.h"

namespace orv {

namespace {

// A4 in tenths of a millimetre, when there is no printer to ask.
constexpr TSize kPapierSansImprimante{2100, 2970};

TSize Taille(const TRect& ARect) { return TSize{ARect.Width(), ARect.Height()}; }

}  // namespace

TCibleRapportImprimante::TCibleRapportImprimante(TRapport& ARapport) : TCibleRapport(ARapport) {}

// Gives the options their unprintable margins from the start; ChangerOrientation computes them
// again, since they depend on the paper's direction.
void TCibleRapportImprimante::ApresCreation() { OptionsImprimante().CalculerMargesNonImprimable(); }

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportImprimante::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(ghcImprimante);
}

int TCibleRapportImprimante::ResolutionPages() {
  try {
    return Printer().Resolution().cy;
  } catch (const std::exception&) {
    // A printer that cannot be asked must not stop the recording of pages: the converter's printer
    // resolution stands in.
    return ConvertisseurImpression().PixelsPerInchPrinter().cy;
  }
}

TSize TCibleRapportImprimante::GetTaillePage() {
  try {
    // An empty printer name means that no settings have been read yet, so the printer's defaults
    // are loaded on first use.
    if (FParametres.Imprimante.empty()) FParametres = Printer().ParametresParDefaut();
    return Taille(Printer().RectImprimable(FParametres));
  } catch (const std::exception&) {
    return TSize{};
  }
}

void TCibleRapportImprimante::GetTaillePapier(TSize& ATaille) {
  // The page size is passed to the report first, so it is updated even when the paper size below
  // cannot be determined.
  Rapport().SetTaillePage(GetTaillePage());
  if (OptionsImprimante().FormatPapier() == kPapierPersonnalise) {
    const TSize papier = FParametres.PapierPersonnalise10eMm;
    // Without usable custom dimensions the caller's ATaille stays untouched.
    if (papier.cx <= 0 || papier.cy <= 0) return;
    const TConvertisseurUnitesImp convertisseur(ghcImprimante);
    // The custom paper is held in tenths of a millimetre: at 600 dots per inch, a width of 2100 is
    // about 4960 pixels.
    TSize pixels{convertisseur.Convert10eMillimetresEnPixelsX(papier.cx),
                 convertisseur.Convert10eMillimetresEnPixelsY(papier.cy)};
    if (FParametres.Orientation == poLandscape) std::swap(pixels.cx, pixels.cy);
    ATaille = pixels;
    return;
  }
  try {
    if (FParametres.Imprimante.empty()) FParametres = Printer().ParametresParDefaut();
    ATaille = Taille(Printer().RectPage(FParametres));
  } catch (const std::exception&) {
    // No printer: the size stays as it was.
  }
}

void TCibleRapportImprimante::NouvellePage(std::unique_ptr<TMetafile>& AMetafile, std::unique_ptr<TCanvas>& ACanvas) {
  const TSize taille = GetTaillePage();
  AMetafile = std::make_unique<TMetafile>();
  AMetafile->SetWidth(taille.cx);
  AMetafile->SetHeight(taille.cy);
  ACanvas = std::make_unique<TMetafileCanvas>(*AMetafile, ResolutionPages());
}

void TCibleRapportImprimante::PreparerImpression() {
  TParametresImprimante parametres;
  // Without a printer the earlier settings stay in place and the target is not marked as prepared.
  if (!TUtilitaireGestionImprimante::GetPrinterHandle(parametres)) return;
  const TOptionsCibleImprimante& options = OptionsImprimante();
  // Zero copies, like a zero paper format below, means that the options express no choice, and the
  // printer's own value is kept.
  if (options.NbCopies() > 0) parametres.Copies = options.NbCopies();
  parametres.CopiesTriees = options.CopiesTriees();
  parametres.Couleur = !options.NoirEtBlanc();
  if (options.FormatPapier() != 0) parametres.FormatPapier = options.FormatPapier();
  // The custom dimensions live in the target's record; they are carried over because the
  // assignment below replaces that record whole.
  parametres.PapierPersonnalise10eMm = FParametres.PapierPersonnalise10eMm;
  FParametres = parametres;
  FPrepare = true;
  // Has to follow the assignment: it writes the orientation into FParametres, where the copy would
  // otherwise overwrite it.
  ChangerOrientation(Rapport().OrientationRapport());
}

void TCibleRapportImprimante::LibererImpression() { FPrepare = false; }

void TCibleRapportImprimante::ChangerOrientation(TPrinterOrientation AOrientation) {
  // Set before the size is computed, because GetTaillePapier reads the orientation from
  // FParametres.
  FParametres.Orientation = AOrientation;
  TSize papier = kPapierSansImprimante;
  if (TUtilitaireGestionImprimante::ImprimanteParDefautExiste()) {
    TSize pixels;
    GetTaillePapier(pixels);
    const TConvertisseurUnitesImp& convertisseur = ConvertisseurImpression();
    papier = TSize{static_cast<int>(std::floor(convertisseur.PixelsEnMillimetresX(pixels.cx))),
                   static_cast<int>(std::floor(convertisseur.PixelsEnMillimetresY(pixels.cy)))};
  }
  Rapport().SetTaillePapier(papier);
  OptionsImprimante().CalculerMargesNonImprimable();
}

// Example: for a choice of A3, the list A5, A4 gives A4, and the list A5, Letter gives A5. An
// empty list says nothing about the printer, so the choice stands; that early return also makes
// front() valid at the end.
int16_t TCibleRapportImprimante::PapierRetenu(int16_t AChoix,
                                              const std::vector<TOptionsCibleImprimante::TypePapier>& APapiers) {
  const auto liste = [&](int16_t ANumero) {
    return std::any_of(APapiers.begin(), APapiers.end(),
                       [&](const auto& APapier) { return APapier.second == ANumero; });
  };
  if (APapiers.empty() || liste(AChoix)) return AChoix;
  if (liste(kPapierA4)) return kPapierA4;
  return APapiers.front().second;
}

void TCibleRapportImprimante::LireParametresPeripherique(bool& AFormatChange) {
  AFormatChange = false;
  TParametresImprimante parametres;
  if (!TUtilitaireGestionImprimante::GetPrinterHandle(parametres)) return;
  TOptionsCibleImprimante& options = OptionsImprimante();
  options.SetNbCopies(parametres.Copies);
  options.SetCopiesTriees(parametres.CopiesTriees);
  // Compared before the next line overwrites the option, otherwise the two would be equal every
  // time.
  AFormatChange = parametres.FormatPapier != options.FormatPapier();
  options.SetFormatPapier(static_cast<int16_t>(parametres.FormatPapier));
  auto& papiers = options.FormatPapierDisponible();
  // Cleared before the query, so a printer that fails to answer leaves an empty list rather than
  // the papers of another one.
  papiers.clear();
  try {
    for (const TPapierImprimante& papier : Printer().Papiers(parametres.Imprimante)) {
      papiers.emplace_back(papier.Nom.substr(0, 64), static_cast<int16_t>(papier.Numero));
    }
  } catch (const std::exception&) {
    // A queue gone since: no list.
  }
  // The printer's current paper may be absent from its own list; the paper retained goes into both
  // the options and the job settings.
  options.SetFormatPapier(PapierRetenu(options.FormatPapier(), papiers));
  parametres.FormatPapier = options.FormatPapier();
  parametres.PapierPersonnalise10eMm = FParametres.PapierPersonnalise10eMm;
  FParametres = parametres;
  // The paper in tenths of a millimetre, measured with a printer converter for this computation only.
  RemplacerConvertisseurImpression(CreerConvertisseur());
  try {
    const TSize physique = Taille(Printer().RectPage(FParametres));
    const TConvertisseurUnitesImp& convertisseur = ConvertisseurImpression();
    Rapport().SetTaillePapier(TSize{ArrondiImpression(convertisseur.PixelsEnMillimetresX(physique.cx)),
                                    ArrondiImpression(convertisseur.PixelsEnMillimetresY(physique.cy))});
  } catch (const std::exception&) {
  }
  // Reached after a failure too, since the handler above swallows it; the temporary converter does
  // not outlive this computation.
  RemplacerConvertisseurImpression(nullptr);
}

bool TCibleRapportImprimante::Lancer() {
  TRapport& rapport = dynamic_cast<TRapport&>(Rapport());
  // Pages already generated, for a preview for instance, are printed as they are.
  if (rapport.NumeroDernierePage() == 0) {
    rapport.TitreInfoProgression(RS_GenerationEnCours);
    rapport.GenererPages();
  }
  rapport.ValiderGenerationPage();
  const TOptionsCibleImprimante& options = OptionsImprimante();
  int premiere = 0;
  int derniere = 0;
  if (options.UnDocumentParRessource()) {
    // One job per resource covers the pages of all documents; the page limits of the options apply
    // to the other mode.
    premiere = 1;
    derniere = Documents().NombrePagesTotal();
  } else {
    // The range is the overlap of the document and the limits, where an upper limit of 0 means
    // none. Pages 1 to 10 with limits 3 and 0 give 3 to 10, that is 8 pages; with limits 3 and 5
    // they give 3 pages.
    premiere = std::max(Documents().NumeroPremierePage(), options.LimiteNumeroPremierePage());
    derniere = Documents().NumeroDernierePage();
    if (options.LimiteNumeroDernierePage() > 0) derniere = std::min(derniere, options.LimiteNumeroDernierePage());
  }
  if (premiere <= 0 || derniere <= 0 || derniere < premiere) return false;
  const int nombre = derniere - premiere + 1;
  // The limit itself passes without a question: with a limit of 50, 50 pages print at once and 51
  // ask.
  if (options.DeclencherAlerteCible() && options.LimiteAlerteCible() > 0 && nombre > options.LimiteAlerteCible()) {
    if (PoserQuestionOuiNon(Format(RS_AlerteNombrePages, {nombre}), RS_Attention) != mrYes) {
      // A refusal is raised as an interruption, which callers can tell from the False of an empty
      // range.
      throw EExceptionImpressionInterruption(String(RS_InterruptionImpression));
    }
  }
  rapport.InitProgression(nombre);
  const String travail = rapport.Options().NomDuJob;
  bool resultat = false;
  if (options.UnDocumentParRessource()) {
    for (int rang = 0; rang < Documents().Count(); ++rang) {
      const TDocument& document = Documents().Items(rang);
      // A job named "Notes" and a document "A" give "Notes_A"; a blank job name leaves the
      // document's name alone.
      const String titre = Trim(travail).empty() ? document.NomEnAscii() : travail + u"_" + document.NomEnAscii();
      // The call stands to the left of the "or" so that it runs even after an earlier success; the
      // result is true once one document has printed.
      if (AccepteDocument(document)) resultat = ImprimerDocument(document, premiere, derniere, titre) || resultat;
    }
  } else {
    resultat = ImprimerDocument(Documents().DocumentUnique(), premiere, derniere, travail);
  }
  return resultat;
}

bool TCibleRapportImprimante::ImprimerDocument(const TDocument& ADocument, int APremiere, int ADerniere,
                                               StringView ATitre) {
  if (ADocument.Pages().empty()) return false;
  TRapport& rapport = dynamic_cast<TRapport&>(Rapport());
  const int resolution = ResolutionPages();
  try {
    TTravailImpression travail(FParametres, ATitre);
    travail.Commencer();
    bool premiereFeuille = true;
    for (const TDocument::TPage& page : ADocument.Pages()) {
      if (page.NumeroPage < APremiere || page.NumeroPage > ADerniere) continue;
      const TMetafile* metafile = rapport.GetPageApercu(page.NumeroPage);
      if (!metafile) continue;
      // A new sheet is asked for between drawn pages, not after each one, so pages skipped above
      // or a last page leave no blank sheet.
      if (!premiereFeuille) travail.NouvelleFeuille();
      premiereFeuille = false;
      rapport.TitreInfoProgression(String(RS_Impression) + u" " + String(RS_EnCours));
      int quart = 0;
      // The job keeps one orientation throughout. A page recorded in the other one is turned a
      // quarter: 1 on a landscape job, -1 on a portrait one.
      if (page.Orientation != FParametres.Orientation) quart = FParametres.Orientation == poLandscape ? 1 : -1;
      travail.DessinerPage(*metafile, resolution, quart);
      rapport.Progresser(1);
    }
    travail.Terminer();
    return true;
  } catch (const EPrinter& e) {
    // This case is recognised by the text of its message, so the constant must stay the one the
    // printer layer raises. The pages are released and the error becomes an interruption; other
    // printer errors go on unchanged.
    if (e.Message() == RS_ImpressionNonEnCours) {
      rapport.LibererPages();
      throw EExceptionImpressionInterruption(e.Message());
    }
    throw;
  }
}

}  // namespace orv
