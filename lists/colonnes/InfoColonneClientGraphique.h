// The column class of the console's plain client lists (security panels, HTTP clients, import
// fields, the server search, profiles, working days, remote administration): made attached to its
// list and registered at once, or made from a column display utility that gives every setting by
// the column's name, for its caller to add. Shared objects reach the column by class name and
// shared interfaces by identifier. GUI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/object/Interface.h"
#include "lists/grid/InfoColonne.h"

namespace orv {

class TKBSkinListe;

// What a column display utility answers for a column name.
class IUtilitaireAffichageColonneStr : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5B8E2C14-6D3A-4F71-9E05-A1C7D94B3F28}");
  virtual String GetTitreLong(StringView ANom) = 0;
  virtual String GetTitreCourt(StringView ANom) = 0;
  virtual std::shared_ptr<TGraphic> GetImage(StringView ANom) = 0;
  // Pixels at 96 DPI.
  virtual int32_t GetLargeur(StringView ANom) = 0;
  virtual String GetChaineLargeurInitiale(StringView ANom) = 0;
  virtual String GetHint(StringView ANom) = 0;
  virtual bool GetToujoursVisible(StringView ANom) = 0;
  virtual bool GetEditable(StringView ANom) = 0;

protected:
  ~IUtilitaireAffichageColonneStr() = default;
};

// The objects a column may take at creation: registered objects by class name, and the list panel
// (a component) apart.
struct TObjetsColonneClient {
  std::map<String, TObject*> Objets;
  TKBSkinListe* Liste = nullptr;
};
using TInterfacesColonneClient = std::map<Guid, Ref<IInterface>>;

class TKBInfoColonneClientGraphique : public TAbstractInfoColonne {
public:
  String NomClasse() const override { return u"TKBInfoColonneClientGraphique"; }

  // The three ways that attach the column to AListe's grid and register it there (the grid owns
  // it); the column is returned.
  template <class T = TKBInfoColonneClientGraphique>
  static T* CreateNom(TKBSkinListe& AListe, const TObjetsColonneClient& AObjets, StringView ANom, int32_t ALargeur,
                      StringView ADefaultHintCelluleTitre);
  template <class T = TKBInfoColonneClientGraphique>
  static T* CreateTitre(TKBSkinListe& AListe, const TObjetsColonneClient& AObjets, StringView ANom,
                        StringView ATitreCourt, StringView ATitreLong, int32_t ALargeur,
                        StringView ADefaultHintCelluleTitre, bool AToujoursVisible, std::shared_ptr<TGraphic> AImage);
  template <class T = TKBInfoColonneClientGraphique>
  static T* CreateNbChr(TKBSkinListe& AListe, const TObjetsColonneClient& AObjets, StringView ANom,
                        StringView ATitreCourt, StringView ATitreLong, StringView ADefaultHintCelluleTitre,
                        int32_t ANombreDefaultChar, bool AToujoursVisible, std::shared_ptr<TGraphic> AImage);
  // The two ways that take the settings from a utility; the column is not registered.
  template <class T = TKBInfoColonneClientGraphique>
  static std::unique_ptr<T> CreateUtil(TKerbelListe& AListe, StringView ANom,
                                       IUtilitaireAffichageColonneStr& AUtilitaireColonne,
                                       const TObjetsColonneClient& AObjets);
  // Without a utility under IUtilitaireAffichageColonneStr in AInterfaces, only the name and the
  // defaults, not allowed.
  template <class T = TKBInfoColonneClientGraphique>
  static std::unique_ptr<T> CreateIO(StringView ANom, const TObjetsColonneClient& AObjets,
                                     const TInterfacesColonneClient& AInterfaces);

  // The list given becomes the owner grid, unless the column has one.
  virtual void RecupererObjetsClient(const TObjetsColonneClient& AObjets);
  virtual void RecupererInterfaces(const TInterfacesColonneClient& AInterfaces);

  IUtilitaireAffichageColonneStr* UtilColStr() const { return FUtilColStr.get(); }

