// The PDF targets: TCibleRapportGenerationPDF turns one document of a report's pages into a PDF
// (in a stream, for archives and mail attachments, through GenererStreamPDFDocument), and
// TCibleRapportPDF writes PDF files, one for all pages or one per document, in a folder the user
// chooses. TPDFKerbel is the writer's set-up: producer and author, the file name's ASCII name
// part kept inside its folder, and the protection (a random owner password when the file may not
// be modified, printing only when allowed, the user's password when asked).
#pragma once

#include <memory>

#include "foundation/object/Interface.h"
#include "platform/rtl/Stream.h"
#include "platform/rtl/String.h"
#include "printing/cibles/CibleRapportImage.h"
#include "printing/options/Documents.h"
#include "printing/options/OptionsCible.h"

namespace orv {

class TPdfExport;

// A target whose PDF options are kept elsewhere (mail targets).
class IOptionsPDFCible : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6A349EF7-888B-49B8-B25B-6A3A0102F92F}");
  virtual TOptionsCibleAvecProtectionPDF* GetOptionsPDF() = 0;
};

class TPDFKerbel {
public:
  TPDFKerbel();
  TPDFKerbel(const TPDFKerbel&) = delete;
  TPDFKerbel& operator=(const TPDFKerbel&) = delete;
  ~TPDFKerbel();

  bool VersFichier = true;
  bool Imprimable = true;
  bool Modifiable = false;
  // Empty: the file opens without password.
  String MotDePasseUtilisateur;
  String NomFichier;

  // Writes into the stream (borrowed) instead of a file.
  void SetFlux(TStream* AFlux);
  // Starts a document: the name part of NomFichier made ASCII, the protection drawn.
  void Commencer();
  void AjouterPage(const TMetafile& APage, double ALargeur, double AHauteur, int AResolution);
  // Writes the document (EPdfExport when it cannot be).
  void Terminer();
  // The owner password drawn by Commencer (empty when the file is not protected).
  const String& MotDePasseProprietaire() const { return FMotDePasseProprietaire; }

  // Ten digits and capital letters from the system's secure random source.
  static String TirerMotDePasse();
  // AFichier's folder kept, its name part made a plain ASCII file name that cannot leave it.
  static String NomFichierAscii(StringView AFichier);

private:
  TStream* FFlux = nullptr;
  String FMotDePasseProprietaire;
  std::unique_ptr<TPdfExport> FExport;
};

class TCibleRapportGenerationPDF : public TCibleRapportImage {
  ORV_CLASSE(TCibleRapportGenerationPDF, TCibleRapportImage)
public:
  explicit TCibleRapportGenerationPDF(TRapport& ARapport);
  ~TCibleRapportGenerationPDF() override;

  bool PourMail = false;
  // Pages at 300 dots per inch.
  bool RenduHauteResolution = false;

  // The PDF settings of the documents: the target's options by default.
  virtual TOptionsCiblePDF& GetOptionsPDF() { return static_cast<TOptionsCiblePDF&>(Options()); }
  TPDFKerbel* Export() const { return FExport.get(); }

  TSize GetResolution() override;
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
  // A generation target is not launched: EExceptionImpression.
  bool Lancer() override;

  // A new writer set up from the options.
  virtual void PreparerExportPDF(bool AVersFichier);
  // The document's pages (within the page limits) into a PDF: the writer's file name with ".pdf",
  // or AFlux when given. False for a document without page, and for a failure TraiterErreur
  // dealt with; other failures pass on.
  bool GenererDocumentPDF(const TDocument* ADocument, TStream* AFlux, bool AMaileva);
  void LibererExport() { FExport.reset(); }

protected:
  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCiblePDF>(); }
  int ResolutionPolicesEcran() override;
  virtual void AvantGeneration() {}
  // True when the failure was dealt with (shown); False by default.
  virtual bool TraiterErreur(const std::exception&) { return false; }

private:
  std::unique_ptr<TPDFKerbel> FExport;
};

class TCibleRapportPDF : public TCibleRapportGenerationPDF {
  ORV_CLASSE(TCibleRapportPDF, TCibleRapportGenerationPDF)
public:
  explicit TCibleRapportPDF(TRapport& ARapport) : TCibleRapportGenerationPDF(ARapport) {}

  // Asks the folder and name (when the options say so), generates the pages when there are none
  // and writes the files. False when the dialog was cancelled or a file could not be written.
  bool Lancer() override;
  void PreparerExportPDF(bool AVersFichier) override;

protected:
  void AvantGeneration() override;
  bool TraiterErreur(const std::exception& AException) override;
};

// One document of the report's pages as a PDF in a new stream: for archiving printable and
// unprotected, otherwise protected as the report's PDF or mail target says.
std::unique_ptr<TBytesStream> GenererStreamPDFDocument(TRapport& ARapport, const TDocument& ADocument,
                                                       bool APourArchivage);

}  // namespace orv
