#include "sample_db_test.h"

#include "frame/plugin.h"
#include "host/plugin_host.h"

void SampleDbTest::SetUp() {
  DbTest::SetUp();
  server_ = std::make_unique<testing_support::SampleServer>();  // loads the plugin afresh: no settings
  pointAtDatabase();
  sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA");
  pluginEnabled = true;
}

void SampleDbTest::TearDown() {
  sim::pluginHost().clear();
  server_.reset();  // the plugin as freshly loaded again, the sample's copy removed
  DbTest::TearDown();
}
