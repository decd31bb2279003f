/*
 * Owns the tree of fields of an import or export, finds fields by name or path, and runs the
 * import line by line. The fields are declared after construction, then a correspondence is read
 * and validated against them. For each line, Importer resets the fields, lets the source write
 * into them through the correspondence, checks the mandatory values and passes the line to
 * ImporterLigne. The fields hold the values of the current line only, so these steps must keep
 * their order.
 */
#include "import_export/moteur/ImportExport.h"

#include <algorithm>

#include "foundation/properties/Proprietes.h"
#include "foundation/serialisation/Progression.h"
#include "foundation/text/ComparaisonLocale.h"
#include "import_export/moteur/OptionsFormatImportExport.h"
#include "platform/rtl/Casse.h"
#include "platform/vcl/Classes.h"

namespace orv {

namespace {

// Searches depth first: everything under one sub-field is examined before its next sibling.
TChampImportExport* ChercherDans(TChampImportExport& AChamp, StringView ANom) {
  for (TChampImportExport* sousChamp : AChamp.GetListeSousChamps()) {
    if (EgalSansCasse(sousChamp->FNom, ANom)) return sousChamp;
    if (TChampImportExport* trouve = ChercherDans(*sousChamp, ANom)) return trouve;
  }
  return nullptr;
}

}  // namespace

TImportExport::TImportExport(TBaseXiAvecSession* ABase, const TypeContexteImportExport& AContexte,
                             const TypeInterfacesImportExport& AInterfaces)
    : FBase(ABase),
      PeutGererDonneesSensibles(AContexte.PeutGererDonneesSensibles),
      ModeAutomatique(AContexte.ModeAutomatique),
      FInterfaces(AInterfaces) {}

TImportExport::~TImportExport() = default;

// The constructor declares no field itself; the list is filled from here, after Preparer has run.
void TImportExport::AfterConstruction() {
  TObject::AfterConstruction();
  Preparer();
  DeclarerChamps();
}

// The list takes ownership and appends, so the position returned, 0 for the first field, is the
// one GetChamp expects.
int32_t TImportExport::AjouterChamp(std::unique_ptr<TChampImportExport> AChamp) {
  for (size_t i = 0; i < FChamps.size(); ++i)
    if (FChamps[i] == AChamp) return static_cast<int32_t>(i);
  FChamps.push_back(std::move(AChamp));
  return static_cast<int32_t>(FChamps.size()) - 1;
}

TChampImportExport* TImportExport::GetChamp(int32_t APosition) const {
  if (APosition < 0 || APosition >= GetNombreChamps()) throw EListError(u"Index de liste hors limites");
  return FChamps[static_cast<size_t>(APosition)].get();
}

// The first match in depth-first order wins, so a sub-field of an early field hides a later
// top-level field of the same name. GetChampParPath tells such fields apart.
TChampImportExport* TImportExport::ChercherChamp(StringView ANom) const {
  for (const auto& champ : FChamps) {
    if (EgalSansCasse(champ->FNom, ANom)) return champ.get();
    if (TChampImportExport* trouve = ChercherDans(*champ, ANom)) return trouve;
  }
  return nullptr;
}

TChampImportExport* TImportExport::GetChampParPath(StringView APath) const {
  // For "A~B~C", A is matched among the top-level fields and "B~C" is passed to its GetSousChamp.
  // Without "~" the head is the whole path. The first field matching the head decides the result,
  // even when its sub-field is not found.
  const size_t tilde = APath.find(u'~');
  const StringView tete = APath.substr(0, tilde);
  for (const auto& champ : FChamps) {
    if (!EgalSansCasse(champ->FNom, tete)) continue;
    return tilde == StringView::npos ? champ.get() : champ->GetSousChamp(APath.substr(tilde + 1));
  }
  return nullptr;
}

String TImportExport::GetPathChamp(StringView ANom) const {
  if (ANom.empty()) return {};
  const TChampImportExport* champ = ChercherChamp(ANom);
  return champ ? champ->GetPath() : String();
}

String TImportExport::GetNomChampParPath(StringView APath) const {
  if (APath.empty()) return {};
  const TChampImportExport* champ = GetChampParPath(APath);
  return champ ? champ->FNom : String();
}

TChampImportExport* TImportExport::DupliquerChamp(StringView ANom) {
  TChampImportExport* champ = ChercherChamp(ANom);
  if (!champ || !champ->FEstDuplicable) return nullptr;
  std::unique_ptr<TChampImportExport> copie = champ->Dupliquer();
  if (!copie) return nullptr;
  TChampImportExport* resultat = copie.get();
  if (!champ->FPereComposite) {
    FChamps.push_back(std::move(copie));
    return resultat;
  }
  // A copy of a sub-field goes beside it, under the same composite; the copy's own chain of
  // composites, when it has one, is owned through its top.
  TChampImportExport* sommet = resultat;
  while (sommet->FPereComposite) sommet = sommet->FPereComposite;
  // Ownership moves from the copy to the top of its chain, leaving one owner at a time. If the
  // composite refuses the copy, garde destroys the chain and the method returns null.
  copie.release();
  std::unique_ptr<TChampImportExport> garde(sommet);
  if (champ->FPereComposite->AddSousChamp(resultat)) {
    garde.release();
    return resultat;
  }
  return nullptr;
}

void TImportExport::DupliquerChamps(const TProprietes& AProprietes) {
  for (int32_t i = 0; i < AProprietes.NbProprietes(); ++i) {
    String nom;
    TypeValeurProp valeur;
    AProprietes.GetPropNumero(i, nom, valeur);
    // Only a cardinal is taken as a number of copies: 3 under the name of a duplicable field asks
    // for three copies, 0 for none.
    if (valeur.TypeProp() != tvCardinal) continue;
    const TChampImportExport* champ = ChercherChamp(nom);
    if (!champ || !champ->FEstDuplicable) continue;
    // The count comes from a format file: bounded.
    for (uint32_t n = std::min(valeur.EnCardinal(), kMaxCopiesChamp); n > 0; --n) DupliquerChamp(nom);
  }
}

void TImportExport::InitialiserValeurs() {
  for (auto& champ : FChamps) champ->InitialiserValeur();
}

bool TImportExport::ObligationsValeursValidees(const TypeHandlerImportExport& AHandlerErreur) {
  bool resultat = true;
  for (auto& champ : FChamps) {
    if (champ->ObligationsValeursValidees(AHandlerErreur)) continue;
    resultat = false;
    // Without a handler nobody receives the details, so the first failure settles the answer; with
    // one, the remaining fields are still checked so that their problems are reported too.
    if (!AHandlerErreur) break;
  }
  return resultat;
}

// Ignores case and outer spaces under the user's locale, so " Paris " equals "PARIS". The lengths
// are passed because a view need not end with a null character.
bool TImportExport::ValeursEgales(StringView AValeur1, StringView AValeur2) {
  const StringView a = Trim(AValeur1), b = Trim(AValeur2);
  return CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int32_t>(a.size()), b.data(),
                       static_cast<int32_t>(b.size())) == CSTR_EQUAL;
}

