// The contract between a list grid and the data model behind it. The model
// (a display table) gives the grid its rows as articles through a display
// index, answers for grouped rows and their expansion, and hears of the
// selection; the grid gives the model, while attached, two callbacks and two
// managers of its own (the selection manager and the drawn-control manager),
// which the model holds borrowed and which the grid takes back, in a fixed
// order, before it lets the model go. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/object/ClassInfo.h"
#include "foundation/object/Interface.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "lists/cells/TypesListeKerbel.h"
#include "platform/rtl/String.h"
#include "platform/vcl/Classes.h"

namespace orv {

class TDrawControl;
class TCellButton;
class TCellGroupedButton;
class TDrawZoneRects;
class TCellComboBox;
class TCellCheckbox;
class TCellRadioButton;
class TCellToggleSwitch;
class TCellImage;
class TCellZoneClick;
class TDrawEdit;

// The order in which the model shows its articles: data row n (1-based) is
// an article, and back.
class IIndexAffichageListe {
public:
  // 0 when the row shows no article.
  virtual uint32_t ArticleDeLigne(int32_t ALigne) = 0;
  // 0 or less when the article is not shown.
  virtual int32_t LigneDeArticle(uint32_t AArticle) = 0;
  virtual int32_t NombreLignes() = 0;

protected:
  ~IIndexAffichageListe() = default;
};

// The grid's selection of data rows as the model reaches it: the model adds
// rows to it (a selection it kept) and reads it back.
class ISelectionManagerListe : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{05BF2379-A0B4-408B-8652-9782DBBFEEA4}");
  virtual void AjouterLignesSelection(const std::vector<uint32_t>& ALignes) = 0;
  virtual std::vector<uint32_t> LignesSelection() = 0;

protected:
  ~ISelectionManagerListe() = default;
};

// The grid's factories of drawn controls for the cells of its list. Each
// factory returns the new control, registered in the grid, which owns it.
class IDrawControlManager : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8A359B96-55B7-437C-A25D-4A513AE6C697}");
  virtual TCellButton* CreerBoutonPng(StringView ANom, StringView ANomPng, StringView AHint, TNotifyEvent AOnClick,
                                      TypeDrawCtrlKind AKind) = 0;
  virtual TCellGroupedButton* CreerBoutonsGroupes(StringView ANom, TNotifyEvent AOnClick, TypeDrawCtrlKind AKind) = 0;
  virtual TDrawZoneRects* CreerZoneRects(TNotifyEvent AOnClick, TypeDrawCtrlKind AKind) = 0;
  virtual TCellComboBox* CreerComboBox(StringView ANom, StringView AHint, TNotifyEvent AOnChange,
                                       TypeDrawCtrlKind AKind) = 0;
  virtual TCellButton* CreerBoutonPlus(StringView ANom, StringView AHint, TNotifyEvent AOnClick, int32_t AIgnore,
                                       TypeDrawCtrlKind AKind) = 0;
  virtual TCellButton* CreerBoutonCode(StringView ANom, TypeCodeChar ACode, StringView AHint, TNotifyEvent AOnClick,
                                       int32_t AWidth, int32_t AHeight, TypeDrawCtrlKind AKind) = 0;
  virtual TCellButton* CreerBoutonCodes(StringView ANom, TypeCodeChar ACode, TypeCodeChar ACodeEnfonce,
                                        StringView AHint, TNotifyEvent AOnClick, int32_t AWidth, int32_t AHeight,
                                        TypeDrawCtrlKind AKind) = 0;
  virtual TCellButton* CreerBoutonPictos(StringView ANom, const TypeInfoChar& APicto, const TypeInfoChar& APictoEnfonce,
                                         StringView AHint, TNotifyEvent AOnClick, int32_t AWidth, int32_t AHeight,
                                         TypeDrawCtrlKind AKind) = 0;
  virtual TCellButton* CreerBoutonPicto(StringView ANom, const TypeInfoChar& APicto, StringView AHint,
                                        TNotifyEvent AOnClick, int32_t AWidth, int32_t AHeight,
                                        TypeDrawCtrlKind AKind) = 0;
  virtual TCellCheckbox* CreerCheckbox(StringView ANom, StringView ACaption, StringView AHint, TNotifyEvent AOnClick,
                                       TypeDrawCtrlKind AKind) = 0;
  virtual TCellRadioButton* CreerRadioButton(StringView ANom, StringView ACaption, StringView AHint, int32_t AGroupe,
                                             TNotifyEvent AOnClick, TypeDrawCtrlKind AKind) = 0;
  virtual TCellToggleSwitch* CreerToggleSwitch(StringView ANom, StringView ATexteGauche, StringView ATexteDroit,
                                               StringView AHint, TNotifyEvent AOnClick, TypeDrawCtrlKind AKind) = 0;
  virtual TCellImage* CreerImagePng(StringView ANom, StringView ANomPng, StringView AHint, TypeDrawCtrlKind AKind) = 0;
  virtual TCellImage* CreerImagePicto(StringView ANom, const TypeInfoChar& APicto, StringView AHint, int32_t ATaille,
                                      TypeDrawCtrlKind AKind) = 0;
  virtual TCellZoneClick* CreerZoneClick(StringView ANom, StringView AHint, TNotifyEvent AOnClick,
                                         TypeDrawCtrlKind AKind) = 0;
  virtual TDrawEdit* CreerDrawEdit(StringView ANom, StringView AHint, TNotifyEvent AOnClick,
                                   TypeDrawCtrlKind AKind) = 0;
  virtual void SupprimerControles() = 0;
  virtual void SupprimerControle(TDrawControl* AControle) = 0;
  virtual void SupprimerControlesClasse(const ClassInfo* AClasse) = 0;

