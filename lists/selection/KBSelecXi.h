// The selection contents over an in-memory table: the records of a reference table of the users
// base (countries, regions, towns, data servers, users) listed in the order of one of its sorted
// indexes, after optional fixed text rows (an entry that stands for no choice, say). The content
// remembers which records and which fixed rows were chosen, so that a screen opens a choice
// window over the table and reads the chosen record numbers back. TContenuSelecXiType<T> reads
// each shown record as a typed record; TContenuSelecXiEditable<T> edits and creates records
// through a record editor. The table and its index are borrowed. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/tables/CustomXi.h"
#include "database/tables/IndexComparaison.h"
#include "foundation/containers/TypeEnsemble.h"
#include "lists/selection/ContenuSelec.h"
#include "lists/selection/EditeurSelecXi.h"

namespace orv {

class TInterfaceurListeXi;

class TContenuSelecXi : public TContenuSelec {
  ORV_CLASSE(TContenuSelecXi, TContenuSelec)
public:
  // A record number a derived content keeps out of the list.
  using TypeFiltre = std::function<bool(uint32_t ANumero)>;

  // The records in the order given (in the index's order with an index, which may be nil);
  // AChoix chosen at the opening.
  TContenuSelecXi(bool AAutoLiberation, TCustomXi* AXi, TIndexComparaison_* AIndex,
                  const std::vector<uint32_t>& AArticles, const std::vector<uint32_t>& AChoix);
  // Every record of the index, in index order, following the index's changes at each fill.
  struct SurIndex {};
  TContenuSelecXi(bool AAutoLiberation, SurIndex, TIndexComparaison_* AIndex, const std::vector<uint32_t>& AChoix);
  ~TContenuSelecXi() override;

  void SetLignesFixes(const std::vector<String>& ATextes, const std::vector<int32_t>& AChoisies, bool ACumulables);
  // An index of the same table orders the records; the table is answered.
  TCustomXi* SetIndex(TIndexComparaison_* AIndex);
  // Adds the records to the choice and makes the fixed rows given the chosen ones, then refills
  // the list forgetting its selection.
  void SetChoix(TListeSelec& AListe, const std::vector<uint32_t>& AArticles, const std::vector<int32_t>& ALignesFixes);
  TCustomXi* GetXi() const { return FXi; }
  // Ascending, only records that still exist.
  std::vector<uint32_t> GetArticlesChoisis() const;
  std::vector<int32_t> GetLignesFixesChoisies() const;
  // Each row to the records (its record number) or to the fixed rows (the row itself).
  void RepartirLignes(const TypeLignesSelec& ALignes, TypeEnsemble<uint32_t>& AArticles,
                      TypeEnsemble<int32_t>& ALignesFixes) const;
  int32_t NombreLignesFixes() const { return static_cast<int32_t>(FTextesFixes.size()); }
  const TypeEnsemble<uint32_t>& ArticlesSelectionnesValidation() const { return FArticlesValidation[0]; }
  const TypeEnsemble<uint32_t>& ArticlesDecochesValidation() const { return FArticlesValidation[1]; }
  const TypeEnsemble<int32_t>& LignesFixesSelectionneesValidation() const { return FLignesFixesValidation[0]; }
  const TypeEnsemble<int32_t>& LignesFixesDecocheesValidation() const { return FLignesFixesValidation[1]; }

