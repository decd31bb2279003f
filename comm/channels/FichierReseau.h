// The files the database engine keeps its bases in, read and written through the binary formatter:
// a file that may lie on a shared folder, so it is opened with an explicit sharing mode, can be
// created, replaced without ever losing the old content, or copied, is opened again and again until
// it becomes available when asked to, and tells whether it can still be reached.
//
// The sharing modes are advisory locks (open-file-description record locks): they bind the
// programs that take them, which every opener of a base file does, not a program that opens the
// file without asking.
#pragma once

#include <cstdint>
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
  // the usual abort when the application stops.
  TFichierReseau(const String& ANomFichier, TypeModeOuvertureFichier AMode, bool ACreerSiAbsent, bool ARemplacer,
                 bool AReessayer, const Ref<IAttente>& AAttente = nullptr);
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

  IBinaryFormatter& Formateur() { return *FFormateur; }

  // IFormatter comes from the formatter.
  bool ObtenirInterface(const Guid& AIid, void** AObj) override;

private:
  void Ouvrir(const String& ANomFichier, TypeModeOuvertureFichier AMode, bool AReessayer,
              const Ref<IAttente>& AAttente);
  void PrendreFormateur(TStream* AFlux, bool APossedeFlux);
  // Closes the file and gives the replaced content its name back.
  void RendreAncienContenu(const String& ANomFichier);

  std::unique_ptr<TBinaryFormatter> FFormateur;
  // The replaced file's old content, until the new one is safe.
  String FNomTemporaire;
};

}  // namespace orv
