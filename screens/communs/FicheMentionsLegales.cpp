/*
 * Keeps the table of outside components and shows those that concern a product, one row each with
 * a name and a licence that open their web pages. Afficher runs the whole path: Preparer filters
 * the table by mask and clones two hidden model labels for each row kept, then DoShow measures the
 * texts, places the rows and sizes the window around them. FLignes links the two stages and also
 * serves the clicks, which come back with a row index and open the address stored there. The rows
 * must therefore exist before the layout, and the layout before the window gets its size.
 */
#include "screens/communs/FicheMentionsLegales.h"

#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/communs/Chaines_APropos.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/Liens.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr StringView kMIT = u"(MIT License)";
constexpr StringView kUrlMIT = u"https://opensource.org/licenses/MIT";
constexpr StringView kUrlBSD = u"https://opensource.org/licenses/BSD-3-Clause";
constexpr StringView kUrlMPL = u"https://www.mozilla.org/MPL/2.0/";
constexpr StringView kWPCubed = u"https://www.wpcubed.com";

// The resource positions of the models and the height of the button panel.
constexpr TPoint kPositionExplication{5, 3};
constexpr TPoint kPositionModele{56, 28};
// Serves the model label only: MettreEnPage places each licence 4 pixels after its own name, so
// the licences do not line up in a column.
constexpr TPoint kPositionInfoModele{132, 28};
constexpr int kHauteurPanelFermer = 41;

// The size of the label's text in its font.
TPoint TailleTexte(TKBLabel& ALabel) {
  // Turning the automatic size on makes the label take the size of its text. It is turned off
  // again so that the bounds set afterwards are kept.
  ALabel.SetAutoSize(true);
  const TPoint taille{ALabel.Width(), ALabel.Height()};
  ALabel.SetAutoSize(false);
  return taille;
}

}  // namespace

// Each entry gives a name, its address, a licence, its address and a mask of three bits. An entry
// is shown when its mask shares a bit with the one requested: a request for 4 keeps the masks 4, 6
// and 7 and drops 1, 2 and 3. An empty address makes the text plain instead of a link. Rows appear
// in the order of the table, and its bound of 30 must grow with any entry added.
const TypeMentionLegale TableMentionsLegales[30] = {
    {u"Chromium Embedded Framework", u"https://bitbucket.org/chromiumembedded/cef", u"(New BSD License)", kUrlBSD, 2},
    {u"Enveloppe du Chromium Embedded Framework", u"", u"(Lesser GNU General Public License)",
     u"https://www.gnu.org/licenses/lgpl-3.0.html", 2},
    {u"TinyMCE", u"https://www.tiny.cloud", u"(GNU Lesser General Public License, version 2.1)",
     u"https://www.gnu.org/licenses/old-licenses/lgpl-2.1.html", 6},
    {u"ICU", u"https://icu.unicode.org", u"(Unicode license)", u"https://www.unicode.org/copyright.html", 3},
    {u"jQuery", u"https://jquery.com", kMIT, kUrlMIT, 7},
    {u"jQuery QR Code", u"https://github.com/jeromeetienne/jquery-qrcode", kMIT, kUrlMIT, 4},
    {u"Forge-JS", u"https://github.com/digitalbazaar/forge", u"(New BSD License)", kUrlBSD, 4},
    {u"Pako", u"https://github.com/nodeca/pako", kMIT, kUrlMIT, 4},
    {u"Montserrat Font Project", u"https://github.com/JulietaUla/Montserrat", u"(SIL Openfontlicense1.1)",
     u"https://openfontlicense.org", 4},
    {u"Es6-promise", u"https://github.com/stefanpenner/es6-promise", kMIT, kUrlMIT, 1},
    {u"Katex", u"https://katex.org", kMIT, kUrlMIT, 6},
    {u"MathQuill", u"http://mathquill.com", u"(Mozilla Public License v 2.0)", kUrlMPL, 6},
    {u"Html2canvas", u"https://html2canvas.hertzen.com", kMIT, kUrlMIT, 6},
    {u"UPNG", u"https://github.com/photopea/UPNG.js", kMIT, kUrlMIT, 6},
    {u"UZIP", u"https://github.com/photopea/UZIP.js", kMIT, kUrlMIT, 6},
    {u"jsPDF", u"https://github.com/parallax/jsPDF", kMIT, kUrlMIT, 4},
    {u"Lottie-player", u"https://github.com/LottieFiles/lottie-player", kMIT, kUrlMIT, 4},
    {u"qr-scanner", u"https://github.com/nimiq/qr-scanner", kMIT, kUrlMIT, 4},
    {u"signature-pad", u"https://github.com/szimek/signature_pad", kMIT, kUrlMIT, 4},
    {u"DOMPurify", u"https://github.com/cure53/DOMPurify", u"(Mozilla Public License, v. 2.0)", kUrlMPL, 7},
    {u"vmsg", u"https://github.com/Kagami/vmsg", u"(CCO)", u"https://creativecommons.org/publicdomain/zero/1.0/", 6},
    {u"Encodeur de QR codes", u"", u"(Apache License, Version 2.0)", u"https://www.apache.org/licenses/LICENSE-2.0", 7},
    {u"PEP", u"https://github.com/jquery/PEP", u"(JQUERY licence)", u"https://jquery.org/license/", 1},
    {u"ADDICTIVE", u"", u"(Licence)", u"", 3},
    {u"Analyseur SAX", u"", u"", u"", 3},
    {u"WPDF", kWPCubed, u"(Team Licence)", u"", 3},
    {u"WPTOOLS", kWPCubed, u"(Team Licence)", u"", 3},
    {u"WPVIEW PDF", kWPCubed, u"(Team Licence)", u"", 2},
    {u"Zoomist", u"https://github.com/cotton123236/zoomist", kMIT, kUrlMIT, 4},
    {u"Gestionnaire de mémoire", u"", u"(Unlimited User Site Licence)", u"", 7},
};

