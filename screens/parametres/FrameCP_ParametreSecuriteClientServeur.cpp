/*
 * Lets the user edit a server's TCP security settings: level, default mode, filtering per
 * application, and seven lists of IP blocks. The constructor builds the controls, and Initialiser
 * binds them to a cache, sets the texts and loads the values. FDonnees is the working copy between
 * the two sides: Charger reads it from the service into the controls, and SurModificationDonnees
 * reads the controls back into it and saves. There is no confirmation step, so a change goes to
 * the server at once. FModificationAttachee stops that saving while the code itself sets the
 * controls; Redessiner then adapts the display.
 */
#include "screens/parametres/FrameCP_ParametreSecuriteClientServeur.h"

#include <algorithm>

#include "administration/extensions/GestionCacheParametresSecurite.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "lists/cells/InterfaceurListeLignes.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/PageControl.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_EditionBlocsIp.h"
#include "screens/parametres/Chaines_ParametresSecurite.h"
#include "screens/parametres/FrameCP_PanneauControleSecuriteClientServeur.h"
#include "screens/parametres/FrameJournalEvenements.h"
#include "screens/parametres/SourceJournalSecurite.h"
#include "system/environnement/InformationApplication.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {

namespace {

// TColor puts blue in the high byte: 0x008000 is a dark green, 0xFF0000 blue and 0x0000FF red.
constexpr TColor kVertBlocs = 0x008000;
constexpr TColor kBleuBlocs = 0xFF0000;
constexpr TColor kRougeSecurite = 0x0000FF;
constexpr int32_t kLignesFixesBlocs = 2;  // the title and the creation line

// The list kind of each list of the screen, the second one in forbid mode.
constexpr TypeParametreSecuriteClientServeur
    kGenresListesSecurite[TFicheParametreSecuriteClientServeur::kNombreListes] = {
        ParametreSecurite_AdressePrivilegiee,
        ParametreSecurite_AdresseControlee,
        ParametreSecurite_AdresseServeur,
        ParametreSecurite_AdresseServeurHttp,
        ParametreSecurite_AdresseRelais,
        ParametreSecurite_AdresseServiceWeb,
        ParametreSecurite_AdresseClientEchangeData,
};
// These positions index kGenresListesSecurite, FListes and FModeles alike, so an entry added or
// moved here must be added or moved in that table as well.
enum : size_t {
  liPrivilegiees,
  liControleesOuInterdites,
  liServeur,
  liPointNet,
  liRelais,
  liServiceWeb,
  liEchangeData
};

TKBSkinPanel& CreerPanneauSecurite(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign, int ATaille = 0) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  panneau.SetAlign(AAlign);
  // ATaille is a width for a panel docked at the side and a height for one docked at the top or
  // bottom. For alClient it is ignored, as the parent decides both.
  if (AAlign == alLeft || AAlign == alRight)
    panneau.SetWidth(ATaille);
  else if (AAlign == alTop || AAlign == alBottom)
    panneau.SetHeight(ATaille);
  return panneau;
}

TKBLabel& CreerLibelleSecurite(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign) {
  TKBLabel& libelle = CreerLibelleDialogue(AProprietaire, AParent, u"", 0, 0);
  libelle.SetAlign(AAlign);
  libelle.SetWordWrap(true);
  return libelle;
}

}  // namespace

// ---- Column

TInfoColonneListeCommune* TInfoColonneListeCommune::CreateCol(TFicheParametreSecuriteClientServeur& AFiche,
                                                              TKBSkinListe& AListe, int32_t ALargeur,
                                                              StringView ADefaultHintCelluleTitre) {
  // The column keeps a pointer to the frame and one to its list. That is how a single column class
  // serves the seven lists: when it draws or edits, it tells the frame which list is concerned.
  TObjetsColonneClient objets;
  objets.Liste = &AListe;
  TInfoColonneListeCommune* colonne =
      CreateNom<TInfoColonneListeCommune>(AListe, objets, u"BlocIp", ALargeur, ADefaultHintCelluleTitre);
  colonne->FFiche = &AFiche;
  colonne->FPanneau = &AListe;
  colonne->FEditable = true;
  return colonne;
}

void TInfoColonneListeCommune::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListZiZDrawState AEtat) {
  FFiche->DessinerCellule(*FPanneau, ARow, ARect, AEtat);
}

void TInfoColonneListeCommune::DessinerCelluleTitre(int32_t, int32_t, const TRect& ARect) {
  FFiche->DessinerCelluleTitre(*FPanneau, ARect);
}

bool TInfoColonneListeCommune::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&,
                                                         bool& AContinuer) {
  // The whole edit takes place inside EditerBloc, so the grid is told not to go on with an entry
  // of its own; the result tells it whether a block was accepted.
  AContinuer = false;
  return FFiche->EditerBloc(*FPanneau, ARow);
}

// ---- Frame

