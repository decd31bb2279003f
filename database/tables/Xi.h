// The typed layer of the in-memory tables: TXi<T> is a table of records of type T, which every
// concrete table derives from (declaring its indexes in its own constructor). It adds the typed
// reads and changes over the untyped operations of TCustomXi.
//
//   struct TypePersonne { String Nom; uint32_t Age; };
//   ORV_ENREGISTREMENT(TypePersonne, Nom, Age);
//   class TXiPersonnes : public TXi<TypePersonne> { ORV_CLASSE(TXiPersonnes, TXi<TypePersonne>) };
//   auto xi = CreerPossede<TXiPersonnes>();
//   const uint32_t n = xi->AjouterArticle(TypePersonne{u"Ana", 30});
//   TypePersonne p = xi->LireArticle(n);
#pragma once

#include <algorithm>
#include <functional>

#include "database/tables/CalculChampBool.h"
#include "database/tables/Chaines_Xi.h"
#include "database/tables/ChampTri.h"
#include "database/tables/CustomXi.h"
#include "database/tables/ExceptionArticleInexistant.h"
#include "database/tables/IndexComparaison.h"

namespace orv {

template <class T>
class TXi : public TCustomXi {
  ORV_CLASSE_NOMMEE(TXi, u"TXi", TCustomXi)
public:
  using TypeArticle = T;

  TXi() : TCustomXi(TArticle<T>::Classe()) {}

  // The content of a new article, from InitialiserArticle.
  void ArticleVide(void* AContenu) override { InitialiserArticle(*static_cast<T*>(AContenu)); }

  // Operations the typed layer adds, in this order.
  // Sets a record to the content of a new article (the all-zero record unless a table says
  // otherwise).
  virtual void InitialiserArticle(T& AArticle) { InitialiserEnregistrement(&AArticle); }
  // A sort field over the unsigned 32-bit field named, ranking the articles by AComparaison.
  virtual Ref<IChampTri> CreerChampTri(StringView ANomChamp, TComparateurContenu_ AComparaison) {
    return CreerChampTriNomme(this, ANomChamp, std::move(AComparaison));
  }
  // The same in the tree order given by a parent field (the parent's number, 0 for a root).
  virtual Ref<IChampTri> CreerChampTriAvecParente(StringView ANomChamp, StringView ANomChampParent,
                                                  TComparateurContenu_ AComparaison) {
    return CreerChampTriAvecParenteNomme(this, ANomChamp, ANomChampParent, std::move(AComparaison));
  }

  // A sorted index over the first ANombre fields named (all of them when ANombre < 0), added to
  // the table's hooks. With AChampFiltre, the name of a Boolean field ("!" in front to invert it),
  // only the articles where that field is True are in the index.
  TIndexComparaison<T>* DeclarerIndex(bool AUnique, const std::vector<String>& AChamps, int32_t ANombre = -1,
                                      StringView AChampFiltre = {}) {
    const std::size_t nombre =
        ANombre < 0 ? AChamps.size() : std::min(AChamps.size(), static_cast<std::size_t>(ANombre));
    std::unique_ptr<TFiltreChampBool> filtre;
    TProcModeIndex_ mode = ConstruireFiltreChampBool(this, AChampFiltre, AUnique, filtre);
    auto comparateur = TComparateurChamps::CreerDepuisChamps(
        std::vector<String>(AChamps.begin(), AChamps.begin() + static_cast<std::ptrdiff_t>(nombre)), GetInfosChamps());
    return TIndexComparaison_::Installer<TIndexComparaison<T>>(this, std::move(comparateur), std::move(mode),
                                                               std::unique_ptr<TObject>(std::move(filtre)));
  }
  // A sorted index over an explicit comparison of records, holding every article.
  TIndexComparaison<T>* DeclarerIndexSurMethode(bool AUnique, TComparateurContenu_ AComparaison) {
    TProcModeIndex_ mode = AUnique ? &TAuxDeclIndex::DeclIndexUnique : &TAuxDeclIndex::DeclIndexNonUnique;
    return TIndexComparaison_::Installer<TIndexComparaison<T>>(this, std::vector<TInfoChamp*>{}, std::move(AComparaison),
                                                               nullptr, std::move(mode), nullptr);
  }
  TIndexComparaison<T>* DeclarerIndexSurMethode(bool AUnique,
                                                std::function<int32_t(const T&, const T&, int32_t)> AComparaison) {
    return DeclarerIndexSurMethode(
        AUnique, TComparateurContenu_([c = std::move(AComparaison)](const void* AA, const void* AB, int32_t ANiveau) {
          return c(*static_cast<const T*>(AA), *static_cast<const T*>(AB), ANiveau);
        }));
  }

  using TCustomXi::AjouterArticle;
  using TCustomXi::LireArticle;
  using TCustomXi::ModifierArticle;
  uint32_t AjouterArticle(const T& AArticle) { return TCustomXi::AjouterArticle(&AArticle); }
  bool ModifierArticle(uint32_t ANumero, const T& AArticle) { return ModifierArticle(ANumero, static_cast<const void*>(&AArticle)); }
  // The copy of article ANumero; raises EExceptionArticleInexistant when there is none.
  T LireArticle(uint32_t ANumero) const {
    T article{};
    if (!TCustomXi::LireArticle(ANumero, &article)) throw EExceptionArticleInexistant(const_cast<TXi*>(this), ANumero);
    return article;
  }
  // The copy of article ANumero (the default record when there is none); whether it exists.
  bool EssayerLireArticle(uint32_t ANumero, T& AArticle) const { return TCustomXi::LireArticle(ANumero, &AArticle); }
  // The stored record of ANumero, by lookup mode (nil, exception or default record when absent).
  T* PointeurArticle(uint32_t ANumero, uint8_t AMode = cModeArticleException) const {
    TArticleXi_* article = GetArticle(ANumero, AMode);
    return article == nullptr ? nullptr : static_cast<T*>(ContenuDeArticle(article));
  }
  // The stored record of ANumero, nil when absent; whether it exists.
  bool TrouverArticle(uint32_t ANumero, T*& AArticle) const {
    AArticle = static_cast<T*>(ContenuOuNil(ANumero));
    return AArticle != nullptr;
  }
};

}  // namespace orv
