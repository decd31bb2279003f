// The display settings of a data server's lists, kept from one run of the console to the next in
// the console's parameter file: the users list's column layout (ranks, visibility, widths, sort
// column, one column per family of users) with the family choices of the users screens, and the
// backups and archives list's column layout. An extension of the entity: the users screens and the
// backups list fetch it by class, load the settings once before they show their list
// (ChargerSiNecessaire) and save them when they close (Enregistrer).
//
// Widths are written at the screen DPI of the run that saves them and converted at the next load.
// Reading a damaged file never fails: a value that does not read counts as absent (the column's
// default width, visible). GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "administration/entites/GestionServeurAdministre.h"
#include "administration/extensions/ParametresListeUtilisateurs.h"
#include "foundation/object/PersonnalisationsUtilisateur.h"
#include "foundation/properties/I_PersistanceParametresApplicatif.h"
#include "foundation/properties/PUSerialisationColonnes.h"

namespace orv {

// The list keys of the two layouts.
inline constexpr StringView kCleListeUtilisateurs = u"ListeUtilisateurs";
inline constexpr StringView kCleListeSauvegardes = u"{35E21361-99BD-4A3E-85A1-B99117D7A009}";
// The file's sections.
inline constexpr StringView kSectionParamsAffListeUtilisateurs = u"ParamsAffListeUtilisateurs";
inline constexpr StringView kSectionParamsAffListeSauvegardes = u"ParamsAffListeSauvergardes";

// The screen DPI the widths are given at; the windows give the toolkit's logical DPI (the toolkit
// already scales to the screen, so that a width is never scaled twice).
using TSourceDPI = std::function<int32_t()>;

// The columns of the backups and archives list, registered by the screen that shows it: by number,
// the key its layout is stored under and the default width at 96 DPI.
class IColonnesListeSauvegardes : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8F2D6A41-3C97-4B5E-A0D8-1E64C7B92F30}");
  virtual int32_t NombreColonnes() = 0;
  virtual String NomColonne(int32_t AColonne) = 0;
  virtual int32_t LargeurParDefaut(int32_t AColonne) = 0;

protected:
  ~IColonnesListeSauvegardes() = default;
};

// The entity's customisations: the column layouts of its lists, one per list key.
class TPersonnalisationsUtilisateurASOV : public TPersonnalisationsUtilisateurSimple {
  ORV_CLASSE(TPersonnalisationsUtilisateurASOV, TPersonnalisationsUtilisateurSimple)
protected:
  void Declarer() override;
};

class TGestionASParametresAffichage : public TObjetInterfacable {
  ORV_CLASSE(TGestionASParametresAffichage, TObjetInterfacable)
public:
  // Registers the extension in AEntite (owned by it) and answers it. AGestionBaseUtilisateurs: the
  // manager of the entity's users-base extension; APersistance: the console's parameter file (nil:
  // nothing is loaded or saved); ASourceDPI: the screen DPI (96 when not given); AColonnesSauvegardes:
  // the backups list's columns (nil: the backups section is read for its DPI and left as it is).
  static TGestionASParametresAffichage* Creer(TEntiteAdministrable& AEntite,
                                              const Ref<IGestionBaseUtilisateurs>& AGestionBaseUtilisateurs,
                                              const Ref<IPersistanceParametresApplicatif>& APersistance,
                                              TSourceDPI ASourceDPI = nullptr,
                                              const Ref<IColonnesListeSauvegardes>& AColonnesSauvegardes = nullptr);
  // AEntite may be nil for an extension that belongs to no entity.
  TGestionASParametresAffichage(TEntiteAdministrable* AEntite,
                                const Ref<IGestionBaseUtilisateurs>& AGestionBaseUtilisateurs,
                                const Ref<IPersistanceParametresApplicatif>& APersistance, TSourceDPI ASourceDPI,
                                const Ref<IColonnesListeSauvegardes>& AColonnesSauvegardes);
  ~TGestionASParametresAffichage() override;

  // Reads both sections the first time; later calls do nothing. An exception out of it (a file the
  // document cannot give) leaves the settings to be read at the next call.
  void ChargerSiNecessaire();
  // Writes both sections (each replacing the previous one) and the file.
  void Enregistrer();
  // Frees the family choices: the entity calls it before its users base goes.
  void LibererParametresListe();

  TPersonnalisationsUtilisateurASOV& Personnalisations() { return *FPersonnalisations; }
  // The users list's and the backups list's layouts.
  TPUSerialisationColonnes& ColonnesUtilisateurs();
  TPUSerialisationColonnes& ColonnesSauvegardes();
  // Nil once LibererParametresListe was called.
  TParametresListeUtilisateurs* ParametresListe() const { return FParametresListe.get(); }
  bool Charge() const { return FCharge; }
  int32_t DPICourant() const;

private:
  void ChargerListeUtilisateurs(const Ref<IDOMNode>& ASection, int32_t ADPI);
  void ChargerListeSauvegardes(const Ref<IDOMNode>& ASection, int32_t ADPI);
  void EnregistrerListeUtilisateurs(int32_t ADPI);
  void EnregistrerListeSauvegardes(int32_t ADPI);

  // Fields, in order.
  Ref<IPersistanceParametresApplicatif> FPersistance;
  [[maybe_unused]] TEntiteAdministrable* FGestionServeurAdministre;  // kept in the record; nothing reads it yet
  std::unique_ptr<TPersonnalisationsUtilisateurASOV> FPersonnalisations;
  std::unique_ptr<TParametresListeUtilisateurs> FParametresListe;
  bool FCharge = false;

  Ref<IGestionBaseUtilisateurs> FGestionBaseUtilisateurs;
  TSourceDPI FSourceDPI;
  Ref<IColonnesListeSauvegardes> FColonnesSauvegardes;
};

}  // namespace orv
