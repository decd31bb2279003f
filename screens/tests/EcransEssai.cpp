#include "screens/tests/EcransEssai.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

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

// Waits for a modal window that is not among AAvant. The look is posted by a thread of its own every
// few milliseconds, never by the look itself: a task that posts itself again keeps the loop from
// ever being idle, and the idle pass is where a call to a server gets its answer, so a window opened
// after such a call would never come. The wait is bounded in real time; a window opened later is
// closed by the next look all the same, so that a late window fails the test instead of hanging it.
struct AttenteModale {
  std::vector<TCustomForm*> Avant;
  std::function<void(TCustomForm&)> Action;
  std::chrono::steady_clock::time_point Limite;
  std::atomic<bool> Finie{false};
  bool EchecSignale = false;
};

void RegarderModale(const std::shared_ptr<AttenteModale>& AAttente) {
  if (AAttente->Finie) return;
  TraiterEvenements();
  // The events just handled may have run another look, which found the window already.
  if (AAttente->Finie) return;
  TCustomForm* nouvelle = nullptr;
  for (TCustomForm* forme : FichesModales())
    if (std::find(AAttente->Avant.begin(), AAttente->Avant.end(), forme) == AAttente->Avant.end()) nouvelle = forme;
  if (!nouvelle) {
    if (!AAttente->EchecSignale && std::chrono::steady_clock::now() >= AAttente->Limite) {
      AAttente->EchecSignale = true;
      ADD_FAILURE() << "aucune fenêtre modale ne s'est ouverte";
    }
    return;
  }
  AAttente->Finie = true;
  if (!AAttente->EchecSignale) AAttente->Action(*nouvelle);
  TraiterEvenements();
  if (nouvelle->ModalResult() == mrNone) nouvelle->SetModalResult(mrAbort);
}

// The looks of the running test and their threads: a look never outlives its test (a window the
// next test opens is not its own, and the loop it posts to goes at the program's end).
struct LooksEnCours {
  std::mutex Verrou;
  std::vector<std::pair<std::shared_ptr<AttenteModale>, std::thread>> Looks;
};

LooksEnCours& Looks() {
  static LooksEnCours* looks = new LooksEnCours;
  return *looks;
}

void TerminerLooks() {
  std::vector<std::pair<std::shared_ptr<AttenteModale>, std::thread>> looks;
  {
    std::lock_guard verrou(Looks().Verrou);
    looks.swap(Looks().Looks);
  }
  for (auto& [attente, fil] : looks) {
    attente->Finie = true;
    if (fil.joinable()) fil.join();
  }
}

class FinLooksModales : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override { TerminerLooks(); }
};

}  // namespace

TCustomForm* FicheModale() {
  const std::vector<TCustomForm*> fiches = FichesModales();
  return fiches.empty() ? nullptr : fiches.back();
}

void QuandModale(std::function<void(TCustomForm&)> AAction) {
  auto attente = std::make_shared<AttenteModale>();
  attente->Avant = FichesModales();
  attente->Action = std::move(AAction);
  attente->Limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  static const bool ecoute = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FinLooksModales);
    return true;
  }();
  (void)ecoute;
  BoucleEssais().Poster([attente] { RegarderModale(attente); });
  std::thread fil([attente] {
    // Past the limit, a little longer: a window that opens late is still closed.
    const auto fin = attente->Limite + std::chrono::seconds(30);
    while (!attente->Finie && std::chrono::steady_clock::now() < fin) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      BoucleEssais().Poster([attente] { RegarderModale(attente); });
    }
  });
  std::lock_guard verrou(Looks().Verrou);
  Looks().Looks.emplace_back(attente, std::move(fil));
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
