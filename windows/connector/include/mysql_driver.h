// The MySQL driver of the connector.
#pragma once

#include "cppconn/driver.h"

namespace sql::mysql {

// The process's MySQL driver (the same as get_driver_instance()).
sql::Driver* get_driver_instance();

}  // namespace sql::mysql
