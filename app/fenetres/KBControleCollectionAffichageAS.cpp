/*
 * Draws a vertical band of tabs, each with an icon and a label on a background that depends on its
 * state. The band creates the tabs through the factory set in its constructor, gives them its own
 * width and holds the colour set they read when painting. Icon size and font drive the geometry,
 * so the font has to be prepared before any text is measured. Selecting a tab runs the base
 * selection, then tells the listener about the resulting display, then lays the band out again.
 */
#include "app/fenetres/KBControleCollectionAffichageAS.h"

#include "administration/entites/MoteurAffichageAS.h"
#include "administration/entites/OngletsAS.h"
#include "app/fenetres/FournisseurImagesOngletsAS.h"
#include "platform/vcl/Graphics.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// The rounded side of the hot and current backgrounds: the left one, towards the bar.
constexpr int kCoteArrondi = 3;
// At 96 DPI; the drawing scales it to the screen.
constexpr int kDiametreArrondi = 8;
constexpr int kTaillePolice = 10;

}  // namespace

// ---- TKBControleCollectionAffichageAS

TKBControleCollectionAffichageAS::TKBControleCollectionAffichageAS(TComponent* AOwner)
    : TKBControleCollectionAffichage(AOwner) {
  SetClasseOnglet([](TKBControleCollectionAffichage& ABande, TObjetAffichage& AObjet) {
    // The cast relies on this factory being installed on bands of this class, as the constructor
    // does for itself.
    return PtrOnglet(new TGraphicOngletAS(static_cast<TKBControleCollectionAffichageAS&>(ABande), AObjet));
  });
  SetOrientation(OGT_Vertical);
}

void TKBControleCollectionAffichageAS::SetJeuxCouleurs(const TJeuxCouleurs& AJeuxCouleurs) {
  FJeuxCouleurs = AJeuxCouleurs;
  // Tabs read the colours while painting, so repainting them is enough to apply the new set.
  for (const PtrOnglet& onglet : Onglets()) onglet->Invalidate();
}

void TKBControleCollectionAffichageAS::SelectionnerOnglet(TGraphicTab& AOnglet, bool AParClic) {
  TKBControleCollectionAffichage::SelectionnerOnglet(AOnglet, AParClic);
  TObjetAffichage* affichage = AffichageSurClicOngletAS(AOnglet.ObjetAffichage());
  // A click that yields no display is not announced, but the layout below still runs.
  if (FOnChangementAffichage && affichage) FOnChangementAffichage(*this, *affichage);
  MettreEnPage();
}

void TKBControleCollectionAffichageAS::MettreEnPage() {
  // Widths are settled before the base places the tabs, and only tabs whose width differs are
  // touched.
  for (const PtrOnglet& onglet : Onglets())
    if (onglet->Width() != Width()) onglet->SetWidth(Width());
  TKBControleCollectionAffichage::MettreEnPage();
}

// ---- TGraphicOngletAS

TGraphicOngletAS::TGraphicOngletAS(TKBControleCollectionAffichageAS& ABande, TObjetAffichage& AObjet)
    : TGraphicTab(ABande, AObjet) {}

// Null when the displayed object is not a TOngletAS; the icon methods then give no image and a
// zero size.
TOngletAS* TGraphicOngletAS::Onglet() const { return dynamic_cast<TOngletAS*>(&ObjetAffichage()); }

IImageOngletAS* TGraphicOngletAS::ImageCourante() const {
  const TOngletAS* onglet = Onglet();
  return onglet ? onglet->ImageAffichee(Bande().Enabled(), Survole()).get() : nullptr;
}

// Measured on the normal image whatever the tab's state, so the label does not move when hovering
// swaps the image.
TSize TGraphicOngletAS::TailleIcone() const {
  const TOngletAS* onglet = Onglet();
  const Ref<IImageOngletAS> normale = onglet ? onglet->Image(IOA_Normale) : nullptr;
  return normale ? TSize{normale->Largeur(), normale->Hauteur()} : TSize{0, 0};
}

TRect TGraphicOngletAS::RectIcone() const {
  const TSize icone = TailleIcone();
  // Centred vertically: a tab 40 high with an icon 24 high puts it from 8 to 32.
  const int haut = (Height() - icone.cy) / 2;
  return Rect(0, haut, icone.cx, haut + icone.cy);
}

