/*
 * Draws pictogram glyphs or short text on a canvas, with an optional corner sign and overlays
 * covering the whole frame. DessinerCaracteresPikt is the centre: it sizes and aligns one box for
 * the main characters and one for the sign, then either returns the rectangle or paints. The sign
 * must first go through CompleterSuperposition, which settles its glyph, shape and colour. The
 * bitmap, PNG and image tag functions draw through the same path on a bitmap of their own.
 * Measuring uses the canvas font as scratch space, so the order of font changes matters
 * throughout.
 */
#include "ui/pictograms/DessinPiktFont.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>

#include "foundation/logging/DebuggerListeImage.h"
#include "foundation/logging/TraceSimple.h"
#include "platform/rtl/Unicode.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "ui/drawing/BalisesImages.h"
#include "ui/drawing/DessinGdiPlus.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// clang-format off
constexpr TypeSigneSuperposition kSignes[] = {
    {0, fmDetoure, fcNone},  // fsNone
    {C_icon_fermeture_widget, fmDetoure, fcRed},  // fsCheckNone
    {C_icon_ok, fmDetoure, fcGrayed},  // fsCheckPartial
    {C_icon_ok, fmDetoure, fcGreen},  // fsCheckAll
    {C_icon_remove, fmDetoure, fcRed},  // fsDelete
    {C_icon_lock, fmEllipse, fcNone},  // fsLock
    {C_icon_unlock, fmEllipse, fcNone},  // fsUnlock
    {C_icon_asterisk, fmEllipse, fcNone},  // fsAsterisk
    {C_icon_question, fmDetoure, fcNone},  // fsQuestion
    {C_icon_exclamation, fmDetoure, fcNone},  // fsExclamation
    {C_icon_exclamation_sign, fmEllipse, fcNone},  // fsExclamationRond
    {C_icon_info_widget, fmRect, fcNone},  // fsInformation
    {C_icon_arobase, fmEllipse, fcNone},  // fsMail
    {C_icon_piece_jointe, fmEllipse, fcNone},  // fsPJ
    {C_icon_user, fmEllipse, fcNone},  // fsIndividu
    {C_icon_info_sondage_publier, fmEllipse, fcNone},  // fsNet
    {C_icon_pastille_evaluation, fmEllipse, fcNone},  // fsPastille
    {C_icon_ne_pas_deranger, fmEllipse, fcNone},  // fsNePasDeranger
    {C_icon_radio_off, fmEllipse, fcNone},  // fsCircle
    {C_icon_plus, fmEllipse, fcNone},  // fsAjouter
    {C_icon_lien_entrepartie, fmEllipse, fcNone},  // fsLien
    {C_icon_star, fmEllipse, fcNone},  // fsEtoile
    {C_icon_repeat, fmEllipse, fcNone},  // fsRepeat
    {C_icon_refresh, fmEllipse, fcNone},  // fsRefresh
    {C_icon_resize_vertical, fmEllipse, fcNone},  // fsResizeV
    {C_icon_resize_horizontal, fmEllipse, fcNone},  // fsResizeH
    {C_icon_arrow_left, fmEllipse, fcNone},  // fsArrowLeft
    {C_icon_arrow_right, fmEllipse, fcNone},  // fsArrowRight
    {C_icon_arrow_up, fmEllipse, fcNone},  // fsArrowUp
    {C_icon_arrow_down, fmEllipse, fcNone},  // fsArrowDown
    {C_icon_cle, fmEllipse, fcNone},  // fsConfig
    {C_icon_vs, fmRect, fcRed},  // fsVS
    {C_icon_time, fmEllipse, fcNone},  // fsHeure
    {C_icon_cog, fmEllipse, fcNone},  // fsParam
    {C_icon_competence_absent, fmEllipse, fcNone},  // fsAbsent
    {C_icon_entreprise, fmRect, fcNone},  // fsEntreprise
    {C_icon_reply, fmEllipse, fcNone},  // fsReply
    {C_icon_pencil, fmRect, fcNone},  // fsEditer
    {C_icon_search, fmEllipse, fcNone},  // fsLoupe
    {C_icon_eleve, fmEllipse, fcNone},  // fsEleve
    {C_icon_tabrix_permanence, fmDetoure, fcNone},  // fsSablier
    {C_icon_alternance, fmRect, fcNone},  // fsAlternance
    {C_icon_percent, fmEllipse, fcNone},  // fsPourCent
    {C_icon_list, fmRect, fcNone},  // fsListe
    {C_icon_bell, fmEllipse, fcNone},  // fsCloche
    {C_icon_livret_competence, fmEllipse, fcNone},  // fsLaurier
    {C_icon_medkit, fmRect, fcNone},  // fsPremierSecours
    {C_icon_sens_interdit, fmEllipse, fcNone},  // fsSensInterdit
    {C_icon_fiche_t_vide, fmRect, fcNone},  // fsFicheTVide
    {C_icon_fiche_T, fmRect, fcNone},  // fsFicheTPleine
    {C_icon_bullhorn, fmEllipse, fcNone},  // fsMegaphone
    {C_icon_ballon_foot, fmEllipse, fcNone},  // fsJeuExterieur
    {C_icon_comment_vide, fmEllipse, fcNone},  // fsBulleVide
    {C_icon_fleche_num_bas, fmEllipse, fcNone},  // fsDeploye
    {C_icon_fleche_num_gauche, fmEllipse, fcNone},  // fsReploye
    {C_icon_fiche_cours_partage, fmEllipse, fcNone},  // fsPartage
    {C_icon_eye_open, fmEllipse, fcNone},  // fsOeil
    {C_icon_envoyer, fmEllipse, fcNone},  // fsEnvoyer
    {C_icon_food, fmDetoure, fcNone},  // fsFood

};
// clang-format on
static_assert(std::size(kSignes) == fsFood + 1, "one row per sign");

