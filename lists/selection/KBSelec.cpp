/*
 * Shows a selection list in a modal or popup window with a button bar, and gives back the result
 * or the chosen rows. Executer and the Saisir methods load the list, set FLancee and go through
 * Afficher. Sizes travel both ways: the list asks for room in SurDemandeTaille and the window fits
 * itself round it, while a resize of the window reaches the list. FCanResizeInstalle and
 * FResizeInstalle silence that second way while the code itself sets bounds. FRectProtege is the
 * screen rectangle the window is first placed beside; it is emptied once used.
 */
#include "lists/selection/KBSelec.h"

#include <algorithm>

#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/Chaines_ListeSelec.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/skin/GestionSkin.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// The help button's cursor, as the resource gives it.
constexpr TCursor kCurseurAide = 25;

// A default rectangle is empty, which is how the window knows it has nothing to be placed beside.
// Inverted edges count as empty too.
bool EstVide(const TRect& ARect) { return ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top; }

// Detaches a handler for the duration of a block and puts it back as it was.
class TDetachement {
public:
  // The value found is kept, not assumed true: an inner detachment inside an outer one finds false
  // and puts false back, leaving the outer one in force.
  explicit TDetachement(bool& AInstalle) : FInstalle(AInstalle), FAvant(AInstalle) { FInstalle = false; }
  ~TDetachement() { FInstalle = FAvant; }
  TDetachement(const TDetachement&) = delete;
  TDetachement& operator=(const TDetachement&) = delete;

private:
  bool& FInstalle;
  bool FAvant;
};

// AGauche is no final place: the bar aligns its buttons to the right, and this value only ranks
// them, the greatest ending furthest right.
TKBButton& CreerBouton(TKBSelec& AFiche, TKBSkinPanel& APanneau, int32_t AGauche, int32_t ALargeur, int ATabOrder) {
  auto& bouton = Creer<TKBButton>(AFiche);
  bouton.SetParent(&APanneau);
  bouton.SetAutoSize(false);
  bouton.SetBounds(AGauche, 0, ALargeur, TKBSelec::kHauteurBarre);
  bouton.SetAlignWithMargins(true);
  bouton.Margins().SetBounds(3, 0, 0, 0);
  bouton.SetAlign(alRight);
  bouton.SetTabOrder(ATabOrder);
  return bouton;
}

}  // namespace

// Finds a place for a window below and to the right of ARect, inside AZone. The result can be
// lower than AHauteur but keeps ALargeur. The examples take d as 5.
TRect CalculerPlacePresDuRect(int32_t ALargeur, int32_t AHauteur, const TRect& ARect, const TRect& AZone) {
  constexpr int32_t d = TKBSelec::kDecalagePlacement;
  int32_t x = ARect.Right + d;
  int32_t y = ARect.Bottom + d;
  const int32_t depassementX = x + ALargeur - AZone.Right;
  const int32_t depassementY = y + AHauteur - AZone.Bottom;
  if (depassementX > 0 && depassementY > 0) {
    // In the corner: beside the rectangle on the side that costs the window least.
    if (AHauteur >= ALargeur) {
      // A window at least as high as wide goes above the rectangle and is pulled left into the
      // zone. If there is too little room above, it starts at the top of the zone and may cover
      // the rectangle.
      y = std::max(AZone.Top, ARect.Top - AHauteur - d);
      x -= depassementX;
    } else {
      // A wide window goes to the left of the rectangle and is pulled up.
      x = std::max(AZone.Left, ARect.Left - ALargeur - d);
      y -= depassementY;
    }
  } else if (depassementX > 0) {
    // The window is below the rectangle, so moving it left does not cover it. In a zone ending at
    // 1000, a rectangle ending at 900 and a width of 200 give 905, 105 too far, hence 800.
    x -= depassementX;
  } else if (depassementY > 0) {
    // The window is beside the rectangle, so it can move up freely.
    y -= depassementY;
  }
  int32_t hauteur = AHauteur;
  // Reached when the window is higher than the zone. With a zone from 0 to 800 and a height of
  // 900, y is -100: the height becomes 800 and y 0. It does not go below 20.
  if (y < AZone.Top) {
    hauteur = std::max(20, hauteur - (AZone.Top - y));
    y = AZone.Top;
  }
  return Rect(x, y, x + ALargeur, y + hauteur);
}

// ---------------------------------------------------------------------------
// Construction

TKBSelec& TKBSelec::Create(StringView ACaption, TControl* AControle) {
  TRect rect;
  // A null control leaves the rectangle empty, and the window is then not placed beside anything.
  if (AControle != nullptr) {
    rect = AControle->BoundsRect();
    // Bounds are relative to the parent and have to be turned into screen coordinates. A control
    // without a parent is a window, whose bounds are on the screen already.
    if (TWinControl* parent = AControle->Parent()) {
      const TPoint coin = parent->ClientToScreen(TPoint{rect.Left, rect.Top});
      rect = Rect(coin.X, coin.Y, coin.X + rect.Width(), coin.Y + rect.Height());
    }
  }
  return CreateAuRect(ACaption, rect);
}

