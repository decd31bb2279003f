/*
 * Default behaviour shared by report targets, which subclasses override for their device, and the
 * fixed array that owns one target per kind.
 */
#include "printing/options/CibleRapport.h"

#include "platform/vcl/CanvasEnregistreur.h"

namespace orv {

TCibleRapport::TCibleRapport(IRapportCible& ARapport) : TObjetInterfacable(false), FRapport(ARapport) {}

TCibleRapport::~TCibleRapport() = default;

void TCibleRapport::SetModeMaileva(bool AValeur) {
  FModeMaileva = AValeur;
  if (!AValeur) return;
  // Needs the options, so it can only run once they have been created. Switching the mode off
  // returns earlier and leaves the margins as they are.
  TMarges& marges = FOptions->MargesNonImprimable();
  marges.SetUnite(impCentimetre);
  for (int rang = 0; rang < 4; ++rang) marges.SetValeur(rang, kMargeMailevaEnCm);
}

void TCibleRapport::GetTaillePapier(TSize&) {}

void TCibleRapport::EnregistrerPage(int32_t ANumeroPage) {
  // The report answers for its current printable, so file the page before moving on to the next
  // one.
  FDocuments.AjouterPage(FRapport.NomDocumentCourant(ANumeroPage), ANumeroPage, FRapport.OrientationRapport(),
                         FRapport.AvecCadreAdresseCourant(), FRapport.DestinatairesCourants());
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapport::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(ghcEcran);
}

void TCibleRapport::NouvellePage(std::unique_ptr<TMetafile>&, std::unique_ptr<TCanvas>&) {}

TCibleRapport* TListeCibleRapport::GetCibleRapport(TypeCibleRapport ATypeCible) const {
  if (ATypeCible == impCibleAucune || ATypeCible >= FListe.size()) return nullptr;
  return FListe[ATypeCible].get();
}

void TListeCibleRapport::AjouterCible(std::unique_ptr<TCibleRapport> ACible, TypeCibleRapport ATypeCible) {
  // A kind beyond the array is ignored, and the target passed in is destroyed on return.
  if (ATypeCible >= FListe.size()) return;
  FListe[ATypeCible] = std::move(ACible);
}

void TListeCibleRapport::Vider() {
  for (auto& cible : FListe) cible.reset();
}

}  // namespace orv
