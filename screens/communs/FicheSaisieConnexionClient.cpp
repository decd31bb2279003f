/*
 * Builds and runs a modal form with three fields and an optional network search, then hands the
 * result back through reference parameters. SaisirConnexionClient drives it: the constructor
 * creates the controls, Preparer fills the state and sizes the window, ShowModal runs it, and the
 * fields are read afterwards. The three edits share one change handler that decides whether OK is
 * enabled, while the exit handlers forget the remembered search result once the address or port no
 * longer agrees with it. A successful search fills the fields and ends the form with mrOk by
 * itself.
 */
#include "screens/communs/FicheSaisieConnexionClient.h"

#include "comm/channels/Ports.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/win/Ressources.h"
#include "screens/communs/Chaines_ConnexionServeur.h"
#include "screens/communs/FicheRechercheServeurParUDP.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// Left, top and right margin of a stacked panel. The bottom margin is 0, so Preparer adds this
// value once more under the last panel.
constexpr int32_t kMargePanneau = 4;

TKBSkinPanel& PanneauSaisie(TKBSkinForm& AFiche, int32_t AHauteur) {
  auto& panneau = Creer<TKBSkinPanel>(AFiche);
  panneau.SetParent(&AFiche);
  // Placed below the client area, and lower as controls are added, because alTop stacks by Top:
  // the panels then dock in the order they are created.
  panneau.SetTop(AFiche.ClientHeight() + AFiche.ControlCount());
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  panneau.SetAlignWithMargins(true);
  panneau.Margins().SetBounds(kMargePanneau, kMargePanneau, kMargePanneau, 0);
  panneau.SetAlign(alTop);
  panneau.SetHeight(AHauteur);
  return panneau;
}

// A base's file name without its extension.
String SansExtension(const String& ANom) {
  // The dot counts only after the last separator and not at position 0: "C:\a.b\ferme" and ".kb"
  // come back whole, while "C:\data\ferme.kb" gives "C:\data\ferme", folder included.
  const size_t point = ANom.rfind(u'.');
  const size_t separateur = ANom.find_last_of(u"/\\");
  if (point == String::npos || point == 0 || (separateur != String::npos && point < separateur)) return ANom;
  return ANom.substr(0, point);
}

}  // namespace

TFicheSaisieConnexionClient::TFicheSaisieConnexionClient(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 470, 200);
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});

  LabelExplications = &Creer<TKBLabel>(*this);
  LabelExplications->SetParent(this);
  LabelExplications->SetAlignWithMargins(true);
  LabelExplications->Margins().SetBounds(10, 8, 10, 0);
  LabelExplications->SetAlign(alTop);
  LabelExplications->SetCaption(LoadResString(RS_ExplicationsConnexionDirecte));

  PanelSaisieManuelle = &PanneauSaisie(*this, 88);
  LabelNomDomaine = &CreerLibelleDialogue(*this, *PanelSaisieManuelle, LoadResString(RS_LibelleAdresseMachine), 6, 6);
  EditNomDHote = &CreerChampDialogue(*this, *PanelSaisieManuelle, 230, 2, 220, 255);
  LabelPort = &CreerLibelleDialogue(*this, *PanelSaisieManuelle, LoadResString(RS_LibellePortTCP), 6, 36);
  EditPort = &CreerChampDialogue(*this, *PanelSaisieManuelle, 230, 32, 80, 255);
  EditPort->SetMaxLength(32);
  LabelDescription =
      &CreerLibelleDialogue(*this, *PanelSaisieManuelle, LoadResString(RS_LibelleDesignationServeur), 6, 66);
  EditDescription = &CreerChampDialogue(*this, *PanelSaisieManuelle, 230, 62, 220, 255);
  for (TKBEdit* champ : {EditNomDHote, EditPort, EditDescription})
    champ->OnChange = [this](TComponent&) { MettreAJourBoutonValider(); };
  EditPort->OnExit = [this](TComponent&) { EditPortExit(); };
  EditNomDHote->OnExit = [this](TComponent&) { EditNomDHoteExit(); };

  PanelRechercheUDP = &PanneauSaisie(*this, 30);
  LabelRechercherServeurUDP =
      &CreerLibelleDialogue(*this, *PanelRechercheUDP, LoadResString(RS_LibelleRechercheServeurUDP), 6, 6);
  BtnRechercherServeurUDP = &Creer<TKBFlatBoutonImage>(*this);
  BtnRechercherServeurUDP->SetParent(PanelRechercheUDP);
  BtnRechercherServeurUDP->DefinirPicto(C_icon_search, clNone);
  TRect taille;
  // The label must be measured first, since the button's left edge is derived from its width.
  LabelRechercherServeurUDP->CalculerTailleAuto(taille, 0, true);
  BtnRechercherServeurUDP->SetBounds(LabelRechercherServeurUDP->Left() + LabelRechercherServeurUDP->Width() + 10, 2, 22,
                                     22);
  BtnRechercherServeurUDP->OnClick = [this](TComponent&) { BtnRechercherServeurUDPClick(); };

  PanelBoutons = &PanneauSaisie(*this, 30);
  const TRect marges{0, 4, 6, 4};
  BtnAnnuler = &CreerBoutonDialogue(*this, *PanelBoutons, LoadResString(RS_Annuler), mrCancel, alRight, marges);
  BtnAnnuler->SetCancel(true);
  BtnValider = &CreerBoutonDialogue(*this, *PanelBoutons, LoadResString(RS_Valider), mrOk, alRight, marges);
  BtnValider->SetDefault(true);
}

