/*
 * Builds and shows the about window. The constructor creates the controls, Preparer fills them
 * from the application's information and hides the pictures that cannot be loaded, and
 * MettreEnPage then stacks what is left and sizes the window to it. A server's name and version
 * can be added by DefinirContexte, which must run before Preparer because the latter decides on
 * the extra line and the panel's height. AfficherAProposDe makes these calls in the right order.
 */
#include "screens/communs/FicheAProposDe.h"

#include <memory>

#include "platform/rtl/Format.h"
#include "platform/vcl/Image.h"
#include "platform/win/Ressources.h"
#include "screens/communs/Chaines_APropos.h"
#include "screens/communs/FicheMentionsLegales.h"
#include "system/environnement/InformationApplication.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// The product icon of each kind of application; the kinds left out have none.
struct TypeIconeProduit {
  TypeGenreApplicationKerbel Genre;
  StringView NomImage;
};
// A kind and its administration counterpart share one icon, for example GAI_Controleur and
// GAI_AdminControleur. A kind missing here gets an empty name from GetNomIconeProduit, which
// ChargerPng refuses, so the icon is hidden.
constexpr TypeIconeProduit kIconesProduit[] = {
    {GAI_Monoposte, u"IdentificationApplicationMonoposteOV"},
    {GAI_Client, u"IdentificationApplicationClientOV"},
    {GAI_ServeurDonnees, u"IdentificationApplicationServeurOV"},
    {GAI_AdminServeurDonnees, u"IdentificationApplicationServeurOV"},
    {GAI_ServeurHttp, u"IdentificationApplicationServeurHttpOV"},
    {GAI_AdminServeurHttp, u"IdentificationApplicationServeurHttpOV"},
    {GAI_Controleur, u"IdentificationApplicationControleurOV"},
    {GAI_AdminControleur, u"IdentificationApplicationControleurOV"},
    {GAI_ServiceWeb, u"IdentificationApplicationServiceWebOV"},
    {GAI_AdminServiceWeb, u"IdentificationApplicationServiceWebOV"},
    {GAI_AdminClientEchangeData, u"IdentificationApplicationClientEchangeDataOV"},
    {GAI_ClientEchangeData, u"IdentificationApplicationClientEchangeDataOV"},
};

// The PNG picture of that name into AImage; false (the image left empty) when the program does not
// carry it, rather than the stand-in the loader draws for a missing picture.
bool ChargerPng(TImage& AImage, StringView ANom) {
  if (ANom.empty() || !ImageRessourceExiste(ANom, RT_RCDATA)) return false;
  const std::unique_ptr<TKBPngImage> image = ChargerPngDepuisRessource(ANom);
  AImage.Picture().SetGraphic(image.get());
  // Sized to its picture.
  AImage.SetBounds(AImage.Left(), AImage.Top(), image->Width(), image->Height());
  return true;
}

// Scales a design length to the screen's DPI; lengths written as plain numbers, such as the flag's
// margin of 2, stay in pixels.
int S(int ALongueur) { return AdapterAuDPIEcran(ALongueur); }

}  // namespace

// FLargeurContenu is the fixed content width the layout starts from; the height is worked out
// later by MettreEnPage.
TFicheAProposDe::TFicheAProposDe(TComponent* AOwner) : TKBSkinForm(AOwner, 1), FLargeurContenu(S(391)) {
  SetBorderStyle(bsDialog);
  SetBorderIcons({biSystemMenu});
  SetPosition(poMainFormCenter);

  Image1 = &Creer<TImage>(*this);
  Image1->SetParent(this);
  Image1->SetAlign(alTop);
  Image1->SetCenter(true);
  Image1->SetHeight(S(201));

  ImageFlagPays = &Creer<TImage>(*this);
  ImageFlagPays->SetParent(this);
  ImageFlagPays->SetVisible(false);

  PanelNom = &Creer<TKBSkinPanel>(*this);
  PanelNom->SetParent(this);
  PanelNom->SetBevelOuter(bvNone);
  PanelNom->SetShowCaption(false);
  PanelNom->SetParentColor(true);
  PanelNom->SetHeight(S(46));

  ImageIconeProduit = &Creer<TImage>(*this);
  ImageIconeProduit->SetParent(PanelNom);
  ImageIconeProduit->SetAutoSize(true);
  LabelNomApplication = &Creer<TKBLabel>(*this);
  LabelNomApplication->SetParent(PanelNom);
  LabelNomApplication->SetAutoSize(true);
  LabelNomApplication->SetTop(S(4));
  LabelContexte = &Creer<TKBLabel>(*this);
  LabelContexte->SetParent(PanelNom);
  LabelContexte->SetAutoSize(true);
  LabelContexte->SetTop(S(26));
  LabelContexte->SetVisible(false);
  LabelWebML = &Creer<TKBLabel>(*this);
  LabelWebML->SetParent(PanelNom);
  LabelWebML->SetAutoSize(true);
  LabelWebML->SetTop(S(26));
  LabelWebML->OnClick = [this](TComponent&) { LabelWebMLClick(); };

  PanelFermer = &Creer<TKBSkinPanel>(*this);
  PanelFermer->SetParent(this);
  PanelFermer->SetBevelOuter(bvNone);
  PanelFermer->SetShowCaption(false);
  PanelFermer->SetParentColor(true);
  PanelFermer->SetHeight(S(26));
  BtnFermer = &Creer<TKBButton>(*this);
  BtnFermer->SetParent(PanelFermer);
  // Closes the modal window on a click, and SetCancel makes Escape do the same.
  BtnFermer->SetModalResult(mrCancel);
  BtnFermer->SetCancel(true);
}

