/*
 * Keeps the correction dialog's factory in a process-wide slot, which Definir makes and fills and
 * the early finalisation empties.
 */
#include "ui/spelling/I_SpellRichEditDialog.h"

#include "platform/rtl/InstanceGlobale.h"

namespace orv {

namespace {

TInstanceGlobale<Ref<IInstanciateurSpellRichEditDialog>> GFabrique;

}  // namespace

void TFabriqueSpellRichEditDialog::Definir(const Ref<IInstanciateurSpellRichEditDialog>& AInstanciateur) {
  GFabrique.Obtenir([] {
    EnregistrerFinaliseur(cfFinalisationPrecoce, &TFabriqueSpellRichEditDialog::Finaliser);
    return std::make_unique<Ref<IInstanciateurSpellRichEditDialog>>();
  }) = AInstanciateur;
}

Ref<IInstanciateurSpellRichEditDialog> TFabriqueSpellRichEditDialog::Obtenir() {
  // Looks without creating the slot, so a call before Definir or after Finaliser gives nil.
  const Ref<IInstanciateurSpellRichEditDialog>* f = GFabrique.Existante();
  return f ? *f : nullptr;
}

void TFabriqueSpellRichEditDialog::Finaliser() { GFabrique.Liberer(); }

}  // namespace orv
