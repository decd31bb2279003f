// A list panel for the grid's tests: it logs each call of the grid in order,
// answers with the state a test sets (its vertical bar, its search, its
// spreadsheet mode) and with the handlers a test gives, as a panel without
// handlers otherwise (permissions granted, no creation).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "lists/grid/PanneauListe.h"

namespace orv {

// The public fields are the test's side: it sets states and handlers before driving the grid, then
// reads what was recorded. Events and changes go to Journal, while drawn cells and toasts have
// vectors of their own. Plain queries such as ModeTableur or BarreVerticaleVisible answer from a
// field without logging, so a test can't count them. Handlers left empty fall back to a neutral
// answer.
class TPanneauListeEssai : public IPanneauListe {
public:
  // Nothing here empties the log; a test that wants only the latest calls clears it between steps.
  std::vector<std::string> Journal;
  bool BarreVisible = true;
  bool BarreActive = true;
  // Set by the test, but cleared by FermerRechercheIncrementale, so the grid sees the search
  // closed afterwards. Tableur works the same way with QuitterModeTableur.
  bool RechercheAffichee = false;
  bool Tableur = false;
  bool ExportMultiListes = false;
  // It receives the cell but not the kind of request. A handler that must tell a deletion from a
  // selection can read the last entry of Journal, which Requete writes before calling it.
  std::function<bool(const TListCoord&)> SurRequete;  // every permission request
  // Its result is the answer of SurCreation: true reports that something was created.
  std::function<bool()> SurCreer;
  std::function<void()> SurModifier;
  std::function<void()> SurSupprimer;
  // Runs at each re-layout; may raise.
  std::function<void()> SurRedisposer;

  // The log's entries that start with APrefixe.
  std::vector<std::string> Entrees(const std::string& APrefixe) const;

  // This request and the four below go through Requete, so they share one log format and one
  // handler.
  bool SurRequeteCreation(const TListCoord& ACellule) override { return Requete("SurRequeteCreation", ACellule); }
  bool SurRequeteModification(const TListCoord& ACellule) override {
    return Requete("SurRequeteModification", ACellule);
  }
  bool SurRequeteSuppression(const TListCoord& ACellule) override { return Requete("SurRequeteSuppression", ACellule); }
  bool SurRequeteDeplacement(const TListCoord& ACellule) override { return Requete("SurRequeteDeplacement", ACellule); }
  bool SurRequeteSelection(const TListCoord& ACellule) override { return Requete("SurRequeteSelection", ACellule); }
  bool SurCreation() override;
  // Logs "SurAutoriserChangerTailleColonne <col> <accept>" with the grid's answer, kept.
  void SurAutoriserChangerTailleColonne(int32_t ACol, bool& AAccept) override {
    Journal.push_back("SurAutoriserChangerTailleColonne " + std::to_string(ACol) + (AAccept ? " 1" : " 0"));
  }
  void SurModification() override;
  void SurSuppression() override;
  void RafraichirContenu() override { Journal.push_back("RafraichirContenu"); }
  bool RechercheIncrementaleAffichee() override { return RechercheAffichee; }
  void FermerRechercheIncrementale() override;
  void ReinitialiserRechercheIncrementale() override { Journal.push_back("ReinitialiserRechercheIncrementale"); }
  void ActualiserVuesDependantes() override { Journal.push_back("ActualiserVuesDependantes"); }
  bool ModeTableur() override { return Tableur; }
  void QuitterModeTableur() override;
  void ReconstruireChoixTri() override { Journal.push_back("ReconstruireChoixTri"); }
  void Redisposer() override;
  // The logged text drops the Grille prefix of the method, here and in the similar notifications
  // below; a test must match the text, not the method's name.
  void GrilleTopLeftChanged() override { Journal.push_back("TopLeftChanged"); }
  void GrillePreTopLeftChanged(TListCoord AAncien, TListCoord ANouveau) override;
  void GrilleNombreLignesVaChanger() override { Journal.push_back("NombreLignesVaChanger"); }
  void GrilleNombreLignesChange() override { Journal.push_back("NombreLignesChange"); }
  void GrilleHauteursLignesChangees() override { Journal.push_back("HauteursLignesChangees"); }
  void SurSauverPointeurs() override { Journal.push_back("SurSauverPointeurs"); }
  void SurAccederAuPremier(const TListCoord& ACellule) override {
    // Spaces separate the coordinates here, unlike the "(x,y)" of the permission requests: column
    // 2, row 7 gives "SurAccederAuPremier 2 7".
    Journal.push_back("SurAccederAuPremier " + std::to_string(ACellule.X) + " " + std::to_string(ACellule.Y));
  }
  void SurAvancer(const TListCoord& ACellule) override {
    Journal.push_back("SurAvancer " + std::to_string(ACellule.X) + " " + std::to_string(ACellule.Y));
  }
  void SurRestaurerPointeurs() override { Journal.push_back("SurRestaurerPointeurs"); }
  // Keeps the cells drawn, in order, apart from the log; Dessinee runs after each.
  void SurDessinerCellule(int32_t ACol, int32_t ARow, const TRect&, TListZiZDrawState) override {
    // The cell is stored first, so Dessinee finds it at the back of CellulesDessinees.
    CellulesDessinees.push_back(TListCoord{ACol, ARow});
    if (Dessinee) Dessinee(ACol, ARow);
  }
  // Grows with each cell drawn, repeats included; a test clears it before the paint it wants to
  // examine.
  std::vector<TListCoord> CellulesDessinees;
  // Logs "SurClicControleDessine <control's name> <article> <column's name>".
  void SurClicControleDessine(TDrawControl& AControle, uint32_t AArticle, TAbstractInfoColonne* AColonne,
                              TypeDrawCtrlKind AGenre) override;
  std::function<void(int32_t ACol, int32_t ARow)> Dessinee;
  // Logs "SurAccederHint <col> <row> <name>"; answers TexteHint.
  String SurAccederHint(int32_t AColonne, int32_t ALigne, StringView ANomColonne, int32_t&) override {
    Journal.push_back("SurAccederHint " + std::to_string(AColonne) + " " + std::to_string(ALigne) + " " +
                      UTF8Encode(ANomColonne));
    // The unnamed last argument is left as the grid set it.
    return TexteHint;
  }
  String TexteHint;
  void InfosGlisser(TDragObject*, TDropTargetInfo, const TListCoord&, const TListCoord&) override {
    Journal.push_back("InfosGlisser");
  }
  void ActiverBouton(StringView ANom, bool AActif) override;
  bool BarreVerticaleVisible() override { return BarreVisible; }
  bool BarreVerticaleActive() override { return BarreActive; }
  bool AvecGestionExportCSVMultiListes() override { return ExportMultiListes; }
  void FermerAffichagesGrille() override { Journal.push_back("FermerAffichagesGrille"); }

