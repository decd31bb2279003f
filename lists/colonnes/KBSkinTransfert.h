// The panel that moves items between two lists: an origin on the left (a sorted set of numbers)
// and a destination on the right (an ordered list), with the buttons ">>", "<<", "Tous >" and
// "< Aucun" between them, double clicks, drag and drop both ways, and the reordering of the
// destination by its arrows or by a drop. Items are plain 32-bit numbers: what a row shows is
// drawn by the columns the owner adds, and whether an item may move is asked of the owner through
// the events. The column chooser uses it (hidden and shown columns). GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/object/Interface.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "lists/cells/ChoixColonnes.h"
#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/panel/KBSkinListe.h"
#include "ui/controls/KBSkinPanel.h"

namespace orv {

class TKBButton;
class TAbstractInfoColonne;

// The owner's answers and notices (none given: allowed, True, nothing to do).
using TTriEvent = std::function<void(TComponent& ASender, uint32_t ANouvelElementInf, uint32_t ANouvelElementSup)>;
using TTriAcceptEvent = std::function<bool(TComponent& ASender, int32_t AOldPos, int32_t ANewPos)>;
using TRequetePassage = std::function<bool(TComponent& ASender, uint32_t AElement, TypeRequete ATypeRequete)>;
using TRequeteTransfert = std::function<bool(TComponent& ASender, uint32_t ADemandes, uint32_t AAccordes)>;
using TChaineTransfertEvent = std::function<String(TComponent& ASender, int32_t ACol, int32_t ARow)>;
using TPassageEvent = std::function<void(TComponent& ASender, const std::vector<uint32_t>& AListeElements)>;
using TRequeteAutoriser = std::function<bool(TComponent& ASender)>;

class ITransfertOrigineDestination : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1FDD3AB9-0B33-4F9B-A143-23041FC1C1DA}");
  virtual TypeEnsemble<uint32_t> GetOrigine() = 0;
  virtual std::vector<uint32_t> GetDestination() = 0;
  // The selected destination rows, from 1.
  virtual TypeEnsemble<uint32_t> GetSelectionDestination() = 0;
  // The destination item at index ADe goes to index AVers (from 0).
  virtual void DeplacerDestination(int32_t ADe, int32_t AVers) = 0;
  virtual void TrierDestination(const std::function<bool(uint32_t AA, uint32_t AB)>& AAvant) = 0;
  // Appended, a duplicate included.
  virtual void AjouterDestination(uint32_t AElement) = 0;
  // False when the item was there already.
  virtual bool AjouterOrigine(uint32_t AElement) = 0;
  // Both lists emptied, selections cleared, columns removed.
  virtual void Vider() = 0;
  // The buttons, the row counts and the columns' widths brought up to date.
  virtual void Actualiser() = 0;
  // Towards the destination only when not there yet; True when added.
  virtual bool Ajouter(uint32_t AElement, bool AVersDestination, bool AActualiser) = 0;
  virtual void Enlever(uint32_t AElement) = 0;
  // The destination's arrows show exactly while an event is given.
  virtual void SetOnMoveItem(TTriEvent AEvent) = 0;
  virtual void SetLibellesBoutonsTout(StringView AVersDestination, StringView AVersOrigine) = 0;
  // The panel's grid owns the column from then on.
  virtual void AjouterColonne(bool ADansDestination, std::unique_ptr<TAbstractInfoColonne> AColonne) = 0;
  virtual void ViderColonnes() = 0;
  // One title over all the columns of each list that has several.
  virtual void GrouperTitresColonnes() = 0;
  virtual TControl* GetControle() = 0;
  virtual void SetOnListeChange(TNotifyEvent AEvent) = 0;
  virtual void SetSurRequetePassage(TRequetePassage AEvent) = 0;
  virtual void SetSurRequeteTransfert(TRequeteTransfert AEvent) = 0;
  virtual void SetOnAcceptMove(TTriAcceptEvent AEvent) = 0;
  virtual void SetSurInfoDragDestination(TChaineTransfertEvent AEvent) = 0;
  virtual void SetSurInfoDragOrigine(TChaineTransfertEvent AEvent) = 0;
  virtual void SetSurPassageVersOrigine(TPassageEvent AEvent) = 0;
  virtual void SetSurPassageVersDestination(TPassageEvent AEvent) = 0;
  virtual void SetSurAutoriserBoutonHaut(TRequeteAutoriser AEvent) = 0;
  virtual void SetSurAutoriserBoutonBas(TRequeteAutoriser AEvent) = 0;

