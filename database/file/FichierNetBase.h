// The file of one stored base: it knows the file's path, keeps the file open (and so locked) while
// the base lives, reads a whole base from it, writes a whole base into it, appends the modification
// commands at its end between saves, flushes it to disk, copies it and puts it into archives. It
// works for its stored base through IBaseFichierNetBase and uses the base's formatter classes.
//
// A whole base is built in memory, then written to a new file beside the base, put on disk and
// renamed over it, so a failed or interrupted save leaves the previous base whole. The lock of a
// base file is held on its companion lock file (see TFichierReseau) for as long as it is open, so
// it never drops during that rename; only an opener in a writing mode that holds that lock
// exclusively may replace or append to the file.
//
// Commands appended between saves are written in place, one call (the commands of one transaction)
// at a time and all or nothing: the sections are written with the first byte of their first tag
// cleared, which every reader takes for the end of the base, put on disk, then that byte is set and
// put on disk. A crash in between leaves bytes that no reader replays; a reader also drops a last
// section cut by the end of the file (written before appends were made this way, or damaged). What
// a read left behind the last whole section is reported in the read's result and the "NetBase"
// trace, and cut away by the next opener for writing before it appends anything; a failed append
// is cut away at once.
//
// Used from one thread at a time, the base's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "comm/channels/FichierReseau.h"
#include "database/base/InterfacesCommandes.h"
#include "database/file/ListeNetFormatterClass.h"
#include "foundation/archive/KBZipper.h"
#include "foundation/serialisation/ContexteSerialisation.h"
#include "foundation/serialisation/Progression.h"

namespace orv {

class THandleStream;

// What the file object needs of its stored base beyond what the formatters see: the registry of
// its formatter classes and its serialisation context, the reading events and switches, the replay
// of a command list read in the file, and how it opens its file.
class IBaseFichierNetBase : public IBaseFichier {
public:
  static constexpr Guid IID = Guid::Litteral("{5B0E2C39-7A51-4C8E-9F0D-6E2A41B3C7D4}");
  virtual Ref<IListeNetFormatterClass> GetListeNetFormatterClass() = 0;
  virtual Ref<IContexteSerialisation> GetContexteSerialisation() = 0;
  // The base's product (state bit 7: the file's class tells it).
  virtual void SetProduit(TypeProduitKerbel AProduit) = 0;
  // The number of table units of the base.
  virtual int32_t NombreNetTables() = 0;
  // Fires evt_FinLectureParametresBase.
  virtual void FinLectureParametresBase() = 0;
  // The translator of unit names used while a file is read (nil: none).
  virtual void SetTraducteurNomNetDonnee(const Ref<INetTranslateurNomNetDonnee>& ATraducteur) = 0;
  // Whether commands written by an older version may be replayed after a conversion.
  virtual bool AccepteCommandesSurConversion() = 0;
  // Replays a command list read in the file through the base's command reader.
  virtual void RejouerCommandes(const Ref<IInterface>& AListe) = 0;
  // The opening mode of the base's file.
  virtual TypeModeOuvertureFichier GetModeOuverture() = 0;
  // The waiting service of the base's thread (nil: a blocking wait).
  virtual Ref<IAttente> GetAttente() = 0;

protected:
  ~IBaseFichierNetBase() = default;
};

// Told about what is written into a base file. Its failures are ignored.
class IAbonneEcritureFichierNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{C2F4E7A0-1D35-4B96-8E2C-93A05F6B1D27}");
  // The file's content before a whole write.
  virtual void AvantEcriture(TStream& AContenu) = 0;
  // The image of a whole write, once it is the file's content.
  virtual void ApresEcriture(TStream& AImage) = 0;
  // Command sections appended, and the file's size after them.
  virtual void CommandesAjoutees(TStream& ACommandes, int64_t ATailleFichier) = 0;

protected:
  ~IAbonneEcritureFichierNetBase() = default;
};

// Turns a base file's content into what an archive receives (for instance a support copy).
class ITransformateurArchiveNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8E61B0D3-42C7-4F1A-A5D9-0C7B3E2F6184}");
  // Whether the content is to be transformed for that mode.
  virtual bool TransformationDemandee(uint8_t AMode) = 0;
  virtual void Transformer(TStream& ASource, TStream& ACible, uint8_t AMode, TDateTime ADate) = 0;

