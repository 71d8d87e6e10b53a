#pragma once

#include "book/book_model.h"

#include "book/generation_input.h"
#include "generator/word_pages.h"
#include "writers/epub/book_content.h"
#include "writers/textbook_folder.h"

namespace quarbel {

class WordProcessor;

enum class GenerationResult { Done, WordProcessorMissing };

// Writes the whole textbook into `folder`: a page per document node in display order (Word
// documents through the word processor, started at the first one; other documents copied
// into other/ and wrapped), then navigation, the menu, the style sheets, the frameset with
// the title page, the author page and the icons. An error with one document ends the walk
// quietly; the pages written so far go on, and the menu then fails on the first missing
// page. Every other error is thrown. A document that is itself at fault (DocumentError) gets a
// page saying so instead, and is listed first among the notes, unless the input is strict.
//
// The Word documents are made into pages as WordPageOptions says (helpers side by side, the
// page cache); the textbook is the same for any number of helpers. With `book`, the course's
// pages as the walk made them are kept there for a package, before the look's writer turns
// them into the textbook's pages. With `notes`, what the Word pages could not carry
// (PageNotes) is listed there for the teacher. With `gift` and the input's questionsFile, the
// course's self-check questions in GIFT are left there, for the caller to write once the
// textbook is in place.
GenerationResult GenerateTextbook(const GenerationInput& input, TextbookFolder& folder,
                                  const WordPageOptions& word, ProgressSink& progress,
                                  std::vector<BookNode>* book = nullptr,
                                  std::vector<std::string>* notes = nullptr,
                                  std::string* gift = nullptr);

// One word processor of the caller's, the documents one after another, no page cache.
GenerationResult GenerateTextbook(const GenerationInput& input, TextbookFolder& folder,
                                  WordProcessor& word, ProgressSink& progress);

// The Word documents of a course, in course order.
std::vector<std::filesystem::path> WordDocumentsOf(const Outline& outline);
std::vector<std::filesystem::path> WordDocumentsOf(const std::vector<BookEntry>& book);

// A factory for WordPageOptions that hands out the caller's own word processor (once at a
// time); the caller keeps it.
std::function<std::unique_ptr<WordProcessor>()> BorrowWordProcessor(WordProcessor& word);

} // namespace quarbel
