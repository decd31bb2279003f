// A column-layout store for the grid's tests: every write is logged in order
// as "<key>=<value>" (the keys the real store uses), and reads answer from a
// map of those keys, False for a key never written.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "lists/cells/InfoColonneBase.h"
#include "lists/cells/PersistanceColonnes.h"

namespace orv {

class TPersistanceColonnesEssai : public TObjetInterfacable,
                                  public IPersistanceColonnes,
                                  public IFournisseurPersistanceColonnes {
  ORV_CLASSE(TPersistanceColonnesEssai, TObjetInterfacable, IPersistanceColonnes, IFournisseurPersistanceColonnes)
public:
  // AJournal (borrowed, nil: none) receives each write, then "ListeDetruite".
  TPersistanceColonnesEssai(bool AAutoLiberation, std::vector<std::string>* AJournal);

  // The saved order GetOrdreColonnes answers.
  std::vector<String> OrdreSauve;
  // The values by key ("Colonne_Nom.Rang", "DPIMemorise"...).
  std::map<String, int32_t> Valeurs;
  // Called with each key read (a test may raise there, as a damaged store does).
  std::function<void(const String& ACle)> AvantLecture;

  bool EstVide() override { return Valeurs.empty(); }
  void SetDPIMemorise(int32_t ADPI) override { Ecrire(u"DPIMemorise", ADPI); }
  bool ColonneExiste(StringView ANom) override;
  bool GetTailleEnPX(StringView ANom, int32_t& ALargeur, int32_t ADPICourant) override;
  bool GetTailleEnMM(StringView ANom, int32_t& ALargeur) override;
  bool GetDisponible(StringView ANom, bool& ADisponible) override;
  bool GetEditable(StringView ANom, bool& AEditable) override;
  bool GetRang(StringView ANom, int32_t& ARang) override { return Lire(Cle(ANom, u"Rang"), ARang); }
  bool GetVisible(StringView ANom, bool& AVisible) override;
  int32_t ConvertirTaille(double AValeur, int32_t AMultiplicateur, int32_t ADiviseur) override;
  bool GetTri(StringView ANom, int32_t& ARangTri, bool& AAvecSens, int8_t& ASens) override;
  bool GetCumul(int32_t& ACumul) override;
  bool GetNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) override;
  void SetRang(StringView ANom, int32_t ARang) override { Ecrire(Cle(ANom, u"Rang"), ARang); }
  void SetTailleEnPX(StringView ANom, int32_t ALargeur) override { Ecrire(Cle(ANom, u"TailleEnPX"), ALargeur); }
  void SetTailleEnMM(StringView ANom, int32_t ALargeur) override { Ecrire(Cle(ANom, u"TailleEnMM"), ALargeur); }
  void SetVisible(StringView ANom, bool AVisible) override { Ecrire(Cle(ANom, u"Visible"), AVisible); }
  void SetDisponible(StringView ANom, bool ADisponible) override { Ecrire(Cle(ANom, u"Disponible"), ADisponible); }
  void SetEditable(StringView ANom, bool AEditable) override { Ecrire(Cle(ANom, u"Editable"), AEditable); }
  void SetCumul(int32_t ACumul) override { Ecrire(u"Cumul", ACumul); }
  void SetNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) override;
  // Not sorted: both keys removed, logged "<key>.Tri removed".
  void SetTri(StringView ANom, bool ATrie, int32_t ARangTri, bool AAvecSens, int8_t ASens) override;
  // The rest of the layout's operations, which the grid does not call: answered from the map.
  std::vector<String> ListeColonnesParRang() override { return {}; }
  String GetColonneDeTri(int32_t) override { return {}; }
  bool GetSensDeTri(int32_t, int8_t& ASens) override {
    ASens = 1;
    return false;
  }
  bool GetVisibiliteMemorisee(StringView ANom, bool& AVisible) override {
    AVisible = false;
    return GetVisible(ANom, AVisible);
  }
  void SupprimerColonnes(const std::vector<String>&) override {}
  void SupprimerTailles(StringView) override {}
  std::vector<String> ListeColonnesVisibles() override { return {}; }

  IPersistanceColonnes* GetPersistance() override { return this; }
  std::vector<String> GetOrdreColonnes() override { return OrdreSauve; }
  bool EstColonneEditable(StringView ANom, bool& AEditable) override { return GetEditable(ANom, AEditable); }
  bool GetLargeurMMColonne(StringView ANom, int32_t& ALargeur) override { return GetTailleEnMM(ANom, ALargeur); }
  // Makes the columns a choice names and the list lacks (none without).
  std::function<std::unique_ptr<TAbstractInfoColonneBase>(StringView ANom)> Fabrique;
  std::unique_ptr<TAbstractInfoColonneBase> CreerColonne(StringView ANom) override {
    return Fabrique ? Fabrique(ANom) : nullptr;
  }
  void ListeDetruite() override;

private:
  static String Cle(StringView ANom, StringView AChamp);
  void Ecrire(const String& ACle, int32_t AValeur);
  bool Lire(const String& ACle, int32_t& AValeur) const;
  bool LireBooleen(const String& ACle, bool& AValeur) const;

  std::vector<std::string>* FJournal;
};

}  // namespace orv
