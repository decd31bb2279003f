// The data of the HTML engine's benchmarks, made from a fixed seed in markup our engine and the toolkit's
// rich-text document both read, and the check that both sides did the same work: the letters of the two
// plain texts are equal once blanks and line, list or table separators are removed. No toolkit type here:
// the check is also tested with the engine alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/String.h"

namespace orv::bench {

inline constexpr uint32_t kGraineHtmlBanc = 20260614;

inline const std::vector<std::string>& MotsHtmlBanc() {
  static const std::vector<std::string> mots = {
      "élève",        "année",      "cours",        "salle",    "professeur", "mathématiques", "français",
      "histoire",     "géographie", "éducation",    "physique", "chimie",     "récréation",    "emploi",
      "du",           "temps",      "lundi",        "mardi",    "mercredi",   "jeudi",         "vendredi",
      "déjà",         "où",         "très",         "été",      "hôpital",    "forêt",         "garçon",
      "Noël",         "cœur",       "bibliothèque", "réunion",  "conseil",    "classe",        "groupe",
      "demi-journée", "semaine",    "début",        "fin",      "matière",    "enseignant",    "créneau",
      "libéré",       "absence",    "prévu",        "à",        "côté",       "théâtre",       "août",
      "février",      "décembre",   "intérêt",      "salle 12", "4e B",       "2nde",          "Hélène",
      "Zoé",          "Jérôme",     "François",     "Inès",     "Gaëlle",     "Benoît",        "Cécile",
      "Loïc"};
  return mots;
}

// The generator of one run: draws are the same on every machine (no library distribution whose result the
// standard leaves to the implementation).
class TGenerateurHtmlBanc {
public:
  explicit TGenerateurHtmlBanc(uint32_t AGraine = kGraineHtmlBanc) : FAlea(AGraine) {}

  // An integer in [AMin, AMax].
  int Entre(int AMin, int AMax) { return AMin + static_cast<int>(FAlea() % static_cast<uint32_t>(AMax - AMin + 1)); }
  const std::string& Mot() {
    return MotsHtmlBanc()[static_cast<size_t>(Entre(0, static_cast<int>(MotsHtmlBanc().size()) - 1))];
  }
  std::string Mots(int AMin, int AMax) {
    std::string texte;
    for (int i = Entre(AMin, AMax); i > 0; --i) {
      if (!texte.empty()) texte += ' ';
      texte += Mot();
    }
    return texte;
  }
  std::string Couleur() {
    static const char* const couleurs[] = {"#1a5fb4", "#c01c28", "#26a269", "#613583", "#986a44", "#e66100", "#000000"};
    return couleurs[Entre(0, 6)];
  }
  std::string Fond() {
    static const char* const fonds[] = {"#fff3c4", "#dbeafe", "#e0f2e9", "#fde2e4", "#eeeeee"};
    return fonds[Entre(0, 4)];
  }

  // One inline run of a list cell or a paragraph: plain words, a coloured span, bold, italic.
  std::string MorceauEnLigne() {
    switch (Entre(0, 6)) {
      case 0: return "<span style=\"color:" + Couleur() + "\">" + Mots(1, 2) + "</span>";
      case 1: return "<span style=\"background-color:" + Fond() + "\">" + Mots(1, 2) + "</span>";
      case 2: return "<span style=\"font-weight:bold;color:" + Couleur() + "\">" + Mots(1, 2) + "</span>";
      case 3: return "<b>" + Mots(1, 2) + "</b>";
      case 4: return "<i>" + Mots(1, 2) + "</i>";
      default: return Mots(1, 3);
    }
  }

  // A list cell's text: 60 to 200 bytes of UTF-8 (a line break now and then).
  std::string Fragment() {
    const size_t cible = static_cast<size_t>(Entre(60, 200));
    std::string html;
    for (;;) {
      std::string morceau = (html.empty() ? "" : (Entre(0, 9) == 0 ? "<br>" : " ")) + MorceauEnLigne();
      if (html.size() + morceau.size() > 200) {
        if (html.size() >= 60) break;
        continue;
      }
      html += morceau;
      if (html.size() >= cible) break;
    }
    return html;
  }

