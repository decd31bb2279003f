// The cut and the word wrap of printing as their definition reads: one character, one word at a
// time, each candidate measured. The drawing toolbox searches its cut points instead; these are
// what it must answer (the tests and the benchmark compare both).
#pragma once

#include <vector>

#include "platform/rtl/String.h"
#include "platform/vcl/Canvas.h"

namespace orv::test {

inline String CouperTexteUnParUn(TCanvas& ACanvas, int ALargeur, StringView ATexte, StringView ATexteCoupure) {
  String resultat(ATexte);
  StringView travail = ATexte;
  while (ACanvas.TextWidth(resultat) > ALargeur && !travail.empty()) {
    travail.remove_suffix(1);
    resultat = String(travail) + String(ATexteCoupure);
  }
  return resultat;
}

inline size_t DernierSeparateurReference(StringView AChaine, StringView ASeparateurs, size_t ALongueur) {
  for (size_t i = ALongueur; i > 0; --i) {
    if (ASeparateurs.find(AChaine[i - 1]) != StringView::npos) return i;
  }
  return 0;
}

// The word wrap peeling one word at a time from the end, halving long texts into the rest.
inline bool DecomposerTexteUnParUn(TCanvas& ACanvas, StringView AChaine, int ALargeurMax, StringView ASeparateur,
                                   std::vector<String>* ATableau, bool ACouperSansSeparateur) {
  if (!ATableau) return false;
  const auto tient = [&](StringView ATexte) { return ACanvas.TextWidth(ATexte) <= ALargeurMax; };
  bool resultat = true;
  String s(Trim(AChaine));
  if (s.empty()) ATableau->emplace_back();
  String reste;
  while (!s.empty()) {
    if (tient(s)) {
      ATableau->push_back(s);
      break;
    }
    size_t p = DernierSeparateurReference(s, ASeparateur, s.size());
    if (p == s.size() && s.size() > 1) p = DernierSeparateurReference(s, ASeparateur, s.size() - 1);
    String queue = p == 0 ? s : String(Trim(StringView(s).substr(p)));
    if (queue.empty()) {
      resultat = false;
      break;
    }
    String tete(Trim(StringView(s).substr(0, p)));
    bool motCoupe = false;
    if (!tient(queue) && tient(tete)) {
      tete = s;
      queue.clear();
      while (!tete.empty() && int64_t{ACanvas.TextWidth(tete)} > 4 * int64_t{ALargeurMax}) {
        const size_t moitie = tete.size() / 2;
        queue.insert(0, StringView(tete).substr(moitie));
        tete.resize(moitie);
        motCoupe = true;
      }
      while (!tete.empty() && !tient(tete)) {
        const StringView nette = Trim(tete);
        const size_t q = nette.rfind(u' ');
        if (q != StringView::npos && q > 0) {
          String mot(Trim(nette.substr(q + 1)));
          mot += u' ';
          queue.insert(0, mot);
          tete = String(Trim(nette.substr(0, q + 1)));
        } else {
          queue.insert(queue.begin(), tete.back());
          tete.pop_back();
          motCoupe = true;
        }
      }
      resultat = false;
    }
    if (!(motCoupe && !ACouperSansSeparateur)) reste = reste.empty() ? queue : queue + u" " + reste;
    s = tete;
    if (!s.empty() && tient(s)) {
      String ligne = s;
      if (motCoupe && !ACouperSansSeparateur && !queue.empty()) ligne += queue.front();
      ATableau->push_back(std::move(ligne));
      s = std::move(reste);
      reste.clear();
      resultat = true;
    }
  }
  return resultat;
}

}  // namespace orv::test
