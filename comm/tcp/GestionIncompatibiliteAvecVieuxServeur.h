// The remote side of a compatibility verdict given as an application's information, and the
// handling of a server of an older year: the controller client compares the applications it meets
// with the running one, and tells the user, under the title RS_MillesimesIncompatibles, the two
// versions when the controller or a server is too old.
#pragma once

#include <cstdint>

#include "comm/tcp/CompatibiliteApplications.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_InformationApplication.h"

namespace orv {

// What an application says of itself, from its information.
TypeIdentiteApplication IdentiteApplication(IInformationApplication& AInfo);

// The verdict for the remote application AInfoDistante seen from the application ALocale (the
// running one, from the extension dictionary, in the console).
TypeCompatibiliteApplications CompatibiliteAvecApplication(IInformationApplication& ALocale,
                                                           IInformationApplication& AInfoDistante,
                                                           const TypeCriteresCompatibilite& ACriteres,
                                                           uint8_t& ARaison);

// Shows an HTML text under a title; supplied by the controller client.
class IAfficheurMessageHtml : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6D3B0E84-2A95-4F17-B8C6-E05A1F72D934}");
  // AGenre: the kind of message (2: a warning).
  virtual void AfficherMessageHtml(StringView ATitre, StringView ADetails, int32_t AGenre) = 0;

protected:
  ~IAfficheurMessageHtml() = default;
};

class IGestionIncompatibiliteAvecVieuxServeur : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A17F5C02-9B3E-4D68-81E4-3C2D7B90F65A}");
  // Tells the user that the server AHostServeur describes is of an older year.
  virtual void SignalerIncompatibilite(const TEnvoiHostServeurAncien& AHostServeur) = 0;

protected:
  ~IGestionIncompatibiliteAvecVieuxServeur() = default;
};

class TGestionIncompatibiliteAvecVieuxServeur : public TObjetInterfacable,
                                                public IGestionIncompatibiliteAvecVieuxServeur {
  ORV_CLASSE(TGestionIncompatibiliteAvecVieuxServeur, TObjetInterfacable, IGestionIncompatibiliteAvecVieuxServeur)
public:
  // AGenre: the kind of server expected (GAI_Controleur names it "Contrôleur"); AAfficheur may be
  // nil, and nothing is shown then.
  TGestionIncompatibiliteAvecVieuxServeur(bool AAutoLiberation, TypeGenreApplicationKerbel AGenre,
                                          const Ref<IInformationApplication>& AInfoApplication,
                                          const Ref<IAfficheurMessageHtml>& AAfficheur);
  void SignalerIncompatibilite(const TEnvoiHostServeurAncien& AHostServeur) override;

private:
  TypeGenreApplicationKerbel FGenre;
  Ref<IInformationApplication> FInfoApplication;
  Ref<IAfficheurMessageHtml> FAfficheur;
};

}  // namespace orv
