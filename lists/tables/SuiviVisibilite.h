// What a display table must recompute of its visible fields: the articles added, changed or
// deleted since the last recomputation, each with the articles under it, or every article when
// something outside the records may have changed. A user's expansion then costs the rows under
// the expanded article, not the whole table. The table's change hook feeds it; the children of
// each article are kept as one packed list, rebuilt after the parent links changed.
// GUI thread only, with the table.
#pragma once

#include <cstdint>
#include <vector>

namespace orv {

class TCustomXi;
class TInfoChamp;

class TSuiviVisibilite {
public:
  TSuiviVisibilite() = default;
  TSuiviVisibilite(const TSuiviVisibilite&) = delete;
  TSuiviVisibilite& operator=(const TSuiviVisibilite&) = delete;

  // The article (existing or deleted) and every article under it are to be computed again.
  void NoterArticle(uint32_t ANumero, uint32_t ANumeroBase);
  // Some parent link changed: the children lists are rebuilt before the next use.
  void NoterLiens() { FEnfantsValides = false; }
  // Every article is to be computed again (and the marks are dropped).
  void ToutNoter();
  bool ToutARecalculer() const { return FTout; }
  bool RienANoter() const { return !FTout && FNotes.empty(); }
  // After a full recomputation: nothing is pending.
  void Oublier();

  // The marked articles not under another marked one, each followed by the articles under it,
  // parents before children; the marks are consumed. False (marks kept) when only a full
  // recomputation will do: too many marks, a loop of parent links, or a tree deeper than the
  // walk bounds. Without parent field every marked article stands alone.
  bool Ordre(const TCustomXi& AXi, const TInfoChamp* AChampPere, std::vector<uint32_t>& AOrdre);

private:
  void ConstruireEnfants(const TCustomXi& AXi, int32_t AOffsetPere);
  bool Marque(uint32_t ARelatif) const { return ARelatif < FMarques.size() && FMarques[ARelatif] != 0; }
  void EffacerMarques();

  bool FTout = true;
  std::vector<uint32_t> FNotes;   // numbers marked, each once
  std::vector<uint8_t> FMarques;  // per relative number (number - base)
  bool FEnfantsValides = false;
  std::vector<uint32_t> FDebutEnfants;  // per relative number, + 1: where its children start in FEnfants
  std::vector<uint32_t> FEnfants;       // article numbers, grouped by parent, ascending in each group
};

}  // namespace orv
