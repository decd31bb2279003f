/*
 * Lists the print queues through Qt, keeps the current one, and turns a job's settings into a
 * configured QPrinter. TPrinter reads the queue names lazily and stores them with two indices, one
 * for the default queue and one for the chosen queue. Page rectangles come from a throwaway
 * QPrinter set up by the same helper as a real job, so both see the same paper and orientation.
 * TTravailImpression runs one job: Commencer, then DessinerPage with NouvelleFeuille between
 * sheets, then Terminer or Abandonner. Failures the callers must handle are thrown as EPrinter.
 */
#include "platform/vcl/Printers.h"

#include <cups/cups.h>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/MetriquesPoliceQt.h"

namespace orv {

namespace {

struct TypePapierConnu {
  int Numero;
  QPageSize::PageSizeId Taille;
};

// The stored paper numbers and the page sizes they stand for: the table keeps what the options
// files hold readable whatever the toolkit calls them.
constexpr std::array<TypePapierConnu, 14> kPapiersConnus{{
    {kPapierLettre, QPageSize::Letter},
    {3, QPageSize::Tabloid},
    {4, QPageSize::Ledger},
    {5, QPageSize::Legal},
    {7, QPageSize::Executive},
    {kPapierA3, QPageSize::A3},
    {kPapierA4, QPageSize::A4},
    {kPapierA5, QPageSize::A5},
    {12, QPageSize::B4},
    {13, QPageSize::B5},
    {20, QPageSize::Envelope10},
    {27, QPageSize::EnvelopeDL},
    {28, QPageSize::EnvelopeC5},
    {70, QPageSize::A6},
}};

// Gives nothing for 0, 256 and other numbers outside the table, which lets PreparerImprimante tell
// a standard paper from the rest.
std::optional<QPageSize::PageSizeId> TailleQt(int ANumeroPapier) {
  for (const TypePapierConnu& papier : kPapiersConnus) {
    if (papier.Numero == ANumeroPapier) return papier.Taille;
  }
  return std::nullopt;
}

// The reverse of TailleQt, but it loses information: every size outside the table becomes
// kPapierPersonnalise, without its dimensions.
int NumeroPapier(QPageSize::PageSizeId ATaille) {
  for (const TypePapierConnu& papier : kPapiersConnus) {
    if (papier.Taille == ATaille) return papier.Numero;
  }
  return kPapierPersonnalise;
}

// Looks the queue up afresh at each call, so a name kept from an earlier reading throws once its
// queue is gone. Some callers use it for that check alone and drop the result.
QPrinterInfo InfoImprimante(StringView ANom) {
  QPrinterInfo info = QPrinterInfo::printerInfo(VersQString(ANom));
  if (info.isNull()) throw EPrinter(String(RS_AucuneImprimanteSelectionnee));
  return info;
}

// The queue's default resolution as its driver gives it ("printer-resolution-default").
std::optional<TSize> ResolutionFile(StringView ANom) {
  const std::string nom = UTF8Encode(ANom);
  cups_dest_t* destination = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nom.c_str(), nullptr);
  if (!destination) return std::nullopt;
  std::optional<TSize> resolution;
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, destination)) {
    if (ipp_attribute_t* valeur = cupsFindDestDefault(CUPS_HTTP_DEFAULT, destination, info, "printer-resolution")) {
      ipp_res_t unite = IPP_RES_PER_INCH;
      int y = 0;
      const int x = ippGetResolution(valeur, 0, &y, &unite);
      if (x > 0 && y > 0) {
        // Resolutions per centimetre are converted to dots per inch: 118 per cm gives 299.72,
        // rounded to 300.
        resolution = unite == IPP_RES_PER_CM ? TSize{static_cast<int32_t>(std::lround(x * 2.54)),
                                                     static_cast<int32_t>(std::lround(y * 2.54))}
                                             : TSize{x, y};
      }
    }
    // The attribute read above belongs to this structure, so its numbers must be copied out before
    // it is freed.
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, destination);
  return resolution;
}

