/*
 * Builds and paints a modal window describing an open base. Showing it triggers one read through
 * FGestion, and the results are kept in fields that two owner-drawn zones paint from: a header,
 * and an identity card driven by a static table of counts and flags. The middle holds a list of
 * operations, rebuilt at each show from a fresh content object. Painting the card also measures
 * it, and that height then sizes the window, so the data must be loaded before the card is drawn.
 */
#include "screens/serveurs/EcrPropoBase.h"

#include <algorithm>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/time/GroupementMilliers.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_AProposBase.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/PanneauxDialogue.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/KBDrawingZone.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int kLargeurClientAProposBase = 892;
constexpr int kHauteurClientAProposBase = 559;
constexpr int kHauteurEnteteAProposBase = 102;
constexpr int kHauteurBoutonsAProposBase = 32;
constexpr int kHauteurListeMaxAProposBase = 300;
// Texts drawn at a point run as far as they need.
constexpr int kSansLimiteAProposBase = 10000;

// The part of a file name after its last path separator (either kind: the name is the server's).
String NomBaseSansChemin(const String& ANom) {
  // Both separators are looked for because the path follows the conventions of the machine that
  // holds the base. With "C:\bases\a.db" the last one is at index 8, so the result is "a.db".
  const size_t separateur = ANom.find_last_of(u"\\/");
  // A name without a separator comes back whole, and a path that ends with one gives an empty
  // string.
  return separateur == String::npos ? ANom : ANom.substr(separateur + 1);
}

// Sets the font style on the canvas and leaves it set, while the size is the caller's to choose
// beforehand. The returned rectangle lets callers place the next text to the right of it or below
// it.
TRect TexteAuPointAProposBase(TCanvas& ACanvas, int AX, int AY, StringView ATexte, TFontStyles AStyle,
                              int ALargeur = kSansLimiteAProposBase, TypeAlignementTexte AAlignement = atGauche) {
  ACanvas.Font().SetStyle(AStyle);
  return DessinerTexteLargeurMax(ACanvas, AX, AY, ALargeur, ATexte, AAlignement, AStyle, TypeOptionsTexte{otUneLigne},
                                 clNone);
}

// One line of the identity card: a count, its label, and the flag that shows it.
struct LigneCarteIdentite {
  // A pointer to member rather than a value: the table stays constant, and the count is read from
  // FIdentite at each painting.
  int32_t TypeIdentite::*Nombre;
  StringView Libelle;
  // nullptr means that the line has no condition of its own. The section's condition is tested
  // first, so this one matters only in a section that is shown.
  bool TypeIdentite::*Condition;
};

struct SectionCarteIdentite {
  StringView Titre;
  bool TypeIdentite::*Condition;  // the whole section; nullptr: always
  std::initializer_list<LigneCarteIdentite> Lignes;
};

