/*
 * Runs a print job, from the sources and the printables to finished pages handed to the current
 * target. Lancer makes the pages if there are none, launches the target, swaps in the follow-up
 * sources and frees the pages. Inside, Generer goes through the sources, ImprimerSource through
 * the printables, and BouclerBlocs places blocks until a printable has nothing left. An
 * EtatGeneration travels through these calls and tells whether the page is still blank and which
 * block is held. Pages and their canvases are added in pairs, and the canvases are dropped first.
 * A target must be set before a run.
 */
#include "printing/rapport/Rapport.h"

#include <algorithm>

#include "foundation/properties/Proprietes.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/CanvasEnregistreur.h"
#include "printing/dessin/Chaines_Impression.h"
#include "printing/dessin/ExceptionImpression.h"

namespace orv {

namespace {
constexpr StringView kCleOptionsRapport = u"OptionsRapport";

// Keys count from one, so rank 0 gives Imprimable1. They depend on the order of the list: options
// must be read with the printables in the order in which they were written.
String CleImprimable(size_t ARang) { return Format(u"Imprimable%d", {static_cast<int>(ARang + 1)}); }
}  // namespace

TRapport::TRapport()
    : FRepartiteurBloc(std::make_unique<TRepartiteurBloc>()),
      FOptions(std::make_unique<TOptionsRapport>()),
      FHorloge([] { return Now(); }) {
  FSauvegardeOrientation = FOptions->Orientation;
}

TRapport::~TRapport() {
  // The printables leave a moved-out list, so that their own leaving finds nothing to change.
  std::vector<std::unique_ptr<TImprimable>> imprimables = std::move(FImprimables);
  // A moved-from vector is valid but its content is not guaranteed, so it is emptied explicitly.
  FImprimables.clear();
  FImprimableCourant = nullptr;
  for (auto& imprimable : imprimables) {
    imprimable->Reinitialiser();
    imprimable.reset();
  }
  // Canvases go before the pages they draw on.
  FListeCanevasPages.clear();
  FListePages.clear();
  LibererTampon();
  RemplacerConvertisseurImpression(nullptr);
}

// The report takes ownership. The order of registration is the order of printing and also sets the
// option keys.
void TRapport::Inscrire(std::unique_ptr<TImprimable> AImprimable) {
  const bool dejaInscrit = std::any_of(FImprimables.begin(), FImprimables.end(),
                                       [&](const auto& AElement) { return AElement == AImprimable; });
  if (!dejaInscrit) FImprimables.push_back(std::move(AImprimable));
}

// Destroys the printable if it is in the list; an unknown pointer changes nothing there. The
// current printable is cleared first, so that no pointer to a destroyed object remains.
void TRapport::Retirer(TImprimable* AImprimable) {
  if (FImprimableCourant == AImprimable) FImprimableCourant = nullptr;
  const auto it = std::find_if(FImprimables.begin(), FImprimables.end(),
                               [&](const auto& AElement) { return AElement.get() == AImprimable; });
  if (it == FImprimables.end()) return;
  // Out of the list first: the printable's destructor may look at the report.
  std::unique_ptr<TImprimable> retire = std::move(*it);
  FImprimables.erase(it);
}

// Ranks start at zero here, unlike the page numbers of GetPageApercu, which start at one.
TImprimable* TRapport::GetImprimable(int ANum) const {
  if (ANum < 0 || ANum >= NombreImprimables()) return nullptr;
  return FImprimables[static_cast<size_t>(ANum)].get();
}

void TRapport::AjouterSourceImprimable(std::unique_ptr<TSourceImprimable> ASource) {
  if (ASource) FSourcesImprimable.push_back(std::move(ASource));
}

void TRapport::ViderSourcesImprimable() {
  // The filters are plain pointers to the sources owned by the other list, so they are emptied
  // first.
  FFiltresSourcesImprimableAPrendreEnCompte.clear();
  FSourcesImprimable.clear();
}

// Counts the accepted pairs of source and printable: three sources that two printables both accept
// give six. Filters, when there are some, replace the full list of sources. With no source at all,
// each printable counts for one.
int TRapport::NombreDocumentEstime() {
  std::vector<TSourceImprimable*> sources = FFiltresSourcesImprimableAPrendreEnCompte;
  if (sources.empty()) {
    for (const auto& source : FSourcesImprimable) sources.push_back(source.get());
  }
  if (sources.empty()) return NombreImprimables();
  int nombre = 0;
  for (TSourceImprimable* source : sources) {
    for (const auto& imprimable : FImprimables) {
      if (imprimable->AccepteSource(source)) ++nombre;
    }
  }
  return nombre;
}

void TRapport::SetCibleRapport(TCibleRapport* ACible, TypeCibleRapport ATypeCible) {
  // The target is kept as a plain pointer and the report does not delete it, so it must stay alive
  // as long as it is set here.
  FCibleCourante = ACible;
  FTypeCibleCourante = ATypeCible;
}

// During a generation the value stays the one read by GenererPages just before it raised the flag,
// so that the pages of one run share the same measure. Outside a generation it is read again at
// each call.
std::optional<TSize> TRapport::PrinterHandle() {
  if (!FGenerationEnCours) FPrinterHandle = TConvertisseurUnitesImp::GetPrinterHandle();
  return FPrinterHandle;
}

TMetafile* TRapport::GetPageApercu(int ANum) const {
  if (ANum < 1 || ANum > NumeroDernierePage()) return nullptr;
  return FListePages[static_cast<size_t>(ANum - 1)].get();
}

TCanvas* TRapport::GetCanvasApercu(int ANum) const {
  // The bound is the canvas list and not the page list: after ValiderGenerationPage the pages are
  // still there but their canvases are not.
  if (ANum < 1 || ANum > static_cast<int>(FListeCanevasPages.size())) return nullptr;
  return FListeCanevasPages[static_cast<size_t>(ANum - 1)].get();
}

TCanvas* TRapport::CanevasCourant() const {
  // The cutting buffer comes first, so the drawing code need not know whether it works on a page
  // or on a copy.
  if (FCanvasTampon) return FCanvasTampon.get();
  return FListeCanevasPages.empty() ? nullptr : FListeCanevasPages.back().get();
}

TBlocImpression* TRapport::GetBloc(const TGouttieres* AGouttieres, TSize ATailleBloc, bool AForceAGauche) {
  return FPlacement.GetBloc(AGouttieres, ATailleBloc, AForceAGauche);
}

// The flag tells placement that nothing was printed in the block. The pointer is passed by
// reference, and callers test their own pointer later to know whether a block is still held.
void TRapport::ReleaseBloc(TBlocImpression*& ABloc, bool AEstResteVierge) {
  FPlacement.ReleaseBloc(ABloc, AEstResteVierge);
}

// Gutters lie between blocks, so there is one fewer than blocks: a width of 1000 in three columns
// with gutters of 20 gives (1000 - 40) / 3 = 320. A count of zero or less gives an empty size.
TSize TRapport::DecoupageRegulier(int ANbBlocsX, int ANbBlocsY, const TGouttieres& AGouttieres, TSize ATaille) {
  if (ANbBlocsX <= 0 || ANbBlocsY <= 0) return TSize{};
  return TSize{(ATaille.cx - (ANbBlocsX - 1) * AGouttieres.HorizontalEnPixels()) / ANbBlocsX,
               (ATaille.cy - (ANbBlocsY - 1) * AGouttieres.VerticalEnPixels()) / ANbBlocsY};
}

// --- The run ---

bool TRapport::Lancer() {
  if (!FCibleCourante) throw EExceptionImpression(String(RS_ImpressionImpossible));
  // The follow-up sources are collected before anything is printed, because RemplacerSources
  // destroys the sources that supply them.
  std::vector<std::unique_ptr<TObject>> remplacantes;
  for (const auto& source : FSourcesImprimable) {
    if (const Ref<ISourceImprimableCourrier> courrier = Interroger<ISourceImprimableCourrier>(source.get())) {
      remplacantes.push_back(courrier->GetSourceSuivante());
    }
  }
  bool resultat = false;
  try {
    try {
      // Pages already made are used again. The two excluded target types are launched without
      // pages being generated here.
      if (FListePages.empty() && FTypeCibleCourante != impCibleICAL && FTypeCibleCourante != impCiblePublication) {
        GenererPages();
        ValiderGenerationPage();
      }
      resultat = FCibleCourante->Lancer();
    } catch (...) {
      // The sources are replaced after a failure too, so a second call does not start again from
      // the same ones.
      RemplacerSources(std::move(remplacantes));
      throw;
    }
    RemplacerSources(std::move(remplacantes));
    if (EstImpressionArchivee() && resultat && FProgression) {
      TKBPatienceOptions options = FProgression->GetOptions();
      options.Inclure(KBPOChiffreProgression);
      FProgression->SetOptions(options);
      TitreInfoProgression(RS_CreationArchives);
    }
    // Archives are made only after a successful launch, and before LibererPages, which empties the
    // pages and the target's documents.
    if (EstImpressionArchivee() && resultat) GenererArchives();
  } catch (...) {
    LibererPages();
    throw;
  }
  LibererPages();
  return resultat;
}

void TRapport::RemplacerSources(std::vector<std::unique_ptr<TObject>> ARemplacantes) {
  // Without a replacement the list stays empty: after Lancer, the report holds only the follow-up
  // sources.
  ViderSourcesImprimable();
  for (auto& objet : ARemplacantes) {
    if (auto* source = dynamic_cast<TSourceImprimable*>(objet.get())) {
      // Ownership passes to the list of sources. An object of another type, or a null one, fails
      // the cast and is destroyed with the vector.
      objet.release();
      FSourcesImprimable.emplace_back(source);
    }
  }
}

// The target is prepared first, then supplies the unit converter, which the layout needs for its
// pixel sizes. The printer measure is read before the flag goes up, because PrinterHandle no
// longer refreshes it afterwards.
void TRapport::GenererPages() {
  if (!FCibleCourante) throw EExceptionImpression(String(RS_ImpressionImpossible));
  FCibleCourante->PreparerImpression();
  RemplacerConvertisseurImpression(FCibleCourante->CreerConvertisseur());
  try {
    PrinterHandle();
    FGenerationEnCours = true;
    Generer(false);
    FGenerationEnCours = false;
  } catch (...) {
    FGenerationEnCours = false;
    LibererPages();
    throw;
  }
}

// Ends the drawing: the pages stay, but CanevasCourant and GetCanvasApercu now return null.
void TRapport::ValiderGenerationPage() { FListeCanevasPages.clear(); }

void TRapport::LibererPages() {
  FListeCanevasPages.clear();
  FListePages.clear();
  LibererTampon();
  // Placement was given a page canvas that has just been destroyed, so it starts from a new state.
  FPlacement = TPlacementBlocs{};
  RemplacerConvertisseurImpression(nullptr);
  if (FCibleCourante) FCibleCourante->LibererImpression();
  FImprimableCourant = nullptr;
  // The documents refer to pages by number, and those pages are gone.
  if (FCibleCourante) FCibleCourante->Documents().Clear();
}

void TRapport::LancerApercu() {
  if (!FCibleCourante) throw EExceptionImpression(String(RS_ImpressionImpossible));
  FEstApercu = true;
  FCibleCourante->GenererApercu();
  ValiderGenerationPage();
}

void TRapport::LibererApercu() {
  FEstApercu = false;
  if (FCibleCourante) FCibleCourante->LibererApercu();
}

void TRapport::SetRangePage(int APremierePage, int ADernierePage) {
  if (!FCibleCourante) return;
  FCibleCourante->Options().SetLimiteNumeroPremierePage(APremierePage);
  FCibleCourante->Options().SetLimiteNumeroDernierePage(ADernierePage);
}

// With APageVierge, lays out a single page from the first printable and prints no block. Otherwise
// runs the whole generation and throws if no source gave any data.
void TRapport::Generer(bool APageVierge) {
  if (APageVierge) {
    if (!FImprimables.empty()) {
      FImprimableCourant = FImprimables.front().get();
      if (FImprimableCourant->ModelesAChanger()) FImprimableCourant->ChargerModeles();
    }
    CalculerMiseEnPage();
    NouvellePage(true);
    FImprimableCourant = nullptr;
    return;
  }

  FReservationRectsNumeroPage.Vider();
  // NouvellePage changes the orientation for each printable and CalculerMiseEnPage the paper size.
  // Both are put back at the end, on success and on failure.
  FSauvegardeOrientation = FOptions->Orientation;
  const TSize taillePapier = FTaillePapier;
  EtatGeneration etat;
  try {
    bool aDesDonnees = false;
    if (!FSourcesImprimable.empty()) {
      std::vector<TSourceImprimable*> sources;
      for (const auto& source : FSourcesImprimable) sources.push_back(source.get());
      const auto& filtres = FFiltresSourcesImprimableAPrendreEnCompte;
      for (TSourceImprimable* source : sources) {
        // An empty filter list lets every source through.
        if (!filtres.empty() && std::find(filtres.begin(), filtres.end(), source) == filtres.end()) continue;
        try {
          // The call stands on the left of the or: the other way round, the sources after the
          // first one with data would not be printed.
          aDesDonnees = ImprimerSource(source, etat) || aDesDonnees;
        } catch (const EAbortImpressionSource&) {
          // The source is skipped; a block it left reserved is given back.
          if (etat.Bloc) ReleaseBloc(etat.Bloc, false);
        }
      }
    } else {
      // Without sources the printables still run once, with a null source.
      aDesDonnees = ImprimerSource(nullptr, etat);
    }
    if (etat.Bloc) ReleaseBloc(etat.Bloc, false);
    if (!aDesDonnees) throw EExceptionImpressionAucuneDonnee();
    // A page is otherwise closed when the next one starts, so the last one is closed here, unless
    // it was removed or received nothing.
    if (!FListePages.empty() && !etat.DernierePageVide && (!etat.EnDebutDePage || etat.AImprime)) TerminerPage();
    if (FReservationRectsNumeroPage.Count() > 0) ImprimerNumerosDePage();
    FReservationRectsNumeroPage.Vider();
  } catch (...) {
    FOptions->Orientation = FSauvegardeOrientation;
    FTaillePapier = taillePapier;
    throw;
  }
  FOptions->Orientation = FSauvegardeOrientation;
  FTaillePapier = taillePapier;
}

// Runs the printables that accept the source, one after the other, and returns whether at least
// one block was printed. State passes from one printable to the next, so a printable may go on
// below the previous one.
bool TRapport::ImprimerSource(TSourceImprimable* ASource, EtatGeneration& AEtat) {
  bool resultat = false;
  for (size_t rang = 0; rang < FImprimables.size(); ++rang) {
    TImprimable& imprimable = *FImprimables[rang];
    if (!FListePages.empty() && !AEtat.DernierePageVide) TerminerPage();
    if (!imprimable.AccepteSource(ASource)) continue;
    FImprimableCourant = &imprimable;
    imprimable.SetSourceCourante(ASource);
    // Executer stands outside the try block: if it throws, TerminerImpression is not called.
    imprimable.Executer();
    try {
      // NouvellePage reads this flag: while it is true, it does not close the previous page and it
      // computes the layout again.
      imprimable.SetEnDebutImpression(true);
      if (FListePages.empty()) {
        // NouvellePage calls CommencerPage only from the second page on, so the first page is
        // opened here, once its layout is known.
        NouvellePage(true);
        CalculerMiseEnPage();
        CommencerPage();
      } else if (!ASource || (ASource->ForcerNouvellePage && rang == 0) ||
                 (!AEtat.EnDebutDePage && imprimable.GetOrientation() != FOptions->Orientation)) {
        // The held block belongs to the page being left, so it is given back before the new page
        // restarts placement.
        if (AEtat.Bloc) ReleaseBloc(AEtat.Bloc, false);
        AEtat.AImprime = false;
        AEtat.EnDebutDePage = true;
        AEtat.ModeRenvois = false;
        NouvellePage(true);
      }
      if (rang == 0 && ASource) ASource->PremierePagePaysage = imprimable.GetOrientation() == poLandscape;
      BouclerBlocs(imprimable, AEtat, resultat);
      // Nothing was printed and the page is still at its top, so the page is taken back and does
      // not come out blank.
      AEtat.DernierePageVide = !AEtat.AImprime && AEtat.EnDebutDePage;
      if (AEtat.DernierePageVide) RetirerDernierePage(AEtat);
    } catch (...) {
      imprimable.TerminerImpression();
      throw;
    }
    imprimable.TerminerImpression();
  }
  // In one common document, a source that ends on an odd page is followed by a blank one, so that
  // the next source starts on the front of a sheet: 3 pages become 4.
  if (FCibleCourante && !FCibleCourante->Options().UnDocumentParRessource() && FOptions->GestionRectoVerso &&
      FSourcesImprimable.size() > 1 && NumeroDernierePage() % 2 == 1) {
    NouvellePageBlanche();
  }
  return resultat;
}

// The size is asked again because it depends on the top-of-page and renvois states, which the
// caller has just changed. A block already held must be released before, as its pointer is
// overwritten. The result may be null when the page has no room.
TypeIndicateursBloc TRapport::DemanderBloc(TImprimable& AImprimable, EtatGeneration& AEtat) {
  TypeIndicateursBloc indicateurs;
  const TSize taille = AImprimable.GetTailleBloc(AEtat.EnDebutDePage, AEtat.ModeRenvois, indicateurs);
  AEtat.Bloc = GetBloc(&AImprimable.Options().GouttieresBlocs, taille, indicateurs.Contient(ibAGauche));
  return indicateurs;
}

void TRapport::PasserPageSuivante(TImprimable& AImprimable, EtatGeneration& AEtat) {
  if (AEtat.Bloc) ReleaseBloc(AEtat.Bloc, false);
  NouvellePage(false);
  AEtat.EnDebutDePage = true;
  // If renvois are waiting, the new page starts with them, before the printable's next data.
  AEtat.ModeRenvois = AImprimable.RenvoisAImprimer();
}

void TRapport::BouclerBlocs(TImprimable& AImprimable, EtatGeneration& AEtat, bool& AResultat) {
  const TGouttieres& gouttieres = AImprimable.Options().GouttieresBlocs;
  // Renvois keep the loop going after the data is finished, unless the options delegate them.
  const auto resteAImprimer = [&] {
    return !AImprimable.EstTermine() || (AImprimable.ARenvois() && !AImprimable.Options().RenvoisSontDelegues);
  };
  while (resteAImprimer()) {
    TypeIndicateursBloc indicateurs;
    const TSize taille = AImprimable.GetTailleBloc(AEtat.EnDebutDePage, AEtat.ModeRenvois, indicateurs);
    if (indicateurs.Contient(ibSauter) && !AEtat.ModeRenvois && !AImprimable.EstTermine()) {
      AEtat.AImprime = false;
      // The printable must move on even when it skips, or the same item would come back at each
      // turn.
      AImprimable.Avancer();
      continue;
    }
    AEtat.Bloc = GetBloc(&gouttieres, taille, indicateurs.Contient(ibAGauche));
    // The data is finished and the page is blank: the block, sized for data, goes back untouched
    // and another is asked for the renvois.
    if (AImprimable.EstTermine() && AEtat.EnDebutDePage && AImprimable.RenvoisAImprimer()) {
      if (AEtat.Bloc) ReleaseBloc(AEtat.Bloc, true);
      AEtat.ModeRenvois = true;
      indicateurs = DemanderBloc(AImprimable, AEtat);
    } else if (!AEtat.EnDebutDePage && (!AEtat.Bloc || indicateurs.Contient(ibNouvellePage))) {
      // The page changes only if something is already on it, so a request for a new page at the
      // top of a page does not leave a blank one.
      PasserPageSuivante(AImprimable, AEtat);
      indicateurs = DemanderBloc(AImprimable, AEtat);
    }
    // As a last try, the whole page is asked for as a single cell.
    if (!AEtat.Bloc) AEtat.Bloc = GetBloc(&gouttieres, DecoupageRegulierDeLaPage(1, 1, gouttieres), false);
    // The font is set before HauteurNecessaire measures the block and before it is printed.
    if (AEtat.Bloc && AEtat.Bloc->Canvas()) AEtat.Bloc->Canvas()->Font().SetName(AImprimable.Options().Police.Nom());
    // The test applies when minimum height is the only indicator. If 80 pixels remain and 120 are
    // needed, the block goes to the next page; at the top of a page, changing page would gain no
    // room.
    if (AEtat.Bloc && indicateurs == TypeIndicateursBloc{ibHauteurMinimale} && !AEtat.EnDebutDePage &&
        AEtat.Bloc->Rect().Height() < AImprimable.HauteurNecessaire(*AEtat.Bloc)) {
      PasserPageSuivante(AImprimable, AEtat);
      indicateurs = DemanderBloc(AImprimable, AEtat);
    }
    if (!AEtat.Bloc) {
      // Not even a whole fresh page holds a block: asking again would never end.
      if (AEtat.EnDebutDePage) throw EExceptionImpressionImpossibleEspace(u"");
      continue;
    }
    if (AEtat.ModeRenvois) {
      AImprimable.ImprimerRenvois(*AEtat.Bloc, !AImprimable.Options().EstRenvoisParBloc);
      AEtat.AImprime = true;
    } else if (AImprimable.EstTermine()) {
      // Data is finished but renvois remain and the page has begun: the block stays blank and
      // counts as used. The page thus fills up until PasserPageSuivante can switch to renvois.
      AEtat.AImprime = true;
    } else {
      try {
        AEtat.AImprime = AImprimable.ImprimerBloc(*AEtat.Bloc, AEtat.EnDebutDePage);
      } catch (const EExceptionImpressionErreur&) {
        // An error of this type loses one block and not the run. Avancer below still moves on, so
        // the loop does not meet the same block again.
        AEtat.AImprime = false;
      }
      AImprimable.Avancer();
    }
    // From here on, NouvellePage closes the page before it adds another.
    AImprimable.SetEnDebutImpression(false);
    if (AEtat.AImprime) {
      AResultat = true;
      AEtat.EnDebutDePage = false;
      // The block is adjusted while it is still held, so that placement takes its final size into
      // account on release.
      if (!indicateurs.Contient(ibSansAjustement)) AppliquerBlocAdaptatif(*AEtat.Bloc);
      ReleaseBloc(AEtat.Bloc, false);
    } else {
      // Nothing was printed, so the block is given back as blank and its place can serve again.
      ReleaseBloc(AEtat.Bloc, true);
    }
  }
}

// Undoes the last NouvellePage: page, canvas and buffer go, and placement returns to where it
// stood on the page before, so that the next printable can continue there.
void TRapport::RetirerDernierePage(EtatGeneration& AEtat) {
  if (!FListePages.empty()) {
    if (FListeCanevasPages.size() == FListePages.size()) FListeCanevasPages.pop_back();
    FListePages.pop_back();
    LibererTampon();
    if (FDernierePagePosLigneLibreY != -1) {
      FPlacement.RestaurerPositions(CanevasCourant(), FDernierePagePosBlocLibre, FDernierePagePosLigneLibreY);
    }
  }
  if (AEtat.Bloc) ReleaseBloc(AEtat.Bloc, false);
  AEtat.AImprime = true;
  // The page that is now last has content. If no page is left, the state stays at the top of a
  // page.
  if (!FListePages.empty()) AEtat.EnDebutDePage = false;
}

// Closes the previous page if needed, applies the printable's orientation, adds a page and
// prepares it. The target must know the orientation before it creates the page.
void TRapport::NouvellePage(bool APremierePage) {
  FPremierePage = APremierePage;
  bool orientationChangee = false;
  if (FImprimableCourant) {
    if (!FListePages.empty() && !FImprimableCourant->EnDebutImpression()) TerminerPage();
    const TPrinterOrientation orientation = FImprimableCourant->GetOrientation();
    // The comparison comes before the option is overwritten, since a change calls for a new layout
    // below.
    orientationChangee = orientation != FOptions->Orientation;
    FOptions->Orientation = orientation;
    if (FCibleCourante) FCibleCourante->ChangerOrientation(orientation);
  }
  std::unique_ptr<TMetafile> page;
  std::unique_ptr<TCanvas> canvas;
  if (FCibleCourante) FCibleCourante->NouvellePage(page, canvas);
  if (!page) throw EExceptionImpression(String(RS_ImpressionImpossible));
  FListePages.push_back(std::move(page));
  FListeCanevasPages.push_back(std::move(canvas));
  // The positions are saved before the layout and CommencerPage restart placement;
  // RetirerDernierePage needs them to go back.
  FDernierePagePosBlocLibre = FPlacement.PosBlocLibre();
  FDernierePagePosLigneLibreY = FPlacement.PosLigneLibreY();
  if (orientationChangee || (FImprimableCourant && FImprimableCourant->EnDebutImpression())) CalculerMiseEnPage();
  if (FListePages.size() > 1) CommencerPage();
}

// Adds a page without computing a layout or calling CommencerPage, so no printable draws its page
// header on it.
void TRapport::NouvellePageBlanche() {
  if (!FListePages.empty()) TerminerPage();
  std::unique_ptr<TMetafile> page;
  std::unique_ptr<TCanvas> canvas;
  if (FCibleCourante) FCibleCourante->NouvellePage(page, canvas);
  if (!page) throw EExceptionImpression(String(RS_ImpressionImpossible));
  FListePages.push_back(std::move(page));
  FListeCanevasPages.push_back(std::move(canvas));
}

// --- Progress ---

void TRapport::InitProgression(int AMax) {
  if (!FProgression) return;
  FProgression->SetValeur(0);
  FProgression->SetMax(AMax);
}

void TRapport::Progresser(int AVariation) {
  if (!FProgression) return;
  // An interruption is looked at before the step is counted, and leaves the run as an exception.
  if (FProgression->EstInterrompue()) throw EExceptionImpressionInterruption(String(RS_InterruptionImpression));
  FProgression->Avancer(AVariation);
}

void TRapport::TitreInfoProgression(StringView ATexte) {
  if (FProgression) FProgression->SetTitre(String(ATexte));
}

void TRapport::AfficherProgression() {
  if (FProgression) FProgression->Afficher();
}

void TRapport::MasquerProgression() {
  if (FProgression) FProgression->Masquer();
}

// --- Options ---

bool TRapport::LireOptions(TProprietes& AProprietes) {
  FOptions->LireProps(*AProprietes.GetAvecException(kCleOptionsRapport).EnProprietes());
  for (size_t rang = 0; rang < FImprimables.size(); ++rang) {
    FImprimables[rang]->LireOptions(*AProprietes.GetAvecException(CleImprimable(rang)).EnProprietes());
  }
  return true;
}

// Unlike reading, writing turns standard exceptions into false; AProprietes may then hold part of
// the options.
bool TRapport::EcrireOptions(TProprietes& AProprietes) {
  try {
    EcrireSousProprietes(AProprietes, kCleOptionsRapport, *FOptions);
    for (size_t rang = 0; rang < FImprimables.size(); ++rang) {
      auto fils = std::make_unique<TProprietes>();
      FImprimables[rang]->EcrireOptions(*fils);
      AProprietes.Ajouter(CleImprimable(rang), TypeValeurProp(std::move(fils)));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// --- What the target asks ---

String TRapport::NomDocumentCourant(int32_t ANumeroPage) {
  String nom;
  if (FImprimableCourant) FImprimableCourant->GetNomDocument(ANumeroPage, nom);
  return nom;
}

bool TRapport::AvecCadreAdresseCourant() {
  return FImprimableCourant && FImprimableCourant->AvecCadreAdressePage(NumeroDernierePage());
}

std::vector<TypeDestinataireImpressionCourrier> TRapport::DestinatairesCourants() {
  std::vector<TypeDestinataireImpressionCourrier> destinataires;
  TSourceImprimable* source = FImprimableCourant ? FImprimableCourant->SourceCourante() : nullptr;
  if (!source) return destinataires;
  // The interface with several recipients goes first. The single-recipient one is tried only if
  // the source lacks it, and fills an element added just before. Without a current source the list
  // is empty.
  if (const auto plusieurs = Interroger<ISourceImprimableDestinataires>(source)) {
    plusieurs->GetDestinataires(destinataires);
  } else if (const auto courrier = Interroger<ISourceImprimableCourrier>(source)) {
    destinataires.emplace_back();
    courrier->GetDestinataire(destinataires.back());
  }
  return destinataires;
}

}  // namespace orv