TFicheParametreSecuriteClientServeur::TFicheParametreSecuriteClientServeur(TComponent* AOwner) : TKBSkinFrame(AOwner) {
  SetBounds(0, 0, 940, 600);
  ZiZPanelTitre = &Creer<TKBPanelTitre>(*this);
  ZiZPanelTitre->SetParent(this);
  ZiZPanelTitre->SetAlign(alTop);
  ZiZPanelTitre->SetBouton(TKBCustomPanelTitre::kBoutonAide, true);
  ZiZPanelConteneur = &CreerPanneauSecurite(*this, *this, alClient);
  PageControlSecurite = &Creer<TKBPageControl>(*this);
  PageControlSecurite->SetParent(ZiZPanelConteneur);
  PageControlSecurite->SetAlign(alClient);
  PageControlSecurite->SetTabHeight(20);
  const auto page = [this] {
    TTabSheet& p = Creer<TTabSheet>(*this);
    p.SetPageControl(PageControlSecurite);
    return &p;
  };
  TabSheetTouteConnexion = page();
  TabSheetVoirLesConnexions = page();
  TabSheetJournalEvenements = page();
  PageControlSecurite->OnChange = [this](TComponent&) { PageControlSecuriteChange(); };

  // The level.
  GroupBoxNiveauSecurite = &Creer<TKBGroupBox>(*this);
  GroupBoxNiveauSecurite->SetParent(TabSheetTouteConnexion);
  GroupBoxNiveauSecurite->SetAlign(alBottom);
  GroupBoxNiveauSecurite->SetHeight(92);
  // Goes through pointers to the members, so the loop fills the four label fields themselves. They
  // stand 62 pixels apart, at 12, 74, 136 and 198, above the steps of the track bar.
  TKBLabel** niveaux[] = {&LabelTexteNiveauDesactive, &LabelTexteNiveauFaible, &LabelTexteNiveauMoyen,
                          &LabelTexteNiveauEleve};
  for (int i = 0; i < 4; ++i) *niveaux[i] = &CreerLibelleDialogue(*this, *GroupBoxNiveauSecurite, u"", 12 + 62 * i, 26);
  TrackBarNiveauSecurite = &Creer<TKBTrackBar>(*this);
  TrackBarNiveauSecurite->SetParent(GroupBoxNiveauSecurite);
  TrackBarNiveauSecurite->SetBounds(10, 46, 200, 30);
  TrackBarNiveauSecurite->SetMin(1);
  TrackBarNiveauSecurite->SetMax(4);
  // Set before OnChange is attached, so this first position does not run
  // ChangerLeNiveauDeSecurite, whose text labels are created further down.
  TrackBarNiveauSecurite->SetPosition(3);
  TrackBarNiveauSecurite->OnChange = [this](TComponent&) { ChangerLeNiveauDeSecurite(); };
  PanelConteneurTexteNiveauSecurite = &Creer<TKBSkinPanel>(*this);
  PanelConteneurTexteNiveauSecurite->SetParent(GroupBoxNiveauSecurite);
  PanelConteneurTexteNiveauSecurite->SetBevelOuter(bvNone);
  PanelConteneurTexteNiveauSecurite->SetShowCaption(false);
  PanelConteneurTexteNiveauSecurite->SetParentColor(true);
  PanelConteneurTexteNiveauSecurite->SetBounds(260, 18, 660, 70);
  PanelConteneurTexteNiveauSecurite->SetAnchors({akLeft, akTop, akRight});
  LabelTitreTexteNiveauSecurite = &CreerLibelleDialogue(*this, *PanelConteneurTexteNiveauSecurite, u"", 0, 0);
  LabelTitreTexteNiveauSecurite->Font().SetStyle({fsBold});
  LabelProtectionDesIdentifiants = &CreerLibelleDialogue(*this, *PanelConteneurTexteNiveauSecurite, u"", 8, 17);
  LabeljournalisationSaturation = &CreerLibelleDialogue(*this, *PanelConteneurTexteNiveauSecurite, u"", 8, 34);
  LabelLimitationDuNombreDeTentative = &CreerLibelleDialogue(*this, *PanelConteneurTexteNiveauSecurite, u"", 8, 51);

  // The applications, on the right.
  KBSkinPanelTop = &CreerPanneauSecurite(*this, *TabSheetTouteConnexion, alClient);
  GroupBoxAdresseApplications = &Creer<TKBCheckBoxGroupBox>(*this);
  GroupBoxAdresseApplications->SetParent(KBSkinPanelTop);
  GroupBoxAdresseApplications->SetAlign(alRight);
  GroupBoxAdresseApplications->SetWidth(280);
  // This is the box in the group's title, which belongs to the group: its state is the filtering
  // switch that LireControles and Redessiner read.
  CheckBoxAdresseApplication = GroupBoxAdresseApplications->CaseTitre();
  GroupBoxAdresseApplications->OnCBClick() = [this](TComponent&) { SurModificationDonnees(); };
  // Stacked from the top in this order: a panel aligned to the top goes above those made before it.
  PanelEchangeData = &CreerPanneauApplication(*GroupBoxAdresseApplications, LabelAutoriserEchangeData,
                                              ListeIPEchangeDataAutorisees, liEchangeData);
  PanelServiceWeb = &CreerPanneauApplication(*GroupBoxAdresseApplications, LabelAutoriserServiceWeb,
                                             ListeIPServiceWebAutorisees, liServiceWeb);
  PanelServeur = &CreerPanneauApplication(*GroupBoxAdresseApplications, LabelAutoriserServeur, ListeIPServeurAutorisees,
                                          liServeur);
  PanelServeurHttp = &CreerPanneauApplication(*GroupBoxAdresseApplications, LabelAutoriserPointNet,
                                              ListeIPPointNetAutorisees, liPointNet);
  // Made last, so it ends on top. From the top the order is Relais, ServeurHttp, Serveur,
  // ServiceWeb, EchangeData, the same as in GroupBoxAdresseApplicationsResize.
  PanelRelais =
      &CreerPanneauApplication(*GroupBoxAdresseApplications, LabelAutoriserRelais, ListeIPRelaisAutorisees, liRelais);
  PanelServeurInterdirePour = &CreerPanneauSecurite(*this, *PanelServeur, alBottom, 58);
  LabelInterdireCesAdressesPour = &CreerLibelleDialogue(*this, *PanelServeurInterdirePour, u"", 0, 0);
  for (size_t i = 0; i < kNombreCasesInterdiction; ++i) {
    // A box goes to the server's panel unless it is one of the four that belong to another
    // application. Those four are docked at the bottom of their own panel.
    TWinControl* parent = PanelServeurInterdirePour;
    if (i == ciPointNetInterdireClient) parent = PanelServeurHttp;
    if (i == ciRelaisInterdireClient) parent = PanelRelais;
    if (i == ciServiceWebInterdireClient) parent = PanelServiceWeb;
    if (i == ciEchangeDataInterdireClient) parent = PanelEchangeData;
    TKBCheckBox& c = Creer<TKBCheckBox>(*this);
    c.SetParent(parent);
    if (parent == PanelServeurInterdirePour) {
      // Two columns filled row by row from the index itself: index 3 gives column 1 and row 1,
      // that is x 134 and y 36. The boxes kept in this panel therefore need the lowest indexes of
      // the enum, or gaps appear.
      c.SetBounds(4 + 130 * static_cast<int>(i % 2), 17 + 19 * static_cast<int>(i / 2), 128, 19);
    } else {
      c.SetHeight(19);
      c.SetAlign(alBottom);
    }
    c.OnClick = [this](TComponent&) { SurModificationDonnees(); };
    CasesInterdiction[i] = &c;
  }
  GroupBoxAdresseApplications->OnResize = [this](TComponent&) { GroupBoxAdresseApplicationsResize(); };

  // The addresses: the mode on the frame's top edge, the two lists side by side.
  KBSkinGroupBoxAdressesIP = &Creer<TKBGroupBox>(*this);
  KBSkinGroupBoxAdressesIP->SetParent(KBSkinPanelTop);
  KBSkinGroupBoxAdressesIP->SetAlign(alClient);
  KBSkinPanelChoixMode = &Creer<TKBSkinPanel>(*this);
  KBSkinPanelChoixMode->SetParent(KBSkinGroupBoxAdressesIP);
  KBSkinPanelChoixMode->SetBevelOuter(bvNone);
  KBSkinPanelChoixMode->SetShowCaption(false);
  KBSkinPanelChoixMode->SetParentColor(true);
  KBSkinPanelChoixMode->SetBounds(8, 0, 420, 19);
  RadioButtonInterdireParDefaut = &Creer<TKBRadioButton>(*this);
  RadioButtonInterdireParDefaut->SetParent(KBSkinPanelChoixMode);
  RadioButtonInterdireParDefaut->SetBounds(2, 0, 200, 19);
  RadioButtonControlerParDefaut = &Creer<TKBRadioButton>(*this);
  RadioButtonControlerParDefaut->SetParent(KBSkinPanelChoixMode);
  RadioButtonControlerParDefaut->SetBounds(206, 0, 210, 19);
  for (TKBRadioButton* bouton : {RadioButtonInterdireParDefaut, RadioButtonControlerParDefaut}) {
    bouton->Font().SetStyle({fsBold});
    bouton->OnClick = [this](TComponent&) { SurModificationDonnees(); };
  }
  TKBSkinPanel& haut = CreerPanneauSecurite(*this, *KBSkinGroupBoxAdressesIP, alTop, 52);
  LabelInfoFonctionnementMode = &CreerLibelleSecurite(*this, haut, alTop);
  LabelInfoFonctionnementMode->SetHeight(32);
  LabelAvertissementParametresIncoherents = &CreerLibelleSecurite(*this, haut, alTop);
  LabelAvertissementParametresIncoherents->SetHeight(18);
  KBSkinPanelPriviligies = &CreerPanneauSecurite(*this, *KBSkinGroupBoxAdressesIP, alLeft, 200);
  LabelAdressesPrivilegiees = &CreerLibelleSecurite(*this, *KBSkinPanelPriviligies, alTop);
  LabelAdressesPrivilegiees->Font().SetStyle({fsBold});
  LabelInfoPrivilegiees = &CreerLibelleSecurite(*this, *KBSkinPanelPriviligies, alTop);
  ListeAdressesPrivilegieesClient = &CreerListe(*KBSkinPanelPriviligies, liPrivilegiees);
  KBSkinPanelControles = &CreerPanneauSecurite(*this, *KBSkinGroupBoxAdressesIP, alClient);
  LabelAdressesControlees = &CreerLibelleSecurite(*this, *KBSkinPanelControles, alTop);
  LabelAdressesControlees->Font().SetStyle({fsBold});
  LabelInfoControlees = &CreerLibelleSecurite(*this, *KBSkinPanelControles, alTop);
  ListeAdressesControleesOuInterditesClient = &CreerListe(*KBSkinPanelControles, liControleesOuInterdites);
  // Attached to the panel that fills the remaining room, because its width changes both when the
  // group is resized and when the left panel is.
  KBSkinPanelControles->OnResize = [this](TComponent&) { KBSkinPanelPriviligiesResize(); };
  KBSkinPanelTop->OnResize = [this](TComponent&) { KBSkinPanelTopResize(); };

  // The two panels stay empty here: their frames need the cache and are created by Initialiser.
  PanelVoirLesConnexions = &CreerPanneauSecurite(*this, *TabSheetVoirLesConnexions, alClient);
  PanelJournalEvenements = &CreerPanneauSecurite(*this, *TabSheetJournalEvenements, alClient);
}

