// What formulas cost a Word page: the same lecture with its eight formulas (MathML, linear
// text, a sharp picture each) and with a word of plain text in place of each, through one
// helper, document after document.
//
//   formula_bench PROGRAM_FOLDER WORK_FOLDER

#include "support/formula_fixtures.h"
#include "support/test_support.h"
#include "wordproc/libreoffice_word_processor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 10;

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: formula_bench PROGRAM_FOLDER WORK_FOLDER\n");
    return 2;
  }
  const fs::path program = argv[1];
  const fs::path work = fs::absolute(argv[2]) / "formulas";
  fs::remove_all(work);
  fs::create_directories(work / "pages");
  std::ifstream png(program / "Icons" / "Software" / "PDF.PNG", std::ios::binary);
  const std::string picture((std::istreambuf_iterator<char>(png)), {});
  const fs::path with = work / "with-formulas.docx";
  const fs::path without = work / "without-formulas.docx";
  quarbel::testing::WriteBytes(with, quarbel::testing::MakeFormulaDocx(picture, true));
  quarbel::testing::WriteBytes(without, quarbel::testing::MakeFormulaDocx(picture, false));

  quarbel::HelperOptions options;
  options.helper = program / "quarbel-wordproc";
  options.profiles = fs::absolute(argv[2]) / "profiles" / "helper";
  quarbel::LibreOfficeWordProcessor word(options);
  if (!word.start()) {
    std::fprintf(stderr, "LibreOffice is not installed\n");
    return 1;
  }
  // Median of kRounds conversions of one document.
  const auto time = [&](const fs::path& document) {
    std::vector<double> seconds;
    for (int i = 0; i < kRounds; ++i) {
      const auto t = Clock::now();
      word.open(document);
      word.saveAsWebPage(work / "pages" / "page.html");
      word.close();
      seconds.push_back(std::chrono::duration<double>(Clock::now() - t).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
  };
  time(without); // LibreOffice's first-document costs are not the formulas'
  const double plain = time(without);
  const double formulas = time(with);
  word.quit();
  std::printf("\nformulas: a lecture with %d formulas and 2 pictures, median of %d\n",
              quarbel::testing::kFixtureFormulas, kRounds);
  std::printf("  without formulas  %8.1f ms\n", plain * 1000);
  std::printf("  with formulas     %8.1f ms  (%.1f ms a formula)\n", formulas * 1000,
              (formulas - plain) * 1000 / quarbel::testing::kFixtureFormulas);
  return 0;
}
