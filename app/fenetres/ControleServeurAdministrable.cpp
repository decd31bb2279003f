/*
 * Shows the administrable servers as a vertical bar of clickable controls and keeps the selection
 * in step with the registry of servers. The bar subscribes to the registry through a relay, and
 * each server's control subscribes to its server in the same way, so a notice travels from the
 * server or the registry to the relay and on to the control or the bar. Bar placement goes through
 * one method, which sorts the controls by title, scrolls when they do not fit and picks a
 * selection when there is none. A selection made by the user is sent to the registry's
 * subscribers, the bar included. Removal is deferred, so that a control is not destroyed inside
 * its own menu handler.
 */
#include "app/fenetres/ControleServeurAdministrable.h"

#include <algorithm>

#include "administration/entites/ServeurAdministre.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/GestionServeursAdministres.h"
#include "app/fenetres/Chaines_BarreServeurs.h"
#include "app/fenetres/UtilAffichageListeActions.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ServicesApplication.h"
#include "system/windows/OutilsSysteme.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {

namespace {

// Side of the square kept for a missing image, so that the title stays at a usual distance from
// the top.
constexpr int kTailleImageVide = 48;
// Vertical gap left under each placed control, and added once to the height the list needs.
constexpr int kEcartControles = 5;
// Where the bottom arrow waits until a control is placed above it.
constexpr int kHautBoutonBasInitial = -10;

// Names under which the two arrow images are loaded by SetImagePng.
constexpr char16_t kImageFlecheHaut[] = u"ConsoleFlecheHautPlanning";
constexpr char16_t kImageFlecheBas[] = u"ConsoleFlecheBasPlanning";

}  // namespace

// The server's notices for its control, as long as the control is there.
class TRelaisControleServeur : public TObjetInterfacable,
                               public IAbonneGestionServeurAdministre,
                               public IAbonneAvantDestructionEntiteAdministrable {
  // The server's invokers hold interface references, while the control is freed by the bar. This
  // small object stands between them, so that a reference still held somewhere never leads to a
  // destroyed control.
  ORV_CLASSE(TRelaisControleServeur, TObjetInterfacable, IAbonneGestionServeurAdministre,
             IAbonneAvantDestructionEntiteAdministrable)
public:
  explicit TRelaisControleServeur(TControleServeurAdministrable& AControle)
      : TObjetInterfacable(true), FControle(&AControle) {}
  // After this call a late notice finds a null pointer and is ignored.
  void Detacher() { FControle = nullptr; }

  void SurSignalement(TGestionServeurAdministre* AGestion) override {
    if (FControle) FControle->SurSignalement(AGestion);
  }
  void SurChangementEtat(TGestionServeurAdministre* AGestion) override {
    if (FControle) FControle->SurChangementEtat(AGestion);
  }
  void SurModificationLibelles(TGestionServeurAdministre* AGestion) override {
    if (FControle) FControle->SurModificationLibelles(AGestion);
  }
  // Comes from a second invoker of the server, the one that warns before its destruction; the
  // control must then drop its pointers to the server.
  void AvantDestruction() override {
    if (FControle) FControle->AvantDestruction();
  }

private:
  TControleServeurAdministrable* FControle;
};

// The registry's notices for the bar, as long as the bar is there.
class TRelaisBarreServeurs : public TObjetInterfacable, public IAbonneGestionServeursAdministres {
  // Same arrangement as TRelaisControleServeur: the registry knows the relay, and the relay knows
  // the bar until Detacher.
  ORV_CLASSE(TRelaisBarreServeurs, TObjetInterfacable, IAbonneGestionServeursAdministres)
public:
  explicit TRelaisBarreServeurs(TBarreServeursAdministrables& ABarre) : TObjetInterfacable(true), FBarre(&ABarre) {}
  void Detacher() { FBarre = nullptr; }

  void SurAjoutServeur(TGestionServeurAdministre* AGestion) override {
    if (FBarre) FBarre->SurAjoutServeur(AGestion);
  }
  void SurSuppressionServeur(TGestionServeurAdministre* AGestion) override {
    if (FBarre) FBarre->SurSuppressionServeur(AGestion);
  }
  void SurChangementServeurActif(TEntiteAdministrable* AAncienne, TEntiteAdministrable* ANouvelle,
                                 bool ADeverrouiller) override {
    if (FBarre) FBarre->SurChangementServeurActif(AAncienne, ANouvelle, ADeverrouiller);
  }

private:
  TBarreServeursAdministrables* FBarre;
};

// ---- TCustomControleServeurAdministrable