// QRect's right() and bottom() are the last pixels inside, while the TRect edges built here lie
// one past them. A width of 100 from 0 gives Right 100, where right() would give 99.
TRect VersTRect(const QRect& ARect) {
  return TRect{ARect.left(), ARect.top(), ARect.left() + ARect.width(), ARect.top() + ARect.height()};
}

}  // namespace

std::optional<TSize> TaillePapier10eMm(int ANumeroPapier) {
  const std::optional<QPageSize::PageSizeId> taille = TailleQt(ANumeroPapier);
  if (!taille) return std::nullopt;
  const QSizeF mm = QPageSize::size(*taille, QPageSize::Millimeter);
  // A4, 210 by 297 mm, gives 2100 by 2970; the rounding absorbs sizes that are not whole tenths.
  return TSize{static_cast<int32_t>(std::lround(mm.width() * 10)), static_cast<int32_t>(std::lround(mm.height() * 10))};
}

TPrinter::TPrinter() = default;
TPrinter::~TPrinter() = default;

// Rebuilds the names and the default index but leaves FIndex alone, so after a change in the
// queues the same number may designate another printer or none.
void TPrinter::Lire() {
  // The client library keeps the server it found first: it looks again (CUPS_SERVER, then the
  // configuration) so that the list is that of the server of now.
  cupsSetServer(nullptr);
  FNoms.clear();
  FParDefaut = -1;
  const QString parDefaut = QPrinterInfo::defaultPrinterName();
  for (const QString& nom : QPrinterInfo::availablePrinterNames()) {
    // The default is found by name among the listed queues, so FParDefaut stays -1 when the
    // default queue is missing from the list.
    if (!parDefaut.isEmpty() && nom == parDefaut) FParDefaut = static_cast<int>(FNoms.size());
    FNoms.emplace_back(reinterpret_cast<const char16_t*>(nom.utf16()), static_cast<size_t>(nom.size()));
  }
  FLu = true;
}

const std::vector<String>& TPrinter::Printers() {
  if (!FLu) Lire();
  return FNoms;
}

void TPrinter::Rafraichir() { Lire(); }

// Once a default is found its number is stored in FIndex, so a later change of default does not
// move the current printer until SetPrinterIndex(-1) is called.
int TPrinter::PrinterIndex() {
  if (!FLu) Lire();
  // -1 stands for the default printer until there is one.
  if (FIndex == -1) FIndex = FParDefaut;
  return FIndex;
}

int TPrinter::IndexImprimanteParDefaut() {
  if (!FLu) Lire();
  return FParDefaut;
}

void TPrinter::SetPrinterIndex(int AIndex) {
  if (!FLu) Lire();
  if (AIndex == -1) {
    FIndex = -1;
    return;
  }
  // With three queues, 0 to 2 pass and 3 throws. FIndex is written after the check, so a refused
  // number leaves the current printer as it was.
  if (AIndex < 0 || AIndex >= static_cast<int>(FNoms.size())) throw EPrinter(String(RS_IndexImprimanteHorsLimites));
  FIndex = AIndex;
}

TParametresImprimante TPrinter::ParametresParDefaut() {
  // Called for its effect: it reads the list if needed and replaces an FIndex of -1 by the
  // default. The range test is still needed, since there may be no default or the list may have
  // shrunk.
  PrinterIndex();
  if (FIndex < 0 || FIndex >= static_cast<int>(FNoms.size())) throw EPrinter(String(RS_AucuneImprimanteSelectionnee));
  const QPrinterInfo info = InfoImprimante(FNoms[static_cast<size_t>(FIndex)]);
  TParametresImprimante parametres;
  parametres.Imprimante = FNoms[static_cast<size_t>(FIndex)];
  const QPageSize taille = info.defaultPageSize();
  // Without a valid default size the record keeps its initial A4.
  if (taille.isValid()) parametres.FormatPapier = NumeroPapier(taille.id());
  parametres.Couleur = info.defaultColorMode() != QPrinter::GrayScale;
  return parametres;
}

