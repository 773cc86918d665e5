// vexa-check: loads an install tree with the plugin's own catalogue, reports
// what will make the plugin behave badly there and summarises the mission
// boards of a first dock at every base.
//
//   vexa-check --root DIR [--html FILE] [--gnuplot PROGRAM]
//
// Exit code 0 when nothing was found, 1 when problems were found (notes alone
// do not count), 2 when the tree cannot be read. The page's chart is drawn by
// PROGRAM (default gnuplot).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board_summary.h"
#include "catalogue_checks.h"
#include "finding.h"
#include "html_page.h"
#include "npc_checks.h"
#include "path_checks.h"
#include "resource_checks.h"
#include "tree_load.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: vexa-check --root DIR [--html FILE] [--gnuplot PROGRAM]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  std::string html;
  std::string gnuplot = "gnuplot";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
      root = argv[++i];
    } else if (std::strcmp(argv[i], "--html") == 0 && i + 1 < argc) {
      html = argv[++i];
    } else if (std::strcmp(argv[i], "--gnuplot") == 0 && i + 1 < argc) {
      gnuplot = argv[++i];
    } else {
      return usage();
    }
  }
  if (root.empty()) return usage();
  const std::filesystem::path rootPath = std::filesystem::absolute(root);
  const std::filesystem::path htmlPath =
      html.empty() ? std::filesystem::path() : std::filesystem::absolute(html);

  std::string error;
  if (!check::loadTree(rootPath, error)) {
    std::fprintf(stderr, "vexa-check: %s\n", error.c_str());
    return 2;
  }
  std::vector<check::Finding> findings;
  check::checkBaseOwners(findings);
  check::checkEnemies(findings);
  check::checkPlayerGroups(findings);
  check::checkMarkets(findings);
  check::checkPaths(findings);
  check::checkNpcConfig(findings);
  check::checkResourceStrings(findings);
  const check::BoardSummary summary = check::playFirstDocks();

  int problems = 0;
  for (const check::Finding& finding : findings) {
    std::printf("%s\n", check::findingLine(finding).c_str());
    if (finding.severity == check::Severity::problem) ++problems;
  }
  for (const std::string& line : check::summaryLines(summary)) std::printf("%s\n", line.c_str());
  std::printf("vexa-check: %d problems, %d notes\n", problems, static_cast<int>(findings.size()) - problems);
  if (!htmlPath.empty()) {
    std::string pageError;
    if (!check::writeHtmlPage(htmlPath, findings, summary, gnuplot, pageError)) {
      std::fprintf(stderr, "vexa-check: %s\n", pageError.c_str());
      return 2;
    }
    if (!pageError.empty()) std::fprintf(stderr, "vexa-check: %s\n", pageError.c_str());
    std::printf("vexa-check: wrote %s\n", htmlPath.string().c_str());
  }
  return check::hasProblems(findings) ? 1 : 0;
}