// Must run before ShowModal: until then FInformation is null and the search button does nothing.
// AParametres is copied, so the caller sees the search's changes only by reading Parametres()
// afterwards.
void TFicheSaisieConnexionClient::Preparer(IInformationApplication& AInformation,
                                           const TypeParametresRechercheUDP& ADefauts,
                                           const TypeParametresRechercheUDP& AParametres, bool AAvecRecherche,
                                           int32_t ANombreNumeros, uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes,
                                           std::span<const uint16_t> APortsInterdits, StringView AAdresse,
                                           uint16_t APort, StringView ADesignation) {
  FInformation = &AInformation;
  FDefauts = ADefauts;
  FParametres = AParametres;
  FNombreNumeros = ANombreNumeros;
  FProduitsAcceptes = AProduitsAcceptes;
  FGenresAcceptes = AGenresAcceptes;
  FPortsInterdits.assign(APortsInterdits.begin(), APortsInterdits.end());
  SetCaption(LoadResString(RS_TitreModifierServeur));
  // Set before the height is added up below, which counts visible panels only.
  PanelRechercheUDP->SetVisible(AAvecRecherche);
  TRect taille;
  LabelExplications->CalculerTailleAuto(taille, 0, false);
  int32_t hauteur = LabelExplications->Top() + LabelExplications->Height() + LabelExplications->Margins().Bottom();
  // At their created heights, the panels add 92 + 34 + 34 = 160 pixels under the label with the
  // search panel, and 126 without it.
  for (TKBSkinPanel* panneau : {PanelSaisieManuelle, PanelRechercheUDP, PanelBoutons})
    if (panneau->Visible()) hauteur += panneau->Height() + panneau->Margins().Top() + panneau->Margins().Bottom();
  DefinirTailleClient(*this, ClientWidth(), hauteur + kMargePanneau);
  EditNomDHote->SetText(AAdresse);
  EditPort->SetText(TexteDePort(APort));
  EditDescription->SetText(ADesignation);
  MettreAJourBoutonValider();
}

// An empty port returns false without a message, even when AAfficher is true. Otherwise the
// message does not depend on the verdict, so an accepted port can show one too.
bool TFicheSaisieConnexionClient::VerifierPortSaisi(bool AAfficher, uint16_t& APort) {
  const String texte(Trim(EditPort->Text()));
  if (texte.empty()) return false;
  String message;
  const bool valide = VerifierTextePort(texte, false, FPortsInterdits, APort, message);
  if (AAfficher && !message.empty()) AfficherInformation(message, Caption());
  return valide;
}

void TFicheSaisieConnexionClient::MettreAJourBoutonValider() {
  // The check stays silent because this runs at each change of a field; the port it yields is not
  // used. The address is judged trimmed, the designation as typed.
  uint16_t port = 0;
  BtnValider->SetEnabled(!Trim(EditNomDHote->Text()).empty() && !EditDescription->Text().empty() &&
                         VerifierPortSaisi(false, port));
}