namespace {

// A printer for reading what the queue says of a page (nothing is printed).
void PreparerImprimante(QPrinter& AImprimante, const TParametresImprimante& AParametres) {
  AImprimante.setPrinterName(VersQString(AParametres.Imprimante));
  // A number that matches neither branch, such as kPapierChoixImprimante, leaves the page size the
  // printer object took from its queue.
  if (const std::optional<QPageSize::PageSizeId> taille = TailleQt(AParametres.FormatPapier)) {
    AImprimante.setPageSize(QPageSize(*taille));
  } else if (AParametres.FormatPapier == kPapierPersonnalise && AParametres.PapierPersonnalise10eMm.cx > 0 &&
             AParametres.PapierPersonnalise10eMm.cy > 0) {
    // Tenths become millimetres, 2100 giving 210.0. ExactMatch keeps Qt from replacing the size by
    // a standard one that is merely close.
    AImprimante.setPageSize(
        QPageSize(QSizeF(AParametres.PapierPersonnalise10eMm.cx / 10.0, AParametres.PapierPersonnalise10eMm.cy / 10.0),
                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
  }
  // Paper sizes are given in portrait, so the turn is made here and not by swapping width and
  // height.
  AImprimante.setPageOrientation(AParametres.Orientation == poLandscape ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
}

}  // namespace

namespace {

// The driver's resolution, else the one the toolkit prints at.
TSize ResolutionImprimante(StringView ANom) {
  // Asking the queue first keeps its separate horizontal and vertical values; the fallback below
  // has one number for both.
  if (const std::optional<TSize> resolution = ResolutionFile(ANom)) return *resolution;
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setPrinterName(VersQString(ANom));
  const int ppp = imprimante.resolution();
  return TSize{ppp, ppp};
}

QPageLayout MiseEnPage(const TParametresImprimante& AParametres) {
  // Called for its EPrinter on a missing queue, before a printer object is set up with that name.
  InfoImprimante(AParametres.Imprimante);
  QPrinter imprimante(QPrinter::HighResolution);
  PreparerImprimante(imprimante, AParametres);
  return imprimante.pageLayout();
}

}  // namespace

TSize TPrinter::Resolution() { return ResolutionImprimante(ParametresParDefaut().Imprimante); }

TRect TPrinter::RectPage(const TParametresImprimante& AParametres) {
  const QPageLayout mise = MiseEnPage(AParametres);
  return VersTRect(mise.fullRectPixels(ResolutionImprimante(AParametres.Imprimante).cx));
}

TRect TPrinter::RectImprimable(const TParametresImprimante& AParametres) {
  const QPageLayout mise = MiseEnPage(AParametres);
  return VersTRect(mise.paintRectPixels(ResolutionImprimante(AParametres.Imprimante).cx));
}

std::vector<TPapierImprimante> TPrinter::Papiers(StringView AImprimante) {
  const QPrinterInfo info = InfoImprimante(AImprimante);
  std::vector<TPapierImprimante> papiers;
  for (const QPageSize& taille : info.supportedPageSizes()) {
    const QString nom = taille.name();
    // Several papers can carry kPapierPersonnalise at once, so that number does not identify an
    // entry; the name does.
    papiers.push_back(
        TPapierImprimante{String(reinterpret_cast<const char16_t*>(nom.utf16()), static_cast<size_t>(nom.size())),
                          NumeroPapier(taille.id())});
  }
  return papiers;
}

std::vector<String> TPrinter::Fonts() {
  std::vector<String> familles;
  for (const QString& famille : QFontDatabase::families())
    familles.emplace_back(reinterpret_cast<const char16_t*>(famille.utf16()), static_cast<size_t>(famille.size()));
  return familles;
}

// The object is built at the first call and shared from then on, so a change of current printer is
// seen by every user of it.
TPrinter& Printer() {
  static TPrinter imprimante;
  return imprimante;
}

// The painter is declared after the printer so that it is destroyed first: a painter must not
// outlive the device it paints on.
struct TTravailImpression::Impl {
  QPrinter Imprimante{QPrinter::HighResolution};
  QPainter Peintre;
  bool PremiereFeuille = true;
};

// The settings go in before Commencer, because Qt does not accept changes to several of them once
// printing has begun. A copy count below 1 is raised to 1.
TTravailImpression::TTravailImpression(const TParametresImprimante& AParametres, StringView ATitre)
    : FImpl(std::make_unique<Impl>()) {
  InfoImprimante(AParametres.Imprimante);
  QPrinter& imprimante = FImpl->Imprimante;
  PreparerImprimante(imprimante, AParametres);
  imprimante.setCopyCount(std::max(AParametres.Copies, 1));
  imprimante.setCollateCopies(AParametres.CopiesTriees);
  imprimante.setColorMode(AParametres.Couleur ? QPrinter::Color : QPrinter::GrayScale);
  imprimante.setDocName(VersQString(ATitre));
  imprimante.setResolution(ResolutionImprimante(AParametres.Imprimante).cy);
}

TTravailImpression::~TTravailImpression() {
  // Left to itself, the painter's destructor would end the painting normally, which is how a job
  // is completed.
  if (EnCours()) Abandonner();
}

void TTravailImpression::Commencer() {
  // Beginning the painter opens the job with its first sheet ready, so NouvelleFeuille belongs
  // between sheets and not before the first.
  if (!FImpl->Peintre.begin(&FImpl->Imprimante)) throw EPrinter(String(RS_ImpressionNonEnCours));
  FImpl->PremiereFeuille = true;
}

bool TTravailImpression::EnCours() const { return FImpl->Peintre.isActive(); }

void TTravailImpression::NouvelleFeuille() {
  if (!EnCours() || !FImpl->Imprimante.newPage()) throw EPrinter(String(RS_ImpressionNonEnCours));
}

void TTravailImpression::DessinerPage(const TMetafile& APage, int AResolution, int AQuartDeTour) {
  if (!EnCours()) throw EPrinter(String(RS_ImpressionNonEnCours));
  QPainter& peintre = FImpl->Peintre;
  // A page recorded at 300 dots per inch on a 600 dpi printer is drawn at scale 2. A resolution of
  // zero or less means no scaling.
  const double echelle = AResolution > 0 ? static_cast<double>(FImpl->Imprimante.resolution()) / AResolution : 1;
  const double largeur = APage.Width() * echelle;
  const double hauteur = APage.Height() * echelle;
  peintre.save();
  // The turned page lies again from the sheet's corner: clockwise its left edge goes to the right,
  // counter-clockwise its top edge goes to the bottom.
  if (AQuartDeTour > 0) {
    // The rotation sends (x, y) to (-y, x), left of the sheet; moving by the scaled height brings
    // it to (hauteur - y, x). The other turn gives (y, largeur - x).
    peintre.translate(hauteur, 0);
    peintre.rotate(90);
  } else if (AQuartDeTour < 0) {
    peintre.translate(0, largeur);
    peintre.rotate(-90);
  }
  // Scaling comes after the translation, whose distances are already in printer pixels and would
  // otherwise be scaled twice.
  peintre.scale(echelle, echelle);
  TPeintreQt peintreQt{peintre};
  APage.Draw(peintreQt, TRect{0, 0, APage.Width(), APage.Height()});
  peintre.restore();
}

void TTravailImpression::Terminer() {
  if (!EnCours() || !FImpl->Peintre.end()) throw EPrinter(String(RS_ImpressionNonEnCours));
}

void TTravailImpression::Abandonner() {
  // The abort comes before the painter ends, since ending it is the step that completes a job.
  FImpl->Imprimante.abort();
  if (FImpl->Peintre.isActive()) FImpl->Peintre.end();
}

}  // namespace orv