TKBSelec& TKBSelec::CreateAuRect(StringView ACaption, const TRect& ARectProtege) {
  TComponent* proprietaire = FicheDuDessusOuApplication();
  // With no window on top, the application's component is the owner, so the new window still has
  // one to free it.
  if (proprietaire == nullptr) proprietaire = &ComposantApplication();
  TKBSkinData* skin = nullptr;
  // Without a skin manager the pointer stays null, and the constructor then sets no skin.
  if (Ref<IGestionSkin> gestion = GetGestionSkin(true)) skin = gestion->GetSkinData(1);
  return CreateAvecProprietaire(*proprietaire, ACaption, skin, ARectProtege);
}

TKBSelec& TKBSelec::CreateAvecProprietaire(TComponent& AOwner, StringView ACaption, TKBSkinData* ASkinData,
                                           const TRect& ARectProtege) {
  return Creer<TKBSelec>(AOwner, ACaption, ASkinData, ARectProtege);
}

// Builds the bar, the buttons and the main panel, then applies the skin and creates the list in
// the panel. FormCreate has to come last, as it uses the buttons and panels and measures them.
TKBSelec::TKBSelec(TComponent* AOwner, StringView ACaption, TKBSkinData* ASkinData, const TRect& ARectProtege)
    : TKBSkinForm(AOwner, 1), FRectProtege(ARectProtege) {
  // The design values.
  SetBorderWidth(1);
  DefinirTailleClient(*this, kLargeurClient, kHauteurClient);
  Constraints().SetMinWidth(kLargeurMin);
  Constraints().SetMinHeight(kHauteurMin);
  SetDefaultMonitor(dmMainForm);
  TKBCustomForm::SetPosition(poDesigned);
  SetMaximiser(false);

  PanelBoutons = &Creer<TKBSkinPanel>(*this);
  PanelBoutons->SetParent(this);
  PanelBoutons->SetBevelOuter(bvNone);
  PanelBoutons->SetShowCaption(false);
  PanelBoutons->SetParentColor(true);
  PanelBoutons->SetAlignWithMargins(true);
  PanelBoutons->SetBounds(0, kHauteurClient - kHauteurBarre, kLargeurClient, kHauteurBarre);
  PanelBoutons->SetAlign(alBottom);
  PanelBoutons->SetTabOrder(0);
  // Right-aligned from the right edge: Valider, Fermer, the custom button, then help.
  BoutonAide = &Creer<TKBFlatBoutonImage>(*this);
  BoutonAide->SetParent(PanelBoutons);
  BoutonAide->SetBounds(0, 0, kLargeurBoutonAide, kHauteurBarre);
  BoutonAide->SetAlign(alRight);
  BoutonAide->SetCursor(kCurseurAide);
  BoutonAide->SetTabOrder(3);
  BoutonCustom = &CreerBouton(*this, *PanelBoutons, 30, kLargeurBoutonCustom, 0);
  BoutonCustom->SetCaption(LoadResString(RS_SelecNouveau));
  BoutonCustom->SetVisible(false);
  BoutonFermer = &CreerBouton(*this, *PanelBoutons, 110, kLargeurBouton, 1);
  // The Escape key acts as this button.
  BoutonFermer->SetCancel(true);
  BoutonFermer->SetModalResult(mrCancel);
  BoutonValider = &CreerBouton(*this, *PanelBoutons, 190, kLargeurBouton, 2);
  // Stays disabled until the list says its selection can be validated.
  BoutonValider->SetEnabled(false);
  // The handlers capture this, which holds because the window owns the buttons and they do not
  // outlive it.
  BoutonValider->OnClick = [this](TComponent&) { BoutonValiderClick(); };
  BoutonFermer->OnClick = [this](TComponent&) { BoutonFermerClick(); };
  BoutonCustom->OnClick = [this](TComponent&) { BoutonCustomClick(); };

  PanelPrincipal = &Creer<TKBSkinPanel>(*this);
  PanelPrincipal->SetParent(this);
  PanelPrincipal->SetBevelOuter(bvNone);
  PanelPrincipal->SetAlignWithMargins(true);
  PanelPrincipal->SetBounds(3, 3, kLargeurClient - 6, kHauteurClient - kHauteurBarre - 9);
  PanelPrincipal->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
  PanelPrincipal->SetTabOrder(1);

  if (ASkinData != nullptr) SetKBSkinData(ASkinData);
  FListe = TListeSelec::CreateDansConteneur(this, this);
  FListe->SetParent(PanelPrincipal);
  PanelBoutons->SetStyleElements({});
  // Keys go straight to the focused control and do not pass through the window first.
  TCustomForm::SetKeyPreview(false);
  SetCaption(ACaption);
  SetWidth(GetLargeurBoutons() + GetLargeurCadre());
  FormCreate();
}