// The sign's value is the row index, so the rows must follow the order of the enumeration; the
// assertion above checks only their number. A value past the end gets the fsNone row, which has no
// glyph, instead of a read beyond the table.
const TypeSigneSuperposition& Signe(TypePiktFontSuperposition ASigne) {
  return kSignes[ASigne < std::size(kSignes) ? ASigne : fsNone];
}

// The red the lock and the do-not-disturb signs take when no colour is asked for.
bool RougeParDefaut(TypePiktFontSuperposition ASigne) { return ASigne == fsLock || ASigne == fsNePasDeranger; }

}  // namespace

std::span<const TypeSigneSuperposition> SignesSuperposition() { return kSignes; }

// True when something settles the sign's colour: one asked for (fcBaseColor counts), one fixed in
// the table, or the default red. With fcNone asked for, fsVS gives true through its fixed red,
// fsLock through the default, and fsMail gives false.
bool SuperpositionAvecCouleur(const TypeInfoChar& AInfo) {
  const TypeInfoSuperposition& s = AInfo.InfoSuperposition;
  return s.SuperposClr != fcNone || Signe(s.Superposition).CouleurFixe != fcNone || RougeParDefaut(s.Superposition);
}

void CompleterSuperposition(const TCanvas& ACanvas, TypeInfoSuperpositionInternalReserved& ASuperposition,
                            TypePiktFontState AEtat) {
  // Everything is derived from Origin, which must therefore be filled in before the call.
  const TypeInfoSuperposition& origine = ASuperposition.Origin;
  const TypeSigneSuperposition& signe = Signe(origine.Superposition);
  ASuperposition.SuperposChar = signe.Glyphe;
  ASuperposition.FillMode = signe.Remplissage;
  // The base colour is settled first and returns at once, so it beats even a colour fixed in the
  // table. It reads the font colour the canvas has now, which is why DessinerPictogramme sets its
  // own colour before preparing the sign.
  if (origine.SuperposClr == fcBaseColor) {
    ASuperposition.SuperposTColor = AEtat == efsDisabled ? GetCouleurPictogramme(false) : ACanvas.Font().Color();
    return;
  }
  // A fixed colour wins over the one asked for: fsCheckAll asked for in fcBlue stays fcGreen.
  // fsLock has no fixed colour, so fcBlue is kept and only fcNone turns into red on the next line.
  TypePiktFontColor couleur = signe.CouleurFixe != fcNone ? signe.CouleurFixe : origine.SuperposClr;
  if (couleur == fcNone && RougeParDefaut(origine.Superposition)) couleur = fcRed;
  ASuperposition.SuperposTColor = CouleurPiktFont(couleur, AEtat);
}

// Gives 0 when the module has no such resource. A font added from memory is visible to this
// process only and stays until the process ends, so the caller can drop the handle after testing
// it.
HFONTMEMOIRE ChargerPolicePikt(HMODULE AModule) {
  TBytes octets;
  if (!TrouverRessource(AModule, RT_RCDATA, u"PiktFont", octets)) return 0;
  uint32_t nombre = 0;
  return AddFontMemResourceEx(octets, nombre);
}

bool InstallerPolicePikt(HMODULE AModule) {
  // A missing resource, a refused font and a standard exception all end the same way, with one
  // trace and false, so that start-up can go on.
  try {
    if (ChargerPolicePikt(AModule) != 0) return true;
  } catch (const std::exception&) {
    // Reported below as a font that did not install.
  }
  TTraceSimple::Tracer(
      u"Affichage",
      u"Police des pictogrammes non installée : la ressource PiktFont manque ou n'est pas une police ; "
      u"les pictogrammes sont dessinés sans elle",
      1);
  return false;
}

TColor CouleurPiktFont(TypePiktFontColor ACouleur, TypePiktFontState AEtat) {
  // The disabled state is tested before the colour, so a red and a green pictogram look alike once
  // disabled.
  if (AEtat == efsDisabled) return GetCouleurPictogramme(false);
  // The pressed state asks for the light variant of a colour. White and black have a single form
  // and ignore it.
  const bool claire = AEtat == efsDown;
  switch (ACouleur) {
    case fcRed: return GetCouleurRouge(claire);
    case fcGreen: return GetCouleurVerte(claire);
    case fcBlue: return GetCouleurBleue(claire);
    case fcLightBlue: return GetCouleurBleuClair(claire);
    case fcOrange: return GetCouleurOrange(claire);
    case fcGrayed: return GetCouleurGrise(claire);
    case fcWhite: return GetCouleurBlanche();
    case fcBlack: return GetCouleurNoire();
    // These two name no colour of their own and fall to the last line: white when pressed, else
    // the normal pictogram colour. A caller wanting the real base colour must handle fcBaseColor
    // before calling.
    case fcNone:
    case fcBaseColor: break;
  }
  return claire ? GetCouleurBlanche() : GetCouleurPictogramme(true);
}

namespace {

// Half of a difference, to the nearest integer and a half to the even one.
int MoitieArrondie(int ADifference) { return static_cast<int>(std::nearbyint(ADifference / 2.0)); }

}  // namespace

