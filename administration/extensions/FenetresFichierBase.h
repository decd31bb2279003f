// The windows the base-file client of a data server opens, seen from the client: the grid-parameters
// dialog of a new or converted base, the archive form of a remote server, the save dialog of this
// workstation that also offers the annex files of an archive, and the window that shows the
// server's base-reading traces. The server screens implement each model and register it in the
// process-wide extension dictionary; without one (the roles without windows) the lookup answers nil
// and the operation that needs it stops. The file choosers are the entity's. GUI thread only.
#pragma once

#include "administration/entites/FenetresServeurAdministre.h"
#include "administration/extensions/ServiceASFichierBase.h"
#include "foundation/logging/AfficheurTrace.h"

namespace orv {

// The grid-parameters dialog, in creation mode or (AConversion) conversion mode. AParametres comes
// in filled; true when confirmed, with the edited parameters and, in conversion mode, whether
// lessons keep their length in sequences or in hours. Cancelled: false, AParametres untouched.
class IDialogueParametresGrille : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{1C7E52A9-3B06-4F8D-9E21-74D5A0B86C33}");
  virtual bool SaisirParametresGrille(bool AConversion, TypeParametresGrilleNouvelleBase& AParametres,
                                      TypeConservationDureeDesCours& AConservation) = 0;

protected:
  ~IDialogueParametresGrille() = default;
};

// The archive form of a server of another machine: captioned ATitre, one check box per file of
// AProposes (none when empty), and the choice of where the archive is made between
// ALibelleServeur and ALibelleAdministration (ASurServeur comes in false: the second one is
// preselected). True when closed with OK, with the ticked files and the place chosen.
class IFicheParametresArchive : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{58A0D3E6-1F27-4B9C-8D40-C2E7196B5FA4}");
  virtual bool Confirmer(StringView ATitre, StringView ALibelleServeur, StringView ALibelleAdministration,
                         TypeFichiersAnnexesArchives AProposes, TypeFichiersAnnexesArchives& AChoisis,
                         bool& ASurServeur) = 0;

protected:
  ~IFicheParametresArchive() = default;
};

// The save dialog of this workstation that also lists the files of AProposes as check boxes (none
// when empty). AFichier comes in as the proposed name; true when a name was picked, with the full
// name and the ticked files.
class IDialogueSauvegardeFichiersAnnexes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{A3F61C08-92D4-4E57-B6A1-0D8E3C4F7B92}");
  virtual bool ChoisirFichiersExternesEtDestination(String& AFichier, StringView ARepertoire, StringView AExtension,
                                                    const TypeDefinitionsFiltre& AFiltres, TOpenOptions AOptions,
                                                    TypeFichiersAnnexesArchives AProposes,
                                                    TypeFichiersAnnexesArchives& AChoisis) = 0;

protected:
  ~IDialogueSauvegardeFichiersAnnexes() = default;
};

// Makes the window that shows traces, named ANom (the application's name).
class IFabriqueAfficheurTrace : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E2B79A41-6C5D-4F03-A8E7-5D19B2C06F38}");
  virtual Ref<IAfficheurTrace> CreerAfficheurTrace(StringView ANom) = 0;

protected:
  ~IFabriqueAfficheurTrace() = default;
};

// The model of that interface registered in the process-wide extension dictionary; nil when none
// is, or from another thread than the main one.
template <class I>
Ref<I> FenetreFichierBase();

extern template Ref<IDialogueParametresGrille> FenetreFichierBase();
extern template Ref<IFicheParametresArchive> FenetreFichierBase();
extern template Ref<IDialogueSauvegardeFichiersAnnexes> FenetreFichierBase();
extern template Ref<IFabriqueAfficheurTrace> FenetreFichierBase();

}  // namespace orv
