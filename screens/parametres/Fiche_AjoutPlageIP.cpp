/*
 * Lets the user enter IP addresses in one of two ways: an address with a prefix length, held in
 * FBloc, or a first and last address, held in FPlage and cut into blocks. The radio buttons show
 * the panel of one way, and BlocsSaisis returns the blocks of the way that is selected. Each
 * address is typed in a field opened over a panel, checked by a Saisir method, then written back
 * to the panel's caption. In the mask list the position of a row gives its prefix length, so
 * filling, selecting and reading it must use the same formula.
 */
#include "screens/parametres/Fiche_AjoutPlageIP.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_EditionBlocsIp.h"
#include "screens/parametres/EditionBlocsIp.h"
#include "ui/controls/KBGroupBox.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/inputs/KBChampsSaisie.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/inputs/KBListBox.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// Long enough for an IPv6 address written in full.
constexpr int kLongueurMaxAdresse = 39;

int32_t LongueurAdresse(const TBytes& AAdresse) { return static_cast<int32_t>(AAdresse.size() * 8); }

// The parts of an IPv4 mask entry, split at ";".
std::vector<String> PartiesEntree(StringView AEntree) {
  std::vector<String> parties;
  size_t debut = 0;
  for (size_t fin = AEntree.find(u';'); fin != StringView::npos; fin = AEntree.find(u';', debut)) {
    parties.emplace_back(AEntree.substr(debut, fin - debut));
    debut = fin + 1;
  }
  parties.emplace_back(AEntree.substr(debut));
  return parties;
}

TKBSkinPanel& CreerPanneau(TComponent& AProprietaire, TWinControl& AParent, TAlign AAlign) {
  TKBSkinPanel& panneau = Creer<TKBSkinPanel>(AProprietaire);
  panneau.SetParent(&AParent);
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  panneau.SetAlign(AAlign);
  return panneau;
}

TKBPanelEdit& CreerChampAdresse(TComponent& AProprietaire, TWinControl& AParent, int AGauche, int AHaut,
                                StringView AHint, bool AHintVisible) {
  TKBPanelEdit& champ = Creer<TKBPanelEdit>(AProprietaire);
  champ.SetParent(&AParent);
  champ.SetBounds(AGauche, AHaut, 260, champ.Height());
  champ.SetHint(AHint);
  champ.SetShowHint(AHintVisible);
  return champ;
}

void Italique(TKBLabel& ALibelle) { ALibelle.Font().SetStyle({fsItalic}); }

}  // namespace

String EntreeMasque(int32_t ANombreBits, bool AIPv6) {
  String entree = u"/" + IntToStr(static_cast<int64_t>(ANombreBits));
  if (AIPv6) return entree;
  entree += u";" + AdresseIpVersTexte(TypeBlocIp::Create({255, 255, 255, 255}, ANombreBits).Plage.Debut);
  StringView classe;
  switch (ANombreBits) {
    case 0: classe = RS_ToutesLesAdresses; break;
    case 8: classe = RS_ClasseA; break;
    case 16: classe = RS_ClasseB; break;
    case 24: classe = RS_ClasseC; break;
    case 32: classe = RS_CetteAdresseSeulement; break;
    default: return entree;
  }
  return entree + u";" + LoadResString(classe);
}

int32_t LongueurSignificative(const TBytes& AAdresse) {
  for (size_t i = AAdresse.size(); i-- > 0;) {
    const uint8_t octet = AAdresse[i];
    if (octet == 0) continue;
    int bit = 7;
    while ((octet & (1u << (7 - bit))) == 0) --bit;
    return static_cast<int32_t>(i * 8) + bit + 1;
  }
  return 0;
}

