/*
 * Builds and drives a three-tab administration screen for URL reservations, certificate bindings
 * and services. The frame keeps the data in vectors; list contents read them by row number and
 * pass edits and deletions back to the frame. An operation typically checks the row, asks for
 * confirmation, changes the system, then calls ActualiserTout, which reloads the vectors before
 * refreshing the lists. Initialiser must run after construction: it stores the parameters, fills
 * the lists and carries out the work requested at opening. Messages raised along the way wait in a
 * queue shown from the main loop.
 */
#include "screens/parametres/FrameConfigAdminWindows.h"

#include <algorithm>
#include <cstring>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/text/Hexa.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/ContenuSelec.h"
#include "lists/selection/ListeSelec.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PageControl.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/ActionsConfigAdminWindows.h"
#include "screens/parametres/Chaines_ConfigAdminWindows.h"
#include "system/crypto/DialoguesCertificats.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/crypto/VerificationCertificatServeur.h"
#include "system/windows/EditeurSddl.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/FicheEditeurSecurite.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {

namespace {

// 116 is the Windows virtual key code for F5 (0x74), compared in TraiterTouche.
constexpr uint16_t kToucheF5 = 116;
constexpr int32_t kLongueurPrefixeMax = 10000;
constexpr StringView kPrefixePropose = u"http://+:80/";
// Rights given to the private key of a certificate chosen for a binding: full access for the local
// system (SY) and administrators (BA), read access for the built-in users group (BU).
constexpr StringView kSddlClePrivee = u"D:AI(A;;GA;;;SY)(A;;GA;;;BA)(A;;GR;;;BU)";
constexpr StringView kMagasinPersonnel = u"MY";
constexpr TColor kVertFiltre = 0xC0DCC0;  // RGB 192, 220, 192
// A TColor holds its bytes as blue, green, red from high to low, so red is the lowest byte.
// 0x0080FF is thus red 255, green 128, blue 0.
constexpr TColor kRouge = 0x0000FF;
constexpr TColor kVert = 0x008000;
constexpr TColor kOrange = 0x0080FF;

// Returns the control it was given, so that a control can be created, placed and stored in one
// expression. Coordinates are relative to AParent, which is why the parent is set first.
template <class T>
T& PlacerDans(T& AControle, TWinControl& AParent, int AGauche, int AHaut, int ALargeur, int AHauteur) {
  AControle.SetParent(&AParent);
  AControle.SetBounds(AGauche, AHaut, ALargeur, AHauteur);
  return AControle;
}

// Joins the numbers with dots: {2, 10, 3} gives "2.10.3". An empty list of numbers gives an empty
// text.
String TexteVersion(const TypeVersion& AVersion) {
  String texte;
  for (size_t i = 0; i < AVersion.Numeros.size(); ++i) {
    if (i > 0) texte += u'.';
    texte += IntToStr(AVersion.Numeros[i]);
  }
  return texte;
}

// Every address of the family, with the port.
sockaddr_storage AdresseToutes(uint16_t AFamille, uint16_t APort) {
  sockaddr_storage adresse{};
  if (AFamille == kFamilleIPv4) {
    sockaddr_in v4{};
    v4.sin_family = kFamilleIPv4;
    // Socket structures hold the port in network byte order: 443 is 0x01BB and is stored as the
    // bytes 01 BB.
    v4.sin_port = HoteVersReseau16(APort);
    std::memcpy(&adresse, &v4, sizeof v4);
  } else {
    sockaddr_in6 v6{};
    v6.sin6_family = kFamilleIPv6;
    v6.sin6_port = HoteVersReseau16(APort);
    std::memcpy(&adresse, &v6, sizeof v6);
  }
  return adresse;
}

// ADe replaced by APar in ATexte: every occurrence, or the first only.
String RemplacerSddlConfigAdminWindows(StringView ATexte, StringView ADe, StringView APar, bool ATout) {
  // The search resumes after the text just replaced, and APar is never searched again, so a
  // replacement that contains ADe cannot loop. ADe must not be empty: with ATout, the same
  // position would be found for ever. Example: GA replaced by GXGW turns "(A;;GA;;;SY)" into
  // "(A;;GXGW;;;SY)".
  String resultat;
  size_t debut = 0;
  for (size_t trouve = ATexte.find(ADe); trouve != StringView::npos; trouve = ATexte.find(ADe, debut)) {
    resultat.append(ATexte.substr(debut, trouve - debut)).append(APar);
    debut = trouve + ADe.size();
    if (!ATout) break;
  }
  return resultat.append(ATexte.substr(debut));
}

// Red marks a service that is stopped or suspended, green one that runs or is starting, orange one
// that is on its way to another state. A state not listed here keeps the colour the caller passed
// in.
TColor CouleurEtat(uint32_t AEtat, TColor ANormale) {
  switch (AEtat) {
    case kEtatServiceNTArrete:
    case kEtatServiceNTSuspendu: return kRouge;
    case kEtatServiceNTDemarrageEnCours:
    case kEtatServiceNTDemarre: return kVert;
    case kEtatServiceNTArretEnCours:
    case kEtatServiceNTRedemarrageEnCours:
    case kEtatServiceNTVaEtreSuspendu: return kOrange;
    default: return ANormale;
  }
}

// The condition ServicesEligibles sets for both starting and deleting a service.
bool EstArreteOuSuspendu(uint32_t AEtat) { return AEtat == kEtatServiceNTArrete || AEtat == kEtatServiceNTSuspendu; }

}  // namespace

// --- The lists' contents

class TFrameConfigAdminWindows::TConteneurServices : public TObjetInterfacable, public IContainerListeSelec {
  ORV_CLASSE(TConteneurServices, TObjetInterfacable, IContainerListeSelec)
public:
  explicit TConteneurServices(TFrameConfigAdminWindows& AFrame) : TObjetInterfacable(false), FFrame(AFrame) {}
  // The one notification acted on: a new selection refreshes the properties box under the list.
  // The other methods are empty because the interface requires them.
  void SurChangementSelection(TListeSelec&) override { FFrame.ListeServicesSurSelection(); }
  void SurFinValidation(TListeSelec&, TypeEtatValidation) override {}
  void SurModificationLigne(TListeSelec&, int32_t, int32_t) override {}
  void SurEditionEnCours(TListeSelec&, bool) override {}
  void SurDemandeTaille(TListeSelec&, int32_t, int32_t) override {}

private:
  TFrameConfigAdminWindows& FFrame;
};

