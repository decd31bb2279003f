/*
 * Loads and saves the history of searched folders, the pattern text and the window bounds as one
 * section of the application's parameter file. The constructor calls Charger, which fills the
 * fields; the setters then change only the fields and raise FModification. Nothing reaches the
 * file until SauverSiNecessaire finds that flag raised and calls Sauver, so a caller must end with
 * it or lose its changes.
 */
#include "screens/serveurs/StockageParametresRechercherBases.h"

#include <algorithm>

#include "foundation/properties/I_PersistanceParametresApplicatif.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Forms.h"

namespace orv {

namespace {

constexpr StringView kSectionRechercheFichiers = u"RechercheFichiers";
constexpr int32_t kVersionRechercheFichiers = 1;
constexpr StringView kNoeudHistoRepertoires = u"HistoRepertoires";
constexpr StringView kNoeudExtensions = u"extensions";
constexpr StringView kNoeudDimensions = u"dimensions";

// Charger and Sauver must use the same settings for the list to read back as it was written.
// Without the strict delimiter, spaces would split entries too, and a folder such as "C:\Mes
// bases" would come back as two.
void PreparerListe(TStringList& AListe) {
  AListe.SetDelimiter(u';');
  AListe.SetStrictDelimiter(true);
}

}  // namespace

TStockageParametresRechercherBases::TStockageParametresRechercherBases(
    Ref<IPersistanceParametresApplicatif> APersistance)
    : FPersistance(std::move(APersistance)) {
  Charger();
}

TStockageParametresRechercherBases::~TStockageParametresRechercherBases() = default;

void TStockageParametresRechercherBases::Charger() {
  FHistoRepertoires.clear();
  FExtensions.clear();
  if (!FPersistance) return;
  Ref<IDOMNode> section;
  bool modele = false;
  int32_t version = 0;
  // A section flagged as modele is treated like a missing one: the lists stay empty and the bounds
  // keep their values.
  if (FPersistance->AtteindreNoeud(kSectionRechercheFichiers, section, modele, version) && section && !modele) {
    TStringList liste;
    PreparerListe(liste);
    liste.SetDelimitedText(TXMLUtils::ValeurTexte(section, kNoeudHistoRepertoires, u""));
    for (int i = 0; i < liste.Count(); ++i) FHistoRepertoires.push_back(liste.Strings(i));
    // Folders gone since are forgotten.
    std::erase_if(FHistoRepertoires, [](const String& ADossier) { return !DossierExiste(ADossier); });
    FExtensions = TXMLUtils::ValeurTexte(section, kNoeudExtensions, u"");
    const Ref<IDOMNode> dimensions = section->selectNode(kNoeudDimensions);
    FTop = dimensions ? TXMLUtils::ValeurAttributInt(dimensions, u"top", 0) : 0;
    FLeft = dimensions ? TXMLUtils::ValeurAttributInt(dimensions, u"left", 0) : 0;
    FHeight = dimensions ? TXMLUtils::ValeurAttributInt(dimensions, u"height", 0) : 0;
    FWidth = dimensions ? TXMLUtils::ValeurAttributInt(dimensions, u"width", 0) : 0;
  }
  // Folders dropped above do not count as a change, so that cleaning alone never causes a write.
  FModification = false;
}

void TStockageParametresRechercherBases::Sauver() {
  if (!FPersistance) return;
  const Ref<IDOMNode> section = FPersistance->AjouterNoeud(kSectionRechercheFichiers, kVersionRechercheFichiers, true);
  TStringList liste;
  PreparerListe(liste);
  for (const String& dossier : FHistoRepertoires) liste.Add(dossier);
  TXMLUtils::AjouterNoeudTexte(section, kNoeudHistoRepertoires, liste.DelimitedText());
  TXMLUtils::AjouterNoeudTexte(section, kNoeudExtensions, FExtensions);
  const Ref<IDOMElement> dimensions = TXMLUtils::AjouterNoeudFils(section, kNoeudDimensions);
  // A value of zero or less is not written, and Charger reads a missing attribute as 0.
  for (const auto& [nom, valeur] :
       {std::pair<StringView, int32_t>{u"top", FTop}, {u"left", FLeft}, {u"height", FHeight}, {u"width", FWidth}})
    if (valeur > 0) TXMLUtils::AffecterAttribut(dimensions, nom, IntToStr(valeur));
  FPersistance->EcrireFichier();
  // Lowered last: an exception on the way leaves the flag raised, and the next SauverSiNecessaire
  // tries again.
  FModification = false;
}

void TStockageParametresRechercherBases::SauverSiNecessaire() {
  if (FModification) Sauver();
}

bool TStockageParametresRechercherBases::AjouterRepertoire(StringView ARepertoire, bool ASansSelectionner) {
  const auto it = std::find(FHistoRepertoires.begin(), FHistoRepertoires.end(), ARepertoire);
  // On an empty history begin() equals end(), so the second test keeps "not found" from passing
  // for "already first".
  if (it == FHistoRepertoires.begin() && it != FHistoRepertoires.end()) return false;
  if (it != FHistoRepertoires.end()) {
    if (ASansSelectionner) return false;
    FHistoRepertoires.erase(it);
  }
  FHistoRepertoires.insert(FHistoRepertoires.begin(), String(ARepertoire));
  // The oldest folders are at the back: adding a new one to a full history of 20 drops the last.
  if (FHistoRepertoires.size() > kMaxRepertoires) FHistoRepertoires.resize(kMaxRepertoires);
  FModification = true;
  return true;
}

void TStockageParametresRechercherBases::SetExtensions(StringView ATexte) {
  if (ATexte == FExtensions) return;
  FExtensions = String(ATexte);
  FModification = true;
}

void TStockageParametresRechercherBases::InitialiserDimensions(TCustomForm& AFiche) const {
  // A top of 0 stands for "nothing remembered", since that is what a missing attribute gives.
  if (FTop == 0) {
    AFiche.SetPosition(poMainFormCenter);
    return;
  }
  const TRect bureau = Screen().DesktopRect();
  // The position is bounded first, then the size cut to the room left. On a desktop from 0 to
  // 1920, a left of 1500 with a width of 800 becomes 1120 and the width stays 800; a width of 2500
  // gives a left of 0 and a width of 1920.
  const int gauche = std::max(bureau.Left, std::min(FLeft, bureau.Width() - FWidth));
  const int haut = std::max(bureau.Top, std::min(FTop, bureau.Height() - FHeight));
  AFiche.SetPosition(poDesigned);
  AFiche.SetBounds(gauche, haut, std::min(FWidth, bureau.Width() - gauche), std::min(FHeight, bureau.Height() - haut));
}

void TStockageParametresRechercherBases::MemoriserDimensions(const TCustomForm& AFiche) {
  FTop = AFiche.Top();
  FLeft = AFiche.Left();
  FHeight = AFiche.Height();
  FWidth = AFiche.Width();
  // Raised without comparing, so the next SauverSiNecessaire writes even if the window has not
  // moved.
  FModification = true;
}

}  // namespace orv