TFicheMentionsLegales::TFicheMentionsLegales(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderStyle(bsDialog);
  SetBorderIcons({biSystemMenu});
  SetPosition(poMainFormCenter);
  DefinirTailleClient(*this, 441, 112);
  SetCaption(LoadResString(RS_TitreMentionsLegales));

  // The 70 by 15 size is provisional: the explanation is measured again in MettreEnPage, and the
  // two models are never shown once Preparer has hidden them.
  auto label = [this](TPoint APosition) -> TKBLabel& {
    auto& l = Creer<TKBLabel>(*this);
    l.SetParent(this);
    l.SetAutoSize(false);
    l.SetBounds(APosition.X, APosition.Y, 70, 15);
    return l;
  };
  LabelExplication = &label(kPositionExplication);
  LabelModele = &label(kPositionModele);
  // The models do nothing when clicked; Cloner does not copy this handler and gives each clone
  // with an address its own.
  LabelModele->OnClick = [](TComponent&) {};
  LabelInfoModele = &label(kPositionInfoModele);
  LabelInfoModele->OnClick = [](TComponent&) {};
  TFont police;
  police.Assign(LabelModele->Font());
  police.SetStyle(TFontStyles{fsBold, fsUnderline});
  police.SetColor(clBlue);
  LabelModele->Font().Assign(police);
  // Starting again from the licence label's own font drops the bold and underline set for the
  // name, so the licence differs from its model only by the blue.
  police.Assign(LabelInfoModele->Font());
  police.SetColor(clBlue);
  LabelInfoModele->Font().Assign(police);

  PanelFermer = &Creer<TKBSkinPanel>(*this);
  PanelFermer->SetParent(this);
  PanelFermer->SetBevelOuter(bvNone);
  PanelFermer->SetShowCaption(false);
  PanelFermer->SetParentColor(true);
  PanelFermer->SetAlign(alBottom);
  PanelFermer->SetHeight(kHauteurPanelFermer);
  BtnFermer = &Creer<TKBButton>(*this);
  BtnFermer->SetParent(PanelFermer);
  BtnFermer->SetCaption(LoadResString(RS_FermerAPropos));
  // The cancel result closes the modal window, and SetCancel gives the Escape key the same effect.
  BtnFermer->SetModalResult(mrCancel);
  BtnFermer->SetCancel(true);
  // Centred in the height of the panel: a button 25 high would be at (41 - 25) / 2 = 8.
  BtnFermer->SetTop((kHauteurPanelFermer - BtnFermer->Height()) / 2);
}