void TFicheSaisieConnexionClient::EditPortExit() {
  // Leaving the field for Cancel skips the check, so that a bad port cannot stop the user from
  // giving up.
  if (ActiveControl() == BtnAnnuler) return;
  uint16_t port = 0;
  if (!VerifierPortSaisi(true, port)) {
    // The focus comes back for an invalid port and also for an empty one, which gives no message.
    if (EditPort->CanFocus()) EditPort->SetFocus();
    return;
  }
  // A chosen server found on port 5000 is forgotten once the field holds 5001. Typing 5000 again
  // does not bring it back, as only a new search sets the flag.
  if (FAvecServeurChoisi && port != FServeurChoisi.PortTCP) FAvecServeurChoisi = false;
}

void TFicheSaisieConnexionClient::EditNomDHoteExit() {
  // The address is compared exactly as typed, without trimming.
  if (FAvecServeurChoisi && EditNomDHote->Text() != FServeurChoisi.Hote) FAvecServeurChoisi = false;
}

bool TFicheSaisieConnexionClient::ServeurChoisi(TypeAffichageServeurUDP& AServeur) const {
  // AServeur is left untouched when there is no chosen server, so callers must test the result
  // before reading it.
  if (!FAvecServeurChoisi) return false;
  AServeur = FServeurChoisi;
  return true;
}

void TFicheSaisieConnexionClient::BtnRechercherServeurUDPClick() {
  if (!FInformation) return;
  TypeAffichageServeurUDP serveur;
  // The search works on FParametres itself, so what it changes there reaches the caller even if no
  // server is chosen. The fields and flags change only on success.
  if (!RechercherServeurParUDP(FParametres, FDefauts, *FInformation, true, FNombreNumeros, FProduitsAcceptes,
                               FGenresAcceptes, LoadResString(RS_Selectionner), serveur))
    return;
  EditNomDHote->SetText(serveur.Hote);
  EditPort->SetText(TexteDePort(serveur.PortTCP));
  EditDescription->SetText(SansExtension(serveur.NomBase));
  FServeurChoisi = serveur;
  // The two flags differ: this one falls when the address or port is edited, while
  // FChoixParRecherche, once set, stays true for the rest of the form's life.
  FAvecServeurChoisi = true;
  FChoixParRecherche = true;
  SetModalResult(mrOk);
}

bool SaisirConnexionClient(IInformationApplication& AInformation, const TypeParametresRechercheUDP& ADefauts,
                           TypeParametresRechercheUDP& AParametres, bool AAvecRecherche, int32_t ANombreNumeros,
                           uint32_t AProduitsAcceptes, uint32_t AGenresAcceptes,
                           std::span<const uint16_t> APortsInterdits, String& AAdresse, uint16_t& APort,
                           String& ADesignation, TypeProduitKerbel& AGenreProduit) {
  TFicheSaisieConnexionClient fiche(nullptr);
  fiche.Preparer(AInformation, ADefauts, AParametres, AAvecRecherche, ANombreNumeros, AProduitsAcceptes,
                 AGenresAcceptes, APortsInterdits, AAdresse, APort, ADesignation);
  const bool valide = fiche.ShowModal() == mrOk;
  // Read before the early return, which is what lets the search parameters survive a cancel.
  AParametres = fiche.Parametres();
  if (!valide) return false;
  const String adresse(Trim(fiche.EditNomDHote->Text()));
  const uint16_t port = PortDeTexte(Trim(fiche.EditPort->Text()));
  // AAdresse and APort still hold the old values here, so they must be overwritten only after this
  // test. Changing just the port by hand from 5000 to 5001 gives PKB_NONASSIGNE; changing neither
  // leaves AGenreProduit as it was.
  if (adresse != AAdresse || port != APort) {
    TypeAffichageServeurUDP serveur;
    AGenreProduit = fiche.ServeurChoisi(serveur) ? serveur.GenreProduit : PKB_NONASSIGNE;
  }
  AAdresse = adresse;
  APort = port;
  // A search has overwritten the designation field with the base's name, so the caller's own
  // designation is left alone in that case.
  if (!fiche.ServeurChoisiParRecherche()) ADesignation = fiche.EditDescription->Text();
  return true;
}

}  // namespace orv
