/*
 * Browses a server's folders in a tree, beside a list of files with a name and a filter below, or
 * in the tree alone when files are not asked for. Init needs FAppels to be set: it builds the
 * filters and the root nodes, then navigates to the starting path. Folder nodes are filled on
 * demand through FAppels. Selecting a node reloads the list and reports a path through Signaler,
 * which calls the callback given to Init. FItemDatas holds the data of the rows in the order of
 * the list, and a row's index leads from one to the other.
 */
#include "screens/serveurs/FrameExplorateurADistance.h"

#include <algorithm>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/PiktFontCodes.h"
#include "lists/arbre/KBTreeviewListe.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Poste.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_FichiersADistance.h"
#include "screens/serveurs/CheminsADistance.h"
#include "screens/serveurs/MontagesReseau.h"
#include "system/windows/Fichiers.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBSplitter.h"
#include "ui/dialogs/FicheTexteSkin.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {

bool ValiderNomDossier(StringView ANom) {
  if (!ContientCaracteresInvalidesNom(ANom)) return true;
  AfficherErreur(Format(RS_NomDossierCaracteresInvalides_S, {cCaracteresInvalidesNom}));
  return false;
}

bool ValiderNomPartage(StringView ANom) {
  const String racine = RacineUNC(ANom);
  if (!racine.empty() && SansDelimiteurFinalADistance(ANom) == racine) {
    // Past the two leading delimiters, server and share are checked apart, so the separator
    // between them is not itself tested. If there is no separator, npos + 1 wraps to 0 and the
    // whole rest is checked twice.
    const StringView reste = StringView(racine).substr(2);
    const size_t separateur = reste.find_first_of(u"\\/");
    if (!ContientCaracteresInvalidesNom(reste.substr(0, separateur)) &&
        !ContientCaracteresInvalidesNom(reste.substr(separateur + 1)))
      return true;
  }
  AfficherErreur(RS_NomPartageInvalide);
  return false;
}

// ---- Construction

TFrameExplorateurADistance::TFrameExplorateurADistance(TComponent* AOwner) : TCustomFrame(AOwner) {
  SetBounds(0, 0, 915, 410);
  PanelHaut = &Creer<TKBSkinPanel>(*this);
  PanelHaut->SetParent(this);
  PanelHaut->SetBevelOuter(bvNone);
  PanelHaut->SetShowCaption(false);
  PanelHaut->SetAlign(alClient);

  FTVExplorateur = CreerSkinListe<TKBTreeviewListe>(this);
  FTVExplorateur->SetParent(PanelHaut);
  FTVExplorateur->SetWidth(280);
  FTVExplorateur->SetAlign(alLeft);
  FTVExplorateur->SetVariableIconSpacing(true);
  FTVExplorateur->SetAvecBouton(bDeploiement, true);
  FTVExplorateur->SetAvecBouton(bExport, false);
  // One picture a kind of node, in the kinds' order.
  for (const TypeCodeChar code :
       {C_icon_hdd, C_icon_share, C_icon_folder_close, C_icon_serveur, C_icon_sitemap, C_icon_share})
    FTVExplorateur->Pictogrammes().push_back(TypeInfoChar::CreateBasic(code, clNone, efsNormal, rNormal));
  FTVExplorateur->OnNodeExpanding = [this](TComponent&, uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept) {
    SurNoeudDeploiement(ANumero, ANode, AAccept);
  };
  FTVExplorateur->OnNodeChange = [this](TComponent&, uint32_t ANumero, const TypeTreeNode& ANode) {
    SurNoeudChange(ANumero, ANode);
  };
  FMenuContextuel = &Creer<TPopupMenu>(*this);
  FTVExplorateur->Liste().OnContextPopup = [this](TComponent&, TPoint APosition, bool& AHandled) {
    SurMenuContextuel(APosition, AHandled);
  };

  FSplitter = &Creer<TKBSplitter>(*this);
  FSplitter->SetParent(PanelHaut);
  FSplitter->SetWidth(2);
  // Controls aligned left are placed by their Left, so starting at the tree's right edge docks the
  // splitter after the tree, not before it.
  FSplitter->SetLeft(FTVExplorateur->Width());
  FSplitter->SetAlign(alLeft);

  PanelVueFichiers = &Creer<TKBSkinPanel>(*this);
  PanelVueFichiers->SetParent(PanelHaut);
  PanelVueFichiers->SetBevelOuter(bvNone);
  PanelVueFichiers->SetShowCaption(false);
  PanelVueFichiers->SetAlign(alClient);

  FListView = &Creer<TListView>(*this);
  FListView->SetParent(PanelVueFichiers);
  FListView->SetAlign(alClient);
  FListView->OnSelectItem = [this](TComponent&, TListItem& AItem, bool ASelectionne) {
    SurSelectionFichier(AItem, ASelectionne);
  };
  FListView->OnColumnClick = [this](TComponent&, TListColumn& AColonne) { TrierSurColonne(AColonne.Index()); };
  FListView->OnDblClickItem = [this](TComponent&, TListItem& AItem) { SurDoubleClic(AItem); };

  PanelBas = &Creer<TKBSkinPanel>(*this);
  PanelBas->SetParent(this);
  PanelBas->SetBevelOuter(bvNone);
  PanelBas->SetShowCaption(false);
  PanelBas->SetHeight(32);
  PanelBas->SetAlign(alBottom);

  LabelNomFichier = &Creer<TKBLabel>(*this);
  LabelNomFichier->SetParent(PanelBas);
  LabelNomFichier->SetLeft(7);
  LabelNomFichier->SetTop(10);
  LabelNomFichier->SetCaption(LoadResString(RS_NomDuFichier));

  EditNomFichier = &Creer<TKBEdit>(*this);
  EditNomFichier->SetParent(PanelBas);
  EditNomFichier->SetBounds(90, 6, 303, 21);
  EditNomFichier->SetReadOnly(true);
  EditNomFichier->OnExit = [this](TComponent&) { SurSortieNomFichier(); };
  EditNomFichier->OnKeyDown = [this](TComponent&, Word& AKey, TShiftState) {
    if (AKey == 13) Signaler(EditNomFichier->Text(), false);
  };

  PanelBasDroit = &Creer<TKBSkinPanel>(*this);
  PanelBasDroit->SetParent(PanelBas);
  PanelBasDroit->SetBevelOuter(bvNone);
  PanelBasDroit->SetShowCaption(false);
  PanelBasDroit->SetWidth(204);
  PanelBasDroit->SetAlign(alRight);

  CBFiltres = &Creer<TKBComboBox>(*this);
  CBFiltres->SetParent(PanelBasDroit);
  CBFiltres->SetBounds(0, 6, 204, 20);
  CBFiltres->SetAnchors({akRight, akBottom});
  CBFiltres->OnChange = [this](TComponent&) { SurChangementFiltre(); };
}

