// What the engine's tests share: a plain text field, a recorder of the handler's reports and a
// source of lines held in memory.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "import_export/moteur/ImportExport.h"
#include "import_export/moteur/OptionsFormatImportExport.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Classes.h"

namespace orv::essai {

// Holds the raw text; given when not empty.
class TChampTexte : public TChampImport {
public:
  using TChampImport::TChampImport;
  // An empty text counts as not given, which is how the tests simulate a missing mandatory value.
  bool EstRenseigne() const override { return !FValeur.empty(); }
  void InitialiserValeur() override {
    FValeur.clear();
    TChampImport::InitialiserValeur();
  }
  // Takes the text as it comes, with no trimming, check or exception, so what a test observes
  // comes from the engine and not from the field.
  void AffecterValeurSource(StringView AValeur, TOptionsFormatImportExport&, bool) override { FValeur = AValeur; }
  String GetValeurTexte() const override { return FValeur; }
  String FValeur;
};

inline std::unique_ptr<TChampImportExport> Simple(const char16_t* ANom, bool AObligatoire) {
  return std::make_unique<TChampTexte>(ANom, AObligatoire);
}

inline std::unique_ptr<TChampImportExport> Composite(const char16_t* ANom, bool AObligatoire,
                                                     std::vector<std::unique_ptr<TChampImportExport>> ASous) {
  return std::make_unique<TChampImportExport>(ANom, AObligatoire, std::move(ASous));
}

template <class... T>
std::vector<std::unique_ptr<TChampImportExport>> Champs(T&&... AChamps) {
  // The vector is filled by push_back because an initializer list would have to copy the
  // unique_ptr elements, which cannot be copied. The fold keeps the order of the arguments.
  std::vector<std::unique_ptr<TChampImportExport>> v;
  (v.push_back(std::forward<T>(AChamps)), ...);
  return v;
}

// One call of the handler, with its arguments stored for later checks. Sender is a bare pointer,
// meant to be compared with objects the test still holds.
struct Signalement {
  TypeCodeValidationImportExport Code;
  TObject* Sender;
  String Message;
  int32_t Ligne;
  std::vector<String> Liste;
};

// Records every report of the handler.
struct Enregistreur {
  std::vector<Signalement> Signalements;
  TypeHandlerImportExport Handler() {
    // The lambda captures this, so the recorder must outlive the handler and must not be moved
    // while a run uses it.
    return [this](TypeCodeValidationImportExport ACode, TObject* ASender, const EExceptionImportExport* AExcept,
                  int32_t ALigne, const std::vector<String>& AListe) {
      // Some reports come without an exception; their message is then stored as an empty string.
      Signalements.push_back({ACode, ASender, AExcept ? AExcept->Message() : String(), ALigne, AListe});
    };
  }
  std::vector<TypeCodeValidationImportExport> Codes() const {
    std::vector<TypeCodeValidationImportExport> codes;
    for (const auto& s : Signalements) codes.push_back(s.Code);
    return codes;
  }
};

// A duplicable group of text fields whose copies are numbered 2, 3... with their fields renamed
// alike ("Tel" of "Contact 2" is "Tel 2").
class TGroupeDuplicableEssai : public TChampImportExport {
public:
  TGroupeDuplicableEssai(String ANom, uint32_t ANumero, std::vector<String> ASousNoms, uint32_t ADefaut = 0)
      : TChampImportExport(std::move(ANom), false), FSousNoms(std::move(ASousNoms)) {
    // Number 0 marks the original, whose fields keep their plain names; copy 2 of "Tel" becomes
    // "Tel 2".
    const String suffixe = ANumero ? u" " + IntToStr(ANumero) : String();
    std::vector<std::unique_ptr<TChampImportExport>> sous;
    // Reads the member, since the parameter was moved into it by the initializer list.
    for (const String& nom : FSousNoms) sous.push_back(std::make_unique<TChampTexte>(nom + suffixe, false));
    PrendreSousChamps(std::move(sous));
    FEstDuplicable = true;
    FNumeroDuplique = ANumero;
    FNombreDuplicationParDefaut = ADefaut;
  }
  std::unique_ptr<TChampImportExport> Dupliquer() override {
    // The counter goes from 0 straight to 2, then 3, so that the first copy is named "Contact 2".
    // It belongs to the group being copied; a new copy starts its own at 0.
    FCopies = FCopies ? FCopies + 1 : 2;
    // Passes the names without suffix, otherwise a copy's fields would carry two numbers.
    return std::make_unique<TGroupeDuplicableEssai>(FNom + u" " + IntToStr(FCopies), FCopies, FSousNoms);
  }

private:
  std::vector<String> FSousNoms;
  uint32_t FCopies = 0;
};

// A table whose run does nothing of its own; the tests derive their tables from it.
class TTableEssai : public TImport {
public:
  TTableEssai(TBaseXiAvecSession* ABase, const TypeContexteImportExport& AContexte,
              const TypeInterfacesImportExport& AInterfaces)
      : TImport(ABase, AContexte, AInterfaces) {}
  void Debuter(TCorrespondanceImport&, const TypeHandlerImportExport&) override {}
  void Terminer(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
};

// One line of a source in memory: its columns' texts, or the exception its reading raises.
struct LigneEssai {
  // Pairs of column name and text, assigned in this order.
  std::vector<std::pair<String, String>> Valeurs;
  // Called before the values are assigned when it is set, so a line that throws assigns none of
  // them.
  std::function<void()> Erreur;
};

// Serves its lines in order and notes its opening and closing in an optional journal. A test can
// pass the table's own journal to see the steps of both objects in one sequence.
class TSourceEssai : public TSourceImport {
public:
  TSourceEssai(std::vector<LigneEssai> ALignes, std::vector<std::string>* AJournal)
      : FLignes(std::move(ALignes)), FJournal(AJournal) {
    // The inherited pointer must be set before a line is read, because LireLigne dereferences it.
    FOptions = &FOptionsPropres;
  }
  void Ouvrir() override {
    Noter("Ouvrir");
    // Going back to the start lets one source be run again from its first line.
    FPosition = 0;
  }
  bool LigneSuivante() override { return FPosition < FLignes.size(); }
  void LireLigne(TCorrespondanceImport& ACorresp) override {
    const LigneEssai& ligne = FLignes[FPosition++];
    if (ligne.Erreur) ligne.Erreur();
    for (const auto& [colonne, valeur] : ligne.Valeurs) ACorresp.AffecterValeur(colonne, *FOptions, valeur);
  }
  void Fermer() override { Noter("Fermer"); }
  void InitialiserCorrespondance(std::unique_ptr<TCorrespondanceImport>& ACorresp) override {
    // Keeps a correspondence the caller already has.
    if (!ACorresp) ACorresp = std::make_unique<TCorrespondanceImport>(true);
  }
  void GetLigneCourante(TStrings&) const override {}
  // The count of lines already taken is also the number of the current one, starting at 1; it is 0
  // before the first reading.
  int32_t GetNumeroLigne() const override { return static_cast<int32_t>(FPosition); }

private:
  void Noter(const char* AEtape) {
    if (FJournal) FJournal->push_back(AEtape);
  }
  std::vector<LigneEssai> FLignes;
  std::vector<std::string>* FJournal;
  size_t FPosition = 0;
  TOptionsFormatImportExport FOptionsPropres;
};

}  // namespace orv::essai
