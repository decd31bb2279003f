/*
 * Turns a JSON page stored as an RT_HTML resource into a message box that hosts an HTML viewer.
 * Charger reads the text, LirePageTraduction parses it, then the viewer is created and measured
 * before the box, because the box takes the viewer in its constructor and its size from that
 * measure. The viewer belongs to this panel but the box to another form, which may free it first,
 * so the box's life token is asked before its pointer is used.
 */
#include "ui/dialogs/KBTraductionEditeur.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/text/FluxTexte.h"
#include "foundation/text/JSONUtilitaire.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/Dpi.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/messages/KBMessages.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// The viewer's height is measured, then kept within this at 96 DPI.
constexpr int kHauteurMaxPageTraduction = 768;

// Bit n of the value stands for button n. Bits from kNombreBoutonsDialogue upwards are dropped, so
// the cast gets no number beyond the box's buttons: 5 (binary 101) gives buttons 0 and 2.
TKBBDBoutons BoutonsDePage(uint32_t AValeur) {
  TKBBDBoutons boutons;
  for (int bit = 0; bit < kNombreBoutonsDialogue; ++bit)
    if (AValeur & (1u << bit)) boutons.Inclure(static_cast<TKBBDBouton>(bit));
  return boutons;
}

}  // namespace

std::optional<TypePageTraduction> LirePageTraduction(StringView ATexte) {
  const std::unique_ptr<TJSONValue> json = TJSONUtilitaire::Parse(ATexte);
  if (!json) return std::nullopt;
  TypePageTraduction page;
  TJSONUtilitaire::GetStringNative(json.get(), u"html", page.Html);
  TJSONUtilitaire::GetStringNative(json.get(), u"titre", page.Titre);
  // A page without type keeps the hosted-form box: a type of 0 would build nothing, and the help
  // button would show nothing.
  if (int32_t type = 0; TJSONUtilitaire::GetInteger(json.get(), u"type", type))
    page.Type = (type >= 0 && type <= 255) ? static_cast<uint8_t>(type) : 0;
  // A width of 0 becomes 1 and one of 5000 becomes 4000; when none is read, the default of 800
  // stays.
  if (int32_t largeur = 0; TJSONUtilitaire::GetInteger(json.get(), u"width", largeur))
    page.Largeur = std::clamp(largeur, 1, kLargeurMaxPageTraduction);
  TJSONUtilitaire::GetInteger(json.get(), u"height", page.Hauteur);
  if (uint32_t boutons = 0; TJSONUtilitaire::GetCardinal(json.get(), u"boutons", boutons))
    page.Boutons = BoutonsDePage(boutons);
  return page;
}

TKBTraductionEditeur::TKBTraductionEditeur(TComponent* AOwner) : TKBSkinPanel(AOwner) {}

TKBTraductionEditeur::~TKBTraductionEditeur() {
  if (FVisionneuse) Liberer(FVisionneuse);
  if (FBoite && !FVieBoite.expired()) Liberer(FBoite);
}

// A token not yet taken counts as expired, so this is also nullptr before Charger and after an
// unknown type.
TKBCustomBoiteDeDialogue* TKBTraductionEditeur::Boite() const { return FVieBoite.expired() ? nullptr : FBoite; }

void TKBTraductionEditeur::Charger(StringView ANomRessource) {
  FNomRessource = String(ANomRessource);
  String texte;
  {
    // The inner block closes the resource stream as soon as the text is read.
    TRessourceTexte flux(FindResourceHInstance(HInstance()), ANomRessource, RT_HTML);
    flux.LireContenu(texte, TEncoding::UTF8());
  }
  if (texte.empty()) return;
  const std::optional<TypePageTraduction> page = LirePageTraduction(texte);
  if (!page) return;
  FTypeBoite = page->Type;
  String titre = page->Titre;
  if (OptionsLibrairies().EspionStructureKerbel) titre = Format(u"[%s] %s", {FNomRessource, titre});

  FVisionneuse = &Creer<TKBHTMLViewer>(*this);
  FVisionneuse->SetParentColor(true);
  FVisionneuse->SetAutoScroll(true);
  FVisionneuse->SetCompactMode(true);
  FVisionneuse->Document().SetHTMLString(page->Html);
  FVisionneuse->Document().SetLineSpacing(lsTiny);
  FVisionneuse->Document().PrepareDocument();
  // The page's width is at 96 DPI and must be scaled before the measure, since it decides where
  // lines wrap and so the height.
  const TRect mesure = FVisionneuse->CalculerTailleDocument(AdapterAuDPIEcran(page->Largeur));
  const int hauteur = std::min(mesure.Height(), AdapterAuDPIEcran(kHauteurMaxPageTraduction));

  TCustomForm* proprietaire = FicheDuDessus(nullptr);
  // Types 2 and 3 take no title from the page; types 2 and 4 take none of its buttons.
  switch (FTypeBoite) {
    case 1: FBoite = NouvelleBoite<TKBBoiteDeDialogueGenerale>(proprietaire, page->Boutons, titre, FVisionneuse); break;
    case 2: FBoite = NouvelleBoite<TKBInformation>(proprietaire, FVisionneuse); break;
    case 3: FBoite = NouvelleBoite<TKBConfirmation>(proprietaire, page->Boutons, FVisionneuse); break;
    case 4: FBoite = NouvelleBoite<TKBMrFiche>(proprietaire, titre, FVisionneuse); break;
    default: return;
  }
  FVieBoite = FBoite->JetonVie();
  // The width of a vertical scroll bar is added so that the bar of a page cut to the maximum
  // height does not cover the text.
  FBoite->SetTailleControle(mesure.Width() + GetSystemMetrics(SM_CXVSCROLL), hauteur);
  FVisionneuse->ChargerHtml(page->Html);
}

}  // namespace orv