Ref<IInterface> TImportExport::GetInterface(const Guid& AIID) const {
  const Ref<IInterface>* trouve = FInterfaces.Trouver(AIID);
  // An interface that was not supplied gives an empty reference, which the caller must test.
  return trouve ? *trouve : Ref<IInterface>();
}

bool TImportExport::ValiderCorrespondance(TCorrespondanceImportExport& ACorresp,
                                          const TypeHandlerImportExport& AHandlerErreur) {
  // Answers for the field itself only; going through its sub-fields is left to
  // ParcourirObligations.
  const auto associe = [&ACorresp](const TChampImportExport& AChamp) { return ACorresp.EstAssocie(&AChamp); };
  bool resultat = true;
  for (auto& champ : FChamps) {
    if (champ->ParcourirObligations(associe, AHandlerErreur)) continue;
    resultat = false;
    if (!AHandlerErreur) break;
  }
  // Signalled once, after the loop, however many fields failed.
  if (!resultat) SignalerImportExport(AHandlerErreur, CVIE_CorrespondanceIncomplete, &ACorresp);
  return resultat;
}

void TImportExport::LireCorrespondance(TCorrespondanceImportExport& ACorresp, const TProprietes& AProprietes) {
  ACorresp.Vider();
  TypeValeurProp duplique;
  // The copies must exist before the columns are read, since a column may name one of them and the
  // lookup below would not find it.
  if (AProprietes.ProprieteExiste(kCleDuplique) && AProprietes.ChercherValeur(kCleDuplique, duplique) &&
      duplique.TypeProp() == tvProprietes && duplique.EnProprietes())
    DupliquerChamps(*duplique.EnProprietes());
  for (int32_t i = 0; i < AProprietes.NbProprietes(); ++i) {
    String colonne;
    TypeValeurProp valeur;
    AProprietes.GetPropNumero(i, colonne, valeur);
    if (valeur.TypeProp() != tvString) continue;
    // A name that matches no field gives null, so the column stays in the list, mapped to nothing.
    ACorresp.Associer(colonne, ChercherChamp(valeur.EnString()));
  }
}

