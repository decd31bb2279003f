/*
 * Turns pictogram characters into debugging text. DecrireCaracteresPikt fills two parallel lists,
 * codes and names, and the other two public functions join them, as one line for the first
 * character or as table cells for the whole text. Names come from a linear search of the code list
 * built at start-up, and stay empty until it exists.
 */
#include "ui/pictograms/DescriptionsPikt.h"

#include "platform/rtl/Format.h"
#include "ui/pictograms/DeclarerPictogrammes.h"

namespace orv {

namespace {

// The name of the first item of the code list holding the code; empty when none does.
String NomCode(TypeCodeChar ACode) {
  const TypeListeCodesPikt* liste = ListeCodesPikt();
  if (liste == nullptr) return String();
  for (const TypeElementCodePikt& element : *liste)
    if (element.Objet == ACode) return element.Nom;
  return String();
}

}  // namespace

bool DecrireCaracteresPikt(StringView ATexte, std::vector<String>& ACodes, std::vector<String>& ANoms) {
  ACodes.clear();
  ANoms.clear();
  if (ATexte.empty()) return false;
  // Walks UTF-16 units, so a surrogate pair gives two entries. Codes are padded to four digits:
  // the letter A gives "#0041".
  for (const char16_t caractere : ATexte) {
    ACodes.push_back(Format(u"#%.4x", {static_cast<int>(caractere)}));
    const String nom = NomCode(caractere);
    ANoms.push_back(nom.empty() ? String() : u" " + nom);
  }
  return true;
}

String DecrirePictogrammeElement(const TypeInfoChar& AInfo) {
  std::vector<String> codes;
  std::vector<String> noms;
  if (!DecrireCaracteresPikt(AInfo.CharsString(), codes, noms)) return String();
  return codes.front() + u":" + noms.front();
}

String CellulesCaracteresPikt(StringView ATexte) {
  std::vector<String> codes;
  std::vector<String> noms;
  if (!DecrireCaracteresPikt(ATexte, codes, noms)) return u"<td></td>";
  String cellules;
  for (size_t i = 0; i < codes.size(); ++i) cellules += Format(u"<td>%s</td><td>%s</td>", {codes[i], noms[i]});
  return cellules;
}

}  // namespace orv
