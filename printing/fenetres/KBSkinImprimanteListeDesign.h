// The settings page shown before a list is printed: which rows (selection, extraction, all), where
// the output goes (printer, e-mail, PDF, iCal, postal mail) with the settings of each, the page
// set-up (font, size, orientation, margins, header, page title, footer), the choice and order of
// the printed columns, with the column layout panel below, and the bottom buttons. The panel builds
// all its controls, shows or hides groups as its switches say, lays itself out and tells the
// height it needs; its owner hears the user through the events below (the controls themselves
// carry no handler of the owner's). The print form base (KBSkinFormImpression.h) is the window such a
// panel fills. GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/object/Interface.h"
#include "foundation/object/KbSet.h"
#include "platform/rtl/String.h"
#include "ui/controls/KBSkinPanel.h"

namespace orv {

class TKBButton;
class TKBCheckBox;
class TKBComboBox;
class TKBEdit;
class TKBFlatBoutonImage;
class TKBGroupBox;
class TKBLabel;
class TKBNumericEdit;
class TKBPageControl;
class TKBRadioButton;
class TKBSkinListeParametrable;
class TKBSkinTransfert;
class TImage;
class TTabSheet;

ORV_ENUMERATION(TypeBouton, uint8_t, BoutonFermer, BoutonApercu, BoutonImprimer, BoutonFormatImpression);
using TypeBoutons = KbSet<TypeBouton, TypeBouton::BoutonFermer, TypeBouton::BoutonFormatImpression>;

// The transfer control's notices, with the control passed on.
using TZizSelectionEvent = std::function<void(TComponent& ASender, TKBSkinTransfert& AZizSelection)>;
using TZizSelectionRequeteEvent =
    std::function<bool(TComponent& ASender, TKBSkinTransfert& AZizSelection, uint32_t AElement)>;
using TZizSelectionAutoriserEvent = std::function<bool(TComponent& ASender, TKBSkinTransfert& AZizSelection)>;
using TZizSelectionDeplacementEvent = std::function<void(TComponent& ASender, TKBSkinTransfert& AZizSelection,
                                                         uint32_t ANouvelElementInf, uint32_t ANouvelElementSup)>;
using TClickButtonEvent = std::function<void(TComponent& ASender, uint32_t ANumeroBouton)>;

// What the owner of the printed list answers about its columns when the panel's transfer events
// are not assigned.
class IContenuColonnesImpression : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{7A0C2E5B-3D41-4C8E-9B6F-1E2D3C4B5A69}");
  virtual void ListeChange(TKBSkinTransfert& AZizSelection) = 0;
  virtual bool RequetePassage(TKBSkinTransfert& AZizSelection, uint32_t AElement) = 0;
  virtual bool AutoriserBoutonBas(TKBSkinTransfert& AZizSelection) = 0;
  virtual bool AutoriserBoutonHaut(TKBSkinTransfert& AZizSelection) = 0;
  virtual void ClickBoutonBas(TKBSkinTransfert& AZizSelection, uint32_t ANouvelElementInf,
                              uint32_t ANouvelElementSup) = 0;
  virtual void ClickBoutonHaut(TKBSkinTransfert& AZizSelection, uint32_t ANouvelElementInf,
                               uint32_t ANouvelElementSup) = 0;

protected:
  ~IContenuColonnesImpression() = default;
};

// The captions of the "Options" and "Autres options" tabs for the whole process (none: the
// panel's own texts).
using TFournisseurLibelleOnglet = std::function<String()>;
void DefinirFournisseursLibellesOnglets(TFournisseurLibelleOnglet AOptions, TFournisseurLibelleOnglet AAutresOptions);

class TKBSkinImprimanteListeDesign : public TKBCustomSkinPanel {
public:
  static constexpr int kTailleFontMaxDefaut = 40;

  explicit TKBSkinImprimanteListeDesign(TComponent* AOwner);
  ~TKBSkinImprimanteListeDesign() override;

