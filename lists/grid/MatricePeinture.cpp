/*
 * Holds the cells of a paint in lines whose storage is used again, and finds a cell by matrix or
 * grid position. AjusterEcran sets the storage to aim for and may cut FListYToRow; that list is to
 * be filled next, since Dimensionner copies its rows into the lines. A cell's record is made on
 * the heap or in the arena, and its Pretee flag decides how it is released. Arena records have to
 * be released before Vider, which frees their memory without destroying them.
 */
#include "lists/grid/MatricePeinture.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

namespace orv {

// An existing record is emptied in place, not released, so an arena that lent it must still be
// there. Fields not reset here, such as FState and the colours, keep their old values until the
// cell is built again.
void TMetaInfosCell::Invalider() {
  FInitialized = false;
  FRefaisable = false;
  FCadran = cCentral;
  FPositionCell = TListCoord{-1, -1};
  FNumeroArticle = 0;
  FResultatGetInfosCell = false;
  FInfoCol = nullptr;
  if (FContenu) {
    FContenu->Cumul = TypeInfoCumul();
    FContenu->Infos.Invalider();
  }
  FCellRect = TRect();
}

void TMetaInfosCell::TRendreContenu::operator()(TContenu* AContenu) const {
  // An arena record sits inside a larger block, so delete on its address would be invalid; its
  // destructor alone is run.
  if (AContenu->Pretee)
    AContenu->~TContenu();
  else
    delete AContenu;
}

// The record also holds the grouped-row information, so this or InfosCumul, whichever comes first,
// makes both.
TypeInfosCell& TMetaInfosCell::Infos() {
  if (!FContenu) FContenu = std::unique_ptr<TContenu, TRendreContenu>(new TContenu());
  return FContenu->Infos;
}

const TypeInfosCell& TMetaInfosCell::InfosGardees() const {
  static const TypeInfosCell kVide;
  return FContenu ? FContenu->Infos : kVide;
}

TypeInfoCumul& TMetaInfosCell::InfosCumul() {
  if (!FContenu) FContenu = std::unique_ptr<TContenu, TRendreContenu>(new TContenu());
  return FContenu->Cumul;
}

const TypeInfoCumul& TMetaInfosCell::InfosCumulGardees() const {
  static const TypeInfoCumul kVide;
  return FContenu ? FContenu->Cumul : kVide;
}

void TMetaInfosCell::LibererInfos() { FContenu.reset(); }

void TMetaInfosCell::PreterInfos(TAreneInfos& AArene, size_t APrevus) {
  // A cell that already has a record keeps it, even one from the heap.
  if (!FContenu) FContenu = std::unique_ptr<TContenu, TRendreContenu>(AArene.Prendre(APrevus));
}

TMetaInfosCell::TContenu* TAreneInfos::Prendre(size_t APrevus) {
  if (FBlocs.empty() || FBlocs.back().Pris == FBlocs.back().Taille) {
    // With APrevus 200 the first block holds 200 records, and the 201st opens another of 200 even
    // if APrevus is now 50. The 1 avoids an empty block.
    const size_t taille = std::max<size_t>({APrevus, FBlocs.empty() ? 1 : FBlocs.back().Taille, 1});
    // Room for the entry is made before the block is allocated, so push_back cannot fail and lose
    // the block.
    FBlocs.reserve(FBlocs.size() + 1);
    FBlocs.push_back(TBloc{std::allocator<TMetaInfosCell::TContenu>().allocate(taille), taille, 0});
  }
  TBloc& bloc = FBlocs.back();
  TMetaInfosCell::TContenu* contenu = new (bloc.Debut + bloc.Pris) TMetaInfosCell::TContenu();
  // Places are only counted up: one whose record was released is not used again before Vider.
  ++bloc.Pris;
  contenu->Pretee = true;
  return contenu;
}

void TAreneInfos::Vider() {
  for (const TBloc& bloc : FBlocs) std::allocator<TMetaInfosCell::TContenu>().deallocate(bloc.Debut, bloc.Taille);
  FBlocs.clear();
}

void TMetaInfosCell::AssignPosCellRect(int32_t ACol, int32_t ARow, const TRect& ARect) {
  FPositionCell = TListCoord{ACol, ARow};
  FCellRect = ARect;
}

void TLigneMetaInfosCells::Invalider() {
  InfosCumul = TypeInfoCumul();
  for (TMetaInfosCell& cellule : Cellules) cellule.Invalider();
}

namespace {

// AVecteur able to hold ACapacite elements without growing; when it holds
// room for more and AReduire, its storage brought down to them (the
// elements it has, at most ACapacite, moved over).
template <class T>
void Capacite(std::vector<T>& AVecteur, size_t ACapacite, bool AReduire) {
  if (AVecteur.capacity() < ACapacite) {
    AVecteur.reserve(ACapacite);
  } else if (AReduire && AVecteur.capacity() > ACapacite) {
    // A new vector is filled by moving, since the cells own their record and cannot be copied.
    // With 50 elements and ACapacite 40, the last 10 are destroyed.
    std::vector<T> neuf;
    neuf.reserve(ACapacite);
    const size_t gardes = std::min(AVecteur.size(), ACapacite);
    for (size_t i = 0; i < gardes; ++i) neuf.push_back(std::move(AVecteur[i]));
    AVecteur.swap(neuf);
  }
}

}  // namespace

void TypeStructPaint::AjusterEcran(int32_t ALargeur, int32_t AHauteur, int32_t AHauteurLigne, int32_t AColonnesGrille,
                                   int32_t ACellules) {
  const TCleEcran cle{ALargeur, AHauteur, AHauteurLigne, AColonnesGrille};
  ACellules = std::max(ACellules, 0);
  // For the same screen the cell count only grows; a new key replaces it and lets storage shrink
  // at the next Dimensionner. A height of 500 with rows of 20 gives 26 lines.
  if (cle == FCleEcran) {
    FCellulesEcran = std::max(FCellulesEcran, ACellules);
  } else {
    FCleEcran = cle;
    // Every row at its default height, the last one partly shown.
    FLignesEcran = AHauteur > 0 ? AHauteur / std::max(AHauteurLigne, 1) + 1 : 0;
    FCellulesEcran = ACellules;
    FRetailler = true;
  }
  Capacite(FListYToRow, static_cast<size_t>(FLignesEcran), FRetailler);
}

void TypeStructPaint::Dimensionner(int32_t ALignes, int32_t AColonnes) {
  ALignes = std::max(ALignes, 0);
  AColonnes = std::max(AColonnes, 0);
  // Raised first so that ecran is at least lignes; their unsigned difference below would otherwise
  // wrap round.
  FLignesEcran = std::max(FLignesEcran, ALignes);
  FCellulesEcran = std::max(FCellulesEcran, AColonnes);
  const size_t lignes = static_cast<size_t>(ALignes);
  const size_t ecran = static_cast<size_t>(FLignesEcran);
  const size_t cellules = static_cast<size_t>(FCellulesEcran);
  Capacite(FMatricesInfosCells, ecran, FRetailler);
  Capacite(FCellulesLibres, ecran, FRetailler);
  // Lines no longer shown leave the storage of their cells to the next ones.
  while (FMatricesInfosCells.size() > lignes) {
    // clear destroys the cells but keeps the capacity, which is what the free list is for.
    FMatricesInfosCells.back().Cellules.clear();
    FCellulesLibres.push_back(std::move(FMatricesInfosCells.back().Cellules));
    FMatricesInfosCells.pop_back();
  }
  while (FMatricesInfosCells.size() < lignes) {
    FMatricesInfosCells.emplace_back();
    if (!FCellulesLibres.empty()) {
      FMatricesInfosCells.back().Cellules = std::move(FCellulesLibres.back());
      FCellulesLibres.pop_back();
    }
  }
  // As much storage as the screen shows beyond these lines.
  const size_t libres = ecran - lignes;
  if (FCellulesLibres.size() > libres) FCellulesLibres.resize(libres);
  while (FCellulesLibres.size() < libres) FCellulesLibres.emplace_back();
  for (std::vector<TMetaInfosCell>& libre : FCellulesLibres) Capacite(libre, cellules, FRetailler);
  for (size_t l = 0; l < FMatricesInfosCells.size(); ++l) {
    TLigneMetaInfosCells& ligne = FMatricesInfosCells[l];
    Capacite(ligne.Cellules, cellules, FRetailler);
    // Cells that remain keep their previous content until Invalider is called.
    ligne.Cellules.resize(static_cast<size_t>(AColonnes));
    ligne.Ligne = l < FListYToRow.size() ? FListYToRow[l] : -1;
  }
  // Reset last, because the Capacite calls above all depend on it.
  FRetailler = false;
  FNbRowsVisible = ALignes;
  FNBColsVisible = AColonnes;
}

// The pointer holds until the lines or their cells are next resized.
TMetaInfosCell* TypeStructPaint::Cellule(int32_t ALigne, int32_t AColonne) const {
  if (ALigne < 0 || AColonne < 0 || static_cast<size_t>(ALigne) >= FMatricesInfosCells.size()) return nullptr;
  const TLigneMetaInfosCells& ligne = FMatricesInfosCells[static_cast<size_t>(ALigne)];
  if (static_cast<size_t>(AColonne) >= ligne.Cellules.size()) return nullptr;
  // The structure is the grid's: its look-ups hand out cells the grid changes.
  return const_cast<TMetaInfosCell*>(&ligne.Cellules[static_cast<size_t>(AColonne)]);
}

// Fixed columns keep their index. With AFixedCols 2 and AFirstScrolled 10, grid column 12 is
// matrix column 4, while column 5 is scrolled out and gives nil.
TMetaInfosCell* TypeStructPaint::CelluleGrille(const TListCoord& ACellule, int32_t AFixedCols,
                                               int32_t AFirstScrolled) const {
  int32_t colonne = ACellule.X;
  if (ACellule.X >= AFixedCols) {
    if (ACellule.X < AFirstScrolled) return nullptr;
    colonne = ACellule.X - AFirstScrolled + AFixedCols;
    const int32_t finDefilee = FCadranMatrice.GetLimite(cmHorzNormal, lFin);
    if (finDefilee < 0 || colonne > finDefilee) return nullptr;
  }
  // Only the title rows and the scrolled rows show grid rows; the lines of
  // the fixed bottom rows hold the panel's own row numbers.
  for (const TypeCadranMatrix partie : {cmTopFixed, cmVertNormal}) {
    const int32_t debut = FCadranMatrice.GetLimite(partie, lDebut);
    const int32_t fin = FCadranMatrice.GetLimite(partie, lFin);
    // A negative start means that the layout has no such part.
    if (debut < 0) continue;
    for (int32_t l = debut; l <= fin; ++l)
      if (static_cast<size_t>(l) < FMatricesInfosCells.size() &&
          FMatricesInfosCells[static_cast<size_t>(l)].Ligne == ACellule.Y)
        return Cellule(l, colonne);
  }
  return nullptr;
}

}  // namespace orv
