/*
 * Reads the limits of a text import from the registry and decides the encoding of an unmarked
 * file. Lire starts from the defaults and replaces only those with a usable setting;
 * EncodageSansMarque feeds the stream block by block to a small UTF-8 checker.
 */
#include "import_export/sources/LimitesSourceTexte.h"

#include <array>

#include "platform/rtl/Encodages.h"
#include "platform/rtl/Stream.h"
#include "platform/win/CleRegistre.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

// 0 stands for absent, of another type or of the wrong size, which lets Lire keep its default.
uint32_t ReglageEntier(StringView ANom) {
  TValeurRegistre valeur;
  if (LireValeurRegistre(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, ANom, valeur) != 0 || valeur.Type != REG_DWORD ||
      valeur.Donnees.size() != 4)
    return 0;
  // The lowest byte comes first: 00 00 10 00 gives 1048576.
  return static_cast<uint32_t>(valeur.Donnees[0]) | static_cast<uint32_t>(valeur.Donnees[1]) << 8 |
         static_cast<uint32_t>(valeur.Donnees[2]) << 16 | static_cast<uint32_t>(valeur.Donnees[3]) << 24;
}

// Checks UTF-8 block by block; a sequence may run across two blocks.
class TVerificateurUtf8 {
public:
  // FAttendus counts the continuation bytes still due and survives between calls, so a character
  // cut by a block's end resumes in the next one.
  bool Ajouter(const uint8_t* AOctets, size_t ATaille) {
    for (size_t i = 0; i < ATaille; ++i) {
      const uint8_t o = AOctets[i];
      if (FAttendus == 0) {
        if (o < 0x80) continue;
        if (o >= 0xC2 && o <= 0xDF) {
          Debuter(1, 0x80, 0xBF);
        } else if (o >= 0xE0 && o <= 0xEF) {
          // No overlong form (E0), no surrogate (ED).
          Debuter(2, o == 0xE0 ? 0xA0 : 0x80, o == 0xED ? 0x9F : 0xBF);
        } else if (o >= 0xF0 && o <= 0xF4) {
          // The bounds on the second byte keep the result between U+10000 and U+10FFFF.
          Debuter(3, o == 0xF0 ? 0x90 : 0x80, o == 0xF4 ? 0x8F : 0xBF);
        } else {
          return false;
        }
        continue;
      }
      if (o < FMin || o > FMax) return false;
      // Only the second byte has a narrowed range; any further one takes 80 to BF.
      FMin = 0x80;
      FMax = 0xBF;
      --FAttendus;
    }
    return true;
  }
  bool Complet() const { return FAttendus == 0; }

private:
  void Debuter(int AAttendus, uint8_t AMin, uint8_t AMax) {
    FAttendus = AAttendus;
    FMin = AMin;
    FMax = AMax;
  }
  int FAttendus = 0;
  uint8_t FMin = 0x80;
  uint8_t FMax = 0xBF;
};

}  // namespace

TLimitesSourceTexte TLimitesSourceTexte::Lire() {
  TLimitesSourceTexte limites;
  if (const uint32_t taille = ReglageEntier(kValeurTailleMaxFichierImport)) limites.TailleMaxFichier = taille;
  if (const uint32_t longueur = ReglageEntier(kValeurLongueurMaxLigneImport))
    limites.LongueurMaxLigne = static_cast<int32_t>(std::min<uint32_t>(longueur, INT32_MAX));
  return limites;
}

const TEncoding& EncodageSansMarque(TStream& AFlux) {
  AFlux.SetPosition(0);
  TVerificateurUtf8 verificateur;
  std::array<uint8_t, 64 * 1024> bloc;
  bool valide = true;
  for (;;) {
    const int64_t lus = AFlux.Read(bloc.data(), static_cast<int64_t>(bloc.size()));
    if (lus <= 0) break;
    if (!verificateur.Ajouter(bloc.data(), static_cast<size_t>(lus))) {
      valide = false;
      break;
    }
  }
  AFlux.SetPosition(0);
  // A file ending inside a sequence is not UTF-8. An empty or pure ASCII one is.
  return valide && verificateur.Complet() ? TEncoding::UTF8() : TEncoding::ANSI();
}

}  // namespace orv
