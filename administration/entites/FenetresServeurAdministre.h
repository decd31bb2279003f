// The windows an administered server entity opens, seen from the entity: the labels form, the file
// and folder choosers (those of this workstation, and those that browse a server's files), and the
// dynamic-options editor of the debugging tools. The window layer implements each model and
// registers it in the process-wide extension dictionary (the server screens register the remote
// choosers); this layer holds no window. Without a registered model (the roles without windows)
// each lookup answers nil. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/Attente.h"
#include "platform/rtl/String.h"
#include "platform/vcl/OptionsDialogues.h"
#include "system/windows/ChoixFichiers.h"
#include "system/windows/FiltresFichiers.h"

namespace orv {

class IServiceSystemeFichiersADistance;
class TOptionsWrapper;

// The modal labels form of a server: ANom and ADescriptif come in filled and go out as typed; true
// on OK.
class ISaisieLibellesServeurAdministre : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{95ECAB93-ED89-4E93-80C4-C8CF9DF15220}");
  virtual bool Saisir(StringView ATitre, String& ANom, String& ADescriptif) = 0;

protected:
  ~ISaisieLibellesServeurAdministre() = default;
};

// The choosers of this workstation (registered by the window layer).
class IFabriqueChoixFichiersLocaux : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E1DA6F96-4948-4F9A-A1C4-D3A147E8FE0D}");
  virtual Ref<IGUIChoixFichier> ChoixFichier(TOpenOptions AOptions) = 0;
  virtual Ref<IGUIChoixRepertoire> ChoixRepertoire(TOpenOptions AOptions) = 0;

protected:
  ~IFabriqueChoixFichiersLocaux() = default;
};

// The choosers that browse a server's files through its remote file service, waiting on AAttente
// while the server answers (registered by the server screens).
class IFabriqueChoixFichiersADistance : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{D7895DD1-E081-4946-878B-E4C504981C59}");
  virtual Ref<IGUIChoixFichier> ChoixFichier(const Ref<IServiceSystemeFichiersADistance>& AService,
                                             const Ref<IAttente>& AAttente, TOpenOptions AOptions) = 0;
  virtual Ref<IGUIChoixRepertoire> ChoixRepertoire(const Ref<IServiceSystemeFichiersADistance>& AService,
                                                   const Ref<IAttente>& AAttente, TOpenOptions AOptions) = 0;

protected:
  ~IFabriqueChoixFichiersADistance() = default;
};

// The options editor of the debugging tools on a set of wrappers: true when validated, with the
// names of the options to save and of the option files to delete.
class IEditeurOptionsDynamiques : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{EC0B214C-25F3-4751-8DA3-4D2379FFE137}");
  virtual bool Editer(const std::vector<TOptionsWrapper*>& AWrappers, StringView ATitre,
                      std::vector<String>& AOptionsAEnregistrer, std::vector<String>& AFichiersASupprimer) = 0;

protected:
  ~IEditeurOptionsDynamiques() = default;
};

// The model of that interface registered in the process-wide extension dictionary; nil when none
// is, or from another thread than the main one.
template <class I>
Ref<I> FenetreServeurAdministre();

extern template Ref<ISaisieLibellesServeurAdministre> FenetreServeurAdministre();
extern template Ref<IFabriqueChoixFichiersLocaux> FenetreServeurAdministre();
extern template Ref<IFabriqueChoixFichiersADistance> FenetreServeurAdministre();
extern template Ref<IEditeurOptionsDynamiques> FenetreServeurAdministre();
// The login's windows (ServiceASAuthentification.h).
class IDialogueLoginAS;
class IFormulaireCreationUtilisateurAS;
extern template Ref<IDialogueLoginAS> FenetreServeurAdministre();
extern template Ref<IFormulaireCreationUtilisateurAS> FenetreServeurAdministre();

}  // namespace orv
