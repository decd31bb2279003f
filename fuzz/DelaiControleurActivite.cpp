// Fuzz target of the inactivity delay kept in the console's parameter file: the bytes as that
// file. Whatever it holds, the monitor is made: its delay is the whole number of the section's
// "Delai" when there is one, else the caller's; a delay saved then reads back the same.
#include "foundation/text/XMLUtils.h"
#include "fuzz/Commun.h"
#include "fuzz/DossierServeursFuzz.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Format.h"
#include "shell/DeclarerClassesApplication.h"
#include "shell/traitements/ControleurActiviteUtilisateur.h"

namespace orv::fuzz {
namespace {

class TControleurFuzz : public TControleurActiviteUtilisateur {
public:
  using TControleurActiviteUtilisateur::TControleurActiviteUtilisateur;

protected:
  void SurInactivite() override {}
};

// The monitor's timer needs a main loop; the loop never runs.
TBoucleMessages& BoucleFuzz() {
  static TBoucleMessages boucle;
  static TEnregistrementBouclePrincipale enregistrement(boucle);
  return boucle;
}

// The delay the file holds, as a reader other than the monitor finds it.
bool DelaiDuFichier(const Ref<IPersistanceParametresApplicatif>& APersistance, int32_t& ADelai) {
  const Ref<IDOMElement> racine = APersistance->GetNodeRoot();
  if (!racine) return false;
  const Ref<IDOMNode> noeud = SelectionnerNoeud(Ref<IDOMNode>(racine), u"ControleurActiviteUtilisateur/Delai");
  return noeud && TryStrToInt(noeud->text(), ADelai);
}

}  // namespace
}  // namespace orv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace orv;
  fuzz::Initialiser(DeclarerClassesApplication);
  fuzz::BoucleFuzz();
  const String fichier = fuzz::EcrireFichierServeursFuzz("console.xcfg", AOctets, ATaille);
  const Ref<IPersistanceParametresApplicatif> persistance(
      TPersistanceParametresApplicatif::Create(fichier, nullptr, u"2026.0.1"));
  int32_t attendu = 300;
  int32_t lu = 0;
  if (fuzz::DelaiDuFichier(persistance, lu)) attendu = lu;
  int32_t nouveau = 0;
  {
    const auto controleur = Creer<fuzz::TControleurFuzz>(true, persistance, 300, nullptr);
    ORV_FUZZ_VERIFIER(controleur->GetDelai() == attendu);
    ORV_FUZZ_VERIFIER(!controleur->EstActif());
    nouveau = attendu == 600 ? 1200 : 600;
    controleur->SetDelai(nouveau);
  }
  const Ref<IPersistanceParametresApplicatif> relue(
      TPersistanceParametresApplicatif::Create(fichier, nullptr, u"2026.0.1"));
  const auto controleur = Creer<fuzz::TControleurFuzz>(true, relue, 300, nullptr);
  ORV_FUZZ_VERIFIER(controleur->GetDelai() == nouveau);
  return 0;
}
