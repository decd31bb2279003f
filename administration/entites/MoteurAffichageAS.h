// What an administered entity's tabs are made of: a display that belongs to an entity and knows the
// maker of its frame, a tab with its own pages and its three-state icon, the base of the frame
// makers, and the extension that keeps the entity's tabs up to date at each refresh. The frames
// and the drawn strip belong to the window layer: a maker's frame type is only named here, and the
// tab's pictures come from the image provider the window layer registers (none in the roles
// without windows, where a tab has no icon). GUI thread only.
#pragma once

#include <cstdint>

#include "administration/entites/GestionServeurAdministre.h"
#include "administration/entites/OngletsAS.h"

namespace orv {

class TComponent;
class TControl;

// Makes the frame of a feature when its tab becomes current; the caller owns the frame.
class IInstanciateurFrameAS : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E5BA6A0D-FAAA-4ACC-86B6-2A635DC0B12F}");
  virtual TControl* CreerFrame(TComponent* AOwner) = 0;

protected:
  ~IInstanciateurFrameAS() = default;
};

// The base of the frame makers: each feature's maker derives from it in its frame's unit.
class TInstanciateurFrameAS : public TObjetInterfacable, public IInstanciateurFrameAS {
  ORV_CLASSE(TInstanciateurFrameAS, TObjetInterfacable, IInstanciateurFrameAS)
public:
  // Auto-free; AEntite is not owned.
  explicit TInstanciateurFrameAS(TEntiteAdministrable* AEntite);

protected:
  TEntiteAdministrable* FEntite;
};

// A display of an entity. A change the user asks for is allowed only once the entity is unlocked
// (Deverrouiller, which may ask the user to log in); the program's own changes always are.
class TAffichageAS : public TObjetAffichage {
  ORV_CLASSE(TAffichageAS, TObjetAffichage)
public:
  // Made through its collection's Creer. AEntite is not owned; AInstanciateur nil: the display has
  // no frame (the main window then shows its caption).
  TAffichageAS(StringView AIdentifiant, TEntiteAdministrable* AEntite,
               const Ref<IInstanciateurFrameAS>& AInstanciateur = nullptr);

  TEntiteAdministrable* Entite() const { return FEntite; }
  const Ref<IInstanciateurFrameAS>& Instanciateur() const { return FInstanciateur; }
  void SetInstanciateur(const Ref<IInstanciateurFrameAS>& AInstanciateur) { FInstanciateur = AInstanciateur; }

private:
  Ref<IInstanciateurFrameAS> FInstanciateur;
  TEntiteAdministrable* FEntite;
};

// A picture of a tab, drawn by the window layer.
class IImageOngletAS : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0894E4C7-0CFD-4B93-A5B4-F90A840AFE62}");
  virtual int32_t Largeur() = 0;
  virtual int32_t Hauteur() = 0;

protected:
  ~IImageOngletAS() = default;
};

// The pictures of the tabs, registered by the window layer in the process-wide extension
// dictionary.
class IFournisseurImagesOngletsAS : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A5E67FCB-7479-464D-9DE5-1A38F6828715}");
  // The PNG resource ANom at its own size (no scaling to the screen). Raises as the image services
  // do when it cannot be read.
  virtual Ref<IImageOngletAS> ChargerImage(StringView ANom) = 0;
  // Part AEtat of ANombreEtats equal parts of AComplete, side by side.
  virtual Ref<IImageOngletAS> CopierEtat(IImageOngletAS& AComplete, int32_t AEtat, int32_t ANombreEtats) = 0;

protected:
  ~IFournisseurImagesOngletsAS() = default;
};

// A tab of an entity: a display with its own pages (sharing the tab's dictionaries) and an icon in
// three states.
class TOngletAS : public TAffichageAS {
  ORV_CLASSE(TOngletAS, TAffichageAS)
public:
  TOngletAS(StringView AIdentifiant, TEntiteAdministrable* AEntite,
            const Ref<IInstanciateurFrameAS>& AInstanciateur = nullptr);

  // Empty: the tab has no icon. Else the picture ANom cut in three: normal, inactive, active. Without
  // an image provider the name is kept and the tab has no picture. Errors of the image services go
  // up, the tab then keeping its previous pictures.
  void SetIcone(StringView ANom);
  const String& Icone() const { return FIcone; }

  Ref<IImageOngletAS> Image(TypeImageOngletAS AImage) const;
  // The picture the strip draws (ChoisirImageOngletAS): nil without icon.
  Ref<IImageOngletAS> ImageAffichee(bool ABandeActive, bool ASurvole) const;

private:
  String FIcone;
  Ref<IImageOngletAS> FImageNormale;
  Ref<IImageOngletAS> FImageInactive;
  Ref<IImageOngletAS> FImageActive;
};

// Keeps the entity's tabs up to date at every refresh while the entity is shown, and has the tab
// control redraw them when anything changed.
class TGestionActualisationMoteurAffichage : public TObjetInterfacable, public IActualisable {
  ORV_CLASSE(TGestionActualisationMoteurAffichage, TObjetInterfacable, IActualisable)
public:
  // Made, registered as AEntite's extension of this class (owned by the entity) and subscribed to
  // every refresh.
  static TGestionActualisationMoteurAffichage* Creer(TEntiteAdministrable& AEntite);
  // Built owned, not registered: Creer registers it.
  explicit TGestionActualisationMoteurAffichage(TEntiteAdministrable& AEntite);

  void Actualiser() override;

private:
  TEntiteAdministrable& FEntite;
};

}  // namespace orv