TFicheAjoutePlageIP::TFicheAjoutePlageIP(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderWidth(1);
  DefinirTailleClient(*this, 520, 255);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);
  SetPosition(poMainFormCenter);
  SetKeyPreview(true);
  SetCaption(LoadResString(RS_TitreSaisieIp));

  KBSkinPanel1 = &CreerPanneau(*this, *this, alTop);
  KBSkinPanel1->SetHeight(32);
  irdbtnConfigMasque = &Creer<TKBRadioButton>(*this);
  irdbtnConfigMasque->SetParent(KBSkinPanel1);
  irdbtnConfigMasque->SetCaption(LoadResString(RS_ConfigMasque));
  irdbtnConfigMasque->SetBounds(10, 8, 90, 20);
  irdbtnConfigPlage = &Creer<TKBRadioButton>(*this);
  irdbtnConfigPlage->SetParent(KBSkinPanel1);
  irdbtnConfigPlage->SetCaption(LoadResString(RS_ConfigPlage));
  irdbtnConfigPlage->SetBounds(irdbtnConfigMasque->Left() + irdbtnConfigMasque->Width() + 5, 8, 90, 20);

  TKBSkinPanel& bas = CreerPanneau(*this, *this, alBottom);
  bas.SetHeight(34);
  const TRect marges{6, 6, 6, 6};
  btnAnnuler = &CreerBoutonDialogue(*this, bas, LoadResString(RS_AnnulerSaisieIp), mrCancel, alRight, marges);
  btnAnnuler->SetCancel(true);
  btnOk = &CreerBoutonDialogue(*this, bas, LoadResString(RS_ValiderSaisieIp), mrOk, alRight, marges);
  // This button carries mrOk and has no click handler, so its enabled state is the only guard
  // against closing with nothing entered.
  btnOk->SetEnabled(false);

  KBGroupBox1 = &Creer<TKBGroupBox>(*this);
  KBGroupBox1->SetParent(this);
  KBGroupBox1->SetCaption(u" ");
  KBGroupBox1->SetAlign(alClient);

  pnlConfigMasque = &CreerPanneau(*this, *KBGroupBox1, alClient);
  lblInformationsBloc = &CreerLibelleDialogue(*this, *pnlConfigMasque, LoadResString(RS_InformationsBloc), 10, 10);
  lblAdresseDebut = &CreerLibelleDialogue(*this, *pnlConfigMasque, LoadResString(RS_AdresseDebut), 20, 36);
  Italique(*lblAdresseDebut);
  KBPanelEditIPDebut = &CreerChampAdresse(*this, *pnlConfigMasque, 20, 54, LoadResString(RS_HintAdresseDebut), true);
  KBPanelEditIPDebut->OnClick = [this](TComponent&) {
    OuvrirSaisie(KBPanelEditIPDebut, &TFicheAjoutePlageIP::SaisirAdresseBloc);
  };
  KBLabel3 = &CreerLibelleDialogue(*this, *pnlConfigMasque, u"/", 286, 57);
  lblMasque = &CreerLibelleDialogue(*this, *pnlConfigMasque, LoadResString(RS_Masque), 300, 36);
  Italique(*lblMasque);
  icmbxMasque = &Creer<TKBComboBox>(*this);
  icmbxMasque->SetParent(pnlConfigMasque);
  icmbxMasque->SetStyle(csOwnerDrawFixed);
  icmbxMasque->SetBounds(300, 54, 180, 20);
  icmbxMasque->SetHint(LoadResString(RS_HintMasque));
  icmbxMasque->SetShowHint(false);
  icmbxMasque->SetEnabled(false);
  icmbxMasque->OnSelect = [this](TComponent&) { icmbxMasqueSelect(); };
  icmbxMasque->OnCalcItemWidth = [this](TWinControl&, TCanvas& ACanvas, int) { return LargeurElement(ACanvas); };
  icmbxMasque->OnComboBoxDrawItem = [this](TWinControl&, TCanvas& ACanvas, int AIndex, int, int, const TRect& ARect,
                                           TOwnerDrawState) { DessinerElement(ACanvas, AIndex, ARect, false); };
  icmbxMasque->OnClosedBoxDrawItem = [this](TWinControl&, TCanvas& ACanvas, int AIndex, int, int, const TRect& ARect,
                                            TOwnerDrawState) { DessinerElement(ACanvas, AIndex, ARect, true); };
  lblIndicationPlageAutorisee = &CreerLibelleDialogue(*this, *pnlConfigMasque, u"", 20, 90);
  lblIndicationPlageAutorisee->SetWordWrap(true);
  lblIndicationPlageAutorisee->SetWidth(460);
  lblIndicationPlageAutorisee->SetVisible(false);

  pnlConfigPlage = &CreerPanneau(*this, *KBGroupBox1, alClient);
  lblInformationsPlage = &CreerLibelleDialogue(*this, *pnlConfigPlage, LoadResString(RS_InformationsPlage), 10, 10);
  lblPlageDebut = &CreerLibelleDialogue(*this, *pnlConfigPlage, LoadResString(RS_DebutPlage), 20, 36);
  Italique(*lblPlageDebut);
  KBPanelEditPlageDebut = &CreerChampAdresse(*this, *pnlConfigPlage, 20, 54, LoadResString(RS_HintPlageDebut), true);
  KBPanelEditPlageDebut->OnClick = [this](TComponent&) {
    OuvrirSaisie(KBPanelEditPlageDebut, &TFicheAjoutePlageIP::SaisirDebutPlage);
  };
  lblPlageFin = &CreerLibelleDialogue(*this, *pnlConfigPlage, LoadResString(RS_FinPlage), 20, 84);
  Italique(*lblPlageFin);
  KBPanelEditPlageFin = &CreerChampAdresse(*this, *pnlConfigPlage, 20, 102, LoadResString(RS_HintPlageFin), false);
  KBPanelEditPlageFin->SetEnabled(false);
  KBPanelEditPlageFin->OnClick = [this](TComponent&) {
    OuvrirSaisie(KBPanelEditPlageFin, &TFicheAjoutePlageIP::SaisirFinPlage);
  };
  lblPlagesAutorisees = &CreerLibelleDialogue(*this, *pnlConfigPlage, LoadResString(RS_PlagesAutorisees), 300, 36);
  lblPlagesAutorisees->SetVisible(false);
  ilstbxMasquesAAjouter = &Creer<TKBListBox>(*this);
  ilstbxMasquesAAjouter->SetParent(pnlConfigPlage);
  ilstbxMasquesAAjouter->SetBounds(300, 54, 190, 110);
  ilstbxMasquesAAjouter->SetEnabled(false);
  ilstbxMasquesAAjouter->SetVisible(false);

  irdbtnConfigMasque->OnClick = [this](TComponent&) { RadioConfigClick(); };
  irdbtnConfigPlage->OnClick = [this](TComponent&) { RadioConfigClick(); };
  irdbtnConfigMasque->SetChecked(true);
  RadioConfigClick();
}

