// How a data server's system service reaches the network controller: the controller's address and
// port, the server's identifiers and the obfuscated login and password, kept in the section
// "PARAMETRESSERVICENT" of the server's parameter file. The network-controller client reads and
// changes them; the server's service reads them at start.
//
// The file is outside input: a missing or damaged value reads as its default (a port outside 1 to
// 65535 as the default port, a login method outside 0 to 2 as 0). The file holds the obfuscated
// login and password, which anyone who knows the masking can reveal: it is written readable by
// its owner and the product's group only, and no clear value reaches a trace or an error text.
// GUI thread only.
#pragma once

#include <cstdint>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/properties/I_PersistanceParametresApplicatif.h"
#include "system/crypto/Offuscation.h"

namespace orv {

inline constexpr StringView kSectionParametresServiceNT = u"PARAMETRESSERVICENT";
// The mode of a file that holds the obfuscated login and password.
inline constexpr uint32_t kModeFichierParametresServiceNT = 0640;

// What gives the cached name of the server when it is first asked.
class IFournisseurNomParametresConnexion : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{6C0E5B7A-3D24-4F81-9A6B-2E7D10C4F853}");
  virtual String GetNom() = 0;

protected:
  ~IFournisseurNomParametresConnexion() = default;
};

class IParametresConnexionServiceNTClient : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{64F55B2A-88BB-4672-A5B4-29E7EBE6E107}");
  // Login and password emptied, login method 0, name and identifiers cleared; the section is written.
  virtual void Reinitialiser() = 0;
  virtual bool SansIdentification() = 0;
  virtual bool ParametresComplets() = 0;
  // Address emptied, port back to the default; nothing is written.
  virtual void ReinitialiserAdresse() = 0;
  virtual String GetNom() = 0;
  virtual String GetAdresseIP() = 0;
  virtual void SetAdresseIP(StringView AAdresse) = 0;
  virtual uint16_t GetPortTCP() = 0;
  virtual void SetPortTCP(uint16_t APort) = 0;
  virtual TypeLoginOffusque GetLogin() = 0;
  virtual void SetLogin(const TypeLoginOffusque& ALogin) = 0;
  virtual TypeMotDePasseOffusque GetMotDePasse() = 0;
  virtual void SetMotDePasse(const TypeMotDePasseOffusque& AMotDePasse) = 0;
  virtual uint8_t GetMethodeLogin() = 0;
  virtual void SetMethodeLogin(uint8_t AMethode) = 0;
  // Writes the section with the held identifiers, address and port and the given login, password
  // and method into APersistance, then that file.
  virtual void EcrireParametres(const Ref<IPersistanceParametresApplicatif>& APersistance,
                                const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse,
                                uint8_t AMethodeLogin) = 0;

protected:
  ~IParametresConnexionServiceNTClient() = default;
};

class TParametresConnexionServiceNTClient : public TObjetInterfacable, public IParametresConnexionServiceNTClient {
  ORV_CLASSE(TParametresConnexionServiceNTClient, TObjetInterfacable, IParametresConnexionServiceNTClient)
public:
  // Reads the section of APersistance; AFournisseurNom may be nil.
  TParametresConnexionServiceNTClient(bool AAutoLiberation, const Ref<IPersistanceParametresApplicatif>& APersistance,
                                      const Ref<IFournisseurNomParametresConnexion>& AFournisseurNom,
                                      uint16_t APortParDefaut);

  void Reinitialiser() override;
  bool SansIdentification() override;
  bool ParametresComplets() override;
  void ReinitialiserAdresse() override;
  String GetNom() override;
  String GetAdresseIP() override { return FAdresseIP; }
  void SetAdresseIP(StringView AAdresse) override;
  uint16_t GetPortTCP() override { return FPortTCP; }
  void SetPortTCP(uint16_t APort) override;
  TypeLoginOffusque GetLogin() override { return FLogin; }
  void SetLogin(const TypeLoginOffusque& ALogin) override;
  TypeMotDePasseOffusque GetMotDePasse() override { return FMotDePasse; }
  void SetMotDePasse(const TypeMotDePasseOffusque& AMotDePasse) override;
  uint8_t GetMethodeLogin() override { return FMethodeLogin; }
  void SetMethodeLogin(uint8_t AMethode) override;
  void EcrireParametres(const Ref<IPersistanceParametresApplicatif>& APersistance, const TypeLoginOffusque& ALogin,
                        const TypeMotDePasseOffusque& AMotDePasse, uint8_t AMethodeLogin) override;

  int32_t GetIdentServeurDonnees() const { return FIdentServeurDonnees; }
  int32_t GetIdentServeurSecondaire() const { return FIdentServeurSecondaire; }

private:
  void Lire();
  void Ecrire() { EcrireParametres(FPersistance, FLogin, FMotDePasse, FMethodeLogin); }

  Ref<IPersistanceParametresApplicatif> FPersistance;
  Ref<IFournisseurNomParametresConnexion> FFournisseurNom;
  uint16_t FPortParDefaut;
  String FNom;
  int32_t FIdentServeurDonnees = 0;
  int32_t FIdentServeurSecondaire = 0;
  String FAdresseIP;
  uint16_t FPortTCP;
  TypeLoginOffusque FLogin;
  TypeMotDePasseOffusque FMotDePasse;
  uint8_t FMethodeLogin = 0;
};

}  // namespace orv
