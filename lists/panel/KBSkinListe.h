// The skinned panel every list of the console shows: it owns the list grid
// and places around it the vertical bar with the built-in buttons and the
// horizontal bar with the two count labels and the zoom buttons, lays them
// out (Reorganiser) from the grid's column widths and row heights, postpones
// that layout inside its update bracket, paints its frame, and answers the
// grid's questions (IPanneauListe) with its owner's handlers or the default
// answers. Made by CreerSkinListe, which runs the construction's steps that
// need the grid a descendant makes (CreerListe). GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lists/grid/KerbelListe.h"
#include "lists/grid/PanneauListe.h"
#include "lists/panel/AscenseursListe.h"
#include "lists/panel/InfosLibelle.h"
#include "ui/controls/KBSkinPanel.h"

namespace orv {

class TKBPopupMenu;
class TMenuContextuel;

// A handler answering a permission (AAccept starts True).
using TAutoriserTriEvent =
    std::function<void(TComponent& ASender, int32_t AX, int32_t AY, StringView AColName, bool& AAccept)>;
using TBoutonCSVEvent = std::function<void(TComponent& ASender)>;

class TKBCustomSkinListe : public TKBCustomSkinPanel, public IPanneauListe {
public:
  // Construction steps 1 to 3; CreerSkinListe runs the others once the
  // object exists (the grid comes from the virtual CreerListe).
  explicit TKBCustomSkinListe(TComponent* AOwner);
  ~TKBCustomSkinListe() override;
  void Construire();

  TKerbelListe& Liste() const { return *FListe; }
  TKBAscenseurVListe& AscenseurV() const { return *FAscenseurV; }
  TKBAscenseurHListe& AscenseurH() const { return *FAscenseurH; }
  TInfosLibelle& LibelleExtraction() const { return *FLibelleExtraction; }
  TInfosLibelle& LibelleSelection() const { return *FLibelleSelection; }
  int32_t GetLargeurAscenseurV() const { return FLargeurAscenseurV; }
  int32_t GetHauteurAscenseurH() const { return FHauteurAscenseurH; }
  bool AscenseurVVisible() const;
  bool MiseAJourEnCoursPanneau() const { return FMiseAJourEnCours; }
  // Bit 1: a layout waits; bit 2: a refresh of the bars waits.
  uint8_t MiseAJourDifferee() const { return FMiseAJourDifferee; }
  static constexpr uint8_t kDiffereDisposition = 1;
  static constexpr uint8_t kDiffereAscenseurs = 2;
  void DiffererAscenseurs() { FMiseAJourDifferee |= kDiffereAscenseurs; }

  // The layout; only noted while a bracket is open.
  void Reorganiser();
  // Row heights of style ANiveau (0: 18, 1: 22, else 26 at 96 DPI), titles 30 and 18.
  void AppliquerNiveauTaille(int32_t ANiveau);
  // The control's resolution (the screen's until a form says otherwise).
  int32_t DpiControle() const;
  void SetDpiControle(int32_t ADpi) { FDpi = ADpi; }

  void AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu);
  void AppliquerSkin();
  TKBPopupMenu& GetPopupMenu();
  void SetPopupMenuListe(TKBPopupMenu* AMenu) { FPopupMenu = AMenu; }
  TMenuContextuel& GetMenuContextuel();
  bool GetAvecColonneCoche() const { return FListe->AvecColonneCoche(); }
  void SetAvecColonneCoche(bool AValeur);
  void SetAvecZoom(bool AValeur);
  void PreparerMenuExport();
  // The left edge of the frame: after the check column when it stands first.
  int32_t GaucheCadre() const;

  // Grouping levels and the sort cursors.
  int32_t GetNombreNiveaux() const { return FNombreNiveaux; }
  void SetNombreNiveaux(int32_t AValeur);
  void SetNiveauCourant(int32_t AValeur) { FNiveauCourant = AValeur; }
  int32_t GetNombreTris() const { return FNombreTris; }
  void SetNombreTris(int32_t AValeur);
  TCurseurTri& GetCurseurTri(int32_t AIdxTri);
  TCurseurTri* CurseurTriExistant(int32_t AIdxTri) const;
  void PreparerCurseurTri(int32_t AIdxTri);
  String GetColonneTri(int32_t AIdxTri) const;
  void SetColonneTri(int32_t AIdxTri, StringView ANom);
  // Moves cursor AIdxTri to column ANumero in direction ASens (the sort
  // itself comes with the sort changes: until then it is only stored).
  void DeplacerCurseurTri(int32_t AIdxTri, int32_t ANumero, int8_t ASens);
  // The sort display refreshed (title marks).
  void ActualiserAffichageTri();
  // The count labels refreshed (after each paint, after a colour change).
  void ActualiserLibelles();

