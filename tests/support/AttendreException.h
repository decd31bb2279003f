// The exception matcher of the tests: the action raises E (or a descendant)
// with exactly the given message, or with what a check of the caught exception
// accepts. A test writes one line instead of try / FAIL / catch.
//   test::AttendreException<EConvertError>([&] { Hex(u"zz"); }, u"Caractère hexadécimal incorrect");
//   test::AttendreException<EResultat>([&] { Lire(); }, [](const EResultat& e) { EXPECT_TRUE(e.Erreur()); });
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <utility>

#include "platform/rtl/Exceptions.h"

namespace orv::test {

template <class E = Exception, class F, class V>
  requires std::invocable<V&, const E&>
void AttendreException(F&& AAction, V&& AVerifier) {
  try {
    std::forward<F>(AAction)();
  } catch (const E& e) {
    AVerifier(e);
    return;
  }
  ADD_FAILURE() << "no exception";
}

template <class E = Exception, class F>
void AttendreException(F&& AAction, StringView AMessage) {
  try {
    std::forward<F>(AAction)();
  } catch (const E& e) {
    EXPECT_EQ(e.Message(), AMessage);
    return;
  }
  ADD_FAILURE() << "no exception, expected: " << UTF8Encode(AMessage);
}

}  // namespace orv::test