  using TAbstractInfoColonne::TAbstractInfoColonne;

protected:
  // The grid of AListe becomes the column's and registers it.
  static void Enregistrer(TKBSkinListe& AListe, std::unique_ptr<TKBInfoColonneClientGraphique> AColonne);
  // The objects taken, the defaults, then registered in AListe's grid.
  template <class T>
  static T* Attacher(TKBSkinListe& AListe, const TObjetsColonneClient& AObjets, std::unique_ptr<T> AColonne) {
    AColonne->RecupererObjetsClient(AObjets);
    AColonne->InitialiserDefauts();
    T* resultat = AColonne.get();
    Enregistrer(AListe, std::move(AColonne));
    return resultat;
  }
  void AppliquerUtilitaire(IUtilitaireAffichageColonneStr& AUtilitaire);

  Ref<IUtilitaireAffichageColonneStr> FUtilColStr;
};

template <class T>
T* TKBInfoColonneClientGraphique::CreateNom(TKBSkinListe& AListe, const TObjetsColonneClient& AObjets, StringView ANom,
                                            int32_t ALargeur, StringView ADefaultHintCelluleTitre) {
  return Attacher(AListe, AObjets, std::unique_ptr<T>(new T(ANom, ALargeur, ADefaultHintCelluleTitre)));
}

template <class T>
T* TKBInfoColonneClientGraphique::CreateTitre(TKBSkinListe& AListe, const TObjetsColonneClient& AObjets,
                                              StringView ANom, StringView ATitreCourt, StringView ATitreLong,
                                              int32_t ALargeur, StringView ADefaultHintCelluleTitre,
                                              bool AToujoursVisible, std::shared_ptr<TGraphic> AImage) {
  return Attacher(AListe, AObjets,
                  std::unique_ptr<T>(new T(ANom, ATitreCourt, ATitreLong, ALargeur, ADefaultHintCelluleTitre,
                                           AToujoursVisible, std::move(AImage))));
}

template <class T>
T* TKBInfoColonneClientGraphique::CreateNbChr(TKBSkinListe& AListe, const TObjetsColonneClient& AObjets,
                                              StringView ANom, StringView ATitreCourt, StringView ATitreLong,
                                              StringView ADefaultHintCelluleTitre, int32_t ANombreDefaultChar,
                                              bool AToujoursVisible, std::shared_ptr<TGraphic> AImage) {
  return Attacher(
      AListe, AObjets,
      std::unique_ptr<T>(new T(ANom, ATitreCourt, ATitreLong, ADefaultHintCelluleTitre,
                               TLargeurEnCaracteres{ANombreDefaultChar}, AToujoursVisible, std::move(AImage))));
}

template <class T>
std::unique_ptr<T> TKBInfoColonneClientGraphique::CreateUtil(TKerbelListe& AListe, StringView ANom,
                                                             IUtilitaireAffichageColonneStr& AUtilitaireColonne,
                                                             const TObjetsColonneClient& AObjets) {
  IUtilitaireAffichageColonneStr& u = AUtilitaireColonne;
  std::unique_ptr<T> colonne(new T(ANom, u.GetTitreCourt(ANom), u.GetTitreLong(ANom), u.GetLargeur(ANom),
                                   u.GetHint(ANom), u.GetToujoursVisible(ANom), u.GetImage(ANom)));
  colonne->SetListe(&AListe);
  colonne->RecupererObjetsClient(AObjets);
  colonne->InitialiserDefauts();
  colonne->ChaineLargeurInitialeUC = u.GetChaineLargeurInitiale(ANom);
  return colonne;
}

template <class T>
std::unique_ptr<T> TKBInfoColonneClientGraphique::CreateIO(StringView ANom, const TObjetsColonneClient& AObjets,
                                                           const TInterfacesColonneClient& AInterfaces) {
  std::unique_ptr<T> colonne(new T(ANom, 0, u""));
  colonne->RecupererObjetsClient(AObjets);
  colonne->RecupererInterfaces(AInterfaces);
  colonne->InitialiserDefauts();
  colonne->Nom = String(ANom);
  colonne->Autorisee = false;
  if (colonne->FUtilColStr) colonne->AppliquerUtilitaire(*colonne->FUtilColStr);
  return colonne;
}

}  // namespace orv