TCustomControleServeurAdministrable::TCustomControleServeurAdministrable(TBarreServeursAdministrables& ABarre)
    : TWinControl(nullptr), FBarre(&ABarre) {
  SetCursor(crHandPoint);
  SetShowHint(true);
  // The control fills its own colour: the selected one stands out of the bar.
  SetParentBackground(false);

  // The four children belong to the control as components, so they are freed with it, and they are
  // parented to it for display.
  TComponent& proprietaire = *this;
  FImage = &Creer<TImage>(proprietaire);
  FImage->Margins().SetTop(10);
  FImage->SetParent(this);

  FLabelTitre = &Creer<TKBLabel>(proprietaire);
  FLabelTitre->Margins().SetLeft(2);
  FLabelTitre->Margins().SetTop(3);
  FLabelTitre->SetParent(this);
  FLabelTitre->SetAlignment(taCenter);
  // The title keeps the bar's width and is cut at its end.
  FLabelTitre->SetAutoSize(false);
  FLabelTitre->SetEllipsisPosition(epEndEllipsis);

  FImageDiode = &Creer<TImage>(proprietaire);
  FImageDiode->Margins().SetTop(3);
  FImageDiode->Margins().SetLeft(3);
  FImageDiode->Margins().SetBottom(3);
  FImageDiode->SetParent(this);

  FLabelEtat = &Creer<TKBLabel>(proprietaire);
  FLabelEtat->SetParent(this);
  FLabelEtat->SetAlignment(taCenter);
  // This label follows its text, because Disposer uses its width to centre the light and the text
  // as one group.
  FLabelEtat->SetAutoSize(true);

  // A click anywhere on the control selects it.
  for (TControl* enfant : {static_cast<TControl*>(FImage), static_cast<TControl*>(FLabelTitre),
                           static_cast<TControl*>(FImageDiode), static_cast<TControl*>(FLabelEtat)})
    enfant->OnClick = [this](TComponent&) { Click(); };

  // Gives the labels their resting look. The control has no parent yet, so the call to Disposer
  // inside it returns at once.
  SetSurvol(false);
}

// Sets the picture and its size only; the horizontal centring waits for Disposer. A null or empty
// graphic leaves a blank square of 48 by 48.
void TCustomControleServeurAdministrable::SetImage(const TGraphic* AGraphic) {
  if (AGraphic && !AGraphic->Empty()) {
    FImage->Picture().SetGraphic(AGraphic);
    FImage->SetBounds(FImage->Left(), FImage->Top(), AGraphic->Width(), AGraphic->Height());
  } else {
    FImage->Picture().SetGraphic(nullptr);
    FImage->SetBounds(FImage->Left(), FImage->Top(), kTailleImageVide, kTailleImageVide);
  }
}

// Refreshes the hint, title and state from the entity, and does nothing once AvantDestruction has
// cleared it. Heights may change here but nothing is moved: a caller that needs the new layout
// calls Disposer afterwards.
void TCustomControleServeurAdministrable::ActualiserTextes() {
  if (!FEntite) return;
  SetHint(FEntite->GetTexteInfo());
  FLabelTitre->SetCaption(FEntite->GetTitre());
  AjusterHauteurTitre();
  ActualiserEtat();
}

void TCustomControleServeurAdministrable::ActualiserEtat() {
  // A state exists only for a server whose control has a state line, so another kind of entity
  // leaves here.
  auto* serveur = dynamic_cast<TGestionServeurAdministre*>(FEntite);
  if (!serveur || !FAvecEtat) return;
  String diode;
  String libelle;
  serveur->GetDiodeEtLibelle(diode, libelle);
  // An empty name, or a name without an image, hides the light; the text is shown in both cases.
  const TGraphic* image = diode.empty() ? nullptr : GetImageCache(diode);
  if (image) {
    FImageDiode->Picture().SetGraphic(image);
    FImageDiode->SetBounds(FImageDiode->Left(), FImageDiode->Top(), image->Width(), image->Height());
    FImageDiode->SetVisible(true);
  } else {
    FImageDiode->Picture().SetGraphic(nullptr);
    FImageDiode->SetVisible(false);
    // The size goes back to zero because Disposer takes the greater height of the light and the
    // text, even when the light is hidden.
    FImageDiode->SetBounds(FImageDiode->Left(), FImageDiode->Top(), 0, 0);
  }
  FLabelEtat->SetCaption(libelle);
}

void TCustomControleServeurAdministrable::AjusterHauteurTitre() {
  // An auto-sized title would take its text's width and lose its centring: its height alone
  // follows the text, in its width (wrapped for the instanciator's title).
  const TRect bornes = FLabelTitre->BoundsRect();
  // The measure is made in the current width, so the title must have its final width for the
  // height to be right.
  TRect mesure;
  FLabelTitre->CalculerTailleAuto(mesure, bornes.Width(), true);
  FLabelTitre->SetAutoSize(false);
  FLabelTitre->SetBounds(bornes.Left, bornes.Top, bornes.Width(), mesure.Height());
}

