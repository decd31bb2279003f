// The server bar, down the left of the main window: one control per administered entity of the
// registry (its picture, its title and, for a server, its state diode and state text). A click on
// a control selects its entity, and the bar tells every subscriber of the registry, the main
// window first, that the active entity changed. The servers are sorted by title under the fixed
// control of the entity that adds servers (the controller client or the remote-servers list); two
// arrows scroll them when they do not fit. A right click on a server's control offers to change
// its labels and to remove it. The registry's and the servers' notices reach the bar and its
// controls through small relays of the unit, so that this header needs only the entity's
// declaration. GUI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "administration/entites/GestionServeurAdministre.h"
#include "foundation/properties/JeuxCouleurs.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Controls.h"
#include "shell/traitements/I_GestionTraitementDiffere.h"

namespace orv {

class IGestionServeursAdministres;
class TBarreServeursAdministrables;
class TGestionServeurAdministre;
class TGraphic;
class TImage;
class TImageList;
class TKBFlatBoutonImage;
class TKBLabel;
class TKBPopupMenu;
class TRelaisBarreServeurs;
class TRelaisControleServeur;

// One control of the bar: the entity's picture centred at the top, its title under it, and for a
// server the diode and the state text centred together on the next line. Owned by the bar, placed
// by it; the entity is borrowed.
class TCustomControleServeurAdministrable : public TWinControl {
public:
  // Placed in nothing yet; the bar gives the parent. The hand cursor, hints shown, the plain look.
  explicit TCustomControleServeurAdministrable(TBarreServeursAdministrables& ABarre);

  // The picture at its own size (copied); without one, an empty 48 x 48 picture.
  void SetImage(const TGraphic* AGraphic);
  // Hint, title and state from the entity.
  void ActualiserTextes();
  // The diode (from the image cache, at its own size; hidden and 0 x 0 without one) and the state
  // text of a server; nothing for another entity.
  void ActualiserEtat();
  // Places the children and takes the parent's width and the height they need; nothing without a
  // parent.
  void Disposer();
  // Texts black and bold (AActif) or white and regular, then laid out.
  void SetSurvol(bool AActif);
  // The selected look and background, or the plain ones; nothing when unchanged.
  void SetSelectionne(bool AValeur);

  bool Selectionne() const { return FSelectionne; }
  bool AvecEtat() const { return FAvecEtat; }
  TEntiteAdministrable* Entite() const { return FEntite; }
  TImage& Image() const { return *FImage; }
  TKBLabel& LabelTitre() const { return *FLabelTitre; }
  TImage& ImageDiode() const { return *FImageDiode; }
  TKBLabel& LabelEtat() const { return *FLabelEtat; }

protected:
  void Click() override;
  void MouseEnter() override;
  void MouseLeave() override;
  // The title's height for its text in its width: one line for a server's title (cut with an
  // ellipsis), kept while its caption and font stay the same; the wrapped lines of the
  // instanciator's title.
  void AjusterHauteurTitre();

  TImage* FImage;
  TKBLabel* FLabelTitre;
  TImage* FImageDiode;
  TKBLabel* FLabelEtat;
  TJeuxCouleurs FJeuxCouleurs{};
  TColor FCouleurSelection = clNone;
  TBarreServeursAdministrables* FBarre;
  bool FAvecEtat = false;
  TEntiteAdministrable* FEntite = nullptr;
  bool FSelectionne = false;
};

// The control of the entity that adds servers: picture and title (wrapped) only, kept above the
// sorted servers, without menu.
class TControleInstanciateurServeur : public TCustomControleServeurAdministrable {
public:
  using TCustomControleServeurAdministrable::TCustomControleServeurAdministrable;

  void Initialiser(TEntiteAdministrable& AEntite, const TJeuxCouleurs& AJeuxCouleurs, TColor ACouleurSelection);
};

// The control of one administered server: it follows the server's notices and offers its pop-up
// menu ("Modifier les libellés ...", "Supprimer").
class TControleServeurAdministrable : public TCustomControleServeurAdministrable {
public:
  explicit TControleServeurAdministrable(TBarreServeursAdministrables& ABarre);
  // Leaves the server's subscribers.
  ~TControleServeurAdministrable() override;

  // Subscribes to AServeur (borrowed), takes the bar's shield images for its actions.
  void Initialiser(TGestionServeurAdministre& AServeur, const TGraphic* AImage, const TJeuxCouleurs& AJeuxCouleurs,
                   TColor ACouleurSelection, bool AOcculterModificationLibelles, bool ASelectionne);

  TGestionServeurAdministre* GestionServeur() const { return FGestionServeur; }
  TKBPopupMenu& PopupMenu() const { return *FPopupMenu; }
  TAction& ActionModifierLibelles() const { return *FActionModifierLibelles; }
  TAction& ActionSupprimer() const { return *FActionSupprimer; }
  // The pop-up rebuilt from the actions, as the right click shows it (the menu is not opened).
  void ConstruireMenu();

