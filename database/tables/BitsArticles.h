// A set of article numbers of one table held as one bit per number above the table's base: what a
// sorted index keeps of the articles still to insert. Testing, adding and removing a number cost
// no search; the numbers come out in ascending order. A transaction level copies the bits before
// its first change and puts them back when it is rolled back. One thread, with its table.
#pragma once

#include <cstdint>
#include <vector>

namespace orv {

class TBitsArticles {
public:
  // ABase: the table's base number; numbers at or below it name no article and are never held.
  explicit TBitsArticles(uint32_t ABase) : FBase(ABase) {}
  TBitsArticles(const TBitsArticles&) = delete;
  TBitsArticles& operator=(const TBitsArticles&) = delete;

  bool Contains(uint32_t ANumero) const {
    const uint32_t relatif = ANumero - FBase;
    return ANumero > FBase && relatif / 64 < FMots.size() && (FMots[relatif / 64] >> (relatif % 64) & 1u) != 0;
  }
  // True when the number was not held.
  bool Add(uint32_t ANumero);
  // True when the number was held.
  bool Remove(uint32_t ANumero);
  void Clear();
  int32_t Count() const { return FNombre; }
  // The smallest number held, 0 when none.
  uint32_t Premier() const;
  // The numbers held, ascending.
  std::vector<uint32_t> GetItems() const;

  // Transaction levels, opened and closed in pairs; Commit hands the level's changes to the
  // enclosing level.
  void InitTrans() { FNiveaux.emplace_back(); }
  void Commit();
  void Rollback();

private:
  struct TNiveau {
    bool Sauve = false;  // the bits below were copied before the level's first change
    std::vector<uint64_t> Mots;
    int32_t Nombre = 0;
  };
  // Before a change: the innermost level keeps the bits as they were.
  void Sauver();

  uint32_t FBase;
  std::vector<uint64_t> FMots;
  int32_t FNombre = 0;
  std::vector<TNiveau> FNiveaux;
};

}  // namespace orv