// Stacks image, title and state line from top to bottom, centres them in the parent's width and
// sets the control's own height. With an image of 32, a title of 15, a light of 12 and a state
// text of 13, the state line takes 3 + 13 = 16 and the control 10 + 32 + 3 + 15 + 16 + 3 = 79.
// Without a parent there is no width to work from, so nothing is done.
void TCustomControleServeurAdministrable::Disposer() {
  if (!Parent()) return;
  const bool diodeVisible = FImageDiode->Visible();
  const int s = FAvecEtat ? FImageDiode->Margins().Top() + std::max(FLabelEtat->Height(), FImageDiode->Height()) : 0;
  const int largeur = Parent()->ClientWidth();
  FImage->SetTop(FImage->Margins().Top());
  SetWidth(largeur);
  FImage->SetLeft((largeur - FImage->Width()) / 2);
  // The title starts at its left margin and runs to the right edge: in a width of 120, it starts
  // at 2 and is 118 wide.
  FLabelTitre->SetBounds(FLabelTitre->Margins().Left(), FImage->Top() + FImage->Height() + FLabelTitre->Margins().Top(),
                         largeur - FLabelTitre->Margins().Left(), FLabelTitre->Height());
  // A wrapped title's height depends on the width it was just given.
  if (FLabelTitre->WordWrap()) AjusterHauteurTitre();
  // Computed after the title has been measured again, since a wrapped title may just have gained
  // or lost a line.
  SetHeight(FImage->Margins().Top() + FImage->Height() + FLabelTitre->Margins().Top() + FLabelTitre->Height() + s +
            FImageDiode->Margins().Bottom());
  if (!FAvecEtat) return;
  // Light and text are centred together. In a width of 120, a light of 12 with its margin of 3 and
  // a text of 45 make 60: the light goes to 30 and the text to 45. With the light hidden, the text
  // is centred alone.
  const int avantTexte = diodeVisible ? FImageDiode->Width() + FImageDiode->Margins().Left() : 0;
  const int w = avantTexte + FLabelEtat->Width();
  FImageDiode->SetLeft((largeur - w) / 2);
  FImageDiode->SetTop(FLabelTitre->Top() + FLabelTitre->Height() + FImageDiode->Margins().Top());
  FLabelEtat->SetLeft(FImageDiode->Left() + avantTexte);
  FLabelEtat->SetTop(FImageDiode->Top());
}

// Gives the highlighted look, bold black, or the resting one, plain white. Bold text has other
// dimensions, so the title is measured and the control laid out again. The selected control uses
// the same look.
void TCustomControleServeurAdministrable::SetSurvol(bool AActif) {
  for (TKBLabel* libelle : {FLabelTitre, FLabelEtat}) {
    libelle->Font().SetColor(AActif ? clBlack : clWhite);
    libelle->Font().SetStyle(AActif ? TFontStyles{fsBold} : TFontStyles{});
  }
  AjusterHauteurTitre();
  Disposer();
}

// An unchanged value returns before fonts and layout are touched. FCouleurSelection must be set
// before a control is selected, as it is read here; an unselected control takes the bar's colour.
void TCustomControleServeurAdministrable::SetSelectionne(bool AValeur) {
  if (AValeur == FSelectionne) return;
  FSelectionne = AValeur;
  SetSurvol(AValeur);
  SetColor(AValeur ? FCouleurSelection : FBarre->Color());
}

// The children's clicks arrive here too. A click on the selected control sends nothing, so the
// subscribers do not get a change of server that is none.
void TCustomControleServeurAdministrable::Click() {
  TWinControl::Click();
  ExecuterGarde([this] {
    if (!FSelectionne) FBarre->Selectionner(this, true);
  });
}

void TCustomControleServeurAdministrable::MouseEnter() {
  TWinControl::MouseEnter();
  // The selected control already has the highlighted look and must keep it, here and when the
  // mouse leaves.
  if (!FSelectionne) SetSurvol(true);
}

void TCustomControleServeurAdministrable::MouseLeave() {
  TWinControl::MouseLeave();
  if (!FSelectionne) SetSurvol(false);
}

// ---- TControleInstanciateurServeur

