// What the controller client's state machine and its connection manager share: the controller's
// address and port, the login information of the next login, and the timing of connection
// attempts, which decides when the next attempt is due. It also carries the re-establishment mode
// of a connection (a bag of objects and its subscribers, told when the mode starts and ends). The
// entity makes one and hands it to both. Ticks come from the clock given at creation (the
// system's by default). GUI thread only.
#pragma once

#include <cstdint>

#include "administration/controleur/InfosRetablissementConnexion.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "users/connexion/InfosLogin.h"

namespace orv {

// The operations are in the order the machine's callers know them.
class IInformationsMachineAEtats : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{520D4B9E-8ED5-41BF-B4BA-B8D53FADC4E8}");
  virtual String GetAdresse() = 0;
  virtual void SetAdresse(const String& AValeur) = 0;
  virtual uint16_t GetPort() = 0;
  virtual void SetPort(uint16_t AValeur) = 0;
  virtual int32_t GetValeur1() = 0;
  virtual void SetValeur1(int32_t AValeur) = 0;
  virtual Ref<IInfosLogin> GetInfosLogin() = 0;
  virtual void SetInfosLogin(const Ref<IInfosLogin>& AValeur) = 0;
  virtual uint8_t GetOctet2() = 0;
  virtual void SetOctet2(uint8_t AValeur) = 0;
  virtual uint8_t GetValeur2() = 0;
  virtual void SetValeur2(uint8_t AValeur) = 0;
  virtual String GetTexte1() = 0;
  virtual void SetTexte1(const String& AValeur) = 0;
  virtual uint8_t GetValeur3() = 0;
  virtual void SetValeur3(uint8_t AValeur) = 0;
  virtual String GetTexte2() = 0;
  virtual void SetTexte2(const String& AValeur) = 0;
  virtual uint8_t GetOctet3() = 0;
  virtual void SetOctet3(uint8_t AValeur) = 0;
  // Nothing when already in the mode.
  virtual void EntrerModeRetablissement(int32_t ANbMaxSecondes, bool AOption) = 0;
  // Nothing outside the mode.
  virtual void SortirModeRetablissement(TypeRaisonSortieModeRetablissementConnexion ARaison) = 0;
  virtual uint8_t GetOctet1() = 0;
  virtual void SetOctet1(uint8_t AValeur) = 0;
  virtual bool EnModeRetablissement() = 0;
  // Attempts are switched on, or the connection is being re-established.
  virtual bool GetTentativesPossibles() = 0;
  // Switching on starts a new series of attempts.
  virtual void SetTentativesActives(bool AValeur) = 0;
  virtual bool GetOptionRetablissement() = 0;
  virtual void SetOptionRetablissement(bool AValeur) = 0;
  virtual bool GetIndicateur1() = 0;
  virtual void SetIndicateur1(bool AValeur) = 0;
  // Whether an attempt is due now: the first of a series at once, then every AIntervalleMinutes,
  // or, with ADoublement, after a wait as long as the series so far. A series older than
  // ADureeMaxMinutes (when above 0) leaves the re-establishment mode as impossible: not due.
  virtual bool EstTempsDeTenter(double AIntervalleMinutes, double ADureeMaxMinutes, bool ADoublement) = 0;
  // Records an attempt now (only while attempts are possible).
  virtual void NoterTentative() = 0;
  virtual bool GetIndicateur2() = 0;
  virtual void SetIndicateur2(bool AValeur) = 0;
  // The multicast invoker of IAbonneGestionRetablissementConnexion_, nil when made without.
  virtual Ref<IInvocateurMultiple> GetAbonnesRetablissement() = 0;

protected:
  ~IInformationsMachineAEtats() = default;
};

// Built auto-free.
class TInformationsMachineAEtats : public TObjetInterfacable, public IInformationsMachineAEtats {
  ORV_CLASSE(TInformationsMachineAEtats, TObjetInterfacable, IInformationsMachineAEtats)
public:
  // AAvecAbonnes: the re-establishment mode has subscribers (whose failure reaches the caller).
  // AHorloge: the tick source (nullptr reads LireTickCount).
  explicit TInformationsMachineAEtats(bool AAvecAbonnes, SourceTickCount AHorloge = nullptr);
  ~TInformationsMachineAEtats() override;

