// The title panel: the one-line band that heads the sections of every window
// and frame (the main window's command band is one too). It shows a caption
// on the left, up to nine standard title buttons on the right, an optional
// pictogram at the far left, an optional expand button that shows or hides a
// companion control under the band, and three zones (left, centre, right)
// where the owning screen drops its own controls, with thin separators
// between them. It places all of this itself: short of room, it shrinks the
// zone controls in proportion and cuts the caption, whose full text then
// shows as a hint. GUI thread only.
//
// The panel owns its title buttons, expand button, pictogram, separators and
// zone entries; the zone controls stay their screen's (the panel is only
// their parent, and forgets a control that leaves it or is freed).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/TypeInfo.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBSkinPanel.h"

namespace orv {

class TKBPiktFontImage;

// The level of a title panel: colours, font style, height and a few layout rules.
ORV_ENUMERATION(TypeTitre, uint8_t, TT_Principal, TT_Secondaire, TT_SecondaireSkin, TT_PiedDePage,
                TT_CommandesApplication);

// The separator of the zones: one pixel wide, the same grey in both themes.
class TTitleSep : public TGraphicControl {
public:
  static constexpr TColor kCouleur = 0xC5C5C5;
  explicit TTitleSep(TComponent* AOwner);

protected:
  void Paint() override;
};

// The class of the standard title buttons.
class TKBBoutonTitre : public TKBFlatBoutonImage {
public:
  using TKBFlatBoutonImage::TKBFlatBoutonImage;
  // Its visibility at the last layout.
  bool FLastVisible = false;
};

class TKBCustomPanelTitre : public TKBCustomSkinPanel {
public:
  // One control placed in a zone.
  class TCtrlRef;
  using TListeCtrlRef = std::vector<std::unique_ptr<TCtrlRef>>;
  class TCtrlRef {
  public:
    int FCtrlRefSpace = 0;                // the spacing before the control at 96 DPI
    TListeCtrlRef* FCtrlsList = nullptr;  // the zone list that holds the entry
    int FDefaultWidth = 0;                // the control's natural width
    int FLastWidth = 0;                   // the width the last layout gave it
    bool FLastVisible = false;            // its visibility at the last layout
    TControl* FCtrl = nullptr;            // not owned
    bool TitleSep = false;                // the control is a TTitleSep
  };

  // The zones' numbers.
  static constexpr int kZoneGauche = 0;
  static constexpr int kZoneDroite = 1;
  static constexpr int kZoneCentre = 2;
  // The standard title buttons' indexes.
  static constexpr int kBoutonBasculeCours = 1, kBoutonPhoto = 2, kBoutonContact = 3, kBoutonAssistant = 4,
                       kBoutonAide = 5, kBoutonPunaise = 6, kBoutonPleinEcran = 7, kBoutonConfiguration = 8,
                       kBoutonQuitter = 9;
  // The room the separators get before them.
  static constexpr int kEspaceSeparateur = 8;

  explicit TKBCustomPanelTitre(TComponent* AOwner);
  ~TKBCustomPanelTitre() override;

  // Stores the text, then the layout is due again.
  void SetCaption(StringView AValue);

  TypeTitre NiveauTitre() const { return FNiveauTitre; }
  virtual void SetNiveauTitre(TypeTitre AValue);
  // Places everything (see the unit's source for the steps).
  virtual void MettreEnPage();

  // --- The standard title buttons (index 1..9) ---
  // Creates or frees the button; an index outside 1..9 only makes the layout due.
  void SetBouton(int AIndex, bool AValue);
  // The button or nullptr.
  TKBBoutonTitre* GetBouton(int AIndex) const;
  bool Bouton(int AIndex) const { return GetBouton(AIndex) != nullptr; }
  // The hint of an existing button.
  void SetHintBouton(int AIndex, StringView AHint);

  // --- Zones ---
  // Places AControle in the zone (0 left, 1 right, 2 centre) with AEspace
  // pixels (at 96 DPI) before it; the entry's index in its zone, or -1 for
  // no control, a control already in the panel or an unknown zone.
  int AjouterControle(TControl* AControle, int AZone, int AEspace);
  // A separator at the end of the zone; its index or -1.
  int AjouterSeparateur(int AZone);
  // A title button of this panel, or a control of one of the zones.
  bool ContientControle(const TControl* AControle) const;
  const TListeCtrlRef& Zone(int AZone) const { return *FZones.at(static_cast<size_t>(AZone)); }