TFicheParametreSecuriteClientServeur::~TFicheParametreSecuriteClientServeur() {
  // Nothing that still changes a control during the teardown may be saved to the server.
  FModificationAttachee = false;
  // The children go after this body: their layout must not call back into what is gone.
  for (TKBSkinListe* liste : FListes) {
    if (!liste) continue;
    liste->OnResize = nullptr;
    liste->Liste().Terminer();
  }
  KBSkinPanelTop->OnResize = nullptr;
  KBSkinPanelControles->OnResize = nullptr;
  GroupBoxAdresseApplications->OnResize = nullptr;
  PageControlSecurite->OnChange = nullptr;
}

TKBSkinPanel& TFicheParametreSecuriteClientServeur::CreerPanneauApplication(TWinControl& AParent, TKBLabel*& ALabel,
                                                                            TKBSkinListe*& AListe, size_t AIndexListe) {
  TKBSkinPanel& panneau = CreerPanneauSecurite(*this, AParent, alTop, 90);
  ALabel = &CreerLibelleSecurite(*this, panneau, alTop);
  AListe = &CreerListe(panneau, AIndexListe);
  return panneau;
}

TKBSkinListe& TFicheParametreSecuriteClientServeur::CreerListe(TWinControl& AParent, size_t AIndex) {
  TKBSkinListe* panneau = CreerSkinListe<TKBSkinListe>(this);
  panneau->SetParent(&AParent);
  panneau->SetAlign(alClient);
  panneau->SetScrollBars(ssVertical);
  panneau->SetAvecBouton(bExport, false);
  TKerbelListe& liste = panneau->Liste();
  liste.SetFixedCols(0);
  liste.SetDefaultMinColWidth(0);
  // The same text is given for both labels of the creation line.
  panneau->SetLibellesCreation(LoadResString(RS_AjouterBlocIp), LoadResString(RS_AjouterBlocIp));
  liste.SetZiZOptions(TZiZOptions{AvecCreation, AvecSuppression, AvecModification});
  liste.ViderColonnes();
  // The width of 100 is only a start: ListeResize replaces it by the full width of the list.
  TInfoColonneListeCommune::CreateCol(*this, *panneau, 100, LoadResString(RS_BlocsIp));
  // The list begins with its two fixed rows and no block; ActualiserNombresLignes sets the real
  // count.
  liste.SetDimensions(1, kLignesFixesBlocs, false);
  liste.SetFixedRows(kLignesFixesBlocs);
  // Kept at the same index as the list, so that ActualiserNombresLignes can give the model its new
  // count.
  FModeles[AIndex] = Creer<TInterfaceurListeLignes>(true);
  liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModeles[AIndex].get()));

  panneau->SurRequeteCreationEvt = [](TComponent&, const TListCoord&) { return true; };
  panneau->SurCreationEvt = [this](TComponent&) {
    SurModificationDonnees();
    return false;
  };
  panneau->SurSuppressionEvt = [this, panneau](TComponent&) { ListesSurSuppression(*panneau); };
  panneau->SurAccederHintEvt = [this, panneau](TComponent&, int32_t, int32_t ALigne, StringView, int32_t&) {
    return ListesSurAccederHint(*panneau, ALigne);
  };
  panneau->SurForcerHint = [](TComponent&, int32_t, StringView) { return true; };
  panneau->OnDragTitle = [this, panneau](TComponent&, int32_t, int32_t) {
    return ListesSurAccederInfoFantome(*panneau);
  };
  panneau->OnResize = [this, panneau](TComponent&) { ListeResize(*panneau); };
  // GenreListe finds a list by its address in this array, so the callbacks above know their data
  // only once this entry is set.
  FListes[AIndex] = panneau;
  return *panneau;
}