// Holds no rows of its own: row i is element i of the frame's reservations and of their readable
// rights. The list therefore has to be refreshed whenever those vectors change, which
// ActualiserTout does.
class TFrameConfigAdminWindows::TContenuReservations : public TContenuSelec {
public:
  explicit TContenuReservations(TFrameConfigAdminWindows& AFrame) : TContenuSelec(false), FFrame(AFrame) {}

  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  bool Remplir(TListeSelec&, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees, int32_t& ANombreLignes,
               bool) override {
    ASelectionnees.clear();
    ADecochees.clear();
    ANombreLignes = static_cast<int32_t>(FFrame.Reservations().size());
    return ResultatRemplir(TypeRemplissage::Rempli);
  }
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override {
    return LoadResString(AColonne == 0 ? RS_ColPrefixeUrl : RS_ColAutorisations);
  }
  String GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) override {
    // The list may ask for a row that has no data, such as the one for a new entry. It gets an
    // empty text instead of a read outside the vector.
    if (ALigne < 0 || ALigne >= static_cast<int32_t>(FFrame.Reservations().size())) return {};
    return AColonne == 0 ? FFrame.Reservations()[size_t(ALigne)].PrefixeUrl
                         : FFrame.DroitsReservations()[size_t(ALigne)];
  }
  // A reservation under the filtered path is shown on light green unless selected: the cell is
  // drawn again over that background, its text as the list drew it.
  bool DessineApresCellule(TListeSelec&, int32_t, int32_t ALigne) override { return DansLeFiltre(ALigne); }
  void ApresDessinCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                          const TypeOptionsAffichageCellule& AOptions, TCanvas& ACanvas, const TRect& ARect) override {
    // A selected row keeps the drawing made by the list, so that the selection stays visible.
    if (AOptions.FEstSelectionne || !DansLeFiltre(ALigne)) return;
    ACanvas.Brush().SetStyle(bsSolid);
    ACanvas.Brush().SetColor(kVertFiltre);
    // The fill covers the text already drawn in the cell, so the same text is drawn again just
    // after, with the alignment and font of the original cell.
    ACanvas.FillRect(ARect);
    AListe.Grille().DrawStdCell(ARect, GetTexteCellule(AListe, AColonne, ALigne), AOptions.GetState(), AOptions.HAlign,
                                AOptions.FontStyles, clNone, bsClear, AOptions.VAlign, AOptions.DecalageDroiteTexte);
  }
  bool EstLectureSeule(TListeSelec&, int32_t, int32_t) override { return !FFrame.Administrateur(); }
  // A new row accepts input in column 0 only, where the prefix is typed. An existing row reacts in
  // column 1 only, where the rights open in the security editor. To change a prefix, the user must
  // delete the reservation and create another.
  bool EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne) override {
    if (!FFrame.Administrateur()) return false;
    if (AMode != cEditSelecNouveau) return AColonne == 1 && FFrame.EditerDroitsReservation(ALigne);
    if (AColonne != 0) return false;
    String prefixe(kPrefixePropose);
    TypeToucheDeValidation touche = tvAucune;
    // Input that is abandoned, or ended by a key other than tvRetour, reserves nothing. Leaving
    // the cell with another key therefore does not change the machine.
    if (!SaisirTexteCellule(AListe.Grille(), kLongueurPrefixeMax, true, true, ToucheValidationEntreeTabulation, touche,
                            prefixe) ||
        touche != tvRetour)
      return false;
    return FFrame.ReserverPrefixe(String(Trim(prefixe)));
  }
  bool PeutSupprimer(TListeSelec&, const TypeLignesSelec& ALignes, String& AMessage) override {
    AMessage.clear();
    // Reservations are deleted one at a time, because SupprimerReservation asks its question about
    // a single prefix.
    return FFrame.Administrateur() && ALignes.size() == 1;
  }
  // Accepted without asking, because SupprimerReservation puts the question itself, with the
  // prefix in it. A question here would make the user confirm twice.
  bool ConfirmerSuppression(TListeSelec&, const TypeLignesSelec&) override { return true; }
  void Supprimer(TListeSelec&, const TypeLignesSelec& ALignes) override {
    if (ALignes.size() == 1) FFrame.SupprimerReservation(ALignes.front());
  }

private:
  bool DansLeFiltre(int32_t ALigne) const {
    const String& filtre = FFrame.Param().FiltreReservations;
    // An empty filter has to be ruled out first: every text starts with the empty text, so all the
    // rows would turn green.
    if (filtre.empty() || ALigne < 0 || ALigne >= static_cast<int32_t>(FFrame.Reservations().size())) return false;
    // The comparison is made from the start and respects case. With a filter of "app/", a ParamUrl
    // of "app/v2/" matches, while "old/app/" and "App/" do not.
    return StringView(FFrame.Reservations()[size_t(ALigne)].PrefixeUrlDecompose.ParamUrl).starts_with(filtre);
  }

  TFrameConfigAdminWindows& FFrame;
};

// Shows the frame's certificate bindings by row number. Beyond display it offers two things:
// opening the certificate of a row, for any user, and deleting one binding, for an administrator.
class TFrameConfigAdminWindows::TContenuLiaisons : public TContenuSelec {
public:
  explicit TContenuLiaisons(TFrameConfigAdminWindows& AFrame) : TContenuSelec(false), FFrame(AFrame) {}

  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  bool Remplir(TListeSelec&, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees, int32_t& ANombreLignes,
               bool) override {
    ASelectionnees.clear();
    ADecochees.clear();
    ANombreLignes = static_cast<int32_t>(FFrame.Liaisons().size());
    return ResultatRemplir(TypeRemplissage::Rempli);
  }
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override {
    return LoadResString(AColonne == 0 ? RS_ColHote : AColonne == 1 ? RS_ColPortTcp : RS_ColCertificat);
  }
  String GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) override {
    if (ALigne < 0 || ALigne >= static_cast<int32_t>(FFrame.Liaisons().size())) return {};
    const TypeLiaisonCertificat& liaison = FFrame.Liaisons()[size_t(ALigne)];
    return AColonne == 0 ? liaison.StrHote : AColonne == 1 ? liaison.StrPortTcp : liaison.ObjetCertificat;
  }
  // Column 2 is declared editable although nothing is typed there: the edit request is what leads
  // to EditerCellule, which opens the certificate.
  bool EstLectureSeule(TListeSelec&, int32_t AColonne, int32_t) override { return AColonne != 2; }
  // The certificate column opens the certificate, also without the rights.
  bool EditerCellule(TListeSelec&, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne) override {
    if (AMode == cEditSelecNouveau || AColonne != 2) return false;
    FFrame.AfficherCertificatLiaison(ALigne);
    // False even when the certificate was shown, since the row itself has not changed.
    return false;
  }
  bool PeutSupprimer(TListeSelec&, const TypeLignesSelec& ALignes, String& AMessage) override {
    AMessage.clear();
    return FFrame.Administrateur() && ALignes.size() == 1;
  }
  // SupprimerLiaison asks for the confirmation, naming the certificate, so the list does not ask
  // as well.
  bool ConfirmerSuppression(TListeSelec&, const TypeLignesSelec&) override { return true; }
  void Supprimer(TListeSelec&, const TypeLignesSelec& ALignes) override {
    if (ALignes.size() == 1) FFrame.SupprimerLiaison(ALignes.front());
  }

private:
  TFrameConfigAdminWindows& FFrame;
};

