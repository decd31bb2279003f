#include "database/tables/ArticleXi.h"

namespace orv {

TAllocateurArticlesXi::TAllocateurArticlesXi(const TClasseArticleXi* AClasse,
                                             const TypeDescripteurArticleXi& ADescripteur,
                                             int32_t ANbElemsPremierBloc)
    : TAllocateurParBloc(static_cast<int32_t>(ADescripteur.OffsetContenu + ADescripteur.TailleContenu),
                         ANbElemsPremierBloc),
      FClasse(AClasse),
      FDescripteur(ADescripteur) {
  // Clear must find the objects still out to finalise their records.
  if (FDescripteur.Manage || FDescripteur.DestructeurNecessaire) ReserverSlotOwner();
}

TAllocateurArticlesXi::~TAllocateurArticlesXi() { TAllocateurArticlesXi::Clear(); }

TArticleXi_* TAllocateurArticlesXi::AllouerArticle() {
  auto* article = static_cast<TArticleXi_*>(Allouer());
  article->FClasse = FClasse;
  article->FMarqueTransaction = 0;
  article->FNumero = 0;
  article->FArticleSauve = nullptr;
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