TypeParametreSecuriteClientServeur TFicheParametreSecuriteClientServeur::GenreListe(const TKBSkinListe& AListe) const {
  // The second list stands for two kinds, controlled or forbidden addresses, and the current mode
  // decides which. The kind must therefore be asked again at each use and not remembered. A list
  // that is not in the array gets the client kind.
  for (size_t i = 0; i < kNombreListes; ++i)
    if (FListes[i] == &AListe)
      return i == liControleesOuInterdites ? FDonnees.ListeControleesOuInterdites() : kGenresListesSecurite[i];
  return ParametreSecurite_AdresseClient;
}

void TFicheParametreSecuriteClientServeur::Initialiser(TGestionCacheParametresSecurite& ACache,
                                                       const Ref<IInformationApplication>& AInformation,
                                                       TypeGenresApplicationKerbel AGenres, StringView AIdentifiantAide,
                                                       bool AConnexionsSeules, TEntiteAdministrable* AEntite) {
  // Kept as a plain pointer, and handed to the journal source below, so the cache must live as
  // long as this screen uses it. Each call of Initialiser also creates a new connections panel and
  // a new journal frame: it is meant to run once per screen.
  FCache = &ACache;
  FInformation = AInformation;
  FGenres = AGenres;
  FConnexionsSeules = AConnexionsSeules;

  PanneauControle = &Creer<TFrameCP_PanneauControleSecuriteClientServeur>(*this);
  PanneauControle->SetParent(PanelVoirLesConnexions);
  PanneauControle->SetAlign(alClient);
  PanneauControle->SurRafraichir = [this](TComponent&) { ChargerPanneauControle(FConnexionsSeules); };
  PanneauControle->SurDebloquer = [this](TComponent&) {
    // The cache shows a failure itself and refreshes after the clearing.
    FCache->EffacerListeNoire();
  };
  FrameJournal = &Creer<TFrameJournalDesEvenements>(*this);
  FrameJournal->SetParent(PanelJournalEvenements);
  FrameJournal->SetAlign(alClient);
  // The journal reads through the same cache as the rest of the screen and is limited to the one
  // category "SECURITE", with no descriptors.
  FrameJournal->Initialiser(Ref<ISourceJournalEvenements>(Creer<TSourceJournalSecurite>(ACache).get()), {u"SECURITE"},
                            {}, AEntite);

  ZiZPanelTitre->SetCaption(u" " + LoadResString(RS_ParametreDeSecurite));
  ZiZPanelTitre->SetVisible(!FConnexionsSeules);
  GroupBoxNiveauSecurite->SetCaption(LoadResString(RS_ControleAdresseIPNonPrivilegiees));
  LabelTexteNiveauDesactive->SetCaption(LoadResString(RS_Desactive));
  LabelTexteNiveauFaible->SetCaption(LoadResString(RS_Faible));
  LabelTexteNiveauMoyen->SetCaption(LoadResString(RS_Moyen));
  LabelTexteNiveauEleve->SetCaption(LoadResString(RS_Eleve));
  TabSheetTouteConnexion->SetCaption(LoadResString(RS_GestionAdresse));
  TabSheetVoirLesConnexions->SetCaption(LoadResString(RS_VoirLesConnexions));
  TabSheetJournalEvenements->SetCaption(LoadResString(RS_JournalDEvenements));
  RadioButtonInterdireParDefaut->SetCaption(LoadResString(RS_InterdireToutesAdresses));
  RadioButtonControlerParDefaut->SetCaption(LoadResString(RS_ControlerToutesAdresses));
  // The frame's gap where the mode's buttons stand.
  KBSkinGroupBoxAdressesIP->SetCaption(String(90, u' '));
  LabelAdressesPrivilegiees->SetCaption(LoadResString(RS_AdressesPrivilegiees));
  LabelInfoPrivilegiees->SetCaption(LoadResString(RS_InfoAdressesPrivilegiees));
  GroupBoxAdresseApplications->SetCaption(LoadResString(RS_FiltragesDesApplications));
  CheckBoxAdresseApplication->Font().SetStyle({fsBold});
  LabelTitreTexteNiveauSecurite->Font().SetStyle({fsBold});

  // An application's panel is shown only when its kind is among AGenres.
  // GroupBoxAdresseApplicationsResize shares the height among the visible ones, so it has to run
  // after these lines.
  PanelRelais->SetVisible(FGenres.Contient(GAI_Relais));
  PanelServeur->SetVisible(FGenres.Contient(GAI_ServeurDonnees));
  PanelServiceWeb->SetVisible(FGenres.Contient(GAI_ServiceWeb));
  PanelEchangeData->SetVisible(FGenres.Contient(GAI_ClientEchangeData));
  PanelServeurHttp->SetVisible(FGenres.Contient(GAI_ServeurHttp));
  const bool applications = PanelRelais->Visible() || PanelServeur->Visible() || PanelServiceWeb->Visible() ||
                            PanelEchangeData->Visible() || PanelServeurHttp->Visible();
  // With no application panel left, the whole group goes and the address lists take its room;
  // KBSkinPanelTopResize then has nothing to share out.
  GroupBoxAdresseApplications->SetVisible(applications);

  // Without application information the other product's wording is used, and the product name in
  // the relay text stays empty.
  const bool ov = FInformation && FInformation->GetProduit() == PKB_OV;
  LabelAutoriserPointNet->SetCaption(
      LoadResString(ov ? RS_ConnecterOVnetUniquementDepuis : RS_ConnecterNorvanenetUniquementDepuis));
  LabelAutoriserServiceWeb->SetCaption(LoadResString(RS_ConnecterOVServiceWebUniquement));
  LabelAutoriserEchangeData->SetCaption(LoadResString(RS_ConnecterOVDataUniquement));
  LabelAutoriserRelais->SetCaption(
      Format(LoadResString(RS_ConnecterRelaisUniquement), {FInformation ? FInformation->GetNomProduit() : String()}));
  LabelAutoriserServeur->SetCaption(LoadResString(RS_ConnecterOVServeurUniquementDepuis));
  LabelInterdireCesAdressesPour->SetCaption(LoadResString(RS_InterdireAdressesPour) + u" :");
  CasesInterdiction[ciServeurInterdireClient]->SetCaption(LoadResString(RS_OVClient));
  CasesInterdiction[ciServeurInterdireServeurhttp]->SetCaption(LoadResString(RS_OVnet));
  CasesInterdiction[ciServeurInterdireServiceWeb]->SetCaption(LoadResString(RS_OVServiceWeb));
  CasesInterdiction[ciServeurInterdireEchangeData]->SetCaption(LoadResString(RS_OVData));
  for (const TypeCaseInterdiction c :
       {ciPointNetInterdireClient, ciRelaisInterdireClient, ciServiceWebInterdireClient, ciEchangeDataInterdireClient})
    CasesInterdiction[c]->SetCaption(LoadResString(RS_InterdireAdressesPourLeClient));

  TrackBarNiveauSecurite->SetPosition(3);
  // Fills the level texts with those of level 3, so that the labels are not blank if Charger finds
  // no service.
  ChangerLeNiveauDeSecurite();
  ListeIPPointNetAutorisees->SetVisible(FGenres.Contient(GAI_ServeurHttp));
  ListeIPRelaisAutorisees->SetVisible(FGenres.Contient(GAI_Relais));

  LabelAvertissementParametresIncoherents->SetCaption(LoadResString(RS_ParametresInconsistants));
  LabelAvertissementParametresIncoherents->Font().SetColor(kRougeSecurite);
  LabelAvertissementParametresIncoherents->SetVisible(false);
  Charger();
  Redessiner();
  // Turned on only after the first load: from here a change of a control is the user's and is sent
  // to the server.
  FModificationAttachee = true;

  // In the mode for connections only, the settings tab is hidden and the connections are loaded
  // right here from what the cache holds.
  TabSheetTouteConnexion->SetTabVisible(!FConnexionsSeules);
  if (FConnexionsSeules) {
    PageControlSecurite->SetActivePage(TabSheetVoirLesConnexions);
    ChargerPanneauControle(false);
  } else {
    PageControlSecurite->SetActivePage(TabSheetTouteConnexion);
  }
  ZiZPanelTitre->SetIdentifiantAide(AIdentifiantAide);
  // The panels' visibility was decided after the constructor had laid them out, so both layouts
  // are worked out again.
  KBSkinPanelTopResize();
  GroupBoxAdresseApplicationsResize();
}

