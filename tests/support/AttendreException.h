// Test helper: the action raises E (or a descendant) with exactly this message.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Exceptions.h"

namespace orv {

template <class E = Exception>
void AttendreException(const std::function<void()>& AAction, StringView AMessage) {
  try {
    AAction();
    ADD_FAILURE() << "no exception, expected: " << UTF8Encode(AMessage);
  } catch (const E& e) {
    EXPECT_EQ(e.Message(), AMessage);
  }
}

}  // namespace orv