// AInformationApplication must not be nil: its country, kind and version are read without a test.
// The server's information may be nil.
void TFicheAProposDe::Preparer(const Ref<IInformationApplication>& AInformationApplication) {
  FInformationApplication = AInformationApplication;
  // 1.
  SetCaption(LoadResString(RS_TitreAPropos));
  BtnFermer->SetCaption(LoadResString(RS_FermerAPropos));
  // 2. The product's picture.
  const String nomImage = NomImageAPropos();
  bool image = !nomImage.empty() && ImageRessourceExiste(nomImage, u"JPEG");
  if (image) {
    // A picture that cannot be decoded is treated like a missing one: the window still opens,
    // without it.
    try {
      const std::unique_ptr<TJPEGImage> jpeg = ChargerJpegDepuisRessource(nomImage);
      Image1->Picture().SetGraphic(jpeg.get());
      Image1->SetHeight(S(jpeg->Height()));
    } catch (const std::exception&) {
      image = false;
    }
  }
  Image1->SetVisible(image);
  // 3. The flag of a country other than the first one.
  const TypePaysDistribution pays = FInformationApplication->GetPaysDistribution();
  bool drapeau = pays != FRANCE;
  if (drapeau) {
    ImageFlagPays->SetAutoSize(true);
    ImageFlagPays->SetStretch(false);
    ImageFlagPays->SetCenter(true);
    ImageFlagPays->SetAnchors({akTop, akRight});
    // The resource name is "flag" followed by the country's code; a country whose flag the program
    // does not carry shows none.
    drapeau = ChargerPng(*ImageFlagPays, u"flag" + CodePays(pays));
  }
  ImageFlagPays->SetVisible(drapeau);
  // 4. The icon of the application kind.
  ImageIconeProduit->SetVisible(ChargerPng(*ImageIconeProduit, NomIconeProduit(FInformationApplication->GetGenre())));
  // 5. and 6.
  TFont police;
  // Works on a copy of the label's font, so bold is added to the styles it already has.
  police.Assign(LabelNomApplication->Font());
  police.SetStyle(police.Style() + TFontStyles{fsBold});
  LabelNomApplication->Font().Assign(police);
  LabelNomApplication->SetCaption(FInformationApplication->LibelleVersion(4, 18));
  // The server administered, on a line of its own under the console's name.
  const bool contexte = FInformationServeur != nullptr;
  LabelContexte->SetVisible(contexte);
  if (contexte)
    LabelContexte->SetCaption(Format(LoadResString(RS_ServeurAdministreAPropos_SS),
                                     {FNomServeur, FInformationServeur->LibelleVersion(4, 18)}));
  // The extra line takes 22: the link moves from 26 to 48 and the panel grows from 46 to 68,
  // before scaling. The three figures must change together.
  LabelWebML->SetTop(contexte ? S(48) : S(26));
  PanelNom->SetHeight(contexte ? S(68) : S(46));
  LabelWebML->SetLblStyle(lHyperText);
  LabelWebML->SetCaption(LoadResString(RS_CreditsComposants));
  // Comes last because the layout reads the visibility and sizes set above, and the width of the
  // self-sizing labels depends on their caption and font.
  MettreEnPage();
}

void TFicheAProposDe::DefinirContexte(const String& ANomServeur,
                                      const Ref<IInformationApplication>& AInformationServeur) {
  FNomServeur = ANomServeur;
  FInformationServeur = AInformationServeur;
}