void TFicheParametreSecuriteClientServeur::Actualiser() {
  // While the user is typing, nothing is reloaded: the load would replace the blocks under the
  // entry in progress.
  if (!FCache || TSingletonGestionSaisies::EstEnSaisie()) return;
  Charger();
  Redessiner();
  if (PageControlSecurite->ActivePage() == TabSheetVoirLesConnexions) ChargerPanneauControle(false);
}

void TFicheParametreSecuriteClientServeur::Charger() {
  Ref<IServiceSecuriteServeurTCP> service;
  if (!FCache || !FCache->GetServiceSecurite(service)) {
    // Without a service the seven lists are emptied and their display texts rebuilt, so that
    // blocks of an earlier load do not stay on screen. The other controls keep their state.
    for (TypeEditionBlocsIp& liste : FDonnees.Listes) {
      liste.BlocsIp.clear();
      liste.ConstruireDonneesAffichage();
    }
    return;
  }
  FDonnees.Charger(*service);
  // Setting the track bar can fire OnChange and so reach SurModificationDonnees, which would save
  // what has just been read. The flag is off meanwhile and then goes back to the value found, not
  // to true, because Initialiser and the failure path below call this method with saving off.
  const bool attachee = FModificationAttachee;
  FModificationAttachee = false;
  TrackBarNiveauSecurite->SetPosition(FDonnees.NiveauSecurite);
  // Called outright, so that the texts follow the level even when the position was already the
  // right one and no change is signalled.
  ChangerLeNiveauDeSecurite();
  // The boxes and radio buttons are set without events; only the track bar above needs the flag.
  for (size_t i = 0; i < kNombreCasesInterdiction; ++i)
    CasesInterdiction[i]->SetCheckedSansEvenement(FDonnees.Cases[i]);
  GroupBoxAdresseApplications->SetCBCheckedSansEvenement(FDonnees.FiltrageDesApplications);
  RadioButtonControlerParDefaut->SetCheckedSansEvenement(FDonnees.GererParInterdiction);
  RadioButtonInterdireParDefaut->SetCheckedSansEvenement(!FDonnees.GererParInterdiction);
  FModificationAttachee = attachee;
}

