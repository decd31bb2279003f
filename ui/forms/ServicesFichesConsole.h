// The console's answers to the window questions that the layers below the
// windows ask (IServicesFiches): leaving the edit and closing the secondary
// windows before a deferred treatment, closing what stands above a form,
// whether a drop-down list is open or the main window minimised. One object,
// registered by the shell at start-up. GUI thread only.
#pragma once

#include <functional>

#include "foundation/affichage/ServicesFiches.h"
#include "foundation/object/ObjetInterfacable.h"

namespace orv {

class TServicesFichesConsole : public TObjetInterfacable, public IServicesFiches {
  ORV_CLASSE(TServicesFichesConsole, TObjetInterfacable, IServicesFiches)
public:
  using TypeQuestionMessageEnAttente = std::function<bool()>;

  explicit TServicesFichesConsole(bool AAutoLiberation) : TObjetInterfacable(AAutoLiberation) {}

  // FermerFenetresEtSortirSaisie above AFiche's form.
  bool SortirDeSaisieEtFermerFiches(TControl* AFiche) override;
  // Closes the menus and the forms in front of AFiche's form (nil: of the
  // main form); whether any was open.
  bool FermerMenusEtFichesAuDessus(TControl* AFiche) override;
  // What the pending messages' layer answers once it has installed its
  // question (DefinirQuestionMessageEnAttente); false until then.
  bool MessageEnAttenteAffiche() override;
  // The focused combo box is dropped down.
  bool ListeDeroulanteOuverte() override;
  bool FenetrePrincipaleReduite() override;

  // Installed by the pending messages' layer, which sits above this one;
  // nil takes it out.
  void DefinirQuestionMessageEnAttente(TypeQuestionMessageEnAttente AQuestion);

private:
  TypeQuestionMessageEnAttente FQuestionMessageEnAttente;
};

// Registers one TServicesFichesConsole in the process-wide extension
// dictionary (the shell, at start-up) and answers it; RetirerServicesFiches
// takes it out.
Ref<TServicesFichesConsole> EnregistrerServicesFiches();
void RetirerServicesFiches();

}  // namespace orv