// Fills both ways of entry from the same block, so the user can switch to the range view and find
// the block's first and last address. FBloc has to be set before RemplirMasques, which reads the
// address from it.
void TFicheAjoutePlageIP::ChargerBloc(const TypeBlocIp& ABloc) {
  FBloc = ABloc;
  FPlage = ABloc.Plage;
  KBPanelEditIPDebut->SetCaption(AdresseIpVersTexte(FBloc.Plage.Debut));
  RemplirMasques(ABloc.NombreBits);
  KBPanelEditPlageDebut->SetCaption(AdresseIpVersTexte(FPlage.Debut));
  KBPanelEditPlageFin->SetCaption(AdresseIpVersTexte(FPlage.Fin));
}

TypeBlocsIp TFicheAjoutePlageIP::BlocsSaisis() const {
  if (irdbtnConfigMasque->Checked()) return FBloc.Plage.Debut.empty() ? TypeBlocsIp{} : TypeBlocsIp{FBloc};
  if (FPlage.Debut.empty()) return {};
  return PlageVersBlocs(FPlage);
}

// The field opens with the panel's present caption. The result of ASaisie is not needed: a refused
// text leaves the caption and the stored address as they were.
void TFicheAjoutePlageIP::OuvrirSaisie(TKBPanelEdit* APanel, bool (TFicheAjoutePlageIP::*ASaisie)(StringView)) {
  TypeToucheDeValidation touche = tvAucune;
  String texte = APanel->Caption();
  if (OuvrirChampSaisieSurControle(APanel, kLongueurMaxAdresse, true, false, ToucheValidationEntreeTabulation, touche,
                                   texte, nullptr))
    (this->*ASaisie)(Trim(texte));
}

