/*
 * Builds the modal families window: families on the left, the sub-families of the selected one on
 * the right. The constructor lays out the panels, and the first showing creates both lists. From
 * then on the families list reports to the window through its host: a selection refills or hides
 * the right-hand list, and a new family queues the entry of its first sub-family. That queued work
 * may run after the window has closed, so it checks a life token that the destructor drops first.
 */
#include "screens/utilisateurs/FicheCP_EditionFamilles.h"

#include "foundation/object/InterfaceExtensible.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Splitter.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/AffCP_FamillesBU.h"
#include "screens/utilisateurs/Chaines_FamillesBU.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// Common to both lists; the sub-families list adds one more option to its own copy.
constexpr TypeOptionsListeSelec kOptionsListes{cSelecAvecMultiSelection, cSelecAvecLigneNouveau,
                                               cSelecEditableDoubleClic, cSelecSupprAvecInfoFantome};

TKBSkinPanel& CreerPanneau(TKBSkinForm& AFiche, TAlign AAlign) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AFiche);
  panneau.SetParent(&AFiche);
  panneau.SetAlign(AAlign);
  panneau.SetBevelOuter(bvNone);
  return panneau;
}

}  // namespace

// The families list's host: its selection and its changes reach the window.
class TFicheEditionFamillesBU::THote : public TObjetInterfacable, public IContainerListeSelec {
  ORV_CLASSE(THote, TObjetInterfacable, IContainerListeSelec)
public:
  // The form owns its host through FHote, so the reference to the form stays valid as long as the
  // host is used by the form's list.
  explicit THote(TFicheEditionFamillesBU& AFiche) : TObjetInterfacable(false), FFiche(AFiche) {}
  void SurChangementSelection(TListeSelec&) override { FFiche.SurChangementSelectionFamilles(); }
  void SurFinValidation(TListeSelec&, TypeEtatValidation) override {}
  void SurModificationLigne(TListeSelec&, int32_t AGenre, int32_t) override { FFiche.SurModificationFamilles(AGenre); }
  void SurEditionEnCours(TListeSelec&, bool) override {}
  void SurDemandeTaille(TListeSelec&, int32_t, int32_t) override {}

private:
  TFicheEditionFamillesBU& FFiche;
};

TTraitementDiffereEntrerEnEditionSousFamilles::TTraitementDiffereEntrerEnEditionSousFamilles(
    TListeSelec& AListe, std::weak_ptr<bool> AJetonVie)
    : TTraitementDiffere(true), FListe(AListe), FJetonVie(std::move(AJetonVie)) {}

bool TTraitementDiffereEntrerEnEditionSousFamilles::Executer() {
  // The token must be tested first: once the form is gone FListe refers to a destroyed list, and
  // even asking whether it is visible would be invalid. A hidden list means that no single family
  // is selected, so there is nothing to enter.
  if (FJetonVie.expired() || !FListe.Visible()) return true;
  TKerbelListe& grille = FListe.Grille();
  // The last row of the grid is the "new" row.
  grille.EditerCelluleSimple(TListCoord{FListe.GetColonneListe(0), grille.RowCount() - 1});
  // True in both cases, so the work is not kept for another try.
  return true;
}

TFicheEditionFamillesBU::TFicheEditionFamillesBU(TComponent* AOwner, const Ref<IGestionBaseUtilisateurs>& AGestionBase)
    : TKBSkinForm(AOwner, 1), FGestionBase(AGestionBase), FHote(std::make_unique<THote>(*this)) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 637, 401);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu, biMinimize});

  PanelBoutons = &CreerPanneau(*this, alBottom);
  PanelBoutons->SetHeight(29);
  // The button ends 4 pixels before the right edge: a panel 637 wide puts its left at 637 - 69 - 4
  // = 564. The anchors set below keep that margin when the window is resized.
  BtnFermer = &CreerBoutonDialogue(*this, *PanelBoutons, u"", mrClose, alNone, TRect{},
                                   PanelBoutons->ClientWidth() - 69 - 4, 4);
  BtnFermer->SetWidth(69);
  BtnFermer->SetAnchors({akRight, akBottom});
  PanelListeSousFamilles = &CreerPanneau(*this, alRight);
  PanelListeSousFamilles->SetWidth(304);
  PanelListeSousFamilles->SetAlignWithMargins(true);
  // Created after the right-hand panel and aligned to the same side, so it lies along that panel's
  // left edge and resizes it.
  Splitter1 = &Creer<TSplitter>(*this);
  Splitter1->SetParent(this);
  Splitter1->SetAlign(alRight);
  PanelListeFamilles = &CreerPanneau(*this, alClient);
  PanelListeFamilles->SetAlignWithMargins(true);
  PanelListeFamilles->SetShowCaption(false);

  // The resource's caption names the window for its designer only.
  BtnFermer->SetCaption(LoadResString(RS_FermerFamilles));
  SetCaption(LoadResString(RS_TitreFamilles));
  // The lists wait for the first showing, when the panels whose client size they take have been
  // laid out.
  OnShow = [this](TComponent&) { FormShow(); };
}

