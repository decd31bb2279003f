/*
 * Shows the remote servers of a shared list service and lets the user administer or delete the
 * selected one. Setup takes two steps: ApresCreation makes the list and its menu, then Initialiser
 * attaches the content, subscribes to the service and fills the rows. Changes announced by the
 * service go through a counted subscriber that reloads the content. Selection changes go through
 * the host to the button. The commands themselves are carried out by the content on the list's
 * current selection.
 */
#include "screens/serveurs/FrameASListeServeursADistance.h"

#include "administration/entites/GestionServeurAdministre.h"
#include "lists/affichages/TableAffServeurADistance.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/AscenseursListe.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_ServeursADistance.h"
#include "screens/serveurs/ContenuServeursADistance.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {

namespace {

constexpr int32_t kMargeListe = 6;

}  // namespace

// The list's host: its selection changes reach the frame.
class TFrameASListeServeursADistance::THote : public TObjetInterfacable, public IContainerListeSelec {
  ORV_CLASSE(THote, TObjetInterfacable, IContainerListeSelec)
public:
  // The list gets a plain pointer to this host, which the frame owns, so the destructor frees the
  // list while the host still exists.
  explicit THote(TFrameASListeServeursADistance& AFrame) : TObjetInterfacable(false), FFrame(AFrame) {}
  void SurChangementSelection(TListeSelec&) override { FFrame.SurChangementSelection(); }
  void SurFinValidation(TListeSelec&, TypeEtatValidation) override {}
  void SurModificationLigne(TListeSelec&, int32_t, int32_t) override {}
  void SurEditionEnCours(TListeSelec&, bool) override {}
  void SurDemandeTaille(TListeSelec&, int32_t, int32_t) override {}

private:
  TFrameASListeServeursADistance& FFrame;
};

// The list service's changes: the rows are read again. Detached when the frame goes.
class TFrameASListeServeursADistance::TAbonneListe : public TObjetInterfacable,
                                                     public IAbonneListeServeursAdministresADistance {
  ORV_CLASSE(TAbonneListe, TObjetInterfacable, IAbonneListeServeursAdministresADistance)
public:
  explicit TAbonneListe(TFrameASListeServeursADistance* AFrame) : TObjetInterfacable(true), FFrame(AFrame) {}
  void Detacher() { FFrame = nullptr; }
  // The three notices ignore the server they name and reload everything, so their order or
  // repetition does not matter.
  void SurAjoutServeurAdministreADistance(const String&) override { Recharger(); }
  void SurModificationServeurAdministreADistance(const String&) override { Recharger(); }
  void SurSuppressionServeurAdministreADistance(const String&) override { Recharger(); }

private:
  // A notice can arrive after the frame is detached, or while it has no content or list; in those
  // cases it is dropped.
  void Recharger() {
    if (FFrame && FFrame->FContenu && FFrame->FListe) FFrame->FContenu->Recharger(*FFrame->FListe);
  }
  TFrameASListeServeursADistance* FFrame;
};