// Places content of height Size.cy inside the zone by moving its edges. Centring moves only the
// top: content 10 high in a zone from 0 to 20 gives 5 to 20. An odd difference rounds its half to
// the even number, so 5 gives 2 and 7 gives 4.
void TypeDrawInfo::VAlign(TVerticalAlignment AAlignement) {
  const int hauteur = ZoneRect.Height();
  switch (AAlignement) {
    case taAlignTop: ZoneRect.Bottom = ZoneRect.Top + Size.cy; break;
    case taAlignBottom: ZoneRect.Top = ZoneRect.Bottom - Size.cy; break;
    case taVerticalCenter: ZoneRect.Top += MoitieArrondie(hauteur - Size.cy); break;
  }
}

void TypeDrawInfo::HAlign(TAlignment AAlignement, TypePiktFontHorsCadre AHorsCadre) {
  // Taken before any edge moves, since the cases below change the zone and still need the original
  // width.
  const int largeur = ZoneRect.Width();
  switch (AAlignement) {
    case taLeftJustify: ZoneRect.Right = ZoneRect.Left + Size.cx; break;
    case taCenter:
      ZoneRect.Left += MoitieArrondie(largeur - Size.cx);
      ZoneRect.Right = ZoneRect.Left + Size.cx;
      break;
    case taRightJustify:
      // Only a right-aligned box can leave the frame. With a zone from 0 to 30 and a box 18 wide,
      // hcNone gives 12 to 30, hcMoins1_3 gives 20 to 38, hcMoins1_4 gives 23 to 41 and hcACote
      // gives 30 to 48. hcNone returns early because its right edge must stay where it is; the
      // others rebuild it from the new left edge.
      switch (AHorsCadre) {
        case hcNone: ZoneRect.Left = ZoneRect.Right - Size.cx; return;
        case hcMoins1_3: ZoneRect.Left = ZoneRect.Right - largeur / 3; break;
        case hcMoins1_4: ZoneRect.Left = ZoneRect.Right - largeur / 4; break;
        case hcACote: ZoneRect.Left = ZoneRect.Right; break;
      }
      ZoneRect.Right = ZoneRect.Left + Size.cx;
      break;
  }
}

// Fits the text in two steps: a first font height from the width, then a correction from the ink
// really measured. The font is left changed on the canvas, and the box records its name, style and
// height so that the caller can select it again for drawing. The style is the one the canvas
// already had.
void PreparerBoiteTexte(TCanvas& ACanvas, TSize ACible, TypeDrawInfo& ABoite) {
  ACanvas.Font().SetName(NomPoliceTexteSigne(ABoite.Texte));
  ABoite.FontName = ACanvas.Font().Name();
  ABoite.FontStyles = ACanvas.Font().Style();
  ABoite.Size = ACible;
  if (!ABoite.Texte.empty()) {
    AjusterPoliceALaLargeur(ACanvas, ABoite.Size, ABoite.Texte);
    MesurerEncreTexte(ACanvas, ABoite.Texte, ABoite.Size, ABoite.Origin);
  }
  // An empty ink box (a text of spaces) keeps the fitted height rather than dividing by zero.
  double echelle = ABoite.Size.cy > 0 ? static_cast<double>(ACible.cy) / ABoite.Size.cy : 1.0;
  // Ink wider than tall must also respect the width. With a target of 30 by 20 and ink of 24 by
  // 10, the height alone would allow a scale of 2, but the width limits it to 1.25. The width
  // cannot be zero here, as it exceeds the height.
  if (ABoite.Size.cy < ABoite.Size.cx) echelle = std::min(echelle, static_cast<double>(ACible.cx) / ABoite.Size.cx);
  // The new height must be set before TextWidth is called, because the width stored in the box is
  // measured at the final size rather than scaled from the ink.
  ACanvas.Font().SetHeight(static_cast<int>(ACanvas.Font().Height() * echelle));
  ABoite.TexteWidth = ACanvas.TextWidth(ABoite.Texte);
  ABoite.Size.cx = ABoite.Texte.empty() ? static_cast<int>(ABoite.Size.cx * echelle) : ABoite.TexteWidth;
  // The ink offset was measured at the first font height, so it shrinks or grows with the text.
  // AppliquerOrigine subtracts it later.
  ABoite.Origin.X = static_cast<int>(ABoite.Origin.X * echelle);
  ABoite.Origin.Y = static_cast<int>(ABoite.Origin.Y * echelle);
  ABoite.Size.cy = static_cast<int>(ABoite.Size.cy * echelle);
  ABoite.FontHeight = ACanvas.Font().Height();
  TDebuggerListeImage::TraceTexteBrut(ABoite.Texte);
}

// Glyphs skip the ink measurement used for text: the size comes from the width fitting alone, the
// font height is the fitted box height, and the origin is zero. The style is cleared first, so
// bold or italic left on the canvas does not alter the measure.
void PreparerBoiteGlyphe(TCanvas& ACanvas, TSize ACible, TypeDrawInfo& ABoite) {
  ACanvas.Font().SetStyle(TFontStyles());
  ACanvas.Font().SetName(kFamillePictogrammes);
  ABoite.Size = ACible;
  AjusterPoliceALaLargeur(ACanvas, ABoite.Size, ABoite.Texte);
  ABoite.FontName = ACanvas.Font().Name();
  ABoite.FontStyles = ACanvas.Font().Style();
  ABoite.FontHeight = ABoite.Size.cy;
  ABoite.Origin = TPoint{};
  TDebuggerListeImage::TracePiktFontChar(ABoite.Texte);
}

