// The files the database engine keeps its bases in, read and written through the binary formatter:
// a file that may lie on a shared folder, so it is opened with an explicit sharing mode, can be
// created, replaced without ever losing the old content, or copied, is opened again and again until
// it becomes available when asked to, and tells whether it can still be reached.
//
// The sharing modes are advisory locks (open-file-description record locks) held on the file's
// companion lock file (its name + ".verrou"), not on the file itself, so that its content can be
// replaced by a rename while the lock stays held. They bind the programs that take them, which
// every opener of a base file does, not a program that opens the file without asking: a writing
// mode takes the lock exclusively (one writer at a time, readers that lock kept out), the
// read-only exclusive mode takes it shared, the plain read-only mode takes none.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/object/Attente.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/serialisation/BinaryFormatter.h"

namespace orv {

enum TypeModeOuvertureFichier : uint8_t {
  GOF_Aucun,
  GOF_LectureSeule,              // read; others may read and write
  GOF_LectureEcriture,           // read and write; others may read
  GOF_LectureEcritureExclusive,  // read and write; others may do nothing
  GOF_LectureSeuleExclusive,     // read; others may read
};

// The machine setting "EssaisMaxOuvertureFichierReseau" under HKEY_LOCAL_MACHINE
// "SOFTWARE\Kerbel\Systeme" (a DWORD) bounds the attempts of a retried opening; missing or 0: no
// bound. Attempts are kDelaiEntreEssaisMs apart.
inline constexpr StringView kValeurEssaisMaxOuvertureFichierReseau = u"EssaisMaxOuvertureFichierReseau";
inline constexpr int64_t kDelaiEntreEssaisMs = 250;
inline constexpr int64_t kTailleTamponCopie = 1048576;

// A formatter: answers IFormatter with the binary formatter (UTF-8) it owns over the file's
// stream, whose references count on the file object. Owned (never freed by a last release): built
// with CreerPossede, and every reference gone before its owner frees it.
class TFichierReseau : public TObjetInterfacable {
  ORV_CLASSE(TFichierReseau, TObjetInterfacable)
public:
  // A formatter over an existing stream (freed with the object when APossedeFlux).
  TFichierReseau(TStream* AFlux, bool APossedeFlux);
  // Opens ANomFichier in AMode. A missing file: EFCreateError "Impossible de créer le fichier %s"
  // with the full path, unless ACreerSiAbsent (then its folders and an empty file are made). An
  // existing one with ARemplacer: renamed to a new GUID name (same folder and extension) and
  // replaced by an empty file; the old copy is deleted once this object is destroyed with the new
  // content on disk, and given its name back if the opening fails. AReessayer: a failed opening is
  // attempted again after a pause through AAttente (a blocking wait when nil), which ends it with
  // the usual abort when the application stops; ADelaiMaxMs > 0 ends the attempts once that much
  // time has passed (0: the attempts setting bounds them).
  TFichierReseau(const String& ANomFichier, TypeModeOuvertureFichier AMode, bool ACreerSiAbsent, bool ARemplacer,
                 bool AReessayer, const Ref<IAttente>& AAttente = nullptr, int64_t ADelaiMaxMs = 0);
  // Flushes a replacing file to disk, closes it, then deletes the old copy.
  ~TFichierReseau() override;

  // The same opening, then the whole stream of ASource (from its beginning) copied into the file;
  // a copy that fails leaves a replaced file as it was.
  static std::unique_ptr<TFichierReseau> CreerCopie(IFormatter* ASource, const String& ANomFichier,
                                                    TypeModeOuvertureFichier AMode, bool ACreerSiAbsent,
                                                    bool ARemplacer, bool AReessayer,
                                                    const Ref<IAttente>& AAttente = nullptr);

  // True when the stream is a file whose state and file system can still be read.
  bool EstAccessible();

  // Replaces the whole content of the file opened by name: AEcrire writes the new content into
  // a new file beside it, which is put on disk and renamed over the file; the lock stays held
  // throughout and the stream then reads the new file. Any failure raises and leaves the old
  // content whole. Over a stream that is not a file opened by name, the stream is emptied and
  // AEcrire writes into it in place.
  void RemplacerContenu(const std::function<void(TStream&)>& AEcrire);

  // The descriptor holding the lock (-1: none), for a forked child that must let it go.
  int DescripteurVerrou() const { return FVerrou; }

  IBinaryFormatter& Formateur() { return *FFormateur; }

  // IFormatter comes from the formatter.
  bool ObtenirInterface(const Guid& AIid, void** AObj) override;

private:
  // Takes the lock of the mode, attempted again as asked.
  void Verrouiller(const String& ANomFichier, TypeModeOuvertureFichier AMode, bool AReessayer,
                   const Ref<IAttente>& AAttente, int64_t ADelaiMaxMs);
  void PrendreFormateur(TStream* AFlux, bool APossedeFlux);
  // Closes the file and gives the replaced content its name back.
  void RendreAncienContenu(const String& ANomFichier);

  std::unique_ptr<TBinaryFormatter> FFormateur;
  // The replaced file's old content, until the new one is safe.
  String FNomTemporaire;
  // The file opened by name, and the descriptor of its lock file (-1: none).
  String FNomFichier;
  int FVerrou = -1;
};

}  // namespace orv
