#pragma once

#include <filesystem>
#include <string>

// Documents that a test suite keeps in a folder of the build, so that every test process of
// the suite (and every build) does not make them again: a document is written only when its
// bytes changed, and LibreOffice's export of it into another format is made again only then.
// The folder is locked while the object lives, keeping parallel test processes apart.
namespace quarbel::testing {

class KeptDocuments {
public:
  // `profiles`: where soffice keeps its profile ("<profiles>/soffice").
  KeptDocuments(std::filesystem::path folder, std::filesystem::path profiles);
  ~KeptDocuments();
  KeptDocuments(const KeptDocuments&) = delete;
  KeptDocuments& operator=(const KeptDocuments&) = delete;

  // True when the document is new or its bytes changed.
  bool Write(const std::string& name, const std::string& bytes);

  // LibreOffice's own export of the document into `format` beside it, made again when the
  // source `changed` or the export is missing; a failed export fails the test.
  void Convert(const std::string& name, bool changed, const std::string& format);

private:
  std::filesystem::path folder_;
  std::filesystem::path profiles_;
  int lock_ = -1;
};

} // namespace quarbel::testing
