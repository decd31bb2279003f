/*
 * Turns what painting a control tree leaves in TDebuggerListeImage into the rows of an HTML table.
 * RapportImagesTracees empties that shared trace, has RepeindreArbreControles repaint the tree,
 * then reads one list per kind and makes a row of each string. The reset must come before the
 * repaint and the reading after it, or the report would mix in earlier drawing or miss this one.
 */
#include "ui/html/RapportImages.h"

#include "foundation/logging/DebuggerListeImage.h"
#include "foundation/text/FragmentSgml.h"
#include "platform/rtl/Format.h"
#include "ui/drawing/BalisesImages.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/html/BalisesPikt.h"
#include "ui/pictograms/DescriptionsPikt.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {

namespace {

StringView EnTete(TDebugType AType) {
  switch (AType) {
    case dtPiktChar: return u"<tr><th>PiktFont</th></tr>";
    case dtPng: return u"<tr><th>PngImage</th></tr>";
    case dtTextBrut: return u"<tr><th>Texte brut</th></tr>";
  }
  return u"<tr><th>Autres</th></tr>";
}

String LignePikt(StringView ACaracteres, bool AAvecImages) {
  String image;
  // Only the first character gets a picture, though CellulesCaracteresPikt is given the whole
  // string. An empty string has no front() to read and leaves the picture cell empty.
  if (!ACaracteres.empty()) {
    const TypeCodeChar code = ACaracteres.front();
    image = AAvecImages
                ? BaliseImagePictogramme(20, TypeInfoChar::CreateBasic(code, clNone, efsNormal, rNormal), clBlack)
                : ConstruireBalisePiktSimple(code, clBlack, u"", 0, u"");
  }
  return Format(u"<tr>%s<td>%s</td></tr>", {CellulesCaracteresPikt(ACaracteres), image});
}

String LignePng(StringView ANom, bool AAvecImages) {
  const TKBPngImage* image = GetImageCache(ANom);
  String balise =
      AAvecImages ? ConstruireBaliseImgPng(image, 0, TRect{}, u"", u"") : GetBaliseImgCache(ANom, TRect{}, u"", u"");
  // A name for which the cache gives no image still gets its row, with a size of 0 x 0.
  const int largeur = image ? image->Width() : 0;
  const int hauteur = image ? image->Height() : 0;
  return Format(
      u"<tr><td>%s</td><td>%s</td><td style=\"text-align: right;\">&nbsp;%d</td><td style=\"text-align: "
      u"center;\">x</td><td>%d&nbsp;</td></tr>",
      {EchapperCaracteresHtml(ANom, true), balise, largeur, hauteur});
}

}  // namespace

void RepeindreArbreControles(TControl& AControle) {
  AControle.Repaint();
  auto* fenetre = dynamic_cast<TWinControl*>(&AControle);
  if (fenetre == nullptr) return;
  // Children that are not windowed are passed over: in the VCL the parent window paints them
  // within its own painting.
  for (int i = 0; i < fenetre->ControlCount(); ++i)
    if (auto* enfant = dynamic_cast<TWinControl*>(fenetre->Controls(i))) RepeindreArbreControles(*enfant);
}

void RapportImagesTracees(String& ARapport, TControl& AControle, bool AAvecImages) {
  TDebuggerListeImage::Reset();
  ARapport.clear();
  RepeindreArbreControles(AControle);
  for (const TDebugType type : {dtPiktChar, dtPng, dtTextBrut}) {
    const std::vector<String>& chaines = TDebuggerListeImage::Liste(type);
    // A kind without strings adds no header row, so ARapport is still empty at the end when the
    // three lists are.
    if (chaines.empty()) continue;
    ARapport += EnTete(type);
    for (const String& chaine : chaines) {
      switch (type) {
        case dtPiktChar: ARapport += LignePikt(chaine, AAvecImages); break;
        case dtPng: ARapport += LignePng(chaine, AAvecImages); break;
        case dtTextBrut: ARapport += Format(u"<tr><td>%s</td></tr>", {EchapperCaracteresHtml(chaine, true)}); break;
      }
    }
  }
  if (!ARapport.empty()) ARapport = u"<table border=\"1\">" + ARapport + u"</table>";
}

}  // namespace orv