TFrameExplorateurADistance::~TFrameExplorateurADistance() {
  // The list's rows go before their data.
  FListView->OnSelectItem = nullptr;
  FListView->Items().Clear();
  FItemDatas.clear();
}

void TFrameExplorateurADistance::SetParent(TWinControl* AParent) {
  TCustomFrame::SetParent(AParent);
  if (AParent != nullptr) FTVExplorateur->SetWidth(AParent->ClientWidth() / 3);
}

// ---- Init

void TFrameExplorateurADistance::Init(StringView AChemin, uint8_t AOptions, const TypeDefinitionsFiltre& AFiltres,
                                      TypeSurChangement AEvenement) {
  FSurChangement = std::move(AEvenement);
  FFiltres.clear();
  CBFiltres->Items().Clear();
  CBFiltres->SetItemIndex(-1);
  int decalage = 0;
  TypeDefinitionFiltre tous;
  if (AFiltres.TryContruireFiltreTous(tous)) {
    CBFiltres->Items().Add(tous.Titre);
    FFiltres[tous.Extension] = TInfosFiltre{{}, 0, true};
    decalage = 1;
  }
  for (int i = 0; i < AFiltres.NombreFiltres(); ++i) {
    const TypeDefinitionFiltre& filtre = AFiltres.Get(i);
    CBFiltres->Items().Add(Format(u"%s (*%s)", {filtre.Titre, filtre.Extension}));
    if (CBFiltres->ItemIndex() == -1 && filtre.Extension != u".*" &&
        EgalSansCasse(ExtensionADistance(AChemin), filtre.Extension))
      CBFiltres->SetItemIndex(i + decalage);
    // The extension is the key of FFiltres, so it must be unique, also against that of tous. A
    // duplicate throws before the try below and so reaches the caller.
    if (!FFiltres.emplace(filtre.Extension, TInfosFiltre{{}, i + decalage, false}).second)
      throw Exception(u"Erreur interne : extension de filtre en double " + filtre.Extension);
  }
  if (CBFiltres->ItemIndex() == -1 && CBFiltres->Items().Count() > 0) CBFiltres->SetItemIndex(0);

  FOptions = AOptions;
  try {
    PanelVueFichiers->SetVisible(ModeFichiers());
    PanelBas->SetVisible(ModeFichiers());
    FSplitter->SetVisible(ModeFichiers());
    if (ModeFichiers()) {
      FTVExplorateur->SetAlign(alLeft);
      EditNomFichier->SetWidth(PanelBasDroit->Left() - EditNomFichier->Left() - 20);
      EditNomFichier->SetReadOnly((AOptions & 2) == 0);
      FListView->Columns().Clear();
      // Other methods depend on this order: RemplirListe fills the caption and sub-items in it,
      // and Comparer picks its sort key by the same column index, 0 to 3.
      for (const auto& [titre, largeur] : {std::pair{RS_ColonneNom, 300}, std::pair{RS_ColonneDateModification, 200},
                                           std::pair{RS_ColonneType, 200}, std::pair{RS_ColonneTaille, 100}}) {
        TListColumn& colonne = FListView->Columns().Add();
        colonne.SetCaption(LoadResString(titre));
        colonne.SetWidth(largeur);
      }
    } else {
      FTVExplorateur->SetAlign(alClient);
    }
    const TypeInfosServeur infos = FAppels->InfosServeur();

    // Zero stands for a missing root, which TrouverNoeud skips. The reset keeps numbers of an
    // earlier Init from outliving their nodes.
    FNoeudDisquesLocaux = FNoeudPartagesDuPoste = FNoeudAutresPartages = 0;
    FTVExplorateur->Vider();
    FListView->Items().Clear();
    FItemDatas.clear();
    // While this is set, expanding the empty shares root does not open the entry for a new share.
    // The local guard clears it when the block is left, by an exception too.
    FEnInitialisation = true;
    struct FinInit {
      TFrameExplorateurADistance& F;
      ~FinInit() { F.FEnInitialisation = false; }
    } finInit{*this};

    FNoeudDisquesLocaux = AjouterNoeud(0, Format(LoadResString(RS_DisquesLocauxServeur), {infos.NomMachineServeur}),
                                       u"", NEX_RacinePoste, true, true);
    // A disk without a path is marked as loaded, because there is no folder to list when it is
    // expanded.
    for (const TypeDisqueOuPartage& disque : infos.DisquesLocaux)
      AjouterNoeud(FNoeudDisquesLocaux, disque.Nom, disque.Chemin, NEX_DisqueServeur, true, disque.Chemin.empty());
    for (const TypeMontageReseau& montage : LireTableMontagesReseau(FTableMontages)) {
      if (FNoeudPartagesDuPoste == 0)
        FNoeudPartagesDuPoste = AjouterNoeud(0, Format(LoadResString(RS_PartagesVusDeMonPoste), {NomDnsCompletPoste()}),
                                             u"", NEX_RacinePoste, true, true);
      AjouterNoeud(FNoeudPartagesDuPoste, Format(u"%s (%s)", {montage.Partage, montage.PointMontage}), montage.Partage,
                   NEX_LecteurReseauPoste, true, false);
    }
    FNoeudAutresPartages = AjouterNoeud(0, LoadResString(RS_AutresPartages), u"", NEX_RacineAutresPartages, true,
                                        !infos.PartagesMemorises.empty());
    AjouterPartagesMemorises(FNoeudAutresPartages, infos.PartagesMemorises);

    bool accessible = !AChemin.empty() && FAppels->TestAccesChemin(AChemin, ModeFichiers(), false);
    if (accessible) {
      // The name goes in first: when the node is selected, SurNoeudChange reports the folder
      // joined to the text of this edit, which would otherwise still be the old name.
      if (ModeFichiers()) EditNomFichier->SetText(PartieNomADistance(AChemin));
      AllerAuChemin(AChemin);
      FCheminCourant = AvecDelimiteurFinalADistance(PartieRepertoireADistance(AChemin));
    } else if (ModeFichiers() && !AChemin.empty()) {
      const String dossier = PartieRepertoireADistance(AChemin);
      accessible = !dossier.empty() && FAppels->TestAccesChemin(dossier, false, false);
      if (accessible) {
        EditNomFichier->SetText(PartieNomADistance(AChemin));
        AllerAuChemin(dossier);
        FCheminCourant = AvecDelimiteurFinalADistance(dossier);
      }
    }
    if (!accessible) {
      if (!infos.DisquesLocaux.empty()) {
        const String disque = infos.DisquesLocaux.front().Chemin;
        // In file mode the disk's path needs its final delimiter, since Naviguer takes what
        // follows the last delimiter as a file name.
        AllerAuChemin(ModeFichiers() ? AvecDelimiteurFinalADistance(disque) : disque);
        FCheminCourant = AvecDelimiteurFinalADistance(disque);
      }
      for (const uint32_t racine : {FNoeudDisquesLocaux, FNoeudPartagesDuPoste, FNoeudAutresPartages})
        if (racine != 0) FTVExplorateur->SetDeploye(racine, false);
    }
  } catch (const Exception&) {
    // The frame shows what was built; the chooser tells the user when it cannot accept a path.
  }
}

