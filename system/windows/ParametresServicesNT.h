// The parameters of one service as the configuration screens install it: a plain form whose
// title is given, and the form of servers of which several versions and instances live side by
// side, whose name and title are derived from the product version and the server's name. Also
// whether the running program is itself such a service.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/object/ClasseFinalisable.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/serialisation/Version.h"
#include "platform/rtl/String.h"
#include "system/crypto/Offuscation.h"

namespace orv {

inline constexpr StringView RS_FormatIdentifiantServiceMultiServeur = u"%s%d%dService%x";
inline constexpr StringView RS_FormatParametresServiceMultiServeur = u" -Serveur \"%s\"";
inline constexpr StringView RS_FormatTitreServiceMultiServeur = u"%s %d%d %s (%x)";
// What the product's data servers give.
inline constexpr StringView RS_PrefixeIdentifiantServeurDonnees = u"SERVEUROV";
inline constexpr StringView RS_PrefixeTitreServeurDonnees = u"Serveur Orvalis";

// Whatever the objects that give parameters want done with them: the meaning of the three values
// belongs to the delegate.
class IDelegueParametresServicesNT : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{4F1C7A2E-93B5-4D08-A6E2-5B7D0C3E9F14}");
  virtual void Transmettre(const Ref<IInterface>& A1, const Ref<IInterface>& A2, const Ref<IInterface>& A3) = 0;

protected:
  ~IDelegueParametresServicesNT() = default;
};

class IParametresServicesNT : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{8A3E5D10-27C4-4B9F-8E61-D2F04A7B3C95}");
  virtual String Identifiant() = 0;
  virtual String Titre() = 0;
  virtual String Description() = 0;
  virtual String Executable() = 0;
  virtual String ParametresLigneDeCommande() = 0;
  virtual std::vector<String> Dependances() = 0;
  virtual TypeLoginOffusque Compte() = 0;
  virtual TypeMotDePasseOffusque MotDePasse() = 0;
  // Nothing without a delegate.
  virtual void TransmettreAuDelegue(const Ref<IInterface>& A1, const Ref<IInterface>& A2,
                                    const Ref<IInterface>& A3) = 0;

protected:
  ~IParametresServicesNT() = default;
};

class TParametresServiceNT : public TObjetInterfacable, public IParametresServicesNT {
  ORV_CLASSE(TParametresServiceNT, TObjetInterfacable, IParametresServicesNT)
public:
  String Identifiant() override { return FIdentifiant; }
  String Description() override { return FDescription; }
  String Executable() override { return FExecutable; }
  String ParametresLigneDeCommande() override { return FParametresLigneDeCommande; }
  std::vector<String> Dependances() override { return FDependances; }
  TypeLoginOffusque Compte() override { return FCompte.Dupliquer(); }
  TypeMotDePasseOffusque MotDePasse() override { return FMotDePasse.Dupliquer(); }
  void TransmettreAuDelegue(const Ref<IInterface>& A1, const Ref<IInterface>& A2, const Ref<IInterface>& A3) override;

protected:
  TParametresServiceNT(Ref<IDelegueParametresServicesNT> ADelegue, String AIdentifiant, String ADescription,
                       String AExecutable, String AParametresLigneDeCommande, std::vector<String> ADependances,
                       const TypeLoginOffusque& ACompte, const TypeMotDePasseOffusque& AMotDePasse);

  Ref<IDelegueParametresServicesNT> FDelegue;
  String FIdentifiant;
  String FDescription;
  String FExecutable;
  String FParametresLigneDeCommande;
  std::vector<String> FDependances;
  TypeLoginOffusque FCompte;
  TypeMotDePasseOffusque FMotDePasse;
};

class TParametresServiceNTStd : public TParametresServiceNT {
  ORV_CLASSE(TParametresServiceNTStd, TParametresServiceNT)
public:
  TParametresServiceNTStd(Ref<IDelegueParametresServicesNT> ADelegue, String AIdentifiant, String ATitre,
                          String ADescription, String AExecutable, String AParametresLigneDeCommande,
                          std::vector<String> ADependances, const TypeLoginOffusque& ACompte,
                          const TypeMotDePasseOffusque& AMotDePasse);
  String Titre() override { return FTitre; }

private:
  String FTitre;
};

// The service of one server among several: its name ("%s%d%dService%x"), parameters
// (" -Serveur \"%s\"") and title ("%s %d%d %s (%x)") come from the short product version of
// ASourceVersion and the legacy CRC-32 of the server's name.
class TParametresServicesNTMultiServeur : public TParametresServiceNT {
  ORV_CLASSE(TParametresServicesNTMultiServeur, TParametresServiceNT)
public:
  String Titre() override;
  // The server's name as the title shows it.
  virtual String NomServeurAffiche() = 0;

  const TypeVersion& VersionCourte() const { return FVersionCourte; }
  const String& NomServeur() const { return FNomServeur; }

protected:
  TParametresServicesNTMultiServeur(const Ref<IInformationApplication>& ASourceVersion,
                                    Ref<IDelegueParametresServicesNT> ADelegue, String ANomServeur,
                                    StringView APrefixeIdentifiant, String APrefixeTitre, String ADescription,
                                    String AExecutable, std::vector<String> ADependances,
                                    const TypeLoginOffusque& ACompte, const TypeMotDePasseOffusque& AMotDePasse);

private:
  TypeVersion FVersionCourte;
  String FNomServeur;
  String FPrefixeTitre;
  uint32_t FCrc = 0;
};

class TSingletonServiceNTKerbel : public TClasseNonInstanciable {
public:
  // The switch "svc" ("-svc" or "/svc", any case) that installed services end their command with.
  static bool EstLance();
};

}  // namespace orv
