// The import that counts, per kind of data (users, families...), the records a run created and
// modified, and the lines it ignored or could not treat, and turns the counts into the French
// report the import screens show when the run ends. A run that stops on an exception keeps the
// counts of what it did until then, so the screen shows them with the error.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "import_export/moteur/ImportExport.h"
#include "platform/rtl/String.h"

namespace orv {

// The texts of one entity: resource strings (nil for an absent text, giving an empty line).
// Crees and Modifs hold one %d.
struct TypeMessageRapportImport {
  String Entite;
  const StringView* Cree = nullptr;
  const StringView* Crees = nullptr;
  const StringView* Modif = nullptr;
  const StringView* Modifs = nullptr;
};

class TEntitePourRapport : public TObject {
  ORV_CLASSE(TEntitePourRapport, TObject)
public:
  explicit TEntitePourRapport(bool AEstPrincipale) : FEstEntitePrincipale(AEstPrincipale) {}

  bool FEstEntitePrincipale;
  int32_t FNbCreation = 0;
  int32_t FNbModification = 0;
};

class TImportAvecRapport : public TImport {
  ORV_CLASSE(TImportAvecRapport, TImport)
public:
  ~TImportAvecRapport() override;

  void DeclarerMessages(std::vector<TypeMessageRapportImport> AMessages);
  // Finds the entity or adds it with that kind (an existing one keeps its own); a main entity's
  // count also goes to FTotalPrincipal.
  void AjouterCreations(StringView AEntite, bool AEstPrincipale, int32_t ANombre);
  void AjouterModifications(StringView AEntite, bool AEstPrincipale, int32_t ANombre);
  String GetTexteRapport() const;

  void Debuter(TCorrespondanceImport& ACorresp, const TypeHandlerImportExport& AHandlerErreur) override;
  void ApresLigne(int32_t ANumero, int32_t ANbImportees) override;

  int32_t FNbLignesIgnorees = 0;
  int32_t FNbLignesEnErreur = 0;

protected:
  using TImport::TImport;

  // Appended at the very end of the report, and after the main entities' lines; empty here.
  virtual String GetTexteFin() const { return {}; }
  virtual String GetTexteComplement() const { return {}; }

private:
  struct Entite {
    String Nom;
    std::unique_ptr<TEntitePourRapport> Compte;
  };
  TEntitePourRapport& EntiteDe(StringView ANom, bool AEstPrincipale);
  String TexteEntite(const String& ANom, int32_t ANombre, bool ACreation) const;

  std::vector<TypeMessageRapportImport> FMessages;
  // In the order the entities are first counted.
  std::vector<Entite> FEntites;
  int32_t FDernierNbImportees = 0;
};

}  // namespace orv
