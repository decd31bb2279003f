// The editing of the rows of a selection list whose rows are records T of an in-memory table: a
// content that lets the user edit owns one editor and hands it the list's edit calls. The editor
// keeps the record being edited (a row under the pencil) or created (the creation row) and its
// article number, asks the content for the entry itself and for storing articles, and tells the
// list what an edited cell shows. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "database/tables/CustomXi.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/ListeSelec.h"

namespace orv {

// What the editor asks of its content, in this order.
template <class T>
class IEditableSelecXi {
public:
  virtual TCustomXi* GetTableLignes() = 0;
  // The article a row shows; False when it shows none.
  virtual bool GetArticleDeLigne(int32_t ALigne, uint32_t& ANumero) = 0;
  virtual void InitialiserNouveauContenu(T& AContenu) = 0;
  // Stores a new article; ANumero its number (0 when none was made).
  virtual void CreerArticle(const T& AContenu, uint32_t& ANumero) = 0;
  virtual void EnregistrerArticle(const T& AContenu, uint32_t ANumero, int32_t ALigne) = 0;
  virtual void ValiderSaisieCellule(uint32_t ANumero, const T& AContenu, int32_t AColonne) = 0;
  virtual String GetTexteColonne(uint32_t ANumero, const T& AContenu, int32_t AColonne) = 0;
  virtual void DessinerCelluleElement(TListeSelec& AListe, uint32_t ANumero, const T& AContenu, int32_t AColonne,
                                      int32_t ALigne, const TypeOptionsAffichageCellule& AOptions, TCanvas& ACanvas,
                                      const TRect& ARect) = 0;
  // The entry: changes the record (the row may move on); True when accepted.
  virtual bool SaisirCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne,
                             T& AContenu) = 0;

protected:
  ~IEditableSelecXi() = default;
};

// A list's own input for the creation row (a choice window, say): the records to create.
template <class T>
using TMethodeSaisieCustom = std::function<std::vector<T>(TListeSelec& AListe, const TRect& ARect)>;

template <class T>
class TEditeurSelecXi {
public:
  // The marker of a creation under way.
  static constexpr uint32_t kCreation = 0xFFFFFFFFu;

  // The content owns the editor: it is borrowed, never counted.
  explicit TEditeurSelecXi(IEditableSelecXi<T>& AEditable, TMethodeSaisieCustom<T> ASaisieCustom = nullptr)
      : FEditable(AEditable), FSaisieCustom(std::move(ASaisieCustom)) {}
  TEditeurSelecXi(const TEditeurSelecXi&) = delete;
  TEditeurSelecXi& operator=(const TEditeurSelecXi&) = delete;

  uint32_t NumeroArticleEnEdition() const { return FNumeroArticleEnEdition; }
  const T& ContenuEdition() const { return FContenuEdition; }

  // One cell, a row's cells, or the creation row: the article changed, 0 when nothing was.
  uint32_t OnEdit(TListeSelec& ASender, TypeModeEditionSelec AModeEdit, int32_t ACol, int32_t& ARow, T& AContenu) {
    AContenu = T{};
    if (AModeEdit == cEditSelecCellule) {
      uint32_t numero = 0;
      if (!FEditable.GetArticleDeLigne(ARow, numero) || !FEditable.GetTableLignes()->LireArticle(numero, &AContenu))
        return 0;
      if (!FEditable.SaisirCellule(ASender, AModeEdit, ACol, ARow, AContenu)) return 0;
      FEditable.ValiderSaisieCellule(numero, AContenu, ACol);
      return numero;
    }
    if (AModeEdit == cEditSelecNouveau && FSaisieCustom) {
      const TRect rect = ASender.Grille().CellRect(ASender.GetColonneListe(ACol), ASender.GetLigneListe(ARow), false);
      const TRect ecran{ASender.Grille().ClientToScreen(TPoint{rect.Left, rect.Top}).X,
                        ASender.Grille().ClientToScreen(TPoint{rect.Left, rect.Top}).Y,
                        ASender.Grille().ClientToScreen(TPoint{rect.Right, rect.Bottom}).X,
                        ASender.Grille().ClientToScreen(TPoint{rect.Right, rect.Bottom}).Y};
      for (const T& contenu : FSaisieCustom(ASender, ecran)) {
        uint32_t numero = 0;
        FEditable.CreerArticle(contenu, numero);
      }
      ASender.Actualiser(true);
      return 0;
    }
    if (AModeEdit == cEditSelecLigne || AModeEdit == cEditSelecNouveau) {
      if (!FEditable.SaisirCellule(ASender, AModeEdit, ACol, ARow, FContenuEdition)) return 0;
      AContenu = FContenuEdition;
      return FNumeroArticleEnEdition;
    }
    return 0;
  }

