// Rights of the console's shared objects: a rights object built from an SDDL text (the local
// channels, the machine-wide locks, the certificate key files and the HTTP server's URL
// reservations take their rights from it), the full control of the product's users group over a
// data folder, and the explanation added to private-key errors on a read-only domain controller.
//
// On this system the descriptor is read by the console's own platform code (PolitiquePosix.h turns
// it into ownership, mode and ACL entries), never handed to a system call.
#pragma once

#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/win/DescripteurSecurite.h"
#include "platform/win/PolitiquePosix.h"

namespace orv {

inline constexpr StringView RS_EchecCreationDescripteurSecurite_DS =
    u"Le descripteur de sécurité n'a pas pu être créé [0x%0:.8x] : %1:s";
inline constexpr StringView RS_ControleurDomaineLectureSeule_S =
    u"Ce poste est connecté au contrôleur de domaine Windows %s qui est en lecture seule.\r\n"
    u"Nous vous invitons à exécuter le fichier REG \"ProtectionPolicy\" en lien ci-dessous et retenter "
    u"l'opération :";

// The text that gives a null access list (everybody has access) without going through the codec.
inline constexpr StringView kSddlSansControleAcces = u"D:NO_ACCESS_CONTROL";
// The size of that descriptor, as the original platform allocates it.
inline constexpr uint32_t kTailleDescripteurSansControleAcces = 40;

// The rights of an object at its creation, as Windows lays the record out.
struct SECURITY_ATTRIBUTES {
  uint32_t nLength = 24;
  const TypeDescripteurSecurite* lpSecurityDescriptor = nullptr;
  bool bInheritHandle = false;
};

class IDroitsWindows : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{E50E1F4F-9441-4841-9845-B117742DAB32}");
  // Both pointers live as long as the object.
  virtual const SECURITY_ATTRIBUTES* AttributsSecurite() = 0;
  virtual const TypeDescripteurSecurite* DescripteurSecurite() = 0;
  // The size in bytes of the descriptor's self-relative form (40 for kSddlSansControleAcces).
  virtual uint32_t TailleDescripteur() = 0;
};

class TDroitsWindows : public TObjetInterfacable, public IDroitsWindows {
  ORV_CLASSE(TDroitsWindows, TObjetInterfacable, IDroitsWindows)
public:
  // Raises RS_EchecCreationDescripteurSecurite_DS with EINVAL for a text the codec refuses.
  TDroitsWindows(StringView ASddl, bool AHeritable);

  const SECURITY_ATTRIBUTES* AttributsSecurite() override { return &FAttributs; }
  const TypeDescripteurSecurite* DescripteurSecurite() override { return &FDescripteur; }
  uint32_t TailleDescripteur() override { return FTaille; }

private:
  TypeDescripteurSecurite FDescripteur;
  uint32_t FTaille = 0;
  SECURITY_ATTRIBUTES FAttributs;
};

Ref<IDroitsWindows> CreerDroitsWindows(StringView ASddl, bool AHeritable);

// The product's users group ("the built-in Users group" of the rights texts): the machine setting
// "GroupeUtilisateurs" under HKEY_LOCAL_MACHINE "SOFTWARE\Kerbel\Systeme", "kerbel" when not set.
// The local channels share it.
inline constexpr StringView kValeurGroupeUtilisateurs = u"GroupeUtilisateurs";
inline constexpr StringView kGroupeUtilisateursParDefaut = u"kerbel";
String GroupeUtilisateursProduit();

// The groups BU and BA of a descriptor stand for: the product's users group and the
// administrators' group of UtilisateurEstAdministrateur (OutilsSysteme.h); a group the system does
// not know is left out.
TypeGroupesProduit GroupesProduit();

// Makes sure the product's users group has full control of the file or folder (see
// AccorderControleTotalAuGroupe, AclPosix.h: a named group entry rwx, and its default twin on a
// folder; left untouched when already there unless AForcer). Never opens it to other users.
// 0, or the errno of the failure (ENOENT when the group does not exist).
int DonnerControleTotalAuxUtilisateurs(StringView AChemin, bool AForcer);

// Empty: there is no domain controller to ask on this system. RS_ControleurDomaineLectureSeule_S
// is kept for the day a directory service is wired.
String MessageControleurDomaineLectureSeule();

}  // namespace orv