// Three node fields carry the explorer's own data: IdString is the full path, empty for the roots;
// Tag is 1 once the children are loaded or need no loading; CustomSortIndex is the kind, which
// also serves as picture index. APere 0 adds a root.
uint32_t TFrameExplorateurADistance::AjouterNoeud(uint32_t APere, StringView ACaption, StringView AChemin,
                                                  TypeNoeudExplorateur AGenre, bool AAvecFils, bool ACharge) {
  TypeTreeNode noeud = DefaultTreeNode(ACaption, nullptr);
  noeud.IdString = String(AChemin);
  noeud.Tag = ACharge ? 1 : 0;
  noeud.CustomSortIndex = AGenre;
  noeud.LeftImageIndex = {AGenre};
  noeud.HasChildren = AAvecFils;
  return FTVExplorateur->AjouterNoeudFils(APere, noeud);
}

void TFrameExplorateurADistance::AjouterPartagesMemorises(uint32_t ANumero, const TDisqueOuPartageDynArray& APartages) {
  for (const TypeDisqueOuPartage& partage : APartages)
    AjouterNoeud(ANumero, partage.Chemin, partage.Chemin, NEX_PartageMemorise, true, false);
}

// ---- The tree

void TFrameExplorateurADistance::AjouterNoeudsFilsRepertoire(uint32_t ANumero) {
  // Appends without removing anything, so the node must have no children yet: callers come with
  // Tag at 0, after removing old children if there were some. A failure is shown to the user and
  // leaves Tag at 0, so the next expansion asks the server again.
  TypeTreeNode noeud = FTVExplorateur->GetNoeud(ANumero);
  try {
    const std::vector<String> fils = FAppels->RepertoiresFils(noeud.IdString, FichiersCaches());
    const String prefixe = AvecDelimiteurFinalADistance(noeud.IdString);
    for (const String& chemin : fils) {
      const String nom = chemin.starts_with(prefixe) ? chemin.substr(prefixe.size()) : PartieNomADistance(chemin);
      AjouterNoeud(ANumero, nom, chemin, NEX_Dossier, true, false);
    }
    // The copy taken at the top predates the children just added, so the node is read again before
    // its flags change. HasChildren turns false for an empty folder, whose node was added with it
    // set.
    noeud = FTVExplorateur->GetNoeud(ANumero);
    noeud.Tag = 1;
    noeud.HasChildren = !fils.empty();
    FTVExplorateur->ModifierNoeud(ANumero, noeud);
  } catch (const Exception& e) {
    Avertir(e);
    if (FTVExplorateur->Liste().CanFocus()) FTVExplorateur->Liste().SetFocus();
  }
}

