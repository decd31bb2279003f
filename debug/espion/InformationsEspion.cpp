/*
 * Describes a control for display: its properties and suspicious settings as lines, and the share
 * of its descendants that is visible as a table. InformationsControle gathers the lines in a fixed
 * order, marking anomalies, and TableHtmlInformations lays them out two to a row. TableEfficience
 * walks the control's descendants and builds its own HTML, using CelluleEfficience for the
 * percentages. The remaining functions read or write a caption or an automatic size through the
 * class that offers it. No state is kept between calls, and only DefinirTexteControle and
 * EcrireAutoSize change the control.
 */
#include "debug/espion/InformationsEspion.h"

#include <map>

#include "debug/espion/Chaines_Espion.h"
#include "debug/espion/PredicatsControles.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ClassesControles.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

// Collects the lines in the order they are reported, so an anomaly appears next to the property it
// concerns when the two calls follow each other.
class TListeInfos {
public:
  // The name is padded on the left to 13 characters so that the colons line up: "Hint" gets nine
  // spaces before it.
  void Info(StringView ANom, StringView AValeur) { FLignes.push_back({Format(u"%13s : %s", {ANom, AValeur}), false}); }
  void Anomalie(StringView ATexte) { FLignes.push_back({String(ATexte), true}); }
  std::vector<TLigneInfoEspion> FLignes;
};

// The search starts at the control itself, so a form answers for itself; a control that sits on no
// form gets the screen's resolution.
int ResolutionControle(const TControl& AControle) {
  for (const TControl* c = &AControle; c; c = c->Parent())
    if (const auto* forme = dynamic_cast<const TCustomForm*>(c)) return forme->PixelsPerInch();
  return Screen().PixelsPerInch();
}

// The result tells whether the control is a T, not whether it has text: an empty caption still
// returns true. ATexte is untouched when the class does not match.
template <class T>
bool LireLegende(const TControl& AControle, String& ATexte) {
  const auto* c = dynamic_cast<const T*>(&AControle);
  if (c) ATexte = c->Caption();
  return c != nullptr;
}

// The writing twin of LireLegende: true means the class matched and the caption was set.
template <class T>
bool EcrireLegende(TControl& AControle, StringView ATexte) {
  auto* c = dynamic_cast<T*>(&AControle);
  if (c) c->SetCaption(ATexte);
  return c != nullptr;
}

}  // namespace

String TexteControle(const TControl& AControle) {
  String texte;
  // The || chain stops at the first class that matches, so the order decides for a control that
  // fits several. A control that fits none leaves the text empty.
  LireLegende<TKBCustomSkinPanel>(AControle, texte) || LireLegende<TCustomPanel>(AControle, texte) ||
      LireLegende<TCustomForm>(AControle, texte) || LireLegende<TCustomLabel>(AControle, texte) ||
      LireLegende<TButtonControl>(AControle, texte) || LireLegende<TKBCaseLegendeHtml>(AControle, texte) ||
      LireLegende<TKBFlatBoutonImage>(AControle, texte);
  return texte;
}

// The classes are tried in the same order as in TexteControle, so the caption written is the one
// that was read; keep both lists alike. A control of another class is left unchanged without
// notice.
void DefinirTexteControle(TControl& AControle, StringView ATexte) {
  EcrireLegende<TKBCustomSkinPanel>(AControle, ATexte) || EcrireLegende<TCustomPanel>(AControle, ATexte) ||
      EcrireLegende<TCustomForm>(AControle, ATexte) || EcrireLegende<TCustomLabel>(AControle, ATexte) ||
      EcrireLegende<TButtonControl>(AControle, ATexte) || EcrireLegende<TKBCaseLegendeHtml>(AControle, ATexte) ||
      EcrireLegende<TKBFlatBoutonImage>(AControle, ATexte);
}

String ChaineAncres(TAnchors AAncres) {
  String liste;
  // Indexed by the anchor kind itself, so the names must follow the order left, top, right, bottom
  // of the enumeration.
  const StringView noms[] = {u"akLeft,", u"akTop,", u"akRight,", u"akBottom,"};
  for (const TAnchorKind k : {akLeft, akTop, akRight, akBottom})
    if (AAncres.Contient(k)) liste += noms[k];
  // Each name brings its comma, so the last one is removed: left and right give "akLeft,akRight".
  // The test is needed because pop_back on an empty string is undefined.
  if (!liste.empty()) liste.pop_back();
  return liste;
}

bool AutoSizeModifiable(const TControl& AControle) {
  return dynamic_cast<const TKBLabel*>(&AControle) || dynamic_cast<const TImage*>(&AControle) ||
         dynamic_cast<const TWinControl*>(&AControle) || dynamic_cast<const TKBFlatBoutonImage*>(&AControle);
}