protected:
  ~IDrawControlManager() = default;
};

// What the model tells the grid: a change of its data (of kind AKind), its
// going away, the order of the displayed columns it wants.
using TSurActualisationDonnees = std::function<void(int32_t AKind)>;
using TSurDetachementInterfaceur = std::function<void()>;
using TSurOrdreColonnes = std::function<void(const std::vector<String>& ANomsColonnes)>;

// The data interface of a list. Articles are the model's numbers (0: none);
// rows are data rows, 1-based.
class IInterfaceurListe : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8BD3F39C-2CE9-4328-ACB5-D2FEF0A30E02}");
  // The two sort levels, one byte each (low byte: level 1); 1 is ascending.
  virtual uint16_t GetEtatTri() = 0;
  virtual void SetEtatTri(uint16_t AEtat) = 0;
  // True for a grouped row, with ACumul filled.
  virtual bool GetInfoCumul(uint32_t AArticle, TypeInfoCumul& ACumul) = 0;
  // Expands or collapses; ALignes are the rows to select when AConserver.
  virtual bool Deployer(uint32_t AArticle, bool ADeployer, bool& AConserver, std::vector<uint32_t>& ALignes) = 0;
  virtual bool DeployerArticles(const std::vector<uint32_t>& AArticles, bool ADeployer, bool& AConserver,
                                std::vector<uint32_t>& ALignes) = 0;
  virtual bool DeployerTout(bool ADeployer, bool& AConserver, std::vector<uint32_t>& ALignes) = 0;
  // Article 0: the first level.
  virtual void GetEnfants(std::vector<uint32_t>& AArticles, uint32_t AArticle, bool ARecursif,
                          bool AOrdreAffichage) = 0;
  virtual uint32_t GetParent(uint32_t AArticle) = 0;
  virtual bool AvecFils(uint32_t AArticle) = 0;
  // Borrowed from the model; nil when it has none.
  virtual IIndexAffichageListe* GetIndexAffichage() = 0;
  virtual bool AvecRegroupement() = 0;
  virtual TSurActualisationDonnees GetSurActualisationDonnees() = 0;
  virtual void SetSurActualisationDonnees(TSurActualisationDonnees AProc) = 0;
  virtual TSurDetachementInterfaceur GetSurDetachement() = 0;
  virtual void SetSurDetachement(TSurDetachementInterfaceur AProc) = 0;
  virtual TSurOrdreColonnes GetSurOrdreColonnes() = 0;
  virtual void SetSurOrdreColonnes(TSurOrdreColonnes AProc) = 0;
  // The managers are the grid's, borrowed while it is attached.
  virtual IDrawControlManager* GetDrawControlManager() = 0;
  virtual void SetDrawControlManager(IDrawControlManager* AManager) = 0;
  virtual ISelectionManagerListe* GetSelectionManager() = 0;
  virtual void SetSelectionManager(ISelectionManagerListe* AManager) = 0;
  // Selection notifications, sent only when SuitSelection answers True; a
  // nil ALignes is an empty selection.
  virtual void AffecterSelection(const std::vector<uint32_t>* ALignes) = 0;
  virtual void AjouterSelection(uint32_t ALigne) = 0;
  virtual void RetirerSelection(uint32_t ALigne) = 0;
  // The grid's row count changed: the model applies again a selection it kept.
  virtual void NombreLignesModifie() = 0;
  virtual bool SuitSelection() = 0;
  virtual String GetNomUnite() = 0;

protected:
  ~IInterfaceurListe() = default;
};

}  // namespace orv