  String GetAdresse() override { return FAdresse; }
  void SetAdresse(const String& AValeur) override { FAdresse = AValeur; }
  uint16_t GetPort() override { return FPort; }
  void SetPort(uint16_t AValeur) override { FPort = AValeur; }
  int32_t GetValeur1() override { return FValeur1; }
  void SetValeur1(int32_t AValeur) override { FValeur1 = AValeur; }
  Ref<IInfosLogin> GetInfosLogin() override { return FInfosLogin; }
  void SetInfosLogin(const Ref<IInfosLogin>& AValeur) override { FInfosLogin = AValeur; }
  uint8_t GetOctet2() override { return FOctet2; }
  void SetOctet2(uint8_t AValeur) override { FOctet2 = AValeur; }
  uint8_t GetValeur2() override { return FValeur2; }
  void SetValeur2(uint8_t AValeur) override { FValeur2 = AValeur; }
  String GetTexte1() override { return FTexte1; }
  void SetTexte1(const String& AValeur) override { FTexte1 = AValeur; }
  uint8_t GetValeur3() override { return FValeur3; }
  void SetValeur3(uint8_t AValeur) override { FValeur3 = AValeur; }
  String GetTexte2() override { return FTexte2; }
  void SetTexte2(const String& AValeur) override { FTexte2 = AValeur; }
  uint8_t GetOctet3() override { return FOctet3; }
  void SetOctet3(uint8_t AValeur) override { FOctet3 = AValeur; }
  void EntrerModeRetablissement(int32_t ANbMaxSecondes, bool AOption) override;
  // The bag is emptied and dropped also when a subscriber raises (the error then reaches the caller).
  void SortirModeRetablissement(TypeRaisonSortieModeRetablissementConnexion ARaison) override;
  uint8_t GetOctet1() override { return FOctet1; }
  void SetOctet1(uint8_t AValeur) override { FOctet1 = AValeur; }
  bool EnModeRetablissement() override { return static_cast<bool>(FInfosRetablissement); }
  bool GetTentativesPossibles() override { return FTentativesActives || EnModeRetablissement(); }
  void SetTentativesActives(bool AValeur) override;
  bool GetOptionRetablissement() override { return FOptionRetablissement; }
  void SetOptionRetablissement(bool AValeur) override { FOptionRetablissement = AValeur; }
  bool GetIndicateur1() override { return FIndicateur1 || EnModeRetablissement(); }
  void SetIndicateur1(bool AValeur) override { FIndicateur1 = AValeur; }
  bool EstTempsDeTenter(double AIntervalleMinutes, double ADureeMaxMinutes, bool ADoublement) override;
  void NoterTentative() override;
  bool GetIndicateur2() override { return FIndicateur2; }
  void SetIndicateur2(bool AValeur) override { FIndicateur2 = AValeur; }
  Ref<IInvocateurMultiple> GetAbonnesRetablissement() override { return FAbonnesRetablissement; }

  // Marks the start of a series of attempts now.
  void DemarrerSerie();

  uint64_t DebutTentatives() const { return FDebutTentatives; }
  uint64_t DerniereTentative() const { return FDerniereTentative; }
  const Ref<IInfosRetablissementConnexion>& InfosRetablissement() const { return FInfosRetablissement; }

private:
  uint64_t Maintenant() const { return FHorloge ? FHorloge() : LireTickCount(); }

  Ref<IInvocateurMultiple> FAbonnesRetablissement;
  Ref<IInfosRetablissementConnexion> FInfosRetablissement;
  String FAdresse;
  uint16_t FPort = 0;
  int32_t FValeur1 = 0;
  Ref<IInfosLogin> FInfosLogin;
  uint8_t FValeur2 = 0;
  String FTexte1;
  uint8_t FValeur3 = 0;
  String FTexte2;
  bool FTentativesActives = false;
  bool FOptionRetablissement = false;
  bool FIndicateur1 = false;
  bool FIndicateur2 = true;
  uint64_t FDebutTentatives = 0;
  uint64_t FDerniereTentative = 0;
  // An attempt was noted in the current series.
  bool FTentativeNotee = false;
  uint8_t FOctet1 = 0;
  uint8_t FOctet2 = 0;
  uint8_t FOctet3 = 0;
  SourceTickCount FHorloge;
};

}  // namespace orv
