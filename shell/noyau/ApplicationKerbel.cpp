/*
 * Drives an application role through its three steps and keeps its services in the process-wide
 * extension dictionary. The constructor registers what exists before any step, Initialiser builds
 * further services from those entries, and Finaliser and the destructor take them out again in two
 * stages. Execute ties the steps together: a failed initialisation skips the run, but finalisation
 * follows in either case. Finaliser therefore has to cope with services that were never
 * registered.
 */
#include "shell/noyau/ApplicationKerbel.h"

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/text/GestionIcu.h"
#include "platform/rtl/Thread.h"
#include "system/environnement/DossiersApplication.h"
#include "system/windows/CapacitesSysteme.h"

namespace orv {

namespace {

constexpr StringView kNomThreadPrincipal = u"Thread principal";

// Runs one step; an Exception goes to its handler, anything else goes on.
template <class Etape, class Gestionnaire>
void ExecuterEtape(Etape AEtape, Gestionnaire AGestionnaire) {
  // An exception raised by AGestionnaire is not caught here, since it leaves from inside the catch
  // clause; Execute deals with it.
  try {
    AEtape();
  } catch (const Exception& e) {
    AGestionnaire(NomClasseException(e), e.Message());
  }
}

}  // namespace

TApplicationKerbel::TApplicationKerbel(const Ref<IInformationApplication>& AInformationApplication,
                                       const Ref<IContexteExecution>& AContexteExecution,
                                       bool AOrdreStrictSuppressions) {
  DetecterCapacitesSysteme();
  FDictionnaireExtensions = &TSingletonDictionnaireExtensions::GetDictionnaireExtensions(AOrdreStrictSuppressions);
  // The context depends on the information: given alone, it is not registered. The folder override
  // below is registered in both cases, because Initialiser demands it.
  if (AInformationApplication) {
    AjouterExtension(IInformationApplication::IID, AInformationApplication);
    AjouterExtension(IContexteExecution::IID, AContexteExecution);
  }
  AjouterExtension(ISurchargeRepertoiresWindows::IID, CreerSurchargeRepertoiresWindows());
}

// Removes in the reverse order of the constructor. Identifiers that were never registered, as when
// no information was given, are ignored. The early finalisers run once these services have left
// the dictionary.
TApplicationKerbel::~TApplicationKerbel() {
  SupprimerExtension(ISurchargeRepertoiresWindows::IID);
  SupprimerExtension(IContexteExecution::IID);
  SupprimerExtension(IInformationApplication::IID);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
}

void TApplicationKerbel::Execute() {
  const auto finaliser = [this] {
    ExecuterEtape([this] { Finaliser(); },
                  [this](const String& AClasse, const String& AMessage) { ErreurFinalisation(AClasse, AMessage); });
  };
  try {
    // ExecuterEtape returns normally after a handled failure, so this flag is the only sign that
    // Executer must be skipped.
    bool initialise = true;
    ExecuterEtape([this] { Initialiser(); },
                  [&](const String& AClasse, const String& AMessage) {
                    initialise = false;
                    ErreurInitialisation(AClasse, AMessage);
                  });
    if (initialise)
      ExecuterEtape([this] { Executer(); },
                    [this](const String& AClasse, const String& AMessage) { ErreurExecution(AClasse, AMessage); });
  } catch (...) {
    // Not an Exception (or raised by a handler): the finalisation runs all the same, and the
    // first failure is the one that goes on.
    try {
      // Whatever the finalisation raises here is dropped, so that the throw below passes on the
      // first failure and not this one.
      finaliser();
    } catch (...) {
    }
    throw;
  }
  // Stands outside the try block: an exception leaving this call goes straight to the caller and
  // cannot start a second finalisation.
  finaliser();
}

void TApplicationKerbel::AjouterExtension(const Guid& AGuid, const Ref<IInterface>& AExtension) {
  FDictionnaireExtensions->AjouterExtension(AGuid, AExtension);
}

void TApplicationKerbel::AjouterExtensions(std::initializer_list<Guid> AGuids, const Ref<IInterface>& AExtension) {
  FDictionnaireExtensions->AjouterExtensions(AGuids, AExtension);
}

void TApplicationKerbel::SupprimerExtension(const Guid& AGuid) { FDictionnaireExtensions->SupprimerExtension(AGuid); }

// In these overloads the type of the reference selects the dictionary entry, through Obtenir; a
// new service needs its own overload here and in the header.
void TApplicationKerbel::GetExtension(Ref<IContexteExecution>& AExtension, bool AAutoriserNil) {
  Obtenir(AExtension, AAutoriserNil);
}
void TApplicationKerbel::GetExtension(Ref<IDossierSpecial>& AExtension, bool AAutoriserNil) {
  Obtenir(AExtension, AAutoriserNil);
}
void TApplicationKerbel::GetExtension(Ref<IInformationApplication>& AExtension, bool AAutoriserNil) {
  Obtenir(AExtension, AAutoriserNil);
}
void TApplicationKerbel::GetExtension(Ref<ISurchargeRepertoiresWindows>& AExtension, bool AAutoriserNil) {
  Obtenir(AExtension, AAutoriserNil);
}
void TApplicationKerbel::GetExtension(Ref<IGestionGlobaleEvenements>& AExtension, bool AAutoriserNil) {
  Obtenir(AExtension, AAutoriserNil);
}
void TApplicationKerbel::GetExtension(Ref<IAttente>& AExtension, bool AAutoriserNil) {
  Obtenir(AExtension, AAutoriserNil);
}
void TApplicationKerbel::GetExtension(Ref<IListePersistanceParametresApplicatif>& AExtension, bool AAutoriserNil) {
  Obtenir(AExtension, AAutoriserNil);
}
void TApplicationKerbel::GetExtension(Ref<IGestionIcu>& AExtension, bool AAutoriserNil) {
  Obtenir(AExtension, AAutoriserNil);
}

void TApplicationKerbel::AfficherAide(StringView) {}

String TApplicationKerbel::TitreAide(StringView) { return {}; }

// The look-ups come first because the special folders are built from their results. Only the
// folder override is required: its absence raises, and Execute then calls ErreurInitialisation.
// The other three may be nil.
void TApplicationKerbel::Initialiser() {
  Ref<IContexteExecution> contexte;
  Ref<IDossierSpecial> dossiers;
  Ref<IInformationApplication> information;
  Ref<ISurchargeRepertoiresWindows> surcharges;
  GetExtension(contexte, true);
  GetExtension(dossiers, true);
  GetExtension(information, true);
  GetExtension(surcharges, false);

  NommerThreadCourant(kNomThreadPrincipal);

  // Special folders already in the dictionary are kept. Without application information none are
  // created, and later look-ups must allow for nil.
  if (information && !dossiers)
    AjouterExtension(IDossierSpecial::IID, Creer<TDossierSpecial>(true, information, contexte, surcharges));

  AjouterExtension(IGestionIcu::IID, Creer<TGestionIcu>(true, OptionsLibrairies().ComparaisonsParIcu));
  AjouterExtension(IGestionGlobaleEvenements::IID, Creer<TGestionGlobaleEvenements>(true));
  AjouterExtension(IListePersistanceParametresApplicatif::IID, Creer<TListePersistanceParametresApplicatif>(true));
}

void TApplicationKerbel::Finaliser() {
  // Goes before the closing notice, so subscribers no longer find the parameter-file list in the
  // dictionary while they handle it.
  SupprimerExtension(IListePersistanceParametresApplicatif::IID);
  // The shared services leave the dictionary even when a subscriber fails on the closing notice.
  struct Retrait {
    TApplicationKerbel& A;
    // Runs when Finaliser ends, normally or by an exception. The local evenements is declared
    // later and so is released before these removals.
    ~Retrait() {
      A.SupprimerExtension(IGestionGlobaleEvenements::IID);
      A.SupprimerExtension(IGestionIcu::IID);
      A.SupprimerExtension(IDossierSpecial::IID);
    }
  } retrait{*this};
  Ref<IGestionGlobaleEvenements> evenements;
  // Nil is allowed because Initialiser may have failed before registering the events; the notice
  // is then skipped.
  GetExtension(evenements, true);
  if (evenements)
    evenements->GetGestionnaireInvocateurs().GetInvocateurEvenement<TNotifFermetureApplication>().Diffuser();
}

}  // namespace orv
