// The application object: every role of the console's executable is one (the console itself,
// update mode, the installation and sibling-closing roles). The base registers in the process-wide
// extension dictionary the services every role needs, runs the three steps initialise, run and
// finalise, each with its own error handler, and gives the roles typed access to the dictionary.
// Built, run and destroyed by the entry point, on the GUI thread.
#pragma once

#include <initializer_list>

#include "foundation/object/Attente.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_ContexteExecution.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/text/I_GestionIcu.h"
#include "shell/noyau/GestionGlobaleEvenements.h"
#include "system/windows/SurchargeRepertoires.h"

namespace orv {

class TApplicationKerbel : public TObject {
  ORV_CLASSE(TApplicationKerbel, TObject)
public:
  // Registers AInformationApplication (when given) and then, only with it, AContexteExecution
  // (when given), and the Windows-folder override service.
  TApplicationKerbel(const Ref<IInformationApplication>& AInformationApplication,
                     const Ref<IContexteExecution>& AContexteExecution, bool AOrdreStrictSuppressions);
  // Removes what the constructor registered and runs the early class finalisers.
  ~TApplicationKerbel() override;
  TApplicationKerbel(const TApplicationKerbel&) = delete;
  TApplicationKerbel& operator=(const TApplicationKerbel&) = delete;

  // Initialiser, Executer unless Initialiser failed, and Finaliser in every case. An Exception of a
  // step goes to that step's error handler; any other exception leaves after Finaliser has run.
  void Execute();

  // The dictionary's entries. A nil extension is ignored; removing by one identifier removes
  // the object under all its identifiers; an unknown identifier is ignored.
  void AjouterExtension(const Guid& AGuid, const Ref<IInterface>& AExtension);
  void AjouterExtensions(std::initializer_list<Guid> AGuids, const Ref<IInterface>& AExtension);
  void SupprimerExtension(const Guid& AGuid);

  // Typed look-ups: nil when absent and AAutoriserNil, otherwise
  // EExtensionNonSupportee_GraveNePasIgnorer ("Extension non recensée ...").
  void GetExtension(Ref<IContexteExecution>& AExtension, bool AAutoriserNil);
  void GetExtension(Ref<IDossierSpecial>& AExtension, bool AAutoriserNil);
  void GetExtension(Ref<IInformationApplication>& AExtension, bool AAutoriserNil);
  void GetExtension(Ref<ISurchargeRepertoiresWindows>& AExtension, bool AAutoriserNil);
  void GetExtension(Ref<IGestionGlobaleEvenements>& AExtension, bool AAutoriserNil);
  void GetExtension(Ref<IAttente>& AExtension, bool AAutoriserNil);
  void GetExtension(Ref<IListePersistanceParametresApplicatif>& AExtension, bool AAutoriserNil);
  void GetExtension(Ref<IGestionIcu>& AExtension, bool AAutoriserNil);

  // The process's exit code once the object is destroyed; 0 unless the role sets another one.
  int32_t GetCodeSortie() const { return FCodeSortie; }
  void SetCodeSortie(int32_t ACode) { FCodeSortie = ACode; }

  virtual void AfficherAide(StringView AIdentifiant);
  virtual String TitreAide(StringView AIdentifiant);

protected:
  // Reads what the constructor gave, names the thread, creates the special folders (when the
  // application information is known) and registers the collation manager, the global events
  // and the parameter-file list.
  virtual void Initialiser();
  virtual void Executer() = 0;
  // Removes the parameter-file list, tells every subscriber that the application closes, then
  // removes the global events, the collation manager and the special folders.
  virtual void Finaliser();
  virtual void ErreurInitialisation(StringView AClasse, StringView AMessage) = 0;
  virtual void ErreurExecution(StringView AClasse, StringView AMessage) = 0;
  virtual void ErreurFinalisation(StringView AClasse, StringView AMessage) = 0;

  TDictionnaireExtensions& DictionnaireExtensions() { return *FDictionnaireExtensions; }

private:
  template <Interface I>
  void Obtenir(Ref<I>& AExtension, bool AAutoriserNil) {
    AExtension = FDictionnaireExtensions->Get<I>(AAutoriserNil);
  }

  TDictionnaireExtensions* FDictionnaireExtensions;  // the process's; not owned
  int32_t FCodeSortie = 0;
};

}  // namespace orv
