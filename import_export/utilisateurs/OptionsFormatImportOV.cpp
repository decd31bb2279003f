/*
 * Carries the users text import's options between the options object and the property tree of a
 * format. Lire assigns every option, so nothing of a previously read format survives a missing
 * key, and it checks the numeric choices and the separator before narrowing them. Ecrire puts the
 * same options back under the same keys.
 */
#include "import_export/utilisateurs/OptionsFormatImportOV.h"

#include "foundation/properties/Proprietes.h"
#include "import_export/moteur/ImportExportView.h"

namespace orv {

namespace {

// The range is tested on the 32-bit value, before the cast: with AMax at 2, 257 gives 0, whereas
// cast first it would become 1 and pass for a valid choice. AMax must itself fit in a byte.
uint8_t LireBorne(const TProprietes& AProprietes, StringView ACle, int32_t AMax) {
  const int32_t valeur = LireEntierOption(AProprietes, ACle, 0);
  return valeur >= 0 && valeur <= AMax ? static_cast<uint8_t>(valeur) : 0;
}

}  // namespace

TOptionsFormatImportOV::TOptionsFormatImportOV() { FSeparateurListe = u','; }

void TOptionsFormatImportOV::Lire(const TProprietes& AProprietes) {
  FFormatCible = LireBorne(AProprietes, u"FORMATCIBLE", 2);
  FFormatDuree = LireEntierOption(AProprietes, u"FORMATDUREE", 1);
  TypeValeurProp ancienne;
  // Only a boolean overrides what "FORMATDUREE" gave; a value of another kind leaves that result
  // in place.
  if (AProprietes.ProprieteExiste(u"DUREEENDECIMAL") && AProprietes.ChercherValeur(u"DUREEENDECIMAL", ancienne) &&
      ancienne.TypeProp() == tvBoolean)
    FFormatDuree = ancienne.EnBoolean() ? 0 : 1;
  FModeDeploiementListe = LireBorne(AProprietes, u"MODEDEPLOIEMENTLISTE", 3);
  const int32_t separateur = LireEntierOption(AProprietes, u"SEPARATEURLISTE", 44);
  // The separator is kept as its UTF-16 code: 9 gives a tab. Zero, a negative code or 70000, which
  // the cast would turn into 4464, gives the comma (44).
  FSeparateurListe = separateur > 0 && separateur <= 0xFFFF ? static_cast<char16_t>(separateur) : u',';
  FModeCreationImport = LireBorne(AProprietes, u"MODECREATIONIMPORT", 2);
  FFermerApresAction = LireBooleenOption(AProprietes, u"FERMERAPRESACTION", false);
  FDetruireAffectationEtudiant = LireBooleenOption(AProprietes, u"DETRUIREAFFECTATIONETUDIANT", false);
  FAccepteDoublon = LireBooleenOption(AProprietes, u"ACCEPTEDOUBLON", true);
  FPremiereLigneSpeciale = LireBooleenOption(AProprietes, u"PREMIERELIGNESPECIALE", false);
  FGarderTDOptionSiPromoInchangee = LireBooleenOption(AProprietes, u"GARDERTDOPTIONSIPROMOINCHANGEE", true);
}

void TOptionsFormatImportOV::Ecrire(TProprietes& AProprietes) const {
  AProprietes.Affecter(u"FORMATCIBLE", int32_t{FFormatCible});
  AProprietes.Affecter(u"FORMATDUREE", int32_t{static_cast<uint8_t>(FFormatDuree)});
  AProprietes.Affecter(u"MODEDEPLOIEMENTLISTE", int32_t{FModeDeploiementListe});
  AProprietes.Affecter(u"SEPARATEURLISTE", int32_t{FSeparateurListe});
  AProprietes.Affecter(u"MODECREATIONIMPORT", int32_t{FModeCreationImport});
  AProprietes.Affecter(u"FERMERAPRESACTION", FFermerApresAction);
  AProprietes.Affecter(u"DETRUIREAFFECTATIONETUDIANT", FDetruireAffectationEtudiant);
  AProprietes.Affecter(u"ACCEPTEDOUBLON", FAccepteDoublon);
  AProprietes.Affecter(u"PREMIERELIGNESPECIALE", FPremiereLigneSpeciale);
  AProprietes.Affecter(u"GARDERTDOPTIONSIPROMOINCHANGEE", FGarderTDOptionSiPromoInchangee);
}

}  // namespace orv
