// The event journal viewer of the console: the events of a server's journal (or of a local one)
// read page by page through the journal source its owner gives, filtered by a period ("Du" /
// "Au") and by categories, optionally grouped by category, refreshed on demand, and sent to the
// assistance when the assistance is installed. Used by the server's journal tab, the journal tab of
// the security settings and the update service's journal window. Loading runs on the GUI thread
// behind a wait window that can be interrupted; an error of the source reaches the action's caller
// (the rows already shown stay). GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "lists/colonnes/InfoColonneClientGraphique.h"
#include "lists/panel/ElargissementColonne.h"
#include "screens/parametres/TableAffEvenement.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

class TEntiteAdministrable;
class TFrameJournalDesEvenements;
class TKBButton;
class TKBEditDateCalendar;
class TKBFlatBoutonImage;
class TKBLabel;
class TKBSkinListe;
class TKBSkinPanel;

class TInfoColonneListeEvenements : public TKBInfoColonneClientGraphique {
public:
  // The column of AColonne attached to AListe's grid, over ATable's rows.
  static TInfoColonneListeEvenements* CreateCol(TTableAffEvenement& ATable, TKBSkinListe& AListe,
                                                TypeColListeEvenements AColonne);

  String NomClasse() const override { return u"TInfoColonneListeEvenements"; }
  bool GetInfosCell(uint32_t AArticle, TListZiZDrawState& AEtat, TypeInfosCell& AInfos) override;
  TypeColListeEvenements Colonne() const { return FColonne; }

  using TKBInfoColonneClientGraphique::TKBInfoColonneClientGraphique;

private:
  TTableAffEvenement* FTable = nullptr;  // the frame's, which outlives its grid's columns
  TypeColListeEvenements FColonne = colDate;
};

class TFrameJournalDesEvenements : public TKBSkinFrame {
public:
  // AMaintenant gives the journal's creation day and the latest day the date fields accept (the
  // local time by default).
  explicit TFrameJournalDesEvenements(TComponent* AOwner, TTableAffEvenement::THorloge AMaintenant = nullptr);
  ~TFrameJournalDesEvenements() override;

  TKBSkinPanel* PanelHaut = nullptr;
  TKBLabel* LabelDu = nullptr;
  TKBEditDateCalendar* DCDu = nullptr;
  TKBLabel* LabelAu = nullptr;
  TKBEditDateCalendar* DCAu = nullptr;
  TKBSkinPanel* PanelCat = nullptr;
  TKBFlatBoutonImage* BtnCategorie = nullptr;
  TKBLabel* LabelCat = nullptr;
  TKBSkinListe* ListeEvenements = nullptr;
  TKBSkinPanel* PanelBas = nullptr;
  TKBButton* BtnRafraichir = nullptr;
  TKBFlatBoutonImage* BtnAssistance = nullptr;

  // Called once after the constructor: loads and shows the first pages. ACategories: the codes
  // asked of the source (empty: all; one code: no category column); ADescripteurs: the extraction
  // asked instead of the pages when not empty. AEntite: what the support mail is about (may be nil).
  void Initialiser(Ref<ISourceJournalEvenements> ASource, TypeCategories ACategories, std::vector<String> ADescripteurs,
                   TEntiteAdministrable* AEntite = nullptr);
  // Loads the events added since the last loading and redraws, the selection kept.
  virtual void Rafraichir();
  // Redraws the list and the controls from the table (nothing is loaded).
  void ActualiserListeEvenements();

  // The table, nil before Initialiser.
  TTableAffEvenement* Table() const { return FTable.get(); }

  // What the controls do.
  void DCDateChange();
  void BtnCategorieClick();
  void BoutonFamillesClick();
  void ListeEvenementsSurTrierColonnes();
  bool ListeEvenementsSurAutoriserTri(StringView ANomColonne) const;
  void BtnAssistanceClick();

protected:
  // Where a subclass adds its own controls; called during construction.
  virtual void AjouterControles() {}
  void Resize() override;

private:
  std::vector<uint32_t> SauverSelection() const;
  void RestaurerSelection(const std::vector<uint32_t>& AArticles);
  void ElargirMessage();
  void ConstruireColonnes();

  TTableAffEvenement::THorloge FMaintenant;
  std::unique_ptr<TTableAffEvenement> FTable;
  TTableElargissementsColonnes FElargissements;
  Ref<ISourceJournalEvenements> FSource;
  TEntiteAdministrable* FEntite = nullptr;
};

// Shows a journal in a dialog of its own (captioned ATitre, one "Fermer" button, resizable) over
// the topmost window, modally; answers true.
bool AfficherJournalEvenements(StringView ATitre, Ref<ISourceJournalEvenements> ASource, TypeCategories ACategories,
                               std::vector<String> ADescripteurs, TEntiteAdministrable* AEntite = nullptr);

}  // namespace orv
