// Interfaces of the windows that several layers read before the classes that
// implement them exist: the form base's own (IKBForm), the toast a window
// shows and the process-wide factory that makes it, the form pages service,
// a group box's content rectangle and the text rectangle of a control that
// looks like an edit. GUI thread only.
#pragma once

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/Interface.h"
#include "platform/rtl/InstanceGlobale.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

class TControl;

// Implemented by the console's forms themselves (no reference count).
class IKBForm {
public:
  static constexpr Guid IID = Guid::Litteral("{03E9A891-8013-42E0-913E-59E69AA3D2CE}");
  // When set, the form closes without asking.
  virtual void SetFermetureForcee(bool AValeur) = 0;
  virtual bool GetFermetureForcee() = 0;
  virtual bool EstModale() = 0;

protected:
  ~IKBForm() = default;
};

// The short message a window shows over its content.
class IToast : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{48474FE7-0E85-4003-8F28-5EBBF1D7C980}");
  // AGenre 0 to 3; AEnBas: at the bottom of the window rather than the top.
  virtual void Afficher(uint8_t AGenre, StringView ATexte, bool AEnBas) = 0;
  virtual void Masquer() = 0;
  // Shown for ADuree milliseconds.
  virtual void AfficherToastTemporaire(uint8_t AGenre, StringView ATexte, bool AEnBas, int32_t ADuree) = 0;
  virtual bool EstVisible() = 0;

protected:
  ~IToast() = default;
};

class IInstanciateurToast : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8B4B3C52-4EA9-4C27-8B73-18A72FA3AE57}");
  // The toast of the control's window; nil for no control.
  virtual Ref<IToast> CreerToast(TControl* AControle) = 0;

protected:
  ~IInstanciateurToast() = default;
};

// The process-wide toast factory, set by the application at start; until
// then (and after the application's end) forms and panels show no toast.
class TFabriqueToastGlobale : public TClasseFinalisable {
public:
  static Ref<IInstanciateurToast> Get();
  static void Definir(Ref<IInstanciateurToast> AInstanciateur);
  static void Finaliser() { FInstanciateur.Liberer(); }

private:
  static inline TInstanceGlobale<Ref<IInstanciateurToast>> FInstanciateur;
};

// The form pages service, looked up in the application's extension
// dictionary: each operation is offered twice, with the same behaviour.
class IMonsieurFiche : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{F00C3CA1-4035-4ECE-AC10-0D2F90564758}");
  // Shows the page modally; the modal result of the button that closed it,
  // 0 for an empty name or on any error.
  virtual int32_t AfficherFiche(StringView ANom) = 0;
  // The page's title, empty without one.
  virtual String TitreFiche(StringView ANom) = 0;
  virtual int32_t AfficherFiche2(StringView ANom) = 0;
  virtual String TitreFiche2(StringView ANom) = 0;

protected:
  ~IMonsieurFiche() = default;
};

// A container whose content does not start at its client origin (a group
// box under its caption). Implemented by the control itself.
class IClientRectAtypique {
public:
  static constexpr Guid IID = Guid::Litteral("{40F961A1-6E9F-48E6-BE75-5ACD942FC08D}");
  virtual TRect RectangleContenu() = 0;

protected:
  ~IClientRectAtypique() = default;
};

// A control that looks like an edit: where its text stands, for an input
// opened over it. Implemented by the control itself.
class IControleFacadeEdition {
public:
  static constexpr Guid IID = Guid::Litteral("{D92692C7-232F-4BF2-88C8-BCE84E2DD475}");
  virtual TRect RectangleTexte(int32_t AParametre) = 0;

protected:
  ~IControleFacadeEdition() = default;
};

}  // namespace orv
