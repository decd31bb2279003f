/*
 * Lists the saved remote servers and passes the commands on the selected row to a content object.
 * The constructor builds the fixed panels, ApresCreation adds the list and its menu, then
 * Initialiser creates the table and the content over the entity and shows the rows. Row n of the
 * list is line n of the table: the commands rely on this, so Afficher rebuilds the list whenever
 * the table has changed.
 */
#include "app/fenetres/FrameASListeServeursADistance.h"

#include "app/fenetres/Chaines_ListeServeursADistance.h"
#include "app/fenetres/ContenuServeursADistance.h"
#include "app/fenetres/EntiteAdministrableListeServeursADistance.h"
#include "platform/vcl/Menus.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {

namespace {

// Columns are numbered from 1, so column n takes entry n - 1. Together they need 200 + 150 + 50 +
// 250 = 650, within the starting width of 720.
constexpr int kLargeursColonnes[] = {200, 150, 50, 250};

}  // namespace

TFrameASListeServeursADistance::TFrameASListeServeursADistance(TComponent* AOwner,
                                                               TEntiteAdministrableListeServeursADistance* AEntite,
                                                               uint16_t APortDefaut, StringView ATitreListe,
                                                               StringView ALibelleNouveau)
    : TKBSkinFrame(AOwner), FEntite(AEntite), FPortDefaut(APortDefaut), FLibelleNouveau(ALibelleNouveau) {
  SetBounds(0, 0, 720, 400);

  PanelPrincipal = &Creer<TKBSkinPanel>(*this);
  PanelPrincipal->SetParent(this);
  PanelPrincipal->SetAlign(alClient);
  PanelPrincipal->SetBorderWidth(2);
  PanelPrincipal->SetBevelOuter(bvNone);
  PanelPrincipal->SetShowCaption(false);

  PanelTitreListe = &Creer<TKBPanelTitre>(*this);
  PanelTitreListe->SetParent(PanelPrincipal);
  PanelTitreListe->SetAlignWithMargins(true);
  PanelTitreListe->SetAlign(alTop);
  PanelTitreListe->SetCaption(ATitreListe.empty() ? RS_TitreListe : ATitreListe);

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

  // Takes the space left by the title docked at the top and the button strip docked at the bottom.
  PanelListe = &Creer<TKBSkinPanel>(*this);
  PanelListe->SetParent(PanelPrincipal);
  PanelListe->SetAlign(alClient);
  PanelListe->SetBevelOuter(bvNone);
  PanelListe->SetShowCaption(false);
}

TFrameASListeServeursADistance::~TFrameASListeServeursADistance() {
  // The content goes first, then the list leaves its panel.
  FContenu.reset();
  // The content was built over this table, so the table must outlive it.
  FTable.reset();
  if (FListe) {
    FListe->SetParent(nullptr);
    Liberer(FListe);
    FListe = nullptr;
  }
}

void TFrameASListeServeursADistance::ApresCreation() {
  SetAlign(alClient);
  FListe = &Creer<TKBListView>(*this);
  FListe->SetParent(PanelListe);
  for (int colonne = 1; colonne <= 4; ++colonne) {
    TListColumn& titre = FListe->Columns().Add();
    titre.SetCaption(TContenuServeursADistance::GetTitreColonne(colonne));
    titre.SetWidth(kLargeursColonnes[colonne - 1]);
  }
  // The list fills its panel, between the title and the button, whatever the frame's size.
  FListe->SetBounds(0, 0, PanelListe->ClientWidth(), PanelListe->ClientHeight());
  FListe->SetAlign(alClient);
  // The arguments are ignored: selecting and deselecting both end in SurSelection, which reads the
  // selection again.
  FListe->OnSelectItem = [this](TComponent&, TListItem&, bool) { SurSelection(); };
  FMenuListe = &Creer<TPopupMenu>(*this);
  // The menu is filled at the moment it opens, so its entries match the row selected then.
  FMenuListe->OnPopup = [this](TComponent&) { InitialiserPopupMenuListeServeurs(); };
  FListe->SetPopupMenu(FMenuListe);
  BtnAdministrer->SetCaption(RS_Administrer);
  BtnAdministrer->SetEnabled(false);
}

void TFrameASListeServeursADistance::Initialiser() {
  // Table and content are made once; a later call just refills the table. Without an entity
  // neither exists, and the list stays empty.
  if (!FContenu && FEntite) {
    FTable = std::make_unique<TTableAffServeurADistance>(FEntite->ListeServeurs());
    FContenu = std::make_unique<TContenuServeursADistance>(*FTable, *FEntite, FPortDefaut);
  }
  if (!FTable) return;
  FTable->Remplir();
  Afficher(-1);
}