void TFicheParametreSecuriteClientServeur::Redessiner() {
  // The filtering switch governs the five application lists with their boxes and labels. Switched
  // off, they are greyed but keep their blocks, and the two general lists stay usable.
  const bool filtrage = CheckBoxAdresseApplication->Checked();
  for (const size_t i : {liServeur, liPointNet, liRelais, liServiceWeb, liEchangeData})
    FListes[i]->SetEnabled(filtrage);
  for (TKBCheckBox* c : CasesInterdiction) c->SetEnabled(filtrage);
  for (TKBLabel* l : {LabelAutoriserRelais, LabelAutoriserPointNet, LabelAutoriserServeur, LabelAutoriserServiceWeb,
                      LabelAutoriserEchangeData, LabelInterdireCesAdressesPour})
    l->SetEnabled(filtrage);

  // In this mode the second list holds the addresses to control; in the other it holds the
  // forbidden ones. The captions follow the radio button while the blocks follow FDonnees, so the
  // two must agree: call this after Charger or LireControles.
  const bool interdire = RadioButtonInterdireParDefaut->Checked();
  LabelInfoFonctionnementMode->SetCaption(LoadResString(interdire ? RS_InfoModeInterdiction : RS_InfoModeControle));
  LabelAdressesControlees->SetCaption(LoadResString(interdire ? RS_AdressesControlees : RS_AdressesInterdites));
  LabelInfoControlees->SetCaption(LoadResString(interdire ? RS_InfoAdressesControlees : RS_InfoAdressesInterdites));
  LabelAvertissementParametresIncoherents->SetVisible(!FDonnees.Consistant);
  ActualiserNombresLignes();
}

void TFicheParametreSecuriteClientServeur::ActualiserNombresLignes() {
  for (size_t i = 0; i < kNombreListes; ++i) {
    // The kind is worked out afresh, so after a change of mode the second list takes the count of
    // the other set of blocks.
    const TypeEditionBlocsIp& donnees = FDonnees.Listes[GenreListe(*FListes[i])];
    TKerbelListe& liste = FListes[i]->Liste();
    FModeles[i]->DefinirNombre(donnees.NombreBlocsIp);
    // The grid reads the count again when it is given its data side.
    liste.SetInterfaceurListe(Ref<IInterfaceurListe>(FModeles[i].get()));
    // The title and the creation line are added: 5 blocks make 7 rows.
    liste.SetRowCount(donnees.NombreBlocsIp + kLignesFixesBlocs);
    // A selected row may now stand for another block, or for none, so the selection is dropped.
    liste.AnnulerSelection();
    liste.Invalidate();
  }
}

