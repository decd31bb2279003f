// The typed client-server table: every table of the users base is a TXiClientServeur<T> over a
// plain record type T whose first field is the 32-bit unsigned Ident. It gives the engine the
// article descriptor of T, declares the table's indexes by field names, makes the Ident index and
// the sort fields, and reads articles as records. Its enciphered-string fields sort without
// raising (ComparateurChiffreSur.h).
//
//   struct TypeVille { uint32_t Ident = 0; String Nom; };
//   ORV_ENREGISTREMENT(TypeVille, Ident, Nom);
//   class TXiVille : public TXiClientServeur<TypeVille> {
//     TXiVille() { FIndexNom = DeclarerIndex(true, {u"Nom"}); }
//   };
//   auto villes = CreerPossede<TXiVille>();  // the Ident index comes with the construction
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/tables/ChampTri.h"
#include "database/tables/ExceptionArticleInexistant.h"
#include "database/tables/IndexComparaison.h"
#include "database/tables/ParcoursXi.h"
#include "database/tables/XiClientServeur.h"
#include "foundation/serialisation/InfosChamps.h"
#include "users/schema/ComparateurChiffreSur.h"

namespace orv {

// The typed view of a table of records T: a walk over its articles and the stored record of a
// number.
template <class T>
class IXiType {
public:
  // A walk over every article, in number order.
  virtual TypeParcoursXi ParcoursArticles() = 0;
  // The stored record of ANumero; without one, by AMode (cModeArticleNil: nil,
  // cModeArticleException: EExceptionArticleInexistant, cModeArticleDefaut and
  // cModeArticleDefautBis: the default record).
  virtual T* GetArticle(uint32_t ANumero, uint8_t AMode) = 0;

protected:
  ~IXiType() = default;
};

template <class T>
class TXiClientServeur : public TXiClientServeur_, public IXiType<T> {
  ORV_CLASSE_NOMMEE(TXiClientServeur, u"TXiClientServeur", TXiClientServeur_)
public:
  using TypeArticle = T;

  TXiClientServeur() : TXiClientServeur_(TArticle<T>::Classe()) { ProtegerComparateursChiffres(*this); }

  // --- Overrides ---
  // The content of a new article: InitialiserArticle.
  void ArticleVide(void* AContenu) override { InitialiserArticle(*static_cast<T*>(AContenu)); }
  // The index on the field "ident" (any case); none when T has no such field.
  TIndexComparaison_* CreerIndexIdent(bool AUnique) override {
    const TInfoChamp* champ = GetInfosChamps().GetInfoChamp(u"ident");
    if (champ == nullptr) return nullptr;
    return DeclarerIndex(AUnique, {champ->GetNomChamp()});
  }

  // --- Operations added, in this order ---
  // The default new article of the table: the all-zero record unless the table says otherwise.
  virtual void InitialiserArticle(T& AArticle) { InitialiserEnregistrement(AArticle); }
  // A sort field kept in the unsigned 32-bit field named, ranking the articles by AComparaison.
  virtual Ref<IChampTri> CreerChampTri(StringView ANomChamp, TComparateurContenu_ AComparaison) {
    return orv::CreerChampTri(this, ChampCalculeDeNom(this, ANomChamp, TypeInfo<uint32_t>()), std::move(AComparaison));
  }
  // The same in the tree order that the parent field gives (the parent's number, 0 for a root).
  virtual Ref<IChampTri> CreerChampTriAvecParente(StringView ANomChamp, StringView ANomChampParent,
                                                  TComparateurContenu_ AComparaison) {
    return orv::CreerChampTriAvecParente(this, ChampCalculeDeNom(this, ANomChamp, TypeInfo<uint32_t>()),
                                         ChampCalculeDeNom(this, ANomChampParent, TypeInfo<uint32_t>()),
                                         std::move(AComparaison));
  }

  // --- IXiType<T> ---
  TypeParcoursXi ParcoursArticles() override {
    TypeParcoursXi parcours;
    parcours.InitialiserSurIndex(GetIndexCreation());
    return parcours;
  }
  T* GetArticle(uint32_t ANumero, uint8_t AMode) override {
    TArticleXi_* article = TCustomXi::GetArticle(ANumero, AMode);
    return article == nullptr ? nullptr : static_cast<T*>(ContenuDeArticle(article));
  }

  // --- Typed operations ---
  // A sorted index on the fields named, in key order, added to the table's hooks. With
  // AChampFiltre, the name of a Boolean field ("!" in front to invert it), only the articles
  // where that field is True are in the index.
  TIndexComparaison<T>* DeclarerIndex(bool AUnique, const std::vector<String>& AChamps, StringView AChampFiltre = {}) {
    std::unique_ptr<TFiltreChampBool> filtre;
    TProcModeIndex_ mode = ConstruireFiltreChampBool(this, AChampFiltre, AUnique, filtre);
    return TIndexComparaison_::Installer<TIndexComparaison<T>>(
        this, TComparateurChamps::CreerDepuisChamps(AChamps, GetInfosChamps()), std::move(mode),
        std::unique_ptr<TObject>(std::move(filtre)));
  }
  // A sorted index on the fields named whose method tells, per article, whether it is in the
  // index and with which uniqueness.
  TIndexComparaison<T>* DeclarerIndexAvecMode(const std::vector<String>& AChamps,
                                              std::function<TypeModeIndexation(const T&)> AMode) {
    TProcModeIndex_ mode = [m = std::move(AMode)](const void* AContenu) { return m(*static_cast<const T*>(AContenu)); };
    return TIndexComparaison_::Installer<TIndexComparaison<T>>(
        this, TComparateurChamps::CreerDepuisChamps(AChamps, GetInfosChamps()), std::move(mode), nullptr);
  }
  using TCustomXi::InitialiserEnregistrement;
  // Sets a record to the zero record.
  void InitialiserEnregistrement(T& AArticle) const { TCustomXi::InitialiserEnregistrement(&AArticle); }

  // The record of ANumero copied into AArticle; false (and the default record) when absent.
  bool LireEnregistrement(uint32_t ANumero, T& AArticle) const { return TCustomXi::LireArticle(ANumero, &AArticle); }
  // The record of ANumero; raises EExceptionArticleInexistant when absent.
  T GetEnregistrement(uint32_t ANumero) const {
    T article{};
    if (!TCustomXi::LireArticle(ANumero, &article)) {
      throw EExceptionArticleInexistant(const_cast<TXiClientServeur*>(this), ANumero);
    }
    return article;
  }
};

}  // namespace orv
