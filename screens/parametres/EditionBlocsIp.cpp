/*
 * Keeps a list of IP blocks and the texts of its rows in step. BlocsIp is the source: the names,
 * hints and count are derived from it, and a row number indexes all three vectors. Editing goes
 * through the modal entry window, then IntegrerBlocs, which merges and rebuilds; deleting removes
 * the same position from each vector instead.
 */
#include "screens/parametres/EditionBlocsIp.h"

#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_EditionBlocsIp.h"
#include "screens/parametres/Fiche_AjoutPlageIP.h"

namespace orv {

String HintBlocIp(const TypeBlocIp& ABloc) {
  // A prefix as long as the address means a single address: 4 bytes give 32 bits, 16 give 128.
  const auto longueur = static_cast<int32_t>(ABloc.Plage.Debut.size() * 8);
  if (ABloc.NombreBits == longueur)
    return Format(LoadResString(RS_IpSeule_S), {AdresseIpVersTexte(ABloc.Plage.Debut, fipComplet)});
  return Format(LoadResString(RS_PlageIp_SS),
                {AdresseIpVersTexte(ABloc.Plage.Debut, fipComplet), AdresseIpVersTexte(ABloc.Plage.Fin, fipComplet)});
}

void TypeEditionBlocsIp::ConstruireDonneesAffichage() {
  NombreBlocsIp = static_cast<int32_t>(BlocsIp.size());
  NomsBlocsIp.clear();
  HintsBlocsIp.clear();
  for (const TypeBlocIp& bloc : BlocsIp) {
    NomsBlocsIp.push_back(BlocVersTexte(bloc));
    HintsBlocsIp.push_back(HintBlocIp(bloc));
  }
}

bool TypeEditionBlocsIp::EditerBlocIp(TComponent* AOwner, int32_t AIndiceBloc) {
  TFicheAjoutePlageIP fiche(AOwner);
  if (EstIndiceValide(AIndiceBloc)) fiche.ChargerBloc(BlocsIp[static_cast<size_t>(AIndiceBloc)]);
  if (fiche.ShowModal() != mrOk) return false;
  IntegrerBlocs(AIndiceBloc, fiche.BlocsSaisis());
  return true;
}

void TypeEditionBlocsIp::SupprimerBlocIp(int32_t AIndiceBloc) {
  if (!EstIndiceValide(AIndiceBloc)) return;
  BlocsIp.erase(BlocsIp.begin() + AIndiceBloc);
  NomsBlocsIp.erase(NomsBlocsIp.begin() + AIndiceBloc);
  HintsBlocsIp.erase(HintsBlocsIp.begin() + AIndiceBloc);
  --NombreBlocsIp;
}

void TypeEditionBlocsIp::IntegrerBlocs(int32_t AIndiceBloc, const TypeBlocsIp& ANouveaux) {
  // The old block goes first, or the merge could join the new range with the one it replaces.
  if (EstIndiceValide(AIndiceBloc)) BlocsIp.erase(BlocsIp.begin() + AIndiceBloc);
  BlocsIp = FusionnerBlocsIp(BlocsIp, ANouveaux);
  ConstruireDonneesAffichage();
}

}  // namespace orv
