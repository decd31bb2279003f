// What the tests of the console lock share: the main loop on the manual clock with the deferred
// treatments, scripted form services and a wait service registered where the lock finds them, the
// parameter file of the delay, a lock button and a menu presenter that write down what they are
// told, and a subscriber to the lock's notifications.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/coeur/ImplVerrouillageAdmin.h"
#include "foundation/affichage/ServicesFiches.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/Attente.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/win/CleRegistre.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "shell/traitements/tests/EssaiTraitements.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/Fichiers.h"

namespace orv::test {

// The application's wait service: waits when the test says so.
class TAttenteVerrouEssai : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteVerrouEssai, TObjetInterfacable, IAttente, IReveilThread)
public:
  TAttenteVerrouEssai() : TObjetInterfacable(true) {}
  void Attendre(const Ref<IConditionFinDAttente>&, int64_t) override {}
  bool EstEnAttente() override { return EnAttente; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}

  bool EnAttente = false;
};

// The lock button: keeps what it is told.
class TBoutonVerrouEssai : public TObjetInterfacable, public IModeleBoutonVerrou {
  ORV_CLASSE(TBoutonVerrouEssai, TObjetInterfacable, IModeleBoutonVerrou)
public:
  TBoutonVerrouEssai() : TObjetInterfacable(true) {}
  bool GetEnfonce() override { return Enfonce; }
  void SetEnfonce(bool AEnfonce) override { Enfonce = AEnfonce; }
  void SetIndications(StringView AEnfonce, StringView ARelache) override {
    IndicationEnfonce = String(AEnfonce);
    IndicationRelache = String(ARelache);
  }
  void SetPictogramme(uint16_t ACaractere, uint16_t ASurimpression) override {
    Caractere = ACaractere;
    Surimpression = ASurimpression;
  }
  void SetGroupIndex(int32_t AGroupIndex) override { GroupIndex = AGroupIndex; }
  void SetAllowAllUp(bool AAllowAllUp) override { AllowAllUp = AAllowAllUp; }
  void SetVisible(bool AVisible) override { Visible = AVisible; }
  void SetShowHint(bool AShowHint) override { ShowHint = AShowHint; }
  void SetDrawButtonFace(bool ADrawButtonFace) override { DrawButtonFace = ADrawButtonFace; }
  void SetTabStop(bool ATabStop) override { TabStop = ATabStop; }
  void SetSurAppui(TypeSurAppui ASurAppui) override { SurAppui = std::move(ASurAppui); }
  TPoint GetPointBasGaucheEcran() override { return TPoint{120, 48}; }

  bool Enfonce = false;
  String IndicationEnfonce, IndicationRelache;
  uint16_t Caractere = 0, Surimpression = 0;
  int32_t GroupIndex = 0;
  bool AllowAllUp = false, Visible = false, ShowHint = false, DrawButtonFace = true, TabStop = true;
  TypeSurAppui SurAppui;
};

// Shows no menu: writes down the menus asked and where.
class TPresentateurMenusEssai : public IPresentateurMenus {
public:
  TPresentateurMenusEssai() { DefinirPresentateurMenus(this); }
  ~TPresentateurMenusEssai() override { DefinirPresentateurMenus(nullptr); }
  TPresentateurMenusEssai(const TPresentateurMenusEssai&) = delete;
  TPresentateurMenusEssai& operator=(const TPresentateurMenusEssai&) = delete;

  void Popup(TPopupMenu& AMenu, int AX, int AY) override {
    Menus.push_back(&AMenu);
    Points.push_back(TPoint{AX, AY});
  }
  bool MenuOuvert() const override { return false; }
  void FermerMenus() override {}
  void MenuModifie(TMenu&) override {}
  void MenuLibere(TMenu&) override {}

  std::vector<TPopupMenu*> Menus;
  std::vector<TPoint> Points;
};

// The captions of a menu's items, the checked ones marked "*".
inline std::vector<std::string> ElementsMenu(TMenu& AMenu) {
  std::vector<std::string> elements;
  for (int i = 0; i < AMenu.Items().Count(); ++i) {
    const TMenuItem& element = *AMenu.Items().Items(i);
    elements.push_back(UTF8Encode(element.Caption()) + (element.Checked() ? "*" : ""));
  }
  return elements;
}

class TVerrouillageEssai : public TBoucleTraitementsEssai {
protected:
  TVerrouillageEssai() {
    TCleRegistre cle;
    EXPECT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE), 0);
    EXPECT_EQ(cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(FDossier.Sous("verrous"))), 0);
    TSingletonDictionnaireExtensions::AjouterExtensions({IGestionTraitementDiffere::IID}, Ref<IInterface>(FGestion));
    TSingletonDictionnaireExtensions::AjouterExtensions({IServicesFiches::IID}, Ref<IInterface>(FServicesFiches));
    TSingletonDictionnaireExtensions::AjouterExtensions({IAttente::IID}, Ref<IInterface>(FAttente));
  }
  ~TVerrouillageEssai() override {
    FGestion->Terminer();
    TSingletonDictionnaireExtensions::SupprimerExtension(IAttente::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IServicesFiches::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
  }

  Ref<IPersistanceParametresApplicatif> Persistance() {
    return Ref<IPersistanceParametresApplicatif>(
        TPersistanceParametresApplicatif::Create(FDossier.Sous("console.xcfg"), nullptr, u"2026.0.1"));
  }
  // The parameter file holding the delay ADelai.
  void EcrireDelai(int32_t ADelai) {
    test::EcrireFichier(
        FDossier / "console.xcfg",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.0.1\"><ControleurActiviteUtilisateur "
        "VERSION=\"1\"><Delai>" +
            std::to_string(ADelai) + "</Delai></ControleurActiviteUtilisateur></ROOT>");
  }
  // The lock's notifications, "V" locked and "D" unlocked, in order.
  void Ecouter(TCustomVerrouillageAdmin& AVerrou) {
    AVerrou.GetNotifications().Ajouter(
        {this, nullptr, [this](bool AVerrouille) { FNotifie += AVerrouille ? 'V' : 'D'; }}, false);
  }

  test::DossierTemporaire FDossier;
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TServicesFichesScriptes> FServicesFiches = Creer<TServicesFichesScriptes>();
  Ref<TAttenteVerrouEssai> FAttente = Creer<TAttenteVerrouEssai>();
  std::string FNotifie;
  // Stands for the main form: the form services only compare it.
  int FFormePrincipale = 0;
  TControl* FichePrincipale() { return reinterpret_cast<TControl*>(&FFormePrincipale); }
};

}  // namespace orv::test
