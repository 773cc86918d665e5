// The three connection modes a database test may run in, for suites
// parameterised over them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "db/settings.h"

enum class ConnectionModeCase { connectionPerOperation, keptConnection, writeBehind };

// Sets the connection settings of `mode`.
inline void useConnectionMode(ConnectionModeCase mode) {
  SQLKeepConnection = mode != ConnectionModeCase::connectionPerOperation;
  SQLWriteBehind = mode == ConnectionModeCase::writeBehind;
}

// The name of a case of the mode parameter.
inline std::string connectionModeCaseName(const ::testing::TestParamInfo<ConnectionModeCase>& info) {
  switch (info.param) {
    case ConnectionModeCase::connectionPerOperation:
      return "ConnectionPerOperation";
    case ConnectionModeCase::keptConnection:
      return "KeptConnection";
    case ConnectionModeCase::writeBehind:
      return "WriteBehind";
  }
  return "";
}

// The three modes, as the values of the parameter.
inline auto allConnectionModes() {
  return ::testing::Values(ConnectionModeCase::connectionPerOperation, ConnectionModeCase::keptConnection,
                           ConnectionModeCase::writeBehind);
}