protected:
  ~ITransformateurArchiveNetBase() = default;
};

class IFichierNetBase : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2383A4CD-9EA5-4F6E-8BBD-B02975A063AF}");
  virtual void SetExtension(StringView AExtension) = 0;
  virtual String GetExtension() = 0;
  virtual String GetChemin() = 0;
  virtual Ref<IResultat> SetChemin(StringView AChemin, bool APrendreExtension) = 0;
  virtual bool EstValide() = 0;
  virtual bool Existe() = 0;
  virtual bool Supprimer() = 0;
  virtual TFichierReseau* GetFichierOuvert() = 0;
  // Installs AFichier as the open file and hands the previous one back.
  virtual std::unique_ptr<TFichierReseau> SetFichierOuvert(std::unique_ptr<TFichierReseau> AFichier) = 0;
  virtual IBaseFichierNetBase* GetNetBase() = 0;
  virtual Ref<IResultat> PreparerCible(StringView AChemin) = 0;
  virtual Ref<IResultat> Copier(StringView ADestination, bool ADepuisDisque) = 0;
  virtual void EcrireDans(IFormatter& ACible, bool AEnBloc) = 0;
  virtual bool ArchiverDans(IZipper& AArchive, ITransformateurArchiveNetBase* ATransformateur, uint8_t AMode,
                            TDateTime ADate, StringView ANomDansArchive) = 0;
  virtual Ref<IResultat> Creer(TypeModeOuvertureFichier AMode) = 0;
  virtual Ref<IResultat> Ouvrir(TypeModeOuvertureFichier AMode, bool AAttendre) = 0;
  virtual void Fermer() = 0;
  virtual void Vider() = 0;
  virtual int64_t GetTaille() = 0;
  virtual int32_t GetClasseEcritureInfo() = 0;
  virtual void Reouvrir(bool AAutorise) = 0;
  virtual int32_t AjouterNetDonnee(TCustomNetDonnee* ANetDonnee) = 0;
  virtual bool AEcrituresNonVidees() = 0;
  virtual void EcrireCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes) = 0;
  // AClasses (may be nil) receives the class names of the tables read. The collected
  // non-fatal results, nil when there were none.
  virtual Ref<IResultat> Lire(uint8_t AModeLecture, std::vector<String>* AClasses, IProgression* AProgression) = 0;
  // ACible nil: into the file. The collected results, nil when there were none.
  virtual Ref<IResultat> Ecrire(IFormatter* ACible, uint8_t AModeSecret, TDateTime ADate, bool AEnBloc,
                                bool ANotifierAvant, bool ANotifierApres, IProgression* AProgression,
                                bool AReessayer) = 0;
  virtual Ref<IResultat> LireParametres(IFormatter& AFormateur) = 0;
  // The same operation as the formatter's view of the file: a failure raises.
  virtual void EcrireParametres(IFormatter& AFormateur) = 0;
  virtual void PermuterNetDonnees(StringView ANom1, StringView ANom2) = 0;
  virtual Ref<IAbonneEcritureFichierNetBase> GetAbonneEcriture() = 0;
  virtual void SetAbonneEcriture(const Ref<IAbonneEcritureFichierNetBase>& AAbonne) = 0;

protected:
  ~IFichierNetBase() = default;
};

// The machine setting "DelaiMaxOuvertureFichierNetBase" under HKEY_LOCAL_MACHINE
// "SOFTWARE\Kerbel\Systeme" (a DWORD, in ms) bounds a waiting opening; missing or 0: 30 s.
inline constexpr StringView kValeurDelaiMaxOuvertureFichierNetBase = u"DelaiMaxOuvertureFichierNetBase";
inline constexpr int64_t kDelaiMaxOuvertureFichierNetBaseMs = 30000;

// The simple trace (see TTraceSimple) that tells what a base file's reading dropped, what an
// opening for writing cut away or removed, and the commands of a file that failed on replay. Its
// owner, when the program keeps one, creates it at start-up.
inline constexpr StringView kNomTraceNetBase = u"NetBase";

