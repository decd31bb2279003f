// The table unit of a stored base with transactions (TNetBaseTrans): each creation, change and
// deletion of an article becomes a modification command ("MA" kind 0 or 1, "SB"), made only on a
// remote copy whose base emits commands and notifies; each change is published to the subscribers
// of the base of tables (operations 1 to 6). A command received while a transaction of the base is
// open is refused: the outermost transaction plays it when it ends.
#pragma once

#include "database/base/NetXi.h"

namespace orv {

class TNetBaseTrans;

class TNetXiTrans : public TNetXi {
  ORV_CLASSE(TNetXiTrans, TNetXi)
public:
  using TNetXi::TNetXi;

  // The stored base when it is a TNetBaseTrans, else nil.
  TNetBaseTrans* NetBaseTrans() const;

  void EnregistrerCreation(uint32_t ANumero) override;
  void EnregistrerModification(uint32_t ANumero) override;
  // No command for an empty array.
  void EnregistrerSuppression(const TNumerosArticles& ANumeros) override;
  // During a transaction of the base: the outermost transaction is told that commands wait, and
  // EExceptionTraitementCommandeSousTransaction is raised. Otherwise an article command executes
  // on this unit; any other command is ignored.
  Ref<IErreur> TraiterCommande(TCommandeModification& ACommande) override;

  void AvantCreation(void* AArticle) override;
  void ApresCreation(uint32_t ANumero) override;
  void AvantModification(uint32_t ANumero, const void* AArticle) override;
  void ApresModification(uint32_t ANumero) override;
  void AvantSuppression(const TNumerosArticles& ANumeros) override;
  void ApresSuppression(const TNumerosArticles& ANumeros) override;

private:
  // The base when it records commands now (remote copy, commands emitted, notify flag set).
  TNetBaseTrans* BasePourCommandes() const;
  void Publier(TypeOperation AOperation, std::vector<uint32_t> ANumeros, std::vector<const void*> AArticles);
};

}  // namespace orv
