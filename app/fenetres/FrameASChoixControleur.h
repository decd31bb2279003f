// The frame of the tab "CONNEXIONCONTROLEUR": the network controller's address and TCP port, typed
// or found on the network, their reset to the defaults, the connect/disconnect button and a moving
// gauge while a connection is under way. The console's controller client and a data server's
// connection to the controller both show it, each through its connection manager. GUI thread only.
#pragma once

#include "administration/entites/MoteurAffichageAS.h"
#include "foundation/object/Interface.h"
#include "screens/serveurs/FrameASChoixServeur.h"

namespace orv {

class IGestionConnexionServeur;
class TKBGaugeInfinie;

class TFrameASChoixControleur : public TFrameASChoixServeur {
public:
  // AEntite is borrowed; the search numbers are the controller search's.
  TFrameASChoixControleur(TComponent* AOwner, TEntiteAdministrable& AEntite,
                          const Ref<IGestionConnexionServeur>& AGestion, int32_t ANombreNumeros,
                          uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes);
  // The gauge goes first.
  ~TFrameASChoixControleur() override;

  TKBButton* BtnValeursParDefaut = nullptr;
  TKBGaugeInfinie* Gauge() const { return FGauge; }

  void InitialiserTextes() override;
  void SurChangementAdresse(const String& AAdresse) override;
  void SurChangementPort(uint16_t APort) override;
  void Actualiser() override;
  // The manager's defaults, shown.
  void Reinitialiser();
  // The gauge in the middle of its panel.
  void PlacerGauge();

protected:
  void Resize() override;

private:
  Ref<IGestionConnexionServeur> FGestion;
  TKBGaugeInfinie* FGauge = nullptr;
};

// The maker of the connection tab's frame, over an entity and its connection manager: the frame
// with the controller search's numbers 2, 16 and 32, filling its parent.
class TInstanciateurFrameASChoixControleur : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameASChoixControleur, TInstanciateurFrameAS)
public:
  TInstanciateurFrameASChoixControleur(TEntiteAdministrable* AEntite, const Ref<IGestionConnexionServeur>& AGestion)
      : TInstanciateurFrameAS(AEntite), FGestion(AGestion) {}
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  Ref<IGestionConnexionServeur> FGestion;
};

class TTableOngletsClientControleur;
class TTableOngletsServeurOV;

// Adds the connection tab's maker of the controller client (over its connection manager) and of a
// data server (over its connection extension) to the tables.
void AjouterOngletsConnexionControleur(TTableOngletsClientControleur& AClientControleur,
                                       TTableOngletsServeurOV& AServeurOV);

}  // namespace orv
