#include "generator/convert_command.h"

#include "book/page_kind.h"
#include "generator/generate_textbook.h"
#include "generator/staged_textbook.h"
#include "structure/node_text.h"
#include "text/cp1251.h"
#include "text/error_text.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "text/replace_all.h"
#include "text/text_case.h"
#include "writers/epub/epub_book.h"
#include "writers/modern/modern_textbook.h"
#include "writers/package/zip_writer.h"
#include "writers/page_notes.h"
#include "writers/scorm/scorm_package.h"
#include "writers/textbook_folder.h"

#include <memory>
#include <new>
#include <optional>
#include <set>

namespace quarbel {
namespace {

std::string T(const char* utf8) {
  return Cp1251FromUtf8(utf8);
}

// Documents that become pages of their own and are never copied: no name check for them.
bool IsTextPagePath(const std::string& path) {
  return IsTextPage(PageKindOf(path));
}

// The package of a conversion that succeeded, made from the staged textbook and the pages the
// walk made; written beside its place, for the caller to put there.
std::unique_ptr<ZipWriter> MakePackage(const GenerationInput& input,
                                       const std::vector<BookNode>& nodes,
                                       const std::filesystem::path& staged) {
  auto zip = std::make_unique<ZipWriter>(PackageFileOf(input.outputFolder, input.package));
  if (input.package == TextbookPackage::Epub) {
    WriteEpubBook(input, nodes, staged, *zip);
  } else {
    ScormCourse course;
    course.title = Utf8FromCp1251WithReferences(ModernCourseTitle(input));
    course.identifier = "quarbel-" + PackageUuid(input.outputFolder, course.title);
    course.tree = PageTree(nodes, false);
    for (const BookNode& node : nodes) {
      if (node.page.empty())
        continue;
      course.pages.push_back(node.page);
      for (ScormQuestion& question : ScormQuestionsOf(node.page, node.questionRuns))
        course.questions.push_back(std::move(question));
    }
    course.layout = input.layout;
    course.masteryScore = input.masteryScore;
    WriteScormPackage(course, staged, *zip);
  }
  zip->Finish();
  return zip;
}

// The package of what the folder will hold once the textbook is in place: a page the teacher
// keeps goes in as edited. The staged page is put back afterwards, for the list of the
// textbook's files.
std::unique_ptr<ZipWriter> MakePackageAsKept(const GenerationInput& input,
                                             const std::vector<BookNode>& nodes,
                                             const std::filesystem::path& staged,
                                             const std::set<std::filesystem::path>& keep) {
  std::vector<std::pair<std::filesystem::path, std::string>> made;
  for (const std::filesystem::path& page : keep) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(staged / page, error) ||
        !std::filesystem::is_regular_file(input.outputFolder / page, error))
      continue;
    made.emplace_back(page, ReadFileBytes(staged / page));
    WriteFileBytes(staged / page, ReadFileBytes(input.outputFolder / page));
  }
  std::unique_ptr<ZipWriter> package = MakePackage(input, nodes, staged);
  for (const auto& [page, bytes] : made)
    WriteFileBytes(staged / page, bytes);
  return package;
}

// The course without its documents that are not on disk, as the teacher agreed to convert it:
// they get no page and no menu entry, and the pages after them are numbered on. A missing
// document with nodes under it stays as a heading of its title, for them.
Outline WithoutMissingDocuments(const Outline& outline) {
  Outline kept;
  for (size_t i = 0; i < outline.size(); ++i) {
    const OutlineNode& node = outline[i];
    std::error_code error;
    if (IsDocumentText(node.text) &&
        !std::filesystem::exists(FsPath(PathFromNodeText(node.text)), error)) {
      if (i + 1 < outline.size() && outline[i + 1].depth > node.depth)
        kept.push_back({node.depth, TitleFromNodeText(node.text)});
      continue;
    }
    kept.push_back(node);
  }
  return kept;
}

// Names of the textbook's files for a message: the first ten, and how many more.
std::string FileNamesText(const std::vector<std::filesystem::path>& files) {
  std::string text;
  for (size_t i = 0; i < files.size() && i < 10; ++i)
    text += "\r\n" + PathForMessage(files[i]);
  if (files.size() > 10)
    text += T("\r\n… та ще ") + std::to_string(files.size() - 10);
  return text;
}