// Loads a folder when it is first opened; Tag then keeps later openings from asking the server.
// The shares root has no folder to list: opened while empty and unloaded, outside Init, it asks
// for a share to declare.
void TFrameExplorateurADistance::SurNoeudDeploiement(uint32_t ANumero, const TypeTreeNode& ANode, bool&) {
  if (ANode.Tag != 0) return;
  if (ANode.CustomSortIndex != NEX_RacineAutresPartages) {
    AjouterNoeudsFilsRepertoire(ANumero);
  } else if (ANode.NumerosFils.empty() && !FEnInitialisation) {
    ExecuterMenu(ANumero, RS_DeclarerNouveauPartageMenu);
  }
}

// In file mode the reported path joins the new folder to the name still in the edit: moving to
// D:\b with a.txt there reports D:\b\a.txt. Number 0 means no node and is ignored.
void TFrameExplorateurADistance::SurNoeudChange(uint32_t ANumero, const TypeTreeNode& ANode) {
  if (ANumero == 0) return;
  if (ModeFichiers()) {
    FCheminCourant = AvecDelimiteurFinalADistance(ANode.IdString);
    VisualiserFichiers(ANode.IdString);
    Signaler(FCheminCourant + PartieNomADistance(EditNomFichier->Text()), false);
  } else {
    Signaler(ANode.IdString, false);
  }
}

