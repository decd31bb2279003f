/*
 * Pages are painted one after another by the toolkit's PDF writer into a memory buffer, then the
 * qpdf library rereads those bytes, sets the document information, encrypts when asked and writes
 * the final document. The writer and its painter are created by the first AjouterPage and stay
 * open until Terminer. The title is therefore taken at the first page, while the author, the
 * passwords and the printing right are read only in Terminer. The file and stream variants go
 * through Terminer too.
 */
#include "platform/vcl/ExportPdf.h"

#include <qpdf/qpdf-c.h>
#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <optional>

#include "platform/rtl/FileStream.h"
#include "platform/rtl/Stream.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "platform/vcl/GraphicsQt.h"

namespace orv {

// The order of the members matters: each one uses those above it, and destruction runs from the
// painter back to the bytes.
struct TPdfExport::Impl {
  QByteArray Octets;
  QBuffer Tampon{&Octets};
  std::optional<QPdfWriter> Ecrivain;
  std::optional<QPainter> Peintre;
  int Pages = 0;
};

TPdfExport::TPdfExport() : FImpl(std::make_unique<Impl>()) {}

TPdfExport::~TPdfExport() {
  if (FImpl->Peintre && FImpl->Peintre->isActive()) FImpl->Peintre->end();
}

int TPdfExport::NombrePages() const { return FImpl->Pages; }

void TPdfExport::AjouterPage(const TMetafile& APage, double ALargeur, double AHauteur, int AResolution) {
  // ExactMatch keeps the size as given; the default matching would turn a page of 594 x 841 points
  // into a standard A4.
  const QPageSize taille(QSizeF(ALargeur, AHauteur), QPageSize::Point, QString(), QPageSize::ExactMatch);
  if (!FImpl->Ecrivain) {
    FImpl->Tampon.open(QIODevice::WriteOnly);
    FImpl->Ecrivain.emplace(&FImpl->Tampon);
    FImpl->Ecrivain->setTitle(QString::fromStdString(UTF8Encode(Titre)));
    FImpl->Ecrivain->setCreator(QString::fromStdString(UTF8Encode(Producteur)));
    FImpl->Ecrivain->setPageLayout(QPageLayout(taille, QPageLayout::Portrait, QMarginsF()));
    FImpl->Ecrivain->setResolution(AResolution);
    FImpl->Peintre.emplace();
    if (!FImpl->Peintre->begin(&*FImpl->Ecrivain)) throw EPdfExport(u"Le document PDF ne peut être commencé.");
  } else {
    // Size and resolution must be set before newPage, which starts the page with them.
    FImpl->Ecrivain->setPageLayout(QPageLayout(taille, QPageLayout::Portrait, QMarginsF()));
    FImpl->Ecrivain->setResolution(AResolution);
    FImpl->Ecrivain->newPage();
  }
  // The painter's device pixels are the picture's pixels at that resolution.
  TPeintreQt peintre{*FImpl->Peintre};
  FImpl->Peintre->save();
  // Normally 1, the writer having just been given AResolution. A picture recorded at 300 on a
  // writer answering 600 would be drawn at 2, and an inch would stay an inch.
  const double echelle = static_cast<double>(FImpl->Ecrivain->logicalDpiX()) / AResolution;
  FImpl->Peintre->scale(echelle, echelle);
  APage.Draw(peintre, TRect{0, 0, APage.Width(), APage.Height()});
  FImpl->Peintre->restore();
  ++FImpl->Pages;
}

namespace {

// The library's handle, freed with the object.
class DocumentQpdf {
public:
  // Silenced, the library prints nothing on the error output; failures come out through Verifier
  // alone.
  DocumentQpdf() : FDonnees(qpdf_init()) {
    qpdf_silence_errors(FDonnees);
    qpdf_set_suppress_warnings(FDonnees, QPDF_TRUE);
  }
  DocumentQpdf(const DocumentQpdf&) = delete;
  DocumentQpdf& operator=(const DocumentQpdf&) = delete;
  ~DocumentQpdf() { qpdf_cleanup(&FDonnees); }

  qpdf_data Donnees() const { return FDonnees; }
  // EPdfExport with the library's message when the last call failed.
  void Verifier() const {
    if (!qpdf_has_error(FDonnees)) return;
    const qpdf_error erreur = qpdf_get_error(FDonnees);
    const char* texte = erreur ? qpdf_get_error_full_text(FDonnees, erreur) : nullptr;
    throw EPdfExport(UTF8ToString(texte ? texte : "qpdf"));
  }

private:
  qpdf_data FDonnees;
};

}  // namespace

TBytes TPdfExport::Terminer() {
  if (!FImpl->Ecrivain || FImpl->Pages == 0) throw EPdfExport(u"Le document PDF n'a aucune page.");
  // Ending the painter makes the writer put the end of the document into the buffer; read before
  // that, the bytes would be an incomplete PDF.
  FImpl->Peintre->end();
  FImpl->Tampon.close();
  DocumentQpdf document;
  qpdf_data d = document.Donnees();
  qpdf_read_memory(d, "document", FImpl->Octets.constData(), static_cast<unsigned long long>(FImpl->Octets.size()),
                   nullptr);
  document.Verifier();
  // Plain ASCII names go in as they are; the title keeps the writer's own encoding.
  qpdf_set_info_key(d, "/Producer", UTF8Encode(Producteur).c_str());
  qpdf_set_info_key(d, "/Author", UTF8Encode(Auteur).c_str());
  document.Verifier();
  // The memory writer must exist before the encryption parameters, which are settings of that
  // writer.
  qpdf_init_write_memory(d);
  document.Verifier();
  if (Chiffrer) {
    const std::string utilisateur = UTF8Encode(MotDePasseUtilisateur);
    const std::string proprietaire = UTF8Encode(MotDePasseProprietaire);
    qpdf_set_r6_encryption_parameters2(d, utilisateur.c_str(), proprietaire.c_str(), QPDF_FALSE, QPDF_FALSE, QPDF_FALSE,
                                       QPDF_FALSE, QPDF_FALSE, QPDF_FALSE, Imprimable ? qpdf_r3p_full : qpdf_r3p_none,
                                       QPDF_TRUE);
    document.Verifier();
  }
  qpdf_write(d);
  document.Verifier();
  // The buffer belongs to the library's handle, so it is copied into the result before document is
  // destroyed.
  const unsigned char* debut = qpdf_get_buffer(d);
  if (!debut) throw EPdfExport(u"Le document PDF n'a pu être écrit.");
  return TBytes(debut, debut + qpdf_get_buffer_length(d));
}

void TPdfExport::TerminerVersFichier(const String& ANomFichier) {
  // Built before the file is opened: a document that fails leaves an existing file as it was.
  const TBytes octets = Terminer();
  try {
    TFileStream fichier(ANomFichier, fmCreate);
    fichier.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  } catch (const Exception& e) {
    throw EPdfExport(e.Message());
  }
}

void TPdfExport::TerminerVersFlux(TStream& AFlux) {
  const TBytes octets = Terminer();
  AFlux.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
}

}  // namespace orv
