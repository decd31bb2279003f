// The settings a source hands to every field with each value (whether to take the raw texts, the
// separator of multi-valued columns) and the cipher with which a format keeps its confidential
// values. The cipher's key is a machine setting ("CleChiffrementFormatsImport", binary, under
// SOFTWARE\Kerbel\Systeme) with a default, so that what one run enciphers the next one deciphers;
// it is read when the options are created, held only while the cipher is made, never traced.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/ClassInfo.h"
#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"

namespace orv {

class IChiffreur;

// The machine setting of the format cipher's key material (any length from 16 to 64 bytes).
inline constexpr StringView kValeurCleChiffrementFormats = u"CleChiffrementFormatsImport";

class TOptionsFormatImportExport : public TObject {
  ORV_CLASSE(TOptionsFormatImportExport, TObject)
public:
  TOptionsFormatImportExport() : TOptionsFormatImportExport(0) {}
  explicit TOptionsFormatImportExport(int32_t AEntier);
  ~TOptionsFormatImportExport() override;

  // Frees the cached object when the value changes.
  void SetAvecCache(bool AValeur);
  bool AvecCache() const { return FAvecCache; }

  // The standard fields then leave the raw texts alone.
  bool FIgnorerValeurs = false;
  uint8_t FNiveau = 3;
  // Between the elements of a multi-valued column; #0 until a concrete import sets it.
  char16_t FSeparateurListe = u'\0';
  // An object a field kind may keep with the options, owned by them.
  std::unique_ptr<TObject> FObjetCache;
  int32_t FEntier;
  Ref<IChiffreur> FChiffreur;

private:
  bool FAvecCache = true;
};

// The key material of the format cipher: the setting when it is there and of a valid length,
// else the default.
TBytes CleChiffrementFormats();

}  // namespace orv
