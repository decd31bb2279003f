// Fuzz target of the durations read from the settings screens and list cells
// (hours and minutes, hours and hundredths, decimal hours, sequences) and of
// the times typed into entry fields. The first byte chooses the format; a
// duration that reads is shown, and that text reads into a duration shown
// the same.
#include "foundation/time/GestionFormatDuree.h"
#include "foundation/time/SaisieHoraire.h"
#include "fuzz/Commun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  using namespace orv::fuzz;
  Initialiser();
  if (ATaille < 1) return 0;
  const uint8_t choix = AOctets[0];
  const String texte = TexteUtf16(AOctets + 1, ATaille - 1);
  const auto format = static_cast<TypeFormatDureeEnChaine>(choix % 4);
  const StringView milliers = choix & 4 ? StringView(u"\u00A0") : StringView(u" ");
  const StringView minutes = choix & 8 ? StringView(u"mn") : StringView();
  const TypeDuree sequence = (choix & 16 ? 55.0 : 1.0) / MinutesParJour;
  Ref<IGestionFormatDuree> gestion = Creer<TImplGestionFormatDuree>(true, format, u"h", minutes, milliers, sequence);

  TypeDuree duree = 0;
  if (!gestion->TryChaineEnDuree(texte, duree)) {
    const String montre = gestion->DureeEnChaine(duree);
    TypeDuree relue = 0;
    ORV_FUZZ_VERIFIER(!gestion->TryChaineEnDuree(montre, relue) || montre.empty());
    ORV_FUZZ_VERIFIER(gestion->DureeEnChaine(relue) == montre);
  }

  TypeOptionsSaisieDuree options;
  options.Octets()[0] = static_cast<uint8_t>((choix >> 3) & 0x1F);
  TypeDuree saisie = 0;
  TSaisieHoraire::ValiderSaisie(texte, options, 0, 2, sequence, saisie);
  return 0;
}
