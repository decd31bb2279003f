/*
 * Builds each record in raw block memory when an article is handed out, and finalises it before
 * that memory goes back to the block allocator.
 */
#include "database/tables/ArticleXi.h"

namespace orv {

// A 12-byte record starting at offset 8 makes elements of 20 bytes, or 28 when a backup adds an
// 8-byte pointer.
TAllocateurArticlesXi::TAllocateurArticlesXi(const TypeDescripteurArticleXi& ADescripteur, int32_t ANbElemsPremierBloc,
                                             int32_t AOctetsSuivants)
    : TAllocateurParBloc(
          static_cast<int32_t>(ADescripteur.OffsetContenu + ADescripteur.TailleContenu) + AOctetsSuivants,
          ANbElemsPremierBloc),
      FDescripteur(ADescripteur) {
  // Clear must find the objects still out to finalise their records.
  if (FDescripteur.Manage || FDescripteur.DestructeurNecessaire) ReserverSlotOwner();
}

// The records must be finalised here, while FDescripteur still exists; the base destructor can no
// longer reach this class's Clear.
TAllocateurArticlesXi::~TAllocateurArticlesXi() { TAllocateurArticlesXi::Clear(); }

TArticleXi_* TAllocateurArticlesXi::AllouerArticle() {
  auto* article = static_cast<TArticleXi_*>(Allouer());
  article->FMarqueTransaction = 0;
  article->FNumero = 0;
  FDescripteur.Construire(ContenuArticle(article, FDescripteur));
  return article;
}

void TAllocateurArticlesXi::LibererArticle(TArticleXi_* AArticle) {
  FDescripteur.Finaliser(ContenuArticle(AArticle, FDescripteur));
  AArticle->FMarqueTransaction = cMarqueArticleLibere;
  Liberer(AArticle);
}

void TAllocateurArticlesXi::Clear() {
  if (NbElemsAlloues() > 0 && OffsetOwner() != 0) {
    PourChaqueElementVivant([this](void* AElement) {
      FDescripteur.Finaliser(ContenuArticle(static_cast<TArticleXi_*>(AElement), FDescripteur));
    });
  }
  TAllocateurParBloc::Clear();
}

}  // namespace orv
