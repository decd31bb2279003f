// The generic content of the selection lists over a typed display table (users, data servers,
// remote servers, families...): rows are the articles of the table's display index, cells come from
// the table's column texts (computed columns filled on first display), the rows that show the same
// object move together, and the user's selection and checks are kept by article so that they
// survive sorts and refills. The content owns its table. GUI thread only.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "foundation/time/GroupementMilliers.h"
#include "lists/selection/ContenuSelec.h"
#include "lists/selection/EditeurSelecXi.h"
#include "lists/selection/ListeSelec.h"
#include "lists/tables/TableAff.h"

namespace orv {

template <class T>
class TContenuSelecAff : public TContenuSelec, public IEditableSelecXi<T> {
public:
  // ASaisieCustom: the list's own input of the records the creation row makes (none by default).
  TContenuSelecAff(bool AAutoLiberation, std::unique_ptr<TTableAff<T>> ATable,
                   TMethodeSaisieCustom<T> ASaisieCustom = nullptr)
      : TContenuSelec(AAutoLiberation),
        FTable(std::move(ATable)),
        FEditeur(std::make_unique<TEditeurSelecXi<T>>(*this, std::move(ASaisieCustom))) {
    // The labels count objects, not rows: a user shown in two groups counts once.
    FLibelleExtraction = [this] { return FormaterEntierAvecSeparateurMilliers(NombreReferencesListees()); };
    FLibelleSelection = [this] { return FormaterEntierAvecSeparateurMilliers(NombreReferencesCochees()); };
  }

  TTableAff<T>& Table() const { return *FTable; }

  Ref<IInterfaceurListe> GetInterfaceurListe() override {
    return Ref<IInterfaceurListe>(FTable->Table().Interfaceur().get());
  }
  int32_t GetNombreLignes(TListeSelec&) override { return FTable->Table().NombreArticlesIndex(); }
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }

  // Fills from the table: the rows of the display index, the selected and unchecked rows of the
  // articles kept. Always filled.
  bool Remplir(TListeSelec& AListe, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
               int32_t& ANombreLignes, bool AConserver) override {
    AvantRemplissage(AListe, AConserver);
    FArticlesCochesParDefaut.Vider();
    FArticlesTotalementCoches.Vider();
    if (!AConserver) {
      InitialiserCoches(AListe);
      FRefsDecochees.clear();
      const auto initiales = FReferencesInitiales.Elements();
      FRefsSelectionnees.assign(initiales.begin(), initiales.end());
    }
    // The table was emptied (its article numbers start again and name other objects now) or the
    // sort changed: the sets are rebuilt from the saved references, never kept by number.
    if (FTriModifie || FTable->Table().FVidee) {
      FArticlesSelectionnes.Vider();
      FArticlesDecoches.Vider();
      RestaurerCoches();
      FTriModifie = false;
      FTable->Table().FVidee = false;
    }
    FReferencesListees.Vider();
    // The listed references, and in a check list the articles checked (or mixed) of their own; a
    // group row that carries a check box of its own takes its state from its rows, not from here.
    std::vector<uint32_t> listees;
    const bool avecCoches = AListe.AvecOption(cSelecAvecCheck);
    const std::vector<int32_t>& tri = FTable->ColonnesTri();
    TXiTableAffListeSelec<T>& table = FTable->Table();
    const std::vector<uint32_t> numeros = table.GetNumeros();
    if (FCompterReferences) listees.reserve(numeros.size());
    TypeOptionsAffichageCumul options;
    for (const uint32_t numero : numeros) {
      const T* contenu = nullptr;
      for (const int32_t colonne : tri) contenu = FTable->ContenuPourColonne(numero, colonne);
      if (!FCompterReferences && !avecCoches) continue;
      if (contenu == nullptr) contenu = table.Contenu(numero);
      if (contenu == nullptr) continue;
      options.Initialiser();
      FTable->GetOptionsCumul(numero, *contenu, options);
      if (FCompterReferences && FTable->ContenuVisible(*contenu)) {
        const uint32_t reference = FTable->GetNumeroRef(*contenu);
        if (reference != 0 && !options.FEstUnCumul) listees.push_back(reference);
      }
      if (avecCoches && !(options.FEstUnCumul && options.FEstCheckCumul)) {
        const TypeEtatCoche etat = GetEtatCocheAff(AListe, numero, *contenu);
        // Article numbers come in ascending order: each joins its set at the end.
        if (etat == cEtatCoche || etat == cEtatMixte) FArticlesCochesParDefaut.Ajouter(numero);
        if (etat == cEtatCoche) FArticlesTotalementCoches.Ajouter(numero);
      }
    }
    FReferencesListees = TypeEnsemble<uint32_t>(std::span<const uint32_t>(listees));
    FTable->Actualiser();
    FTable->FArticlesModifies.Vider();
    ANombreLignes = GetNombreLignes(AListe);
    FTable->LignesDeNumerosArticles(FArticlesSelectionnes.Elements(), FArticlesDecoches.Elements(), ASelectionnees,
                                    ADecochees);
    return ResultatRemplir(TypeRemplissage::Rempli);
  }

