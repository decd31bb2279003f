// The comparer of the outside identifiers of the users (obfuscated logins): two identifiers are
// equal when they differ only in letter case or accents. Revealing an obfuscated value costs, and
// an index compares each value many times while a base loads, so the comparer keeps per stored
// value a comparison key (the collation key of the revealed text at primary strength, in memory
// only), made once when the article is added or changed and dropped when it is deleted; the clear
// text is wiped at once. A value that no article holds (a search key) is revealed for the
// comparison; only the key of the last such value is kept, for the next comparisons of the same
// search. A search by an identifier in clear goes through a probe (TSondeEnClair): its key is made
// from the clear text at once, without obfuscating it to reveal it again. The order among different
// identifiers is the collation's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "database/tables/HookXi.h"
#include "foundation/serialisation/AttributsTypes.h"
#include "system/crypto/Offuscation.h"

namespace orv {

// Reveals an obfuscated login (its clear text); raises when the value cannot be revealed.
using TRevelateurLogin = std::function<String(const TypeLoginOffusque& ALogin)>;

class TComparateurIdentifiantSource : public TObjetInterfacable, public IComparateurNonType {
  ORV_CLASSE(TComparateurIdentifiantSource, TObjetInterfacable, IComparateurNonType)
public:
  // Built auto-free (Creer<…>(true, …)). AXi and AOffset: the table and the field's offset in its
  // records, to make the keys again after a rollback. Without ARevelateur, ValeurEnClair.
  TComparateurIdentifiantSource(bool AAutoLiberation, TCustomXi* AXi, int32_t AOffset,
                                TRevelateurLogin ARevelateur = {});
  ~TComparateurIdentifiantSource() override;

  // Both arguments are TypeLoginOffusque values.
  int32_t Comparer(const void* AA, const void* AB) override;

  // The key of a stored value: made (or counted once more) and dropped.
  void Retenir(const TypeLoginOffusque& AValeur);
  void Oublier(const TypeLoginOffusque& AValeur);
  // Drops every key; they are made again from the table's articles at the next comparison.
  void ViderCache();
  std::size_t TailleCache() const;

  // While it lives, Valeur() (and its copies: they share its bytes) compares as the identifier
  // AEnClair would once obfuscated (trimmed, case and accents ignored), with no obfuscation; the key
  // made is dropped at the end. One at a time per comparer.
  class TSondeEnClair {
  public:
    TSondeEnClair(TComparateurIdentifiantSource& AComparateur, StringView AEnClair);
    ~TSondeEnClair();
    TSondeEnClair(const TSondeEnClair&) = delete;
    TSondeEnClair& operator=(const TSondeEnClair&) = delete;
    const TypeLoginOffusque& Valeur() const { return FValeur; }

  private:
    TComparateurIdentifiantSource& FComparateur;
    TypeLoginOffusque FValeur;
  };

private:
  struct TCache;
  bool EstSonde(const TypeLoginOffusque& AValeur) const;
  std::string CleCalculee(const TypeLoginOffusque& AValeur) const;
  // The cached key, or the key computed into ACalculee for a value no article holds.
  const std::string& Cle(const TypeLoginOffusque& AValeur, std::string& ACalculee);

  TCustomXi* FXi;  // the table, which owns the comparer through its field
  int32_t FOffset;
  TRevelateurLogin FRevelateur;
  std::unique_ptr<TCache> FCache;
};

// Keeps the comparer's keys in step with the table's articles: made when an article is added or
// changed (before the indexes compare it), dropped when it is deleted or its value replaced. A key
// taken for a change that a later hook refuses is given back at the next change.
class THookCacheIdentifiantSource : public THookXi {
  ORV_CLASSE(THookCacheIdentifiantSource, THookXi)
public:
  // AComparateur: held by the field of the table, which outlives its hooks' use of it.
  THookCacheIdentifiantSource(TCustomXi* AXi, TComparateurIdentifiantSource* AComparateur, int32_t AOffset);

  bool AccepteAjout(uint32_t ANumero, const void* AContenu) override;
  void ApresAjout(uint32_t ANumero) override;
  bool AccepteModification(uint32_t ANumero, const void* AContenuCourant, const void* ANouveauContenu) override;
  void ApresModification(uint32_t ANumero) override;
  void AvantSuppression(const TNumerosArticles& ANumeros) override;
  void Vider() override;
  std::unique_ptr<TObject> InitTrans() override { return nullptr; }
  // The contents come back without telling the hooks: the keys are made again on their next use.
  void Rollback(TObject* AEtat) override;
  void Commit(TObject* AEtat) override { (void)AEtat; }

private:
  const TypeLoginOffusque& Valeur(const void* AContenu) const;
  void RendreEnAttente();

  TComparateurIdentifiantSource* FComparateur;
  int32_t FOffset;
  std::unique_ptr<TypeLoginOffusque> FEnAttente;
  std::unique_ptr<TypeLoginOffusque> FAncien;
};

}  // namespace orv