  // What the built-in buttons start.
  virtual void OuvrirRechercheIncrementale() {}
  virtual void PersonnaliserColonnes(const std::vector<String>& /*AColonnesFixes*/) {}
  virtual void OuvrirVisuTableAff() {}
  virtual void BasculerModeTableur() {}
  virtual void CopierListeCSV(int32_t /*ANiveau*/) {}
  virtual void CopierSelectionCSV() {}
  virtual void DeployerTout(bool /*ADeployer*/) {}
  virtual void DeployerJusquAuNiveau(int32_t /*ANiveau*/) {}
  // The panel's virtual operations.
  virtual void DoBoutonFlecheClick(int32_t ASens);
  virtual void DoUpdateEtatBoutonsFleches() {}
  virtual TKerbelListe* CreerListe();
  virtual void MettreAJourBoutons() { FJournalMiseAJour.push_back("MettreAJourBoutons"); }
  virtual void AjusterCouleurs(std::array<TColor, 9>& /*ATable1*/, std::array<TColor, 5>& /*ATable2*/) {}
  // Not nesting: True when the bracket opens, False when one is open.
  virtual bool DebutMiseAJourPanneau();
  virtual void FinMiseAJourPanneau();

  // The owner's handlers.
  TNotifyEvent OnBoutonCleClick;
  TNotifyEvent OnBoutonCrayonClick;
  TNotifyEvent OnBoutonPlusClick;
  TNotifyEvent OnBoutonPoubelleClick;
  TNotifyEvent OnBoutonDeploiementClick;
  TNotifyEvent OnBoutonStatClick;
  TNotifyEvent OnBoutonFamillesClick;
  TNotifyEvent OnBoutonImportClick;
  TNotifyEvent OnBoutonNiveauClick;
  TNotifyEvent OnBoutonCSVClick;
  TNotifyEvent OnAfficherInfos;
  TAutoriserTriEvent OnAutoriserTri;
  // What the layout did, in order ("Reorganiser", "Ascenseurs", "MettreAJourBoutons"), for the tests.
  std::vector<std::string> FJournalMiseAJour;

