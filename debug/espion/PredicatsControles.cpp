/*
 * Compares what a control says of itself with its window, its parent's window and its class chain,
 * without changing the control. EstMasqueParParent rests on RectVisibleEcran: a parent whose
 * window is not shown hides nothing, as there is no rectangle to compare with.
 */
#include "debug/espion/PredicatsControles.h"

#include <algorithm>

#include "platform/vcl/ClassesControles.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/EtatFenetres.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ScrollingWinControl.h"

namespace orv {

bool EstAfficheALEcran(const TControl& AControle) {
  if (const auto* fenetre = dynamic_cast<const TWinControl*>(&AControle))
    return fenetre->HandleAllocated() && IsWindowVisible(*fenetre);
  const TWinControl* parent = AControle.Parent();
  return parent && parent->HandleAllocated() && IsWindowVisible(*parent);
}

bool EtatsControleEtFenetreDesynchronises(const TControl& AControle) {
  const auto* fenetre = dynamic_cast<const TWinControl*>(&AControle);
  if (!fenetre || !fenetre->HandleAllocated()) return false;
  const bool forme = dynamic_cast<const TCustomForm*>(fenetre) != nullptr;
  // The window is shown only when its parents are: compared with the
  // control's own flag where the parent's window is shown.
  const TWinControl* parent = fenetre->Parent();
  const bool parentMontre = !parent || IsWindowVisible(*parent);
  // In the VCL a modal run disables the windows of the other forms and leaves their Enabled alone,
  // so for a form that difference is normal.
  return (!forme && IsWindowEnabled(*fenetre) != fenetre->Enabled()) ||
         (parentMontre && IsWindowVisible(*fenetre) != fenetre->Visible());
}

bool RectVisibleEcran(const TWinControl& AControle, TRect& ARect) {
  ARect = TRect{};
  if (!AControle.HandleAllocated() || !IsWindowVisible(AControle)) return false;
  TRect client = AControle.ClientRect();
  // With a client height of 200 and a range of 500 the rectangle becomes 500 high; a range of 150
  // leaves it at 200. A child below the fold but within the range is therefore not taken as
  // hidden.
  if (const auto* defilant = dynamic_cast<const TScrollingWinControl*>(&AControle)) {
    if (defilant->VertScrollBar().IsScrollBarVisible())
      client.Bottom = client.Top + std::max(client.Height(), defilant->VertScrollBar().Range());
    if (defilant->HorzScrollBar().IsScrollBarVisible())
      client.Right = client.Left + std::max(client.Width(), defilant->HorzScrollBar().Range());
  }
  const TPoint origine = AControle.ClientToScreen(TPoint{0, 0});
  ARect = Rect(origine.X + client.Left, origine.Y + client.Top, origine.X + client.Right, origine.Y + client.Bottom);
  return true;
}

bool EstMasqueParParent(const TControl& AControle) {
  const TWinControl* parent = AControle.Parent();
  TRect visible;
  if (!AControle.Visible() || !parent || !RectVisibleEcran(*parent, visible)) return false;
  const TPoint origine = AControle.ClientToScreen(TPoint{0, 0});
  const TRect r = AControle.ClientRect();
  const TRect ecran = Rect(origine.X + r.Left, origine.Y + r.Top, origine.X + r.Right, origine.Y + r.Bottom);
  // Touching edges count as inside: in a parent 300 wide, a child at 200 and 100 wide is fully
  // shown, one at 250 ends at 350 and is not.
  return !(ecran.Left >= visible.Left && ecran.Top >= visible.Top && ecran.Right <= visible.Right &&
           ecran.Bottom <= visible.Bottom);
}

String DescriptionClasseControle(const TControl& AControle, StringView AClasseArret) {
  const std::vector<String> classes = AscendanceClasseComposant(AControle);
  String texte = classes.front();
  if (texte == AClasseArret) return texte;
  // The own class is already in texte, so the loop starts at the next one; if AClasseArret is not
  // in the chain, the whole chain is written.
  for (size_t i = 1; i < classes.size() && classes[i] != AClasseArret; ++i) texte += u" > " + classes[i];
  return texte;
}

bool SeulFilsAlClient(const TWinControl& AControle) {
  return AControle.ControlCount() == 1 && AControle.Controls(0)->Align() == alClient;
}

}  // namespace orv
