// Journal files: text lines written into a family of files of one folder (one
// name pattern: its folder and its extension), kept under a total size, listed
// and deleted through the administration interface so that they can be
// served. Writing never raises to the caller; a line that cannot be written is
// lost.
//
// Names given to the administration interface come from outside (a client
// asks for a file by name): they are plain file names of the family, nothing
// else reaches the disk.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/serialisation/FormateurTexte.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Json.h"
#include "platform/rtl/String.h"

namespace orv {

class ICustomJournal : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8FB86B1A-D94E-4598-9E4F-1F4998BAE4AF}");
  // Each write happens only while the journal is active.
  virtual void Ecrire(StringView ATexte) = 0;
  // The value's JSON text; nothing for a nil value.
  virtual void EcrireJSON(const TJSONValue* AValeur) = 0;
  virtual void FormaterEtEcrire(StringView AFormat, std::initializer_list<FormatArg> AArgs) = 0;
  // The margin before each line, by steps of 2.
  virtual void Indenter() = 0;
  virtual void Desindenter() = 0;
  virtual bool EstActif() = 0;
  virtual void ModifierActif(bool AActif) = 0;
  // The header written at the top of each new file.
  virtual void SetEntete(StringView AEntete) = 0;
};

// One file of a journal family.
struct TypeInfosFichier {
  String Nom;            // without folder
  TDateTime Date = 0;    // last write
  int64_t Taille = 0;    // bytes
};

class IAdministrationJournal : public ICustomJournal {
public:
  static constexpr Guid IID = Guid::Litteral("{3D3B7DF5-EEE6-4505-8581-F4B51070238A}");
  virtual String GetNom() = 0;
  // The MIME type of the files.
  virtual String GetTypeContenu() = 0;
  virtual std::vector<TypeInfosFichier> ListerFichiers() = 0;
  // The path of the family's file of that name, given with or without the
  // family's extension. A name that is not a plain file name ("", "..", a
  // separator, a drive) raises EArgumentException.
  virtual String CheminFichier(StringView ANom) = 0;
  virtual String NomFichierCourant() = 0;
  // Deletes the family's file of that name; a refused name or a failure does nothing.
  virtual void SupprimerFichier(StringView ANom) = 0;
  // 0: no limit.
  virtual void SetTailleMaxMo(int ATailleMaxMo) = 0;
  virtual bool GetIndicateur() = 0;
};

// Keeps the text formatter of the file currently written (UTF-8 without
// byte-order mark, a line per string, the header before the first line of an
// empty file): the file stays open, other writers denied, until another file
// is asked for or the cache is freed.
class TCacheFormateurFichierTexte : public TObject {
  ORV_CLASSE(TCacheFormateurFichierTexte, TObject)
public:
  explicit TCacheFormateurFichierTexte(String AEntete);
  ~TCacheFormateurFichierTexte() override;

  // The formatter of that file (compared exactly): another file closes the
  // current one, then is created when missing and opened at its end.
  IFormatter& GetFormateur(const String& AFichier);
  const String& NomFichier() const { return FNomFichier; }

private:
  String FEntete;
  String FNomFichier;
  std::unique_ptr<TFormateurTexte> FFormateur;
};

// Order of file lists.
constexpr uint8_t kTriFichiersParNom = 0;
constexpr uint8_t kTriFichiersParDate = 1;

class TCustomJournal : public TObjetInterfacable, public IAdministrationJournal {
  ORV_CLASSE(TCustomJournal, TObjetInterfacable, ICustomJournal, IAdministrationJournal)
public:
  // AFichier: the pattern of the family ("/data/Journaux/X/*.log").
  // AModeLiberation 1: the journal frees itself at its last release.
  TCustomJournal(StringView ANom, StringView AFichier, uint8_t ATriFichiers, uint8_t AModeLiberation,
                 bool AActif, int ATailleMaxMo, bool AIndicateur);
  ~TCustomJournal() override;

  void Ecrire(StringView ATexte) override;
  void EcrireJSON(const TJSONValue* AValeur) override;
  void FormaterEtEcrire(StringView AFormat, std::initializer_list<FormatArg> AArgs) override;
  void Indenter() override { FIndentation += 2; }
  void Desindenter() override {
    if (FIndentation > 1) FIndentation -= 2;
  }
  bool EstActif() override { return FActif; }
  void ModifierActif(bool AActif) override { FActif = AActif; }
  void SetEntete(StringView AEntete) override { FEntete = AEntete; }

  String GetNom() override { return FNom; }
  String GetTypeContenu() override = 0;
  std::vector<TypeInfosFichier> ListerFichiers() override;
  String CheminFichier(StringView ANom) override;
  String NomFichierCourant() override { return FNomFichier; }
  void SupprimerFichier(StringView ANom) override;
  void SetTailleMaxMo(int ATailleMaxMo) override { FTailleMaxMo = ATailleMaxMo; }
  bool GetIndicateur() override { return FIndicateur; }

protected:
  // The raw write of one text, whatever the journal's state.
  virtual void EcrireBrut(StringView ATexte) = 0;
  // Appends one line to the current file: creates its folder and, before a new
  // file, purges the family down to its size. Raises when the line cannot be
  // written.
  void EcrireLigneFichierCourant(StringView ALigne);
  // Deletes the oldest files of the list beyond the family's size.
  void Purger();

  int Indentation() const { return FIndentation; }
  const String& DernierFichier() const { return FDernierFichier; }

private:
  String DossierFamille() const;
  String ExtensionFamille() const;

  std::unique_ptr<TCacheFormateurFichierTexte> FCache;
  String FDernierFichier;
  String FNom;
  String FNomFichier;
  bool FActif;
  int FTailleMaxMo;
  bool FIndicateur;
  int FIndentation = 0;
  uint8_t FTriFichiers;
  uint8_t FModeLiberation;
  String FEntete;
};

}  // namespace orv