// The two button classes are asked through their own property, spelt differently in each; other
// controls answer through TControl.
bool LireAutoSize(const TControl& AControle) {
  if (const auto* bouton = dynamic_cast<const TKBButton*>(&AControle)) return bouton->AutoSize();
  if (const auto* bouton = dynamic_cast<const TKBFlatBoutonImage*>(&AControle)) return bouton->Autosize();
  return AControle.AutoSize();
}

// Goes through the same classes in the same order as LireAutoSize, so a value written here is the
// one read back there.
void EcrireAutoSize(TControl& AControle, bool AValeur) {
  if (auto* bouton = dynamic_cast<TKBButton*>(&AControle))
    bouton->SetAutoSize(AValeur);
  else if (auto* bouton = dynamic_cast<TKBFlatBoutonImage*>(&AControle))
    bouton->SetAutosize(AValeur);
  else
    AControle.SetAutoSize(AValeur);
}

std::vector<TLigneInfoEspion> InformationsControle(const TControl& AControle) {
  TListeInfos infos;
  const auto* fenetre = dynamic_cast<const TWinControl*>(&AControle);
  // Classes for which an automatic size is ordinary. A windowed control outside this list that has
  // it switched on is reported as an anomaly.
  const bool classeAutoSize =
      dynamic_cast<const TKBLabel*>(&AControle) || dynamic_cast<const TImage*>(&AControle) ||
      dynamic_cast<const TKBButton*>(&AControle) || dynamic_cast<const TKBFlatBoutonImage*>(&AControle) ||
      dynamic_cast<const TKBRadioButton*>(&AControle) || dynamic_cast<const TKBCheckBox*>(&AControle);
  if (fenetre && !classeAutoSize && LireAutoSize(AControle)) infos.Anomalie(LoadResString(RS_AutosizeWinControl));

  infos.Info(u"ParentFont", AControle.ParentFont() ? u"True" : u"False");
  const TFont& police = AControle.Font();
  infos.Info(u"Font", Format(u"%s (%d) %dpx, %s",
                             {police.Name(), police.Size(), police.Height(), NommerCouleur(police.Color())}));
  const auto* etiquette = dynamic_cast<const TKBLabel*>(&AControle);
  // A label whose hint follows its caption is reported as such, and its own hint and ShowHint are
  // then not examined.
  if (etiquette && etiquette->HintSuitCaption()) {
    infos.Info(u"AutoShowHint", u"True");
  } else if (!AControle.Hint().empty()) {
    infos.Info(u"Hint", AControle.Hint());
    if (!AControle.ShowHint()) infos.Anomalie(LoadResString(RS_HintSansShowHint) + AControle.Hint());
  }
  // A control whose parent is a titled panel that does not count it as content was put in the
  // wrong place. Without a parent the cast gives null and the test is skipped.
  if (const auto* panneau = dynamic_cast<const TKBPanelTitre*>(AControle.Parent());
      panneau && !panneau->ContientControle(&AControle))
    infos.Anomalie(LoadResString(RS_PlacerAvecDelegate));
  // Anchors matter only where no alignment places the control.
  if (AControle.Align() == alNone) {
    const String ancres = ChaineAncres(AControle.Anchors());
    // Left and top together are the default anchors; other combinations, the empty one included,
    // are reported as an anomaly.
    if (AControle.Anchors() == TAnchors{akLeft, akTop})
      infos.Info(u"Anchors", ancres);
    else
      infos.Anomalie(Format(LoadResString(RS_AnchorsIncompatibles), {ancres}));
  } else {
    infos.Info(u"Anchors", u"Align");
  }
  infos.Info(u"CurrentPPI", Format(u"%d", {ResolutionControle(AControle)}));
  if (AControle.Color() == police.Color()) infos.Anomalie(LoadResString(RS_CouleurFontArrierePlan));
  if (fenetre) {
    infos.Info(u"TabOrder", Format(u"%d", {fenetre->TabOrder()}));
    // HandleAllocated is asked rather than the handle itself, because reading the handle would
    // create the window and change the control being described.
    if (!fenetre->HandleAllocated()) infos.Info(u"Handle", u"NOT ALLOCATED");
    if (EtatsControleEtFenetreDesynchronises(*fenetre)) infos.Anomalie(LoadResString(RS_Desynchronisation));
    if (SeulFilsAlClient(*fenetre)) infos.Anomalie(LoadResString(RS_ControleSeulAlClient));
  }
  const TSizeConstraints& c = AControle.Constraints();
  // Limits are never negative, so a sum of 0 means that none is set. A maximum width of 300 alone
  // shows as "W(0 > 300) , H(0 > 0 )".
  if (c.MinWidth() + c.MaxWidth() + c.MinHeight() + c.MaxHeight() != 0)
    infos.Info(u"Constraints",
               Format(u"W(%d > %d) , H(%d > %d )", {c.MinWidth(), c.MaxWidth(), c.MinHeight(), c.MaxHeight()}));
  return infos.FLignes;
}

