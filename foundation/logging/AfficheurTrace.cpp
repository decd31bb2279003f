/*
 * Passes texts on to the derived class's Afficher while remembering the last one under each key,
 * so that a repeat can be held back and a change shown beside what it replaces. Results are turned
 * into text and take the same path. The two free functions supply the diff tool's path and
 * arguments.
 */
#include "foundation/logging/AfficheurTrace.h"

#include "foundation/logging/GestionRapportErreur.h"
#include "platform/win/CleRegistre.h"

namespace orv {

void TAfficheurTrace::AfficherResultat(StringView ATitre, const Ref<IResultat>& AResultat, StringView ACle,
                                       bool ASiModifie, int AMode) {
  AfficherTexte(ATitre, FormaterResultatEnTexte(AResultat, 0), ACle, ASiModifie, AMode);
}

void TAfficheurTrace::AfficherTexte(StringView ATitre, StringView ATexte, StringView ACle,
                                    bool ASiModifie, int AMode) {
  // Suspensions are counted, so nested ones must each be resumed. A text dropped here isn't
  // remembered: the next one is compared with the last text that got through.
  if (FSuspensions != 0) return;
  auto it = FDernieresTraces.find(ACle);
  const bool nouvelle = it == FDernieresTraces.end();
  if (ASiModifie && !nouvelle && it->second == ATexte) return;
  String precedent;
  if (nouvelle) it = FDernieresTraces.emplace(String(ACle), String()).first;
  else precedent = it->second;
  // Stored before Afficher runs, which is why the earlier text was copied into precedent first.
  it->second = ATexte;
  Afficher(ATitre, ATexte, precedent, AMode);
}

void TAfficheurTrace::Oublier(StringView ACle) {
  auto it = FDernieresTraces.find(ACle);
  if (it != FDernieresTraces.end()) FDernieresTraces.erase(it);
}

String CheminComparateurTraces() {
  return LireTexteRegistre(HKEY_CURRENT_USER, u"Software\\Thingamahoochie\\WinMerge", u"Executable");
}

std::vector<String> ArgumentsComparaisonTraces(StringView AFichierAncien, StringView AFichierNouveau) {
  return {u"/e",     u"/wl", u"/wr", u"/dl", u"Ancienne trace", u"/dr", u"Nouvelle trace",
          String(AFichierAncien), String(AFichierNouveau)};
}

}  // namespace orv
