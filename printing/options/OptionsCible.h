// The settings of each report target, kept in the print options' trees: whether each resource
// makes its own document, the printer's copies, paper and colour, the document format of images
// and PDF files, the protection of PDF files and where they go. A subclass reads and writes its
// parent's keys first; a key is read only when present.
//
// The PDF user password is never stored as entered: "PDFMdP" holds it enciphered with the print
// options' cipher (DefinirChiffreurOptionsImpression), and nothing at all without one. A clear
// value written by earlier versions is still read, and written enciphered the next time.
#pragma once

#include <utility>
#include <vector>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"
#include "printing/options/Marges.h"
#include "printing/options/RenduImage.h"

namespace orv {

class IChiffreur;
class TProprietes;

// The cipher of the secrets kept in print options (nullptr: none, secrets are not kept).
void DefinirChiffreurOptionsImpression(const Ref<IChiffreur>& AChiffreur);

class TOptionsCible {
public:
  TOptionsCible();
  TOptionsCible(const TOptionsCible&) = delete;
  TOptionsCible& operator=(const TOptionsCible&) = delete;
  virtual ~TOptionsCible();

  // Centimetres.
  TMarges& MargesNonImprimable() { return FMargesNonImprimable; }
  const TMarges& MargesNonImprimable() const { return FMargesNonImprimable; }
  bool UnDocumentParRessource() const { return FUnDocumentParRessource; }
  void SetUnDocumentParRessource(bool AValeur) { FUnDocumentParRessource = AValeur; }
  bool DeclencherAlerteCible() const { return FDeclencherAlerteCible; }
  void SetDeclencherAlerteCible(bool AValeur) { FDeclencherAlerteCible = AValeur; }
  int32_t LimiteAlerteCible() const { return FLimiteAlerteCible; }
  void SetLimiteAlerteCible(int32_t AValeur) { FLimiteAlerteCible = AValeur; }
  // Unchanged while each resource makes its own document. The last page 0: up to the last.
  int32_t LimiteNumeroPremierePage() const { return FLimiteNumeroPremierePage; }
  void SetLimiteNumeroPremierePage(int32_t AValeur);
  int32_t LimiteNumeroDernierePage() const { return FLimiteNumeroDernierePage; }
  void SetLimiteNumeroDernierePage(int32_t AValeur);

  virtual void LireProps(TProprietes& AProprietes);
  virtual void EcrireProps(TProprietes& AProprietes) const;
  // Takes what the source's class shares with this one (never the page limits).
  virtual void Assign(const TOptionsCible& ASource);

private:
  TMarges FMargesNonImprimable;
  bool FUnDocumentParRessource = false;
  bool FDeclencherAlerteCible = false;
  int32_t FLimiteAlerteCible = 0;
  int32_t FLimiteNumeroPremierePage = 0;
  int32_t FLimiteNumeroDernierePage = 0;
};

class TOptionsCibleImprimante : public TOptionsCible {
public:
  // A paper's name and its stored number.
  using TypePapier = std::pair<String, int16_t>;

  int32_t NbCopies() const { return FNbCopies; }
  void SetNbCopies(int32_t AValeur) { FNbCopies = AValeur; }
  // 0: the printer's own; 256: a size given by the user.
  int16_t FormatPapier() const { return FFormatPapier; }
  void SetFormatPapier(int16_t AValeur) { FFormatPapier = AValeur; }
  bool CopiesTriees() const { return FCopiesTriees; }
  void SetCopiesTriees(bool AValeur) { FCopiesTriees = AValeur; }
  int16_t Qualite() const { return FQualite; }
  void SetQualite(int16_t AValeur) { FQualite = AValeur; }
  std::vector<TypePapier>& FormatPapierDisponible() { return FFormatPapierDisponible; }
  const std::vector<TypePapier>& FormatPapierDisponible() const { return FFormatPapierDisponible; }
  bool NoirEtBlanc() const { return FNoirEtBlanc; }
  void SetNoirEtBlanc(bool AValeur) { FNoirEtBlanc = AValeur; }
  bool LisibiliteNoirEtBlanc() const { return FLisibiliteNoirEtBlanc; }
  void SetLisibiliteNoirEtBlanc(bool AValeur) { FLisibiliteNoirEtBlanc = AValeur; }