  bool SansAutoHauteursTitre = false;
  // Column numbers of the sort levels, level 1 first.
  std::vector<int32_t> ColonnesTri;
  // Grid rows the incremental search filtered out (read only while it is shown).
  std::vector<int32_t> LignesFiltrees;
  // Chooses the selection kind cell by cell; when empty, each cell answers ctkCell.
  std::function<TypeCellSelectKind(const TListCoord&)> SurTypeSelectionCellule;
  int32_t Cumul = 0;
  int32_t Niveau = 0;
  bool SansCalculAutoHauteursTitre() override { return SansAutoHauteursTitre; }
  // The number of sort levels is the length of ColonnesTri, so a test adds a level by adding a
  // column number.
  int32_t NombreTris() override { return static_cast<int32_t>(ColonnesTri.size()); }
  int32_t NumeroColonneTri(int32_t ANiveau) override;
  bool LigneFiltreeParRecherche(int32_t ARow) override;
  void ReplacerCurseursTri() override { Journal.push_back("ReplacerCurseursTri"); }
  void ActualiserBarreHorizontale() override { Journal.push_back("ActualiserBarreHorizontale"); }
  void SurTailleColonneChangee(int32_t ANumero) override {
    Journal.push_back("SurTailleColonneChangee " + std::to_string(ANumero));
  }
  void GrilleLargeursColonnesChangees() override { Journal.push_back("LargeursColonnesChangees"); }
  TypeCellSelectKind SurTypeSelection(const TListCoord& ACellule) override {
    return SurTypeSelectionCellule ? SurTypeSelectionCellule(ACellule) : ctkCell;
  }
  void ActualiserAffichageSelection() override { Journal.push_back("ActualiserAffichageSelection"); }
  void GrilleColonneDeplacee(int32_t ADe, int32_t AVers) override {
    Journal.push_back("ColonneDeplacee " + std::to_string(ADe) + " " + std::to_string(AVers));
  }
  void GrilleLigneDeplacee(int32_t ADe, int32_t AVers) override {
    Journal.push_back("LigneDeplacee " + std::to_string(ADe) + " " + std::to_string(AVers));
  }
  int32_t ModeCumul() override { return Cumul; }
  int32_t NiveauCourant() override { return Niveau; }
  // The begin and end calls are only logged, with no nesting count kept; a test checks their
  // pairing from the journal.
  void DebutMiseAJour() override { Journal.push_back("DebutMiseAJourPanneau"); }
  void FinMiseAJour() override { Journal.push_back("FinMiseAJourPanneau"); }
  bool Griser = false;
  bool GriserSiDesactivee() override { return Griser; }
  // The level buttons a test builds (borrowed), entries 0 to 9.
  int32_t Niveaux = 0;
  // Entries a test does not fill stay null, and BoutonNiveau returns them as such. Niveaux is set
  // separately and is not derived from the entries filled.
  std::array<TKBSkinListeBoutonImage*, 10> BoutonsNiveaux{};
  int32_t NombreNiveaux() override { return Niveaux; }
  TKBSkinListeBoutonImage* BoutonNiveau(int32_t AEntree) override {
    // The bound repeats the array's size and must change with it; -1 or 10 gives null.
    return AEntree >= 0 && AEntree < 10 ? BoutonsNiveaux[static_cast<size_t>(AEntree)] : nullptr;
  }
  // Logs "DoDeploiement <0|1> <article>".
  void DoDeploiement(bool ADeployer, uint32_t AArticle) override {
    Journal.push_back("DoDeploiement " + std::to_string(ADeployer ? 1 : 0) + " " + std::to_string(AArticle));
  }

