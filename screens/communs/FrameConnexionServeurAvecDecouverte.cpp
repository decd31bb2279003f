/*
 * Shows a server's address and TCP port as two clickable captions and turns inputs and searches
 * into events for the host. The host gives the values with InitialiserConnexion and calls
 * ActiverRechercheUDP if it wants the search. Validating an address leads straight into the port
 * input. Entered and found ports both go through AnnoncerPort, which decides whether FPortTCP
 * moves, and the port caption is then redrawn from that field. The search takes its settings from
 * a service in the extension dictionary and writes two of them back.
 */
#include "screens/communs/FrameConnexionServeurAvecDecouverte.h"

#include "comm/channels/AdresseSocket.h"
#include "comm/channels/Ports.h"
#include "comm/discovery/ParametresRechercheUDP.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/properties/PiktFontCodes.h"
#include "platform/win/Ressources.h"
#include "screens/communs/Chaines_ConnexionServeur.h"
#include "screens/communs/FicheRechercheServeurParUDP.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/forms/I_Saisies.h"
#include "ui/inputs/KBChampsSaisie.h"
#include "ui/inputs/SaisiePort.h"

namespace orv {

namespace {

constexpr int kLongueurMaxAdresse = 100;

TKBPanelEdit& ChampCadre(TKBSkinFrame& ACadre, int32_t ATop, int32_t ALargeur) {
  auto& champ = Creer<TKBPanelEdit>(ACadre);
  champ.SetParent(&ACadre);
  champ.SetBounds(220, ATop, ALargeur, champ.Height());
  champ.SetCaption(u"");
  // A press first ends an input in progress elsewhere.
  champ.OnMouseDown = [](TComponent&, TMouseButton, TShiftState, int, int) {
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
  };
  return champ;
}

}  // namespace

String AdresseAnnoncee(StringView ATexte) {
  // The copy without spaces, tabs and no-break spaces is returned only if it parses as IPv4 or
  // IPv6. "poste 1" becomes "poste1", which is neither, so the text comes back with its space. An
  // empty text comes back empty.
  String sansBlancs;
  for (char16_t c : ATexte)
    if (c != u' ' && c != u'\t' && c != u'\u00A0') sansBlancs.push_back(c);
  // Only receives the parsed address; whether the parsing succeeds is all that matters here.
  sockaddr_storage adresse;
  if (!sansBlancs.empty() && (TexteVersAdresseSocket(kFamilleIPv4, sansBlancs, adresse) ||
                              TexteVersAdresseSocket(kFamilleIPv6, sansBlancs, adresse)))
    return sansBlancs;
  return String(ATexte);
}

TFrame_ConnexionServeurAvecDecouverte::TFrame_ConnexionServeurAvecDecouverte(TComponent* AOwner)
    : TKBSkinFrame(AOwner) {
  SetBounds(0, 0, 400, 84);
  LabelAdresseIP = &CreerLibelleDialogue(*this, *this, LoadResString(RS_LibelleAdresseMachine), 0, 3);
  EditAdresseIP = &ChampCadre(*this, 0, 170);
  EditAdresseIP->OnClick = [this](TComponent&) { EditAdresseIPClick(); };
  LabelPortTCP = &CreerLibelleDialogue(*this, *this, LoadResString(RS_LibellePortTCP), 0, 31);
  EditPortTCP = &ChampCadre(*this, 28, 70);
  EditPortTCP->OnClick = [this](TComponent&) { EditPortTCPClick(); };
  LabelRechercheUDP = &CreerLibelleDialogue(*this, *this, LoadResString(RS_LibelleRechercheServeurUDP), 0, 59);
  LabelRechercheUDP->SetVisible(false);
  BtnRechercheUDP = &Creer<TKBFlatBoutonImage>(*this);
  BtnRechercheUDP->SetParent(this);
  // The left position is provisional: ActiverRechercheUDP moves the button to the right of its
  // label once that is measured.
  BtnRechercheUDP->SetBounds(0, 56, 22, 22);
  BtnRechercheUDP->DefinirPicto(C_icon_search, clNone);
  BtnRechercheUDP->SetVisible(false);
  BtnRechercheUDP->OnClick = [this](TComponent&) { BtnRechercheUDPClick(); };
}

void TFrame_ConnexionServeurAvecDecouverte::InitialiserConnexion(StringView AAdresse, uint16_t APortTCP, bool AActif) {
  // Set directly and not through AnnoncerPort, so no check is made and no event is raised. Later
  // ports are compared with this value to tell whether they changed.
  FPortTCP = APortTCP;
  EditAdresseIP->SetCaption(AAdresse);
  EditPortTCP->SetCaption(TexteDePort(APortTCP));
  EditAdresseIP->SetEnabled(AActif);
  EditPortTCP->SetEnabled(AActif);
  BtnRechercheUDP->SetEnabled(AActif);
}

void TFrame_ConnexionServeurAvecDecouverte::ActiverRechercheUDP(int32_t ANombreNumeros, uint32_t AProduitsAcceptes,
                                                                uint32_t AGenresAcceptes, bool AAvecNomBase,
                                                                StringView ATitre, StringView AConsigne) {
  FNombreNumeros = ANombreNumeros;
  FProduitsAcceptes = AProduitsAcceptes;
  FGenresAcceptes = AGenresAcceptes;
  FAvecNomBase = AAvecNomBase;
  FTitre = String(ATitre);
  FConsigne = String(AConsigne);
  TRect taille;
  LabelRechercheUDP->CalculerTailleAuto(taille, 0, true);
  BtnRechercheUDP->SetLeft(LabelRechercheUDP->Left() + LabelRechercheUDP->Width() + 10);
  LabelRechercheUDP->SetVisible(true);
  BtnRechercheUDP->SetVisible(true);
}

// Cancelling the address input skips the port input, but SurFinSaisie is raised in both cases,
// once per click and after the port input if there was one.
void TFrame_ConnexionServeurAvecDecouverte::EditAdresseIPClick() {
  TypeToucheDeValidation touche = tvAucune;
  String texte = EditAdresseIP->Caption();
  if (OuvrirChampSaisieSurControle(EditAdresseIP, kLongueurMaxAdresse, true, false, nullptr, touche, texte, nullptr)) {
    const String saisi(Trim(texte));
    EditAdresseIP->SetCaption(saisi);
    AnnoncerAdresse(saisi);
    // The port follows, as if its field had been clicked.
    SaisirPort();
  }
  if (SurFinSaisie) SurFinSaisie();
}

void TFrame_ConnexionServeurAvecDecouverte::EditPortTCPClick() {
  SaisirPort();
  if (SurFinSaisie) SurFinSaisie();
}

// Returns true once the input is validated, even if AnnoncerPort then refuses the port.
bool TFrame_ConnexionServeurAvecDecouverte::SaisirPort() {
  TypeToucheDeValidation touche = tvAucune;
  // The input edits a copy, so a cancel leaves FPortTCP as it was.
  uint16_t port = FPortTCP;
  if (!SaisirPortSurPlace(port, EditPortTCP, EditPortTCP->RectangleTexte(0), touche, true, false, true, true, {}))
    return false;
  AnnoncerPort(port);
  // Redrawn from FPortTCP and not from the typed port, so a refused port gives way to the former
  // one.
  EditPortTCP->SetCaption(TexteDePort(FPortTCP));
  // Raised for each validated input: entering 5000 over 5000 raises this event but not
  // SurChangementPort.
  if (SurModification) SurModification();
  return true;
}

void TFrame_ConnexionServeurAvecDecouverte::AnnoncerAdresse(StringView ATexte) {
  const String adresse = AdresseAnnoncee(ATexte);
  // An empty address is not announced, which keeps the event's promise to its listeners.
  if (!adresse.empty() && SurChangementAdresse) SurChangementAdresse(adresse);
}

void TFrame_ConnexionServeurAvecDecouverte::AnnoncerPort(uint16_t APort) {
  // Leaving before the check means that confirming the same port shows no message.
  if (APort == FPortTCP) return;
  String message;
  const bool accepte = VerifierPort(APort, false, {}, message);
  // Shown before the verdict is looked at, because an accepted port may come with a message too.
  if (!message.empty()) AfficherInformation(message, u"");
  if (!accepte) return;
  // Stored before the event, so a listener that calls PortTCP() already reads the new port.
  FPortTCP = APort;
  if (SurChangementPort) SurChangementPort(APort);
}

void TFrame_ConnexionServeurAvecDecouverte::BtnRechercheUDPClick() {
  try {
    TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
    Ref<IParametresRechercheUDP> service = dictionnaire.Get<IParametresRechercheUDP>();
    Ref<IInformationApplication> information = dictionnaire.Get<IInformationApplication>();
    // A local copy that the search can change; the service receives the port and group address
    // back only at the end.
    TypeParametresRechercheUDP parametres = service->Parametres();
    TypeAffichageServeurUDP serveur;
    const bool choisi = RechercherServeurParUDP(parametres, service->ParametresParDefaut(), *information, FAvecNomBase,
                                                FNombreNumeros, FProduitsAcceptes, FGenresAcceptes,
                                                LoadResString(RS_Selectionner), serveur, FTitre, FConsigne);
    if (choisi) {
      EditAdresseIP->SetCaption(serveur.Hote);
      AnnoncerAdresse(serveur.Hote);
      AnnoncerPort(serveur.PortTCP);
      // Shows the port that AnnoncerPort kept, which is the former one if the found port was
      // refused.
      EditPortTCP->SetCaption(TexteDePort(FPortTCP));
    }
    // Written back whether or not a server was chosen, so settings changed during a cancelled
    // search are kept. An exception thrown by the search skips this and SurFinSaisie.
    service->DefinirPort(parametres.Port);
    service->DefinirAdresseGroupe(parametres.AdresseGroupe);
    if (SurFinSaisie) SurFinSaisie();
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so without this handler the next one would
    // swallow a lack of memory.
    throw;
  } catch (const std::exception&) {
    // A search that could not run leaves the frame as it was.
  }
}

}  // namespace orv