void TFicheParametreSecuriteClientServeur::ChangerLeNiveauDeSecurite() {
  const int32_t niveau = TrackBarNiveauSecurite->Position();
  TKBLabel* libelles[] = {LabelTexteNiveauDesactive, LabelTexteNiveauFaible, LabelTexteNiveauMoyen,
                          LabelTexteNiveauEleve};
  // The four labels are first set back to plain, so that only the one of the new level ends up
  // bold.
  for (TKBLabel* l : libelles) l->Font().SetStyle({});
  const TypeTextesNiveauSecurite textes = TextesNiveauSecurite(niveau);
  LabelTitreTexteNiveauSecurite->SetCaption(textes.Titre);
  LabelProtectionDesIdentifiants->SetCaption(textes.Protection);
  LabeljournalisationSaturation->SetCaption(textes.Journalisation);
  LabelLimitationDuNombreDeTentative->SetCaption(textes.Limitation);
  // Only level 1, protection switched off, is marked in red; at another level the label turns
  // black again.
  LabelTexteNiveauDesactive->Font().SetColor(niveau == 1 ? kRougeSecurite : TColor(0));
  // Levels 1 to 4 become indexes 0 to 3, and the clamp keeps a position outside that range from
  // reading past the array.
  libelles[std::clamp(niveau, 1, 4) - 1]->Font().SetStyle({fsBold});
  // Reached for loads as well as for the user's moves; in the first case FModificationAttachee is
  // off and the call returns at once.
  SurModificationDonnees();
}

void TFicheParametreSecuriteClientServeur::LireControles() {
  FDonnees.NiveauSecurite = TrackBarNiveauSecurite->Position();
  FDonnees.FiltrageDesApplications = CheckBoxAdresseApplication->Checked();
  FDonnees.GererParInterdiction = RadioButtonControlerParDefaut->Checked();
  // The blocks are not read here: EditerBloc and ListesSurSuppression have already changed them in
  // FDonnees.
  for (size_t i = 0; i < kNombreCasesInterdiction; ++i) FDonnees.Cases[i] = CasesInterdiction[i]->Checked();
}

void TFicheParametreSecuriteClientServeur::SurModificationDonnees() {
  // Nothing is saved while the code fills the controls, nor before Initialiser has given a cache.
  if (!FModificationAttachee || !FCache) return;
  Ref<IServiceSecuriteServeurTCP> service;
  if (!FCache->GetServiceSecurite(service)) return;
  // The controls are read just before the save, which sends FDonnees as a whole whichever control
  // was touched.
  LireControles();
  try {
    FDonnees.Enregistrer(*service);
    // The cache is refreshed once the server has accepted, so that what reads it afterwards sees
    // the new settings.
    FCache->Actualiser();
  } catch (const EAbort&) {
    // EAbort is the silent exception of the runtime: it goes on to the caller without a message,
    // whereas the other exceptions are shown here.
    throw;
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
    // What the server kept is shown again, not what it refused.
    FModificationAttachee = false;
    try {
      Charger();
    } catch (const std::exception&) {
      // The server is gone: the screen keeps what it shows.
    }
    // Put back here because Charger only restores the value it found, which is false on this path.
    // It stands after the catch, so a reload that fails does not leave saving switched off.
    FModificationAttachee = true;
  }
  // Runs after a success and after a refusal alike: the mode, the filtering or the warning about
  // inconsistent settings may have changed either way.
  Redessiner();
}

void TFicheParametreSecuriteClientServeur::ChargerPanneauControle(bool AActualiserCache) {
  // The connections panel exists only from Initialiser on. With AActualiserCache false, the panel
  // shows what the cache already holds.
  if (!FCache || !PanneauControle) return;
  if (AActualiserCache) FCache->Actualiser();
  PanneauControle->Charger(*FCache);
}

void TFicheParametreSecuriteClientServeur::PageControlSecuriteChange() {
  TTabSheet* page = PageControlSecurite->ActivePage();
  const bool adresses = page == TabSheetTouteConnexion;
  // The help button and the level group go with the address tab, so they are hidden on the other
  // two.
  if (TKBBoutonTitre* aide = ZiZPanelTitre->GetBouton(TKBCustomPanelTitre::kBoutonAide)) aide->SetVisible(adresses);
  GroupBoxNiveauSecurite->SetVisible(adresses);
  if (page == TabSheetVoirLesConnexions && PanneauControle) {
    // Empties the list first, with the heading of the level on the track bar, so that rows of an
    // earlier visit are gone even if the load that follows fails.
    PanneauControle->ChargerPostes(TrackBarNiveauSecurite->Position(), {});
    ChargerPanneauControle(false);
  }
  ZiZPanelTitre->MettreEnPage();
}

void TFicheParametreSecuriteClientServeur::KBSkinPanelTopResize() {
  if (!GroupBoxAdresseApplications->Visible()) return;
  const int somme = GroupBoxAdresseApplications->Width() + KBSkinGroupBoxAdressesIP->Width();
  // Gives the applications 8/25, or 32 percent, of the common width: 900 pixels make 288, and the
  // addresses take the other 612. As the sum does not change, running it again gives the same
  // result.
  GroupBoxAdresseApplications->SetWidth(somme * 8 / 25);
  CheckBoxAdresseApplication->SetLeft(6);
}

void TFicheParametreSecuriteClientServeur::KBSkinPanelPriviligiesResize() {
  const int somme = KBSkinPanelPriviligies->Width() + KBSkinPanelControles->Width();
  // The left panel gets half and the other fills the rest: 601 pixels make 300 and 301. Changing
  // this width resizes the right panel, which calls this method again; the test ends that loop,
  // since the half is then already in place.
  if (KBSkinPanelPriviligies->Width() != somme / 2) KBSkinPanelPriviligies->SetWidth(somme / 2);
}

