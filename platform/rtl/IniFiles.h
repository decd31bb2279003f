// INI files read whole into memory: the language file beside the program and the small
// configuration files installed with the product. Sections keep the order of the file; section
// and key names compare without regard to ASCII case, as the Windows INI functions do.
#pragma once

#include <vector>

#include "platform/rtl/String.h"

namespace orv {

class TEncoding;

class TMemIniFile {
public:
  // Reads the file now. A missing or unreadable file gives an empty INI; a byte-order mark chooses
  // the encoding, else aEncodage (UTF-8 when none).
  explicit TMemIniFile(const String& aNomFichier, const TEncoding* aEncodage = nullptr);
  // From a text already read.
  static TMemIniFile DepuisTexte(StringView aTexte);

  // Section names in file order, as written (a section repeated later is the same section).
  std::vector<String> ReadSections() const;
  bool SectionExists(StringView aSection) const;
  // The value after the first "=" of the key's first line, without the blanks around it.
  String ReadString(StringView aSection, StringView aCle, StringView aDefaut) const;

private:
  TMemIniFile() = default;
  void Analyser(StringView aTexte);

  struct Section {
    String Nom;
    std::vector<std::pair<String, String>> Valeurs;
  };
  const Section* Trouver(StringView aSection) const;
  std::vector<Section> FSections;
};

}  // namespace orv