void TControleInstanciateurServeur::Initialiser(TEntiteAdministrable& AEntite, const TJeuxCouleurs& AJeuxCouleurs,
                                                TColor ACouleurSelection) {
  // Prepares the control of the entity that creates servers. It has no state, menu or
  // subscription, so its texts are set once here.
  FEntite = &AEntite;
  FJeuxCouleurs = AJeuxCouleurs;
  FCouleurSelection = ACouleurSelection;
  SetImage(GetImageCache(AEntite.Icone()));
  // Its whole title, on as many lines as it takes.
  FLabelTitre->SetEllipsisPosition(epNone);
  FLabelTitre->SetWordWrap(true);
  FLabelTitre->SetCaption(AEntite.GetTitre());
  // Set before Disposer, which then counts no height for a state line and stops before placing
  // one.
  FAvecEtat = false;
  // Nothing shows on the state line of this control.
  FImageDiode->SetVisible(false);
  FLabelEtat->SetVisible(false);
  SetShowHint(false);
  Disposer();
}

// ---- TControleServeurAdministrable

TControleServeurAdministrable::TControleServeurAdministrable(TBarreServeursAdministrables& ABarre)
    : TCustomControleServeurAdministrable(ABarre) {
  TComponent& proprietaire = *this;
  // The menu and its actions are components of the control and are freed with it. The menu's items
  // are built when it opens.
  FPopupMenu = &Creer<TKBPopupMenu>(proprietaire);
  FActions = &Creer<TActionList>(proprietaire);
  FActionModifierLibelles = &Creer<TAction>(proprietaire);
  FActionModifierLibelles->SetCaption(RS_ModifierLibellesServeur);
  FActionModifierLibelles->SetActionList(FActions);
  FActionModifierLibelles->OnUpdate = [this](TComponent& ASender) { MettreAJourModifierLibelles(ASender); };
  // The server is tested again when the command runs, because it may have gone since the menu was
  // built.
  FActionModifierLibelles->OnExecute = [this](TComponent&) {
    ExecuterGarde([this] {
      if (FGestionServeur) FGestionServeur->SaisirLibelles();
    });
  };
  FActionSupprimer = &Creer<TAction>(proprietaire);
  FActionSupprimer->SetCaption(RS_SupprimerServeur);
  FActionSupprimer->SetActionList(FActions);
  FActionSupprimer->OnUpdate = [this](TComponent& ASender) { MettreAJourSupprimer(ASender); };
  // The control does not remove the server itself: it asks the bar, which defers the work. A
  // removal on the spot would free this control and its action while this handler is still
  // running.
  FActionSupprimer->OnExecute = [this](TComponent&) {
    ExecuterGarde([this] {
      if (FGestionServeur) FBarre->SupprimerServeur(*FGestionServeur);
    });
  };
}

// Leaves the server's invokers first, then cuts the relay, which may live on through a reference
// held elsewhere. A control that was never initialised has neither server nor relay, and both
// steps do nothing.
TControleServeurAdministrable::~TControleServeurAdministrable() {
  Desabonner();
  if (FRelais) FRelais->Detacher();
}

void TControleServeurAdministrable::Initialiser(TGestionServeurAdministre& AServeur, const TGraphic* AImage,
                                                const TJeuxCouleurs& AJeuxCouleurs, TColor ACouleurSelection,
                                                bool AOcculterModificationLibelles, bool ASelectionne) {
  // Binds the control to its server. The entity and colours come first, because the selection and
  // the texts set at the end read them; Disposer closes, once the heights are known.
  FEntite = &AServeur;
  FJeuxCouleurs = AJeuxCouleurs;
  FCouleurSelection = ACouleurSelection;
  SetImage(AImage);
  FGestionServeur = &AServeur;
  FAvecEtat = true;
  // Null when the bar has no shield to show; the actions then have no images.
  FActions->SetImages(FBarre->ImagesElevation());
  // The relay must exist before the two subscriptions, and the same one serves both, so Desabonner
  // can withdraw it from each.
  FRelais = Creer<TRelaisControleServeur>(*this);
  AServeur.GetInvocateurAbonnes()->Ajouter(Ref<IInterface>(FRelais->CommeIInterface()), false);
  // Should the registry free its servers first (its stop), the control lets go of its own.
  AServeur.InvocateurAvantDestruction()->Ajouter(Ref<IInterface>(FRelais->CommeIInterface()), false);
  FOcculterModificationLibelles = AOcculterModificationLibelles;
  SetSelectionne(ASelectionne);
  ActualiserTextes();
  Disposer();
}

// Withdraws the relay from both invokers and forgets the server. It may be called twice, by
// AvantDestruction and then by the destructor: the cleared pointer makes the second call return at
// once, without touching a server that is already freed.
void TControleServeurAdministrable::Desabonner() {
  if (!FGestionServeur) return;
  const Ref<IInterface> relais(FRelais->CommeIInterface());
  FGestionServeur->GetInvocateurAbonnes()->Retirer(relais);
  FGestionServeur->InvocateurAvantDestruction()->Retirer(relais);
  FGestionServeur = nullptr;
}

