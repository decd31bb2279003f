// The product's console: what is its own on top of the console object. It declares the classes of
// its data servers that travel, gives the skin its colour set and the window placements their
// registry root, registers the UDP search parameters of its servers, fills the personalisation
// (images, texts, minimum size, the maker of its data-server entities found by class name) and
// makes the first entity of the server bar: the controller client in local mode, the list of the
// remote servers in remote administration. GUI thread only.
#pragma once

#include "administration/serveurs/ParametresInstanciateurServeurs.h"
#include "app/coeur/ApplicationAdminServeur.h"

namespace orv {

// "Jeu couleur identité OV", colours as $00BBGGRR.
inline constexpr TJeuxCouleurs kJeuCouleurIdentiteOV = {0x00D2D2FF, 0x00645CFF, 0x000F05CE, 0x002F2EA5,
                                                        u"Jeu couleur identité OV"};
inline constexpr int32_t kMinHeightOV = 800;
inline constexpr int32_t kMinWidthOV = 1110;
// Handed unchanged by the remote servers' list entity to its list screen.
inline constexpr uint16_t kValeurListeServeursADistance = 8291;

// The product's classes read back from serialised data, declared by their folders.
const std::vector<StringView>& ClassesSerialisablesProduit();

class TApplicationAdminServeurOV : public TApplicationAdminServeur {
  ORV_CLASSE(TApplicationAdminServeurOV, TApplicationAdminServeur)
public:
  // AClasseInstanciateur: the class name of the data-server maker (tests give their own).
  TApplicationAdminServeurOV(const Ref<IInformationApplication>& AInformationApplication,
                             const Ref<IContexteExecution>& AContexteExecution, std::vector<uint16_t> APortInterdits,
                             std::unique_ptr<IPartieGraphiqueConsole> APartieGraphique = nullptr,
                             TBoucleMessages* ABoucle = nullptr,
                             StringView AClasseInstanciateur = kClasseInstanciateurServeursOV);

protected:
  void Initialiser() override;
  void Finaliser() override;
  void PersonnaliserProduit(const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                            bool AModeADistance, const Ref<IRefJsonObject>& ADescription,
                            TypePersonnalisationAffichage& AAffichage,
                            TypePersonnalisationInstanciationServeursAdministres& AInstanciation) override;
  TypePersonnalisationInstanciateurServeurs InstancierPremiereEntite(const Ref<ISessionsClientsHttp>& ASessionsHttp,
                                                                     const Ref<IAttente>& AAttente, bool AModeADistance,
                                                                     const Ref<IRefJsonObject>& ADescription) override;

private:
  // The maker created by its class name and given the console's services; nil when no such class
  // is declared in this program.
  Ref<IInstanciateurGestionServeurAdministre> CreerInstanciateurServeurs(const TypeParametresInstanciateurServeurs& AP);

  String FClasseInstanciateur;
};

}  // namespace orv
