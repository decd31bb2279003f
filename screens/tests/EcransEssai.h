// What the tests of the screens share: the drawing surroundings of a list, a recording message
// handler on top of the message stack, the answers of the UDP discovery written as a server sends
// them, and the way to act from inside a modal window.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "comm/channels/AdresseSocket.h"
#include "comm/discovery/ParametresRechercheUDP.h"
#include "comm/tcp/EnvoiHost.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "lists/essais/DessinListeEssai.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv::test {

// A data server's description in a discovery answer: signature, check value, payload.
TBytes ReponseDecouverte(TypeProduitKerbel AProduit, const TypeVersion& AVersion, StringView AHote, uint16_t APortTCP,
                         StringView ANomBase, TypeGenreApplicationKerbel AGenre = GAI_ServeurDonnees);
// The payload alone (what the responder peer sends after its header).
TBytes DescriptionServeur(TypeProduitKerbel AProduit, const TypeVersion& AVersion, StringView AHote, uint16_t APortTCP,
                          StringView ANomBase, TypeGenreApplicationKerbel AGenre);
inline sockaddr_storage AdresseEssai(StringView ATexte) { return AdresseSocketDeTexte(kFamilleIPv4, ATexte); }

// The form shown modally now, nullptr when none.
TCustomForm* FicheModale();

// Runs AAction once a new modal window is up (from inside its loop); a modal window it left
// open is closed with mrAbort so that a fault fails the test instead of hanging it.
void QuandModale(std::function<void(TCustomForm&)> AAction);

class EcransEssai : public testing::Test {
protected:
  EcransEssai();
  ~EcransEssai() override;

  // A screen of 1280 x 1024: the windows are laid out for one, wider than the platform's default.
  GardeEssai FEcran = DefinirMoniteursEssai({MoniteurEssai{TRect{0, 0, 1280, 1024}, TRect{0, 0, 1280, 984}, 96, true}});
  TDessinListeEssai FDessin;
  Ref<TGestionMessageSimpleEnregistreur> FMessages = Creer<TGestionMessageSimpleEnregistreur>(mrOk);
  // The texts shown, in order.
  std::vector<String> TextesMessages() const;

private:
  Ref<IPileGestionMessageSimple> FPile;
  bool FPileAjoutee = false;
};

}  // namespace orv::test