// Moves the drawing point back by the ink offset, so that the ink rather than the character cell
// starts at the corner of the zone. An outlined text also loses 2 units of height and moves by 1
// each way, which leaves room for the halo. Call it once per prepared box, as each call shifts
// again, and set the font height from the box afterwards.
void AppliquerOrigine(TypeDrawInfo& ABoite) {
  ABoite.ZoneRect.Left -= ABoite.Origin.X;
  ABoite.ZoneRect.Top -= ABoite.Origin.Y;
  if (ABoite.Detoure) {
    ABoite.FontHeight -= 2;
    ABoite.ZoneRect.Left += 1;
    ABoite.ZoneRect.Top += 1;
    ABoite.ZoneRect.Right += 1;
    ABoite.ZoneRect.Bottom += 1;
  }
}

// One character above 0xE000 is enough to treat the whole text as glyphs, and 0xE000 itself does
// not count. An empty text gives false.
bool EstTextePikt(StringView ATexte) {
  size_t position = 0;
  while (position < ATexte.size())
    if (LireCaractere(ATexte, position) > 0xE000) return true;
  return false;
}

StringView NomPoliceTexteSigne(StringView ATexte) {
  size_t position = 0;
  // The empty test comes first so that no character is read from an empty text. Only the first
  // character decides: "3B" takes Calibri and "B3" takes Tahoma.
  if (ATexte.empty() || EstChiffreDecimal(LireCaractere(ATexte, position))) return u"Calibri";
  return u"Tahoma";
}

namespace {

// The canvas tools a drawing routine puts back: the font's height, name, style and colour, the pen
// colour, the brush colour and style.
class SauvegardeOutils {
public:
  // Takes the values when it is built, so it must be declared before the first change to the
  // canvas, and the canvas must outlive it.
  explicit SauvegardeOutils(TCanvas& ACanvas)
      : FCanvas(ACanvas),
        FHauteur(ACanvas.Font().Height()),
        FNom(ACanvas.Font().Name()),
        FStyle(ACanvas.Font().Style()),
        FCouleurPolice(ACanvas.Font().Color()),
        FCouleurPlume(ACanvas.Pen().Color()),
        FCouleurBrosse(ACanvas.Brush().Color()),
        FStyleBrosse(ACanvas.Brush().Style()) {}
  // A copy would put the tools back a second time, at the end of its own scope.
  SauvegardeOutils(const SauvegardeOutils&) = delete;
  SauvegardeOutils& operator=(const SauvegardeOutils&) = delete;
  ~SauvegardeOutils() {
    TFont& police = FCanvas.Font();
    police.SetHeight(FHauteur);
    police.SetName(FNom);
    police.SetStyle(FStyle);
    police.SetColor(FCouleurPolice);
    FCanvas.Pen().SetColor(FCouleurPlume);
    // The colour first: setting it makes a clear brush solid.
    FCanvas.Brush().SetColor(FCouleurBrosse);
    FCanvas.Brush().SetStyle(FStyleBrosse);
  }

  // These give the colours as they were on entry, which the drawing code still needs after it has
  // changed the canvas.
  TColor CouleurPolice() const { return FCouleurPolice; }
  TColor CouleurBrosse() const { return FCouleurBrosse; }

private:
  TCanvas& FCanvas;
  int FHauteur;
  String FNom;
  TFontStyles FStyle;
  TColor FCouleurPolice;
  TColor FCouleurPlume;
  TColor FCouleurBrosse;
  TBrushStyle FStyleBrosse;
};

constexpr TypeOptionsTexte kOptionsUneLigne{otUneLigne, otSansPointsSuspension};

TypeOptionsTexte OptionsAvecHalo(bool AHalo) {
  TypeOptionsTexte options = kOptionsUneLigne;
  if (AHalo) options.Inclure(otHalo);
  return options;
}

TRect Agrandi(const TRect& ARect, int ADx, int ADy) {
  return TRect{ARect.Left - ADx, ARect.Top - ADy, ARect.Right + ADx, ARect.Bottom + ADy};
}

// The working form of a descriptor's sign for the canvas.
TypeInfoSuperpositionInternalReserved SuperpositionDe(const TCanvas& ACanvas, const TypeInfoSuperposition& AOrigine,
                                                      TypePiktFontState AEtat) {
  // Origin goes in before the call, since CompleterSuperposition derives the rest from it.
  TypeInfoSuperpositionInternalReserved travail;
  travail.Origin = AOrigine;
  CompleterSuperposition(ACanvas, travail, AEtat);
  return travail;
}

// The shape under a sign, in the brush colour.
void RemplirSousSigne(TCanvas& ACanvas, const TypeDrawInfo& ASigne, TypePiktFillMode ARemplissage) {
  // Three boxes start from the corner of the sign. The first keeps the full width of the zone, the
  // second has the measured size, and the oval exceeds the second by a tenth on each side: a size
  // of 20 adds 2, and a size below 10 adds nothing.
  const TRect& zone = ASigne.ZoneRect;
  const TRect base{zone.Left, zone.Top, zone.Right, zone.Top + ASigne.Size.cy};
  const TRect boite{zone.Left, zone.Top, zone.Left + ASigne.Size.cx, zone.Top + ASigne.Size.cy};
  const TRect ovale = Agrandi(boite, static_cast<int>(ASigne.Size.cx * 0.1), static_cast<int>(ASigne.Size.cy * 0.1));
  switch (ARemplissage) {
    case fmRect: ACanvas.Rectangle(Agrandi(base, 1, 1)); break;
    case fmWideRect: ACanvas.Rectangle(Agrandi(base, 2, 1)); break;
    case fmEllipse: RemplirEllipse(*CreerGraphicsGdiPlus(ACanvas), ACanvas, ovale, 0, kHachurePleine); break;
    case fmCircle: {
      // Half the diagonal of a square on the longer side, so that the circle goes round the whole
      // sign. A sign of 20 by 12 gives 14, hence a circle 28 across.
      const int demiCote = static_cast<int>(std::sqrt(2.0) * std::max(ASigne.Size.cx, ASigne.Size.cy) / 2);
      const int cx = (ovale.Left + ovale.Right) / 2;
      const int cy = (ovale.Top + ovale.Bottom) / 2;
      const TRect carre{cx - demiCote, cy - demiCote, cx + demiCote, cy + demiCote};
      RemplirEllipse(*CreerGraphicsGdiPlus(ACanvas), ACanvas, carre, 0, kHachurePleine);
      break;
    }
    // No shape here: the halo drawn with the sign's characters separates them from what lies
    // below.
    case fmDetoure: break;
  }
}

}  // namespace