// Places the controls from top to bottom, each from the one above. The client width is set first
// because PlacerPanelNom centres on it, and the height last, once the bottom of the closing panel
// is known. Unscaled, the width is 391 + 2 * 10 = 411.
void TFicheAProposDe::MettreEnPage() {
  const int largeurClient = FLargeurContenu + 2 * S(10);
  DefinirTailleClient(*this, largeurClient, ClientHeight());
  // The flag in the picture's top right corner (the picture's own when it is narrower and centred).
  const TGraphic* image = Image1->Picture().Graphic();
  const int largeurImage = image && Image1->Visible() ? image->Width() : largeurClient;
  // Right edge of the centred picture: one 391 wide in a window of 411 ends at (411 + 391) / 2 =
  // 401, so a flag 24 wide starts at 401 - 2 - 24 = 375. A picture as wide as the window, or none,
  // gives the window's own edge.
  const int droiteImage = largeurImage < largeurClient ? (largeurClient + largeurImage) / 2 : largeurClient;
  // A hidden picture takes no height, so the name panel moves up to the top.
  const int basImage = Image1->Visible() ? Image1->Height() : 0;
  ImageFlagPays->SetBounds(droiteImage - 2 - ImageFlagPays->Width(), 2, ImageFlagPays->Width(),
                           ImageFlagPays->Height());
  PanelNom->SetBounds(S(10) - 3, basImage, FLargeurContenu, PanelNom->Height());
  PlacerPanelNom();
  PanelFermer->SetBounds(0, PanelNom->Top() + PanelNom->Height() + S(5), largeurClient, PanelFermer->Height());
  BtnFermer->SetBounds(largeurClient - S(10) - BtnFermer->Width(), 0, BtnFermer->Width(), BtnFermer->Height());
  // Unscaled, with a picture 201 high and no server line, the closing panel starts at 201 + 46 + 5
  // = 252 and the client height is 252 + 26 + 5 = 283.
  DefinirTailleClient(*this, largeurClient, PanelFermer->Top() + PanelFermer->Height() + S(5));
}

// The labels' positions are relative to PanelNom, so its left is taken off after centring on the
// window: with a client width of 411, a name 200 wide and the panel at 7, the name goes to 105 - 7
// = 98.
void TFicheAProposDe::PlacerPanelNom() {
  // The name centred in the window's width, the link on the right, the icon left of the name.
  LabelNomApplication->SetLeft((ClientWidth() - LabelNomApplication->Width()) / 2 - PanelNom->Left());
  LabelContexte->SetLeft((ClientWidth() - LabelContexte->Width()) / 2 - PanelNom->Left());
  LabelWebML->SetLeft(PanelNom->Width() - LabelWebML->Width());
  // Placed after the name, whose position it uses: with the name at 98, an icon 20 wide goes to 98
  // - 5 - 20 = 73. The icon is centred on the name's height.
  ImageIconeProduit->SetBounds(
      LabelNomApplication->Left() - S(5) - ImageIconeProduit->Width(),
      LabelNomApplication->Top() + (LabelNomApplication->Height() - ImageIconeProduit->Height()) / 2,
      ImageIconeProduit->Width(), ImageIconeProduit->Height());
}

// The focus is given here rather than in the constructor, when the window is not yet shown and
// could not take it.
void TFicheAProposDe::Activate() {
  TKBSkinForm::Activate();
  if (BtnFermer->CanFocus()) BtnFermer->SetFocus();
}

void TFicheAProposDe::LabelWebMLClick() {
  // Without Preparer there is no application information, and the version passed is then an empty
  // text.
  TFicheMentionsLegales::Afficher(7,
                                  FInformationApplication ? FInformationApplication->LibelleVersion(1, 0) : String());
}

// Answers to IAProposDe and to IInterface with the same pointer. Any other identifier clears AObj,
// so the caller is not left with an old pointer.
HRESULT TFicheAProposDeOV::QueryInterface(const Guid& AIid, void** AObj) {
  if (AIid == IAProposDe::IID || AIid == IInterface::IID) {
    *AObj = static_cast<IAProposDe*>(this);
    return S_OK;
  }
  *AObj = nullptr;
  return E_NOINTERFACE;
}

// Preparer looks for this picture among the JPEG resources; renaming the resource without this
// text would simply hide the picture.
String TFicheAProposDeOV::GetNomImageAPropos() { return u"APropos_OV"; }

String TFicheAProposDeOV::GetNomIconeProduit(TypeGenreApplicationKerbel AGenre) {
  for (const TypeIconeProduit& icone : kIconesProduit)
    if (icone.Genre == AGenre) return String(icone.NomImage);
  return {};
}

void AfficherAProposDe(const Ref<IInformationApplication>& AInformationApplication, const String& ANomServeur,
                       const Ref<IInformationApplication>& AInformationServeur) {
  TFicheAProposDeOV fiche(nullptr);
  // Skipped without server information: the name alone would not show, since Preparer tests only
  // FInformationServeur.
  if (AInformationServeur) fiche.DefinirContexte(ANomServeur, AInformationServeur);
  fiche.Preparer(AInformationApplication);
  fiche.ShowModal();
}

}  // namespace orv
