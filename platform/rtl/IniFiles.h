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
  explicit TMemIniFile(const String& ANomFichier, const TEncoding* AEncodage = nullptr);
  // From a text already read.
  static TMemIniFile DepuisTexte(StringView ATexte);

  // Section names in file order, as written (a section repeated later is the same section).
  std::vector<String> ReadSections() const;
  bool SectionExists(StringView ASection) const;
  // The value after the first "=" of the key's first line, without the blanks around it.
  String ReadString(StringView ASection, StringView ACle, StringView ADefaut) const;

private:
  TMemIniFile() = default;
  void Analyser(StringView ATexte);

  struct Section {
    String Nom;
    std::vector<std::pair<String, String>> Valeurs;
  };
  const Section* Trouver(StringView ASection) const;
  std::vector<Section> FSections;
};

}  // namespace orv
