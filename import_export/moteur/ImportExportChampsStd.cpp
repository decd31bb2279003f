/*
 * Converts the raw text of a source column into the typed value of a field, then lets an import
 * copy integers and texts into a record only where they change something. The order within a line
 * matters: InitialiserValeur clears what the previous line left, AffecterValeurSource checks and
 * stores the new text, and the readers come last. Lists and families split their text through the
 * shared LireElements, which gathers messages so that one exception can report several elements.
 * Families then check both halves of each element, and TraiterElements passes the elements on one
 * by one.
 */
#include "import_export/moteur/ImportExportChampsStd.h"

#include "import_export/moteur/Chaines_ImportExportChampsStd.h"
#include "import_export/moteur/OptionsFormatImportExport.h"
#include "platform/win/Ressources.h"

namespace orv {

namespace {

constexpr StringView kSautLigne = u"\r\n";
constexpr size_t kLongueurMaxRubrique = 255;

// Capped at INT32_MAX so that a huge text counts as too long instead of wrapping to a negative
// length that would pass the limits.
int32_t Longueur(StringView ATexte) { return static_cast<int32_t>(std::min<size_t>(ATexte.size(), INT32_MAX)); }

// The line break goes between messages only, so a single message comes out unchanged.
String Joindre(const std::vector<String>& AMessages) {
  String texte;
  for (size_t i = 0; i < AMessages.size(); ++i) {
    if (i > 0) texte += kSautLigne;
    texte += AMessages[i];
  }
  return texte;
}

// Announces no remedy: the callers raise it whatever ACorriger says, and no default replaces the
// missing value.
[[noreturn]] void LeverObligatoireVide(const String& ANom) {
  throw EExceptionImportExportChaineObligatoireVide(SEI_PasDeSolution, ANom, RS_ChampObligatoireVide, {ANom});
}

[[noreturn]] void LeverVide(const String& ANom) {
  throw EExceptionImportExportChaineVide(SEI_ValeurDefaut, ANom, RS_ChampVideValeurDefaut);
}

}  // namespace

// --- Integer ---

TChampImportInteger::TChampImportInteger(String ANom, bool AObligatoire)
    : TChampImport(std::move(ANom), AObligatoire) {}

TChampImportInteger::TChampImportInteger(String ANom, bool AObligatoire, int32_t AMin, int32_t AMax, int32_t ADefaut)
    : TChampImport(std::move(ANom), AObligatoire), FValeur(ADefaut), FDefaut(ADefaut), FMin(AMin), FMax(AMax) {}

// FPresent has to be cleared here. AffecterValeurSource never sets it back to false, so an empty
// column would otherwise keep the mark of the previous line.
void TChampImportInteger::InitialiserValeur() {
  FPresent = false;
  FValeur = FDefaut;
  TChampImport::InitialiserValeur();
}

void TChampImportInteger::AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport& AFormat,
                                               bool ACorriger) {
  // Ignored values skip even the mandatory check, whereas the string field still runs its checks
  // in that case.
  if (AFormat.FIgnorerValeurs) return;
  const StringView texte = Trim(AValeur);
  if (texte.empty()) {
    if (EstObligatoireEffectif()) LeverObligatoireVide(FNom);
    // Reached when the field is marked mandatory but not effectively so, for example under an
    // optional parent. The simulation announces the default, and the real run takes it silently.
    if (!ACorriger && FEstObligatoire) LeverVide(FNom);
    FValeur = FDefaut;
    return;
  }
  // Set before parsing, so a text that is refused and replaced by the default still counts as a
  // filled field, while an empty column does not.
  FPresent = true;
  int32_t valeur;
  if (!TryStrToInt(texte, valeur)) {
    if (!ACorriger)
      throw EExceptionImportExportFormatEntier(SEI_ValeurDefaut, String(texte), RS_ValeurPasEntier, {AValeur});
    FValeur = FDefaut;
    return;
  }
  // The bounds are inclusive, and the two extreme int32 values mean no bound. With FMin 1, FMax 10
  // and FDefaut 5, "12" raises in the simulation and becomes 5 in the real run.
  const bool sousMin = FMin != kSansMin && valeur < FMin;
  const bool surMax = FMax != kSansMax && valeur > FMax;
  if (sousMin || surMax) {
    if (!ACorriger)
      throw EExceptionImportExportHorsBornes(SEI_ValeurDefaut, FMin != kSansMin ? IntToStr(FMin) : String(),
                                             FMax != kSansMax ? IntToStr(FMax) : String(), String(AValeur));
    FValeur = FDefaut;
    return;
  }
  FValeur = valeur;
}

String TChampImportInteger::GetValeurTexte() const { return IntToStr(FValeur); }