// The server is still alive during this notice and must not be used after it. With FEntite cleared
// too, later refreshes return early and the control keeps its last texts until the bar removes it.
void TControleServeurAdministrable::AvantDestruction() {
  Desabonner();
  FEntite = nullptr;
}

// The whole bar is placed again, because new texts can change this control's height and its rank
// in the order of titles.
void TControleServeurAdministrable::SurSignalement(TGestionServeurAdministre*) {
  ActualiserTextes();
  FBarre->Disposer();
}

// Refreshes the texts and lays out the inside of this control; its neighbours are not moved.
void TControleServeurAdministrable::SurChangementEtat(TGestionServeurAdministre*) {
  ActualiserTextes();
  Disposer();
}

void TControleServeurAdministrable::SurModificationLibelles(TGestionServeurAdministre*) {
  ActualiserTextes();
  Disposer();
}

// The command is hidden when the bar was told to hide it, and greyed when the server is gone or
// switched off.
void TControleServeurAdministrable::MettreAJourModifierLibelles(TComponent&) {
  FActionModifierLibelles->SetVisible(!FOcculterModificationLibelles);
  FActionModifierLibelles->SetEnabled(FGestionServeur && !FGestionServeur->EstEteint());
}

// Three cases: no server left, nothing to remove; a remote server, which can be removed in any
// state; a local one, which must be switched off first.
void TControleServeurAdministrable::MettreAJourSupprimer(TComponent&) {
  if (!FGestionServeur) {
    FActionSupprimer->SetEnabled(false);
    return;
  }
  if (!FGestionServeur->EstLocal()) {
    FActionSupprimer->SetEnabled(true);
    // The action is reused from one opening to the next, so a shield set earlier has to be taken
    // off.
    FActionSupprimer->SetImageIndex(-1);
    return;
  }
  FActionSupprimer->SetEnabled(FGestionServeur->EstEteint());
  // Removing an installed unit asks for more rights than the process has: the shield says so.
  auto* signale = dynamic_cast<TGestionServeurAdministreSignale*>(FGestionServeur);
  // The image list exists only when the process is not an administrator and the shield could be
  // loaded, so its presence stands for both conditions.
  const bool bouclier = FBarre->ImagesElevation() && signale && signale->ServiceWindowsInstalle();
  FActionSupprimer->SetImageIndex(bouclier ? FBarre->RangImageElevation() : -1);
}

// Emptied and rebuilt at each opening: without the emptying, the commands would pile up each time
// the menu is shown.
void TControleServeurAdministrable::ConstruireMenu() {
  FPopupMenu->Items().Clear();
  TUtilAffichageListeActions::ConstruireMenu(*FActions, FPopupMenu->Items(), false);
}

void TControleServeurAdministrable::DoContextPopup(TPoint AMousePos, bool& AHandled) {
  TCustomControleServeurAdministrable::DoContextPopup(AMousePos, AHandled);
  // Marks the request as handled, so that the usual context menu processing does not follow with a
  // second menu.
  AHandled = true;
  ExecuterGarde([this, AMousePos] {
    ConstruireMenu();
    // The mouse position is relative to the control, while Popup expects screen coordinates.
    const TPoint ecran = ClientToScreen(AMousePos);
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(ecran.X, ecran.Y);
  });
}

// ---- TComparateurControleServeurAdministrable

int32_t TComparateurControleServeurAdministrable::Compare(const TControleServeurAdministrable& AGauche,
                                                          const TControleServeurAdministrable& ADroite) const {
  // Compares the titles as displayed, ignoring case. Two equal titles give 0, and the stable sort
  // of ControlesTries then keeps them in the order of the map.
  int32_t resultat = 0;
  ComparerTextesSansCasse(AGauche.LabelTitre().Caption(), ADroite.LabelTitre().Caption(), resultat);
  return resultat;
}

// ---- TBarreServeursAdministrables

void TBarreServeursAdministrables::LibererControle::operator()(TCustomControleServeurAdministrable* AControle) const {
  // Lets the owning pointers free a control through Liberer instead of a plain delete.
  Liberer(AControle);
}

