#include "generator/generate_textbook.h"

#include "book/page_names.h"
#include "pictures/builtin_icons.h"
#include "resources/embedded_files.h"
#include "structure/node_text.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/paths.h"
#include "text/replace_all.h"
#include "text/safe_file_name.h"
#include "text/text_case.h"
#include "wordproc/html_tree.h"
#include "wordproc/page_cache.h"
#include "wordproc/word_processor.h"
#include "writers/classic/menu_page.h"
#include "writers/classic/navigation.h"
#include "writers/classic/style_sheets.h"
#include "writers/classic/title_page.h"
#include "writers/classic/word_page.h"
#include "writers/classic/wrapper_pages.h"
#include "writers/gift/gift_page.h"
#include "writers/gift/gift_questions.h"
#include "writers/html_plain_text.h"
#include "writers/html_text.h"
#include "writers/modern/modern_textbook.h"
#include "writers/page_notes.h"
#include "writers/page_pictures.h"
#include "writers/page_questions.h"
#include "writers/question_markup.h"

#include <map>

namespace quarbel {
namespace {

struct IconFile {
  const char* name;
  BuiltInIcon builtIn;
};
constexpr IconFile kIconFiles[kIconCount] = {{kIconFileNames[HomeIcon], BuiltInIcon::Home},
                                             {kIconFileNames[PreviousIcon], BuiltInIcon::Previous},
                                             {kIconFileNames[ForwardIcon], BuiltInIcon::Forward},
                                             {kIconFileNames[MinusIcon], BuiltInIcon::Minus},
                                             {kIconFileNames[PlusIcon], BuiltInIcon::Plus}};

// The extension an icon is written with: its file's, or ".gif" for the built-in picture.
std::string IconExtension(const IconPicture& icon) {
  return icon.bytes.empty() || icon.extension.empty() ? ".gif" : icon.extension;
}

void WriteTheRest(const GenerationInput& input, const std::vector<BookEntry>& book,
                  TextbookFolder& folder, const std::string& styleName, int pages);

// "Документ "…" не вдалося перетворити на сторінку:" and the cause on the next line.
std::string DocumentFailure(const std::string& path, const std::string& cause) {
  if (cause.find(path) != std::string::npos)
    return cause; // the cause names the document already
  return Cp1251FromUtf8("Документ \"") + path +
         Cp1251FromUtf8("\" не вдалося перетворити на сторінку:\n") + cause;
}

// Whether the parsed Word page shows nothing at all: no text, no picture, no formula, no
// table. It reads the walk's own parse of the page.
bool HoldsSomething(xmlNode* node) {
  for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
    for (const char* shown : {"img", "math", "table", "object", "svg"})
      if (html::IsElement(child, shown))
        return true;
    if (HoldsSomething(child))
      return true;
  }
  return false;
}

bool IsEmptyPage(xmlDoc* page) {
  xmlNode* root = page ? xmlDocGetRootElement(page) : nullptr;
  xmlNode* body = nullptr;
  for (xmlNode* child = root ? root->children : nullptr; child && !body; child = child->next)
    if (html::IsElement(child, "body"))
      body = child;
  return body && !HoldsSomething(body) && html::IsBlank(html::TextOf(body));
}

class Walk {
public:
  Walk(const GenerationInput& input, TextbookFolder& folder, WordPages& pages,
       ProgressSink& progress)
      : input_(input), folder_(folder), pages_(pages), progress_(progress) {
    if (!input.styleFile.empty())
      styleSafeName_ = MakeSafeFileName(input.styleFile);
  }

  // Gives the document its page; false when the word processor turned out to be missing.
  // What ends the walk at a document is kept for the teacher (documentError).
  bool Page(const BookEntry& entry) {
    const std::string& path = entry.document;
    try {
      return MakePage(entry);
    } catch (const DocumentError& error) {
      if (input_.strict) {
        documentError_ = DocumentFailure(path, error.text());
        throw;
      }
      // One document that cannot be made into a page: its page says so, the teacher hears of
      // it, and the conversion goes on.
      failures_.push_back(DocumentFailure(path, error.text()));
      FailedDocumentPage(entry, error.text());
      return true;
    } catch (const Error& error) {
      documentError_ = DocumentFailure(path, error.text());
      throw;
    } catch (const std::filesystem::filesystem_error& error) {
      documentError_ = DocumentFailure(path, SystemErrorText(error.code().value()));
      throw;
    } catch (const std::exception&) {
      documentError_ = DocumentFailure(path, Cp1251FromUtf8("невідома помилка"));
      throw;
    }
  }