String TImportExport::GetNomChampDuplique(StringView, int32_t) const { return {}; }

// --- Import ---

TChampImport* TImport::GetChampImportParPath(StringView APath) const {
  TChampImportExport* champ = GetChampParPath(APath);
  // An unknown path returns null, but a field of the wrong kind raises; the check also makes the
  // static_cast below valid.
  if (champ && !dynamic_cast<TChampImport*>(champ)) throw EInvalidCast(String(SInvalidCast));
  return static_cast<TChampImport*>(champ);
}

void TImport::AvantLigne(int32_t, TSourceImport&, TCorrespondanceImport&) {}

void TImport::ApresLigne(int32_t, int32_t) {}

// By default a line that reaches this point counts as imported.
bool TImport::ImporterLigne(int32_t, TCorrespondanceImport&, const TypeHandlerImportExport&) { return true; }

void TImport::SetOptionsFormat(TOptionsFormatImportExport&) {}

// Returns the number of lines ImporterLigne accepted. With a handler and five lines, of which one
// is unreadable, one lacks a mandatory value and one is refused, it returns 2 and
// FNbLignesRefusees is 1, while ApresLigne has run five times.
int32_t TImport::Importer(TSourceImport& ASource, TCorrespondanceImport& ACorresp,
                          const TypeHandlerImportExport& AHandlerErreur) {
  FTotalPrincipal = 0;
  FNbLignesRefusees = 0;
  int32_t importees = 0;
  int32_t numero = 0;
  // This call is outside the try, so an exception from Debuter leaves without Finaliser.
  Debuter(ACorresp, AHandlerErreur);
  // Finaliser, and the source's Fermer once it was opened, run on every way out: an exception
  // outside the import family leaves after them (rethrown as it came), without Terminer.
  try {
    ASource.Ouvrir();
    try {
      while (ASource.LigneSuivante()) {
        ++numero;
        AvantLigne(numero, ASource, ACorresp);
        // Without this reset, a field that the new line does not fill would keep the previous
        // line's value. It follows AvantLigne, so field values set there do not last.
        InitialiserValeurs();
        bool lue = true;
        try {
          ASource.LireLigne(ACorresp);
        } catch (const EExceptionImportExport& e) {
          // The fields may be only partly filled after a failed read, so the checks and
          // ImporterLigne are skipped and the run goes on with the next line.
          lue = false;
          SignalerImportExport(AHandlerErreur, CVIE_ErreurLectureLigne, this, &e, numero);
        }
        if (lue) {
          if (!ObligationsValeursValidees(AHandlerErreur)) {
            SignalerImportExport(AHandlerErreur, CVIE_ValeursObligatoiresManquantes, &ASource, nullptr, numero);
          } else if (ImporterLigne(numero, ACorresp, AHandlerErreur)) {
            ++importees;
          } else if (AHandlerErreur) {
            // A refusal is counted and signalled only when there is a handler; without one the
            // line is just left out of the result.
            ++FNbLignesRefusees;
            SignalerImportExport(AHandlerErreur, CVIE_LigneRefusee, &ASource, nullptr, numero);
          }
        }
        // Runs for failed lines too, with the running total of imported lines.
        ApresLigne(numero, importees);
      }
      // The source is still open here, and an exception from Terminer still closes it through the
      // catch below.
      Terminer(AHandlerErreur, ACorresp);
    } catch (...) {
      ASource.Fermer();
      throw;
    }
    // Being outside the inner try, an exception from this call does not close the source twice,
    // and Finaliser still runs.
    ASource.Fermer();
  } catch (...) {
    Finaliser();
    throw;
  }
  Finaliser();
  return importees;
}

// --- Export ---

TChampExport* TExport::GetChampExportParPath(StringView APath) const {
  TChampImportExport* champ = GetChampParPath(APath);
  // Same rule as for import fields: null for an unknown path, an exception for a field that is not
  // an export field.
  if (champ && !dynamic_cast<TChampExport*>(champ)) throw EInvalidCast(String(SInvalidCast));
  return static_cast<TChampExport*>(champ);
}

// --- Source ---

TSourceImport::TSourceImport() : FChampsSources(std::make_unique<TStringList>()) {}

TSourceImport::~TSourceImport() = default;

// The list starts empty, so every position gives "" until column names have been put in it.
String TSourceImport::GetChampSource(int32_t APosition) const {
  if (APosition < 0 || APosition >= FChampsSources->Count()) return {};
  return FChampsSources->Strings(APosition);
}

int32_t TSourceImport::GetNbChampsSources() const { return FChampsSources->Count(); }

}  // namespace orv