protected:
  ~ITransfertOrigineDestination() = default;
};

class TKBSkinTransfert : public TKBSkinPanel, public ITransfertOrigineDestination {
public:
  // 314 x 174, both lists and the four buttons made.
  explicit TKBSkinTransfert(TComponent* AOwner);
  ~TKBSkinTransfert() override;

  // IInterface: the panel is owned by its owner, never counted.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // ITransfertOrigineDestination.
  TypeEnsemble<uint32_t> GetOrigine() override { return FOrigine; }
  std::vector<uint32_t> GetDestination() override { return FDestination; }
  TypeEnsemble<uint32_t> GetSelectionDestination() override;
  void DeplacerDestination(int32_t ADe, int32_t AVers) override;
  void TrierDestination(const std::function<bool(uint32_t AA, uint32_t AB)>& AAvant) override;
  void AjouterDestination(uint32_t AElement) override { FDestination.push_back(AElement); }
  bool AjouterOrigine(uint32_t AElement) override { return FOrigine.Ajouter(AElement); }
  void Vider() override;
  void Actualiser() override;
  bool Ajouter(uint32_t AElement, bool AVersDestination, bool AActualiser) override;
  void Enlever(uint32_t AElement) override;
  void SetOnMoveItem(TTriEvent AEvent) override;
  void SetLibellesBoutonsTout(StringView AVersDestination, StringView AVersOrigine) override;
  void AjouterColonne(bool ADansDestination, std::unique_ptr<TAbstractInfoColonne> AColonne) override;
  void ViderColonnes() override;
  void GrouperTitresColonnes() override;
  TControl* GetControle() override { return this; }
  void SetOnListeChange(TNotifyEvent AEvent) override { OnListeChange = std::move(AEvent); }
  void SetSurRequetePassage(TRequetePassage AEvent) override { SurRequetePassage = std::move(AEvent); }
  void SetSurRequeteTransfert(TRequeteTransfert AEvent) override { SurRequeteTransfert = std::move(AEvent); }
  void SetOnAcceptMove(TTriAcceptEvent AEvent) override { OnAcceptMove = std::move(AEvent); }
  void SetSurInfoDragDestination(TChaineTransfertEvent AEvent) override { SurInfoDragDestination = std::move(AEvent); }
  void SetSurInfoDragOrigine(TChaineTransfertEvent AEvent) override { SurInfoDragOrigine = std::move(AEvent); }
  void SetSurPassageVersOrigine(TPassageEvent AEvent) override { SurPassageVersOrigine = std::move(AEvent); }
  void SetSurPassageVersDestination(TPassageEvent AEvent) override { SurPassageVersDestination = std::move(AEvent); }
  void SetSurAutoriserBoutonHaut(TRequeteAutoriser AEvent) override { SurAutoriserBoutonHaut = std::move(AEvent); }
  void SetSurAutoriserBoutonBas(TRequeteAutoriser AEvent) override { SurAutoriserBoutonBas = std::move(AEvent); }

  // The four moves (the buttons, double clicks and drops run them).
  void SelectionVersDestination();
  void SelectionVersOrigine();
  void ToutVersDestination();
  void ToutVersOrigine();
  // The selected destination rows move by ADelta rows, through OnMoveItem.
  void DeplacerSelection(int32_t ADelta);
  void MettreAJourBoutons();
  // The hint of an item, unless it has one already.
  void AjouterHint(uint32_t AElement, StringView AHint);
  void ViderHints() { FHints.clear(); }

  TKBSkinListe& SkinListeOrigine() const { return *FSkinListeOrigine; }
  TKBSkinListe& SkinListeDestination() const { return *FSkinListeDestination; }
  TKBButton& BoutonToutVersDestination() const { return *FBoutonToutVersDestination; }
  TKBButton& BoutonToutVersOrigine() const { return *FBoutonToutVersOrigine; }
  TKBButton& BoutonSelectionVersDestination() const { return *FBoutonSelectionVersDestination; }
  TKBButton& BoutonSelectionVersOrigine() const { return *FBoutonSelectionVersOrigine; }
  TKBSkinPanel& PanelBoutons() const { return *FPanelBoutons; }
  // The hint a drag over the destination or the origin shows now (what the drag object was given).
  static String HintGlisser(const TDragControlKerbel& ADrag) { return ADrag.Hint; }

