/*
 * Turns the article changes of a table unit into commands on its stored base and announces them to
 * the subscribers of the base of tables. Each Enregistrer method first asks BasePourCommandes and
 * builds no command when it answers nil. The Avant and Apres methods go through Publier, which
 * depends on the base of tables alone. TraiterCommande works the other way: it applies a command
 * to this unit, or refuses it during a transaction.
 */
#include "database/netbase/NetXiTrans.h"

#include "database/netbase/NetBaseTrans.h"
#include "database/transactions/CommandesModification.h"

namespace orv {

TNetBaseTrans* TNetXiTrans::NetBaseTrans() const { return dynamic_cast<TNetBaseTrans*>(NetBase()); }

TNetBaseTrans* TNetXiTrans::BasePourCommandes() const {
  TNetBaseTrans* base = NetBaseTrans();
  // The null test must come first: the cast gives nil when the stored base is of another class.
  if (base == nullptr || !base->GetDistant() || !base->DoitEmettreCommandes() || !base->GetNotifier()) return nullptr;
  return base;
}

void TNetXiTrans::EnregistrerCreation(uint32_t ANumero) {
  if (TNetBaseTrans* base = BasePourCommandes()) {
    Ref<TCommandeModificationArticleElementaire> commande = ::orv::Creer<TCommandeModificationArticleElementaire>(
        true, this, TCommandeModificationArticleElementaire::cCreation, ANumero);
    // Nothing needs forcing here, since BasePourCommandes has already required the notify flag.
    base->EmettreCommande(*commande, false);
  }
}

void TNetXiTrans::EnregistrerModification(uint32_t ANumero) {
  if (TNetBaseTrans* base = BasePourCommandes()) {
    Ref<TCommandeModificationArticleElementaire> commande = ::orv::Creer<TCommandeModificationArticleElementaire>(
        true, this, TCommandeModificationArticleElementaire::cModification, ANumero);
    base->EmettreCommande(*commande, false);
  }
}

void TNetXiTrans::EnregistrerSuppression(const TNumerosArticles& ANumeros) {
  if (ANumeros.empty()) return;
  if (TNetBaseTrans* base = BasePourCommandes()) {
    Ref<TCommandeSuppressionArticles> commande = ::orv::Creer<TCommandeSuppressionArticles>(true, this, ANumeros);
    base->EmettreCommande(*commande, false);
  }
}

Ref<IErreur> TNetXiTrans::TraiterCommande(TCommandeModification& ACommande) {
  Ref<ITransactionBase> transaction;
  if (TNetBaseTrans* base = NetBaseTrans())
    transaction = base->GetTransactionCourante();
  else if (BaseXi() != nullptr && BaseXi()->BaseTrans())
    transaction = BaseXi()->BaseTrans()->GetTransactionCourante();
  // Climbs to the outermost level: when an inner one ends, a transaction is still open and the
  // command would be refused again.
  if (transaction) {
    while (Ref<ITransactionBase> englobante = transaction->TransactionEnglobante()) transaction = englobante;
    // An outermost transaction without this interface is not told, but the command is still
    // refused.
    if (Ref<ITransactionNetBase> externe = Interroger<ITransactionNetBase>(transaction))
      externe->SignalerCommandesEnAttente();
    LeverExceptionTraitementCommandeSousTransaction();
  }
  Ref<IErreur> erreur;
  // A command of another kind leaves the error nil, so nil does not prove that something was
  // executed.
  if (auto* commande = dynamic_cast<TCommandeModificationArticle*>(&ACommande))
    commande->ExecuterSurNetXi(erreur, *this);
  return erreur;
}

void TNetXiTrans::Publier(TypeOperation AOperation, std::vector<uint32_t> ANumeros,
                          std::vector<const void*> AArticles) {
  if (BaseXi() == nullptr) return;
  BaseXi()->Publisher().NotifierOperationXi(Table(), AOperation, std::move(ANumeros), std::move(AArticles));
}

// The article has no number yet, so 0 fills its place and subscribers get the pointer instead.
void TNetXiTrans::AvantCreation(void* AArticle) { Publier(cNotifAvantCreation, {0}, {AArticle}); }

void TNetXiTrans::ApresCreation(uint32_t ANumero) { Publier(cNotifApresCreation, {ANumero}, {}); }

void TNetXiTrans::AvantModification(uint32_t ANumero, const void* AArticle) {
  Publier(cNotifAvantModification, {ANumero}, {AArticle});
}

void TNetXiTrans::ApresModification(uint32_t ANumero) { Publier(cNotifApresModification, {ANumero}, {}); }

void TNetXiTrans::AvantSuppression(const TNumerosArticles& ANumeros) { Publier(cNotifAvantSuppression, ANumeros, {}); }

void TNetXiTrans::ApresSuppression(const TNumerosArticles& ANumeros) { Publier(cNotifApresSuppression, ANumeros, {}); }

}  // namespace orv