// Shows the frame's services and, unlike the two other contents, supplies the selection as well.
// Services are not edited in the cells: they are changed through the context menu actions.
class TFrameConfigAdminWindows::TContenuServices : public TContenuSelec {
public:
  explicit TContenuServices(TFrameConfigAdminWindows& AFrame) : TContenuSelec(false), FFrame(AFrame) {}

  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  bool Remplir(TListeSelec&, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees, int32_t& ANombreLignes,
               bool) override {
    // ActualiserServices computes FSelection just before it refreshes the list, so the same
    // services stay selected although their rows may have moved.
    ASelectionnees = FSelection;
    ADecochees.clear();
    ANombreLignes = static_cast<int32_t>(FFrame.Services().size());
    return ResultatRemplir(TypeRemplissage::Rempli);
  }
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override {
    constexpr StringView titres[] = {RS_ColNomService, RS_ColVersion, RS_ColEtat, RS_ColDemarrage};
    // The bounds check has to match the four titles of the table; an added column needs a title
    // and a larger limit.
    return AColonne >= 0 && AColonne < 4 ? LoadResString(titres[AColonne]) : String();
  }
  String GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) override {
    if (ALigne < 0 || ALigne >= static_cast<int32_t>(FFrame.Services().size())) return {};
    const TypeInfosServiceNT& service = FFrame.Services()[size_t(ALigne)];
    switch (AColonne) {
      case 0: return service.Titre;
      case 1: return TexteVersion(service.Version);
      case 2: return LibelleEtatServiceNT(service);
      case 3: return LibelleModeDemarrageServiceNT(service);
      default: return {};
    }
  }
  bool GetOptionsAffichageCellule(TListeSelec&, int32_t AColonne, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override {
    if (ALigne < 0 || ALigne >= static_cast<int32_t>(FFrame.Services().size())) return true;
    // The current font colour is passed as the fallback, so a state that CouleurEtat does not know
    // leaves the cell as it was.
    if (AColonne == 2) AOptions.FontColor = CouleurEtat(FFrame.Services()[size_t(ALigne)].Etat, AOptions.FontColor);
    if (AColonne >= 2) AOptions.HAlign = taCenter;
    return true;
  }
  // Every cell is read-only, for an administrator too. Starting, stopping and deleting go through
  // ExecuterActionServices.
  bool EstLectureSeule(TListeSelec&, int32_t, int32_t) override { return true; }

  // The rows to select at the next fill.
  TypeLignesSelec FSelection;

private:
  TFrameConfigAdminWindows& FFrame;
};

// --- The frame

TFrameConfigAdminWindows::TFrameConfigAdminWindows(TComponent* AOwner, const TypeMachineConfigAdminWindows& AMachine)
    : TKBSkinFrame(AOwner), FMachine(AMachine) {
  // Set before the controls are made: CreerControles computes its positions for 900 by 400, and
  // the anchors keep the margins from that size when the frame is resized.
  SetBounds(0, 0, 900, 400);
  FAdminConfigHttp = std::make_unique<TAdminConfigHttp>();
  // With neither IPv4 nor IPv6 active there is no binding to offer by default. The construction
  // stops here, before any control exists, and the caller receives the exception.
  if (!FAdminConfigHttp->FIpV4Actif && !FAdminConfigHttp->FIpV6Actif)
    throw Exception(LoadResString(RS_AucunProtocoleIp));
  CreerControles();
}

// Clears the flag shared with the callbacks posted by SignalerMessage, so that one which runs
// after the destruction does not touch the frame.
TFrameConfigAdminWindows::~TFrameConfigAdminWindows() {
  *FVivante = false;
  // The contents belong to members of the frame and go away with them, while the lists have the
  // frame as component owner. Each list lets go of its content first, so that it cannot call one
  // already destroyed.
  for (TListeSelec* liste : {ListeReservations, ListeLiaisons, ListeServices})
    if (liste != nullptr) liste->DetacherContenu();
}

