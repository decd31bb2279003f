/*
 * Builds the items of a pattern list from file extensions and tests file names against a pattern
 * text. Both directions look for "*" plus an extension plus ";" inside the text, so the closing
 * ";" is what keeps one extension from matching the start of a longer one.
 */
#include "screens/serveurs/MotifsRechercheFichiers.h"

#include "platform/rtl/Casse.h"

namespace orv {

namespace {

// Folds only A to Z; accented letters keep their case.
String MinusculesMotifs(StringView ATexte) {
  String resultat(ATexte);
  for (char16_t& c : resultat)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return resultat;
}

bool ContientSansCasse(StringView ATexte, StringView AMotif) {
  return MinusculesMotifs(ATexte).find(MinusculesMotifs(AMotif)) != String::npos;
}

bool FinitParSansCasse(StringView ATexte, StringView AFin) {
  // The length test comes first because the subtraction would wrap around on a shorter text.
  return ATexte.size() >= AFin.size() && EgalSansCasse(ATexte.substr(ATexte.size() - AFin.size()), AFin);
}

// From the last dot of the name part; empty when it has none.
StringView ExtensionMotif(StringView ANom) {
  const size_t separateur = ANom.find_last_of(u"\\/");
  const size_t point = ANom.rfind(u'.');
  // A dot before the last separator belongs to a folder, not to the name.
  if (point == StringView::npos || (separateur != StringView::npos && point < separateur)) return {};
  return ANom.substr(point);
}

}  // namespace

TypeMotifsRecherche MotifsRecherche(const std::vector<String>& AExtensions, StringView ADernierTexte) {
  TypeMotifsRecherche motifs;
  String tous;
  for (const String& extension : AExtensions) {
    const String item = u"*" + extension;
    motifs.Items.push_back(item);
    // After ".zip", ".arch.zip" is left out because "*.zip;" is already present; its own item
    // remains in the list.
    if (!ContientSansCasse(tous + u";", u"*" + String(ExtensionMotif(extension)) + u";")) tous += u";" + item;
    if (item == ADernierTexte) motifs.Selection = static_cast<int>(motifs.Items.size()) - 1;
  }
  if (AExtensions.size() >= 2) {
    // Drops the leading ";" that the first extension always adds.
    motifs.Items.push_back(tous.substr(1));
    if (motifs.Items.back() == ADernierTexte) motifs.Selection = static_cast<int>(motifs.Items.size()) - 1;
  }
  if (motifs.Selection < 0 && !motifs.Items.empty()) motifs.Selection = 0;
  return motifs;
}

bool NomCorrespondAuxMotifs(StringView AFichier, StringView ATexte) {
  const StringView extension = ExtensionMotif(AFichier);
  const String texte = String(ATexte) + u";";
  // "a.arch.zip" has ".zip" as its extension, so the double endings need their own test before the
  // general one.
  if (EgalSansCasse(extension, u".zip")) {
    if (FinitParSansCasse(AFichier, u".arch.zip") && ContientSansCasse(texte, u"*.arch.zip;")) return true;
    if (FinitParSansCasse(AFichier, u".sauv.zip") && ContientSansCasse(texte, u"*.sauv.zip;")) return true;
  }
  return !extension.empty() && ContientSansCasse(texte, u"*" + String(extension) + u";");
}

}  // namespace orv
