#include "ui/pictograms/DessinPiktFont.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "foundation/logging/DebuggerListeImage.h"
#include "platform/rtl/Unicode.h"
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

const TypeSigneSuperposition& Signe(TypePiktFontSuperposition ASigne) {
  return kSignes[ASigne < std::size(kSignes) ? ASigne : fsNone];
}

// The red the lock and the do-not-disturb signs take when no colour is asked for.
bool RougeParDefaut(TypePiktFontSuperposition ASigne) { return ASigne == fsLock || ASigne == fsNePasDeranger; }

}  // namespace

std::span<const TypeSigneSuperposition> SignesSuperposition() { return kSignes; }

bool SuperpositionAvecCouleur(const TypeInfoChar& AInfo) {
  const TypeInfoSuperposition& s = AInfo.InfoSuperposition;
  return s.SuperposClr != fcNone || Signe(s.Superposition).CouleurFixe != fcNone || RougeParDefaut(s.Superposition);
}

void CompleterSuperposition(const TCanvas& ACanvas, TypeInfoSuperpositionInternalReserved& ASuperposition,
                            TypePiktFontState AEtat) {
  const TypeInfoSuperposition& origine = ASuperposition.Origin;
  const TypeSigneSuperposition& signe = Signe(origine.Superposition);
  ASuperposition.SuperposChar = signe.Glyphe;
  ASuperposition.FillMode = signe.Remplissage;
  if (origine.SuperposClr == fcBaseColor) {
    ASuperposition.SuperposTColor = AEtat == efsDisabled ? GetCouleurPictogramme(false) : ACanvas.Font().Color();
    return;
  }
  TypePiktFontColor couleur = signe.CouleurFixe != fcNone ? signe.CouleurFixe : origine.SuperposClr;
  if (couleur == fcNone && RougeParDefaut(origine.Superposition)) couleur = fcRed;
  ASuperposition.SuperposTColor = CouleurPiktFont(couleur, AEtat);
}

HFONTMEMOIRE ChargerPolicePikt(HMODULE AModule) {
  TBytes octets;
  if (!TrouverRessource(AModule, RT_RCDATA, u"PiktFont", octets)) return 0;
  uint32_t nombre = 0;
  return AddFontMemResourceEx(octets, nombre);
}

TColor CouleurPiktFont(TypePiktFontColor ACouleur, TypePiktFontState AEtat) {
  if (AEtat == efsDisabled) return GetCouleurPictogramme(false);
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
    case fcNone:
    case fcBaseColor: break;
  }
  return claire ? GetCouleurBlanche() : GetCouleurPictogramme(true);
}

namespace {

// Half of a difference, to the nearest integer and a half to the even one.
int MoitieArrondie(int ADifference) { return static_cast<int>(std::nearbyint(ADifference / 2.0)); }

}  // namespace

void TypeDrawInfo::VAlign(TVerticalAlignment AAlignement) {
  const int hauteur = ZoneRect.Height();
  switch (AAlignement) {
    case taAlignTop: ZoneRect.Bottom = ZoneRect.Top + Size.cy; break;
    case taAlignBottom: ZoneRect.Top = ZoneRect.Bottom - Size.cy; break;
    case taVerticalCenter: ZoneRect.Top += MoitieArrondie(hauteur - Size.cy); break;
  }
}

void TypeDrawInfo::HAlign(TAlignment AAlignement, TypePiktFontHorsCadre AHorsCadre) {
  const int largeur = ZoneRect.Width();
  switch (AAlignement) {
    case taLeftJustify: ZoneRect.Right = ZoneRect.Left + Size.cx; break;
    case taCenter:
      ZoneRect.Left += MoitieArrondie(largeur - Size.cx);
      ZoneRect.Right = ZoneRect.Left + Size.cx;
      break;
    case taRightJustify:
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
  if (ABoite.Size.cy < ABoite.Size.cx) echelle = std::min(echelle, static_cast<double>(ACible.cx) / ABoite.Size.cx);
  ACanvas.Font().SetHeight(static_cast<int>(ACanvas.Font().Height() * echelle));
  ABoite.TexteWidth = ACanvas.TextWidth(ABoite.Texte);
  ABoite.Size.cx = ABoite.Texte.empty() ? static_cast<int>(ABoite.Size.cx * echelle) : ABoite.TexteWidth;
  ABoite.Origin.X = static_cast<int>(ABoite.Origin.X * echelle);
  ABoite.Origin.Y = static_cast<int>(ABoite.Origin.Y * echelle);
  ABoite.Size.cy = static_cast<int>(ABoite.Size.cy * echelle);
  ABoite.FontHeight = ACanvas.Font().Height();
  TDebuggerListeImage::TraceTexteBrut(ABoite.Texte);
}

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

bool EstTextePikt(StringView ATexte) {
  size_t position = 0;
  while (position < ATexte.size())
    if (LireCaractere(ATexte, position) > 0xE000) return true;
  return false;
}

StringView NomPoliceTexteSigne(StringView ATexte) {
  size_t position = 0;
  if (ATexte.empty() || EstChiffreDecimal(LireCaractere(ATexte, position))) return u"Calibri";
  return u"Tahoma";
}

}  // namespace orv