// AEntite may be null: the frame is then built normally, but Initialiser creates no content and
// the list remains empty.
TFrameASListeServeursADistance::TFrameASListeServeursADistance(TComponent* AOwner, TEntiteAdministrable* AEntite,
                                                               Ref<IListeServeursAdministresADistance> AListeServeurs,
                                                               uint16_t APortDefaut, StringView ATitreListe,
                                                               StringView ALibelleNouveau)
    : TKBSkinFrame(AOwner),
      FEntite(AEntite),
      FListeServeurs(std::move(AListeServeurs)),
      FHote(std::make_unique<THote>(*this)),
      FPortDefaut(APortDefaut),
      FLibelleNouveau(ALibelleNouveau) {
  SetBounds(0, 0, 720, 400);

  PanelPrincipal = &Creer<TKBSkinPanel>(*this);
  PanelPrincipal->SetParent(this);
  PanelPrincipal->SetAlign(alClient);
  PanelPrincipal->SetBorderWidth(2);
  PanelPrincipal->SetBevelOuter(bvNone);
  PanelPrincipal->SetShowCaption(false);
  PanelPrincipal->OnResize = [this](TComponent&) { PanelPrincipalResize(); };

  PanelTitreListe = &Creer<TKBPanelTitre>(*this);
  PanelTitreListe->SetParent(PanelPrincipal);
  PanelTitreListe->SetAlignWithMargins(true);
  PanelTitreListe->SetAlign(alTop);
  // An empty title selects the default text from the resources.
  PanelTitreListe->SetCaption(ATitreListe.empty() ? LoadResString(RS_TitreListe) : String(ATitreListe));

  PanelBouton = &Creer<TKBSkinPanel>(*this);
  PanelBouton->SetParent(PanelPrincipal);
  PanelBouton->SetAlign(alBottom);
  PanelBouton->SetHeight(27);
  PanelBouton->SetBevelOuter(bvNone);
  PanelBouton->SetShowCaption(false);

  BtnAdministrer = &Creer<TKBButton>(*this);
  BtnAdministrer->SetParent(PanelBouton);
  BtnAdministrer->SetAutoSize(false);
  BtnAdministrer->SetAlign(alRight);
  BtnAdministrer->SetWidth(85);
  BtnAdministrer->OnClick = [this](TComponent&) { BtnAdministrerClick(); };

  PanelListe = &Creer<TKBSkinPanel>(*this);
  PanelListe->SetParent(PanelPrincipal);
  PanelListe->SetAlign(alClient);
  PanelListe->SetBevelOuter(bvNone);
  PanelListe->SetShowCaption(false);
}

TFrameASListeServeursADistance::~TFrameASListeServeursADistance() {
  // FAbonne is set only if Initialiser really subscribed. It is detached before it is withdrawn,
  // so a notice that still reaches it finds no frame.
  if (FAbonne) {
    FAbonne->Detacher();
    if (FListeServeurs && FListeServeurs->GetInvocateurAbonnes())
      FListeServeurs->GetInvocateurAbonnes()->Retirer(Ref<IInterface>(FAbonne->CommeIInterface()));
  }
  // The content goes first, then the list leaves its panel.
  if (FListe) FListe->DetacherContenu();
  // Safe to destroy only after DetacherContenu, because the list was given a plain pointer to it.
  FContenu.reset();
  if (FListe) {
    FListe->SetParent(nullptr);
    Liberer(FListe);
    FListe = nullptr;
  }
}

// Leaves the list without content; Initialiser supplies it afterwards.
void TFrameASListeServeursADistance::ApresCreation() {
  SetAlign(alClient);
  FListe = new TListeSelec(this, FHote.get());
  FListe->SetParent(PanelListe);
  // The editable columns first: the list's columns take their editability when they are made.
  FListe->SetColonnesEditables({1, 2, 3, 4}, {1, 2, 3});
  // Widths pair with columns by position and add up to 650, within the 720 the frame starts with.
  FListe->SetColonnes({1, 2, 3, 4}, {200, 150, 50, 250}, {}, {});
  FListe->SetBounds(0, 0, PanelListe->ClientWidth(), PanelListe->ClientHeight());
  FListe->SetAlign(alClient);
  FListe->SetNombreLignesFixes(1);
  // The creation row falls back to RS_Cliquez when the caller gave no wording of its own.
  const String nouveau = FLibelleNouveau.empty() ? LoadResString(RS_Cliquez) : FLibelleNouveau;
  FListe->SetLibellesCreation(nouveau, nouveau);
  FMenuListe = &Creer<TPopupMenu>(*this);
  // The menu is refilled at each opening because its commands depend on the selection at that
  // moment.
  FMenuListe->OnPopup = [this](TComponent&) { InitialiserPopupMenuListeServeurs(); };
  FListe->Grille().SetPopupMenu(FMenuListe);
  FListe->ListeChoix().SetAvecBouton(bExport, false);
  BtnAdministrer->SetCaption(LoadResString(RS_Administrer));
  BtnAdministrer->SetEnabled(false);
}

