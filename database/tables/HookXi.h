// The hooks of an in-memory table: objects that the table tells about every change of its articles
// and that may refuse an addition, a change or a deletion (the sorted indexes are the main ones).
// A table owns its hooks and calls them in registration order. TIndexXi is the contract of an
// index: the table's numbers in an order of its own, with ranks and walks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/containers/BTreeNode.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class TCustomXi;

using TNumerosArticles = std::vector<uint32_t>;

// Compares two article contents: negative, zero or positive. ALevel <= 0 compares the whole key,
// ALevel = L > 0 only its first L fields.
using TComparateurContenu_ = std::function<int32_t(const void* AContenu1, const void* AContenu2, int32_t ALevel)>;

class THookXi : public TObjetInterfacable {
  ORV_CLASSE(THookXi, TObjetInterfacable)
public:
  explicit THookXi(TCustomXi* AXi) : TObjetInterfacable(false), FXi(AXi) {}

  TCustomXi* GetXi() const { return FXi; }

  // The protocol, in the order the table calls it. AContenu and the contents of the articles
  // named are readable for the duration of the call.
  virtual bool AccepteAjout(uint32_t ANumero, const void* AContenu);
  virtual void ApresAjout(uint32_t ANumero);
  virtual bool AccepteModification(uint32_t ANumero, const void* AContenuCourant, const void* ANouveauContenu);
  virtual void ApresModification(uint32_t ANumero);
  // A change of ATaille bytes at AOffset of the record alone (a plain field the table writes in
  // place, TCustomXi::ModifierChamp). A hook whose answers and work never depend on those bytes
  // says so through LitOctets and is then not called at all; the others get
  // AccepteModificationChamp in place of AccepteModification (AValeur: the new bytes), then
  // ApresModification. By default the new record is built in a scratch record of the table and
  // AccepteModification asked. The table asks LitOctets once per field: its answer may not change
  // during the hook's life.
  virtual bool LitOctets(int32_t AOffset, int32_t ATaille) const;
  virtual bool AccepteModificationChamp(uint32_t ANumero, const void* AContenuCourant, int32_t AOffset, int32_t ATaille,
                                        const void* AValeur);
  virtual bool AccepteSuppression(const TNumerosArticles& ANumeros);
  virtual void AvantSuppression(const TNumerosArticles& ANumeros);
  virtual void ApresSuppression(const TNumerosArticles& ANumeros);
  virtual void Vider();
  // Opening a transaction level: the state to keep for it, handed back to Commit or Rollback
  // when the level closes and freed then.
  virtual std::unique_ptr<TObject> InitTrans() = 0;
  virtual void Rollback(TObject* AEtat) = 0;
  virtual void Commit(TObject* AEtat) = 0;
  // Changes a key in place until no other article has it; false when it cannot.
  virtual bool RendreCleUnique(void* AContenu);

  // What names the hook in a refusal: its class name.
  virtual String ToString() const;

private:
  TCustomXi* FXi;  // the table, which owns the hook
};

class TIndexXi : public THookXi {
  ORV_CLASSE(TIndexXi, THookXi)
public:
  // AComparateur: the object behind the comparison, owned (may be nil).
  TIndexXi(TCustomXi* AXi, std::unique_ptr<TObject> AComparateur, TComparateurContenu_ AComparaison);
  ~TIndexXi() override;

  // The first article in the index's order: rank 1, its position and number (0 when empty), and
  // the version of the index the position belongs to.
  virtual void Premier(int32_t& ARang, LeafNodeRef& APosition, int32_t& AVersion, uint32_t& ANumero) = 0;
  // The next article; number 0 at the end.
  virtual void Suivant(int32_t& ARang, LeafNodeRef& APosition, int32_t& AVersion, uint32_t& ANumero) = 0;
  // The number at a 1-based rank, 0 outside 1..Nombre.
  virtual uint32_t NumeroDuRang(int32_t ARang) = 0;
  // The 1-based rank of a number, 0 when it is not in the index.
  virtual int32_t RangDuNumero(uint32_t ANumero) = 0;
  virtual TNumerosArticles Numeros() = 0;
  virtual int32_t Nombre() = 0;

  // Indexes keep nothing per level of their own.
  std::unique_ptr<TObject> InitTrans() override { return nullptr; }
  // The class name, then a space and the comparer's text when there is a comparer.
  String ToString() const override;

  const TComparateurContenu_& GetComparaison() const { return FComparaison; }
  TObject* GetComparateur() const { return FComparateur.get(); }

private:
  std::unique_ptr<TObject> FComparateur;
  TComparateurContenu_ FComparaison;
};

}  // namespace orv