  // The list's new selected and unchecked rows become the articles kept, the rows of one object
  // moving together; the arrays come back as the rows of the two sets. Without check boxes, True
  // when the choice spread to rows the list did not give (the list takes the arrays).
  bool TraiterChangementSelection(TListeSelec& AListe, bool AAjout, bool AHorsClicGrille,
                                  TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees) override;

  // A sort rebuilds the sets from the references at the next fill.
  void AvantChangementTri(TListeSelec&) override {
    SauverReferences();
    FTriModifie = true;
  }

  // The choice of the list: the distinct references of the chosen articles and of those checked of
  // their own, less the unchecked ones, ascending (0 left out).
  std::vector<uint32_t> ReferencesCochees() { return ReferencesDe(ArticlesCoches()); }
  // Of the same articles, the reference of the first in the table's sort order; 0 when none.
  uint32_t PremiereReferenceCochee() {
    uint32_t premier = 0;
    int32_t rangPremier = 0;
    const TypeEnsemble<uint32_t> articles = ArticlesCoches();
    for (const uint32_t numero : articles.Elements()) {
      const int32_t rang = FTable->FOrdreTri->RangDuNumero(numero);
      if (rang > 0 && (premier == 0 || rang < rangPremier)) {
        premier = numero;
        rangPremier = rang;
      }
    }
    const T* contenu = premier != 0 ? FTable->Table().Contenu(premier) : nullptr;
    return contenu != nullptr ? FTable->GetNumeroRef(*contenu) : 0;
  }
  int32_t NombreReferencesListees() const { return FReferencesListees.Count(); }
  int32_t NombreReferencesCochees() { return static_cast<int32_t>(ReferencesCochees().size()); }
  // References to choose at the first fill (a derived content sets them before it).
  TypeEnsemble<uint32_t> FReferencesInitiales;
  // Whether the listed references are counted at each fill.
  bool FCompterReferences = true;

  bool EstValidationParDoubleClic(TListeSelec&) override {
    return FRefsSelectionnees.size() == 1 && FRefsDecochees.empty();
  }

  TypeLignesSelec GetLignesAssociees(int32_t ALigne) override {
    TypeEnsemble<int32_t> lignes;
    lignes.Ajouter(ALigne);
    const uint32_t numero = FTable->NumeroArticleDeLigne(ALigne);
    if (numero != 0) {
      const std::vector<uint32_t> memes = FTable->ArticlesMemeReference({numero});
      if (memes.size() > 1)
        for (const int32_t l : FTable->LignesDeNumerosArticles(memes))
          if (l >= 0) lignes.Ajouter(l);
    }
    return Elements(lignes);
  }

  bool EstLigneCumul(TListeSelec&, int32_t ALigne) override {
    const T* contenu = ALigne >= 0 ? FTable->Table().Contenu(FTable->NumeroArticleDeLigne(ALigne)) : nullptr;
    if (contenu == nullptr) return false;
    TypeOptionsAffichageCumul options;
    options.Initialiser();
    FTable->GetOptionsCumul(FTable->NumeroArticleDeLigne(ALigne), *contenu, options);
    return options.FEstUnCumul;
  }
  bool GetCumulDeLigne(int32_t ALigne, int32_t& ACumul) override {
    ACumul = static_cast<int32_t>(FTable->NumeroArticleDeLigne(ALigne));
    return ACumul != 0;
  }
  bool GetLigneDeCumul(int32_t ACumul, int32_t& ALigne) override {
    ALigne = FTable->LigneDeNumeroArticle(static_cast<uint32_t>(ACumul));
    return ALigne >= 0;
  }

