// The articles of the in-memory tables: each article is one fixed-size object taken from a block
// allocator of its table, made of two fields that the engine keeps (the transaction mark and the
// article number) followed by the record itself; a backup copy also keeps, after the record, the
// live article it was taken from. Tables know the
// record only through the article descriptor: where it starts, its size, how to copy it and how to
// reset it to its default value.
//
// Records are standard-layout aggregates described by ORV_ENREGISTREMENT whose default value
// (T{}) is the all-zero value: numbers 0, Booleans false, empty strings and arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "foundation/object/AllocateurParBloc.h"
#include "foundation/object/TypeInfo.h"
#include "platform/rtl/String.h"

namespace orv {

// Marks of an article object outside any transaction level.
inline constexpr int32_t cMarqueArticleLibere = -1;
inline constexpr int32_t cMarqueCreationValidee = -2;

struct TypeDescripteurArticleXi {
  PTypeInfo TypeInfoEnregistrement = nullptr;
  // The record holds strings, dynamic arrays or references.
  bool Manage = false;
  bool DestructeurNecessaire = false;
  // Where the record starts inside an article object, and its size.
  uint32_t OffsetContenu = 0;
  uint32_t TailleContenu = 0;
  // Assignment of a whole record (a plain byte copy for records that hold nothing managed).
  void (*Copier)(const void* ASource, void* ADestination) = nullptr;
  // Move assignment: the source keeps a valid value, emptied (the copy for plain records).
  void (*Deplacer)(void* ASource, void* ADestination) = nullptr;
  // Assigns the default value, releasing what the record held.
  void (*Initialiser)(void* AContenu) = nullptr;
  // Builds the default value in raw memory, and ends the life of a record before its memory goes
  // back to the allocator.
  void (*Construire)(void* AContenu) = nullptr;
  void (*Finaliser)(void* AContenu) = nullptr;
};

// An article class: what a table is built with (TArticle<T>::Classe()).
struct TClasseArticleXi {
  StringView Nom;
  void (*DecrireArticle)(TypeDescripteurArticleXi& ADescripteur);
};

// The fields every article starts with.
struct TArticleXi_ {
  // The transaction level in which the article was created or saved; cMarqueArticleLibere once
  // the object went back, cMarqueCreationValidee once its creation was committed with no
  // enclosing level.
  int32_t FMarqueTransaction;
  // 0 in the default article.
  uint32_t FNumero;
};
static_assert(std::is_standard_layout_v<TArticleXi_> && sizeof(TArticleXi_) == 8);

namespace detail {
constexpr uint32_t OffsetContenuArticle(std::size_t AAlignement) {
  return static_cast<uint32_t>((sizeof(TArticleXi_) + AAlignement - 1) / AAlignement * AAlignement);
}
}  // namespace detail

// The article of record type T: the fields above, then a T.
template <class T>
struct TArticle : TArticleXi_ {
  static_assert(std::is_standard_layout_v<T>, "an article record is a standard-layout aggregate");
  static_assert(alignof(T) <= 8, "allocators give 8-aligned elements");
  static constexpr uint32_t OffsetContenu = detail::OffsetContenuArticle(alignof(T));
  static constexpr bool Manage = !std::is_trivially_copyable_v<T> || !std::is_trivially_destructible_v<T>;

  T* Contenu() { return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(this) + OffsetContenu); }

  static void DecrireArticle(TypeDescripteurArticleXi& ADescripteur);
  static const TClasseArticleXi* Classe() {
    static constexpr TClasseArticleXi classe{u"TArticle", &TArticle::DecrireArticle};
    return &classe;
  }
};

template <class T>
void TArticle<T>::DecrireArticle(TypeDescripteurArticleXi& ADescripteur) {
  ADescripteur.TypeInfoEnregistrement = TypeInfo<T>();
  ADescripteur.Manage = Manage;
  ADescripteur.DestructeurNecessaire = false;
  ADescripteur.OffsetContenu = OffsetContenu;
  ADescripteur.TailleContenu = sizeof(T);
  if constexpr (Manage) {
    ADescripteur.Copier = [](const void* AS, void* AD) { *static_cast<T*>(AD) = *static_cast<const T*>(AS); };
    ADescripteur.Deplacer = [](void* AS, void* AD) { *static_cast<T*>(AD) = std::move(*static_cast<T*>(AS)); };
    ADescripteur.Finaliser = [](void* AC) { static_cast<T*>(AC)->~T(); };
  } else {
    ADescripteur.Copier = [](const void* AS, void* AD) { std::memmove(AD, AS, sizeof(T)); };
    ADescripteur.Deplacer = [](void* AS, void* AD) { std::memmove(AD, AS, sizeof(T)); };
    ADescripteur.Finaliser = [](void*) {};
  }
  ADescripteur.Initialiser = [](void* AC) { *static_cast<T*>(AC) = T{}; };
  ADescripteur.Construire = [](void* AC) { ::new (AC) T{}; };
}

// The content of an article object, and the article object of a content.
inline void* ContenuArticle(TArticleXi_* AArticle, const TypeDescripteurArticleXi& ADescripteur) {
  return reinterpret_cast<std::byte*>(AArticle) + ADescripteur.OffsetContenu;
}
inline TArticleXi_* ArticleDeContenu(const void* AContenu, const TypeDescripteurArticleXi& ADescripteur) {
  return reinterpret_cast<TArticleXi_*>(const_cast<std::byte*>(static_cast<const std::byte*>(AContenu)) -
                                        ADescripteur.OffsetContenu);
}

// Article objects of one class. An object is handed out with its fields set (number 0, mark 0)
// and its record at the default value; given back, its record is finalised and it is marked
// released. Clear finalises the records of every object still out, then forgets them all.
class TAllocateurArticlesXi : public TAllocateurParBloc {
public:
  TAllocateurArticlesXi(const TypeDescripteurArticleXi& ADescripteur, int32_t ANbElemsPremierBloc,
                        int32_t AOctetsSuivants = 0);
  ~TAllocateurArticlesXi() override;

  TArticleXi_* AllouerArticle();
  void LibererArticle(TArticleXi_* AArticle);
  void Clear() override;

private:
  TypeDescripteurArticleXi FDescripteur;
};

// The copies that transaction levels keep of changed articles: each one also holds, after its
// record, the live article it was taken from.
class TAllocateurBackups : public TAllocateurArticlesXi {
public:
  TAllocateurBackups(const TypeDescripteurArticleXi& ADescripteur, int32_t ANbElemsPremierBloc)
      : TAllocateurArticlesXi(ADescripteur, ANbElemsPremierBloc, static_cast<int32_t>(sizeof(TArticleXi_*))),
        FOffsetArticleSauve(ADescripteur.OffsetContenu + ADescripteur.TailleContenu) {}

  TArticleXi_* ArticleSauve(const TArticleXi_* ABackup) const {
    TArticleXi_* article;
    std::memcpy(&article, reinterpret_cast<const std::byte*>(ABackup) + FOffsetArticleSauve, sizeof article);
    return article;
  }
  void SetArticleSauve(TArticleXi_* ABackup, TArticleXi_* AArticle) const {
    std::memcpy(reinterpret_cast<std::byte*>(ABackup) + FOffsetArticleSauve, &AArticle, sizeof AArticle);
  }

private:
  uint32_t FOffsetArticleSauve;
};

// Scratch records of the content size, handed out zero-filled or as they were left.
class TAllocateurBufferTmp : public TAllocateurParBloc {
public:
  using TAllocateurParBloc::TAllocateurParBloc;
};

}  // namespace orv