  // --- The selection, the mouse and the sort clicks ---
  // Logs "SurRequeteSelectionBloc", "AppuiSouris <button> <x> <y>",
  // "RelacheSouris <button> <x> <y>", "ClicGrille", "SurAutoriserTri <name>",
  // "ColonneTriCourante <n>", "PlacerCurseurTri <level> <n> <direction>",
  // "OuvrirMenuTri <x> <y>", "SuspendreMenuContextuel",
  // "RetablirMenuContextuel", "StatistiquesSelection <count>".
  std::function<TypeCellSelectKind(const TListCoord&, TypeCellSelectKind)> SurGenre;
  std::function<void()> SurAppui;  // runs in AppuiSouris; may raise
  bool RefuserTri = false;
  // Unlike a sort, a column move leaves no entry when it is asked for; only one carried out shows,
  // as "ColonneDeplacee".
  bool RefuserDeplacementColonne = false;
  // Two levels have a direction by default. A test with a third sort level must add one here,
  // since ColonnesTri does not extend it.
  std::vector<int8_t> SensTris{1, 1};
  bool ClicBoutonCumul = false;
  // AExecuter comes by reference, so the handler can stop or allow the navigation; without a
  // handler the grid's value stands. Nothing is logged.
  std::function<void(bool& AExecuter)> SurAvantNavigation;
  TypeCellSelectKind SurGenreSelection(const TListCoord& ACellule, TypeCellSelectKind ADepart) override {
    // The handler gets the kind the grid starts from and may replace it; without one that kind
    // goes back unchanged.
    return SurGenre ? SurGenre(ACellule, ADepart) : ADepart;
  }
  void SurRequeteSelectionBloc() override { Journal.push_back("SurRequeteSelectionBloc"); }
  void StatistiquesSelection(const std::vector<TypeInfosCell>& ACellules) override {
    // Only the number of cells is kept, not which ones they are.
    Journal.push_back("StatistiquesSelection " + std::to_string(ACellules.size()));
  }
  void AppuiSouris(TMouseButton AButton, TShiftState, int32_t AX, int32_t AY) override;
  void RelacheSouris(TMouseButton AButton, TShiftState, int32_t AX, int32_t AY) override;
  void ClicGrille() override { Journal.push_back("ClicGrille"); }
  bool SurAutoriserDeplacementColonne(int32_t, int32_t) override { return !RefuserDeplacementColonne; }
  void SurHtmlAvantNavigation(int32_t, int32_t, THtmlContent&, bool& AExecuter) override {
    if (SurAvantNavigation) SurAvantNavigation(AExecuter);
  }
  // Logs "SurHtmlNoeudSouris <release> <col> <row> <blocks> <inlines>".
  void SurHtmlNoeudSouris(bool ARelache, int32_t ACol, int32_t ARow, const std::vector<THtmlBlock*>& ABlocs,
                          const std::vector<THtmlInLine*>& AInlines, TMouseButton, TShiftState,
                          const TPoint&) override {
    // ARelache prints as 0 or 1. A release at column 2, row 5 over one block and no inline gives
    // "SurHtmlNoeudSouris 1 2 5 1 0".
    Journal.push_back("SurHtmlNoeudSouris " + std::to_string(ARelache) + " " + std::to_string(ACol) + " " +
                      std::to_string(ARow) + " " + std::to_string(ABlocs.size()) + " " +
                      std::to_string(AInlines.size()));
  }
  bool AvecClicBoutonCumul() override { return ClicBoutonCumul; }
  void SurClicBoutonCumul(uint32_t AArticle, int32_t ABouton, const TRect&) override {
    Journal.push_back("SurClicBoutonCumul " + std::to_string(AArticle) + " " + std::to_string(ABouton));
  }
  bool SurAutoriserTri(int32_t, int32_t, StringView ANomColonne) override;
  void SetColonneTriCourante(int32_t ANumero) override {
    Journal.push_back("ColonneTriCourante " + std::to_string(ANumero));
  }
  // A level without a direction raises std::out_of_range, level 0 included because the index
  // wraps, whereas NumeroColonneTri answers 0.
  int8_t SensTri(int32_t ANiveau) override { return SensTris.at(static_cast<size_t>(ANiveau) - 1); }
  void PlacerCurseurTri(int32_t ANiveau, int32_t ANumero, int8_t ASens) override;
  void OuvrirMenuTri(TPoint APointEcran) override {
    Journal.push_back("OuvrirMenuTri " + std::to_string(APointEcran.X) + " " + std::to_string(APointEcran.Y));
  }
  void SuspendreMenuContextuel() override { Journal.push_back("SuspendreMenuContextuel"); }
  void RetablirMenuContextuel() override { Journal.push_back("RetablirMenuContextuel"); }

