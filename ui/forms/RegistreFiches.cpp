/*
 * Keeps one registry object and one root key in a shared state, and stores session values and
 * window placements as strings beneath that key. Each read or write first tests the registry
 * object, so calls outside the span from InitialiserRegistre to FinaliserRegistre return without
 * touching it. A placement travels as one text: SauverPlacementFenetre formats it,
 * LirePlacementFenetre fetches it and DecoderPlacementFenetre checks and converts it. Saving and
 * reading must build the same sub-key and the same value name (class name plus suffix), or a saved
 * window is not found again.
 */
#include "ui/forms/RegistreFiches.h"

#include <array>
#include <memory>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/properties/Debogage.h"
#include "platform/rtl/Booleen.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "system/windows/Registre.h"
#include "ui/forms/KBForm.h"

namespace orv {

namespace {

struct EtatRegistre {
  std::unique_ptr<TRegistre> Registre;
  String Racine;
  bool FinaliseurEnregistre = false;
};

// Built at the first call, so callers do not depend on the order in which the program's static
// objects are initialised.
EtatRegistre& Etat() {
  static EtatRegistre etat;
  return etat;
}

struct ModuleRegistre {
  static void Finaliser() { FinaliserRegistre(); }
};

// Parts "A" and "B" give the root followed by "Windows\A\B"; no part gives the "Windows" key
// itself.
String CleFenetres(const std::vector<String>& AParties) {
  String cle = Etat().Racine + u"Windows";
  for (const String& partie : AParties) cle += u"\\" + partie;
  return cle;
}

}  // namespace

void InitialiserRegistre(IInformationApplication& AInfoApplication) {
  EtatRegistre& etat = Etat();
  if (etat.Registre) return;
  etat.Registre = std::make_unique<TRegistre>();
  etat.Racine = u"Software\\Kerbel\\" + AInfoApplication.GetNomProduit() + u"\\" +
                AInfoApplication.GetVersion().VersionCourte().EnChaine(u".", 0) + u"\\";
  // FinaliserRegistre clears this flag, so an initialisation that follows it registers the
  // finaliser again.
  if (!etat.FinaliseurEnregistre) {
    etat.FinaliseurEnregistre = true;
    TClasseFinalisable::EnregistrerFinaliseur<ModuleRegistre>(cfFinalisationPrecoce);
  }
}

void FinaliserRegistre() {
  EtatRegistre& etat = Etat();
  TracerInitialisationModule(u"Finalisation du module Registre.");
  etat.Registre.reset();
  etat.Racine.clear();
  etat.FinaliseurEnregistre = false;
}

String RacineRegistre() { return Etat().Racine; }

void EcrireValeurSession(StringView ANom, StringView AValeur) {
  EtatRegistre& etat = Etat();
  if (!etat.Registre) return;
  etat.Registre->EcrireUserClef(etat.Racine + u"Session", ANom, AValeur);
}

String LireValeurSession(StringView ANom) {
  EtatRegistre& etat = Etat();
  if (!etat.Registre) return {};
  String valeur = etat.Registre->LireUserClef(etat.Racine + u"Session", ANom);
  return etat.Registre->fWasError ? String() : valeur;
}

void SauverPlacementFenetre(TKBCustomForm& AForme, const std::vector<String>& AParties, StringView ASuffixe) {
  EtatRegistre& etat = Etat();
  if (!etat.Registre) return;
  TRect rect = AForme.BoundsRect();
  const TPlacementFenetre placement = AForme.LirePlacement();
  // A maximised window is remembered by the rectangle it goes back to.
  const bool maximisee = placement.ShowCmd == SW_SHOWMAXIMIZED;
  if (maximisee) rect = placement.NormalPosition;
  // Top goes before Left: a window that is not maximised, at left 10, top 20, right 810, bottom
  // 620, is stored as "0;20;10;620;810".
  const String texte = Format(u"%d;%d;%d;%d;%d", {maximisee ? 1 : 0, rect.Top, rect.Left, rect.Bottom, rect.Right});
  etat.Registre->EcrireUserClef(CleFenetres(AParties), AForme.ClassName() + String(ASuffixe), texte);
}

bool DecoderPlacementFenetre(StringView ATexte, TRect& ARect, bool& AMaximisee) {
  std::array<StringView, 5> champs;
  size_t nombre = 0;
  size_t debut = 0;
  for (;;) {
    const size_t fin = ATexte.find(u';', debut);
    // Tested before the store, so a sixth field cannot be written past the array. "1;2;3;4;5;"
    // fails here, because its last ";" opens a sixth, empty field.
    if (nombre == champs.size()) return false;
    champs[nombre++] = ATexte.substr(debut, fin == StringView::npos ? StringView::npos : fin - debut);
    if (fin == StringView::npos) break;
    debut = fin + 1;
  }
  if (nombre != champs.size()) return false;
  bool maximisee = false;
  std::array<int32_t, 4> valeurs{};
  if (!TryStrToBool(champs[0], maximisee)) return false;
  for (size_t i = 0; i < valeurs.size(); ++i)
    if (!TryStrToInt(champs[i + 1], valeurs[i])) return false;
  AMaximisee = maximisee;
  // The text holds Top, Left, Bottom, Right while Rect takes left, top, right, bottom, hence the
  // crossed indexes.
  ARect = Rect(valeurs[1], valeurs[0], valeurs[3], valeurs[2]);
  return true;
}

bool LirePlacementFenetre(StringView ANomClasse, const std::vector<String>& AParties, StringView ASuffixe,
                          TypePlacementFenetre& APlacement) {
  // Reset first, so a false return leaves the caller an empty placement and no monitor from an
  // earlier reading.
  APlacement = TypePlacementFenetre{};
  EtatRegistre& etat = Etat();
  if (!etat.Registre) return false;
  const String texte = etat.Registre->LireUserClef(CleFenetres(AParties), String(ANomClasse) + String(ASuffixe));
  if (etat.Registre->fWasError) return false;
  TRect rect;
  bool maximisee = false;
  if (!DecoderPlacementFenetre(texte, rect, maximisee)) return false;
  APlacement.Rect = rect;
  APlacement.Maximisee = maximisee;
  // The monitor is not stored but found again from the corner at each reading, so a corner now off
  // every screen still gets the nearest one.
  APlacement.Moniteur = Screen().MonitorFromPoint(TPoint{rect.Left, rect.Top}, mdNearest);
  return true;
}

}  // namespace orv