// Must run after ApresCreation, otherwise it returns without doing anything. It can be called
// again: the content and the subscription are made only once, while the rows are read again each
// time.
void TFrameASListeServeursADistance::Initialiser() {
  if (!FListe) return;
  if (!FContenu && FEntite) {
    FContenu = std::make_unique<TContenuServeursADistance>(std::make_unique<TTableAffServeurADistance>(FListeServeurs),
                                                           *FEntite, FListeServeurs, FPortDefaut);
    FListe->SetContenu(FContenu.get(), {cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecSupprAvecInfoFantome});
    // The subscription follows the content because a notice needs it to reload. If the service
    // offers no invoker, the list works but does not follow outside changes.
    if (FListeServeurs && FListeServeurs->GetInvocateurAbonnes()) {
      FAbonne = Creer<TAbonneListe>(this);
      FListeServeurs->GetInvocateurAbonnes()->Ajouter(Ref<IInterface>(FAbonne->CommeIInterface()), false);
    }
  }
  if (!FContenu) return;
  // The table is filled before the list is redrawn, since the list shows what the table holds.
  FContenu->TableServeurs().Remplir();
  FListe->Actualiser(true);
  PanelPrincipalResize();
  SurChangementSelection();
}

// With no row or several rows selected, the button is greyed.
void TFrameASListeServeursADistance::SurChangementSelection() {
  BtnAdministrer->SetEnabled(FListe && FListe->GetLignesSelectionnees().size() == 1);
}

void TFrameASListeServeursADistance::BtnAdministrerClick() {
  if (FContenu && FListe) FContenu->Administrer(*FListe);
}

// The same value as minimum and maximum fixes the height. A panel 300 high with the list at Top 0
// gives 294.
void TFrameASListeServeursADistance::PanelPrincipalResize() {
  if (!FListe) return;
  const int32_t hauteur = PanelPrincipal->Height() - FListe->Top() - kMargeListe;
  FListe->SetHauteurMin(hauteur);
  FListe->SetHauteurMax(hauteur);
  FListe->SetWidth(PanelPrincipal->Width() - kMargeListe);
}

// The root is cleared first, so each early return leaves an empty menu. Commands appear only for a
// single selected row whose article is not 0, that is, a row with a server behind it.
void TFrameASListeServeursADistance::InitialiserPopupMenuListeServeurs() {
  TMenuItem& racine = FMenuListe->Items();
  racine.Clear();
  if (!FContenu || !FListe) return;
  const TypeLignesSelec lignes = FListe->GetLignesSelectionnees();
  if (lignes.size() != 1 || FContenu->ArticleDeLigne(lignes.front()) == 0) return;
  TMenuItem& administrer = racine.Add(std::make_unique<TMenuItem>(nullptr));
  administrer.SetCaption(LoadResString(RS_Administrer));
  administrer.OnClick = [this](TComponent&) { BtnAdministrerClick(); };
  TMenuItem& supprimer = racine.Add(std::make_unique<TMenuItem>(nullptr));
  supprimer.SetCaption(LoadResString(RS_SupprimerServeurAdministre));
  supprimer.SetVisible(true);
  supprimer.SetEnabled(true);
  supprimer.OnClick = [this](TComponent&) { SupprimerClick(); };
}

// Redraws the list and updates the button itself instead of counting on the subscriber, which does
// not exist when the service has no invoker.
void TFrameASListeServeursADistance::SupprimerClick() {
  if (!FContenu || !FListe) return;
  FContenu->SupprimerServeur(*FListe);
  FListe->Actualiser(true);
  SurChangementSelection();
}

TInstanciateurFrameASListeServeursADistance::TInstanciateurFrameASListeServeursADistance(
    TEntiteAdministrable* AEntite, Ref<IListeServeursAdministresADistance> AListeServeurs, uint16_t APortDefaut,
    StringView ATitreListe, StringView ALibelleNouveau)
    : TInstanciateurFrameAS(AEntite),
      FListeServeurs(std::move(AListeServeurs)),
      FPortDefaut(APortDefaut),
      FTitreListe(ATitreListe),
      FLibelleNouveau(ALibelleNouveau) {}

// Initialiser is called here because it needs the list made by ApresCreation, and without this
// call the frame would show no servers. The list service is shared, not handed over, so the maker
// can create further frames.
TControl* TInstanciateurFrameASListeServeursADistance::CreerFrame(TComponent* AOwner) {
  auto& frame = Creer<TFrameASListeServeursADistance>(*AOwner, FEntite, FListeServeurs, FPortDefaut, FTitreListe,
                                                      FLibelleNouveau);
  frame.Initialiser();
  return &frame;
}

}  // namespace orv