// Returns when the user closes the window, which is a local and goes with the call.
void TFicheMentionsLegales::Afficher(uint8_t AMasque, StringView AProduit) {
  TFicheMentionsLegales fiche(nullptr);
  fiche.Preparer(AMasque, AProduit);
  fiche.ShowModal();
}

// Copies the model's parent, alignment and font, but neither its position, which MettreEnPage
// sets, nor its visibility. With an address the clone is a link with a hand cursor; without one it
// turns black and loses the underline, while the bold of a name stays.
TKBLabel& TFicheMentionsLegales::Cloner(const TKBLabel& AModele, StringView ACaption, bool AAvecAdresse,
                                        std::function<void()> AClic) {
  auto& clone = Creer<TKBLabel>(*this);
  clone.SetParent(AModele.Parent());
  clone.SetAutoSize(false);
  clone.SetAlignment(AModele.Alignment());
  clone.SetAnchors({akLeft, akTop});
  clone.Margins().SetLeft(0);
  clone.Margins().SetRight(0);
  // Detached from the parent's font first, so that the font assigned below is the one that holds.
  clone.SetParentFont(false);
  TFont police;
  police.Assign(AModele.Font());
  if (AAvecAdresse) {
    clone.OnClick = [AClic = std::move(AClic)](TComponent&) { AClic(); };
    clone.SetCursor(crHandPoint);
  } else {
    police.SetColor(clBlack);
    police.SetStyle(police.Style() - TFontStyles{fsUnderline});
  }
  clone.Font().Assign(police);
  clone.SetCaption(ACaption);
  return clone;
}

// Adds rows to FLignes without emptying it, so a window is prepared once.
void TFicheMentionsLegales::Preparer(uint8_t AMasque, StringView AProduit, std::span<const TypeMentionLegale> ATable) {
  // Tells DoShow that the rows were chosen, even when the mask kept none.
  FPrepare = true;
  FProduit = String(AProduit);
  LabelModele->SetVisible(false);
  LabelInfoModele->SetVisible(false);
  for (const TypeMentionLegale& mention : ATable) {
    if ((mention.Masque & AMasque) == 0) continue;
    // The index the new row will have after push_back. The click handlers capture it instead of a
    // pointer to the row, because the vector may move its rows as it grows.
    const size_t indice = FLignes.size();
    TypeLigneMentionLegale ligne;
    // The row keeps its own copies of the texts, so a click does not depend on ATable still
    // existing.
    ligne.Nom = String(mention.Nom);
    ligne.UrlNom = String(mention.UrlNom);
    ligne.Info = String(mention.Info);
    ligne.UrlInfo = String(mention.UrlInfo);
    ligne.LabelNom =
        &Cloner(*LabelModele, mention.Nom, !mention.UrlNom.empty(), [this, indice] { LabelModeleClick(indice); });
    ligne.LabelInfo = &Cloner(*LabelInfoModele, mention.Info, !mention.UrlInfo.empty(),
                              [this, indice] { LabelInfoModeleClick(indice); });
    FLignes.push_back(std::move(ligne));
  }
}