bool TFicheAjoutePlageIP::SaisirAdresseBloc(StringView ATexte) {
  TBytes adresse;
  if (!TexteVersAdresseIp(ATexte, adresse) || adresse.empty()) {
    AfficherInformation(LoadResString(RS_AdresseInvalide), Caption());
    return false;
  }
  KBPanelEditIPDebut->SetCaption(AdresseIpVersTexte(adresse));
  // A new address starts as a block of one, /32 or /128, whatever prefix was chosen before;
  // RemplirMasques then selects the first row.
  FBloc = TypeBlocIp::Create(adresse, LongueurAdresse(adresse));
  RemplirMasques(FBloc.NombreBits);
  return true;
}

void TFicheAjoutePlageIP::RemplirMasques(int32_t ANombreBits) {
  icmbxMasque->SetEnabled(true);
  icmbxMasque->SetShowHint(true);
  btnOk->SetEnabled(true);
  lblIndicationPlageAutorisee->SetVisible(true);
  // A reference into FBloc, which icmbxMasqueSelect replaces at the end of this method, so adresse
  // must not be used after that call.
  const TBytes& adresse = FBloc.Plage.Debut;
  const int32_t longueur = LongueurAdresse(adresse);
  icmbxMasque->Items().Clear();
  for (int32_t bits = longueur; bits >= LongueurSignificative(adresse); --bits)
    icmbxMasque->Items().Add(EntreeMasque(bits, adresse.size() == 16));
  icmbxMasque->SetItemIndex(longueur - ANombreBits);
  icmbxMasqueSelect();
}

void TFicheAjoutePlageIP::icmbxMasqueSelect() {
  const int32_t longueur = LongueurAdresse(FBloc.Plage.Debut);
  if (longueur == 0 || icmbxMasque->ItemIndex() < 0) return;
  FBloc = TypeBlocIp::Create(FBloc.Plage.Debut, longueur - icmbxMasque->ItemIndex());
  lblIndicationPlageAutorisee->SetCaption(HintBlocIp(FBloc));
}

void TFicheAjoutePlageIP::RadioConfigClick() {
  btnOk->SetEnabled(false);
  const bool parBloc = irdbtnConfigMasque->Checked();
  pnlConfigMasque->SetVisible(parBloc);
  pnlConfigPlage->SetVisible(!parBloc);
  // FPlage may have been set by ChargerBloc while this panel was hidden, so its blocks are listed
  // on each switch to it; the call also enables OK again if there is a range.
  if (!parBloc) ActualiserBlocsPlage();
}

bool TFicheAjoutePlageIP::SaisirDebutPlage(StringView ATexte) {
  TBytes adresse;
  if (!TexteVersAdresseIp(ATexte, adresse) || adresse.empty()) {
    AfficherInformation(LoadResString(RS_AdresseInvalide), Caption());
    return false;
  }
  FPlage.Debut = adresse;
  if (FPlage.Fin.size() != adresse.size() || ComparerAdressesIp(FPlage.Fin, adresse) < 0) FPlage.Fin = adresse;
  KBPanelEditPlageDebut->SetCaption(AdresseIpVersTexte(FPlage.Debut));
  KBPanelEditPlageFin->SetCaption(AdresseIpVersTexte(FPlage.Fin));
  ActualiserBlocsPlage();
  return true;
}