// Runs once, from the constructor, after FAdminConfigHttp exists, since the binding choices depend
// on it. Data is not loaded here: the lists stay empty until Initialiser calls ActualiserTout.
void TFrameConfigAdminWindows::CreerControles() {
  const bool admin = FMachine.Administrateur;
  const auto libelle = [this](TWinControl& AParent, StringView ATexte, int AGauche, int AHaut, int ALargeur,
                              int AHauteur) -> TKBLabel& {
    TKBLabel& l = Creer<TKBLabel>(*this);
    // Automatic sizing is turned off so that the label keeps the given bounds and long text wraps
    // inside them.
    l.SetAutoSize(false);
    l.SetWordWrap(true);
    PlacerDans(l, AParent, AGauche, AHaut, ALargeur, AHauteur);
    l.SetCaption(ATexte);
    return l;
  };
  const auto bouton = [this](TWinControl& AParent, StringView ATexte, int AGauche, int AHaut, int ALargeur,
                             std::function<void()> AClic) -> TKBButton& {
    TKBButton& b = PlacerDans(Creer<TKBButton>(*this), AParent, AGauche, AHaut, ALargeur, 24);
    b.SetCaption(ATexte);
    b.OnClick = [clic = std::move(AClic)](TComponent&) { clic(); };
    return b;
  };
  const auto caseACocher = [this](TWinControl& AParent, StringView ATexte, int AGauche, int AHaut,
                                  int ALargeur) -> TKBCheckBox& {
    TKBCheckBox& c = PlacerDans(Creer<TKBCheckBox>(*this), AParent, AGauche, AHaut, ALargeur, 19);
    c.SetCaption(ATexte);
    // All three binding boxes share this handler, because the caption and the state of the
    // creation button depend on how many are checked.
    c.OnClick = [this](TComponent&) { SurChangementTypesLiaisons(); };
    return c;
  };

  // The closing button, at the bottom.
  BtnFermer = &bouton(*this, LoadResString(RS_FermerConfigAdmin), 900 - 96, 400 - 30, 88, [this] {
    // The button only reports the request. The checks on closing are in VerifierFermeture, which
    // the owner of the frame has to call.
    if (OnFermer) OnFermer();
  });
  BtnFermer->SetAnchors({akRight, akBottom});

  // The pages take 400 - 36 = 364 pixels in height. The closing button starts at 370 and is 24
  // high, so it fits in the strip left below.
  Onglets = &PlacerDans(Creer<TKBPageControl>(*this), *this, 0, 0, 900, 400 - 36);
  Onglets->SetAnchors({akLeft, akTop, akRight, akBottom});
  const auto onglet = [this](StringView ACaption) {
    TTabSheet& page = Creer<TTabSheet>(*this);
    page.SetPageControl(Onglets);
    page.SetCaption(LoadResString(ACaption));
    return &page;
  };
  OngletReservations = onglet(RS_OngletReservations);
  OngletLiaisons = onglet(RS_OngletLiaisons);
  OngletServices = onglet(RS_OngletServices);
  // Width the pages are laid out for. A control at 8 with a width of 880 - 16 = 864 ends at 872,
  // leaving 8 pixels on each side.
  const int largeur = 880;

  // Reservations.
  LabelExplicationReservations = &libelle(*OngletReservations, u"", 8, 8, largeur - 16, 60);
  FContenuReservations = std::make_unique<TContenuReservations>(*this);
  ListeReservations = new TListeSelec(this);
  PlacerDans(*ListeReservations, *OngletReservations, 8, 72, largeur - 16, 250);
  ListeReservations->SetAnchors({akLeft, akTop, akRight, akBottom});
  ListeReservations->SetNombreLignesFixes(1);
  ListeReservations->SetLibellesCreation(LoadResString(RS_ReserverNouveauPrefixe),
                                         LoadResString(RS_ReserverNouveauPrefixe));
  // The editable columns first: the list's columns take their editability when they are made.
  ListeReservations->SetColonnesEditables({1}, {0});
  // The column widths are 300 and 880 - 360 = 520, which is 820 of the 864 pixels of the list. The
  // numbers 0 and 1 are the ones the content tests as AColonne.
  ListeReservations->SetColonnes({0, 1}, {300, largeur - 360}, {}, {u"PrefixeUrl", u"Sddl"});
  TypeOptionsListeSelec optionsReservations{cSelecAdapterHauteurLignes, cSelecSansBoutonRecherche};
  if (admin)
    optionsReservations = optionsReservations + TypeOptionsListeSelec{cSelecAvecLigneNouveau, cSelecEditableDoubleClic,
                                                                      cSelecSupprAvecInfoFantome};
  // The list receives a plain pointer; the frame keeps the ownership. The options for adding,
  // editing and deleting are present for an administrator only, and the content checks that right
  // again.
  ListeReservations->SetContenu(FContenuReservations.get(), optionsReservations);

  // Bindings.
  LabelExplicationLiaisons = &libelle(
      *OngletLiaisons, LoadResString(RS_ExplicationLiaisons) + u"\r\n" + LoadResString(RS_AttentionAutresProgrammes), 8,
      8, largeur - 16, 56);
  GroupBoxImport = &PlacerDans(Creer<TKBGroupBox>(*this), *OngletLiaisons, 8, 66, 300, 120);
  GroupBoxImport->SetCaption(LoadResString(RS_GroupeImport));
  LabelImportCertificats = &libelle(*GroupBoxImport, LoadResString(RS_ExplicationImport), 8, 36, 284, 36);
  BtnAssistantImportCertificats = &bouton(*GroupBoxImport, LoadResString(RS_LancerAssistant), 8, 80, 140,
                                          [this] { BtnAssistantImportCertificatsClick(); });
  // Starts at 316, 8 pixels after the import box (8 + 300), and is 880 - 324 = 556 wide, so its
  // right edge is at 872 like that of the list below.
  GroupBoxCreation = &PlacerDans(Creer<TKBGroupBox>(*this), *OngletLiaisons, 316, 66, largeur - 324, 120);
  GroupBoxCreation->SetCaption(LoadResString(RS_GroupeCreationLiaisons));
  LabelPortTcp = &libelle(*GroupBoxCreation, LoadResString(RS_PortTcp), 8, 38, 70, 18);
  EdPortTcp = &PlacerDans(Creer<TKBEdit>(*this), *GroupBoxCreation, 80, 35, 60, 22);
  // 443 is the standard HTTPS port. SelectionnerPrefixe and VerifierFermeture replace it with the
  // port of the HTTPS prefix concerned.
  EdPortTcp->SetText(u"443");
  lbTypeLiaison = &libelle(*GroupBoxCreation, LoadResString(RS_TypeLiaison), 160, 38, 110, 18);
  cbHote = &caseACocher(*GroupBoxCreation, LoadResString(RS_LiaisonHote), 270, 36, 200);
  edHote = &PlacerDans(Creer<TKBEdit>(*this), *GroupBoxCreation, 472, 35, 70, 22);
  cbDefautIpV4 = &caseACocher(*GroupBoxCreation, LoadResString(RS_LiaisonDefautIpV4), 270, 60, 270);
  cbDefautIpV6 = &caseACocher(*GroupBoxCreation, LoadResString(RS_LiaisonDefautIpV6), 270, 82, 270);
  BtnCreerLiaisons =
      &bouton(*GroupBoxCreation, LoadResString(RS_CreerLesLiaisons), 8, 82, 150, [this] { BtnCreerLiaisonsClick(); });
  FContenuLiaisons = std::make_unique<TContenuLiaisons>(*this);
  ListeLiaisons = new TListeSelec(this);
  PlacerDans(*ListeLiaisons, *OngletLiaisons, 8, 194, largeur - 16, 130);
  ListeLiaisons->SetAnchors({akLeft, akTop, akRight, akBottom});
  ListeLiaisons->SetNombreLignesFixes(1);
  ListeLiaisons->SetColonnes({0, 1, 2}, {200, 80, largeur - 320}, {}, {u"Hote", u"PortTcp", u"Certificat"});
  // Double-click editing is allowed without the administrator's rights, because in this list it
  // opens the certificate and changes nothing.
  TypeOptionsListeSelec optionsLiaisons{cSelecSansBoutonRecherche, cSelecEditableDoubleClic};
  if (admin) optionsLiaisons = optionsLiaisons + TypeOptionsListeSelec{cSelecSupprAvecInfoFantome};
  ListeLiaisons->SetContenu(FContenuLiaisons.get(), optionsLiaisons);

  // Services.
  LabelTitreListeServices = &libelle(*OngletServices, LoadResString(RS_TitreListeServices), 8, 10, 400, 18);
  KBbsSkinButtonRefresh = &bouton(*OngletServices, LoadResString(RS_ActualiserConfigAdmin), largeur - 108, 6, 100,
                                  [this] { ActualiserServices(); });
  KBbsSkinButtonRefresh->SetHint(LoadResString(RS_ActualiserServices));
  KBbsSkinButtonRefresh->SetShowHint(true);
  // Made before the list, which takes it in its constructor and reports its selection changes to
  // it.
  FConteneurServices = std::make_unique<TConteneurServices>(*this);
  FContenuServices = std::make_unique<TContenuServices>(*this);
  ListeServices = new TListeSelec(this, FConteneurServices.get());
  PlacerDans(*ListeServices, *OngletServices, 8, 36, largeur - 16, 180);
  ListeServices->SetAnchors({akLeft, akTop, akRight, akBottom});
  ListeServices->SetNombreLignesFixes(1);
  ListeServices->SetColonnes({0, 1, 2, 3}, {largeur - 400, 100, 130, 130}, {},
                             {u"Titre", u"Version", u"Etat", u"ModeDeDemarrage"});
  ListeServices->SetContenu(FContenuServices.get(), {cSelecAvecMultiSelection, cSelecSansBoutonRecherche});
  KBSkinGroupBoxInfoService = &PlacerDans(Creer<TKBGroupBox>(*this), *OngletServices, 8, 222, largeur - 16, 100);
  KBSkinGroupBoxInfoService->SetCaption(u"  " + LoadResString(RS_ProprietesService) + u"  ");
  KBSkinGroupBoxInfoService->SetAnchors({akLeft, akRight, akBottom});
  LabelExecutable = &libelle(*KBSkinGroupBoxInfoService, LoadResString(RS_ExecutableService), 8, 30, 90, 18);
  EditExecutable = &PlacerDans(Creer<TKBEdit>(*this), *KBSkinGroupBoxInfoService, 100, 27, largeur - 16 - 124, 22);
  EditExecutable->SetReadOnly(true);
  // Disabled while no single service is selected; ListeServicesSurSelection enables it. It remains
  // read-only in both cases.
  EditExecutable->SetEnabled(false);
  LabelDescription = &libelle(*KBSkinGroupBoxInfoService, LoadResString(RS_DescriptionService), 8, 58, 90, 18);
  LabelContenuDescription = &libelle(*KBSkinGroupBoxInfoService, u"", 100, 58, largeur - 16 - 124, 36);

  // The service actions, offered to an administrator only (Initialiser builds the menu).
  const auto action = [this](uint32_t AEtat) {
    TAction& a = Creer<TAction>(*this);
    // The requested state is captured in the handler. The same code later decides which services
    // are eligible, which question is asked and which change is made.
    a.OnExecute = [this, AEtat](TComponent&) { ExecuterActionServices(AEtat); };
    return &a;
  };
  ActionLancerService = action(kEtatServiceNTDemarre);
  ActionArreterService = action(kEtatServiceNTArrete);
  // The unknown state is used as the code for deletion, here and in MettreAJourActionsServices and
  // ExecuterActionServices.
  ActionSupprimerService = action(kEtatServiceNTInconnu);

  // Step 4 of the creation: the binding kinds the machine offers.
  cbHote->SetEnabled(FAdminConfigHttp->FSupporteSni && admin);
  edHote->SetEnabled(FAdminConfigHttp->FSupporteSni && admin);
  // Set without the event, because the controls are not all in their initial state yet. The
  // handler is called once at the end instead.
  cbDefautIpV4->SetCheckedSansEvenement(FAdminConfigHttp->FIpV4Actif);
  cbDefautIpV4->SetEnabled(FAdminConfigHttp->FIpV4Actif && admin);
  cbDefautIpV6->SetCheckedSansEvenement(FAdminConfigHttp->FIpV6Actif);
  cbDefautIpV6->SetEnabled(FAdminConfigHttp->FIpV6Actif && admin);
  BtnCreerLiaisons->SetEnabled(
      admin && (FAdminConfigHttp->FSupporteSni || FAdminConfigHttp->FIpV4Actif || FAdminConfigHttp->FIpV6Actif));
  BtnAssistantImportCertificats->SetEnabled(admin);
  EdPortTcp->SetEnabled(admin);
  // Has to come last: it reads the checked and enabled states set above to decide on the host
  // field and the creation button.
  SurChangementTypesLiaisons();
}