  // --- IPanneauListe ---
  bool SurRequeteCreation(const TListCoord&) override { return true; }
  bool SurRequeteModification(const TListCoord&) override { return true; }
  bool SurRequeteSuppression(const TListCoord&) override { return true; }
  bool SurRequeteDeplacement(const TListCoord&) override { return true; }
  bool SurRequeteSelection(const TListCoord&) override { return true; }
  bool SurCreation() override { return false; }
  void SurModification() override {}
  void SurSuppression() override {}
  void SurAutoriserChangerTailleColonne(int32_t, bool&) override {}
  void RafraichirContenu() override { Invalidate(); }
  bool RechercheIncrementaleAffichee() override { return false; }
  void FermerRechercheIncrementale() override {}
  void ReinitialiserRechercheIncrementale() override {}
  void ActualiserVuesDependantes() override {}
  bool ModeTableur() override { return FModeTableur; }
  void QuitterModeTableur() override { FModeTableur = false; }
  void ReconstruireChoixTri() override {}
  void Redisposer() override { Reorganiser(); }
  void GrilleTopLeftChanged() override;
  void GrillePreTopLeftChanged(TListCoord, TListCoord) override {}
  void GrilleNombreLignesVaChanger() override {}
  void GrilleNombreLignesChange() override;
  void GrilleHauteursLignesChangees() override { Reorganiser(); }
  void InfosGlisser(TDragObject*, TDropTargetInfo, const TListCoord&, const TListCoord&) override {}
  void SurSauverPointeurs() override {}
  void SurAccederAuPremier(const TListCoord&) override {}
  void SurAvancer(const TListCoord&) override {}
  void SurRestaurerPointeurs() override {}
  void SurDessinerCellule(int32_t, int32_t, const TRect&, TListZiZDrawState) override {}
  String SurAccederHint(int32_t, int32_t, StringView, int32_t&) override { return String(); }
  void ActiverBouton(StringView ANom, bool AActif) override;
  bool BarreVerticaleVisible() override { return AscenseurVVisible(); }
  bool BarreVerticaleActive() override;
  bool AvecGestionExportCSVMultiListes() override { return false; }
  void FermerAffichagesGrille() override {}
  bool SansCalculAutoHauteursTitre() override { return FSansCalculAutoHauteurTitre; }
  int32_t NombreTris() override { return FNombreTris; }
  int32_t NumeroColonneTri(int32_t ANiveau) override;
  bool LigneFiltreeParRecherche(int32_t) override { return false; }
  void ReplacerCurseursTri() override;
  void ActualiserBarreHorizontale() override;
  void SurTailleColonneChangee(int32_t) override {}
  void GrilleLargeursColonnesChangees() override { Reorganiser(); }
  TypeCellSelectKind SurTypeSelection(const TListCoord&) override { return ctkCell; }
  void ActualiserAffichageSelection() override { ActualiserLibelles(); }
  void GrilleColonneDeplacee(int32_t, int32_t) override { Reorganiser(); }
  void GrilleLigneDeplacee(int32_t, int32_t) override {}
  int32_t ModeCumul() override { return FCumul; }
  int32_t NiveauCourant() override { return FNiveauCourant; }
  void DebutMiseAJour() override { DebutMiseAJourPanneau(); }
  void FinMiseAJour() override { FinMiseAJourPanneau(); }
  bool GriserSiDesactivee() override { return false; }
  int32_t NombreNiveaux() override { return FNombreNiveaux; }
  TKBSkinListeBoutonImage* BoutonNiveau(int32_t AEntree) override { return FAscenseurV->BoutonNiveau(AEntree); }
  // The title clicks of the grid move the sort cursors (the sort menu of
  // two cursors is not built yet: its opening only clears their marks).
  bool SurAutoriserTri(int32_t AX, int32_t AY, StringView ANomColonne) override;
  int8_t SensTri(int32_t ANiveau) override;
  void PlacerCurseurTri(int32_t ANiveau, int32_t ANumero, int8_t ASens) override {
    DeplacerCurseurTri(ANiveau, ANumero, ASens);
  }
  void OuvrirMenuTri(TPoint APointEcran) override;

  // The panel and its grid; nothing while the panel goes.
  void Invalidate() override;
  // The skinned panel's texts, the grid's, then the panel's own (title
  // heights, sort cursors) and, when asked, its pop-up menu.
  std::unique_ptr<TypeDicoDebug> InfosDebug(TypeDebugGeneriques ACategories) override;
  std::unique_ptr<TDbgCommandList> CommandesDebug() override { return FListe->CommandesDebug(); }

protected:
  void CreateWnd() override;
  void Paint() override;
  void Resize() override;

  TKerbelListe* FListe = nullptr;  // owned (a child component), ended before it goes
  TKBAscenseurVListe* FAscenseurV = nullptr;
  TKBAscenseurHListe* FAscenseurH = nullptr;
  std::unique_ptr<TInfosLibelle> FLibelleExtraction;
  std::unique_ptr<TInfosLibelle> FLibelleSelection;
  int32_t FLargeurAscenseurV = 0;
  int32_t FHauteurAscenseurH = 0;
  int32_t FHauteurZoneLibre = 0;
  bool FMiseAJourEnCours = false;
  uint8_t FMiseAJourDifferee = 0;
  bool FModeTableur = false;
  bool FSansCalculAutoHauteurTitre = false;
  TKBPopupMenu* FPopupMenu = nullptr;
  std::unique_ptr<TMenuContextuel> FMenuContextuel;
  int32_t FNiveauCourant = 0;
  int32_t FNombreTris = 0;
  int32_t FNombreNiveaux = 0;
  int32_t FCumul = 0;
  int32_t FDpi = 0;
  std::array<std::unique_ptr<TCurseurTri>, 2> FCurseursTri;
  bool FEnDestruction = false;
};

class TKBSkinListe : public TKBCustomSkinListe {
public:
  using TKBCustomSkinListe::TKBCustomSkinListe;
};

// Makes a panel of class T and runs its construction to the end.
template <class T, class... A>
requires std::is_base_of_v<TKBCustomSkinListe, T> T* CreerSkinListe(TComponent* AOwner, A&&... AArguments) {
  T* panneau = new T(AOwner, std::forward<A>(AArguments)...);
  panneau->Construire();
  return panneau;
}

}  // namespace orv