TBarreServeursAdministrables::TBarreServeursAdministrables(TComponent* AOwner, std::optional<bool> AAdministrateur)
    : TWinControl(AOwner) {
  TComponent& proprietaire = *this;
  // Both arrows share one handler, which tells them apart by the sender. They stay hidden until
  // Disposer finds that the controls do not fit.
  auto fleche = [this, &proprietaire](const char16_t* AImage) {
    TKBFlatBoutonImage& bouton = Creer<TKBFlatBoutonImage>(proprietaire);
    bouton.SetParent(this);
    bouton.SetVisible(false);
    bouton.SetImagePng(AImage);
    bouton.OnClick = [this](TComponent& ASender) { BoutonDefilementClick(ASender); };
    return &bouton;
  };
  FBoutonHaut = fleche(kImageFlecheHaut);
  FBoutonBas = fleche(kImageFlecheBas);

  // The shield is prepared only for a process without administrator rights. If it cannot be
  // loaded, FImagesElevation stays null and the menus simply show no shield.
  if (!AAdministrateur.value_or(UtilisateurEstAdministrateur())) {
    TBitmap bouclier;
    if (ChargerBouclierUAC(bouclier)) {
      FImagesElevation = &Creer<TImageList>(proprietaire);
      FImagesElevation->SetWidth(bouclier.Width());
      FImagesElevation->SetHeight(bouclier.Height());
      FImagesElevation->Add(bouclier, nullptr);
      // The rank is recorded only if the image was really added: a count of 1 gives rank 0.
      if (FImagesElevation->Count() == 1) FRangImageElevation = FImagesElevation->Count() - 1;
    }
  }
}

TBarreServeursAdministrables::~TBarreServeursAdministrables() {
  // The relay is cut before anything else, so that a notice cannot enter a bar that is being taken
  // apart; only then is it withdrawn from the registry.
  if (FRelais) {
    FRelais->Detacher();
    if (FGestionServeursAdministres)
      FGestionServeursAdministres->GetInvocateurAbonnes()->Retirer(Ref<IInterface>(FRelais->CommeIInterface()));
  }
  // The controls go while the bar is whole: they are its children, not its components.
  FControleInstanciateur.reset();
  FControles.clear();
}

void TBarreServeursAdministrables::Initialiser(const TJeuxCouleurs& AJeuxCouleurs, TColor ACouleurSelection,
                                               const Ref<IGestionServeursAdministres>& AGestionServeursAdministres,
                                               const Ref<IGestionTraitementDiffere>& AGestionTraitementDiffere,
                                               bool AOcculterModificationLibelles, int32_t AHauteurBarreOutils) {
  // A second call, or a call without a registry, changes nothing, so the bar has one relay and
  // subscribes once.
  if (FGestionServeursAdministres || !AGestionServeursAdministres) return;
  FJeuxCouleurs = AJeuxCouleurs;
  FCouleurSelection = ACouleurSelection;
  FGestionServeursAdministres = AGestionServeursAdministres;
  FGestionTraitementDiffere = AGestionTraitementDiffere;
  FHauteurBarreOutils = AHauteurBarreOutils;
  FOcculterModificationLibelles = AOcculterModificationLibelles;
  // The servers are read first, then the relay subscribes, then a control is made for each server
  // read. The controls are added unselected; with at least one server, the final Disposer selects
  // the first by title.
  const std::vector<TGestionServeurAdministreSignale*> serveurs = FGestionServeursAdministres->GetServeurs();
  if (TEntiteAdministrable* instanciateur = FGestionServeursAdministres->GetEntiteInstanciateurServeurs()) {
    FControleInstanciateur.reset(new TControleInstanciateurServeur(*this));
    // The object is made with new and not with Creer, so this step is called by hand.
    FControleInstanciateur->AfterConstruction();
    FControleInstanciateur->SetVisible(false);
    FControleInstanciateur->SetParent(this);
    FControleInstanciateur->Initialiser(*instanciateur, FJeuxCouleurs, FCouleurSelection);
    // With no server at all, the entity that creates them is the active one. The relay is not
    // there yet, so the bar does not receive its own notice.
    if (serveurs.empty()) Selectionner(FControleInstanciateur.get(), true);
  }
  FRelais = Creer<TRelaisBarreServeurs>(*this);
  FGestionServeursAdministres->GetInvocateurAbonnes()->Ajouter(Ref<IInterface>(FRelais->CommeIInterface()), false);
  for (TGestionServeurAdministreSignale* serveur : serveurs) AjouterControle(*serveur, false);
  Disposer();
}

// The control is created hidden, and Disposer shows it once it has a place. It is stored under the
// server's identifier: a control already stored under the same one is replaced and freed.
void TBarreServeursAdministrables::AjouterControle(TGestionServeurAdministre& AEntite, bool ASelectionner) {
  PtrControle<TControleServeurAdministrable> controle(new TControleServeurAdministrable(*this));
  controle->AfterConstruction();
  controle->SetVisible(false);
  controle->SetParent(this);
  controle->Initialiser(AEntite, GetImageCache(AEntite.Icone()), FJeuxCouleurs, FCouleurSelection,
                        FOcculterModificationLibelles, false);
  // Taken before the move, which empties the owning pointer.
  TControleServeurAdministrable* ajoute = controle.get();
  FControles[AEntite.Identifiant()] = std::move(controle);
  // Selected after it is stored, because Selectionner goes through the map to find the controls.
  if (ASelectionner) Selectionner(ajoute, true);
}

