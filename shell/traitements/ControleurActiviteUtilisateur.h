// The inactivity monitor: tells when nobody has touched the keyboard or the mouse of the console for
// a given number of seconds. It hears the input the windows' library reports (ObservateursSaisie.h),
// counts down on the main loop's timer and calls its SurInactivite once when the countdown ends; the
// console lock derives the automatic lock from it. Its delay is kept in the section
// "ControleurActiviteUtilisateur" of a parameter file. One monitor at a time in the process; GUI
// thread only, with a main loop registered.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_PersistanceParametresApplicatif.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ObservateursSaisie.h"
#include "shell/traitements/I_ControleurActiviteUtilisateur.h"

namespace orv {

// The section of the parameter file, its version and its element.
inline constexpr StringView kSectionControleurActiviteUtilisateur = u"ControleurActiviteUtilisateur";
inline constexpr int32_t kVersionSectionControleurActiviteUtilisateur = 1;
inline constexpr StringView kNoeudDelaiControleurActiviteUtilisateur = u"Delai";
// The delay in seconds when neither the caller nor the file gives one.
inline constexpr int32_t kDelaiParDefautControleurActiviteUtilisateur = 180;

class TControleurActiviteUtilisateur : public TObjetInterfacable,
                                       public IControleurActiviteUtilisateur,
                                       private IObservateurSaisie {
  ORV_CLASSE(TControleurActiviteUtilisateur, TObjetInterfacable, IControleurActiviteUtilisateur)
public:
  // APersistance: the file holding the delay (nil: none, nothing saved). ADelai: the delay in
  // seconds, 0 for the default; a whole number saved in the file replaces it. AHorloge: the local
  // date and time of GetFinDelai (nullptr reads Now). Idle until Activer. Raises EInvalidOperation
  // while another monitor exists or without a main loop, and the XML errors of the reading.
  TControleurActiviteUtilisateur(bool AAutoLiberation, const Ref<IPersistanceParametresApplicatif>& APersistance,
                                 int32_t ADelai, SourceDateTime AHorloge = nullptr);
  ~TControleurActiviteUtilisateur() override;

  void Desactiver() override;
  void Activer(const Ref<IAbonneChangementPolitiqueControleActiviteUtilisateur>& AAbonne) override;
  // Raises the XML and file errors of the saving.
  void SetDelai(int32_t ADelai) override;
  bool EstActif() override { return FTimer->Enabled(); }
  int32_t GetDelai() override { return FDelai; }
  void InitialiserDelaiParDefaut() override { FDelai = kDelaiParDefautControleurActiviteUtilisateur; }
  TDateTime GetFinDelai() override { return FFinDelai; }

  // Someone is there: the countdown starts again from its full length.
  void SignalerActivite();

protected:
  // Called once when the countdown ends; the countdown then stops until the next Activer.
  virtual void SurInactivite() = 0;

private:
  // What the windows' library reports: counted only while the countdown runs; a mouse move only
  // while the application is active and when the pointer moved.
  void SurSaisie(const TEvenementSaisie& AEvenement) override;
  void LireDelai();
  void FinDecompte();
  TDateTime Maintenant() const;

  Ref<IPersistanceParametresApplicatif> FPersistance;
  int32_t FDelai = 0;
  TDateTime FFinDelai = 0;
  int32_t FDernierY = 0;
  int32_t FDernierX = 0;
  std::unique_ptr<TTimer> FTimer;
  // The monitor's registration with the input the windows' library reports.
  std::unique_ptr<TInscriptionObservateurSaisie> FHook;
  Ref<IAbonneChangementPolitiqueControleActiviteUtilisateur> FAbonne;
  SourceDateTime FHorloge;
};

}  // namespace orv