int32_t TFrameASListeServeursADistance::LigneSelectionnee() const {
  return FListe && FListe->Selected() ? FListe->Selected()->Index() : -1;
}

void TFrameASListeServeursADistance::Afficher(int32_t ALigneSelectionnee) {
  if (!FListe || !FTable) return;
  // The selection is dropped before the items are destroyed, so it never points at a removed row.
  FListe->SetSelected(nullptr);
  FListe->Items().Clear();
  for (int32_t ligne = 0; ligne < FTable->Nombre(); ++ligne) {
    const TypeAffServeurADistance& serveur = FTable->Ligne(ligne);
    TListItem& element = FListe->Items().Add();
    // Column 1 is the item's own caption; columns 2 to 4 become its sub-items 0 to 2.
    element.SetCaption(TTableAffServeurADistance::GetTexteColonne(serveur, 1));
    for (int colonne = 2; colonne <= 4; ++colonne)
      element.SubItems().Add(TTableAffServeurADistance::GetTexteColonne(serveur, colonne));
  }
  // An index of -1, or one past the end, leaves no row selected.
  if (ALigneSelectionnee >= 0 && ALigneSelectionnee < FListe->Items().Count())
    FListe->SetSelected(&FListe->Items().Item(ALigneSelectionnee));
  // Called explicitly, so that the button is right even when no selection event was raised.
  SurSelection();
}

void TFrameASListeServeursADistance::SurSelection() { BtnAdministrer->SetEnabled(LigneSelectionnee() >= 0); }

void TFrameASListeServeursADistance::BtnAdministrerClick() {
  if (FContenu) FContenu->Administrer(LigneSelectionnee());
}

void TFrameASListeServeursADistance::InitialiserPopupMenuListeServeurs() {
  TMenuItem& racine = FMenuListe->Items();
  // Entries of the previous opening go first; with no valid row the method then returns and the
  // menu stays empty.
  racine.Clear();
  const int32_t ligne = LigneSelectionnee();
  if (ligne < 0 || !FTable || ligne >= FTable->Nombre()) return;
  TMenuItem& administrer = racine.Add(std::make_unique<TMenuItem>(nullptr));
  administrer.SetCaption(RS_Administrer);
  administrer.OnClick = [this](TComponent&) { BtnAdministrerClick(); };
  TMenuItem& supprimer = racine.Add(std::make_unique<TMenuItem>(nullptr));
  supprimer.SetCaption(RS_SupprimerServeurAdministre);
  supprimer.SetVisible(true);
  supprimer.SetEnabled(true);
  supprimer.OnClick = [this](TComponent&) { SupprimerClick(); };
}

void TFrameASListeServeursADistance::SupprimerClick() {
  const int32_t ligne = LigneSelectionnee();
  if (!FContenu || ligne < 0) return;
  // Copied before the removal, since the table line it comes from may be gone afterwards.
  const String identifiant = FTable->Ligne(ligne).IdentifiantUnique;
  FContenu->Supprimer(ligne);
  // The selection stays on its server while it is still there.
  int32_t garde = -1;
  // With lines A, B, C and B selected: once B is removed nothing matches and garde stays -1; if B
  // is still there, garde becomes 1 and its row is selected again.
  for (int32_t i = 0; i < FTable->Nombre() && garde < 0; ++i)
    if (FTable->Ligne(i).IdentifiantUnique == identifiant) garde = i;
  Afficher(garde);
}

TInstanciateurFrameASListeServeursADistance::TInstanciateurFrameASListeServeursADistance(
    TEntiteAdministrableListeServeursADistance* AEntite, uint16_t APortDefaut, StringView ATitreListe,
    StringView ALibelleNouveau)
    : TInstanciateurFrameAS(AEntite),
      FPortDefaut(APortDefaut),
      FTitreListe(ATitreListe),
      FLibelleNouveau(ALibelleNouveau) {}

TControl* TInstanciateurFrameASListeServeursADistance::CreerFrame(TComponent* AOwner) {
  // The downcast holds because the constructor accepts no other entity type. AOwner is
  // dereferenced and must not be null.
  auto& frame =
      Creer<TFrameASListeServeursADistance>(*AOwner, static_cast<TEntiteAdministrableListeServeursADistance*>(FEntite),
                                            FPortDefaut, FTitreListe, FLibelleNouveau);
  // Afficher returns at once while FListe is null, so the list built by ApresCreation must exist
  // before this call.
  frame.Initialiser();
  return &frame;
}

}  // namespace orv
