/*
 * Answers from the live state of Application and Screen; the only thing kept is the
 * pending-message question that another layer installs. Where several forms must close, they are
 * first gathered in a list and closed afterwards, because closing one runs handlers that can
 * change what is open. The object is reached through the extension dictionary under the identifier
 * of IServicesFiches, from registration until RetirerServicesFiches.
 */
#include "ui/forms/ServicesFichesConsole.h"

#include <utility>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "ui/forms/FermetureFenetres.h"

namespace orv {

namespace {

// The form AControle is, or stands in (the outermost one).
TCustomForm* FicheDe(TControl* AControle) {
  // The walk does not stop at the first form but goes up to the root, so a control in a form
  // embedded in another yields the host form. A null control yields null.
  TCustomForm* forme = nullptr;
  for (TControl* c = AControle; c; c = c->Parent())
    if (auto* f = dynamic_cast<TCustomForm*>(c)) forme = f;
  return forme;
}

}  // namespace

bool TServicesFichesConsole::SortirDeSaisieEtFermerFiches(TControl* AFiche) {
  return FermerFenetresEtSortirSaisie(FicheDe(AFiche));
}

bool TServicesFichesConsole::FermerMenusEtFichesAuDessus(TControl* AFiche) {
  // Read before the menus are closed, since the result tells what was open on entry.
  const bool menu = MenuOuvert();
  FermerMenus();
  TApplication* application = Application();
  TCustomForm* principale = application ? application->MainForm() : nullptr;
  TCustomForm* reference = AFiche ? FicheDe(AFiche) : principale;
  if (!reference) return menu;
  // From the front to the reference form: the forms in between stand above
  // it. A hidden reference has none above it.
  // Each with its life token: closing one may free another (its handlers run).
  std::vector<std::pair<TCustomForm*, std::weak_ptr<const bool>>> dessus;
  bool trouvee = false;
  for (TCustomForm* forme : Screen().FormesDuDessus()) {
    if (forme == reference) {
      trouvee = true;
      break;
    }
    // The main form is left out even when it stands in front of the reference, and so is a form
    // with a parent, which lives inside another window.
    if (forme != principale && !forme->Parent()) dessus.emplace_back(forme, forme->JetonVie());
  }
  if (!trouvee) return menu;
  for (const auto& [forme, vie] : dessus)
    if (!vie.expired()) FermerFiche(forme);
  // Counts the forms found above the reference, including one that was freed while another was
  // closing.
  return menu || !dessus.empty();
}

bool TServicesFichesConsole::MessageEnAttenteAffiche() {
  // The question is tested first because calling an empty std::function throws.
  return FQuestionMessageEnAttente && FQuestionMessageEnAttente();
}

bool TServicesFichesConsole::ListeDeroulanteOuverte() {
  const auto* liste = dynamic_cast<const TCustomComboBox*>(Screen().ActiveControl());
  return liste && liste->DroppedDown();
}

bool TServicesFichesConsole::FenetrePrincipaleReduite() {
  TApplication* application = Application();
  TCustomForm* principale = application ? application->MainForm() : nullptr;
  return principale && principale->WindowState() == wsMinimized;
}

void TServicesFichesConsole::DefinirQuestionMessageEnAttente(TypeQuestionMessageEnAttente AQuestion) {
  FQuestionMessageEnAttente = std::move(AQuestion);
}

Ref<TServicesFichesConsole> EnregistrerServicesFiches() {
  Ref<TServicesFichesConsole> services = Creer<TServicesFichesConsole>(true);
  // The dictionary is given the object under its interface only; the returned reference keeps the
  // concrete class, through which the pending-message question can be installed.
  TSingletonDictionnaireExtensions::AjouterExtensions({IServicesFiches::IID}, Ref<IInterface>(services));
  return services;
}

void RetirerServicesFiches() { TSingletonDictionnaireExtensions::SupprimerExtension(IServicesFiches::IID); }

}  // namespace orv
