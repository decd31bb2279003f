/*
 * Holds the tree of import and export fields and decides whether its mandatory values are there.
 * Each composite owns its sub-fields, which point back to it. A composite with a directly
 * mandatory sub-field needs those mandatory ones; one without any treats its sub-fields as
 * alternatives. ParcourirObligations, ListerChampsManquants and VerificationDependances all start
 * from that distinction, and problems go to an optional handler. The end holds one set of number
 * and date settings shared by all fields.
 */
#include "import_export/moteur/ImportExportGenerique.h"

#include "import_export/moteur/OptionsFormatImportExport.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Locales.h"
#include "platform/win/Ressources.h"
#include "shell/noyau/FormatDateCourte.h"

namespace orv {

EWrappeurExceptionChampImportExport::EWrappeurExceptionChampImportExport(String AChampSource,
                                                                         const std::exception& AExceptionWrappee)
    : EExceptionImportExport(MessageDe(AExceptionWrappee)), FChampSource(std::move(AChampSource)) {}

String TexteRessource(const StringView* AChaine) { return AChaine ? LoadResString(*AChaine) : String(); }

// An empty handler makes the report silent, which ParcourirObligations uses to test a sub-tree
// without reporting from inside it.
void SignalerImportExport(const TypeHandlerImportExport& AHandler, TypeCodeValidationImportExport ACode,
                          TObject* ASender, const EExceptionImportExport* AExcept, int32_t ANumeroTuple,
                          const std::vector<String>& AListeChamps) {
  if (AHandler) AHandler(ACode, ASender, AExcept, ANumeroTuple, AListeChamps);
}

// --- Fields ---

TChampImportExport::TChampImportExport(String ANom, bool AObligatoire)
    : FNom(std::move(ANom)), FEstObligatoire(AObligatoire) {}

TChampImportExport::TChampImportExport(String ANom, bool AObligatoire,
                                       std::vector<std::unique_ptr<TChampImportExport>> ASousChamps)
    : TChampImportExport(std::move(ANom), AObligatoire) {
  PrendreSousChamps(std::move(ASousChamps));
}

TChampImportExport::~TChampImportExport() = default;

// Null entries are dropped. The parent link set here is what GetPath and the mandatory checks
// climb, so a sub-field must not enter FSousChamps without it.
void TChampImportExport::PrendreSousChamps(std::vector<std::unique_ptr<TChampImportExport>> ASousChamps) {
  for (auto& sousChamp : ASousChamps) {
    if (!sousChamp) continue;
    sousChamp->FPereComposite = this;
    FSousChamps.push_back(std::move(sousChamp));
  }
}

void TChampImportExport::Initialiser(TOptionsFormatImportExport& AFormat) {
  for (auto& sousChamp : FSousChamps) sousChamp->Initialiser(AFormat);
}

// Overrides reset their own value and then call this one, so that resetting a top field reaches
// its whole sub-tree.
void TChampImportExport::InitialiserValeur() {
  for (auto& sousChamp : FSousChamps) sousChamp->InitialiserValeur();
}

// A field "Ville" under "Adresse" gives "Adresse~Ville".
String TChampImportExport::GetPath() const {
  if (!FPereComposite) return FNom;
  return FPereComposite->GetPath() + u"~" + FNom;
}

// The path is relative to this field and does not contain its name; an empty path gives the field
// itself. Names are compared without regard to case, and among sub-fields of the same name the
// last one wins.
TChampImportExport* TChampImportExport::GetSousChamp(StringView ASousNoms) const {
  if (ASousNoms.empty()) return const_cast<TChampImportExport*>(this);
  const size_t tilde = ASousNoms.find(u'~');
  const StringView nom = ASousNoms.substr(0, tilde);
  TChampImportExport* trouve = nullptr;
  for (const auto& sousChamp : FSousChamps)
    if (EgalSansCasse(sousChamp->FNom, nom)) trouve = sousChamp.get();
  if (!trouve || tilde == StringView::npos) return trouve;
  return trouve->GetSousChamp(ASousNoms.substr(tilde + 1));
}

// A field without a parent is owned by this one from then on, so nothing else may own it. For a
// field that has a parent, the parent is attached instead, climbing to the top of its tree, unless
// a sub-field here already bears the parent's name. On false nothing was taken.
bool TChampImportExport::AddSousChamp(TChampImportExport* ASousChamp) {
  if (!ASousChamp) return false;
  if (!ASousChamp->FPereComposite) {
    ASousChamp->FPereComposite = this;
    FSousChamps.emplace_back(ASousChamp);
    return true;
  }
  for (const auto& sousChamp : FSousChamps)
    if (sousChamp->FNom == ASousChamp->FPereComposite->FNom) return false;
  return AddSousChamp(ASousChamp->FPereComposite);
}

// The pointers are borrowed and last only as long as this field keeps its sub-fields.
TListeChampsImportExport TChampImportExport::GetListeSousChamps() const {
  TListeChampsImportExport liste;
  liste.reserve(FSousChamps.size());
  for (const auto& sousChamp : FSousChamps) liste.push_back(sousChamp.get());
  return liste;
}

bool TChampImportExport::AUnFilsDirectObligatoire() const {
  for (const auto& sousChamp : FSousChamps)
    if (sousChamp->FEstObligatoire) return true;
  return false;
}

// Looks one level up only. A mandatory "Ville" under an optional "Adresse" is not effectively
// mandatory, because the whole address may be left out.
bool TChampImportExport::EstObligatoireEffectif() const {
  return !EstComposite() && FEstObligatoire && (!FPereComposite || FPereComposite->FEstObligatoire);
}

// ATest decides what present means for a simple field, so the same walk can serve different
// checks. It returns true when nothing mandatory is missing.
bool TChampImportExport::ParcourirObligations(const std::function<bool(const TChampImportExport&)>& ATest,
                                              const TypeHandlerImportExport& AHandlerErreur) {
  if (!EstComposite()) {
    if (FEstObligatoire && !ATest(*this)) {
      SignalerImportExport(AHandlerErreur, CVIE_ChampObligatoireManquant, this);
      return false;
    }
    return true;
  }
  // A composite is examined when it is mandatory or one of its parent's alternatives.
  const bool alternative = FPereComposite && !FPereComposite->AUnFilsDirectObligatoire();
  // An optional composite is normally skipped, but as one of its parent's alternatives it must be
  // examined, or it would count as present while empty.
  if (!FEstObligatoire && !alternative) return true;
  if (AUnFilsDirectObligatoire()) {
    bool resultat = true;
    for (auto& sousChamp : FSousChamps) {
      // The inner walk gets no handler, so each failing sub-field is reported once, at this level.
      // The loop goes on after a failure to report them all.
      if (sousChamp->ParcourirObligations(ATest, nullptr)) continue;
      resultat = false;
      SignalerImportExport(AHandlerErreur, CVIE_ChampObligatoireManquant, sousChamp.get());
    }
    return resultat;
  }
  for (auto& sousChamp : FSousChamps) {
    // A simple alternative is tested directly: the walk returns true for an optional simple field
    // without testing it, and would accept an empty one.
    const bool present =
        sousChamp->EstComposite() ? sousChamp->ParcourirObligations(ATest, nullptr) : ATest(*sousChamp);
    if (present) return true;
  }
  SignalerImportExport(AHandlerErreur, CVIE_ChampObligatoireManquant, this);
  return false;
}

bool TChampImportExport::ObligationsValeursValidees(const TypeHandlerImportExport& AHandlerErreur) {
  return ParcourirObligations([](const TChampImportExport& AChamp) { return AChamp.EstRenseigne(); }, AHandlerErreur);
}

// Rely on the result and not on the list being empty. When one of several alternatives is filled,
// the paths of the empty ones tried before it stay in AListe although the result is true.
bool TChampImportExport::ListerChampsManquants(std::vector<String>& AListe) const {
  if (EstComposite()) {
    if (AUnFilsDirectObligatoire()) {
      bool resultat = true;
      for (const auto& sousChamp : FSousChamps)
        if (sousChamp->FEstObligatoire && !sousChamp->ListerChampsManquants(AListe)) resultat = false;
      return resultat;
    }
    if (!FEstObligatoire) return true;
    for (const auto& sousChamp : FSousChamps)
      if (sousChamp->ListerChampsManquants(AListe)) return true;
    return false;
  }
  // A simple field counts when it is mandatory or when it is one of its parent's alternatives.
  const bool examine = FEstObligatoire || (FPereComposite && !FPereComposite->AUnFilsDirectObligatoire());
  if (!examine || EstRenseigne()) return true;
  AListe.push_back(GetPath());
  return false;
}

bool TChampImportExport::VerificationDependances(const TypeHandlerImportExport& AHandlerErreur, int32_t ANumTuple) {
  if (EstComposite() || !FPereComposite) return true;
  TChampImportExport* pere = FPereComposite;
  std::vector<String> manquants;
  bool resultat = true;
  // The parent is mandatory and its sub-fields are alternatives, so an empty field is a problem
  // only when no other alternative satisfies the parent.
  if (pere->FEstObligatoire && !pere->AUnFilsDirectObligatoire()) {
    if (!EstRenseigne()) {
      resultat = pere->ListerChampsManquants(manquants);
      if (!resultat) SignalerImportExport(AHandlerErreur, CVIE_ObligatoireCompositeVide, this, nullptr, ANumTuple);
    }
  } else if (pere->AUnFilsDirectObligatoire()) {
    // One filled sub-field commits the whole group: if "Ville" is filled and a mandatory
    // "CodePostal" beside it is empty, the group is incomplete and the missing path is reported.
    if (EstRenseigne()) {
      if (!pere->ListerChampsManquants(manquants)) {
        resultat = false;
        SignalerImportExport(AHandlerErreur, CVIE_CompositeIncomplet, this, nullptr, ANumTuple, manquants);
      }
    } else if (FEstObligatoire && pere->FEstObligatoire) {
      resultat = false;
      SignalerImportExport(AHandlerErreur, CVIE_ObligatoireCompositeVide, this, nullptr, ANumTuple);
    }
  }
  // Each ancestor's check decides in turn; the list of missing paths keeps growing.
  TChampImportExport* sommet = pere;
  for (TChampImportExport* ancetre = pere->FPereComposite; ancetre; ancetre = ancetre->FPereComposite) {
    sommet = ancetre;
    resultat = ancetre->ListerChampsManquants(manquants);
    if (!resultat) SignalerImportExport(AHandlerErreur, CVIE_CompositeIncomplet, this, nullptr, ANumTuple, manquants);
  }
  // Without a grandparent, sommet is still the direct parent. This second report is added only
  // when the top composite is itself mandatory.
  if (!resultat && sommet->FEstObligatoire)
    SignalerImportExport(AHandlerErreur, CVIE_ChampObligatoireManquant, this, nullptr, ANumTuple);
  return resultat;
}

// --- Locale of the values ---

namespace {

// The Windows identifier LOCALE_USER_DEFAULT, 0x0400.
constexpr uint32_t kLocaleUtilisateur = 1024;

// Starts from the French settings and replaces only what the locale provides. The two number
// separators change together or not at all, and an empty date pattern keeps the French date format
// and separator.
TFormatSettings ReglagesDeLocale(uint32_t ALocale) {
  TFormatSettings reglages = TFormatSettings::Francais();
  char16_t decimal = reglages.DecimalSeparator, milliers = reglages.ThousandSeparator;
  if (SeparateursNombresLocale(ALocale, decimal, milliers)) {
    reglages.DecimalSeparator = decimal;
    reglages.ThousandSeparator = milliers;
  }
  const String motif = MotifDateCourteLocale(ALocale);
  if (!motif.empty()) {
    const TypeFormatDateCourte format = FormatDateCourteDepuisMotif(motif);
    reglages.ShortDateFormat = format.Format;
    reglages.DateSeparator = format.Separateur;
  }
  return reglages;
}

// The user's locale until a source chooses another.
TFormatSettings& ReglagesLocaleModifiables() {
  // Built on the first call and then kept, so later changes to the user's locale are not picked up
  // until SetLocaleMode runs.
  static TFormatSettings reglages = ReglagesDeLocale(kLocaleUtilisateur);
  return reglages;
}

}  // namespace

// Applies to every field at once and must run before the values that depend on it are read. The
// settings are rebuilt from the French base, so nothing of the previous locale remains, and
// references obtained from ReglagesLocale see the new values.
void TChampImportExport::SetLocaleMode(uint32_t ALocale) { ReglagesLocaleModifiables() = ReglagesDeLocale(ALocale); }

const TFormatSettings& TChampImportExport::ReglagesLocale() { return ReglagesLocaleModifiables(); }

}  // namespace orv