// Pages of the textbook in the chosen folder that were changed after the conversion that made
// them: the teacher chooses to replace them, keep them, or not convert. Nothing when the
// command stops here; else the pages to keep.
std::optional<std::set<std::filesystem::path>>
AskAboutEditedPages(const std::filesystem::path& folder, Prompts& prompts) {
  const std::vector<std::filesystem::path> edited = StagedTextbook::EditedPages(folder);
  if (edited.empty())
    return std::set<std::filesystem::path>{};
  switch (prompts.AskYesNoCancel(
      T("Сторінки, змінені після конвертування:") + FileNamesText(edited) +
      T("\r\n\r\nЗамінити їх?\r\n«Так» — замінити новими, «Ні» — зберегти змінені, "
        "«Скасувати» — не конвертувати."))) {
  case Answer::Cancel: return std::nullopt;
  case Answer::Yes: return std::set<std::filesystem::path>{};
  case Answer::No: break;
  }
  return std::set<std::filesystem::path>(edited.begin(), edited.end());
}

} // namespace

bool CheckCourseForConversion(const Outline& outline, Prompts& prompts,
                              const std::function<bool()>& wordRunning) {
  std::vector<std::string> documents;
  for (const OutlineNode& node : outline) {
    if (IsDocumentText(node.text))
      documents.push_back(PathFromNodeText(node.text));
  }
  if (documents.empty()) {
    prompts.Warning(T("Конвертування неможливе, додайте принаймні один документ !"));
    return false;
  }
  if (wordRunning()) {
    prompts.Warning(T("Конвертування неможливе, закрийте Microsoft Office Word !"));
    return false;
  }
  // A folder, a device or a pipe given as a document would never end being read.
  for (const std::string& path : documents) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(FsPath(path), error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      prompts.Warning(T("Конвертування неможливе: \"") + path +
                      T("\" не є файлом документа (це папка, пристрій чи канал)."));
      return false;
    }
  }
  // The question names the missing documents: the first ten, and how many more.
  std::vector<std::string> missing;
  for (const std::string& path : documents) {
    std::error_code error;
    if (!std::filesystem::exists(FsPath(path), error))
      missing.push_back(path);
  }
  if (!missing.empty()) {
    std::string question =
        T("Деякі документи зі структури не існують, бажаєте продовжити ?") + "\r\n";
    for (size_t i = 0; i < missing.size() && i < 10; ++i)
      question += "\r\n" + missing[i];
    if (missing.size() > 10)
      question += T("\r\n… та ще ") + std::to_string(missing.size() - 10);
    if (!prompts.AskYesNo(question))
      return false;
  }
  std::set<std::string_view> names;
  for (const std::string& path : documents) {
    if (IsTextPagePath(path))
      continue;
    if (!names.insert(FileNameOf(path)).second) {
      if (!prompts.AskYesNo(
              T("Деякі документи зі структури мають однакове ім'я, бажаєте продовжити ?")))
        return false;
      break;
    }
  }
  return true;
}

ConvertOutcome
ConvertCourse(GenerationInput input, Prompts& prompts, WordProcessor& word, ProgressSink& progress,
              const std::function<bool()>& wordRunning,
              const std::function<void(const std::filesystem::path&)>& openTextbook) {
  WordPageOptions options;
  options.factory = BorrowWordProcessor(word);
  options.jobs = 1;
  return ConvertCourse(std::move(input), prompts, options, progress, wordRunning, openTextbook);
}