  // --- The content's contract
  Ref<IInterfaceurListe> GetInterfaceurListe() override;
  bool Valider(TListeSelec& AListe, const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees) override;
  bool Remplir(TListeSelec& AListe, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
               int32_t& ANombreLignes, bool AGarderSelection) override;
  // A record row: True and its record number.
  bool GetCumulDeLigne(int32_t ALigne, int32_t& ACumul) override;
  TypeEtatCoche GetEtatCoche(TListeSelec& AListe, int32_t ALigne) override;
  TypeEtatCoche GetEtatCocheGeneral(TListeSelec& AListe) override;
  bool GetLignesCocheGenerale(TListeSelec& AListe, TypeEtatCoche AEtatCourant, TypeLignesSelec& ALignes) override;
  // Forgets the records of the rows that no longer exist; deleting them is the derived content's.
  void Supprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes) override;
  int32_t Deplacer(TListeSelec& AListe, const TypeCoordListeSelec& AOrigine,
                   const TypeCoordListeSelec& ADestination) override;
  bool SontCompatibles(TListeSelec& AListe, int32_t ALigne, int32_t AAutreLigne) override;
  bool AvecLignesIncompatibles(TListeSelec&) override { return !FLignesFixesCumulables; }
  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  bool GetOptionsAffichageCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override;
  TGraphic* GetImageCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                            TypeOptionsAffichageImageCellule& AOptions) override;
  TypeInfoChar GetInfoCharCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                                  TypeOptionsAffichageImageCellule& AOptions) override;
  void ApresDessinCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                          const TypeOptionsAffichageCellule& AOptions, TCanvas& ACanvas, const TRect& ARect) override;

  // --- New operations, in this order
  virtual std::vector<uint32_t> GetNumerosTries();
  virtual String GetTexteChamp(uint32_t ANumero, int32_t AColonne) = 0;
  virtual bool GetOptionsAffichageChamp(TListeSelec& /*AListe*/, uint32_t /*ANumero*/, int32_t /*AColonne*/,
                                        TypeOptionsAffichageCellule& /*AOptions*/) {
    return true;
  }
  virtual TGraphic* GetImageChamp(TListeSelec& /*AListe*/, uint32_t /*ANumero*/, int32_t /*AColonne*/,
                                  TypeOptionsAffichageImageCellule& /*AOptions*/) {
    return nullptr;
  }
  virtual TypeInfoChar GetInfoCharChamp(TListeSelec& /*AListe*/, uint32_t /*ANumero*/, int32_t /*AColonne*/,
                                        TypeOptionsAffichageImageCellule& /*AOptions*/) {
    return {};
  }
  virtual void DessinerChamp(TListeSelec& /*AListe*/, uint32_t /*ANumero*/, int32_t /*AColonne*/, int32_t /*ALigne*/,
                             const TypeOptionsAffichageCellule& /*AOptions*/, TCanvas& /*ACanvas*/,
                             const TRect& /*ARect*/) {}
  virtual void DeplacerArticle(TListeSelec& /*AListe*/, uint32_t /*ANumero*/, TypeCoordListeSelec& /*AOrigine*/,
                               TypeCoordListeSelec& /*ADestination*/) {}

protected:
  // The record of a row; False for a fixed row or outside the rows.
  bool ArticleDeLigne(int32_t ALigne, uint32_t& ANumero) const;
  // The row of a record; -1 when it has none.
  int32_t LigneDeArticle(uint32_t ANumero) const;
  TIndexComparaison_* Index() const { return FIndex; }
  std::vector<uint32_t>& Articles() { return FArticles; }

  TCustomXi* FXi;              // borrowed
  TIndexComparaison_* FIndex;  // borrowed
  Ref<TInterfaceurListeXi> FInterfaceurListe;
  std::vector<uint32_t> FArticles;
  std::vector<uint32_t> FArticlesLignes;
  std::vector<String> FTextesFixes;
  bool FSurIndex = false;
  TypeEnsemble<uint32_t> FCochesInitiales;
  TypeEnsemble<uint32_t> FArticlesChoisis;
  TypeEnsemble<uint32_t> FArticlesValidation[2];
  TypeEnsemble<int32_t> FLignesFixesInitiales;
  TypeEnsemble<int32_t> FLignesFixesChoisies;
  TypeEnsemble<int32_t> FLignesFixesValidation[2];
  TypeFiltre FFiltre;
  bool FLignesFixesCumulables = false;
  // A fill made the row map since the creation or the last SetChoix.
  bool FCarteFaite = false;
};

// Every record of AIndex, in index order.
std::vector<uint32_t> NumerosIndex(TIndexComparaison_* AIndex);