  // --- Editing and creation, through the content's record editor.
  TEditeurSelecXi<T>& Editeur() const { return *FEditeur; }
  // The table's updates wait while an edit moves from row to row; the edited article is marked
  // modified and, in a plain list, becomes the selection when it may be chosen.
  bool EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne) override;
  bool ValiderEditionLigne(TListeSelec& AListe, TypeEtatValidation AEtat, int32_t& ALigne) override;
  void SurCreation(TListeSelec& AListe, TypeEtatValidation AEtat) override;
  bool EstLectureSeule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override {
    return !FEditeur->EstEditable(AListe, AColonne, ALigne);
  }

  // The record editor's calls, in its order: the table, a row's article, the new record, its
  // creation, a row's changes, a cell's change, a cell's text and drawing, the entry of a cell.
  TCustomXi* GetTableLignes() override { return &FTable->Table(); }
  bool GetArticleDeLigne(int32_t ALigne, uint32_t& ANumero) override {
    ANumero = ALigne >= 0 ? FTable->NumeroArticleDeLigne(ALigne) : 0;
    return ANumero != 0;
  }
  void InitialiserNouveauContenu(T& AContenu) override { InitialiserNouveau(AContenu); }
  void CreerArticle(const T& /*AContenu*/, uint32_t& ANumero) override { ANumero = 0; }
  void EnregistrerArticle(const T& AContenu, uint32_t ANumero, int32_t ALigne) override {
    ModifierElements(AContenu, ANumero, ALigne);
  }
  void ValiderSaisieCellule(uint32_t ANumero, const T& AContenu, int32_t AColonne) override {
    ValiderModification(ANumero, AContenu, AColonne);
  }
  String GetTexteColonne(uint32_t ANumero, const T& AContenu, int32_t AColonne) override {
    return FTable->GetTexteColonne(ANumero, AContenu, AColonne);
  }
  void DessinerCelluleElement(TListeSelec&, uint32_t, const T&, int32_t, int32_t, const TypeOptionsAffichageCellule&,
                              TCanvas&, const TRect&) override {}
  bool SaisirCellule(TListeSelec& AListe, TypeModeEditionSelec, int32_t AColonne, int32_t&, T& AContenu) override {
    return SaisieCustom(AListe, AColonne, AContenu);
  }
  // The hooks an editing list gives: nothing by default, and every entry refused.
  virtual void InitialiserNouveau(T& /*AContenu*/) {}
  virtual void ModifierElements(const T& /*AContenu*/, uint32_t /*ANumero*/, int32_t /*ALigne*/) {}
  virtual void ValiderModification(uint32_t /*ANumero*/, const T& /*AContenu*/, int32_t /*AColonne*/) {}
  // The in-place entry of one cell of a record: True when accepted (the record then holds it).
  virtual bool SaisieCustom(TListeSelec&, int32_t /*AColonne*/, T& /*AContenu*/) { return false; }

  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override {
    if (AColonne == -1) return {};
    // The row being edited or created shows the editor's record.
    if (String texte; FEditeur->GetTexteStd(AListe, AColonne, ALigne, texte)) return texte;
    const uint32_t numero = FTable->NumeroArticleDeLigne(ALigne);
    const T* contenu = FTable->ContenuPourColonne(numero, AColonne);
    return contenu != nullptr ? FTable->GetTexteColonne(numero, *contenu, AColonne) : String();
  }

  // --- Cells through the typed hooks (the row's article and a copy of its record).
  bool GetOptionsAffichageCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override {
    const uint32_t numero = ALigne >= 0 ? FTable->NumeroArticleDeLigne(ALigne) : 0;
    const T* contenu = numero != 0 ? FTable->ContenuPourColonne(numero, AColonne) : nullptr;
    const T vide{};
    return GetInfosCellAff(AListe, numero, contenu != nullptr ? *contenu : vide, AColonne, ALigne, AOptions);
  }
  String GetHintCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne, bool& AForcer) override {
    AForcer = false;
    if (const T* contenu = ContenuDeLigne(ALigne)) {
      const String hint =
          GetHintCelluleAff(AListe, FTable->NumeroArticleDeLigne(ALigne), *contenu, AColonne, ALigne, AForcer);
      if (!hint.empty()) return hint;
    }
    return TContenuSelec::GetHintCellule(AListe, AColonne, ALigne, AForcer);
  }
  TGraphic* GetImageCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                            TypeOptionsAffichageImageCellule& AOptions) override {
    const T* contenu = ContenuDeLigne(ALigne);
    return contenu != nullptr
               ? GetImageCelluleAff(AListe, FTable->NumeroArticleDeLigne(ALigne), *contenu, AColonne, ALigne, AOptions)
               : nullptr;
  }
  TypeInfoChar GetInfoCharCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                                  TypeOptionsAffichageImageCellule& AOptions) override {
    const T* contenu = ContenuDeLigne(ALigne);
    return contenu != nullptr ? GetInfoCharCelluleAff(AListe, FTable->NumeroArticleDeLigne(ALigne), *contenu, AColonne,
                                                      ALigne, AOptions)
                              : TypeInfoChar{};
  }
  // A group row with check boxes shows its rows' states; any other row its record's own state
  // (the list keeps the user's changes above it).
  TypeEtatCoche GetEtatCoche(TListeSelec& AListe, int32_t ALigne) override;
  TypeEtatCoche GetEtatCocheGeneral(TListeSelec& AListe) override;
  bool EstCocheModifiable(int32_t ALigne) override;
  bool DessinerCoche(TListeSelec& AListe, int32_t ALigne, const TRect& ARect, TypeEtatCoche AEtat,
                     TCanvas& ACanvas) override;
  void ControlerSelection(TListeSelec& AListe, int32_t ALigne, int32_t AColonne, bool& AAutorise) override;
  void AppliquerEtatCoche(TListeSelec& AListe, TypeEtatCoche AEtat, const TypeLignesSelec& ALignes) override;
  void SurChangementCoche(TListeSelec& AListe, int32_t ALigne) override;
  bool GetLignesCocheGenerale(TListeSelec& AListe, TypeEtatCoche AEtatCourant, TypeLignesSelec& ALignes) override;
  bool SontCompatibles(TListeSelec& AListe, int32_t ALigne, int32_t AAutreLigne) override;
  bool AvecLignesIncompatibles(TListeSelec&) override { return static_cast<bool>(FMethodeComparaisonContenuLignes); }
  bool EstSelectionnable(TListeSelec& AListe, int32_t ALigne, int32_t AColonne) override;
  void SurDeploiement(TListeSelec& AListe, int32_t ALigne, bool ADeploye) override;

  // Whether two stored records may be checked together; nil: always.
  using TypeMethodeComparaisonContenuLignes = std::function<bool(const T& AA, const T& AB)>;
  TypeMethodeComparaisonContenuLignes FMethodeComparaisonContenuLignes;

  // --- Checks by article (AMode 0 unchecks, 1 checks, 2 goes back to the record's own state).
  // The article and every article of the same object; AOption is the list's processing option
  // (2: the list does not process the change).
  void AppliquerCocheArticle(TListeSelec& AListe, uint32_t ANumero, int32_t AMode, int32_t AOption);
  // Unchecks the checked articles the comparison refuses beside ANumero.
  void DecocherIncompatibles(TListeSelec& AListe, uint32_t ANumero, int32_t AMode);
  // Spreads a check to a parent's descendants; True when there was nothing to spread.
  bool CocherEnfants(TListeSelec& AListe, uint32_t ANumeroParent, int32_t AMode, int32_t AAppel);
  // The mode a click on a parent that spreads its check applies.
  int32_t EtatCibleGroupe(TListeSelec& AListe, uint32_t ANumero);
  // A group's state from its visible descendants: their own states (ATypee) or their effective ones.
  TypeEtatCoche EtatCocheGroupe(TListeSelec& AListe, uint32_t ANumero, bool ATypee);
  // The record's own state (a group with check boxes: from its descendants' own states), and the
  // state the user's changes give it.
  TypeEtatCoche EtatNaturel(TListeSelec& AListe, uint32_t ANumero);
  TypeEtatCoche EtatEffectif(TListeSelec& AListe, uint32_t ANumero);
  // The articles the general check box acts on, ascending: the shown records (with the search panel
  // open, only the rows it shows).
  std::vector<uint32_t> ArticlesCandidats(TListeSelec& AListe);

  // A click the concrete list takes on a grouping button, and its hint.
  void SurClicBoutonCumul(TListeSelec& AListe, int32_t ALigne, TypeBoutonCumul ABouton, const TRect& ARect) override;
  String GetHintBoutonCumul(TListeSelec& AListe, int32_t ALigne, TypeBoutonCumul ABouton) override;
  // The concrete list draws over a cell, unless the editor drew its record there.
  void ApresDessinCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                          const TypeOptionsAffichageCellule& AOptions, TCanvas& ACanvas, const TRect& ARect) override;

  // A click the concrete list takes changes a copy of the record: written back, then the list refills.
  void SurClicCellule(TListeSelec& AListe, int32_t ALigne, int32_t AColonne, TShiftState AShift,
                      const TPoint& APoint) override {
    TContenuSelec::SurClicCellule(AListe, ALigne, AColonne, AShift, APoint);
    const T* contenu = ContenuDeLigne(ALigne);
    if (contenu == nullptr) return;
    const uint32_t numero = FTable->NumeroArticleDeLigne(ALigne);
    T copie = *contenu;
    if (!SurClicCelluleAff(AListe, numero, copie, ALigne, AColonne, AShift, APoint)) return;
    FTable->Table().ModifierArticle(numero, static_cast<const void*>(&copie));
    ApresModificationArticle(numero, copie);
    AListe.Actualiser(true);
  }
  // With the search on the sort column: the first searchable row whose record sorts at or after
  // the record the concrete list makes of the text; the last row when none.
  int32_t RechercherTexte(TListeSelec& AListe, StringView ATexte) override {
    if (!AListe.AvecOption(cSelecParseurSurColonneDeTri)) return TContenuSelec::RechercherTexte(AListe, ATexte);
    const T cible = GetContenuRecherche(AListe, ATexte, AListe.ColonneTri1());
    const int32_t nombre = GetNombreLignes(AListe);
    for (int32_t r = 0; r < nombre; ++r) {
      if (!EstLigneRecherchable(AListe, r)) continue;
      const T* contenu = ContenuDeLigne(r);
      if (contenu != nullptr && FTable->ComparerContenus(*contenu, cible) >= 0) return r;
    }
    return nombre - 1;
  }

  // --- The typed hooks of a concrete list.
  virtual String GetHintCelluleAff(TListeSelec&, uint32_t /*ANumero*/, const T&, int32_t /*AColonne*/,
                                   int32_t /*ALigne*/, bool& /*AForcer*/) {
    return {};
  }
  virtual TGraphic* GetImageCelluleAff(TListeSelec&, uint32_t /*ANumero*/, const T&, int32_t /*AColonne*/,
                                       int32_t /*ALigne*/, TypeOptionsAffichageImageCellule&) {
    return nullptr;
  }
  virtual TypeInfoChar GetInfoCharCelluleAff(TListeSelec&, uint32_t /*ANumero*/, const T&, int32_t /*AColonne*/,
                                             int32_t /*ALigne*/, TypeOptionsAffichageImageCellule&) {
    return {};
  }
  virtual bool GetInfosCellAff(TListeSelec&, uint32_t /*ANumero*/, const T&, int32_t /*AColonne*/, int32_t /*ALigne*/,
                               TypeOptionsAffichageCellule&) {
    return true;
  }
  virtual TypeEtatCoche GetEtatCocheAff(TListeSelec&, uint32_t /*ANumero*/, const T&) { return cEtatDecoche; }
  virtual T GetContenuRecherche(TListeSelec&, StringView /*ATexte*/, int32_t /*AColonneTri*/) {
    T contenu{};
    FTable->Table().InitialiserContenu(contenu);
    return contenu;
  }
  virtual bool SurClicCelluleAff(TListeSelec&, uint32_t /*ANumero*/, T&, int32_t /*ALigne*/, int32_t /*AColonne*/,
                                 TShiftState, const TPoint&) {
    return false;
  }
  virtual void ApresModificationArticle(uint32_t /*ANumero*/, const T&) {}

  void Trier(TListeSelec* AListe, int32_t AColonneTri1, int32_t AColonneTri2) override {
    FTable->SetColonnesTri({AColonneTri1, AColonneTri2}, AListe != nullptr);
  }

  bool EstValidable(TListeSelec& AListe, const TypeLignesSelec&, const TypeLignesSelec&) override {
    return FArticlesSelectionnes.Count() > 0 || FArticlesDecoches.Count() > 0 ||
           (!AListe.AvecOption(cSelecAvecCheck) && AListe.LignesSelectionnees().Count() > 0);
  }

  // The articles the user chose and unchecked, kept across refills.
  const TypeEnsemble<uint32_t>& ArticlesSelectionnes() const { return FArticlesSelectionnes; }
  const TypeEnsemble<uint32_t>& ArticlesDecoches() const { return FArticlesDecoches; }

  // The sets gain the articles showing the saved references (groups with check boxes left out).
  virtual void RestaurerCoches() {
    FArticlesDecoches.Union(FArticlesDecoches, ArticlesDeReferences(FRefsDecochees));
    FArticlesSelectionnes.Union(FArticlesSelectionnes, ArticlesDeReferences(FRefsSelectionnees));
  }
  // The first fill's choice: the articles of the initial references, checked by default in a
  // check list, selected otherwise. A full refill starts again from it.
  virtual void InitialiserCoches(TListeSelec& AListe) {
    FArticlesDecoches.Vider();
    FArticlesSelectionnes.Vider();
    const TypeEnsemble<uint32_t> initiaux = ArticlesDeReferences(Elements(FReferencesInitiales));
    if (AListe.AvecOption(cSelecAvecCheck)) {
      FArticlesCochesParDefaut.Union(FArticlesCochesParDefaut, initiaux);
      FArticlesTotalementCoches.Union(FArticlesTotalementCoches, FArticlesCochesParDefaut);
      FArticlesSelectionnes = FArticlesCochesParDefaut;
    } else {
      FArticlesSelectionnes = initiaux;
    }
  }
  // The general check box: 0 unchecks, 1 checks, 2 goes back to the records' own states; AArticles
  // the candidates, then the articles that end checked. False when the list was refilled.
  virtual bool AppliquerCocheGenerale(TListeSelec& AListe, int32_t AMode, std::vector<uint32_t>& AArticles);

  // --- Typed operations of the lists over a display table (rows are 0-based display rows)
  TXiTableAffListeSelec<T>& GetTable() const { return FTable->Table(); }
  TTableAff<T>& GetTableAff() const { return *FTable; }
  uint32_t ArticleDeLigne(int32_t ALigne) const { return FTable->NumeroArticleDeLigne(ALigne); }
  int32_t LigneDeArticle(uint32_t ANumero) const { return FTable->LigneDeNumeroArticle(ANumero); }
  // A row beyond the last gives the article 0.
  TypeEnsemble<uint32_t> ArticlesDeLignes(const std::vector<int32_t>& ALignes) const {
    TypeEnsemble<uint32_t> articles;
    for (const int32_t ligne : ALignes) articles.Ajouter(ArticleDeLigne(ligne));
    return articles;
  }
  // In the order given, without the articles not shown.
  std::vector<int32_t> LignesDeArticles(const std::vector<uint32_t>& ANumeros) const {
    return FTable->LignesDeNumerosArticles(ANumeros);
  }

  // The articles given become the selection (checked by force; with check boxes, a group row that
  // passes its check to its rows is left to them, and an article outside that checks itself is
  // unchecked by force), their references are kept, and the list shows them.
  void SelectionnerArticles(TListeSelec& AListe, const std::vector<uint32_t>& ANumeros) {
    TypeEnsemble<uint32_t> articles{std::span<const uint32_t>(ANumeros)};
    if (FTable->FFiltre) articles.EnleverEnsemble(FTable->ArticlesRefusesParFiltre());
    FArticlesSelectionnes.Vider();
    FArticlesDecoches.Vider();
    if (AListe.AvecOption(cSelecAvecCheck)) {
      std::vector<uint32_t> forces, decoches;
      TXiTableAffListeSelec<T>& table = FTable->Table();
      for (const uint32_t numero : table.GetNumeros()) {
        TypeOptionsAffichageCumul options;
        options.Initialiser();
        FTable->GetOptionsCumul(numero, *table.Contenu(numero), options);
        if (articles.Contient(numero)) {
          if (!(options.FEstUnCumul && options.FPropagerCoche && table.AFils(numero))) forces.push_back(numero);
        } else if (FArticlesCochesParDefaut.Contient(numero) && !(options.FEstUnCumul && options.FEstCheckCumul)) {
          decoches.push_back(numero);
        }
      }
      FArticlesSelectionnes = TypeEnsemble<uint32_t>(std::span<const uint32_t>(forces));
      FArticlesDecoches = TypeEnsemble<uint32_t>(std::span<const uint32_t>(decoches));
    } else {
      FArticlesSelectionnes = articles;
    }
    SauverReferences();
    AListe.SetSelectionEtDecochees(FTable->LignesDeNumerosArticles(Elements(FArticlesSelectionnes)),
                                   FTable->LignesDeNumerosArticles(Elements(FArticlesDecoches)));
    AListe.Rafraichir();
  }

  // The references of the selection: the articles checked by force or checked of their own, less
  // those unchecked by force; ascending, each once (a group row gives 0).
  std::vector<uint32_t> NumerosSelection() { return ReferencesDe(ArticlesCoches(), true); }

  // The articles whose natural state was checked or mixed at the last fill, and checked only.
  const TypeEnsemble<uint32_t>& ArticlesCochesParDefaut() const { return FArticlesCochesParDefaut; }
  const TypeEnsemble<uint32_t>& ArticlesTotalementCoches() const { return FArticlesTotalementCoches; }

  // The chosen articles and those checked of their own, less the unchecked ones.
  TypeEnsemble<uint32_t> ArticlesCoches() const {
    TypeEnsemble<uint32_t> articles;
    articles.Union(FArticlesSelectionnes, FArticlesCochesParDefaut);
    articles.EnleverEnsemble(FArticlesDecoches);
    return articles;
  }

  // The references saved at the last selection from articles.
  const std::vector<uint32_t>& RefsSelectionnees() const { return FRefsSelectionnees; }
  const std::vector<uint32_t>& RefsDecochees() const { return FRefsDecochees; }

  // --- The choice hooks of a concrete list.
  // Before a fill reads the table (AGarderSelection: the choice is to be kept).
  virtual void AvantRemplissage(TListeSelec& /*AListe*/, bool /*AGarderSelection*/) {}
  virtual void ApresChangementSelection(TListeSelec& /*AListe*/) {}
  // After the checks changed.
  virtual void ApresChangementCoche(TListeSelec& /*AListe*/) {}
  // With check boxes, a parent that spreads its check is always choosable; otherwise the table's
  // filter decides when there is one.
  virtual bool ArticleSelectionnable(TListeSelec& AListe, uint32_t ANumero, const T& AContenu, int32_t AColonne);
  // Whether the user's check changes apply to the record, whether the general box may change, and
  // whether the record follows the general check.
  virtual bool CocheGeree(const T& /*AContenu*/) { return true; }
  virtual bool CocheGeneraleGeree() { return true; }
  virtual bool ParticipeCocheGenerale(const T& /*AContenu*/) { return true; }
  virtual String GetHintBoutonCumulAff(TListeSelec&, uint32_t /*ANumero*/, const T&, int32_t /*ALigne*/,
                                       TypeBoutonCumul) {
    return {};
  }
  // By default a record the table's filter refuses gets no check box.
  virtual bool DessinerCocheAff(TListeSelec&, uint32_t /*ANumero*/, const T& AContenu, const TRect&, TypeEtatCoche,
                                TCanvas&) {
    return !FTable->FFiltre || FTable->FFiltre(AContenu);
  }
  virtual bool SurClicBoutonCumulAff(TListeSelec&, uint32_t /*ANumero*/, T&, int32_t /*ALigne*/, TypeBoutonCumul,
                                     const TRect&) {
    return false;
  }

