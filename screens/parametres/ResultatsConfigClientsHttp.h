// The outcome of a test of the HTTP configuration: one row per test address with its result
// (the user's own test addresses are added, renamed and deleted there), and the configurations a
// search proposes, one of which the administrator applies. Shown by the HTTP configuration window
// and its testers. The values that reach the proposals' HTML (proxies, exceptions, addresses may
// come from network discovery) are escaped. GUI thread only.
#pragma once

#include <cstdint>

#include "lists/selection/KBSelec.h"
#include "screens/parametres/ContenusConfigClientsHttp.h"

namespace orv {

// The results window: a choice window that remembers whether a better configuration was asked.
class TKBSelecAvecMeilleureConfiguration : public TKBSelec {
public:
  using TKBSelec::TKBSelec;
  bool FMeilleureConfigurationDemandee = false;
};

// Option bits of AfficherResultats.
inline constexpr uint32_t kResultatsAvecColonneProxy = 1;
inline constexpr uint32_t kResultatsAvecMeilleureConfig = 2;

// The image-cache name of a state's picture.
StringView NomImageEtatTest(TypeEtatTestConfigClientsHttp AEtat);

class TContenuSelecResultat : public TContenuSelecTextesConfig {
public:
  TContenuSelecResultat(Ref<IConfigClientsHttp> AConfigHttp, TypeTabResultatsTestsConfigClientsHttp AResultats);

  // Modal; true when "Chercher une meilleure configuration" was pressed.
  static bool AfficherResultats(const Ref<IConfigClientsHttp>& AConfigHttp, StringView ATitre,
                                const TypeTabResultatsTestsConfigClientsHttp& AResultats, uint32_t AOptions);

  // Where the expert trace goes ("TracesAutoProxy.log" of the user's private temporary folder) and
  // what opens it; the defaults are the program's.
  std::function<String()> FCheminTraces;
  std::function<void(const String& AChemin)> FOuvrirFichier;

  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  bool Remplir(TListeSelec& AListe, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
               int32_t& ANombreLignes, bool AGarderSelection) override;
  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  TGraphic* GetImageCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                            TypeOptionsAffichageImageCellule& AOptions) override;
  String GetTitreColonne(TListeSelec& AListe, int32_t AColonne, TypeLigneTitre ALigneTitre) override;
  bool EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne, int32_t& ALigne) override;
  // The result of a row, nullptr when it has none.
  const TypeResultatTestConfigClientsHttp* ResultatDeLigne(int32_t ALigne) const;

protected:
  std::vector<String> LireLignes() override { return FConfig->GetTabUrlTestPlusBuiltIn(); }
  TypeLignesSelec LignesChoisies() override { return {}; }
  // The user's test addresses, or any with Shift and Ctrl (only they) held.
  bool EstModifiable(TListeSelec& AListe, int32_t ALigne) override;
  bool PeutEditer(TListeSelec& AListe, int32_t ALigne) override;
  bool TexteAccepte(StringView ATexte) override { return VerifierUrlSaisie(ATexte); }
  void Ajouter(StringView ATexte) override { FConfig->AjouterUrlTest(ATexte); }
  void Renommer(StringView AAncien, StringView ANouveau) override { FConfig->RenommerUrlTest(AAncien, ANouveau); }
  void SupprimerTextes(const std::vector<String>& ATextes) override { FConfig->SupprimerTabUrlTest(ATextes); }

private:
  void EcrireTraces(int32_t ALigne);

  TypeTabResultatsTestsConfigClientsHttp FResultats;
  TypeTabStrEtatsTestsConfigClientsHttp FLibellesEtats;
};

// The HTML of a proposal, every value escaped.
String HtmlProposition(const TypePropositionModifConfigClientsHttp& AProposition);

class TContenuSelecProposition : public TContenuSelec {
public:
  TContenuSelecProposition(Ref<IConfigClientsHttp> AConfigHttp,
                           TypeTabPropositionsModifConfigClientsHttp APropositions);

  // Modal; the chosen proposal is applied.
  static void AfficherPropositions(const Ref<IConfigClientsHttp>& AConfigHttp,
                                   const TypeTabPropositionsModifConfigClientsHttp& APropositions);

  const std::vector<String>& Htmls() const { return FHtmls; }

  bool Remplir(TListeSelec& AListe, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
               int32_t& ANombreLignes, bool AGarderSelection) override;
  bool Valider(TListeSelec& AListe, const TypeLignesSelec& ASelectionnees, const TypeLignesSelec& ADecochees) override;
  String GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) override;
  bool GetOptionsAffichageCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override;
  int32_t GetHauteurLigne(TListeSelec& AListe, int32_t ALigne) override;

private:
  Ref<IConfigClientsHttp> FConfig;
  TypeTabPropositionsModifConfigClientsHttp FPropositions;
  std::vector<String> FHtmls;
};

}  // namespace orv