// ASiDefaut protects a value already set in the record: with FDefaut 0 and FValeur 7, an AValeur
// of 0 becomes 7 but an AValeur of 3 stays 3.
bool TChampImportInteger::AffecterSiModifie(int32_t& AValeur, bool ASiDefaut) const {
  if (!EstRenseigne() || (ASiDefaut && AValeur != FDefaut) || AValeur == FValeur) return false;
  AValeur = FValeur;
  return true;
}

// --- String ---

TChampImportString::TChampImportString(String ANom, bool AObligatoire, int32_t ALongueurMax, int32_t ALongueurMin)
    : TChampImport(std::move(ANom), AObligatoire), FLongueurMax(ALongueurMax), FLongueurMin(ALongueurMin) {}

void TChampImportString::InitialiserValeur() {
  FValeur = FDefaut;
  TChampImport::InitialiserValeur();
}

void TChampImportString::AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport& AFormat, bool ACorriger) {
  if (!AFormat.FIgnorerValeurs) FValeur = AValeur;
  VerifierValeur(ACorriger);
}

// The order counts, as each step works on what the one before left: emptiness, trimming, longest
// length, shortest length. A default put in for an empty text therefore goes through the later
// checks too.
void TChampImportString::VerifierValeur(bool ACorriger) {
  const bool vide = Trim(FValeur).empty();
  if (vide && EstObligatoireEffectif()) LeverObligatoireVide(FNom);
  if (vide && !FVideAutorise) {
    // Raised even in the real run when the default is empty, since there is then nothing to put in
    // its place.
    if (!ACorriger || FDefaut.empty()) LeverVide(FNom);
    FValeur = FDefaut;
  }
  if (FTrim) {
    const StringView rogne = Trim(FValeur);
    if (rogne.size() != FValeur.size()) {
      if (!ACorriger) throw EExceptionImportExportTrim(SEI_Modification, u"\"" + FValeur + u"\"", RS_EspacesSupprimes);
      FValeur = String(rogne);
    }
  }
  if (FLongueurMax > 0 && Longueur(FValeur) > FLongueurMax) {
    if (!ACorriger) throw EExceptionImportExportChaineTropLongue(SEI_Modification, FLongueurMax, FValeur);
    // Trimmed again because the cut can end on a space: with a limit of 4, "abc def" is cut to
    // "abc " and stored as "abc".
    FValeur = String(Trim(StringView(FValeur).substr(0, static_cast<size_t>(FLongueurMax))));
  }
  // An allowed empty value escapes the minimum. The default put in here is not measured again.
  if (FLongueurMin > 0 && Longueur(FValeur) < FLongueurMin && !(FValeur.empty() && FVideAutorise)) {
    if (!ACorriger) throw EExceptionImportExportChaineTropCourte(SEI_AIgnorer, FLongueurMin, FValeur);
    FValeur = FDefaut;
  }
}

// A column holding the default text counts as not filled, so it never alters the record.
bool TChampImportString::AffecterSiModifie(String& AValeur, bool ASiDefaut) const {
  if (!EstRenseigne() || (ASiDefaut && AValeur != FDefaut) || AValeur == FValeur) return false;
  AValeur = FValeur;
  return true;
}

// --- List ---

TChampImportListe::TChampImportListe(String ANom, bool AObligatoire, int32_t ALongueurMaxElement)
    : TChampImport(std::move(ANom), AObligatoire), FLongueurMaxElement(ALongueurMaxElement) {
  // Only the separator splits the text, so spaces inside an element do not break it in two.
  FValeurs.SetStrictDelimiter(true);
}

void TChampImportListe::InitialiserValeur() {
  FValeurs.Clear();
  TChampImport::InitialiserValeur();
}

String TChampImportListe::GetValeur(int32_t APosition) const {
  if (APosition < 0 || APosition >= FValeurs.Count()) return {};
  return String(Trim(FValeurs.Strings(APosition)));
}

void TChampImportListe::LireElements(StringView AValeur, const TOptionsFormatImportExport& AFormat, bool ACorriger,
                                     std::vector<String>& AMessages) {
  FValeurs.Clear();
  // The separator must be set before the text, which is split as it is assigned.
  FValeurs.SetDelimiter(AFormat.FSeparateurListe);
  FValeurs.SetDelimitedText(AFormat.FIgnorerValeurs ? StringView() : AValeur);
  // This empty element lasts only when FConserverVides is set; otherwise the removal at the end
  // takes it out again.
  if (FAuMoinsUnElement && FValeurs.Count() == 0) FValeurs.Add(u"");
  // Elements are stored trimmed only when a length limit applies. Without one they keep their
  // spaces, which is why GetValeur and TraiterElements trim on reading.
  if (FLongueurMaxElement > 0) {
    for (int32_t i = 0; i < FValeurs.Count(); ++i) {
      String element(Trim(FValeurs.Strings(i)));
      if (Longueur(element) > FLongueurMaxElement) {
        if (ACorriger) {
          element = String(Trim(StringView(element).substr(0, static_cast<size_t>(FLongueurMaxElement))));
        } else {
          AMessages.push_back(
              Format(LoadResString(RS_ValeurTropLongue), {element, Longueur(element), FLongueurMaxElement}));
        }
      }
      FValeurs.SetStrings(i, element);
    }
  }
  // Runs backwards because each deletion shifts the following elements down.
  if (!FConserverVides)
    for (int32_t i = FValeurs.Count() - 1; i >= 0; --i)
      if (FValeurs.Strings(i).empty()) FValeurs.Delete(i);
}

