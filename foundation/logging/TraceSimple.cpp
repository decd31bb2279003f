#include "foundation/logging/TraceSimple.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

#include "foundation/logging/FormatSansErreur.h"
#include "foundation/object/ClasseFinalisable.h"
#include "foundation/text/KBPath.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/win/CleRegistre.h"

namespace orv {

namespace {

// Guards the list and every line written: a trace found by name stays alive
// until its line is written, and two threads never meet on one file.
TInstanceGlobale<std::recursive_mutex> GVerrouTraces;
std::recursive_mutex& VerrouTraces() { return GVerrouTraces.Obtenir(); }

// ListeTraces: every living trace in creation order, not owned. Created on
// first use, freed by the late finalisers.
TInstanceGlobale<std::vector<TTraceSimple*>> GListeTraces;

std::vector<TTraceSimple*>* ListeTraces() { return GListeTraces.Existante(); }

std::vector<TTraceSimple*>& ObtenirListeTraces() {
  return GListeTraces.Obtenir([] {
    TClasseFinalisable::EnregistrerFinaliseur(cfFinalisationTardive, &TTraceSimple::Finaliser);
    return std::make_unique<std::vector<TTraceSimple*>>();
  });
}

// The file opened for one line: an existing file is continued, a missing one
// created with its folders. The exclusive lock stands for "deny writes": a
// second writer (another process, or an editor holding it) makes the open fail.
std::unique_ptr<TFileStream> OuvrirPourUneLigne(const String& ANom) {
  const std::filesystem::path chemin(UTF8Encode(ANom));
  std::error_code ec;
  if (CheminExiste(ANom)) return std::make_unique<TFileStream>(ANom, fmOpenReadWrite | fmShareExclusive);
  if (const String dossier = DossierDuChemin(ANom); !dossier.empty() && !DossierExiste(dossier)) {
    std::filesystem::create_directories(chemin.parent_path(), ec);
    if (ec) return nullptr;
  }
  return std::make_unique<TFileStream>(ANom, fmCreate | fmShareExclusive);
}

}  // namespace

TTraceSimple::TTraceSimple(StringView ANomTrace, StringView ANomFichier, bool ATraceDatee, int ANbNiveaux,
                           bool ATracesDeControle)
    : FNomTrace(ANomTrace),
      FNomFichierTrace(ANomFichier),
      FNbNiveaux(ANbNiveaux),
      FTraceDatee(ATraceDatee),
      FTracesControle(ATracesDeControle) {
  std::lock_guard verrou(VerrouTraces());
  ObtenirListeTraces().push_back(this);
}

TTraceSimple::~TTraceSimple() {
  std::lock_guard verrou(VerrouTraces());
  Desactiver();
  if (auto* liste = ListeTraces()) std::erase(*liste, this);
}

void TTraceSimple::Activer(int ANiveau) {
  std::lock_guard verrou(VerrouTraces());
  const int ancien = FNiveauActivation;
  FNiveauActivation = ANiveau;
  ChangementNiveau(ancien, ANiveau);
}

void TTraceSimple::Activer(StringView ANomTrace, int ANiveau) {
  std::lock_guard verrou(VerrouTraces());
  if (TTraceSimple* trace = ChercherTrace(ANomTrace)) trace->Activer(ANiveau);
}

void TTraceSimple::Desactiver() {
  std::lock_guard verrou(VerrouTraces());
  if (FNiveauActivation == 0) return;
  if (FTracesControle && FNiveauActivation >= 1) EcrireLigne(RS_TraceDesactivee);
  FNiveauActivation = 0;
}

void TTraceSimple::Indenter() {
  std::lock_guard verrou(VerrouTraces());
  FNiveauIndentation += 2;
}

void TTraceSimple::Desindenter() {
  std::lock_guard verrou(VerrouTraces());
  if (FNiveauIndentation > 1) FNiveauIndentation -= 2;
}

void TTraceSimple::Tracer(StringView ATrace, int ANiveau) {
  std::lock_guard verrou(VerrouTraces());
  if (FNiveauActivation >= ANiveau) EcrireLigne(ATrace);
}

void TTraceSimple::Tracer(StringView ANomTrace, StringView ATrace, int ANiveau) {
  std::lock_guard verrou(VerrouTraces());
  if (TTraceSimple* trace = ChercherTrace(ANomTrace)) trace->Tracer(ATrace, ANiveau);
}

void TTraceSimple::FormatterEtTracer(StringView AFormatTrace, std::initializer_list<FormatArg> AArgs, int ANiveau) {
  std::lock_guard verrou(VerrouTraces());
  if (FNiveauActivation < ANiveau) return;
  if (const auto ligne = FormatSansErreur(AFormatTrace, AArgs)) EcrireLigne(*ligne);
}

void TTraceSimple::FormatterEtTracer(StringView ANomTrace, StringView AFormatTrace,
                                     std::initializer_list<FormatArg> AArgs, int ANiveau) {
  std::lock_guard verrou(VerrouTraces());
  if (TTraceSimple* trace = ChercherTrace(ANomTrace)) trace->FormatterEtTracer(AFormatTrace, AArgs, ANiveau);
}

void TTraceSimple::TracerSi(StringView ATrace, bool ACond, int ANiveau) {
  if (ACond) Tracer(ATrace, ANiveau);
}

TTraceSimple* TTraceSimple::ChercherTrace(StringView ANomTrace) {
  std::lock_guard verrou(VerrouTraces());
  auto* liste = ListeTraces();
  if (!liste) return nullptr;
  auto it = std::find_if(liste->begin(), liste->end(), [&](TTraceSimple* AT) { return AT->FNomTrace == ANomTrace; });
  return it == liste->end() ? nullptr : *it;
}

void TTraceSimple::Finaliser() {
  std::lock_guard verrou(VerrouTraces());
  auto* liste = ListeTraces();
  if (!liste) return;
  // The list owns none of its traces: each one still listed is switched off
  // (as its destruction would) and leaves the list, newest first; its owner
  // frees it.
  while (!liste->empty()) {
    TTraceSimple* trace = liste->back();
    liste->pop_back();
    trace->Desactiver();
  }
  GListeTraces.Liberer();
}

void TTraceSimple::ChangementNiveau(int AAncien, int ANouveau) {
  if (!FTracesControle || AAncien == ANouveau) return;
  try {
    if (FNiveauActivation > 0) EcrireLigne(Format(RS_TraceActivee, {FNiveauActivation}));
    else EcrireLigne(RS_TraceDesactivee);
  } catch (const std::exception&) {
  }
}

void TTraceSimple::EcrireLigne(StringView ATrace) {
  std::lock_guard verrou(VerrouTraces());
  try {
    auto fichier = OuvrirPourUneLigne(GetNomFichier());
    if (!fichier) return;
    fichier->Seek(0, soEnd);
    const String marge(static_cast<size_t>(std::max(FNiveauIndentation, 0)), u' ');
    String ligne;
    if (FTraceDatee)
      ligne = Format(u"%s : %s%s\r\n", {FormatDateTime(u"dd/mm/yyyy hh:nn:ss:zzz", Now()), marge, ATrace});
    else
      ligne = Format(u"%s%s\r\n", {marge, ATrace});
    const std::string octets = UTF8Encode(ligne);
    fichier->WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  } catch (const std::exception&) {
    // File locked by another writer, disk full, access denied: the line is lost.
  }
}

int NiveauTraceRegistre(StringView ANomTrace) {
  // Read as VCLRegis reads integers: the value's bytes in a 4-byte buffer.
  TValeurRegistre valeur;
  uint32_t niveau = 0;
  if (LireValeurRegistre(HKEY_LOCAL_MACHINE, kCleRegistreTraces, ANomTrace, valeur) != 0 ||
      !valeur.LireEntierTampon(niveau))
    return 0;
  return static_cast<int>(niveau);
}

std::unique_ptr<TTraceSimple> CreerTraceEtatsServeur(StringView ADossierInstance) {
  auto trace = CreerPossede<TTraceSimple>(
      kNomTraceEtatsServeur, TPath::Combine({ADossierInstance, u"Debug", u"Etats.traces"}), true, 2, false);
  trace->Activer(NiveauTraceRegistre(kNomTraceEtatsServeur));
  return trace;
}

std::unique_ptr<TTraceSimple> CreerTraceMisesAJour(StringView ADossierInstance, bool AActiver) {
  auto trace = CreerPossede<TTraceSimple>(
      kNomTraceMisesAJour, TPath::Combine({ADossierInstance, u"Journaux", u"TracesMaj", u"MisesAJour.traces"}), true, 1,
      true);
  if (AActiver) trace->Activer(1);
  return trace;
}

}  // namespace orv