// A manager supplied by the machine takes priority. Otherwise the system's is opened at the first
// need and kept for later calls. The result is null if the opening gave nothing, and the next call
// then tries again, so callers test it. The frame or the machine keeps the ownership.
IGestionnaireServices* TFrameConfigAdminWindows::GestionnaireServices() {
  if (FMachine.Services != nullptr) return FMachine.Services;
  if (!FServicesSysteme) {
    int erreur = 0;
    FServicesSysteme = OuvrirGestionnaireServicesSystemd(erreur);
  }
  return FServicesSysteme.get();
}

// Only applies the current parameters to the tabs; it has to be called again after each change to
// FParam.Affichages, as Initialiser does.
void TFrameConfigAdminWindows::AfficherOnglets() {
  OngletReservations->SetTabVisible(AvecServeurHttp());
  OngletLiaisons->SetTabVisible(AvecServeurHttp());
  OngletServices->SetTabVisible(FParam.Affichages.Contient(cawServices));
}

// Returns whether something is left to display; false means that no tab remains. An exception in
// the main block becomes a message and skips the rest of that block, but the final checks on
// rights and HTTP support still run. The result of a service action goes to
// FResultatActionService, not to the return value.
bool TFrameConfigAdminWindows::Initialiser(const TypeParamConfigAdminWindows& AParam,
                                           const Ref<ISessionsClientsHttp>& ASessions, const Ref<IAttente>& AAttente) {
  const bool admin = FMachine.Administrateur;
  FParam = AParam;
  FSessions = ASessions;
  FAttente = AAttente;
  const auto signaler = [this](StringView ATexte, uint8_t AGenre) { SignalerMessage(ATexte, AGenre); };
  try {
    Onglets->SetActivePage(OngletReservations);
    AfficherOnglets();
    // The data has to be loaded before the prefix is looked up further down, because
    // SelectionnerPrefixe searches FReservations.
    ActualiserTout();
    if (admin && FParam.Affichages.Contient(cawServices)) {
      ListeServices->SetFournisseurMenuContextuel([this](TPopupMenu& AMenu, TListeSelec&, const TypeLignesSelec&) {
        // Captions and enabled states are worked out each time the menu is filled, from the
        // selection and the service states known at that moment.
        MettreAJourActionsServices();
        for (TAction* a : {ActionLancerService, ActionArreterService, ActionSupprimerService}) {
          auto item = std::make_unique<TMenuItem>(&AMenu);
          item->SetAction(a);
          AMenu.Items().Add(std::move(item));
        }
      });
    }
    String explication = LoadResString(RS_ExplicationReservations);
    if (!FParam.FiltreReservations.empty())
      explication += u" " + Format(LoadResString(RS_ReservationsFondVert_S), {FParam.FiltreReservations});
    LabelExplicationReservations->SetCaption(explication + u"\r\n" + LoadResString(RS_AttentionAutresProgrammes));
    if (admin && !FParam.DossierConfig.empty()) {
      PreparerDossierConfig(FParam.DossierConfig);
      SignalerMessage(Format(LoadResString(RS_DroitsDossierModifies_S), {FParam.DossierConfig}), GM_Erreur);
    }
    if (FParam.ChangerConfigHttpSysteme && FSessions) FSessions->CopierConfigKerbelVersConfigSysteme();
    if (!FParam.UrlAReserver.empty()) {
      if (FAdminConfigHttp->FSansSupportHttpApi) throw Exception(LoadResString(RS_ServeurHttpIndisponible));
      if (FAdminConfigHttp->FAccesRefuse && admin) throw Exception(LoadResString(RS_AdministrateurPourModifier));
      // A prefix found in the list is selected and nothing is created. If it is missing, a user
      // without the rights gets an exception, and an administrator has it reserved.
      if (SelectionnerPrefixe(FParam.UrlAReserver)) {
        if (admin) SignalerMessage(Format(LoadResString(RS_PrefixeDejaReserve_S), {FParam.UrlAReserver}), GM_Erreur);
      } else if (!admin) {
        throw Exception(LoadResString(RS_AdministrateurPourConsulter));
      } else if (!ReserverPrefixe(FParam.UrlAReserver) && !AvecServeurHttp()) {
        // The failure was told: the tabs that explain it are shown.
        FParam.Affichages = FParam.Affichages + TypeAffichagesConfigAdminWindows{cawServeurHttp};
        AfficherOnglets();
        ActualiserTout();
      }
    }
    if (admin && FAdminConfigHttp->FSupporteSni) {
      const String hote(Trim(FParam.HotePourLiaisonSni));
      if (!hote.empty()) {
        // The host is put in lower case, the form BtnCreerLiaisonsClick also gives it when the
        // binding is created.
        edHote->SetText(MinusculesInvariant(hote));
        cbHote->SetChecked(true);
      }
    }
    if (admin && FParam.ServiceWindows.Action != GASW_Aucune) {
      IGestionnaireServices* gestionnaire = GestionnaireServices();
      // Without a manager the result is false, and the short-circuit keeps the null pointer from
      // being dereferenced.
      FResultatActionService =
          gestionnaire != nullptr && ExecuterActionServiceWindows(*gestionnaire, FParam, FAttente, signaler);
      // The action may have changed the state or the presence of a service, so the lists are read
      // again.
      ActualiserTout();
    }
  } catch (const std::exception& e) {
    SignalerMessage(MessageDe(e), GM_Information);
  }
  // Without the administrator's rights the action was not attempted, which counts as a failure for
  // the caller waiting for its result.
  if (!admin && FParam.ServiceWindows.Action != GASW_Aucune) FResultatActionService = false;
  // Placed after the main block so that it also runs when an exception cut that block short. The
  // HTTP tabs are withdrawn, since their lists cannot be read, and the reason is told.
  if (AvecServeurHttp() && (FAdminConfigHttp->FSansSupportHttpApi || FAdminConfigHttp->FAccesRefuse)) {
    SignalerMessage(LoadResString(FAdminConfigHttp->FSansSupportHttpApi ? RS_ServeurHttpIndisponible
                                                                        : RS_AdministrateurPourReservations),
                    GM_Erreur);
    FParam.Affichages = FParam.Affichages - TypeAffichagesConfigAdminWindows{cawServeurHttp};
    AfficherOnglets();
  }
  if (!admin && !FParam.Affichages.EstVide()) SignalerMessage(LoadResString(RS_AdministrateurPourConsulter), GM_Erreur);
  return !FParam.Affichages.EstVide();
}