  // The non-printable margins from the default printer's offsets (tenths of millimetres rounded
  // up, in centimetres; right = left, bottom = top); all 0 without a default printer.
  void CalculerMargesNonImprimable();

  void LireProps(TProprietes& AProprietes) override;
  void EcrireProps(TProprietes& AProprietes) const override;
  void Assign(const TOptionsCible& ASource) override;

private:
  int32_t FNbCopies = 1;
  int16_t FFormatPapier = 0;
  bool FCopiesTriees = false;
  int16_t FQualite = 0;
  std::vector<TypePapier> FFormatPapierDisponible;
  bool FNoirEtBlanc = false;
  bool FLisibiliteNoirEtBlanc = false;
};

class TOptionsCibleImage : public TOptionsCible {
public:
  TOptionsCibleImage();

  TRenduImage& RenduImage() { return FRenduImage; }
  const TRenduImage& RenduImage() const { return FRenduImage; }

  // The four image keys, from a nested "ImageHTML" when there is one (an earlier layout);
  // always written at the top level.
  void LireProps(TProprietes& AProprietes) override;
  void EcrireProps(TProprietes& AProprietes) const override;

private:
  TRenduImage FRenduImage;
};

class TOptionsCibleAvecProtectionPDF : public TOptionsCibleImage {
public:
  bool PDFModifiable() const { return FPDFModifiable; }
  void SetPDFModifiable(bool AValeur) { FPDFModifiable = AValeur; }
  bool PDFImprimable() const { return FPDFImprimable; }
  void SetPDFImprimable(bool AValeur) { FPDFImprimable = AValeur; }
  bool PDFProtegeParMdp() const { return FPDFProtegeParMdp; }
  void SetPDFProtegeParMdp(bool AValeur) { FPDFProtegeParMdp = AValeur; }
  bool AutorisePDFImprimable() const { return FAutorisePDFImprimable; }
  void SetAutorisePDFImprimable(bool AValeur) { FAutorisePDFImprimable = AValeur; }
  const String& PDFMotDePasse() const { return FPDFMdp; }
  void SetPDFMotDePasse(StringView AValeur) { FPDFMdp = String(AValeur); }
  bool InclurePolices() const { return FInclurePolices; }
  void SetInclurePolices(bool AValeur) { FInclurePolices = AValeur; }

  void LireProps(TProprietes& AProprietes) override;
  void EcrireProps(TProprietes& AProprietes) const override;
  void Assign(const TOptionsCible& ASource) override;

private:
  bool FPDFModifiable = false;
  bool FPDFImprimable = true;
  bool FPDFProtegeParMdp = false;
  bool FAutorisePDFImprimable = true;
  String FPDFMdp;
  bool FInclurePolices = false;
};

class TOptionsCiblePDF : public TOptionsCibleAvecProtectionPDF {
public:
  TOptionsCiblePDF();

  const String& Repertoire() const { return FRepertoire; }
  void SetRepertoire(StringView AValeur) { FRepertoire = String(AValeur); }
  bool OuvertureDossier() const { return FOuvertureDossier; }
  void SetOuvertureDossier(bool AValeur) { FOuvertureDossier = AValeur; }
  bool OuvertureFichier() const { return FOuvertureFichier; }
  void SetOuvertureFichier(bool AValeur) { FOuvertureFichier = AValeur; }
  bool ConfirmationRepertoire() const { return FConfirmationRepertoire; }
  void SetConfirmationRepertoire(bool AValeur) { FConfirmationRepertoire = AValeur; }

  // Only "OuvertureDossier" beyond the parents' keys.
  void LireProps(TProprietes& AProprietes) override;
  void EcrireProps(TProprietes& AProprietes) const override;
  void Assign(const TOptionsCible& ASource) override;

private:
  String FRepertoire;
  bool FOuvertureDossier = false;
  bool FOuvertureFichier = false;
  bool FConfirmationRepertoire = true;
};

class TOptionsCibleMaileva : public TOptionsCibleImage {
public:
  TOptionsCibleMaileva();
};

}  // namespace orv