// Depth-first search for the node of a path, 0 when there is none; ANoeud 0 starts from the roots.
// A node whose path is not a prefix of the target ends its branch, so folders off the way are not
// loaded. Those on the way are loaded as the search descends.
uint32_t TFrameExplorateurADistance::TrouverNoeud(StringView AChemin, uint32_t ANoeud) {
  const String cherche = MinusculesInvariant(AvecDelimiteurFinalADistance(AChemin));
  if (ANoeud != 0) {
    const TypeTreeNode noeud = FTVExplorateur->GetNoeud(ANoeud);
    if (!noeud.IdString.empty()) {
      const String chemin = MinusculesInvariant(AvecDelimiteurFinalADistance(noeud.IdString));
      if (!cherche.starts_with(chemin)) return 0;
      if (chemin == cherche) return ANoeud;
      if (noeud.Tag == 0) AjouterNoeudsFilsRepertoire(ANoeud);
    }
  }
  const std::vector<uint32_t> fils =
      ANoeud == 0 ? std::vector<uint32_t>{FNoeudDisquesLocaux, FNoeudPartagesDuPoste, FNoeudAutresPartages}
                  : FTVExplorateur->GetFils(ANoeud);
  for (const uint32_t f : fils)
    if (f != 0)
      if (const uint32_t trouve = TrouverNoeud(AChemin, f)) return trouve;
  return 0;
}

void TFrameExplorateurADistance::AllerAuChemin(StringView AChemin) { Naviguer(AChemin, false); }

void TFrameExplorateurADistance::Naviguer(StringView AChemin, bool ADeclarationFaite) {
  // What follows the last delimiter is taken as a file name. In folder mode the delimiter is
  // added, so that the last folder is itself the target; in file mode D:\data\a.txt leads to
  // D:\data and a.txt is looked for in the list.
  const String chemin = ModeFichiers() ? String(AChemin) : AvecDelimiteurFinalADistance(AChemin);
  const String dossier = SansDelimiteurFinalADistance(PartieRepertoireADistance(chemin));
  const uint32_t numero = TrouverNoeud(dossier, 0);
  if (numero != 0) {
    FTVExplorateur->AfficherNoeud(numero);
    FTVExplorateur->SelectionnerNoeud(numero);
    if (ModeFichiers()) {
      const String nom = PartieNomADistance(chemin);
      // The rows come from SurNoeudChange, which loads the folder when its node is selected, so
      // the selection above has to precede this search.
      for (int i = 0; i < FListView->Items().Count(); ++i) {
        TListItem& element = FListView->Items().Item(i);
        if (!nom.empty() && EgalSansCasse(element.Caption(), nom)) {
          if (FListView->CanFocus()) FListView->SetFocus();
          FListView->SetSelected(&element);
          break;
        }
      }
    } else if (FTVExplorateur->Liste().CanFocus()) {
      FTVExplorateur->Liste().SetFocus();
    }
    return;
  }
  // An unknown share is declared once; a path still unknown afterwards is left there.
  const String partage = RacineUNC(dossier);
  if (partage.empty() || ADeclarationFaite) return;
  // The shares root is rebuilt after the declaration so that the second pass has a node for the
  // share to start from.
  FAppels->EditerPartage(partage, true);
  RafraichirNoeud(FNoeudAutresPartages, partage);
  Naviguer(AChemin, true);
}

// Removes the children and lists them again, then selects the child captioned ANom if one is
// given. A folder's Tag goes back to 0 first, so that a failed reading leaves it to be loaded at
// the next expansion.
void TFrameExplorateurADistance::RafraichirNoeud(uint32_t ANumero, StringView ANom) {
  std::vector<uint32_t> fils = FTVExplorateur->GetFils(ANumero);
  if (!fils.empty()) FTVExplorateur->SupprimerNoeuds(fils);
  TypeTreeNode noeud = FTVExplorateur->GetNoeud(ANumero);
  switch (noeud.CustomSortIndex) {
    case NEX_RacineAutresPartages:
      AjouterPartagesMemorises(ANumero, FAppels->PartagesMemorises());
      noeud = FTVExplorateur->GetNoeud(ANumero);
      noeud.Tag = 1;
      FTVExplorateur->ModifierNoeud(ANumero, noeud);
      break;
    case NEX_RacinePoste: break;
    default:
      noeud.Tag = 0;
      FTVExplorateur->ModifierNoeud(ANumero, noeud);
      AjouterNoeudsFilsRepertoire(ANumero);
      break;
  }
  FTVExplorateur->SetDeploye(ANumero, false);
  if (!ANom.empty()) SelectionnerFils(ANumero, ANom);
}