  // --- Look ---
  // The pictogram at the far left, made on first use.
  void SetPictogramme(const TypeInfoChar& AInfo);
  TKBPiktFontImage* Pictogramme() const { return FPictogramme; }
  TColor CouleurTitre() const { return FCouleurTitre; }
  void SetCouleurTitre(TColor AValue);
  TFontStyles StyleTitre() const { return FStyleTitre; }
  void SetStyleTitre(TFontStyles AValue);
  int Espacement() const { return FEspacement; }
  int HauteurBande() const { return FHauteurBande; }
  // Where the caption was last laid out; empty when none fits.
  const TRect& RectTitre() const { return FRectTitre; }
  // The resolution the panel is drawn at; follows rescaling.
  int CurrentPPI() const { return FCurrentPPI; }

  // --- Layout ---
  void InvaliderMiseEnPage();
  void ForcerMiseEnPage();
  // The width the panel needs to show everything without shrinking, with
  // the zone controls' natural widths (ANaturelles) or their current ones.
  int LargeurNecessaire(bool ANaturelles);
  bool MiseEnPageNecessaire() const { return FMiseEnPageNecessaire; }

  // --- Behaviour ---
  bool AfficherCoursSelection() const { return FAfficherCoursSelection; }
  void SetAfficherCoursSelection(bool AValue);
  const String& IdentifiantAide() const { return FIdentifiantAide; }
  // With the form pages service at hand, the help button comes with the
  // page's title as hint.
  void SetIdentifiantAide(StringView AValue);

  // --- Expand control ---
  TControl* ExpandControl() const;
  // A control of the same parent as the panel, shown under it while the
  // expand button is down; nullptr removes the button.
  void SetExpandControl(TControl* AControle);
  bool Expanded() const;
  void SetExpanded(bool AValue);
  TKBFlatBoutonImage* BoutonDeploiement() const { return FBoutonDeploiement; }

  TNotifyEvent OnAideClick;
  TNotifyEvent OnConfigurationClick;
  TNotifyEvent OnContactClick;
  TNotifyEvent OnPhotoClick;
  TNotifyEvent OnPunaiseClick;
  TNotifyEvent OnAssistantClick;
  TNotifyEvent OnBasculeCoursClick;
  TNotifyEvent OnPleinEcranClick;
  TNotifyEvent OnQuitterClick;
  // After each layout a paint started, with the panel as sender.
  TNotifyEvent OnCtrlPosUpdated;
  TNotifyEvent OnExpand;
  TNotifyEvent OnCollapse;

protected:
  void Paint() override;
  void DoPostInitSkinData(TKBSkinData* ASkinData) override;
  void ChangeScale(int AM, int AD) override;
  // The height stays the band's, except at the commands level.
  bool CanResize(int& AWidth, int& AHeight) override;
  int HintShow(THintInfo& AHintInfo) override;
  // A zone control leaving the panel (or freed) leaves its zone.
  void ControlChange(TControl& AControl, bool AInserting) override;

private:
  void ClicBouton(int AIndex, TComponent& ASender);
  void AppliquerEtatDeploiement();
  void CalculerHauteurBande();
  TColor CouleurNiveau() const;
  // Whether the caption is to be shown: not empty, not the component's name.
  bool CaptionAAfficher() const;
  // The caption's width in the title font at the panel's resolution.
  int LargeurCaption() const;
  // The spacing before the entry, scaled (see EspaceAvant in the source).
  int EspaceAvant(const TCtrlRef& AEntree) const;
  void VisibiliteSeparateurs(TListeCtrlRef& AZone);
  void Placer(TCtrlRef& AEntree, int AX, int AW);
  bool MiseEnPageDue() const;
  bool EtatOrdinaire() const;

  TypeTitre FNiveauTitre = TT_Principal;
  TFontStyles FStyleTitre{fsBold};
  TColor FCouleurTitre = clWindowText;
  int FEspacement = 5;
  int FHauteurBande = 22;
  int FCurrentPPI = 96;
  TRect FRectTitre;
  TKBPiktFontImage* FPictogramme = nullptr;
  std::array<TKBBoutonTitre*, 10> FBoutons{};
  TKBFlatBoutonImage* FBoutonDeploiement = nullptr;
  TControl* FExpandControl = nullptr;
  std::weak_ptr<const bool> FExpandControlVivant;
  bool FAfficherCoursSelection = true;
  String FIdentifiantAide;
  std::array<std::unique_ptr<TListeCtrlRef>, 3> FZones;
  bool FMiseEnPageNecessaire = true;
  bool FMiseEnPageFaite = false;
};

class TKBPanelTitre : public TKBCustomPanelTitre {
public:
  using TKBCustomPanelTitre::TKBCustomPanelTitre;
};

}  // namespace orv
