#include "database/tables/ParcoursXi.h"

#include "database/tables/CustomXi.h"

namespace orv {

void TypeParcoursXi::Finir() {
  FEtat = epFini;
  FNumero = 0;
}

void TypeParcoursXi::InitialiserSurIndex(TIndexXi* AIndex) {
  FIndex = AIndex;
  FXi = AIndex->GetXi();
  FIndex->Premier(FRang, FPosition, FVersion, FNumero);
  FEtat = FNumero == 0 ? epFini : epDebut;
}

bool TypeParcoursXi::InitialiserSurClef(TIndexXi* AIndex, const void* AClef, int32_t ANiveau) {
  FIndex = AIndex;
  FXi = AIndex->GetXi();
  FPosition = LeafNodeRef{};
  FVersion = cVersionIndexInconnue;
  // The index is in the order of its comparison, of which a level compares a prefix of the key:
  // the articles equal to the key at that level follow each other. The first one is found by
  // halving the ranks.
  const TComparateurContenu_& comparaison = FIndex->GetComparaison();
  if (!comparaison) {
    // An index without comparison holds every article as equal to any key.
    InitialiserSurIndex(AIndex);
    return FNumero != 0;
  }
  int32_t bas = 1;
  int32_t haut = FIndex->Nombre() + 1;
  while (bas < haut) {
    const int32_t milieu = bas + (haut - bas) / 2;
    const uint32_t numero = FIndex->NumeroDuRang(milieu);
    if (comparaison(FXi->ContenuSansControle(numero), AClef, ANiveau) < 0) {
      bas = milieu + 1;
    } else {
      haut = milieu;
    }
  }
  const uint32_t numero = FIndex->NumeroDuRang(bas);
  if (numero == 0 || comparaison(FXi->ContenuSansControle(numero), AClef, ANiveau) != 0) {
    FRang = 0;
    Finir();
    return false;
  }
  FRang = bas;
  FNumero = numero;
  FEtat = epDebut;
  return true;
}

bool TypeParcoursXi::Suivant() {
  switch (FEtat) {
    case epNonInitialise:
    case epFini:
      FNumero = 0;
      return false;
    case epDebut:
      FEtat = epEnCours;
      if (FXi->ArticleExiste(FNumero)) return true;
      Finir();
      return false;
    case epEnCours:
      break;
  }
  FIndex->Suivant(FRang, FPosition, FVersion, FNumero);
  if (FNumero == 0) {
    Finir();
    return false;
  }
  return true;
}

bool TypeParcoursXi::SuivantEtLire(void* AContenu) {
  if (!Suivant()) return false;
  FXi->CopierContenu(FXi->ContenuSansControle(FNumero), AContenu);
  return true;
}

bool TypeParcoursXi::CourantCorrespond(const void* AClef, int32_t ANiveau) const {
  if (FNumero == 0 || !FXi->ArticleExiste(FNumero)) return false;
  if (!FIndex->GetComparaison()) return true;
  return FIndex->GetComparaison()(FXi->ContenuSansControle(FNumero), AClef, ANiveau) == 0;
}

}  // namespace orv
