// A report: turns its printables into recorded pages (TMetafile, one per page) and hands them to
// one target, which decides how the pages are made (reference resolution, size) and what becomes
// of them (printed, written as PDF, sent). Each page gets a frame: margins, a header band (date,
// page, base name, institution), footer lines, an optional custom footer and, in cutting mode,
// several copies of the page on one sheet; the page numbers that printables reserve are written at
// the end of a run. The print preview asks the same pages by number.
//
// GUI thread only. The report owns its printables, sources, pages, options and targets; the
// shared unit converter of printing is the target's while pages exist.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/object/Interface.h"
#include "foundation/serialisation/Progression.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "printing/options/BlocImpression.h"
#include "printing/options/CibleRapport.h"
#include "printing/options/OptionsRapport.h"
#include "printing/rapport/Chaines_Rapport.h"
#include "printing/rapport/Imprimable.h"

namespace orv {

class TCanvas;
class TMetafile;
class TProprietes;

class TRapport : public IRapportCible {
public:
  TRapport();
  TRapport(const TRapport&) = delete;
  TRapport& operator=(const TRapport&) = delete;
  virtual ~TRapport();

  // Runs the report: generates the pages when there are none, has the target output them and
  // frees them, also when the target raised. The result is the target's.
  bool Lancer();
  // Generates the pages of the preview (through the target) and closes them for display.
  void LancerApercu();
  void LibererApercu();
  // The pages, recorded and open for drawing until ValiderGenerationPage; the target's converter
  // becomes the converter of printing. Everything is freed when it raises.
  void GenererPages() override;
  // Closes the pages so that they can be played.
  void ValiderGenerationPage();
  void LibererPages() override;
  // The pages the target outputs, 1-based (ignored with one document per resource).
  void SetRangePage(int APremierePage, int ADernierePage);

  // With APageVierge one empty page with its frame; else the run over sources and printables.
  virtual void Generer(bool APageVierge);
  virtual bool EstImpressionArchivee() { return false; }
  // The archives of the documents, when the printout is archived; none by default.
  virtual void GenererArchives() {}
  // "OptionsRapport" then "Imprimable1", "Imprimable2"...; a missing tree raises.
  virtual bool LireOptions(TProprietes& AProprietes);
  // False on any failure.
  virtual bool EcrireOptions(TProprietes& AProprietes);
  virtual double GetMargeMailevaEnCm() { return kMargeMailevaEnCm; }
  // The postal fields of a letter's recipient; empty here, a report that sends letters gives them
  // (EExceptionImpression when it cannot).
  virtual TypeDestinataireMaileva GetChampsIndividuMaileva(const TypeDestinataireImpressionCourrier&, int32_t, bool) {
    return TypeDestinataireMaileva{};
  }

  // Sources: the report owns them.
  void AjouterSourceImprimable(std::unique_ptr<TSourceImprimable> ASource);
  void ViderSourcesImprimable();
  const std::vector<std::unique_ptr<TSourceImprimable>>& SourcesImprimable() const { return FSourcesImprimable; }
  // Only these sources print while the list is not empty (borrowed from SourcesImprimable).
  std::vector<TSourceImprimable*>& FiltresSources() { return FFiltresSourcesImprimableAPrendreEnCompte; }
  int NombreDocumentEstime();

  int NombreImprimables() const { return static_cast<int>(FImprimables.size()); }
  // 0-based; nullptr past the end.
  TImprimable* GetImprimable(int ANum) const;
  TImprimable* ImprimableCourant() const { return FImprimableCourant; }

  // The target of the moment, taken from ListeCibles (borrowed).
  void SetCibleRapport(TCibleRapport* ACible, TypeCibleRapport ATypeCible);
  TCibleRapport* CibleRapport() const { return FCibleCourante; }
  TypeCibleRapport GetTypeCibleRapport() const { return FTypeCibleCourante; }
  TListeCibleRapport& ListeCibles() { return FListeCibles; }

