/*
 * Gives a format's options the cipher they carry: key material is looked up in the machine's
 * registry, replaced by a built-in default when no usable value is found, and turned into an AES
 * cipher while the options object is being constructed. Changing the registry value therefore
 * affects only options created afterwards.
 */
#include "import_export/moteur/OptionsFormatImportExport.h"

#include "platform/win/CleRegistre.h"
#include "system/crypto/Chiffreur.h"
#include "system/crypto/Offuscation.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

namespace {

// The default key material, kept masked in the program as every built-in secret is.
TBytes CleParDefaut() {
  static constexpr uint8_t kMateriel[32] = {0x4F, 0x72, 0x76, 0x61, 0x6C, 0x69, 0x73, 0x2D, 0x49, 0x6D, 0x70,
                                            0x6F, 0x72, 0x74, 0x2D, 0x46, 0x6F, 0x72, 0x6D, 0x61, 0x74, 0x73,
                                            0x2D, 0x39, 0x31, 0x37, 0x43, 0x32, 0x45, 0x35, 0x41, 0x38};
  static const TValeurOffusquee masque(OffusquerOctets(kMateriel, sizeof kMateriel));
  return DesoffusquerOctets(masque.Vue());
}

}  // namespace

TBytes CleChiffrementFormats() {
  TCleRegistre cle;
  TValeurRegistre valeur;
  // The tests run in order and any failure falls through silently to the default: no key, no
  // value, a type other than REG_BINARY, or a length outside 16 to 64 bytes, such as 12.
  if (cle.Ouvrir(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_READ) == 0 &&
      cle.LireValeur(kValeurCleChiffrementFormats, valeur) == 0 && valeur.Type == REG_BINARY &&
      valeur.Donnees.size() >= 16 && valeur.Donnees.size() <= 64)
    return valeur.Donnees;
  return CleParDefaut();
}

TOptionsFormatImportExport::TOptionsFormatImportExport(int32_t AEntier) : FEntier(AEntier) {
  TBytes cle = CleChiffrementFormats();
  // Declared after cle so that it is destroyed before it, also when creating the cipher throws.
  TEffaceurOctets effaceur{cle};
  FChiffreur = CreerChiffreurAesDepuisOctets(cle);
}

TOptionsFormatImportExport::~TOptionsFormatImportExport() = default;

void TOptionsFormatImportExport::SetAvecCache(bool AValeur) {
  // Setting the same value again keeps the cached object; a change in either direction drops it.
  if (AValeur == FAvecCache) return;
  FAvecCache = AValeur;
  FObjetCache.reset();
}

}  // namespace orv
