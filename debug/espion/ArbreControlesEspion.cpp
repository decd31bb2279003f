/*
 * Turns a live control hierarchy into a flat list of numbered nodes, then answers questions about
 * it. Remplir climbs to the top control, adds the branches depth first, and computes the
 * statistics in a second pass; the other methods read that list. Nodes refer to each other by
 * number and borrow their controls, which must still exist when a hint, a drop test or a move
 * follows Data. Moving a control changes the real hierarchy but not the list, which stays as it
 * was until the next Remplir.
 */
#include "debug/espion/ArbreControlesEspion.h"

#include <algorithm>

#include "debug/espion/Chaines_Espion.h"
#include "debug/espion/PredicatsControles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/ClassesControles.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/forms/KBFrame.h"

namespace orv {

namespace {

String NomOuClasse(const TControl& AControle) {
  return AControle.Name().empty() ? NomClasseComposant(AControle) : AControle.Name();
}

}  // namespace

void TArbreControlesEspion::Remplir(TControl& ACurseur, TControl* AFocused, TControl* AMemorise, bool AAvecInvisibles) {
  FNoeuds.clear();
  FAvecInvisibles = AAvecInvisibles;
  FNoeudCurseur = FNoeudFocused = FNoeudMemorise = 0;
  TControl* haut = &ACurseur;
  while (haut->Parent()) haut = haut->Parent();
  AjouterBranche(*haut, 0, ACurseur, AFocused, AMemorise);
  // Needs the finished tree: while branches are still being added, a node's list of children is
  // incomplete and its totals would be too small.
  for (int n = 1; n <= NombreNoeuds(); ++n) CalculerStatistiques(n);
}

const TNoeudEspion& TArbreControlesEspion::Noeud(int ANumero) const {
  // Number n sits at index n - 1. 0, the mark for no node, raises too, so callers test for it
  // before coming here.
  if (ANumero < 1 || ANumero > NombreNoeuds()) throw ERangeError(String(SRangeError));
  return FNoeuds[static_cast<size_t>(ANumero - 1)];
}

int TArbreControlesEspion::NoeudDeDonnee(const TControl* AControle) const {
  // Each node is compared in turn; a null control matches nothing, even a node whose Data is null,
  // and gives 0.
  for (int n = 1; n <= NombreNoeuds(); ++n)
    if (AControle && Noeud(n).Data == AControle) return n;
  return 0;
}

int TArbreControlesEspion::NiveauMax() const {
  int niveau = 0;
  for (const TNoeudEspion& n : FNoeuds) niveau = std::max(niveau, n.Level);
  return niveau;
}

int TArbreControlesEspion::AjouterBranche(TControl& AControle, int APere, TControl& ACurseur, TControl* AFocused,
                                          TControl* AMemorise) {
  const int noeud = AjouterNoeudControle(AControle, APere);
  // A control that was left out ends the descent, so its children are not visited even if they
  // would qualify by themselves.
  if (noeud == 0) return 0;
  // The three tests are independent: one control may be under the cursor, focused and memorised at
  // once. A control left out above keeps the 0 set by Remplir.
  if (&AControle == &ACurseur) FNoeudCurseur = noeud;
  if (&AControle == AFocused) FNoeudFocused = noeud;
  if (&AControle == AMemorise) FNoeudMemorise = noeud;
  if (auto* fenetre = dynamic_cast<TWinControl*>(&AControle))
    for (int i = 0; i < fenetre->ControlCount(); ++i)
      AjouterBranche(*fenetre->Controls(i), noeud, ACurseur, AFocused, AMemorise);
  return noeud;
}

// Builds the node in a local variable and adds it at the end, so a parent always has a smaller
// number than its children. The colour is decided by the last assignment that applies, which makes
// the order of the tests below matter.
int TArbreControlesEspion::AjouterNoeudControle(TControl& AControle, int APere) {
  const bool vis = EstAfficheALEcran(AControle);
  if (!vis && !FAvecInvisibles) return 0;
  TNoeudEspion n;
  n.Data = &AControle;
  n.Pere = APere;
  n.Level = APere == 0 ? 1 : Noeud(APere).Level + 1;
  String texte = (AControle.Name().empty() ? LoadResString(RS_PasDeNom) : AControle.Name()) + u": " +
                 NomClasseComposant(AControle);
  if (vis) {
    bool signale = false;
    if (EstMasqueParParent(AControle)) {
      texte = LoadResString(RS_PrefixeMasque) + texte;
      n.LeftImageIndex.push_back(PictoMasque);
      n.FontColor = GetCouleurRouge();
      signale = true;
    }
    // Outside a title panel the cast gives null and the test is skipped.
    if (const auto* panneau = dynamic_cast<const TKBPanelTitre*>(AControle.Parent());
        panneau && !panneau->ContientControle(&AControle)) {
      texte = LoadResString(RS_PrefixeDelegate) + texte;
      n.LeftImageIndex.push_back(PictoDelegate);
      n.FontColor = GetCouleurRouge();
      signale = true;
    }
    // Comes after the two warnings, so a form or frame turns green even when it was marked red;
    // its warning prefix and pictogram remain.
    if (dynamic_cast<const TCustomForm*>(&AControle) || dynamic_cast<const TKBCustomFrame*>(&AControle)) {
      n.FontStyles = TFontStyles{fsBold, fsUnderline};
      n.FontColor = GetCouleurVerte();
      n.LeftImageIndex.push_back(PictoFiche);
    }
    // The disabled colour gives way to a warning but replaces the green of a disabled form or
    // frame.
    if (!AControle.Enabled() && !signale) n.FontColor = GetCouleurTexte(false);
  } else {
    texte = LoadResString(RS_PrefixeInvisible) + texte;
    n.FontColor = GetCouleurRouge();
  }
  if (const auto* fenetre = dynamic_cast<const TWinControl*>(&AControle)) {
    // Tested last and for invisible controls too, so this red wins over every colour chosen above.
    if (EtatsControleEtFenetreDesynchronises(*fenetre)) n.FontColor = GetCouleurRouge();
    if (SeulFilsAlClient(*fenetre)) n.LeftImageIndex.push_back(PictoSeulFilsClient);
    n.ActionDrop = 1;
  }
  n.Caption = texte;
  FNoeuds.push_back(std::move(n));
  const int numero = NombreNoeuds();
  // The parent is reached by index only after push_back, which may move the whole vector and would
  // leave an earlier reference dangling.
  if (APere != 0) FNoeuds[static_cast<size_t>(APere - 1)].NumerosFils.push_back(numero);
  return numero;
}

void TArbreControlesEspion::Descendants(int ANoeud, int& ATotal, int& AMax) const {
  const TNoeudEspion& n = Noeud(ANoeud);
  // Each node adds its direct children, so the starting node is not counted. A root with two
  // children, one of which has a child, gives 2 + 1 = 3 and a deepest level of 3.
  ATotal += static_cast<int>(n.NumerosFils.size());
  AMax = std::max(AMax, n.Level);
  for (const int fils : n.NumerosFils) Descendants(fils, ATotal, AMax);
}

void TArbreControlesEspion::CalculerStatistiques(int ANoeud) {
  int total = 0;
  int max = 0;
  Descendants(ANoeud, total, max);
  // A leaf keeps its caption and an empty Numeros, by which Hint knows that there is no table to
  // show. The root of the example above gets " [ 3 - 1/3 ]".
  if (total == 0) return;
  TNoeudEspion& n = FNoeuds[static_cast<size_t>(ANoeud - 1)];
  n.Caption += Format(u" [ %d - %d/%d ]", {total, n.Level, max});
  n.Numeros = {total, n.Level, max};
}

std::vector<int> TArbreControlesEspion::NoeudsAnomalies() const {
  std::vector<int> noeuds;
  for (int n = 1; n <= NombreNoeuds(); ++n) {
    const std::vector<int>& pictos = Noeud(n).LeftImageIndex;
    // Colour alone does not count. A masked form holds PictoMasque then PictoFiche, differs from
    // the lone form pictogram and is kept.
    if (!pictos.empty() && pictos != std::vector<int>{PictoFiche}) noeuds.push_back(n);
  }
  return noeuds;
}

int TArbreControlesEspion::NoeudLePlusProfond() const {
  const int max = NiveauMax();
  for (int n = 1; n <= NombreNoeuds(); ++n)
    if (Noeud(n).Level == max) return n;
  return 0;
}

std::vector<String> TArbreControlesEspion::ExporterBranche(int ANoeud) const {
  std::vector<String> lignes;
  const int base = Noeud(ANoeud).Level;
  // A lambda has no name to call itself by, so it receives itself as its first argument.
  const auto exporter = [&](const auto& ASoi, int ANumero) -> void {
    const TNoeudEspion& n = Noeud(ANumero);
    // Indentation is relative to the exported node: from a base at level 3, a node at level 5 gets
    // 4 * 2 = 8 spaces.
    lignes.push_back(String(static_cast<size_t>(4 * (n.Level - base)), u' ') + n.Caption);
    for (const int fils : n.NumerosFils) ASoi(ASoi, fils);
  };
  exporter(exporter, ANoeud);
  return lignes;
}

String TArbreControlesEspion::Hint(int ANoeud, StringView ABaliseSeulFilsClient) const {
  const TNoeudEspion& n = Noeud(ANoeud);
  String hint;
  if (n.Numeros.size() == 3) {
    const auto ligne = [](StringView ATitre, int AValeur) {
      return Format(u"<tr><td>%s</td><td style=\"text-align: center;\"><b>%d</td></tr>", {ATitre, AValeur});
    };
    hint = u"<table style=\"margins: 3px;\" border=\"1\">" +
           ligne(LoadResString(RS_NombreFilsDirects), static_cast<int>(n.NumerosFils.size())) +
           ligne(LoadResString(RS_NombreControlesTotal), n.Numeros[0]) +
           ligne(LoadResString(RS_ProfondeurControle), n.Numeros[1]) +
           ligne(LoadResString(RS_ProfondeurMax), n.Numeros[2]) + u"</table>";
  }
  if (const auto* fenetre = dynamic_cast<const TWinControl*>(n.Data); fenetre && SeulFilsAlClient(*fenetre)) {
    const String p = NomOuClasse(*fenetre);
    const String c = NomOuClasse(*fenetre->Controls(0));
    // The arguments follow the order of the nine %s of the text, p being the container and c its
    // only child.
    hint += Format(LoadResString(RS_ConseilSeulFilsAlClient), {ABaliseSeulFilsClient, p, c, c, p, p, c, p, c});
  }
  return hint;
}

bool TArbreControlesEspion::PeutGlisser(int ANoeud, const TControl* AFichePrincipale) const {
  return ANoeud >= 1 && ANoeud <= NombreNoeuds() && Noeud(ANoeud).Data != AFichePrincipale;
}

bool TArbreControlesEspion::AccepteDepot(int ANoeud) const {
  return ANoeud >= 1 && ANoeud <= NombreNoeuds() && dynamic_cast<TWinControl*>(Noeud(ANoeud).Data) != nullptr;
}

bool TArbreControlesEspion::Deposer(int ASource, int ADestination) const {
  if (!AccepteDepot(ADestination) || ASource < 1 || ASource > NombreNoeuds()) return false;
  TControl* source = Noeud(ASource).Data;
  auto* destination = dynamic_cast<TWinControl*>(Noeud(ADestination).Data);
  // The top control has no parent and cannot be moved under another one.
  if (!source || !source->Parent() || source == destination) return false;
  // A control never goes under its own branch.
  for (const TControl* c = destination; c; c = c->Parent())
    if (c == source) return false;
  source->SetParent(destination);
  return true;
}

}  // namespace orv