  bool MakePage(const BookEntry& entry) {
    const std::string& path = entry.document;
    const int page = entry.page;
    const PageKind kind = entry.kind;
    const std::string& pageName = entry.pageName;
    pageDocuments_[pageName] = path;
    Lines lines;
    if (kind == PageKind::Word) {
      WordPages::Outcome outcome = pages_.Take(wordPages_++, [this] { progress_.ProcessEvents(); });
      if (outcome.state == WordPages::Outcome::State::Missing)
        return false;
      if (outcome.state == WordPages::Outcome::State::Failed)
        std::rethrow_exception(outcome.failure);
      const std::string stem = PageStem(page);
      // Its links lead from the folder the textbook goes to, wherever the page was made.
      const ConvertedPage written = RenamedForPage(
          RebasedForFolder(std::move(outcome.page),
                           input_.outputFolder.empty() ? folder_.path() : input_.outputFolder),
          stem);
      for (const auto& [name, bytes] : written.files)
        folder_.WriteBytes(name, bytes);
      // The word processor writes Windows-1251. A picture the document itself holds damaged
      // is left out of the page, and named in the notes; one cut short on this side fails it.
      const std::vector<std::string> damaged = DamagedPagePictures(folder_, written.html);
      const std::string html = WithoutPictures(written.html, damaged);
      for (const std::string& picture : damaged)
        folder_.Remove(picture);
      if (!damaged.empty()) {
        std::string names;
        for (size_t i = 0; i < damaged.size() && i < 5; ++i)
          names += (i ? ", " : " (") + damaged[i];
        names += damaged.size() > 5 ? ", …)" : ")";
        notes_.push_back(
            "\"" + path +
            "\": " + Cp1251FromUtf8("пошкоджені малюнки документа, яких сторінка не показує: ") +
            std::to_string(damaged.size()) + names);
      }
      // One reading of the page serves its notes and its questions.
      lines = SplitLines(html);
      const html::Document tree = html::ParseHtml(Utf8FromCp1251(html));
      if (IsEmptyPage(tree.get()))
        notes_.push_back(
            "\"" + path + "\": " +
            Cp1251FromUtf8("сторінка вийшла порожньою: текстовий процесор не виніс із документа "
                           "ні тексту, ні малюнків. Якщо документ не порожній, текстовому "
                           "процесорові могло забракнути пам'яті чи часу."));
      for (std::string& note : PageNotes(tree.get(), path))
        notes_.push_back(std::move(note));
      PageQuestions found = RecognizeQuestions(tree.get(), lines);
      for (const std::string& note : found.notes)
        notes_.push_back("\"" + path + "\": " + Cp1251FromUtf8Lossy(note));
      // The questions to answer on the page, and the script that checks them.
      if (!found.runs.empty())
        WriteQuestionScript();
      shownQuestions_[pageName] = ShowQuestionsToAnswer(lines, found);
      if (!input_.questionsFile.empty())
        // Under the document's title in the course.
        questions_.push_back({PlainTextOfHtml(Utf8FromCp1251(TypedTextAsHtml(entry.typedTitle))),
                              std::move(found.questions)});
      CleanUpWordPage(lines, page, input_.encoding, !styleSafeName_.empty());
    } else if (kind == PageKind::Gift) {
      const GiftDocument gift = ReadGift(ReadFileBytes(FsPath(path)));
      for (const std::string& note : gift.notes)
        notes_.push_back("\"" + path + "\": " + Cp1251FromUtf8Lossy(note));
      const std::string title = PlainTextOfHtml(Utf8FromCp1251(TypedTextAsHtml(entry.typedTitle)));
      GiftPage made = GiftPageOf(gift, title);
      lines = std::move(made.lines);
      if (!made.runs.empty())
        WriteQuestionScript();
      if (!input_.questionsFile.empty()) {
        std::vector<Question> all;
        for (const std::vector<Question>& run : made.runs)
          all.insert(all.end(), run.begin(), run.end());
        questions_.push_back({title, std::move(all)});
      }
      shownQuestions_[pageName] = std::move(made.runs);
      CleanUpWordPage(lines, page, input_.encoding, !styleSafeName_.empty());
    } else {
      folder_.CreateFolder("other");
      lines = WrapperPage(kind, path, entry.copyName, page);
    }
    FinishPage(lines, styleSafeName_, input_.pageColour);
    folder_.WriteText(pageName, JoinLines(lines), input_.encoding);
    return true;
  }