TKBSelec::~TKBSelec() {
  // A control owned by someone else is only lent. It is taken off the window here, because a
  // window destroys the controls it still carries.
  if (FControleParallele != nullptr && FControleParallele->Owner() != this &&
      FControleParallele->Parent() == static_cast<TWinControl*>(this))
    FControleParallele->SetParent(nullptr);
  // The content is freed only if the options gave it to the window. It is detached first, so that
  // the list, destroyed later, no longer refers to it.
  if (FOptions.Contient(cSelecDetruireContenu) && FListe != nullptr) {
    if (TContenuSelec* contenu = FListe->DetacherContenu()) contenu->LibererDesQuePossible();
  }
}

void TKBSelec::FormCreate() {
  BoutonFermer->SetCaption(LoadResString(RS_SelecAnnuler));
  BoutonValider->SetCaption(LoadResString(RS_SelecValider));
  // The custom button stays hidden and without a caption until SetBoutonCustom gives it one.
  BoutonCustom->SetCaption(u"");
  BoutonCustom->SetVisible(false);
  BoutonAide->SetVisible(false);
  PanelPrincipal->SetLeft(0);
  DefinirTailleClient(*this, GetLargeurBoutons() + GetLargeurCadre(), ClientHeight());
  PanelPrincipal->SetShowCaption(true);
  // With a rectangle to protect, this is a first place, not checked against the screen;
  // PlacerPresDuRect corrects it when the window is shown.
  if (EstVide(FRectProtege))
    TKBCustomForm::SetPosition(poDesigned);
  else
    PlacerEn(TPoint{FRectProtege.Right + kDecalagePlacement, FRectProtege.Bottom + kDecalagePlacement});
}