void TFrameExplorateurADistance::SelectionnerFils(uint32_t ANumero, StringView ANom) {
  for (const uint32_t f : FTVExplorateur->GetFils(ANumero))
    if (EgalSansCasse(FTVExplorateur->GetNoeud(f).Caption, ANom)) {
      FTVExplorateur->AfficherNoeud(f);
      FTVExplorateur->SelectionnerNoeud(f);
      return;
    }
}

// ---- The context menu

std::vector<String> TFrameExplorateurADistance::EntreesMenu(uint32_t ANumero) const {
  // A number no longer in the tree gives an empty menu. Otherwise the kind decides: a folder can
  // be renamed and a memorised share undeclared, while disks and mounted drives offer neither.
  TypeTreeNode noeud;
  if (!FTVExplorateur->TryGetNoeud(ANumero, noeud)) return {};
  const String creer(RS_CreerNouveauDossierMenu), rafraichir(RS_RafraichirMenu);
  switch (noeud.CustomSortIndex) {
    case NEX_DisqueServeur:
    case NEX_LecteurReseauPoste: return {creer, rafraichir};
    case NEX_Dossier: return {creer, String(RS_RenommerMenu), rafraichir};
    case NEX_PartageMemorise: return {creer, String(RS_SupprimerDeclarationPartage), rafraichir};
    case NEX_RacineAutresPartages: return {String(RS_DeclarerNouveauPartageMenu)};
    default: return {};
  }
}

void TFrameExplorateurADistance::SurMenuContextuel(TPoint APosition, bool& AHandled) {
  TypeTreeNode noeud;
  const uint32_t numero = FTVExplorateur->NoeudSousPoint(APosition.X, APosition.Y, noeud);
  if (numero == 0 || numero != FTVExplorateur->GetNoeudCourant() || noeud.CustomSortIndex == NEX_RacinePoste) return;
  FMenuContextuel->Items().Clear();
  for (const String& entree : EntreesMenu(numero)) {
    TMenuItem& element = Creer<TMenuItem>(*FMenuContextuel);
    element.SetCaption(entree);
    element.SetTag(static_cast<intptr_t>(numero));
    element.OnClick = [this, numero, entree](TComponent&) { ExecuterMenu(numero, entree); };
    FMenuContextuel->Items().Add(element);
  }
  const TPoint ecran = FTVExplorateur->Liste().ClientToScreen(APosition);
  FMenuContextuel->Popup(ecran.X, ecran.Y);
  AHandled = true;
}

// Entries are told apart by their caption, so AEntree must come from the same resource strings as
// in EntreesMenu. A server call that throws is shown to the user and skips the refresh after it.
void TFrameExplorateurADistance::ExecuterMenu(uint32_t ANumero, StringView AEntree) {
  const TypeTreeNode noeud = FTVExplorateur->GetNoeud(ANumero);
  // The one-line entry, asked again while its check refuses the value; false when cancelled.
  const auto saisir = [](StringView ATitre, StringView ALibelle, String& AValeur, bool (*AValider)(StringView)) {
    for (;;) {
      if (!SaisirTexte(ATitre, 255, ALibelle, false, AValeur, true)) return false;
      if (AValider(AValeur)) return true;
    }
  };
  try {
    if (AEntree == RS_CreerNouveauDossierMenu) {
      String nom;
      if (!saisir(RS_CreerNouveauDossier, RS_SaisirNomDossier, nom, &ValiderNomDossier)) return;
      FAppels->CreerDossier(noeud.IdString, nom);
      RafraichirNoeud(ANumero, nom);
    } else if (AEntree == RS_RenommerMenu) {
      String nom = noeud.Caption;
      // An unchanged name ends here without a server call. The comparison is exact, so a change of
      // case alone still goes through.
      if (!saisir(RS_RenommerDossier, RS_SaisirNomDossier, nom, &ValiderNomDossier) || nom == noeud.Caption) return;
      FAppels->RenommerDossier(SansDelimiteurFinalADistance(PartieRepertoireADistance(noeud.IdString)), noeud.Caption,
                               nom);
      RafraichirNoeud(noeud.NumeroPere, nom);
    } else if (AEntree == RS_DeclarerNouveauPartageMenu) {
      String partage;
      if (!saisir(RS_AjouterPartage, RS_SaisirPartage, partage, &ValiderNomPartage)) return;
      FAppels->EditerPartage(partage, true);
      RafraichirNoeud(FNoeudAutresPartages, partage);
    } else if (AEntree == RS_SupprimerDeclarationPartage) {
      FAppels->EditerPartage(noeud.IdString, false);
      RafraichirNoeud(noeud.NumeroPere);
    } else if (AEntree == RS_RafraichirMenu) {
      RafraichirNoeud(ANumero);
    }
  } catch (const Exception& e) {
    Avertir(e);
  }
}

