/*
 * Records distinct strings by kind for the debugger, in one process-wide state that the static
 * methods share. The three Trace methods go through DebuggerListeImageAjouter, which checks the
 * switch and removes duplicates; Liste reads the result back. Nothing here locks that state.
 */
#include "foundation/logging/DebuggerListeImage.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace orv {

namespace {

// The vector keeps the order and the set answers whether a string is known. Both hold the same
// strings, so they must be filled and cleared together.
struct DebuggerListeImageEnsemble {
  std::vector<String> Ordre;
  std::unordered_set<String> Presents;
};

struct DebuggerListeImageEtat {
  bool Actif = false;
  std::array<DebuggerListeImageEnsemble, 3> Ensembles;
};

DebuggerListeImageEtat& DebuggerListeImageTrace() {
  static DebuggerListeImageEtat etat;
  return etat;
}

void DebuggerListeImageAjouter(TDebugType AType, StringView AValeur) {
  DebuggerListeImageEtat& etat = DebuggerListeImageTrace();
  if (!etat.Actif || AValeur.empty()) return;
  // The enumeration value is the index, so a new kind needs a larger array.
  DebuggerListeImageEnsemble& ensemble = etat.Ensembles[static_cast<size_t>(AType)];
  String valeur(AValeur);
  if (ensemble.Presents.insert(valeur).second) ensemble.Ordre.push_back(std::move(valeur));
}

}  // namespace

bool TDebuggerListeImage::Actif() { return DebuggerListeImageTrace().Actif; }
void TDebuggerListeImage::SetActif(bool AActif) { DebuggerListeImageTrace().Actif = AActif; }

void TDebuggerListeImage::TraceImgRessource(StringView ANomRessource) {
  DebuggerListeImageAjouter(dtPng, ANomRessource);
}
void TDebuggerListeImage::TracePiktFontChar(StringView AChars) { DebuggerListeImageAjouter(dtPiktChar, AChars); }
void TDebuggerListeImage::TraceTexteBrut(StringView ATexte) { DebuggerListeImageAjouter(dtTextBrut, ATexte); }

void TDebuggerListeImage::Reset() {
  for (DebuggerListeImageEnsemble& e : DebuggerListeImageTrace().Ensembles) {
    e.Ordre.clear();
    e.Presents.clear();
  }
}

// Gives the live list, not a copy: later recording or Reset changes what the caller sees.
const std::vector<String>& TDebuggerListeImage::Liste(TDebugType AType) {
  return DebuggerListeImageTrace().Ensembles.at(static_cast<size_t>(AType)).Ordre;
}

}  // namespace orv