void TFicheParametreSecuriteClientServeur::GroupBoxAdresseApplicationsResize() {
  TKBSkinPanel* panneaux[] = {PanelRelais, PanelServeurHttp, PanelServeur, PanelServiceWeb, PanelEchangeData};
  const int visibles = static_cast<int>(std::count_if(
      std::begin(panneaux), std::end(panneaux), [](const TKBSkinPanel* APanneau) { return APanneau->Visible(); }));
  // Also guards the division below, which would otherwise be by zero when no application is shown.
  if (visibles == 0) return;
  // 20 pixels are kept back from the height and the visible panels share the rest: a client height
  // of 420 with 5 panels gives 80 each, with 2 panels 200.
  const int hauteur = (GroupBoxAdresseApplications->ClientHeight() - 20) / visibles;
  for (TKBSkinPanel* p : panneaux)
    if (p->Visible() && p->Height() != hauteur) p->SetHeight(hauteur);
}

void TFicheParametreSecuriteClientServeur::ListeResize(TKBSkinListe& AListe) {
  TKerbelListe& liste = AListe.Liste();
  if (liste.ColCount() < 1) return;
  const int32_t largeur = AListe.Width() - AListe.LargeurHorsCellules();
  // The only column takes the full width. It is left alone when there is no room yet, or when it
  // already has that width, which avoids a needless new layout.
  if (largeur > 0 && liste.GetLargeurColonneAffichee(0) != largeur) liste.SetLargeurColonneAffichee(0, largeur);
}

bool TFicheParametreSecuriteClientServeur::EditerBloc(TKBSkinListe& AListe, int32_t ARow) {
  TypeEditionBlocsIp& donnees = FDonnees.Listes[GenreListe(AListe)];
  // ARow counts the two fixed rows: row 2 is block 0, and the creation line, row 1, gives -1. When
  // the edit is not accepted, nothing is redrawn or saved.
  if (!donnees.EditerBlocIp(this, ARow - kLignesFixesBlocs)) return false;
  // Done before the save, which can return early without redrawing: the rows then still match the
  // blocks in FDonnees.
  ActualiserNombresLignes();
  SurModificationDonnees();
  return true;
}

void TFicheParametreSecuriteClientServeur::ListesSurSuppression(TKBSkinListe& AListe) {
  if (AListe.NombreLignesSelectionnees() < 1) return;
  // Selected rows are numbered from 1 without the fixed rows, unlike ARow in EditerBloc: row 1 is
  // block 0, hence the - 1 below. It is read before the selection is dropped.
  const int32_t ligne = static_cast<int32_t>(AListe.Liste().LigneSelectionnee(1));
  FDonnees.Listes[GenreListe(AListe)].SupprimerBlocIp(ligne - 1);
  AListe.Liste().AnnulerSelection();
  ActualiserNombresLignes();
  SurModificationDonnees();
}

String TFicheParametreSecuriteClientServeur::ListesSurAccederHint(TKBSkinListe& AListe, int32_t ALigne) {
  const TypeEditionBlocsIp& donnees = FDonnees.Listes[GenreListe(AListe)];
  // ALigne also counts from 1. The size of the hints is tested apart from the index, as they are a
  // separate array from the blocks; outside either, the hint is empty.
  if (!donnees.EstIndiceValide(ALigne - 1) || static_cast<size_t>(ALigne - 1) >= donnees.HintsBlocsIp.size()) return {};
  return donnees.HintsBlocsIp[static_cast<size_t>(ALigne - 1)];
}

String TFicheParametreSecuriteClientServeur::ListesSurAccederInfoFantome(TKBSkinListe& AListe) {
  const TypeEditionBlocsIp& donnees = FDonnees.Listes[GenreListe(AListe)];
  // The text of a drag is the name of the first selected block, or nothing when no row is
  // selected.
  if (AListe.NombreLignesSelectionnees() < 1) return {};
  const int32_t indice = static_cast<int32_t>(AListe.Liste().LigneSelectionnee(1)) - 1;
  return donnees.EstIndiceValide(indice) ? donnees.NomsBlocsIp[static_cast<size_t>(indice)] : String();
}

void TFicheParametreSecuriteClientServeur::DessinerCellule(TKBSkinListe& AListe, int32_t ARow, const TRect& ARect,
                                                           TListZiZDrawState AEtat) {
  const TypeParametreSecuriteClientServeur genre = GenreListe(AListe);
  const TypeEditionBlocsIp& donnees = FDonnees.Listes[genre];
  TKerbelListe& liste = AListe.Liste();
  const int32_t indice = ARow - kLignesFixesBlocs;
  // Covers the fixed rows, whose index is negative, as well as rows beyond the last block; they
  // get the standard background.
  if (!donnees.EstIndiceValide(indice)) {
    liste.FillStdCell(ARect, AEtat);
    return;
  }
  // Blue for privileged addresses, red for forbidden ones, green for the other kinds. The second
  // list thus turns from green to red when the mode changes, since its kind does.
  const TColor couleur = genre == ParametreSecurite_AdressePrivilegiee ? kBleuBlocs
                         : genre == ParametreSecurite_AdresseInterdite ? kRougeSecurite
                                                                       : kVertBlocs;
  liste.DrawStdCell(ARect, donnees.NomsBlocsIp[static_cast<size_t>(indice)], AEtat, taLeftJustify, TFontStyles{fsBold},
                    couleur, bsSolid, taAlignTop, 2);
}

void TFicheParametreSecuriteClientServeur::DessinerCelluleTitre(TKBSkinListe& AListe, const TRect& ARect) {
  TKerbelListe& liste = AListe.Liste();
  liste.DrawFixedCell(ARect, LoadResString(RS_BlocsIp), TListZiZDrawState{gdFixed}, taLeftJustify, TFontStyles{fsBold},
                      liste.GetCouleurTexteTitre(), bsSolid, taVerticalCenter);
}

}  // namespace orv