  void Quit() { pages_.Stop(); }

  // The documents that got a page saying they could not be converted, with their causes.
  const std::vector<std::string>& failures() const { return failures_; }

  const std::string& styleSafeName() const { return styleSafeName_; }
  // What ended the walk at a document, for the teacher; empty when nothing did.
  const std::string& documentError() const { return documentError_; }
  const std::vector<DocumentQuestions>& questions() const { return questions_; }
  // The questions of each block a page shows for answering, in page order.
  std::vector<std::vector<Question>> ShownQuestions(const std::string& pageName) const {
    const auto found = shownQuestions_.find(pageName);
    return found == shownQuestions_.end() ? std::vector<std::vector<Question>>() : found->second;
  }
  // The document a page of the walk was made from; empty for any other file.
  std::string DocumentOfPage(const std::string& name) const {
    const auto found = pageDocuments_.find(name);
    return found == pageDocuments_.end() ? std::string() : found->second;
  }
  // What the pages could not carry, document by document.
  std::vector<std::string>& notes() { return notes_; }

private:
  // A page in a Word page's shape, so every look shows it as it shows a document, that says
  // which document could not be converted and why (its path shortened to its file name: the
  // teacher's folders are no business of the reader's).
  void FailedDocumentPage(const BookEntry& entry, const std::string& cause) {
    const std::string name(FileNameOf(entry.document));
    const std::string shown = ReplaceAll(cause, entry.document, name);
    Lines lines = {"<html>",
                   "<head>",
                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
                   "<title></title>",
                   "</head>",
                   "<body>",
                   "<p class=\"quarbel-failed\">" +
                       HtmlEscaped(Cp1251FromUtf8("Документ \"") + name +
                                   Cp1251FromUtf8("\" не вдалося "
                                                  "перетворити: ") +
                                   shown) +
                       "</p>",
                   "</body>",
                   "</html>"};
    CleanUpWordPage(lines, entry.page, input_.encoding, !styleSafeName_.empty());
    FinishPage(lines, styleSafeName_, input_.pageColour);
    folder_.WriteText(entry.pageName, JoinLines(lines), input_.encoding);
  }

  // The script that checks the questions on the pages, once.
  void WriteQuestionScript() {
    if (questionScriptWritten_)
      return;
    questionScriptWritten_ = true;
    folder_.WriteBytes(kQuestionScript, EmbeddedFile(kQuestionScript));
  }

  Lines WrapperPage(PageKind kind, const std::string& path, const std::string& safe, int page) {
    if (kind == PageKind::Unlisted)
      return UnlistedPage(page, path);
    // The modern look plays videos itself.
    if (kind == PageKind::Video && !playerWritten_ && input_.layout == TextbookLayout::Classic) {
      playerWritten_ = true;
      folder_.WriteBytes("mediaplayer.swf", EmbeddedFile("mediaplayer.swf"));
      folder_.WriteBytes("swfobject.js", EmbeddedFile("swfobject.js"));
    }
    folder_.CopyIfAbsent(FsPath(path), "other/" + safe);
    switch (kind) {
    case PageKind::Video: return VideoPage(page, safe);
    case PageKind::Image: return ImagePage(page, safe);
    default:
      folder_.CopyIfAbsent(input_.programFolder / "Icons" / "Software" / TypeIconSource(kind),
                           "img/" + TypeIconTarget(kind));
      return IconPage(page, safe, kind);
    }
  }

