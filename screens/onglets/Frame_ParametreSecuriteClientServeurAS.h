// The tab "Paramètres de sécurité" of a data server: the client/server security settings over the
// entity's security cache, which the frame reads again at each of the entity's refreshes. GUI
// thread only.
#pragma once

#include <cstdint>

#include "administration/entites/MoteurAffichageAS.h"
#include "screens/parametres/FrameCP_ParametreSecuriteClientServeur.h"

namespace orv {

class TGestionServeurAdministre;
class TRelaisActualisation;

// The application kinds of a security options value (bit n: kind n).
TypeGenresApplicationKerbel GenresDeValeurSecurite(uint32_t AValeur);

class TFicheParametreSecuriteClientServeurAS : public TFicheParametreSecuriteClientServeur {
public:
  // AEntite outlives the frame and holds the security cache.
  TFicheParametreSecuriteClientServeurAS(TComponent* AOwner, TGestionServeurAdministre& AEntite, uint32_t AOptions,
                                         StringView AIdentifiantAide);
  ~TFicheParametreSecuriteClientServeurAS() override;

private:
  TGestionServeurAdministre& FEntite;
  Ref<TRelaisActualisation> FRelais;
};

// Makes the tab's frame.
class TInstanciateurFrameParametreSecuriteClientServeurAS : public TInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameParametreSecuriteClientServeurAS, TInstanciateurFrameAS)
public:
  TInstanciateurFrameParametreSecuriteClientServeurAS(TGestionServeurAdministre& AEntite, uint32_t AOptions,
                                                      StringView AIdentifiantAide);
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  TGestionServeurAdministre& FServeur;
  uint32_t FOptions;
  String FIdentifiantAide;
};

}  // namespace orv