// Returns null for an unknown identifier. The bar keeps ownership, so the pointer is good until
// that server's control is removed.
TControleServeurAdministrable* TBarreServeursAdministrables::Controle(StringView AIdentifiantUnique) const {
  const auto trouve = FControles.find(String(AIdentifiantUnique));
  return trouve == FControles.end() ? nullptr : trouve->second.get();
}

// Refreshes the texts without placing the bar again; an unknown identifier is ignored.
void TBarreServeursAdministrables::ActualiserControle(StringView AIdentifiantUnique, TEntiteAdministrable*) {
  if (TControleServeurAdministrable* controle = Controle(AIdentifiantUnique)) controle->ActualiserTextes();
}

// Goes through every control, so that AControle alone ends up selected; null leaves none. With
// ANotifier, the old and new entities are sent to all the registry's subscribers. The bar hears
// its own notice through its relay, finds the control already selected and stops there.
void TBarreServeursAdministrables::Selectionner(TCustomControleServeurAdministrable* AControle, bool ANotifier) {
  std::vector<TCustomControleServeurAdministrable*> controles;
  for (const auto& [identifiant, controle] : FControles) controles.push_back(controle.get());
  if (FControleInstanciateur) controles.push_back(FControleInstanciateur.get());
  TEntiteAdministrable* ancienne = nullptr;
  TEntiteAdministrable* nouvelle = nullptr;
  for (TCustomControleServeurAdministrable* controle : controles) {
    // Read before SetSelectionne, which would erase the trace of the previous selection. If the
    // selected control has already been removed, the old entity stays null.
    if (controle->Selectionne()) ancienne = controle->Entite();
    controle->SetSelectionne(controle == AControle);
    if (controle->Selectionne()) nouvelle = controle->Entite();
  }
  if (ANotifier && FGestionServeursAdministres)
    Interroger<IAbonneGestionServeursAdministres>(FGestionServeursAdministres->GetInvocateurAbonnes()->GetDiffuseur())
        ->SurChangementServeurActif(ancienne, nouvelle, true);
}

// Sorted again at each call, since titles can change while the map stays ordered by identifier.
std::vector<TControleServeurAdministrable*> TBarreServeursAdministrables::ControlesTries() const {
  std::vector<TControleServeurAdministrable*> tries;
  tries.reserve(FControles.size());
  for (const auto& [identifiant, controle] : FControles) tries.push_back(controle.get());
  std::stable_sort(tries.begin(), tries.end(), TComparateurControleServeurAdministrable());
  return tries;
}

