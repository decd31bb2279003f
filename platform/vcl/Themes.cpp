/*
 * Keeps the styles read so far and applies one of them to the Qt application. The two loading
 * methods parse a text with LireTexteStyle and store the result through Garder; DefinirActif then
 * finds it by name and sets the application's palette and style sheet. They share the single
 * EtatStyles, which also holds the palette and sheet found before the first change. A style must
 * be loaded before it is made active, and loading alone changes nothing on the screen.
 * AppliquerElementsStyle works on one widget, from that saved palette.
 */
#include "platform/vcl/Themes.h"

#include <QApplication>
#include <QPalette>

#include <map>
#include <optional>

#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/ThemesQt.h"

namespace orv {

namespace {

// The toolkit tells the existing widgets of a new palette by posted events:
// delivered here, so that every widget shows the new style on return.
void PropagerPalette() { QCoreApplication::sendPostedEvents(); }

struct EtatStyles {
  // The key is the name written in the style's text, not the file's or the resource's.
  std::map<String, TDonneesStyle> Charges;
  String Actif = kNomStyleSysteme;
  // The application's palette and sheet before the first style, given back
  // when the system's style is made active again.
  std::optional<QPalette> PaletteSysteme;
  // Meaningful only once PaletteSysteme holds a value: DefinirActif fills both together.
  QString FeuilleSysteme;
};

EtatStyles& Etat() {
  static EtatStyles etat;
  return etat;
}

QPalette::ColorRole RoleQt(TRolePalette ARole) {
  switch (ARole) {
    case TRolePalette::Window: return QPalette::Window;
    case TRolePalette::WindowText: return QPalette::WindowText;
    case TRolePalette::Base: return QPalette::Base;
    case TRolePalette::AlternateBase: return QPalette::AlternateBase;
    case TRolePalette::Text: return QPalette::Text;
    case TRolePalette::Button: return QPalette::Button;
    case TRolePalette::ButtonText: return QPalette::ButtonText;
    case TRolePalette::Highlight: return QPalette::Highlight;
    case TRolePalette::HighlightedText: return QPalette::HighlightedText;
    case TRolePalette::ToolTipBase: return QPalette::ToolTipBase;
    case TRolePalette::ToolTipText: return QPalette::ToolTipText;
    case TRolePalette::PlaceholderText: return QPalette::PlaceholderText;
    case TRolePalette::Light: return QPalette::Light;
    case TRolePalette::Mid: return QPalette::Mid;
    case TRolePalette::Dark: return QPalette::Dark;
    case TRolePalette::Shadow: return QPalette::Shadow;
    case TRolePalette::Link: return QPalette::Link;
  }
  // Reached only by a value outside the enumeration; with no default case, a compiler can warn of
  // a role left out above.
  return QPalette::Window;
}

String Garder(TDonneesStyle AStyle) {
  // Copied first, since the name must still be returned after AStyle has been moved into the map.
  String nom = AStyle.Nom;
  Etat().Charges[nom] = std::move(AStyle);
  return nom;
}

}  // namespace

String TStyleManager::ChargerDepuisFichier(const String& AChemin) {
  TFileStream fichier(AChemin, fmOpenRead | fmShareDenyNone);
  const int64_t taille = fichier.Size();
  // Tested before the buffer is allocated, so a huge file costs no memory.
  if (taille < 0 || static_cast<uint64_t>(taille) > kTailleMaxTexteStyle)
    throw EStyleNonValide(Format(RS_StyleNonValide_S, {String(u"texte trop long")}));
  std::vector<uint8_t> octets(static_cast<size_t>(taille));
  // An empty file skips the read and is then refused by LireTexteStyle for want of a name.
  if (taille > 0) fichier.ReadBuffer(octets.data(), taille);
  return Garder(LireTexteStyle(octets));
}

String TStyleManager::ChargerDepuisRessource(HMODULE AModule, StringView ANom, const TTypeRessource& AType) {
  TResourceStream ressource(AModule, ANom, AType);
  const TBytes octets = ressource.Bytes();
  return Garder(LireTexteStyle(std::span<const uint8_t>(octets.data(), octets.size())));
}

void TStyleManager::DefinirActif(StringView ANom) {
  EtatStyles& etat = Etat();
  // Saved on the first call only, before anything is set: taken later, it would hold a style's
  // colours instead of the system's.
  if (!etat.PaletteSysteme) {
    etat.PaletteSysteme = QApplication::palette();
    etat.FeuilleSysteme = qApp->styleSheet();
  }
  // The system's style is not looked up in the map, so it needs no loading.
  if (ANom == StringView(kNomStyleSysteme)) {
    QApplication::setPalette(*etat.PaletteSysteme);
    qApp->setStyleSheet(etat.FeuilleSysteme);
    PropagerPalette();
    etat.Actif = kNomStyleSysteme;
    return;
  }
  auto style = etat.Charges.find(String(ANom));
  // Thrown before the application is touched: the active style stays as it was.
  if (style == etat.Charges.end()) throw EStyleNonValide(Format(RS_StyleNonValide_S, {String(ANom)}));
  // Built from the system's palette, not the current one, so that nothing of the previous style
  // lingers. If one style sets Base and the next only Window, Base goes back to the system's
  // colour.
  QPalette palette = *etat.PaletteSysteme;
  for (const TCouleurStyle& c : style->second.Palette) palette.setColor(RoleQt(c.Role), CouleurQt(c.Couleur));
  QApplication::setPalette(palette);
  // A style without a sheet sets an empty one, which also removes the previous style's sheet.
  qApp->setStyleSheet(QString::fromStdU16String(style->second.Feuille));
  PropagerPalette();
  etat.Actif = style->first;
}

String TStyleManager::StyleActif() { return Etat().Actif; }

bool TStyleManager::EstStyleSysteme() { return Etat().Actif == StringView(kNomStyleSysteme); }

bool IsThemeActive() { return true; }

QPalette PaletteAvantStyle() {
  const EtatStyles& etat = Etat();
  // Until DefinirActif has run once nothing is saved, and the application's palette is still the
  // original.
  return etat.PaletteSysteme ? *etat.PaletteSysteme : QApplication::palette();
}

void AppliquerElementsStyle(QWidget& AWidget, TStyleElements AElements, const TFont& APolice) {
  QPalette palette;
  // Only the four background roles are set on the widget, so its other roles still come from the
  // active style. setColor without a group writes the colour for the active, inactive and disabled
  // states alike.
  if (!AElements.Contient(seClient)) {
    const QPalette systeme = PaletteAvantStyle();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button})
      palette.setColor(role, systeme.color(role));
  }
  // A palette with nothing set gives the widget back to the application's.
  AWidget.setPalette(palette);
  AWidget.setFont(PoliceQt(APolice));
}

}  // namespace orv
