#include "screens/tests/EcransEssai.h"

#include <algorithm>

#include "foundation/text/XMLUtils.h"

namespace orv::test {

TBytes DescriptionServeur(TypeProduitKerbel AProduit, const TypeVersion& AVersion, StringView AHote, uint16_t APortTCP,
                          StringView ANomBase, TypeGenreApplicationKerbel AGenre) {
  TEnvoiHostServeurAncien host;
  host.FGenreProduit = AProduit;
  host.FGenreApplication = AGenre;
  host.FVersion = AVersion;
  host.FStrVersion = AVersion.EnChaine();
  host.FNomFichier = String(ANomBase);
  host.FHost = String(AHote);
  host.FPortTCP = APortTCP;
  host.FIdentifiantBase = u"{0}";
  return DocumentDescription([&](const Ref<IDOMNode>& ARacine) { host.EcrireXml(ARacine); });
}

TBytes ReponseDecouverte(TypeProduitKerbel AProduit, const TypeVersion& AVersion, StringView AHote, uint16_t APortTCP,
                         StringView ANomBase, TypeGenreApplicationKerbel AGenre) {
  const TBytes charge = DescriptionServeur(AProduit, AVersion, AHote, APortTCP, ANomBase, AGenre);
  TBytes datagramme(std::begin(kSignatureRechercheUDP), std::end(kSignatureRechercheUDP));
  const uint32_t controle = ValeurControleReponsePresence(charge);
  for (int i = 0; i < 4; ++i) datagramme.push_back(static_cast<uint8_t>(controle >> (8 * i)));
  datagramme.insert(datagramme.end(), charge.begin(), charge.end());
  return datagramme;
}

namespace {

std::vector<TCustomForm*> FichesModales() {
  std::vector<TCustomForm*> fiches;
  for (int i = 0; i < Screen().FormCount(); ++i) {
    TCustomForm* forme = Screen().Forms(i);
    if (forme->Visible() && forme->EstModale()) fiches.push_back(forme);
  }
  return fiches;
}

// Waits, a bounded number of the loop's turns, for a modal window that is not among AAvant.
void AttendreModale(std::vector<TCustomForm*> AAvant, std::function<void(TCustomForm&)> AAction, int ATours) {
  BoucleEssais().Poster([AAvant = std::move(AAvant), AAction = std::move(AAction), ATours]() mutable {
    TraiterEvenements();
    TCustomForm* nouvelle = nullptr;
    for (TCustomForm* forme : FichesModales())
      if (std::find(AAvant.begin(), AAvant.end(), forme) == AAvant.end()) nouvelle = forme;
    if (!nouvelle) {
      if (ATours > 0)
        AttendreModale(std::move(AAvant), std::move(AAction), ATours - 1);
      else
        ADD_FAILURE() << "aucune fenêtre modale ne s'est ouverte";
      return;
    }
    AAction(*nouvelle);
    TraiterEvenements();
    if (nouvelle->ModalResult() == mrNone) nouvelle->SetModalResult(mrAbort);
  });
}

}  // namespace

TCustomForm* FicheModale() {
  const std::vector<TCustomForm*> fiches = FichesModales();
  return fiches.empty() ? nullptr : fiches.back();
}

void QuandModale(std::function<void(TCustomForm&)> AAction) {
  AttendreModale(FichesModales(), std::move(AAction), 1000);
}

EcransEssai::EcransEssai() {
  FDessin.Installer();
  FPile = ObtenirPileGestionMessageSimple();
  if (!FPile) {
    FPile = Ref<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>());
    EnregistrerPileGestionMessageSimple(FPile);
    FPileAjoutee = true;
  }
  FPile->Empiler(Ref<IGestionMessageSimple>(FMessages));
}

EcransEssai::~EcransEssai() {
  FPile->Depiler();
  if (FPileAjoutee) RetirerPileGestionMessageSimple();
}

std::vector<String> EcransEssai::TextesMessages() const {
  std::vector<String> textes;
  for (const auto& appel : FMessages->Appels()) textes.push_back(appel.Texte);
  return textes;
}

}  // namespace orv::test