HRESULT TKBSelec::QueryInterface(const Guid& AIid, void** AObj) {
  // The pointer handed out does not keep the window alive, as no count is taken here.
  if (AIid == IContainerListeSelec::IID || AIid == IInterface::IID) {
    *AObj = static_cast<IContainerListeSelec*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

// ---------------------------------------------------------------------------
// Set-up

void TKBSelec::SetBoutonCustom(StringView ACaption, TypeActionCustom AAction) {
  // An empty caption hides the button. GetLargeurBoutons counts it only while visible, so setting
  // it before the run lets the window make room for it.
  BoutonCustom->SetCaption(ACaption);
  BoutonCustom->SetVisible(!ACaption.empty());
  FActionCustom = std::move(AAction);
}

// Puts a caller's control beside the list, above it or below it. Without ADisposer it is measured
// later, by AdapterTaille when the window is shown.
void TKBSelec::SetControleParallele(TControl* AControle, TAlign AAlign, bool ADisposer) {
  FControleParallele = AControle;
  FAlignControle = AControle != nullptr ? AAlign : alNone;
  if (AControle != nullptr) {
    AControle->SetParent(this);
    if (ADisposer) DisposerControleParallele();
  }
}

// Computes the room the control takes, kept in FLargeurAnnexe or FHauteurAnnexe and added by
// GetTailleCadre. Both start from zero, so repeated calls do not add up.
void TKBSelec::DisposerControleParallele() {
  int32_t hauteurMin = FListe->HauteurMin();
  FLargeurAnnexe = 0;
  FHauteurAnnexe = 0;
  if (FControleParallele != nullptr) {
    // Read before the alignment, which stretches the control to the window.
    FLargeurControle = FControleParallele->Width();
    FHauteurControle = FControleParallele->Height();
    FControleParallele->SetAlignWithMargins(true);
    FControleParallele->SetAlign(FAlignControle);
    const TMargins& marges = FControleParallele->Margins();
    if (FAlignControle == alTop || FAlignControle == alBottom) {
      // A control 40 high with margins of 3 takes 46.
      FHauteurAnnexe = FHauteurControle + marges.Top() + marges.Bottom();
    } else if (FAlignControle == alLeft || FAlignControle == alRight) {
      FLargeurAnnexe = FLargeurControle + marges.Left() + marges.Right();
      // Beside the list, the control's height replaces the list's own minimum.
      hauteurMin = FHauteurControle;
    }
  }
  FListe->SetHauteurMin(hauteurMin);
}

// ---------------------------------------------------------------------------
// Runs

TModalResult TKBSelec::Executer(TContenuSelec* AContenu, TypeOptionsSelec AOptionsFiche,
                                TypeOptionsListeSelec AOptionsListe) {
  // Lowered while the content loads: until it is set, SurDemandeTaille takes the height asked for
  // as it is, and afterwards it does not let the list get lower.
  FLancee = false;
  FOptions = AOptionsFiche;
  if (FOptions.Contient(cSelecResizeable)) SetResizeable(true);
  // When the content cannot be loaded the window is not shown, and the caller gets mrAbort.
  if (!FListe->SetContenu(AContenu, AOptionsListe)) {
    Fermer(mrAbort);
    return mrAbort;
  }
  FLancee = true;
  return Afficher();
}

// Ends in three ways: the modal loop, an immediate return for a window that frees itself, or a
// loop of its own until a result is set.
TModalResult TKBSelec::Afficher() {
  // A result left from an earlier run would end the loop below at once.
  SetModalResult(mrNone);
  if (FOptions.Contient(cSelecModale)) {
    SetFormStyle(fsNormal);
    return ShowModal();
  }
  Show();
  // No result can be awaited from a window that frees itself on closing. The caller gets mrNone
  // while the window is still open.
  if (FOptions.Contient(cSelecAutodetruire)) return mrNone;
  // The popup's own loop: one turn of the application's messages at a time.
  while (ModalResult() == mrNone) {
    TApplication* application = Application();
    // Once the application's loop has ended, no message will come to close the window, so the wait
    // stops with mrAbort.
    if (application == nullptr || application->Boucle().EstTermine()) return mrAbort;
    application->HandleMessage();
  }
  return ModalResult();
}

int32_t TKBSelec::SaisirChoixUnique(TContenuSelecSimple* AContenu, int32_t ANombreLignes, int32_t ALigneSelectionnee,
                                    int32_t ADefaut, int32_t ALargeurMin, TypeOptionsSelec AOptionsFiche,
                                    TypeOptionsListeSelec AOptionsListe) {
  FOptions = AOptionsFiche;
  // The caller waits for an answer and reads the list afterwards. The window must therefore close
  // when it loses the focus, and must not free itself; with cSelecAutodetruire, Afficher would
  // return before a choice was made.
  FOptions.Exclure(cSelecResterSurPerteFocus);
  FOptions.Exclure(cSelecAutodetruire);
  // The list gets at least the width it needs, and more if the window's client area already offers
  // it.
  const int32_t disponible = std::max(FListe->GetLargeurNecessaire(), ClientWidth() - GetTailleCadre().X);
  FListe->SetContenuSimple(AContenu, ANombreLignes, ALigneSelectionnee < 0 ? -1 : ALigneSelectionnee, AOptionsListe,
                           disponible);
  if (FListe->GetNombreColonnes() == 1) {
    TFont& police = Canvas().Font();
    // The title is measured in bold, which is wider than the plain style. A text of 160, borders
    // of 1 and an icon of 32 give 194, and this wins over a minimum of 150 and a content of 180.
    police.SetStyle(TFontStyles{fsBold});
    const int32_t largeurTitre =
        Canvas().TextWidth(Caption()) + 2 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXICON);
    police.SetStyle(TFontStyles{});
    const int32_t largeur = std::max({ALargeurMin, FListe->GetLargeurContenuColonne(0), largeurTitre});
    FListe->SetLargeurColonne(0, largeur, true);
    FListe->Rafraichir();
    // The client area is the column, plus what the list adds to its columns, plus the window's
    // frame.
    DefinirTailleClient(*this, largeur + FListe->GetLargeurHorsColonnes() + GetTailleCadre().X, ClientHeight());
  } else {
    FListe->Rafraichir();
  }
  // Executer does not put a result on the button; there it comes through SurFinValidation.
  BoutonValider->SetModalResult(mrOk);
  if (FOptions.Contient(cSelecResizeable)) SetResizeable(true);
  FLancee = true;
  const TModalResult resultat = Afficher();
  // Only Valider (or the list's own validation) makes a choice: a window ended
  // otherwise, by an abandoned validation or the application stopping, leaves
  // the selected row unchosen.
  if (resultat != mrOk || FListe->LignesSelectionnees().Count() == 0) return ADefaut;
  return FListe->LignesSelectionnees().Elements().front();
}

// Returns an empty vector for a cancelled window as for an empty selection; AModalResult tells the
// two apart.
std::vector<int32_t> TKBSelec::SaisirChoixMultipleAvecModalResult(TContenuSelecSimple* AContenu, int32_t ANombreLignes,
                                                                  const std::vector<int32_t>& ALignesSelectionnees,
                                                                  TModalResult& AModalResult,
                                                                  TypeOptionsSelec AOptionsFiche,
                                                                  TypeOptionsListeSelec AOptionsListe) {
  FOptions = AOptionsFiche;
  // Excluded for the same reasons as in SaisirChoixUnique: the call waits for the window and then
  // reads its list.
  FOptions.Exclure(cSelecResterSurPerteFocus);
  FOptions.Exclure(cSelecAutodetruire);
  const int32_t disponible = std::max(FListe->GetLargeurNecessaire(), ClientWidth() - GetTailleCadre().X);
  FListe->SetContenuSimpleMultiple(AContenu, ANombreLignes, ALignesSelectionnees, AOptionsListe, disponible);
  BoutonValider->SetModalResult(mrOk);
  if (FOptions.Contient(cSelecResizeable)) SetResizeable(true);
  FLancee = true;
  AModalResult = Afficher();
  if (AModalResult == mrCancel) return {};
  const auto elements = FListe->LignesSelectionnees().Elements();
  return std::vector<int32_t>(elements.begin(), elements.end());
}

std::vector<int32_t> TKBSelec::SaisirChoixMultiple(TContenuSelecSimple* AContenu, int32_t ANombreLignes,
                                                   const std::vector<int32_t>& ALignesSelectionnees,
                                                   TypeOptionsSelec AOptionsFiche,
                                                   TypeOptionsListeSelec AOptionsListe) {
  TModalResult resultat = mrNone;
  return SaisirChoixMultipleAvecModalResult(AContenu, ANombreLignes, ALignesSelectionnees, resultat, AOptionsFiche,
                                            AOptionsListe);
}

// The result goes first, because DoClose replaces a missing one with mrCancel. For a modal window
// setting it is enough to end ShowModal; a popup has to be closed.
void TKBSelec::Fermer(TModalResult AResultat) {
  SetModalResult(AResultat);
  if (!FOptions.Contient(cSelecModale)) Close();
}

// ---------------------------------------------------------------------------
// Measures

TPoint TKBSelec::GetTailleCadre() const {
  // The platform keeps the border width inside the client area.
  const int32_t bord = 2 * BorderWidth();
  // Measures what the client area holds besides the list. With panel margins of 3 and a border of
  // 1 the width is 3 + 3 + 2 = 8, plus the room of a control at the side.
  const TMargins& principal = PanelPrincipal->Margins();
  int32_t vertical = FHauteurAnnexe + principal.Top() + principal.Bottom() + bord;
  // The bar counts only while visible, so hiding it gives its height to the list.
  if (PanelBoutons->Visible())
    vertical += PanelBoutons->Height() + PanelBoutons->Margins().Top() + PanelBoutons->Margins().Bottom();
  return TPoint{FLargeurAnnexe + principal.Left() + principal.Right() + bord, vertical};
}

// Adds the window's outer borders to the inner frame: a window 420 wide with a client area of 410
// and an inner frame of 8 gives 18, so a list of 300 needs a window of 318.
int32_t TKBSelec::GetLargeurCadre() const { return Width() - ClientWidth() + GetTailleCadre().X; }

int32_t TKBSelec::GetHauteurCadre() const { return Height() - ClientHeight() + GetTailleCadre().Y; }

// Valider and Fermer count even when hidden, so the width does not drop when Valider is taken
// away. The help button is not counted.
int32_t TKBSelec::GetLargeurBoutons() const {
  int32_t largeur = BoutonFermer->Width() + BoutonValider->Width() + BoutonValider->Margins().Left();
  if (BoutonCustom->Visible()) largeur += BoutonCustom->Width() + BoutonCustom->Margins().Left();
  return largeur;
}

void TKBSelec::AdapterTaille(bool ADisposerControle, bool AGarderHauteur) {
  // Read before DisposerControleParallele, which can change the list's minimum height.
  const int32_t hauteurMin = FListe->Height();
  if (ADisposerControle) DisposerControleParallele();
  // FDerniereLargeur is the width SurDemandeTaille last settled on.
  const int32_t largeur = FOptions.Contient(cSelecSansAdapterLargeur) ? FListe->Width() : FDerniereLargeur;
  const int32_t hauteur =
      AGarderHauteur || FOptions.Contient(cSelecSansAdapterHauteur) ? FListe->Height() : FListe->GetHauteurNecessaire();
  DimensionnerSurListe(hauteurMin, largeur, hauteur);
}

// Fits the window round a list of the given size. AHauteurMin is the height under which the screen
// adjustment may not shrink the list.
void TKBSelec::DimensionnerSurListe(int32_t AHauteurMin, int32_t ALargeur, int32_t AHauteur) {
  if (FListe == nullptr) return;
  {
    // Both ways back to the list are cut while the client size changes, or the list would be
    // resized in answer to its own request.
    TDetachement canResize(FCanResizeInstalle);
    TDetachement resize(FResizeInstalle);
    const TPoint cadre = GetTailleCadre();
    DefinirTailleClient(*this, ALargeur + cadre.X, AHauteur + cadre.Y);
  }
  // Must stay outside the block above: AjusterAEcran gives up at once while FCanResizeInstalle is
  // lowered.
  AjusterAEcran(AHauteurMin);
}

// FAffichageEnCours covers the time inside DoShow, so sizes the list asks for during the first
// layout are applied too.
bool TKBSelec::EstAffichee() const { return Visible() || FAffichageEnCours; }

// Tries in turn the window that holds this one, the protected rectangle, the window on top, and
// last its own monitor.
TMonitor* TKBSelec::GetMoniteur() const {
  if (Parent() != nullptr) {
    const TControl* racine = this;
    while (racine->Parent() != nullptr) racine = racine->Parent();
    if (const auto* fiche = dynamic_cast<const TCustomForm*>(racine)) return fiche->Monitor();
  }
  if (!EstVide(FRectProtege)) return Screen().MonitorFromRect(FRectProtege);
  if (TCustomForm* dessus = FicheDuDessus(nullptr)) return dessus->Monitor();
  return Monitor();
}

bool TKBSelec::AjusterAEcran(int32_t AHauteurMin) {
  // The list's answer to a shrink comes back here through SurDemandeTaille: that nested call has
  // nothing more to do, and doing it would loop while the list keeps its height during a run.
  if (FAjustementEnCours) return false;
  // FCanResizeInstalle is raised by Activate for a resizeable window; while it is down nothing is
  // adjusted. During the first layout it is down, and PlacerPresDuRect alone places the window.
  if (!EstAffichee() || PanelPrincipal->Parent() == nullptr || FListe == nullptr || !FCanResizeInstalle) return false;
  TDetachement canResize(FCanResizeInstalle);
  FAjustementEnCours = true;
  // Lowers the flag on each way out, an exception included; left raised, it would block later
  // adjustments.
  struct TFin {
    bool& Drapeau;
    ~TFin() { Drapeau = false; }
  } fin{FAjustementEnCours};
  TMonitor* moniteur = GetMoniteur();
  const TRect zone = moniteur != nullptr ? moniteur->WorkareaRect() : BoundsRect();
  // Only the bottom edge is checked: a top of 700 and a height of 400 in an area ending at 1040
  // are 60 too far.
  int32_t depassement = Top() + Height() - zone.Bottom;
  bool resultat = false;
  if (depassement > 0) {
    // Shrinking the list is tried first, but not at the first adjustment and not below
    // AHauteurMin. A list of 300 that is 60 too low becomes 240 if the minimum allows it.
    if (FListe->Height() - depassement >= AHauteurMin && FAjustee) {
      FListe->MettreAJourAffichage(FListe->Height() - depassement);
      // Measured again because the list may not have taken the height it was asked to.
      depassement = Top() + Height() - zone.Bottom;
      resultat = depassement <= 0;
    }
    if (depassement > 0) {
      // Without a rectangle, a one-pixel one is made up so that PlacerPresDuRect can do the move.
      // It aims at the present left edge less 5 plus kDecalagePlacement, and at a top raised by
      // the overflow.
      if (EstVide(FRectProtege)) {
        const int32_t x = Left() - 6;
        const int32_t y = Top() - depassement - 6;
        FRectProtege = Rect(x, y, x + 1, y + 1);
      }
      PlacerPresDuRect();
      // Placing may have cut the window's height, so the list takes what remains inside the frame.
      const int32_t hauteur = Height() - GetHauteurCadre();
      if (FListe->Height() != hauteur) FListe->SetHeight(hauteur);
    }
  }
  FAjustee = true;
  return resultat;
}

// Moves the window beside FRectProtege, once. The monitor has to be found before the rectangle is
// emptied, since GetMoniteur uses it.
void TKBSelec::PlacerPresDuRect() {
  if (EstVide(FRectProtege)) return;
  TDetachement canResize(FCanResizeInstalle);
  TMonitor* moniteur = GetMoniteur();
  // Without a monitor the whole desktop serves as the area.
  const TRect zone = moniteur != nullptr ? moniteur->WorkareaRect() : Screen().DesktopRect();
  const TRect place = CalculerPlacePresDuRect(Width(), Height(), FRectProtege, zone);
  SetBounds(place.Left, place.Top, place.Width(), place.Height());
  // Emptied so that later calls leave the window where the user has put it. ProprietaireEstModal
  // answers true from then on.
  FRectProtege = TRect{};
  FPlaceePresDuRect = true;
}

// ---------------------------------------------------------------------------
// The list's host

void TKBSelec::SurChangementSelection(TListeSelec& AListe) { BoutonValider->SetEnabled(AListe.EstValidable()); }

// Other states leave the window open, so the user can go on.
void TKBSelec::SurFinValidation(TListeSelec& /*AListe*/, TypeEtatValidation AEtat) {
  if (AEtat == cValidationOk)
    Fermer(mrOk);
  else if (AEtat == cValidationAbort)
    Fermer(mrAbort);
}

void TKBSelec::SurModificationLigne(TListeSelec& /*AListe*/, int32_t /*AGenre*/, int32_t /*ALigne*/) {}

// While a cell is being edited no button may close the window or start an action. Afterwards
// Valider comes back only if the list can be validated.
void TKBSelec::SurEditionEnCours(TListeSelec& AListe, bool AEnCours) {
  BoutonCustom->SetEnabled(!AEnCours);
  BoutonFermer->SetEnabled(!AEnCours);
  BoutonValider->SetEnabled(!AEnCours && AListe.EstValidable());
}

// Answers the list's request for a size: decides what it gets, then fits the window round it if it
// is on show.
void TKBSelec::SurDemandeTaille(TListeSelec& AListe, int32_t ALargeur, int32_t AHauteur) {
  int32_t largeur = 0;
  if (FOptions.Contient(cSelecSansAdapterLargeur)) {
    largeur = AListe.Width();
  } else {
    // The list is widened to the buttons: asked for 150 with buttons of 180, it gets 180.
    largeur = std::max(ALargeur, GetLargeurBoutons());
    if (FControleParallele != nullptr && (FAlignControle == alTop || FAlignControle == alBottom) &&
        FControleParallele->Width() > ALargeur)
      largeur = FControleParallele->Width();
  }
  // During a run the list keeps its height when it asks for less: 300 stays 300 when 240 is asked
  // for, so the window does not shrink under the user.
  int32_t hauteur = AHauteur;
  if (FOptions.Contient(cSelecSansAdapterHauteur))
    hauteur = AListe.Height();
  else if (FLancee)
    hauteur = std::max(AHauteur, AListe.Height());
  // Taken before SetBounds changes it, as it is the least height the screen adjustment may leave
  // the list.
  const int32_t ancienneHauteur = AListe.Height();
  AListe.SetBounds(AListe.Left(), AListe.Top(), largeur, hauteur);
  if (EstAffichee()) DimensionnerSurListe(ancienneHauteur, largeur, hauteur);
  // Kept for AdapterTaille, since a request made before the window is shown does not size it.
  FDerniereLargeur = largeur;
  // A caller's message in the panel's caption shows in place of an empty list.
  AListe.SetVisible(!(AListe.NombreLignes() == 0 && !PanelPrincipal->Caption().empty()));
}

// ---------------------------------------------------------------------------
// Buttons

void TKBSelec::BoutonValiderClick() { FListe->Valider(); }

void TKBSelec::BoutonFermerClick() {
  // When Valider is hidden, closing also validates what was entered, except in a pure edition
  // list. The result is then set to mrCancel.
  if (!OptionsListe().Contient(cSelecEditionPure) && !BoutonValider->Visible()) FListe->Valider();
  Fermer(mrCancel);
}

void TKBSelec::BoutonCustomClick() {
  if (!FActionCustom) return;
  // The action receives the grid's client rectangle, and its answer says whether the list has to
  // be reloaded.
  const TypeResultatActionCustom resultat = FActionCustom(FListe->ListeChoix().ClientRect());
  if (resultat == cActionNeutre) return;
  // One answer keeps the selection through the reload, the others do not. If the reload fails the
  // window is closed, as it has nothing valid to show.
  if (!FListe->Actualiser(resultat == cActionMajGarderSelection)) Fermer(mrAbort);
}

// ---------------------------------------------------------------------------
// The window's events

bool TKBSelec::EstCloseOnly() const {
  const TypeOptionsListeSelec options = OptionsListe();
  // Nothing can be chosen when the selection is not coloured and there are neither check boxes nor
  // editing by double click or pencil.
  const bool sansChoix = options.Contient(cSelecSansColorierSelection) && !options.Contient(cSelecAvecCheck) &&
                         !options.Contient(cSelecEditableDoubleClic) && !options.Contient(cSelecEditableCrayon);
  return sansChoix || FOptions.Contient(cSelecAvecBoutonFermer) || options.Contient(cSelecEditionPure);
}

void TKBSelec::DoShow() {
  TKBSkinForm::DoShow();
  // Tells EstAffichee to count the window as shown during the layout; the guard below lowers it on
  // each way out.
  FAffichageEnCours = true;
  struct TFin {
    bool& Drapeau;
    ~TFin() { Drapeau = false; }
  } fin{FAffichageEnCours};
  KBSkinFormArrondieShow();
}

void TKBSelec::KBSkinFormArrondieShow() {
  // CanResize stays silent until the activation, while Resize is live so that the list follows the
  // panel.
  FCanResizeInstalle = false;
  FResizeInstalle = true;
  BoutonValider->SetEnabled(FListe->EstValidable());
  PanelPrincipal->SetAlign(alClient);
  // The panel fills the window, but the list inside it is not aligned: KBSkinFormResize sets its
  // bounds by hand.
  FListe->SetAlign(alNone);
  FListe->SetAlignWithMargins(true);
  if (EstCloseOnly()) {
    BoutonValider->SetVisible(false);
    BoutonFermer->SetCaption(LoadResString(RS_SelecFermer));
  }
  // The first argument has the caller's control measured, because its room must be known before
  // the window is sized.
  AdapterTaille(true, false);
  AjusterAEcran(FListe->Height());
  // Comes after the sizing, since the place depends on the final width and height.
  PlacerPresDuRect();
  // The window is not on the screen yet: the grid takes the focus at the activation.
}

void TKBSelec::PositionnerFiche() {
  // A window already placed beside its rectangle must not be moved again by the base class.
  if (!FPlaceePresDuRect) TKBSkinForm::PositionnerFiche();
}

void TKBSelec::Activate() {
  TKBSkinForm::Activate();
  // Only a resizeable window gets its sizes passed to the list and adjusted to the screen.
  if (Resizeable()) FCanResizeInstalle = true;
  // Until a run has begun there is no list ready to take the focus.
  if (!FLancee) return;
  TWinControl& grille = FListe->ListeChoix();
  try {
    if (grille.CanFocus()) grille.SetFocus();
  } catch (const std::exception&) {
    // The focus stays where the platform put it.
  }
}

// Makes the window behave as a popup: it closes when another window becomes active, unless it is
// modal or told to stay.
void TKBSelec::Deactivate() {
  TKBSkinForm::Deactivate();
  if (FOptions.Contient(cSelecResterSurPerteFocus) || FOptions.Contient(cSelecModale)) return;
  // Hiding the window deactivates it as well; the flag set by DoClose prevents a second Close from
  // there.
  if (Visible() && !FFermetureEnCours) Close();
}

void TKBSelec::DoHide() {
  TKBSkinForm::DoHide();
  // Hidden by DoClose, which has already set the result. The flag is lowered for the next time the
  // window is shown.
  if (FFermetureEnCours) {
    FFermetureEnCours = false;
    return;
  }
  // Hidden by someone else: closed as by the close button of the title.
  if (FOptions.Contient(cSelecResterSurPerteFocus) || FOptions.Contient(cSelecModale) || !FLancee) return;
  if (ModalResult() == mrNone) SetModalResult(mrCancel);
  // Release waits for the current message to end. The window is still running its own handler here
  // and cannot be destroyed at once.
  if (FOptions.Contient(cSelecAutodetruire)) Release();
}

// A close without a result counts as mrCancel, which also ends the loop in Afficher. The window is
// hidden and not freed unless it frees itself, so callers can still read the list.
void TKBSelec::DoClose(TCloseAction& AAction) {
  if (ModalResult() == mrNone) SetModalResult(mrCancel);
  AAction = FOptions.Contient(cSelecAutodetruire) ? caFree : caHide;
  // Raised for a hide only, since DoHide is what lowers it again.
  FFermetureEnCours = AAction == caHide;
  TKBSkinForm::DoClose(AAction);
}

void TKBSelec::Resize() {
  TKBSkinForm::Resize();
  if (FResizeInstalle) KBSkinFormResize();
}

void TKBSelec::KBSkinFormResize() {
  // The list takes the full size of the panel and keeps its own left and top.
  FListe->SetBounds(FListe->Left(), FListe->Top(), PanelPrincipal->Width(), PanelPrincipal->Height());
}

bool TKBSelec::CanResize(int& AWidth, int& AHeight) {
  if (!TKBSkinForm::CanResize(AWidth, AHeight)) return false;
  if (FListe == nullptr) return true;
  int minLargeur = 0;
  int minHauteur = 0;
  KBSkinFormConstrainedResize(minLargeur, minHauteur);
  // The minima are applied before SelecCanResize, so the columns are fitted to the width the
  // window will really have: asked for 120 with a minimum of 200, they are fitted to 200.
  AWidth = std::max(AWidth, minLargeur);
  AHeight = std::max(AHeight, minHauteur);
  if (FCanResizeInstalle) SelecCanResize(AWidth, AHeight);
  return true;
}

void TKBSelec::KBSkinFormConstrainedResize(int& AMinLargeur, int& AMinHauteur) {
  if (FListe == nullptr) return;
  const int32_t listeMinLargeur = FListe->Constraints().MinWidth();
  if (FControleParallele != nullptr && (FAlignControle == alTop || FAlignControle == alBottom)) {
    // A control above or below the list sets a minimum width; its height is already in
    // GetHauteurCadre.
    AMinLargeur = std::max({FLargeurControle, GetLargeurBoutons(), listeMinLargeur}) + GetLargeurCadre();
    AMinHauteur = FListe->HauteurMin() + GetHauteurCadre();
  } else {
    // Otherwise the control stands at the side, so its height competes with the list's minimum and
    // its width is already in GetLargeurCadre.
    AMinHauteur = std::max(FHauteurControle, FListe->HauteurMin()) + GetHauteurCadre();
    AMinLargeur = std::max(GetLargeurBoutons(), listeMinLargeur) + GetLargeurCadre();
  }
}

void TKBSelec::SelecCanResize(int& ANouvelleLargeur, int& ANouvelleHauteur) {
  if (!FLancee || PanelPrincipal->Parent() == nullptr) return;
  // The window still has its old bounds at this point, so the new size has to come from the
  // parameters.
  const bool largeurChangee = ANouvelleLargeur != Width();
  const bool hauteurChangee = ANouvelleHauteur != Height();
  if (largeurChangee || hauteurChangee) FRedimensionnee = true;
  if (hauteurChangee) FListe->AdapterNombreLignesAHauteur();
  // The columns share the coming outer width less the frame, unless the options forbid the
  // adjustment.
  if (!OptionsListe().Contient(cSansAjusterLargeurAuto) && (largeurChangee || hauteurChangee))
    FListe->AjusterLargeurColonnes(ANouvelleLargeur - GetLargeurCadre(), false, 0);
}

// True when no rectangle was given, and also once PlacerPresDuRect has used and emptied it.
bool TKBSelec::ProprietaireEstModal() { return EstVide(FRectProtege); }

// The answer is a plain refusal: fitting to the screen is done by AjusterAEcran.
void TKBSelec::AutoriserAjustement(bool& AAutorise) { AAutorise = false; }

}  // namespace orv