// Reloads the vectors and then the lists. An exception from the HTTP part goes on to the caller,
// and in that case the services are not reloaded.
void TFrameConfigAdminWindows::ActualiserTout() {
  if (AvecServeurHttp() && !FAdminConfigHttp->FSansSupportHttpApi) {
    try {
      FReservations = FAdminConfigHttp->ListerReservationsUrl();
      TAdminConfigHttp::TrierListeReservationsUrl(FReservations);
      // Computed after the sort, because the rights are matched to the reservations by position.
      // Sorting afterwards would show each text beside the wrong prefix.
      FDroitsReservations = TAdminConfigHttp::DroitsEnClair(FReservations, false);
      FLiaisons = FAdminConfigHttp->ListerLiaisonsCertificats();
    } catch (...) {
      // Emptied together, and the lists refreshed before the exception continues. The display then
      // never mixes new reservations with old rights or old bindings.
      FReservations.clear();
      FDroitsReservations.clear();
      FLiaisons.clear();
      ListeReservations->Actualiser(false);
      ListeLiaisons->Actualiser(false);
      throw;
    }
  } else {
    FReservations.clear();
    FDroitsReservations.clear();
    FLiaisons.clear();
  }
  ListeReservations->Actualiser(false);
  ListeLiaisons->Actualiser(false);
  ActualiserServices();
}

void TFrameConfigAdminWindows::ActualiserServices() {
  // The selection is remembered by Ident, as the row numbers may change with the reload. If the
  // service in row 2 is in row 3 afterwards, row 3 is selected; if it has disappeared, it drops
  // out of the selection.
  std::vector<String> selection;
  for (int32_t ligne : ListeServices->GetLignesSelectionnees())
    if (ligne >= 0 && ligne < static_cast<int32_t>(FServices.size()))
      selection.push_back(FServices[size_t(ligne)].Ident);
  // Emptied first, so the list ends up empty when the services are not displayed or no manager is
  // available.
  FServices.clear();
  if (FParam.Affichages.Contient(cawServices))
    if (IGestionnaireServices* gestionnaire = GestionnaireServices())
      FServices = TServiceControlManager::ListerServicesKerbel(*gestionnaire, u"", u"", true);
  FContenuServices->FSelection.clear();
  for (size_t i = 0; i < FServices.size(); ++i)
    if (std::find(selection.begin(), selection.end(), FServices[i].Ident) != selection.end())
      FContenuServices->FSelection.push_back(static_cast<int32_t>(i));
  ListeServices->Actualiser(false);
  // Called directly so that the properties box follows the reloaded data, even if the same rows
  // remain selected.
  ListeServicesSurSelection();
}

void TFrameConfigAdminWindows::ListeServicesSurSelection() {
  const TypeLignesSelec lignes = ListeServices->GetLignesSelectionnees();
  // The row is checked against FServices as well, since the list and the vector may differ in
  // length for a moment during a reload.
  if (lignes.size() == 1 && lignes.front() >= 0 && lignes.front() < static_cast<int32_t>(FServices.size())) {
    const TypeInfosServiceNT& service = FServices[size_t(lignes.front())];
    EditExecutable->SetText(service.Executable);
    EditExecutable->SetEnabled(FMachine.Administrateur);
    LabelContenuDescription->SetCaption(service.Description);
    return;
  }
  // With several services selected, the field shows their number in place of a path; with none, it
  // is empty. The description is cleared in both cases.
  EditExecutable->SetEnabled(false);
  EditExecutable->SetText(lignes.empty() ? String()
                                         : Format(LoadResString(RS_ServicesSelectionnes_D), {int32_t(lignes.size())}));
  LabelContenuDescription->SetCaption(u"");
}

// Returns copies, so the result stays valid when FServices is reloaded. With one running, one
// stopped and one suspended service selected, a stop request gives the first, and a start or
// delete request gives the two others.
std::vector<TypeInfosServiceNT> TFrameConfigAdminWindows::ServicesEligibles(uint32_t AEtatDemande) const {
  std::vector<TypeInfosServiceNT> eligibles;
  for (int32_t ligne : ListeServices->GetLignesSelectionnees()) {
    if (ligne < 0 || ligne >= static_cast<int32_t>(FServices.size())) continue;
    const TypeInfosServiceNT& service = FServices[size_t(ligne)];
    // A running service is not offered for deletion: it has to be stopped first. Services in a
    // transitional state are eligible for nothing.
    const bool eligible = AEtatDemande == kEtatServiceNTArrete ? service.Etat == kEtatServiceNTDemarre
                                                               : EstArreteOuSuspendu(service.Etat);
    if (eligible) eligibles.push_back(service);
  }
  return eligibles;
}

void TFrameConfigAdminWindows::MettreAJourActionsServices() {
  struct TypeLibelles {
    TAction* Action;
    uint32_t Etat;
    StringView Un;
    StringView Plusieurs;
  };
  for (const TypeLibelles& l :
       {TypeLibelles{ActionLancerService, kEtatServiceNTDemarre, RS_LancerLeService, RS_LancerLesServices},
        TypeLibelles{ActionArreterService, kEtatServiceNTArrete, RS_ArreterLeService, RS_ArreterLesServices},
        TypeLibelles{ActionSupprimerService, kEtatServiceNTInconnu, RS_SupprimerLeService, RS_SupprimerLesServices}}) {
    // Counts the eligible services, not the selected ones. With three selected and one of them
    // running, the stop action uses the singular caption and is enabled.
    const size_t nombre = ServicesEligibles(l.Etat).size();
    l.Action->SetCaption(LoadResString(nombre > 1 ? l.Plusieurs : l.Un));
    l.Action->SetEnabled(FMachine.Administrateur && nombre > 0);
  }
}

bool TFrameConfigAdminWindows::ChangerEtatService(const TypeInfosServiceNT& AService, uint32_t AEtatDemande) {
  IGestionnaireServices* gestionnaire = GestionnaireServices();
  if (gestionnaire == nullptr) {
    AfficherErreur(Format(LoadResString(RS_OperationServiceImpossible_S), {AService.Titre}));
    return false;
  }
  const bool resultat =
      ChangerEtatServiceAvecMessages(*gestionnaire, AService, AEtatDemande, FAttente, &SignalerMessageImmediat);
  // Reloaded whatever the result, because a failed request may still have left the service in
  // another state.
  ActualiserTout();
  return resultat;
}

void TFrameConfigAdminWindows::ExecuterActionServices(uint32_t AEtatDemande) {
  // Checked again here, so that the action does not depend on the menu alone for its restriction.
  if (!FMachine.Administrateur) return;
  // Copied before the first change: the list is reloaded after each.
  const std::vector<TypeInfosServiceNT> services = ServicesEligibles(AEtatDemande);
  if (services.empty()) return;
  // The starting texts are the default; stopping and deleting replace them below.
  StringView un = RS_ConfirmerDemarrage_S;
  StringView plusieurs = RS_ConfirmerDemarrages;
  if (AEtatDemande == kEtatServiceNTArrete) {
    un = RS_ConfirmerArret_S;
    plusieurs = RS_ConfirmerArrets;
  } else if (AEtatDemande == kEtatServiceNTInconnu) {
    un = RS_ConfirmerSuppressionService_S;
    plusieurs = RS_ConfirmerSuppressionsServices;
  }
  const String question =
      services.size() == 1 ? Format(LoadResString(un), {services.front().Titre}) : LoadResString(plusieurs);
  // One question covers all the services. With several, it does not name them.
  if (PoserQuestionOuiNon(question) != mrYes) return;
  // Stops at the first failure: the services already changed stay so, and the following ones are
  // not touched.
  for (const TypeInfosServiceNT& service : services)
    if (!ChangerEtatService(service, AEtatDemande)) break;
}