  // The steps of a creation through the creation row: the created article at the end.
  uint32_t OnNouveau(TListeSelec& /*ASender*/, TypeEtatValidation AEtat) {
    switch (AEtat) {
      case cValidationDebut:
        FNumeroArticleEnEdition = kCreation;
        FContenuEdition = T{};
        FEditable.GetTableLignes()->ArticleVide(&FContenuEdition);
        FEditable.InitialiserNouveauContenu(FContenuEdition);
        return 0;
      case cValidationAbort: FNumeroArticleEnEdition = 0; return 0;
      case cValidationOk: {
        TRetourRepos repos{FNumeroArticleEnEdition};
        uint32_t numero = 0;
        FEditable.CreerArticle(FContenuEdition, numero);
        return numero;
      }
      default: return 0;
    }
  }

  // The steps of the editing of a whole row (the pencil).
  uint32_t OnMultiEdit(TListeSelec& /*ASender*/, TypeEtatValidation AEtat, int32_t ARow) {
    switch (AEtat) {
      case cValidationDebut: {
        uint32_t numero = 0;
        if (!FEditable.GetArticleDeLigne(ARow, numero)) {
          FNumeroArticleEnEdition = 0;
          return 0;
        }
        FNumeroArticleEnEdition = numero;
        return FEditable.GetTableLignes()->LireArticle(numero, &FContenuEdition) ? numero : 0;
      }
      case cValidationAbort: FNumeroArticleEnEdition = 0; return 0;
      case cValidationOk: {
        TRetourRepos repos{FNumeroArticleEnEdition};
        const uint32_t numero = FNumeroArticleEnEdition;
        FEditable.EnregistrerArticle(FContenuEdition, numero, ARow);
        return numero;
      }
      default: return 0;
    }
  }

  // What a cell of the row being edited or created shows; False when the editor has nothing to
  // say and the stored record shows.
  bool GetTexteStd(TListeSelec& ASender, int32_t ACol, int32_t ARow, String& ATexte) {
    ATexte.clear();
    if (ASender.EstLigneNouveau(ARow)) {
      if (FNumeroArticleEnEdition == kCreation) ATexte = FEditable.GetTexteColonne(0, FContenuEdition, ACol);
      return true;
    }
    uint32_t numero = 0;
    if (!EstLigneEnEdition(ARow, numero)) return false;
    ATexte = FEditable.GetTexteColonne(numero, FContenuEdition, ACol);
    return true;
  }

  bool EstEditable(TListeSelec& ASender, int32_t /*ACol*/, int32_t ARow) {
    if (ASender.EstLigneNouveau(ARow)) return ASender.AvecOption(cSelecAvecLigneNouveau);
    uint32_t numero = 0;
    return FEditable.GetArticleDeLigne(ARow, numero);
  }

  // True when the editor drew the cell (or left the idle creation row empty).
  bool DessinerCellule(TListeSelec& ASender, int32_t ACol, int32_t ARow, const TypeOptionsAffichageCellule& AOptions,
                       TCanvas& ACanvas, const TRect& ARect) {
    if (ASender.EstLigneNouveau(ARow)) {
      if (FNumeroArticleEnEdition == kCreation)
        FEditable.DessinerCelluleElement(ASender, 0, FContenuEdition, ACol, ARow, AOptions, ACanvas, ARect);
      return true;
    }
    uint32_t numero = 0;
    if (!EstLigneEnEdition(ARow, numero)) return false;
    FEditable.DessinerCelluleElement(ASender, numero, FContenuEdition, ACol, ARow, AOptions, ACanvas, ARect);
    return true;
  }

private:
  // Back to idle whatever the storing does.
  struct TRetourRepos {
    uint32_t& Numero;
    ~TRetourRepos() { Numero = 0; }
  };

  bool EstLigneEnEdition(int32_t ARow, uint32_t& ANumero) {
    return FNumeroArticleEnEdition != 0 && FNumeroArticleEnEdition != kCreation &&
           FEditable.GetArticleDeLigne(ARow, ANumero) && ANumero == FNumeroArticleEnEdition;
  }

  T FContenuEdition{};
  uint32_t FNumeroArticleEnEdition = 0;
  IEditableSelecXi<T>& FEditable;  // the content, which owns the editor
  TMethodeSaisieCustom<T> FSaisieCustom;
};

}  // namespace orv