// Sections and lines are painted in table order, so moving an entry here moves it on the card. A
// new count needs only an entry, since the card's height is measured from what was painted.
const SectionCarteIdentite kSectionsCarteIdentite[] = {
    {RS_APB_Ressources,
     nullptr,
     {{&TypeIdentite::NbMatieres, RS_APB_Matieres, nullptr},
      {&TypeIdentite::NbModules, RS_APB_Modules, &TypeIdentite::AvecCursus},
      {&TypeIdentite::NbCursus, RS_APB_Cursus, &TypeIdentite::AvecCursus},
      {&TypeIdentite::NbProfs, RS_APB_Enseignants, nullptr},
      {&TypeIdentite::NbClasses, RS_APB_Promotions, nullptr},
      {&TypeIdentite::NbTDs, RS_APB_TD, nullptr},
      {&TypeIdentite::NbOptions, RS_APB_Options, nullptr},
      {&TypeIdentite::NbGroupes, RS_APB_Regroupements, nullptr},
      {&TypeIdentite::NbSalles, RS_APB_Salles, nullptr},
      {&TypeIdentite::NbSites, RS_APB_Sites, &TypeIdentite::AvecSites},
      {&TypeIdentite::NbEleves, RS_APB_Etudiants, &TypeIdentite::AvecEleves},
      {&TypeIdentite::NbResponsables, RS_APB_Parents, &TypeIdentite::AvecEleves},
      {&TypeIdentite::NbAppariteurs, RS_APB_Appariteurs, nullptr}}},
    {RS_APB_EmploiDuTemps,
     nullptr,
     {{&TypeIdentite::NbCours, RS_APB_Cours, nullptr},
      {&TypeIdentite::NbDemandes, RS_APB_Demandes, nullptr},
      {&TypeIdentite::NbOraux, RS_APB_Oraux, nullptr},
      {&TypeIdentite::NbCalendriers, RS_APB_Calendriers, nullptr},
      {&TypeIdentite::NbFamilles, RS_APB_Familles, nullptr}}},
    {RS_APB_Enseignements,
     nullptr,
     {{&TypeIdentite::NbServicesEnseignement, RS_APB_ServicesEnseignement, nullptr},
      {&TypeIdentite::NbProgrammes, RS_APB_Progressions, nullptr},
      {&TypeIdentite::NbQCM, RS_APB_QCM, nullptr},
      {&TypeIdentite::NbEvalutaionsDesCours, RS_APB_EvaluationsCours, nullptr}}},
    {RS_APB_Notation,
     &TypeIdentite::AvecEleves,
     {{&TypeIdentite::NbDevoirs, RS_APB_Devoirs, &TypeIdentite::AvecEleves},
      {&TypeIdentite::NbNotes, RS_APB_Notes, &TypeIdentite::AvecEleves},
      {&TypeIdentite::NbAppreciations, RS_APB_Appreciations, &TypeIdentite::AvecEleves},
      {&TypeIdentite::NbCalendriersNotation, RS_APB_CalendriersNotation, &TypeIdentite::AvecEleves}}},
    {RS_APB_Assiduite,
     &TypeIdentite::AvecEleves,
     {{&TypeIdentite::NbAbsencesEleves, RS_APB_Absences, &TypeIdentite::AvecEleves},
      {&TypeIdentite::NbRetards, RS_APB_Retards, &TypeIdentite::AvecEleves},
      {&TypeIdentite::NbDispenses, RS_APB_Dispenses, &TypeIdentite::AvecEleves}}},
    {RS_APB_SectionStages,
     &TypeIdentite::AvecStages,
     {{&TypeIdentite::NbStages, RS_APB_Stages, &TypeIdentite::AvecStages},
      {&TypeIdentite::NbEntreprises, RS_APB_Entreprises, &TypeIdentite::AvecStages},
      {&TypeIdentite::NbContacts, RS_APB_Contacts, &TypeIdentite::AvecStages}}},
    {RS_APB_Communication,
     nullptr,
     {{&TypeIdentite::NbModelesDocuments, RS_APB_ModelesDocuments, nullptr},
      {&TypeIdentite::NbSMSTypes, RS_APB_ModelesSMS, nullptr},
      {&TypeIdentite::NbPanneauxLumineux, RS_APB_PanneauxLumineux, nullptr}}},
};

}  // namespace

// ---- The operations list

TContenuOperationsBase::TContenuOperationsBase(std::unique_ptr<TTableAffOperationBase> ATable)
    : TContenuSelecAff<TypeAffOperationBase>(false, std::move(ATable)) {}

// Builds the hint from the operation's own text and its outcome. Columns other than 2 and 3 return
// an empty hint and leave AForcer as the caller set it.
String TContenuOperationsBase::GetHintCelluleAff(TListeSelec&, uint32_t, const TypeAffOperationBase& AContenu,
                                                 int32_t AColonne, int32_t, bool& AForcer) {
  if (AColonne == 2) {
    String hint = AContenu.StrHint;
    // A failure is announced even when the operation has no text of its own. When it has one, the
    // failure comes on the first line and the text on the next.
    if (!AContenu.OperationReussie)
      hint = AContenu.StrHint.empty() ? LoadResString(RS_APB_OperationEnEchec)
                                      : LoadResString(RS_APB_OperationEnEchec) + u"\r\n" + AContenu.StrHint;
    // The hint is forced only when there is something to show, so a successful operation without
    // text does not raise an empty one.
    AForcer = !hint.empty();
    return hint;
  }
  if (AColonne == 3) {
    AForcer = true;
    return LoadResString(AContenu.OperationManuelle ? RS_APB_OperationManuelle : RS_APB_OperationAutomatique);
  }
  return {};
}

TGraphic* TContenuOperationsBase::GetImageCelluleAff(TListeSelec&, uint32_t, const TypeAffOperationBase& AContenu,
                                                     int32_t AColonne, int32_t,
                                                     TypeOptionsAffichageImageCellule& AOptions) {
  // The picture marks failures only: a success returns nullptr and leaves AOptions untouched.
  if (AColonne == 2) {
    if (AContenu.OperationReussie) return nullptr;
    // Beside the text, at the cell's left.
    AOptions.HAlign = taLeftJustify;
    return GetImageCache(u"EvenementErreur");
  }
  if (AColonne == 3) return GetImageCache(AContenu.OperationManuelle ? u"OperationManuelle" : u"OperationAutomatique");
  return nullptr;
}