TRect DessinerCaracteresPikt(TCanvas& ACanvas, const TRect& ARect, StringView AChars, TAlignment AHAlign,
                             TVerticalAlignment AVAlign, const TypeInfoSuperpositionInternalReserved& ASuperposition,
                             std::span<const TypeFullFrameSuperpositionInfoChar> APleinCadre, TColor AFondDerriere,
                             TColor ACouleurArrierePlan, TColor ACouleurDetourage, bool ARondBlanc,
                             bool ACalculSeulement) {
  TRect resultat = ARect;
  if (AChars.empty()) return resultat;
  TypeDrawInfo principal;
  TypeDrawInfo signe;
  principal.ZoneRect = ARect;
  // Puts the tools back on each way out, including the return that only calculates, since
  // measuring already changes the font.
  const SauvegardeOutils sauvegarde(ACanvas);
  const String nomEntree = ACanvas.Font().Name();

  principal.Texte = String(AChars);
  // The outline has no flag of its own: a colour other than clNone switches it on.
  principal.Detoure = ACouleurDetourage != clNone;
  TypePiktFillMode remplissage = ASuperposition.FillMode;
  const bool glyphes = EstTextePikt(AChars);
  const int largeur = ARect.Width();
  const int hauteur = ARect.Height();
  if (glyphes)
    PreparerBoiteGlyphe(ACanvas, TSize{largeur, hauteur}, principal);
  else
    PreparerBoiteTexte(ACanvas, TSize{largeur, hauteur}, principal);

  const TypeInfoSuperposition& origine = ASuperposition.Origin;
  // A sign text takes precedence over the sign's glyph, which is looked at only when there is no
  // text. Inside the frame, either one gets half the width and half the height.
  if (origine.SuperposText.empty()) {
    if (ASuperposition.SuperposChar != 0) {
      signe.Texte = String(1, static_cast<char16_t>(ASuperposition.SuperposChar));
      PreparerBoiteGlyphe(ACanvas, TSize{largeur / 2, hauteur / 2}, signe);
    }
  } else if (origine.SuperposHorsCadre == hcNone) {
    signe.Texte = origine.SuperposText;
    PreparerBoiteTexte(ACanvas, TSize{largeur / 2, hauteur / 2}, signe);
    // Text inside the frame gets a rectangle below it, whatever shape the table gives for the
    // sign.
    remplissage = fmRect;
  } else {
    signe.Texte = origine.SuperposText;
    // Outside the frame the width follows the number of characters, a third of the height for
    // each: 3 characters at a height of 24 give 24. The count is capped at 524287 so that the
    // product still fits in an int for heights up to 4096.
    const int largeurTexte = static_cast<int>(std::min<size_t>(signe.Texte.size(), INT32_MAX / 4096)) * hauteur / 3;
    PreparerBoiteTexte(ACanvas, TSize{largeurTexte, hauteur / 2}, signe);
  }

  // The main box is aligned first because the sign is placed against its final position, not
  // against the rectangle received.
  principal.VAlign(AVAlign);
  principal.HAlign(AHAlign, hcNone);
  const bool avecSigne = !signe.Texte.empty();
  if (avecSigne) {
    signe.ZoneRect = principal.ZoneRect;
    signe.HAlign(taRightJustify, origine.SuperposHorsCadre);
    signe.VAlign(origine.SuperposVAlign);
  }
  // Taken before AppliquerOrigine moves the zone, so the caller gets the aligned box and not the
  // shifted drawing point.
  resultat = principal.ZoneRect;
  // Without a sign there is no box to stretch to.
  if (avecSigne && origine.SuperposHorsCadre != hcNone) resultat.Right = signe.ZoneRect.Right;
  // Nothing has been painted up to here; only the font was changed, and it is put back on return.
  if (ACalculSeulement) return resultat;

  // Preparing the sign left its own font on the canvas, so the font of the main characters is
  // selected again.
  TFont& police = ACanvas.Font();
  police.SetName(principal.FontName);
  police.SetHeight(principal.FontHeight);
  police.SetStyle(principal.FontStyles);
  AppliquerOrigine(principal);
  // The background covers the whole rectangle received, not only the aligned box.
  if (ACouleurArrierePlan != clNone) {
    ACanvas.Brush().SetColor(ACouleurArrierePlan);
    ACanvas.Brush().SetStyle(bsSolid);
    ACanvas.FillRect(ARect);
  }
  // With a clear brush, TextOut paints the characters without a filled cell behind them.
  ACanvas.Brush().SetStyle(bsClear);
  if (ARondBlanc) {
    // The disc is drawn before the characters, which would otherwise be hidden by it.
    DessinerPictogrammeDansForme(ACanvas, ARect, TypeInfoChar(), csCircle,
                                 TCtrlColors::CreateMulti(sauvegarde.CouleurPolice(), clWhite, clWhite, clBlack), pSans,
                                 false, true);
  }

  // Set again because AppliquerOrigine may have lowered the height for an outline since it was
  // last selected.
  police.SetHeight(principal.FontHeight);
  const TRect& zone = principal.ZoneRect;
  // Plain glyphs go directly to the corner of the zone. Outlined glyphs start from the same side
  // but need the routine that draws a halo, and ordinary text is centred in its zone.
  if (glyphes && !principal.Detoure) {
    ACanvas.TextOut(zone.Left, zone.Top, principal.Texte);
  } else if (glyphes) {
    DessinerTexteDansRect(ACanvas, zone, principal.Texte, atGauche, police.Style(), OptionsAvecHalo(true),
                          ACouleurDetourage);
  } else {
    DessinerTexteCentreDansRect(ACanvas, zone, principal.Texte, atCentre, OptionsAvecHalo(principal.Detoure),
                                principal.Detoure ? ACouleurDetourage : clNone);
  }

  if (avecSigne) {
    // The colour under the sign should match what surrounds it: the white disc first, then what
    // lies behind, then the background just painted. Failing these it is the brush colour on
    // entry, read from the saved values because the brush may have changed since.
    TColor fond = sauvegarde.CouleurBrosse();
    if (ARondBlanc)
      fond = clWhite;
    else if (AFondDerriere != clNone)
      fond = AFondDerriere;
    else if (ACouleurArrierePlan != clNone)
      fond = ACouleurArrierePlan;
    ACanvas.Brush().SetColor(fond);
    // The pen takes the same colour, or Rectangle would draw a visible border round the shape.
    ACanvas.Pen().SetColor(fond);
    RemplirSousSigne(ACanvas, signe, remplissage);
    ACanvas.Brush().SetStyle(bsClear);
    // The sign does not go through AppliquerOrigine, so its ink offset is subtracted here. The
    // frame is then made twice as wide and high, which leaves the start of the text in place and
    // keeps its end from being cut: a zone of 10 by 8 gives 20 by 16.
    TRect cadre = signe.ZoneRect;
    cadre.Left -= signe.Origin.X;
    cadre.Top -= signe.Origin.Y;
    cadre.Right = cadre.Left + 2 * signe.ZoneRect.Width();
    cadre.Bottom = cadre.Top + 2 * signe.ZoneRect.Height();
    police.SetName(signe.FontName);
    police.SetHeight(signe.FontHeight);
    police.SetStyle(signe.FontStyles);
    police.SetColor(ASuperposition.SuperposTColor);
    // DT_NOPREFIX keeps an ampersand as a plain character. The halo is used only for fmDetoure,
    // the one mode with no shape underneath.
    DessinerTexteDansRectAvecHalo(ACanvas, cadre, signe.Texte, DT_NOPREFIX, OptionsAvecHalo(remplissage == fmDetoure),
                                  fond);
  }

  if (!APleinCadre.empty()) {
    // The colour saved on entry is passed because the font may now have the sign's colour.
    DessinerSuperpositionsPleinCadre(ACanvas, ARect, APleinCadre, sauvegarde.CouleurPolice(), AFondDerriere,
                                     ACouleurArrierePlan);
    police.SetName(nomEntree);
  }
  return resultat;
}