  TOptionsRapport& Options() { return *FOptions; }
  const TOptionsRapport& Options() const { return *FOptions; }
  TReservationRectsNumeroPage& ReservationRectsNumeroPage() { return FReservationRectsNumeroPage; }
  TRepartiteurBloc& RepartiteurBloc() { return *FRepartiteurBloc; }
  const Ref<IProgression>& Progression() const { return FProgression; }
  void SetProgression(Ref<IProgression> AProgression) { FProgression = std::move(AProgression); }
  bool EstApercu() const { return FEstApercu; }
  bool EnCreationCourriersEnvoyes() const { return FEnCreationCourrierEnvoyes; }
  void SetEnCreationCourriersEnvoyes(bool AValeur) { FEnCreationCourrierEnvoyes = AValeur; }
  // The dots per inch of the printer as read when the run started.
  std::optional<TSize> PrinterHandle();

  // Pages: page n at n - 1.
  const std::vector<std::unique_ptr<TMetafile>>& ListePages() const { return FListePages; }
  int NumeroDernierePage() const { return static_cast<int>(FListePages.size()); }
  int NombrePagesApercu() const { return NumeroDernierePage(); }
  // 1-based; nullptr past the count (and for a canvas once the pages are closed).
  TMetafile* GetPageApercu(int ANum) const;
  TCanvas* GetCanvasApercu(int ANum) const;
  // The buffer page's canvas in cutting mode, else the last page's.
  TCanvas* CanevasCourant() const;

  // The free area of the page in device pixels, and the paper in tenths of a millimetre.
  TPoint OriginePage() const { return FOriginePage; }
  TSize TaillePage() const { return FTaillePage; }
  void SetTaillePage(TSize ATaille) override { FTaillePage = ATaille; }
  TSize TaillePapier() const { return FTaillePapier; }
  void SetTaillePapier(TSize ATaille) override { FTaillePapier = ATaille; }
  int HauteurReelPiedPage() const { return FHauteurReelPiedPage; }
  int PosLigneLibreY() const { return FPlacement.PosLigneLibreY(); }
  TPoint PosBlocLibre() const { return FPlacement.PosBlocLibre(); }

  // Blocks of the page of the moment (see TPlacementBlocs).
  TBlocImpression* GetBloc(const TGouttieres* AGouttieres, TSize ATailleBloc, bool AForceAGauche);
  void ReleaseBloc(TBlocImpression*& ABloc, bool AEstResteVierge);
  void AppliquerBlocAdaptatif(const TBlocImpression& ABloc) { FPlacement.AppliquerBlocAdaptatif(ABloc); }
  // ANbBlocsX x ANbBlocsY equal blocks of ATaille with the gutters between them.
  static TSize DecoupageRegulier(int ANbBlocsX, int ANbBlocsY, const TGouttieres& AGouttieres, TSize ATaille);
  TSize DecoupageRegulierDeLaPage(int ANbBlocsX, int ANbBlocsY, const TGouttieres& AGouttieres) const {
    return DecoupageRegulier(ANbBlocsX, ANbBlocsY, AGouttieres, FTaillePage);
  }

  // Opens a page (finishing the one before) and its frame.
  void NouvellePage(bool APremierePage);
  // A page without frame (the blank back of a duplex sheet).
  void NouvellePageBlanche();

  // Progress; nothing without Progression. Progresser raises EExceptionImpressionInterruption
  // when the user asked to stop.
  void InitProgression(int AMax);
  void Progresser(int AVariation);
  void TitreInfoProgression(StringView ATexte);
  void AfficherProgression();
  void MasquerProgression();

  // The date of the page headers; Now by default.
  void SetHorloge(std::function<TDateTime()> AHorloge) { FHorloge = std::move(AHorloge); }
  TDateTime Maintenant() const { return FHorloge(); }