  // --- The list copied as text ---
  // The toasts asked, in order; OnIndexationLigne's handler (none: no text).
  std::vector<String> Toasts;
  // May also write ATypeIndexation; without a handler the grid's value is left untouched.
  std::function<String(int32_t ACol, int32_t ARow, int32_t& ATypeIndexation)> Indexation;
  // The message is only a view, so it is stored as a String of its own that the test can read
  // after the call.
  void AfficherToastCopie(StringView AMessage) override { Toasts.emplace_back(AMessage); }
  // Bottom rows of 20 pixels, right columns (borrowed; the first is the
  // rightmost), the bottom caption's span and the right columns' footer cells.
  int32_t LignesBas = 0;
  std::vector<TAbstractInfoColonne*> ColonnesDroite;
  int32_t Decalage = 0;
  std::vector<int32_t> CellulesPied;
  int32_t NombreLignesFixesBas() override { return LignesBas; }
  // The height is the same for each row: LignesBas at 3 makes 60 pixels in all.
  int32_t HauteurLigneFixeBas(int32_t) override { return 20; }
  int32_t NombreColonnesFixesDroite() override { return static_cast<int32_t>(ColonnesDroite.size()); }
  TAbstractInfoColonne* ColonneFixeDroite(int32_t ARang) override {
    // A rank outside the list gives null, so the grid can ask for one column too many without a
    // read past the end.
    return ARang >= 0 && ARang < NombreColonnesFixesDroite() ? ColonnesDroite[static_cast<size_t>(ARang)] : nullptr;
  }
  int32_t DecalageColonnes() override { return Decalage; }
  int32_t NombreCellulesPied(int32_t ARang) override {
    // A rank without an entry counts 0 cells, so this list may be shorter than ColonnesDroite.
    return ARang >= 0 && static_cast<size_t>(ARang) < CellulesPied.size() ? CellulesPied[static_cast<size_t>(ARang)]
                                                                          : 0;
  }
  String IndexationLigne(int32_t ACol, int32_t ARow, int32_t& ATypeIndexation) override {
    return Indexation ? Indexation(ACol, ARow, ATypeIndexation) : String();
  }

private:
  // Logs the event with its cell, then returns SurRequete's answer, or true when no handler is
  // set.
  bool Requete(const char* AEvenement, const TListCoord& ACellule);
};

}  // namespace orv