// Draws the entries in list order, so a later one covers an earlier one. The canvas is not put
// back as it was: the font ends with the height of the rectangle, the colour received and the face
// used last. A caller that needs its own font must save it.
void DessinerSuperpositionsPleinCadre(TCanvas& ACanvas, const TRect& ARect,
                                      std::span<const TypeFullFrameSuperpositionInfoChar> APleinCadre,
                                      TColor ACouleurPolice, TColor AFondDerriere, TColor ACouleurArrierePlan) {
  TFont& police = ACanvas.Font();
  const int hauteur = ARect.Height();
  // The outline stands out from the background, else from what lies behind, else it contrasts.
  TColor contour = clNone;
  if (ACouleurArrierePlan != clNone)
    contour = ACouleurArrierePlan;
  else if (AFondDerriere != clNone)
    contour = AFondDerriere;
  TypeDrawInfo boite;
  for (const TypeFullFrameSuperpositionInfoChar& entree : APleinCadre) {
    if (!entree.FFInitialized()) continue;
    boite.ZoneRect = ARect;
    boite.Texte = entree.FullFrameCharsString();
    boite.Detoure = entree.Detoure;
    // Other colours use the normal state, so overlays do not follow a disabled or pressed
    // pictogram.
    police.SetColor(entree.PiktFontColor == fcBaseColor ? ACouleurPolice
                                                        : CouleurPiktFont(entree.PiktFontColor, efsNormal));
    const bool glyphes = EstTextePikt(boite.Texte);
    // Glyphs are drawn in the pictogram font whatever run came before (a sign's text leaves its
    // own face on the canvas).
    if (glyphes) police.SetName(kFamillePictogrammes);
    // Large and normal glyphs without an outline are drawn from the corner of the rectangle and
    // skip the steps below, so the shares that follow serve for text, outlined glyphs and the
    // smaller ratios.
    if (glyphes && (entree.Ratio == rGrand || entree.Ratio == rNormal) && !entree.Detoure) {
      ACanvas.TextOut(ARect.Left, ARect.Top, boite.Texte);
      continue;
    }
    // The share of the frame's height given to the characters: a height of 100 gives 95, 90, 85 or
    // 60. The starting value covers a ratio not listed.
    double part = 0.6;
    switch (entree.Ratio) {
      case rGrand: part = 0.95; break;
      case rNormal: part = 0.9; break;
      case rMoyen: part = 0.85; break;
      case rPetit: part = 0.6; break;
    }
    boite.FontHeight = static_cast<int>(hauteur * part);
    // Text is measured and its box centred, which also replaces the font height with the fitted
    // one. Glyphs keep the whole rectangle and rely on the centred drawing call.
    if (!glyphes) {
      PreparerBoiteTexte(ACanvas, TSize{boite.ZoneRect.Width(), boite.FontHeight}, boite);
      boite.VAlign(taVerticalCenter);
      boite.HAlign(taCenter, hcNone);
    }
    AppliquerOrigine(boite);
    // Comes after AppliquerOrigine, which lowers the height of outlined text by 2.
    police.SetHeight(boite.FontHeight);
    DessinerTexteCentreDansRect(ACanvas, boite.ZoneRect, boite.Texte, atCentre, OptionsAvecHalo(boite.Detoure),
                                boite.Detoure ? contour : clNone);
  }
  police.SetHeight(hauteur);
  police.SetColor(ACouleurPolice);
}