class TFichierNetBase : public TObjetInterfacable,
                        public IFichierNetBase,
                        public INetEnvoiPartiel,
                        public IVueFichierNetBase {
  ORV_CLASSE(TFichierNetBase, TObjetInterfacable, IFichierNetBase, INetEnvoiPartiel, IVueFichierNetBase)
public:
  // ANetBase: the owner, not counted; its registry and serialisation context are kept.
  TFichierNetBase(bool AAutoLiberation, IBaseFichierNetBase* ANetBase, StringView AExtension);
  // Frees the formatters and the open file; the units still listed forget this file.
  ~TFichierNetBase() override;

  // IFichierNetBase
  void SetExtension(StringView AExtension) override;
  String GetExtension() override { return FExtension; }
  String GetChemin() override { return FChemin; }
  bool EstValide() override;
  bool Existe() override;
  bool Supprimer() override;
  TFichierReseau* GetFichierOuvert() override { return FFichierOuvert.get(); }
  std::unique_ptr<TFichierReseau> SetFichierOuvert(std::unique_ptr<TFichierReseau> AFichier) override;
  IBaseFichierNetBase* GetNetBase() override { return FNetBase; }
  Ref<IResultat> PreparerCible(StringView AChemin) override;
  Ref<IResultat> Copier(StringView ADestination, bool ADepuisDisque) override;
  void EcrireDans(IFormatter& ACible, bool AEnBloc) override;
  bool ArchiverDans(IZipper& AArchive, ITransformateurArchiveNetBase* ATransformateur, uint8_t AMode, TDateTime ADate,
                    StringView ANomDansArchive) override;
  Ref<IResultat> Ouvrir(TypeModeOuvertureFichier AMode, bool AAttendre) override;
  void Fermer() override;
  // Puts the file on disk (fsync); EExceptionEcritureFichierPhysique "Erreur Flush" on failure.
  void Vider() override;
  int64_t GetTaille() override;
  int32_t GetClasseEcritureInfo() override;
  void Reouvrir(bool AAutorise) override;
  int32_t AjouterNetDonnee(TCustomNetDonnee* ANetDonnee) override;
  bool AEcrituresNonVidees() override { return FEcrituresNonVidees; }
  Ref<IResultat> Lire(uint8_t AModeLecture, std::vector<String>* AClasses, IProgression* AProgression) override;
  Ref<IResultat> Ecrire(IFormatter* ACible, uint8_t AModeSecret, TDateTime ADate, bool AEnBloc, bool ANotifierAvant,
                        bool ANotifierApres, IProgression* AProgression, bool AReessayer) override;
  void PermuterNetDonnees(StringView ANom1, StringView ANom2) override;
  Ref<IAbonneEcritureFichierNetBase> GetAbonneEcriture() override { return FAbonneEcriture; }
  void SetAbonneEcriture(const Ref<IAbonneEcritureFichierNetBase>& AAbonne) override { FAbonneEcriture = AAbonne; }

  // INetEnvoiPartiel: switching the flag switches the units.
  void DebutEnvoiPartiel() override { ActiverEnvoiPartiel(); }
  void FinEnvoiPartiel() override { DesactiverEnvoiPartiel(); }
  bool GetActif() override { return FEnvoiPartiel; }
  void SetActif(bool AActif) override;

  // IVueFichierNetBase
  Ref<IBaseFichier> GetBaseFichier() override;
  TStream* GetFluxOuvert() override;
  void SetEncodageOuvert(const TEncoding* AEncodage) override;
  String GetCheminComplet() override { return FChemin; }
  String GetNomFichier() override;
  // Reads the section through LireParametres, then leaves the stream at the section's end.
  void LireParametres(IFormatter& AFormateur, uint32_t ATaille) override;

  // Called by the provider that read a copy of the locked file, once the file has its own open file
  // back: what the read found behind the last whole section of the copy is cut away from the file
  // (see CouperQueueNonValide).
  void FinLectureCopie();
  // The bytes the last read found behind the last whole section (0: none).
  int64_t OctetsIgnoresALaLecture() const { return FOctetsIgnores; }

  // The units written, in writing order.
  const std::vector<TCustomNetDonnee*>& NetDonnees() const { return FNetDonnees; }
  // The bound of a waiting opening, in ms (the setting's by default).
  void SetDelaiMaxOuverture(int64_t ADelaiMs) { FDelaiMaxOuvertureMs = ADelaiMs; }

  // The overridable operations, in order.
  virtual void ActiverEnvoiPartiel();
  virtual void DesactiverEnvoiPartiel();
  virtual Ref<IResultat> LireEnteteFichier(uint8_t AModeLecture);
  virtual Ref<IResultat> LireNetDonnees(std::vector<String>* AClasses, IProgression* AProgression);
  virtual Ref<IResultat> LireCommandesFichier();
  virtual Ref<IResultat> EcrireEnteteFichier(uint8_t AModeSecret, TDateTime ADate);
  virtual Ref<IResultat> EcrireNetDonnees(IProgression* AProgression);
  // Closes the open file, then creates the file at the path in AMode, replacing an existing one.
  Ref<IResultat> Creer(TypeModeOuvertureFichier AMode) override;
  // When the path is not empty: with APrendreExtension the extension becomes the path's when it
  // has one; the path takes the file's extension.
  Ref<IResultat> SetChemin(StringView AChemin, bool APrendreExtension) override;
  void EcrireCommandes(const std::vector<TypeCommandeSerialisee>& ACommandes) override;
  // Read nothing, write nothing here (the one writer serves the formatter's view of the file too).
  Ref<IResultat> LireParametres(IFormatter& AFormateur) override;
  void EcrireParametres(IFormatter& AFormateur) override;

private:
  // AFichier (the open file, or the real one put aside during a write) is a stream in memory, or a
  // disk file opened in a writing mode whose lock this object holds exclusively: the one case where
  // a disk file's content may be replaced or appended to.
  bool EcritureAutorisee(TFichierReseau* AFichier) const;
  // Raises EExceptionEcritureFichierPhysique naming the file unless EcritureAutorisee.
  void VerifierEcritureAutorisee(TFichierReseau* AFichier) const;
  // Cuts the open file back to the end of its last whole section (FFinSections) when bytes lie
  // behind it and writing is allowed, and puts the cut on disk; false when the cut failed.
  bool CouperQueueNonValide();
  // Removes the new contents of saves that a crash interrupted (".<name>.XXXXXX" beside the file);
  // only under the exclusive lock, when no save of another program can be running.
  void SupprimerSauvegardesInterrompues();
  // Records where the last whole section of what was just read ends, and what lay behind it.
  void RetenirFinLecture(int64_t AFin, int64_t ATaille);
  // Appends ACommandes (not empty) to the disk file all or nothing, puts them on disk, and answers
  // the file's new size; a failure cuts the file back and raises.
  int64_t AjouterCommandesEnUneFois(THandleStream& AFichier, TMemoryStream& ACommandes);
  Ref<IResultat> EcrireUneFois(IFormatter* ACible, uint8_t AModeSecret, TDateTime ADate, bool AEnBloc,
                               bool ANotifierAvant, bool ANotifierApres, IProgression* AProgression);
  // Hands the image to the file, to the target's stream or to the target as a block.
  void LivrerImage(TMemoryStream& AImage, TFichierReseau* AReel, IFormatter* ACible, bool AEnBloc, bool ANotifierApres);
  void SurDeleteNetDonnee(TCustomNetDonnee* ANetDonnee);

  bool FEnvoiPartiel = false;
  String FExtension;
  String FChemin;
  std::vector<TCustomNetDonnee*> FNetDonnees;  // not owned
  std::unique_ptr<TNetFormatter> FFormateurLecture;
  std::unique_ptr<TNetFormatter> FFormateurEcriture;
  Ref<IListeNetFormatterClass> FListeNetFormatterClass;
  bool FEcrituresNonVidees = false;
  Ref<IAbonneEcritureFichierNetBase> FAbonneEcriture;
  IBaseFichierNetBase* FNetBase;  // the owner, not counted
  Ref<IContexteSerialisation> FContexteSerialisation;
  std::unique_ptr<TFichierReseau> FFichierOuvert;
  int64_t FDelaiMaxOuvertureMs;
  // The mode the open file was opened in (GOF_Aucun: closed).
  TypeModeOuvertureFichier FModeOuverture = GOF_Aucun;
  // Where the last whole section of the open file ends (-1: not known), and, after a read of a
  // copy, where the copy's ended and the copy's size (-1: none pending).
  int64_t FFinSections = -1;
  int64_t FFinLueCopie = -1;
  int64_t FTailleLueCopie = -1;
  int64_t FOctetsIgnores = 0;
};

// Copies ASource from its position to its end into ACible in 1 MiB pieces; the bytes copied.
int64_t CopierParTranchesNetBase(TStream& ASource, TStream& ACible);

}  // namespace orv