// Adds one to the whole division when a remainder is left: 2048 gives 2, 2049 gives 2 + 1 = 3, and
// 0 is raised to 1 by the max.
String TailleBaseEnKo(int64_t ATaille) {
  // Whole Ko rounded up, so that no file reads as smaller than it is, and nothing as 0.
  const int64_t ko = std::max<int64_t>(1, ATaille / 1024 + (ATaille % 1024 > 0 ? 1 : 0));
  return IntToStr(ko) + u" " + LoadResString(RS_APB_Ko);
}

// ---- The window

TAProposBase::TAProposBase(TComponent* AOwner, Ref<IGestionAProposBaseOV> AGestion)
    : TKBSkinForm(AOwner, 1), FGestion(std::move(AGestion)) {
  // Only the fixed controls are made here. The operations list and all values wait for OnShow, so
  // building the window does not query FGestion.
  CreerControles();
}

TAProposBase::~TAProposBase() {
  // The content goes first; the list is the window's component and goes with it.
  if (ListeOperations) ListeOperations->DetacherContenu();
  FContenu.reset();
  ListeOperations = nullptr;
}

// Creates the controls with the window as owner, so the raw pointers kept in the fields are not
// deleted by hand. Sizes given here are starting values: the show handler and the header's
// painting adjust them.
void TAProposBase::CreerControles() {
  DefinirTailleClient(*this, kLargeurClientAProposBase, kHauteurClientAProposBase);
  SetPosition(poMainFormCenter);
  SetKeyPreview(true);

  DZoneEntete = new TKBDrawingZone(this);
  DZoneEntete->SetParent(this);
  DZoneEntete->SetBounds(0, 0, kLargeurClientAProposBase, kHauteurEnteteAProposBase);
  DZoneEntete->SetAlign(alTop);
  // Capturing this is sound because the zone is owned by the window and cannot outlive it.
  DZoneEntete->OnCustomDraw = [this](TKBDrawingZone*, TCanvas& ACanvas, TDrawContexts) {
    DZoneEnteteCustomDraw(ACanvas);
  };

  PanelBouton = &CreerPanneauDialogue(*this, *this, alBottom, kHauteurBoutonsAProposBase);
  BtnFermer = new TKBButton(this);
  BtnFermer->SetParent(PanelBouton);
  BtnFermer->SetCaption(LoadResString(RS_Fermer));
  // Cancel ties the button to the Escape key, and the modal result makes a click end ShowModal.
  BtnFermer->SetCancel(true);
  BtnFermer->SetModalResult(1);
  BtnFermer->SetTop((kHauteurBoutonsAProposBase - BtnFermer->Height()) / 2);
  // Placed 8 pixels from the right edge, then anchored there so that it follows the panel if its
  // width changes.
  BtnFermer->SetLeft(PanelBouton->ClientWidth() - BtnFermer->Width() - 8);
  BtnFermer->SetAnchors(TAnchors{akTop, akRight});

  DZCarteIdentite = new TKBDrawingZone(this);
  DZCarteIdentite->SetParent(this);
  // The card takes the right third: 892 / 3 = 297, so it starts at 892 - 297 = 595. Its height is
  // what the header and the buttons leave, 559 - 102 - 32 = 425.
  DZCarteIdentite->SetBounds(kLargeurClientAProposBase - kLargeurClientAProposBase / 3, kHauteurEnteteAProposBase,
                             kLargeurClientAProposBase / 3,
                             kHauteurClientAProposBase - kHauteurEnteteAProposBase - kHauteurBoutonsAProposBase);
  DZCarteIdentite->SetAlign(alRight);
  DZCarteIdentite->OnCustomDraw = [this](TKBDrawingZone*, TCanvas& ACanvas, TDrawContexts) {
    DZCarteIdentiteCustomDraw(ACanvas);
  };

  PanelHistoImport = &Creer<TKBSkinPanel>(*this);
  PanelHistoImport->SetParent(this);
  PanelHistoImport->SetBevelOuter(bvNone);
  PanelHistoImport->SetShowCaption(false);
  // The client alignment takes what the header, the card and the button panel leave free.
  PanelHistoImport->SetAlign(alClient);
  TitreDernieresOperations = &Creer<TKBLabel>(*this);
  TitreDernieresOperations->SetParent(PanelHistoImport);
  TitreDernieresOperations->SetAlign(alTop);
  TitreDernieresOperations->SetAlignWithMargins(true);
  TitreDernieresOperations->Margins().SetBounds(5, 8, 5, 5);

  OnShow = [this](TComponent&) { KBSkinFormArrondieShow(); };
}