void TFrameExplorateurADistance::Avertir(const Exception& AException) { AfficherErreur(AException.Message()); }

// ---- The file list

String TFrameExplorateurADistance::TypeDeFichier(StringView AExtension) {
  // Builds the type name once per extension and keeps it in the filters' map: .txt gives "Fichier
  // TXT", an empty extension "Fichier". An extension that is no filter enters with index -1, which
  // VisualiserFichiers and SurChangementFiltre pass over; an existing filter keeps its own index.
  TInfosFiltre& infos = FFiltres.try_emplace(String(AExtension), TInfosFiltre{{}, -1, false}).first->second;
  if (infos.NomType.empty())
    infos.NomType =
        AExtension.size() > 1 ? u"Fichier " + MajusculesInvariant(AExtension.substr(1)) : String(u"Fichier");
  return infos.NomType;
}

void TFrameExplorateurADistance::VisualiserFichiers(StringView ARepertoire) {
  // The rows go before their data, so that RemplirListe finds no selected row whose index would
  // point into the emptied or refilled FItemDatas.
  FListView->Items().Clear();
  FItemDatas.clear();
  if (ARepertoire.empty()) return;
  try {
    std::vector<String> filtres;
    for (const auto& [cle, infos] : FFiltres)
      if (infos.CBItemIndex >= 0 && infos.CBItemIndex == CBFiltres->ItemIndex()) {
        // Splits the key at the semicolons and skips empty pieces. For ".jpg;.png", 9 characters
        // long, the first turn takes 0 to 4 and the second 5 to 9; debut is then 10 and the loop
        // ends.
        for (size_t debut = 0; debut <= cle.size();) {
          const size_t fin = std::min(cle.find(u';', debut), cle.size());
          if (fin > debut) filtres.push_back(cle.substr(debut, fin - debut));
          debut = fin + 1;
        }
        break;
      }
    for (const TypeFichierOuRepertoire& entree :
         FAppels->RepertoiresEtFichiers(ARepertoire, filtres, FichiersCaches())) {
      auto donnees = std::make_unique<TItemData>();
      donnees->EstRepertoire = !entree.EstUnFichier;
      donnees->Chemin = JoindreADistance(ARepertoire, entree.Nom);
      donnees->DateModification = entree.DateModification;
      donnees->Nom = entree.Nom;
      donnees->DateTexte = FormatDateTime(u"c", entree.DateModification);
      donnees->Type =
          entree.EstUnFichier ? TypeDeFichier(ExtensionADistance(entree.Nom)) : LoadResString(RS_DossierDeFichiers);
      if (entree.EstUnFichier) donnees->Taille = TFile::TailleEnChaine(entree.Taille);
      FItemDatas.push_back(std::move(donnees));
    }
  } catch (const Exception&) {
    // An unreadable folder shows what could be listed.
  }
  RemplirListe();
}

// In ascending order folders precede files whatever the column. The sign change at the end applies
// to them too, so a descending sort puts them last.
int TFrameExplorateurADistance::Comparer(const TItemData& AA, const TItemData& AB) const {
  int resultat;
  if (AA.EstRepertoire != AB.EstRepertoire) {
    resultat = AA.EstRepertoire ? -1 : 1;
  } else if (FColonneTri == 1) {
    resultat = AA.DateModification < AB.DateModification ? -1 : AA.DateModification > AB.DateModification ? 1 : 0;
  } else {
    const auto texte = [this](const TItemData& AD) -> const String& {
      switch (FColonneTri) {
        case 0: return AD.Nom;
        case 2: return AD.Type;
        default: return AD.Taille;
      }
    };
    const String a = MinusculesLocale(texte(AA)), b = MinusculesLocale(texte(AB));
    resultat = a < b ? -1 : a > b ? 1 : 0;
  }
  return FTriAscendant ? resultat : -resultat;
}

