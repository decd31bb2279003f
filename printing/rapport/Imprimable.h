// What a report prints: printables (a list, a message, a letter) that draw their content into the
// blocks the report cuts out of its pages, and print sources (an addressee, a resource) for each of
// which every printable is printed again, so that one run yields one document per source. The
// header and footer models are drawn by the content printables that provide them.
//
// A printable belongs to its report: CreerImprimable makes it, registers it and runs its
// Initialiser hook once it is whole; Detruire runs its teardown (Reinitialiser) and frees it; the
// report frees those left when it goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/object/KbSet.h"
#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"
#include "printing/options/BlocImpression.h"
#include "printing/options/Documents.h"
#include "printing/options/OptionsRapport.h"

namespace orv {

class TCanvas;
class TProprietes;
class TRapport;

// One addressee or resource of a run. ForcerNouvellePage: its first printable starts a page;
// PremierePagePaysage: set by the run when that printable is in landscape.
class TSourceImprimable : public TObjetInterfacable {
  ORV_CLASSE(TSourceImprimable, TObjetInterfacable)
public:
  TSourceImprimable() : TObjetInterfacable(false) {}

  bool ForcerNouvellePage = true;
  bool PremierePagePaysage = false;
};

// A source that is a letter's recipient, and that hands over the source that replaces it once a
// run is over.
class ISourceImprimableCourrier : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{73F08592-4621-4711-9FDF-5F9F83142054}");
  virtual void GetDestinataire(TypeDestinataireImpressionCourrier& ADestinataire) = 0;
  // The object that takes this source's place (the report keeps it when it is a print source).
  virtual std::unique_ptr<TObject> GetSourceSuivante() = 0;
};

// A source with several recipients.
class ISourceImprimableDestinataires : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7CF0A12C-7956-4415-A978-D69937529071}");
  virtual void GetDestinataires(std::vector<TypeDestinataireImpressionCourrier>& ADestinataires) = 0;
};

// A printable whose header and footer models draw from a context object of its own.
class IImprimableAvecContexte : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{EA42BE3B-B077-43CC-B5C6-5800E58856BE}");
  // Borrowed; nullptr when there is none.
  virtual TObject* GetContexte() = 0;
};

// The institution's header drawn by a content printable.
class IModeleEnTete : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5C0E4E51-7B47-4D0C-9F55-2A3E8C1D6B10}");
  virtual uint32_t Identifiant() = 0;
  virtual void SetContexte(TObject* AObjet) = 0;
};

// A custom footer drawn by a content printable above the footer lines.
class IModelePied : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{9B7D4F02-3E61-4C8A-8A1F-6D2B5E7C0A93}");
  virtual uint32_t Identifiant() = 0;
  virtual void SetContexte(TObject* AObjet) = 0;
  // The height it needs on a page whose right edge is ADroite.
  virtual int Hauteur(TCanvas& ACanvas, int ADroite) = 0;
  virtual void Dessiner(TCanvas& ACanvas, const TRect& ARect) = 0;
};

// What a printable says of the block it asks for.
enum TypeIndicateurBloc : uint8_t {
  ibNouvellePage = 0,     // the block starts a page
  ibAGauche = 1,          // the block starts a row
  ibSansAjustement = 2,   // the row keeps the block's whole height
  ibHauteurMinimale = 3,  // a page is started when the block is lower than HauteurNecessaire
  ibSauter = 6            // nothing to print for this element: skip it
};
using TypeIndicateursBloc = KbSet<TypeIndicateurBloc, ibNouvellePage, ibSauter>;

class TImprimable : public TObjetInterfacable {
  ORV_CLASSE(TImprimable, TObjetInterfacable)
public:
  TImprimable(const TImprimable&) = delete;
  TImprimable& operator=(const TImprimable&) = delete;
  ~TImprimable() override;

  // Runs Reinitialiser, leaves the report and frees the printable.
  void Detruire();

