// The index every table owns: its articles in the order of their numbers. It holds nothing of its
// own; ranks and numbers come from the table's extent and free numbers.
#pragma once

#include <cstdint>

#include "database/tables/HookXi.h"

namespace orv {

class TEnsemble_Transactionnel;

class TIndexCreation_ : public TIndexXi {
  ORV_CLASSE(TIndexCreation_, TIndexXi)
public:
  explicit TIndexCreation_(TCustomXi* AXi);

  void Premier(int32_t& ARang, LeafNodeRef& APosition, int32_t& AVersion, uint32_t& ANumero) override;
  void Suivant(int32_t& ARang, LeafNodeRef& APosition, int32_t& AVersion, uint32_t& ANumero) override;
  uint32_t NumeroDuRang(int32_t ARang) override;
  int32_t RangDuNumero(uint32_t ANumero) override;
  TNumerosArticles Numeros() override;
  int32_t Nombre() override;
  void Rollback(TObject*) override {}
  void Commit(TObject*) override {}

  // The number of rank ARang among ANombre articles numbered from ABase + 1, the relative numbers
  // ALibres (ascending) being free; 0 outside 1..ANombre. The search over the free numbers halves
  // them when there are more than 7, else passes over them.
  static uint32_t NumeroDuRangLibres(uint32_t ABase, const TEnsemble_Transactionnel& ALibres, int32_t ANombre,
                                     int32_t ARang);
  // The two searches, each on its own.
  static uint32_t RelatifDuRangDichotomie(const TEnsemble_Transactionnel& ALibres, uint32_t ARang);
  static uint32_t RelatifDuRangLineaire(const TEnsemble_Transactionnel& ALibres, uint32_t ARang);
  // The rank of ANumero, 0 when it is a free number.
  static int32_t RangDuNumeroLibres(uint32_t ABase, const TEnsemble_Transactionnel& ALibres, uint32_t ANumero);
};

}  // namespace orv
