#pragma once

#include "book/book_entries.h"
#include "book/book_options.h"
#include "book/questions.h"
#include "writers/package/zip_writer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quarbel {

// A self-check question of the textbook as the platform hears of it: where it stands
// ("page1.html#quarbel-q1-2", the page and the question's id there), its interaction type
// ("choice", "true-false" or "fill-in") and its correct response as SCORM 1.2 writes it
// ("a", "a,c", "t", "кілограм").
struct ScormQuestion {
  std::string id;
  std::string type;
  std::string pattern;
  bool operator==(const ScormQuestion&) const = default;
};

// The questions a page shows for answering, block by block as the page numbers them.
std::vector<ScormQuestion> ScormQuestionsOf(const std::string& page,
                                            const std::vector<std::vector<Question>>& blocks);

// A SCORM 1.2 package of a finished textbook: the textbook's files as they are, a launch page
// (scorm.html) that shows the textbook and reports to the platform, its script
// (quarbel-scorm.js), and imsmanifest.xml. The textbook is one SCO: the platform launches
// scorm.html, and the student moves through the textbook's own menu and page turns. The
// manifest's organization is the course tree under that one launchable item.
struct ScormCourse {
  std::string title;              // UTF-8
  std::string identifier;         // the manifest's identifier, an XML name
  std::vector<MenuEntry> tree;    // the pages as PageTree gives them
  std::vector<std::string> pages; // every page in reading order ("page1.html", …)
  TextbookLayout layout = TextbookLayout::Classic;
  // With questions the score is the share answered correctly and the student passes with
  // masteryScore; without, the score is the share of the pages opened.
  std::vector<ScormQuestion> questions;
  int masteryScore = kDefaultMasteryScore;
};

// imsmanifest.xml for the course; `files` are the package's files (UTF-8, "/" between
// folders), the launch page and its script among them.
std::string ScormManifest(const ScormCourse& course, const std::vector<std::string>& files);

// scorm.html: the textbook in a frame the size of the window, and what the script needs to
// know (where the textbook starts, its pages, the frame that shows a page in the classic
// look).
std::string ScormLaunchPage(const ScormCourse& course);

// Every file of the textbook's folder, relative (UTF-8, "/" between folders), sorted; the
// list of a textbook's own files is not one of them.
std::vector<std::string> TextbookFiles(const std::filesystem::path& folder);

// Adds the textbook in `folder`, the launch page, its script and the manifest to `zip`.
void WriteScormPackage(const ScormCourse& course, const std::filesystem::path& folder,
                       ZipWriter& zip);

} // namespace quarbel
