/*
 * Moves the options of an import format between a property tree and the two import views. Reading
 * and collecting follow the same order: general source options, then the base view with its
 * correspondence, then the source options stored under the current table's reference. Either view
 * may be null, and its part is then skipped.
 */
#include "import_export/simulation/ImportExportSauvegardeFormat.h"

#include "import_export/moteur/ImportExportView.h"
#include "import_export/simulation/ImportExportSimulation.h"

namespace orv {

namespace {

// The "GENERAL" tree, put in place of anything else of that name.
TProprietes& Generale(TProprietes& AContenu) {
  TypeValeurProp valeur;
  // An existing entry is reused only if it really holds a tree; a text or a number under that name
  // is removed and replaced by an empty tree, so callers get a usable reference.
  if (AContenu.ProprieteExiste(kCleGeneral) && AContenu.ChercherValeur(kCleGeneral, valeur) &&
      valeur.TypeProp() == tvProprietes && valeur.EnProprietes())
    return *valeur.EnProprietes();
  AContenu.Supprimer(kCleGeneral, false);
  AContenu.Ajouter(kCleGeneral, std::make_shared<TProprietes>());
  AContenu.ChercherValeur(kCleGeneral, valeur);
  return *valeur.EnProprietes();
}

}  // namespace

void TImportExportSauvegardeFormat::InitialiserLesParametresDImport(TProprietes* AContenu, TViewImportBase* AViewBase,
                                                                    TViewImportSimulation* AViewSource,
                                                                    TCorrespondanceImport* ACorresp) {
  if (AContenu && AViewSource) AViewSource->LireOptions(Generale(*AContenu));
  InitialiserLaCorrespondance(AContenu, AViewBase, AViewSource, ACorresp);
}

void TImportExportSauvegardeFormat::InitialiserLaCorrespondance(TProprietes* AContenu, TViewImportBase* AViewBase,
                                                                TViewImportSimulation* AViewSource,
                                                                TCorrespondanceImport* ACorresp) {
  if (!AContenu) return;
  if (AViewBase) AViewBase->LireOptions(*AContenu, ACorresp);
  // The table reference is asked for after the base view has read its own options, and both views
  // are needed for this step.
  if (AViewSource && AViewBase) AViewSource->LireOptionsTable(*AContenu, AViewBase->GetNomRefTableCourante());
}

void TImportExportSauvegardeFormat::CollecterLesParametresDImport(TViewImportBase* AViewBase,
                                                                  TViewImportSimulation* AViewSource,
                                                                  const TCorrespondanceImport* ACorresp,
                                                                  TProprietes& AContenu) {
  // Emptying first keeps keys of an earlier format out of the result. Even with both views null,
  // the tree ends up with its "GENERAL" entry.
  AContenu.Vider();
  TProprietes& generale = Generale(AContenu);
  if (AViewSource) AViewSource->EcrireOptions(generale);
  if (AViewBase) AViewBase->EcrireOptions(AContenu, ACorresp);
  if (AViewBase && AViewSource) AViewSource->EcrireOptionsTable(AContenu, AViewBase->GetNomRefTableCourante());
}

}  // namespace orv