// Loads first, then rebuilds the list, then measures the card and sizes the window. The order
// matters, because both painting methods read the fields filled here.
void TAProposBase::KBSkinFormArrondieShow() {
  // Cleared so that the name, version and identifier of an earlier show cannot remain if the read
  // leaves one of them unset.
  FNomBase.clear();
  FVersion = TypeVersion{};
  FIdent.clear();
  FGestion->InfosFichierBase(FNomBase, FTailleFichier, FDateDerniereModification, FVersion, FIdent);
  SetCaption(Format(LoadResString(RS_APB_InformationsSur), {NomBaseSansChemin(FNomBase)}));

  TitreDernieresOperations->SetCaption(LoadResString(RS_APB_OperationsBase));
  TitreDernieresOperations->Font().SetStyle(TFontStyles{fsBold});
  TitreDernieresOperations->Font().SetSize(10);

  // On a second show the former list still points at the former content, so it is detached and
  // freed before FContenu is replaced.
  if (ListeOperations) {
    ListeOperations->DetacherContenu();
    Liberer(ListeOperations);
    ListeOperations = nullptr;
  }
  // The assignment destroys the previous content. FContenu owns the new one and the list only
  // receives a raw pointer to it, so the content must stay alive until DetacherContenu.
  FContenu = std::make_unique<TContenuOperationsBase>(std::make_unique<TTableAffOperationBase>(*FGestion));
  ListeOperations = new TListeSelec(this);
  ListeOperations->SetParent(PanelHistoImport);
  ListeOperations->SetBounds(0, 0, PanelHistoImport->ClientWidth(), PanelHistoImport->ClientHeight());
  ListeOperations->SetAlign(alClient);
  ListeOperations->SetNombreLignesFixes(0);
  ListeOperations->SetParentFont(true);
  ListeOperations->SetColonnes({1, 2, 3}, {60, 200, 10}, {}, {});
  ListeOperations->SetContenu(
      FContenu.get(), TypeOptionsListeSelec{cSelecSansParseur, cSelecSansColorierSelection, cSelecLectureSeule});
  PanelHistoImport->SetHeight(std::min(ListeOperations->ListeChoix().HauteurTotale(), kHauteurListeMaxAProposBase));

  FIdentite = FGestion->GetIdentiteBase();
  // Zero means "not measured yet". A painting that happens during the next lines replaces it with
  // the real height, and the test below measures the card otherwise.
  FHauteurCarte = 0;
  DZoneEntete->Invalidate();

  DZCarteIdentite->SetWidth(Width() / 3);
  DZCarteIdentite->Invalidate();
  // A zone not drawn yet (the window still hidden) measures its card on its own bitmap.
  if (FHauteurCarte == 0) DZCarteIdentiteCustomDraw(DZCarteIdentite->CanvasDessin());

  BtnFermer->SetCaption(LoadResString(RS_Fermer));
  // The height is rebuilt from the card: with the zone's top at 102, a card of 400 and a button
  // panel of 32, the client area becomes 534 high. The width is kept.
  DefinirTailleClient(*this, ClientWidth(), DZCarteIdentite->Top() + FHauteurCarte + PanelBouton->Height());
}