  std::string Paragraphe(size_t AOctets) {
    std::string html = "<p>";
    while (html.size() < AOctets) html += MorceauEnLigne() + ' ';
    return html + "</p>";
  }

  std::string Liste() {
    const bool ordonnee = Entre(0, 1) == 1;
    std::string html = ordonnee ? "<ol>" : "<ul>";
    for (int i = Entre(5, 10); i > 0; --i) html += "<li>" + MorceauEnLigne() + ' ' + MorceauEnLigne() + "</li>";
    return html + (ordonnee ? "</ol>" : "</ul>");
  }

  // A table of 10 to 20 columns: widths in pixels and in percent on the first row, a cell over two
  // columns on the second, a cell over two rows on the third.
  std::string Table() {
    const int colonnes = Entre(10, 20);
    const int lignes = Entre(4, 8);
    std::string html = "<table border=\"1\" cellpadding=\"2\">";
    for (int l = 0; l < lignes; ++l) {
      html += "<tr>";
      int cellules = colonnes;
      if (l == 1) {
        html += "<td colspan=\"2\">" + Mot() + "</td>";
        cellules -= 2;
      } else if (l == 2 && lignes > 3) {
        html += "<td rowspan=\"2\">" + Mot() + "</td>";
        cellules -= 1;
      } else if (l == 3) {
        cellules -= 1;  // under the cell of the row above
      }
      for (int c = 0; c < cellules; ++c) {
        std::string attributs;
        if (l == 0) attributs = c % 2 == 0 ? " width=\"50\"" : " width=\"4%\"";
        html += "<td" + attributs + ">" + (Entre(0, 3) == 0 ? "<b>" + Mot() + "</b>" : Mot()) + "</td>";
      }
      html += "</tr>";
    }
    return html + "</table>";
  }

  // About AOctets bytes of headings, long paragraphs, lists, and a table every section (about 60 to the
  // megabyte).
  std::string Document(size_t AOctets) {
    std::string html;
    while (html.size() < AOctets) {
      html += "<h2>" + Mots(2, 4) + "</h2>";
      html += Paragraphe(7200);
      html += Liste();
      html += Paragraphe(7200);
      html += Table();
    }
    return html;
  }

private:
  std::mt19937 FAlea;
};

inline std::vector<String> FragmentsHtmlBanc(size_t ANombre) {
  TGenerateurHtmlBanc generateur;
  std::vector<String> fragments;
  fragments.reserve(ANombre);
  for (size_t i = 0; i < ANombre; ++i) fragments.push_back(UTF8ToString(generateur.Fragment()));
  return fragments;
}

inline String DocumentHtmlBanc(size_t AOctets) { return UTF8ToString(TGenerateurHtmlBanc().Document(AOctets)); }

// The letters of a plain text: without blanks (no-break spaces, line and paragraph separators included) and
// without the characters a rich-text document puts between list items or table cells.
inline String LettresTexteHtml(StringView ATexte) {
  String lettres;
  lettres.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    switch (c) {
      case u' ':
      case u'\t':
      case u'\n':
      case u'\r':
      case u'\f':
      case u'\v':
      case u'\u00A0':
      case u'\u2028':
      case u'\u2029':
      case u'\uFDD0':  // the toolkit's start and end of a table cell or frame
      case u'\uFDD1':
      case u'\uFFFC':  // the object replacement character
        break;
      default: lettres += c;
    }
  }
  return lettres;
}

// Empty when both sides read the same letters; else where they first differ.
inline std::string EcartLettresHtml(StringView ANotre, StringView AAncre) {
  const String notre = LettresTexteHtml(ANotre);
  const String ancre = LettresTexteHtml(AAncre);
  if (notre == ancre) return {};
  size_t i = 0;
  while (i < notre.size() && i < ancre.size() && notre[i] == ancre[i]) ++i;
  const auto extrait = [i](const String& ATexte) {
    const size_t debut = i > 20 ? i - 20 : 0;
    return UTF8Encode(StringView(ATexte).substr(debut, 40));
  };
  return "les lettres diffèrent au caractère " + std::to_string(i) + " : « " + extrait(notre) + " » contre « " +
         extrait(ancre) + " »";
}

}  // namespace orv::bench
