#pragma once
// The stop a call must end in: its message, as the run layer would write it
// to the terminal. A call that returns instead is a test failure.
#include <gtest/gtest.h>

#include <string>

#include "common/stop_run.h"

namespace tavirkon::test {

template <class Call>
RunStopped stop_of(Call&& call) {
  try {
    call();
  } catch (const RunStopped& stop) {
    return stop;
  }
  ADD_FAILURE() << "the call returned without a stop";
  return RunStopped("(no stop)");
}

template <class Call>
std::string stop_message(Call&& call) {
  return stop_of(call).message;
}

}  // namespace tavirkon::test