void TFicheMentionsLegales::MettreEnPage() {
  // 1. The explanation.
  String explication;
  // The singular wording is for exactly one row, with a variant that names no product when none
  // was given; any other number of rows takes the plural.
  if (FLignes.size() == 1)
    explication = FProduit.empty() ? LoadResString(RS_UnComposantSansProduit)
                                   : Format(LoadResString(RS_UnComposantDuProduit_S), {FProduit});
  else
    explication = Format(LoadResString(RS_ComposantsDuProduit_S), {FProduit});
  LabelExplication->SetCaption(explication);
  const TPoint texte = TailleTexte(*LabelExplication);
  LabelExplication->SetBounds(kPositionExplication.X, kPositionExplication.Y, texte.X, texte.Y);
  // The content size only ever grows, so the window fits the wider and the taller of the
  // explanation and the rows.
  FTailleContenu.X = std::max(FTailleContenu.X, kPositionExplication.X + texte.X + 4);
  FTailleContenu.Y = std::max(FTailleContenu.Y, kPositionExplication.Y + texte.Y + 4);
  // 2. The rows.
  int y = kPositionModele.Y;
  TPoint etendue{0, 0};
  for (TypeLigneMentionLegale& ligne : FLignes) {
    // A name of 100 by 15 on the first row, at y = 28, puts its licence at 56 + 100 + 4 = 160. A
    // licence of 80 by 15 then brings the extent to 160 + 80 + 4 = 244 across and 28 + 15 + 4 = 47
    // down, and the next row starts at 47.
    const TPoint nom = TailleTexte(*ligne.LabelNom);
    ligne.LabelNom->SetBounds(kPositionModele.X, y, nom.X, nom.Y);
    const TPoint info = TailleTexte(*ligne.LabelInfo);
    ligne.LabelInfo->SetBounds(kPositionModele.X + nom.X + 4, y, info.X, info.Y);
    etendue.X = std::max({etendue.X, kPositionModele.X + nom.X + 4, ligne.LabelInfo->Left() + info.X + 4});
    etendue.Y = std::max({etendue.Y, y + nom.Y + 4, y + info.Y + 4});
    y += nom.Y + 4;
  }
  // The right side gets the same 56 as the left indent, and the bottom gets room for the button
  // panel plus 16. The extent of 244 by 47 becomes 300 by 104.
  etendue.X += kPositionModele.X;
  etendue.Y += PanelFermer->Height() + 16;
  FTailleContenu.X = std::max(FTailleContenu.X, etendue.X);
  FTailleContenu.Y = std::max(FTailleContenu.Y, etendue.Y);
}

void TFicheMentionsLegales::DoShow() {
  // A window shown without Preparer lists the whole table, since 7 has all three bits and every
  // entry has at least one of them.
  if (!FPrepare) Preparer(7, u"");
  MettreEnPage();
  // Needs the content size from MettreEnPage, and must come before the button is placed: the panel
  // is aligned to the bottom and takes its width from the window. The button then ends 10 pixels
  // from the right edge, at 356 for a panel of 441 and a button of 75.
  DefinirTailleClient(*this, FTailleContenu.X + 20, FTailleContenu.Y + 5);
  BtnFermer->SetLeft(PanelFermer->Width() - 10 - BtnFermer->Width());
  TKBSkinForm::DoShow();
}

// Each activation brings the focus back to the close button, not just the first.
void TFicheMentionsLegales::Activate() {
  TKBSkinForm::Activate();
  if (BtnFermer->CanFocus()) BtnFermer->SetFocus();
}

// Cloner wires this only for rows with an address; the tests on the index and the address cover a
// direct call.
void TFicheMentionsLegales::LabelModeleClick(size_t ALigne) {
  if (ALigne < FLignes.size() && !FLignes[ALigne].UrlNom.empty()) OuvrirLien(FLignes[ALigne].UrlNom);
}

void TFicheMentionsLegales::LabelInfoModeleClick(size_t ALigne) {
  if (ALigne < FLignes.size() && !FLignes[ALigne].UrlInfo.empty()) OuvrirLien(FLignes[ALigne].UrlInfo);
}

}  // namespace orv