void TFrameExplorateurADistance::RemplirListe() {
  const TItemData* choisi = nullptr;
  // Row indexes match FItemDatas only until the sort, so the selected row is resolved first. The
  // pointer stays valid because the sort moves the unique_ptrs, not the data they own.
  if (TListItem* element = FListView->Selected()) choisi = FItemDatas[static_cast<size_t>(element->Index())].get();
  // The sort is stable, so equal rows keep their present order: sorting by name and then by type
  // leaves the names in order within a type.
  std::stable_sort(FItemDatas.begin(), FItemDatas.end(),
                   [this](const auto& AA, const auto& AB) { return Comparer(*AA, *AB) < 0; });
  // The handler is detached while the rows are cleared and the selection restored, so that a new
  // sort order does not report a new choice.
  const TLVSelectItemEvent evenement = std::exchange(FListView->OnSelectItem, nullptr);
  FListView->Items().Clear();
  for (const auto& donnees : FItemDatas) {
    TListItem& element = FListView->Items().Add();
    element.SetCaption(donnees->Nom);
    element.SubItems().Add(donnees->DateTexte);
    element.SubItems().Add(donnees->Type);
    element.SubItems().Add(donnees->Taille);
    if (donnees.get() == choisi) FListView->SetSelected(&element);
  }
  FListView->OnSelectItem = evenement;
}

void TFrameExplorateurADistance::TrierSurColonne(int32_t AColonne) {
  if (AColonne == FColonneTri)
    FTriAscendant = !FTriAscendant;
  else
    FColonneTri = AColonne;
  RemplirListe();
}

void TFrameExplorateurADistance::SurSelectionFichier(TListItem& AItem, bool ASelectionne) {
  // An empty path is reported only if no row is left selected; a deselection with another row
  // already chosen is ignored.
  if (!ASelectionne) {
    if (FListView->Selected() == nullptr) Signaler(u"", false);
    return;
  }
  const TItemData& donnees = *FItemDatas[static_cast<size_t>(AItem.Index())];
  if (donnees.EstRepertoire) {
    Signaler(u"", false);
    return;
  }
  FCheminCourant = AvecDelimiteurFinalADistance(PartieRepertoireADistance(donnees.Chemin));
  EditNomFichier->SetText(donnees.Nom);
  Signaler(donnees.Chemin, false);
}

void TFrameExplorateurADistance::SurDoubleClic(TListItem& AItem) {
  if (FListView->Selected() != &AItem) return;
  // The path is copied because AllerAuChemin can reload the list, which frees the row data it came
  // from.
  const String chemin = FItemDatas[static_cast<size_t>(AItem.Index())]->Chemin;
  if (FItemDatas[static_cast<size_t>(AItem.Index())]->EstRepertoire) {
    // The final delimiter makes Naviguer open this folder; without it the folder's name would be
    // looked for as a file in its parent.
    AllerAuChemin(AvecDelimiteurFinalADistance(chemin));
    return;
  }
  EditNomFichier->SetText(PartieNomADistance(chemin));
  FCheminCourant = AvecDelimiteurFinalADistance(PartieRepertoireADistance(chemin));
  Signaler(chemin, true);
}

void TFrameExplorateurADistance::SurChangementFiltre() {
  VisualiserFichiers(SansDelimiteurFinalADistance(FCheminCourant));
  for (const auto& [cle, infos] : FFiltres)
    if (infos.CBItemIndex == CBFiltres->ItemIndex() && infos.CBItemIndex >= 0 && !infos.FiltreTous) {
      // Under a .csv filter, rapport.txt becomes rapport.csv. An empty name stays empty, and the
      // .* filter leaves the extension alone.
      if (!EditNomFichier->Text().empty() && cle != u".*")
        EditNomFichier->SetText(ChangerExtensionADistance(EditNomFichier->Text(), cle));
      break;
    }
}

void TFrameExplorateurADistance::SurSortieNomFichier() {
  String texte = EditNomFichier->Text();
  if (!texte.empty() && PartieRepertoireADistance(texte).empty()) {
    texte = FCheminCourant + texte;
    AllerAuChemin(texte);
    // The typed spelling is put back, since selecting the matching row during the navigation can
    // replace it with the listed one.
    EditNomFichier->SetText(PartieNomADistance(texte));
  }
  Signaler(PartieRepertoireADistance(texte).empty() ? FCheminCourant + texte : texte, false);
}

void TFrameExplorateurADistance::Signaler(const String& AChemin, bool AValider) {
  if (FSurChangement) FSurChangement(AChemin, AValider);
}

}  // namespace orv
