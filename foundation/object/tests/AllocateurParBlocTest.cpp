#include "foundation/object/AllocateurParBloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/GrandesPages.h"

namespace orv {
namespace {

TEST(AllocateurParBloc, ArronditLaTailleEtPlaceLeSlotOwnerALaFin) {
  struct Treize {
    char octets[13];
  };
  struct TreizeAvecDestructeur {
    char octets[13];
    ~TreizeAvecDestructeur() {}
  };
  TAllocateurParBloc brut(13, 3);
  EXPECT_EQ(brut.TailleElement(), 16);
  EXPECT_EQ(brut.OffsetOwner(), 0);

  TAllocateurRawObjects<Treize> sansSlot(3, false);
  EXPECT_EQ(sansSlot.TailleElement(), 16);
  EXPECT_EQ(sansSlot.OffsetOwner(), 0);

  TAllocateurRawObjects<Treize> demande(3, true);
  TAllocateurRawObjects<TreizeAvecDestructeur> finalisation(3, false);
  for (const TAllocateurParBloc* a : {static_cast<TAllocateurParBloc*>(&demande),
                                      static_cast<TAllocateurParBloc*>(&finalisation)}) {
    EXPECT_EQ(a->TailleElement(), 24);
    EXPECT_EQ(a->OffsetOwner(), 16);
  }
}

TEST(AllocateurParBloc, ReutiliseLeDernierElementLibereEnPremier) {
  TAllocateurParBloc a(32, 3);
  void* e1 = a.Allouer();
  void* e2 = a.Allouer();
  void* e3 = a.Allouer();
  a.Liberer(e1);
  a.Liberer(e3);
  EXPECT_EQ(a.NbElemsAlloues(), 1);
  EXPECT_EQ(a.Allouer(), e3);
  EXPECT_EQ(a.Allouer(), e1);
  EXPECT_NE(a.Allouer(), e2);  // a new block: the first one is used up
  EXPECT_EQ(a.NbElemsAlloues(), 4);
}

TEST(AllocateurParBloc, LesBlocsCroissentDe3a5a8a13a20EtClearRepartDuDebut) {
  TAllocateurParBloc a(8, 3);
  for (int tour = 0; tour < 2; ++tour) {
    EXPECT_EQ(a.NbElementsProchaineAlloc(), 3);
    std::vector<int32_t> blocs;
    std::vector<std::byte*> elements;
    for (int i = 0; i < 3 + 5 + 8 + 13 + 20; ++i) {
      const int32_t avant = a.NbElementsProchaineAlloc();
      elements.push_back(static_cast<std::byte*>(a.Allouer()));
      if (a.NbElementsProchaineAlloc() != avant) blocs.push_back(avant);
    }
    EXPECT_EQ(blocs, (std::vector<int32_t>{3, 5, 8, 13, 20}));
    // Inside a block the elements follow one another.
    std::size_t debut = 0;
    for (int32_t taille : blocs) {
      for (int32_t i = 1; i < taille; ++i) EXPECT_EQ(elements[debut + i], elements[debut + i - 1] + 8);
      debut += taille;
    }
    a.Clear();
    EXPECT_EQ(a.NbElemsAlloues(), 0);
  }
}

// Blocks stop growing at 64 kB: the unused end of the newest one stays small.
TEST(AllocateurParBloc, LesBlocsCessentDeCroitreA64Ko) {
  TAllocateurParBloc a(1024, 3);
  std::vector<int32_t> blocs;
  std::byte* precedent = nullptr;
  for (int i = 0; i < 3 + 5 + 8 + 13 + 20 + 31 + 47 + 64 + 64; ++i) {
    auto* element = static_cast<std::byte*>(a.Allouer());
    if (precedent == nullptr || element != precedent + 1024) blocs.push_back(0);
    ++blocs.back();
    precedent = element;
  }
  EXPECT_EQ(blocs, (std::vector<int32_t>{3, 5, 8, 13, 20, 31, 47, 64, 64}));
}

// A count announced in advance takes one block for what the current block lacks; the blocks after
// it grow as they would have, and Clear starts again from the initial count.
TEST(AllocateurParBloc, PrevoirPrendUnSeulBlocSansChangerLaCroissance) {
  TAllocateurParBloc a(8, 3);
  for (int tour = 0; tour < 2; ++tour) {
    a.Allouer();  // a first block of 3, two left in it
    a.Prevoir(100);
    a.Prevoir(50);  // a smaller count changes nothing
    std::vector<std::byte*> elements;
    for (int i = 0; i < 100; ++i) elements.push_back(static_cast<std::byte*>(a.Allouer()));
    // Two from the first block, then 98 side by side in one block.
    for (int i = 3; i < 100; ++i) EXPECT_EQ(elements[i], elements[i - 1] + 8) << i;
    EXPECT_EQ(a.NbElementsProchaineAlloc(), 8);
    std::byte* suivant = static_cast<std::byte*>(a.Allouer());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(static_cast<std::byte*>(a.Allouer()), suivant + 8 * (i + 1));
    EXPECT_EQ(a.NbElementsProchaineAlloc(), 13);
    a.Clear();
    EXPECT_EQ(a.NbElementsProchaineAlloc(), 3);
  }
  // A count the current block already holds takes no block.
  a.Allouer();
  a.Prevoir(2);
  a.Allouer();
  a.Allouer();
  EXPECT_EQ(a.NbElementsProchaineAlloc(), 5);
}

// Past cOctetsAvantGrandesPages, an allocator that allows it takes regions of huge pages: their
// elements follow one another from the region's start, none overlaps another block's, a count
// announced in advance takes one region, and Clear gives them back for a new use.
TEST(AllocateurParBloc, AuDelaDuSeuilLesBlocsSontDesRegionsDeGrandesPages) {
  struct TAllocateurGrand : TAllocateurParBloc {
    TAllocateurGrand() : TAllocateurParBloc(4000, 3) { AutoriserGrandesPages(); }
  } a;
  constexpr int32_t cElementsAvantSeuil = TAllocateurParBloc::cOctetsAvantGrandesPages / 4000;
  const auto debutRegion = [](const void* AElement) {
    return (reinterpret_cast<std::uintptr_t>(AElement) - sizeof(TypeBlocMemoire)) % cTailleGrandePage == 0;
  };
  for (int tour = 0; tour < 2; ++tour) {
    std::vector<uint64_t*> elements;
    for (int32_t i = 0; i < cElementsAvantSeuil + 1200; ++i) {
      auto* e = static_cast<uint64_t*>(a.Allouer());
      e[0] = e[499] = static_cast<uint64_t>(i);
      elements.push_back(e);
    }
    // What the current region still holds, then the rest side by side in one region.
    a.Prevoir(2000);
    std::byte* precedent = nullptr;
    int32_t ruptures = 0;
    for (int32_t i = 0; i < 2000; ++i) {
      auto* e = static_cast<std::byte*>(a.Allouer());
      if (precedent != nullptr && e != precedent + 4000) ++ruptures;
      precedent = e;
      elements.push_back(reinterpret_cast<uint64_t*>(e));
      elements.back()[0] = elements.back()[499] = elements.size() - 1;
    }
    EXPECT_LE(ruptures, 1);
    int32_t regions = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
      ASSERT_EQ(elements[i][0], i);
      ASSERT_EQ(elements[i][499], i);
      if (debutRegion(elements[i])) ++regions;
    }
    EXPECT_GE(regions, 3);
    EXPECT_FALSE(debutRegion(elements.front()));
    a.Liberer(elements.back());
    EXPECT_EQ(a.Allouer(), elements.back());
    a.Clear();
    EXPECT_EQ(a.NbElemsAlloues(), 0);
  }
}

struct Compteurs {
  int construits = 0;
  int detruits = 0;
};

struct ArticleAllocateurParBloc {
  ArticleAllocateurParBloc(Compteurs& AC, std::string AT) : compteurs(AC), texte(std::move(AT)) {
    ++compteurs.construits;
  }
  ~ArticleAllocateurParBloc() { ++compteurs.detruits; }
  Compteurs& compteurs;
  std::string texte;
};

TEST(AllocateurRawObjects, ConstruitEnPlaceEtDetruitLesInstancesVivantesAuClear) {
  Compteurs c;
  {
    TAllocateurRawObjects<ArticleAllocateurParBloc> a(3, false);
    std::vector<ArticleAllocateurParBloc*> articles;
    for (int i = 0; i < 10; ++i) articles.push_back(a.AllouerObjet(c, std::string(40, char('a' + i))));
    EXPECT_EQ(articles[4]->texte, std::string(40, 'e'));
    a.DetruireObjet(articles[2]);
    a.DetruireObjet(articles[7]);
    EXPECT_EQ(c.detruits, 2);
    // The slot freed last is reused first.
    EXPECT_EQ(a.AllouerObjet(c, "x"), articles[7]);
    a.Clear();
    EXPECT_EQ(c.construits, 11);
    EXPECT_EQ(c.detruits, 11);
    EXPECT_EQ(a.NbElemsAlloues(), 0);
    // Reused after Clear, and destroyed with the allocator.
    a.AllouerObjet(c, "y");
  }
  EXPECT_EQ(c.detruits, c.construits);
}

}  // namespace
}  // namespace orv
