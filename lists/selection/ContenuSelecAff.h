// The generic content of the selection lists over a typed display table (users, data servers,
// remote servers, families...): rows are the articles of the table's display index, cells come from
// the table's column texts (computed columns filled on first display), the rows that show the same
// object move together, and the user's selection and checks are kept by article so that they
// survive sorts and refills. The content owns its table. GUI thread only.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "lists/selection/ContenuSelec.h"
#include "lists/selection/ListeSelec.h"
#include "lists/tables/TableAff.h"

namespace orv {

template <class T>
class TContenuSelecAff : public TContenuSelec {
public:
  TContenuSelecAff(bool AAutoLiberation, std::unique_ptr<TTableAff<T>> ATable)
      : TContenuSelec(AAutoLiberation), FTable(std::move(ATable)) {}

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
    if (!AConserver) {
      FArticlesSelectionnes.Vider();
      FArticlesDecoches.Vider();
    }
    // The table was emptied: its article numbers start again and name other objects now.
    if (FTable->Table().FVidee) {
      FArticlesSelectionnes.Vider();
      FArticlesDecoches.Vider();
      FTable->Table().FVidee = false;
    }
    const std::vector<int32_t>& tri = FTable->ColonnesTri();
    for (const uint32_t numero : FTable->Table().GetNumeros())
      for (const int32_t colonne : tri) FTable->ContenuPourColonne(numero, colonne);
    FTable->Actualiser();
    FTable->FArticlesModifies.Vider();
    ANombreLignes = GetNombreLignes(AListe);
    ASelectionnees = FTable->LignesDeNumerosArticles(Elements(FArticlesSelectionnes));
    ADecochees = FTable->LignesDeNumerosArticles(Elements(FArticlesDecoches));
    return ResultatRemplir(TypeRemplissage::Rempli);
  }

  // The list's sets become the articles kept.
  bool TraiterChangementSelection(TListeSelec& AListe, bool, bool, TypeLignesSelec& ASelectionnees,
                                  TypeLignesSelec& ADecochees) override {
    SuivreLignes(AListe, FArticlesSelectionnes, ASelectionnees);
    SuivreLignes(AListe, FArticlesDecoches, ADecochees);
    return false;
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

  String GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) override {
    if (AColonne == -1) return {};
    const uint32_t numero = FTable->NumeroArticleDeLigne(ALigne);
    const T* contenu = FTable->ContenuPourColonne(numero, AColonne);
    return contenu != nullptr ? FTable->GetTexteColonne(numero, *contenu, AColonne) : String();
  }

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
    FRefsSelectionnees = References(FArticlesSelectionnes);
    FRefsDecochees = References(FArticlesDecoches);
    AListe.SetSelectionEtDecochees(FTable->LignesDeNumerosArticles(Elements(FArticlesSelectionnes)),
                                   FTable->LignesDeNumerosArticles(Elements(FArticlesDecoches)));
    AListe.Rafraichir();
  }

  // The references of the selection: the articles checked by force or checked of their own, less
  // those unchecked by force; ascending, each once (a group row gives 0).
  std::vector<uint32_t> NumerosSelection() {
    TypeEnsemble<uint32_t> articles = FArticlesSelectionnes;
    articles.Union(articles, FArticlesCochesParDefaut);
    articles.EnleverEnsemble(FArticlesDecoches);
    return References(articles);
  }

  // The references saved at the last selection from articles.
  const std::vector<uint32_t>& RefsSelectionnees() const { return FRefsSelectionnees; }
  const std::vector<uint32_t>& RefsDecochees() const { return FRefsDecochees; }

protected:
  // Articles checked of their own (natural state checked or mixed at the last fill).
  TypeEnsemble<uint32_t> FArticlesCochesParDefaut;

private:
  template <class V>
  static std::vector<V> Elements(const TypeEnsemble<V>& AEnsemble) {
    const auto elements = AEnsemble.Elements();
    return std::vector<V>(elements.begin(), elements.end());
  }
  // The references of existing articles, ascending, each once.
  std::vector<uint32_t> References(const TypeEnsemble<uint32_t>& AArticles) const {
    std::vector<uint32_t> refs;
    refs.reserve(static_cast<size_t>(AArticles.Count()));
    for (const uint32_t numero : AArticles.Elements())
      if (const T* contenu = FTable->Table().Contenu(numero)) refs.push_back(FTable->GetNumeroRef(*contenu));
    std::sort(refs.begin(), refs.end());
    refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
    return refs;
  }
  // The articles of the rows given, built as one set (sorted, then merged).
  void SuivreLignes(TListeSelec&, TypeEnsemble<uint32_t>& AArticles, const TypeLignesSelec& ALignes) {
    AArticles = FTable->ArticlesDeLignes(ALignes);
  }

  std::unique_ptr<TTableAff<T>> FTable;
  TypeEnsemble<uint32_t> FArticlesSelectionnes;
  TypeEnsemble<uint32_t> FArticlesDecoches;
  std::vector<uint32_t> FRefsSelectionnees;
  std::vector<uint32_t> FRefsDecochees;
};

}  // namespace orv