  // --- Switches ---
  TKBSkinListeParametrable* ListeParametrable() const { return FListeParametrable; }
  // Parented to this panel; when visible, bottom-aligned and sized.
  void SetListeParametrable(TKBSkinListeParametrable* AListe);
  bool AvecChoixOrientation() const { return FAvecChoixOrientation; }
  void SetAvecChoixOrientation(bool AValeur);
  bool AvecChoixMarges() const { return FAvecChoixMarges; }
  void SetAvecChoixMarges(bool AValeur);
  bool AvecChoixPolice() const { return FAvecChoixPolice; }
  void SetAvecChoixPolice(bool AValeur);
  bool AvecChoixDonnees() const { return FAvecChoixDonnees; }
  void SetAvecChoixDonnees(bool AValeur);
  bool AvecChoixCible() const { return FAvecChoixCible; }
  void SetAvecChoixCible(bool AValeur);
  bool AvecChoixInfosPageEntete() const { return FAvecChoixInfosPageEntete; }
  void SetAvecChoixInfosPageEntete(bool AValeur);
  bool AvecChoixInfosPageTitreDePage() const { return FAvecChoixInfosPageTitreDePage; }
  void SetAvecChoixInfosPageTitreDePage(bool AValeur);
  bool AvecChoixInfosPagePiedDePage() const { return FAvecChoixInfosPagePiedDePage; }
  void SetAvecChoixInfosPagePiedDePage(bool AValeur);
  bool AvecOnglets() const { return FAvecOnglets; }
  void SetAvecOnglets(bool AValeur);
  TypeBoutons BoutonsVisible() const { return FBoutonsVisible; }
  void SetBoutonsVisible(TypeBoutons AValeur);
  bool AffichageUnDocumentParRessource() const { return FAffichageUnDocumentParRessource; }
  void SetAffichageUnDocumentParRessource(bool AValeur);
  bool AffichagePDFUnDocumentParRessource() const { return FAffichagePDFUnDocumentParRessource; }
  void SetAffichagePDFUnDocumentParRessource(bool AValeur);
  bool AffichageEmailApercuDansLeCorpsDuMail() const { return FAffichageEmailApercuDansLeCorpsDuMail; }
  void SetAffichageEmailApercuDansLeCorpsDuMail(bool AValeur);
  bool AffichageAdapterLisibiliteNoirEtBlanc() const { return FAffichageAdapterLisibiliteNoirEtBlanc; }
  void SetAffichageAdapterLisibiliteNoirEtBlanc(bool AValeur);
  bool Contenu_Affichage() const { return FContenu_Affichage; }
  void SetContenu_Affichage(bool AValeur);
  bool Options_Affichage() const { return FOptions_Affichage; }
  void SetOptions_Affichage(bool AValeur);
  bool Options2_Affichage() const { return FOptions2_Affichage; }
  void SetOptions2_Affichage(bool AValeur);
  bool B_DetailRessources() const { return FB_DetailRessources; }
  void SetB_DetailRessources(bool AValeur);
  int HauteurPanelSurChoixDonnees() const;
  void SetHauteurPanelSurChoixDonnees(int AValeur);
  int HauteurPanelSousChoixDonnees() const;
  void SetHauteurPanelSousChoixDonnees(int AValeur);
  int HauteurPanelSousChoixCible() const;
  void SetHauteurPanelSousChoixCible(int AValeur);
  int HauteurPanelSousOnglet() const;
  // The font sizes offered; each setter takes 1..39 only and never lets the minimum pass the
  // maximum (the default maximum, 40, cannot be set back once changed).
  int TailleFontMin() const { return FTailleFontMin; }
  void SetTailleFontMin(int AValeur);
  int TailleFontMax() const { return FTailleFontMax; }
  void SetTailleFontMax(int AValeur);

  // The owner's column answers, when the transfer events are not assigned.
  void SetContenuColonnes(Ref<IContenuColonnesImpression> AContenu) { FContenuColonnes = std::move(AContenu); }