  // The server's notices (IAbonneGestionServeurAdministre): a signalling may change the title,
  // hence the order, so the whole bar is laid out; the other two lay the control out alone.
  void SurSignalement(TGestionServeurAdministre* AGestion);
  void SurChangementEtat(TGestionServeurAdministre* AGestion);
  void SurModificationLibelles(TGestionServeurAdministre* AGestion);
  // The server goes before its control (the registry stopped): the control forgets it.
  void AvantDestruction();

protected:
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;

private:
  void Desabonner();
  void MettreAJourModifierLibelles(TComponent& ASender);
  void MettreAJourSupprimer(TComponent& ASender);

  TGestionServeurAdministre* FGestionServeur = nullptr;
  // Subscribed to the server in the control's name; detached when the control goes.
  Ref<TRelaisControleServeur> FRelais;
  TKBPopupMenu* FPopupMenu;
  TActionList* FActions;
  TAction* FActionModifierLibelles;
  TAction* FActionSupprimer;
  bool FOcculterModificationLibelles = false;
};

// Sorts the server controls by title, ignoring case, in the user's locale.
class TComparateurControleServeurAdministrable {
public:
  // < 0, 0 or > 0 as the title of AGauche sorts before, with or after that of ADroite.
  int32_t Compare(const TControleServeurAdministrable& AGauche, const TControleServeurAdministrable& ADroite) const;
  bool operator()(const TControleServeurAdministrable* AGauche, const TControleServeurAdministrable* ADroite) const {
    return Compare(*AGauche, *ADroite) < 0;
  }
};

class TBarreServeursAdministrables : public TWinControl {
public:
  // The two arrows hidden; the shield for the actions that need more rights when the process is
  // not an administrator (AAdministrateur: the process's own answer by default).
  explicit TBarreServeursAdministrables(TComponent* AOwner, std::optional<bool> AAdministrateur = std::nullopt);
  // Leaves the registry's subscribers; the controls go.
  ~TBarreServeursAdministrables() override;

  // Once, when the main window is first shown: the controls of the registry's servers and of the
  // entity that adds servers, then the layout. A second call does nothing.
  void Initialiser(const TJeuxCouleurs& AJeuxCouleurs, TColor ACouleurSelection,
                   const Ref<IGestionServeursAdministres>& AGestionServeursAdministres,
                   const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere, bool AOcculterModificationLibelles,
                   int32_t AHauteurBarreOutils);
  // A control for AEntite (borrowed), selected with notification when ASelectionner.
  void AjouterControle(TGestionServeurAdministre& AEntite, bool ASelectionner);
  // The texts of the control of that identifier again; nothing when there is none.
  void ActualiserControle(StringView AIdentifiantUnique, TEntiteAdministrable* AEntite);
  // AControle alone selected; with ANotifier the registry's subscribers hear the change (previous
  // entity, new entity, unlock).
  void Selectionner(TCustomControleServeurAdministrable* AControle, bool ANotifier);
  // The layout of the bar, after every change and at each resize.
  void Disposer();
  // An arrow's click: one server up or down.
  void BoutonDefilementClick(TComponent& ASender);
  // Queues the removal of AServeur, with confirmation, in the main-loop queue.
  void SupprimerServeur(TGestionServeurAdministre& AServeur);

  // The registry's notices (IAbonneGestionServeursAdministres).
  void SurAjoutServeur(TGestionServeurAdministre* AGestion);
  void SurSuppressionServeur(TGestionServeurAdministre* AGestion);
  void SurChangementServeurActif(TEntiteAdministrable* AAncienne, TEntiteAdministrable* ANouvelle, bool ADeverrouiller);

  TControleInstanciateurServeur* ControleInstanciateur() const { return FControleInstanciateur.get(); }
  // Nil when the identifier has no control.
  TControleServeurAdministrable* Controle(StringView AIdentifiantUnique) const;
  // The server controls in the order of their titles.
  std::vector<TControleServeurAdministrable*> ControlesTries() const;
  TKBFlatBoutonImage& BoutonHaut() const { return *FBoutonHaut; }
  TKBFlatBoutonImage& BoutonBas() const { return *FBoutonBas; }
  int32_t Decalage() const { return FDecalage; }
  // Nil when the process is an administrator.
  TImageList* ImagesElevation() const { return FImagesElevation; }
  int32_t RangImageElevation() const { return FRangImageElevation; }

protected:
  void Resize() override;

private:
  struct LibererControle {
    void operator()(TCustomControleServeurAdministrable* AControle) const;
  };
  template <class T>
  using PtrControle = std::unique_ptr<T, LibererControle>;

  PtrControle<TControleInstanciateurServeur> FControleInstanciateur;
  std::map<String, PtrControle<TControleServeurAdministrable>> FControles;
  TJeuxCouleurs FJeuxCouleurs{};
  TColor FCouleurSelection = clNone;
  Ref<IGestionServeursAdministres> FGestionServeursAdministres;
  // Subscribed to the registry in the bar's name; detached when the bar goes.
  Ref<TRelaisBarreServeurs> FRelais;
  Ref<IGestionTraitementDiffere> FGestionTraitementDiffere;
  int32_t FHauteurBarreOutils = 0;
  bool FOcculterModificationLibelles = false;
  TKBFlatBoutonImage* FBoutonHaut;
  TKBFlatBoutonImage* FBoutonBas;
  int32_t FDecalage = 0;
  TImageList* FImagesElevation = nullptr;
  int32_t FRangImageElevation = -1;
};

}  // namespace orv