// Compares the whole prefix exactly, including case. For an HTTPS prefix it also puts its port in
// the binding form, ready for creating the matching binding. Returns false, with the selection
// unchanged, if the prefix is not in the list.
bool TFrameConfigAdminWindows::SelectionnerPrefixe(StringView APrefixe) {
  for (size_t i = 0; i < FReservations.size(); ++i) {
    if (FReservations[i].PrefixeUrl != APrefixe) continue;
    ListeReservations->SetLignesSelectionnees({static_cast<int32_t>(i)});
    if (FReservations[i].PrefixeUrlDecompose.Https)
      EdPortTcp->SetText(IntToStr(FReservations[i].PrefixeUrlDecompose.PortTcp));
    return true;
  }
  return false;
}

bool TFrameConfigAdminWindows::ReserverPrefixe(StringView APrefixe) {
  bool reserve = false;
  String erreur;
  try {
    FAdminConfigHttp->CreerReservation(TypeReservationUrl::Create(APrefixe, kSddlReservationUtilisateurs));
    reserve = true;
  } catch (const std::exception& e) {
    erreur = MessageDe(e);
  }
  // The reload comes before the message and the selection: the new row has to be in FReservations
  // for SelectionnerPrefixe to find it. The error text was kept for that reason.
  ActualiserTout();
  if (!reserve) {
    SignalerMessage(erreur, GM_Information);
    return false;
  }
  SelectionnerPrefixe(APrefixe);
  SignalerMessage(Format(LoadResString(RS_PrefixeMaintenantReserve_S), {String(APrefixe)}), GM_Erreur);
  return true;
}

bool TFrameConfigAdminWindows::EditerDroitsReservation(int32_t ALigne) {
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(FReservations.size())) return false;
  // A copy, because ActualiserTout replaces the vector while the reservation is still in use.
  const TypeReservationUrl reservation = FReservations[size_t(ALigne)];
  // Windows asks for GENERIC_EXECUTE to listen on a reserved URL and for GENERIC_WRITE to delegate
  // it. In SDDL these are GX and GW, the two codes that stand in for GA while the editor is open.
  static const SI_ACCESS droits[] = {
      {nullptr, GENERIC_EXECUTE, LoadResString(RS_DroitEcouter), SI_ACCESS_GENERAL},
      {nullptr, GENERIC_WRITE, LoadResString(RS_DroitDeleguer), SI_ACCESS_GENERAL},
  };
  // Full control shows as both boxes, and goes back as full control.
  String sddl = RemplacerSddlConfigAdminWindows(reservation.Sddl, u"GA", u"GXGW", true);
  bool refaite = false;
  try {
    Ref<IEditeurSecurite> console;
    IEditeurSecurite* editeur = FMachine.EditeurDroits;
    if (editeur == nullptr) {
      console = Ref<IEditeurSecurite>(Creer<TEditeurSecuriteConsole>().get());
      editeur = console.get();
    }
    if (EditerSddl(*editeur, this, reservation.PrefixeUrl, sddl, droits)) {
      // The reverse of the replacement made before editing: "(A;;GXGW;;;BU)" becomes
      // "(A;;GA;;;BU)". An entry with GX alone stays as it is.
      sddl = RemplacerSddlConfigAdminWindows(sddl, u"GXGW", u"GA", true);
      // Removes the AR flag from the start of the access list: "D:AR(A;;GX;;;BU)" becomes
      // "D:(A;;GX;;;BU)". One replacement is enough, as the flag follows the single "D:".
      sddl = RemplacerSddlConfigAdminWindows(sddl, u"D:AR", u"D:", false);
      // The rights are changed by removing the reservation and creating it again under the same
      // prefix, so the two calls must stay in this order.
      FAdminConfigHttp->SupprimerReservation(reservation);
      FAdminConfigHttp->CreerReservation(TypeReservationUrl::Create(reservation.PrefixeUrl, sddl));
      refaite = true;
    }
  } catch (...) {
    // The failure may come after the removal, so the list is read again before the exception goes
    // on, to show what is really reserved.
    ActualiserTout();
    throw;
  }
  ActualiserTout();
  return refaite;
}

void TFrameConfigAdminWindows::SupprimerReservation(int32_t ALigne) {
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(FReservations.size())) return;
  // Copied because the final message still needs the prefix after ActualiserTout has replaced the
  // vector.
  const TypeReservationUrl reservation = FReservations[size_t(ALigne)];
  if (PoserQuestionOuiNon(Format(LoadResString(RS_ConfirmerSuppressionReservation_S), {reservation.PrefixeUrl})) !=
      mrYes)
    return;
  try {
    FAdminConfigHttp->SupprimerReservation(reservation);
    ActualiserTout();
    AfficherMessageSimple(true, Format(LoadResString(RS_ReservationSupprimee_S), {reservation.PrefixeUrl}), u"",
                          GM_Erreur, BM_OK, nullptr, false, true, EM_ParDefaut, false);
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
  }
}

// Follows the same steps as SupprimerReservation: check the row, copy it, ask, delete, reload,
// report. Errors are shown here and do not reach the list.
void TFrameConfigAdminWindows::SupprimerLiaison(int32_t ALigne) {
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(FLiaisons.size())) return;
  const TypeLiaisonCertificat liaison = FLiaisons[size_t(ALigne)];
  if (PoserQuestionOuiNon(Format(LoadResString(RS_ConfirmerSuppressionLiaison_S), {liaison.ObjetCertificat})) != mrYes)
    return;
  try {
    FAdminConfigHttp->SupprimerLiaisonCertificat(liaison);
    ActualiserTout();
    AfficherMessageSimple(true, Format(LoadResString(RS_LiaisonSupprimee_S), {liaison.ObjetCertificat}), u"", GM_Erreur,
                          BM_OK, nullptr, false, true, EM_ParDefaut, false);
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
  }
}

void TFrameConfigAdminWindows::AfficherCertificatLiaison(int32_t ALigne) {
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(FLiaisons.size())) return;
  const TypeLiaisonCertificat& liaison = FLiaisons[size_t(ALigne)];
  // A binding without a store name is looked up in the personal store, MY, which is also the one
  // the creation uses.
  const String magasin = liaison.NomMagasin.empty() ? String(kMagasinPersonnel) : liaison.NomMagasin;
  try {
    const Ref<IMagasinCertificats> magasinLiaison = OuvrirMagasinSysteme(magasin, true);
    const Ref<ICertificat> certificat =
        magasinLiaison ? magasinLiaison->ChercherParEmpreinte(liaison.EmpreinteCertificat) : nullptr;
    if (certificat) {
      AfficherCertificat(certificat, nullptr);
      return;
    }
    // Reached when the store was not opened or does not hold the certificate. The message gives
    // the thumbprint in hexadecimal and the store, so that the user can look for it.
    AfficherInformation(Format(LoadResString(RS_CertificatIntrouvableMagasin_SS),
                               {ConvertirOctetsEnHexa(liaison.EmpreinteCertificat, true), magasin}),
                        u"");
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
  }
}

