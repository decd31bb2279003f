/*
 * Checks which special authorisation bits an invocable service may carry. Option values go through
 * InfoServiceInvocableVerifiee, which builds the description and verifies it in one call; a
 * description altered afterwards goes straight to VerifierAutorisationsService. A refusal shows as
 * an Exception.
 */
#include "comm/interlocutor/AutorisationsServices.h"

#include <gtest/gtest.h>

#include "foundation/results/ServicesCommunication.h"

namespace orv {
namespace {

TEST(AutorisationsServices, ServiceOptionsHoldingInterlocutorBitsAreRefused) {
  // One refused bit is enough: 0x80000 passes alone, yet 0x80002, the same bit with 0x2, is
  // refused.
  const struct {
    uint32_t Bits;
    bool Refuse;
  } cas[] = {{0, false},       {0x80000, false}, {0x100 | 0x400, false}, {0x40000000, false}, {0x2000, false},
             {0x2, true},      {0x1, true},      {0x4, true},            {0x8, true},         {0x1000, true},
             {0x4000, true},   {0x200000, true}, {0x400000, true},       {0x80002, true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Bits);
    if (c.Refuse) {
      try {
        InfoServiceInvocableVerifiee<INotifieurCSCommandesModifications>(c.Bits);
        ADD_FAILURE() << "accepted";
      } catch (const Exception& e) {
        // The message has to name the interface, so that a refusal can be traced to its
        // declaration.
        EXPECT_NE(e.Message().find(u"INotifieurCSCommandesModifications"), String::npos);
      }
    } else {
      EXPECT_NO_THROW(InfoServiceInvocableVerifiee<INotifieurCSCommandesModifications>(c.Bits));
    }
  }
}

TEST(AutorisationsServices, AMethodOptionChangedToAReservedBitIsRefused) {
  // Every invocable interface the folders below declare builds a valid description.
  Ref<IInfoServiceInvocable> info = InfoServiceInvocableVerifiee<INotifieurCSCommandesModifications>();
  TInfoMethodeServiceInvocable* methode = info->ChercherMethode(u"SurNotificationCommandes");
  ASSERT_NE(methode, nullptr);
  // Written through the pointer into the description itself, so the check below sees the change.
  methode->AutorisationsSpeciales = 0x80000 | 0x2;
  EXPECT_THROW(VerifierAutorisationsService(*info), Exception);
}

}  // namespace
}  // namespace orv
