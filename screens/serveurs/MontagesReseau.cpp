/*
 * Turns the text of a mount table into a list of UNC shares with their mount points. The file is
 * first read whole within a size limit, then cut into lines and blank-separated fields, of which
 * the first three are source, mount point and kind. SMB and NFS sources are brought to one
 * backslash form before a common check that they name a share; a line failing a step is dropped
 * without stopping the rest.
 */
#include "screens/serveurs/MontagesReseau.h"

#include <algorithm>
#include <string>

#include "platform/rtl/FileStream.h"
#include "screens/serveurs/CheminsADistance.h"

namespace orv {

namespace {

// A mount table is small; more than this is not one.
constexpr int64_t cTailleMaxTableMontages = 1 << 20;

// An unreadable file and an oversized one both give an empty text, so the caller sees no mounts
// rather than an error.
String LireTexteBorne(const String& AFichier) {
  try {
    TFileStream flux(AFichier, fmOpenRead, TypeVerrouPartage::vpDescription);
    std::string octets;
    char tampon[4096];
    for (int64_t lus; (lus = flux.Read(tampon, sizeof tampon)) > 0;) {
      octets.append(tampon, static_cast<size_t>(lus));
      // Checked after each block of at most 4096 bytes, so memory stays bounded even if the file
      // reports no size. Returning nothing avoids parsing a table cut mid-line.
      if (static_cast<int64_t>(octets.size()) > cTailleMaxTableMontages) return {};
    }
    return UTF8ToString(octets);
  } catch (const Exception&) {
    return {};
  }
}

// The mount table writes a space in a field as "\040".
String DecoderChampMontage(StringView AChamp) {
  String resultat;
  for (size_t i = 0; i < AChamp.size(); ++i) {
    // Three characters must follow the backslash; a shorter or non-octal sequence is copied
    // unchanged.
    if (AChamp[i] == u'\\' && i + 3 < AChamp.size()) {
      const StringView code = AChamp.substr(i + 1, 3);
      if (std::all_of(code.begin(), code.end(), [](char16_t AC) { return AC >= u'0' && AC <= u'7'; })) {
        // For "\040" this gives 0*64 + 4*8 + 0 = 32, the space.
        resultat += static_cast<char16_t>((code[0] - u'0') * 64 + (code[1] - u'0') * 8 + (code[2] - u'0'));
        i += 3;
        continue;
      }
    }
    resultat += AChamp[i];
  }
  return resultat;
}

}  // namespace

std::vector<TypeMontageReseau> LireMontagesReseau(StringView AContenu) {
  std::vector<TypeMontageReseau> montages;
  size_t debut = 0;
  while (debut < AContenu.size()) {
    size_t fin = AContenu.find(u'\n', debut);
    // The last line may lack its line feed.
    if (fin == StringView::npos) fin = AContenu.size();
    const StringView ligne = AContenu.substr(debut, fin - debut);
    debut = fin + 1;
    std::vector<StringView> champs;
    for (size_t p = 0; p < ligne.size();) {
      while (p < ligne.size() && (ligne[p] == u' ' || ligne[p] == u'\t')) ++p;
      const size_t d = p;
      while (p < ligne.size() && ligne[p] != u' ' && ligne[p] != u'\t') ++p;
      if (p > d) champs.push_back(ligne.substr(d, p - d));
    }
    if (champs.size() < 3) continue;
    const StringView genre = champs[2];
    // Decoded only after the split, otherwise an encoded space would cut the field in two.
    String source = DecoderChampMontage(champs[0]);
    if (genre == u"cifs" || genre == u"smb3") {
      if (!EstCheminUNC(source)) continue;
      std::replace(source.begin(), source.end(), u'/', u'\\');
    } else if (genre == u"nfs" || genre == u"nfs4") {
      const size_t deuxPoints = source.find(u':');
      // Without a host before the colon no UNC path can be formed.
      if (deuxPoints == String::npos || deuxPoints == 0) continue;
      String exportation = source.substr(deuxPoints + 1);
      while (!exportation.empty() && exportation.front() == u'/') exportation.erase(0, 1);
      std::replace(exportation.begin(), exportation.end(), u'/', u'\\');
      // "srv:/data/x" becomes "\\srv\data\x"; the leading slashes were removed so that the
      // separator is not doubled.
      source = u"\\\\" + source.substr(0, deuxPoints) + u"\\" + exportation;
    } else {
      continue;
    }
    source = SansDelimiteurFinalADistance(source);
    if (RacineUNC(source).empty()) continue;
    montages.push_back(TypeMontageReseau{source, DecoderChampMontage(champs[1])});
  }
  return montages;
}

std::vector<TypeMontageReseau> LireTableMontagesReseau(const String& AFichier) {
  return LireMontagesReseau(LireTexteBorne(AFichier));
}

}  // namespace orv
