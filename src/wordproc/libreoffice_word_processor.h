#pragma once

#include "wordproc/document_objects.h"
#include "wordproc/word_processor.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace quarbel {

struct HelperOptions {
  std::filesystem::path helper;   // the quarbel-wordproc executable
  std::filesystem::path profiles; // LibreOffice profiles; empty for the helper's default
  std::chrono::milliseconds startLimit{std::chrono::minutes(2)};
  // How long one call (opening a document, saving its page) may take before the helper is
  // ended and the document fails.
  std::chrono::milliseconds callLimit{std::chrono::minutes(2)};
  std::chrono::milliseconds quitLimit{std::chrono::seconds(20)};
  // The helper's address space in MiB; 0 for DefaultHelperMemoryLimitMB(). A document that
  // needs more fails alone instead of taking the machine's memory.
  size_t memoryLimitMB = 0;
};

// Half of the machine's memory, at least 1 GiB and at most 4 GiB.
size_t DefaultHelperMemoryLimitMB();

// The word processor as our helper process: started once and kept for every document of a
// conversion. A helper that dies or does not answer in time is ended and turns into an
// error for the document at hand; the next document starts a new one. The helper ends with
// quit(), with this object, and with the program.
class LibreOfficeWordProcessor final : public WordProcessor {
public:
  explicit LibreOfficeWordProcessor(HelperOptions options);
  ~LibreOfficeWordProcessor() override;
  LibreOfficeWordProcessor(const LibreOfficeWordProcessor&) = delete;
  LibreOfficeWordProcessor& operator=(const LibreOfficeWordProcessor&) = delete;

  bool start() override;
  void open(const std::filesystem::path& document) override;
  void saveAsWebPage(const std::filesystem::path& page) override;
  void close() override;
  void quit() override;
  void abort() override { aborted_ = true; }

  // False once a helper said its LibreOffice cannot read formulas (no formula module).
  bool readsFormulas() const { return formulas_; }

  // The helper's process id while it runs, else 0.
  pid_t helperProcess() const { return pid_; }

private:
  enum class Started { Ready, Missing };
  Started Spawn();
  std::string Call(const std::string& command, std::chrono::milliseconds limit);
  // The next reply line; throws Error when the helper dies or the time runs out.
  std::string ReadLine(std::chrono::milliseconds limit);
  void Kill();
  // The mended copy of a document (see CheckWordDocumentFile) that the helper reads instead of
  // the teacher's file; it lives in a folder of its own that goes with the document.
  std::filesystem::path RepairedCopy(const std::filesystem::path& document);
  void DropRepairedCopy();
  // Draws every formula of `objects` again, finer (FormulaPictureDocument), and every drawing
  // with words in its shapes with those words (DrawingPictureDocuments, from the document's
  // flat ODF), as pictures beside `page`, and notes each in its object; what cannot be drawn
  // keeps the picture the page has.
  void DrawPictures(DocumentObjects& objects, const std::string& flatOdt,
                    const std::filesystem::path& page);
  // Draws the one-page document `drawing` through the helper into the picture `name` beside
  // `page`, at `scale` times the page's pixels; false when it could not be drawn.
  bool DrawPicture(const std::filesystem::path& drawing, const std::string& document,
                   const std::filesystem::path& page, const std::string& name, int scale,
                   bool transparent, DocumentObject& object);

  HelperOptions options_;
  pid_t pid_ = 0;
  int socket_ = -1;
  std::string pending_;  // bytes read past the last reply line
  bool started_ = false; // start() succeeded: a dead helper may be replaced
  std::filesystem::path repairedFolder_;
  std::filesystem::path document_; // the open document, as the caller named it
  bool formulas_ = true;           // the helper's LibreOffice reads formulas
  bool pictureExport_ = true;      // and can draw pages as pictures (Draw's picture export)
  std::atomic<bool> aborted_{false};
};

} // namespace quarbel
