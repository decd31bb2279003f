// The console lock's base: what locking means whatever holds the entities. It owns the inactivity
// monitor and its delay, decides when the monitor counts, tells its subscribers of every change of
// lock state, sets up the lock button and shows the delay menu from it; the lock after inactivity
// waits for the input in progress and the secondary windows to end, and for the waits of the
// application. Which entities there are belongs to the subclass (TVerrouillageAdminAS). GUI thread
// only, with a main loop registered.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "administration/entites/VerrouillageAdministrationAuthentification.h"
#include "platform/vcl/Menus.h"
#include "shell/traitements/ControleurActiviteUtilisateur.h"
#include "shell/traitements/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"

namespace orv {

class TControl;

// The delays the menu offers, in seconds, in the menu's order.
inline constexpr int32_t kDelaisVerrouillage[] = {180, 300, 600, 1200, 1800, 3600};

// The window that stays open while the lock after inactivity closes the others (the main form);
// nil without windows, and the lock then runs at once.
using TypeFichePrincipaleVerrouillage = std::function<TControl*()>;

class TCustomVerrouillageAdmin : public TObjetInterfacable, public IVerrouillageAdministrationAuthentification {
  ORV_CLASSE(TCustomVerrouillageAdmin, TObjetInterfacable, IVerrouillageAdministrationAuthentification)
public:
  // AControleur: the monitor to use; nil makes a TControleurActiviteUtilisateurVerrouillageIU on
  // APersistance (its delay: the file's, else 180 s).
  TCustomVerrouillageAdmin(bool AAutoLiberation, const Ref<IPersistanceParametresApplicatif>& APersistance,
                           const Ref<IControleurActiviteUtilisateur>& AControleur,
                           TypeFichePrincipaleVerrouillage AFichePrincipale);
  ~TCustomVerrouillageAdmin() override;

  bool GetVerrouille() override = 0;
  void SetVerrouille(bool AVerrouille) override;
  void VerrouillerTout() override;
  void AppliquerVerrouillage(bool AVerrouille) override;
  int32_t GetDelai() override { return FControleur->GetDelai(); }
  void SetDelai(int32_t ADelai) override;
  void ActiverControle(bool AActif) override;
  TDateTime GetFinDelai() override { return FControleur->GetFinDelai(); }
  void InitialiserBouton(IModeleBoutonVerrou& ABouton) override;
  void ActualiserBouton(IModeleBoutonVerrou& ABouton) override;
  TInvocateurNotificationChangementVerrouillageIU& GetNotifications() override { return FNotifications; }

  // A press of one of the button's mouse buttons: the right one opens the delay menu below the
  // button while the current entity is unlocked. The click itself is the main window's.
  void SurAppuiBouton(IModeleBoutonVerrou& ABouton, bool ADroit);
  // The delay menu; nil until its first use.
  TPopupMenu* MenuDelais() const { return FMenuDelais.get(); }
  const Ref<IControleurActiviteUtilisateur>& Controleur() const { return FControleur; }
  // The main form, nil without one.
  TControl* FichePrincipale() const { return FFichePrincipale ? FFichePrincipale() : nullptr; }

protected:
  // ATous: every entity; else the current one only.
  virtual void SetEtatVerrouillage(bool AVerrouille, bool ATous) = 0;
  virtual bool EstToutVerrouille() = 0;

  Ref<IControleurActiviteUtilisateur> FControleur;
  std::unique_ptr<TPopupMenu> FMenuDelais;
  TInvocateurNotificationChangementVerrouillageIU FNotifications;

private:
  // Made on first use, refilled from the delay table with the current delay checked.
  void RemplirMenuDelais();
  void SurChoixDelai(TComponent& ASender);

  TypeFichePrincipaleVerrouillage FFichePrincipale;
};

// The monitor of the console lock: its end of countdown queues the lock after inactivity in the
// idle queue of the deferred treatments.
class TControleurActiviteUtilisateurVerrouillageIU : public TControleurActiviteUtilisateur {
  ORV_CLASSE(TControleurActiviteUtilisateurVerrouillageIU, TControleurActiviteUtilisateur)
public:
  // AVerrouillage: its lock, which owns it (not counted).
  TControleurActiviteUtilisateurVerrouillageIU(bool AAutoLiberation, TCustomVerrouillageAdmin& AVerrouillage,
                                               const Ref<IPersistanceParametresApplicatif>& APersistance,
                                               int32_t ADelai);

protected:
  void SurInactivite() override;

private:
  TCustomVerrouillageAdmin& FVerrouillage;
};

// The lock after inactivity: asks at once to leave the input and to close the windows other than
// the main form; runs once nothing is open any more and the application waits for nothing, and
// then locks every entity.
class TTraitementVerrouillageDiffere : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
  ORV_CLASSE(TTraitementVerrouillageDiffere, TTraitementDiffereApresSortieSaisieEtFermetureFiches)
public:
  TTraitementVerrouillageDiffere(bool AAutoLiberation,
                                 const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                                 TControl* AFiche);

  // The inherited answer, but waiting while the application's wait service waits.
  TypeEtatTraitementDiffere GetEtatExecution(bool AApplicationTerminee) override;
  bool Executer() override;

private:
  Ref<IVerrouillageAdministrationAuthentification> FVerrouillage;
};

}  // namespace orv