  TRapport& Rapport() const { return FRapport; }
  TOptionsImprimable& Options() { return *FOptions; }
  const TOptionsImprimable& Options() const { return *FOptions; }
  // nullptr when the report has no sources.
  TSourceImprimable* SourceCourante() const { return FSourceCourante; }
  void SetSourceCourante(TSourceImprimable* ASource) { FSourceCourante = ASource; }
  // From the start on a source until the first block is done.
  bool EnDebutImpression() const { return FEnDebutImpression; }
  void SetEnDebutImpression(bool AValeur) { FEnDebutImpression = AValeur; }
  const Ref<IModeleEnTete>& ModeleEnTete() const { return FModeleEnTete; }
  const Ref<IModelePied>& ModelePied() const { return FModelePied; }

  // True when something was drawn.
  virtual bool ImprimerBloc(TBlocImpression& ABloc, bool ADebutDePage) = 0;
  // (Re)makes the header and footer models.
  virtual void ChargerModeles() {}
  // The options ask for a model that is not held, or for another one than held.
  virtual bool ModelesAChanger();
  // The height the next element needs at least.
  virtual int HauteurNecessaire(TBlocImpression&) { return 0; }
  // Prints the pending cross references into the block.
  virtual void ImprimerRenvois(TBlocImpression&, bool) {}
  // The next block's size and indicators; by default the whole free page, not fitted.
  virtual TSize GetTailleBloc(bool ADebutDePage, bool AModeRenvois, TypeIndicateursBloc& AIndicateurs);
  virtual void GetDecoupage(int& AValeur1, int& AValeur2);
  // Called each time the printable starts on a source.
  virtual void Executer();
  virtual void Reinitialiser() {}
  // The printable is done with one source (also after a failure).
  virtual void TerminerImpression() {}
  // Moves to the next element after a block.
  virtual void Avancer() = 0;
  virtual bool EstTermine() { return true; }
  virtual bool ARenvois() { return false; }
  virtual bool RenvoisAImprimer();
  // The printable takes the footer lines of the report.
  virtual bool AvecPied() { return true; }
  // A heading of the printable at the top of each page; it may move the page's origin and
  // shrink its size.
  virtual void DessinerEnTetePage(TBlocImpression&, TPoint&, TSize&) {}
  virtual TRect GetRectReserve() { return TRect{}; }
  virtual bool AccepteSource(TSourceImprimable*) { return true; }
  // The options from the nested tree "OptionsImprimable" (missing: the tree's error).
  virtual void LireOptions(TProprietes& AProprietes);
  virtual void EcrireOptions(TProprietes& AProprietes);
  // Gives the printable's context to its models.
  virtual void ActualiserModeles();
  virtual void DebutPage() {}
  // The name of the document the page belongs to.
  virtual int GetNomDocument(int ANumeroPage, String& ANom);
  // By default the orientation of the report at the start of the run.
  virtual TPrinterOrientation GetOrientation();
  // The pages carry an address frame for window envelopes.
  virtual bool AvecCadreAdresse() { return false; }
  virtual bool AvecCadreAdressePage(int) { return AvecCadreAdresse(); }

  // The footer model's height for a page whose right edge is ADroite; 0 without one.
  int HauteurPiedPersonnalise(TCanvas& ACanvas, int ADroite);
  void DessinerPiedPersonnalise(TCanvas& ACanvas, const TRect& ARect);
  // The text inside the rectangle less the text margins.
  void EcrireTexte(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, TAlignment AAlignHoriz,
                   TAlignment AAlignVert, bool ACouperSiDepasse, StringView ATexteCoupure);

protected:
  explicit TImprimable(TRapport& ARapport);
  // Runs once the printable is whole, before the report uses it.
  virtual void Initialiser() {}
  void SetModeleEnTete(Ref<IModeleEnTete> AModele) { FModeleEnTete = std::move(AModele); }
  void SetModelePied(Ref<IModelePied> AModele) { FModelePied = std::move(AModele); }

private:
  template <class T, class... A>
  friend T& CreerImprimable(TRapport& ARapport, A&&... AArgs);
  friend class TRapport;

  TRapport& FRapport;
  std::unique_ptr<TOptionsImprimable> FOptions;
  TSourceImprimable* FSourceCourante = nullptr;
  bool FEnDebutImpression = false;
  Ref<IModeleEnTete> FModeleEnTete;
  Ref<IModelePied> FModelePied;
};

}  // namespace orv
