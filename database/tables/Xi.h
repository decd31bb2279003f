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

#include "database/tables/Chaines_Xi.h"
#include "database/tables/ChampTri.h"
#include "database/tables/CustomXi.h"
#include "database/tables/ExceptionArticleInexistant.h"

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
  // A sort field over the field named, ranking the articles by AComparaison.
  virtual Ref<IChampTri> CreerChampTri(StringView ANomChamp, TComparateurContenu_ AComparaison) {
    (void)ANomChamp;
    (void)AComparaison;
    throw ENotSupportedException(String(RS_ChampsTriIndisponibles));
  }
  // The same in the tree order given by a parent field.
  virtual Ref<IChampTri> CreerChampTriAvecParente(StringView ANomChamp, StringView ANomChampParent,
                                                  TComparateurContenu_ AComparaison) {
    (void)ANomChamp;
    (void)ANomChampParent;
    (void)AComparaison;
    throw ENotSupportedException(String(RS_ChampsTriIndisponibles));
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
