/*
 * Remembers which articles of a table were marked and works out a short list to go through in
 * place of the whole table. NoterArticle marks articles one by one and ToutNoter gives up on
 * detail; Ordre then lists the marked articles and those under them, each parent before its
 * children. FMarques answers whether an article is marked and FNotes lists the marks, so clearing
 * costs no more than the marks made. When Ordre returns false the marks stay until Oublier.
 */
#include "lists/tables/SuiviVisibilite.h"

#include <algorithm>
#include <cstring>

#include "database/tables/CustomXi.h"
#include "foundation/serialisation/InfosChamps.h"

namespace orv {

namespace {

// Deeper than this, or more marks than a part of the table, and one pass over every article
// costs less than the walks.
constexpr int32_t kProfondeurMax = 256;
// Up to 64 marks are accepted whatever the table's size, then an eighth of it: 125 marks for 1000
// articles.
constexpr std::size_t kNotesMinPleines = 64;
constexpr std::size_t kPartNotesPleines = 8;

uint32_t LirePere(const TCustomXi& AXi, uint32_t ANumero, int32_t AOffsetPere) {
  const void* contenu = AXi.ContenuOuNil(ANumero);
  uint32_t pere = 0;
  if (contenu != nullptr) std::memcpy(&pere, static_cast<const std::byte*>(contenu) + AOffsetPere, sizeof pere);
  return pere;
}

}  // namespace

void TSuiviVisibilite::NoterArticle(uint32_t ANumero, uint32_t ANumeroBase) {
  if (FTout || ANumero <= ANumeroBase) return;
  const uint32_t relatif = ANumero - ANumeroBase;
  // At least doubling keeps a run of rising numbers from resizing at each call.
  if (relatif >= FMarques.size()) FMarques.resize(std::max<std::size_t>(relatif + 1, FMarques.size() * 2), 0);
  if (FMarques[relatif] != 0) return;
  FMarques[relatif] = 1;
  FNotes.push_back(relatif);
}

void TSuiviVisibilite::EffacerMarques() {
  for (const uint32_t relatif : FNotes) FMarques[relatif] = 0;
  FNotes.clear();
}

void TSuiviVisibilite::ToutNoter() {
  FTout = true;
  FEnfantsValides = false;
  EffacerMarques();
}

void TSuiviVisibilite::Oublier() {
  FTout = false;
  EffacerMarques();
}

void TSuiviVisibilite::ConstruireEnfants(const TCustomXi& AXi, int32_t AOffsetPere) {
  const uint32_t base = AXi.GetNumeroBase();
  const auto etendue = static_cast<uint32_t>(AXi.Etendue());
  // Counted per parent at [relative + 1], then turned into starts.
  FDebutEnfants.assign(static_cast<std::size_t>(etendue) + 2, 0);
  for (const uint32_t numero : AXi.Numeros()) {
    const uint32_t pere = LirePere(AXi, numero, AOffsetPere);
    // Both passes must apply this same test, or the second would write outside the places counted.
    // The children of relative number r end up from FDebutEnfants[r] up to, but excluding,
    // FDebutEnfants[r + 1].
    if (pere > base && pere - base <= etendue) ++FDebutEnfants[pere - base + 1];
  }
  for (std::size_t i = 1; i < FDebutEnfants.size(); ++i) FDebutEnfants[i] += FDebutEnfants[i - 1];
  FEnfants.resize(FDebutEnfants.back());
  // A copy moves on as children are placed, so FDebutEnfants keeps the starts.
  std::vector<uint32_t> suivant(FDebutEnfants.begin(), FDebutEnfants.end() - 1);
  for (const uint32_t numero : AXi.Numeros()) {
    const uint32_t pere = LirePere(AXi, numero, AOffsetPere);
    if (pere > base && pere - base <= etendue) FEnfants[suivant[pere - base]++] = numero;
  }
  FEnfantsValides = true;
}

bool TSuiviVisibilite::Ordre(const TCustomXi& AXi, const TInfoChamp* AChampPere, std::vector<uint32_t>& AOrdre) {
  AOrdre.clear();
  if (FTout) return false;
  const auto nombre = static_cast<std::size_t>(AXi.NombreArticles());
  if (FNotes.size() > std::max(kNotesMinPleines, nombre / kPartNotesPleines)) return false;
  const uint32_t base = AXi.GetNumeroBase();
  std::sort(FNotes.begin(), FNotes.end());
  if (AChampPere == nullptr) {
    for (const uint32_t relatif : FNotes) AOrdre.push_back(base + relatif);
    EffacerMarques();
    return true;
  }
  const int32_t offsetPere = AChampPere->GetOffset();
  // The marked articles with no marked ancestor: the others are reached from them.
  std::vector<uint32_t> racines;
  for (const uint32_t relatif : FNotes) {
    const uint32_t numero = base + relatif;
    bool couvert = false;
    int32_t profondeur = 0;
    for (uint32_t pere = LirePere(AXi, numero, offsetPere); pere != 0; pere = LirePere(AXi, pere, offsetPere)) {
      // A loop through the article itself is caught at once, any other by the depth limit.
      if (pere == numero || ++profondeur > kProfondeurMax) return false;
      // If 3 and 7 are marked and 7 is under 3, only 3 is a root; listing 7 as well would give its
      // branch twice.
      if (pere > base && Marque(pere - base)) {
        couvert = true;
        break;
      }
    }
    if (!couvert) racines.push_back(numero);
  }
  if (!FEnfantsValides) ConstruireEnfants(AXi, offsetPere);
  // Each article is reached once at most; the bound only keeps a damaged tree from running on.
  const std::size_t limite = nombre + FNotes.size();
  for (const uint32_t racine : racines) {
    // Each root then, level by level, the articles under it.
    std::size_t i = AOrdre.size();
    AOrdre.push_back(racine);
    // AOrdre is also the queue: children are appended while it is read, so it is walked by index,
    // as an insertion may move its storage.
    for (; i < AOrdre.size(); ++i) {
      const uint32_t relatif = AOrdre[i] - base;
      if (relatif + 1 >= FDebutEnfants.size() || FDebutEnfants[relatif] == FDebutEnfants[relatif + 1]) continue;
      AOrdre.insert(AOrdre.end(), FEnfants.begin() + FDebutEnfants[relatif],
                    FEnfants.begin() + FDebutEnfants[relatif + 1]);
    }
    if (AOrdre.size() > limite) {
      AOrdre.clear();
      return false;
    }
  }
  EffacerMarques();
  return true;
}

}  // namespace orv
