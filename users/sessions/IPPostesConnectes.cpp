/*
 * Orders the table of connected workstations in four ways. The constructor declares one index per
 * ordering, each given a three-way comparison, and GetIndex maps a sort kind of the panel to one
 * of them. The comparisons share the same tail, address then identifier, and stop after the number
 * of keys asked for, so an index serves both the full ordering and searches on its leading keys.
 */
#include "users/sessions/IPPostesConnectes.h"

#include <algorithm>

namespace orv {

namespace {

// Relies on operator< alone: no subtraction can overflow on 64-bit tick counts, and for a bool,
// false sorts before true.
template <class V>
int32_t ComparerValeursPostes(const V& AA, const V& AB) {
  return AA < AB ? -1 : (AB < AA ? 1 : 0);
}

// Compares byte by byte, a prefix coming before the longer value: {1, 2} against {1, 2, 0} gives
// -1.
int32_t ComparerOctetsPostes(const TBytes& AA, const TBytes& AB) {
  return std::lexicographical_compare(AA.begin(), AA.end(), AB.begin(), AB.end())   ? -1
         : std::lexicographical_compare(AB.begin(), AB.end(), AA.begin(), AA.end()) ? 1
                                                                                    : 0;
}

// The address then the identifier, after the first key when there is one: ANiveau keys at
// most (all of them at 0 or below).
int32_t ComparerAdresseEtMachine(const TypeIPPosteConnecte& AA, const TypeIPPosteConnecte& AB, int32_t ANiveau,
                                 int32_t ARangAdresse) {
  // Ranks count from 1. With ARangAdresse 2 and ANiveau 2, the address counts but the identifier,
  // at rank 3, does not.
  const auto compte = [ANiveau](int32_t ARang) { return ANiveau <= 0 || ARang <= ANiveau; };
  if (compte(ARangAdresse)) {
    if (const int32_t c = ComparerOctetsPostes(AA.IP, AB.IP); c != 0) return c;
  }
  if (compte(ARangAdresse + 1)) return ComparerValeursPostes(AA.IdentifiantMachine, AB.IdentifiantMachine);
  return 0;
}

// The index of a first key (read by AChamp) followed by the address and the identifier.
template <class F>
auto ComparaisonPostesSur(F AChamp) {
  return [AChamp](const TypeIPPosteConnecte& AA, const TypeIPPosteConnecte& AB, int32_t ANiveau) {
    // The first key is compared whatever the depth; at depth 1 the call below skips both remaining
    // keys and returns 0.
    if (const int32_t c = ComparerValeursPostes(AChamp(AA), AChamp(AB)); c != 0) return c;
    return ComparerAdresseEtMachine(AA, AB, ANiveau, 2);
  };
}

}  // namespace

TXiIPPosteConnecte::TXiIPPosteConnecte() {
  FIndexIP = DeclarerIndexSurMethode(
      true, std::function<int32_t(const TypeIPPosteConnecte&, const TypeIPPosteConnecte&, int32_t)>(
                [](const TypeIPPosteConnecte& AA, const TypeIPPosteConnecte& AB, int32_t ANiveau) {
                  return ComparerAdresseEtMachine(AA, AB, ANiveau, 1);
                }));
  FIndexHeure = DeclarerIndexSurMethode(
      false, std::function<int32_t(const TypeIPPosteConnecte&, const TypeIPPosteConnecte&, int32_t)>(
                 ComparaisonPostesSur([](const TypeIPPosteConnecte& AP) { return AP.TickcountDernierEvenement; })));
  FIndexBlackListe = DeclarerIndexSurMethode(
      false, std::function<int32_t(const TypeIPPosteConnecte&, const TypeIPPosteConnecte&, int32_t)>(
                 ComparaisonPostesSur([](const TypeIPPosteConnecte& AP) { return AP.EnBlackListe; })));
  FIndexSuspensions = DeclarerIndexSurMethode(
      false, std::function<int32_t(const TypeIPPosteConnecte&, const TypeIPPosteConnecte&, int32_t)>(
                 ComparaisonPostesSur([](const TypeIPPosteConnecte& AP) { return AP.NombreSuspension; })));
}

TIndexComparaison<TypeIPPosteConnecte>* TXiIPPosteConnecte::GetIndex(int32_t ATri) const {
  switch (ATri) {
    case kTriPostesParHeure: return FIndexHeure;
    case kTriPostesParIP: return FIndexIP;
    case kTriPostesParBlackListe: return FIndexBlackListe;
    case kTriPostesParSuspensions: return FIndexSuspensions;
    default: return nullptr;
  }
}

}  // namespace orv