  // IRapportCible.
  TPrinterOrientation OrientationRapport() const override { return FOptions->Orientation; }
  // The orientation of the options when the run started.
  TPrinterOrientation OrientationSauvegardee() const { return FSauvegardeOrientation; }
  String NomDocumentCourant(int32_t ANumeroPage) override;
  bool AvecCadreAdresseCourant() override;
  std::vector<TypeDestinataireImpressionCourrier> DestinatairesCourants() override;

protected:
  // The frame of the page: free area, header and footer bands, copies.
  void CalculerMiseEnPage();
  void CommencerPage();
  void TerminerPage();
  void ImprimerNumerosDePage();
  void InitPositionsLibres();

private:
  template <class T, class... A>
  friend T& CreerImprimable(TRapport& ARapport, A&&... AArgs);
  friend class TImprimable;

  // The state of one run over sources and printables.
  struct EtatGeneration {
    bool AImprime = true;
    bool EnDebutDePage = true;
    bool ModeRenvois = false;
    bool DernierePageVide = false;
    TBlocImpression* Bloc = nullptr;
  };

  void Inscrire(std::unique_ptr<TImprimable> AImprimable);
  void Retirer(TImprimable* AImprimable);
  bool ImprimerSource(TSourceImprimable* ASource, EtatGeneration& AEtat);
  void BouclerBlocs(TImprimable& AImprimable, EtatGeneration& AEtat, bool& AResultat);
  // Asks the printable for a block (again); the block is nullptr when none fits.
  TypeIndicateursBloc DemanderBloc(TImprimable& AImprimable, EtatGeneration& AEtat);
  void PasserPageSuivante(TImprimable& AImprimable, EtatGeneration& AEtat);
  void RetirerDernierePage(EtatGeneration& AEtat);
  void RemplacerSources(std::vector<std::unique_ptr<TObject>> ARemplacantes);
  void LibererTampon();
  void DessinerEntete(TCanvas& ACanvas);
  void DessinerPied(TCanvas& ACanvas);
  void RepliquerTampon();
  int PagesDocumentCourant() const;

  TPlacementBlocs FPlacement;
  std::unique_ptr<TMetafile> FMetafileTampon;
  std::unique_ptr<TCanvas> FCanvasTampon;
  TReservationRectsNumeroPage FReservationRectsNumeroPage;
  std::optional<TSize> FPrinterHandle;
  bool FGenerationEnCours = false;
  Ref<IProgression> FProgression;
  std::vector<std::unique_ptr<TImprimable>> FImprimables;
  std::vector<std::unique_ptr<TSourceImprimable>> FSourcesImprimable;
  std::vector<TSourceImprimable*> FFiltresSourcesImprimableAPrendreEnCompte;
  bool FEnCreationCourrierEnvoyes = false;
  std::unique_ptr<TRepartiteurBloc> FRepartiteurBloc;
  TCibleRapport* FCibleCourante = nullptr;
  TypeCibleRapport FTypeCibleCourante = impCibleAucune;
  TListeCibleRapport FListeCibles;
  std::unique_ptr<TOptionsRapport> FOptions;
  TImprimable* FImprimableCourant = nullptr;
  bool FPremierePage = false;
  std::vector<std::unique_ptr<TMetafile>> FListePages;
  std::vector<std::unique_ptr<TCanvas>> FListeCanevasPages;
  TPoint FOriginePage;
  TSize FTaillePage;
  TPoint FOriginePourNouvellePage;
  TSize FTaillePourNouvellePage;
  TSize FTaillePapier;
  int FHauteurReelPiedPage = 0;
  int FHauteurPiedDePagePersonnalise = 0;
  TPoint FDernierePagePosBlocLibre;
  int FDernierePagePosLigneLibreY = -1;
  TPrinterOrientation FSauvegardeOrientation = poLandscape;
  bool FEstApercu = false;
  std::function<TDateTime()> FHorloge;
};

// A printable of class T in the report, which owns it; its Initialiser has run.
template <class T, class... A>
T& CreerImprimable(TRapport& ARapport, A&&... AArgs) {
  std::unique_ptr<T> imprimable(new T(ARapport, std::forward<A>(AArgs)...));
  T& resultat = *imprimable;
  ARapport.Inscrire(std::move(imprimable));
  static_cast<TImprimable&>(resultat).Initialiser();
  return resultat;
}

}  // namespace orv