// The records of the table read as records T.
template <class T>
class TContenuSelecXiType : public TContenuSelecXi {
public:
  using TContenuSelecXi::TContenuSelecXi;

  std::vector<uint32_t> GetNumerosTries() override {
    if (Index() != nullptr) return TContenuSelecXi::GetNumerosTries();
    return FXi->TrierNumeros(
        FArticles, nullptr,
        [this](const void* AA, const void* AB, int32_t) {
          return ComparerContenus(*static_cast<const T*>(AA), *static_cast<const T*>(AB));
        },
        false);
  }
  String GetTexteChamp(uint32_t ANumero, int32_t AColonne) override {
    T contenu{};
    return FXi->LireArticle(ANumero, &contenu) ? GetTexteColonne(ANumero, contenu, AColonne) : String();
  }
  bool GetOptionsAffichageChamp(TListeSelec& AListe, uint32_t ANumero, int32_t AColonne,
                                TypeOptionsAffichageCellule& AOptions) override {
    // A missing record is shown as an empty one.
    T contenu{};
    if (!FXi->LireArticle(ANumero, &contenu)) contenu = T{};
    return GetOptionsAffichageContenu(AListe, ANumero, contenu, AColonne, AOptions);
  }
  TGraphic* GetImageChamp(TListeSelec& AListe, uint32_t ANumero, int32_t AColonne,
                          TypeOptionsAffichageImageCellule& AOptions) override {
    T contenu{};
    return FXi->LireArticle(ANumero, &contenu) ? GetImageContenu(AListe, ANumero, contenu, AColonne, AOptions)
                                               : nullptr;
  }
  TypeInfoChar GetInfoCharChamp(TListeSelec& AListe, uint32_t ANumero, int32_t AColonne,
                                TypeOptionsAffichageImageCellule& AOptions) override {
    T contenu{};
    return FXi->LireArticle(ANumero, &contenu) ? GetInfoCharContenu(AListe, ANumero, contenu, AColonne, AOptions)
                                               : TypeInfoChar{};
  }
  void DessinerChamp(TListeSelec& AListe, uint32_t ANumero, int32_t AColonne, int32_t ALigne,
                     const TypeOptionsAffichageCellule& AOptions, TCanvas& ACanvas, const TRect& ARect) override {
    TContenuSelecXi::DessinerChamp(AListe, ANumero, AColonne, ALigne, AOptions, ACanvas, ARect);
    T contenu{};
    if (FXi->LireArticle(ANumero, &contenu))
      DessinerCelluleElement(AListe, ANumero, contenu, AColonne, ALigne, AOptions, ACanvas, ARect);
  }

  // The typed hooks, in this order.
  virtual int32_t ComparerContenus(const T& /*AA*/, const T& /*AB*/) { return 0; }
  virtual String GetTexteColonne(uint32_t ANumero, const T& AContenu, int32_t AColonne) = 0;
  virtual bool GetOptionsAffichageContenu(TListeSelec& /*AListe*/, uint32_t /*ANumero*/, const T& /*AContenu*/,
                                          int32_t /*AColonne*/, TypeOptionsAffichageCellule& /*AOptions*/) {
    return true;
  }
  virtual TGraphic* GetImageContenu(TListeSelec& /*AListe*/, uint32_t /*ANumero*/, const T& /*AContenu*/,
                                    int32_t /*AColonne*/, TypeOptionsAffichageImageCellule& /*AOptions*/) {
    return nullptr;
  }
  virtual TypeInfoChar GetInfoCharContenu(TListeSelec& /*AListe*/, uint32_t /*ANumero*/, const T& /*AContenu*/,
                                          int32_t /*AColonne*/, TypeOptionsAffichageImageCellule& /*AOptions*/) {
    return {};
  }
  virtual void DessinerCelluleElement(TListeSelec& /*AListe*/, uint32_t /*ANumero*/, const T& /*AContenu*/,
                                      int32_t /*AColonne*/, int32_t /*ALigne*/,
                                      const TypeOptionsAffichageCellule& /*AOptions*/, TCanvas& /*ACanvas*/,
                                      const TRect& /*ARect*/) {}
};