TFicheEditionFamillesBU::~TFicheEditionFamillesBU() {
  // Dropped before anything else, so that an entry still queued finds its token expired and leaves
  // the lists alone.
  FJetonVie.reset();
  // The contents go first; the lists are the window's components and go with it.
  for (TListeSelec* liste : {FListeFamilles, FListeSousFamilles})
    if (liste != nullptr) liste->DetacherContenu();
  // Freed after both lists were detached: the lists themselves are destroyed later, with the
  // form's components, and must not keep a pointer to a freed content.
  FContenuFamilles.reset();
  FContenuSousFamilles.reset();
}

// A second showing keeps the lists that exist. The families list comes first; selection events it
// raises before the other list exists are ignored by SurChangementSelectionFamilles.
void TFicheEditionFamillesBU::FormShow() {
  if (FListeFamilles == nullptr) InitialiserListeFamilles();
  if (FListeSousFamilles == nullptr) InitialiserListeSousFamilles();
}

void TFicheEditionFamillesBU::InitialiserListeFamilles() {
  FContenuFamilles =
      std::make_unique<TContenuFamillesBU>(std::make_unique<TTableAffFamillesBU>(FGestionBase), FGestionBase);
  // Created with the form as owner, which frees it, and with the host, which brings its events
  // back to this window.
  FListeFamilles = new TListeSelec(this, FHote.get());
  FListeFamilles->SetParent(PanelListeFamilles);
  FListeFamilles->SetBounds(0, 0, PanelListeFamilles->ClientWidth(), PanelListeFamilles->ClientHeight());
  FListeFamilles->SetAlign(alClient);
  FListeFamilles->SetNombreLignesFixes(1);
  // The editable columns first: the list's columns take their editability when they are made.
  FListeFamilles->SetColonnesEditables({0}, {0});
  FListeFamilles->SetColonnes({0}, {100}, {}, {});
  // The table is read before the list receives its content, so the list starts with its rows.
  FContenuFamilles->GetTable().Remplir();
  InstallerMenu(*FListeFamilles);
  FListeFamilles->SetContenu(FContenuFamilles.get(), kOptionsListes);
}

// Same steps as for the families, with two differences: no host, as nothing follows from this
// list's events, and no filling, as its rows depend on the family selected later.
void TFicheEditionFamillesBU::InitialiserListeSousFamilles() {
  FContenuSousFamilles =
      std::make_unique<TContenuSousFamillesBU>(std::make_unique<TTableAffSousFamillesBU>(FGestionBase), FGestionBase);
  FListeSousFamilles = new TListeSelec(this);
  FListeSousFamilles->SetParent(PanelListeSousFamilles);
  FListeSousFamilles->SetBounds(0, 0, PanelListeSousFamilles->ClientWidth(), PanelListeSousFamilles->ClientHeight());
  FListeSousFamilles->SetAlign(alClient);
  FListeSousFamilles->SetNombreLignesFixes(1);
  FListeSousFamilles->SetColonnesEditables({0}, {0});
  FListeSousFamilles->SetColonnes({0}, {100}, {}, {});
  InstallerMenu(*FListeSousFamilles);
  // A copy, so the extra option stays with this list.
  TypeOptionsListeSelec options = kOptionsListes;
  options.Inclure(cSelecItererCreation);
  FListeSousFamilles->SetContenu(FContenuSousFamilles.get(), options);
  // Hidden until one family is selected; meanwhile the panel's caption asks for a choice.
  FListeSousFamilles->SetVisible(false);
  PanelListeSousFamilles->SetShowCaption(true);
  PanelListeSousFamilles->SetCaption(LoadResString(RS_SelectionnezUneFamille));
}