void TFrameConfigAdminWindows::SurChangementTypesLiaisons() {
  edHote->SetEnabled(cbHote->Checked() && cbHote->Enabled());
  // No box checked: plural caption, button disabled. One: singular caption. Two or three: plural
  // caption. With one or more, the button is enabled for an administrator.
  const int coches = int(cbHote->Checked()) + int(cbDefautIpV4->Checked()) + int(cbDefautIpV6->Checked());
  BtnCreerLiaisons->SetCaption(LoadResString(coches == 1 ? RS_CreerLaLiaison : RS_CreerLesLiaisons));
  BtnCreerLiaisons->SetEnabled(FMachine.Administrateur && coches > 0);
}

void TFrameConfigAdminWindows::BtnAssistantImportCertificatsClick() {
  try {
    // The wizard imports into the personal store, the one from which BtnCreerLiaisonsClick then
    // offers certificates.
    AssistantImportCertificat(nullptr, u"Import de certificats", kMagasinPersonnel, true);
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
  }
}

void TFrameConfigAdminWindows::BtnCreerLiaisonsClick() {
  if (!FMachine.Administrateur) return;
  try {
    int32_t port = 0;
    // Spaces around the number are accepted, so " 443 " is valid, while "0", "65536" and "abc"
    // raise the exception shown at the end of the method.
    if (!TryStrToInt(Trim(EdPortTcp->Text()), port) || port <= 0 || port > 65535)
      throw Exception(Format(u"%s n'est pas un numéro de port valide.", {EdPortTcp->Text()}));
    // Stays empty unless the host box is checked, so text left in the disabled field is ignored.
    String hote;
    if (cbHote->Checked()) {
      hote = String(Trim(edHote->Text()));
      if (hote.empty()) throw Exception(LoadResString(RS_HoteLiaisonVide));
    }
    const Ref<ICertificat> certificat = ChoisirCertificat(OuvrirMagasinSysteme(kMagasinPersonnel, true), nullptr);
    // No certificate chosen: the method ends without a message and before anything has been
    // changed.
    if (!certificat) return;
    VerifierCertificatLiaison(certificat, hote, true);
    try {
      certificat->DefinirDroitsClePrivee(kSddlClePrivee);
    } catch (...) {
      // The service group may still read the key some other way: not a reason to stop.
    }
    // Holds what the bindings have in common; each creation copies it and adds its own address and
    // host. The certificate is identified by its SHA-1 thumbprint and the name of its store.
    TypeLiaisonCertificat modele;
    modele.EmpreinteCertificat = certificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
    modele.NomMagasin = String(kMagasinPersonnel);
    modele.AppId = Guid::Parse(kAppIdLiaisonsKerbel);
    int nombre = 0;
    // Reloads the lists on leaving the block, also when the second or third creation fails after a
    // first success. The destructor swallows exceptions because it may run while another one is
    // being propagated, which would end the program. It is declared after the early return, so a
    // cancelled choice reloads nothing.
    struct TFinActualisation {
      TFrameConfigAdminWindows& Frame;
      ~TFinActualisation() {
        try {
          Frame.ActualiserTout();
        } catch (...) {
        }
      }
    } fin{*this};
    const auto creer = [&](uint16_t AFamille, StringView AHote) {
      TypeLiaisonCertificat liaison = modele;
      liaison.MasqueReseau = AdresseToutes(static_cast<uint16_t>(AFamille), static_cast<uint16_t>(port));
      liaison.Hote = MinusculesInvariant(AHote);
      FAdminConfigHttp->CreerLiaisonCertificat(liaison);
      // Counted after the creation, so the final message uses the singular or the plural according
      // to what was really made.
      ++nombre;
    };
    // The host binding differs from the IPv4 default one by its host name alone: both use the IPv4
    // wildcard address and the same port. An exception in one creation skips the following ones,
    // but the bindings already made remain.
    if (cbHote->Checked()) creer(kFamilleIPv4, hote);
    if (cbDefautIpV4->Checked()) creer(kFamilleIPv4, u"");
    if (cbDefautIpV6->Checked()) creer(kFamilleIPv6, u"");
    AfficherMessageSimple(true, LoadResString(nombre == 1 ? RS_LiaisonCreee : RS_LiaisonsCreees), u"", GM_Erreur, BM_OK,
                          nullptr, false, true, EM_ParDefaut, false);
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
  }
}

// Answers through AFermer, true unless the user chooses to stay. The check concerns an
// administrator who came with a prefix to reserve, and only if that prefix is reserved and uses
// HTTPS.
void TFrameConfigAdminWindows::VerifierFermeture(bool& AFermer) {
  AFermer = true;
  if (!FMachine.Administrateur || FParam.UrlAReserver.empty()) return;
  // The rights are left empty because this object serves for a search by prefix, which then also
  // supplies the parsed port.
  TypeReservationUrl reservation = TypeReservationUrl::Create(FParam.UrlAReserver, u"");
  if (!FAdminConfigHttp->ChercherReservationParPrefixe(reservation) || !reservation.PrefixeUrlDecompose.Https) return;
  try {
    // Reports a problem with the bindings of the port by an exception, whose message becomes the
    // first part of the question.
    FAdminConfigHttp->VerifierLiaisonsCertificatsAveclePort(reservation.PrefixeUrlDecompose.PortTcp);
  } catch (const std::exception& e) {
    if (PoserQuestionOuiNon(MessageDe(e) + u"\r\n" + LoadResString(RS_FermerMalgreTout)) == mrYes) return;
    AFermer = false;
    // The user stays: the binding form is brought forward with the port of the prefix filled in,
    // so the missing step can be done at once.
    EdPortTcp->SetText(IntToStr(reservation.PrefixeUrlDecompose.PortTcp));
    Onglets->SetActivePage(OngletLiaisons);
  }
}

void TFrameConfigAdminWindows::TraiterTouche(uint16_t AKey) {
  if (AKey != kToucheF5) return;
  try {
    // Exceptions are shown here rather than passed to the keyboard handling. ActualiserTout has by
    // then emptied the HTTP lists if reading them failed.
    ActualiserTout();
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
  }
}

void TFrameConfigAdminWindows::SignalerMessage(StringView ATexte, uint8_t AGenre) {
  // Every message is kept: dropping the second could hide a failure behind a success.
  FMessages.push_back({String(ATexte), AGenre});
  // A display is already requested and will empty the whole queue, so several messages in a row
  // need a single posting.
  if (FAffichageMessagesDemande) return;
  FAffichageMessagesDemande = true;
  TBoucleMessages* boucle = BouclePrincipale();
  if (boucle == nullptr) {
    // Without a main loop nothing would run a posted callback, so the messages are shown at once.
    AfficherMessagesEnAttente();
    return;
  }
  // Posting lets the current operation finish before a message box opens. The callback holds its
  // own copy of the shared flag, which therefore outlives the frame, and it uses the frame only
  // while the flag is true.
  boucle->Poster([this, vivante = FVivante] {
    if (*vivante) AfficherMessagesEnAttente();
  });
}

void TFrameConfigAdminWindows::AfficherMessagesEnAttente() {
  // Reset before the boxes open, so that a message added after the loop ends, or while a box is
  // shown, can request a display again.
  FAffichageMessagesDemande = false;
  while (!FMessages.empty()) {
    // Copied and removed from the queue before it is shown. If the queue is processed again while
    // the box is open, the same message does not appear twice.
    const TypeMessageEnAttente message = FMessages.front();
    FMessages.pop_front();
    AfficherMessageSimple(true, message.Texte, u"", message.Genre, BM_OK, nullptr, false, true, EM_ParDefaut, false);
  }
}

}  // namespace orv