void TAProposBase::DZoneEnteteCustomDraw(TCanvas& ACanvas) {
  // The picture is loaded at the first painting and kept for the following ones.
  if (!FImage) FImage = ChargerPngDepuisRessource(u"AProposBaseOV");
  TRect cadre{2, 2, 2, 2};
  if (FImage) {
    // Leaves 2 pixels around the picture inside the frame: a 48 by 48 image gives a right and
    // bottom edge of 2 + 48 + 4 = 54, and the texts then start at 54 + 2 = 56.
    cadre = TRect{2, 2, 2 + FImage->Width() + 4, 2 + FImage->Height() + 4};
    ACanvas.Draw(cadre.Left + 2, cadre.Top + 2, *FImage);
  }
  const int x0 = cadre.Right + 2;

  ACanvas.Font().SetSize(14);
  const Ref<IInformationApplication> information =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IInformationApplication>(true);
  // Without the application information the product line is painted as an empty text, and the rest
  // of the header is still drawn.
  const String produit = information ? information->LibelleVersionDe(FVersion, 4, 0) : String();
  TRect ligne = TexteAuPointAProposBase(ACanvas, x0, 2, produit, TFontStyles{fsBold});

  ACanvas.Font().SetSize(8);
  String nom = FNomBase;
  // The full path is kept only for the GAI_Monoposte kind. For another kind, or when the kind is
  // unknown, the name is cut to its last part.
  if (!information || information->GetGenre() != GAI_Monoposte) nom = NomBaseSansChemin(FNomBase);
  if (OptionsLibrairies().debug) nom += u" (" + FIdent + u")";
  // A date of 0 stands for no known date and is shown as a dash instead of being formatted as a
  // day.
  const String date = FDateDerniereModification == 0 ? String(u" - ") : DateTimeToStr(FDateDerniereModification);
  const String taille = TailleBaseEnKo(FTailleFichier);
  // The pairs hold references to the three strings, which must therefore be named variables that
  // outlive the loop, not temporaries.
  for (const auto& [libelle, valeur] : {std::pair<StringView, const String&>{RS_APB_Base, nom},
                                        {RS_APB_DerniereModification, date},
                                        {RS_APB_Taille, taille}}) {
    const int haut = ligne.Bottom + 2;
    const TRect etiquette = TexteAuPointAProposBase(ACanvas, x0, haut, LoadResString(libelle), TFontStyles{});
    const TRect texte = TexteAuPointAProposBase(ACanvas, etiquette.Right + 2, haut, valeur, TFontStyles{fsBold});
    // The taller of label and value sets the bottom, so the next row starts 2 pixels under both
    // even if bold text is higher.
    ligne = TRect{x0, haut, texte.Right, std::max(etiquette.Bottom, texte.Bottom)};
  }
  DZoneEntete->SetHeight(std::max<int>(cadre.Bottom, 1));
}

// Paints the card from top to bottom and records its height. It is called both by the zone's
// painting and directly by the show handler, so it must depend only on FIdentite and the canvas it
// is given.
void TAProposBase::DZCarteIdentiteCustomDraw(TCanvas& ACanvas) {
  ACanvas.Font().SetSize(10);
  const TRect titre = TexteAuPointAProposBase(ACanvas, 0, 8, LoadResString(RS_APB_Recapitulatif), TFontStyles{fsBold});
  ACanvas.Font().SetSize(8);
  const int gauche = titre.Left;
  int bas = titre.Bottom + 4;  // the first heading comes 6 pixels below the title, the others 2
  for (const SectionCarteIdentite& section : kSectionsCarteIdentite) {
    // A skipped section leaves bas unchanged, so the next one moves up and no gap remains.
    if (section.Condition && !(FIdentite.*section.Condition)) continue;
    bas = TexteAuPointAProposBase(ACanvas, gauche + 20, bas + 2, LoadResString(section.Titre), TFontStyles{fsBold})
              .Bottom;
    for (const LigneCarteIdentite& ligne : section.Lignes) {
      if (ligne.Condition && !(FIdentite.*ligne.Condition)) continue;
      const int haut = bas + 2;
      // Counts are right-aligned in a column 40 wide, from gauche + 10 to gauche + 50, so their
      // units line up. The label starts 2 pixels further, at gauche + 52.
      const TRect nombre = TexteAuPointAProposBase(ACanvas, gauche + 10, haut,
                                                   FormaterEntierAvecSeparateurMilliers(FIdentite.*ligne.Nombre),
                                                   TFontStyles{}, 40, atDroite);
      const TRect libelle =
          TexteAuPointAProposBase(ACanvas, gauche + 52, haut, LoadResString(ligne.Libelle), TFontStyles{});
      bas = std::max(nombre.Bottom, libelle.Bottom);
    }
  }
  // Stored for the window's sizing, with 2 pixels of margin under the last line painted.
  FHauteurCarte = bas + 2;
}

// The local owner holds the window: when it goes out of scope after ShowModal, or because of an
// exception, the window goes with it.
void AfficherAProposBase(const Ref<IGestionAProposBaseOV>& AGestion) {
  TComponent proprietaire(nullptr);
  auto& fiche = Creer<TAProposBase>(proprietaire, AGestion);
  fiche.ShowModal();
}

}  // namespace orv