  // Sets every caption and hint from the interface texts.
  virtual void InitialiserTextes();
  // The font, size and copies lists filled, the columns asked of the owner, the texts set.
  void RemplirListes();
  // The height the visible parts need.
  int HauteurNecessaire();
  // Places, stacks and sizes the visible parts (nothing while the layout is suspended).
  void MettreEnPage();
  void SuspendreMiseEnPage() { ++FMiseEnPageSuspendue; }
  void ReprendreMiseEnPage();

  void SetParent(TWinControl* AParent) override;

  // --- Controls, in the tree's order ---
  TKBSkinPanel* PanelSurChoixDonnees;
  TKBGroupBox* GBRessAImprimer;
  TKBSkinPanel* PanelRessAImprimer;
  TKBRadioButton* RBSelection;
  TKBRadioButton* RBExtraction;
  TKBRadioButton* RBTout;
  TKBSkinPanel* PanelDetailRessAImprimer;
  TKBLabel* LabelTitreDetailRessources;
  TKBLabel* LabelDetailRessources;
  TKBSkinPanel* PanelSousChoixDonnees;
  TKBGroupBox* GBSortieImpression;
  TKBSkinPanel* PanelTypeSortie;
  TKBLabel* LabelTypeSortie;
  TKBRadioButton* RBSortieImprimante;
  TKBRadioButton* RBSortieEmail;
  TKBRadioButton* RBSortiePDF;
  TKBRadioButton* RBSortieIcal;
  TKBRadioButton* RBSortieMaileva;
  TKBSkinPanel* PanelImprimante;
  TKBLabel* LabelImp1;
  TKBLabel* LabelImp2;
  TKBLabel* LabelFormat;
  TKBComboBox* ELabelFormat;
  TKBLabel* LabelCopies;
  TKBComboBox* ELabelCopies;
  TKBCheckBox* CopiesTriees;
  TKBCheckBox* ImpressionNoirEtBlanc;
  TKBCheckBox* AdapterLisibiliteNoirEtBlanc;
  TKBCheckBox* CBUnDocumentParRessource;
  TKBFlatBoutonImage* BoutonImprimante;
  TKBSkinPanel* PanelEmail;
  TKBLabel* EmailLabelJoindre;
  TKBCheckBox* EmailCBAvecPDF;
  TKBCheckBox* EmailCBProtegerPDF;
  TKBFlatBoutonImage* EmailBtnPDFProtegerAvance;
  TKBCheckBox* EmailCBPDFImprimable;
  TKBCheckBox* EmailCBAvecMhtml;
  TKBFlatBoutonImage* EmailBtnPDFOptionsAvancees;
  TKBCheckBox* EmailCBApercu;
  TKBCheckBox* EmailCBAjusterDansEditeur;
  TKBLabel* EmailLabelFormat;
  TKBSkinPanel* EmailPanelMode;
  TKBCheckBox* EmailModeCBAvecImpression;
  TKBRadioButton* EmailModeRBDoubleImpression;
  TKBRadioButton* EmailModeRBImpressionSiAucunMail;
  TKBSkinPanel* EmailPanelTailleFormat;
  TKBRadioButton* EmailRBA5;
  TKBRadioButton* EmailRBA4;
  TKBRadioButton* EmailRBA3;
  TKBRadioButton* EmailRBPersonnalise;
  TKBLabel* EmailLabelL;
  TKBLabel* EmailLabelH;
  TKBEdit* EmailEditL;
  TKBEdit* EmailEditH;
  TKBComboBox* EmailComboL;
  TKBComboBox* EmailComboH;
  TKBCheckBox* EmailCBAvecIcal;
  TKBSkinPanel* EmailPanelIcal;
  TKBRadioButton* EmailRBIcalAvecFuseauHoraire;
  TKBRadioButton* EmailRBIcalSansFuseauHoraire;
  TKBSkinPanel* PanelPDF;
  TKBSkinPanel* PDFPanelOptions;
  TKBSkinPanel* PDFPanelDocParRess;
  TKBCheckBox* PDFCBUnDocumentParRessource;
  TKBCheckBox* PDFCBProtegerPDF;
  TKBFlatBoutonImage* PDFBtnProtegerAvance;
  TKBCheckBox* PDFCBPDFImprimable;
  TKBFlatBoutonImage* PDFBtnOptionsPDFAvancees;
  TKBSkinPanel* PDFPanelDossier;
  TKBCheckBox* PDFCBOuvertureDossier;
  TKBSkinPanel* PDFPanelFormat;
  TKBLabel* PDFLabelFormat;
  TKBRadioButton* PDFRBA5;
  TKBRadioButton* PDFRBA4;
  TKBRadioButton* PDFRBA3;
  TKBRadioButton* PDFRBPersonnalise;
  TKBLabel* PDFLabelL;
  TKBLabel* PDFLabelH;
  TKBEdit* PDFEditL;
  TKBEdit* PDFEditH;
  TKBComboBox* PDFComboL;
  TKBComboBox* PDFComboH;
  TKBSkinPanel* PanelIcal;
  TKBCheckBox* IcalCBAvecDateDansNomFichier;
  TKBCheckBox* IcalCBOuvertureDossier;
  TKBSkinPanel* PanelMaileva;
  TKBSkinPanel* PanelSousChoixCible;
  TKBPageControl* PageControle;
  TTabSheet* OngletMiseEnPage;
  TTabSheet* OngletContenu;
  TTabSheet* OngletOptions;
  TTabSheet* OngletAutresOptions;
  TTabSheet* OngletParametresEmail;
  TKBSkinPanel* CadreMMP;
  TKBGroupBox* GBPolice;
  TKBComboBox* EFont;
  TKBLabel* TailleFont;
  TKBComboBox* ETailleFont;
  TKBGroupBox* GBOrientation;
  TKBRadioButton* Portrait;
  TKBRadioButton* Paysage;
  TImage* ImagePortrait;
  TImage* ImagePaysage;
  TKBGroupBox* GBMarges;
  TKBLabel* LabelHaut;
  TKBLabel* LabelBas;
  TKBLabel* LabelGauche;
  TKBLabel* LabelDroite;
  TKBNumericEdit* EHaut;
  TKBNumericEdit* EBas;
  TKBNumericEdit* EGauche;
  TKBNumericEdit* EDroite;
  TKBGroupBox* GBTitrePage;
  TKBSkinPanel* PanelEntete;
  TKBLabel* LabelEntete;
  TKBCheckBox* ImpressionDateEtHeure;
  TKBCheckBox* ImpressionNumeroPage;
  TKBCheckBox* AvecNomBase;
  TKBCheckBox* ImpressionNomEtablissement;
  TKBSkinPanel* PanelTitrePage;
  TKBLabel* LabelTitrePage;
  TKBCheckBox* ChkTitre;
  TKBEdit* ETitre;
  TKBLabel* LabelChoixEntete;
  TKBComboBox* ChoixEnteteEtablissement;
  TKBSkinPanel* PanelPiedDePage;
  TKBLabel* LabelPiedDePage;
  TKBCheckBox* ChkPied;
  TKBEdit* EPied;
  TKBLabel* LabelChoixPiedDePage;
  TKBComboBox* ChoixPiedDePagePersonnalise;
  TKBGroupBox* GBContenu;
  TKBSkinPanel* PanelSelection;
  TKBSkinTransfert* ZizSelection;
  TKBSkinPanel* PanelSousOnglet;
  TKBSkinPanel* PanelSousListe;
  TKBSkinPanel* PanelBoutons;
  TKBButton* BoutonPrint;
  TKBButton* BoutonPreview;
  TKBButton* BoutonQuitter;
  TKBButton* BoutonFormatImpression;