ConvertOutcome
ConvertCourse(GenerationInput input, Prompts& prompts, const WordPageOptions& word,
              ProgressSink& progress, const std::function<bool()>& wordRunning,
              const std::function<void(const std::filesystem::path&)>& openTextbook) {
  if (!CheckCourseForConversion(input.outline, prompts, wordRunning))
    return ConvertOutcome::Refused;
  input.outline = WithoutMissingDocuments(input.outline);
  const auto chosen = prompts.ChooseFolder(T("Виберіть папку для збереження"));
  if (!chosen || chosen->empty())
    return ConvertOutcome::Cancelled;
  input.outputFolder = *chosen;
  // A file at the package's place that this program did not make is the teacher's.
  if (input.package != TextbookPackage::None) {
    const std::filesystem::path place = PackageFileOf(input.outputFolder, input.package);
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(place, error)) &&
        !ZipWriter::IsOurs(place) &&
        !prompts.AskYesNo(T("Файл \"") + PathForMessage(place) +
                          T("\" створено не цією програмою. Замінити його пакетом посібника?")))
      return ConvertOutcome::Refused;
  }
  const auto keep = AskAboutEditedPages(input.outputFolder, prompts);
  if (!keep)
    return ConvertOutcome::Cancelled;

  progress.SetMaximum(0);
  progress.SetPosition(0);
  progress.Show();
  // The textbook is written beside the chosen folder and put in place only when complete;
  // whatever fails, the chosen folder stays as it was.
  std::unique_ptr<StagedTextbook> staged;
  std::unique_ptr<ZipWriter> package;
  GenerationResult result;
  std::vector<std::string> notes;
  std::vector<std::filesystem::path> kept;
  try {
    staged = std::make_unique<StagedTextbook>(input.outputFolder);
    TextbookFolder folder(staged->path());
    folder.Prepare();
    std::vector<BookNode> nodes;
    const bool packaged = input.package != TextbookPackage::None;
    std::string gift;
    result =
        GenerateTextbook(input, folder, word, progress, packaged ? &nodes : nullptr, &notes, &gift);
    if (result == GenerationResult::Done) {
      // Every way packaging can fail comes before the textbook's folder is touched, and the
      // package takes the old one's place only once the folder holds the new textbook.
      if (packaged)
        package = MakePackageAsKept(input, nodes, staged->path(), *keep);
      // Files at textbook names that no conversion made are the teacher's: replaced only when
      // the teacher agrees.
      const std::vector<std::filesystem::path> foreign = staged->ForeignFiles(folder.copies());
      if (!foreign.empty() &&
          !prompts.AskYesNo(T("У папці \"") + PathForMessage(staged->target()) +
                            T("\" є файли, створені не цією програмою, на місці файлів "
                              "посібника:") +
                            FileNamesText(foreign) + T("\r\n\r\nЗамінити їх?"))) {
        package.reset();
        staged.reset();
        progress.Close();
        return ConvertOutcome::Refused;
      }
      for (const std::filesystem::path& page : *keep)
        if (std::filesystem::exists(staged->path() / page))
          kept.push_back(page);
      staged->Commit(folder.copies(), *keep);
      if (package)
        package->Commit();
      // The questions for Moodle's question bank go out with the textbook, not before it.
      if (!input.questionsFile.empty())
        ReplaceFileBytes(input.questionsFile, gift);
    }
  } catch (const std::exception& failure) {
    std::string cause = ErrorTextOf(failure);
    if (staged) // the teacher knows the chosen folder, not the staging folder beside it
      cause = ReplaceAll(cause, PathForMessage(staged->path()), PathForMessage(staged->target()));
    package.reset();
    staged.reset();
    progress.Close();
    prompts.Warning(T("Помилка при конвертуванні !") + "\n" + cause);
    return ConvertOutcome::Failed;
  }
  staged.reset();
  if (result == GenerationResult::WordProcessorMissing) {
    progress.Close();
    prompts.Warning(T("Для коректної роботи програми, необхідно встановити LibreOffice Writer !"));
    return ConvertOutcome::WordProcessorMissing;
  }
  progress.Close();
  std::string done = T("Конвертування успішно завершено !");
  if (package)
    done += "\n" + T("Пакет: ") + PathForMessage(package->target());
  if (!kept.empty())
    done += "\n\n" + T("Змінені сторінки збережено такими, як їх змінено:") + FileNamesText(kept);
  if (!notes.empty())
    done += "\n\n" + NotesText(notes);
  if (!openTextbook)
    prompts.Information(done);
  else if (prompts.InformationWithOffer(done, T("Відкрити посібник")))
    openTextbook(input.outputFolder / "index.html");
  return ConvertOutcome::Done;
}

} // namespace quarbel
