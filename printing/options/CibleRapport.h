// A report target: where the pages of a report go (a printer, image pages, PDF files, the postal
// mail service). It makes the page metafiles of its device, tells the report the paper and page
// sizes, files each finished page into a document and finally outputs the documents. A report
// keeps its targets in a TListeCibleRapport, one per kind, and owns them.
//
// Targets are made by CreerCibleRapport, in two steps, so that the options are those of the
// target's own class (CreerOptions is virtual: it cannot run from the base's constructor).
// What a target needs of its report is the contract IRapportCible, which the report implements.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Printers.h"
#include "printing/dessin/ConvertisseurUnitesImp.h"
#include "printing/options/Documents.h"
#include "printing/options/OptionsCible.h"

namespace orv {

class TCanvas;
class TMetafile;
class TProprietes;

enum TypeCibleRapport : uint8_t {
  impCibleAucune,
  impCibleImprimante,
  impCibleMail,
  impCiblePDF,
  impCibleICAL,
  impCiblePublication,
  impCibleMaileva,
  impCibleSignatureElectronique
};

// The non-printable margins of postal letters, in centimetres on each side.
inline constexpr double kMargeMailevaEnCm = 1.3;

// What a target asks of its report.
class IRapportCible {
public:
  virtual void GenererPages() = 0;
  virtual void LibererPages() = 0;
  // The drawable page size in pixels, which the target tells the report.
  virtual void SetTaillePage(TSize ATaille) = 0;
  virtual TPrinterOrientation OrientationRapport() const = 0;
  // The current printable's document name for that page, its address frame and its recipients.
  virtual String NomDocumentCourant(int32_t ANumeroPage) = 0;
  virtual bool AvecCadreAdresseCourant() = 0;
  virtual std::vector<TypeDestinataireImpressionCourrier> DestinatairesCourants() = 0;
  // The paper in tenths of a millimetre.
  virtual void SetTaillePapier(TSize ATaille) = 0;

protected:
  ~IRapportCible() = default;
};

class TCibleRapport : public TObjetInterfacable {
  ORV_CLASSE(TCibleRapport, TObjetInterfacable)
public:
  TCibleRapport(const TCibleRapport&) = delete;
  TCibleRapport& operator=(const TCibleRapport&) = delete;
  ~TCibleRapport() override;

  IRapportCible& Rapport() const { return FRapport; }
  TOptionsCible& Options() const { return *FOptions; }
  TListeDocuments& Documents() { return FDocuments; }
  const TListeDocuments& Documents() const { return FDocuments; }
  bool ModeMaileva() const { return FModeMaileva; }
  // On, the options' non-printable margins become 1.3 cm on each side.
  void SetModeMaileva(bool AValeur);

  // The paper size in pixels; tells the report the drawable page size. Nothing by default.
  virtual void GetTaillePapier(TSize& ATaille);
  // Undoes what PreparerImpression changed on the device.
  virtual void LibererImpression() {}
  virtual TSize GetTaillePage() { return TSize{}; }
  // Files a finished page into the document of the current printable.
  virtual void EnregistrerPage(int32_t ANumeroPage);
  virtual bool EstModeMaileva() { return FModeMaileva; }
  virtual void LireOptions(TProprietes& AProprietes) { FOptions->LireProps(AProprietes); }
  virtual void EcrireOptions(TProprietes& AProprietes) { FOptions->EcrireProps(AProprietes); }
  // A converter of the screen by default.
  virtual std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur();
  // One page metafile and a canvas open on it; nothing by default.
  virtual void NouvellePage(std::unique_ptr<TMetafile>& AMetafile, std::unique_ptr<TCanvas>& ACanvas);
  virtual void LireParametresPeripherique(bool& AFormatChange) { AFormatChange = false; }
  virtual void PreparerImpression() {}
  virtual void ChangerOrientation(TPrinterOrientation) {}
  virtual void GenererApercu() { FRapport.GenererPages(); }
  virtual void LibererApercu() { FRapport.LibererPages(); }
  // Outputs the documents.
  virtual bool Lancer() = 0;
  virtual bool EstNoirEtBlanc() { return false; }
  virtual bool EstLisibiliteNoirEtBlanc() { return false; }

protected:
  explicit TCibleRapport(IRapportCible& ARapport);
  virtual std::unique_ptr<TOptionsCible> CreerOptions() = 0;
  // Runs once the options are made (the subclass's own), before anyone uses the target.
  virtual void ApresCreation() {}

private:
  template <class T, class R, class... A>
  friend std::unique_ptr<T> CreerCibleRapport(R& ARapport, A&&... AArgs);
  void Initialiser() {
    FOptions = CreerOptions();
    ApresCreation();
  }

  IRapportCible& FRapport;
  std::unique_ptr<TOptionsCible> FOptions;
  TListeDocuments FDocuments;
  bool FModeMaileva = false;
};

// A target of class T for the report (T's constructor takes the report as R, an IRapportCible),
// its options those of T.
template <class T, class R, class... A>
std::unique_ptr<T> CreerCibleRapport(R& ARapport, A&&... AArgs) {
  std::unique_ptr<T> cible(new T(ARapport, std::forward<A>(AArgs)...));
  cible->Initialiser();
  return cible;
}

// The targets of a report, one per kind, owned.
class TListeCibleRapport {
public:
  // nullptr for impCibleAucune or a kind without target.
  TCibleRapport* GetCibleRapport(TypeCibleRapport ATypeCible) const;
  // Replaces (and frees) the target of that kind.
  void AjouterCible(std::unique_ptr<TCibleRapport> ACible, TypeCibleRapport ATypeCible);
  void Vider();

private:
  std::array<std::unique_ptr<TCibleRapport>, 8> FListe;
};

}  // namespace orv