  const GenerationInput& input_;
  TextbookFolder& folder_;
  WordPages& pages_;
  ProgressSink& progress_;
  std::string styleSafeName_;
  size_t wordPages_ = 0; // Word pages taken so far
  bool playerWritten_ = false;
  bool questionScriptWritten_ = false;
  std::string documentError_;
  std::vector<std::string> failures_;
  std::vector<std::string> notes_;
  std::map<std::string, std::string> pageDocuments_; // page name -> document
  std::vector<DocumentQuestions> questions_;         // when the input asks for them
  std::map<std::string, std::vector<std::vector<Question>>> shownQuestions_; // by page name
};

// A word processor that passes every call to one of the caller's.
class BorrowedWordProcessor final : public WordProcessor {
public:
  explicit BorrowedWordProcessor(WordProcessor& word) : word_(word) {}
  bool start() override { return word_.start(); }
  void open(const std::filesystem::path& document) override { word_.open(document); }
  void saveAsWebPage(const std::filesystem::path& page) override { word_.saveAsWebPage(page); }
  void close() override { word_.close(); }
  void quit() override { word_.quit(); }
  void abort() override { word_.abort(); }

private:
  WordProcessor& word_;
};

} // namespace

std::vector<std::filesystem::path> WordDocumentsOf(const std::vector<BookEntry>& book) {
  std::vector<std::filesystem::path> documents;
  for (const BookEntry& entry : book)
    if (entry.IsPage() && entry.kind == PageKind::Word)
      documents.push_back(FsPath(entry.document));
  return documents;
}

std::vector<std::filesystem::path> WordDocumentsOf(const Outline& outline) {
  return WordDocumentsOf(BookEntriesOf(outline));
}

std::function<std::unique_ptr<WordProcessor>()> BorrowWordProcessor(WordProcessor& word) {
  return [&word] { return std::make_unique<BorrowedWordProcessor>(word); };
}

GenerationResult GenerateTextbook(const GenerationInput& input, TextbookFolder& folder,
                                  WordProcessor& word, ProgressSink& progress) {
  WordPageOptions options;
  options.factory = BorrowWordProcessor(word);
  options.jobs = 1;
  options.scratch = folder.path().string() + "-scratch";
  return GenerateTextbook(input, folder, options, progress);
}