void TGraphicOngletAS::PreparerPolice() {
  TFont& police = Canvas().Font();
  police.Assign(Font());
  // The current tab writes white and the others the theme's text colour, unless it cannot be read
  // on the tab's background (white on a light colour set, dark text on a dark hovered tab).
  const TJeuxCouleurs& jeu = static_cast<const TKBControleCollectionAffichageAS&>(Bande()).GetJeuxCouleurs();
  // Follows the colours the background methods fill with. Being current wins over being hovered,
  // so a tab that is both is judged against the light colour.
  const TColor fond = EstCourant() ? jeu.CouleurClaire : Survole() ? jeu.CouleurFoncee : GetCouleurFond();
  police.SetColor(EstCourant() ? ChoisirCouleurTexteLisible(fond, clWhite, GetCouleurTexte())
                               : ChoisirCouleurTexteLisible(fond, GetCouleurTexte(), clWhite));
  police.SetStyle(TFontStyles{});
  police.SetSize(kTaillePolice);
}

// Prepares the font first because the geometry depends on the height of a digit in it. The label
// height is passed as 0, since this call is what determines it.
TRect TGraphicOngletAS::RectLibelle() {
  PreparerPolice();
  const TSize icone = TailleIcone();
  const TypeGeometrieOngletAS geometrie = GeometrieOngletAS(icone.cx, icone.cy, 0, Canvas().TextHeight(u"0"));
  return Rect(geometrie.GaucheTexte, 0, Width(), geometrie.BasTexte);
}

// In this vertical band the value returned is the tab's height, and the mode is ignored.
// RectLibelle must come first, as it also sets the font that TextHeight then measures.
int TGraphicOngletAS::LargeurPourMode(uint8_t) {
  const TRect texte = RectLibelle();
  const TSize icone = TailleIcone();
  return GeometrieOngletAS(icone.cx, icone.cy, texte.Height(), Canvas().TextHeight(u"0")).Hauteur;
}

void TGraphicOngletAS::DessinerLibelle() {
  // A clear brush lets the background already painted show through behind the letters.
  Canvas().Brush().SetStyle(bsClear);
  PreparerPolice();
  DessinerTexteCentreDansRect(Canvas(), RectLibelle(), Libelle(), atGauche, TypeOptionsTexte{otUneLigne}, clNone);
}

void TGraphicOngletAS::DessinerFondNormal() {
  Canvas().Brush().SetStyle(bsSolid);
  Canvas().Brush().SetColor(GetCouleurFond());
  Canvas().FillRect(ClientRect());
  DessinerIcone();
}

void TGraphicOngletAS::DessinerFondSurvole() {
  DessinerFondArrondi(static_cast<TKBControleCollectionAffichageAS&>(Bande()).GetJeuxCouleurs().CouleurFoncee);
}

void TGraphicOngletAS::DessinerFondCourant() {
  DessinerFondArrondi(static_cast<TKBControleCollectionAffichageAS&>(Bande()).GetJeuxCouleurs().CouleurClaire);
}

void TGraphicOngletAS::DessinerFondArrondi(TColor ACouleur) {
  Canvas().Brush().SetStyle(bsSolid);
  // The whole tab is filled with the plain background first, so that the corners left outside the
  // rounded shape do not keep old pixels.
  Canvas().Brush().SetColor(GetCouleurFond());
  Canvas().FillRect(ClientRect());
  Canvas().Brush().SetColor(ACouleur);
  Canvas().Pen().SetColor(ACouleur);
  RemplirOngletArrondi(Canvas(), ClientRect(), kCoteArrondi, kDiametreArrondi, 255);
  // Drawn last, since the fills above would cover it.
  DessinerIcone();
}

void TGraphicOngletAS::DessinerIcone() {
  const TKBPngImage* image = ImagePngOngletAS(ImageCourante());
  // A missing or empty image leaves only the background, while the geometry still reserves the
  // normal icon's room.
  if (!image || image->Empty()) return;
  const TRect rect = RectIcone();
  Canvas().Draw(rect.Left, rect.Top, *image);
}

}  // namespace orv
