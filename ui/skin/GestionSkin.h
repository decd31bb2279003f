// The skin manager of the console: the numbered skins (0 the console's
// windows, 1 the neutral skin every form starts with), the two built-in
// palettes of colour sets users choose from, and the platform style of the
// process, chosen from the library options at creation. The graphical
// application creates it first thing and registers it in the extension
// dictionary under IGestionSkin; skinned forms, frames and panels take their
// skin data from it. GUI thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "comm/services/InvocateursMultiples.h"
#include "foundation/object/ObjetInterfacable.h"
#include "ui/skin/KBSkinData.h"

namespace orv {

// Raised by the shell when the windows' colour set changes: skin 1 follows.
struct TJeuCouleursFenetreChangeEvent : TypePtrMethode<const TJeuxCouleurs&> {};

class IGestionSkin : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{963E875E-9014-4F46-8E76-BC030FBE1F9A}");
  // A number beyond the skins raises EListError; a hole gives nil.
  virtual TKBSkinData* GetSkinData(int32_t ANumero) = 0;
  // The component must be skinnable (EIntfCastError otherwise).
  virtual void AppliquerSkin(TComponent* AComposant, int32_t ANumero) = 0;
  virtual TJeuxCouleurs GetJeuCouleursSkin(int32_t ANumero) = 0;
  // The set last given to the number; EListError for a number never given one.
  virtual TJeuxCouleurs GetJeuCouleursAffecte(int32_t ANumero) = 0;
  virtual void AffecterJeuCouleurs(int32_t ANumero, const TJeuxCouleurs& AJeu) = 0;
  // The main palette: out of range, an empty name and the neutral set.
  virtual int32_t NombreJeuxCouleurs() = 0;
  virtual String NomJeuCouleurs(int32_t AIndice) = 0;
  // The first set whose name equals ANom ignoring case.
  virtual bool ChercherJeuCouleurs(StringView ANom, TJeuxCouleurs& AJeu) = 0;
  virtual TJeuxCouleurs JeuCouleurs(int32_t AIndice) = 0;
  // The alternative palette: out of range, its set 6.
  virtual int32_t NombreJeuxCouleursAlternatifs() = 0;
  virtual String NomJeuCouleursAlternatif(int32_t AIndice) = 0;
  virtual bool ChercherJeuCouleursAlternatif(StringView ANom, TJeuxCouleurs& AJeu) = 0;
  virtual TJeuxCouleurs JeuCouleursAlternatif(int32_t AIndice) = 0;
  // The busy animation's colours and style, given to every skin held.
  virtual TJeuxCouleurs GetJeuCouleursAnimation() = 0;
  virtual void SetJeuCouleursAnimation(const TJeuxCouleurs& AJeu) = 0;
  virtual TProgressionAnimation GetTypeAnimation() = 0;
  virtual void SetTypeAnimation(TProgressionAnimation AType) = 0;

protected:
  ~IGestionSkin() = default;
};

class TGestionSkin : public TObjetInterfacable, public IGestionSkin {
  ORV_CLASSE(TGestionSkin, TObjetInterfacable, IGestionSkin)
public:
  // Loads and activates the platform style the library options ask for (a
  // failure to load it propagates), fills the palettes, makes skins 0 and 1
  // and, with an invoker manager, follows the windows' colour-set event.
  TGestionSkin(bool AAutoLiberation, TGestionnaireInvocateursMultiples* AGestionnaireInvocateurs);
  ~TGestionSkin() override;

  TKBSkinData* GetSkinData(int32_t ANumero) override;
  void AppliquerSkin(TComponent* AComposant, int32_t ANumero) override;
  TJeuxCouleurs GetJeuCouleursSkin(int32_t ANumero) override;
  TJeuxCouleurs GetJeuCouleursAffecte(int32_t ANumero) override;
  void AffecterJeuCouleurs(int32_t ANumero, const TJeuxCouleurs& AJeu) override;
  int32_t NombreJeuxCouleurs() override;
  String NomJeuCouleurs(int32_t AIndice) override;
  bool ChercherJeuCouleurs(StringView ANom, TJeuxCouleurs& AJeu) override;
  TJeuxCouleurs JeuCouleurs(int32_t AIndice) override;
  int32_t NombreJeuxCouleursAlternatifs() override;
  String NomJeuCouleursAlternatif(int32_t AIndice) override;
  bool ChercherJeuCouleursAlternatif(StringView ANom, TJeuxCouleurs& AJeu) override;
  TJeuxCouleurs JeuCouleursAlternatif(int32_t AIndice) override;
  TJeuxCouleurs GetJeuCouleursAnimation() override;
  void SetJeuCouleursAnimation(const TJeuxCouleurs& AJeu) override;
  TProgressionAnimation GetTypeAnimation() override;
  void SetTypeAnimation(TProgressionAnimation AType) override;

  // Stores the skin data at that number (the manager owns it from now on):
  // the skin there before is freed, the new one's colour set is neutral
  // until a set is given to the number; the list grows as needed.
  void SetSkinData(int32_t ANumero, std::unique_ptr<TKBSkinData> ASkinData);

private:
  void SurChangementJeuCouleursFenetre(const TJeuxCouleurs& AJeuxCouleurs);
  // The skin data at that number, raising EListError beyond the list.
  TKBSkinData* DonneesA(int32_t ANumero) const;

  TJeuxCouleurs FJeuCouleursAnimation;
  std::vector<std::unique_ptr<TKBSkinData>> FSkinDatas;
  std::vector<TJeuxCouleurs> FJeuxCouleurs;
  std::vector<TJeuxCouleurs> FJeuxCouleursAlternatifs;
  std::map<int32_t, TJeuxCouleurs> FJeuxCouleursAffectes;
  TGestionnaireInvocateursMultiples* FGestionnaireInvocateurs;
  TProgressionAnimation FTypeAnimation = atComboPapillon;
};

// The manager registered in the application's extension dictionary; without
// one, nil when AAutoriserNil, else "Extension non recensée %s".
Ref<IGestionSkin> GetGestionSkin(bool AAutoriserNil);

}  // namespace orv