  // --- Events ---
  TClickButtonEvent OnClickButton;
  TNotifyEvent FormatImpressionOnClickButton;
  TNotifyEvent InsererTitreBalisesOnClickButton;
  TNotifyEvent PortraitOnClickButton;
  TNotifyEvent PaysageOnClickButton;
  TNotifyEvent NoirEtBlancOnClickButton;
  TNotifyEvent AdapterLisibiliteOnClickButton;
  TNotifyEvent CopiesTrieesOnClickButton;
  TNotifyEvent MargeHautOnExit;
  TNotifyEvent MargeDroiteOnExit;
  TNotifyEvent MargeBasOnExit;
  TNotifyEvent MargeGaucheOnExit;
  TNotifyEvent OnChkSelectionClick;
  TNotifyEvent OnChkExtractionClick;
  TNotifyEvent OnChkToutClick;
  TNotifyEvent ChangeCibleOnClick;
  TNotifyEvent OptionsPDFOnClick;
  TNotifyEvent OptionsMailOnClick;
  TNotifyEvent ConfigurationOnClickButton;
  TNotifyEvent OnClickUnDocumentParRessource;
  TNotifyEvent OnClickUnDocumentParRessourcePDF;
  TNotifyEvent OnClickAvecEtab;
  TZizSelectionEvent OnDefinirContenuListe;
  TZizSelectionEvent OnZizSelectionListeChange;
  TZizSelectionRequeteEvent OnZizSelectionSurRequetePassage;
  TZizSelectionAutoriserEvent OnZizSelectionSurAutoriserBoutonBas;
  TZizSelectionAutoriserEvent OnZizSelectionSurAutoriserBoutonHaut;
  TZizSelectionDeplacementEvent OnZizSelectionClickBoutonBas;
  TZizSelectionDeplacementEvent OnZizSelectionClickBoutonHaut;

protected:
  void Loaded() override;
  void CreateWnd() override;

private:
  // Construction, one part of the tree each.
  void CreerChoixDonnees();
  void CreerSortie();
  void CreerPanelImprimante();
  void CreerPanelEmail();
  void CreerPanelPDF();
  void CreerOnglets();
  void CreerMiseEnPage();
  void CreerEnteteEtPied();
  void CreerContenu();
  void CreerBoutons();
  void CablerEvenements();
  void CablerTransfert();