// Records edited in place and created through the record editor.
template <class T>
class TContenuSelecXiEditable : public TContenuSelecXiType<T>, public IEditableSelecXi<T> {
  using Base = TContenuSelecXiType<T>;

public:
  TContenuSelecXiEditable(bool AAutoLiberation, TCustomXi* AXi, TIndexComparaison_* AIndex,
                          const std::vector<uint32_t>& AArticles, const std::vector<uint32_t>& AChoix)
      : Base(AAutoLiberation, AXi, AIndex, AArticles, AChoix), FEditeur(std::make_unique<TEditeurSelecXi<T>>(*this)) {}
  TContenuSelecXiEditable(bool AAutoLiberation, TContenuSelecXi::SurIndex ASurIndex, TIndexComparaison_* AIndex,
                          const std::vector<uint32_t>& AChoix)
      : Base(AAutoLiberation, ASurIndex, AIndex, AChoix), FEditeur(std::make_unique<TEditeurSelecXi<T>>(*this)) {}

  TEditeurSelecXi<T>& Editeur() const { return *FEditeur; }

  bool EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne) override {
    T contenu{};
    return FEditeur->OnEdit(AListe, AMode, AColonne, ALigne, contenu) != 0;
  }
  bool ValiderEditionLigne(TListeSelec& AListe, TypeEtatValidation AEtat, int32_t& ALigne) override {
    return FEditeur->OnMultiEdit(AListe, AEtat, ALigne) != 0;
  }
  void SurCreation(TListeSelec& AListe, TypeEtatValidation AEtat) override {
    const uint32_t numero = FEditeur->OnNouveau(AListe, AEtat);
    if (numero == 0) return;
    this->FArticles.push_back(numero);
    const bool avecCoches = AListe.AvecOption(cSelecAvecCheck);
    // The new record becomes the choice: checked in a check list, selected otherwise.
    if (avecCoches)
      AListe.Actualiser(true);
    else
      this->SetChoix(AListe, {numero}, {});
    const int32_t ligne = this->LigneDeArticle(numero);
    if (ligne >= 0 && avecCoches) AListe.ActualiserEnAjoutant({ligne}, {});
  }
  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override {
    String texte;
    if (FEditeur->GetTexteStd(AListe, AColonne, ALigne, texte)) return texte;
    return Base::GetTexteCellule(AListe, AColonne, ALigne);
  }
  bool EstLectureSeule(TListeSelec& AListe, int32_t /*AColonne*/, int32_t ALigne) override {
    return !FEditeur->EstEditable(AListe, 0, ALigne);
  }
  void DessinerCelluleElement(TListeSelec&, uint32_t, const T&, int32_t, int32_t, const TypeOptionsAffichageCellule&,
                              TCanvas&, const TRect&) override {}

  // The storing hooks, in this order.
  void InitialiserNouveauContenu(T& /*AContenu*/) override {}
  void CreerArticle(const T& /*AContenu*/, uint32_t& ANumero) override { ANumero = 0; }
  void EnregistrerArticle(const T& /*AContenu*/, uint32_t /*ANumero*/, int32_t /*ALigne*/) override {}
  void ValiderSaisieCellule(uint32_t /*ANumero*/, const T& /*AContenu*/, int32_t /*AColonne*/) override {}

  // IEditableSelecXi: the table, the rows' records, the typed texts and drawing.
  TCustomXi* GetTableLignes() override { return this->GetXi(); }
  bool GetArticleDeLigne(int32_t ALigne, uint32_t& ANumero) override { return this->ArticleDeLigne(ALigne, ANumero); }
  String GetTexteColonne(uint32_t ANumero, const T& AContenu, int32_t AColonne) override = 0;

private:
  std::unique_ptr<TEditeurSelecXi<T>> FEditeur;
};

}  // namespace orv
