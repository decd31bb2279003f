// The base of the frames in which the administrator chooses the server an administered entity talks
// to: a title with a "Se déconnecter" button, the line "Accès direct au serveur" and the
// address-and-port frame with its network search under it. The base lays them out, hands the
// address-and-port frame's changes to its subclass and hears the entity's refreshes for as long as
// it lives; the controller choice frame derives from it. GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TEntiteAdministrable;
class TFrame_ConnexionServeurAvecDecouverte;
class TKBButton;
class TKBLabel;
class TKBPanelTitre;
class TKBSkinPanel;
class TObservateurChoixServeur;

class TFrameASChoixServeur : public TKBSkinFrame {
public:
  // AEntite is borrowed and outlives the frame. The search numbers, flag and texts go to the
  // address-and-port frame's network search.
  TFrameASChoixServeur(TComponent* AOwner, TEntiteAdministrable& AEntite, int32_t ANombreNumeros,
                       uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes, bool AAvecNomBase, StringView ATitre,
                       StringView AConsigne);
  // Leaves the entity's refreshes.
  ~TFrameASChoixServeur() override;

  TKBSkinPanel* PanelParametreConnexionServeur = nullptr;
  TKBLabel* LabelAccesDirect = nullptr;
  TKBSkinPanel* pnlConfigurationControleur = nullptr;
  TKBPanelTitre* PanelTitreChoixServeur = nullptr;
  TKBButton* BtnDeconnecter = nullptr;

  TFrame_ConnexionServeurAvecDecouverte& Connexion() const { return *FConnexion; }
  TEntiteAdministrable& Entite() const { return FEntite; }

  // Once the skin is applied: the subclass's texts, the search button beside its label, a refresh.
  void PanelParametreConnexionServeurPostInitSkinData();
  // Ends any in-place input (the subclass's buttons run it on a mouse press).
  void SortirSaisie();

  // ---- What the subclass gives
  virtual void InitialiserTextes() = 0;
  // The address typed (without its blanks when it is an IP address).
  virtual void SurChangementAdresse(const String& AAdresse) = 0;
  // A new valid port.
  virtual void SurChangementPort(uint16_t APort) = 0;
  // The entity's refresh, and once the skin is applied.
  virtual void Actualiser() = 0;

private:
  TEntiteAdministrable& FEntite;
  TFrame_ConnexionServeurAvecDecouverte* FConnexion = nullptr;
  Ref<TObservateurChoixServeur> FObservateur;
};

}  // namespace orv