GenerationResult GenerateTextbook(const GenerationInput& input, TextbookFolder& folder,
                                  const WordPageOptions& word, ProgressSink& progress,
                                  std::vector<BookNode>* book, std::vector<std::string>* notes,
                                  std::string* gift) {
  WordPageOptions options = word;
  if (options.scratch.empty())
    options.scratch = folder.path().string() + "-scratch";
  // The page cache only saves time: one that cannot be used now is left out, and the teacher
  // hears of it once.
  std::optional<std::string> cacheNote;
  // The course as a book, computed once for the walk and every writer.
  const std::vector<BookEntry> entries = BookEntriesOf(input.outline);
  const std::vector<std::filesystem::path> wordDocuments = WordDocumentsOf(entries);
  if (options.cache && !wordDocuments.empty()) {
    if (const std::optional<std::string> reason = options.cache->Unusable()) {
      cacheNote = Cp1251FromUtf8("Кеш сторінок недоступний: \"") +
                  PathForMessage(options.cache->folder()) + "\": " + *reason +
                  Cp1251FromUtf8(". Сторінки зроблено без нього.");
      options.cache = nullptr;
    }
  }
  WordPages wordPages(options, wordDocuments);
  Walk walk(input, folder, wordPages, progress);
  // Every text of the textbook is shaped in memory and written once, at the end.
  folder.HoldTexts();
  if (!input.styleFile.empty())
    folder.CopyIfAbsent(FsPath(input.styleFile), walk.styleSafeName());

  progress.SetMaximum(static_cast<int>(input.outline.size()));
  int position = 1;
  progress.SetPosition(position);
  int pages = 0;
  try {
    for (const BookEntry& entry : entries) {
      progress.ProcessEvents();
      if (entry.IsPage()) {
        if (!walk.Page(entry)) {
          walk.Quit();
          return GenerationResult::WordProcessorMissing;
        }
        ++pages;
      }
      progress.SetPosition(++position);
    }
  } catch (const std::exception&) {
    // A document that could not be made into a page ends the conversion there, with its
    // cause: no later step is left to notice. The pages made before it are written.
    walk.Quit();
    try {
      folder.Flush();
    } catch (const std::exception&) {
    }
    if (!walk.documentError().empty())
      throw Error(walk.documentError());
    throw;
  }
  walk.Quit();
  if (options.cache)
    options.cache->Trim();
  try {
    if (book) {
      *book = CollectBookNodes(input, entries, folder, input.package == TextbookPackage::Epub);
      for (BookNode& node : *book)
        node.questionRuns = walk.ShownQuestions(node.page);
    }
    if (input.layout == TextbookLayout::Modern)
      WriteModernTextbook(input, entries, folder, walk.styleSafeName(), pages);
    else
      WriteTheRest(input, entries, folder, walk.styleSafeName(), pages);
  } catch (const std::exception&) {
    // The document that ended the walk is the cause the teacher needs to hear of.
    if (!walk.documentError().empty())
      throw Error(walk.documentError());
    throw;
  }
  // A page that cannot be written whole fails the conversion at its document.
  std::string failing;
  try {
    folder.Flush(&failing);
  } catch (const Error& error) {
    const std::string document = walk.DocumentOfPage(failing);
    throw Error(document.empty() ? error.text() : DocumentFailure(document, error.text()));
  }
  if (!input.questionsFile.empty()) {
    const std::string text = GiftOf(walk.questions());
    if (gift)
      *gift = text;
    else
      ReplaceFileBytes(input.questionsFile, text);
  }
  progress.SetPosition(++position);
  if (notes) {
    // The documents without their pages come first: the teacher must not miss them.
    *notes = walk.failures();
    if (cacheNote)
      notes->push_back(*cacheNote);
    notes->insert(notes->end(), walk.notes().begin(), walk.notes().end());
  }
  return GenerationResult::Done;
}

namespace {

void WriteTheRest(const GenerationInput& input, const std::vector<BookEntry>& book,
                  TextbookFolder& folder, const std::string& styleName, int pages) {
  std::array<std::string, kIconCount> extensions;
  for (int i = 0; i < kIconCount; ++i)
    extensions[i] = IconExtension(input.icons[i]);

  if (pages != 1 && input.navigation)
    AddPageNavigation(folder, pages, input.encoding, extensions[PreviousIcon],
                      extensions[ForwardIcon]);

  const bool stockStyle =
      !input.styleFile.empty() && LowerCaseText(FileNameOf(input.styleFile)) == "default.css";
  MenuOptions menu;
  menu.encoding = input.encoding;
  menu.styleSheet = input.styleFile.empty() || stockStyle ? "menu.css" : styleName;
  menu.titlePage = input.titlePage;
  menu.authorPage = input.authorPage;
  menu.homeExtension = extensions[HomeIcon];
  menu.minusExtension = extensions[MinusIcon];
  menu.plusExtension = extensions[PlusIcon];
  WriteMenuPageOfBook(book, folder, menu);

  if (input.styleFile.empty())
    WriteMenuStyleSheet(folder, input.menuColour, input.encoding);
  else if (stockStyle)
    WriteStockMenuStyleSheet(folder, input.encoding);

  PageStyle style{input.encoding, styleName, input.pageColour, input.ruleColour};
  if (input.titlePage)
    WriteTitlePage(folder, input.title, style);
  else
    WriteIndexPage(folder, input.title.texts[Discipline], false, input.encoding);
  if (input.authorPage)
    WriteAuthorPage(folder, input.author, style);

  for (int i = 0; i < kIconCount; ++i) {
    const IconPicture& icon = input.icons[i];
    folder.WriteBytes(std::string("img/") + kIconFiles[i].name + extensions[i],
                      icon.bytes.empty() ? BuiltInIconGif(kIconFiles[i].builtIn) : icon.bytes);
  }
}

} // namespace

} // namespace quarbel
