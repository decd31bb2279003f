// The values of imported columns, read from outside files and directories: whatever the text,
// every standard field kind, in the raising and the correcting mode, with a few separators, and
// the telephone composite take it without crashing. The raising mode raises only the import
// status family; the correcting mode raises only the emptiness errors of mandatory fields.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/Commun.h"
#include "import_export/DeclarerClassesImportExport.h"
#include "import_export/moteur/ChampImportTelephone.h"
#include "import_export/moteur/ImportExportChampsStd.h"
#include "import_export/moteur/OptionsFormatImportExport.h"

namespace {

using namespace orv;

class TFamilleFuzz : public TChampImportFamille {
public:
  using TChampImportFamille::TChampImportFamille;

protected:
  void TraiterElement(StringView, int32_t) override {}
};

std::unique_ptr<TChampImport> Champ(uint8_t AChoix) {
  const bool obligatoire = (AChoix & 0x10) != 0;
  switch (AChoix & 7) {
    case 0: return std::make_unique<TChampImportInteger>(u"Entier", obligatoire, -5, 1000, 3);
    case 1: {
      auto texte = std::make_unique<TChampImportString>(u"Texte", obligatoire, 8, 2);
      texte->FVideAutorise = (AChoix & 0x20) != 0;
      texte->FDefaut = (AChoix & 0x40) ? u"défaut" : u"";
      return texte;
    }
    case 2: {
      auto liste = std::make_unique<TChampImportListe>(u"Liste", obligatoire, (AChoix & 0x20) ? 4 : 0);
      liste->FConserverVides = (AChoix & 0x40) != 0;
      liste->FAuMoinsUnElement = (AChoix & 0x80) != 0;
      return liste;
    }
    case 3: return std::make_unique<TFamilleFuzz>(u"Famille", obligatoire, 3, 5);
    case 4: return std::make_unique<TChampImportTelephone::TChampImportNumeroTelephone>(u"NumeroFixe", obligatoire, 12);
    default: return std::make_unique<TChampImportInteger>(u"Libre", obligatoire);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  fuzz::Initialiser(DeclarerClassesImportExport);
  if (ATaille < 2) return 0;
  const uint8_t choix = AOctets[0];
  const uint8_t reglage = AOctets[1];
  String valeur;
  for (size_t i = 2; i + 1 < ATaille; i += 2)
    valeur.push_back(static_cast<char16_t>(AOctets[i] | (AOctets[i + 1] << 8)));

  static TOptionsFormatImportExport format;
  static constexpr char16_t kSeparateurs[] = {u',', u';', u'\t', u'\0', u'"', u' ', u'|', u'<'};
  format.FSeparateurListe = kSeparateurs[reglage & 7];
  format.FIgnorerValeurs = (reglage & 0x80) != 0;
  const bool corriger = (reglage & 0x40) != 0;

  std::unique_ptr<TChampImport> champ = Champ(choix);
  try {
    champ->AffecterValeurSource(valeur, format, corriger);
  } catch (const EExceptionImportExportChaineObligatoireVide&) {
  } catch (const EExceptionImportExportChaineVide&) {
  } catch (const EExceptionImportStatut&) {
    ORV_FUZZ_VERIFIER(!corriger);
  }
  (void)champ->GetValeurTexte();
  (void)champ->EstRenseigne();
  if (auto* famille = dynamic_cast<TFamilleFuzz*>(champ.get())) famille->TraiterElements(0);

  // The telephone composite: the value as number, then as dialling code.
  TChampImportTelephonePortable port(u"Port", false, u"33");
  for (TChampImport* partie :
       {static_cast<TChampImport*>(port.Numero()), static_cast<TChampImport*>(port.Indicatif())}) {
    try {
      partie->AffecterValeurSource(valeur, format, corriger);
    } catch (const EExceptionImportStatut&) {
      ORV_FUZZ_VERIFIER(!corriger);
    }
  }
  (void)port.GetValeurTexte();
  (void)port.EstDifferent(TypeTelephone(u"33", u"0612345678"));
  return 0;
}