void TBarreServeursAdministrables::Disposer() {
  // Before the start the bar holds nothing to place (its first resizes come then).
  if (!FGestionServeursAdministres) return;
  int y = 0;
  bool selection = false;
  if (FControleInstanciateur) {
    FControleInstanciateur->SetTop(FHauteurBarreOutils);
    FControleInstanciateur->SetLeft(0);
    FControleInstanciateur->Disposer();
    FControleInstanciateur->SetVisible(true);
    // The servers start under the creation control, which itself sits below the toolbar's height.
    // Without that control they start at a fifth of the bar: 120 for a height of 600.
    y = FControleInstanciateur->Top() + FControleInstanciateur->Height() + kEcartControles;
    selection = FControleInstanciateur->Selectionne();
  } else {
    y = Height() / 5;
  }
  const std::vector<TControleServeurAdministrable*> tries = ControlesTries();
  int necessaire = kEcartControles;
  for (TControleServeurAdministrable* controle : tries) {
    // Each control is laid out first, because its height is only known in the bar's present width.
    controle->Disposer();
    necessaire += controle->Height();
  }
  // With a bar of 600 and a start at 120, 480 is left; seven controls of 79 need 5 + 553 = 558, so
  // the arrows appear.
  const bool defilement = Height() - y < necessaire;
  if (defilement) {
    FBoutonHaut->SetBounds((Width() - FBoutonHaut->Width()) / 2, y, FBoutonHaut->Width(), FBoutonHaut->Height());
    FBoutonHaut->SetVisible(true);
    // The top arrow keeps its place even when it is disabled, so the list does not jump at the
    // first scroll.
    y += FBoutonHaut->Height();
    FBoutonBas->SetBounds((Width() - FBoutonBas->Width()) / 2, kHautBoutonBasInitial, FBoutonBas->Width(),
                          FBoutonBas->Height());
    FBoutonBas->SetVisible(true);
  } else {
    // When everything fits, the offset returns to zero; otherwise, after the bar has grown, the
    // first controls would stay hidden with no arrow to bring them back.
    FDecalage = 0;
    FBoutonHaut->SetVisible(false);
    FBoutonBas->SetVisible(false);
  }
  int dernier = 0;
  for (size_t i = 0; i < tries.size(); ++i) {
    TControleServeurAdministrable& controle = *tries[i];
    const int rang = static_cast<int>(i);
    // Hides the controls scrolled past and those that would leave no room for the bottom arrow.
    // With a bar of 600 and an arrow of 20, a control of 79 is placed at 500, as 599 is below 600,
    // but not at 501.
    if (rang < FDecalage || (defilement && y + controle.Height() + FBoutonBas->Height() >= Height())) {
      controle.SetVisible(false);
    } else {
      controle.SetBounds(0, y, controle.Width(), controle.Height());
      controle.SetVisible(true);
      y += controle.Height() + kEcartControles;
      // The bottom arrow moves down with each placed control and ends under the last one, with the
      // gap already included in y.
      FBoutonBas->SetTop(y);
      dernier = rang;
    }
    // Hidden controls count as well, so scrolling the selected server out of view does not select
    // another.
    selection = selection || controle.Selectionne();
  }
  // These two states are what bounds the offset. The top arrow is disabled at offset 0, the bottom
  // one when the last control is shown: with eight controls and rank 5 placed last, 5 is below 7
  // and it stays enabled.
  FBoutonHaut->SetEnabled(FDecalage > 0);
  FBoutonBas->SetEnabled(dernier < static_cast<int>(tries.size()) - 1);
  // Reached without a selection at the first placement or after the selected server was removed.
  // The first server by title is taken, or else the creation control, and the subscribers are
  // told.
  if (selection) return;
  if (!tries.empty())
    Selectionner(tries.front(), true);
  else if (FControleInstanciateur)
    Selectionner(FControleInstanciateur.get(), true);
}

// Resizes can come before Initialiser; Disposer ignores them until the bar has its registry.
void TBarreServeursAdministrables::Resize() {
  TWinControl::Resize();
  Disposer();
}

void TBarreServeursAdministrables::BoutonDefilementClick(TComponent& ASender) {
  ExecuterGarde([this, &ASender] {
    // One click moves the list by one control. There is no range check here, because Disposer
    // disables the arrow that would go too far.
    FDecalage += &ASender == FBoutonHaut ? -1 : 1;
    Disposer();
  });
}

// Only queues the removal. The control disappears later, when the registry announces it through
// SurSuppressionServeur.
void TBarreServeursAdministrables::SupprimerServeur(TGestionServeurAdministre& AServeur) {
  if (!FGestionTraitementDiffere || !FGestionServeursAdministres) return;
  FGestionTraitementDiffere->Ajouter(
      Creer<TTraitementDiffereSupprimerServeur>(FGestionServeursAdministres, &AServeur, true), true);
}

void TBarreServeursAdministrables::SurAjoutServeur(TGestionServeurAdministre* AGestion) {
  if (!AGestion) return;
  // A server that has just been added becomes the active one. Its control is selected first, so
  // Disposer finds a selection and does not choose another.
  AjouterControle(*AGestion, true);
  Disposer();
}

void TBarreServeursAdministrables::SurSuppressionServeur(TGestionServeurAdministre* AGestion) {
  if (!AGestion) return;
  const auto trouve = FControles.find(AGestion->Identifiant());
  if (trouve == FControles.end()) return;
  // Frees the control, whose destructor withdraws its relay from the server, so the server must
  // still exist during this notice. If the control was selected, Disposer then chooses a new one.
  FControles.erase(trouve);
  Disposer();
}

void TBarreServeursAdministrables::SurChangementServeurActif(TEntiteAdministrable*, TEntiteAdministrable* ANouvelle,
                                                             bool) {
  if (!ANouvelle) return;
  TCustomControleServeurAdministrable* controle = Controle(ANouvelle->Identifiant());
  // The same identifier is not enough: the control must show this very entity, or it is not the
  // one to select.
  if (controle && controle->Entite() != ANouvelle) controle = nullptr;
  if (!controle && FControleInstanciateur && FControleInstanciateur->Entite() == ANouvelle)
    controle = FControleInstanciateur.get();
  // Selects without notifying, since this is already the answer to a notice; sending another would
  // announce the same change twice.
  if (controle && !controle->Selectionne()) Selectionner(controle, false);
}

}  // namespace orv