String TableHtmlInformations(const std::vector<TLigneInfoEspion>& ALignes) {
  String html = u"<table style=\"width: 100%;\">";
  // Lines are taken in pairs, so five lines give three rows, the last with a single cell.
  for (size_t i = 0; i < ALignes.size(); i += 2) {
    const TLigneInfoEspion& premiere = ALignes[i];
    html += u"<tr>";
    html += (premiere.Anomalie ? u"<td style=\"width: 50%; color: red;\">" : u"<td style=\"width: 50%;\">") +
            premiere.Texte + u"</td>";
    if (i + 1 < ALignes.size()) {
      const TLigneInfoEspion& seconde = ALignes[i + 1];
      html += (seconde.Anomalie ? u"<td style=\"color: red;\">" : u"<td>") + seconde.Texte + u"</td>";
    }
    html += u"</tr>";
  }
  return html + u"</table>";
}

String CelluleEfficience(int AVisibles, int AInvisibles) {
  // No control at all gives a dot, which also keeps the division below from dividing by zero.
  if (AVisibles + AInvisibles == 0) return u".";
  // Multiplying first keeps the integer division useful: 1 visible and 3 hidden give 100 / 4 = 25,
  // shown on red. 2 and 3 give 40, on orange; 1 and 1 give 50, left plain. Fractions are dropped,
  // so 29.9 counts as 29.
  const int part = AVisibles * 100 / (AVisibles + AInvisibles);
  const String texte = Format(u"%d%%", {part});
  if (part < 30)
    return Format(u"<span style=\"font-weight: bold; background-color: red; color: white;\">%s</span>", {texte});
  if (part < 50)
    return Format(u"<span style=\"font-weight: bold; background-color: orange; color: white;\">%s</span>", {texte});
  return texte;
}

String TableEfficience(const TControl& AControle) {
  struct TypeInfoCtrl {
    int Visibles = 0;
    int Invisibles = 0;
  };
  std::map<String, TypeInfoCtrl> classes;
  // A lambda cannot name itself, so it receives itself as ASoi in order to recurse. Visibility is
  // handed down: a child marked visible inside a hidden panel is counted as invisible.
  const auto compter = [&classes](const auto& ASoi, const TWinControl& AParent, bool AParentVisible) -> void {
    for (int i = 0; i < AParent.ControlCount(); ++i) {
      const TControl& fils = *AParent.Controls(i);
      const bool visible = AParentVisible && fils.Visible();
      TypeInfoCtrl& info = classes[NomClasseComposant(fils)];
      ++(visible ? info.Visibles : info.Invisibles);
      if (const auto* fenetre = dynamic_cast<const TWinControl*>(&fils)) ASoi(ASoi, *fenetre, visible);
    }
  };
  const auto* fenetre = dynamic_cast<const TWinControl*>(&AControle);
  if (!fenetre) return {};
  bool visible = true;
  // The control's own ancestors count as well: if one of them is hidden, the descendants are all
  // counted as invisible. The control itself is not counted.
  for (const TControl* c = &AControle; c; c = c->Parent()) visible = visible && c->Visible();
  compter(compter, *fenetre, visible);
  // A windowed control without children gives an empty text rather than a table with only its
  // header, just as a control that is not windowed does.
  if (classes.empty()) return {};
  String lignes;
  int visibles = 0;
  int invisibles = 0;
  const auto nombre = [](int AValeur) { return AValeur == 0 ? String() : Format(u"%d", {AValeur}); };
  // The map is ordered by class name, and so are the rows.
  for (const auto& [nom, info] : classes) {
    lignes += Format(
        u"<tr><td style=\"text-align: left;\">%s</td><td>%s</td><td>%s</td><td>%s</td></tr>",
        {nom, nombre(info.Visibles), nombre(info.Invisibles), CelluleEfficience(info.Visibles, info.Invisibles)});
    visibles += info.Visibles;
    invisibles += info.Invisibles;
  }
  // The last row starts with the number of distinct classes. Its percentage comes from the totals,
  // not from averaging the rows: 1 visible of 1 in one class and 1 of 4 in another give 2 of 5, so
  // 40%.
  return Format(
      u"<table border=\"1\" style=\"text-align: center;\"><tr><th>CLASS</th><th>VISIBLE</th><th>INVISIBLE</th>"
      u"<th>EFFICACITE</th></tr>%s<tr><th>%d</th><th>%d</th><th>%d</th><th>%s</th></tr></table>",
      {lignes, static_cast<int>(classes.size()), visibles, invisibles, CelluleEfficience(visibles, invisibles)});
}

}  // namespace orv