// Messages are gathered only when ACorriger is false, so the real run does not raise here. An
// empty mandatory list is not refused either; that is left to the walk over the mandatory values.
void TChampImportListe::AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport& AFormat, bool ACorriger) {
  std::vector<String> messages;
  LireElements(AValeur, AFormat, ACorriger, messages);
  if (!messages.empty()) throw EExceptionImportStatut(SEI_Modification, String(AValeur), Joindre(messages));
}

// --- Family ---

TChampImportFamille::TChampImportFamille(String ANom, bool AObligatoire, int32_t ALongueurMaxFamille,
                                         int32_t ALongueurMaxRubrique)
    : TChampImportListe(
          std::move(ANom), AObligatoire,
          ALongueurMaxFamille + ALongueurMaxRubrique + (ALongueurMaxFamille + ALongueurMaxRubrique >= 1 ? 2 : 0)),
      FLongueurMaxFamille(ALongueurMaxFamille),
      FLongueurMaxRubrique(ALongueurMaxRubrique) {}

// "<Sport> Tennis" gives "Sport" and "Tennis". Without a leading "<" and a closing ">", the whole
// text is the item and the family is empty.
void DecouperElementFamille(StringView AElement, String& AFamille, String& ARubrique) {
  const StringView element = Trim(AElement);
  const size_t fin = element.find(u'>');
  if (!element.empty() && element.front() == u'<' && fin != StringView::npos) {
    AFamille = String(Trim(element.substr(1, fin - 1)));
    ARubrique = String(Trim(element.substr(fin + 1)).substr(0, kLongueurMaxRubrique));
  } else {
    AFamille.clear();
    ARubrique = String(element.substr(0, kLongueurMaxRubrique));
  }
}

void TChampImportFamille::AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport& AFormat,
                                               bool ACorriger) {
  std::vector<String> messages;
  LireElements(AValeur, AFormat, ACorriger, messages);
  // The element limit alone is not enough: with limits of 10 and 20 it is 32, so "<a>" followed by
  // 25 characters passes it at 28 and is caught here by the item limit.
  if (messages.empty() && FLongueurMaxFamille > 0 && FLongueurMaxRubrique > 0) {
    for (int32_t i = 0; i < FValeurs.Count(); ++i) {
      String famille, rubrique;
      DecouperElementFamille(FValeurs.Strings(i), famille, rubrique);
      const bool familleLongue = Longueur(famille) > FLongueurMaxFamille;
      const bool rubriqueLongue = Longueur(rubrique) > FLongueurMaxRubrique;
      if (!familleLongue && !rubriqueLongue) continue;
      if (ACorriger) {
        // An element without a family is rewritten as "<>item", which DecouperElementFamille still
        // reads as having no family.
        FValeurs.SetStrings(i, u"<" + famille.substr(0, static_cast<size_t>(FLongueurMaxFamille)) + u">" +
                                   rubrique.substr(0, static_cast<size_t>(FLongueurMaxRubrique)));
        continue;
      }
      if (familleLongue)
        messages.push_back(
            Format(LoadResString(RS_ValeurTropLongue), {famille, Longueur(famille), FLongueurMaxFamille}));
      if (rubriqueLongue)
        messages.push_back(
            Format(LoadResString(RS_ValeurTropLongue), {rubrique, Longueur(rubrique), FLongueurMaxRubrique}));
    }
  }
  if (!messages.empty()) throw EExceptionImportStatut(SEI_Modification, String(AValeur), Joindre(messages));
}

// With sub-fields, the field's own elements are not read: each list sub-field supplies its
// elements, and its name serves as the family. Without them, FFamilleCourante stays empty and any
// "<family>" prefix remains in the text passed on.
void TChampImportFamille::TraiterElements(int32_t AContexte) {
  FFamilleCourante.clear();
  if (!EstComposite()) {
    for (int32_t i = 0; i < FValeurs.Count(); ++i) TraiterElement(Trim(FValeurs.Strings(i)), AContexte);
    return;
  }
  for (TChampImportExport* sousChamp : GetListeSousChamps()) {
    const auto* liste = dynamic_cast<const TChampImportListe*>(sousChamp);
    if (!liste || liste->FValeurs.Count() == 0) continue;
    FFamilleCourante = sousChamp->FNom;
    for (int32_t i = 0; i < liste->FValeurs.Count(); ++i) TraiterElement(Trim(liste->FValeurs.Strings(i)), AContexte);
  }
}

}  // namespace orv