TRect DessinerPictogramme(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfo, TAlignment AHAlign,
                          TVerticalAlignment AVAlign, TColor AFondDerriere) {
  const TColor couleurPolice = ACanvas.Font().Color();
  // Must come before the sign is prepared, because a sign in the base colour copies the canvas
  // font colour. clNone keeps the caller's colour.
  if (AInfo.FontColor != clNone) ACanvas.Font().SetColor(AInfo.FontColor);
  const TypeInfoSuperpositionInternalReserved signe =
      SuperpositionDe(ACanvas, AInfo.InfoSuperposition, AInfo.PictoState);
  // The outline colour is passed on only when DetourageForce is set; clNone otherwise turns the
  // outline off.
  const TRect resultat = DessinerCaracteresPikt(
      ACanvas, ARect, AInfo.CharsString(), AHAlign, AVAlign, signe, AInfo.FullFrameSuperpositionInfo, AFondDerriere,
      AInfo.BkgColor, AInfo.DetourageForce ? AInfo.DetourageColor : clNone, AInfo.AvecRondBlancDessous, false);
  ACanvas.Font().SetColor(couleurPolice);
  return resultat;
}

TRect CalculerRectPictogramme(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfo) {
  const TypeInfoSuperpositionInternalReserved signe =
      SuperpositionDe(ACanvas, AInfo.InfoSuperposition, AInfo.PictoState);
  // The last argument stops the call before it paints, so the background and outline colours given
  // here do not matter. Overlays are left out because they never change the returned rectangle.
  return DessinerCaracteresPikt(ACanvas, ARect, AInfo.CharsString(), taLeftJustify, taAlignTop, signe, {},
                                AInfo.BkgColor, clNone, clNone, false, true);
}

TRect DessinerTextePikt(TCanvas& ACanvas, const TRect& ARect, StringView AChars, TAlignment AHAlign,
                        TVerticalAlignment AVAlign, TColor AFondDerriere, TColor ACouleurArrierePlan) {
  // With no descriptor, the characters take the font colour already on the canvas and get no
  // overlay, outline or disc.
  const TypeInfoSuperpositionInternalReserved signe = SuperpositionDe(ACanvas, TypeInfoSuperposition(), efsNormal);
  return DessinerCaracteresPikt(ACanvas, ARect, AChars, AHAlign, AVAlign, signe, {}, AFondDerriere, ACouleurArrierePlan,
                                clNone, false, false);
}