void TFicheEditionFamillesBU::InstallerMenu(TListeSelec& AListe) {
  // The items are made afresh at each request, with the rows given for that request. The click
  // handlers run after this function has returned, so they hold the rows by value; only the list
  // is held by reference.
  AListe.SetFournisseurMenuContextuel([](TPopupMenu& AMenu, TListeSelec& AListeMenu, const TypeLignesSelec& ALignes) {
    AMenu.Items().Clear();
    const auto ajouter = [&AMenu](StringView ACaption, TNotifyEvent AOnClick) {
      TMenuItem& item = AMenu.Items().Add(std::make_unique<TMenuItem>(nullptr));
      item.SetCaption(ACaption);
      item.OnClick = std::move(AOnClick);
    };
    ajouter(LoadResString(RS_ToutSelectionnerFamilles), [&AListeMenu](TComponent&) {
      AListeMenu.Grille().SelectionnerTout();
      AListeMenu.ListeChoixSurSelection();
    });
    ajouter(LoadResString(RS_SupprimerSelectionFamilles), [&AListeMenu, lignes = ALignes](TComponent&) {
      // The same question as the delete key, without the list's own check first.
      if (TContenuSelec* contenu = AListeMenu.Contenu()) contenu->ConfirmerSuppression(AListeMenu, lignes);
      // Refreshed whatever the answer was, since ConfirmerSuppression's result is not used.
      AListeMenu.Actualiser(true);
    });
  });
}

void TFicheEditionFamillesBU::SurChangementSelectionFamilles() {
  if (FListeFamilles == nullptr || FListeSousFamilles == nullptr) return;
  const TypeLignesSelec lignes = FListeFamilles->GetLignesSelectionnees();
  const TTableAffFamillesBU& familles = FContenuFamilles->GetTable();
  // Null unless exactly one row is selected and that row stands for a family; with two rows
  // selected, or on the "new" row, the right-hand list is hidden.
  const TypeAffFamilleBU* famille =
      lignes.size() == 1 ? familles.Table().Contenu(familles.NumeroArticleDeLigne(lignes.front())) : nullptr;
  if (famille == nullptr) {
    FListeSousFamilles->SetVisible(false);
    PanelListeSousFamilles->SetShowCaption(true);
    return;
  }
  // Refilled for the new family before it is shown, so the rows of the previous one don't appear
  // under it.
  FContenuSousFamilles->GetTable().Remplir(famille->NumeroFamille);
  PanelListeSousFamilles->SetShowCaption(false);
  FListeSousFamilles->SetVisible(true);
  FListeSousFamilles->Actualiser(true);
}

void TFicheEditionFamillesBU::SurModificationFamilles(int32_t AGenre) {
  if (AGenre != 0 || FListeSousFamilles == nullptr) return;
  // The list is passed by reference and the token as a weak pointer, so the queued work doesn't
  // keep the window alive. Creating another family replaces the entry held here.
  FEntreeDifferee =
      Creer<TTraitementDiffereEntrerEnEditionSousFamilles>(*FListeSousFamilles, std::weak_ptr<bool>(FJetonVie));
  const Ref<IGestionTraitementDiffere> differes =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGestionTraitementDiffere>(true);
  // If the application has no deferred-work manager, the window works as usual without opening the
  // entry by itself.
  if (differes) differes->Ajouter(Ref<ITraitementDiffere>(FEntreeDifferee.get()), false);
}

void EditerFamillesBU(const Ref<IGestionBaseUtilisateurs>& AGestionBase) {
  // Owns the form, so leaving this function destroys it, even when ShowModal throws.
  TComponent proprietaire(nullptr);
  auto& fiche = Creer<TFicheEditionFamillesBU>(proprietaire, AGestionBase);
  fiche.ShowModal();
}

}  // namespace orv