bool TFicheAjoutePlageIP::SaisirFinPlage(StringView ATexte) {
  TBytes adresse;
  if (!TexteVersAdresseIp(ATexte, adresse) || adresse.empty()) {
    AfficherInformation(LoadResString(RS_AdresseInvalide), Caption());
    return false;
  }
  FPlage.Fin = adresse;
  if (FPlage.Debut.size() != adresse.size() || ComparerAdressesIp(FPlage.Debut, adresse) > 0) FPlage.Debut = adresse;
  KBPanelEditPlageDebut->SetCaption(AdresseIpVersTexte(FPlage.Debut));
  KBPanelEditPlageFin->SetCaption(AdresseIpVersTexte(FPlage.Fin));
  ActualiserBlocsPlage();
  return true;
}

void TFicheAjoutePlageIP::ActualiserBlocsPlage() {
  ilstbxMasquesAAjouter->Items().Clear();
  if (FPlage.Debut.empty()) return;
  for (const TypeBlocIp& bloc : PlageVersBlocs(FPlage)) ilstbxMasquesAAjouter->Items().Add(BlocVersTexte(bloc));
  ilstbxMasquesAAjouter->SetVisible(true);
  lblPlagesAutorisees->SetVisible(true);
  btnOk->SetEnabled(true);
  KBPanelEditPlageFin->SetEnabled(true);
  KBPanelEditPlageFin->SetShowHint(true);
}

int TFicheAjoutePlageIP::LargeurElement(TCanvas& ACanvas) {
  // FPositions[0] doubles as the mark for widths not yet measured: it becomes 5 here, so the texts
  // are measured once, on the first canvas passed in. The spaces that end the sample texts are the
  // gaps between columns. The last position is where the third column ends, hence the width of an
  // IPv4 row.
  if (FPositions[0] == 0) {
    FPositions[0] = 5;
    FPositions[1] = FPositions[0] + ACanvas.TextWidth(u"/32   ");
    FPositions[2] = FPositions[1] + ACanvas.TextWidth(u"255.255.255.255   ");
    int classe = 0;
    for (const StringView texte : {RS_CetteAdresseSeulement, RS_ClasseA, RS_ClasseB, RS_ClasseC})
      classe = std::max(classe, ACanvas.TextWidth(LoadResString(texte)));
    FPositions[3] = FPositions[2] + classe;
    FPositionIPv6 = FPositions[0] + ACanvas.TextWidth(u"/128");
  }
  switch (FBloc.Plage.Debut.size()) {
    case 4: return FPositions[3];
    case 16: return FPositionIPv6;
    default: return 0;
  }
}

void TFicheAjoutePlageIP::DessinerElement(TCanvas& ACanvas, int AIndex, const TRect& ARect, bool ABoiteFermee) {
  if (AIndex < 0 || AIndex >= icmbxMasque->Items().Count()) return;
  // Called for the positions it fills in, in case a row is drawn before a width was asked for; the
  // returned width is ignored.
  LargeurElement(ACanvas);
  const String entree = icmbxMasque->Items().Strings(AIndex);
  ACanvas.FillRect(ARect);
  // The brush is cleared only after FillRect has painted the background, otherwise the fill would
  // paint nothing; the text is then drawn over it without a box of its own.
  ACanvas.Brush().SetStyle(bsClear);
  const std::vector<String> parties = PartiesEntree(entree);
  const int haut = ARect.Top + 1;
  if (ABoiteFermee || parties.size() == 1) {
    ACanvas.TextOut(ARect.Left + (ABoiteFermee ? 0 : FPositions[0]), haut, parties[0]);
    return;
  }
  // Stops at three because FPositions[3] is a width, not a column.
  for (size_t i = 0; i < parties.size() && i < 3; ++i) ACanvas.TextOut(ARect.Left + FPositions[i], haut, parties[i]);
}

}  // namespace orv