TypeResultatForme DessinerPictogrammeDansForme(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfo,
                                               TypeCharShape AForme, const TCtrlColors& ACouleurs,
                                               TypePerimetre APerimetre, bool ACalculSeulement, bool AAntiAlias) {
  const String nom = ACanvas.Font().Name();
  ACanvas.Font().SetName(kFamillePictogrammes);
  TypeResultatForme resultat;
  // Without a sign, one call draws or measures the shape and its characters together. With a sign,
  // the first call only measures, to find where the characters go; the shape is then drawn empty
  // and DessinerPictogramme adds the characters and the sign.
  if (AInfo.InfoSuperposition.Superposition == fsNone) {
    resultat = DessinerFormeAvecTexte(ACanvas, AForme, ARect, ACouleurs, AInfo.CharsString(), APerimetre,
                                      ACalculSeulement, AAntiAlias);
  } else {
    resultat =
        DessinerFormeAvecTexte(ACanvas, AForme, ARect, ACouleurs, AInfo.CharsString(), APerimetre, true, AAntiAlias);
    // The square takes the longer side and keeps the top left corner: a text area of 18 by 24
    // becomes 24 by 24. It is also returned as the text area, whether or not anything was drawn.
    const int cote = std::max(resultat.RectTexte.Width(), resultat.RectTexte.Height());
    const TRect carre{resultat.RectTexte.Left, resultat.RectTexte.Top, resultat.RectTexte.Left + cote,
                      resultat.RectTexte.Top + cote};
    if (!ACalculSeulement) {
      // The shape comes first because it would cover the pictogram, and because its fill colour is
      // needed as the colour behind the sign.
      const TypeResultatForme forme =
          DessinerFormeAvecTexte(ACanvas, AForme, ARect, ACouleurs, u"", APerimetre, false, AAntiAlias);
      // The descriptor is copied so that the shape's font colour can replace its own without
      // touching the caller's.
      TypeInfoChar copie = AInfo;
      copie.FontColor = ACouleurs.FFontColor;
      DessinerPictogramme(ACanvas, carre, copie, taCenter, taVerticalCenter, forme.CouleurFond);
    }
    resultat.RectTexte = carre;
  }
  ACanvas.Font().SetName(nom);
  return resultat;
}

std::unique_ptr<TBitmap> BitmapPictogramme(const TypeInfoChar& AInfo, TSize ATaille, TColor AColorTransparente) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(ATaille.cx, ATaille.cy);
  TCanvas& canvas = bitmap->Canvas();
  // The same colour fills the bitmap, lies behind the sign and is declared transparent, so the
  // patch or halo round a sign vanishes with the background. Pixels of the pictogram that have
  // exactly this colour vanish too, so choose one it does not use.
  canvas.Brush().SetColor(AColorTransparente);
  canvas.FillRect(TRect{0, 0, ATaille.cx, ATaille.cy});
  DessinerPictogramme(canvas, TRect{0, 0, ATaille.cx, ATaille.cy}, AInfo, taCenter, taVerticalCenter,
                      AColorTransparente);
  bitmap->SetTransparentColor(AColorTransparente);
  bitmap->SetTransparent(true);
  return bitmap;
}

std::unique_ptr<TKBPngImage> CreerPngPictogramme(TSize ATaille, const TypeInfoChar& AInfo, bool ATransparent,
                                                 TColor ACouleur) {
  if (!AInfo.Initialized()) return nullptr;
  TBitmap bitmap;
  // No opacity plane of its own: the see-through white is made below when asked for.
  bitmap.SetPixelFormat(pf24bit);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName(kFamillePictogrammes);
  TSize taille = ATaille;
  // The fitting may change both dimensions. When the text does not fit, the width asked for is
  // restored but the height stays as fitted, so the picture can differ from the size requested.
  if (!AjusterTextePikt(canvas, taille, AInfo.CharsString())) taille.cx = ATaille.cx;
  bitmap.SetSize(taille.cx, taille.cy);
  canvas.Font().SetColor(ACouleur);
  // White is the background that the opacity step below looks for.
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, taille.cx, taille.cy});
  DessinerPictogramme(canvas, TRect{0, 0, taille.cx, taille.cy}, AInfo, taCenter, taVerticalCenter, clNone);
  auto png = std::make_unique<TKBPngImage>();
  png->Assign(bitmap);
  // The picture carries no transparent colour of its own: white becomes see-through in its
  // opacity plane.
  if (ATransparent) {
    png->CreateAlpha();
    // Only pure white becomes see-through: a pixel of FF FF FE stays as it is, and so do blended
    // edges. White parts of the pictogram disappear as well. The index 3 * x relies on the three
    // bytes per pixel chosen above.
    for (int y = 0; y < png->Height(); ++y) {
      const uint8_t* bgr = png->Scanline(y);
      uint8_t* alpha = png->AlphaScanline(y);
      for (int x = 0; x < png->Width(); ++x)
        if (bgr[3 * x] == 0xFF && bgr[3 * x + 1] == 0xFF && bgr[3 * x + 2] == 0xFF) alpha[x] = 0;
    }
  }
  return png;
}

String BaliseImagePictogramme(int ATaille, const TypeInfoChar& AInfo, TColor ACouleur) {
  // The side is used for both dimensions. A descriptor that is not initialised gives no picture,
  // hence an empty string rather than a broken tag.
  const std::unique_ptr<TKBPngImage> png = CreerPngPictogramme(TSize{ATaille, ATaille}, AInfo, true, ACouleur);
  if (!png) return String();
  return ConstruireBaliseImgPng(png.get(), 0, TRect{}, u"", u"");
}

// Answers whether the text fits and changes ATaille to the fitted size. The font is only borrowed:
// name, height and style are put back, so a caller must select the pictogram font itself before
// drawing.
bool AjusterTextePikt(TCanvas& ACanvas, TSize& ATaille, StringView AChars) {
  TFont& police = ACanvas.Font();
  const String nom = police.Name();
  const int hauteur = police.Height();
  const TFontStyles style = police.Style();
  police.SetName(kFamillePictogrammes);
  // Glyphs are measured in the plain style and other text in bold, both in the pictogram font.
  police.SetStyle(EstTextePikt(AChars) ? TFontStyles() : TFontStyles{fsBold});
  const bool tient = AjusterPoliceALaLargeur(ACanvas, ATaille, AChars);
  police.SetName(nom);
  police.SetHeight(hauteur);
  police.SetStyle(style);
  return tient;
}

}  // namespace orv