  void RemplirPolices();
  void RemplirTailles();
  void RemplirCopies();
  void MettreAJourOptionsImprimante();
  void MettreAJourSortie();
  void MettreAJourVisibilites();
  void MettreAJourOnglets();
  void DefinirHauteurEspaceur(TKBSkinPanel& AEspaceur, int AValeur);

  TKBSkinListeParametrable* FListeParametrable = nullptr;
  Ref<IContenuColonnesImpression> FContenuColonnes;
  bool FAvecChoixOrientation = true;
  bool FAvecChoixMarges = true;
  bool FAvecChoixPolice = true;
  bool FAvecChoixDonnees = true;
  bool FAvecChoixCible = true;
  bool FAvecChoixInfosPageEntete = true;
  bool FAvecChoixInfosPageTitreDePage = true;
  bool FAvecChoixInfosPagePiedDePage = true;
  bool FAvecOnglets = true;
  TypeBoutons FBoutonsVisible{TypeBouton::BoutonFermer, TypeBouton::BoutonApercu, TypeBouton::BoutonImprimer};
  bool FAffichageUnDocumentParRessource = false;
  bool FAffichagePDFUnDocumentParRessource = false;
  bool FAffichageEmailApercuDansLeCorpsDuMail = true;
  bool FAffichageAdapterLisibiliteNoirEtBlanc = false;
  bool FContenu_Affichage = false;
  bool FOptions_Affichage = false;
  bool FOptions2_Affichage = false;
  bool FB_DetailRessources = false;
  int FTailleFontMin = 1;
  int FTailleFontMax = kTailleFontMaxDefaut;
  int FMiseEnPageSuspendue = 0;
  bool FUnitesRemplies = false;
};

}  // namespace orv
