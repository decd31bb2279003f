// The saved formats of the users import windows: one XML file per format in a folder (the
// declaration, the root "IMPORT", the format's tree under it), found by the format's name without
// regard to the case of the file's name, written in lower case ".xml" unless a file of the name
// exists already; the open and save dialogs through the file chooser the window gives. A missing
// or foreign file reads as false without a word; a failed write is shown, never raised.
// A format's name from outside is a file name: one naming another folder is refused.
// GUI thread only.
#pragma once

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

namespace orv {

class IGUIChoixFichier;
class TProprietes;

class ILectureFormatImportExport : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{0839769F-B74E-420E-BF2B-4C96F3060A6F}");
  // Reads the format of that name into AProprietes; false when there is none of this kind.
  virtual bool LireFormat(StringView ANom, TProprietes& AProprietes) = 0;

protected:
  ~ILectureFormatImportExport() = default;
};

class IGestionFormatImportExport : public ILectureFormatImportExport {
public:
  static constexpr Guid IID = Guid::Litteral("{A45084DE-D39B-4B86-A908-C5D776BC93ED}");
  // Nothing without a tree.
  virtual void EcrireFormat(StringView ANom, const TProprietes* AProprietes) = 0;
  // Told by a window that found no saved format, with what it collected.
  virtual bool NotifierFormatInitial(StringView ANom, int32_t ATypeEcran, const TProprietes& AProprietes,
                                     bool AIndicateur) = 0;
  // The open dialog, then the reading; ANom becomes the file chosen.
  virtual bool ChoisirEtLireFormat(int32_t ATypeEcran, const TRect& AAncre, String& ANom, TProprietes& AProprietes) = 0;
  // The save dialog; true when a writable file was chosen (then in ANom).
  virtual bool ChoisirFormatAEcrire(int32_t ATypeEcran, const TRect& AAncre, String& ANom) = 0;

protected:
  ~IGestionFormatImportExport() = default;
};

// The last format of each window, a value under the user's "Session" key, and its default format.
inline constexpr StringView kRegistreFormatImportTexte = u"Format Import user";
inline constexpr StringView kRegistreFormatImportLDAP = u"Format Import LDAP";
inline constexpr StringView kRegistreFormatImportUtilisateurLDAP = u"Format Import Utilisateur";
inline constexpr StringView kFormatDefautImportTexte = u"DefautImport";
inline constexpr StringView kFormatDefautImportLDAP = u"Defaut_ImportLDAP";
inline constexpr StringView kFormatDefautImportUtilisateurLDAP = u"Defaut_ImportUser";

class TGestionFormatImportExportDesUtilisateurs : public TObjetInterfacable, public IGestionFormatImportExport {
  ORV_CLASSE(TGestionFormatImportExportDesUtilisateurs, TObjetInterfacable, IGestionFormatImportExport,
             ILectureFormatImportExport)
public:
  // The folder is APath's; an empty one is the user's configuration folder (never the root of
  // the file system).
  TGestionFormatImportExportDesUtilisateurs(Ref<IGUIChoixFichier> AChoix, StringView APath);
  ~TGestionFormatImportExportDesUtilisateurs() override;

  bool LireFormat(StringView ANom, TProprietes& AProprietes) override;
  void EcrireFormat(StringView ANom, const TProprietes* AProprietes) override;
  bool NotifierFormatInitial(StringView, int32_t, const TProprietes&, bool) override { return true; }
  bool ChoisirEtLireFormat(int32_t ATypeEcran, const TRect& AAncre, String& ANom, TProprietes& AProprietes) override;
  bool ChoisirFormatAEcrire(int32_t ATypeEcran, const TRect& AAncre, String& ANom) override;

  // The file of a format's name (see above); empty for a name that is no plain file name.
  String FichierFormat(StringView ANom) const;
  const String& Dossier() const { return FDossier; }

  // The largest format file read.
  static constexpr size_t kTailleMaxFormat = 16 * 1024 * 1024;

private:
  Ref<IGUIChoixFichier> FChoix;
  String FDossier;
};

// A format file's folder and its name without extension ("" for a path without a folder).
void DecouperCheminFormat(StringView AChemin, String& ADossier, String& ANom);

// The bytes of a format file for a tree: declaration, "IMPORT", the tree.
TBytes OctetsFormatImport(const TProprietes& AProprietes);
// The tree of a format file's bytes; false when they are no format of this kind. Reads outside
// input: never raises.
bool LireOctetsFormatImport(const TBytes& AOctets, TProprietes& AProprietes);

}  // namespace orv