protected:
  // The natural state of a group from its visible descendants' own states.
  TypeEtatCoche EtatCocheGroupeType(TListeSelec& AListe, uint32_t ANumero) {
    return EtatCocheGroupe(AListe, ANumero, true);
  }
  const T* ContenuDeLigne(int32_t ALigne) const {
    return ALigne >= 0 ? FTable->Table().Contenu(FTable->NumeroArticleDeLigne(ALigne)) : nullptr;
  }
  // The articles that show the references chosen at the last change of the choice.
  TypeEnsemble<uint32_t> ArticlesDesRefsSelectionnees() { return ArticlesDeReferences(FRefsSelectionnees); }
  // The articles the user chose and unchecked.
  TypeEnsemble<uint32_t> FArticlesSelectionnes;
  TypeEnsemble<uint32_t> FArticlesDecoches;
  // Articles checked of their own (natural state checked or mixed at the last fill); those checked
  // only.
  TypeEnsemble<uint32_t> FArticlesCochesParDefaut;
  TypeEnsemble<uint32_t> FArticlesTotalementCoches;

private:
  void SauverReferences() {
    FRefsSelectionnees = ReferencesDe(FArticlesSelectionnes);
    FRefsDecochees = ReferencesDe(FArticlesDecoches);
  }
  // The references of existing articles: distinct, ascending, 0 (a group row) left out unless asked.
  std::vector<uint32_t> ReferencesDe(const TypeEnsemble<uint32_t>& AArticles, bool AAvecZero = false) {
    std::vector<uint32_t> references;
    references.reserve(static_cast<size_t>(AArticles.Count()));
    for (const uint32_t numero : AArticles.Elements())
      if (const T* contenu = FTable->Table().Contenu(numero))
        if (const uint32_t reference = FTable->GetNumeroRef(*contenu); reference != 0 || AAvecZero)
          references.push_back(reference);
    std::sort(references.begin(), references.end());
    references.erase(std::unique(references.begin(), references.end()), references.end());
    return references;
  }
  // Sorted once, then made a set. A group row with check boxes takes its state from its rows.
  TypeEnsemble<uint32_t> ArticlesDeReferences(const std::vector<uint32_t>& AReferences) {
    std::vector<uint32_t> articles = FTable->RechercherParReferences(AReferences);
    std::erase_if(articles, [this](uint32_t ANumero) { return EstCumulAvecCoches(ANumero); });
    return TypeEnsemble<uint32_t>(std::span<const uint32_t>(articles));
  }
  template <class V>
  static std::vector<V> Elements(const TypeEnsemble<V>& AEnsemble) {
    const auto elements = AEnsemble.Elements();
    return std::vector<V>(elements.begin(), elements.end());
  }
  // The display options the table gives an article's record (nothing on for a missing one).
  TypeOptionsAffichageCumul OptionsCumul(uint32_t ANumero) const {
    TypeOptionsAffichageCumul options;
    options.Initialiser();
    if (const T* contenu = FTable->Table().Contenu(ANumero)) FTable->GetOptionsCumul(ANumero, *contenu, options);
    return options;
  }
  bool EstCumulAvecCoches(uint32_t ANumero) const {
    const TypeOptionsAffichageCumul options = OptionsCumul(ANumero);
    return options.FEstUnCumul && options.FEstCheckCumul;
  }
  // A parent of a tree that has children and spreads its check to them.
  bool EstParentPropageant(uint32_t ANumero) const {
    return FTable->OrdreParents() != nullptr && FTable->Table().AFils(ANumero) && OptionsCumul(ANumero).FPropagerCoche;
  }
  // With the search panel open, only the articles whose rows it shows.
  void GarderLignesAffichees(TListeSelec& AListe, std::vector<uint32_t>& AArticles) const {
    if (!AListe.RechercheAffichee()) return;
    std::erase_if(AArticles, [&](uint32_t ANumero) {
      const int32_t ligne = FTable->LigneDeNumeroArticle(ANumero);
      return ligne < 0 || !AListe.LigneAffichee(ligne);
    });
  }
  void MettreAJourEnsemble(TListeSelec& AListe, bool AAjout, bool AHorsClicGrille, TypeEnsemble<uint32_t>& AEnsemble,
                           TypeEnsemble<uint32_t> ANouveaux);
  // Computes the values of the list's sort columns a record lacks, written back when they changed.
  void CalculerColonnesTri(TListeSelec& AListe, uint32_t ANumero, T& AContenu) {
    bool change = false;
    for (const int32_t colonne : {AListe.ColonneTri1(), AListe.ColonneTri2()})
      if (colonne != -1) change = FTable->CalculerColonne(AContenu, colonne) || change;
    if (change) FTable->Table().ModifierArticle(ANumero, AContenu);
  }
  // Calls AFaire on each article of ArticlesCoches, ascending, without building the set.
  template <class F>
  void PourArticlesCoches(F&& AFaire) const;

  std::unique_ptr<TTableAff<T>> FTable;
  std::unique_ptr<TEditeurSelecXi<T>> FEditeur;  // reaches this content through a borrowed reference
  std::vector<uint32_t> FRefsSelectionnees;
  std::vector<uint32_t> FRefsDecochees;
  TypeEnsemble<uint32_t> FReferencesListees;
  bool FTriModifie = false;
};

}  // namespace orv

#include "lists/selection/ContenuSelecAffCoches.h"