  TNotifyEvent OnListeChange;
  TTriEvent OnMoveItem;
  TTriAcceptEvent OnAcceptMove;
  TRequetePassage SurRequetePassage;
  TRequeteTransfert SurRequeteTransfert;
  TKBCustomSkinListe::TRequeteEvent SurAvancerOrigine;
  TKBCustomSkinListe::TRequeteEvent SurAvancerDestination;
  TKBCustomSkinListe::TRequeteEvent SurAccederAuPremierOrigine;
  TKBCustomSkinListe::TRequeteEvent SurAccederAuPremierDestination;
  TNotifyEvent SurSauverOrigine;
  TNotifyEvent SurRestaurerOrigine;
  TNotifyEvent SurSauverDestination;
  TNotifyEvent SurRestaurerDestination;
  TNotifyEvent SurSuppressionOrigine;
  TNotifyEvent SurSuppressionDestination;
  TNotifyEvent SurSelectionOrigine;
  TNotifyEvent SurSelectionDestination;
  TChaineTransfertEvent SurInfoDragOrigine;
  TChaineTransfertEvent SurInfoDragDestination;
  TPassageEvent SurPassageVersOrigine;
  TPassageEvent SurPassageVersDestination;
  TRequeteAutoriser SurAutoriserBoutonHaut;
  TRequeteAutoriser SurAutoriserBoutonBas;
  bool ToutSelectionnerSurToutTransferer = false;
  // Replaces the default sharing of each list's width among its columns.
  TNotifyEvent FSurAjusterColonnes;

protected:
  void DoPostResize() override;

private:
  TKBSkinListe* CreerListe(Ref<TInterfaceurListeLignes>& ALignes);
  void CablerListe(TKBSkinListe& AListe, bool AOrigine);
  bool Passe(uint32_t AElement, TypeRequete ATypeRequete);
  // The accepted items leave the origin for the end of the destination, where they end selected;
  // the refused ones stay selected in the origin.
  void PasserVersDestination(const std::vector<uint32_t>& AAcceptes, const std::vector<uint32_t>& ARefuses);
  // The item of a data row (from 1) of either list; False outside.
  bool ElementOrigine(int32_t ALigne, uint32_t& AElement) const;
  bool ElementDestination(int32_t ALigne, uint32_t& AElement) const;
  // The selected data rows of a grid, ascending.
  static std::vector<int32_t> LignesSelectionnees(const TKBSkinListe& AListe);
  static void Selectionner(TKBSkinListe& AListe, const std::vector<int32_t>& ALignes);
  int32_t LigneOrigine(uint32_t AElement) const;
  int32_t LigneDestination(uint32_t AElement) const;
  void AppliquerNombresLignes();
  void AjusterColonnes();
  void Disposer();
  void SelectionChangee(bool AOrigine);
  void AppuiSouris(bool AOrigine, TShiftState AShift);
  void RelacheSouris(bool AOrigine);
  void InfosGlisserDestination(TDragControlKerbel& ADrag, const TListCoord& AOrigine, const TListCoord& ACible);
  void InfosGlisserOrigine(TDragControlKerbel& ADrag);
  void Deposer(bool AOrigine, TDropTargetInfo ACible, const TListCoord& AOrigineDrag, const TListCoord& ACibleDrag);
  void EtatFleches(bool& ABas, bool& AHaut);
  String HintLigne(bool AOrigine, int32_t ARow);

  TKBButton* FBoutonToutVersDestination = nullptr;  // children of the panel
  TKBButton* FBoutonToutVersOrigine = nullptr;
  TKBButton* FBoutonSelectionVersDestination = nullptr;
  TKBButton* FBoutonSelectionVersOrigine = nullptr;
  TKBSkinPanel* FPanelBoutons = nullptr;
  TKBSkinListe* FSkinListeOrigine = nullptr;
  TKBSkinListe* FSkinListeDestination = nullptr;
  bool FDoubleClicEnCours = false;
  std::map<uint32_t, String> FHints;
  TypeEnsemble<uint32_t> FOrigine;
  std::vector<uint32_t> FDestination;
  // Row n of a list shows item n - 1 of its collection: the grids' data sides.
  Ref<TInterfaceurListeLignes> FLignesOrigine;
  Ref<TInterfaceurListeLignes> FLignesDestination;
};

}  // namespace orv
